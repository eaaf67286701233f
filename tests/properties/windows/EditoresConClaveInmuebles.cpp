// The properties' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/AltaGeografia.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/windows/ListaDePreciosInmuebles.h"
#include "properties/windows/NuevaLocalidad.h"
#include "properties/windows/NuevaProvincia.h"
#include "properties/windows/NuevoAtributoDinamico.h"
#include "properties/windows/PersonaABM.h"
#include "properties/windows/ReIngresoInmueble.h"
#include "properties/windows/SeguimientoABM.h"
#include "properties/windows/SeguimientosDeInmueble.h"
#include "properties/windows/TiposInmueblesABM.h"

#include <QDateEdit>

namespace {

// As the user choosing the row with that text in a list.
void ElegirEnLista(TDBTarvoLookupComboBox *lista, const QString &texto)
{
    // A text that is not in the list gives -1, and the assertion then stops before the index is
    // touched. ASSERT_GE returns from this helper alone: the test is marked as failed, but the
    // calling lambda goes on filling its other fields.
    const int i = lista->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    lista->setCurrentIndex(i);
    // In Qt, changing the index from code does not emit activated, which is kept for a choice made
    // by the user. Whatever the window hangs on that signal would not run without this line. It
    // comes after setCurrentIndex so that the slots already find the new row current.
    emit lista->activated(i);
}

// A province or a locality typed in its dialog, under the first country or
// province.
template <class Dialogo> void AltaGeografica(EditoresDelPuesto &f, const QString &nombre, const ConVentana &conVentana)
{
    // Both dialogs share one shape (Inicializar, MENombre, IdNuevo), which is all the template
    // asks of Dialogo. The save counts as done when the dialog was accepted and also hands back an
    // id above zero, so an accepted dialog with no new row is not taken for a saved one. The
    // lambdas capture nombre by reference, which holds because they are used while this call is
    // still running.
    f.EnLaVentana<Dialogo>(conVentana, [](Dialogo &d) { d.Inicializar(QStringLiteral("A"), 1); },
                           {.llenar = [&](Dialogo &d) { d.MENombre->setText(nombre); },
                            .grabada = [](Dialogo &d) { return d.result() == QDialog::Accepted && d.IdNuevo() > 0; },
                            // Not saved: the dialog stays open with what was typed.
                            .sinGuardar = [&](Dialogo &d) { EXPECT_EQ(d.MENombre->text(), nombre); }});
}

} // namespace

