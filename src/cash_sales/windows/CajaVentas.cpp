/*
 * Shows the sales payments and the pending and overdue collections, with totals per currency, in
 * grids bound to the datasets of one cash data module. FormCreate fills the lookups and runs the
 * first processing. After that, a change of date, collecting entity or currency, or F5, reaches
 * AProcesarExecute, which turns the controls into a filter and has the module process the report
 * again. Double-clicks and menus lead to VerSeguimiento, which opens the sale's payments and then
 * processes again. The m_creada flag holds back the controls' signals until the first load is
 * over.
 */
#include "cash_sales/windows/CajaVentas.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/functions/XLSfile.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "cash_sales/windows/SeguimientoDePagosVenta.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Gives the lists and the totals the same read-only, whole-row set-up. The dataset attached here
// is the one VerSeguimiento later gets back through Datos().
TDBSortGrid *grillaCajaVentas(QWidget *padre, const char *nombre, Dataset *datos, const QList<ColumnaModelo> &columnas)
{
    auto *g = new TDBSortGrid(padre);
    g->setObjectName(QLatin1String(nombre));
    g->SetDataset(datos);
    g->Modelo()->DefinirColumnas(columnas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

// The pending and the overdue pages share these columns, so a change here shows in both. The first
// text of each column is the dataset's field name, the second its heading.
QList<ColumnaModelo> columnasCuotas()
{
    return {Columna("fechaVto", "Fecha Vto", FormatoColumna::Fecha, 85),
            Columna("descripcion", "Descripción Pago", FormatoColumna::Texto, 200),
            Columna("descripcionInternaInmueble", "Descripción Inmueble", FormatoColumna::Texto, 220),
            Columna("Saldo", "Saldo", FormatoColumna::Importe, 100),
            Columna("Moneda", "Moneda", FormatoColumna::Texto, 80),
            Columna("Comprador", "Comprador", FormatoColumna::Texto, 160)};
}

QList<ColumnaModelo> columnasTotal()
{
    return {Columna("Moneda", "Moneda", FormatoColumna::Texto, 90), Columna("Total", "Total", FormatoColumna::Importe, 110)};
}

}

// Creates the three controls and hands them back through the reference parameters, overwriting
// whatever the caller's pointers held. The area becomes their parent and owns them. The lookup
// comes without a list, so the caller still has to give it one, as FormCreate does here. Being
// outside the anonymous namespace, the function can be called from other source files.
void AgregarFiltrosPeriodoYRecaudadora(QWidget *area, QHBoxLayout *filtros, QDateEdit *&desde, QDateEdit *&hasta,
                                       TDBTarvoLookupComboBox *&recaudadora)
{
    filtros->addWidget(new QLabel(QStringLiteral("Desde:"), area));
    const QDate hoy = Reloj::Hoy();
    // The period opens as the current month up to today: on 17 May it runs from 1 to 17 May.
    desde = SelectorFecha(area, QStringLiteral("dtpFechaDesde"), QDate(hoy.year(), hoy.month(), 1));
    filtros->addWidget(desde);
    filtros->addWidget(new QLabel(QStringLiteral("Hasta:"), area));
    hasta = SelectorFecha(area, QStringLiteral("dtpFechaHasta"), hoy);
    filtros->addWidget(hasta);
    filtros->addWidget(new QLabel(QStringLiteral("Recaudadora:"), area));
    recaudadora = new TDBTarvoLookupComboBox(area);
    recaudadora->setObjectName(QStringLiteral("DBLRecaudadora"));
    recaudadora->setMinimumWidth(180);
    filtros->addWidget(recaudadora);
}

// The module is created in the initializer list because the pages below attach their grids to its
// datasets, well before FormCreate loads any data.
TFCajaVentas::TFCajaVentas(QWidget *parent) : TFFormBaseMDI(parent), m_dm(new TFDMCaja(this))
{
    setObjectName(QStringLiteral("FCajaVentas"));
    setWindowTitle(QStringLiteral("Informe de ventas por moneda"));
    // Opened from the start screen's overdue alert: the overdue page first.
    m_verVencidos = VerPagosVencidosVentas;
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(6, 6, 6, 6);

    auto *filtros = new QHBoxLayout;
    AgregarFiltrosPeriodoYRecaudadora(AreaCliente(), filtros, dtpFechaDesde, dtpFechaHasta, DBLRecaudadora);
    filtros->addWidget(new QLabel(QStringLiteral("Moneda:"), AreaCliente()));
    DBLMoneda = new TDBTarvoLookupComboBox(AreaCliente());
    DBLMoneda->setObjectName(QStringLiteral("DBLMoneda"));
    DBLMoneda->setMinimumWidth(160);
    filtros->addWidget(DBLMoneda);
    filtros->addStretch(1);
    AProcesar = NuevaAccion(this, QStringLiteral("Procesar"), "AProcesar");
    AImprimir = NuevaAccion(this, QStringLiteral("Imprimir"), "AImprimir");
    auto *barra = CrearBarraBotones(AreaCliente(), QStringLiteral("TBCajaVentas"));
    barra->addAction(AProcesar);
    barra->addAction(AImprimir);
    barra->addAction(ACerrrar);
    AgregarFilaDeBotones(raiz, barra);
    raiz->addLayout(filtros);

    auto *cuerpo = new QHBoxLayout;
    PCPaginas = new QTabWidget(AreaCliente());
    PCPaginas->setObjectName(QStringLiteral("PCPaginas"));
    // The grid parameter is a reference to the member pointer, so one call sets the member and
    // also returns the page, which FormCreate needs to choose the one shown first.
    const auto pagina = [this](const char *nombre, const QString &titulo, TDBSortGrid *&grilla, const char *nombreGrilla,
                               Dataset *datos, const QList<ColumnaModelo> &columnas) {
        auto *p = new QWidget(PCPaginas);
        p->setObjectName(QLatin1String(nombre));
        auto *l = new QVBoxLayout(p);
        grilla = grillaCajaVentas(p, nombreGrilla, datos, columnas);
        l->addWidget(grilla);
        PCPaginas->addTab(p, titulo);
        return p;
    };
    TSPagos = pagina("TSPagos", QStringLiteral("Pagos provenientes de ventas"), DBSGPagos, "DBSGPagos",
                     m_dm->qPagosVentas,
                     {Columna("fechaPago", "Fecha", FormatoColumna::Fecha, 85),
                      Columna("descripcion", "Descripción Pago", FormatoColumna::Texto, 200),
                      Columna("descripcionInternaInmueble", "Descripción Inmueble", FormatoColumna::Texto, 200),
                      Columna("monto", "Monto", FormatoColumna::Importe, 100),
                      Columna("Honorarios", "Honorarios", FormatoColumna::Importe, 90),
                      Columna("Moneda", "Moneda", FormatoColumna::Texto, 80),
                      Columna("Comprador", "Comprador", FormatoColumna::Texto, 150),
                      Columna("AsesorVenta", "Asesor Venta", FormatoColumna::Texto, 130)});
    TSPendientes = pagina("TSPendientes", QStringLiteral("Cobros pendientes"), DBSGPendientes, "DBSGPendientes",
                          m_dm->qCobrosPendientesVentas, columnasCuotas());
    TSVencidos = pagina("TSVencidos", QStringLiteral("Cobros Vencidos"), DBSGVencidos, "DBSGVencidos",
                        m_dm->qCobrosVencidosVentas, columnasCuotas());
    cuerpo->addWidget(PCPaginas, 1);
    auto *totales = new QVBoxLayout;
    // Captures by reference, so it is meant for use inside this constructor only; it adds each
    // group to the column at the right of the pages.
    const auto total = [&](const char *titulo, TDBSortGrid *&grilla, const char *nombre, Dataset *datos) {
        auto *g = new QGroupBox(QString::fromUtf8(titulo), AreaCliente());
        auto *l = new QVBoxLayout(g);
        grilla = grillaCajaVentas(g, nombre, datos, columnasTotal());
        grilla->setMinimumWidth(230);
        l->addWidget(grilla);
        totales->addWidget(g);
    };
    total("TOTAL PAGOS", DBSGTotalPagos, "DBSGTotalPagos", m_dm->CDSTotalPagos);
    total("TOTAL COBROS PENDIENTES", DBSGTotalPendientes, "DBSGTotalPendientes", m_dm->CDSTotalCobrosPendientes);
    total("TOTAL ESPERADO", DBSGTotalEsperado, "DBSGTotalEsperado", m_dm->CDSTotalEsperado);
    cuerpo->addLayout(totales);
    raiz->addLayout(cuerpo, 1);

    AVerDetallesVenta = NuevaAccion(this, QStringLiteral("Ver detalles de la venta"), "AVerDetallesVenta");
    AExportarPagos = NuevaAccion(this, QStringLiteral("Exportar pagos a Excel"), "AExportarPagos");
    AVerDetallesPendiente = NuevaAccion(this, QStringLiteral("Ver Detalles"), "AVerDetallesPendiente");
    AExportarPendientes =
        NuevaAccion(this, QStringLiteral("Exportar cobros pendientes a Excel"), "AExportarPendientes");
    PMPagos = new QMenu(this);
    PMPagos->addAction(AVerDetallesVenta);
    PMPagos->addAction(AImprimir);
    PMPagos->addAction(AExportarPagos);
    PMPendientes = new QMenu(this);
    PMPendientes->addAction(AVerDetallesPendiente);
    PMPendientes->addAction(AExportarPendientes);
    // Each connection copies its own grid and menu pointers. For a scrolling view the requested
    // position is in viewport coordinates, so it is mapped through the viewport; using the grid
    // itself would shift the menu by the header's size.
    for (auto [grilla, menu] : {std::pair{DBSGPagos, PMPagos}, std::pair{DBSGPendientes, PMPendientes}}) {
        grilla->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grilla, &QWidget::customContextMenuRequested, this,
                [grilla, menu](const QPoint &p) { menu->exec(grilla->viewport()->mapToGlobal(p)); });
    }
    // The grid is captured by value, so each list opens the sale of its own current row. The
    // overdue list has no menu, which leaves the double-click as its way in.
    for (TDBSortGrid *g : {DBSGPagos, DBSGPendientes, DBSGVencidos})
        connect(g, &QAbstractItemView::doubleClicked, this,
                [this, g] { EjecutarMostrandoErrores([this, g] { VerSeguimiento(g); }); });
    // Sends every action through the same error display. The function is copied into the
    // connection because the one passed in is a temporary that ends with the call.
    const auto conectar = [this](QAction *a, const std::function<void()> &f) {
        connect(a, &QAction::triggered, this, [f] { EjecutarMostrandoErrores(f); });
    };
    conectar(AProcesar, [this] { AProcesarExecute(); });
    // F5 processes again, as every list window refreshes.
    AProcesar->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works while the focus is in this window or one of its children, so other open windows can
    // use the same key. The action is also added to the window itself; on the toolbar alone, the
    // shortcut would need the focus to be in the bar.
    AProcesar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(AProcesar);
    conectar(AImprimir, [this] { AImprimirExecute(); });
    conectar(AVerDetallesVenta, [this] { VerSeguimiento(DBSGPagos); });
    conectar(AVerDetallesPendiente, [this] { VerSeguimiento(DBSGPendientes); });
    pnProgres = new TPanelProcesando(AreaCliente());
    const QString titulo = QStringLiteral("Detalle de movimientos ");
    conectar(AExportarPagos, [this, titulo] {
        ExportarGrillaXLS(*DBSGPagos, QStringLiteral("Listado de Pagos de Ventas"), titulo, this, pnProgres);
    });
    conectar(AExportarPendientes, [this, titulo] {
        ExportarGrillaXLS(*DBSGPendientes, QStringLiteral("Listado de Cobros pendientes de Ventas"), titulo, this,
                          pnProgres);
    });
    // A new date processes at once, without the button. While m_creada is false the change is
    // ignored, because the module may not have been prepared yet; the lookups below follow the
    // same rule.
    for (QDateEdit *d : {dtpFechaDesde, dtpFechaHasta})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (m_creada)
                EjecutarMostrandoErrores([this] { AProcesarExecute(); });
        });
    for (TDBTarvoLookupComboBox *c : {DBLRecaudadora, DBLMoneda})
        connect(c, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] {
            if (m_creada)
                EjecutarMostrandoErrores([this] { AProcesarExecute(); });
        });
    resize(1200, 640);
}

