/*
 * Runs a list window over one dataset: it shows the rows in a grid, filters them, opens editors on
 * them, deletes, exports to Excel and keeps font preferences. Descendants fill in the virtual
 * steps; FormCreate calls the configuration step first, then keeps the resulting statement in
 * SQLOriginal, from which later filters start. A successful load makes QTabla signal its change,
 * and QTablaAfterOpen then brings grid, buttons, permissions and filter icon into line with the
 * rows. Editors and deletes finish in RefrescarLista, which compares the counter m_aperturas
 * before and after the descendant's own step to know whether the list still has to be read. User
 * actions pass through Ejecutar, the common place for errors.
 */
#include "FrameWork/windows/FormBaseABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/windows/BusquedaEnGrillaABM.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/functions/XLSfile.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/EliminacionGenerica.h"
#include "shell/engine/PreferenciasDeUsuario.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Builds the window from the data outwards: QTabla comes before the grid that shows it, and the
// actions come before the menu and the bar that hold them. The descendant's configuration step is
// not called here, because a virtual call inside a constructor does not reach the override; it
// waits for FormCreate.
TFFormBaseABM::TFFormBaseABM(QWidget *parent) : TFFormBaseMDI(parent)
{
    // Esc does not close a list.
    ACerrrar->setShortcut(QKeySequence());

    QTabla = new Dataset(this);
    QTabla->setObjectName(QStringLiteral("QTabla"));
    QTabla->SetSQL(QStringLiteral("//*******__FILTRO_DE_BUSQUEDA__********//\n"
                                  "//******Poner esa etiqueta en la clausula where para que se puedan aplicar "
                                  "las busquedas*******//"));
    // Holds until a descendant sets its own statement. AEliminarExecute tests this text with
    // EsBorrado before it runs anything.
    qEliminarGenerico.sql = QStringLiteral("/*REDEFINIR EN LA SUB CLASE*/");
    // The after-open rules run whenever the rows are (re)loaded or removed;
    // not for the row being added or edited.
    connect(QTabla, &Dataset::DatosCambiados, this, [this] {
        if (!QTabla->Abierto() || QTabla->Estado() == EstadoDataset::Insertando
            || QTabla->Estado() == EstadoDataset::Editando)
            return;
        // Counts the loads seen so far. RefrescarLista compares two readings of it, so the
        // increment has to stay behind the check above: a change while a row is being added or
        // edited must not pass for a reload.
        ++m_aperturas;
        QTablaAfterOpen();
    });

    // --- the grid frame
    auto *lCliente = new QVBoxLayout(AreaCliente());
    lCliente->setContentsMargins(0, 0, 0, 0);
    lCliente->setSpacing(0);

    const MarcoGrilla marco =
        CrearMarcoGrilla(AreaCliente(), QTabla, QStringLiteral("DBSG"),
                         QStringLiteral("Presionando el Botón Derecho del mouse usted contará con diversas opciones."),
                         true);
    Panel6 = marco.panel;
    PContenedorGrilla = marco.contenedor;
    Image1 = marco.imagen;
    DBSG = marco.grilla;
    DBSG->SetSelectedTitleColor(QColor(128, 128, 128));
    DBSG->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the grid's keys before the grid does, which is how Enter comes to mean
    // modify.
    DBSG->installEventFilter(this);
    m_columnasOcultas = new ColumnasOcultas(DBSG);
    lCliente->addWidget(Panel6, 1);

    m_progreso = std::make_unique<TiraProgreso>();
    m_progreso->Crear(AreaCliente(), QStringLiteral("gProgreso"));
    PProcesando = m_progreso->Panel();
    gProgreso = m_progreso->Barra();
    gProgreso->setValue(0);
    lCliente->addWidget(PProcesando);

    // --- actions
    AAgregar = CrearAccionVentana(this, QStringLiteral("AAgregar"), QStringLiteral("Agregar"));
    AModificar = CrearAccionVentana(this, QStringLiteral("AModificar"), QStringLiteral("Modificar"));
    // Qt tells the main Enter key (Key_Return) from the one on the numeric keypad (Key_Enter), so
    // both are listed for Ctrl+Enter to work on either.
    AModificar->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    AEliminar = CrearAccionVentana(this, QStringLiteral("AEliminar"), QStringLiteral("Eliminar"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    AImprimir = CrearAccionVentana(this, QStringLiteral("AImprimir"), QStringLiteral("Imprimir"));
    AExportar = CrearAccionVentana(this, QStringLiteral("AExportar"), QStringLiteral("Exportar datos a Excel"));
    AProcesar = CrearAccionVentana(this, QStringLiteral("AProcesar"), QStringLiteral("Procesar"));
    AShowBusqueda = CrearAccionVentana(this, QStringLiteral("AShowBusqueda"), QStringLiteral("Buscar"), QKeySequence(Qt::CTRL | Qt::Key_F));
    AAumentarZoom = CrearAccionVentana(this, QStringLiteral("AAumentarZoom"), QStringLiteral("Aumentar zoom de fuentes"),
                                QKeySequence(Qt::CTRL | Qt::Key_K));
    AReducirZoom = CrearAccionVentana(this, QStringLiteral("AReducirZoom"), QStringLiteral("Reducir zoom de fuentes"),
                               QKeySequence(Qt::CTRL | Qt::Key_L));
    AZoomDefault = CrearAccionVentana(this, QStringLiteral("AZoomDefault"), QStringLiteral("Zoom default"), QKeySequence(Qt::CTRL | Qt::Key_M));
    AActualizar = CrearAccionVentana(this, QStringLiteral("AActualizar"), QStringLiteral("Actualizar Grilla"), QKeySequence(Qt::Key_F5));
    AConfigurarABM = CrearAccionVentana(this, QStringLiteral("AConfigurarABM"), QStringLiteral("Configurarción del ABM"));
    AAyuda = CrearAccionVentana(this, QStringLiteral("AAyuda"), QStringLiteral("Ayuda"), QKeySequence(Qt::Key_F1));
    // Hidden until SetCodigoAyuda receives a code that is not empty.
    AAyuda->setVisible(false);
    ASetZoom = CrearAccionVentana(this, QStringLiteral("ASetZoom"), QStringLiteral("Definir fuente actual como preferida"));
    ASetFontBold = CrearAccionVentana(this, QStringLiteral("ASetFontBold"), QStringLiteral("Ver fuente en negrita"));
    AUnSetFontBold = CrearAccionVentana(this, QStringLiteral("AUnSetFontBold"), QStringLiteral("Ver fuente normal"));
    AFontDefault = CrearAccionVentana(this, QStringLiteral("AFontDefault"), QStringLiteral("Ver fuentes por defecto"));

    Conectar(AAgregar, &TFFormBaseABM::AAgregarExecute);
    Conectar(AModificar, &TFFormBaseABM::AModificarExecute);
    Conectar(AEliminar, &TFFormBaseABM::AEliminarExecute);
    Conectar(AImprimir, &TFFormBaseABM::AImprimirExecute);
    Conectar(AExportar, &TFFormBaseABM::AExportarExecute);
    Conectar(AProcesar, &TFFormBaseABM::AProcesarExecute);
    Conectar(AShowBusqueda, &TFFormBaseABM::AShowBusquedaExecute);
    Conectar(AAumentarZoom, &TFFormBaseABM::AAumentarZoomExecute);
    Conectar(AReducirZoom, &TFFormBaseABM::AReducirZoomExecute);
    Conectar(AZoomDefault, &TFFormBaseABM::AZoomDefaultExecute);
    Conectar(AActualizar, &TFFormBaseABM::AActualizarExecute);
    Conectar(AConfigurarABM, &TFFormBaseABM::AConfigurarABMExecute);
    Conectar(ASetZoom, &TFFormBaseABM::ASetZoomExecute);
    Conectar(ASetFontBold, &TFFormBaseABM::ASetFontBoldExecute);
    Conectar(AUnSetFontBold, &TFFormBaseABM::AUnSetFontBoldExecute);
    Conectar(AFontDefault, &TFFormBaseABM::AFontDefaultExecute);
    connect(AAyuda, &QAction::triggered, this, [this] {
        if (!m_codigoAyuda.isEmpty())
            Ejecutar([this] { MostrarAyuda(m_codigoAyuda); });
    });

    // Enter and double-click on the grid modify.
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AModificarExecute(); }); });

    // --- right-click menu
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(AAgregar);
    PopupMenu->addAction(AModificar);
    PopupMenu->addAction(AEliminar);
    PopupMenu->addSeparator();
    PopupMenu->addAction(AShowBusqueda);
    PopupMenu->addAction(AExportar);
    ImprimirPopUp = PopupMenu->addAction(QStringLiteral("Imprimir"));
    ImprimirPopUp->setObjectName(QStringLiteral("ImprimirPopUp"));
    // The menu entry is an action of its own that passes its click on to AImprimir, so printing
    // has one handler. Its visibility does not follow by itself; SincronizarImprimir copies it.
    connect(ImprimirPopUp, &QAction::triggered, AImprimir, &QAction::trigger);
    PopupMenu->addAction(AActualizar);
    PopupMenu->addSeparator();
    QMenu *preferencias = PopupMenu->addMenu(QStringLiteral("Preferencias"));
    preferencias->addAction(AAumentarZoom);
    preferencias->addAction(AReducirZoom);
    preferencias->addAction(ASetFontBold);
    preferencias->addAction(AUnSetFontBold);
    preferencias->addSeparator();
    preferencias->addAction(ASetZoom);
    preferencias->addAction(AFontDefault);
    // This is the separator above Ayuda, not the entry itself. It is shown and hidden together
    // with AAyuda, so a list without help does not end its menu with a stray line.
    MIAyuda = PopupMenu->addSeparator();
    MIAyuda->setVisible(false);
    PopupMenu->addAction(AAyuda);
    // A scroll area such as the grid reports the click in coordinates of its viewport, not of the
    // whole widget. Mapping from DBSG itself would shift the menu by the height of the titles.
    connect(DBSG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DBSG->viewport()->mapToGlobal(p)); });

    // --- bottom bar
    PBotoneraBaseABM = new QFrame(this);
    PBotoneraBaseABM->setObjectName(QStringLiteral("PBotoneraBaseABM"));
    PBotoneraBaseABM->setFixedHeight(49);
    m_layoutBotonera = new QHBoxLayout(PBotoneraBaseABM);
    m_layoutBotonera->setContentsMargins(4, 4, 4, 4);
    TBBotones = CrearBarraBotones(PBotoneraBaseABM, QStringLiteral("TBBotones"));
    TBBotones->addAction(AAgregar);
    TBBotones->addAction(AModificar);
    TBBotones->addAction(AEliminar);
    QAction *antesDeImprimir = TBBotones->addSeparator();
    TBBotones->addAction(AImprimir);
    // A list without a print ends its bar at Eliminar, and its popup has no
    // Imprimir: hiding AImprimir is all it takes.
    connect(AImprimir, &QAction::visibleChanged, antesDeImprimir, [this, antesDeImprimir] {
        antesDeImprimir->setVisible(AImprimir->isVisible());
        SincronizarImprimir();
    });
    // A tool bar creates the button of an action when the action is added, so the buttons are
    // fetched after the addAction calls above. The TB_ pointers are kept because the enabling code
    // sets buttons as well as actions.
    TB_Agregar = NombrarBoton(TBBotones, AAgregar, QStringLiteral("TB_Agregar"));
    TB_Modificar = NombrarBoton(TBBotones, AModificar, QStringLiteral("TB_Modificar"));
    TB_Eliminar = NombrarBoton(TBBotones, AEliminar, QStringLiteral("TB_Eliminar"));
    TB_Imprimir = NombrarBoton(TBBotones, AImprimir, QStringLiteral("TB_Imprimir"));
    m_layoutBotonera->addWidget(TBBotones);
    m_layoutBotonera->addStretch(1);

    IInformation = new QLabel(PBotoneraBaseABM);
    IInformation->setObjectName(QStringLiteral("IInformation"));
    IInformation->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(28, 28));
    IInformation->setToolTip(QStringLiteral("¡Atención! Filtro aplicado."));
    IInformation->setCursor(Qt::WhatsThisCursor);
    // A label has no double-click signal; eventFilter catches the event and calls
    // IInformationDblClick.
    IInformation->installEventFilter(this);
    IInformation->hide();
    m_layoutBotonera->addWidget(IInformation);
    PEspacioInfoBuscador = new QWidget(PBotoneraBaseABM);
    PEspacioInfoBuscador->setObjectName(QStringLiteral("PEspacioInfoBuscador"));
    PEspacioInfoBuscador->setFixedWidth(8);
    m_layoutBotonera->addWidget(PEspacioInfoBuscador);
    ToolBar1 = CrearBarraCerrar(PBotoneraBaseABM, ACerrrar, TB_Cerrar);
    m_layoutBotonera->addWidget(ToolBar1);
    LayoutPrincipal()->addWidget(PBotoneraBaseABM);
}