// Each row carries its name, a lambda that opens the window and saves through conVentana, the
// query that counts what was written and the words expected when the record was already saved.
// Changes made with CambioEn, each with the query that finds it, may follow, and some rows end
// with an UPDATE standing for another desk plus its own check. The second list refers to the rows
// by name, so renaming a row means changing both places.
QList<EditorConClave> EditoresDeInmuebles()
{
    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
        // A property type of "Tipos de Inmuebles", typed in the list's panel
        // after "Agregar" with a sigla of its own (its sigla free is checked
        // in the save's step) and saved with the panel's "Aceptar".
        {"tipo de inmueble",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The counter is static because the sigla must differ on every call of this lambda,
             // even when n repeats. Taking it from n would bring back a sigla already stored.
             static int siglas = 0;
             const int k = siglas++;
             // The second letter moves fastest and the first walks back from Z: k = 0 gives "ZA",
             // 25 gives "ZZ", 26 gives "YA". These stay at Q or above for the first 260 calls,
             // away from the siglas below 'Q' which the change further down types and counts. With
             // k = 260 the result would be "PA", inside that other range.
             const QString sigla = QString(QChar('Z' - k / 26 % 26)) + QChar('A' + k % 26);
             // The type is edited in a panel of the list itself, so this row does by hand what the
             // others leave to EnLaVentana: it opens the window, publishes it in f.ventana, runs
             // conVentana and sets f.resultado.
             TFTiposInmueblesABM lista;
             lista.SetConexion(&f.con());
             lista.show();
             lista.AAgregarExecute();
             ASSERT_TRUE(lista.PanelVisible());
             // In the run without changes the fields stay as "Agregar" left them, so that
             // "Aceptar" meets the window's check of the required fields.
             if (!f.sinCambios) {
                 lista.dbeNombre->setText(QStringLiteral("Tipo %1").arg(n));
                 lista.dbeSigla->setText(sigla);
             }
             // Set before conVentana runs, so that whatever it calls can reach this window, for
             // example to type one of the row's changes in it.
             f.ventana = &lista;
             conVentana([&] {
                 f.ComoElUsuario([&] { lista.AAceptarPanelABMExecute(); });
                 // Not saved: the panel stays open with what was typed.
                 if (lista.PanelVisible() && !f.sinCambios)
                     EXPECT_EQ(lista.dbeSigla->text(), sigla);
             });
             // The list is a local object and is destroyed when the lambda returns, so the pointer
             // is cleared here rather than left pointing at a window that is gone.
             f.ventana = nullptr;
             // The panel tells the outcome: still open means that nothing was saved and gives 0,
             // closed gives 1.
             f.resultado = lista.PanelVisible() ? 0 : 1;
         },
         "SELECT COUNT(*) FROM TiposDeInmuebles", "El registro ya había quedado guardado",
         {CambioEn<TFTiposInmueblesABM>([](TFTiposInmueblesABM &l) { l.dbeNombre->setText(QStringLiteral("Chacra")); },
                                        "SELECT COUNT(*) FROM TiposDeInmuebles WHERE Nombre = 'Chacra'"),
          // A sigla is one type's only: each change types another.
          CambioEn<TFTiposInmueblesABM>(
              [](TFTiposInmueblesABM &l) {
                  // Here the letters go upwards, "AA", "AB", and after 26 changes "BA", the
                  // opposite way from the siglas typed when adding. The query counts siglas below
                  // 'Q', so it finds these changed rows and leaves out the ones that kept their
                  // first sigla. The static counter keeps two changes from typing the same one.
                  static int vez = 0;
                  l.dbeSigla->setText(QString(QChar('A' + vez / 26 % 26)) + QChar('A' + vez % 26));
                  ++vez;
              },
              "SELECT COUNT(*) FROM TiposDeInmuebles WHERE Nombre LIKE 'Tipo %' AND Sigla < 'Q'")},
         {},
         {"UPDATE TiposDeInmuebles SET Nombre = 'Tipo de otro puesto' WHERE idTipo = (SELECT MAX(idTipo) FROM "
          "TiposDeInmuebles)",
          "SELECT COUNT(*) FROM TiposDeInmuebles WHERE Nombre = 'Tipo de otro puesto'"}},

        // A person typed in the persons' editor ("Nueva persona").
        {"persona",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // Only the filling is given. The members left out of the braces keep their defaults,
             // so the saving and the test of having saved are the ones EnLaVentana uses for an
             // ordinary dialog.
             f.EnLaVentana<TFPersonaABM>(
                 conVentana, [](TFPersonaABM &e) { e.Inicializar("A", -1, "Propietario"); },
                 {.llenar = [n](TFPersonaABM &e) { e.DBENombre->setText(QStringLiteral("Persona %1").arg(n)); }});
         },
         "SELECT COUNT(*) FROM Personas", "La persona ya había quedado registrada",
         {CambioEn<TFPersonaABM>([](TFPersonaABM &e) { e.DBENombre->setText(QStringLiteral("Persona cambiada")); },
                                "SELECT COUNT(*) FROM Personas WHERE Nombre = 'Persona cambiada'"),
          CambioEn<TFPersonaABM>([](TFPersonaABM &e) { e.DBETelefonos->setText(QStringLiteral("4311-0000")); },
                                "SELECT COUNT(*) FROM Personas WHERE Telefonos = '4311-0000'"),
          CambioEn<TFPersonaABM>([](TFPersonaABM &e) { e.DBEEmail->setText(QStringLiteral("cambiada@x.com")); },
                                "SELECT COUNT(*) FROM Personas WHERE email = 'cambiada@x.com'"),
          CambioEn<TFPersonaABM>([](TFPersonaABM &e) { e.DBMObs->setPlainText(QStringLiteral("Prefiere mail")); },
                                "SELECT COUNT(*) FROM Personas WHERE Obs = 'Prefiere mail'")},
         {},
         {"UPDATE Personas SET Nombre = 'Persona de otro puesto' WHERE idPersona = (SELECT MAX(idPersona) FROM "
          "Personas)",
          "SELECT COUNT(*) FROM Personas WHERE Nombre = 'Persona de otro puesto'"}},

        // A house typed in "Carga de un nuevo Inmueble": its type, address and
        // owner, without operations (the question about them answered No).
        // Each one takes the type's next code.
        {"inmueble",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The answer is changed to No just for this window. The replacement writes to the
             // same f.mensajes and f.reportes, so the texts shown meanwhile are still recorded
             // with the rest.
             ServicioMensajes::Reemplazar(
                 std::make_unique<MensajesGrabados>(&f.mensajes, &f.reportes, ServicioMensajes::No));
             f.EnLaVentana<TFInmuebleABM>(conVentana, [](TFInmuebleABM &e) { e.Inicializar(QStringLiteral("A"), 0); },
                                          {.llenar = [&](TFInmuebleABM &e) {
                                              ElegirEnLista(e.DBMLCBTipo, QStringLiteral("Casa"));
                                              // The row's count query looks for addresses
                                              // beginning with "Belgrano ", so the address typed
                                              // must keep that prefix. The change to "Belgrano
                                              // 900" keeps it too, and the house goes on being
                                              // counted after it.
                                              e.DBEDireccion->setText(QStringLiteral("Belgrano %1").arg(n));
                                              // The owner is put straight into the window's data
                                              // module, with no search window opened. It is one of
                                              // the three things the window's checks demand,
                                              // together with the type and the address.
                                              e.DMInmuebles().SetIdPropietario(f.propietario);
                                          }});
             // Puts back the answer the table is running with, f.respuesta, so that the No above
             // does not reach what runs after this window.
             ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&f.mensajes, &f.reportes, f.respuesta));
         },
         "SELECT COUNT(*) FROM Inmuebles WHERE direccion LIKE 'Belgrano %'", "El inmueble ya había quedado registrado",
         {CambioEn<TFInmuebleABM>([](TFInmuebleABM &e) { e.DBEDireccion->setText(QStringLiteral("Belgrano 900")); },
                                 "SELECT COUNT(*) FROM Inmuebles WHERE direccion = 'Belgrano 900'"),
          CambioEn<TFInmuebleABM>([](TFInmuebleABM &e) { e.DBETitulo->setText(QStringLiteral("Casa con jardín")); },
                                 "SELECT COUNT(*) FROM Inmuebles WHERE titulo = 'Casa con jardín'"),
          CambioEn<TFInmuebleABM>(
              [](TFInmuebleABM &e) { e.DBMObsPrivadas->setPlainText(QStringLiteral("Llaves en portería")); },
              "SELECT COUNT(*) FROM Inmuebles WHERE obsPrivadas = 'Llaves en portería'")},
         {},
         {"UPDATE Inmuebles SET titulo = 'De otro puesto' WHERE idInmueble = (SELECT MAX(idInmueble) FROM Inmuebles)",
          "SELECT COUNT(*) FROM Inmuebles WHERE titulo = 'De otro puesto'"}},

        // A dynamic attribute made on the spot from a property's attributes.
        {"atributo dinámico",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The window is not started with an Inicializar like its neighbours: asking Qt to
             // polish it is enough to make it load before the description is typed.
             f.EnLaVentana<TFNuevoAtributoDinamico>(
                 conVentana,
                 [](TFNuevoAtributoDinamico &e) { e.ensurePolished(); }, // its kinds of value are read
                 {.llenar = [n](TFNuevoAtributoDinamico &e) {
                      e.EDescripcion->setText(QStringLiteral("Cochera %1").arg(n));
                  },
                  .grabada = [](TFNuevoAtributoDinamico &e) {
                      // Accepted is not enough: the attribute must also have received its id,
                      // which is what the caller of this dialog would go on to use.
                      return e.result() == QDialog::Accepted && e.GetIdAtributo() > 0;
                  }});
         },
         "SELECT COUNT(*) FROM AtributosDinamicos", "El atributo ya había quedado registrado",
         CambioEn<TFNuevoAtributoDinamico>(
             [](TFNuevoAtributoDinamico &e) { e.EDescripcion->setText(QStringLiteral("Baulera")); },
             "SELECT COUNT(*) FROM AtributosDinamicos WHERE descAtributo = 'Baulera'")},

        // A note added to a property's follow-ups and applied.
        {"seguimientos de inmueble",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The key and the code both carry n, so n = 1 works on the property "SG1" and n = 2
             // on "SG2". Opening the window again with the same n is meant to find the same
             // property, not to add another one.
             const int inmueble = f.UnaVez(QStringLiteral("inmueble SG%1").arg(n), [&] {
                                       DatosInmueble d;
                                       d.codigo = QStringLiteral("SG%1").arg(n);
                                       return f.Inmueble(f.propietario, d);
                                   }).toInt();
             f.EnLaVentana<TFSeguimientosDeInmueble>(
                 conVentana,
                 [&](TFSeguimientosDeInmueble &v) {
                     v.Inicializar(inmueble, QStringLiteral("SG%1").arg(n));
                     if (f.sinCambios)
                         return; // no note added
                     // The answer for the note's dialog has to be in place before AAgregarExecute,
                     // which opens that dialog and waits for it. The object lives until the end of
                     // this preparation, the one stretch where the dialog appears.
                     RespuestasDeLaFila respuestas;
                     respuestas.Aceptar<TFSeguimientoABM>(QStringLiteral("TFSeguimientoABM"), [n](TFSeguimientoABM &s) {
                         s.MDetalles->setPlainText(QStringLiteral("Visita de tasación %1").arg(n));
                     });
                     v.AAgregarExecute();
                     // Makes sure the note is pending before the save is tried. Without a pending
                     // change, applying would have nothing to write and the row would fail later
                     // in its count, far from the cause.
                     ASSERT_TRUE(v.HayCambiosPendientes());
                 },
                 {.grabar = [](TFSeguimientosDeInmueble &v) { v.AAplicarCambiosExecute(); }});
         },
         "SELECT COUNT(*) FROM SeguimientosDeInmueble",
         "Los seguimientos ya habían quedado registrados"},

        // "Ajuste masivo de precios": 10 % on the current price of the
        // available properties of one owner (one house, rented at 1000), and
        // "Confirmar Ajustes de precios". A second opening raises the price
        // it left.
        {"ajuste masivo de precios",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // Each n gets an owner of its own with a single house and a single rental. Filtering
             // by that owner is what limits the adjustment to one price, whatever other properties
             // the earlier rows have left in the database.
             const int dueno = f.UnaVez(QStringLiteral("inmueble AP%1").arg(n), [&] {
                                    const int id = f.Persona(QStringLiteral("Dueña %1").arg(n));
                                    DatosInmueble d;
                                    d.codigo = QStringLiteral("AP%1").arg(n);
                                    f.OperacionAlquiler(f.Inmueble(id, d), "1000");
                                    return id;
                                }).toInt();
             f.EnLaVentana<TFAjustesPreciosInmuebles>(
                 conVentana,
                 [&](TFAjustesPreciosInmuebles &v) {
                     TFiltroInmuebles filtro;
                     filtro.idPropietario = dueno;
                     v.SetFiltro(filtro);
                     // One row exactly: with none the adjustment would change nothing, and with
                     // more it would raise prices that the count query does not expect.
                     ASSERT_EQ(v.qAjustes.CantidadFilas(), 1);
                 },
                 {.llenar = [](TFAjustesPreciosInmuebles &v) {
                     // The amount is the percentage. From 1000 the first raise leaves 1100, stored
                     // as 11000000 (four implied decimals), and the second 1210, stored as
                     // 12100000. The query turns each stored price into its number of raises, so
                     // two saves on one house count 2, as two inserted rows would in the other
                     // entries. An untouched price counts 0.
                     v.FEAjuste->SetImporte(Importe::DesdeEntero(10));
                     v.AAplicarAjusteExecute();
                 }});
         },
         // each raise of 10 % of one of those prices, from 1000
         "SELECT COALESCE(SUM(CASE O.precio WHEN 11000000 THEN 1 WHEN 12100000 THEN 2 WHEN 13310000 THEN 3"
         " WHEN 14641000 THEN 4 ELSE 0 END), 0) FROM OperacionesDeInmueble O"
         " JOIN Inmuebles I ON I.idInmueble = O.idInmueble WHERE I.codigo LIKE 'AP%'",
         "El ajuste de precios ya había quedado registrado"},

        // An archived house re-entered by its code ("Re ingreso de inmueble").
        {"re ingreso de inmueble",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The same code is used to create the house and to look it up, so both must come from
             // this one variable.
             const QString codigo = QStringLiteral("RI%1").arg(n);
             f.UnaVez(QStringLiteral("inmueble ") + codigo, [&] {
                 DatosInmueble d;
                 d.codigo = codigo;
                 d.idEstado = 3;
                 d.archivado = 1;
                 return f.Inmueble(f.propietario, d);
             });
             f.EnLaVentana<TFReIngresoInmueble>(
                 conVentana,
                 [&](TFReIngresoInmueble &v) {
                     v.SetCodigo(codigo);
                     // Setting the code is what finds the property. An id of zero would mean that
                     // the archived house was not found, and the save would then be tested on
                     // nothing.
                     ASSERT_GT(v.GetIdInmueble(), 0);
                 },
                 {.llenar = [](TFReIngresoInmueble &v) {
                     v.MObservaciones->setPlainText(QStringLiteral("Vuelve a la cartera"));
                 }});
         },
         "SELECT COUNT(*) FROM ReingresosDeInmuebles", "El re ingreso ya había quedado registrado",
         {CambioEn<TFReIngresoInmueble>(
              [](TFReIngresoInmueble &v) { v.MObservaciones->setPlainText(QStringLiteral("Vuelve con otro precio")); },
              "SELECT COUNT(*) FROM ReingresosDeInmuebles WHERE obs = 'Vuelve con otro precio'"),
          CambioEn<TFReIngresoInmueble>([](TFReIngresoInmueble &v) { v.DTPFecha->setDate(QDate(2031, 5, 9)); },
                                        "SELECT COUNT(*) FROM ReingresosDeInmuebles WHERE fecha >= '2031-05-09' AND fecha < '2031-05-10'")}},

        // A province added from an editor's location lists ("Nueva Provincia").
        {"provincia",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The message expected for this row stops right after "Provincia ", before the
             // number, so one text serves for any n. The changed name, "Provincia cambiada",
             // begins with the same word and still matches it.
             AltaGeografica<TFNuevaProvincia>(f, QStringLiteral("Provincia %1").arg(n), conVentana);
         },
         "SELECT COUNT(*) FROM Provincias", "La provincia Provincia ",
         CambioEn<TFNuevaProvincia>(
             [](TFNuevaProvincia &d) { d.MENombre->setText(QStringLiteral("Provincia cambiada")); },
             "SELECT COUNT(*) FROM Provincias WHERE Nombre = 'Provincia cambiada'")},
        // A locality likewise ("Nueva Localidad").
        {"localidad",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // As with the province, the name has to begin with "Villa ", because the expected
             // message ends there. Both "Villa 3" and "Villa cambiada" fit.
             AltaGeografica<TFNuevaLocalidad>(f, QStringLiteral("Villa %1").arg(n), conVentana);
         },
         "SELECT COUNT(*) FROM Localidades", "La localidad Villa ",
         CambioEn<TFNuevaLocalidad>([](TFNuevaLocalidad &d) { d.MENombre->setText(QStringLiteral("Villa cambiada")); },
                                   "SELECT COUNT(*) FROM Localidades WHERE Nombre = 'Villa cambiada'")},
    }, {
        {"tipo de inmueble", {0, {"¡Debe completar obligatoriamente los campos pintados de color ROJO!"}}},
        {"persona", {0, {"¡Debe completar obligatoriamente los campos pintados de color ROJO!"}}},
        {"inmueble", {0, {"- Falta seleccionar el tipo de Inmueble.", "- Falta indicar la dirección del Inmueble. ( Datos Públicos )", "- Falta seleccionar el propietario del Inmueble. ( Datos Privados )"}}},
        {"atributo dinámico", {0, {"Debe ingresar la descripción al nuevo atributo."}}},
        {"ajuste masivo de precios", {1, {"¿Confirma aplicar los ajustes de precios realizados?", "Esta operación no se puede deshacer."}}},
        {"re ingreso de inmueble", {1, {"¿Realmente desea RE INGRESAR el inmueble a su cartera de inmuebles disponibles?"}, "the property chosen is re-entered"}},
        {"provincia", {0, {"Debe ingresar el nombre de la nueva provincia."}}},
        {"localidad", {0, {"Debe ingresar el nombre de la nueva localidad."}}}
    });
}
