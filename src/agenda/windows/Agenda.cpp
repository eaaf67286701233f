/*
 * Shows the agenda as a list: the controls on the left choose date, user and view, and the grid on
 * the right shows the matching events. AProcesarExecute is the centre of it: it reads those
 * controls and m_vista, reopens qEventos and picks the page to show, and date, user, view and edit
 * actions end there. The calendar, the month combo and the year box show the same date, and
 * IrAFecha keeps them in step while m_cambiando stops their change signals from starting further
 * queries. Changes to events go through the editor or engine functions, followed by a fresh read.
 */
#include "agenda/windows/Agenda.h"
#include "FrameWork/windows/BarraBotones.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "agenda/windows/ApoyoAgenda.h"
#include "agenda/windows/EventoABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The position is the view number used throughout the window: 0 day, 1 month, 2 overdue, 3
// upcoming. The combo is filled in this order and its index becomes m_vista.
const char *const kTitulosVista[4] = {"Ver eventos del día", "Ver eventos del mes", "Ver eventos vencidos",
                                      "Ver eventos a vencer"};
}

TFAgenda::TFAgenda(QWidget *parent) : TFFormBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAgenda"));
    setWindowTitle(QStringLiteral("Agenda de Eventos"));
    Panel3->setText(QStringLiteral("Agenda de Eventos"));
    auto *l = new QHBoxLayout(AreaCliente());

    // ---- left: calendar, month and year, user, options
    auto *izquierda = new QVBoxLayout;
    Calendario = new QCalendarWidget(AreaCliente());
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario->setFirstDayOfWeek(Qt::Sunday);
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Without the navigation bar, month and year are chosen in CBMes and SEAnio, which IrAFecha
    // keeps equal to the calendar's page.
    Calendario->setNavigationBarVisible(false);
    Calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    auto *mesAnio = new QHBoxLayout;
    CrearSelectorMesAnio(AreaCliente(), CBMes, SEAnio);
    mesAnio->addWidget(CBMes, 1);
    mesAnio->addWidget(SEAnio);
    auto *bHoy = new QPushButton(QStringLiteral("Ir a hoy"), AreaCliente());
    AIrAHoy = new QAction(QStringLiteral("Ir a hoy"), this);
    // The button only triggers the action, so the work hangs on the action alone; the buttons of
    // the options panel do the same.
    connect(bHoy, &QPushButton::clicked, AIrAHoy, &QAction::trigger);
    LFecha = new QLabel(AreaCliente());
    LFecha->setObjectName(QStringLiteral("LFecha"));
    LFecha->setAlignment(Qt::AlignCenter);
    QFont grande = LFecha->font();
    grande.setPointSize(grande.pointSize() + 8);
    grande.setBold(true);
    LFecha->setFont(grande);
    PDia = new QFrame(AreaCliente());
    PDia->setObjectName(QStringLiteral("PDia"));
    auto *lDia = new QVBoxLayout(PDia);
    lDia->setContentsMargins(0, 0, 0, 0);
    lDia->addWidget(LFecha);
    CBUsuarios = new QComboBox(AreaCliente());
    CBUsuarios->setObjectName(QStringLiteral("CBUsuarios"));
    izquierda->addLayout(mesAnio);
    izquierda->addWidget(Calendario);
    izquierda->addWidget(bHoy);
    izquierda->addWidget(PDia);
    izquierda->addWidget(new QLabel(QStringLiteral("Usuario:"), AreaCliente()));
    izquierda->addWidget(CBUsuarios);

    POpciones = new QFrame(AreaCliente());
    POpciones->setObjectName(QStringLiteral("POpciones"));
    POpciones->setFrameShape(QFrame::StyledPanel);
    auto *lOp = new QVBoxLayout(POpciones);
    lOp->addWidget(new QLabel(QStringLiteral("<b>Opciones</b>"), POpciones));
    lOp->addWidget(new QLabel(QStringLiteral("Eventos:"), POpciones));
    CBVista = new QComboBox(POpciones);
    CBVista->setObjectName(QStringLiteral("CBVista"));
    for (const char *t : kTitulosVista)
        CBVista->addItem(QString::fromUtf8(t));
    lOp->addWidget(CBVista);
    auto *lBotones = new QHBoxLayout;
    AAceptarOpciones = new QAction(QStringLiteral("Aceptar"), this);
    ACancelarOpciones = new QAction(QStringLiteral("Cancelar"), this);
    auto *bAceptar = new QPushButton(QStringLiteral("Aceptar"), POpciones);
    auto *bCancelar = new QPushButton(QStringLiteral("Cancelar"), POpciones);
    connect(bAceptar, &QPushButton::clicked, AAceptarOpciones, &QAction::trigger);
    connect(bCancelar, &QPushButton::clicked, ACancelarOpciones, &QAction::trigger);
    lBotones->addWidget(bAceptar);
    lBotones->addWidget(bCancelar);
    lOp->addLayout(lBotones);
    POpciones->hide();
    izquierda->addWidget(POpciones);
    izquierda->addStretch();
    l->addLayout(izquierda);

    // ---- right: heading, toolbar, list
    auto *derecha = new QVBoxLayout;
    LTitulo = new QLabel(AreaCliente());
    LTitulo->setObjectName(QStringLiteral("LTitulo"));
    // Needed for the heading colour: AplicarVista changes the Window role of the palette, which a
    // label does not paint unless it fills its background.
    LTitulo->setAutoFillBackground(true);
    LTitulo->setMargin(6);
    QFont titulo = LTitulo->font();
    titulo.setPointSize(titulo.pointSize() + 4);
    titulo.setBold(true);
    LTitulo->setFont(titulo);
    auto *barra = new TBarraBotones(AreaCliente());
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AAgregar = barra->addAction(QStringLiteral("Agregar"));
    AModificar = barra->addAction(QStringLiteral("Modificar"));
    AEliminar = barra->addAction(QStringLiteral("Eliminar"));
    barra->addSeparator();
    AOpciones = barra->addAction(QStringLiteral("Opciones"));
    AProcesar = new QAction(QStringLiteral("Actualizar"), this);
    AProcesar->setShortcut(QKeySequence(Qt::Key_F5));
    // Only while the focus is in this window: another list open beside it has its own F5.
    AProcesar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The refresh action sits on no toolbar or menu, so adding it to the window is what makes its
    // shortcut work.
    addAction(AProcesar);
    AFinalizar = new QAction(QStringLiteral("Finalizar evento"), this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(AFinalizar);
    // Two pages, the message and the grid; AProcesarExecute decides which one is seen after each
    // read.
    PContenedor = new QStackedWidget(AreaCliente());
    LSinRegistros = new QLabel(QStringLiteral("No se encontraron registros"), PContenedor);
    LSinRegistros->setAlignment(Qt::AlignCenter);
    DBSGEventos = new TDBSortGrid(PContenedor);
    DBSGEventos->setObjectName(QStringLiteral("DBSGEventos"));
    DBSGEventos->SetDataset(&qEventos);
    DBSGEventos->setContextMenuPolicy(Qt::CustomContextMenu);
    PContenedor->addWidget(LSinRegistros);
    PContenedor->addWidget(DBSGEventos);
    derecha->addWidget(LTitulo);
    derecha->addWidget(barra);
    derecha->addWidget(PContenedor, 1);
    l->addLayout(derecha, 1);

    // Joins six columns of the row into one text for the property column. An empty result becomes
    // a null value rather than an empty string.
    qEventos.AgregarCampoCalculado(QStringLiteral("inmueble"), [](const Dataset &q) -> QVariant {
        const QString t = TextoInmuebleDeFila(q.Valor("codigoInm"), q.Valor("tipoInm"), q.Valor("direccionInm"),
                                              q.Valor("numeroInm"), q.Valor("pisoInm"), q.Valor("dptoInm"));
        return t.isEmpty() ? QVariant() : QVariant(t);
    });
    DBSGEventos->Modelo()->DefinirColumnas({
        Columna("DescEstado", "Estado", FormatoColumna::Texto, 110),
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
        Columna("hora", "Hora", FormatoColumna::Texto, 60),
        Columna("descripcion", "Evento", FormatoColumna::Texto, 280),
        Columna("Usuario", "Usuario", FormatoColumna::Texto, 140),
        Columna("Persona", "Persona relacionada", FormatoColumna::Texto, 180),
        Columna("inmueble", "Inmueble relacionado", FormatoColumna::Texto, 260),
    });
    // Runs for each painted cell and gives an icon to the state column only.
    DBSGEventos->SetPintorCelda([this](const QModelIndex &i, EstiloCelda &estilo) {
        if (DBSGEventos->Modelo()->CampoDeColumna(i.column()) != QLatin1String("DescEstado"))
            return;
        // A row index outside the dataset is left as it is, so no value is read for a row that
        // does not exist.
        if (i.row() < 0 || i.row() >= qEventos.CantidadFilas())
            return;
        const int estado = LeerEntero(qEventos.Valor(i.row(), QStringLiteral("idEstado")), 0);
        // The list agenda knows no delegated state: it gets the icon of any other.
        estilo.icono = estado == EstadoEvento::Derivada ? IconoDeEstado(IconoEstadoAgenda::Otro)
                                                        : IconoDeEvento(estado, QString());
    });

    // The connections come after the controls are filled, so the signals that filling emits reach
    // no slot and the constructor runs no query.
    connect(AAgregar, &QAction::triggered, this, &TFAgenda::AAgregarExecute);
    connect(AModificar, &QAction::triggered, this, &TFAgenda::AModificarExecute);
    connect(AEliminar, &QAction::triggered, this, &TFAgenda::AEliminarExecute);
    connect(AFinalizar, &QAction::triggered, this, &TFAgenda::AFinalizarExecute);
    connect(AIrAHoy, &QAction::triggered, this, &TFAgenda::AIrAHoyExecute);
    connect(AOpciones, &QAction::triggered, this, &TFAgenda::AOpcionesExecute);
    connect(AAceptarOpciones, &QAction::triggered, this, &TFAgenda::AAceptarOpcinesExecute);
    connect(ACancelarOpciones, &QAction::triggered, this, &TFAgenda::ACancelarOpcionesExecute);
    connect(AProcesar, &QAction::triggered, this, &TFAgenda::AProcesarExecute);
    // A double click calls the slot directly, not through the action, so a disabled AModificar
    // does not stop it by itself; the slot checks that state.
    connect(DBSGEventos, &QAbstractItemView::doubleClicked, this, &TFAgenda::AModificarExecute);
    connect(DBSGEventos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The state of "Finalizar evento" is worked out for the current row just before the menu
        // opens. The point arrives in viewport coordinates, as for any scroll area, so it is
        // mapped from the viewport and not from the grid.
        PopupMenu1Popup();
        PopupMenu1->popup(DBSGEventos->viewport()->mapToGlobal(p));
    });
    connect(Calendario, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_cambiando)
            IrAFecha(Calendario->selectedDate());
    });
    connect(CBMes, &QComboBox::currentIndexChanged, this, &TFAgenda::ACambioFechaExecute);
    connect(SEAnio, &QSpinBox::valueChanged, this, &TFAgenda::ACambioFechaExecute);
    // The activated signal comes only from a choice by the user, so filling the combo in
    // cargarUsuarios does not start a query.
    connect(CBUsuarios, &QComboBox::activated, this, &TFAgenda::AProcesarExecute);

    // Only stored here, limited to the four views; FormCreate applies it.
    m_vista = qBound(0, ModoAgenda, 3);
}

