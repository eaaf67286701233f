// The agenda as a user works it, from the main window: an event created,
// delegated, returned and finished from the commercial agenda with the main
// window's counts following; the agenda and report entries of the menu;
// read-only mode in the agenda windows; the editor's property code.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "agenda/engine/AgendaEventos.h"
#include "agenda/engine/DerivacionesAgenda.h"
#include "agenda/windows/Agenda.h"
#include "agenda/windows/AgendaComercial.h"
#include "agenda/windows/DevolverTarea.h"
#include "agenda/windows/EventoAgendaABM.h"
#include "agenda/windows/InformesGestion.h"
#include "agenda/windows/PanelEvento.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/VistaPrevia.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/windows/Menu.h"
#include "shell/windows/PantallaInicial.h"
#include "shell/windows/BarraLateral.h"
#include "shell/windows/ParametrosProyecto.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace ApoyoShell;

namespace {

// Runs the program's own main window against the test database with nobody at the screen: dialogs
// are answered by hooks registered under their class name, messages go into a list, and the clock
// stands still. SetUp prepares an agency with two users and the login hook; a test then adjusts
// its data and calls iniciar(), which logs Ana in.
class AgendaVentanasBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // At 9:00 an event for 10:30 today is still to come and one from yesterday is overdue, so
        // the texts and counts do not depend on when the tests run.
        Reloj::Fijar(QDateTime(hoy, QTime(9, 0)));
        // Questions are answered Yes unless a test puts another service in place; the texts are
        // kept in mensajes either way.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes, ServicioMensajes::Si));
        TFLoginUsuario::SetArgumentosPrograma({});
        TFModuleMain::ReiniciarTerminacion();
        TFModuleMain::SetConsultaShift([] { return false; });
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        // DM is a plain global pointer to the module that dm owns, so the two must be set and
        // cleared together.
        DM = dm.get();
        idEmpresa = CrearEmpresa(con(), "Inmobiliaria Sur");
        // Delegated tasks are on by default here. Tests that want them off change the row again
        // before iniciar().
        con().Modificar("UPDATE Parametros SET verTareasDerivadas = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
        ana = CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1, "A", "Ana");
        bruno = CrearUsuario(con(), idEmpresa, "bruno@sur.com.ar", "clave123", 1, "A", "Bruno");
        // The hook runs in place of the user when the login dialog is executed, and what it
        // returns is the dialog's result. The cast rests on the registered name matching the
        // class.
        Modal::Enganchar("TFLoginUsuario", [](QDialog &d) {
            auto &v = static_cast<TFLoginUsuario &>(d);
            v.MEUsuario->setText("ana@sur.com.ar");
            v.MEPassword->setText("clave123");
            v.ALoguearseExecute();
            return d.result();
        });
    }
    void TearDown() override
    {
        // The windows go first, then the global pointer is cleared, and only then is the module it
        // pointed to freed.
        menu.reset();
        // This flag and the ones below are global; left set, they would carry over into the next
        // test.
        SoloLectura = false;
        Reloj::Fijar(QDateTime());
        TFModuleMain::SetConsultaShift({});
        TFModuleMain::ReiniciarTerminacion();
        DM = nullptr;
        dm.reset();
        BaseDePrueba::TearDown();
    }
    // Kept apart from SetUp so that a test can change parameters or insert rows before the main
    // window loads them.
    void iniciar()
    {
        menu = std::make_unique<TFMenu>();
        ASSERT_TRUE(menu->Iniciar());
        menu->resize(1200, 800);
        menu->show();
        QCoreApplication::processEvents();
    }
    // Triggers a menu entry as a click would and returns the content of the last window in the
    // list, or nullptr if the entry or the window is missing. Callers cast the result with
    // qobject_cast, so a window of the wrong class becomes nullptr as well and fails their check.
    QWidget *elegir(const char *entrada)
    {
        QAction *a = menu->Accion(QString::fromLatin1(entrada));
        EXPECT_NE(a, nullptr) << entrada;
        if (!a)
            return nullptr;
        a->trigger();
        QCoreApplication::processEvents();
        const auto abiertas = menu->VentanasAbiertas();
        return abiertas.isEmpty() ? nullptr : abiertas.last()->widget();
    }
    // "Llamar a Gómez" today at 10:30, added from the agenda's day view; the
    // editor shows "Nuevo evento".
    void AgregarEvento(TFAgendaComercial &agenda)
    {
        // The hook has to be in place before the action runs, because the action opens the dialog
        // and does not return until it is closed.
        Modal::Enganchar("TFEventoAgendaABM", [](QDialog &d) {
            auto &e = static_cast<TFEventoAgendaABM &>(d);
            EXPECT_EQ(e.Panel3->text(), "Nuevo evento");
            e.PDetalles->EDescripcion->setText("Llamar a Gómez");
            e.PDetalles->MEHora->setText("10:30");
            e.AAceptarExecute();
            return d.result();
        });
        agenda.AAgregarEventoVistaDiariaExecute();
    }
    int Estado(const char *tabla, const char *clave, int id)
    {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text
        // and only the id is bound. Callers pass literals.
        return con()
            .Escalar(QStringLiteral("SELECT idEstado FROM %1 WHERE %2 = :i").arg(tabla, clave), {{"i", id}})
            .toInt();
    }

    const QDate hoy{2024, 3, 13};
    std::unique_ptr<TDM> dm;
    // Declared after dm, so the windows would also be destroyed before the data module if the
    // members were left to their destructors.
    std::unique_ptr<TFMenu> menu;
    QStringList mensajes;
    int idEmpresa = 0, ana = 0, bruno = 0;
};

} // namespace

