// The agenda's keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "agenda/engine/AgendaEventos.h"
#include "agenda/windows/EventoAgendaABM.h"
#include "agenda/windows/PanelEvento.h"
#include "agenda/windows/SolicitudABM.h"
#include "agenda/windows/SolicitudesABM.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QListWidget>

// Builds the agenda's three rows for the table of keyed editors: an event, a task delegated to
// another user and a property search request. A row carries the step that opens its window and
// fills it, the query that counts the records, the text saying it had already been recorded,
// single-field changes each with a query that finds it, and an update standing for another desk
// with its own check. The second list gives, under the same row names, the count and messages
// expected when nothing is changed, so a row renamed in one list must be renamed in the other.
QList<EditorConClave> EditoresDeAgenda()
{
    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
        // An event of the commercial agenda ("Nuevo evento").
        {"evento de la agenda",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             f.EnLaVentana<TFEventoAgendaABM>(conVentana, [](TFEventoAgendaABM &e) { e.Inicializar("A", 0); },
                                              {.llenar = [n](TFEventoAgendaABM &e) {
                                                  // The number keeps the records of different runs
                                                  // apart: n = 2 gives "Llamar a Gómez 2".
                                                  e.PDetalles->EDescripcion->setText(
                                                      QStringLiteral("Llamar a Gómez %1").arg(n));
                                                  // This must differ from the 11:45 of the change
                                                  // below, or that change's query would count the
                                                  // event as first filled in.
                                                  e.PDetalles->MEHora->setText(QStringLiteral("10:30"));
                                              }});
         },
         "SELECT COUNT(*) FROM Eventos", "El evento ya había quedado registrado",
         {CambioEn<TFEventoAgendaABM>(
              [](TFEventoAgendaABM &e) { e.PDetalles->EDescripcion->setText(QStringLiteral("Llamar a Pérez")); },
              "SELECT COUNT(*) FROM Eventos WHERE descripcion = 'Llamar a Pérez'"),
          CambioEn<TFEventoAgendaABM>([](TFEventoAgendaABM &e) { e.PDetalles->MEHora->setText(QStringLiteral("11:45")); },
                                      "SELECT COUNT(*) FROM Eventos WHERE hora = '11:45'"),
          CambioEn<TFEventoAgendaABM>(
              [](TFEventoAgendaABM &e) { e.PDetalles->DTPFecha->setDate(QDate(2031, 5, 6)); },
              "SELECT COUNT(*) FROM Eventos WHERE fecha = '2031-05-06'"),
          CambioEn<TFEventoAgendaABM>(
              [](TFEventoAgendaABM &e) { e.PDetalles->MDetalles->setPlainText(QStringLiteral("Traer planos")); },
              "SELECT COUNT(*) FROM Eventos WHERE detalle = 'Traer planos'")},
         {},
         {"UPDATE Eventos SET descripcion = 'Cambiada en otro puesto' WHERE idEvento = (SELECT MAX(idEvento) FROM Eventos)",
          "SELECT COUNT(*) FROM Eventos WHERE descripcion = 'Cambiada en otro puesto'"}},

        // A task of the user's agenda delegated to another user ("Derivar
        // tarea": the user chosen, "Delegar tarea"). A second opening
        // delegates it to the same user again.
        {"derivación de tarea",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The user and the task are made under the key "tarea n", so a second opening with
             // the same n works on the same pair and does not insert another user.
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("tarea %1").arg(n), [&] {
                      // RETURNING hands back the new user's number from the insert itself, so no
                      // second query is needed to find it. The alias carries n too, like the name.
                      const int responsable =
                          f.con()
                              .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                       "VALUES (:n, :a, 'x', 1, :e) RETURNING idUsuario",
                                       {{"n", QStringLiteral("Bruno %1").arg(n)},
                                        {"a", QStringLiteral("bruno%1@x.com").arg(n)},
                                        {"e", f.idEmpresa}})
                              .toInt();
                      DatosEvento d;
                      d.fecha = Reloj::Hoy();
                      d.hora = QStringLiteral("09:00");
                      d.descripcion = QStringLiteral("Tasar Mitre %1").arg(n);
                      // The task belongs to the user at work, who is then the one delegating it.
                      d.idUsuario = UsuarioActual.idUsuario;
                      GrabacionUnica g;
                      // The single-save guard is prepared with the task's content before
                      // GuardarEvento receives it.
                      g.Preparar(d.descripcion);
                      const int evento = GuardarEvento(f.con(), ContextoDeTrabajo::Actual(), d, nullptr, g);
                      // The order matters below: at(0) is the event opened and at(1) the user it
                      // is delegated to.
                      return QVariantList{evento, responsable};
                  }).toList();
             f.EnLaVentana<TFEventoAgendaABM>(
                 conVentana,
                 [&](TFEventoAgendaABM &e) {
                     e.Inicializar("X", datos.at(0).toInt());
                     // Leaving before a user is chosen makes the save answer with the message
                     // listed for this row at the end.
                     if (f.sinCambios)
                         return; // no user chosen
                     // The row is found by the user's number kept in Qt::UserRole, so neither the
                     // order of the list nor its texts matter.
                     for (int i = 0; i < e.LBUsuarios->count(); ++i)
                         if (e.LBUsuarios->item(i)->data(Qt::UserRole).toInt() == datos.at(1).toInt())
                             e.LBUsuarios->setCurrentRow(i);
                     e.Button1Click();
                     // Exactly this one user must be chosen. A failure here returns from this
                     // lambda alone, not from the code that called it.
                     ASSERT_EQ(e.UsuariosElegidos(), QList<int>{datos.at(1).toInt()});
                 },
                 {.grabar = [](TFEventoAgendaABM &e) { e.ADelegarExecute(); }});
         },
         "SELECT COUNT(*) FROM DerivacionesEventos", "La derivación ya había quedado registrada",
         {CambioEn<TFEventoAgendaABM>([](TFEventoAgendaABM &e) { e.DTPFechaDerivacion->setDate(QDate(2031, 5, 7)); },
                                      "SELECT COUNT(*) FROM DerivacionesEventos WHERE fecha = '2031-05-07'"),
          CambioEn<TFEventoAgendaABM>([](TFEventoAgendaABM &e) { e.CBRecibirRespuesta->setChecked(false); },
                                      "SELECT COUNT(*) FROM DerivacionesEventos WHERE recibirRta = 0")},
         {},
         {"UPDATE DerivacionesEventos SET idEstado = 2 WHERE idDerivacion = (SELECT MAX(idDerivacion) FROM "
          "DerivacionesEventos)",
          "SELECT COUNT(*) FROM DerivacionesEventos WHERE idEstado = 2"}},

        // A search request, from the requests list's "Agregar": its
        // applicant and the kind of property wanted. The list says it was
        // added only of one added now.
        {"solicitud de búsqueda",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             // The applicant is also made once for each n, so a repeated opening asks for the same
             // person.
             const int solicitante = f.UnaVez(QStringLiteral("solicitante %1").arg(n), [&] {
                                          return f.Persona(QStringLiteral("Solicitante %1").arg(n));
                                      }).toInt();
             // The editor is reached as a user reaches it: the list is shown, its add action runs,
             // and the TFSolicitudABM it opens is filled by the step below.
             f.DesdeLaVentana<TFSolicitudesABM, TFSolicitudABM>(
                 "TFSolicitudABM", conVentana, [](TFSolicitudesABM &lista) { lista.show(); },
                 &TFSolicitudesABM::AAgregarExecute,
                 {.llenar = [&](TFSolicitudABM &e) {
                     // The applicant goes straight into the editor's data module, so no person
                     // search has to be answered.
                     e.Dm().AsignarSolicitante(solicitante);
                     const int casa = e.DBLTipo->findText(QStringLiteral("Casa"));
                     // findText gives -1 when the text is missing, and selecting -1 would leave
                     // the combo empty.
                     ASSERT_GE(casa, 0);
                     e.DBLTipo->setCurrentIndex(casa);
                     // Qt emits activated when a user picks an item, not when code sets the index,
                     // so it is emitted by hand for whatever the editor does on a choice.
                     emit e.DBLTipo->activated(casa);
                 }});
         },
         "SELECT COUNT(*) FROM SL_Solicitudes", "La solicitud ya había quedado registrada",
         {CambioEn<TFSolicitudABM>([](TFSolicitudABM &e) { e.MObs->setPlainText(QStringLiteral("Con cochera")); },
                                   "SELECT COUNT(*) FROM SL_Solicitudes WHERE obs = 'Con cochera'"),
          CambioEn<TFSolicitudABM>([](TFSolicitudABM &e) { e.SEDormitorios->setValue(4); },
                                   "SELECT COUNT(*) FROM SL_Solicitudes WHERE cantDormitorios = 4"),
          CambioEn<TFSolicitudABM>([](TFSolicitudABM &e) { e.DTPFecha->setDate(QDate(2031, 5, 8)); },
                                   "SELECT COUNT(*) FROM SL_Solicitudes WHERE fecha = '2031-05-08'"),
          CambioEn<TFSolicitudABM>(
              [](TFSolicitudABM &e) {
                  // The box goes with the two prices: the query wants rangoDePrecios = 1 together
                  // with the upper price. Amounts are stored in ten-thousandths, so 2500 is looked
                  // for as 2500 x 10000 = 25000000.
                  e.CBRangoPrecios->setChecked(true);
                  e.EPrecioDesde->SetImporte(Importe::DesdeEntero(1000));
                  e.EPrecioHasta->SetImporte(Importe::DesdeEntero(2500));
              },
              "SELECT COUNT(*) FROM SL_Solicitudes WHERE rangoDePrecios = 1 AND precioHasta = 25000000")},
         {},
         {"UPDATE SL_Solicitudes SET obs = 'De otro puesto' WHERE idSolicitud = (SELECT MAX(idSolicitud) FROM "
          "SL_Solicitudes)",
          "SELECT COUNT(*) FROM SL_Solicitudes WHERE obs = 'De otro puesto'"}},
    }, {
        {"evento de la agenda", {0, {"- Falta indicar la descripción del evento."}}},
        {"derivación de tarea", {0, {"- Debe indicar los usuario a los que derivará la tarea."}}},
        {"solicitud de búsqueda", {0, {"- Debe indicar el solicitante.", "- Debe indicar el tipo de inmueble solicitado."}}}
    });
}
