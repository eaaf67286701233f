/*
 * Builds the agenda window, with a month grid and two delegation counters on the left and up to
 * five tabbed lists on the right, and routes user actions to editors and agenda functions. The
 * constructor creates widgets, binds grids to the form's datasets and connects signals;
 * ConfigurarAgenda then applies the user's settings and triggers the first load through IrAFecha.
 * Data flows from a query or loader into a dataset, and from there into its grid, its
 * empty-message page and the enabled state of the actions. The selected date m_fecha drives the
 * day and week lists, while m_cambiando suppresses refreshes during setup. ActualizarVistaDiaria
 * is the broadest refresh, since it also reloads the delegation lists, rebuilds the month grid and
 * announces the change.
 */
#include "agenda/windows/AgendaComercial.h"
#include "FrameWork/windows/BarraBotones.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ControlSkin.h"
#include "agenda/engine/DerivacionesAgenda.h"
#include "agenda/windows/ApoyoAgenda.h"
#include "agenda/windows/DevolverTarea.h"
#include "agenda/windows/EventoAgendaABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Sunday comes first, so index 0 is also column 0 of the month grid. The text holds a non-ASCII
// letter, which is why ArmarCalendario converts it with fromUtf8 rather than fromLatin1.
const char *const kDiasCortos[7] = {"dom.", "lun.", "mar.", "mié.", "jue.", "vie.", "sab."};

// Creates a two-page stack whose page 0 is a centred message and page 1 the grid. The new grid is
// handed back through the reference parameter, and the label through etiqueta when the caller
// needs to change its text later. Both widgets belong to the stack through Qt parenting, while the
// dataset is merely pointed to and has to outlive the grid's use of it.
QStackedWidget *listaConVacio(QWidget *padre, const QString &vacio, TDBSortGrid *&grilla, Dataset *datos,
                              const QString &nombre, QLabel **etiqueta = nullptr)
{
    auto *pila = new QStackedWidget(padre);
    auto *l = new QLabel(vacio, pila);
    l->setAlignment(Qt::AlignCenter);
    grilla = new TDBSortGrid(pila);
    grilla->setObjectName(nombre);
    grilla->SetDataset(datos);
    grilla->setContextMenuPolicy(Qt::CustomContextMenu);
    // The order of these two calls fixes the page numbers that mostrarLista relies on: swapping
    // them would show the message when there are rows and the grid when there are none.
    pila->addWidget(l);
    pila->addWidget(grilla);
    if (etiqueta)
        *etiqueta = l;
    return pila;
}

// Picks the page from the dataset's state: a closed dataset, for example after a query that could
// not be opened, is treated like an empty one and shows the message. It has to run after each
// load, because nothing here ties the stack to the dataset.
void mostrarLista(QStackedWidget *pila, const Dataset &q)
{
    pila->setCurrentIndex(q.Abierto() && !q.Vacio() ? 1 : 0);
}

QToolBar *barraAgenda(QWidget *padre, const QList<QAction *> &acciones)
{
    auto *b = new TBarraBotones(padre);
    // The actions placed on these bars are created with a text and no icon, so the buttons are set
    // to show text.
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : acciones)
        b->addAction(a);
    return b;
}

// The icon of the "Estado" column of an event list.
void pintarEstadoEvento(TDBSortGrid *grilla, const Dataset &q, const QModelIndex &i, EstiloCelda &estilo)
{
    // The model row is used directly as the dataset row, so a row outside the current data is
    // rejected before any value is read, such as one painted while the list is being reloaded.
    if (i.row() < 0 || i.row() >= q.CantidadFilas())
        return;
    // The column is recognised by its field name and not by its position, so the columns in
    // columnasEventos can be reordered without touching the painter.
    if (grilla->Modelo()->CampoDeColumna(i.column()) != QLatin1String("DescEstado"))
        return;
    // The icon is chosen from the numeric state together with its description, so a query shown
    // with this painter has to supply idEstado even though no column displays it.
    estilo.icono = IconoDeEvento(LeerEntero(q.Valor(i.row(), QStringLiteral("idEstado")), 0),
                                 LeerTexto(q.Valor(i.row(), QStringLiteral("DescEstado"))));
}

// Builds the column set shared by three event lists. With (false, false) the day list gets state,
// time, event, user and related person; (true, false) adds the date for overdue events; (true,
// true) adds date and days but drops the related person. The field names must match those returned
// by the queries, because painters and columns look values up by name.
QList<ColumnaModelo> columnasEventos(bool conFecha, bool conDias)
{
    QList<ColumnaModelo> c{Columna("DescEstado", "Estado", FormatoColumna::Texto, 110)};
    if (conFecha)
        c << Columna("fecha", "Fecha", FormatoColumna::Fecha, 90);
    if (conDias)
        c << Columna("Dias", "Días", FormatoColumna::Entero, 50);
    c << Columna("hora", "Hora", FormatoColumna::Texto, 60) << Columna("descripcion", "Evento", FormatoColumna::Texto, 280)
      << Columna("Usuario", "Usuario", FormatoColumna::Texto, 140);
    if (!conDias)
        c << Columna("Persona", "Persona relacionada", FormatoColumna::Texto, 180);
    return c;
}

} // namespace

