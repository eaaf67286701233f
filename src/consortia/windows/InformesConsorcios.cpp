/*
 * Builds three consortium windows: a debt report worked out in steps, a report of payments in a
 * date range, and a dialog with the payments of one settlement. The two reports share a chooser in
 * which key -1 stands for all consortia, and both open the current row's unit account through
 * AbrirCuentaUnidad. The debt report has no query: a timer advances an analysis and copies its
 * rows into the grid, so the window keeps answering and can be stopped. The payments report runs
 * one SQL statement again at each filter change. The settlement dialog must be filled by
 * Inicializar before Exportar can write anything.
 */
#include "consortia/windows/InformesConsorcios.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/functions/XLSfile.h"
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/windows/ListaComun.h"
#include "consortia/engine/PagosUnidadFuncional.h"
#include "consortia/windows/ExportacionConsorcios.h"
#include "consortia/windows/MovimientosUFABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QGroupBox>
#include <QMenu>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The consortium chooser of the reports: all consortia (-1) first, then the
// agency's consortia by name.
void definirElegirConsorcioInforme(Dataset &q)
{
    // The constant column orden is 0 for the "all" row and 1 for the rest. Sorting by it before
    // the name keeps the -1 row on top even when a consortium's name would sort ahead of it.
    q.SetSQL(QStringLiteral("SELECT -1 AS idConsorcio, ' -- TODOS LOS CONSORCIOS --' AS nombre, 0 AS orden"
                            " UNION ALL SELECT idConsorcio, nombre, 1 AS orden FROM CO_Consorcios"
                            " WHERE idEmpresa = :idEmpresa ORDER BY orden, nombre"));
}

// Puts the label and the combo in a row at index 0 of the client area, above what the base window
// laid out; a caller that adds rows of its own afterwards counts from 1. The combo is handed the
// address of `q`, so the dataset has to live as long as the window.
TDBTarvoLookupComboBox *crearFiltroConsorcioInforme(TFFormBaseInforme *ventana, Dataset &q)
{
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Consorcio:"), ventana));
    auto *combo = new TDBTarvoLookupComboBox(ventana);
    combo->setObjectName(QStringLiteral("DBLConsorcios"));
    combo->SetLista(&q, QStringLiteral("idConsorcio"), QStringLiteral("nombre"));
    combo->setMinimumWidth(280);
    filtros->addWidget(combo);
    filtros->addStretch(1);
    if (auto *capa = qobject_cast<QBoxLayout *>(ventana->AreaCliente()->layout()))
        capa->insertLayout(0, filtros);
    return combo;
}

// Opens the list once and selects -1. Later calls return at the first test, which is why the
// methods that process can call it each time without losing the consortium the user chose.
void abrirElegirConsorcioInforme(Dataset &q, TDBTarvoLookupComboBox *combo, Conexion &c)
{
    if (q.Abierto())
        return;
    // The query filters by :idEmpresa, so the parameter has to be set before the list is opened.
    AsignarIdEmpresa(q);
    q.Abrir(c);
    combo->SetKeyValue(-1);
}

// The base window's total label is found by its text, so this works only while that text is
// exactly "Total ->"; with no match nothing is changed.
void rotularTotalInforme(TFFormBaseInforme *ventana, const QString &texto)
{
    for (QLabel *l : ventana->PTotales->findChildren<QLabel *>())
        if (l->text() == QLatin1String("Total ->"))
            l->setText(texto);
}

} // namespace

// Shows a unit's account as a modal window that lives on the stack until it is closed. An id of
// zero or less is ignored, so callers can pass their fallback for a row without a unit; a false
// from Inicializar means the window is not shown.
void AbrirCuentaUnidad(QWidget *padre, Conexion *conexion, int idUnidadFuncional)
{
    if (idUnidadFuncional <= 0)
        return;
    TFMovimientosUFABM cuenta(padre);
    cuenta.SetConexion(conexion);
    if (cuenta.Inicializar(idUnidadFuncional, false))
        Modal::Ejecutar(cuenta);
}

// ================================================================== debts