// "Derivar tarea" with a user chosen and not delegated ("Delegar tarea" is
// its saving button): Esc asks first; No keeps the choice, Yes leaves the
// event pending.
TEST_F(AgendaVentanasBD, DerivarSinDelegarPreguntaAntesDeDescartar)
{
    iniciar();
    auto *agenda = qobject_cast<TFAgendaComercial *>(elegir("Agendadeeventos3"));
    ASSERT_NE(agenda, nullptr);
    AgregarEvento(*agenda);
    ASSERT_EQ(agenda->qEventos.CantidadFilas(), 1);
    const int evento = agenda->qEventos.Valor("idEvento").toInt();
    // Counts the discard questions so far. The list is never emptied, so the expected numbers
    // grow: 1 after the first Esc, 2 after the second.
    auto preguntas = [this] { return int(mensajes.count(TFFormBase::TextoDescartarCambios)); };
    // Without this flag the test would pass if the dialog never opened, since the checks sit
    // inside the hook.
    bool visto = false;
    Modal::Enganchar("TFEventoAgendaABM", [&](QDialog &d) {
        auto &e = static_cast<TFEventoAgendaABM &>(d);
        visto = true;
        // Real key presses need a shown and active window; without one,
        // QApplication::focusWidget() may be null or belong to another window.
        e.show();
        QApplication::setActiveWindow(&e);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
        // The list leaves out the logged-in user, so its first and only row is Bruno.
        e.LBUsuarios->setCurrentRow(0);
        QTest::mouseClick(e.Button1, Qt::LeftButton);
        EXPECT_EQ(e.UsuariosElegidos(), QList<int>{bruno});
        // The new service writes to the same list, so changing the answer does not lose the
        // question count.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes, ServicioMensajes::No));
        // Sent to the widget that has the focus and not to the dialog, so that Esc takes the way
        // it takes for a user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(preguntas(), 1);
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.UsuariosElegidos(), QList<int>{bruno});
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes, ServicioMensajes::Si));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(preguntas(), 2);
        EXPECT_FALSE(e.isVisible());
        return d.result();
    });
    agenda->ADerivarTareaADExecute();
    EXPECT_TRUE(visto);
    EXPECT_EQ(Estado("Eventos", "idEvento", evento), EstadoEvento::Pendiente);
}