TFCajaVentas::~TFCajaVentas() = default;

// Call it before FormCreate, which already loads data through the module.
void TFCajaVentas::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_dm->SetConexion(conexion);
}

// The module is prepared first, as the lookups take their lists from its datasets; both are then
// set to -1 for "all" and the first processing runs with that filter. If a step throws, the error
// is shown, the remaining steps are skipped and the window stays open.
void TFCajaVentas::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    try {
        m_dm->DataModuleCreate(ContextoDeTrabajo::Actual());
        DBLRecaudadora->SetLista(m_dm->qRecaudadoras, QStringLiteral("IdRecaudadora"), QStringLiteral("nombre"));
        DBLMoneda->SetLista(m_dm->qMonedas, QStringLiteral("IdMoneda"), QStringLiteral("Nombre"));
        DBLRecaudadora->SetKeyValue(-1);
        DBLMoneda->SetKeyValue(-1);
        AProcesarExecute();
        // The choice was copied from the global flag in the constructor, so a later change of that
        // flag does not affect this window.
        PCPaginas->setCurrentWidget(m_verVencidos ? TSVencidos : TSPagos);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir el informe de ventas"), e);
    }
    // Set after a failure too, so that changing a date or a lookup can still start the processing.
    m_creada = true;
}

// An empty or unreadable key becomes -1, so a lookup with no selection filters nothing, as when
// "all" is chosen.
CajaVentas::Filtro TFCajaVentas::FiltroActual() const
{
    CajaVentas::Filtro f;
    f.idRecaudadora = LeerEntero(DBLRecaudadora->KeyValue(), -1);
    f.idMoneda = LeerEntero(DBLMoneda->KeyValue(), -1);
    f.desde = dtpFechaDesde->date();
    f.hasta = dtpFechaHasta->date();
    return f;
}

