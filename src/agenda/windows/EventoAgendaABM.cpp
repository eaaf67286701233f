/*
 * Builds and drives the event editor, whose modes share one window: the details panel, plus a page
 * for delegating that is added only in mode 'X'. Inicializar sets the mode first and derives from
 * it what is loaded, what is locked and which action saves. Two separate paths write:
 * AAceptarExecute stores the event, ADelegarExecute stores a delegation, each with its own
 * GrabacionUnica member so that their attempts do not mix. The chosen users live twice, as ids in
 * m_elegidos and as rows in LBDerivarA, and both must change together.
 */
#include "agenda/windows/EventoAgendaABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "agenda/engine/DerivacionesAgenda.h"
#include "agenda/windows/PanelEvento.h"
#include "agenda/windows/ApoyoAgenda.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFEventoAgendaABM::TFEventoAgendaABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FEventoAgendaABM"));
    resize(820, 640);
    auto *l = new QVBoxLayout(AreaCliente());
    PCEvento = new QTabWidget(AreaCliente());
    PCEvento->setObjectName(QStringLiteral("PCEvento"));
    PDetalles = new TPanelEvento(PCEvento);
    PCEvento->addTab(PDetalles, QStringLiteral("Detalles del evento"));

    TSDerivar = new QWidget(PCEvento);
    TSDerivar->setObjectName(QStringLiteral("TSDerivar"));
    auto *d = new QGridLayout(TSDerivar);
    DTPFechaDerivacion = new TEdicionFecha(TSDerivar);
    DTPFechaDerivacion->setObjectName(QStringLiteral("DTPFechaDerivacion"));
    DTPFechaDerivacion->setCalendarPopup(true);
    DTPFechaDerivacion->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPFechaDerivacion->setDate(Reloj::Hoy());
    CBRecibirRespuesta = new QCheckBox(QStringLiteral("Recibir Respuesta"), TSDerivar);
    CBRecibirRespuesta->setObjectName(QStringLiteral("CBRecibirRespuesta"));
    CBRecibirRespuesta->setChecked(true);
    LBUsuarios = new QListWidget(TSDerivar);
    LBUsuarios->setObjectName(QStringLiteral("LBUsuarios"));
    LBDerivarA = new QListWidget(TSDerivar);
    LBDerivarA->setObjectName(QStringLiteral("LBDerivarA"));
    Button1 = new QPushButton(QStringLiteral(">"), TSDerivar);
    Button2 = new QPushButton(QStringLiteral(">>"), TSDerivar);
    Button4 = new QPushButton(QStringLiteral("<<"), TSDerivar);
    auto *botones = new QVBoxLayout;
    botones->addStretch();
    botones->addWidget(Button1);
    botones->addWidget(Button2);
    botones->addWidget(Button4);
    botones->addStretch();
    ADelegar = new QAction(QStringLiteral("Delegar tarea"), this);
    ADelegar->setObjectName(QStringLiteral("ADelegar"));
    // The button takes its text and enabled state from the action, so disabling ADelegar is enough
    // to block both.
    auto *bDelegar = new QToolButton(TSDerivar);
    bDelegar->setDefaultAction(ADelegar);
    bDelegar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    d->addWidget(new QLabel(QStringLiteral("Fecha:"), TSDerivar), 0, 0);
    d->addWidget(DTPFechaDerivacion, 0, 1);
    d->addWidget(CBRecibirRespuesta, 0, 2);
    d->addWidget(new QLabel(QStringLiteral("Usuarios"), TSDerivar), 1, 0, 1, 2);
    d->addWidget(new QLabel(QStringLiteral("Delegar tarea a:"), TSDerivar), 1, 3);
    d->addWidget(LBUsuarios, 2, 0, 1, 2);
    d->addLayout(botones, 2, 2);
    d->addWidget(LBDerivarA, 2, 3);
    d->addWidget(bDelegar, 3, 3, Qt::AlignRight);
    // The page "Derivar" joins the editor only when delegating.
    TSDerivar->hide();
    l->addWidget(PCEvento);

    connect(ADelegar, &QAction::triggered, this, &TFEventoAgendaABM::ADelegarExecute);
    connect(Button1, &QPushButton::clicked, this, &TFEventoAgendaABM::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFEventoAgendaABM::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TFEventoAgendaABM::Button4Click);
}

// The panel keeps its own connection, so both are set here; this has to happen before preparar(),
// which already reads from the database.
void TFEventoAgendaABM::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    PDetalles->SetConexion(conexion);
}

Conexion &TFEventoAgendaABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFEventoAgendaABM::FormCreate()
{
    TFDialogoBaseMDI::FormCreate();
    preparar();
}

