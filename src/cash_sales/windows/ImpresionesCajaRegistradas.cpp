/*
 * Opens previews of cash movements, each from a print object that is local to its method and
 * filled with the caller's rows, date range and totals before it is shown; no amount is calculated
 * here.
 */
#include "cash_sales/windows/ImpresionesCajaRegistradas.h"

#include "cash_sales/prints/ImpresionesCaja.h"

TFImpresionesCaja::TFImpresionesCaja(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FImpresionesCaja"));
}

void TFImpresionesCaja::PrevisualizarMovimientosConsorcios(const Dataset &movimientos, const QDate &desde,
                                                           const QDate &hasta, const QString &saldo, QWidget *padre)
{
    TFImpresionAllMovimientosCaja impresion(movimientos);
    // The rows given to the constructor are also passed here, before the range and the balance,
    // which arrives as finished text.
    impresion.UsarMovimientosConsorcios(movimientos);
    impresion.SetRangoFechas(desde, hasta);
    impresion.SetTotal(saldo);
    impresion.Previsualizar(QString(), padre);
}

void TFImpresionesCaja::PrevisualizarIngresosEgresos(const Dataset &impresion, const QDate &desde, const QDate &hasta,
                                                     const QString &ingresos, const QString &egresos,
                                                     const QString &saldo, QWidget *padre)
{
    TFImpresionAllMovsCajaVistaIngresosEgresos informe(impresion);
    informe.SetRangoFechas(desde, hasta);
    informe.SetTotales(ingresos, egresos, saldo);
    informe.Previsualizar(QString(), padre);
}