Conexion &TFAgenda::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFAgenda::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    // With the guard raised, IrAFecha sets the controls without querying. The first read waits
    // until the view and the users are in place, so opening the window reads the events once, at
    // the end.
    m_cambiando = true;
    IrAFecha(Reloj::Hoy());
    m_cambiando = false;
    AplicarVista(m_vista);
    // A failure to read the users is reported but does not stop the opening: the event list is
    // still read with whatever the combo holds.
    try {
        cargarUsuarios();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los usuarios"), e);
    }
    AProcesarExecute();
}

void TFAgenda::cargarUsuarios()
{
    CargarUsuariosAgenda(CBUsuarios, ConexionDatos());
}

int TFAgenda::UsuarioElegido() const
{
    // An empty combo gives -1, so the query can still be built when the users could not be loaded.
    return CBUsuarios->count() ? CBUsuarios->currentData().toInt() : -1;
}

QDate TFAgenda::FechaSeleccionada() const
{
    return Calendario->selectedDate();
}

void TFAgenda::IrAFecha(const QDate &fecha)
{
    // The previous state is kept and put back instead of being set to false. Called from
    // FormCreate it stays true and no query runs; called from a click it returns to false and the
    // list is read once.
    const bool cambiando = m_cambiando;
    m_cambiando = true;
    {
        // Month and year change one after the other. Going from December 2023 to January 2024, the
        // controls pass through January 2023, and without the blockers that passing state would be
        // announced as a choice.
        const QSignalBlocker b1(CBMes), b2(SEAnio), b3(Calendario);
        Calendario->setSelectedDate(fecha);
        Calendario->setCurrentPage(fecha.year(), fecha.month());
        // The combo counts from 0 and QDate from 1, so March, month 3, is index 2;
        // ACambioFechaExecute and AProcesarExecute add the 1 back.
        CBMes->setCurrentIndex(fecha.month() - 1);
        SEAnio->setValue(fecha.year());
    }
    LFecha->setText(FormatearFecha(fecha));
    m_cambiando = cambiando;
    if (!m_cambiando)
        AProcesarExecute();
}