// Defined here rather than left implicit, because destroying m_progreso needs the complete type of
// TiraProgreso at this point.
TFFormBaseABM::~TFFormBaseABM() = default;

// Work started by a signal or an event goes through here, since an exception must not travel out
// of a slot into Qt's event loop. Code that wants its own wording for a failure catches it
// earlier, as EliminarConMensajes does.
void TFFormBaseABM::Ejecutar(const std::function<void()> &accion)
{
    EjecutarMostrandoErrores(accion);
}

// Binds an action to a member function. A call through a member pointer still dispatches
// virtually, so connecting the base's handler runs the descendant's override where there is one.
void TFFormBaseABM::Conectar(QAction *accion, void (TFFormBaseABM::*handler)())
{
    connect(accion, &QAction::triggered, this, [this, handler] { Ejecutar([this, handler] { (this->*handler)(); }); });
}

Conexion &TFFormBaseABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// ------------------------------------------------------------------ creation

void TFFormBaseABM::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    Ejecutar([this] {
        // The order matters. The descendant sets its statement in the configuration step, and only
        // then is the text copied to SQLOriginal; copied earlier, every filter would be built on
        // the placeholder from the constructor. The neutral condition then makes the first load go
        // the same way as a search.
        AConfigurarABMExecute();
        SQLOriginal = QTabla->SQL();
        PatronBusqueda.clear();
        AplicarFiltro(CondicionSql::Neutra());
    });
}