// Builds the complete window once, including the delegation tabs that ConfigurarAgenda may later
// remove. No data is read here. Signals are connected near the end, after the tabs have been added
// and the checkboxes given their starting values, so that construction does not set off refreshes
// through them.
TFAgendaComercial::TFAgendaComercial(QWidget *parent) : TFFormBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAgendaComercial"));
    setWindowTitle(QStringLiteral("Agenda de eventos"));
    Panel3->setText(QStringLiteral("Agenda de eventos"));
    auto *principal = new QHBoxLayout(AreaCliente());
    // Creates an action owned by the window and gives it an object name. The connection to its
    // handler is made separately, in the table further down, so a new action needs an entry there
    // as well.
    auto accion = [this](const QString &texto, const char *nombre) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nombre));
        return a;
    };

    // ---------------------------------------------------------- month grid
    auto *izquierda = new QVBoxLayout;
    auto *mesAnio = new QHBoxLayout;
    CrearSelectorMesAnio(AreaCliente(), CBMes, SEAnio);
    AirAhoy = accion(QStringLiteral("Ir a hoy"), "AirAhoy");
    auto *bHoy = new QPushButton(QStringLiteral("Ir a hoy"), AreaCliente());
    // The button goes through the action instead of calling the handler, so both share one path
    // and disabling the action also stops the button from having an effect.
    connect(bHoy, &QPushButton::clicked, AirAhoy, &QAction::trigger);
    mesAnio->addWidget(CBMes, 1);
    mesAnio->addWidget(SEAnio);
    mesAnio->addWidget(bHoy);
    LFecha = new QLabel(AreaCliente());
    LFecha->setObjectName(QStringLiteral("LFecha"));
    LFecha->setAlignment(Qt::AlignCenter);
    QFont grande = LFecha->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    LFecha->setFont(grande);
    // Seven rows by seven columns: row 0 carries the day names, because the table's own headers
    // are hidden, and rows 1 to 6 carry six weeks. A month can touch six calendar weeks, for
    // example one of 31 days that begins on a Saturday in this Sunday-first layout.
    SG_Calendario = new QTableWidget(7, 7, AreaCliente());
    SG_Calendario->setObjectName(QStringLiteral("SG_Calendario"));
    SG_Calendario->horizontalHeader()->hide();
    SG_Calendario->verticalHeader()->hide();
    SG_Calendario->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SG_Calendario->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Qt's own selection is switched off because the chosen day is painted by pintarCalendario
    // from m_fecha. A visible table selection could disagree with that date.
    SG_Calendario->setSelectionMode(QAbstractItemView::NoSelection);
    SG_Calendario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG_Calendario->setFocusPolicy(Qt::NoFocus);
    SG_Calendario->setMinimumSize(330, 250);
    // Makes a coloured legend label. The background fill has to be switched on, since a QLabel
    // does not otherwise paint its palette's Window colour by itself. The colours are the same
    // constants that pintarCalendario uses, which keeps legend and grid in step.
    auto leyenda = [this](const QString &texto, const QColor &color) {
        auto *l = new QLabel(texto, AreaCliente());
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, color);
        l->setPalette(p);
        l->setMargin(3);
        return l;
    };
    auto *lLeyenda = new QHBoxLayout;
    lLeyenda->addWidget(leyenda(QStringLiteral("Eventos pendientes"), ColorVerdeDinero));
    lLeyenda->addWidget(leyenda(QStringLiteral("Eventos vencidos"), ColorVencido));
    // The counters are push buttons so that they can be clicked to open the matching tab. Their
    // number and colours are set later by actualizarContador.
    auto contador = [this](const char *nombre) {
        auto *b = new QPushButton(QStringLiteral("0"), AreaCliente());
        b->setObjectName(QString::fromLatin1(nombre));
        b->setMinimumWidth(60);
        QFont f = b->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 4);
        b->setFont(f);
        return b;
    };
    LbCantTareasDerivadas = contador("LbCantTareasDerivadas");
    LbCantTareasQueMeDerivaron = contador("LbCantTareasQueMeDerivaron");
    LTareasDerivadas = new QLabel(QStringLiteral("Tareas derivadas"), AreaCliente());
    LTareasQueMeDerivaron = new QLabel(QStringLiteral("Tareas que te derivaron"), AreaCliente());
    auto *lContadores = new QGridLayout;
    lContadores->addWidget(LbCantTareasDerivadas, 0, 0);
    lContadores->addWidget(LTareasDerivadas, 0, 1);
    lContadores->addWidget(LbCantTareasQueMeDerivaron, 1, 0);
    lContadores->addWidget(LTareasQueMeDerivaron, 1, 1);
    izquierda->addLayout(mesAnio);
    izquierda->addWidget(LFecha);
    izquierda->addWidget(SG_Calendario);
    izquierda->addLayout(lLeyenda);
    izquierda->addLayout(lContadores);
    izquierda->addStretch();
    principal->addLayout(izquierda);

    // --------------------------------------------------------------- views
    PCVistas = new QTabWidget(AreaCliente());
    PCVistas->setObjectName(QStringLiteral("PCVistas"));
    principal->addWidget(PCVistas, 1);
    AActualizar = accion(QStringLiteral("Actualizar"), "AActualizar");
    AActualizar->setShortcut(QKeySequence(Qt::Key_F5));
    // Only while the focus is in this window: another list open beside it has its own F5.
    AActualizar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut context is judged from the widgets an action has been added to. The toolbars
    // alone would not cover the grids, so the action is added to the window itself, which makes F5
    // work from any child of it.
    addAction(AActualizar);

    // The day and the overdue events.
    TS_VistaDiaria = new QWidget(PCVistas);
    {
        auto *l = new QVBoxLayout(TS_VistaDiaria);
        AAgregarEventoVistaDiaria = accion(QStringLiteral("Agregar"), "AAgregarEventoVistaDiaria");
        AModificarEventoVistaDiaria = accion(QStringLiteral("Modificar"), "AModificarEventoVistaDiaria");
        AEliminarEventoVistaDiaria = accion(QStringLiteral("Eliminar"), "AEliminarEventoVistaDiaria");
        AVerDetallesEventos = accion(QStringLiteral("Ver detalles"), "AVerDetallesEventos");
        ADerivarTareaAD = accion(QStringLiteral("Derivar tarea"), "ADerivarTareaAD");
        AFinalizarEvento = accion(QStringLiteral("Finalizar evento"), "AFinalizarEvento");
        // AActualizar is the one action shared by the five page toolbars. The others belong to a
        // single page, so each can be enabled according to the list it works on.
        auto *barra = barraAgenda(TS_VistaDiaria, {AAgregarEventoVistaDiaria, AModificarEventoVistaDiaria,
                                                    AEliminarEventoVistaDiaria, AVerDetallesEventos,
                                                    ADerivarTareaAD, AFinalizarEvento, AActualizar});
        CBSoloPendientesDia = new QCheckBox(QStringLiteral("Mostrar solo eventos pendientes"), TS_VistaDiaria);
        CBSoloPendientesDia->setChecked(true);
        l->addWidget(barra);
        l->addWidget(CBSoloPendientesDia);
        // The message label is kept in LSinEventosDia because its text contains the selected date
        // and is rewritten at each daily refresh.
        PDia = listaConVacio(TS_VistaDiaria, QString(), DBSGEventosDia, &qEventos, QStringLiteral("DBSGEventosDia"),
                             &LSinEventosDia);
        l->addWidget(PDia, 3);
        LVencidos = new QLabel(TS_VistaDiaria);
        LVencidos->setObjectName(QStringLiteral("LVencidos"));
        QFont f = LVencidos->font();
        f.setBold(true);
        LVencidos->setFont(f);
        AModificarEventoVencido = accion(QStringLiteral("Modificar"), "AModificarEventoVencido");
        ADerivarTareaVencida = accion(QStringLiteral("Derivar tarea"), "ADerivarTareaVencida");
        AEliminarEventoVencido = accion(QStringLiteral("Eliminar"), "AEliminarEventoVencido");
        AFinalizarEventoVencido = accion(QStringLiteral("Finalizar evento"), "AFinalizarEventoVencido");
        AFinalizarTodosLosEventos = accion(QStringLiteral("Finalizar todos los eventos"), "AFinalizarTodosLosEventos");
        auto *lv = new QHBoxLayout;
        lv->addWidget(LVencidos, 1);
        // This bar holds just the bulk action. The actions on a single overdue event are reached
        // through the context menu, and modifying also by double click.
        lv->addWidget(barraAgenda(TS_VistaDiaria, {AFinalizarTodosLosEventos}));
        l->addLayout(lv);
        PVencidos = listaConVacio(TS_VistaDiaria, QStringLiteral("No se registran eventos vencidos"),
                                  DBSGEventosVencidos, &qEventosVencidos, QStringLiteral("DBSGEventosVencidos"));
        l->addWidget(PVencidos, 2);
        PM_AgendaDiaria = new QMenu(this);
        PM_AgendaDiaria->addActions({AAgregarEventoVistaDiaria, AModificarEventoVistaDiaria,
                                     AEliminarEventoVistaDiaria, AVerDetallesEventos, ADerivarTareaAD,
                                     AFinalizarEvento});
        PM_EventosVencidos = new QMenu(this);
        PM_EventosVencidos->addActions({AModificarEventoVencido, ADerivarTareaVencida, AEliminarEventoVencido,
                                        AFinalizarEventoVencido, AFinalizarTodosLosEventos});
        PCVistas->addTab(TS_VistaDiaria, QStringLiteral("Agenda del día"));
    }
    DBSGEventosDia->Modelo()->DefinirColumnas(columnasEventos(false, false));
    DBSGEventosVencidos->Modelo()->DefinirColumnas(columnasEventos(true, false));
    // A second, separate action carries the Delete key, limited to the day grid's own focus so
    // that the key keeps its usual meaning elsewhere in the window. aplicarPermisos does not
    // disable this one, so the handler's own check of AEliminarEventoVistaDiaria is what stops a
    // user without write permission.
    auto *eliminarDia = new QAction(this);
    eliminarDia->setShortcut(QKeySequence(Qt::Key_Delete));
    eliminarDia->setShortcutContext(Qt::WidgetShortcut);
    DBSGEventosDia->addAction(eliminarDia);
    connect(eliminarDia, &QAction::triggered, this, &TFAgendaComercial::AEliminarEventoVistaDiariaExecute);

    // The week.
    TS_VistaSemanal = new QWidget(PCVistas);
    {
        auto *l = new QVBoxLayout(TS_VistaSemanal);
        AAgregarEventoSemanal = accion(QStringLiteral("Agregar"), "AAgregarEventoSemanal");
        AModificarEventoSemanal = accion(QStringLiteral("Modificar"), "AModificarEventoSemanal");
        AEliminarEventoSEmanal = accion(QStringLiteral("Eliminar"), "AEliminarEventoSEmanal");
        auto *barra = barraAgenda(TS_VistaSemanal, {AAgregarEventoSemanal, AModificarEventoSemanal,
                                                     AEliminarEventoSEmanal, AActualizar});
        CBSoloPendientesSemana = new QCheckBox(QStringLiteral("Mostrar solo eventos pendientes"), TS_VistaSemanal);
        CBSoloPendientesSemana->setChecked(true);
        l->addWidget(barra);
        l->addWidget(CBSoloPendientesSemana);
        auto *fechas = new QHBoxLayout;
        LInicioSemana = new QLabel(TS_VistaSemanal);
        LInicioSemana->setObjectName(QStringLiteral("LInicioSemana"));
        LFinSemana = new QLabel(TS_VistaSemanal);
        LFinSemana->setObjectName(QStringLiteral("LFinSemana"));
        fechas->addWidget(new QLabel(QStringLiteral("Inicio semana"), TS_VistaSemanal));
        fechas->addWidget(LInicioSemana);
        fechas->addSpacing(20);
        fechas->addWidget(new QLabel(QStringLiteral("Fin semana"), TS_VistaSemanal));
        fechas->addWidget(LFinSemana);
        fechas->addStretch();
        l->addLayout(fechas);
        PSemana = listaConVacio(TS_VistaSemanal, QString(), DBSGVistaSemanal, &CDSSemana,
                                QStringLiteral("DBSGVistaSemanal"));
        l->addWidget(PSemana, 1);
        PCVistas->addTab(TS_VistaSemanal, QStringLiteral("Vista semanal"));
    }
    // The week list is filled by hand and not by a query, so its fields are declared here. Their
    // order is a contract with ActualizarVistaSemanal, which appends the values by position:
    // inserting a field in one place without the other would shift the values after it.
    CDSSemana.DefinirCampos({"NroDia", "Dia", "idEvento", "fecha", "hora", "descripcion", "idEstado", "Usuario",
                             "Persona", "DescEstado"});
    DBSGVistaSemanal->Modelo()->DefinirColumnas({
        Columna("Dia", "Día", FormatoColumna::Texto, 90),
        Columna("DescEstado", "Estado", FormatoColumna::Texto, 100),
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
        Columna("hora", "Hora", FormatoColumna::Texto, 60),
        Columna("descripcion", "Evento", FormatoColumna::Texto, 260),
        Columna("Usuario", "Usuario", FormatoColumna::Texto, 140),
        Columna("Persona", "Persona relacionada", FormatoColumna::Texto, 180),
    });

    // The general view.
    TS_VistaGeneral = new QWidget(PCVistas);
    {
        auto *l = new QVBoxLayout(TS_VistaGeneral);
        AAgregarEventoGeneral = accion(QStringLiteral("Agregar"), "AAgregarEventoGeneral");
        AModificarEventoGeneral = accion(QStringLiteral("Modificar"), "AModificarEventoGeneral");
        AEliminarEventoGeneral = accion(QStringLiteral("Eliminar"), "AEliminarEventoGeneral");
        l->addWidget(barraAgenda(TS_VistaGeneral, {AAgregarEventoGeneral, AModificarEventoGeneral,
                                                    AEliminarEventoGeneral, AActualizar}));
        auto *filtros = new QHBoxLayout;
        CBUsuarioGeneral = new QComboBox(TS_VistaGeneral);
        CBUsuarioGeneral->setObjectName(QStringLiteral("CBUsuarioGeneral"));
        CBFinalizados = new QCheckBox(QStringLiteral("Mostrar eventos finalizados"), TS_VistaGeneral);
        CBCancelados = new QCheckBox(QStringLiteral("Mostrar eventos cancelados"), TS_VistaGeneral);
        filtros->addWidget(new QLabel(QStringLiteral("Usuario:"), TS_VistaGeneral));
        filtros->addWidget(CBUsuarioGeneral);
        filtros->addWidget(CBFinalizados);
        filtros->addWidget(CBCancelados);
        filtros->addStretch();
        l->addLayout(filtros);
        PGeneral = listaConVacio(TS_VistaGeneral, QStringLiteral("No se encontraron registros"), DBSGVistaGeneral,
                                 &qAgendaGeneral, QStringLiteral("DBSGVistaGeneral"));
        l->addWidget(PGeneral, 1);
        PCVistas->addTab(TS_VistaGeneral, QStringLiteral("Vista general"));
    }
    // Dias is worked out in memory from today's date and the row's event date, so the general
    // query does not need to return it. The same calculation is registered for the delegated
    // tasks, the other list with that column.
    qAgendaGeneral.AgregarCampoCalculado(QStringLiteral("Dias"), [](const Dataset &q) -> QVariant {
        return DiasHastaEvento(Reloj::Hoy(), LeerFecha(q.Valor("fecha")));
    });
    DBSGVistaGeneral->Modelo()->DefinirColumnas(columnasEventos(true, true));

    // The delegations.
    const auto columnasTareas = [](const QString &usuario, bool conDias) {
        QList<ColumnaModelo> c{Columna("DescEstado", "Estado", FormatoColumna::Texto, 100),
                               Columna("fechaAlta", "Fecha Alta", FormatoColumna::Fecha, 85),
                               Columna("fecha", "Fecha Tarea", FormatoColumna::Fecha, 85)};
        if (conDias)
            c << Columna("Dias", "Días", FormatoColumna::Entero, 50);
        c << Columna("usuario", usuario, FormatoColumna::Texto, 140)
          << Columna("descripcion", "Evento", FormatoColumna::Texto, 220)
          << Columna("contacto", "Contacto", FormatoColumna::Texto, 150)
          << Columna("fechaRta", conDias ? "Ultima Fecha Rta" : "Fecha Rta", FormatoColumna::Fecha, 95)
          << Columna("Respuesta", conDias ? "Ultima Respuesta" : "Respuesta", FormatoColumna::Texto, 240);
        return c;
    };
    TS_TareasDerivadas = new QWidget(PCVistas);
    {
        auto *l = new QVBoxLayout(TS_TareasDerivadas);
        AVerDetallesDerivacion = accion(QStringLiteral("Ver detalles"), "AVerDetallesDerivacion");
        AFinalizarDerivacion = accion(QStringLiteral("Finalizar derivación"), "AFinalizarDerivacion");
        AReAbrirTarea = accion(QStringLiteral("Reabrir tarea"), "AReAbrirTarea");
        AEliminarTQMD = accion(QStringLiteral("Eliminar"), "AEliminarTQMD");
        ADetallesDerivacion = accion(QStringLiteral("Historial de respuestas"), "ADetallesDerivacion");
        auto *barra = barraAgenda(TS_TareasDerivadas, {AVerDetallesDerivacion, AFinalizarDerivacion, AReAbrirTarea,
                                                        AEliminarTQMD, ADetallesDerivacion, AActualizar});
        CBTDFinalizadas = new QCheckBox(QStringLiteral("Mostrar tareas finalizadas"), TS_TareasDerivadas);
        l->addWidget(barra);
        l->addWidget(CBTDFinalizadas);
        PTareasDerivadas = listaConVacio(TS_TareasDerivadas, QStringLiteral("No se registran tareas derivadas"),
                                         DBSGTareasDerivadas, &qTareasDerivadas, QStringLiteral("DBSGTareasDerivadas"));
        l->addWidget(PTareasDerivadas, 1);
        PM_TareasDerivadas = new QMenu(this);
        PM_TareasDerivadas->addActions(
            {AVerDetallesDerivacion, AFinalizarDerivacion, AReAbrirTarea, AEliminarTQMD, ADetallesDerivacion});
        PCVistas->addTab(TS_TareasDerivadas, QStringLiteral("Tareas derivadas"));
    }
    qTareasDerivadas.AgregarCampoCalculado(QStringLiteral("Dias"), [](const Dataset &q) -> QVariant {
        return DiasHastaEvento(Reloj::Hoy(), LeerFecha(q.Valor("fecha")));
    });
    DBSGTareasDerivadas->Modelo()->DefinirColumnas(columnasTareas(QStringLiteral("Usuario"), true));
    TS_TareasQueMeDerivaron = new QWidget(PCVistas);
    {
        auto *l = new QVBoxLayout(TS_TareasQueMeDerivaron);
        AVerDetallesTQMD = accion(QStringLiteral("Ver detalles"), "AVerDetallesTQMD");
        AIngresarEnAgendaTQMD = accion(QStringLiteral("Ingresar en agenda"), "AIngresarEnAgendaTQMD");
        ADevolverTareaTQMD = accion(QStringLiteral("Devolver tarea "), "ADevolverTareaTQMD");
        ADetallesDerivacionTQTD = accion(QStringLiteral("Historial de respuestas"), "ADetallesDerivacionTQTD");
        auto *barra = barraAgenda(TS_TareasQueMeDerivaron, {AVerDetallesTQMD, AIngresarEnAgendaTQMD,
                                                             ADevolverTareaTQMD, ADetallesDerivacionTQTD, AActualizar});
        CBTQMDFinalizadas = new QCheckBox(QStringLiteral("Mostrar tareas finalizadas"), TS_TareasQueMeDerivaron);
        l->addWidget(barra);
        l->addWidget(CBTQMDFinalizadas);
        PTareasQueMeDerivaron = listaConVacio(TS_TareasQueMeDerivaron, QStringLiteral("No se registran tareas derivadas"),
                                              DBSGTareasQueMeDerivaron, &qTareasQueMeDerivaron,
                                              QStringLiteral("DBSGTareasQueMeDerivaron"));
        l->addWidget(PTareasQueMeDerivaron, 1);
        PM_tareasQueMeDerivaron = new QMenu(this);
        PM_tareasQueMeDerivaron->addActions(
            {AVerDetallesTQMD, AIngresarEnAgendaTQMD, ADevolverTareaTQMD, ADetallesDerivacionTQTD});
        PCVistas->addTab(TS_TareasQueMeDerivaron, QStringLiteral("Tareas que te derivaron"));
    }
    DBSGTareasQueMeDerivaron->Modelo()->DefinirColumnas(columnasTareas(QStringLiteral("Derivada por"), false));

    // ---------------------------------------------------------- painting
    DBSGEventosDia->SetPintorCelda([this](const QModelIndex &i, EstiloCelda &e) {
        pintarEstadoEvento(DBSGEventosDia, qEventos, i, e);
    });
    DBSGEventosVencidos->SetPintorCelda([this](const QModelIndex &i, EstiloCelda &e) {
        pintarEstadoEvento(DBSGEventosVencidos, qEventosVencidos, i, e);
    });
    DBSGVistaGeneral->SetPintorCelda([this](const QModelIndex &i, EstiloCelda &e) {
        pintarEstadoEvento(DBSGVistaGeneral, qAgendaGeneral, i, e);
    });
    // The week list mixes events with marker rows whose idEvento is 0. Markers get the green
    // background and no state icon, while events get the skin's grid colour and the usual icon.
    // Text is forced to black for both kinds.
    DBSGVistaSemanal->SetPintorCelda([this](const QModelIndex &i, EstiloCelda &e) {
        if (i.row() < 0 || i.row() >= CDSSemana.CantidadFilas())
            return;
        const bool marcador = LeerEntero(CDSSemana.Valor(i.row(), QStringLiteral("idEvento")), 0) == 0;
        e.fondo = marcador ? ColorVerdeDinero : ColoresSkin.DBGRID_FONDO;
        e.texto = Qt::black;
        if (!marcador)
            pintarEstadoEvento(DBSGVistaSemanal, CDSSemana, i, e);
    });
    // Delegations have their own states and icons, so the painter for events cannot be reused
    // although both read fields called idEstado and DescEstado.
    const auto pintarDerivacion = [](TDBSortGrid *g, const Dataset &q, const QModelIndex &i, EstiloCelda &e) {
        if (i.row() < 0 || i.row() >= q.CantidadFilas())
            return;
        if (g->Modelo()->CampoDeColumna(i.column()) == QLatin1String("DescEstado"))
            e.icono = IconoDeDerivacion(LeerEntero(q.Valor(i.row(), QStringLiteral("idEstado")), 0));
    };
    DBSGTareasDerivadas->SetPintorCelda([this, pintarDerivacion](const QModelIndex &i, EstiloCelda &e) {
        pintarDerivacion(DBSGTareasDerivadas, qTareasDerivadas, i, e);
    });
    DBSGTareasQueMeDerivaron->SetPintorCelda([this, pintarDerivacion](const QModelIndex &i, EstiloCelda &e) {
        pintarDerivacion(DBSGTareasQueMeDerivaron, qTareasQueMeDerivaron, i, e);
    });

    // ----------------------------------------------------------- signals
    connect(AirAhoy, &QAction::triggered, this, &TFAgendaComercial::AirAhoyExecute);
    connect(AActualizar, &QAction::triggered, this, &TFAgendaComercial::AActualizarExecute);
    connect(CBMes, &QComboBox::currentIndexChanged, this, &TFAgendaComercial::ACambioFechaExecute);
    connect(SEAnio, &QSpinBox::valueChanged, this, &TFAgendaComercial::ACambioFechaExecute);
    connect(SG_Calendario, &QTableWidget::cellClicked, this, &TFAgendaComercial::SG_CalendarioSelectCell);
    connect(LbCantTareasDerivadas, &QPushButton::clicked, this, &TFAgendaComercial::LbCantTareasDerivadasClick);
    connect(LbCantTareasQueMeDerivaron, &QPushButton::clicked, this,
            &TFAgendaComercial::LbCantTareasQueMeDerivaronClick);
    // Reloads the list of the tab that has just been opened, so its data is fresh when it is seen.
    // Removing or switching tabs in ConfigurarAgenda also raises this signal, and m_cambiando
    // keeps those changes from querying before the window is ready. The null check covers an index
    // with no page.
    connect(PCVistas, &QTabWidget::currentChanged, this, [this](int indice) {
        QWidget *w = PCVistas->widget(indice);
        if (m_cambiando || !w)
            return;
        if (w == TS_VistaDiaria)
            ActualizarVistaDiaria();
        else if (w == TS_VistaSemanal)
            ActualizarVistaSemanal();
        else if (w == TS_VistaGeneral)
            ActualizarVistaGeneral();
        else if (w == TS_TareasDerivadas)
            ActualizarTareasDerivadas();
        else if (w == TS_TareasQueMeDerivaron)
            ActualizarTareasQueMeDerivaron();
    });
    connect(CBSoloPendientesDia, &QCheckBox::toggled, this, &TFAgendaComercial::ActualizarVistaDiaria);
    connect(CBSoloPendientesSemana, &QCheckBox::toggled, this, &TFAgendaComercial::ActualizarVistaSemanal);
    connect(CBFinalizados, &QCheckBox::toggled, this, &TFAgendaComercial::ActualizarVistaGeneral);
    connect(CBCancelados, &QCheckBox::toggled, this, &TFAgendaComercial::ActualizarVistaGeneral);
    // The activated signal reports choices made by the user and not changes made by code, so
    // filling the combo in cargarUsuarios does not start a query. The checkboxes use toggled,
    // which also reacts to changes made by code.
    connect(CBUsuarioGeneral, &QComboBox::activated, this, &TFAgendaComercial::ActualizarVistaGeneral);
    connect(CBTDFinalizadas, &QCheckBox::toggled, this, &TFAgendaComercial::ActualizarTareasDerivadas);
    connect(CBTQMDFinalizadas, &QCheckBox::toggled, this, &TFAgendaComercial::ActualizarTareasQueMeDerivaron);

    // Pairs the actions with their handlers, so one loop makes the connections. An action that is
    // created but left out of both this table and the separate connections would appear on its
    // toolbar and do nothing when clicked.
    const QList<QPair<QAction *, void (TFAgendaComercial::*)()>> acciones{
        {AAgregarEventoVistaDiaria, &TFAgendaComercial::AAgregarEventoVistaDiariaExecute},
        {AModificarEventoVistaDiaria, &TFAgendaComercial::AModificarEventoVistaDiariaExecute},
        {AEliminarEventoVistaDiaria, &TFAgendaComercial::AEliminarEventoVistaDiariaExecute},
        {AVerDetallesEventos, &TFAgendaComercial::AVerDetallesEventosExecute},
        {ADerivarTareaAD, &TFAgendaComercial::ADerivarTareaADExecute},
        {AFinalizarEvento, &TFAgendaComercial::AFinalizarEventoExecute},
        {AModificarEventoVencido, &TFAgendaComercial::AModificarEventoVencidoExecute},
        {ADerivarTareaVencida, &TFAgendaComercial::ADerivarTareaVencidaExecute},
        {AEliminarEventoVencido, &TFAgendaComercial::AEliminarEventoVencidoExecute},
        {AFinalizarEventoVencido, &TFAgendaComercial::AFinalizarEventoVencidoExecute},
        {AFinalizarTodosLosEventos, &TFAgendaComercial::AFinalizarTodosLosEventosExecute},
        {AAgregarEventoSemanal, &TFAgendaComercial::AAgregarEventoSemanalExecute},
        {AModificarEventoSemanal, &TFAgendaComercial::AModificarEventoSemanalExecute},
        {AEliminarEventoSEmanal, &TFAgendaComercial::AEliminarEventoSEmanalExecute},
        {AAgregarEventoGeneral, &TFAgendaComercial::AAgregarEventoGeneralExecute},
        {AModificarEventoGeneral, &TFAgendaComercial::AModificarEventoGeneralExecute},
        {AEliminarEventoGeneral, &TFAgendaComercial::AEliminarEventoGeneralExecute},
        {AVerDetallesDerivacion, &TFAgendaComercial::AVerDetallesDerivacionExecute},
        {AFinalizarDerivacion, &TFAgendaComercial::AFinalizarDerivacionExecute},
        {AReAbrirTarea, &TFAgendaComercial::AReAbrirTareaExecute},
        {AEliminarTQMD, &TFAgendaComercial::AEliminarTQMDExecute},
        {ADetallesDerivacion, &TFAgendaComercial::ADetallesDerivacionExecute},
        {AVerDetallesTQMD, &TFAgendaComercial::AVerDetallesTQMDExecute},
        {AIngresarEnAgendaTQMD, &TFAgendaComercial::AIngresarEnAgendaTQMDExecute},
        {ADevolverTareaTQMD, &TFAgendaComercial::ADevolverTareaTQMDExecute},
        {ADetallesDerivacionTQTD, &TFAgendaComercial::ADetallesDerivacionTQTDExecute},
    };
    for (const auto &[a, f] : acciones)
        connect(a, &QAction::triggered, this, f);
    // A double click calls the handler directly and bypasses the QAction, so a disabled action
    // does not block it. That is why the modifying handlers test isEnabled themselves, and why
    // that test must stay even though a disabled button cannot be clicked.
    connect(DBSGEventosDia, &QAbstractItemView::doubleClicked, this,
            &TFAgendaComercial::AModificarEventoVistaDiariaExecute);
    connect(DBSGEventosVencidos, &QAbstractItemView::doubleClicked, this,
            &TFAgendaComercial::AModificarEventoVencidoExecute);
    connect(DBSGVistaSemanal, &QAbstractItemView::doubleClicked, this,
            &TFAgendaComercial::AModificarEventoSemanalExecute);
    connect(DBSGVistaGeneral, &QAbstractItemView::doubleClicked, this,
            &TFAgendaComercial::AModificarEventoGeneralExecute);
    connect(DBSGTareasDerivadas, &QAbstractItemView::doubleClicked, this,
            &TFAgendaComercial::AVerDetallesDerivacionExecute);
    connect(DBSGTareasQueMeDerivaron, &QAbstractItemView::doubleClicked, this,
            &TFAgendaComercial::AVerDetallesTQMDExecute);
    // Connects a grid to its context menu and runs an optional step first, which brings the
    // enabled states up to date with the current row before the menu appears. The requested point
    // is relative to the viewport of a scroll area, so it is mapped through the viewport; mapping
    // through the grid could misplace the menu by the header's height.
    const auto menu = [this](TDBSortGrid *g, QMenu *m, std::function<void()> antes) {
        connect(g, &QWidget::customContextMenuRequested, this, [g, m, antes](const QPoint &p) {
            if (antes)
                antes();
            m->popup(g->viewport()->mapToGlobal(p));
        });
    };
    menu(DBSGEventosDia, PM_AgendaDiaria, [this] { PM_AgendaDiariaPopup(); });
    menu(DBSGEventosVencidos, PM_EventosVencidos, [this] { aplicarPermisos(); });
    menu(DBSGTareasDerivadas, PM_TareasDerivadas, [this] { PM_TareasDerivadasPopup(); });
    menu(DBSGTareasQueMeDerivaron, PM_tareasQueMeDerivaron, [this] { PM_tareasQueMeDerivaronPopup(); });
    // The toolbars stay visible while the user moves through the rows, so the states that depend
    // on the current row are recomputed at each row change and not just when a menu opens.
    connect(&qEventos, &Dataset::FilaActualCambiada, this, &TFAgendaComercial::PM_AgendaDiariaPopup);
    connect(&qTareasDerivadas, &Dataset::FilaActualCambiada, this, &TFAgendaComercial::PM_TareasDerivadasPopup);
    connect(&qTareasQueMeDerivaron, &Dataset::FilaActualCambiada, this,
            &TFAgendaComercial::PM_tareasQueMeDerivaronPopup);
}

