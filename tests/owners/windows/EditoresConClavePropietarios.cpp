// The owners' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "owners/engine/FacturacionHonorarios.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "owners/windows/AlarmasDeLiquidacion.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/windows/FacturacionPropietarioABM.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/PagoAPropietarioABM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// A property code of the fixture `n` (six characters at most, whatever n).
QString codigo(const char *prefijo, int n)
{
    return QString::fromLatin1(prefijo) + QString::number(n, 36).toUpper();
}

} // namespace

QList<EditorConClave> EditoresDePropietarios()
{
    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
        // An alarm added to an owner's settlement alarms ("Agregar": a
        // generic alarm chosen, its detail typed), saved with "Aceptar".
        {"alarmas de liquidación",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("alarmas de liquidación %1").arg(n), [&] {
                      const int dueno = f.Persona(QStringLiteral("Dueña AL%1").arg(n));
                      const int tipo = f.con().Escalar("SELECT COALESCE(MAX(idAlarma), 0) + 1 FROM Alarmas").toInt();
                      f.con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa) VALUES (:i, :d, :e)",
                                        {{"i", tipo}, {"d", QStringLiteral("Revisar %1").arg(n)}, {"e", f.idEmpresa}});
                      return QVariantList{dueno, tipo};
                  }).toList();
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFAlarmaLiquidacionABM>("TFAlarmaLiquidacionABM", [&](TFAlarmaLiquidacionABM &a) {
                 a.CBAlarma->setCurrentIndex(a.CBAlarma->findData(datos.at(1)));
                 a.EDetalle->setText(QStringLiteral("Descontar la reparación del techo"));
             });
             f.EnLaVentana<TFAlarmasDeLiquidacion>(
                 conVentana,
                 [&](TFAlarmasDeLiquidacion &v) {
                     v.Inicializar(datos.at(0).toInt(), QStringLiteral("Dueña AL%1").arg(n));
                     if (f.sinCambios)
                         return; // no alarm added
                     v.AAgregarExecute();
                     ASSERT_TRUE(v.qAlarmas.HayCambios());
                 },
                 // Not saved: the new alarm stays in the list.
                 {.sinGuardar = [](TFAlarmasDeLiquidacion &v) { EXPECT_TRUE(v.qAlarmas.HayCambios()); }});
         },
         "SELECT COUNT(*) FROM AlarmasDeLiquidacion", "Las alarmas ya habían quedado registradas",
         // The alarm added, changed in its dialog ("Modificar"): its detail.
         CambioEn<TFAlarmasDeLiquidacion>(
             [](TFAlarmasDeLiquidacion &v) {
                 ASSERT_TRUE(v.qAlarmas.Localizar("descripcion", QStringLiteral("Descontar la reparación del techo")));
                 Modal::Enganchar("TFAlarmaLiquidacionABM", [](QDialog &d) {
                     auto &a = dynamic_cast<TFAlarmaLiquidacionABM &>(d);
                     a.EDetalle->setText(QStringLiteral("Descontar la pintura"));
                     a.AAceptarExecute();
                     return a.result();
                 });
                 v.AModificarExecute();
             },
             "SELECT COUNT(*) FROM AlarmasDeLiquidacion WHERE descripcion = 'Descontar la pintura'")},

        // An owner payment of the first rent collected and not yet paid to
        // the owner (a contract with May and June collected).
        {"pago al propietario",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
             f.UnaVez(QStringLiteral("contrato PP%1").arg(n), [&] {
                 const int id = f.ContratoDe(codigo("PP", n));
                 f.Cobrado(id, 5);
                 f.Cobrado(id, 6);
                 return id;
             });
             // A collecting entity without a receipt series of its own: its
             // payments take the agency's, as a payment without one does.
             f.UnaVez(QStringLiteral("entidad sin serie"), [&] {
                 return f.con().Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, idEmpresa) VALUES "
                                        "('Recaudadora sin serie', :e) RETURNING idRecaudadora",
                                        {{"e", f.idEmpresa}});
             });
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFAlquileresNoPagosAprop>("TFAlquileresNoPagosAprop",
                                                          [](TFAlquileresNoPagosAprop &l) { l.MarcarFilas({0}); });
             f.EnLaVentana<TFPagoAPropietarioABM>(conVentana, [&](TFPagoAPropietarioABM &v) {
                 v.Inicializar("A", 0);
                 v.SetPropietario(f.propietario);
                 if (f.sinCambios)
                     return; // no rent chosen
                 v.ASeleccionarAlquileresExecute();
                 ASSERT_EQ(v.Datos().Alquileres().size(), 1u);
             });
         },
         "SELECT COUNT(*) FROM PagosAlquilerPropEnc", "El pago al propietario ya había quedado registrado",
         {// The fees typed: 77,00 = 770 000 / 10 000.
          CambioEn<TFPagoAPropietarioABM>(
              [](TFPagoAPropietarioABM &v) {
                  v.FEHonorarios->SetImporte(Importe::DesdeEntero(77));
                  emit v.FEHonorarios->editingFinished();
              },
              "SELECT COUNT(*) FROM PagosAlquilerPropEnc WHERE honorariosInmo = 770000"),
          CambioEn<TFPagoAPropietarioABM>([](TFPagoAPropietarioABM &v) { v.DTPFecha->setDate(QDate(2024, 7, 3)); },
                                          "SELECT COUNT(*) FROM PagosAlquilerPropEnc WHERE fecha = '2024-07-03'"),
          CambioEn<TFPagoAPropietarioABM>([](TFPagoAPropietarioABM &v) { v.CBMes->setCurrentIndex(6); },
                                          "SELECT COUNT(*) FROM PagosAlquilerPropEnc WHERE mesPagado = 7"),
          // An extra item of -150,00 charged to the owner.
          CambioEn<TFPagoAPropietarioABM>(
              [](TFPagoAPropietarioABM &v) {
                  v.AgregarItems({{QStringLiteral("Reparación de caño"), Importe::DesdeEntero(-150)}});
              },
              "SELECT COUNT(*) FROM PagosAlquilerPropDet D INNER JOIN PagosAlquilerPropEnc P ON (P.idPago = "
              "D.idPagoAlquilerProp) WHERE D.descripcion = 'Reparación de caño' AND D.monto = -1500000 AND "
              "(SELECT COUNT(*) FROM PagosAlquilerEnc T WHERE T.idPagoApropietario = P.idPago) = 1"),
          // The entity that collected it: its receipt keeps the number it took.
          CambioEn<TFPagoAPropietarioABM>(
              [](TFPagoAPropietarioABM &v) {
                  v.CBRecaudadora->setCurrentIndex(v.CBRecaudadora->findText(QStringLiteral("Recaudadora sin serie")));
              },
              "SELECT COUNT(*) FROM PagosAlquilerPropEnc P INNER JOIN EntidadesRecaudadoras R ON "
              "(R.idRecaudadora = P.idRecaudadora) WHERE R.Nombre = 'Recaudadora sin serie'")},
         "¿Desea imprimir el recibo de ese pago?",
         // Another desk writes its observations.
         {"UPDATE PagosAlquilerPropEnc SET obs = 'Anotado en otro puesto' WHERE idPago = (SELECT MAX(idPago) FROM "
          "PagosAlquilerPropEnc)",
          "SELECT COUNT(*) FROM PagosAlquilerPropEnc WHERE obs = 'Anotado en otro puesto'"},
         "¿Desea imprimir el recibo del pago con el cambio?"},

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
                                             const int id = f.ContratoDe(codigo("LP", n));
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
                     v.SetPreguntarImprimir(true);
                     if (f.sinCambios)
                         return; // nothing chosen nor generated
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
         "La liquidación ya había quedado registrada",
         {CambioEn<TFLiquidacionPropABM>(
              [](TFLiquidacionPropABM &v) { v.DTPFecha->setDate(QDate(2024, 7, 3)); },
              "SELECT COUNT(*) FROM LiquidacionesPropietarios L WHERE L.fecha = '2024-07-03' AND (SELECT COUNT(*) "
              "FROM PagosAlquilerPropEnc P WHERE P.idLiquidacion = L.idLiquidacion AND P.fecha = '2024-07-03') = 1"),
          CambioEn<TFLiquidacionPropABM>([](TFLiquidacionPropABM &v) { v.CBDepositado->setChecked(true); },
                                         "SELECT COUNT(*) FROM LiquidacionesPropietarios WHERE depositadoEnBanco = 1"),
          // An expense of 120,00 (the settlement's total less it); counted
          // with the settlement's one rent stamped once.
          CambioEn<TFLiquidacionPropABM>(
              [](TFLiquidacionPropABM &v) {
                  v.Liquidacion().AgregarEgreso(QStringLiteral("Gastos de escribanía"), Importe::DesdeEntero(120));
              },
              "SELECT COUNT(*) FROM EgresosLiquidacion E INNER JOIN LiquidacionesPropietarios L ON (L.idLiquidacion "
              "= E.idLiquidacion) WHERE E.descripcion = 'Gastos de escribanía' AND E.monto = 1200000 AND (SELECT "
              "COUNT(*) FROM PagosAlquilerEnc T INNER JOIN PagosAlquilerPropEnc P ON (P.idPago = "
              "T.idPagoApropietario) WHERE P.idLiquidacion = L.idLiquidacion) = 1",
              "SELECT COUNT(*) FROM LiquidacionesPropietarios"),
          CambioEn<TFLiquidacionPropABM>(
              [](TFLiquidacionPropABM &v) {
                  v.Liquidacion().AgregarIngreso(QStringLiteral("Reintegro de gastos"), Importe::DesdeEntero(35));
              },
              "SELECT COUNT(*) FROM IngresosLiquidacion WHERE descripcion = 'Reintegro de gastos' AND monto = 350000",
              "SELECT COUNT(*) FROM LiquidacionesPropietarios"),
          // An extra item of the invoice: a line of its owner payment.
          CambioEn<TFLiquidacionPropABM>(
              [](TFLiquidacionPropABM &v) {
                  v.Liquidacion().AgregarDeduccion(QStringLiteral("Arreglo de persiana"), 1, Importe::DesdeEntero(-40));
                  v.Liquidacion().ActualizarTotalesIngresos(1);
              },
              "SELECT COUNT(*) FROM PagosAlquilerPropDet WHERE descripcion = 'Arreglo de persiana' AND monto = "
              "-400000")},
         "¿Desea imprimir el resumen de esa liquidación?",
         // Another desk marks it deposited.
         {"UPDATE LiquidacionesPropietarios SET depositadoEnBanco = 1 WHERE idLiquidacion = (SELECT "
          "MAX(idLiquidacion) FROM LiquidacionesPropietarios)",
          "SELECT COUNT(*) FROM LiquidacionesPropietarios WHERE depositadoEnBanco = 1"},
         "¿Desea imprimir el resumen de la liquidación con el cambio?"},

        // A fee invoice of the owner payments of one property whose fees are
        // not invoiced: an owner payment of May's rent, and at a second
        // opening one of June's (May's is invoiced by then). Counted with its
        // detail row and the stamp of its owner payment, once.
        {"factura de honorarios",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 7, 20), QTime(10, 0)));
             const int contrato = f.UnaVez(QStringLiteral("contrato FH%1").arg(n), [&] {
                                       return f.ContratoDe(codigo("FH", n));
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
                 if (f.sinCambios)
                     return; // no property chosen
                 ASSERT_TRUE(v.qInmuebles.Localizar("idInmueble", f.InmuebleDe(contrato)));
                 ASSERT_EQ(v.qRecibos.CantidadFilas(), 1);
             });
         },
         "SELECT COUNT(*) FROM FacturasPropietariosEnc F WHERE (SELECT COUNT(*) FROM FacturasPropietariosDet D "
         "WHERE D.idFactura = F.idFactura) = 1 AND (SELECT COUNT(*) FROM PagosAlquilerPropEnc P "
         "WHERE P.idFacturaPropietario = F.idFactura) = 1",
         "La facturación de honorarios ya había quedado registrada",
         {CambioEn<TFFacturacionPropietarioABM>(
              [](TFFacturacionPropietarioABM &v) { v.DTPFecha->setDate(QDate(2024, 7, 18)); },
              "SELECT COUNT(*) FROM FacturasPropietariosEnc WHERE fecha = '2024-07-18'"),
          // A number typed over the one proposed (once: numbers are the
          // agency's only once).
          CambioEn<TFFacturacionPropietarioABM>(
              [](TFFacturacionPropietarioABM &v) { v.SENumero->setValue(900001); },
              "SELECT COUNT(*) FROM FacturasPropietariosEnc F WHERE F.nroComprobante = 900001 AND (SELECT COUNT(*) "
              "FROM PagosAlquilerPropEnc P WHERE P.idFacturaPropietario = F.idFactura) = 1")},
         {},
         // Another desk corrects its date.
         {"UPDATE FacturasPropietariosEnc SET fecha = '2024-07-01' WHERE idFactura = (SELECT MAX(idFactura) FROM "
          "FacturasPropietariosEnc)",
          "SELECT COUNT(*) FROM FacturasPropietariosEnc WHERE fecha = '2024-07-01'"}},
    }, {
        {"pago al propietario", {0, {"- Debe seleccionar los alquileres que le desea abonar al propietario."}}},
        {"liquidación al propietario", {0, {"No se pudo realizar la operación.", "Debe generar la liquidación antes de asentarla."}}},
        {"factura de honorarios", {1, {"Se generó correctamente la facturación"}, "the owner payments the window lists are invoiced"}}
    });
}