void TFFormBaseABM::closeEvent(QCloseEvent *e)
{
    QTabla->Cerrar();
    TFFormBaseMDI::closeEvent(e);
}

bool TFFormBaseABM::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == DBSG && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Plain Enter on either key modifies the row. The keypad modifier is masked out because
        // the keypad's Enter carries it; with Ctrl held the test fails and the key is left to the
        // shortcuts of AModificar. Returning true keeps the grid from handling the key as well.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            Ejecutar([this] { AModificarExecute(); });
            return true;
        }
    }
    if (objeto == IInformation && e->type() == QEvent::MouseButtonDblClick) {
        IInformationDblClick();
        return true;
    }
    return TFFormBaseMDI::eventFilter(objeto, e);
}

// ------------------------------------------------------------------- opening

bool TFFormBaseABM::AbrirQTabla()
{
    // The previous value comes back on leaving the function, also by an exception. In a nested
    // read the inner one restores true, so the mark lasts until the outermost read ends.
    const QScopedValueRollback<bool> leyendo(m_leyendo, true);
    return LeerLista(*QTabla, ConexionDatos(), {this, [this] { ActualizarGrilla(); }});
}

void TFFormBaseABM::SetCampoClave(const QString &campo)
{
    m_campoClave = campo;
    QTabla->SetCampoClave(campo);
}

