// The rentals' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "rentals/windows/AjusteABM.h"
#include "rentals/windows/AlarmasAlquilerABM.h"
#include "rentals/windows/AlarmasDeAlquiler.h"
#include "rentals/windows/AlquilerABM.h"
#include "rentals/windows/AlquilerTemporalABM.h"
#include "rentals/windows/Alquileres.h"
#include "rentals/windows/AlquileresTemporales.h"
#include "rentals/windows/GastoContratoABM.h"
#include "rentals/windows/HistorialRenegociaciones.h"
#include "rentals/windows/InformesGastosExtras.h"
#include "rentals/windows/LiquidacionAlqTmpABM.h"
#include "rentals/windows/PagoAlquilerTmpABM.h"
#include "rentals/windows/RenegociacionABM.h"
#include "rentals/windows/ReservaDeAlquilerABM.h"
#include "rentals/windows/ReservasDeAlquiler.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ClassPersona.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QSqlQuery>

namespace {

// The dialog `Dialogo` (its class `clase`) answered from now on by `llenar`
// and its "Aceptar": a value typed anew in a dialog that the window opens
// again (the row's answers take the hook off when it ends).
template <class Dialogo> void AceptarDesdeAhora(const char *clase, std::function<void(Dialogo &)> llenar)
{
    // The hook is found by the class name given as text, while the cast uses the template
    // argument, so both must name the same dialog: a mismatch makes the reference dynamic_cast
    // throw std::bad_cast. The fields are filled before AAceptarExecute because accepting reads
    // them, and the dialog's result goes back to the code that opened it. llenar is moved into the
    // hook, which may run long after this function has returned, so it must not capture locals of
    // its caller by reference.
    Modal::Enganchar(QString::fromLatin1(clase), [llenar = std::move(llenar)](QDialog &d) {
        auto &dialogo = dynamic_cast<Dialogo &>(d);
        llenar(dialogo);
        dialogo.AAceptarExecute();
        return dialogo.result();
    });
}

} // namespace

