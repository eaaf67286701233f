/*
 * Builds and drives a cash-book window: a tab of movements with a period and a footer of totals,
 * and a tab of past closings. The building calls have an order: ArmarMovimientos stores the data
 * object and creates the tabs that ArmarCierres and SetConexion then rely on. FormCreate makes the
 * first reading; later ones come from the dates, the filter panel or F5, and pass through
 * ProcesarMovimientos, which reads, splits, totals and shows the lists. That reading also records
 * the last closing seen, which CierreVistoVigente later compares with the current one.
 */
#include "FrameWork/windows/LibroCaja.h"
#include "FrameWork/windows/BarraBotones.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/windows/PanelFlotante.h"
#include "FrameWork/windows/VistasCaja.h"
#include "cash_sales/engine/DatosLibroCaja.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

// The two message texts are kept for error reports: `alAbrir` heads a failure while the window
// opens, `alProcesar` one raised by an action. The actions are created here, before any panel or
// toolbar, because the Armar methods place them.
TFLibroCaja::TFLibroCaja(QWidget *parent, const QString &nombre, const QString &listado, const QString &alProcesar,
                         const QString &alAbrir)
    : TFFormBaseMDI(parent), m_alProcesar(alProcesar), m_alAbrir(alAbrir)
{
    setObjectName(nombre);
    setWindowTitle(QStringLiteral("Informe de movimientos de caja en moneda local"));
    Panel3->setText(QStringLiteral("Informe de movimientos de caja en moneda local"));
    SetNombreListado(listado);

    AFiltrar = CrearAccion(QStringLiteral("Filtrar"), "AFiltrar", [this] { AFiltrarExecute(); });
    AAplicarFiltros = CrearAccion(QStringLiteral("Aplicar Filtros"), "AAplicarFiltros", [this] { AAplicarFiltrosExecute(); });
    AImprimir = CrearAccion(QStringLiteral("Imprimir"), "AImprimir", [this] { AImprimirExecute(); });
    AExportar = CrearAccion(QStringLiteral("Exportar"), "AExportar", [this] { AExportarExecute(); });
    ACerrarCaja = CrearAccion(QStringLiteral("Cerrar caja"), "ACerrarCaja", [this] { ACerrarCajaExecute(); });
    AVerDetalleMovimiento = CrearAccion(QStringLiteral("Ver detalles del movimiento"), "AVerDetalleMovimiento",
                                        [this] { AVerDetalleMovimientoExecute(); });
    AVerDetalleCierre =
        CrearAccion(QStringLiteral("Ver detalles"), "AVerDetalleCierre", [this] { AVerDetalleCierreExecute(); });
    AEliminarCierre = CrearAccion(QStringLiteral("Eliminar cierre de caja"), "AEliminarCierre",
                                  [this] { AEliminarCierreExecute(); });
    // F5 reads every tab again, as the dates do the movements.
    AActualizar = CrearAccion(QStringLiteral("Actualizar Grilla"), "AActualizar", [this] { ProcesarTodo(); });
    AActualizar->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 answers only while the focus is in this window or one of its children, so another open
    // window does not reload with it.
    AActualizar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut works only through a widget that holds its action; without this line F5 would do
    // nothing, as no menu or bar here carries AActualizar.
    addAction(AActualizar);
}

TFLibroCaja::~TFLibroCaja() = default;

// Wraps `hacer` so that what it throws as a std::exception is reported under the m_alProcesar text
// instead of escaping through Qt's event loop. The Execute methods can therefore let their errors
// out. The window owns the action.
QAction *TFLibroCaja::CrearAccion(const QString &texto, const char *nombre, std::function<void()> hacer)
{
    auto *a = new QAction(texto, this);
    a->setObjectName(QLatin1String(nombre));
    connect(a, &QAction::triggered, this, [this, hacer = std::move(hacer)] {
        try {
            hacer();
        } catch (const std::exception &e) {
            MostrarErrorInesperado(m_alProcesar, e);
        }
    });
    return a;
}

// Needs m_datos, so ArmarMovimientos must have run first.
void TFLibroCaja::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_datos->SetConexion(conexion);
}