// Turns the window's own m_conexion into the connection used for the queries and changes made
// here. Child windows receive m_conexion itself through SetConexion.
Conexion &TFAgendaComercial::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFAgendaComercial::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    ConfigurarAgenda();
}

// Adapts the window to the current user and starts the first load. The steps depend on their
// order: m_cambiando is raised before the tabs are touched, the users are loaded before the
// general view needs them, and the flag is lowered before IrAFecha, whose refreshes would
// otherwise return without loading anything.
void TFAgendaComercial::ConfigurarAgenda()
{
    CDSEventosMes.clear();
    m_cambiando = true;
    // The daily tab is made current before the delegation tabs may be removed, so that removal
    // does not take away the page being shown.
    PCVistas->setCurrentWidget(TS_VistaDiaria);
    m_verDerivadas = ContextoDeTrabajo::Actual().parametros.verTareasDerivadas;
    for (QWidget *w : {static_cast<QWidget *>(LbCantTareasDerivadas), static_cast<QWidget *>(LbCantTareasQueMeDerivaron),
                       static_cast<QWidget *>(LTareasDerivadas), static_cast<QWidget *>(LTareasQueMeDerivaron)})
        w->setVisible(m_verDerivadas);
    ADerivarTareaAD->setVisible(m_verDerivadas);
    ADerivarTareaVencida->setVisible(m_verDerivadas);
    if (!m_verDerivadas) {
        for (QWidget *pagina : {TS_TareasDerivadas, TS_TareasQueMeDerivaron}) {
            // removeTab does not delete the page. Its grid, menu and dataset stay alive, so code
            // that still refers to them remains valid. If the method runs again, indexOf gives -1
            // for a page already removed and removeTab ignores it.
            PCVistas->removeTab(PCVistas->indexOf(pagina));
            pagina->hide();
        }
    }
    try {
        cargarUsuarios();
    } catch (const std::exception &e) {
        // Failing to read the users does not stop the window from opening. With an empty combo,
        // ActualizarVistaGeneral falls back to the logged-in user.
        MostrarErrorInesperado(QStringLiteral("leer los usuarios"), e);
    }
    m_cambiando = false;
    IrAFecha(Reloj::Hoy());
}

