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
#include "consortia/windows/ConsorciosABM.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "consortia/windows/MovimientosUFABM.h"
#include "consortia/windows/OrdenesDePagoABM.h"
#include "consortia/windows/PagosMovimiento.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The account of the unit `idUnidad`, on the line of its debit
// `idMovimiento`, with the agency's interest actions shown.
void CuentaEnElDebito(TFMovimientosUFABM &cuenta, EditoresDelPuesto &f, int idUnidad, int idMovimiento)
{
    // The flag goes into the global parameters before the window is initialized and is not put
    // back here, so whatever reads ParametrosEmpresa afterwards in the same process sees it on
    // until the parameters are set or loaded again.
    ParametrosEmpresa.verEdicionCalculoIntereseCO = true;
    cuenta.SetConexion(&f.con());
    // GoogleTest's ASSERT macros leave the enclosing function with a plain return, so this helper
    // has to return void. They end this helper only: the lambda that called it goes on with its
    // next statement, and the test shows the failure recorded here.
    ASSERT_TRUE(cuenta.Inicializar(idUnidad, false));
    // The account's actions take no movement as argument; they work on the current row. Leaving
    // the cursor on the debit is therefore what ties the later payment or interest action to
    // `idMovimiento` and not to the row the window opened on.
    ASSERT_TRUE(cuenta.qLineas.Localizar(QStringLiteral("idMovimiento"), idMovimiento));
}

// The first line of the settlement window with one of its four kinds (0
// comunes, 1 extra, 2 fondo, 3 otros) adjusted to `valor`, as "Ajustar
// importes" adjusts it.
void AjustarPrimeraLinea(TFLiquidacionConsorcioABM &v, int tipo, int valor)
{
    // The cursor of the window's dataset and the engine's list are addressed separately, so both
    // must point at the same line: row 0 here and lineas.at(0) below. Moving only one of them
    // would mix the amounts of one line with the adjustment of another.
    ASSERT_TRUE(v.qLineas.IrA(0));
    const LineaLiquidacion &l = v.Liquidacion().lineas.at(0);
    // AjustarLineaActual takes the four amounts at once, so the three kinds that are not being
    // changed are passed back as they stand. With tipo 2 and valor 3333 the call receives comunes,
    // extra, 3333 and otros. The amounts are copied before the call, which may change the line `l`
    // refers to. The order of the array is the meaning of `tipo`, which must stay between 0 and 3.
    Importe k[4] = {l.comunes, l.extra, l.fondo, l.otros};
    k[tipo] = Importe::DesdeEntero(valor);
    v.AjustarLineaActual(k[0], k[1], k[2], k[3]);
}

// The lines of a settlement with `columna` at `valor` (in ten-thousandths)
// whose unit's debit carries the line's total: the change posted, the debit
// with it.
QString LineasConDebito(const char *columna, qint64 valor)
{
    // A column name cannot be a bound parameter, so it is put into the text: the first arg fills
    // %1 with the column and the second fills %2 with the amount. The join pairs each line with
    // the movement of the same settlement and unit, and the last condition relies on debits being
    // stored negative: a line whose total is 1500 needs a movement of -1500. If the adjustment
    // reached the line but not the debit, the count stays at 0.
    return QStringLiteral("SELECT COUNT(*) FROM CO_DetalleLiquidacion D JOIN CO_Movimientos M"
                          " ON M.idLiquidacion = D.idLiquidacion AND M.idUnidadFuncional = D.idUnidadFuncional"
                          " WHERE D.%1 = %2 AND M.monto = -D.total")
        .arg(QLatin1String(columna))
        .arg(valor);
}

} // namespace