void TFFormBaseABM::AplicarFiltro(const CondicionSql &filtro)
{
    // The condition is applied to SQLOriginal, not to the statement now in QTabla, so a new filter
    // replaces the last one instead of adding to it. The company parameter is set after the
    // statement that uses it and before the read.
    AplicarCondicion(*QTabla, SQLOriginal, filtro);
    if (UsaEmpresa())
        AsignarIdEmpresa(*QTabla);
    AbrirQTabla();
}

void TFFormBaseABM::AplicarBusqueda(const QString &campo, const QString &patron)
{
    // The condition is built before anything is stored, so if that throws, the remembered search
    // still matches the rows on screen. Pattern and field are stored before the load because
    // QTablaAfterOpen reads PatronBusqueda to decide on the filter icon. For example, " caja " is
    // remembered as "caja" and shows the icon, while a pattern of blanks is remembered as empty
    // and hides it.
    const CondicionSql condicion = CondicionBusqueda(campo, patron, CamposBusqueda);
    SetPatronBusqueda(patron.trimmed());
    SetCampoBusqueda(campo);
    AplicarFiltro(condicion);
}

void TFFormBaseABM::ActualizarGrilla()
{
    AbrirQTabla();
}

// Brings the window into line with the rows just loaded; with no rows the grid is hidden. The
// order counts: HabilitarBotones and AplicarPermisos both set the Modificar and Eliminar buttons,
// and the later call decides. Read-only mode comes after them, since AplicarPermisos would
// otherwise enable again what it disabled.
void TFFormBaseABM::QTablaAfterOpen()
{
    const bool hayFilas = QTabla->Abierto() && !QTabla->Vacio();
    DBSG->setVisible(hayFilas);
    HabilitarBotones(hayFilas);
    SincronizarImprimir();
    AplicarPermisos();
    if (Derechos::EsSoloLectura())
        AplicarModoSoloLectura();
    IInformation->setVisible(!PatronBusqueda.isEmpty());
}

