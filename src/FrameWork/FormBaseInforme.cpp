/*
 * Runs a report window: a date range, a grid over qInforme, totals, progress and export to a
 * spreadsheet. FormCreate sets the range, runs the configuration step, copies the SQL as a
 * template into SQLOriginal and opens it through AplicarFiltro. The first showing, like a refresh,
 * goes to AProcesarExecute, which binds the dates again and reopens the current SQL, filter
 * included. After each opening qInformeAfterOpen sets the grid and its buttons according to
 * whether there are rows. Actions wired with Conectar run inside Ejecutar, which turns their
 * exceptions into messages.
 */
#include "FrameWork/FormBaseInforme.h"

#include "FrameWork/AccesoDatos.h"
#include "FrameWork/BusquedaEnGrillaInforme.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/ControlSkin.h"
#include "FrameWork/DialogoBase.h"
#include "FrameWork/ExportarGrilla.h"
#include "FrameWork/XLSfile.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ServiciosUI.h"
#include "shell/AccesoProyecto.h"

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

namespace {

// Shows the wait cursor for as long as the object lives. Qt keeps override cursors on a stack, so
// each set needs its own restore; the destructor gives it on every way out, exceptions included.
class CursorEspera
{
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

QDateEdit *crearFecha(QWidget *padre, const QString &nombre)
{
    auto *d = new QDateEdit(padre);
    d->setObjectName(nombre);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

}

// The order of construction matters: the dataset comes before the grid that reads it, and the
// actions before the menu and the bars that show them. The objects are created with a parent, so
// Qt frees them and the destructor has nothing to do.
TFFormBaseInforme::TFFormBaseInforme(QWidget *parent) : TFFormBaseMDI(parent)
{
    // Esc does not close a report.
    ACerrrar->setShortcut(QKeySequence());
    Panel3->setText(QStringLiteral("Titulo Informe"));

    qInforme = new Dataset(this);
    qInforme->setObjectName(QStringLiteral("qInforme"));
    // qInformeAfterOpen uses the grid and the toolbar buttons made further down, so qInforme must
    // not be opened until the constructor has finished. While the dataset is closed nothing
    // changes here: the grid and the buttons keep the state of the last opening.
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
    dtpFechaDesde = crearFecha(GBFiltroFechas, QStringLiteral("dtpFechaDesde"));
    lFechas->addWidget(dtpFechaDesde);
    lFechas->addWidget(new QLabel(QStringLiteral("Hasta:"), GBFiltroFechas));
    dtpFechaHasta = crearFecha(GBFiltroFechas, QStringLiteral("dtpFechaHasta"));
    lFechas->addWidget(dtpFechaHasta);
    lFechas->addStretch(1);
    lCliente->addWidget(GBFiltroFechas);

    // --- grid frame
    Panel6 = new QFrame(AreaCliente());
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setProperty(PropiedadesSkin::Tag, 99);
    Panel6->setStyleSheet(QStringLiteral("#Panel6 { border: 2px solid black; }"));
    auto *l6 = new QVBoxLayout(Panel6);
    l6->setContentsMargins(2, 2, 2, 2);
    PContenedorGrilla = new QLabel(QStringLiteral("No se encontraron registros"), Panel6);
    PContenedorGrilla->setObjectName(QStringLiteral("PContenedorGrilla"));
    PContenedorGrilla->setAlignment(Qt::AlignCenter);
    PContenedorGrilla->setAutoFillBackground(true);
    QPalette blanco = PContenedorGrilla->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    PContenedorGrilla->setPalette(blanco);
    QFont grande = PContenedorGrilla->font();
    grande.setPixelSize(16);
    grande.setBold(true);
    PContenedorGrilla->setFont(grande);
    // A grid layout lets the image and the data grid share cell (0, 0). The data grid is created
    // later, so it is stacked on top and covers both the image and the label's message; hiding it
    // uncovers them.
    auto *lContenedor = new QGridLayout(PContenedorGrilla);
    lContenedor->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(PContenedorGrilla);
    Image1->setObjectName(QStringLiteral("Image1"));
    lContenedor->addWidget(Image1, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    DBSGInforme = new TDBSortGrid(PContenedorGrilla);
    DBSGInforme->setObjectName(QStringLiteral("DBSGInforme"));
    DBSGInforme->setFrameShape(QFrame::NoFrame);
    DBSGInforme->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBSGInforme->SetShortActivate(true);
    DBSGInforme->setToolTip(
        QStringLiteral("Presionando el Botón Derecho del mouse usted contará con diversas opciones."));
    DBSGInforme->setContextMenuPolicy(Qt::CustomContextMenu);
    DBSGInforme->SetDataset(qInforme);
    // Hidden columns are remembered by field name and applied again after each model reset, when
    // column numbers may have changed. OcultarColumna finds each name already in the list, so it
    // does not alter the list during this loop.
    connect(DBSGInforme->Modelo(), &QAbstractItemModel::modelReset, this, [this] {
        for (const QString &campo : m_columnasOcultas)
            OcultarColumna(campo, true);
    });
    lContenedor->addWidget(DBSGInforme, 0, 0);
    DBSGInforme->hide();
    l6->addWidget(PContenedorGrilla);
    lCliente->addWidget(Panel6, 1);

    // --- export progress panel
    pnProgres = new QFrame(AreaCliente());
    pnProgres->setObjectName(QStringLiteral("pnProgres"));
    pnProgres->setFrameShape(QFrame::StyledPanel);
    auto *lProgres = new QVBoxLayout(pnProgres);
    lProgres->addWidget(new QLabel(QStringLiteral("Procesando, aguarde por favor ..."), pnProgres), 0, Qt::AlignCenter);
    bProgres = new QProgressBar(pnProgres);
    bProgres->setObjectName(QStringLiteral("bProgres"));
    lProgres->addWidget(bProgres);
    pnProgres->hide();
    lCliente->addWidget(pnProgres, 0, Qt::AlignHCenter);

    PProcesando = new QFrame(AreaCliente());
    PProcesando->setObjectName(QStringLiteral("PProcesando"));
    auto *lProc = new QHBoxLayout(PProcesando);
    lProc->setContentsMargins(4, 2, 4, 2);
    gProgresoInforme = new QProgressBar(PProcesando);
    gProgresoInforme->setObjectName(QStringLiteral("gProgresoInforme"));
    gProgresoInforme->setRange(0, 100);
    gProgresoInforme->setToolTip(QStringLiteral("Aguarde por favor ..."));
    gProgresoInforme->setMaximumWidth(300);
    lProc->addWidget(gProgresoInforme);
    lProc->addStretch(1);
    PProcesando->hide();
    lCliente->addWidget(PProcesando);

    // --- totals strip
    PTotales = new QFrame(AreaCliente());
    PTotales->setObjectName(QStringLiteral("PTotales"));
    auto *lTotales = new QHBoxLayout(PTotales);
    lTotales->setContentsMargins(4, 2, 8, 2);
    lTotales->addStretch(1);
    lTotales->addWidget(new QLabel(QStringLiteral("Total ->"), PTotales));
    lbTotal = new QLabel(QStringLiteral("0.00"), PTotales);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbTotal->setMinimumWidth(120);
    QFont negrita = lbTotal->font();
    negrita.setBold(true);
    lbTotal->setFont(negrita);
    lTotales->addWidget(lbTotal);
    lCliente->addWidget(PTotales);

    // --- actions
    AProcesar = crearAccion(QStringLiteral("AProcesar"), QStringLiteral("Procesar"));
    AImprimir = crearAccion(QStringLiteral("AImprimir"), QStringLiteral("Imprimir"));
    AExportar = crearAccion(QStringLiteral("AExportar"), QStringLiteral("Exportar"));
    AShowBusqueda = crearAccion(QStringLiteral("AShowBusqueda"), QStringLiteral("Buscar"), QKeySequence(Qt::CTRL | Qt::Key_F));
    AActualizar = crearAccion(QStringLiteral("AActualizar"), QStringLiteral("Actualizar Grilla"), QKeySequence(Qt::Key_F5));
    AAumentarZoom = crearAccion(QStringLiteral("AAumentarZoom"), QStringLiteral("Aumentar Zoom"), QKeySequence(Qt::CTRL | Qt::Key_K));
    AReducirZoom = crearAccion(QStringLiteral("AReducirZoom"), QStringLiteral("Reducir Zoom"), QKeySequence(Qt::CTRL | Qt::Key_L));
    AZoomDefault = crearAccion(QStringLiteral("AZoomDefault"), QStringLiteral("Zoom Default"), QKeySequence(Qt::CTRL | Qt::Key_M));
    AConfigurarInforme = crearAccion(QStringLiteral("AConfigurarInforme"), QStringLiteral("Configurar Informe"));
    AAyuda = crearAccion(QStringLiteral("AAyuda"), QStringLiteral("Ayuda "), QKeySequence(Qt::Key_F1));
    // Stays hidden, like its menu entry and separator, until SetCodigoAyuda receives a code.
    AAyuda->setVisible(false);
    AGuardarPDF = crearAccion(QStringLiteral("AGuardarPDF"), QStringLiteral("Descargar como PDF"));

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
    // A separate entry that forwards to AExportar, so the menu can show a longer text than the
    // toolbar button.
    QAction *exportarMenu = PMGrilla->addAction(QStringLiteral("Exportar datos a Excel"));
    connect(exportarMenu, &QAction::triggered, AExportar, &QAction::trigger);
    PMGrilla->addAction(AGuardarPDF);
    PMGrilla->addAction(AActualizar);
    QList<QAction *> ocultas;
    ocultas << PMGrilla->addSeparator();
    // These items only forward to the real zoom actions. Hiding the items leaves the actions
    // themselves visible and enabled, which their shortcuts need.
    for (QAction *a : {AAumentarZoom, AReducirZoom, AZoomDefault}) {
        QAction *item = PMGrilla->addAction(a->text());
        connect(item, &QAction::triggered, a, &QAction::trigger);
        ocultas << item;
    }
    for (QAction *a : ocultas)
        a->setVisible(false);
    m_separadorAyuda = PMGrilla->addSeparator();
    m_separadorAyuda->setVisible(false);
    m_ayudaMenu = PMGrilla->addAction(AAyuda->text());
    connect(m_ayudaMenu, &QAction::triggered, AAyuda, &QAction::trigger);
    m_ayudaMenu->setVisible(false);
    // A scroll area reports this position in the coordinates of its viewport, so the viewport does
    // the mapping; mapping from the grid itself would shift the menu by the size of the headers.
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
    // Gives a name to the button that the toolbar made for an action. The action must already be
    // in TBBotones, because widgetForAction returns null for one that is not.
    auto boton = [this](QAction *a, const QString &nombre) {
        auto *b = qobject_cast<QToolButton *>(TBBotones->widgetForAction(a));
        if (b)
            b->setObjectName(nombre);
        return b;
    };
    TB_Exportar = boton(AExportar, QStringLiteral("TB_Exportar"));
    TB_Imprimir = boton(AImprimir, QStringLiteral("TB_Imprimir"));
    TB_Procesar = boton(m_accionBotonProcesar, QStringLiteral("TB_Procesar"));
    m_accionBotonProcesar->setVisible(false);
    lBotonera->addWidget(TBBotones);
    lBotonera->addStretch(1);
    ToolBar1 = CrearBarraBotones(PBotoneraBaseInformes, QStringLiteral("ToolBar1"));
    ToolBar1->addAction(ACerrrar);
    TB_Cerrar = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(ACerrrar));
    if (TB_Cerrar)
        TB_Cerrar->setObjectName(QStringLiteral("TB_Cerrar"));
    ToolBar1->hide();
    lBotonera->addWidget(ToolBar1);
    LayoutPrincipal()->addWidget(PBotoneraBaseInformes);
}

TFFormBaseInforme::~TFFormBaseInforme() = default;

// Adding the action to the window makes its shortcut work even when no bar or menu shows it. The
// context limits the shortcut to when the focus is in this window or its children, so two open
// reports do not compete for the same F5.
QAction *TFFormBaseInforme::crearAccion(const QString &nombre, const QString &texto, const QKeySequence &atajo)
{
    auto *a = new QAction(texto, this);
    a->setObjectName(nombre);
    if (!atajo.isEmpty())
        a->setShortcut(atajo);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
}

// Stands between Qt's slots and code that throws, since an exception must not leave a slot. An
// ErrorVardelia shows its full text; any other std::exception shows what(), read in the local
// 8-bit encoding.
void TFFormBaseInforme::Ejecutar(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
    } catch (const std::exception &e) {
        MostrarError(QString::fromLocal8Bit(e.what()));
    }
}

// A call through a member pointer follows virtual dispatch, so for a virtual handler the
// descendant's override runs, although the connection is made in the base constructor.
void TFFormBaseInforme::Conectar(QAction *accion, void (TFFormBaseInforme::*handler)())
{
    connect(accion, &QAction::triggered, this,
            [this, handler] { Ejecutar([this, handler] { (this->*handler)(); }); });
}

Conexion &TFFormBaseInforme::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// ------------------------------------------------------------------ creation

void TFFormBaseInforme::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    const QDate hoy = Reloj::Hoy();
    // The default range is today and the 30 days before it: on 31/03 it runs from 01/03 to 31/03.
    dtpFechaDesde->setDate(hoy.addDays(-30));
    dtpFechaHasta->setDate(hoy);
    Ejecutar([this] {
        AConfigurarInformeExecute();
        // Copied after the configuration step, which may set the SQL, and before AplicarFiltro,
        // which overwrites the SQL of the dataset.
        SQLOriginal = qInforme->SQL();
        PatronBusqueda.clear();
        // A report without SQL is left closed; the return only leaves the lambda, and
        // AProcesarExecute makes the same test at the first showing.
        if (SQLOriginal.trimmed().isEmpty())
            return;
        // The first opening must not fail for want of the range or the agency:
        // they are bound before it (the reports bind their own again later).
        qInforme->SetParametro(QStringLiteral("FechaDesde"), FechaDesde());
        qInforme->SetParametro(QStringLiteral("FechaHasta"), FechaHasta());
        // An idEmpresa already bound by the configuration step is respected. AplicarFiltro binds
        // only the filter's own parameters, so it counts on the dates and the agency set here
        // outlasting its SetSQL.
        if (!qInforme->ParametrosConsulta().Tiene(QStringLiteral("idEmpresa")))
            AsignarIdEmpresa(*qInforme);
        AplicarFiltro(CondicionSql::Neutra());
    });
}