TFDeudasDeConsorcios::TFDeudasDeConsorcios(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FDeudasDeConsorcios"));
    setWindowTitle(QStringLiteral("Deudas de consorcios"));
    Panel3->setText(QStringLiteral("Listado de deudas por consorcio"));
    // The export's title and the file name it proposes: the heading.
    SetNombreListado(QStringLiteral("Listado de deudas por consorcio"));
    // The analysis takes its date from Reloj::Hoy(), not from a range, so the base window's date
    // filter has no use here.
    GBFiltroFechas->hide();
    definirElegirConsorcioInforme(qConsorcios);
    DBLConsorcios = crearFiltroConsorcioInforme(this, qConsorcios);
    auto *capa = qobject_cast<QBoxLayout *>(AreaCliente()->layout());
    auto *nota = new QLabel(QStringLiteral("Listado de deudas de consorcios por unidad funcional en base a la última "
                                           "liquidación generada."),
                            this);
    auto *progreso = new QHBoxLayout;
    progreso->addWidget(new QLabel(QStringLiteral("Progreso del análisis:"), this));
    PBAnalisis = new QProgressBar(this);
    PBAnalisis->setObjectName(QStringLiteral("PBAnalisis"));
    progreso->addWidget(PBAnalisis, 1);
    LEstado = new QLabel(this);
    LEstado->setObjectName(QStringLiteral("LEstado"));
    progreso->addWidget(LEstado);
    // Positions 1 and 2 count on the chooser already being at 0: the order from the top is
    // chooser, note, progress.
    if (capa) {
        capa->insertWidget(1, nota);
        capa->insertLayout(2, progreso);
    }
    rotularTotalInforme(this, QStringLiteral("Deuda Total:"));
    LDeudaTotal = lbTotal;

    // There is no SQL behind this report, so the fields are declared by hand. Their order is the
    // one in which paso() builds each row; a change in one place needs the same change in the
    // other.
    qInforme->DefinirCampos({QStringLiteral("Consorcio"), QStringLiteral("UnidadFuncional"),
                             QStringLiteral("Propietario"), QStringLiteral("Mes"), QStringLiteral("Anio"),
                             QStringLiteral("Deuda"), QStringLiteral("idUnidadFuncional"),
                             QStringLiteral("idConsorcio")});
    // The two id columns are hidden but kept, since AVerDetallesExecute reads idUnidadFuncional
    // from the current row.
    DBSGInforme->Modelo()->DefinirColumnas({
        {QStringLiteral("Consorcio"), QStringLiteral("Consorcio"), true, 220},
        {QStringLiteral("UnidadFuncional"), QStringLiteral("Unidad Funcional"), true, 160},
        {QStringLiteral("Propietario"), QStringLiteral("Propietario"), true, 220},
        {QStringLiteral("Mes"), QStringLiteral("Mes"), true, 90},
        {QStringLiteral("Anio"), QStringLiteral("Año"), true, 60},
        {QStringLiteral("Deuda"), QStringLiteral("Deuda"), true, 110, FormatoColumna::Importe},
        {QStringLiteral("idUnidadFuncional"), QString(), false, 0},
        {QStringLiteral("idConsorcio"), QString(), false, 0},
    });
    AImprimir->setVisible(false);
    AGuardarPDF->setVisible(false);
    MostrarBotonProcesar(true);
    ADetener = CrearAccionVentana(this, QStringLiteral("ADetener"), QStringLiteral("Detener"));
    AVerDetalles = CrearAccionVentana(this, QStringLiteral("AVerDetalles"), QStringLiteral("Ver detalles"));
    TBBotones->addAction(ADetener);
    TBBotones->addAction(AVerDetalles);
    // The detail action goes ahead of the first entry of the grid's menu. On an empty menu
    // value(0) gives null, and insertAction then simply appends.
    PMGrilla->insertAction(PMGrilla->actions().value(0), AVerDetalles);
    ADetener->setVisible(false);
    // Single shot, and armed again by paso() only after its work is done, so steps never pile up
    // however long one takes.
    m_temporizador = new QTimer(this);
    m_temporizador->setSingleShot(true);
    connect(m_temporizador, &QTimer::timeout, this, [this] { paso(); });
    connect(ADetener, &QAction::triggered, this, [this] { Detener(); });
    connect(AVerDetalles, &QAction::triggered, this, [this] { AVerDetallesExecute(); });
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, [this] { AVerDetallesExecute(); });
    // Choosing a consortium goes through AProcesarExecute, so the confirmation is asked here too,
    // and a choice made during an analysis starts nothing.
    connect(DBLConsorcios, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
}