bool TFFormBaseABM::GrillaVisible() const
{
    // isHidden tells whether the grid itself was hidden. isVisible would also be false while the
    // window around it is not shown yet, which says nothing about the rows.
    return !DBSG->isHidden();
}

bool TFFormBaseABM::FiltroVisible() const
{
    return !IInformation->isHidden();
}

bool TFFormBaseABM::HayFilas() const
{
    // The common precondition for acting on rows: modifying with an editor, deleting, exporting
    // and changing the zoom ask it first and do nothing when it is false.
    return DBSG->isEnabled() && QTabla->Abierto() && !QTabla->Vacio();
}

void TFFormBaseABM::HabilitarBotones(bool habilitar)
{
    TB_Modificar->setEnabled(habilitar);
    TB_Eliminar->setEnabled(habilitar);
    TB_Imprimir->setEnabled(habilitar);
}

void TFFormBaseABM::SincronizarImprimir()
{
    ImprimirPopUp->setVisible(AImprimir->isVisible());
}

void TFFormBaseABM::OcultarColumna(const QString &campo, bool oculta)
{
    m_columnasOcultas->Ocultar(campo, oculta);
}

// ------------------------------------------------------- virtual operations

void TFFormBaseABM::AAgregarExecute() {}
// Empty steps for descendants to fill. An empty AProcesarExecute has a meaning for RefrescarLista:
// nothing was loaded, so the list is read there.
void TFFormBaseABM::AModificarExecute() {}
void TFFormBaseABM::AImprimirExecute()
{
    ListaSinImpresion();
}
void TFFormBaseABM::AProcesarExecute() {}
void TFFormBaseABM::AConfigurarABMExecute() {}

QString TFFormBaseABM::MensajeConfirmarEliminacion()
{
    return QStringLiteral("¿Confirma que desea eliminar el item seleccionado?");
}

QString TFFormBaseABM::MensajeEliminacionCorrecta()
{
    return QStringLiteral("Se eliminó correctamente el Item.");
}

// Whether the statements take the company as a parameter. The answer covers both the list and its
// generic delete, so a descendant that returns false must need the company in neither.
bool TFFormBaseABM::UsaEmpresa()
{
    return true;
}

// Called just before the generic delete runs, after the company has been assigned. A descendant
// gives the other parameters of qEliminarGenerico here, such as the key of the current row.
void TFFormBaseABM::SetParametrosEliminacion() {}

void TFFormBaseABM::AplicarModoSoloLectura()
{
    // Disabling the actions also turns off their shortcuts and menu entries. The buttons are
    // disabled too because other code here sets them directly.
    for (QAction *a : {AAgregar, AModificar, AEliminar})
        a->setEnabled(false);
    for (QToolButton *b : {TB_Agregar, TB_Modificar, TB_Eliminar})
        b->setEnabled(false);
}