void TFAgenda::ACambioFechaExecute()
{
    if (m_cambiando)
        return;
    // Carries the selected date over to the chosen month and year. IrAFecha then updates the
    // calendar and reads the list, so nothing more is needed here.
    IrAFecha(FechaEnMes(Calendario->selectedDate(), CBMes->currentIndex() + 1, SEAnio->value()));
}

void TFAgenda::AIrAHoyExecute()
{
    IrAFecha(Reloj::Hoy());
}

void TFAgenda::AplicarVista(int opcion)
{
    // Any number is brought into 0 to 3, so the -1 of a combo without selection becomes the day
    // view.
    m_vista = qBound(0, opcion, 3);
    {
        const QSignalBlocker b(CBVista);
        CBVista->setCurrentIndex(m_vista);
    }
    QString titulo;
    // The day and month views keep this white; only the overdue and upcoming ones replace it.
    QColor color = Qt::white;
    switch (m_vista) {
    case 0:
        titulo = QStringLiteral("EVENTOS DEL DÍA");
        break;
    case 1:
        titulo = QStringLiteral("EVENTOS DEL MES");
        break;
    case 2:
        titulo = QStringLiteral("EVENTOS VENCIDOS AL ") + FormatearFecha(Reloj::Hoy());
        color = ColorVencido;
        break;
    default:
        titulo = QStringLiteral("EVENTOS PROXIMOS A VENCER");
        color = ColorVerdeDinero;
        break;
    }
    LTitulo->setText(titulo);
    QPalette p = LTitulo->palette();
    p.setColor(QPalette::Window, color);
    LTitulo->setPalette(p);
    // In the day view all rows share one date, shown in this panel, so the date column is hidden
    // and the default order is by hour. The other views hide the panel, show the column and order
    // by date.
    PDia->setVisible(m_vista == 0);
    DBSGEventos->Modelo()->SetVisible(QStringLiteral("fecha"), m_vista != 0);
    DBSGEventos->SetdefaultOrder(m_vista == 0 ? QStringLiteral("hora") : QStringLiteral("fecha"));
}

