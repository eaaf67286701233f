// The consortia's keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "consortia/engine/CierresCajaConsorcios.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/GastosExtrasConsorcio.h"
#include "consortia/engine/LiquidacionConsorcio.h"
#include "consortia/engine/OrdenesDePago.h"
#include "consortia/windows/CajaConsorcios.h"
#include "consortia/windows/ConsorcioABM.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "consortia/windows/MovimientosUFABM.h"
#include "consortia/windows/OrdenesDePagoABM.h"
#include "consortia/windows/PagosMovimiento.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The account of the unit `idUnidad`, on the line of its debit
// `idMovimiento`, with the agency's interest actions shown.
void CuentaEnElDebito(TFMovimientosUFABM &cuenta, EditoresDelPuesto &f, int idUnidad, int idMovimiento)
{
    ParametrosEmpresa.verEdicionCalculoIntereseCO = true;
    cuenta.SetConexion(&f.con());
    ASSERT_TRUE(cuenta.Inicializar(idUnidad, false));
    ASSERT_TRUE(cuenta.qLineas.Localizar(QStringLiteral("idMovimiento"), idMovimiento));
}

} // namespace

QList<EditorConClave> EditoresDeConsorcios()
{
    // A consortium of the agency named `nombre`, with one unit (number 1,
    // "PB") of its own owner: the consortium's id and the unit's.
    const auto consorcioConUnaUnidad = [](EditoresDelPuesto &f, const QString &nombre) {
        EditoresDelPuesto::DatosDeConsorcio d;
        d.nombre = nombre;
        const int consorcio = f.Consorcio(d);
        return QVariantList{consorcio, f.Unidad(consorcio, 1, "PB", f.Persona("Ana"), "100")};
    };
    // Two payment orders, dated today, of a consortium of their own named
    // `consorcio`; approved (with their expenses) when `aprobadas`.
    const auto dosOrdenes = [](EditoresDelPuesto &f, const QString &consorcio, bool aprobadas) {
        EditoresDelPuesto::DatosDeConsorcio d;
        d.nombre = consorcio;
        const int id = f.Consorcio(d);
        QVariantList ordenes;
        for (int i = 1; i <= 2; ++i) {
            OrdenesDePago::DatosOrden o;
            o.idConsorcio = id;
            o.fecha = Reloj::Hoy();
            o.concepto = QStringLiteral("Reparación del ascensor %1").arg(i);
            o.total = Importe::DesdeEntero(1000 * i);
            const int orden =
                OrdenesDePago::Guardar(f.con(), ContextoDeTrabajo::Actual(), o, nullptr, UnaClave()).idOrden;
            if (aprobadas)
                OrdenesDePago::Aprobar(f.con(), ContextoDeTrabajo::Actual(), orden, UnaClave());
            ordenes << orden;
        }
        return ordenes;
    };
    // A row action of the payment orders' list on the order `idOrden`, with
    // every order of the month shown; it ends as after the action when the
    // order is left in `estado`.
    const auto accionSobreOrden = [](EditoresDelPuesto &f, int idOrden, int estado, const ConVentana &conVentana,
                                     void (TFOrdenesDePagoABM::*accion)()) {
        f.EnLaVentana<TFOrdenesDePagoABM>(
            conVentana,
            [=](TFOrdenesDePagoABM &lista) {
                lista.show();
                lista.CBSoloPendientes->setChecked(false);
                lista.AProcesarExecute();
                ASSERT_TRUE(lista.QTabla->Localizar(QStringLiteral("idOrden"), idOrden));
            },
            {.grabar = [=](TFOrdenesDePagoABM &lista) { (lista.*accion)(); },
             .grabada = [&f, idOrden, estado](TFOrdenesDePagoABM &) {
                 return OrdenesDePago::LeerEstadoOrden(f.observador, f.idEmpresa, idOrden).idEstado == estado;
             }});
    };

    return {
        // A consortium's settlement of March 2025 (April at a second
        // opening), generated, posted with "Asentar Liquidación".
        {"liquidación de consorcio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("edificio %1").arg(n), [&] {
                                        EditoresDelPuesto::DatosDeConsorcio d;
                                        d.nombre = QStringLiteral("Edificio %1").arg(n);
                                        const int id = f.Consorcio(d);
                                        f.Unidad(id, 1, "PB", f.Persona("Ana"), "60");
                                        f.Unidad(id, 2, "1A", f.Persona("Luis"), "40");
                                        f.Egreso(id, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});
                                        f.Egreso(id, {.fecha = QDate(2025, 4, 2), .comunes = "1200"});
                                        return id;
                                    }).toInt();
             const int mes = 2 + f.Apertura(QStringLiteral("liquidación del edificio %1").arg(n));
             const QDate desde(2025, mes, 1);
             f.EnLaVentana<TFLiquidacionConsorcioABM>(
                 conVentana,
                 [&](TFLiquidacionConsorcioABM &v) {
                     v.InicializarNueva(consorcio, mes, 2025, desde, desde.addMonths(1).addDays(-1),
                                        desde.addMonths(1), desde.addMonths(1).addDays(9), QDate());
                     ASSERT_TRUE(v.Generar());
                 },
                 {.grabar = [](TFLiquidacionConsorcioABM &v) { v.AAsentarLiquidacionExecute(); }});
         },
         "SELECT COUNT(*) FROM CO_Liquidaciones", "La liquidación del consorcio ya había quedado asentada"},

        // A consortium's expense, "Agregar" in its expenses, typed and saved
        // with the editor's "Aceptar".
        {"gasto de consorcio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("torre %1").arg(n), [&] {
                                        EditoresDelPuesto::DatosDeConsorcio d;
                                        d.nombre = QStringLiteral("Torre %1").arg(n);
                                        return f.Consorcio(d);
                                    }).toInt();
             const QString concepto = QStringLiteral("Limpieza %1").arg(n);
             f.DesdeLaVentana<TFEgresosConsorciosABM, TFEgresoConsorcioABM>(
                 "TFEgresoConsorcioABM", conVentana,
                 [=](TFEgresosConsorciosABM &gastos) { gastos.Inicializar(QStringLiteral("A"), consorcio, true); },
                 &TFEgresosConsorciosABM::AAgregarExecute,
                 {.llenar =
                      [&](TFEgresoConsorcioABM &e) {
                          e.EConcepto->setText(concepto);
                          e.FEComunes->SetImporte(Importe::DesdeEntero(800));
                      },
                  // Not saved: the editor stays open with what was typed.
                  .sinGuardar =
                      [&](TFEgresoConsorcioABM &e) {
                          EXPECT_EQ(e.EConcepto->text(), concepto);
                          EXPECT_EQ(e.FEComunes->GetImporte(), Importe::DesdeEntero(800));
                      }});
         },
         "SELECT COUNT(*) FROM CO_Egresos", "El gasto ya había quedado registrado",
         // 810,00 = 8 100 000 / 10 000
         CambioEn<TFEgresoConsorcioABM>(
             [](TFEgresoConsorcioABM &e) { e.FEComunes->SetImporte(Importe::DesdeEntero(810)); },
             "SELECT COUNT(*) FROM CO_Egresos WHERE montoComunes = 8100000")},

        // A consortium's expense renamed "Limpieza de vidrios" with
        // "Modificar" in its expenses (the next one at a second opening).
        {"gasto de consorcio modificado",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("torreón %1").arg(n), [&] {
                      EditoresDelPuesto::DatosDeConsorcio d;
                      d.nombre = QStringLiteral("Torreón %1").arg(n);
                      const int id = f.Consorcio(d);
                      return QVariantList{id, f.Egreso(id, {.fecha = Reloj::Hoy(), .comunes = "300"}),
                                          f.Egreso(id, {.fecha = Reloj::Hoy(), .comunes = "400"})};
                  }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("gastos del torreón %1").arg(n)), 2);
             const QString concepto = QStringLiteral("Limpieza de vidrios");
             f.DesdeLaVentana<TFEgresosConsorciosABM, TFEgresoConsorcioABM>(
                 "TFEgresoConsorcioABM", conVentana,
                 [&](TFEgresosConsorciosABM &gastos) {
                     gastos.Inicializar(QStringLiteral("A"), datos.at(0).toInt(), true);
                     ASSERT_TRUE(gastos.qEgresos.Localizar(QStringLiteral("idEgreso"), datos.at(k)));
                 },
                 &TFEgresosConsorciosABM::AModificarExecute,
                 {.llenar = [&](TFEgresoConsorcioABM &e) { e.EConcepto->setText(concepto); },
                  // Not saved: the editor stays open with what was typed.
                  .sinGuardar = [&](TFEgresoConsorcioABM &e) { EXPECT_EQ(e.EConcepto->text(), concepto); }});
         },
         "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza de vidrios'",
         "El gasto ya había quedado registrado",
         CambioEn<TFEgresoConsorcioABM>(
             [](TFEgresoConsorcioABM &e) { e.FEComunes->SetImporte(Importe::DesdeEntero(444)); },
             "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza de vidrios' AND montoComunes = 4440000")},

        // The total payment of a unit's debit, from its dialog: March 2025,
        // then April at a second opening.
        {"pago total de una unidad",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
             const QVariantList datos = f.UnaVez(QStringLiteral("galería %1").arg(n), [&] {
                                             EditoresDelPuesto::DatosDeConsorcio d;
                                             d.nombre = QStringLiteral("Galería %1").arg(n);
                                             const int consorcio = f.Consorcio(d);
                                             const int unidad = f.Unidad(consorcio, 1, "PB", f.Persona("Ana"), "100");
                                             return QVariantList{unidad, f.DebitoDeUnidad(consorcio, unidad, 3),
                                                                 f.DebitoDeUnidad(consorcio, unidad, 4)};
                                         }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("pago de la galería %1").arg(n)), 2);
             const int debito = datos.at(k).toInt();
             LineaCuentaUnidad linea;
             for (const LineaCuentaUnidad &l :
                  CuentaDeUnidad(f.con(), ContextoDeTrabajo::Actual(), datos.at(0).toInt(), Reloj::Hoy()).lineas)
                 if (l.idMovimiento == debito)
                     linea = l;
             ASSERT_EQ(linea.idMovimiento, debito);
             f.EnLaVentana<TFPagoUnidadFuncional>(conVentana,
                                                  [&](TFPagoUnidadFuncional &v) { v.Inicializar(false, linea); });
         },
         "SELECT COUNT(*) FROM CO_PagosMovimiento", "El pago ya había quedado registrado"},

        // A partial payment of 100,00 of a unit's debit of March 2025, from
        // its account's "Pago parcial" panel; a second opening pays 100,00
        // more of the same debit.
        {"pago parcial de una unidad",
         [consorcioConUnaUnidad](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
             const QVariantList datos = f.UnaVez(QStringLiteral("pasaje %1").arg(n), [&] {
                                             QVariantList d =
                                                 consorcioConUnaUnidad(f, QStringLiteral("Pasaje %1").arg(n));
                                             d << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 3);
                                             return d;
                                         }).toList();
             f.DesdeLaVentana<TFMovimientosUFABM, TFPagosMovimiento>(
                 "TFPagosMovimiento", conVentana,
                 [&](TFMovimientosUFABM &cuenta) {
                     CuentaEnElDebito(cuenta, f, datos.at(1).toInt(), datos.at(2).toInt());
                 },
                 [](TFMovimientosUFABM &cuenta) { cuenta.AsentarPago(false, false); },
                 {.llenar = [](TFPagosMovimiento &p) { p.FEMonto->SetImporte(Importe::DesdeEntero(100)); },
                  .grabar = [](TFPagosMovimiento &p) { p.AAceptarPago->trigger(); },
                  .grabada = [](TFPagosMovimiento &p) { return p.PPagoParcial->isHidden(); },
                  // Not saved: the panel stays with what was typed.
                  .sinGuardar =
                      [](TFPagosMovimiento &p) { EXPECT_EQ(p.FEMonto->GetImporte(), Importe::DesdeEntero(100)); }});
         },
         "SELECT COUNT(*) FROM CO_PagosMovimiento", "El pago ya había quedado registrado",
         {}, "¿Desea imprimir el comprobante de ese pago parcial?"},

        // "NO Calcular intereses sobre este movimiento" on a unit's debit of
        // March 2025 (April's at a second opening), from its account.
        {"sin intereses en un débito",
         [consorcioConUnaUnidad](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
             const QVariantList datos = f.UnaVez(QStringLiteral("solar %1").arg(n), [&] {
                                             QVariantList d =
                                                 consorcioConUnaUnidad(f, QStringLiteral("Solar %1").arg(n));
                                             d << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 3)
                                               << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 4);
                                             return d;
                                         }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("intereses del solar %1").arg(n)), 2);
             const int debito = datos.at(1 + k).toInt();
             f.EnLaVentana<TFMovimientosUFABM>(
                 conVentana,
                 [&](TFMovimientosUFABM &cuenta) { CuentaEnElDebito(cuenta, f, datos.at(1).toInt(), debito); },
                 {.grabar = [](TFMovimientosUFABM &cuenta) { cuenta.ANoCalcularInteresesExecute(); },
                  .grabada = [debito](TFMovimientosUFABM &cuenta) {
                      const LineaCuentaUnidad *l = cuenta.LineaActual();
                      return l && l->idMovimiento == debito && !l->calcularIntereses;
                  }});
         },
         "SELECT COUNT(*) FROM CO_Movimientos WHERE calculaIntereses = 0",
         "El cálculo de intereses ya había quedado guardado"},

        // "Calcular intereses sobre este movimiento" on a unit's debit of
        // March 2025 (April's at a second opening) over a capital of
        // -900,00 typed in its panel.
        {"cálculo de intereses de un débito",
         [consorcioConUnaUnidad](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
             const QVariantList datos = f.UnaVez(QStringLiteral("quinta %1").arg(n), [&] {
                                             QVariantList d =
                                                 consorcioConUnaUnidad(f, QStringLiteral("Quinta %1").arg(n));
                                             d << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 3)
                                               << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 4);
                                             return d;
                                         }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("capital de la quinta %1").arg(n)), 2);
             f.EnLaVentana<TFMovimientosUFABM>(
                 conVentana,
                 [&](TFMovimientosUFABM &cuenta) {
                     CuentaEnElDebito(cuenta, f, datos.at(1).toInt(), datos.at(1 + k).toInt());
                     cuenta.ACalcularInteresesExecute();
                     ASSERT_FALSE(cuenta.PCalculo->isHidden());
                 },
                 {.llenar =
                      [](TFMovimientosUFABM &cuenta) { cuenta.FECapital->SetImporte(Importe::DesdeEntero(-900)); },
                  .grabar = [](TFMovimientosUFABM &cuenta) { cuenta.AAceptarCalculoExecute(); },
                  .grabada = [](TFMovimientosUFABM &cuenta) { return cuenta.PCalculo->isHidden(); },
                  .sinGuardar =
                      [](TFMovimientosUFABM &cuenta) {
                          EXPECT_EQ(cuenta.FECapital->GetImporte(), Importe::DesdeEntero(-900));
                      }});
         },
         // -900,00 = -9 000 000 / 10 000
         "SELECT COUNT(*) FROM CO_Movimientos WHERE montoCalculoInteres = -9000000",
         "El cálculo de intereses ya había quedado guardado"},

        // A new consortium typed in its editor and saved with "Aceptar".
        {"consorcio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const QString nombre = QStringLiteral("Barrio Parque %1").arg(n);
             f.EnLaVentana<TFConsorcioABM>(
                 conVentana, [](TFConsorcioABM &e) { e.Inicializar(QStringLiteral("A"), -1); },
                 {.llenar =
                      [&](TFConsorcioABM &e) {
                          e.qConsorcio.SetValor(QStringLiteral("nombre"), nombre);
                          e.qConsorcio.SetValor(QStringLiteral("direccion"), QStringLiteral("Mitre 55"));
                      },
                  .sinGuardar =
                      [&](TFConsorcioABM &e) {
                          EXPECT_EQ(e.qConsorcio.Valor(QStringLiteral("nombre")).toString(), nombre);
                      }});
         },
         "SELECT COUNT(*) FROM CO_Consorcios WHERE direccion = 'Mitre 55'", "El consorcio ya había quedado guardado",
         CambioEn<TFConsorcioABM>(
             [](TFConsorcioABM &e) {
                 e.qConsorcio.SetValor(QStringLiteral("nombre"), QStringLiteral("Barrio Jardín"));
             },
             "SELECT COUNT(*) FROM CO_Consorcios WHERE nombre = 'Barrio Jardín'")},

        // A payment order of 2 500,00, "Agregar" in the payment orders'
        // list, typed and saved with the editor's "Aceptar".
        {"orden de pago",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("palacio %1").arg(n), [&] {
                                        EditoresDelPuesto::DatosDeConsorcio d;
                                        d.nombre = QStringLiteral("Palacio %1").arg(n);
                                        return f.Consorcio(d);
                                    }).toInt();
             f.DesdeLaVentana<TFOrdenesDePagoABM, TFOrdenDePagoABM>(
                 "TFOrdenDePagoABM", conVentana, [](TFOrdenesDePagoABM &lista) { lista.show(); },
                 &TFOrdenesDePagoABM::AAgregarExecute,
                 {.llenar =
                      [consorcio](TFOrdenDePagoABM &e) {
                          e.DBLConsorcio->SetKeyValue(consorcio);
                          emit e.DBLConsorcio->ClaveElegida(consorcio);
                          e.MConcepto->setPlainText(QStringLiteral("Cambio de bomba"));
                          e.FETotal->SetImporte(Importe::DesdeEntero(2500));
                      },
                  // Not saved: the editor stays open with what was typed.
                  .sinGuardar =
                      [](TFOrdenDePagoABM &e) {
                          EXPECT_EQ(e.MConcepto->toPlainText(), QStringLiteral("Cambio de bomba"));
                          EXPECT_EQ(e.FETotal->GetImporte(), Importe::DesdeEntero(2500));
                      }});
         },
         "SELECT COUNT(*) FROM CO_OrdenesDePago", "La orden de pago ya había quedado registrada",
         CambioEn<TFOrdenDePagoABM>(
             [](TFOrdenDePagoABM &e) { e.MConcepto->setPlainText(QStringLiteral("Cambio de flotante")); },
             "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE concepto = 'Cambio de flotante'"),
         "¿Desea imprimir el recibo de esa orden de pago?"},

        // "Aprobar orden" on a pending order of the payment orders' list (the
        // next one at a second opening).
        {"aprobación de una orden de pago",
         [dosOrdenes, accionSobreOrden](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const QVariantList ordenes = f.UnaVez(QStringLiteral("ordenes pendientes %1").arg(n), [&] {
                                               return dosOrdenes(f, QStringLiteral("Torre Sur %1").arg(n), false);
                                           }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("aprobar en la torre %1").arg(n)), 2);
             accionSobreOrden(f, ordenes.at(k - 1).toInt(), OrdenesDePago::Aprobada, conVentana,
                              &TFOrdenesDePagoABM::AAprobarExecute);
         },
         "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idEstado = 2", "La orden ya había quedado aprobada"},

        // "Marcar como orden pendiente" on an approved order of the list (the
        // next one at a second opening).
        {"orden de pago devuelta a pendiente",
         [dosOrdenes, accionSobreOrden](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const QVariantList ordenes = f.UnaVez(QStringLiteral("ordenes aprobadas %1").arg(n), [&] {
                                               return dosOrdenes(f, QStringLiteral("Torre Norte %1").arg(n), true);
                                           }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("a pendiente en la torre %1").arg(n)), 2);
             accionSobreOrden(f, ordenes.at(k - 1).toInt(), OrdenesDePago::Pendiente, conVentana,
                              &TFOrdenesDePagoABM::AMarcarPendienteExecute);
         },
         "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idEstado = 1",
         "La orden ya había quedado marcada como pendiente"},

        // "Anular" on an approved order of the list (the next one at a
        // second opening).
        {"anulación de una orden de pago",
         [dosOrdenes, accionSobreOrden](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const QVariantList ordenes = f.UnaVez(QStringLiteral("ordenes a anular %1").arg(n), [&] {
                                               return dosOrdenes(f, QStringLiteral("Torre Este %1").arg(n), true);
                                           }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("anular en la torre %1").arg(n)), 2);
             accionSobreOrden(f, ordenes.at(k - 1).toInt(), OrdenesDePago::Anulada, conVentana,
                              &TFOrdenesDePagoABM::AAnularExecute);
         },
         "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idEstado = 3", "La orden ya había quedado anulada"},

        // An extra movement of 150,00 of a consortium's money, "Agregar" in
        // its extra movements, typed and saved with the editor's "Aceptar".
        {"movimiento extra de un consorcio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("mansión %1").arg(n), [&] {
                                        EditoresDelPuesto::DatosDeConsorcio d;
                                        d.nombre = QStringLiteral("Mansión %1").arg(n);
                                        return f.Consorcio(d);
                                    }).toInt();
             f.DesdeLaVentana<TFGastosExtrasConsorciosABM, TFGastoExtraConsorcioABM>(
                 "TFGastoExtraConsorcioABM", conVentana,
                 [consorcio](TFGastosExtrasConsorciosABM &extras) {
                     extras.Inicializar(QStringLiteral("D"), consorcio, true);
                 },
                 &TFGastosExtrasConsorciosABM::AAgregarExecute,
                 {.llenar =
                      [](TFGastoExtraConsorcioABM &e) {
                          e.EConcepto->setText(QStringLiteral("Venta de chatarra"));
                          e.FEMonto->SetImporte(Importe::DesdeEntero(150));
                      },
                  // Not saved: the editor stays open with what was typed.
                  .sinGuardar =
                      [](TFGastoExtraConsorcioABM &e) {
                          EXPECT_EQ(e.EConcepto->text(), QStringLiteral("Venta de chatarra"));
                          EXPECT_EQ(e.FEMonto->GetImporte(), Importe::DesdeEntero(150));
                      }});
         },
         "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio", "El movimiento ya había quedado registrado",
         CambioEn<TFGastoExtraConsorcioABM>(
             [](TFGastoExtraConsorcioABM &e) { e.EConcepto->setText(QStringLiteral("Venta de cobre")); },
             "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE descripcion = 'Venta de cobre'")},

        // An extra movement of a consortium's money renamed "Venta de
        // hierros" with "Modificar" in its extra movements (the next one at a
        // second opening).
        {"movimiento extra modificado",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("villa %1").arg(n), [&] {
                      EditoresDelPuesto::DatosDeConsorcio d;
                      d.nombre = QStringLiteral("Villa %1").arg(n);
                      const int id = f.Consorcio(d);
                      QVariantList r{id};
                      for (int monto : {40, 60})
                          r << GastosExtrasConsorcio::Agregar(
                              f.con(), ContextoDeTrabajo::Actual(), id,
                              {Reloj::Hoy(), QStringLiteral("Venta de chatarra"), Importe::DesdeEntero(monto)},
                              UnaClave());
                      return r;
                  }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("extras de la villa %1").arg(n)), 2);
             const QString concepto = QStringLiteral("Venta de hierros");
             f.DesdeLaVentana<TFGastosExtrasConsorciosABM, TFGastoExtraConsorcioABM>(
                 "TFGastoExtraConsorcioABM", conVentana,
                 [&](TFGastosExtrasConsorciosABM &extras) {
                     extras.Inicializar(QStringLiteral("D"), datos.at(0).toInt(), true);
                     ASSERT_TRUE(extras.qGastos.Localizar(QStringLiteral("idGastoExtra"), datos.at(k)));
                 },
                 &TFGastosExtrasConsorciosABM::AModificarExecute,
                 {.llenar = [&](TFGastoExtraConsorcioABM &e) { e.EConcepto->setText(concepto); },
                  // Not saved: the editor stays open with what was typed.
                  .sinGuardar = [&](TFGastoExtraConsorcioABM &e) { EXPECT_EQ(e.EConcepto->text(), concepto); }});
         },
         "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE descripcion = 'Venta de hierros'",
         "El movimiento ya había quedado registrado"},

        // "Cargar gastos de la última liquidación" in a consortium's expenses:
        // the concept of its settlement of February 2025, copied with no
        // amounts (again at a second opening).
        {"gastos de la última liquidación",
         [consorcioConUnaUnidad](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("chalet %1").arg(n), [&] {
                                        const int id =
                                            consorcioConUnaUnidad(f, QStringLiteral("Chalet %1").arg(n)).at(0).toInt();
                                        f.Egreso(id, {.fecha = QDate(2025, 2, 3),
                                                      .concepto = QStringLiteral("Honorarios de administración"),
                                                      .comunes = "1000"});
                                        LiquidacionConsorcio l(ContextoDeTrabajo::Actual());
                                        l.Preparar(f.con(), id, 2, 2025, QDate(2025, 3, 1), QDate(2025, 2, 1),
                                                   QDate(2025, 2, 28), QDate(2025, 3, 10), QDate(), true);
                                        l.GenerarLineas(f.con(), Reloj::Hoy());
                                        l.Asentar(f.con(), Reloj::Hoy(), UnaClave());
                                        return id;
                                    }).toInt();
             int antes = 0;
             f.EnLaVentana<TFEgresosConsorciosABM>(
                 conVentana,
                 [&](TFEgresosConsorciosABM &gastos) {
                     gastos.Inicializar(QStringLiteral("A"), consorcio, true);
                     antes = gastos.qEgresos.CantidadFilas();
                 },
                 {.grabar = [](TFEgresosConsorciosABM &gastos) { gastos.ACargarUltimaExecute(); },
                  .grabada = [&](TFEgresosConsorciosABM &gastos) { return gastos.qEgresos.CantidadFilas() > antes; }});
         },
         "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Honorarios de administración' AND montoComunes = 0",
         "Los gastos de la última liquidación ya habían quedado cargados"},

        // The consortium cash's closing dialog ("Cerrar caja" of its window,
        // with the agency's closings enabled) over an extra movement of its
        // own; a closing left waiting for approval by an earlier opening is
        // approved first.
        {"cierre de caja de consorcios",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(17, 45)));
             f.con().Modificar("UPDATE Parametros SET habilitarCierreCajaCO = 1 WHERE idEmpresa = :e",
                               {{"e", f.idEmpresa}});
             CargarParametros(f.con());
             const auto ultimo = CierresCajaConsorcios::UltimoCierre(f.con(), f.idEmpresa);
             if (ultimo && !ultimo->aprobado)
                 CierresCajaConsorcios::Aprobar(f.con(), ContextoDeTrabajo::Actual(), ultimo->idCierre);
             const int consorcio = f.UnaVez(QStringLiteral("caja del edificio %1").arg(n), [&] {
                                        EditoresDelPuesto::DatosDeConsorcio d;
                                        d.nombre = QStringLiteral("Cochera %1").arg(n);
                                        return f.Consorcio(d);
                                    }).toInt();
             GastosExtrasConsorcio::Agregar(
                 f.con(), ContextoDeTrabajo::Actual(), consorcio,
                 {Reloj::Hoy(), QStringLiteral("Alquiler de cochera"), Importe::DesdeEntero(90)}, UnaClave());
             f.DesdeLaVentana<TFCajaConsorcios, TFCierreCajaConsorcios>(
                 "TFCierreCajaConsorcios", conVentana,
                 [](TFCajaConsorcios &caja) {
                     caja.show();
                     QCoreApplication::processEvents(); // its first reading
                     caja.QuitarFiltros();              // a period that shows every open movement
                 },
                 &TFCajaConsorcios::ACerrarCajaExecute);
         },
         "SELECT COUNT(*) FROM CierresDeCajaConsorcios", "El cierre de caja nro"},
    };
}