TEST_F(AgendaVentanasBD, EventoCreadoDerivadoDevueltoYFinalizadoDesdeLaAgendaComercial)
{
    iniciar();
    auto *agenda = qobject_cast<TFAgendaComercial *>(elegir("Agendadeeventos3"));
    ASSERT_NE(agenda, nullptr);
    // The start screen lives inside the main window. The test holds on to it to see its lines
    // follow the agenda without refreshing them itself.
    auto *inicio = menu->findChild<TFPantallaInicial *>();
    ASSERT_NE(inicio, nullptr);
    EXPECT_EQ(agenda->FechaSeleccionada(), hoy);
    // Five views with delegated tasks on; the read-only test finds three with them off.
    EXPECT_EQ(agenda->PCVistas->count(), 5);

    // A new event for today.
    AgregarEvento(*agenda);
    ASSERT_EQ(agenda->qEventos.CantidadFilas(), 1);
    const int evento = agenda->qEventos.Valor("idEvento").toInt();
    EXPECT_EQ(agenda->qEventos.Valor("DescEstado").toString(), "Pendiente");
    EXPECT_EQ(agenda->CantidadEventosDelDia(hoy), 1);
    // Wednesday 13 March 2024: row 3, column 3 of the month grid.
    EXPECT_EQ(agenda->SG_Calendario->item(3, 3)->text(), "13 ( 1 )");
    // isVisibleTo asks whether the label would show if the start screen did, so the check also
    // holds while the agenda covers it.
    EXPECT_TRUE(inicio->LEventosDelDia->isVisibleTo(inicio));
    EXPECT_EQ(inicio->LEventosDelDia->text(), "Se registra 1 evento pendiente para hoy");

    // Delegated to Bruno.
    Modal::Enganchar("TFEventoAgendaABM", [this](QDialog &d) {
        auto &e = static_cast<TFEventoAgendaABM &>(d);
        // The same editor class serves adding and delegating; mode "X" is the delegating one.
        EXPECT_EQ(e.Modo(), "X");
        EXPECT_EQ(e.LBUsuarios->count(), 1); // every user but Ana
        e.LBUsuarios->setCurrentRow(0);
        e.Button1Click();
        e.Button1Click(); // the same user once
        EXPECT_EQ(e.UsuariosElegidos(), QList<int>{bruno});
        e.ADelegarExecute();
        return d.result();
    });
    agenda->ADerivarTareaADExecute();
    EXPECT_TRUE(mensajes.contains("La tarea fue derivada correctamente."));
    EXPECT_EQ(Estado("Eventos", "idEvento", evento), EstadoEvento::Derivada);
    EXPECT_EQ(agenda->LbCantTareasDerivadas->text(), "1");
    // A delegated event no longer counts as pending, so both the calendar and the line on the
    // start screen drop it.
    EXPECT_EQ(agenda->CantidadEventosDelDia(hoy), 0);
    EXPECT_FALSE(inicio->LEventosDelDia->isVisibleTo(inicio));

    // Bruno sees the task and returns it with an answer.
    UsuarioActual.idUsuario = bruno;
    agenda->ActualizarTareasQueMeDerivaron();
    ASSERT_EQ(agenda->qTareasQueMeDerivaron.CantidadFilas(), 1);
    Modal::Enganchar("TFDevolverTarea", [](QDialog &d) {
        auto &v = static_cast<TFDevolverTarea &>(d);
        v.AAceptarExecute(); // the answer is required
        // A dialog that was not accepted has the result Rejected from the start, so this shows
        // that the empty answer did not close it as accepted.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        v.MRespuesta->setPlainText("Hablé con Gómez, firma el lunes.");
        v.AAceptarExecute();
        return d.result();
    });
    agenda->ADevolverTareaTQMDExecute();
    // The id of the delegation is first read here, from Bruno's list; Ana's part below needs it to
    // check the same record.
    const int derivacion = agenda->qTareasQueMeDerivaron.Valor("idDerivacion").toInt();
    EXPECT_EQ(Estado("DerivacionesEventos", "idDerivacion", derivacion), EstadoDerivacion::Devuelta);

    // Ana finishes the delegation: the event is finished too.
    UsuarioActual.idUsuario = ana;
    agenda->ActualizarTareasDerivadas();
    ASSERT_EQ(agenda->qTareasDerivadas.CantidadFilas(), 1);
    EXPECT_EQ(agenda->qTareasDerivadas.Valor("DescEstado").toString(), "Devuelta");
    EXPECT_EQ(agenda->qTareasDerivadas.Valor("Respuesta").toString(), "Hablé con Gómez, firma el lunes.");
    // One action closes two records, the delegation and the event behind it.
    agenda->AFinalizarDerivacionExecute();
    EXPECT_EQ(Estado("Eventos", "idEvento", evento), EstadoEvento::Finalizado);
    EXPECT_EQ(Estado("DerivacionesEventos", "idDerivacion", derivacion), EstadoDerivacion::Finalizado);
    EXPECT_EQ(agenda->LbCantTareasDerivadas->text(), "0");
    // Finished delegations are hidden until this box is ticked, which is why the counter says 0
    // while the list then holds 1 row.
    agenda->CBTDFinalizadas->setChecked(true);
    EXPECT_EQ(agenda->qTareasDerivadas.CantidadFilas(), 1);

    // An overdue event is finished from the overdue list; the counts follow.
    DatosEvento ayer;
    ayer.fecha = hoy.addDays(-1);
    ayer.hora = "08:00";
    ayer.descripcion = "Cobrar seña";
    ayer.idUsuario = ana;
    // Saved straight through the engine, so the windows know nothing of it until
    // AActualizarExecute loads the data again.
    GuardarEvento(con(), ContextoDeTrabajo::Actual(), ayer, nullptr, UnaClave());
    agenda->AActualizarExecute();
    EXPECT_EQ(inicio->LEventosAnteriores->text(), "Se registra 1 evento pendiente vencido");
    ASSERT_EQ(agenda->qEventosVencidos.CantidadFilas(), 1);
    EXPECT_EQ(agenda->qEventosVencidos.Valor("DescEstado").toString(), "Vencido");
    // Row 3, column 2 is 12 March, the cell to the left of today's, and it is coloured for its
    // overdue event.
    EXPECT_EQ(agenda->SG_Calendario->item(3, 2)->background().color(), QColor(0xE0, 0x30, 0x30));
    agenda->AFinalizarTodosLosEventosExecute();
    EXPECT_TRUE(mensajes.contains("Se finalizaron todos los eventos correctamente."));
    EXPECT_FALSE(inicio->LEventosAnteriores->isVisibleTo(inicio));
    EXPECT_FALSE(mensajes.contains(TextoFuncionNoDisponible));
}

