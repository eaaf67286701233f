// The invoicing's keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "invoicing/engine/CalculosFactura.h"
#include "invoicing/windows/FacturaABM.h"
#include "invoicing/windows/SucursalABM.h"

#include <QDateEdit>

QList<EditorConClave> EditoresDeFacturacion()
{
    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
        // A voucher of one line on a point of sale that is not electronic.
        {"comprobante",
         [](EditoresDelPuesto &f, int, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             f.UnaVez(QStringLiteral("punto de venta 1"), [&] { return f.Sucursal(1); });
             f.EnLaVentana<TFFacturaABM>(
                 conVentana,
                 [&f](TFFacturaABM &v) {
                     v.Inicializar("A", 0);
                     if (f.sinCambios)
                         return; // no line
                     ASSERT_TRUE(v.AgregarItem(Facturacion::CalcularItem(
                         QStringLiteral("001"), QStringLiteral("Honorarios"), 1,
                         Importe::DesdeTexto(QStringLiteral("121")), Importe(), QStringLiteral("B"))));
                 },
                 {.grabar = [](TFFacturaABM &v) { v.AFacturarExecute(); }});
         },
         "SELECT COUNT(*) FROM FacturasEnc", "El comprobante",
         {CambioEn<TFFacturaABM>([](TFFacturaABM &v) { v.DTPFecha->setDate(QDate(2024, 6, 4)); },
                                 "SELECT COUNT(*) FROM FacturasEnc WHERE fecha = '2024-06-04'"),
          CambioEn<TFFacturaABM>([](TFFacturaABM &v) { v.DBMObs->setPlainText(QStringLiteral("Entregado en mano")); },
                                 "SELECT COUNT(*) FROM FacturasEnc WHERE Obs = 'Entregado en mano'"),
          // A second line of 121,00: the voucher's total is 242,00, its lines
          // two, its number the one it took.
          CambioEn<TFFacturaABM>(
              [](TFFacturaABM &v) {
                  ASSERT_TRUE(v.AgregarItem(Facturacion::CalcularItem(
                      QStringLiteral("002"), QStringLiteral("Gastos administrativos"), 1,
                      Importe::DesdeEntero(121), Importe(), QStringLiteral("B"))));
              },
              "SELECT COUNT(*) FROM FacturasEnc F WHERE F.total = 2420000 AND (SELECT COUNT(*) FROM FacturasDet D "
              "WHERE D.idFactura = F.idFactura) = 2 AND (SELECT COUNT(*) FROM FacturasEnc O WHERE O.nro = F.nro "
              "AND O.idSucursal = F.idSucursal) = 1")},
         {},
         // Another desk writes its observations.
         {"UPDATE FacturasEnc SET Obs = 'Revisado en otro puesto' WHERE idFactura = (SELECT MAX(idFactura) FROM "
          "FacturasEnc)",
          "SELECT COUNT(*) FROM FacturasEnc WHERE Obs = 'Revisado en otro puesto'"}},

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
         "SELECT COUNT(*) FROM Sucursales", "El punto de venta ya había quedado registrado",
         {CambioEn<TFSucursalABM>(
              [](TFSucursalABM &e) { e.DBEDescripcion->setText(QStringLiteral("Sucursal cambiada")); },
              "SELECT COUNT(*) FROM Sucursales WHERE Descripcion = 'Sucursal cambiada'"),
          // The next number of its A invoices.
          CambioEn<TFSucursalABM>([](TFSucursalABM &e) { e.DBEContadores.at(0)->setText(QStringLiteral("500")); },
                                  "SELECT COUNT(*) FROM Sucursales WHERE ProxNroFacA = 500"),
          CambioEn<TFSucursalABM>(
              [](TFSucursalABM &e) { e.DBEDomicilioFiscal->setText(QStringLiteral("Mitre 450")); },
              "SELECT COUNT(*) FROM Sucursales WHERE DomicilioFiscal = 'Mitre 450'")},
         {},
         // Another desk renames it.
         {"UPDATE Sucursales SET Descripcion = 'Nombrada en otro puesto' WHERE idSucursal = (SELECT MAX(idSucursal) "
          "FROM Sucursales)",
          "SELECT COUNT(*) FROM Sucursales WHERE Descripcion = 'Nombrada en otro puesto'"}},
    }, {
        {"comprobante", {0, {"- El detalle esta vacío, no cargó ítems a facturar."}}},
        {"punto de venta", {0, {"- Debe ingresar el Nro. de Punto de Venta.", "- Ingrese la descripción.", "- Falta indicar el Certificado Digital", "- Falta indicar la Clave Privada", "- Error en el CUIT del Punto de Venta. El Formato debe ser XX-XXXXXXXX-X ( con guiones )."}}}
    });
}
