#pragma once
#include <QList>
#include <QString>

// The operations a property is offered for (rows of Operaciones) and the one
// definition of which of them are sales and which rents. Every list, search,
// filter and print asks here.
namespace OperacionesInmueble {
inline constexpr int Alquiler = 1;
inline constexpr int Venta = 2;
inline constexpr int Preventa = 3;
inline constexpr int VentaEnPozo = 5;
inline constexpr int AlquilerComercial = 6;
inline constexpr int Permuta = 7;
inline constexpr int AlquilerTemporario = 8;
inline constexpr int VentaFinanciada = 9;

// The filters' values: any operation, and any kind of sale.
inline constexpr int Cualquiera = -1;
inline constexpr int CualquierVenta = -2;

// The kinds of sale: sale, pre-sale, sale off the plan and financed sale.
const QList<int> &DeVenta();
// The kinds of rent: rent, commercial rent and short-stay rent (their price
// and commissions are edited on the rent page).
const QList<int> &DeAlquiler();
bool EsVenta(int idOperacion);
bool EsAlquiler(int idOperacion);

// "<columna> IN (2, 3, 5, 9)": the SQL condition of the kinds of sale on a
// column written by code.
QString CondicionDeVenta(const QString &columna);
}