void TFFormBaseABM::AplicarPermisos()
{
    const bool alta = PermiteAlta(m_tipoModulo);
    const bool modificacion = PermiteModificacion(m_tipoModulo);
    const bool baja = PermiteBaja(m_tipoModulo);
    AAgregar->setEnabled(alta);
    TB_Agregar->setEnabled(alta);
    AModificar->setEnabled(modificacion);
    TB_Modificar->setEnabled(modificacion);
    AEliminar->setEnabled(baja);
    TB_Eliminar->setEnabled(baja);
}

// Goes from the cheapest check to the last: a row must exist, the user must answer Yes, and the
// right to delete must hold. Without rows or on No it returns false silently; a missing right is
// explained with the error's own message.
bool TFFormBaseABM::ConfirmarEliminacion()
{
    if (!HayFilas())
        return false;
    if (MensajeConfirmacion(MensajeConfirmarEliminacion()) != ServicioMensajes::Si)
        return false;
    try {
        Derechos::ExigirBaja(m_tipoModulo);
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(e.Mensaje());
        return false;
    }
    return true;
}

// The generic delete: asks, checks the right, has the shell's engine run
// qEliminarGenerico in a transaction (the right asked again there), refreshes
// the list and confirms. It must delete exactly the one row: a row another
// desk deleted meanwhile is reported as such (and the list refreshed), a
// delete refused by a foreign key as the item's relations, and any other
// failure (a lost connection among them) as what it is.
void TFFormBaseABM::AEliminarExecute()
{
    if (!ConfirmarEliminacion())
        return;
    if (!EliminacionGenerica::EsBorrado(qEliminarGenerico.sql)) {
        // A list without its delete statement must not report a delete that never happened.
        MensajeAdvertencia(QStringLiteral("No se puede eliminar el item: este listado no tiene definida la "
                                          "eliminación de registros."));
        return;
    }
    EliminarConMensajes([this] {
        // The parameters are filled inside the callback, so an ErrorVardelia raised while filling
        // them is reported in the same way as a failing delete.
        if (UsaEmpresa())
            AsignarIdEmpresa(qEliminarGenerico.parametros);
        SetParametrosEliminacion();
        EliminacionGenerica::Ejecutar(ConexionDatos(), ContextoDeTrabajo::Actual(), m_tipoModulo,
                                      qEliminarGenerico.sql, qEliminarGenerico.parametros);
    });
}

bool TFFormBaseABM::EliminarConMensajes(const std::function<void()> &eliminar)
{
    // Handlers are tried from top to bottom, so the two specific refusals stand before the general
    // ErrorVardelia. Only the concurrency case reads the list again, because there the rows on
    // screen are known to be out of date; after the other failures they stay as they were.
    try {
        eliminar();
    } catch (const ErrorClaveForanea &e) {
        MensajeAdvertencia(QStringLiteral("No se puede eliminar el item ya que tiene relaciones con otras "
                                          "entidades del sistema.\n\n")
                           + TextoDeError(e));
        return false;
    } catch (const ErrorConcurrencia &e) {
        MensajeAdvertencia(e.Mensaje());
        Ejecutar([this] { RefrescarLista(true); });
        DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
        return false;
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo eliminar el item.\n\n") + e.TextoCompleto());
        return false;
    }
    // The item is gone; a failing refresh is reported as such.
    Ejecutar([this] { RefrescarLista(true); });
    // Repeated here because the refresh may have failed. If QTabla is left closed, its change
    // handler returns early and QTablaAfterOpen does not run, so the grid would stay visible
    // without data.
    DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
    MensajeInformacion(MensajeEliminacionCorrecta());
    return true;
}

// -------------------------------------------------------------- editors

void TFFormBaseABM::RefrescarLista(bool conservarFila)
{
    // The read step keeps the row; a descendant that opens QTabla another
    // way is kept on it here.
    const FilaDeLista fila = conservarFila ? RecordarFila(*QTabla) : FilaDeLista{};
    // Say the counter stands at 5. If the descendant's step loads nothing it is still 5, and
    // ActualizarGrilla reads the list. If the step opened QTabla itself the counter is at least 6;
    // a second read is spared and only the row is restored. The row is remembered first because a
    // reload loses the position.
    const int antes = m_aperturas;
    AProcesarExecute();
    if (m_aperturas == antes)
        ActualizarGrilla();
    else
        VolverAFila(*QTabla, fila);
}