void TFFormBaseInforme::showEvent(QShowEvent *e)
{
    TFFormBaseMDI::showEvent(e);
    // Show events come again when the window is hidden and shown, and the flag keeps that from
    // repeating the query.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TFFormBaseInforme::FormShow()
{
    Ejecutar([this] { AProcesarExecute(); });
}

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

void TFFormBaseInforme::AbrirQInforme()
{
    // AplicarFiltro and AProcesarExecute both open through here, with the dataset closed and its
    // SQL and parameters already set.
    qInforme->Abrir(ConexionDatos());
}

void TFFormBaseInforme::AplicarFiltro(const CondicionSql &filtro)
{
    // Rebuilt from the template each time, so a new filter replaces the previous one. The date
    // pickers are not read here: the range stays as last bound, and a changed date takes effect
    // through AProcesarExecute.
    qInforme->Cerrar();
    qInforme->SetSQL(ReemplazarMarcador(SQLOriginal, filtro.texto));
    for (const QString &nombre : filtro.parametros.Nombres())
        qInforme->SetParametro(nombre, filtro.parametros.Valor(nombre));
    AbrirQInforme();
}

// Plain dates: a range that ends today takes every row of today, whatever the
// time the window was opened.
void TFFormBaseInforme::AProcesarExecute()
{
    // The test and the reopening use the dataset's current SQL, not SQLOriginal, so a search
    // already applied stays in force when the dates change or the grid is refreshed.
    if (qInforme->SQL().trimmed().isEmpty())
        return;
    qInforme->Cerrar();
    qInforme->SetParametro(QStringLiteral("FechaDesde"), FechaDesde());
    qInforme->SetParametro(QStringLiteral("FechaHasta"), FechaHasta());
    AbrirQInforme();
}

void TFFormBaseInforme::AImprimirExecute() {}
// FormCreate calls this before copying the SQL into SQLOriginal, so SQL set here becomes the
// template that later filters start from.
void TFFormBaseInforme::AConfigurarInformeExecute() {}

void TFFormBaseInforme::qInformeAfterOpen()
{
    // Without rows the grid gives way to the message and the two buttons are disabled. Only the
    // buttons change, not their actions, so the menu entry can still export an empty report.
    const bool hayFilas = qInforme->Abierto() && !qInforme->Vacio();
    DBSGInforme->setVisible(hayFilas);
    TB_Exportar->setEnabled(hayFilas);
    TB_Imprimir->setEnabled(hayFilas);
}

void TFFormBaseInforme::MostrarBotonProcesar(bool mostrar)
{
    m_accionBotonProcesar->setVisible(mostrar);
}

bool TFFormBaseInforme::GrillaVisible() const
{
    // Reads the grid's own flag, so the answer does not depend on the window being on screen.
    return !DBSGInforme->isHidden();
}

void TFFormBaseInforme::OcultarColumna(const QString &campo, bool oculta)
{
    // Names are compared without regard to case, so "Total" and "TOTAL" are one entry. The name is
    // stored even when the model has no such column yet; the search below then gives a negative
    // number, and the column is hidden at the model reset that brings it.
    if (oculta && !m_columnasOcultas.contains(campo, Qt::CaseInsensitive))
        m_columnasOcultas << campo;
    if (!oculta)
        m_columnasOcultas.removeIf([&](const QString &c) { return c.compare(campo, Qt::CaseInsensitive) == 0; });
    const int c = DBSGInforme->Modelo()->ColumnaDeCampo(campo);
    if (c >= 0)
        DBSGInforme->setColumnHidden(c, oculta);
}

bool TFFormBaseInforme::HayFilas() const
{
    // A disabled grid blocks zoom through this test. Search and refresh check isEnabled on their
    // own and do not ask for rows, so a search that found nothing can still be changed.
    return DBSGInforme->isEnabled() && qInforme->Abierto() && !qInforme->Vacio();
}

// ------------------------------------------------------------------ actions

void TFFormBaseInforme::AShowBusquedaExecute()
{
    if (!DBSGInforme->isEnabled())
        return;
    // The search window lives on the stack while it runs modally. The fields are loaded before the
    // column is chosen, so that SetCampo has a list to find it in, and the pattern starts from the
    // one kept in this report.
    TFBusquedaEnGrillaInforme busqueda(this);
    busqueda.SetInforme(this);
    busqueda.CargarCampos(CamposBusqueda, DescripcionesBusqueda);
    busqueda.SetPatron(PatronBusqueda);
    busqueda.SetCampo(CampoBusqueda);
    Modal::Ejecutar(busqueda);
}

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

void TFFormBaseInforme::AGuardarPDFExecute()
{
    MensajeInformacion(QStringLiteral("Al generar el reporte de impresión, usted contará con la opción para guardar "
                                      "sus alquileres como PDF."));
    // No PDF is written here: after the notice this is the ordinary print action.
    AImprimirExecute();
}

// ------------------------------------------------------------------ export

QList<int> TFFormBaseInforme::ColumnasExportables() const
{
    QList<int> r;
    const int columnas = DBSGInforme->Modelo()->columnCount();
    // The result holds model column numbers. With four titled columns and number 1 hidden it is 0,
    // 2, 3, which the export writes into sheet columns 1, 2 and 3.
    for (int c = 0; c < columnas; ++c)
        if (!DBSGInforme->isColumnHidden(c) && !TituloColumna(*DBSGInforme, c).trimmed().isEmpty())
            r << c;
    return r;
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
    // The heading takes the first three rows, so the last of n records lands on row n + 3, which
    // must not pass the limit. It is checked before asking for a file name.
    if (filas + 3 > TXLSfile::MaximaPosicion) {
        MensajeAdvertencia(QStringLiteral("El informe tiene más filas de las que admite una planilla de Excel (%1). "
                                          "Reduzca el rango de fechas o aplique una búsqueda y vuelva a exportar.")
                               .arg(TXLSfile::MaximaPosicion - 3));
        return;
    }
    const QString nombre = NombreArchivoXLS(ElegirArchivoXLS(GetNombreListado(), this));
    if (nombre.isEmpty())
        return;

    // Created after the dialogs above, so that the wait cursor does not cover them.
    CursorEspera espera;
    // With no records the range would run from 1 to 0, so the maximum is kept at 1 or more.
    bProgres->setRange(1, std::max(1, filas));
    bProgres->setValue(1);
    pnProgres->show();
    // Hides the panel on any exit from here on, also when building the sheet throws.
    struct Ocultar {
        QFrame *panel;
        ~Ocultar() { panel->hide(); }
    } ocultar{pnProgres};

    TXLSfile xls(this);
    const DatasetModelo *modelo = DBSGInforme->Modelo();
    const QList<int> columnas = ColumnasExportables();
    xls.AddStrCell(1, 1, GetNombreListado());
    for (int i = 0; i < columnas.size(); ++i)
        xls.AddStrCell(i + 1, 3, TituloColumna(*DBSGInforme, columnas[i]), AtributosBordesCentrado());
    for (int f = 0; f < filas; ++f) {
        for (int i = 0; i < columnas.size(); ++i) {
            const int c = columnas[i];
            // The value is read through RolValor instead of the text on display, so that numbers
            // can be told from text and get numeric cells.
            const ValorXLS v = ClasificarValorXLS(modelo->data(modelo->index(f, c), DatasetModelo::RolValor),
                                                  modelo->Columna(c).formato);
            switch (v.clase) {
            case ClaseValorXLS::Entero:
                // AddWordCell takes 16 bits without a sign: outside this range the cast would
                // wrap, turning 65536 into 0 and -1 into 65535, so those values go as doubles.
                if (v.entero >= 0 && v.entero <= 65535)
                    xls.AddWordCell(i + 1, f + 4, quint16(v.entero));
                else
                    xls.AddDoubleCell(i + 1, f + 4, double(v.entero));
                break;
            case ClaseValorXLS::Numero:
                xls.AddDoubleCell(i + 1, f + 4, v.numero);
                break;
            case ClaseValorXLS::Texto:
            // Dates share the text case: the sheet receives v.texto as a string, not a date
            // number.
            case ClaseValorXLS::Fecha:
                xls.AddStrCell(i + 1, f + 4, v.texto);
                break;
            // No cell is written, so a missing value stays blank and cannot be mistaken for 0.
            case ClaseValorXLS::Vacio:
                break;
            }
        }
        bProgres->setValue(f + 1);
        // The loop does not return to Qt's event loop, so the panel is repainted by hand. The mask
        // is true for f = 255, 511 and so on, once every 256 records, which keeps the cost low.
        if ((f & 255) == 255)
            pnProgres->repaint();
    }
    xls.SetFileName(nombre);
    // A failed write gets its own warning about saving the file here; other errors go up to
    // Ejecutar.
    try {
        xls.Write();
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(MensajeErrorGrabarXLS(e.TextoCompleto()));
    }
}

// ------------------------------------------------------------------ progress and help

void TFFormBaseInforme::MostrarProgreso(int total)
{
    // Starts a progress run: the caller gives the number of steps, calls AvanzarProgreso after
    // each one and ends with OcultarProgreso.
    m_progresoTotal = total;
    m_progresoActual = 0;
    gProgresoInforme->setValue(0);
    PProcesando->show();
}

void TFFormBaseInforme::AvanzarProgreso()
{
    ++m_progresoActual;
    // The bar works in percent: with a total of 3 the steps show 33, 67 and 100. Steps beyond the
    // total stay at 100, and a total of zero or less leaves the bar at 0 instead of dividing by
    // it.
    if (m_progresoTotal > 0)
        gProgresoInforme->setValue(
            std::clamp(int(std::lround(double(m_progresoActual) / m_progresoTotal * 100.0)), 0, 100));
}

void TFFormBaseInforme::OcultarProgreso()
{
    PProcesando->hide();
    gProgresoInforme->setValue(0);
    m_progresoActual = 0;
}

ResultadoAyuda TFFormBaseInforme::MostrarAyuda(const QString &codigo)
{
    // The window's own connection is used when it has one; otherwise the overload without a
    // connection is called.
    if (m_conexion)
        return MostrarAyudaPorCodigo(*m_conexion, codigo);
    return MostrarAyudaPorCodigo(codigo);
}

void TFFormBaseInforme::SetCodigoAyuda(const QString &codigo)
{
    m_codigoAyuda = codigo;
    // The menu entry is a separate item from AAyuda, so the three are switched together. The help
    // handler reads the code when it is triggered, so a later call replaces it without connecting
    // anything again.
    AAyuda->setVisible(!codigo.isEmpty());
    m_ayudaMenu->setVisible(!codigo.isEmpty());
    m_separadorAyuda->setVisible(!codigo.isEmpty());
}