// `llenarGrupo` is called without a test and must not be empty; `agregarDespues` may be, and adds
// what goes between the group and the apply button. The panel is returned, not stored:
// AFiltrarExecute needs PFiltros set.
TPanelFlotante *TFLibroCaja::ArmarPanelFiltros(const std::function<void(QGroupBox *)> &llenarGrupo,
                                               const std::function<void(QVBoxLayout *)> &agregarDespues)
{
    auto *panel = new TPanelFlotante(this, QStringLiteral("PFiltros"), QStringLiteral("Filtrar movimientos"));
    QVBoxLayout *l = panel->Capa();
    auto *grupo = new QGroupBox(QStringLiteral("Incluir al procesar"), panel);
    llenarGrupo(grupo);
    l->addWidget(grupo);
    if (agregarDespues)
        agregarDespues(l);
    auto *barra = new TBarraBotones(panel);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addAction(AAplicarFiltros);
    l->addWidget(barra, 0, Qt::AlignRight);
    // Sized last, once everything the callbacks added is in the layout.
    panel->adjustSize();
    return panel;
}

// The box is made a child of the group but put in no layout here; placing it is left to the
// caller.
QCheckBox *TFLibroCaja::CasillaFiltro(QGroupBox *grupo, const QString &texto, const char *nombre)
{
    auto *c = new QCheckBox(texto, grupo);
    c->setObjectName(QLatin1String(nombre));
    // Starts ticked, so nothing is left out until the user unticks a kind.
    c->setChecked(true);
    return c;
}

void TFLibroCaja::ArmarMovimientos(IDatosLibroCaja &datos, const QList<ColumnaModelo> &columnas, const QString &titulo)
{
    // Only the address is kept: the data object belongs to the caller and must outlive this
    // window's use of it.
    m_datos = &datos;
    // A movement is told by its kind and its id: a reading keeps the row on
    // it (the unified list spells the kind "TipoMovimeinto").
    datos.Movimientos()->SetCampoClave(QStringLiteral("TipoMovimeinto,IdMovimiento"));
    // The two split lists are keyed by kind and id as well, but under the spelling
    // "TipoMovimiento".
    for (Dataset *d : {datos.Ingresos(), datos.Egresos()})
        d->SetCampoClave(QStringLiteral("TipoMovimiento,idMovimiento"));
    datos.Cierres()->SetCampoClave(QStringLiteral("idCierre"));
    auto *principal = new QVBoxLayout(AreaCliente());
    PageControl = new QTabWidget(AreaCliente());
    PageControl->setObjectName(QStringLiteral("PageControl"));
    principal->addWidget(PageControl, 1);

    TSMovimientos = new QWidget(PageControl);
    TSMovimientos->setObjectName(QStringLiteral("TSMovimientos"));
    m_capaMovimientos = new QVBoxLayout(TSMovimientos);
    m_capaPeriodo = new QHBoxLayout;
    m_rotuloDesde = new QLabel(QStringLiteral("Desde:"), TSMovimientos);
    m_capaPeriodo->addWidget(m_rotuloDesde);
    const QDate hoy = Reloj::Hoy();
    // The period starts as the current month to date: opened on 17 March, it runs from 1 March to
    // 17 March.
    dtpFechaDesde = SelectorFecha(TSMovimientos, QStringLiteral("dtpFechaDesde"), QDate(hoy.year(), hoy.month(), 1));
    m_capaPeriodo->addWidget(dtpFechaDesde);
    m_rotuloHasta = new QLabel(QStringLiteral("Hasta:"), TSMovimientos);
    m_capaPeriodo->addWidget(m_rotuloHasta);
    dtpFechaHasta = SelectorFecha(TSMovimientos, QStringLiteral("dtpFechaHasta"), hoy);
    m_capaPeriodo->addWidget(dtpFechaHasta);
    m_capaPeriodo->addStretch(1);
    for (QDateEdit *d : {dtpFechaDesde, dtpFechaHasta})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            // Dates set while the window is still being created start no reading; FormCreate makes
            // one itself once the parameters are in place.
            if (m_creada)
                ProcesarMovimientos();
        });
    m_capaMovimientos->addLayout(m_capaPeriodo);

    PMMovimientos = new QMenu(this);
    PMMovimientos->addAction(AVerDetalleMovimiento);
    const VistasMovimientosCaja vistas = CrearVistasMovimientosCaja(
        TSMovimientos, datos.Movimientos(), columnas, datos.Ingresos(), datos.Egresos(), PMMovimientos,
        [this](Dataset &filas) {
            // Without a current row there is no kind or id to open, so the request is dropped.
            if (filas.Vacio() || filas.FilaActual() < 0)
                return;
            VerDetalleMovimiento(LeerEntero(filas.Valor(QStringLiteral("TipoMovimiento")), 0),
                                 LeerEntero(filas.Valor(QStringLiteral("idMovimiento")), 0));
        });
    AsignarVistasMovimientos(*this, vistas);
    m_capaMovimientos->addWidget(PCMovimientos, 1);

    const PieCaja pie = CrearPieCaja(TSMovimientos, {AFiltrar, AImprimir, AExportar}, ACerrarCaja);
    m_barraPie = pie.barra;
    SeparadorCerrarCaja = pie.separadorCerrar;
    LTotalIngresos = pie.totalIngresos;
    LTotalEgresos = pie.totalEgresos;
    LSaldo = pie.saldo;
    m_capaMovimientos->addWidget(pie.fila);
    PageControl->addTab(TSMovimientos, titulo);
}