bool TFFormBaseABM::ejecutarEditor(QDialog &editor, bool conservarFila)
{
    // A save of the editor refused because another desk changed the record:
    // the list behind it shows the record as it is now, while the editor stays
    // open with the user's edit. The list is read again once the refused
    // transaction is undone, from the event loop (the refusal's message).
    const CierreDeEditor cierre = [&] {
        const RechazosDeConcurrencia::Escucha escucha([this] { refrescarTrasRechazo(); });
        return EjecutarEditor(editor);
    }();
    switch (cierre) {
    case CierreDeEditor::Grabado:
        // After an addition conservarFila is false, so the refresh does not go back to the row
        // that was current before; after a modification it is true.
        RefrescarLista(conservarFila);
        return true;
    case CierreDeEditor::SinConfirmar:
        // Left after a save not known done: the list shows what is stored,
        // on the row it was on.
        RefrescarLista(true);
        return false;
    case CierreDeEditor::SinGrabar:
        break;
    }
    return false;
}

void TFFormBaseABM::refrescarTrasRechazo()
{
    // Several refusals before the event loop gets its turn share one queued refresh.
    if (m_refrescoPendiente)
        return;
    m_refrescoPendiente = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before reading, not after, so that a refusal arriving during the refresh can
            // queue another one and a failing read does not leave the mark set for good.
            m_refrescoPendiente = false;
            Ejecutar([this] { RefrescarLista(true); });
            DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
        },
        Qt::QueuedConnection);
}

bool TFFormBaseABM::AgregarConEditor(QDialog &editor)
{
    return ejecutarEditor(editor, false);
}

bool TFFormBaseABM::ModificarConEditor(QDialog &editor)
{
    if (!HayFilas())
        return false;
    return ejecutarEditor(editor, true);
}

// -------------------------------------------------------------- search

void TFFormBaseABM::AShowBusquedaExecute()
{
    // Asks only for an enabled grid, not for rows. A search that found nothing leaves the list
    // empty, and the user must still be able to open this window and change the pattern.
    if (!DBSG->isEnabled())
        return;
    TFBusquedaEnGrillaABM busqueda(this);
    busqueda.SetLista(this);
    busqueda.CargarCampos(CamposBusqueda, DescripcionesBusqueda);
    busqueda.SetPatron(PatronBusqueda);
    busqueda.SetCampo(CampoBusqueda);
    Modal::Ejecutar(busqueda);
}

void TFFormBaseABM::IInformationDblClick()
{
    MensajeInformacion(QStringLiteral("¡Atención! Los datos están siendo filtrados por el Patrón: ") + PatronBusqueda
                       + QStringLiteral(" (Ctrl + F)"));
}

// -------------------------------------------------------------- zoom and fonts

void TFFormBaseABM::AAumentarZoomExecute()
{
    if (HayFilas())
        DBSG->AumentarZoom();
}

void TFFormBaseABM::AReducirZoomExecute()
{
    if (HayFilas())
        DBSG->ReducirZoom();
}

void TFFormBaseABM::AZoomDefaultExecute()
{
    if (HayFilas())
        DBSG->ZoomDefault();
}

void TFFormBaseABM::AActualizarExecute()
{
    // As with the search, an empty list can be read again: rows may have been added from elsewhere
    // since the last load.
    if (DBSG->isEnabled())
        ActualizarGrilla();
}

void TFFormBaseABM::ASetFontBoldExecute()
{
    DBSG->SetFuenteNegrita(true);
}

void TFFormBaseABM::AUnSetFontBoldExecute()
{
    DBSG->SetFuenteNegrita(false);
}

void TFFormBaseABM::AFontDefaultExecute()
{
    DBSG->FuenteDefault();
}