TFDeudasDeConsorcios::~TFDeudasDeConsorcios() = default;

void TFDeudasDeConsorcios::FormShow()
{
    // Opening analyses nothing: it only lists the consortia.
    Ejecutar([this] {
        abrirElegirConsorcioInforme(qConsorcios, DBLConsorcios, ConexionDatos());
        qInforme->CargarFilas({});
    });
}

// A null key, as before the list is opened, counts as all consortia.
int TFDeudasDeConsorcios::consorcioElegido() const
{
    const QVariant v = DBLConsorcios->KeyValue();
    return v.isNull() ? -1 : v.toInt();
}

// The question is asked here and not in Analizar(), which can therefore be called directly to
// start without a prompt. The running test comes first so that nobody is asked about a process
// that would not start.
void TFDeudasDeConsorcios::AProcesarExecute()
{
    if (m_enCurso)
        return;
    if (!Preguntar(QStringLiteral("ATENCIÓN! Analizar la deuda de cada consorcio puede demorar varios minutos.\n"
                                  "¿ Desea ejecutar el proceso ?")))
        return;
    Analizar();
}

// Prepares the analysis and arms the timer, then returns before any consortium has been advanced;
// EnCurso() tells when the work is over. The old rows and total are cleared first, so a failed
// preparation leaves an empty list rather than results of the previous choice.
void TFDeudasDeConsorcios::Analizar()
{
    if (m_enCurso)
        return;
    abrirElegirConsorcioInforme(qConsorcios, DBLConsorcios, ConexionDatos());
    m_detener = false;
    LEstado->clear();
    qInforme->CargarFilas({});
    lbTotal->setText(FormatearImporte(Importe(), 2));
    try {
        // The wait cursor is local to the try block, so it is destroyed before the handler shows
        // the error.
        CursorEspera espera;
        m_analisis.Preparar(ConexionDatos(), ContextoDeTrabajo::Actual(), consorcioElegido(), Reloj::Hoy());
    } catch (const std::exception &e) {
        // m_enCurso is still false and the buttons are untouched at this point, so the user can
        // simply process again.
        MostrarErrorInesperado(QStringLiteral("analizar las deudas de los consorcios"), e);
        return;
    }
    // A QProgressBar with range 0 to 0 shows a busy animation. With nothing to analyse the range
    // becomes 0 to 1, and terminar() can fill it.
    PBAnalisis->setRange(0, std::max(1, m_analisis.Cantidad()));
    PBAnalisis->setValue(0);
    m_enCurso = true;
    ADetener->setVisible(true);
    AProcesar->setEnabled(false);
    // A zero delay fires once control is back in the event loop, which lets clicks and repaints in
    // between steps.
    m_temporizador->start(0);
}

bool TFDeudasDeConsorcios::EnCurso() const
{
    return m_enCurso;
}

// Only raises a flag: the step under way is completed and the next paso() ends the process. The
// rows found up to then stay in the list.
void TFDeudasDeConsorcios::Detener()
{
    if (m_enCurso)
        m_detener = true;
}