// Fills the lists once, whichever of FormCreate and Inicializar comes first. It is not done in the
// constructor because ConDerivada() is virtual, and a call from there would not reach a derived
// editor's version.
void TFEventoAgendaABM::preparar()
{
    if (m_preparado)
        return;
    // Set before the reading, so a failure is shown once and not repeated by the second caller.
    m_preparado = true;
    try {
        PDetalles->Preparar(ConDerivada());
        LBUsuarios->clear();
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        for (const auto &[id, nombre] : UsuariosDeEmpresa(ConexionDatos(), ctx)) {
            // The current user is left out, so neither ">" nor ">>" can choose him as a delegate.
            if (id == ctx.usuario.idUsuario)
                continue;
            auto *item = new QListWidgetItem(nombre, LBUsuarios);
            item->setData(Qt::UserRole, id);
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("preparar el evento"), e);
    }
}

QString TFEventoAgendaABM::Titulo(const QString &modo) const
{
    if (modo == QLatin1String("A"))
        return QStringLiteral("Nuevo evento");
    if (modo == QLatin1String("C"))
        return QStringLiteral("Nueva tarea");
    if (modo == QLatin1String("D"))
        return QStringLiteral("Detalle del evento");
    if (modo == QLatin1String("X"))
        return QStringLiteral("Derivar tarea");
    return QStringLiteral("Modificación del evento");
}

// Order matters: the lists must be filled before an event is loaded, and m_modo must be set before
// Titulo and AsignadoLibre depend on it. A new event gets today's date here, so SetFecha has an
// effect only when called afterwards.
void TFEventoAgendaABM::Inicializar(const QString &modo, int idEvento)
{
    preparar();
    m_modo = modo.toUpper();
    m_idEvento = idEvento;
    setWindowTitle(Titulo(m_modo));
    Panel3->setText(Titulo(m_modo));
    const bool nuevo = m_modo == QLatin1String("A") || m_modo == QLatin1String("C");
    PDetalles->SetModoNuevo(nuevo);
    // Mode 'A' ignores the id given. In the other modes an id of 0 or less reads nothing.
    if (m_modo != QLatin1String("A") && idEvento > 0) {
        try {
            m_original = LeerEvento(ConexionDatos(), ContextoDeTrabajo::Actual(), idEvento);
            PDetalles->CargarEvento(m_original);
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer el evento"), e);
        }
    }
    if (nuevo) {
        // A new row: today at the current time, pending; a copy keeps the
        // description, persons, property and details it was loaded with.
        DatosEvento copia = PDetalles->Datos();
        // Without its key the copy is stored as a row of its own. For example, a task of 3 March
        // at 09:00 opened with 'C' becomes today's, at the current time, pending and assigned to
        // the current user, while its text stays.
        copia.idEvento = 0;
        copia.idAlquiler = 0;
        copia.fecha = Reloj::Hoy();
        copia.todoElDia = false;
        copia.hora = HoraActual();
        copia.idEstado = EstadoEvento::Pendiente;
        copia.idUsuario = ContextoDeTrabajo::Actual().usuario.idUsuario;
        // For 'A' nothing in the panel is kept: the copy is replaced by a blank event, so fields
        // not set here have the defaults of DatosEvento.
        if (m_modo == QLatin1String("A")) {
            copia = DatosEvento();
            copia.fecha = Reloj::Hoy();
            copia.hora = HoraActual();
            copia.idUsuario = ContextoDeTrabajo::Actual().usuario.idUsuario;
        }
        PDetalles->CargarEvento(copia);
        // The event read for a copy is not the one being saved, so it must not remain as the
        // original.
        m_original = DatosEvento();
    }
    PDetalles->BloquearAsignado(!AsignadoLibre());
    if (m_modo == QLatin1String("D"))
        ModoDetalle();
    if (m_modo == QLatin1String("X"))
        MostrarDerivacion();
    // Read-only mode: the editor shows, and nothing can be saved from it.
    const bool escribe = DerechosAgenda::PuedeEscribir(ContextoDeTrabajo::Actual());
    AAceptar->setEnabled(escribe);
    ADelegar->setEnabled(escribe);
}

void TFEventoAgendaABM::SetFecha(const QDate &fecha)
{
    PDetalles->SetFecha(fecha);
}

void TFEventoAgendaABM::ModoDetalle()
{
    PDetalles->SetSoloLectura(true);
    MostrarSoloLectura(true);
}

// Turns the editor into a delegation form: fields locked, the "Derivar" page in front and the
// normal accept hidden, which leaves ADelegar as the one way to save.
void TFEventoAgendaABM::MostrarDerivacion()
{
    // The event's own fields are not written while delegating.
    PDetalles->SetSoloLectura(true);
    DTPFechaDerivacion->setDate(Reloj::Hoy());
    // indexOf is -1 while the page is not in the tabs; the test keeps a second call from adding it
    // again.
    if (PCEvento->indexOf(TSDerivar) < 0)
        PCEvento->addTab(TSDerivar, QStringLiteral("Derivar"));
    PCEvento->setCurrentWidget(TSDerivar);
    AAceptar->setVisible(false);
    if (TB_Aceptar)
        TB_Aceptar->setVisible(false);
    // The users chosen are saved by "Delegar tarea": leaving without it asks.
    SetAccionGuardar(ADelegar);
}