TEST_F(AgendaVentanasBD, LasEntradasDelMenuAbrenLaAgendaYLosInformes)
{
    const int persona = con()
                            .Escalar("INSERT INTO Personas (Nombre, idPais, idCondIva, idEmpresa) VALUES "
                                     "('Pérez Ana', 1, 'CF', :e) RETURNING idPersona",
                                     {{"e", idEmpresa}})
                            .toInt();
    con().Modificar("INSERT INTO SeguimientosDePersona (idPersona, fecha, detalle, idEstado, idUsuario, idEmpresa) "
                    "VALUES (:p, :f, 'Llamar por la renovación', 1, :u, :e)",
                    {{"p", persona}, {"f", hoy}, {"u", ana}, {"e", idEmpresa}});
    // Amounts are stored in ten-thousandths: 1500000 / 10000 = 150, which the print further down
    // shows as "150,00".
    con().Modificar("INSERT INTO MovimientosCtaCte (tipo, idPersona, fecha, monto, idEmpresa) VALUES "
                    "('E', :p, :f, 1500000, :e)",
                    {{"p", persona}, {"f", hoy}, {"e", idEmpresa}});
    // Dated on the last day of the month, so that the count at the end shows that the report's
    // upper date is included.
    con().Modificar("INSERT INTO EnviosDeMails (fecha, hora, asunto, remitente, destinatario, idTipoEnvio, idEmpresa, "
                    "idUsuario) VALUES (:f, '10:00', 'Recibo', 'sur@agencia', 'ana@correo', 2, :e, :u)",
                    {{"f", QDate(2024, 3, 31)}, {"u", ana}, {"e", idEmpresa}});
    iniciar();
    // Set to another view first, so the view 3 found below must come from the menu entry and not
    // from a leftover value.
    ModoAgenda = 0;
    auto *lista = qobject_cast<TFAgenda *>(elegir("AEventosPorVencer"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->Vista(), 3);
    EXPECT_EQ(lista->LTitulo->text(), "EVENTOS PROXIMOS A VENCER");
    EXPECT_EQ(lista->CBUsuarios->currentData().toInt(), ana);
    EXPECT_NE(qobject_cast<TFAgenda *>(elegir("AAgendaMes")), nullptr);
    EXPECT_NE(qobject_cast<TFAgendaComercial *>(elegir("Agendadeeventos3")), nullptr);

    // Opens a report from the menu and checks that its query is open once the window is shown. It
    // returns the base class, so a caller that needs more casts again; a null result passes
    // through qobject_cast unharmed.
    const auto informe = [&](const char *entrada) -> TFFormBaseInforme * {
        auto *w = qobject_cast<TFFormBaseInforme *>(elegir(entrada));
        EXPECT_NE(w, nullptr) << entrada;
        if (w) {
            w->show();
            EXPECT_TRUE(w->qInforme->Abierto()) << entrada;
        }
        return w;
    };
    auto *personas = informe("Listadodeseguimientosdepersonas1");
    ASSERT_NE(personas, nullptr);
    EXPECT_EQ(personas->qInforme->CantidadFilas(), 1);
    EXPECT_EQ(personas->qInforme->Valor("DescEstado").toString(), "Activo");
    informe("Listadodeseguimientosdeinmuebles1");
    auto *ranking = qobject_cast<TFInformeMejoresPropietarios *>(informe("Listadodelosmejorespropietarios1"));
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->FechaDesde(), QDate(2024, 3, 1));
    EXPECT_EQ(ranking->LCantidad->text(), "0");
    auto *saldos = informe("Listadodesaldosdemovimientosextrasdepersonas1");
    ASSERT_NE(saldos, nullptr);
    EXPECT_EQ(saldos->qInforme->CantidadFilas(), 1);
    // Its print lists the grid's columns.
    QStringList impreso;
    // Stands in for the preview dialog: it collects the texts of all pages and then closes it as
    // rejected.
    Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
        for (const auto &pagina : static_cast<VistaPrevia &>(d).Paginas())
            impreso << pagina.Textos();
        return int(QDialog::Rejected);
    });
    saldos->AImprimirExecute();
    // The hook holds a reference to the local impreso, so it is removed once the print is done.
    Modal::Desenganchar("VistaPrevia");
    EXPECT_TRUE(impreso.contains("Pérez Ana"));
    EXPECT_TRUE(impreso.contains("150,00"));
    EXPECT_TRUE(impreso.contains("Saldo"));
    auto *mails = informe("Vermailsenviados1");
    ASSERT_NE(mails, nullptr);
    EXPECT_EQ(mails->qInforme->CantidadFilas(), 1); // the last day of the range counts
    EXPECT_FALSE(mensajes.contains(TextoFuncionNoDisponible));
}

