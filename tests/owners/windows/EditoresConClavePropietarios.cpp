// The owners' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "owners/engine/FacturacionHonorarios.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/windows/FacturacionPropietarioABM.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/PagoAPropietarioABM.h"

QList<EditorConClave> EditoresDePropietarios()
{
    return {
        // An owner payment of the first rent collected and not yet paid to
        // the owner (a contract with May and June collected).
        {"pago al propietario",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
             f.UnaVez(QStringLiteral("contrato PP%1").arg(n), [&] {
                 const int id = f.ContratoDe(QStringLiteral("PP%1").arg(n));
                 f.Cobrado(id, 5);
                 f.Cobrado(id, 6);
                 return id;
             });
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFAlquileresNoPagosAprop>("TFAlquileresNoPagosAprop",
                                                          [](TFAlquileresNoPagosAprop &l) { l.MarcarFilas({0}); });
             f.EnLaVentana<TFPagoAPropietarioABM>(conVentana, [&](TFPagoAPropietarioABM &v) {
                 v.Inicializar("A", 0);
                 v.SetPropietario(f.propietario);
                 v.ASeleccionarAlquileresExecute();
                 ASSERT_EQ(v.Datos().Alquileres().size(), 1u);
             });
         },
         "SELECT COUNT(*) FROM PagosAlquilerPropEnc", "El pago al propietario ya había quedado registrado",
         {}, "¿Desea imprimir el recibo de ese pago?"},

        // An owner settlement of one collected rent (May, then June at a
        // second opening), generated in its editor, posted with "Asentar
        // Liquidación", with "imprimir el resumen" on: a settlement found
        // done offers the summary of that settlement and says nothing of one
        // generated now. Counted with its owner payment, the stamp of its
        // rent and its fee row, once.
        {"liquidación al propietario",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
             const QVariantList pagos = f.UnaVez(QStringLiteral("contrato LP%1").arg(n), [&] {
                                             const int id = f.ContratoDe(QStringLiteral("LP%1").arg(n));
                                             return QVariantList{f.Cobrado(id, 5), f.Cobrado(id, 6)};
                                         }).toList();
             const int k = std::min<int>(f.Apertura(QStringLiteral("liquidación LP%1").arg(n)), pagos.size());
             RespuestasDeLaFila respuestas;
             respuestas.Rechazar("VistaPrevia");
             f.EnLaVentana<TFLiquidacionPropABM>(
                 conVentana,
                 [&](TFLiquidacionPropABM &v) {
                     v.Inicializar("A", 0);
                     v.SetPropietario(f.propietario);
                     v.SetPeriodo({4 + k, 2024, 0, 0});
                     v.SeleccionarAlquileres(pagos.at(k - 1).toInt());
                     ASSERT_TRUE(v.GenerarLiquidacion());
                     v.SetPreguntarImprimir(true);
                 },
                 {.grabar = [](TFLiquidacionPropABM &v) { v.AAsentarLiquidacionExecute(); }});
         },
         "SELECT COUNT(*) FROM LiquidacionesPropietarios L WHERE (SELECT COUNT(*) FROM PagosAlquilerPropEnc P "
         "WHERE P.idLiquidacion = L.idLiquidacion) = 1 AND (SELECT COUNT(*) FROM PagosAlquilerEnc T INNER JOIN "
         "PagosAlquilerPropEnc P ON (P.idPago = T.idPagoApropietario) WHERE P.idLiquidacion = L.idLiquidacion) = 1 "
         "AND (SELECT COUNT(*) FROM EgresosLiquidacion E WHERE E.idLiquidacion = L.idLiquidacion) = 1",
         "La liquidación ya había quedado registrada", {}, "¿Desea imprimir el resumen de esa liquidación?"},

        // A fee invoice of the owner payments of one property whose fees are
        // not invoiced: an owner payment of May's rent, and at a second
        // opening one of June's (May's is invoiced by then). Counted with its
        // detail row and the stamp of its owner payment, once.
        {"factura de honorarios",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 7, 20), QTime(10, 0)));
             const int contrato = f.UnaVez(QStringLiteral("contrato FH%1").arg(n), [&] {
                                       return f.ContratoDe(QStringLiteral("FH%1").arg(n));
                                   }).toInt();
             const int k = f.Apertura(QStringLiteral("factura FH%1").arg(n));
             f.UnaVez(QStringLiteral("pago FH%1-%2").arg(n).arg(k), [&] {
                 TDMPagoAPropietario pago(ContextoDeTrabajo::Actual(), &f.con());
                 pago.AbrirEncabezado(0);
                 pago.AgregarPagosElegidos({f.Cobrado(contrato, 4 + k)});
                 return pago.Asentar(f.Asiento(), UnaClave());
             });
             f.EnLaVentana<TFFacturacionPropietarioABM>(conVentana, [&](TFFacturacionPropietarioABM &v) {
                 v.Inicializar("A", 0);
                 v.SetPropietario(f.propietario);
                 ASSERT_TRUE(v.qInmuebles.Localizar("idInmueble", f.InmuebleDe(contrato)));
                 ASSERT_EQ(v.qRecibos.CantidadFilas(), 1);
             });
         },
         "SELECT COUNT(*) FROM FacturasPropietariosEnc F WHERE (SELECT COUNT(*) FROM FacturasPropietariosDet D "
         "WHERE D.idFactura = F.idFactura) = 1 AND (SELECT COUNT(*) FROM PagosAlquilerPropEnc P "
         "WHERE P.idFacturaPropietario = F.idFactura) = 1",
         "La facturación de honorarios ya había quedado registrada"},
    };
}