void TFAgenda::AOpcionesExecute()
{
    POpciones->setVisible(true);
}

void TFAgenda::AAceptarOpcinesExecute()
{
    POpciones->hide();
    // The view goes first because the query reads m_vista and not the combo; choosing an entry in
    // the combo has no effect until it is accepted.
    AplicarVista(CBVista->currentIndex());
    AProcesarExecute();
}

void TFAgenda::ACancelarOpcionesExecute()
{
    POpciones->hide();
}

void TFAgenda::AProcesarExecute()
{
    const QDate fecha = FechaSeleccionada();
    try {
        // Every criterion is passed whatever the view, and ConsultaListaAgenda builds the query
        // for that view from them. Today's date is read again on each refresh.
        AbrirConsultaAgenda(qEventos, ConexionDatos(),
                            ConsultaListaAgenda(m_vista, fecha, UsuarioElegido(), CBMes->currentIndex() + 1,
                                                SEAnio->value(), Reloj::Hoy(), ContextoDeTrabajo::Actual().idEmpresa));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los eventos"), e);
    }
    // After a failed read the choice still rests on the actual state of qEventos: a closed or
    // empty dataset shows the message. The casts give both branches one type, which the
    // conditional operator needs.
    PContenedor->setCurrentWidget(qEventos.Abierto() && !qEventos.Vacio() ? static_cast<QWidget *>(DBSGEventos)
                                                                          : static_cast<QWidget *>(LSinRegistros));
    AplicarModoSoloLectura();
}