TEST_F(AgendaVentanasBD, SoloLecturaYFormatoDeFecha)
{
    // Read before any agenda window exists, to compare with at the end of the test.
    const QString formato = QLocale().dateFormat(QLocale::ShortFormat);
    con().Modificar("UPDATE Parametros SET verTareasDerivadas = 0 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    iniciar();
    // Set after the login and before the agenda opens; the window disables its actions according
    // to the value it finds.
    SoloLectura = true;
    auto *agenda = qobject_cast<TFAgendaComercial *>(elegir("Agendadeeventos3"));
    ASSERT_NE(agenda, nullptr);
    EXPECT_FALSE(agenda->AAgregarEventoVistaDiaria->isEnabled());
    EXPECT_FALSE(agenda->AFinalizarTodosLosEventos->isEnabled());
    EXPECT_FALSE(agenda->AEliminarTQMD->isEnabled());
    EXPECT_EQ(agenda->LFecha->text(), "13/03/2024");
    // Without delegated tasks in the agency: no delegation list, counter or "Derivar tarea".
    EXPECT_EQ(agenda->PCVistas->count(), 3);
    // The counter is a widget, so isVisibleTo leaves aside whether its window is showing; the
    // action after it is a QAction, whose isVisible() is a property of its own.
    EXPECT_FALSE(agenda->LbCantTareasDerivadas->isVisibleTo(agenda));
    EXPECT_FALSE(agenda->ADerivarTareaAD->isVisible());
    // Opening another window replaces the agenda.
    ModoAgenda = 1;
    auto *lista = qobject_cast<TFAgenda *>(elegir("AAgendaMes"));
    ASSERT_NE(lista, nullptr);
    EXPECT_FALSE(lista->AAgregar->isEnabled());
    EXPECT_FALSE(lista->AEliminar->isEnabled());
    // The start screen's "new event" opens the editor, which saves nothing.
    TFEventoAgendaABM editor;
    editor.Inicializar("A", -1);
    editor.PDetalles->EDescripcion->setText("No se guarda");
    EXPECT_FALSE(editor.AAceptar->isEnabled());
    // Calling the action's code directly gets past the disabled button, so this shows that the
    // saving step refuses by itself too.
    editor.AAceptarExecute();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Eventos").toInt(), 0);
    // Opening the agenda leaves the program's date format as it was.
    EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), formato);
}

