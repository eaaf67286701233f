#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// Instalments of the sales side (planned instalments of a reservation and
// instalments of a sale), the late charge of an instalment and the run of
// equal instalments the generator produces.
namespace CuotasVenta {

// Kinds of late charge: a percent of the amount per day, or a fixed amount
// per day.
enum TipoInteres { Porcentaje = 0, ImporteFijo = 1 };

// One instalment as the editors keep it until the reservation or the sale is
// saved. An invalid date means no date (stored as Null).
struct Cuota {
    int idFormaDePago = 0;  // 0 while the row is not stored
    QString descripcion;
    QDate fechaVto;
    QDate fechaPago;        // set: the instalment has payments imputed
    Importe interesMoraDiario;
    int tipoInteres = Porcentaje;
    Importe monto;
    Importe pagado;
    int idMoneda = 0;
    QString moneda;         // the currency's name, for the grids
    Importe honorariosInmo;
    bool modificada = false; // a stored row changed in the editor

    bool TienePagos() const { return fechaPago.isValid(); }
};

// The late charge of an instalment paid on `pago`: 0 unless it has a due
// date and is paid after it; otherwise whole days late × the daily charge
// (the fixed amount, or amount × rate / 100), each step rounded to four
// decimals.
Importe CalcularMoraCuota(int tipoInteres, const Importe &interes, const Importe &monto, const QDate &vencimiento,
                          const QDate &pago);

// What the generator was given.
struct Generador {
    QString descripcion = QStringLiteral("Cuota");
    Importe monto;
    Importe honorarios;
    int idMoneda = 0;
    QString moneda;
    int cantidad = 12;  // "Cantidad total de cuotas"
    int desde = 1;
    int hasta = 12;
    bool conVencimiento = false;
    QDate primerVencimiento;
    Importe interes;
    int tipoInteres = Porcentaje;
};

// The rows "<descripcion> n de <cantidad>" for n from desde to hasta (none
// when hasta < desde), all with the same amount, charge, fee and currency.
// With due dates, the first row falls on the first due date and each next
// one a calendar month after the previous row (31 January, then the last day
// of February, then that day of each month).
std::vector<Cuota> Generar(const Generador &g);

// Validation lines of the instalment dialog and of the generator.
QStringList ValidarCuota(const QString &descripcion, const Importe &monto, int idMoneda);
QStringList ValidarGenerador(const QString &descripcion, const Importe &monto, int idMoneda);

}