// One step of the analysis: it honours a pending stop, advances, refreshes the window, and then
// either arms the timer for the next step or finishes.
void TFDeudasDeConsorcios::paso()
{
    if (!m_enCurso)
        return;
    if (m_detener) {
        terminar(true);
        return;
    }
    // The count has to be taken before Avanzar(), which adds to the same list.
    const size_t antes = m_analisis.Filas().size();
    const bool quedan = m_analisis.Avanzar(200);
    const auto &filas = m_analisis.Filas();
    // The grid is loaded again, with all the rows, only when the step found new ones. Going from
    // 12 rows to 15 loads the 15; a step that stays at 12 leaves the grid and its current row
    // alone.
    if (filas.size() != antes) {
        QList<QVariantList> nuevas;
        for (const FilaDeudaConsorcio &f : filas)
            nuevas.append({f.consorcio, f.unidad, f.propietario, f.nombreMes, f.anio, Dinero(f.deuda),
                           f.idUnidadFuncional, f.idConsorcio});
        qInforme->CargarFilas(nuevas);
    }
    // Total and progress are refreshed even when no row was added, since consortia without debt
    // also move the bar.
    lbTotal->setText(FormatearImporte(m_analisis.Total(), 2));
    PBAnalisis->setValue(m_analisis.Analizadas());
    if (quedan)
        m_temporizador->start(0);
    else
        terminar(false);
}

// Common end of a stopped and a completed run, leaving the window ready for another. A stopped run
// keeps the bar where it was and says so; a completed one fills the bar, which also covers the 0
// to 1 range of an empty analysis.
void TFDeudasDeConsorcios::terminar(bool detenido)
{
    m_enCurso = false;
    m_temporizador->stop();
    ADetener->setVisible(false);
    AProcesar->setEnabled(true);
    if (detenido)
        LEstado->setText(QStringLiteral("Proceso detenido"));
    else
        PBAnalisis->setValue(PBAnalisis->maximum());
}

// Runs after each load, so the detail action follows whether there are rows. The null test covers
// a load that comes before the action exists.
void TFDeudasDeConsorcios::qInformeAfterOpen()
{
    TFFormBaseInforme::qInformeAfterOpen();
    if (AVerDetalles)
        AVerDetalles->setEnabled(HayFilas());
}

// A double click can arrive with no current row, hence the test. The fallback 0 is an id that
// AbrirCuentaUnidad ignores.
void TFDeudasDeConsorcios::AVerDetallesExecute()
{
    if (!HayFilas() || qInforme->FilaActual() < 0)
        return;
    AbrirCuentaUnidad(this, &ConexionDatos(), LeerEntero(*qInforme, QStringLiteral("idUnidadFuncional"), 0));
}

// ================================================================ payments

