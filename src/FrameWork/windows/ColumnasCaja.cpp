/*
 * Defines the cash grids as plain column lists, so that windows showing the same data share
 * fields, captions, widths and formats. Each entry starts with the field name, which has to match
 * the dataset, followed by the caption.
 */
#include "FrameWork/windows/ColumnasCaja.h"

QList<ColumnaModelo> ColumnasLadoCaja(const QString &titulo, int anchoDetalle)
{
    // Only the detail column varies: with the default 300 the widths add up to 620. The hours name
    // no format, unlike the dates and amounts.
    return {{QStringLiteral("Fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
            {QStringLiteral("Hora"), QStringLiteral("Hora"), true, 50},
            {QStringLiteral("Detalle"), titulo, true, anchoDetalle},
            {QStringLiteral("Total"), QStringLiteral("Total"), true, 95, FormatoColumna::Importe},
            {QStringLiteral("Usuario"), QStringLiteral("Usuario"), true, 90}};
}

QList<ColumnaModelo> ColumnasCierresCaja()
{
    // The order here is the order on screen, and the widths add up to 955.
    return {{QStringLiteral("nro"), QStringLiteral("Nro"), true, 60, FormatoColumna::Entero},
            {QStringLiteral("fechaIni"), QStringLiteral("Fecha inicio"), true, 85, FormatoColumna::Fecha},
            {QStringLiteral("horaIni"), QStringLiteral("Hora inicio"), true, 70},
            {QStringLiteral("fechaFin"), QStringLiteral("Fecha fin"), true, 85, FormatoColumna::Fecha},
            {QStringLiteral("horaFin"), QStringLiteral("Hora fin"), true, 70},
            {QStringLiteral("saldoAnt"), QStringLiteral("Saldo anterior"), true, 100, FormatoColumna::Importe},
            {QStringLiteral("totalIngresos"), QStringLiteral("Total Ingresos"), true, 100, FormatoColumna::Importe},
            {QStringLiteral("totalEgresos"), QStringLiteral("Total Egresos"), true, 100, FormatoColumna::Importe},
            {QStringLiteral("saldo"), QStringLiteral("Saldo"), true, 100, FormatoColumna::Importe},
            {QStringLiteral("Usuario"), QStringLiteral("Usuario"), true, 100},
            {QStringLiteral("fechaAlta"), QStringLiteral("Fecha Alta"), true, 85, FormatoColumna::Fecha}};
}