void TFAgenda::AplicarModoSoloLectura()
{
    // Rights are asked for again on each refresh. AFinalizar is not handled here because
    // PopupMenu1Popup sets it for the current row.
    const bool escribe = DerechosAgenda::PuedeEscribir(ContextoDeTrabajo::Actual());
    AAgregar->setEnabled(escribe);
    AModificar->setEnabled(escribe);
    AEliminar->setEnabled(escribe);
}

bool TFAgenda::editar(const QString &modo)
{
    TFEventoABM editor(this);
    editor.SetConexion(m_conexion);
    // Mode "A" adds and has no event yet, so it passes -1; otherwise the id comes from the current
    // row, which requires qEventos to be open and not empty, as AModificarExecute checks first.
    const int id = modo == QLatin1String("A") ? -1 : LeerEntero(qEventos.Valor("idEvento"), 0);
    editor.Inicializar(modo, id);
    // Blocks until the editor closes. Only an accepted edit is announced, and the result tells the
    // caller whether there is something to reload.
    const bool ok = Modal::Ejecutar(editor) == QDialog::Accepted;
    if (ok)
        AvisarCambioDeAgenda();
    return ok;
}

void TFAgenda::AAgregarExecute()
{
    // The slot is public and can be called without the action, so the read-only state is checked
    // here too.
    if (!AAgregar->isEnabled())
        return;
    editar(QStringLiteral("A"));
    AProcesarExecute();
}

void TFAgenda::AModificarExecute()
{
    if (!AModificar->isEnabled() || !qEventos.Abierto() || qEventos.Vacio())
        return;
    // Created before the edit and alive until the slot ends, so it spans the reload that reopens
    // qEventos.
    PosicionGuardada posicion(qEventos);
    if (editar(QStringLiteral("M")))
        AProcesarExecute();
}

void TFAgenda::AEliminarExecute()
{
    if (AEliminar->isEnabled() && qEventos.Abierto() && !qEventos.Vacio()) {
        // The id is taken before the question is shown, so the event deleted is the one that was
        // selected when it was asked.
        const int id = LeerEntero(qEventos.Valor("idEvento"), 0);
        if (Preguntar(QStringLiteral("¿ Realmente desea ELIMINAR el evento seleccionado ?")))
            EliminarEventoConfirmado(ConexionDatos(), id);
    }
    // Outside the condition on purpose of the flow: the list is read again even when the answer is
    // no or nothing was selected.
    AProcesarExecute();
}

void TFAgenda::PopupMenu1Popup()
{
    // Finishing needs a current row, the pending state and the right to write. An unreadable state
    // counts as 0.
    AFinalizar->setEnabled(qEventos.Abierto() && !qEventos.Vacio()
                           && LeerEntero(qEventos.Valor("idEstado"), 0) == EstadoEvento::Pendiente
                           && DerechosAgenda::PuedeEscribir(ContextoDeTrabajo::Actual()));
}

void TFAgenda::AFinalizarExecute()
{
    // Repeats the check at the moment of execution, since the slot can be reached without opening
    // the menu.
    PopupMenu1Popup();
    if (!AFinalizar->isEnabled())
        return;
    try {
        FinalizarEvento(ConexionDatos(), ContextoDeTrabajo::Actual(), LeerEntero(qEventos.Valor("idEvento"), 0));
    } catch (const std::exception &e) {
        // On failure the slot ends here, so neither the change notice nor the success message is
        // given and the list stays as it was.
        MostrarErrorDeAgenda(e);
        return;
    }
    AvisarCambioDeAgenda();
    MostrarInformacion(QStringLiteral("Se finalizó el evento correctamente."));
    AProcesarExecute();
}