void TFAgendaComercial::cargarUsuarios()
{
    CargarUsuariosAgenda(CBUsuarioGeneral, ConexionDatos());
}

// ------------------------------------------------------------------ dates

void TFAgendaComercial::IrAFecha(const QDate &fecha)
{
    if (!fecha.isValid())
        return;
    m_fecha = fecha;
    {
        // Both selectors change in two steps, and each change would call ACambioFechaExecute.
        // Going from March of one year to May of the next would first load May of the old year.
        // Blocking the signals leaves the single explicit call below, which runs once month and
        // year agree.
        const QSignalBlocker b1(CBMes), b2(SEAnio);
        CBMes->setCurrentIndex(fecha.month() - 1);
        SEAnio->setValue(fecha.year());
    }
    ACambioFechaExecute();
}

// Handles a new month or year and also finishes IrAFecha. The date is rebuilt from the current one
// with the selected month and year, starting from today if none has been set yet. The combo index
// starts at 0, hence the + 1: index 2 is month 3.
void TFAgendaComercial::ACambioFechaExecute()
{
    if (m_cambiando)
        return;
    m_fecha = FechaEnMes(m_fecha.isValid() ? m_fecha : Reloj::Hoy(), CBMes->currentIndex() + 1, SEAnio->value());
    LFecha->setText(FormatearFecha(m_fecha));
    ActualizarVistaDiaria();
    ActualizarVistaSemanal();
    ActualizarVistaGeneral();
}