// Today's date is passed apart from the filter, so changing the end of the period does not change
// the day the module works from.
void TFCajaVentas::AProcesarExecute()
{
    CursorEspera espera;
    m_dm->ProcesarCajaVentas(FiltroActual(), ContextoDeTrabajo::Actual().idEmpresa, Reloj::Hoy());
}

// Does nothing without an open dataset and a current row, so a double-click on an empty list is
// harmless.
void TFCajaVentas::VerSeguimiento(TDBSortGrid *grilla)
{
    Dataset *d = grilla->Datos();
    if (!d || !d->Abierto() || d->Vacio() || d->FilaActual() < 0)
        return;
    const int idVenta = LeerEntero(d->Valor(QStringLiteral("idVenta")), -1);
    // A row without a sale reads as -1 when the field has no value; zero and negative ids are
    // treated the same way, and the user is sent to the reservations instead.
    if (idVenta <= 0) {
        MensajeInformacion(QStringLiteral("El pago no corresponde a una venta, revise las reservas."));
        return;
    }
    {
        // The inner block destroys the tracking window before the lists are processed again.
        TFSeguimientoDePagosVenta seguimiento(this);
        seguimiento.Inicializar(idVenta);
        Modal::Ejecutar(seguimiento);
    }
    // Payments may have changed in that window, so everything is processed again and the row is
    // restored by position, not by sale. If row 4 was current and only 4 rows remain, the lower
    // value, 3, selects the last one.
    const int fila = d->FilaActual();
    AProcesarExecute();
    d->IrA(std::min(fila, d->CantidadFilas() - 1));
}

// Prints the payments whichever page is shown, with the period and the collecting entity's name as
// they stand in the controls at that moment.
void TFCajaVentas::AImprimirExecute()
{
    TFImpresionCajaVentas impresion(*m_dm->qPagosVentas);
    impresion.SetRangoFechas(dtpFechaDesde->date(), dtpFechaHasta->date());
    impresion.SetRecaudadora(DBLRecaudadora->currentText());
    QList<QVariantList> totales;
    const Dataset &t = *m_dm->CDSTotalPagos;
    // Each currency becomes a pair in a fixed order, name first and total second, since the values
    // travel without field names.
    for (int i = 0; i < t.CantidadFilas(); ++i)
        totales.append({t.Valor(i, QStringLiteral("Moneda")), t.Valor(i, QStringLiteral("Total"))});
    impresion.SetTotales(totales);
    impresion.Previsualizar(QString(), this);
}
