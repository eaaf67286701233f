// The invoicing's keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "invoicing/engine/CalculosFactura.h"
#include "invoicing/windows/FacturaABM.h"
#include "invoicing/windows/SucursalABM.h"

QList<EditorConClave> EditoresDeFacturacion()
{
    return {
        // A voucher of one line on a point of sale that is not electronic.
        {"comprobante",
         [](EditoresDelPuesto &f, int, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             f.UnaVez(QStringLiteral("punto de venta 1"), [&] { return f.Sucursal(1); });
             f.EnLaVentana<TFFacturaABM>(
                 conVentana,
                 [](TFFacturaABM &v) {
                     v.Inicializar("A", 0);
                     ASSERT_TRUE(v.AgregarItem(Facturacion::CalcularItem(
                         QStringLiteral("001"), QStringLiteral("Honorarios"), 1,
                         Importe::DesdeTexto(QStringLiteral("121")), Importe(), QStringLiteral("B"))));
                 },
                 {.grabar = [](TFFacturaABM &v) { v.AFacturarExecute(); }});
         },
         "SELECT COUNT(*) FROM FacturasEnc", "El comprobante"},

        // A point of sale that numbers its own vouchers; its number is the
        // agency's only once, so a second opening types the next.
        {"punto de venta",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const int k = f.Apertura(QStringLiteral("punto de venta %1").arg(n));
             f.EnLaVentana<TFSucursalABM>(conVentana, [](TFSucursalABM &e) { e.Inicializar("A", -1); },
                                          {.llenar = [&](TFSucursalABM &e) {
                                              e.DBENroPuntoVenta->setText(QString::number(1000 + 3 * n + k));
                                              e.DBEDescripcion->setText(QStringLiteral("Sucursal %1").arg(n));
                                              e.DBECuit->setText(QStringLiteral("30-71234567-1"));
                                              e.CBFacturaE->setChecked(false);
                                          }});
         },
         "SELECT COUNT(*) FROM Sucursales", "El punto de venta ya había quedado registrado"},
    };
}