// Uses PageControl and m_datos, so it must follow ArmarMovimientos. A window whose
// CierresHabilitados is true needs this tab, since ProcesarTodo then shows or hides its grid.
void TFLibroCaja::ArmarCierres(const QList<ColumnaModelo> &columnas, const QList<QAction *> &barra,
                               const QList<QAction *> &menu)
{
    TSCierres = new QWidget(PageControl);
    TSCierres->setObjectName(QStringLiteral("TSCierres"));
    auto *lc = new QVBoxLayout(TSCierres);
    DBGCierres = new TDBSortGrid(TSCierres);
    DBGCierres->setObjectName(QStringLiteral("DBGCierres"));
    DBGCierres->SetDataset(m_datos->Cierres());
    DBGCierres->Modelo()->DefinirColumnas(columnas);
    LSinCierres = new QLabel(QStringLiteral("No se registran cierres de caja"), TSCierres);
    LSinCierres->setAlignment(Qt::AlignCenter);
    lc->addWidget(DBGCierres, 1);
    // Grid and label share the same place with equal stretch; MostrarGrilla leaves just one of
    // them visible.
    lc->addWidget(LSinCierres, 1);
    m_barraCierres = new TBarraBotones(TSCierres);
    m_barraCierres->setObjectName(QStringLiteral("TBCierres"));
    m_barraCierres->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : barra)
        m_barraCierres->addAction(a);
    lc->addWidget(m_barraCierres);
    PMCierres = new QMenu(this);
    for (QAction *a : menu)
        PMCierres->addAction(a);
    DBGCierres->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGCierres, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The actions are brought up to date before the menu opens, so it shows them as they apply
        // to the current row.
        ActualizarAccionesCierre();
        PMCierres->popup(DBGCierres->viewport()->mapToGlobal(p));
    });
    // Goes through the action and not its method: a disabled action ignores the double click, and
    // an error is caught in CrearAccion.
    connect(DBGCierres, &QAbstractItemView::doubleClicked, AVerDetalleCierre, &QAction::trigger);
    // Both signals are needed: one follows a move to another row, the other a change in the data
    // itself.
    connect(m_datos->Cierres(), &Dataset::FilaActualCambiada, this, [this] { ActualizarAccionesCierre(); });
    connect(m_datos->Cierres(), &Dataset::DatosCambiados, this, [this] { ActualizarAccionesCierre(); });
    PageControl->addTab(TSCierres, QStringLiteral("Cierres de caja"));
}

// The parameters are applied before the first reading so that it uses them, and the options after
// it. A failure at any step skips the rest and is reported, but the window stays open.
void TFLibroCaja::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    try {
        PrepararDatos();
        PageControl->setCurrentIndex(0);
        PCMovimientos->setCurrentIndex(0);
        AplicarParametros();
        ProcesarTodo();
        AplicarOpciones();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(m_alAbrir, e);
    }
    // Set even after a failure, so that changing a date can still start a new reading.
    m_creada = true;
}

void TFLibroCaja::MostrarGrilla(TDBSortGrid *grilla, QLabel *vacio, bool hayFilas)
{
    grilla->setVisible(hayFilas);
    vacio->setVisible(!hayFilas);
}

void TFLibroCaja::MostrarTotales()
{
    // Each total the sum of its grid's rows as shown; the balance the sum of
    // the two totals shown.
    m_ingresos = DBGIngresos->Modelo()->TotalDe(QStringLiteral("Total"));
    m_egresos = DBGEgresos->Modelo()->TotalDe(QStringLiteral("Total"));
    LTotalIngresos->setText(FormatearDinero(m_ingresos));
    LTotalEgresos->setText(FormatearDinero(m_egresos));
    // The totals are added, not subtracted, so the balance is net only if expenses carry a minus
    // sign: 500 and -200 give 300.
    LSaldo->setText(FormatearDinero(m_ingresos + m_egresos));
}