TEST_F(AgendaVentanasBD, CodigoDeInmuebleSinResolverSeLimpiaOSeRechaza)
{
    iniciar();
    // Answers the property search as if the user had cancelled it.
    Modal::Enganchar("TFBuscarInmueble", [](QDialog &) { return int(QDialog::Rejected); });
    TFEventoAgendaABM editor;
    editor.Inicializar("A", -1);
    editor.PDetalles->EDescripcion->setText("Mostrar departamento");
    // A code that names no property: the search opens and is cancelled.
    editor.PDetalles->SetCodigoInmueble("ZZ99");
    EXPECT_TRUE(editor.PDetalles->ECodigoInm->text().isEmpty());
    EXPECT_FALSE(editor.PDetalles->HayInmueble());
    // A code typed and never looked up is refused, and nothing is written.
    editor.PDetalles->ECodigoInm->setText("QQ11");
    EXPECT_TRUE(editor.PDetalles->Validar().contains(
        "- El código de inmueble indicado no corresponde a ningún inmueble."));
    editor.AAceptarExecute();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Eventos").toInt(), 0);
    // Cleared, the event saves without a property.
    editor.PDetalles->ECodigoInm->clear();
    editor.AAceptarExecute();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // The refused attempt wrote nothing, so the table holds just this event and the query needs no
    // condition.
    EXPECT_TRUE(con().Escalar("SELECT idInmueble FROM Eventos").isNull());
}