void TFAgendaComercial::AirAhoyExecute()
{
    IrAFecha(Reloj::Hoy());
}

// Reloads the data without changing the selected date. The delegation lists have no call here
// because the daily refresh includes them.
void TFAgendaComercial::AActualizarExecute()
{
    ActualizarVistaDiaria();
    ActualizarVistaSemanal();
    ActualizarVistaGeneral();
}

// ------------------------------------------------------------- month grid

void TFAgendaComercial::ArmarCalendario(int mes, int anio)
{
    m_mesMostrado = mes;
    m_anioMostrado = anio;
    // clearContents deletes the previous items but keeps the 7 by 7 size. The table takes
    // ownership of the new items passed to setItem, so they need no deletion elsewhere.
    SG_Calendario->clearContents();
    for (int c = 0; c < 7; ++c) {
        auto *item = new QTableWidgetItem(QString::fromUtf8(kDiasCortos[c]));
        item->setTextAlignment(Qt::AlignCenter);
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        SG_Calendario->setItem(0, c, item);
    }
    const auto celdas = CeldasDelMes(mes, anio);
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem;
            // The day goes into UserRole and not into the visible text, because the text may also
            // hold the count, as in "14 ( 3 )", and could not be read back as a plain number.
            item->setData(Qt::UserRole, celdas[size_t(f)][size_t(c)]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            SG_Calendario->setItem(f + 1, c, item);
        }
    CargarEventosDelMes();
}

void TFAgendaComercial::CargarEventosDelMes()
{
    // The counts are emptied before the query, so a failure does not leave the figures of the
    // month shown earlier. Painting still follows, which gives a usable calendar with day numbers
    // and no counts.
    CDSEventosMes.clear();
    try {
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        CDSEventosMes = PendientesDelMes(ConexionDatos(), ctx, ctx.usuario.idUsuario, m_mesMostrado, m_anioMostrado);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("contar los eventos del mes"), e);
    }
    pintarCalendario();
}

int TFAgendaComercial::CantidadEventosDelDia(const QDate &fecha) const
{
    // The map holds entries by date, and a day without one counts as 0, so callers need no
    // separate test for missing days.
    return CDSEventosMes.value(fecha, 0);
}

// Translates a cell into a date, or into an invalid QDate for the row of day names, a position
// outside the grid or a cell without a day. With month 3 displayed, a cell whose stored value is
// 14 gives 14 March of m_anioMostrado. Both painting and clicking depend on this one translation.
QDate TFAgendaComercial::FechaDeCelda(int fila, int columna) const
{
    if (fila < 1 || fila > 6 || columna < 0 || columna > 6)
        return {};
    const QTableWidgetItem *item = SG_Calendario->item(fila, columna);
    const int dia = item ? item->data(Qt::UserRole).toInt() : 0;
    return dia > 0 ? QDate(m_anioMostrado, m_mesMostrado, dia) : QDate();
}

