/*
 * Builds a report window around one date-ranged query and handles its search, refresh, zoom,
 * spreadsheet export and help. FormCreate sets the range, lets the descendant configure itself,
 * keeps the query text as SQLOriginal and reads once with a neutral filter; the first showEvent
 * then reads again through AProcesarExecute. Two paths lead to a read: AplicarFiltro rebuilds the
 * text from SQLOriginal, while AProcesarExecute binds the dates again on the text as it stands.
 * Both end in AbrirQInforme, and the change signal of qInforme brings qInformeAfterOpen, which
 * adjusts the grid and buttons. Menu and toolbar actions reach their handlers through Conectar.
 */
#include "FrameWork/windows/FormBaseInforme.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/windows/BusquedaEnGrillaInforme.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/windows/DialogoBase.h"
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/functions/XLSfile.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Builds widgets and connections but reads nothing, so a descendant's constructor can still set
// the SQL and the grid columns. The first read waits for FormCreate.
TFFormBaseInforme::TFFormBaseInforme(QWidget *parent) : TFFormBaseMDI(parent)
{
    // Esc does not close a report.
    ACerrrar->setShortcut(QKeySequence());
    Panel3->setText(QStringLiteral("Título Informe"));

    qInforme = new Dataset(this);
    qInforme->setObjectName(QStringLiteral("qInforme"));
    // The signal can arrive with the dataset closed, hence the test. The call is made later, from
    // the lambda, so it reaches a descendant's override of qInformeAfterOpen, which a direct call
    // in this constructor would not.
    connect(qInforme, &Dataset::DatosCambiados, this, [this] {
        if (qInforme->Abierto())
            qInformeAfterOpen();
    });

    auto *lCliente = new QVBoxLayout(AreaCliente());
    lCliente->setContentsMargins(0, 0, 0, 0);
    lCliente->setSpacing(0);

    // --- date range
    GBFiltroFechas = new QGroupBox(QStringLiteral("Rango de Fechas"), AreaCliente());
    GBFiltroFechas->setObjectName(QStringLiteral("GBFiltroFechas"));
    auto *lFechas = new QHBoxLayout(GBFiltroFechas);
    lFechas->addWidget(new QLabel(QStringLiteral("Desde:"), GBFiltroFechas));
    dtpFechaDesde = SelectorFecha(GBFiltroFechas, QStringLiteral("dtpFechaDesde"));
    lFechas->addWidget(dtpFechaDesde);
    lFechas->addWidget(new QLabel(QStringLiteral("Hasta:"), GBFiltroFechas));
    dtpFechaHasta = SelectorFecha(GBFiltroFechas, QStringLiteral("dtpFechaHasta"));
    lFechas->addWidget(dtpFechaHasta);
    lFechas->addStretch(1);
    lCliente->addWidget(GBFiltroFechas);

    // --- grid frame
    const MarcoGrilla marco =
        CrearMarcoGrilla(AreaCliente(), qInforme, QStringLiteral("DBSGInforme"),
                         QStringLiteral("Presionando el Botón Derecho del mouse usted contará con diversas opciones."),
                         true);
    Panel6 = marco.panel;
    PContenedorGrilla = marco.contenedor;
    Image1 = marco.imagen;
    DBSGInforme = marco.grilla;
    DBSGInforme->setContextMenuPolicy(Qt::CustomContextMenu);
    // Needs the grid itself, so it comes after DBSGInforme is taken from the frame.
    m_columnasOcultas = new ColumnasOcultas(DBSGInforme);
    // The stretch of 1 gives the grid the spare height; the date range, progress strip and totals
    // are added without one.
    lCliente->addWidget(Panel6, 1);

    // --- export progress panel
    pnProgres = new TPanelProcesando(AreaCliente());
    // This panel serves the export and is left out of the layout. PProcesando below is a different
    // one: it takes its own place between grid and totals and is driven by MostrarProgreso,
    // AvanzarProgreso and OcultarProgreso.
    bProgres = pnProgres->Barra();

    m_progreso = std::make_unique<TiraProgreso>();
    m_progreso->Crear(AreaCliente(), QStringLiteral("gProgresoInforme"));
    PProcesando = m_progreso->Panel();
    gProgresoInforme = m_progreso->Barra();
    lCliente->addWidget(PProcesando);

    // --- totals strip
    PTotales = new QFrame(AreaCliente());
    PTotales->setObjectName(QStringLiteral("PTotales"));
    auto *lTotales = new QHBoxLayout(PTotales);
    lTotales->setContentsMargins(4, 2, 8, 2);
    lTotales->addStretch(1);
    lTotales->addWidget(new QLabel(QStringLiteral("Total ->"), PTotales));
    lbTotal = new QLabel(QStringLiteral("0,00"), PTotales);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbTotal->setMinimumWidth(120);
    QFont negrita = lbTotal->font();
    negrita.setBold(true);
    lbTotal->setFont(negrita);
    lTotales->addWidget(lbTotal);
    lCliente->addWidget(PTotales);

    // --- actions
    AProcesar = CrearAccionVentana(this, QStringLiteral("AProcesar"), QStringLiteral("Procesar"));
    AImprimir = CrearAccionVentana(this, QStringLiteral("AImprimir"), QStringLiteral("Imprimir"));
    AExportar = CrearAccionVentana(this, QStringLiteral("AExportar"), QStringLiteral("Exportar"));
    AShowBusqueda = CrearAccionVentana(this, QStringLiteral("AShowBusqueda"), QStringLiteral("Buscar"), QKeySequence(Qt::CTRL | Qt::Key_F));
    AActualizar = CrearAccionVentana(this, QStringLiteral("AActualizar"), QStringLiteral("Actualizar Grilla"), QKeySequence(Qt::Key_F5));
    AAumentarZoom = CrearAccionVentana(this, QStringLiteral("AAumentarZoom"), QStringLiteral("Aumentar Zoom"), QKeySequence(Qt::CTRL | Qt::Key_K));
    AReducirZoom = CrearAccionVentana(this, QStringLiteral("AReducirZoom"), QStringLiteral("Reducir Zoom"), QKeySequence(Qt::CTRL | Qt::Key_L));
    AZoomDefault = CrearAccionVentana(this, QStringLiteral("AZoomDefault"), QStringLiteral("Zoom Default"), QKeySequence(Qt::CTRL | Qt::Key_M));
    AConfigurarInforme = CrearAccionVentana(this, QStringLiteral("AConfigurarInforme"), QStringLiteral("Configurar Informe"));
    AAyuda = CrearAccionVentana(this, QStringLiteral("AAyuda"), QStringLiteral("Ayuda "), QKeySequence(Qt::Key_F1));
    AAyuda->setVisible(false);
    AGuardarPDF = CrearAccionVentana(this, QStringLiteral("AGuardarPDF"), QStringLiteral("Descargar como PDF"));

    // The actions must exist by now, since connecting a null action does nothing but warn.
    Conectar(AProcesar, &TFFormBaseInforme::AProcesarExecute);
    Conectar(AImprimir, &TFFormBaseInforme::AImprimirExecute);
    Conectar(AExportar, &TFFormBaseInforme::AExportarExecute);
    Conectar(AShowBusqueda, &TFFormBaseInforme::AShowBusquedaExecute);
    Conectar(AActualizar, &TFFormBaseInforme::AActualizarExecute);
    Conectar(AAumentarZoom, &TFFormBaseInforme::AAumentarZoomExecute);
    Conectar(AReducirZoom, &TFFormBaseInforme::AReducirZoomExecute);
    Conectar(AZoomDefault, &TFFormBaseInforme::AZoomDefaultExecute);
    Conectar(AConfigurarInforme, &TFFormBaseInforme::AConfigurarInformeExecute);
    Conectar(AGuardarPDF, &TFFormBaseInforme::AGuardarPDFExecute);
    // Connected by hand because MostrarAyuda takes the code as an argument. The code is read when
    // the action fires, so a later SetCodigoAyuda counts; with an empty code nothing happens.
    connect(AAyuda, &QAction::triggered, this, [this] {
        if (!m_codigoAyuda.isEmpty())
            Ejecutar([this] { MostrarAyuda(m_codigoAyuda); });
    });

    // --- right-click menu: the zoom entries are there but hidden (their short
    // cuts work all the same).
    PMGrilla = new QMenu(this);
    PMGrilla->setObjectName(QStringLiteral("PMGrilla"));
    PMGrilla->addAction(AShowBusqueda);
    PMGrilla->addAction(AImprimir);
    QAction *exportarMenu = PMGrilla->addAction(QStringLiteral("Exportar datos a Excel"));
    connect(exportarMenu, &QAction::triggered, AExportar, &QAction::trigger);
    PMGrilla->addAction(AGuardarPDF);
    // "Descargar como PDF" saves the print's preview: a report without a
    // print (AImprimir hidden) has none.
    connect(AImprimir, &QAction::visibleChanged, AGuardarPDF,
            [this] { AGuardarPDF->setVisible(AImprimir->isVisible()); });
    PMGrilla->addAction(AActualizar);
    // The hidden entries are separate actions that trigger the real ones. Hiding AAumentarZoom and
    // its fellows themselves would also switch off their shortcuts.
    QList<QAction *> ocultas;
    ocultas << PMGrilla->addSeparator();
    for (QAction *a : {AAumentarZoom, AReducirZoom, AZoomDefault}) {
        QAction *item = PMGrilla->addAction(a->text());
        connect(item, &QAction::triggered, a, &QAction::trigger);
        ocultas << item;
    }
    for (QAction *a : ocultas)
        a->setVisible(false);
    // Separator and help entry stay hidden until SetCodigoAyuda gets a code, so that the menu does
    // not end in a stray line.
    m_separadorAyuda = PMGrilla->addSeparator();
    m_separadorAyuda->setVisible(false);
    m_ayudaMenu = PMGrilla->addAction(AAyuda->text());
    connect(m_ayudaMenu, &QAction::triggered, AAyuda, &QAction::trigger);
    m_ayudaMenu->setVisible(false);
    // The grid is a scroll area, so the point comes in viewport coordinates and has to be mapped
    // from the viewport; mapping from the grid would shift the menu by its headers and frame.
    connect(DBSGInforme, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMGrilla->popup(DBSGInforme->viewport()->mapToGlobal(p)); });

    // --- bottom bar
    PBotoneraBaseInformes = new QFrame(this);
    PBotoneraBaseInformes->setObjectName(QStringLiteral("PBotoneraBaseInformes"));
    PBotoneraBaseInformes->setFixedHeight(49);
    auto *lBotonera = new QHBoxLayout(PBotoneraBaseInformes);
    lBotonera->setContentsMargins(4, 4, 4, 4);
    TBBotones = CrearBarraBotones(PBotoneraBaseInformes, QStringLiteral("TBBotones"));
    TBBotones->addAction(AExportar);
    TBBotones->addAction(AImprimir);
    TBBotones->addSeparator();
    // The Procesar button is hidden through its own toolbar entry, so that
    // AProcesar itself stays usable from code and descendants' controls.
    m_accionBotonProcesar = new QAction(AProcesar->text(), this);
    connect(m_accionBotonProcesar, &QAction::triggered, AProcesar, &QAction::trigger);
    TBBotones->addAction(m_accionBotonProcesar);
    TB_Exportar = NombrarBoton(TBBotones, AExportar, QStringLiteral("TB_Exportar"));
    TB_Imprimir = NombrarBoton(TBBotones, AImprimir, QStringLiteral("TB_Imprimir"));
    TB_Procesar = NombrarBoton(TBBotones, m_accionBotonProcesar, QStringLiteral("TB_Procesar"));
    m_accionBotonProcesar->setVisible(false);
    lBotonera->addWidget(TBBotones);
    lBotonera->addStretch(1);
    ToolBar1 = CrearBarraCerrar(PBotoneraBaseInformes, ACerrrar, TB_Cerrar);
    lBotonera->addWidget(ToolBar1);
    LayoutPrincipal()->addWidget(PBotoneraBaseInformes);
}