// "Agenda de Eventos" opens the events list on the day's events, from the
// menu and from the agenda's side-bar group; the start screen's lines of
// today's and of overdue events open it on those.
TEST_F(AgendaVentanasBD, AgendaDeEventosDesdeElMenuYLaPantallaInicial)
{
    iniciar();
    EXPECT_EQ(menu->Accion("AgendadeEventos1")->text(), "Agenda de Eventos");
    EXPECT_TRUE(menu->Accion("AgendadeEventos1")->isVisible());
    // The side bar holds the very same action as the menu, so its text, visibility and effect
    // cannot drift apart.
    EXPECT_EQ(menu->OutlookBar->AccionDe("OBAgendaDeEventos"), menu->Accion("AgendadeEventos1"));
    // Starts from a different view, so the entry has to choose the day's events by itself.
    ModoAgenda = VistaAgenda::EventosAVencer;
    auto *lista = qobject_cast<TFAgenda *>(elegir("AgendadeEventos1"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->Vista(), VistaAgenda::EventosDelDia);

    auto *inicio = menu->findChild<TFPantallaInicial *>();
    ASSERT_NE(inicio, nullptr);
    // Looks up the last window on each call, because a click may have replaced the one before; a
    // pointer kept from earlier could be dead.
    auto abierta = [&] {
        QCoreApplication::processEvents();
        const auto ventanas = menu->VentanasAbiertas();
        return ventanas.isEmpty() ? nullptr : qobject_cast<TFAgenda *>(ventanas.last()->widget());
    };
    // Emits the label's signal directly, which tests what is connected to it without needing a
    // visible label or a mouse position.
    emit inicio->LEventosAnteriores->clic();
    ASSERT_NE(abierta(), nullptr);
    EXPECT_EQ(abierta()->Vista(), VistaAgenda::EventosVencidos);
    emit inicio->LEventosDelDia->clic();
    ASSERT_NE(abierta(), nullptr);
    EXPECT_EQ(abierta()->Vista(), VistaAgenda::EventosDelDia);
    // The agenda link still opens the commercial agenda.
    emit inicio->LIngresarAgenda->clic();
    QCoreApplication::processEvents();
    EXPECT_NE(qobject_cast<TFAgendaComercial *>(menu->VentanasAbiertas().last()->widget()), nullptr);
}

// Switches turned on in the parameters window show their features: the
// delegated tasks of the commercial agenda, the dynamic attributes entry and
// the agenda's side-bar group with its events list.
TEST_F(AgendaVentanasBD, InterruptoresEncendidosDesdeLaVentanaDeParametros)
{
    con().Modificar("UPDATE Parametros SET verTareasDerivadas = 0 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    iniciar();
    EXPECT_FALSE(menu->Accion("Atributosdinmicos1")->isVisible());
    EXPECT_FALSE(menu->OutlookBar->EncabezadoVisible("HAgenda"));
    Modal::Enganchar("TFParametrosProyecto", [](QDialog &d) {
        // click() toggles, so these boxes must start off; the checks before the hook confirm that
        // for the entry and the side-bar group.
        for (const char *n : {"A_verTareasDerivadas", "A_verAtributosDinamicos", "CBverADAgenda"}) {
            auto *c = d.findChild<QCheckBox *>(QLatin1String(n));
            EXPECT_NE(c, nullptr) << n;
            if (c)
                c->click();
        }
        static_cast<TFParametrosProyecto &>(d).AAceptarExecute();
        return d.result();
    });
    // The parameters dialog opens and closes within this call, so there is no window to keep and
    // the result is ignored.
    elegir("Parametros1");
    // The saved switches take effect in the running session: the global parameters, the menu and
    // the side bar change without a new login.
    EXPECT_TRUE(ParametrosEmpresa.verTareasDerivadas);
    EXPECT_TRUE(menu->Accion("Atributosdinmicos1")->isVisible());
    EXPECT_TRUE(menu->OutlookBar->EncabezadoVisible("HAgenda"));
    EXPECT_TRUE(menu->OutlookBar->BotonVisible("OBAgendaDeEventos"));
    auto *agenda = qobject_cast<TFAgendaComercial *>(elegir("Agendadeeventos3"));
    ASSERT_NE(agenda, nullptr);
    // The agenda is opened after the change and has all five views, against three with the switch
    // off.
    EXPECT_EQ(agenda->PCVistas->count(), 5);
    EXPECT_TRUE(agenda->ADerivarTareaAD->isVisible());
}
