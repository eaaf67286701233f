#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class Conexion;
class Dataset;

// The money of the property sales: what was collected in a period (initial
// payments of instalments, payments on account, reservation deposits), the
// instalments still to be collected in it and those overdue, with their
// totals per currency. Balances come from the balances view in the same
// query, never one query per instalment.
namespace CajaVentas {

struct Filtro {
    int idRecaudadora = -1; // -1: every collecting entity
    int idMoneda = -1;      // -1: every currency
    QDate desde;
    QDate hasta;
};

// The collections of the period, by payment date: idVenta (-1 for a
// reservation deposit), fechaPago, descripcion, descripcionInternaInmueble,
// monto, Honorarios, Moneda, Comprador, idComprador, AsesorVenta.
void AbrirPagos(Dataset &pagos, Conexion &c, int idEmpresa, const Filtro &filtro);
// Instalments of sales that are not cancelled with a balance above 0, by due
// date: idVenta, idFormaDePago, fechaVto, descripcion,
// descripcionInternaInmueble, Saldo, Moneda, Comprador, idComprador.
// Pending: due within the period; overdue: due before `hoy`, whatever the
// period.
void AbrirCobrosPendientes(Dataset &cuotas, Conexion &c, int idEmpresa, const Filtro &filtro);
void AbrirCobrosVencidos(Dataset &cuotas, Conexion &c, int idEmpresa, const Filtro &filtro, const QDate &hoy);
// How many instalments of the agency are overdue on `hoy` (the overdue list
// for every entity and currency): the start screen's alert.
int ContarCobrosVencidos(Conexion &c, int idEmpresa, const QDate &hoy);

// The sum of `campo` per currency name (Moneda, Total), ordered by currency:
// each row counted in cents as its list shows it (an amount stored with a
// fraction of a cent, such as a prorated month, was handed over in cents), so
// that a total is the sum of the rows shown above it.
QList<QVariantList> TotalesPorMoneda(const Dataset &filas, const QString &campo);
// Two totals lists added currency by currency (a currency missing in one
// counts 0 there).
QList<QVariantList> SumarTotales(const QList<QVariantList> &a, const QList<QVariantList> &b);

}