// Writes text and colours on the day cells from the stored day numbers, the counts and m_fecha.
// Day 14 with three events reads "14 ( 3 )", and without events just "14". Cells without a date
// are reset to blank text on white.
void TFAgendaComercial::pintarCalendario()
{
    const QDate hoy = Reloj::Hoy();
    const QColor resaltado = palette().color(QPalette::Highlight);
    for (int f = 1; f <= 6; ++f)
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem *item = SG_Calendario->item(f, c);
            if (!item)
                continue;
            const QDate fecha = FechaDeCelda(f, c);
            QColor fondo = Qt::white, texto = Qt::black;
            QString t;
            if (fecha.isValid()) {
                const int n = CantidadEventosDelDia(fecha);
                t = n > 0 ? QStringLiteral("%1 ( %2 )").arg(fecha.day()).arg(n) : QString::number(fecha.day());
                // The comparison is strict, so events on the present day count as pending and not
                // as overdue: with today the 14th, the 13th gets ColorVencido and the 14th
                // ColorVerdeDinero.
                if (n > 0)
                    fondo = fecha < hoy ? ColorVencido : ColorVerdeDinero;
                // This test comes last on purpose: the selected day takes the highlight colour
                // over the event colour. Its count remains visible in the text.
                if (fecha == m_fecha) {
                    fondo = resaltado;
                    texto = Qt::white;
                }
            }
            item->setText(t);
            item->setBackground(fondo);
            item->setForeground(texto);
        }
}

void TFAgendaComercial::SG_CalendarioSelectCell(int fila, int columna)
{
    // Clicks on the day names or on cells without a day give an invalid date and are ignored. A
    // valid click goes through IrAFecha, which rebuilds the grid and so moves the highlight.
    const QDate fecha = FechaDeCelda(fila, columna);
    if (fecha.isValid())
        IrAFecha(fecha);
}

// ------------------------------------------------------------------ views

void TFAgendaComercial::ActualizarVistaDiaria()
{
    if (m_cambiando || !m_fecha.isValid())
        return;
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const QDate hoy = Reloj::Hoy();
    try {
        // Both queries share one try block, so if the day query fails the overdue one is not
        // attempted. The rest of the method still runs and updates the pages from whatever state
        // the datasets are in.
        AbrirConsultaAgenda(qEventos, ConexionDatos(),
                            ConsultaEventosDelDia(m_fecha, ctx.usuario.idUsuario, CBSoloPendientesDia->isChecked(),
                                                  ctx.idEmpresa));
        AbrirConsultaAgenda(qEventosVencidos, ConexionDatos(),
                            ConsultaEventosVencidos(ctx.usuario.idUsuario, hoy, ctx.idEmpresa));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los eventos del día"), e);
    }
    LSinEventosDia->setText(QStringLiteral("No se registran eventos para el día ") + FormatearFecha(m_fecha));
    mostrarLista(PDia, qEventos);
    mostrarLista(PVencidos, qEventosVencidos);
    PCVistas->setTabText(PCVistas->indexOf(TS_VistaDiaria),
                         QStringLiteral("Agenda del día: ") + FormatearFecha(m_fecha));
    LVencidos->setText(QStringLiteral("Eventos vencidos al ") + FormatearFecha(hoy));
    ActualizarTareasDerivadas();
    ActualizarTareasQueMeDerivaron();
    // The grid is rebuilt even when the month has not changed, because an added, finished or
    // deleted event alters the counts, and the selected day may have moved.
    ArmarCalendario(CBMes->currentIndex() + 1, SEAnio->value());
    // Permissions are applied after the lists have loaded, because the states of some actions
    // depend on the current row of the new data.
    aplicarPermisos();
    AvisarCambioDeAgenda();
}

// Loads the week that contains m_fecha into CDSSemana, one value list per row. The labels show the
// first day and the sixth day after it, so a week starting on the 3rd ends on the 9th.
void TFAgendaComercial::ActualizarVistaSemanal()
{
    if (m_cambiando || !m_fecha.isValid())
        return;
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const QDate inicio = InicioDeSemana(m_fecha);
    LInicioSemana->setText(FormatearFecha(inicio));
    LFinSemana->setText(FormatearFecha(inicio.addDays(6)));
    QList<QVariantList> filas;
    try {
        for (const FilaSemana &f : EventosDeLaSemana(ConexionDatos(), ctx, m_fecha, ctx.usuario.idUsuario,
                                                     CBSoloPendientesSemana->isChecked(), Reloj::Hoy()))
            filas << QVariantList{f.nroDia,
                                  f.dia,
                                  f.idEvento,
                                  f.fecha.isValid() ? QVariant(f.fecha) : QVariant(),
                                  f.hora,
                                  f.descripcion,
                                  f.idEstado,
                                  f.usuario,
                                  f.persona,
                                  f.descEstado};
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los eventos de la semana"), e);
    }
    // The rows are loaded outside the try block, so when reading fails the list is replaced by an
    // empty one and the message page appears, instead of keeping the previous week's events.
    CDSSemana.CargarFilas(filas);
    mostrarLista(PSemana, CDSSemana);
}

// Loads the general list for the user chosen in the combo and the two state filters. It does not
// depend on the selected date, which is why m_fecha is not checked here as in the day and week
// refreshes.
void TFAgendaComercial::ActualizarVistaGeneral()
{
    if (m_cambiando)
        return;
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    try {
        AbrirConsultaAgenda(qAgendaGeneral, ConexionDatos(),
                            ConsultaAgendaGeneral(CBUsuarioGeneral->count() ? CBUsuarioGeneral->currentData().toInt()
                                                                             : ctx.usuario.idUsuario,
                                                  CBFinalizados->isChecked(), CBCancelados->isChecked(), Reloj::Hoy(),
                                                  ctx.idEmpresa));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer la agenda general"), e);
    }
    mostrarLista(PGeneral, qAgendaGeneral);
}

// Shows the amount and colours the button: 0 gives black on white, and 1 or more gives white on
// red so that outstanding tasks stand out. The whole style sheet is replaced each time, so either
// state can follow the other.
void TFAgendaComercial::actualizarContador(QPushButton *contador, int cantidad)
{
    contador->setText(FormatearEntero(cantidad));
    contador->setStyleSheet(
        cantidad >= 1
            ? QStringLiteral("QPushButton { background: #e03030; color: white; border: 1px solid #8e1b1b;"
                             " border-radius: 3px; padding: 2px 10px; }")
            : QStringLiteral("QPushButton { background: white; color: black; border: 1px solid #9aa3ad;"
                             " border-radius: 3px; padding: 2px 10px; }"));
}

// Reloads the tasks the user delegated, and does nothing when the delegation setting is off, which
// lets the daily refresh call it unconditionally. The counter shows the rows listed, so it follows
// the "finished" checkbox as well, and it shows 0 if the dataset is closed.
void TFAgendaComercial::ActualizarTareasDerivadas()
{
    if (m_cambiando || !m_verDerivadas)
        return;
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    try {
        AbrirConsultaAgenda(qTareasDerivadas, ConexionDatos(),
                            ConsultaTareasDerivadas(ctx.usuario.idUsuario, CBTDFinalizadas->isChecked(), ctx.idEmpresa));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer las tareas derivadas"), e);
    }
    mostrarLista(PTareasDerivadas, qTareasDerivadas);
    actualizarContador(LbCantTareasDerivadas, qTareasDerivadas.Abierto() ? qTareasDerivadas.CantidadFilas() : 0);
    // The new data may have a different current row, or none, so the actions that depend on it are
    // updated straight away.
    PM_TareasDerivadasPopup();
}

void TFAgendaComercial::ActualizarTareasQueMeDerivaron()
{
    if (m_cambiando || !m_verDerivadas)
        return;
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    try {
        AbrirConsultaAgenda(qTareasQueMeDerivaron, ConexionDatos(),
                            ConsultaTareasQueMeDerivaron(ctx.usuario.idUsuario, CBTQMDFinalizadas->isChecked(),
                                                         Reloj::Hoy(), ctx.idEmpresa));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer las tareas que le derivaron"), e);
    }
    mostrarLista(PTareasQueMeDerivaron, qTareasQueMeDerivaron);
    actualizarContador(LbCantTareasQueMeDerivaron,
                       qTareasQueMeDerivaron.Abierto() ? qTareasQueMeDerivaron.CantidadFilas() : 0);
    PM_tareasQueMeDerivaronPopup();
}