// The grid's font becomes the user's preference, stored in the user's row of
// the current agency.
void TFFormBaseABM::ASetZoomExecute()
{
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma indicar la fuente actual como preferida ?")) != ServicioMensajes::Si)
        return;
    try {
        // The values are read once, so the stored preference and the one in memory agree.
        // UsuarioActual is changed only after the save has returned; when it throws ErrorVardelia,
        // the session keeps its former preference.
        const int fuente = DBSG->TamanioFuente();
        const int titulos = DBSG->TamanioTitulos();
        const bool negrita = DBSG->FuenteNegrita();
        PreferenciasDeUsuario::GuardarFuenteDeGrillas(ConexionDatos(), ContextoDeTrabajo::Actual(), fuente, titulos,
                                                      negrita);
        UsuarioActual.sizeFontGrids = fuente;
        UsuarioActual.sizeTitleGrids = titulos;
        UsuarioActual.fontBoldGrids = negrita;
        MensajeInformacion(QStringLiteral("¡Sus preferencias han sido actualizadas!"));
        DBSG->AplicarPreferenciasUsuario();
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(QStringLiteral("¡No se pudo realizar la operación!\n\n") + TextoDeError(e));
    }
}

// -------------------------------------------------------------- export

// The list layout: the list name in column 1 of row 2, the titles of every
// grid column (hidden ones too, each at its own position) in row 4, one row
// per record from row 5. Whole and real numbers become NUMBER cells, texts
// and dates text cells; flags and Null values leave the cell empty.
void TFFormBaseABM::AExportarExecute()
{
    if (!HayFilas())
        return;
    const int filas = QTabla->CantidadFilas();
    // Record f goes to row f + 5, so the last one lands on row filas + 4: 10 records end on row
    // 14. The limit is checked before a file name is asked for, and the message gives the number
    // of records that fit, four less than the highest position.
    if (filas + 4 > TXLSfile::MaximaPosicion) {
        MensajeAdvertencia(QStringLiteral("El listado tiene más filas de las que admite una planilla de Excel (%1). "
                                          "Aplique una búsqueda para reducirlo y vuelva a exportar.")
                               .arg(TXLSfile::MaximaPosicion - 4));
        return;
    }
    const QString nombre = NombreArchivoXLS(ElegirArchivoXLS(GetNombreListado(), this));
    // Without a file name nothing is built or written.
    if (nombre.isEmpty())
        return;

    CursorEspera espera;
    TXLSfile xls(this);
    const DatasetModelo *modelo = DBSG->Modelo();
    const int columnas = modelo->columnCount();
    xls.AddStrCell(1, 2, GetNombreListado());
    for (int c = 0; c < columnas; ++c)
        xls.AddStrCell(c + 1, 4, TituloColumna(*DBSG, c), AtributosBordesCentrado());
    for (int f = 0; f < filas; ++f) {
        for (int c = 0; c < columnas; ++c) {
            // The cell is classified from the stored value (RolValor) and its column, not from the
            // text the grid displays, so numbers stay numbers in the sheet. Grid positions count
            // from 0 and sheet positions from 1, hence c + 1.
            const ValorXLS v = ClasificarValorXLS(modelo->data(modelo->index(f, c), DatasetModelo::RolValor),
                                                  modelo->Columna(c));
            switch (v.clase) {
            case ClaseValorXLS::Entero:
                xls.AddDoubleCell(c + 1, f + 5, double(v.entero));
                break;
            case ClaseValorXLS::Numero:
                xls.AddDoubleCell(c + 1, f + 5, v.numero);
                break;
            case ClaseValorXLS::Texto:
            case ClaseValorXLS::Fecha:
                xls.AddStrCell(c + 1, f + 5, v.texto);
                break;
            case ClaseValorXLS::Vacio:
                break;
            }
        }
    }
    GrabarArchivoXLS(xls, nombre);
}

// -------------------------------------------------------------- progress and help

void TFFormBaseABM::MostrarProgreso(int total)
{
    m_progreso->Mostrar(total);
}

void TFFormBaseABM::AvanzarProgreso()
{
    m_progreso->Avanzar();
}

void TFFormBaseABM::OcultarProgreso()
{
    m_progreso->Ocultar();
}

ResultadoAyuda TFFormBaseABM::MostrarAyuda(const QString &codigo)
{
    return MostrarAyudaEn(m_conexion, codigo);
}

// Sets the topic that F1 and the menu open. An empty code takes both the entry and its separator
// away again.
void TFFormBaseABM::SetCodigoAyuda(const QString &codigo)
{
    m_codigoAyuda = codigo;
    AAyuda->setVisible(!codigo.isEmpty());
    MIAyuda->setVisible(!codigo.isEmpty());
}