// Reads the movements alone and does not restore the current row; ProcesarTodo does that around
// it.
void TFLibroCaja::ProcesarMovimientos()
{
    // The last closing is read first: a closing another desk makes while the
    // movements are read is then one the window has not seen.
    std::optional<int> cierreVisto;
    if (CierresHabilitados()) {
        const auto ultimo = m_datos->UltimoCierre(ContextoDeTrabajo::Actual());
        // Zero stands for "no closing yet", while an empty value means closings are not enabled
        // and there is nothing to compare later.
        cierreVisto = ultimo ? ultimo->idCierre : 0;
    }
    ProcesarDatos();
    // Stored only once ProcesarDatos has returned: if it throws, the window keeps the closing that
    // matches the movements read before.
    m_idCierreVisto = cierreVisto;
    // Comes before the totals and the empty checks, which read the separate income and expense
    // lists.
    m_datos->SepararMovimientos();
    MostrarTotales();
    const bool hay = !m_datos->Movimientos()->Vacio();
    MostrarGrilla(DBGMovimientos, LSinMovimientos, hay);
    MostrarGrilla(DBGIngresos, LSinIngresos, !m_datos->Ingresos()->Vacio());
    MostrarGrilla(DBGEgresos, LSinEgresos, !m_datos->Egresos()->Vacio());
    AImprimir->setEnabled(hay);
    AExportar->setEnabled(hay);
}

void TFLibroCaja::ProcesarTodo()
{
    // Each list read again stays on the row it showed.
    Dataset *listas[] = {m_datos->Movimientos(), m_datos->Ingresos(), m_datos->Egresos(), m_datos->Cierres()};
    FilaDeLista filas[4];
    for (int i = 0; i < 4; ++i)
        filas[i] = RecordarFila(*listas[i]);
    ProcesarMovimientos();
    for (int i = 0; i < 3; ++i)
        VolverAFila(*listas[i], filas[i]);
    ProcesarOtrasPestanias();
    if (CierresHabilitados()) {
        m_datos->RefrescarCierres(ContextoDeTrabajo::Actual());
        VolverAFila(*m_datos->Cierres(), filas[3]);
        MostrarGrilla(DBGCierres, LSinCierres, !m_datos->Cierres()->Vacio());
    }
    ActualizarAccionesCierre();
}

// ProcesarTodo returns to the row shown before; a positive `idCierre` then moves to that closing
// instead. Zero or less leaves the row alone, and the open and empty checks cover a window that
// reads no closings.
void TFLibroCaja::ProcesarTrasCierre(int idCierre)
{
    ProcesarTodo();
    if (idCierre > 0 && m_datos->Cierres()->Abierto() && !m_datos->Cierres()->Vacio())
        m_datos->Cierres()->Localizar(QStringLiteral("idCierre"), idCierre);
}

void TFLibroCaja::AFiltrarExecute()
{
    PFiltros->MostrarAbajoALaDerecha();
}

void TFLibroCaja::AAplicarFiltrosExecute()
{
    PFiltros->hide();
    // Filters affect only the movements, so the closings are not read again.
    ProcesarMovimientos();
}

// Gives the id of the last closing, zero if there is none, for a caller about to close or delete.
// An empty result means the closings changed since the window was loaded: the user has been warned
// and the lists read again, so the caller must stop.
std::optional<int> TFLibroCaja::CierreVistoVigente()
{
    const auto ultimo = m_datos->UltimoCierre(ContextoDeTrabajo::Actual());
    const int idUltimo = ultimo ? ultimo->idCierre : 0;
    // No closing was recorded with the movements, so there is nothing to compare and the current
    // one is accepted.
    if (!m_idCierreVisto)
        return idUltimo;
    try {
        CierresCaja::ExigirMismoUltimoCierre(*m_idCierreVisto, idUltimo, ultimo ? ultimo->nro : 0,
                                             QStringLiteral("desde que se cargó esta caja"));
    } catch (const CierresCaja::ErrorCierresCambiados &e) {
        MensajeAdvertencia(e.Mensaje());
        ProcesarTodo();
        return std::nullopt;
    }
    return idUltimo;
}

// Returns true only if the user agreed and the filters were removed; any answer other than yes
// leaves them and must stop the closing.
bool TFLibroCaja::QuitarFiltrosParaCerrar()
{
    MensajeInformacion(QStringLiteral("No se puede cerrar la caja con los movimientos filtrados"));
    if (MensajeConfirmacion(QStringLiteral("¿ Desea resetear el filtro aplicado y mostrar todos los movimientos "
                                           "pendientes de cierre ?")) != ServicioMensajes::Si)
        return false;
    QuitarFiltros();
    return true;
}

// Does not go on to close: the user has to start the closing again, with the unfiltered movements
// in view.
void TFLibroCaja::OfrecerQuitarFiltros()
{
    if (QuitarFiltrosParaCerrar())
        MensajeInformacion(QStringLiteral("Por favor intente cerrar la caja nuevamente"));
}