// Defined here and not in the header because the unique_ptr needs the complete TiraProgreso to
// delete it, and the header just declares that class.
TFFormBaseInforme::~TFFormBaseInforme() = default;

// The common way in for work started by an event: the connected actions, the configuration in
// FormCreate and the load in FormShow. A handler called straight from code does not pass through
// here, so its errors go to that caller.
void TFFormBaseInforme::Ejecutar(const std::function<void()> &accion)
{
    EjecutarMostrandoErrores(accion);
}

// The handler is called through a member pointer, which keeps virtual dispatch: connecting the
// base's AProcesarExecute still runs the descendant's override.
void TFFormBaseInforme::Conectar(QAction *accion, void (TFFormBaseInforme::*handler)())
{
    connect(accion, &QAction::triggered, this,
            [this, handler] { Ejecutar([this, handler] { (this->*handler)(); }); });
}

// Resolved at each call, so a connection given with SetConexion counts from the next read on.
Conexion &TFFormBaseInforme::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// ------------------------------------------------------------------ creation

void TFFormBaseInforme::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    const QDate hoy = Reloj::Hoy();
    // Both ends belong to the range: on 31 March it runs from 1 March to 31 March, 31 days. The
    // pickers are set before the descendant configures itself, so it can change them there.
    dtpFechaDesde->setDate(hoy.addDays(-30));
    dtpFechaHasta->setDate(hoy);
    Ejecutar([this] {
        AConfigurarInformeExecute();
        // Taken after AConfigurarInformeExecute, so SQL set in that step is included. This copy
        // keeps the search marker; text put into qInforme later is replaced at the next
        // AplicarFiltro unless SQLOriginal is changed too.
        SQLOriginal = qInforme->SQL();
        PatronBusqueda.clear();
        if (SQLOriginal.trimmed().isEmpty())
            return;
        // The first opening must not fail for want of the range or the agency:
        // they are bound before it (the reports bind their own again later).
        qInforme->SetParametro(QStringLiteral("FechaDesde"), FechaDesde());
        qInforme->SetParametro(QStringLiteral("FechaHasta"), FechaHasta());
        if (!qInforme->ParametrosConsulta().Tiene(QStringLiteral("idEmpresa")))
            AsignarIdEmpresa(*qInforme);
        // This also takes the marker out of the query text. AProcesarExecute runs the text as it
        // finds it and relies on that having been done.
        AplicarFiltro(CondicionSql::Neutra());
    });
}