// ------------------------------------------------------------------ saving

void TFEventoAgendaABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Hiding or disabling the button does not stop a direct call of this slot, so the modes that
    // must not write an event are refused here too.
    if (m_modo == QLatin1String("D") || m_modo == QLatin1String("X") || !AAceptar->isEnabled())
        return;
    if (MostrarValidacion(PDetalles->Validar()))
        return;
    const DatosEvento e = PDetalles->Datos();
    const bool nuevo = m_modo == QLatin1String("A") || m_modo == QLatin1String("C");
    // The writer receives the event and the new flag as arguments and passes m_original only for
    // an existing row; a new one has no earlier state, hence nullptr. A false result means not
    // saved, and the editor stays open with everything typed.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("el evento no se guardó"),
                         .yaRegistrado = QStringLiteral("El evento ya había quedado registrado"),
                         .otroFallo = MostrarErrorDeAgenda,
                         .registroGuardado = !nuevo},
                        [&](const DatosEvento &evento, bool esNuevo, GrabacionUnica &grabacion) {
                            m_idGuardado = GuardarEvento(ConexionDatos(), ContextoDeTrabajo::Actual(), evento,
                                                         esNuevo ? nullptr : &m_original, grabacion);
                        },
                        e, nuevo))
        return;
    accept();
}

// ---------------------------------------------------------------- delegation

bool TFEventoAgendaABM::UsuarioYaAgregado(int idUsuario) const
{
    return m_elegidos.contains(idUsuario);
}

// Adds the id and its row in step and marks the window as edited. A user already chosen is
// skipped, so pressing ">" twice gives one delegation and no second mark.
void TFEventoAgendaABM::AgregarUsuarioDerivacion(int idUsuario, const QString &nombre)
{
    if (UsuarioYaAgregado(idUsuario))
        return;
    m_elegidos << idUsuario;
    auto *item = new QListWidgetItem(nombre, LBDerivarA);
    item->setData(Qt::UserRole, idUsuario);
    MarcarEdicion();
}

void TFEventoAgendaABM::Button1Click()
{
    const QListWidgetItem *item = LBUsuarios->currentItem();
    // In a list widget the current item can exist without being selected, so both are checked
    // before anything is added.
    if (!item || !item->isSelected())
        return;
    AgregarUsuarioDerivacion(item->data(Qt::UserRole).toInt(), item->text());
}

void TFEventoAgendaABM::Button2Click()
{
    // Clearing first makes the result follow the list's order: with 7 already chosen and a list of
    // 3, 5, 7, the outcome is 3, 5, 7 and not 7, 3, 5.
    Button4Click();
    for (int i = 0; i < LBUsuarios->count(); ++i)
        AgregarUsuarioDerivacion(LBUsuarios->item(i)->data(Qt::UserRole).toInt(), LBUsuarios->item(i)->text());
}

void TFEventoAgendaABM::Button4Click()
{
    // Marked only when there was something to remove; clearing an empty choice is no edit.
    if (!m_elegidos.isEmpty())
        MarcarEdicion();
    m_elegidos.clear();
    LBDerivarA->clear();
}

void TFEventoAgendaABM::ADelegarExecute()
{
    // The action exists in every mode, but only 'X' has an event to delegate and a page on which
    // to choose users.
    if (m_modo != QLatin1String("X") || !ADelegar->isEnabled())
        return;
    if (MostrarValidacion(ValidarDerivacion(PDetalles->EDescripcion->text(), m_elegidos)))
        return;
    if (!Preguntar(QStringLiteral("¿Confirma derivar la tarea a los usuarios seleccionados?")))
        return;
    const QDate fecha = DTPFechaDerivacion->date();
    const bool recibirRespuesta = CBRecibirRespuesta->isChecked();
    // Date, answer flag and users go in as arguments next to the event's id, and the success text
    // is given here, so nothing more is shown before closing.
    if (!GrabarConClave(m_grabacionDerivacion,
                        {.queNoSeHizo = QStringLiteral("la tarea no se derivó"),
                         .yaRegistrado = QStringLiteral("La derivación ya había quedado registrada"),
                         .hecho = QStringLiteral("La tarea fue derivada correctamente."),
                         .otroFallo = MostrarErrorDeAgenda},
                        [&](int idEvento, const QDate &f, bool respuesta, const auto &usuarios,
                            GrabacionUnica &grabacion) {
                            DerivarEvento(ConexionDatos(), ContextoDeTrabajo::Actual(), idEvento, f, respuesta,
                                          usuarios, grabacion);
                        },
                        m_idEvento, fecha, recibirRespuesta, m_elegidos))
        return;
    // Delegating stores no new key here; IdGuardado() reports the event that was delegated.
    m_idGuardado = m_idEvento;
    accept();
}