void TFAgendaComercial::LbCantTareasDerivadasClick()
{
    // Changing the tab raises currentChanged, and that handler reloads the list, so no refresh is
    // needed here. If the tab is already open, the click changes nothing.
    PCVistas->setCurrentWidget(TS_TareasDerivadas);
}

void TFAgendaComercial::LbCantTareasQueMeDerivaronClick()
{
    PCVistas->setCurrentWidget(TS_TareasQueMeDerivaron);
}

// ---------------------------------------------------------------- rights

void TFAgendaComercial::aplicarPermisos()
{
    const bool escribe = DerechosAgenda::PuedeEscribir(ContextoDeTrabajo::Actual());
    for (QAction *a : {AAgregarEventoVistaDiaria, AModificarEventoVistaDiaria, AEliminarEventoVistaDiaria,
                       AFinalizarEvento, AModificarEventoVencido, AEliminarEventoVencido, AFinalizarEventoVencido,
                       AFinalizarTodosLosEventos, ADerivarTareaVencida, AAgregarEventoSemanal, AModificarEventoSemanal,
                       AEliminarEventoSEmanal, AAgregarEventoGeneral, AModificarEventoGeneral, AEliminarEventoGeneral})
        a->setEnabled(escribe);
    PM_AgendaDiariaPopup();
    PM_TareasDerivadasPopup();
    PM_tareasQueMeDerivaronPopup();
}

// An event of the day can be delegated if the user may write and the current row is pending. With
// an empty or closed list there is no such row, so the action is disabled.
void TFAgendaComercial::PM_AgendaDiariaPopup()
{
    const bool escribe = DerechosAgenda::PuedeEscribir(ContextoDeTrabajo::Actual());
    const bool pendiente = qEventos.Abierto() && !qEventos.Vacio()
                           && LeerEntero(qEventos.Valor("idEstado"), 0) == EstadoEvento::Pendiente;
    ADerivarTareaAD->setEnabled(escribe && pendiente);
}

// Finishing is offered unless the delegation is already finished, and reopening just when it has
// been returned. With no row both stay enabled for a user who may write, so that using them leads
// to the "nothing selected" message in their handlers instead of a button that is greyed out
// without explanation.
void TFAgendaComercial::PM_TareasDerivadasPopup()
{
    const bool escribe = DerechosAgenda::PuedeEscribir(ContextoDeTrabajo::Actual());
    const bool hay = qTareasDerivadas.Abierto() && !qTareasDerivadas.Vacio();
    const int estado = hay ? LeerEntero(qTareasDerivadas.Valor("idEstado"), 0) : 0;
    AFinalizarDerivacion->setEnabled(escribe && (!hay || estado != EstadoDerivacion::Finalizado));
    AReAbrirTarea->setEnabled(escribe && (!hay || estado == EstadoDerivacion::Devuelta));
    AEliminarTQMD->setEnabled(escribe);
}

// The user can enter a received task in the agenda or return it as long as it is not finished. As
// with the delegated tasks, an empty list leaves the actions enabled and the later steps warn that
// nothing is selected.
void TFAgendaComercial::PM_tareasQueMeDerivaronPopup()
{
    const bool escribe = DerechosAgenda::PuedeEscribir(ContextoDeTrabajo::Actual());
    const bool hay = qTareasQueMeDerivaron.Abierto() && !qTareasQueMeDerivaron.Vacio();
    const bool abierta = !hay || LeerEntero(qTareasQueMeDerivaron.Valor("idEstado"), 0) != EstadoDerivacion::Finalizado;
    AIngresarEnAgendaTQMD->setEnabled(escribe && abierta);
    ADevolverTareaTQMD->setEnabled(escribe && abierta);
}

// --------------------------------------------------------- event actions

int TFAgendaComercial::idEventoDe(const Dataset &q) const
{
    return q.Abierto() && !q.Vacio() ? LeerEntero(q.Valor("idEvento"), 0) : 0;
}

// Opens the event editor modally and tells whether the user accepted. The mode letter comes from
// the handlers: "A" for adding, with id -1, "M" for modifying, "D" for viewing details, "X" for
// delegating and "C" for entering a received task. The connection is set before Inicializar, and
// the date afterwards, so that it applies to the editor already prepared for its mode.
bool TFAgendaComercial::abrirEditor(const QString &modo, int idEvento, const QDate &fecha)
{
    TFEventoAgendaABM editor(this);
    editor.SetConexion(m_conexion);
    editor.Inicializar(modo, idEvento);
    if (fecha.isValid())
        editor.SetFecha(fecha);
    return Modal::Ejecutar(editor) == QDialog::Accepted;
}

// Opens the editor on the current row of any list that has an idEvento field, including the
// delegation lists. It returns false both when no row is selected and when the user cancels, so
// callers reload just after an accepted edit.
bool TFAgendaComercial::editarDesde(Dataset &q, const QString &modo)
{
    const int id = idEventoDe(q);
    if (id <= 0) {
        MostrarAdvertencia(QStringLiteral("No seleccionó ningún evento."));
        return false;
    }
    // This has to be a named local: it lives through the whole modal editor and is destroyed on
    // return, before the caller reloads the list. An unnamed temporary would end on this same
    // line.
    PosicionGuardada posicion(q);
    return abrirEditor(modo, id);
}

bool TFAgendaComercial::eliminarEvento(int idEvento, const QString &pregunta)
{
    // The conditions run from left to right, so nobody is asked to confirm when no event is
    // selected, and nothing is deleted without a yes. Without a selection it returns false and
    // shows no message.
    return idEvento > 0 && Preguntar(pregunta) && EliminarEventoConfirmado(ConexionDatos(), idEvento);
}