TFDetallePagosConsorcios::TFDetallePagosConsorcios(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FDetallePagosConsorcios"));
    setWindowTitle(QStringLiteral("Detalle de pagos de consorcios"));
    Panel3->setText(QStringLiteral("Detalle de los cobros registrados para los siguientes filtros:"));
    // The unit payments and the consortium current-account credits (entries
    // that name a consortium and a unit), both in the date range.
    const QString filtroConsorcio = QStringLiteral(" AND (:idConsorcio = -1 OR C.idConsorcio = :idConsorcio)");
    // Both halves must give the same columns in the same order. UNION ALL keeps identical
    // payments, which UNION would merge and so lower the total. Negative interest is shown
    // positive: -150 appears as 150. Current-account rows carry 0 in monto and intereses and their
    // amount in total. With :idConsorcio at -1 the filter accepts every consortium. ORDER BY 1
    // sorts by FechaPago, the first column.
    qInforme->SetSQL(
        QStringLiteral("SELECT P.fecha AS FechaPago, U.idUnidadFuncional, C.nombre AS Consorcio, U.ubicacion,"
                       " U.idPropietario, PE.Nombre AS Propietario, M.concepto AS Concepto, P.monto,"
                       " CASE WHEN P.intereses < 0 THEN -P.intereses ELSE P.intereses END AS intereses, P.total,"
                       " P.nroRecibo, P.depositadoEnBanco, P.codTransBanco AS CodTransBanco"
                       " FROM CO_PagosMovimiento P"
                       " INNER JOIN CO_Movimientos M ON (M.idMovimiento = P.idMovimiento)"
                       " INNER JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = M.idUnidadFuncional)"
                       " INNER JOIN CO_Consorcios C ON (C.idConsorcio = U.idConsorcio)"
                       " LEFT JOIN Personas PE ON (PE.idPersona = U.idPropietario)"
                       " WHERE __FILTRO_DE_BUSQUEDA__ AND P.idEmpresa = :idEmpresa AND P.fecha >= :FechaDesde"
                       " AND P.fecha <= :FechaHasta")
        + filtroConsorcio
        + QStringLiteral(
            " UNION ALL"
            " SELECT MC.fecha AS FechaPago, MC.idUnidadFuncional, C.nombre AS Consorcio, U.ubicacion,"
            " MC.idPersona AS idPropietario, PE.Nombre AS Propietario, 'Cta Cte - ' || COALESCE(MC.concepto, '')"
            " AS Concepto, 0 AS monto, 0 AS intereses, MC.monto AS total, MC.nroRecibo, MC.depositadoEnBanco,"
            " MC.codTransBanco AS CodTransBanco"
            " FROM MovimientosCtaCte MC"
            " INNER JOIN CO_Consorcios C ON (C.idConsorcio = MC.idConsorcio)"
            " LEFT JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = MC.idUnidadFuncional)"
            " LEFT JOIN Personas PE ON (PE.idPersona = MC.idPersona)"
            " WHERE __FILTRO_DE_BUSQUEDA__ AND MC.tipo = 'E' AND MC.idEmpresa = :idEmpresa"
            " AND MC.idUnidadFuncional > 0 AND MC.fecha >= :FechaDesde AND MC.fecha <= :FechaHasta")
        + filtroConsorcio + QStringLiteral(" ORDER BY 1"));
    definirElegirConsorcioInforme(qConsorcios);
    DBLConsorcios = crearFiltroConsorcioInforme(this, qConsorcios);
    qInforme->SetParametro(QStringLiteral("idConsorcio"), -1);
    AImprimir->setVisible(false);
    AGuardarPDF->setVisible(false);
    AShowBusqueda->setEnabled(false);
    // A change in the chooser or in either date processes the report at once, without a question,
    // unlike the debt report.
    connect(DBLConsorcios, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
    connect(dtpFechaDesde, &QDateEdit::dateChanged, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
    connect(dtpFechaHasta, &QDateEdit::dateChanged, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, [this] { AVerDetallesExecute(); });
}

void TFDetallePagosConsorcios::AConfigurarInformeExecute()
{
    // From the first day of the month to today.
    const QDate hoy = Reloj::Hoy();
    // setDate emits dateChanged, which is connected to AProcesarExecute. Unblocked, each of the
    // two calls could run the query, the first with a half-set range. On 15 March the range
    // becomes 1 to 15 March. The blockers last until the method returns.
    const QSignalBlocker b1(dtpFechaDesde);
    const QSignalBlocker b2(dtpFechaHasta);
    dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
    dtpFechaHasta->setDate(hoy);
    SetNombreListado(QStringLiteral("Detalle de pagos de consorcios"));
    DBSGInforme->Modelo()->DefinirColumnas({
        {QStringLiteral("FechaPago"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
        {QStringLiteral("Consorcio"), QStringLiteral("Consorcio"), true, 180},
        {QStringLiteral("ubicacion"), QStringLiteral("Unidad Funcional"), true, 130},
        {QStringLiteral("Propietario"), QStringLiteral("Propietario"), true, 180},
        {QStringLiteral("Concepto"), QStringLiteral("Concepto"), true, 220},
        {QStringLiteral("monto"), QStringLiteral("Monto"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("intereses"), QStringLiteral("Intereses"), true, 85, FormatoColumna::Importe},
        {QStringLiteral("total"), QStringLiteral("Total"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("nroRecibo"), QStringLiteral("Nro Recibo"), true, 120},
        {QStringLiteral("depositadoEnBanco"), QStringLiteral("Dep. en banco"), true, 80, FormatoColumna::Bandera},
        {QStringLiteral("CodTransBanco"), QStringLiteral("Cod. trans banco"), true, 110},
    });
}

void TFDetallePagosConsorcios::AProcesarExecute()
{
    // Nothing to process before the report has set itself up.
    if (SQLOriginal.isEmpty())
        return;
    abrirElegirConsorcioInforme(qConsorcios, DBLConsorcios, ConexionDatos());
    const QVariant consorcio = DBLConsorcios->KeyValue();
    // The parameters have to be in place before the base method runs the query; a null key is
    // turned into -1, all consortia.
    qInforme->SetParametro(QStringLiteral("idConsorcio"), consorcio.isNull() ? -1 : consorcio.toInt());
    AsignarIdEmpresa(*qInforme);
    TFFormBaseInforme::AProcesarExecute();
}

// The sum is taken over "total" because it is the only amount filled in both kinds of row; "monto"
// is 0 in those from the current account.
void TFDetallePagosConsorcios::qInformeAfterOpen()
{
    TFFormBaseInforme::qInformeAfterOpen();
    MostrarTotal(QStringLiteral("total"));
}

// The unit id is read from the dataset, as it is not a grid column. The fallback -1 makes
// AbrirCuentaUnidad do nothing.
void TFDetallePagosConsorcios::AVerDetallesExecute()
{
    if (!HayFilas() || qInforme->FilaActual() < 0)
        return;
    AbrirCuentaUnidad(this, &ConexionDatos(), LeerEntero(*qInforme, QStringLiteral("idUnidadFuncional"), -1));
}

// ======================================================= settlement payments

TFPagosDeLiquidacionCO::TFPagosDeLiquidacionCO(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FPagosDeLiquidacionCO"));
    setWindowTitle(QStringLiteral("Pagos de la liquidación"));
    Panel3->setText(QStringLiteral("Pagos de la liquidación"));
    resize(1150, 520);
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cab = new QHBoxLayout;
    raiz->addLayout(cab);
    cab->addWidget(new QLabel(QStringLiteral("Consorcio:"), this));
    LConsorcio = new QLabel(this);
    LConsorcio->setObjectName(QStringLiteral("LConsorcio"));
    cab->addWidget(LConsorcio);
    cab->addSpacing(30);
    cab->addWidget(new QLabel(QStringLiteral("Liquidación:"), this));
    LLiquidacion = new QLabel(this);
    LLiquidacion->setObjectName(QStringLiteral("LLiquidacion"));
    cab->addWidget(LLiquidacion);
    cab->addStretch(1);
    // Only the statement is set here; its parameters and the opening wait for Inicializar, which
    // knows the settlement.
    qPagos.SetSQL(ConsultaPagosDeLiquidacion());
    DBGPagos = new TDBSortGrid(this);
    DBGPagos->setObjectName(QStringLiteral("DBGPagos"));
    DBGPagos->SetDataset(&qPagos);
    // Inicializar uses the keys "Estado", "nro" and "total" to hide columns and to add up, so
    // renaming one here means changing it there.
    DBGPagos->Modelo()->DefinirColumnas({
        {QStringLiteral("Estado"), QStringLiteral("Estado"), true, 70},
        {QStringLiteral("nro"), QStringLiteral("Nro Cierre"), true, 70, FormatoColumna::Entero},
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
        {QStringLiteral("Hora"), QStringLiteral("Hora"), true, 50},
        {QStringLiteral("Movimiento"), QStringLiteral("Movimiento"), true, 120},
        {QStringLiteral("Detalle"), QStringLiteral("Detalle"), true, 380},
        {QStringLiteral("total"), QStringLiteral("Total"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("Banco"), QStringLiteral("Dep. En Banco"), true, 80},
        {QStringLiteral("CodTransbanco"), QStringLiteral("Cod. Trans. Banco"), true, 110},
        {QStringLiteral("Usuario"), QStringLiteral("Usuario"), true, 110},
        {QStringLiteral("IdMovimiento"), QString(), false, 0},
        {QStringLiteral("TipoMovimeinto"), QString(), false, 0},
        {QStringLiteral("idCierre"), QString(), false, 0},
    });
    raiz->addWidget(DBGPagos, 1);
    auto *pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(new QLabel(QStringLiteral("Total:"), this));
    LTotal = new QLabel(this);
    LTotal->setObjectName(QStringLiteral("LTotal"));
    pie->addWidget(LTotal);
    raiz->addLayout(pie);
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBPagosLiquidacion"));
    AExportar = CrearAccionVentana(this, QStringLiteral("AExportar"), QStringLiteral("Exportar"));
    barra->addAction(AExportar);
    LayoutBotonera()->insertWidget(1, barra);
    connect(AExportar, &QAction::triggered, this, &TFPagosDeLiquidacionCO::AExportarExecute);
    MostrarSoloLectura(true);
}

// Reads the payments of one settlement and fills the heading. False means the read failed and the
// error has already been shown, so the caller needs no message of its own. Both texts are kept
// because the export puts them in the sheet's heading and in the proposed file name.
bool TFPagosDeLiquidacionCO::Inicializar(int idLiquidacion, const QString &consorcio, const QString &liquidacion)
{
    m_consorcio = consorcio;
    m_liquidacion = liquidacion;
    LConsorcio->setText(consorcio);
    LLiquidacion->setText(liquidacion);
    // State and closing number are shown only when the company works with cash closings.
    const bool cierres = ParametrosEmpresa.habilitarCierreCajaCO;
    DBGPagos->Modelo()->SetVisible(QStringLiteral("Estado"), cierres);
    DBGPagos->Modelo()->SetVisible(QStringLiteral("nro"), cierres);
    try {
        qPagos.SetParametro(QStringLiteral("idLiquidacion"), idLiquidacion);
        AsignarIdEmpresa(qPagos);
        qPagos.Abrir(ConexionDeTrabajo(m_conexion));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los pagos de la liquidación"), e);
        return false;
    }
    // The total comes from the grid's model, so it has to wait until the dataset is open.
    LTotal->setText(DBGPagos->Modelo()->TextoTotalDe(QStringLiteral("total")));
    AExportar->setEnabled(!qPagos.Vacio());
    return true;
}

// Writes the grid to a spreadsheet headed by the title, the consortium and the period. Returns
// false when no usable file name results, when the payments have not been read, or when writing
// fails; only in the last case is a warning shown.
bool TFPagosDeLiquidacionCO::Exportar(const QString &archivo)
{
    const QString nombre = NombreArchivoXLS(archivo);
    if (nombre.isEmpty() || !qPagos.Abierto())
        return false;
    CursorEspera espera;
    // The current row is remembered and restored at the end, after a failed write as well, so that
    // an export doesn't move the user's selection. A negative value means there was no row to go
    // back to.
    const int actual = qPagos.FilaActual();
    TXLSfile xls(this);
    QList<int> columnas;
    for (int c = 0; c < DBGPagos->Modelo()->columnCount(); ++c)
        columnas << c;
    EscribirPlanillaConsorcioXLS(xls, *DBGPagos, columnas,
                                 {windowTitle(), QStringLiteral("Consorcio: ") + m_consorcio,
                                  QStringLiteral("Periodo: ") + m_liquidacion},
                                 5, AtributosNinguno());
    bool escrito = true;
    xls.SetFileName(nombre);
    try {
        // Only ErrorVardelia becomes a warning and a false result; another kind of exception goes
        // on to the caller, and the row is then not restored.
        xls.Write();
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia(MensajeErrorGrabarXLS(e.TextoCompleto()));
        escrito = false;
    }
    if (actual >= 0)
        qPagos.IrA(actual);
    return escrito;
}

// Proposes a name made from the heading: settlement "Marzo" of consortium "Norte" gives
// Pagos_Liquidacion_Marzo_Consorcio_Norte. An empty answer from the dialog writes nothing. The
// result of Exportar is not looked at, since it has already warned about a failed write.
void TFPagosDeLiquidacionCO::AExportarExecute()
{
    const QString archivo = ElegirArchivoParaGuardar(
        QStringLiteral("Exportar pagos de la liquidación"),
        QStringLiteral("Pagos_Liquidacion_") + m_liquidacion + QStringLiteral("_Consorcio_") + m_consorcio,
        QStringLiteral("Planillas Excel (*.xls)"), QStringLiteral("xls"), this);
    if (!archivo.isEmpty())
        Exportar(archivo);
}