// Each row gives a name, a lambda that opens the window and types the content, a query that counts
// what was saved, the text for a save already recorded, and the changes made after a first
// attempt, each with the query that finds it. An optional text follows, then an UPDATE of the
// newest record with the query that finds it. The second table is matched by row name, so a
// renamed row must be renamed there too; it leaves out the contract's alarms and the payment of a
// short stay. Rows capture with [=], as they run after this function has returned and the helpers
// must be copied into them.
QList<EditorConClave> EditoresDeAlquileres()
{
    // A property of the fixture's owner offered for rent.
    const auto inmuebleEnAlquiler = [](EditoresDelPuesto &f, const QString &codigo) {
        // Only the code tells one property from another here, as the address is derived from it
        // and the owner is always the fixture's. Rows later give that same code to the editor, so
        // it has to be different for each row and each n; hence the letter prefixes N, J and S.
        DatosInmueble d;
        d.codigo = codigo;
        d.direccion = QStringLiteral("Calle ") + codigo;
        const int id = f.Inmueble(f.propietario, d);
        f.OperacionAlquiler(id, "90000");
        return id;
    };
    // A property of `idPropietario` offered by the day, 50 000 a night with a
    // 10 % commission.
    const auto inmuebleTemporario = [](EditoresDelPuesto &f, int idPropietario, const QString &codigo) {
        // The owner is a parameter, unlike in the helper above, because the settlement row needs
        // an owner whose collections are not mixed with those of other rows.
        DatosInmueble d;
        d.codigo = codigo;
        d.direccion = QStringLiteral("Costanera ") + codigo;
        const int id = f.Inmueble(idPropietario, d);
        // The offer is written straight into the table with its commission, which the stays and
        // the settlement below rely on. The id returned is the property's, not that of this offer.
        f.con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, "
                          "porcComisionInmo, idEmpresa) VALUES (:i, 8, :p, 1, :c, :e)",
                          {{"i", id}, {"p", Dinero("50000")}, {"c", Dinero("10")}, {"e", f.idEmpresa}});
        return id;
    };
    // A stay of `idInmueble` from the 10th to the 13th of June 2024
    // (`estado` 1 reserved, 3 finished).
    const auto nuevaEstadia = [](EditoresDelPuesto &f, int idInmueble, int idPropietario, int idCliente, int estado) {
        // The insert returns the new key in the same statement, so no second query has to guess
        // which stay was written. The booking date is bound once and used for both
        // fechaUltimoEstado and fechaReserva. From the 10th to the 13th there are three nights, 3
        // x 50 000 = 150 000, which is the amount the settlement row collects.
        return f.con()
            .Escalar("INSERT INTO AlquilerTemporalEnc (idInmueble, idInquilino, idPropietario, idEstado, "
                     "fechaUltimoEstado, fechaReserva, fechaInicio, fechaFin, horaInicio, horaFin, precioDia, "
                     "idMoneda, porcComisionInmo, idEmpresa) VALUES (:i, :c, :p, :es, :fr, :fr, :fi, :ff, '10:00', "
                     "'10:00', :precio, 1, :com, :e) RETURNING idAlquiler",
                     {{"i", idInmueble},
                      {"c", idCliente},
                      {"p", idPropietario},
                      {"es", estado},
                      {"fr", QDate(2024, 5, 1)},
                      {"fi", QDate(2024, 6, 10)},
                      {"ff", QDate(2024, 6, 13)},
                      {"precio", Dinero("50000")},
                      {"com", Dinero("10")},
                      {"e", f.idEmpresa}})
            .toInt();
    };
    // The editors of short stays take a loaded TPersona and not an id, so this reads one through
    // the fixture's connection. It must run after the person has been created, and the fixture has
    // to outlive the object, which is built on the address of its connection.
    const auto persona = [](EditoresDelPuesto &f, int id) {
        TPersona p(&f.con(), f.idEmpresa);
        p.Cargar(id);
        return p;
    };

    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
        // "Nuevo contrato" of the contracts list: a property offered for
        // rent and a tenant; a second opening rents the fixture's other
        // property (one is rented once).
        {"contrato nuevo",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The clock is fixed before the data are created and the window opens, so that
             // whatever they read from it is the same on each run. The dates typed in the changes,
             // such as 1 July 2024, are chosen to differ from this day.
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             // UnaVez runs the lambda for the first opening under this key and hands back its
             // stored result to later ones, so reopening the window does not create the properties
             // again. Only the tenant's id is kept; the properties are reached by their codes.
             // With n = 3 they are N3A and N3B.
             const QVariantList datos = f.UnaVez(QStringLiteral("contrato N%1").arg(n), [&] {
                                             inmuebleEnAlquiler(f, QStringLiteral("N%1A").arg(n));
                                             inmuebleEnAlquiler(f, QStringLiteral("N%1B").arg(n));
                                             return QVariantList{f.Persona(QStringLiteral("Inquilino N%1").arg(n))};
                                         }).toList();
             // Opening 1 takes the property ending in A and later ones take B: for n = 3, N3A and
             // then N3B. The key has to be the same text on both calls that name the contract, as
             // it is what ties the opening to its data.
             const QString codigo =
                 QStringLiteral("N%1%2").arg(n).arg(f.Apertura(QStringLiteral("contrato N%1").arg(n)) == 1 ? "A" : "B");
             // The payments console the list opens on the new contract.
             RespuestasDeLaFila respuestas;
             // The refusal is registered before the editor is opened, because the console appears
             // during the save, inside the call below. The object has to live until that call
             // ends, as its end takes the answers off.
             respuestas.Rechazar("TFPagosAlquiler");
             // The list window is prepared first, then its own action is called, and that action
             // opens the editor on which llenar types. Going through the list also exercises what
             // the list does once the contract is saved, which opening the editor alone would not.
             f.DesdeLaVentana<TFAlquileres, TFAlquilerABM>(
                 "TFAlquilerABM", conVentana,
                 [](TFAlquileres &lista) {
                     lista.ensurePolished();
                     lista.AProcesarExecute();
                 },
                 &TFAlquileres::ANuevoContratoExecute,
                 {.llenar =
                      [&](TFAlquilerABM &e) {
                          // Property, tenant and duration are three of the things the empty window
                          // asks for in the texts at the end of this function. The duration goes
                          // into the dataset and not into its edit box; the first change below
                          // types 36 in the box, so the 24 set here can be told from it.
                          e.SetCodigoInmueble(codigo);
                          e.SetInquilino(datos.at(0).toInt());
                          e.Datos().qAlquiler.SetValor("duracionContrato", 24);
                      },
                  // Not saved: the editor keeps what was typed.
                  .sinGuardar = [&](TFAlquilerABM &e) { EXPECT_EQ(e.ECodigoInm->text(), codigo); }});
         },
         "SELECT COUNT(*) FROM Alquileres", "El contrato ya había quedado registrado",
         {CambioEn<TFAlquilerABM>([](TFAlquilerABM &e) { e.DBEDuracion->setText(QStringLiteral("36")); },
                                  "SELECT COUNT(*) FROM Alquileres WHERE duracionContrato = 36"),
          CambioEn<TFAlquilerABM>([](TFAlquilerABM &e) { e.DTPFecha->setDate(QDate(2024, 7, 1)); },
                                  "SELECT COUNT(*) FROM Alquileres WHERE fecha = '2024-07-01'"),
          CambioEn<TFAlquilerABM>([](TFAlquilerABM &e) { e.DBENumCarpeta->setText(QStringLiteral("4321")); },
                                  "SELECT COUNT(*) FROM Alquileres WHERE numCarpeta = 4321"),
          // 0,5 % a day = 5 000 / 10 000
          CambioEn<TFAlquilerABM>([](TFAlquilerABM &e) { e.DBEPorcMora->SetImporte(Importe::DesdeTexto("0.5")); },
                                  "SELECT COUNT(*) FROM Alquileres WHERE porcMoraDiario = 5000"),
          CambioEn<TFAlquilerABM>(
              [](TFAlquilerABM &e) { e.DBMObs->setPlainText(QStringLiteral("Entrega de llaves en julio")); },
              "SELECT COUNT(*) FROM Alquileres WHERE obsAlquiler = 'Entrega de llaves en julio'"),
          // Another tenant: the property's owner, a person the window finds.
          CambioEn<TFAlquilerABM>([](TFAlquilerABM &e) { e.SetInquilino(e.Datos().Inmueble.idPropietario); },
                                  "SELECT COUNT(*) FROM Alquileres A JOIN Inmuebles I ON I.idInmueble = "
                                  "A.idInmueble WHERE A.idInquilino = I.idPropietario"),
          // An expense, 2 500, and a rent step of 5 000 from the 13th
          // payment, added to the new contract.
          CambioEn<TFAlquilerABM>(
              [](TFAlquilerABM &e) {
                  // Amounts are stored multiplied by 10 000, so 2 500 is looked for as 25 000 000.
                  // The expense is added to the editor's data without its dialog, which needs no
                  // answer registered in this row.
                  TDMAlquiler::DatosGasto d;
                  d.descripcion = QStringLiteral("Sellado de firmas");
                  d.monto = Importe::DesdeEntero(2500);
                  d.cobrarEnNroPago = 1;
                  e.Datos().AgregarGasto(d);
              },
              "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE descripcion = 'Sellado de firmas' AND monto = 25000000"),
          CambioEn<TFAlquilerABM>(
              [](TFAlquilerABM &e) {
                  // The step covers months 13 to 24, the second year of the 24 months typed above,
                  // and its 5 000 is stored as 50 000 000. It is added through the data object, so
                  // no step dialog is opened.
                  e.Datos().AgregarAjuste(13, 24, Importe::DesdeEntero(5000), Importe());
              },
              "SELECT COUNT(*) FROM AjustesDeAlquiler WHERE NroMesDesde = 13 AND monto = 50000000")},
         {},
         {"UPDATE Alquileres SET numCarpeta = 999 WHERE idAlquiler = (SELECT MAX(idAlquiler) FROM Alquileres)",
          "SELECT COUNT(*) FROM Alquileres WHERE numCarpeta = 999"}},

        // "Modificar contrato" of the contracts list: an expense added to a
        // running contract, "Aplicar Cambios". The contract has a step from
        // month 13 (and another contract, whose folder number names it, a
        // step written right after it).
        {"cambios del contrato",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             // Two contracts are created: the one to edit, and a reference that is never opened.
             // The reference exists so that the query of the last change can compare the keys of
             // their steps. Both are made from the same property data with only the code changed,
             // MR and M followed by n.
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato M%1").arg(n), [&] {
                                         DatosInmueble inmueble;
                                         inmueble.codigo = QStringLiteral("MR%1").arg(n);
                                         DatosContrato otro;
                                         // The folder number starts at zero because the value it
                                         // must finally hold depends on the other contract's id,
                                         // which does not exist yet.
                                         otro.numCarpeta = 0;
                                         const int referencia = f.ContratoCompleto(otro, inmueble);
                                         inmueble.codigo = QStringLiteral("M%1").arg(n);
                                         const int id = f.ContratoCompleto({}, inmueble);
                                         // The reference is tied to the edited contract by storing
                                         // that contract's id, negated, as its folder number. If
                                         // the edited contract is 7, the reference gets -7, and
                                         // the query finds the pair with R.numCarpeta =
                                         // -A.idAlquiler. Being negative, it cannot be confused
                                         // with the folder numbers 5432 and 999 used in this row.
                                         f.con().Modificar("UPDATE Alquileres SET numCarpeta = :c WHERE idAlquiler = :r",
                                                           {{"c", -id}, {"r", referencia}});
                                         // The order matters: the edited contract's step is
                                         // inserted first and the reference's second, so the first
                                         // has the lower key. With keys 1 and 2, a step deleted
                                         // and written again gets 3, above the reference's 2,
                                         // while one left alone stays at 1. In the stored scale
                                         // the step is 5 000 and the total 105 000.
                                         for (const int contrato : {id, referencia})
                                             f.con().Modificar(
                                                 "INSERT INTO AjustesDeAlquiler (idAlquiler, NroMesDesde, NroMesHasta, "
                                                 "monto, topeFacturable, totalAlq) VALUES (:a, 13, 24, 50000000, 0, "
                                                 "1050000000)",
                                                 {{"a", contrato}});
                                         return id;
                                     }).toInt();
             if (f.sinCambios) {
                 // The contract stored as its editor saves it: the first due
                 // date in the contract's month, no fixed late fee beside the
                 // percentage.
                 QSqlQuery q = f.con().Ejecutar("SELECT fecha, diaVto FROM Alquileres WHERE idAlquiler = :a",
                                                {{"a", idAlquiler}});
                 // A failed ASSERT returns from this lambda alone, which is why the lambda yields
                 // nothing. It has to come before the values are read, as a QSqlQuery stands
                 // before its first row until next() succeeds.
                 ASSERT_TRUE(q.next());
                 const QDate fecha = LeerFecha(q.value(0));
                 // The due date takes the year and month of the contract's date and the day from
                 // diaVto: a contract of 1 March 2024 with day 10 gives 10 March 2024. A day the
                 // month does not have would give an invalid QDate, so the fixture's day has to
                 // exist in that month.
                 f.con().Modificar("UPDATE Alquileres SET fechaPrimerVto = :v, importeMoraDiario = 0 "
                                   "WHERE idAlquiler = :a",
                                   {{"v", QDate(fecha.year(), fecha.month(), q.value(1).toInt())}, {"a", idAlquiler}});
             }
             RespuestasDeLaFila respuestas;
             // This answers the expense dialog that llenar opens through AAgregarGastoExecute. The
             // description typed here is more than filler: the row's count and the changes below
             // find the expense by it, so the texts have to stay equal.
             respuestas.Aceptar<TFGastoContratoABM>("TFGastoContratoABM", [](TFGastoContratoABM &g) {
                 g.MEDescripcion->setText(QStringLiteral("Certificación de firmas"));
                 g.FEMonto->SetImporte(Importe::DesdeEntero(4000));
             });
             f.DesdeLaVentana<TFAlquileres, TFAlquilerABM>(
                 "TFAlquilerABM", conVentana,
                 [&](TFAlquileres &lista) {
                     // The list has to be processed before the search, because Localizar looks
                     // among the rows loaded. It also leaves the contract as the current row,
                     // which is the one the modify action opens.
                     lista.ensurePolished();
                     lista.AProcesarExecute();
                     ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", idAlquiler));
                 },
                 &TFAlquileres::AModificarContratoExecute,
                 {.llenar = [](TFAlquilerABM &e) { e.AAgregarGastoExecute(); }});
         },
         "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE descripcion = 'Certificación de firmas'",
         "Los cambios del contrato ya habían quedado registrados",
         {// The expense added, changed in its dialog: its amount, its due
          // date, its description.
          CambioEn<TFAlquilerABM>(
              [](TFAlquilerABM &e) {
                  // Localizar makes the added expense the current row, the one the modify action
                  // works on.
                  ASSERT_TRUE(e.Datos().qGastos.Localizar("descripcion", QStringLiteral("Certificación de firmas")));
                  // The new answer takes the place of the one registered at the opening, which
                  // would type 4 000 again. It has to be in place before the action is called, as
                  // the dialog opens and closes inside that call. Only the amount is typed, so the
                  // description still identifies the expense, and 4 500 is found as 45 000 000.
                  AceptarDesdeAhora<TFGastoContratoABM>("TFGastoContratoABM", [](TFGastoContratoABM &g) {
                      g.FEMonto->SetImporte(Importe::DesdeEntero(4500));
                  });
                  e.AModificarGastoExecute();
              },
              "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE descripcion = 'Certificación de firmas' AND monto = "
              "45000000"),
          CambioEn<TFAlquilerABM>(
              [](TFAlquilerABM &e) {
                  ASSERT_TRUE(e.Datos().qGastos.Localizar("descripcion", QStringLiteral("Certificación de firmas")));
                  AceptarDesdeAhora<TFGastoContratoABM>("TFGastoContratoABM", [](TFGastoContratoABM &g) {
                      // The due date is optional and goes with its box, so the box is ticked as
                      // well as the date set; the query then looks for that date under the
                      // description, which has not changed.
                      g.CBFechaVto->setChecked(true);
                      g.DTPFechaVto->setDate(QDate(2024, 8, 20));
                  });
                  e.AModificarGastoExecute();
              },
              "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE descripcion = 'Certificación de firmas' AND fechaVto = "
              "'2024-08-20'"),
          CambioEn<TFAlquilerABM>(
              [](TFAlquilerABM &e) {
                  ASSERT_TRUE(e.Datos().qGastos.Localizar("descripcion", QStringLiteral("Certificación de firmas")));
                  AceptarDesdeAhora<TFGastoContratoABM>("TFGastoContratoABM", [](TFGastoContratoABM &g) {
                      // Here the text that identifies the expense is itself changed, so the row's
                      // own count, which compares the whole description, would find none. That is
                      // why this change brings a second query: its LIKE matches both the old and
                      // the new text, and so still counts an expense written twice.
                      g.MEDescripcion->setText(QStringLiteral("Certificación de firmas y poder"));
                  });
                  e.AModificarGastoExecute();
              },
              "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE descripcion = 'Certificación de firmas y poder'",
              "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE descripcion LIKE 'Certificación de firmas%'"),
          // A field of the contract itself.
          CambioEn<TFAlquilerABM>([](TFAlquilerABM &e) { e.DBENumCarpeta->setText(QStringLiteral("5432")); },
                                  "SELECT COUNT(*) FROM Alquileres WHERE numCarpeta = 5432"),
          // The step deleted and typed again as it was: the steps listed are
          // the same, only the step deleted tells them apart; the one typed
          // is written in its place (written after the other contract's).
          CambioEn<TFAlquilerABM>(
              [](TFAlquilerABM &e) {
                  // The step is found by its first month before it is deleted, since the delete
                  // action works on the current row. The same values are then typed again, so
                  // comparing months and amounts could not show that anything had happened.
                  ASSERT_TRUE(e.Datos().qAjustes.Localizar("NroMesDesde", 13));
                  e.AEliminarAjusteExecute(); // asked, and confirmed
                  // Months 13 to 24 and 5 000 repeat the stored step exactly. The query then asks
                  // for three things: one step with those values, no other step in the contract,
                  // and a key above that of the reference contract's step. The first two exclude a
                  // duplicate, and the third excludes the old row having been left in place.
                  AceptarDesdeAhora<TFAjusteABM>("TFAjusteABM", [](TFAjusteABM &a) {
                      a.MSBMesDesde->setValue(13);
                      a.MSBMesHasta->setValue(24);
                      a.MFEMonto->SetImporte(Importe::DesdeEntero(5000));
                  });
                  e.AAgregarAjusteExecute();
                  // The answers declared at the opening are for the expense dialog, so this one
                  // for the step dialog is taken off here, as soon as the step has been added.
                  Modal::Desenganchar("TFAjusteABM");
              },
              "SELECT COUNT(*) FROM Alquileres A JOIN Alquileres R ON R.numCarpeta = -A.idAlquiler WHERE "
              "(SELECT COUNT(*) FROM AjustesDeAlquiler J WHERE J.idAlquiler = A.idAlquiler AND J.NroMesDesde = 13 "
              "AND J.NroMesHasta = 24 AND J.monto = 50000000) = 1 AND (SELECT COUNT(*) FROM AjustesDeAlquiler J "
              "WHERE J.idAlquiler = A.idAlquiler) = 1 AND (SELECT MIN(J.idAjuste) FROM AjustesDeAlquiler J WHERE "
              "J.idAlquiler = A.idAlquiler) > (SELECT MIN(J.idAjuste) FROM AjustesDeAlquiler J WHERE "
              "J.idAlquiler = R.idAlquiler)")},
         {},
         {"UPDATE GastosNuevoAlquiler SET monto = 9990000 WHERE idGasto = (SELECT MAX(idGasto) FROM "
          "GastosNuevoAlquiler)",
          "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE monto = 9990000"}},

        // "Asentar pago" of an expense of a stored contract (its expenses
        // page), with its receipt: the first of two expenses, the second at
        // a second opening. Counted by the receipt numbers taken.
        {"pago de un gasto del contrato",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("contrato G%1").arg(n), [&] {
                      // The tenant series switched on from 0 (its counter then
                      // counts the numbers taken): the payment takes a number.
                      f.con().Modificar("UPDATE Parametros SET NumSucursalInq = 1, NumReciboInq = 0 "
                                        "WHERE idEmpresa = :e AND COALESCE(NumReciboInq, -1) < 0",
                                        {{"e", f.idEmpresa}});
                      DatosInmueble inmueble;
                      inmueble.codigo = QStringLiteral("G%1").arg(n);
                      const int id = f.ContratoCompleto({}, inmueble);
                      // Position 0 holds the contract and positions 1 and 2 its two expenses, so
                      // the number of the opening serves directly as the index of the expense to
                      // pay.
                      return QVariantList{id, f.GastoDeContrato(id, "Sellado", "3000", 1),
                                          f.GastoDeContrato(id, "Honorarios", "5000", 1)};
                  }).toList();
             // Opening 1 gives index 1, the expense of 3 000, and opening 2 gives index 2, the one
             // of 5 000. The limit of 2 keeps any further opening inside the three values of the
             // list.
             const int k = std::min(f.Apertura(QStringLiteral("pago G%1").arg(n)), 2);
             RespuestasDeLaFila respuestas;
             // With nothing changed, the dialog is accepted without an amount, which leads to the
             // complaint about the amount paid expected at the end. Otherwise 3 000 is typed, the
             // whole of the first expense or a part of the second, and the receipt box is ticked,
             // without which the count of receipt numbers would have nothing to measure.
             respuestas.Aceptar<TFGastoContratoABM>("TFGastoContratoABM", [&f](TFGastoContratoABM &g) {
                 if (f.sinCambios)
                     return; // the payment's dialog accepted as it opens
                 g.MFEMotoPagado->SetImporte(Importe::DesdeEntero(3000));
                 g.CBGenerarRecibo->setChecked(true);
             });
             // Asking for a receipt brings up its print, so that window is refused here and the
             // payment can finish unattended.
             respuestas.Rechazar("TFImpresionGenerica");
             f.EnLaVentana<TFAlquilerABM>(
                 conVentana,
                 [&](TFAlquilerABM &e) {
                     // The contract is loaded first, since its expenses are searched in the
                     // editor's own data. The expense found becomes the current row, on which the
                     // payment action given as grabar then works; this row uses that action in
                     // place of the editor's usual save.
                     e.Inicializar("X", datos.at(0).toInt());
                     ASSERT_TRUE(e.Datos().qGastos.Localizar("idGasto", datos.at(k)));
                 },
                 {.grabar = [](TFAlquilerABM &e) { e.AAsentarGastoPagoExecute(); },
                  // Done: the expense shows its payment.
                  .grabada = [](TFAlquilerABM &e) {
                      // An amount other than zero shows that the payment reached the expense. The
                      // window remains open after paying, so its closing could not be used as the
                      // sign of success.
                      return !LeerImporte(e.Datos().qGastos.Valor("montoPagado")).EsCero();
                  }});
         },
         "SELECT COALESCE(SUM(NumReciboInq), 0) FROM Parametros WHERE NumReciboInq > 0",
         "El pago del gasto ya había quedado registrado",
         // The payment typed again in its dialog: one receipt number taken
         // whatever changed.
         {CambioEn<TFAlquilerABM>(
              [](TFAlquilerABM &) {
                  // Nothing is done to the editor itself, whose parameter is left unnamed. The
                  // change only replaces the answer to the dialog, and it takes effect when the
                  // payment action is run again and opens that dialog.
                  AceptarDesdeAhora<TFGastoContratoABM>("TFGastoContratoABM", [](TFGastoContratoABM &g) {
                      g.MFEMotoPagado->SetImporte(Importe::DesdeEntero(2800));
                      // The dialog is filled anew each time, so the receipt has to be asked for
                      // again. The query requires a receipt number beside the 2 800, stored as 28
                      // 000 000.
                      g.CBGenerarRecibo->setChecked(true);
                  });
              },
              "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE montoPagado = 28000000 AND numRecibo IS NOT NULL"),
          CambioEn<TFAlquilerABM>(
              [](TFAlquilerABM &) {
                  AceptarDesdeAhora<TFGastoContratoABM>("TFGastoContratoABM", [](TFGastoContratoABM &g) {
                      // The amount repeats that of the opening, so the date is the only
                      // difference. It is 3 June, two days before the fixed clock, and so cannot
                      // be mistaken for a payment dated with the current day.
                      g.MFEMotoPagado->SetImporte(Importe::DesdeEntero(3000));
                      g.CBFechaPago->setChecked(true);
                      g.DTPFechaPago->setDate(QDate(2024, 6, 3));
                      g.CBGenerarRecibo->setChecked(true);
                  });
              },
              "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE fechaPago = '2024-06-03' AND numRecibo IS NOT NULL")},
         "Se registró el pago del gasto",
         {"UPDATE GastosNuevoAlquiler SET descripcion = 'Sellado de otro puesto' WHERE idGasto = (SELECT "
          "MAX(idGasto) FROM GastosNuevoAlquiler WHERE numRecibo IS NOT NULL)",
          "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE descripcion = 'Sellado de otro puesto'"},
         // After a change, the receipt of the payment changed, with the
         // number it took then.
         "Se registró el pago del gasto"},

        // "Nueva negociación" of a contract's renegotiation history: the new
        // rent typed in its dialog, which saves it and stays open with what
        // was typed until it is saved.
        {"renegociación",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             // The contract is made once per n and its id kept, so a later opening adds another
             // negotiation to the same contract.
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato R%1").arg(n), [&] {
                                         DatosInmueble inmueble;
                                         inmueble.codigo = QStringLiteral("R%1").arg(n);
                                         return f.ContratoCompleto({}, inmueble);
                                     }).toInt();
             f.DesdeLaVentana<TFHistorialRenegociaciones, TFRenegociacionABM>(
                 "TFRenegociacionABM", conVentana,
                 [&](TFHistorialRenegociaciones &v) { v.Inicializar(idAlquiler); },
                 &TFHistorialRenegociaciones::ANuevaNegociacionExecute,
                 {.llenar =
                      [](TFRenegociacionABM &r) {
                          // The rent and the commission are the two values the empty dialog asks
                          // for. The changes replace them one at a time, with 130 000 stored as 1
                          // 300 000 000 and 6 % as 60 000. Those queries look in the contract,
                          // which takes the new terms, and join the history so that only a
                          // renegotiated contract is counted.
                          r.MFEPrecio->CargarImporte(Importe::DesdeEntero(120000));
                          r.FEComision->SetImporte(Importe::DesdeEntero(5));
                      },
                  .sinGuardar =
                      [](TFRenegociacionABM &r) {
                          // When the save does not go through, the typed terms must still be in
                          // the dialog, so that pressing again sends the same ones.
                          EXPECT_EQ(r.MFEPrecio->GetImporte(), Importe::DesdeEntero(120000));
                          EXPECT_EQ(r.FEComision->GetImporte(), Importe::DesdeEntero(5));
                      }});
         },
         "SELECT COUNT(*) FROM HistorialRenegociaciones", "La renegociación ya había quedado registrada",
         {CambioEn<TFRenegociacionABM>(
              [](TFRenegociacionABM &r) { r.MFEPrecio->CargarImporte(Importe::DesdeEntero(130000)); },
              "SELECT COUNT(*) FROM Alquileres A JOIN HistorialRenegociaciones H ON H.idAlquiler = A.idAlquiler "
              "WHERE A.montoAlquiler = 1300000000"),
          CambioEn<TFRenegociacionABM>(
              [](TFRenegociacionABM &r) { r.FEComision->SetImporte(Importe::DesdeEntero(6)); },
              "SELECT COUNT(*) FROM Alquileres A JOIN HistorialRenegociaciones H ON H.idAlquiler = A.idAlquiler "
              "WHERE A.porcComisionInmo = 60000"),
          CambioEn<TFRenegociacionABM>([](TFRenegociacionABM &r) { r.DTPFecha->setDate(QDate(2024, 7, 1)); },
                                       "SELECT COUNT(*) FROM HistorialRenegociaciones WHERE fecha = '2024-07-01'"),
          CambioEn<TFRenegociacionABM>(
              [](TFRenegociacionABM &r) { r.MObs->setPlainText(QStringLiteral("Con cláusula de revisión")); },
              "SELECT COUNT(*) FROM Alquileres WHERE obsOperacion = 'Con cláusula de revisión'")},
         {},
         {"UPDATE Alquileres SET montoAlquiler = 1110000000 WHERE idAlquiler = (SELECT idAlquiler FROM "
          "HistorialRenegociaciones WHERE idRenegociacion = (SELECT MAX(idRenegociacion) FROM "
          "HistorialRenegociaciones))",
          "SELECT COUNT(*) FROM Alquileres WHERE montoAlquiler = 1110000000"}},

        // An alarm added to a contract's alarms, saved with "Aceptar".
        {"alarmas del contrato",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("contrato A%1").arg(n), [&] {
                      DatosInmueble inmueble;
                      inmueble.codigo = QStringLiteral("A%1").arg(n);
                      const int id = f.ContratoCompleto({}, inmueble);
                      // The kind's key is assigned by hand as one above the highest, and COALESCE
                      // makes it 1 when the table is empty. The kind has to exist before the
                      // dialog opens, because the answer below selects it by this key.
                      const int tipo = f.con().Escalar("SELECT COALESCE(MAX(idAlarma), 0) + 1 FROM Alarmas").toInt();
                      f.con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa) VALUES (:i, :d, :e)",
                                        {{"i", tipo}, {"d", QStringLiteral("Garantía %1").arg(n)}, {"e", f.idEmpresa}});
                      return QVariantList{id, tipo};
                  }).toList();
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFAlarmaAlquilerABM>("TFAlarmaAlquilerABM", [&](TFAlarmaAlquilerABM &a) {
                 // The kind is chosen by its key, the second value kept above. The detail is the
                 // text by which the changes find the alarm again, so it has to stay the same as
                 // theirs.
                 a.DBLTipoAlarma->SetKeyValue(datos.at(1));
                 a.MDetalle->setPlainText(QStringLiteral("Renovar el seguro de caución"));
             });
             // The window is initialised with a loaded contract and not with an id. The contract
             // is declared outside the call, so it lives until the window's work is over.
             TAlquiler alquiler(&f.con(), f.idEmpresa);
             alquiler.Cargar(datos.at(0).toInt());
             f.EnLaVentana<TFAlarmasDeAlquiler>(
                 conVentana,
                 [&](TFAlarmasDeAlquiler &v) {
                     v.Inicializar(alquiler, false);
                     if (f.sinCambios)
                         return; // no alarm added
                     v.AAgregarExecute();
                     // Alarms saved by earlier openings are listed too: the first opening shows 1
                     // row and the second shows 2, the stored one and the new one. This proves
                     // that the dialog's alarm entered the list before the save is tried.
                     ASSERT_EQ(v.qAlarmas.CantidadFilas(), f.Apertura(QStringLiteral("alarmas A%1").arg(n)));
                 },
                 // Not saved: the new alarm stays in the list.
                 {.sinGuardar = [](TFAlarmasDeAlquiler &v) { EXPECT_TRUE(v.qAlarmas.HayCambios()); }});
         },
         "SELECT COUNT(*) FROM AlarmasDeAlquiler", "Las alarmas ya habían quedado registradas",
         // The alarm added, changed in its dialog ("Modificar").
         {CambioEn<TFAlarmasDeAlquiler>(
              [](TFAlarmasDeAlquiler &v) {
                  // The alarm is located by the text typed at the opening, and then only that text
                  // is changed; the kind chosen before is left alone.
                  ASSERT_TRUE(v.qAlarmas.Localizar("descripcion", QStringLiteral("Renovar el seguro de caución")));
                  AceptarDesdeAhora<TFAlarmaAlquilerABM>("TFAlarmaAlquilerABM", [](TFAlarmaAlquilerABM &a) {
                      a.MDetalle->setPlainText(QStringLiteral("Renovar la póliza"));
                  });
                  v.AModificarExecute();
              },
              "SELECT COUNT(*) FROM AlarmasDeAlquiler WHERE descripcion = 'Renovar la póliza'"),
          CambioEn<TFAlarmasDeAlquiler>(
              [](TFAlarmasDeAlquiler &v) {
                  ASSERT_TRUE(v.qAlarmas.Localizar("descripcion", QStringLiteral("Renovar el seguro de caución")));
                  AceptarDesdeAhora<TFAlarmaAlquilerABM>("TFAlarmaAlquilerABM",
                                                         [](TFAlarmaAlquilerABM &a) { a.CBActiva->setChecked(false); });
                  v.AModificarExecute();
              },
              "SELECT COUNT(*) FROM AlarmasDeAlquiler WHERE descripcion = 'Renovar el seguro de caución' AND "
              "activa = 0"),
          // The alarm added, switched off ("Desactivar"): a row still to be
          // inserted, whatever key the first attempt gave it.
          CambioEn<TFAlarmasDeAlquiler>(
              [](TFAlarmasDeAlquiler &v) {
                  ASSERT_TRUE(v.qAlarmas.Localizar("descripcion", QStringLiteral("Renovar el seguro de caución")));
                  // This reaches the same stored result as the change before it, but by the
                  // window's own action on the current row, with no dialog opened. That is why
                  // both changes have the same query and neither makes the other redundant.
                  v.ADesactivarExecute();
              },
              "SELECT COUNT(*) FROM AlarmasDeAlquiler WHERE descripcion = 'Renovar el seguro de caución' AND "
              "activa = 0")},
         {},
         {"UPDATE AlarmasDeAlquiler SET descripcion = 'De otro puesto' WHERE idAlarma = (SELECT MAX(idAlarma) FROM "
          "AlarmasDeAlquiler)",
          "SELECT COUNT(*) FROM AlarmasDeAlquiler WHERE descripcion = 'De otro puesto'"}},

        // "Ajuste masivo de precios" of the charges to collect: +100 % to a
        // kind of fixed expense whose four expenses are 1, 2, 4 and 8. Each
        // adjustment applied doubles them, and one more of them goes over 8.
        {"ajuste masivo de gastos fijos",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const int tipo = f.UnaVez(QStringLiteral("gasto fijo AJ%1").arg(n), [&] {
                                   // Two keys in a row are used, this one and the next: with 5 as
                                   // the highest, the kinds are 6 and 7. The change of kind simply
                                   // adds 1 to the selected key, so nothing else may be inserted
                                   // between the two.
                                   const int id = f.con()
                                                      .Escalar("SELECT COALESCE(MAX(idGastoFijoGenerico), 0) + 1 "
                                                               "FROM GastosFijosGenericos")
                                                      .toInt();
                                   f.con().Modificar("INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, "
                                                     "descripcion, codigo, visible) VALUES (:i, :d, :c, 1)",
                                                     {{"i", id},
                                                      {"d", QStringLiteral("Cochera %1").arg(n)},
                                                      {"c", QStringLiteral("AJ%1").arg(n)}});
                                   // The next kind, with expenses of its own: the one a
                                   // change of kind picks (its id follows).
                                   f.con().Modificar("INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, "
                                                     "descripcion, codigo, visible) VALUES (:i, :d, :c, 1)",
                                                     {{"i", id + 1},
                                                      {"d", QStringLiteral("Expensas %1").arg(n)},
                                                      {"c", QStringLiteral("AK%1").arg(n)}});
                                   // One property holds the expenses of both kinds, so the kind
                                   // alone decides which of them the adjustment reaches.
                                   const int inmueble = inmuebleEnAlquiler(f, QStringLiteral("J%1").arg(n));
                                   // Eight expenses result, 1, 2, 4 and 8 for each kind. Doubled
                                   // once, a kind holds 2, 4, 8 and 16, with one amount over 8;
                                   // doubled twice it holds 4, 8, 16 and 32, with two. The row's
                                   // query therefore counts the adjustments applied even though
                                   // they leave no record of their own. The inner tipo hides the
                                   // outer one, which is still being initialised.
                                   for (const int tipo : {id, id + 1})
                                       for (const int monto : {1, 2, 4, 8})
                                           f.con().Modificar("INSERT INTO GastosFijosDeInmueble (idInmueble, "
                                                             "descripcion, monto, idGastoFijoGenerico, "
                                                             "entregaPagoAlProp, trasladaMontoAFactura, idEmpresa) "
                                                             "VALUES (:i, 'Cuota ajustable', :m, :t, 1, 0, :e)",
                                                             {{"i", inmueble},
                                                              {"m", Importe::DesdeEntero(monto).AVariant()},
                                                              {"t", tipo},
                                                              {"e", f.idEmpresa}});
                                   return id;
                               }).toInt();
             f.DesdeLaVentana<TFInformeGastosExtrasACobrar, TFAjusteMasivoGF>(
                 "TFAjusteMasivoGF", conVentana, [](TFInformeGastosExtrasACobrar &lista) { lista.show(); },
                 &TFInformeGastosExtrasACobrar::AAjusteMasivoExecute, {.llenar = [tipo](TFAjusteMasivoGF &a) {
                     // The kind has to be chosen here, since the adjustment covers the expenses of
                     // the selected kind; the 100 that follows is the percentage that doubles
                     // them.
                     a.DBLGasto->SetKeyValue(tipo);
                     a.FEAjuste->SetImporte(Importe::DesdeEntero(100));
                 }});
         },
         // 8,00 = 80 000 / 10 000
         "SELECT COUNT(*) FROM GastosFijosDeInmueble WHERE descripcion = 'Cuota ajustable' AND monto > 80000",
         "El ajuste ya había quedado registrado",
         // +25 %: 1,25 (12 500) once, where one adjustment over the other
         // would start from 2; and the next kind instead, the first kind's
         // amounts back to 1, 2, 4 and 8.
         {CambioEn<TFAjusteMasivoGF>([](TFAjusteMasivoGF &a) { a.FEAjuste->SetImporte(Importe::DesdeEntero(25)); },
                                     "SELECT COUNT(*) FROM GastosFijosDeInmueble WHERE monto = 12500"),
          CambioEn<TFAjusteMasivoGF>(
              [](TFAjusteMasivoGF &a) { a.DBLGasto->SetKeyValue(a.DBLGasto->KeyValue().toInt() + 1); },
              "SELECT COUNT(*) FROM GastosFijosDeInmueble G JOIN GastosFijosGenericos T ON "
              "T.idGastoFijoGenerico = G.idGastoFijoGenerico WHERE T.codigo LIKE 'AK%' AND G.monto > 80000")},
         {},
         {"UPDATE GastosFijosDeInmueble SET monto = 9990000 WHERE idGastoFijo = (SELECT MAX(G.idGastoFijo) FROM "
          "GastosFijosDeInmueble G JOIN GastosFijosGenericos T ON T.idGastoFijoGenerico = G.idGastoFijoGenerico "
          "WHERE T.codigo LIKE 'AJ%')",
          "SELECT COUNT(*) FROM GastosFijosDeInmueble WHERE monto = 9990000"}},

        // "Agregar" of the reservations list: a property reserved with its
        // deposit in the cash book; a second opening reserves the fixture's
        // other property (one is reserved once).
        {"reserva de alquiler",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             // In this row persona is the id of the future tenant and hides the helper lambda of
             // the same name, which therefore cannot be called from here on.
             const int persona = f.UnaVez(QStringLiteral("reserva S%1").arg(n), [&] {
                                      inmuebleEnAlquiler(f, QStringLiteral("S%1A").arg(n));
                                      inmuebleEnAlquiler(f, QStringLiteral("S%1B").arg(n));
                                      return f.Persona(QStringLiteral("Futuro inquilino %1").arg(n));
                                  }).toInt();
             // As with the contracts, the first opening takes the property ending in A and later
             // ones the one ending in B. The change of property below counts on this, as it swaps
             // the last letter.
             const QString codigo =
                 QStringLiteral("S%1%2").arg(n).arg(f.Apertura(QStringLiteral("reserva S%1").arg(n)) == 1 ? "A" : "B");
             f.DesdeLaVentana<TFReservasDeAlquiler, TFReservaDeAlquilerABM>(
                 "TFReservaDeAlquilerABM", conVentana, [](TFReservasDeAlquiler &lista) { lista.ensurePolished(); },
                 &TFReservasDeAlquiler::AAgregarExecute,
                 {.llenar =
                      [&](TFReservaDeAlquilerABM &e) {
                          e.SetCodigoInmueble(codigo);
                          e.SetInquilino(persona);
                          e.MFEMonto->SetImporte(Importe::DesdeEntero(20000));
                          // The deposit gets a cash row because of this box, and the row's query
                          // joins the reservation to that cash row, so without the tick it would
                          // count nothing. The change that clears the box needs a count of its own
                          // for the same reason: it adds reservations and cash rows, and 1 + 0
                          // shows one reservation with its cash row gone.
                          e.CBIncluirEnCaja->setChecked(true);
                      },
                  .sinGuardar =
                      [](TFReservaDeAlquilerABM &e) {
                          // An attempt that is not saved must leave the deposit typed, ready for
                          // the next press.
                          EXPECT_EQ(e.MFEMonto->GetImporte(), Importe::DesdeEntero(20000));
                      }});
         },
         // a reservation and its deposit's cash row, once
         "SELECT COUNT(*) FROM ReservasDeAlquiler R JOIN ENTRADA_SALIDA E ON E.idEntradaSalida = R.idEntradaSalida",
         "La reserva ya había quedado registrada",
         {// The deposit, in the reservation and in its cash row.
          CambioEn<TFReservaDeAlquilerABM>(
              [](TFReservaDeAlquilerABM &e) { e.MFEMonto->SetImporte(Importe::DesdeEntero(25000)); },
              "SELECT COUNT(*) FROM ReservasDeAlquiler R JOIN ENTRADA_SALIDA E ON E.idEntradaSalida = "
              "R.idEntradaSalida WHERE R.montoReserva = 250000000 AND E.Monto = 250000000"),
          CambioEn<TFReservaDeAlquilerABM>(
              [](TFReservaDeAlquilerABM &e) { e.MObs->setPlainText(QStringLiteral("Firma con garantía propietaria")); },
              "SELECT COUNT(*) FROM ReservasDeAlquiler WHERE obs = 'Firma con garantía propietaria'"),
          CambioEn<TFReservaDeAlquilerABM>(
              [](TFReservaDeAlquilerABM &e) { e.DTFechaFirma->setDate(QDate(2024, 7, 15)); },
              "SELECT COUNT(*) FROM ReservasDeAlquiler WHERE fechaFirmaContrato = '2024-07-15'"),
          // The fixture's other property: the first one is free again.
          CambioEn<TFReservaDeAlquilerABM>(
              [](TFReservaDeAlquilerABM &e) {
                  // The last letter is replaced, so S3A becomes S3B. The query then checks both
                  // sides of the move: the property ending in B has state 5, and the one with the
                  // same code ending in A is back to state 1. Looking at the reservation alone
                  // would not show whether the first property had been released.
                  e.SetCodigoInmueble(e.ECodigoInm->text().chopped(1) + QLatin1Char('B'));
              },
              "SELECT COUNT(*) FROM ReservasDeAlquiler R JOIN Inmuebles I ON I.idInmueble = R.idInmueble WHERE "
              "I.codigo LIKE 'S%B' AND I.idEstado = 5 AND EXISTS (SELECT 1 FROM Inmuebles A WHERE A.codigo = "
              "SUBSTR(I.codigo, 1, LENGTH(I.codigo) - 1) || 'A' AND A.idEstado = 1)"),
          // Left out of the cash book: its cash row goes.
          CambioEn<TFReservaDeAlquilerABM>(
              [](TFReservaDeAlquilerABM &e) { e.CBIncluirEnCaja->setChecked(false); },
              "SELECT COUNT(*) FROM ReservasDeAlquiler WHERE incluirEnCaja = 0 AND idEntradaSalida IS NULL",
              "SELECT (SELECT COUNT(*) FROM ReservasDeAlquiler) + (SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE "
              "Concepto LIKE 'Reserva de alquiler%')")},
         {},
         {"UPDATE ReservasDeAlquiler SET obs = 'De otro puesto' WHERE idReserva = (SELECT MAX(idReserva) FROM "
          "ReservasDeAlquiler)",
          "SELECT COUNT(*) FROM ReservasDeAlquiler WHERE obs = 'De otro puesto'"}},

        // "Nuevo Alquiler Temporal" of the short stays list: three nights
        // with a deposit; a second opening takes the three nights after.
        {"alquiler temporal",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             // The property is reached later by its code, T followed by n, so only the guest's id
             // has to be kept. Both openings use the same property, with different nights.
             const int cliente = f.UnaVez(QStringLiteral("temporario T%1").arg(n), [&] {
                                      inmuebleTemporario(f, f.propietario, QStringLiteral("T%1").arg(n));
                                      return f.Persona(QStringLiteral("Huésped %1").arg(n));
                                  }).toInt();
             // The arrival is 1 July plus three days for each opening: the 4th for the first and
             // the 7th for the second. The stays 4 to 7 and 7 to 10 meet on the day of change but
             // share no night, so the second does not compete with the first for the property.
             const QDate ingreso = QDate(2024, 7, 1).addDays(3 * f.Apertura(QStringLiteral("temporario T%1").arg(n)));
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFPagoAlquilerTmpABM>("TFPagoAlquilerTmpABM", [](TFPagoAlquilerTmpABM &p) {
                 // The description is how the change of deposit finds this line again, and the 60
                 // 000 is what that change replaces.
                 p.MEDescripcion->setText(QStringLiteral("Seña"));
                 p.FEMonto->SetImporte(Importe::DesdeEntero(60000));
             });
             f.DesdeLaVentana<TFAlquileresTemporales, TFAlquilerTemporalABM>(
                 "TFAlquilerTemporalABM", conVentana, [](TFAlquileresTemporales &lista) { lista.ensurePolished(); },
                 &TFAlquileresTemporales::ANuevoExecute,
                 {.llenar =
                      [&](TFAlquilerTemporalABM &e) {
                          e.SetCodigoInmueble(QStringLiteral("T%1").arg(n));
                          // Arrival and departure are both set from the same date, so the stay is
                          // three nights whatever the opening.
                          e.DTPFechaIngreso->setDate(ingreso);
                          e.DTPFechaEgreso->setDate(ingreso.addDays(3));
                          // The helper turns the id into the loaded person that SetCliente takes.
                          // The payment is added last, when the stay already has its property,
                          // dates and client.
                          e.Datos().SetCliente(persona(f, cliente));
                          e.AAgregarPagoExecute();
                      },
                  .sinGuardar = [&](TFAlquilerTemporalABM &e) { EXPECT_EQ(e.DTPFechaIngreso->date(), ingreso); }});
         },
         "SELECT COUNT(*) FROM AlquilerTemporalEnc", "El alquiler temporal ya había quedado registrado",
         // The first opening's stay is from the 4th to the 7th of July.
         {CambioEn<TFAlquilerTemporalABM>(
              [](TFAlquilerTemporalABM &e) { e.DTPFechaEgreso->setDate(QDate(2024, 7, 8)); },
              "SELECT COUNT(*) FROM AlquilerTemporalEnc WHERE fechaFin = '2024-07-08'"),
          CambioEn<TFAlquilerTemporalABM>(
              [](TFAlquilerTemporalABM &e) { e.EHoraEgreso->setText(QStringLiteral("11:30")); },
              "SELECT COUNT(*) FROM AlquilerTemporalEnc WHERE horaFin = '11:30'"),
          CambioEn<TFAlquilerTemporalABM>(
              [](TFAlquilerTemporalABM &e) { e.DBMObs->setPlainText(QStringLiteral("Llegan de noche")); },
              "SELECT COUNT(*) FROM AlquilerTemporalEnc WHERE obs = 'Llegan de noche'"),
          // Its deposit, changed in its dialog: one line with the new amount.
          CambioEn<TFAlquilerTemporalABM>(
              [](TFAlquilerTemporalABM &e) {
                  // The deposit is a line of the stay not yet saved, so it is searched in the
                  // editor's data. Besides the query for 65 000, stored as 650 000 000, this
                  // change counts all the lines of the table, so an old deposit left beside the
                  // new one would show up as a second line.
                  ASSERT_TRUE(e.Datos().qAlquilerDet.Localizar("descripcion", QStringLiteral("Seña")));
                  AceptarDesdeAhora<TFPagoAlquilerTmpABM>("TFPagoAlquilerTmpABM", [](TFPagoAlquilerTmpABM &p) {
                      p.FEMonto->SetImporte(Importe::DesdeEntero(65000));
                  });
                  e.AModificarPagoExecute();
              },
              "SELECT COUNT(*) FROM AlquilerTemporalDet WHERE descripcion = 'Seña' AND monto = 650000000",
              "SELECT COUNT(*) FROM AlquilerTemporalDet"),
          CambioEn<TFAlquilerTemporalABM>(
              [](TFAlquilerTemporalABM &e) {
                  // The service goes to the table of extras and not to that of payments, so the
                  // query looks there for 8 000, stored as 80 000 000. It is added through the
                  // data object and needs no dialog.
                  e.Datos().AgregarServicio(QStringLiteral("Limpieza final"), Importe::DesdeEntero(8000));
              },
              "SELECT COUNT(*) FROM AlquilerTemporalExtras WHERE descripcion = 'Limpieza final' AND monto = 80000000")},
         {},
         {"UPDATE AlquilerTemporalEnc SET horaFin = '12:15' WHERE idAlquiler = (SELECT MAX(idAlquiler) FROM "
          "AlquilerTemporalEnc)",
          "SELECT COUNT(*) FROM AlquilerTemporalEnc WHERE horaFin = '12:15'"}},

        // A payment added to a reserved stay ("Asentar pago" in its editor),
        // saved with "Aceptar".
        {"pago de un alquiler temporal",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             // The stay is written directly in state 1, reserved, so this row tests the payment
             // without depending on the editor that creates stays. Its id is kept, and later
             // openings add payments to the same stay.
             const int estadia = f.UnaVez(QStringLiteral("estadía P%1").arg(n), [&] {
                                      const int inmueble =
                                          inmuebleTemporario(f, f.propietario, QStringLiteral("P%1").arg(n));
                                      return nuevaEstadia(f, inmueble, f.propietario,
                                                          f.Persona(QStringLiteral("Huésped P%1").arg(n)), 1);
                                  }).toInt();
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFPagoAlquilerTmpABM>("TFPagoAlquilerTmpABM", [](TFPagoAlquilerTmpABM &p) {
                 // The text identifies the payment for the two changes below, each of which
                 // replaces one value and leaves this one as it is.
                 p.MEDescripcion->setText(QStringLiteral("Pago a cuenta"));
                 p.FEMonto->SetImporte(Importe::DesdeEntero(40000));
             });
             // The payment dialog is opened while the window is being prepared, so its answer has
             // to be registered beforehand. With nothing changed the action is skipped and the
             // stay is saved as it was loaded.
             f.EnLaVentana<TFAlquilerTemporalABM>(conVentana, [&f, estadia](TFAlquilerTemporalABM &e) {
                 e.Inicializar("M", estadia);
                 e.MostrarPagos();
                 if (!f.sinCambios)
                     e.AAgregarPagoExecute();
             });
         },
         "SELECT COUNT(*) FROM AlquilerTemporalDet", "El alquiler temporal ya había quedado registrado",
         // The payment added, changed in its dialog: its amount, its date.
         {CambioEn<TFAlquilerTemporalABM>(
              [](TFAlquilerTemporalABM &e) {
                  ASSERT_TRUE(e.Datos().qAlquilerDet.Localizar("descripcion", QStringLiteral("Pago a cuenta")));
                  // The answer is replaced before the modify action opens the dialog, which would
                  // otherwise receive the 40 000 of the opening again. The 45 000 is looked for as
                  // 450 000 000.
                  AceptarDesdeAhora<TFPagoAlquilerTmpABM>("TFPagoAlquilerTmpABM", [](TFPagoAlquilerTmpABM &p) {
                      p.FEMonto->SetImporte(Importe::DesdeEntero(45000));
                  });
                  e.AModificarPagoExecute();
              },
              "SELECT COUNT(*) FROM AlquilerTemporalDet WHERE descripcion = 'Pago a cuenta' AND monto = 450000000"),
          CambioEn<TFAlquilerTemporalABM>(
              [](TFAlquilerTemporalABM &e) {
                  ASSERT_TRUE(e.Datos().qAlquilerDet.Localizar("descripcion", QStringLiteral("Pago a cuenta")));
                  AceptarDesdeAhora<TFPagoAlquilerTmpABM>("TFPagoAlquilerTmpABM", [](TFPagoAlquilerTmpABM &p) {
                      // The 4th is the day before the fixed clock, so the query cannot match a
                      // payment that kept the current day.
                      p.DTFecha->setDate(QDate(2024, 6, 4));
                  });
                  e.AModificarPagoExecute();
              },
              "SELECT COUNT(*) FROM AlquilerTemporalDet WHERE descripcion = 'Pago a cuenta' AND fecha = '2024-06-04'"),
          // A field of the stay itself.
          CambioEn<TFAlquilerTemporalABM>(
              [](TFAlquilerTemporalABM &e) { e.DBMObs->setPlainText(QStringLiteral("Pagó en efectivo")); },
              "SELECT COUNT(*) FROM AlquilerTemporalEnc WHERE obs = 'Pagó en efectivo'")},
         {},
         {"UPDATE AlquilerTemporalDet SET monto = 100000 WHERE idDetalle = (SELECT MAX(idDetalle) FROM "
          "AlquilerTemporalDet)",
          "SELECT COUNT(*) FROM AlquilerTemporalDet WHERE monto = 100000"}},

        // An owner's settlement of short stays: the collections of a
        // finished stay not yet settled, "Asentar Liquidación". Each opening
        // finds a new collection of the stay to settle.
        {"liquidación de alquileres temporales",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // This row is set later than the others, on 20 June, because it needs a stay that is
             // already over: it ends on the 13th.
             Reloj::Fijar(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("estadía L%1").arg(n), [&] {
                      // Each n has an owner of its own. The window gathers the collections of the
                      // owner chosen, so with a shared one the single line expected below could
                      // not be relied on.
                      const int dueno = f.Persona(QStringLiteral("Dueño L%1").arg(n));
                      const int inmueble = inmuebleTemporario(f, dueno, QStringLiteral("L%1").arg(n));
                      return QVariantList{
                          dueno, nuevaEstadia(f, inmueble, dueno, f.Persona(QStringLiteral("Huésped L%1").arg(n)), 3)};
                  }).toList();
             // This insert is deliberately outside UnaVez, so it runs at each opening. The
             // collection of an earlier opening has already been settled, and a new one is needed
             // for the window to have something to load. The collection is marked to be settled,
             // with a 10 % commission on 150 000.
             f.con().Modificar("INSERT INTO AlquilerTemporalDet (idAlquilerTmp, fecha, hora, descripcion, monto, "
                               "liquidar, comision, fechaAlta, idEmpresa, estado) VALUES (:a, :f, '09:00', 'Pago', "
                               ":m, 1, :c, :f, :e, 'A')",
                               {{"a", datos.at(1)},
                                {"f", QDate(2024, 6, 10)},
                                {"m", Dinero("150000")},
                                {"c", Dinero("10")},
                                {"e", f.idEmpresa}});
             f.EnLaVentana<TFLiquidacionAlqTmpABM>(
                 conVentana,
                 [&](TFLiquidacionAlqTmpABM &l) {
                     l.Inicializar("A", 0);
                     // The owner is set before the collections are loaded, because the load
                     // depends on whose they are. If the load is skipped, the window has no lines,
                     // and settling answers that there are no payments pending.
                     l.Datos().SetPropietario(persona(f, datos.at(0).toInt()));
                     if (f.sinCambios)
                         return; // no collection loaded
                     l.ACargarPagosALiquidarExecute();
                     // Exactly one line proves two things: the collection just inserted was found,
                     // and those settled by earlier openings were not offered again.
                     ASSERT_EQ(l.Datos().qLineas.CantidadFilas(), 1);
                 },
                 {.grabar = [](TFLiquidacionAlqTmpABM &l) { l.AAsentarLiquidacionExecute(); }});
         },
         "SELECT COUNT(*) FROM LiquidacionAlqTmpEnc", "La liquidación ya había quedado registrada",
         {CambioEn<TFLiquidacionAlqTmpABM>(
              [](TFLiquidacionAlqTmpABM &l) { l.MObs->setPlainText(QStringLiteral("Transferido al dueño")); },
              "SELECT COUNT(*) FROM LiquidacionAlqTmpEnc WHERE obs = 'Transferido al dueño'"),
          CambioEn<TFLiquidacionAlqTmpABM>([](TFLiquidacionAlqTmpABM &l) { l.DTPFecha->setDate(QDate(2024, 6, 18)); },
                                           "SELECT COUNT(*) FROM LiquidacionAlqTmpEnc WHERE fecha = '2024-06-18'"),
          CambioEn<TFLiquidacionAlqTmpABM>([](TFLiquidacionAlqTmpABM &l) { l.CBDepositado->setChecked(true); },
                                           "SELECT COUNT(*) FROM LiquidacionAlqTmpEnc WHERE depositadoEnBanco = 1"),
          // An extra concept of -5 000: the total follows (150 000 less the
          // 10 % fee, 135 000, less 5 000).
          CambioEn<TFLiquidacionAlqTmpABM>(
              [](TFLiquidacionAlqTmpABM &l) {
                  // A negative extra is taken off the total: 150 000 less 15 000 of commission is
                  // 135 000, and less 5 000 is 130 000, stored as 1 300 000 000. The query asks
                  // for the extra and the total together, so an extra saved without the total
                  // being worked out again would not be counted.
                  l.Datos().AgregarExtra(QStringLiteral("Reparación de la canilla"), Importe::DesdeEntero(-5000));
              },
              "SELECT COUNT(*) FROM LiquidacionAlqTmpEnc L JOIN LiquidacionAlqTmpExtras X ON X.idLiquidacionTmp = "
              "L.idLiquidacionTmp WHERE X.importe = -50000000 AND L.total = 1300000000")},
         {},
         {"UPDATE LiquidacionAlqTmpEnc SET obs = 'De otro puesto' WHERE idLiquidacionTmp = (SELECT "
          "MAX(idLiquidacionTmp) FROM LiquidacionAlqTmpEnc)",
          "SELECT COUNT(*) FROM LiquidacionAlqTmpEnc WHERE obs = 'De otro puesto'"}},
    }, {
        {"contrato nuevo", {0, {"- Falta seleccionar el Inmueble.", "- Falta seleccionar el Inquilino.", "- Falta indicar la duración del contrato.", "- Falta indicar el día de vencimiento ( Inquilino )."}}},
        {"cambios del contrato", {1, {"Se modificó correctamente el contrato de alquiler."}}},
        {"pago de un gasto del contrato", {0, {"- Falta indicar el monto pagado."}}},
        {"renegociación", {0, {"- Falta indicar el Precio de la operación.", "- Falta indicar la Comisión de la operación."}}},
        {"ajuste masivo de gastos fijos", {1, {"¿ Realmente desea AJUSTAR el : 0,00% a TODOS los gastos de tipo :Expensas ?", "¡Se actualizaron los precios correctamente!"}}},
        {"reserva de alquiler", {0, {"- Debe indicar el inmueble a reservar.", "- Debe indicar el inquilino."}}},
        {"alquiler temporal", {0, {"- Falta seleccionar el Inmueble.", "- Falta seleccionar el Cliente principal."}}},
        {"liquidación de alquileres temporales", {0, {"- No hay pagos pendientes a liquidar."}}}
    });
}