// Asks, finishes the current event and reports the outcome. It returns true only if the change
// went through; a missing row, a refusal or an exception gives false, and the caller then leaves
// the list as it is.
bool TFAgendaComercial::finalizarEvento(Dataset &q)
{
    const int id = idEventoDe(q);
    if (id <= 0 || !Preguntar(QStringLiteral("¿Confirma FINALIZAR el evento seleccionado?")))
        return false;
    try {
        FinalizarEvento(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const std::exception &e) {
        MostrarErrorDeAgenda(e);
        return false;
    }
    MostrarInformacion(QStringLiteral("Se finalizó el evento correctamente."));
    return true;
}

void TFAgendaComercial::AAgregarEventoVistaDiariaExecute()
{
    // The selected calendar day is passed on so that the new event starts with that date. The week
    // and general tabs do the same when adding.
    if (AAgregarEventoVistaDiaria->isEnabled() && abrirEditor(QStringLiteral("A"), -1, m_fecha))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::AModificarEventoVistaDiariaExecute()
{
    if (AModificarEventoVistaDiaria->isEnabled() && editarDesde(qEventos, QStringLiteral("M")))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::AEliminarEventoVistaDiariaExecute()
{
    if (AEliminarEventoVistaDiaria->isEnabled()
        && eliminarEvento(idEventoDe(qEventos), QStringLiteral("¿ Realmente desea ELIMINAR el evento seleccionado ?")))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::AVerDetallesEventosExecute()
{
    // Viewing needs no write permission and changes no list, so the action's state is not tested
    // and the result is ignored.
    editarDesde(qEventos, QStringLiteral("D"));
}

void TFAgendaComercial::ADerivarTareaADExecute()
{
    // The state is recomputed first because it depends on the current row, and the isEnabled test
    // further down has to judge the row being delegated now.
    PM_AgendaDiariaPopup();
    if (!m_verDerivadas)
        return;
    if (idEventoDe(qEventos) <= 0) {
        MostrarAdvertencia(QStringLiteral("No seleccionó ningún evento."));
        return;
    }
    if (ADerivarTareaAD->isEnabled() && editarDesde(qEventos, QStringLiteral("X")))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::AFinalizarEventoExecute()
{
    if (AFinalizarEvento->isEnabled() && finalizarEvento(qEventos))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::AModificarEventoVencidoExecute()
{
    if (AModificarEventoVencido->isEnabled() && editarDesde(qEventosVencidos, QStringLiteral("M")))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::ADerivarTareaVencidaExecute()
{
    if (m_verDerivadas && ADerivarTareaVencida->isEnabled() && editarDesde(qEventosVencidos, QStringLiteral("X")))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::AEliminarEventoVencidoExecute()
{
    if (AEliminarEventoVencido->isEnabled()
        && eliminarEvento(idEventoDe(qEventosVencidos), QStringLiteral("¿Confirma ELIMINAR el evento seleccionado?")))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::AFinalizarEventoVencidoExecute()
{
    if (AFinalizarEventoVencido->isEnabled() && finalizarEvento(qEventosVencidos))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::AFinalizarTodosLosEventosExecute()
{
    if (!AFinalizarTodosLosEventos->isEnabled() || !qEventosVencidos.Abierto() || qEventosVencidos.Vacio())
        return;
    if (!Preguntar(QStringLiteral("¿Confirma FINALIZAR TODOS los eventos vencidos?")))
        return;
    // The ids are copied out before any change is made, so the bulk operation works on the overdue
    // events that were listed when the user confirmed.
    QList<int> ids;
    for (int f = 0; f < qEventosVencidos.CantidadFilas(); ++f)
        ids << LeerEntero(qEventosVencidos.Valor(f, QStringLiteral("idEvento")), 0);
    const int fallidos = FinalizarEventos(ConexionDatos(), ContextoDeTrabajo::Actual(), ids);
    if (fallidos == 0)
        MostrarInformacion(QStringLiteral("Se finalizaron todos los eventos correctamente."));
    else
        MostrarAdvertencia(QStringLiteral("No todos los eventos se finalizaron correctamente, por favor reintente."));
    // The reload happens after a partial failure too, because some events may already be finished.
    // The list then shows those still overdue, which are the ones to retry.
    ActualizarVistaDiaria();
}

void TFAgendaComercial::AAgregarEventoSemanalExecute()
{
    if (AAgregarEventoSemanal->isEnabled() && abrirEditor(QStringLiteral("A"), -1, m_fecha)) {
        // The week list is not part of the daily refresh, so both are reloaded; the second call
        // also updates the day list, the calendar counts and the counters. The handlers of the
        // general tab pair their refreshes for the same reason.
        ActualizarVistaSemanal();
        ActualizarVistaDiaria();
    }
}

void TFAgendaComercial::AModificarEventoSemanalExecute()
{
    if (AModificarEventoSemanal->isEnabled() && editarDesde(CDSSemana, QStringLiteral("M"))) {
        ActualizarVistaSemanal();
        ActualizarVistaDiaria();
    }
}

void TFAgendaComercial::AEliminarEventoSEmanalExecute()
{
    if (AEliminarEventoSEmanal->isEnabled()
        && eliminarEvento(idEventoDe(CDSSemana), QStringLiteral("¿ Realmente desea ELIMINAR el evento seleccionado ?"))) {
        ActualizarVistaSemanal();
        ActualizarVistaDiaria();
    }
}

void TFAgendaComercial::AAgregarEventoGeneralExecute()
{
    if (AAgregarEventoGeneral->isEnabled() && abrirEditor(QStringLiteral("A"), -1, m_fecha)) {
        ActualizarVistaGeneral();
        ActualizarVistaDiaria();
    }
}

void TFAgendaComercial::AModificarEventoGeneralExecute()
{
    if (AModificarEventoGeneral->isEnabled() && editarDesde(qAgendaGeneral, QStringLiteral("M"))) {
        ActualizarVistaGeneral();
        ActualizarVistaDiaria();
    }
}

void TFAgendaComercial::AEliminarEventoGeneralExecute()
{
    if (AEliminarEventoGeneral->isEnabled()
        && eliminarEvento(idEventoDe(qAgendaGeneral),
                          QStringLiteral("¿ Realmente desea ELIMINAR el evento seleccionado ?"))) {
        ActualizarVistaGeneral();
        ActualizarVistaDiaria();
    }
}

// ---------------------------------------------------- delegation actions

int TFAgendaComercial::idDerivacionDe(const Dataset &q) const
{
    return q.Abierto() && !q.Vacio() ? LeerEntero(q.Valor("idDerivacion"), 0) : 0;
}

// Opens the reply history of the current delegation, with the task's description passed along. It
// changes nothing, so no list is reloaded, and without a selected row it returns silently.
void TFAgendaComercial::historial(Dataset &q)
{
    const int id = idDerivacionDe(q);
    if (id <= 0)
        return;
    TFDetallesDerivacionTarea ventana(this);
    ventana.SetConexion(m_conexion);
    ventana.Inicializar(id, LeerTexto(q.Valor("descripcion")));
    Modal::Ejecutar(ventana);
}

// Opens the reply window for the current delegation, with the state it should move to and whether
// a reply text is compulsory. Both directions use it: reopening a delegated task passes Pendiente,
// and returning a received one passes Devuelta.
void TFAgendaComercial::responder(Dataset &q, int estado, bool obligatoria)
{
    const int id = idDerivacionDe(q);
    if (id <= 0) {
        MostrarAdvertencia(QStringLiteral("No seleccionó ningún evento."));
        return;
    }
    TFDevolverTarea ventana(this);
    ventana.SetConexion(m_conexion);
    ventana.Inicializar(id, estado);
    ventana.SetRespuestaObligatoria(obligatoria);
    if (Modal::Ejecutar(ventana) == QDialog::Accepted) {
        // The dataset's address tells which of the two lists asked, so just that one is reloaded
        // after acceptance. A third list using this method would fall into the else branch and
        // need its own case.
        if (&q == &qTareasDerivadas)
            ActualizarTareasDerivadas();
        else
            ActualizarTareasQueMeDerivaron();
    }
}

void TFAgendaComercial::AVerDetallesDerivacionExecute()
{
    editarDesde(qTareasDerivadas, QStringLiteral("D"));
}

// Finishes a delegation the user made. The selection is checked before the enabled state, so that
// an empty list gives a clear warning, and a row already finished is stopped by the state just
// recomputed.
void TFAgendaComercial::AFinalizarDerivacionExecute()
{
    PM_TareasDerivadasPopup();
    const int id = idDerivacionDe(qTareasDerivadas);
    if (id <= 0) {
        MostrarAdvertencia(QStringLiteral("No seleccionó ningún evento."));
        return;
    }
    if (!AFinalizarDerivacion->isEnabled() || !Preguntar(QStringLiteral("¿Confirma Finalizar la derivación?")))
        return;
    try {
        FinalizarDerivacion(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const std::exception &e) {
        MostrarErrorDeAgenda(e);
        return;
    }
    ActualizarTareasDerivadas();
    // The day list is not reloaded here, so the month grid and the notice to others, which
    // ActualizarVistaDiaria would otherwise take care of, are run explicitly.
    ArmarCalendario(CBMes->currentIndex() + 1, SEAnio->value());
    AvisarCambioDeAgenda();
}

void TFAgendaComercial::AReAbrirTareaExecute()
{
    PM_TareasDerivadasPopup();
    // Reopening puts the task back to pending through the reply window, where a text is optional.
    // When no row is selected the action is still enabled, and responder gives the warning.
    if (AReAbrirTarea->isEnabled())
        responder(qTareasDerivadas, EstadoDerivacion::Pendiente, false);
}

// Deletes the current delegation made by the user. Despite the suffix it shares with the
// received-task actions, it works on qTareasDerivadas. On failure it returns before reloading, so
// the list stays as it was.
void TFAgendaComercial::AEliminarTQMDExecute()
{
    const int id = idDerivacionDe(qTareasDerivadas);
    if (id <= 0 || !AEliminarTQMD->isEnabled())
        return;
    if (!Preguntar(QStringLiteral("¿ Realmente desea ELIMINAR el evento seleccionado ?")))
        return;
    try {
        EliminarDerivacion(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const std::exception &e) {
        MostrarErrorDeAgenda(e);
        return;
    }
    ActualizarTareasDerivadas();
    ActualizarVistaDiaria();
}

void TFAgendaComercial::ADetallesDerivacionExecute()
{
    historial(qTareasDerivadas);
}

void TFAgendaComercial::AVerDetallesTQMDExecute()
{
    editarDesde(qTareasQueMeDerivaron, QStringLiteral("D"));
}

void TFAgendaComercial::AIngresarEnAgendaTQMDExecute()
{
    PM_tareasQueMeDerivaronPopup();
    // The received task opens in the editor through its idEvento. Once accepted, the daily refresh
    // is enough, since it reloads the received tasks along with the day's events.
    if (AIngresarEnAgendaTQMD->isEnabled() && editarDesde(qTareasQueMeDerivaron, QStringLiteral("C")))
        ActualizarVistaDiaria();
}

void TFAgendaComercial::ADevolverTareaTQMDExecute()
{
    PM_tareasQueMeDerivaronPopup();
    if (!ADevolverTareaTQMD->isEnabled())
        return;
    // The task itself says, in recibirRta, whether whoever delegated it expects an answer. If so,
    // the reply window is told that the text is compulsory. A missing row gives false here, and
    // responder then shows the warning.
    const bool obligatoria = qTareasQueMeDerivaron.Abierto() && !qTareasQueMeDerivaron.Vacio()
                             && LeerBooleano(qTareasQueMeDerivaron.Valor("recibirRta"), false);
    responder(qTareasQueMeDerivaron, EstadoDerivacion::Devuelta, obligatoria);
}

void TFAgendaComercial::ADetallesDerivacionTQTDExecute()
{
    historial(qTareasQueMeDerivaron);
}