// A window can get several show events, for example after being hidden. The flag is set before
// FormShow, so a show event arriving during the load does not start a second one.
void TFFormBaseInforme::showEvent(QShowEvent *e)
{
    TFFormBaseMDI::showEvent(e);
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

// Runs the virtual operation, so this load also has the parameters that the descendant binds for
// itself.
void TFFormBaseInforme::FormShow()
{
    Ejecutar([this] { AProcesarExecute(); });
}

// The base accepts each close and marks the window for deletion, so closing the rows first does
// not leave an open window without its list.
void TFFormBaseInforme::closeEvent(QCloseEvent *e)
{
    qInforme->Cerrar();
    TFFormBaseMDI::closeEvent(e);
}

QDate TFFormBaseInforme::FechaDesde() const
{
    return dtpFechaDesde->date();
}

QDate TFFormBaseInforme::FechaHasta() const
{
    return dtpFechaHasta->date();
}

// ------------------------------------------------------------------ opening

bool TFFormBaseInforme::AbrirQInforme()
{
    // The retry goes through AProcesarExecute and not straight to the read, so dates and
    // descendant's parameters are bound afresh. Neither AplicarFiltro nor AProcesarExecute looks
    // at the result.
    return LeerLista(*qInforme, ConexionDatos(), {this, [this] { AProcesarExecute(); }});
}

void TFFormBaseInforme::SetCampoClave(const QString &campo)
{
    qInforme->SetCampoClave(campo);
}

// Starting from SQLOriginal makes a new condition replace the last one instead of adding to it.
// The dates are not bound here: a range changed in the pickers counts once AProcesarExecute has
// run.
void TFFormBaseInforme::AplicarFiltro(const CondicionSql &filtro)
{
    AplicarCondicion(*qInforme, SQLOriginal, filtro);
    AbrirQInforme();
}

// The condition is built before anything is remembered, so if that step throws, the previous
// column and pattern stay. They are stored before the read, and the pattern is stored trimmed: "
// ana " is kept as "ana".
void TFFormBaseInforme::AplicarBusqueda(const QString &campo, const QString &patron)
{
    const CondicionSql condicion = CondicionBusqueda(campo, patron, CamposBusqueda);
    SetPatronBusqueda(patron.trimmed());
    SetCampoBusqueda(campo);
    AplicarFiltro(condicion);
}

// Plain dates: a range that ends today takes every row of today, whatever the
// time the window was opened.
void TFFormBaseInforme::AProcesarExecute()
{
    // FormShow comes here for every report, so one without a query must pass quietly.
    if (qInforme->SQL().trimmed().isEmpty())
        return;
    // Only the parameters change; the text keeps the condition of the last AplicarFiltro, so a
    // search survives a refresh or a new range.
    qInforme->SetParametro(QStringLiteral("FechaDesde"), FechaDesde());
    qInforme->SetParametro(QStringLiteral("FechaHasta"), FechaHasta());
    AbrirQInforme();
}

void TFFormBaseInforme::AImprimirExecute()
{
    ListaSinImpresion();
}
// FormCreate calls this hook before it copies the SQL. It is also the handler of the
// AConfigurarInforme action, so an override should assign its search lists rather than append to
// them, or a second run would repeat the columns.
void TFFormBaseInforme::AConfigurarInformeExecute() {}

// Disables the two toolbar buttons and not their actions, so the menu entries still work on an
// empty list. An override that skips this one leaves grid and buttons in their former state.
void TFFormBaseInforme::qInformeAfterOpen()
{
    const bool hayFilas = qInforme->Abierto() && !qInforme->Vacio();
    DBSGInforme->setVisible(hayFilas);
    TB_Exportar->setEnabled(hayFilas);
    TB_Imprimir->setEnabled(hayFilas);
}

void TFFormBaseInforme::MostrarBotonProcesar(bool mostrar)
{
    m_accionBotonProcesar->setVisible(mostrar);
}

// Tests the grid's own hidden flag. isVisible would also be false while the window itself is not
// on screen.
bool TFFormBaseInforme::GrillaVisible() const
{
    return !DBSGInforme->isHidden();
}

void TFFormBaseInforme::OcultarColumna(const QString &campo, bool oculta)
{
    m_columnasOcultas->Ocultar(campo, oculta);
}

bool TFFormBaseInforme::HayFilas() const
{
    return DBSGInforme->isEnabled() && qInforme->Abierto() && !qInforme->Vacio();
}

// ------------------------------------------------------------------ actions

void TFFormBaseInforme::AShowBusquedaExecute()
{
    // The fields are loaded before the remembered column is chosen among them. The dialog can live
    // on the stack because the modal call returns after it has closed.
    if (!DBSGInforme->isEnabled())
        return;
    TFBusquedaEnGrillaInforme busqueda(this);
    busqueda.SetInforme(this);
    busqueda.CargarCampos(CamposBusqueda, DescripcionesBusqueda);
    busqueda.SetPatron(PatronBusqueda);
    busqueda.SetCampo(CampoBusqueda);
    Modal::Ejecutar(busqueda);
}

// Takes the range now in the pickers and keeps the current search, as AProcesarExecute does.
void TFFormBaseInforme::AActualizarExecute()
{
    if (DBSGInforme->isEnabled())
        AProcesarExecute();
}

void TFFormBaseInforme::AAumentarZoomExecute()
{
    if (HayFilas())
        DBSGInforme->AumentarZoom();
}

void TFFormBaseInforme::AReducirZoomExecute()
{
    if (HayFilas())
        DBSGInforme->ReducirZoom();
}

void TFFormBaseInforme::AZoomDefaultExecute()
{
    if (HayFilas())
        DBSGInforme->ZoomDefault();
}

// Writes no file itself: after the message it runs the report's own print, through the
// descendant's override.
void TFFormBaseInforme::AGuardarPDFExecute()
{
    MensajeInformacion(QStringLiteral("Al generar el reporte de impresión, usted contará con la opción para guardar "
                                      "sus alquileres como PDF."));
    AImprimirExecute();
}

// ------------------------------------------------------------------ export

QList<int> TFFormBaseInforme::ColumnasExportables() const
{
    return ColumnasConTitulo(*DBSGInforme);
}

// The report layout: the list name in column 1 of row 1, the titles of the
// visible columns with a title (packed from column 1) in row 3, one row per
// record from row 4. Whole numbers from 0 to 65535 become INTEGER cells, any
// other number a NUMBER cell. An empty report is exported too.
void TFFormBaseInforme::AExportarExecute()
{
    if (!qInforme->Abierto())
        return;
    const int filas = qInforme->CantidadFilas();
    // Three rows come before the data, so filas + 3 is the last row used: 10 records fill rows 4
    // to 13. Checked before a file name is asked for.
    if (filas + 3 > TXLSfile::MaximaPosicion) {
        MensajeAdvertencia(QStringLiteral("El informe tiene más filas de las que admite una planilla de Excel (%1). "
                                          "Reduzca el rango de fechas o aplique una búsqueda y vuelva a exportar.")
                               .arg(TXLSfile::MaximaPosicion - 3));
        return;
    }
    const QString nombre = NombreArchivoXLS(ElegirArchivoXLS(GetNombreListado(), this));
    if (nombre.isEmpty())
        return;

    // Declared outside the block because the text has to outlive the progress panel and the wait
    // cursor, which end with it.
    QString error;
    {
        CursorEspera espera;
        ProgresoEnCurso progreso(*pnProgres, filas);
        TXLSfile xls(this);
        EscribirInformeXLS(xls, *DBSGInforme, ColumnasExportables(), GetNombreListado(),
                           [&progreso](int) { progreso.Avanzar(); });
        // The sheet is filled in memory first and written here in one go; an empty result means
        // that it was written.
        error = EscribirArchivoXLS(xls, nombre);
    }
    // The panel and the hourglass are gone before the error is shown.
    if (!error.isEmpty())
        MostrarAdvertencia(MensajeErrorGrabarXLS(error));
}

// ------------------------------------------------------------------ progress and help

void TFFormBaseInforme::MostrarProgreso(int total)
{
    m_progreso->Mostrar(total);
}

void TFFormBaseInforme::AvanzarProgreso()
{
    m_progreso->Avanzar();
}

void TFFormBaseInforme::OcultarProgreso()
{
    m_progreso->Ocultar();
}

// Passes the pointer as SetConexion left it, null when none was set, and not the connection that
// ConexionDatos resolves.
ResultadoAyuda TFFormBaseInforme::MostrarAyuda(const QString &codigo)
{
    return MostrarAyudaEn(m_conexion, codigo);
}

// An empty code hides the help again. AAyuda has to change along with the menu entry, since its F1
// shortcut does not work while the action is hidden.
void TFFormBaseInforme::SetCodigoAyuda(const QString &codigo)
{
    m_codigoAyuda = codigo;
    AAyuda->setVisible(!codigo.isEmpty());
    m_ayudaMenu->setVisible(!codigo.isEmpty());
    m_separadorAyuda->setVisible(!codigo.isEmpty());
}
