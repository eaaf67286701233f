/*
 * Pure calculations over instalments: the late charge, the run of rows built from a generator, and
 * the validation lines, where an empty list means the input passed. The functions share no state
 * and read nothing but their arguments. Generar does not call the validators, so a caller that
 * wants checked input runs ValidarGenerador first.
 */
#include "cash_sales/engine/CuotasVenta.h"

namespace CuotasVenta {

Importe CalcularMoraCuota(int tipoInteres, const Importe &interes, const Importe &monto, const QDate &vencimiento,
                          const QDate &pago)
{
    // Payment on the due date itself is on time. At 0.5 percent on 1000 the daily charge is 5, so
    // due on 10 March and paid on 13 March gives 3 days and 15.
    if (!vencimiento.isValid() || !pago.isValid() || pago <= vencimiento)
        return Importe();
    const qint64 dias = vencimiento.daysTo(pago);
    const Importe diario = tipoInteres == ImporteFijo ? interes : monto.Porcentaje(interes);
    return diario.MultiplicarEntero(dias);
}

std::vector<Cuota> Generar(const Generador &g)
{
    std::vector<Cuota> filas;
    QDate vencimiento = g.primerVencimiento;
    for (int n = g.desde; n <= g.hasta; ++n) {
        Cuota c;
        c.descripcion = QStringLiteral("%1 %2 de %3").arg(g.descripcion).arg(n).arg(g.cantidad);
        if (g.conVencimiento) {
            // The first row keeps the first due date whatever its number: with desde 3, row 3
            // falls on primerVencimiento, not two months later.
            if (n > g.desde)
                vencimiento = vencimiento.addMonths(1);
            c.fechaVto = vencimiento;
        }
        c.monto = g.monto;
        c.interesMoraDiario = g.conVencimiento ? g.interes : Importe();
        c.tipoInteres = g.tipoInteres;
        c.honorariosInmo = g.honorarios;
        c.idMoneda = g.idMoneda;
        c.moneda = g.moneda;
        filas.push_back(c);
    }
    return filas;
}

namespace {
QStringList validar(const QString &faltaDescripcion, const QString &descripcion, const Importe &monto, int idMoneda)
{
    QStringList e;
    if (descripcion.trimmed().isEmpty())
        e << faltaDescripcion;
    // The default Importe is zero, so zero and negative amounts are both refused.
    if (monto <= Importe())
        e << QStringLiteral("- Debe indicar un monto mayor a cero.");
    if (idMoneda <= 0)
        e << QStringLiteral("- Falta indicar la moneda del pago.");
    return e;
}
}

QStringList ValidarCuota(const QString &descripcion, const Importe &monto, int idMoneda)
{
    return validar(QStringLiteral("- Falta indicar la descripción de la forma de pago."), descripcion, monto, idMoneda);
}

QStringList ValidarGenerador(const QString &descripcion, const Importe &monto, int idMoneda)
{
    return validar(QStringLiteral("- Falta indicar la descripción de la cuota."), descripcion, monto, idMoneda);
}

}