// Builds the table in two parts. Each row of the first gives a name, a function that prepares data
// and opens the window, a query that counts what a save writes and the words said when a repeat
// finds the work done; the optional rest holds changes to try with their own queries, a question
// about printing, another desk's UPDATE with its check, and the question after a change. The
// second part refers to rows by name, so a row renamed in one part must be renamed in the other.
QList<EditorConClave> EditoresDeConsorcios()
{
    // A consortium of the agency named `nombre`, with one unit (number 1,
    // "PB") of its own owner: the consortium's id and the unit's.
    const auto consorcioConUnaUnidad = [](EditoresDelPuesto &f, const QString &nombre) {
        // The result is positional: the consortium's id is at 0 and the unit's at 1. Callers
        // append the debits they create, which makes 2 the first debit and 3 the second, so adding
        // an element here would shift what they read.
        EditoresDelPuesto::DatosDeConsorcio d;
        d.nombre = nombre;
        const int consorcio = f.Consorcio(d);
        return QVariantList{consorcio, f.Unidad(consorcio, 1, "PB", f.Persona("Ana"), "100")};
    };
    // Two payment orders, dated today, of a consortium of their own named
    // `consorcio`; approved (with their expenses) when `aprobadas`.
    const auto dosOrdenes = [](EditoresDelPuesto &f, const QString &consorcio, bool aprobadas) {
        // Both orders share one consortium, and it must exist before the loop because each order
        // stores its id. The name comes from the caller so that the rows for approving, returning
        // to pending and annulling each work on orders of their own and do not change the state of
        // another row's.
        EditoresDelPuesto::DatosDeConsorcio d;
        d.nombre = consorcio;
        const int id = f.Consorcio(d);
        QVariantList ordenes;
        // The index makes the two orders tell apart: order 1 is "Reparación del ascensor 1" for
        // 1000, order 2 is "Reparación del ascensor 2" for 2000.
        for (int i = 1; i <= 2; ++i) {
            OrdenesDePago::DatosOrden o;
            o.idConsorcio = id;
            o.fecha = Reloj::Hoy();
            o.concepto = QStringLiteral("Reparación del ascensor %1").arg(i);
            o.total = Importe::DesdeEntero(1000 * i);
            // The order is saved first because approval needs its id. Saving and approving are two
            // separate operations, each with its own call to UnaClave(); sharing one key would
            // present them as the same recording.
            const int orden =
                OrdenesDePago::Guardar(f.con(), ContextoDeTrabajo::Actual(), o, nullptr, UnaClave()).idOrden;
            if (aprobadas)
                OrdenesDePago::Aprobar(f.con(), ContextoDeTrabajo::Actual(), orden, UnaClave());
            ordenes << orden;
        }
        // The ids come back in the order of creation and with nothing in front of them, so callers
        // read the first order at index 0, with at(k - 1), unlike the rows whose data list starts
        // with a consortium or a unit.
        return ordenes;
    };
    // A row action of the payment orders' list on the order `idOrden`, with
    // every order of the month shown; it ends as after the action when the
    // order is left in `estado`.
    const auto accionSobreOrden = [](EditoresDelPuesto &f, int idOrden, int estado, const ConVentana &conVentana,
                                     void (TFOrdenesDePagoABM::*accion)()) {
        // The action is passed as a pointer to a member so that approving, returning to pending
        // and annulling share one preparation; only the action and the state expected after it
        // differ. The order is chosen in the preparing step, the action runs as the saving step,
        // and the state decides whether it took effect.
        f.EnLaVentana<TFOrdenesDePagoABM>(
            conVentana,
            [=](TFOrdenesDePagoABM &lista) {
                // The order of these steps matters. The pending-only box is cleared before the
                // list is processed again, because two of the three rows using this helper start
                // from approved orders, which that filter would leave out. Only then can the order
                // be located, and the action works on the row located.
                lista.show();
                lista.CBSoloPendientes->setChecked(false);
                lista.AProcesarExecute();
                ASSERT_TRUE(lista.QTabla->Localizar(QStringLiteral("idOrden"), idOrden));
            },
            {.grabar = [=](TFOrdenesDePagoABM &lista) { (lista.*accion)(); },
             .grabada = [&f, idOrden, estado](TFOrdenesDePagoABM &) {
                 // The outcome is read by the engine through f.observador and not from the list or
                 // through f.con(), so the answer does not depend on whether the window has
                 // refreshed its rows or on what its own connection has seen.
                 return OrdenesDePago::LeerEstadoOrden(f.observador, f.idEmpresa, idOrden).idEstado == estado;
             }});
    };

    // The consortium cash's closing dialog ("Cerrar caja" of its window,
    // with the agency's closings enabled) over an extra movement of its own
    // consortium; a closing left waiting for approval by an earlier opening
    // is approved first, and with `trasElInicial` the closing that starts the
    // series is made first when there is none.
    const auto cierreDeCaja = [](EditoresDelPuesto &f, int n, const ConVentana &conVentana, bool trasElInicial) {
        // The fixed time is later than the 17:00 given below to the closing that starts the
        // series, so the closing made from the dialog on the same day comes after it.
        Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(17, 45)));
        // The setting is written to the table and the parameters are then loaded again, in that
        // order. The window looks at the parameters in memory, so the UPDATE alone would leave the
        // closing action as it was before.
        f.con().Modificar("UPDATE Parametros SET habilitarCierreCajaCO = 1 WHERE idEmpresa = :e", {{"e", f.idEmpresa}});
        CargarParametros(f.con());
        // The result is empty when the agency has no closing yet, and the two conditions below
        // split on that: an existing closing that waits is approved, a missing one is created only
        // when the caller wants to start after it. With neither, the dialog itself makes closing
        // number 0.
        const auto ultimo = CierresCajaConsorcios::UltimoCierre(f.con(), f.idEmpresa);
        // The window refuses a new closing while the last one waits for approval. A second opening
        // finds the closing made by the first in that state, so without this step the dialog would
        // not appear.
        if (ultimo && !ultimo->aprobado)
            CierresCajaConsorcios::Aprobar(f.con(), ContextoDeTrabajo::Actual(), ultimo->idCierre);
        // Number 0 starts the series and is approved as soon as it is made, so it needs no
        // approval here. `ultimo` was read before this call and is not read again, which does no
        // harm because nothing below uses it.
        if (!ultimo && trasElInicial)
            CierresCajaConsorcios::Cerrar(f.con(), ContextoDeTrabajo::Actual(), 0, Reloj::Hoy(), QStringLiteral("17:00"),
                                          UnaClave());
        // The consortium is made once for each `n` and its id is kept under this text, so a second
        // opening with the same `n` adds its movement to the same building instead of creating
        // another with the same name.
        const int consorcio = f.UnaVez(QStringLiteral("caja del edificio %1").arg(n), [&] {
                                   EditoresDelPuesto::DatosDeConsorcio d;
                                   d.nombre = QStringLiteral("Cochera %1").arg(n);
                                   return f.Consorcio(d);
                               }).toInt();
        // This is outside UnaVez on purpose: a movement taken by one closing is no longer open, so
        // each opening needs a new one to close. It also has to come after the starting closing
        // above, which takes every open movement; added earlier, it would be gone before the
        // dialog opened.
        GastosExtrasConsorcio::Agregar(f.con(), ContextoDeTrabajo::Actual(), consorcio,
                                       {Reloj::Hoy(), QStringLiteral("Alquiler de cochera"), Importe::DesdeEntero(90)},
                                       UnaClave());
        f.DesdeLaVentana<TFCajaConsorcios, TFCierreCajaConsorcios>(
            "TFCierreCajaConsorcios", conVentana,
            [](TFCajaConsorcios &caja) {
                // The window opens filtered, and "Cerrar caja" on a filtered window first asks
                // whether to reset the filter. Removing the filters beforehand makes the action
                // lead straight to the dialog, with no extra question among the messages.
                caja.show();
                QCoreApplication::processEvents(); // its first reading
                caja.QuitarFiltros();              // a period that shows every open movement
            },
            &TFCajaConsorcios::ACerrarCajaExecute);
    };

    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
        // A consortium's settlement of March 2025 (April at a second
        // opening), generated, posted with "Asentar Liquidación".
        {"liquidación de consorcio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             // The coefficients of the two units add up to 100 (60 + 40). There is one expense in
             // March and one in April, so the settlement of either month finds exactly one, which
             // is what the query for whole settlements further down counts on.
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
             // The first opening gives 2 + 1 = 3, March, and the second 2 + 2 = 4, April. A
             // different month each time is needed because the first opening settles its own. The
             // prepared expenses reach no further than April, so a third opening would need one
             // for May.
             const int mes = 2 + f.Apertura(QStringLiteral("liquidación del edificio %1").arg(n));
             const QDate desde(2025, mes, 1);
             f.EnLaVentana<TFLiquidacionConsorcioABM>(
                 conVentana,
                 [&](TFLiquidacionConsorcioABM &v) {
                     // All dates derive from the first of the month. For March: from 2025-03-01 to
                     // 2025-03-31 (one month on, one day back), then 2025-04-01 and 2025-04-10
                     // (nine days after that). For April the same steps end on 2025-04-30,
                     // 2025-05-01 and 2025-05-10, so the length of the month needs no special
                     // case.
                     v.InicializarNueva(consorcio, mes, 2025, desde, desde.addMonths(1).addDays(-1),
                                        desde.addMonths(1), desde.addMonths(1).addDays(9), QDate());
                     // When the table is run with nothing changed, the lines are left ungenerated
                     // so that posting meets an empty settlement; the entry for this row in the
                     // second part expects nothing written and no message. In the other runs the
                     // lines must exist, or there would be nothing to post or to adjust.
                     if (!f.sinCambios) // nothing generated
                         ASSERT_TRUE(v.Generar());
                 },
                 {.grabar = [](TFLiquidacionConsorcioABM &v) { v.AAsentarLiquidacionExecute(); }});
         },
         "SELECT COUNT(*) FROM CO_Liquidaciones", "La liquidación del consorcio ya había quedado asentada",
         // Each settlement of this row, whole: its two lines, its two unit
         // debits and its one expense's link, none twice.
         [] {
             // Each subquery compares with an exact number, so a settlement recorded twice fails
             // as surely as an incomplete one: debits written again would make 4 instead of 2 and
             // drop it from the count. The expense is checked from both sides, by its row in the
             // link table and by the idLiquidacion it carries itself.
             const QString enteras = QStringLiteral(
                 "SELECT COUNT(*) FROM CO_Liquidaciones L"
                 " WHERE (SELECT COUNT(*) FROM CO_DetalleLiquidacion D WHERE D.idLiquidacion = L.idLiquidacion) = 2"
                 " AND (SELECT COUNT(*) FROM CO_Movimientos M WHERE M.idLiquidacion = L.idLiquidacion) = 2"
                 " AND (SELECT COUNT(*) FROM CO_EgresosLiquidacion E WHERE E.idLiquidacion = L.idLiquidacion) = 1"
                 " AND (SELECT COUNT(*) FROM CO_Egresos G WHERE G.idLiquidacion = L.idLiquidacion) = 1");
             // The list starts with the change of notes, the only one that touches no amount; the
             // loop below appends one change for each kind of amount. Each carries `enteras` as
             // its second query, so a change has to be stored and also leave the settlement whole.
             CamposCambiados c{CambioEn<TFLiquidacionConsorcioABM>(
                 [](TFLiquidacionConsorcioABM &v) { v.MNotas->setPlainText(QStringLiteral("Notas cambiadas")); },
                 QStringLiteral("SELECT COUNT(*) FROM CO_Liquidaciones WHERE notas = 'Notas cambiadas'"), enteras)};
             // The order must match the array of amounts in AjustarPrimeraLinea, since the same
             // index picks the amount to adjust there and the column to look at here.
             const char *columnas[] = {"montoComunes", "montoExtra", "montoFondo", "montoOtros"};
             for (int tipo = 0; tipo < 4; ++tipo) {
                 // The values are 1111, 2222, 3333 and 4444, different for each kind so that an
                 // amount stored in the wrong column is not counted. The columns hold
                 // ten-thousandths: 1111 is looked for as 11 110 000.
                 const int valor = 1111 * (tipo + 1);
                 // `tipo` and `valor` are captured by value because the change is run long after
                 // the loop has ended; a reference would point to variables that no longer exist.
                 c << CambioEn<TFLiquidacionConsorcioABM>(
                     [tipo, valor](TFLiquidacionConsorcioABM &v) { AjustarPrimeraLinea(v, tipo, valor); },
                     LineasConDebito(columnas[tipo], qint64(valor) * 10000), enteras);
             }
             // The surrounding lambda is called where it is written, so the row receives the
             // finished list and the loop runs once, when the table is built.
             return c;
         }(),
         {},
         {"UPDATE CO_Liquidaciones SET notas = 'Nota del otro puesto'"
          " WHERE idLiquidacion = (SELECT MAX(idLiquidacion) FROM CO_Liquidaciones)",
          "SELECT COUNT(*) FROM CO_Liquidaciones WHERE notas = 'Nota del otro puesto'"}},

        // A consortium's expense, "Agregar" in its expenses, typed and saved
        // with the editor's "Aceptar".
        {"gasto de consorcio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The day is fixed before the editor opens, and the changed date used below,
             // 2025-03-21, differs from it; that way the count for the date can only come from the
             // change.
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("torre %1").arg(n), [&] {
                                        EditoresDelPuesto::DatosDeConsorcio d;
                                        d.nombre = QStringLiteral("Torre %1").arg(n);
                                        return f.Consorcio(d);
                                    }).toInt();
             // The steps passed below hold references to this local, so they are valid only while
             // the call to DesdeLaVentana is running. A step stored to be run later would have to
             // capture it by value.
             const QString concepto = QStringLiteral("Limpieza %1").arg(n);
             f.DesdeLaVentana<TFEgresosConsorciosABM, TFEgresoConsorcioABM>(
                 "TFEgresoConsorcioABM", conVentana,
                 [=](TFEgresosConsorciosABM &gastos) { gastos.Inicializar(QStringLiteral("A"), consorcio, true); },
                 &TFEgresosConsorciosABM::AAgregarExecute,
                 {.llenar =
                      [&](TFEgresoConsorcioABM &e) {
                          // Only the concept and the common amount are typed. The extra, fund and
                          // other amounts are left for the changes listed below, each of which
                          // fills one of them and looks for that amount in its own column.
                          e.EConcepto->setText(concepto);
                          e.FEComunes->SetImporte(Importe::DesdeEntero(800));
                      },
                  // Not saved: the editor stays open with what was typed (or
                  // changed since).
                  .sinGuardar =
                      [&](TFEgresoConsorcioABM &e) {
                          EXPECT_EQ(e.EConcepto->text(), concepto);
                          // Two amounts are accepted because this check also runs after a change
                          // was typed and not saved: 800 is what the filling step typed and 810
                          // what the first change of this row puts in its place.
                          EXPECT_THAT(e.FEComunes->GetImporte(),
                                      ::testing::AnyOf(Importe::DesdeEntero(800), Importe::DesdeEntero(810)));
                      }});
         },
         "SELECT COUNT(*) FROM CO_Egresos", "El gasto ya había quedado registrado",
         {// 810,00 = 8 100 000 / 10 000
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.FEComunes->SetImporte(Importe::DesdeEntero(810)); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE montoComunes = 8100000"),
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.EConcepto->setText(QStringLiteral("Limpieza general")); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza general'"),
          CambioEn<TFEgresoConsorcioABM>([](TFEgresoConsorcioABM &e) { e.DTPFecha->setDate(QDate(2025, 3, 21)); },
                                         "SELECT COUNT(*) FROM CO_Egresos WHERE fecha = '2025-03-21'"),
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.FEExtra->SetImporte(Importe::DesdeEntero(120)); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE montoExtra = 1200000"),
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.FEFondo->SetImporte(Importe::DesdeEntero(130)); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE montoFondo = 1300000"),
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.FEOtros->SetImporte(Importe::DesdeEntero(140)); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE montoOtros = 1400000"),
          CambioEn<TFEgresoConsorcioABM>([](TFEgresoConsorcioABM &e) { e.CBExcluido->setChecked(true); },
                                         "SELECT COUNT(*) FROM CO_Egresos WHERE excluido = 1")},
         {},
         {"UPDATE CO_Egresos SET concepto = 'Limpieza del otro puesto'"
          " WHERE idEgreso = (SELECT MAX(idEgreso) FROM CO_Egresos)",
          "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza del otro puesto'"}},

        // A consortium's expense renamed "Limpieza de vidrios" with
        // "Modificar" in its expenses (the next one at a second opening).
        {"gasto de consorcio modificado",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             // The list holds the consortium at 0 and its two expenses at 1 and 2. Both are made
             // in advance, with different amounts (300 and 400), because an expense already
             // renamed by the first opening would give the second nothing to change.
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("torreón %1").arg(n), [&] {
                      EditoresDelPuesto::DatosDeConsorcio d;
                      d.nombre = QStringLiteral("Torreón %1").arg(n);
                      const int id = f.Consorcio(d);
                      return QVariantList{id, f.Egreso(id, {.fecha = Reloj::Hoy(), .comunes = "300"}),
                                          f.Egreso(id, {.fecha = Reloj::Hoy(), .comunes = "400"})};
                  }).toList();
             // The opening number serves directly as the index of the expense: 1 picks the one of
             // 300, 2 the one of 400. The limit of 2 keeps any later opening on the last expense
             // instead of reading past the end of the list.
             const int k = std::min(f.Apertura(QStringLiteral("gastos del torreón %1").arg(n)), 2);
             const QString concepto = QStringLiteral("Limpieza de vidrios");
             f.DesdeLaVentana<TFEgresosConsorciosABM, TFEgresoConsorcioABM>(
                 "TFEgresoConsorcioABM", conVentana,
                 [&](TFEgresosConsorciosABM &gastos) {
                     // The list has to be initialized for the consortium before a row can be
                     // located in it. "Modificar" opens the editor on the current row, so a failed
                     // search must stop here rather than let the action work on another expense.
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
         {CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.FEComunes->SetImporte(Importe::DesdeEntero(444)); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza de vidrios' AND montoComunes = 4440000"),
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.DTPFecha->setDate(QDate(2025, 3, 22)); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza de vidrios' AND fecha = '2025-03-22'"),
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.FEExtra->SetImporte(Importe::DesdeEntero(45)); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza de vidrios' AND montoExtra = 450000"),
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.FEFondo->SetImporte(Importe::DesdeEntero(46)); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza de vidrios' AND montoFondo = 460000"),
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.FEOtros->SetImporte(Importe::DesdeEntero(47)); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza de vidrios' AND montoOtros = 470000"),
          CambioEn<TFEgresoConsorcioABM>(
              [](TFEgresoConsorcioABM &e) { e.CBExcluido->setChecked(true); },
              "SELECT COUNT(*) FROM CO_Egresos WHERE concepto = 'Limpieza de vidrios' AND excluido = 1")},
         {},
         {"UPDATE CO_Egresos SET montoOtros = 7770000 WHERE idEgreso ="
          " (SELECT MAX(idEgreso) FROM CO_Egresos WHERE concepto = 'Limpieza de vidrios')",
          "SELECT COUNT(*) FROM CO_Egresos WHERE montoOtros = 7770000"}},

        // The total payment of a unit's debit, from its account's "Pago
        // total": March 2025, then April at a second opening. The account
        // offers its voucher once the dialog has closed: after a repeat
        // found done, that of the payment recorded then, after a change,
        // that of the payment changed.
        {"pago total de una unidad",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
             // Unlike the rows that use consorcioConUnaUnidad, this list starts with the unit: 0
             // is the unit, 1 the debit of March and 2 the debit of April. The consortium is not
             // kept because only the unit's account is opened.
             const QVariantList datos = f.UnaVez(QStringLiteral("galería %1").arg(n), [&] {
                                             EditoresDelPuesto::DatosDeConsorcio d;
                                             d.nombre = QStringLiteral("Galería %1").arg(n);
                                             const int consorcio = f.Consorcio(d);
                                             const int unidad = f.Unidad(consorcio, 1, "PB", f.Persona("Ana"), "100");
                                             return QVariantList{unidad, f.DebitoDeUnidad(consorcio, unidad, 3),
                                                                 f.DebitoDeUnidad(consorcio, unidad, 4)};
                                         }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("pago de la galería %1").arg(n)), 2);
             // A total payment settles its debit, so each opening takes the next one: index 1 for
             // March, index 2 for April. The change of interest below looks for a total of 10 120
             // 000 ten-thousandths, that is 1 012,00: the 1 000,00 of the debit plus the 12,00
             // typed.
             const int debito = datos.at(k).toInt();
             f.DesdeLaVentana<TFMovimientosUFABM, TFPagoUnidadFuncional>(
                 "TFPagoUnidadFuncional", conVentana,
                 [&](TFMovimientosUFABM &cuenta) { CuentaEnElDebito(cuenta, f, datos.at(0).toInt(), debito); },
                 [](TFMovimientosUFABM &cuenta) { cuenta.AsentarPago(true, false); });
         },
         "SELECT COUNT(*) FROM CO_PagosMovimiento", "El pago ya había quedado registrado",
         // The debit is settled once, by its one payment.
         {CambioEn<TFPagoUnidadFuncional>(
              [](TFPagoUnidadFuncional &v) { v.FEIntereses->SetImporte(Importe::DesdeEntero(12)); },
              "SELECT COUNT(*) FROM CO_PagosMovimiento P JOIN CO_Movimientos M ON M.idMovimiento = P.idMovimiento"
              " WHERE P.intereses = 120000 AND P.total = 10120000 AND M.saldado = 1"),
          CambioEn<TFPagoUnidadFuncional>([](TFPagoUnidadFuncional &v) { v.DTPFecha->setDate(QDate(2025, 4, 12)); },
                                          "SELECT COUNT(*) FROM CO_PagosMovimiento WHERE fecha = '2025-04-12'"),
          CambioEn<TFPagoUnidadFuncional>(
              [](TFPagoUnidadFuncional &v) {
                  // The deposit mark and the bank code are changed in one step, and the query asks
                  // for both in the same payment, so a save that kept only one of them is not
                  // counted.
                  v.Cerrado.CBDepositado->setChecked(true);
                  v.Cerrado.ECodTrans->setText(QStringLiteral("TB-77"));
              },
              "SELECT COUNT(*) FROM CO_PagosMovimiento WHERE depositadoEnBanco = 1 AND codTransBanco = 'TB-77'")},
         "¿Desea imprimir el comprobante de ese pago?",
         {"UPDATE CO_PagosMovimiento SET codTransBanco = 'OTRO' WHERE idPagoMovimiento ="
          " (SELECT MAX(idPagoMovimiento) FROM CO_PagosMovimiento)",
          "SELECT COUNT(*) FROM CO_PagosMovimiento WHERE codTransBanco = 'OTRO'"},
         "¿Desea imprimir el comprobante del pago con el cambio?"},

        // A partial payment of 100,00 of a unit's debit of March 2025, from
        // its account's "Pago parcial" panel; a second opening pays 100,00
        // more of the same debit.
        {"pago parcial de una unidad",
         [consorcioConUnaUnidad](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
             const QVariantList datos = f.UnaVez(QStringLiteral("pasaje %1").arg(n), [&] {
                                             QVariantList d =
                                                 consorcioConUnaUnidad(f, QStringLiteral("Pasaje %1").arg(n));
                                             // The debit is appended after the consortium and the
                                             // unit and so sits at index 2. One is enough for all
                                             // openings: a partial payment of 100,00 leaves part
                                             // of the debit owed, and the next opening can pay
                                             // against the same one.
                                             d << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 3);
                                             return d;
                                         }).toList();
             f.DesdeLaVentana<TFMovimientosUFABM, TFPagosMovimiento>(
                 "TFPagosMovimiento", conVentana,
                 [&](TFMovimientosUFABM &cuenta) {
                     // Index 1 is the unit and index 2 its debit. The dialog opened from here
                     // keeps its own panel for typing the payment, and a save is recognised by
                     // that panel being hidden, not by the dialog having closed.
                     CuentaEnElDebito(cuenta, f, datos.at(1).toInt(), datos.at(2).toInt());
                 },
                 [](TFMovimientosUFABM &cuenta) { cuenta.AsentarPago(false, false); },
                 {.llenar = [](TFPagosMovimiento &p) { p.FEMonto->SetImporte(Importe::DesdeEntero(100)); },
                  .grabar = [](TFPagosMovimiento &p) { p.AAceptarPago->trigger(); },
                  .grabada = [](TFPagosMovimiento &p) { return p.PPagoParcial->isHidden(); },
                  // Not saved: the panel stays with what was typed (or changed
                  // since).
                  .sinGuardar =
                      [](TFPagosMovimiento &p) {
                          // 100 is the amount typed by the filling step and 150 the one set by
                          // this row's first change, so either may be on the panel when the
                          // payment was not saved.
                          EXPECT_THAT(p.FEMonto->GetImporte(),
                                      ::testing::AnyOf(Importe::DesdeEntero(100), Importe::DesdeEntero(150)));
                      }});
         },
         "SELECT COUNT(*) FROM CO_PagosMovimiento", "El pago ya había quedado registrado",
         {CambioEn<TFPagosMovimiento>([](TFPagosMovimiento &p) { p.FEMonto->SetImporte(Importe::DesdeEntero(150)); },
                                      "SELECT COUNT(*) FROM CO_PagosMovimiento WHERE total = 1500000"),
          CambioEn<TFPagosMovimiento>([](TFPagosMovimiento &p) { p.DTPFecha->setDate(QDate(2025, 4, 13)); },
                                      "SELECT COUNT(*) FROM CO_PagosMovimiento WHERE fecha = '2025-04-13'"),
          CambioEn<TFPagosMovimiento>(
              [](TFPagosMovimiento &p) {
                  // The manual box is ticked before the interest is typed, so that the figure is
                  // the user's own. The -5 typed is looked for as 50 000, that is 5,00 with the
                  // sign turned, and the total as 1 000 000, the same 100,00: here interest is
                  // part of the amount paid, whereas in the total payment it is added on top.
                  p.CBManual->setChecked(true);
                  p.FEIntereses->SetImporte(Importe::DesdeEntero(-5));
              },
              "SELECT COUNT(*) FROM CO_PagosMovimiento WHERE intereses = 50000 AND total = 1000000"),
          CambioEn<TFPagosMovimiento>(
              [](TFPagosMovimiento &p) {
                  // As in the total payment, both bank fields change together and are looked for
                  // in one record. The code differs from the one used there, so the two rows
                  // cannot count each other's payments in the shared table.
                  p.Cerrado.CBDepositado->setChecked(true);
                  p.Cerrado.ECodTrans->setText(QStringLiteral("TB-88"));
              },
              "SELECT COUNT(*) FROM CO_PagosMovimiento WHERE depositadoEnBanco = 1 AND codTransBanco = 'TB-88'")},
         "¿Desea imprimir el comprobante de ese pago parcial?",
         {"UPDATE CO_PagosMovimiento SET codTransBanco = 'OTRO PARCIAL' WHERE idPagoMovimiento ="
          " (SELECT MAX(idPagoMovimiento) FROM CO_PagosMovimiento)",
          "SELECT COUNT(*) FROM CO_PagosMovimiento WHERE codTransBanco = 'OTRO PARCIAL'"},
         "¿Desea imprimir el comprobante del pago parcial con el cambio?"},

        // "NO Calcular intereses sobre este movimiento" on a unit's debit of
        // March 2025 (April's at a second opening), from its account.
        {"sin intereses en un débito",
         [consorcioConUnaUnidad](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
             const QVariantList datos = f.UnaVez(QStringLiteral("solar %1").arg(n), [&] {
                                             QVariantList d =
                                                 consorcioConUnaUnidad(f, QStringLiteral("Solar %1").arg(n));
                                             // Two debits of the same unit, March at index 2 and
                                             // April at index 3. A debit already left without
                                             // interest gives the action nothing more to do, which
                                             // is why a second opening needs another.
                                             d << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 3)
                                               << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 4);
                                             return d;
                                         }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("intereses del solar %1").arg(n)), 2);
             // The list starts with the consortium and the unit, so the debit is at 1 + k: the
             // first opening reads index 2 and the second index 3. Without the 1, the first
             // opening would take the unit's id for a movement.
             const int debito = datos.at(1 + k).toInt();
             f.EnLaVentana<TFMovimientosUFABM>(
                 conVentana,
                 [&](TFMovimientosUFABM &cuenta) { CuentaEnElDebito(cuenta, f, datos.at(1).toInt(), debito); },
                 {.grabar = [](TFMovimientosUFABM &cuenta) { cuenta.ANoCalcularInteresesExecute(); },
                  .grabada = [debito](TFMovimientosUFABM &cuenta) {
                      // The window stays open after the action, so the outcome is read from its
                      // current line. The pointer is tested first because there may be no current
                      // line, and the id is compared so that another debit without interest, where
                      // the cursor might have landed after a reload, does not pass for this one.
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
                                             // As in the previous row, the debits of March and
                                             // April follow the consortium and the unit, at 2 and
                                             // 3. They belong to another consortium, so the action
                                             // that turns interest off there does not touch the
                                             // debits calculated here.
                                             d << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 3)
                                               << f.DebitoDeUnidad(d.at(0).toInt(), d.at(1).toInt(), 4);
                                             return d;
                                         }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("capital de la quinta %1").arg(n)), 2);
             f.EnLaVentana<TFMovimientosUFABM>(
                 conVentana,
                 [&](TFMovimientosUFABM &cuenta) {
                     // The cursor has to be on the debit before the calculation is asked for,
                     // because the panel is opened for the current line. Here too 1 + k skips the
                     // consortium and the unit.
                     CuentaEnElDebito(cuenta, f, datos.at(1).toInt(), datos.at(1 + k).toInt());
                     cuenta.ACalcularInteresesExecute();
                     // The saving step counts as done when this panel is hidden. If it had not
                     // opened in the first place, that test would hold without anything being
                     // saved, so its being visible is required before going on.
                     ASSERT_FALSE(cuenta.PCalculo->isHidden());
                 },
                 {.llenar =
                      [](TFMovimientosUFABM &cuenta) { cuenta.FECapital->SetImporte(Importe::DesdeEntero(-900)); },
                  .grabar = [](TFMovimientosUFABM &cuenta) { cuenta.AAceptarCalculoExecute(); },
                  .grabada = [](TFMovimientosUFABM &cuenta) { return cuenta.PCalculo->isHidden(); },
                  .sinGuardar =
                      [](TFMovimientosUFABM &cuenta) {
                          // -900 is the capital typed at first and -950 the one set by the change,
                          // both negative like the debit they replace. In the table they are -9
                          // 000 000 and -9 500 000, and the second query of the change counts
                          // either, so a debit is found whichever of the two it ended with.
                          EXPECT_THAT(cuenta.FECapital->GetImporte(),
                                      ::testing::AnyOf(Importe::DesdeEntero(-900), Importe::DesdeEntero(-950)));
                      }});
         },
         // -900,00 = -9 000 000 / 10 000
         "SELECT COUNT(*) FROM CO_Movimientos WHERE montoCalculoInteres = -9000000",
         "El cálculo de intereses ya había quedado guardado",
         CambioEn<TFMovimientosUFABM>(
             [](TFMovimientosUFABM &cuenta) { cuenta.FECapital->SetImporte(Importe::DesdeEntero(-950)); },
             "SELECT COUNT(*) FROM CO_Movimientos WHERE montoCalculoInteres = -9500000 AND calculaIntereses = 1",
             "SELECT COUNT(*) FROM CO_Movimientos WHERE montoCalculoInteres IN (-9000000, -9500000)"),
         {},
         {"UPDATE CO_Movimientos SET montoCalculoInteres = -8880000 WHERE idMovimiento ="
          " (SELECT MAX(idMovimiento) FROM CO_Movimientos WHERE montoCalculoInteres = -9000000)",
          "SELECT COUNT(*) FROM CO_Movimientos WHERE montoCalculoInteres = -8880000"}},

        // A new consortium, from the consortia list's "Agregar", typed in its
        // editor and saved with "Aceptar". The list says it was added only
        // of one added now.
        {"consorcio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // There is no UnaVez here because the consortium is what the window itself creates;
             // preparing it beforehand would leave nothing to add.
             const QString nombre = QStringLiteral("Barrio Parque %1").arg(n);
             f.DesdeLaVentana<TFConsorciosABM, TFConsorcioABM>(
                 "TFConsorcioABM", conVentana, [](TFConsorciosABM &lista) { lista.show(); },
                 &TFConsorciosABM::AAgregarExecute,
                 {.llenar =
                      [&](TFConsorcioABM &e) {
                          // The values are set in the editor's dataset and not typed in its boxes.
                          // The address is the same in each opening and serves to recognise these
                          // consortia in the counts, which works even after a change has given one
                          // another name.
                          e.qConsorcio.SetValor(QStringLiteral("nombre"), nombre);
                          e.qConsorcio.SetValor(QStringLiteral("direccion"), QStringLiteral("Mitre 55"));
                      },
                  .sinGuardar =
                      [&](TFConsorcioABM &e) {
                          // The name is compared with both possibilities: the one made from `n` in
                          // the filling step and "Barrio Jardín", which the first change puts
                          // there.
                          EXPECT_THAT(e.qConsorcio.Valor(QStringLiteral("nombre")).toString(),
                                      ::testing::AnyOf(nombre, QStringLiteral("Barrio Jardín")));
                      }});
         },
         "SELECT COUNT(*) FROM CO_Consorcios WHERE direccion = 'Mitre 55'", "El consorcio ya había quedado guardado",
         {CambioEn<TFConsorcioABM>(
              [](TFConsorcioABM &e) {
                  e.qConsorcio.SetValor(QStringLiteral("nombre"), QStringLiteral("Barrio Jardín"));
              },
              "SELECT COUNT(*) FROM CO_Consorcios WHERE nombre = 'Barrio Jardín'"),
          CambioEn<TFConsorcioABM>([](TFConsorcioABM &e) { e.FEInteres->SetImporte(Importe::DesdeEntero(4)); },
                                   "SELECT COUNT(*) FROM CO_Consorcios WHERE direccion = 'Mitre 55' AND interesVto = 40000"),
          CambioEn<TFConsorcioABM>([](TFConsorcioABM &e) { e.SEPrimerVto->setValue(12); },
                                   "SELECT COUNT(*) FROM CO_Consorcios WHERE direccion = 'Mitre 55' AND primerVto = 12"),
          // A unit added, of the agency's first person.
          CambioEn<TFConsorcioABM>(
              [](TFConsorcioABM &e) {
                  // The owner is looked up through the window's own connection, and the lowest id
                  // makes the choice the same each time it is repeated. The agency must already
                  // have a person, since the minimum over no rows is null and the unit would be
                  // left without an owner.
                  const QVariant duenio =
                      e.ConexionDatos().Escalar(QStringLiteral("SELECT MIN(idPersona) FROM Personas WHERE idEmpresa = :e"),
                                                {{QStringLiteral("e"), UsuarioActual.idEmpresa}});
                  // The new row is opened, filled and then closed with Publicar; values set after
                  // that would no longer belong to this addition. No idConsorcio is set, although
                  // the query joins on it: the consortium may still be unsaved at this point, and
                  // the link has to come from saving the editor.
                  e.qUnidades.Agregar();
                  e.qUnidades.SetValor(QStringLiteral("numero"), 7);
                  e.qUnidades.SetValor(QStringLiteral("ubicacion"), QStringLiteral("Cochera 7"));
                  e.qUnidades.SetValor(QStringLiteral("idPropietario"), duenio);
                  // Importe is not one of the types QVariant can be built from directly, so it is
                  // wrapped with fromValue; the integers and texts around it convert by
                  // themselves.
                  e.qUnidades.SetValor(QStringLiteral("coeficiente"), QVariant::fromValue(Importe::DesdeEntero(5)));
                  e.qUnidades.SetValor(QStringLiteral("importada"), 0);
                  e.qUnidades.Publicar();
              },
              "SELECT COUNT(*) FROM CO_UnidadFuncional U JOIN CO_Consorcios C ON C.idConsorcio = U.idConsorcio"
              " WHERE C.direccion = 'Mitre 55' AND U.ubicacion = 'Cochera 7'")},
         {},
         {"UPDATE CO_Consorcios SET nombre = 'Barrio del otro puesto'"
          " WHERE idConsorcio = (SELECT MAX(idConsorcio) FROM CO_Consorcios)",
          "SELECT COUNT(*) FROM CO_Consorcios WHERE nombre = 'Barrio del otro puesto'"}},

        // A payment order of 2 500,00, "Agregar" in the payment orders'
        // list, typed and saved with the editor's "Aceptar". Its consortium
        // comes with another one made after it (the last one the editor
        // lists) and the agency has a supplier.
        {"orden de pago",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("palacio %1").arg(n), [&] {
                                        EditoresDelPuesto::DatosDeConsorcio d;
                                        d.nombre = QStringLiteral("Palacio %1").arg(n);
                                        const int id = f.Consorcio(d);
                                        // The second consortium reuses the same data with another
                                        // name. Creating it after the first gives it the higher
                                        // id, and the change of consortium further down depends on
                                        // that to find it; only the first id is returned, because
                                        // the order starts there.
                                        d.nombre = QStringLiteral("Anexo del palacio %1").arg(n);
                                        f.Consorcio(d);
                                        return id;
                                    }).toInt();
             // The text of this key has no `n`, so one supplier serves all the openings of this
             // row. With one for each opening, the search by name in the change of supplier would
             // have several candidates.
             f.UnaVez(QStringLiteral("proveedor de las órdenes"), [&] {
                 return f.con().Escalar("INSERT INTO Proveedores (nombre, idEmpresa) VALUES ('Bombas del Plata', :e)"
                                        " RETURNING idProveedor",
                                        {{"e", f.idEmpresa}});
             });
             f.DesdeLaVentana<TFOrdenesDePagoABM, TFOrdenDePagoABM>(
                 "TFOrdenDePagoABM", conVentana, [](TFOrdenesDePagoABM &lista) { lista.show(); },
                 &TFOrdenesDePagoABM::AAgregarExecute,
                 {.llenar =
                      [consorcio](TFOrdenDePagoABM &e) {
                          // The key is set first and the signal sent afterwards, so whatever
                          // listens to the choice already finds the new consortium in the box. The
                          // signal is sent by hand to stand for the user's pick, which the editor
                          // needs for what depends on the consortium, such as the order's number.
                          e.DBLConsorcio->SetKeyValue(consorcio);
                          emit e.DBLConsorcio->ClaveElegida(consorcio);
                          e.MConcepto->setPlainText(QStringLiteral("Cambio de bomba"));
                          e.FETotal->SetImporte(Importe::DesdeEntero(2500));
                      },
                  // Not saved: the editor stays open with what was typed (or
                  // changed since).
                  .sinGuardar =
                      [](TFOrdenDePagoABM &e) {
                          // The concept may be the one typed at first or "Cambio de flotante", set
                          // by this row's first change.
                          EXPECT_THAT(e.MConcepto->toPlainText(),
                                      ::testing::AnyOf(QStringLiteral("Cambio de bomba"),
                                                       QStringLiteral("Cambio de flotante")));
                          EXPECT_EQ(e.FETotal->GetImporte(), Importe::DesdeEntero(2500));
                      }});
         },
         "SELECT COUNT(*) FROM CO_OrdenesDePago", "La orden de pago ya había quedado registrada",
         {CambioEn<TFOrdenDePagoABM>(
              [](TFOrdenDePagoABM &e) { e.MConcepto->setPlainText(QStringLiteral("Cambio de flotante")); },
              // One number taken of the consortium's counter.
              "SELECT COUNT(*) FROM CO_OrdenesDePago O JOIN CO_Consorcios C ON C.idConsorcio = O.idConsorcio"
              " WHERE O.concepto = 'Cambio de flotante' AND O.nroOrden = C.NroOrden"),
          CambioEn<TFOrdenDePagoABM>([](TFOrdenDePagoABM &e) { e.FETotal->SetImporte(Importe::DesdeEntero(2600)); },
                                     "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE total = 26000000"),
          CambioEn<TFOrdenDePagoABM>([](TFOrdenDePagoABM &e) { e.DTPFecha->setDate(QDate(2025, 3, 4)); },
                                     "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE fecha = '2025-03-04'"),
          CambioEn<TFOrdenDePagoABM>([](TFOrdenDePagoABM &e) { e.ENroFactura->setText(QStringLiteral("A-0001-123")); },
                                     "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE nrofactura = 'A-0001-123'"),
          CambioEn<TFOrdenDePagoABM>([](TFOrdenDePagoABM &e) { e.CBTipoGasto->setCurrentIndex(2); },
                                     "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idTipoGasto = 2"),
          CambioEn<TFOrdenDePagoABM>(
              [](TFOrdenDePagoABM &e) {
                  // The supplier is located by name in the editor's own dataset, and its key is
                  // then read from the row found. A failed search has to end the change, because
                  // the key read next would belong to whichever row was current.
                  ASSERT_TRUE(e.qProveedores.Localizar(QStringLiteral("nombre"), QStringLiteral("Bombas del Plata")));
                  e.DBLProveedor->SetKeyValue(e.qProveedores.Valor(QStringLiteral("idProveedor")));
              },
              "SELECT COUNT(*) FROM CO_OrdenesDePago O JOIN Proveedores P ON P.idProveedor = O.idProveedor"
              " WHERE P.nombre = 'Bombas del Plata'"),
          // Another consortium: the order moves there with its first number,
          // and the first consortium's counter holds only its own orders.
          CambioEn<TFOrdenDePagoABM>(
              [](TFOrdenDePagoABM &e) {
                  // The id of the second consortium was not kept, so it is found as the highest in
                  // the editor's list. With ids 4 and 5 in the list the loop ends on 5, the one
                  // made last. A value that cannot be read as a number counts as 0 and cannot win.
                  int anexo = 0;
                  for (int i = 0; i < e.qConsorcios.CantidadFilas(); ++i)
                      anexo = std::max(anexo, LeerEntero(e.qConsorcios.Valor(i, QStringLiteral("idConsorcio")), 0));
                  // The same two steps as when filling the editor, in the same order: key, then
                  // signal. The query then expects order number 1 in the second consortium with
                  // its counter at 1, and in each "Palacio" a counter equal to its own number of
                  // orders; COALESCE makes a counter not yet used compare as 0.
                  e.DBLConsorcio->SetKeyValue(anexo);
                  emit e.DBLConsorcio->ClaveElegida(anexo);
              },
              "SELECT COUNT(*) FROM CO_OrdenesDePago O JOIN CO_Consorcios C ON C.idConsorcio = O.idConsorcio"
              " WHERE C.nombre LIKE 'Anexo del palacio %' AND O.nroOrden = 1 AND C.NroOrden = 1"
              " AND NOT EXISTS (SELECT 1 FROM CO_Consorcios P WHERE P.nombre LIKE 'Palacio %'"
              " AND COALESCE(P.NroOrden, 0) <> (SELECT COUNT(*) FROM CO_OrdenesDePago X"
              " WHERE X.idConsorcio = P.idConsorcio))")},
         "¿Desea imprimir el recibo de esa orden de pago?",
         {"UPDATE CO_OrdenesDePago SET nrofactura = 'OTRO-1' WHERE idOrden = (SELECT MAX(idOrden) FROM CO_OrdenesDePago)",
          "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE nrofactura = 'OTRO-1'"},
         "¿Desea imprimir el recibo de la orden de pago con el cambio?"},

        // "Aprobar orden" on a pending order of the payment orders' list (the
        // next one at a second opening).
        {"aprobación de una orden de pago",
         [dosOrdenes, accionSobreOrden](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             // The orders are created without approval, since approving is what this row tests.
             // They are kept under a text of their own, so a second opening gets the same two and
             // finds the first already approved.
             const QVariantList ordenes = f.UnaVez(QStringLiteral("ordenes pendientes %1").arg(n), [&] {
                                               return dosOrdenes(f, QStringLiteral("Torre Sur %1").arg(n), false);
                                           }).toList();
             // The first opening takes the order at index 0 and the second the one at index 1,
             // because k - 1 is read from a list that holds orders only. Any later opening stays
             // on the second. The count below writes the state approved as 2.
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
             // Both orders start approved and no other step returns them to pending, so each
             // opening that succeeds adds exactly one order in state 1 to those counted. Creating
             // them pending would put them in the count before the action ran.
             const QVariantList ordenes = f.UnaVez(QStringLiteral("ordenes aprobadas %1").arg(n), [&] {
                                               return dosOrdenes(f, QStringLiteral("Torre Norte %1").arg(n), true);
                                           }).toList();
             // The key of the opening counter is separate from the one that keeps the orders: the
             // orders stay the same while the counter moves from the first to the second.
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
             // The orders are created approved, so annulling also has to deal with the expenses
             // their approval generated. The consortium has its own name, which keeps these orders
             // apart from those of the two previous rows.
             const QVariantList ordenes = f.UnaVez(QStringLiteral("ordenes a anular %1").arg(n), [&] {
                                               return dosOrdenes(f, QStringLiteral("Torre Este %1").arg(n), true);
                                           }).toList();
             // Each opening annuls a different order, the one at k - 1; the count below writes the
             // annulled state as 3, the value the helper compares as OrdenesDePago::Anulada.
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
                     // Only the consortium's id is needed here and it is captured by value. The
                     // list is opened on that consortium so that "Agregar" creates the movement
                     // there and not in one of another row.
                     extras.Inicializar(QStringLiteral("D"), consorcio, true);
                 },
                 &TFGastosExtrasConsorciosABM::AAgregarExecute,
                 {.llenar =
                      [](TFGastoExtraConsorcioABM &e) {
                          e.EConcepto->setText(QStringLiteral("Venta de chatarra"));
                          e.FEMonto->SetImporte(Importe::DesdeEntero(150));
                      },
                  // Not saved: the editor stays open with what was typed (or
                  // changed since).
                  .sinGuardar =
                      [](TFGastoExtraConsorcioABM &e) {
                          // Either concept is accepted, the one typed or the one set by the first
                          // change. The texts also differ from "Venta de hierros", which the next
                          // row counts in the same table.
                          EXPECT_THAT(e.EConcepto->text(), ::testing::AnyOf(QStringLiteral("Venta de chatarra"),
                                                                             QStringLiteral("Venta de cobre")));
                          EXPECT_EQ(e.FEMonto->GetImporte(), Importe::DesdeEntero(150));
                      }});
         },
         "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio", "El movimiento ya había quedado registrado",
         {CambioEn<TFGastoExtraConsorcioABM>(
              [](TFGastoExtraConsorcioABM &e) { e.EConcepto->setText(QStringLiteral("Venta de cobre")); },
              "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE descripcion = 'Venta de cobre'"),
          CambioEn<TFGastoExtraConsorcioABM>(
              [](TFGastoExtraConsorcioABM &e) { e.FEMonto->SetImporte(Importe::DesdeEntero(175)); },
              "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE monto = 1750000"),
          CambioEn<TFGastoExtraConsorcioABM>(
              [](TFGastoExtraConsorcioABM &e) { e.DTPFecha->setDate(QDate(2025, 3, 3)); },
              "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE fecha = '2025-03-03'")},
         {},
         {"UPDATE CO_GastosExtrasConsorcio SET descripcion = 'Venta del otro puesto'"
          " WHERE idGastoExtra = (SELECT MAX(idGastoExtra) FROM CO_GastosExtrasConsorcio)",
          "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE descripcion = 'Venta del otro puesto'"}},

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
                      // The braces make a list with one element, the id; parentheses would ask for
                      // a list of that size. The movements are appended behind it and end up at 1
                      // and 2.
                      QVariantList r{id};
                      // Two movements with the same concept and different amounts, 40 and 60, one
                      // for each opening to rename. Neither equals the 65 that the change of
                      // amount sets, so 650 000 in the table can only come from that change.
                      for (int monto : {40, 60})
                          r << GastosExtrasConsorcio::Agregar(
                              f.con(), ContextoDeTrabajo::Actual(), id,
                              {Reloj::Hoy(), QStringLiteral("Venta de chatarra"), Importe::DesdeEntero(monto)},
                              UnaClave());
                      return r;
                  }).toList();
             // The opening number is the index itself, since the consortium takes position 0: 1 is
             // the movement of 40 and 2 the one of 60, where later openings stay.
             const int k = std::min(f.Apertura(QStringLiteral("extras de la villa %1").arg(n)), 2);
             const QString concepto = QStringLiteral("Venta de hierros");
             f.DesdeLaVentana<TFGastosExtrasConsorciosABM, TFGastoExtraConsorcioABM>(
                 "TFGastoExtraConsorcioABM", conVentana,
                 [&](TFGastosExtrasConsorciosABM &extras) {
                     // The movement is located by id because the two share their concept, and a
                     // search by text could not tell them apart. "Modificar" then opens the editor
                     // on that row.
                     extras.Inicializar(QStringLiteral("D"), datos.at(0).toInt(), true);
                     ASSERT_TRUE(extras.qGastos.Localizar(QStringLiteral("idGastoExtra"), datos.at(k)));
                 },
                 &TFGastosExtrasConsorciosABM::AModificarExecute,
                 {.llenar = [&](TFGastoExtraConsorcioABM &e) { e.EConcepto->setText(concepto); },
                  // Not saved: the editor stays open with what was typed.
                  .sinGuardar = [&](TFGastoExtraConsorcioABM &e) { EXPECT_EQ(e.EConcepto->text(), concepto); }});
         },
         "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE descripcion = 'Venta de hierros'",
         "El movimiento ya había quedado registrado",
         {CambioEn<TFGastoExtraConsorcioABM>(
              [](TFGastoExtraConsorcioABM &e) { e.FEMonto->SetImporte(Importe::DesdeEntero(65)); },
              "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE descripcion = 'Venta de hierros' AND monto = 650000"),
          CambioEn<TFGastoExtraConsorcioABM>(
              [](TFGastoExtraConsorcioABM &e) { e.DTPFecha->setDate(QDate(2025, 3, 2)); },
              "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE descripcion = 'Venta de hierros'"
              " AND fecha = '2025-03-02'")},
         {},
         {"UPDATE CO_GastosExtrasConsorcio SET monto = 9990000 WHERE idGastoExtra ="
          " (SELECT MAX(idGastoExtra) FROM CO_GastosExtrasConsorcio WHERE descripcion = 'Venta de hierros')",
          "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE monto = 9990000"}},

        // "Cargar gastos de la última liquidación" in a consortium's expenses:
        // the concept of its settlement of February 2025, copied with no
        // amounts (again at a second opening).
        {"gastos de la última liquidación",
         [consorcioConUnaUnidad](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("chalet %1").arg(n), [&] {
                                        const int id =
                                            consorcioConUnaUnidad(f, QStringLiteral("Chalet %1").arg(n)).at(0).toInt();
                                        // The expense has to exist before the settlement is
                                        // prepared, with a date inside its period, 1 to 28
                                        // February 2025, or there would be nothing to copy. Its
                                        // amount is 1000 so that the original stays out of the
                                        // row's count, which takes only copies with a common
                                        // amount of 0.
                                        f.Egreso(id, {.fecha = QDate(2025, 2, 3),
                                                      .concepto = QStringLiteral("Honorarios de administración"),
                                                      .comunes = "1000"});
                                        // The settlement goes through three steps in a fixed
                                        // order: it is prepared with its month and dates, its
                                        // lines are generated, and it is posted. Posting is what
                                        // makes it the last settlement the window copies from.
                                        LiquidacionConsorcio l(ContextoDeTrabajo::Actual());
                                        l.Preparar(f.con(), id, 2, 2025, QDate(2025, 3, 1), QDate(2025, 2, 1),
                                                   QDate(2025, 2, 28), QDate(2025, 3, 10), QDate(), true);
                                        l.GenerarLineas(f.con(), Reloj::Hoy());
                                        l.Asentar(f.con(), Reloj::Hoy(), UnaClave());
                                        return id;
                                    }).toInt();
             // This local joins two steps: the preparing one writes it and the check after saving
             // reads it. Both hold it by reference, so it has to outlive the whole call to
             // EnLaVentana.
             int antes = 0;
             f.EnLaVentana<TFEgresosConsorciosABM>(
                 conVentana,
                 [&](TFEgresosConsorciosABM &gastos) {
                     gastos.Inicializar(QStringLiteral("A"), consorcio, true);
                     // The rows are counted once the list is loaded and before the copy. The
                     // result is compared with this number and not with a fixed one, because a
                     // second opening already finds the rows copied by the first and only a
                     // further increase shows a new copy.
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
        // approved first. The first opening makes the closing that starts
        // the series.
        {"cierre de caja de consorcios",
         [cierreDeCaja](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // With false no starting closing is prepared, so on an agency without closings the
             // dialog itself makes number 0. At a second opening that closing exists and is
             // approved, and the dialog makes the following one; the count takes both.
             cierreDeCaja(f, n, conVentana, false);
         },
         "SELECT COUNT(*) FROM CierresDeCajaConsorcios", "El cierre de caja nro"},

        // The same after the closing that starts the series (made first
        // when there is none), its number typed in the dialog.
        {"cierre de caja de consorcios tras el inicial",
         [cierreDeCaja](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // With true the starting closing is there before the dialog opens, and the row counts
             // only numbers above 0, so the one made as preparation is not taken for the one saved
             // from the dialog.
             cierreDeCaja(f, n, conVentana, true);
         },
         "SELECT COUNT(*) FROM CierresDeCajaConsorcios WHERE nro > 0", "El cierre de caja nro",
         // The number typed ten above the one proposed: one closing after a
         // gap in the series.
         CambioEn<TFCierreCajaConsorcios>(
             [](TFCierreCajaConsorcios &d) {
                 // The number can be typed only after the series has started; the dialog that
                 // makes number 0 shows it read-only. Finding it so here would mean the starting
                 // closing is missing.
                 ASSERT_FALSE(d.ME_NroCierre->isReadOnly());
                 // With 1 proposed, 11 is typed. The query counts closings above 0 whose previous
                 // number does not exist: 11 is counted because there is no 10, while a closing
                 // saved as 1 is not, because 0 comes before it.
                 d.ME_NroCierre->setText(QString::number(d.ME_NroCierre->text().toInt() + 10));
             },
             "SELECT COUNT(*) FROM CierresDeCajaConsorcios C WHERE C.nro > 0 AND NOT EXISTS"
             " (SELECT 1 FROM CierresDeCajaConsorcios P WHERE P.idEmpresa = C.idEmpresa AND P.nro = C.nro - 1)"),
         {},
         {"UPDATE CierresDeCajaConsorcios SET horaFin = '23:59'"
          " WHERE idCierre = (SELECT MAX(idCierre) FROM CierresDeCajaConsorcios)",
          "SELECT COUNT(*) FROM CierresDeCajaConsorcios WHERE horaFin = '23:59'"}},
    }, {
        {"liquidación de consorcio", {0, {}}},
        {"gasto de consorcio", {0, {"- Por favor indique el concepto del gasto."}}},
        {"pago total de una unidad", {1, {"Se generó correctamente el pago, desea imprimir un comprobante?"}, "the total payment the dialog proposes is posted"}},
        {"pago parcial de una unidad", {0, {"- Por favor indique el monto a pagar"}}},
        {"sin intereses en un débito", {1, {"¿ Confirma NO calcular intereses sobre mes seleccionado ?"}, "the debit chosen is left without interest"}},
        {"cálculo de intereses de un débito", {1, {"¿ Confirma calcular intereses sobre mes seleccionado ?"}}},
        {"consorcio", {0, {"- Por favor indique el nombre del consorcio.", "- Por favor indique la dirección del consorcio."}}},
        {"orden de pago", {0, {"- Debe indicar el consorcio.", "- Debe indicar el nro de orden.", "- Debe indicar el concepto."}}},
        {"aprobación de una orden de pago", {1, {"¿Confirma aprobar la orden y enviarla a gastos del consorcio?", "La orden fue aprobada"}, "the order chosen is approved"}},
        {"orden de pago devuelta a pendiente", {1, {"¿Confirma marcar la orden como pendiente y retirarla de gastos del consorcio?", "La orden fue marcada como pendiente"}, "the order chosen goes back to pending"}},
        {"anulación de una orden de pago", {1, {"¿Confirma marcar la orden como ANULADA ?", "La orden fue marcada como anulada"}, "the order chosen is annulled"}},
        {"movimiento extra de un consorcio", {0, {"- Por favor indique el concepto del movimiento."}}},
        {"gastos de la última liquidación", {1, {"¿ Confirma cargar todos los gastos de la última liquidación ?"}, "the last settlement's expenses are copied"}},
        {"cierre de caja de consorcios", {1, {"¿ Realmente desea REALIZAR EL CIERRE DE CAJA ?", "La caja nro 0 fue cerrada correctamente"}, "the open movements are closed"}},
        {"cierre de caja de consorcios tras el inicial", {1, {"¿ Realmente desea REALIZAR EL CIERRE DE CAJA ?", "La caja nro 1 fue cerrada correctamente"}, "the open movements are closed"}}
    });
}
