/*
 * Builds the rentals cash window: a period and recaudadora filter, seven tabbed lists with their
 * totals per currency, and two net totals beside the tabs. The constructor binds the grids to the
 * datasets of a data module the window owns, so processing only has to refill those datasets.
 * FormCreate prepares the module, fills the recaudadora list and processes once; after that the
 * button, F5 or a filter change processes again. Exporting takes the list on the current tab,
 * while printing takes the tenant payments and the totals of all the lists.
 */
#include "cash_sales/windows/CajaAlquileres.h"
#include "cash_sales/windows/CajaVentas.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/XLSfile.h"
#include "FrameWork/windows/DialogoBase.h"
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Shared by the row lists and the totals grids, so all of them are read-only and select whole
// rows. The parent given here owns the grid, and the dataset is only pointed to.
TDBSortGrid *grillaCajaAlquileres(QWidget *padre, const QString &nombre, Dataset *datos,
                                  const QList<ColumnaModelo> &columnas)
{
    auto *g = new TDBSortGrid(padre);
    g->setObjectName(nombre);
    g->SetDataset(datos);
    g->Modelo()->DefinirColumnas(columnas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

// All nine totals grids use this pair of columns. The field names "Moneda" and "Total" are also
// the ones filasTotales reads, so a renamed field has to change in both places.
QList<ColumnaModelo> columnasTotalAlquileres()
{
    return {Columna("Moneda", "Moneda", FormatoColumna::Texto, 90),
            Columna("Total", "Total", FormatoColumna::Importe, 110)};
}

// Copies a totals dataset into plain rows for the printout, keeping its order and always putting
// the currency first. Rows of Pesos 1500 and Dólares 200 become {{Pesos, 1500}, {Dólares, 200}};
// an empty dataset gives an empty list.
QList<QVariantList> filasTotales(const Dataset &t)
{
    QList<QVariantList> r;
    for (int i = 0; i < t.CantidadFilas(); ++i)
        r.append({t.Valor(i, QStringLiteral("Moneda")), t.Valor(i, QStringLiteral("Total"))});
    return r;
}

}

// The data module is created in the initializer list because the body already takes its dataset
// pointers for the grids. As a child of the window, it is destroyed with it.
TFCajaAlquileres::TFCajaAlquileres(QWidget *parent) : TFFormBaseMDI(parent), m_dm(new TFDMCaja(this))
{
    setObjectName(QStringLiteral("FCajaAlquileres"));
    setWindowTitle(QStringLiteral("Caja Alquileres"));
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(6, 6, 6, 6);

    auto *filtros = new QHBoxLayout;
    // Fills the two date edits and the recaudadora combo, which the connections further down use,
    // so it has to run before them.
    AgregarFiltrosPeriodoYRecaudadora(AreaCliente(), filtros, dtpFechaDesde, dtpFechaHasta, DBLRecaudadora);
    filtros->addStretch(1);
    AProcesar = NuevaAccion(this, QStringLiteral("Procesar"), "AProcesar");
    AImprimir = NuevaAccion(this, QStringLiteral("Imprimir"), "AImprimir");
    AExportar = NuevaAccion(this, QStringLiteral("Exportar a Excel"), "AExportar");
    auto *barra = CrearBarraBotones(AreaCliente(), QStringLiteral("TBCajaAlquileres"));
    barra->addAction(AProcesar);
    barra->addAction(AImprimir);
    barra->addAction(AExportar);
    barra->addAction(ACerrrar);
    // Added to the root layout before the filters, which places the buttons above them.
    AgregarFilaDeBotones(raiz, barra);
    raiz->addLayout(filtros);

    auto *cuerpo = new QHBoxLayout;
    PCPaginas = new QTabWidget(AreaCliente());
    PCPaginas->setObjectName(QStringLiteral("PCPaginas"));
    // One page per list: its rows and, beside them, its totals per currency.
    const auto pagina = [this](const QString &nombre, const QString &titulo, Dataset *datos,
                               const QList<ColumnaModelo> &columnas, Dataset *totales) {
        // The short name is the root of three object names: "Entradas" gives the page TSEntradas,
        // the list DBSGEntradas and the totals DBSGTotalEntradas.
        auto *p = new QWidget(PCPaginas);
        p->setObjectName(QStringLiteral("TS") + nombre);
        auto *l = new QHBoxLayout(p);
        TDBSortGrid *g = grillaCajaAlquileres(p, QStringLiteral("DBSG") + nombre, datos, columnas);
        // Only the list has a stretch factor, so it takes the width gained when the window grows.
        l->addWidget(g, 1);
        auto *caja = new QGroupBox(QStringLiteral("TOTALES"), p);
        auto *lt = new QVBoxLayout(caja);
        TDBSortGrid *t = grillaCajaAlquileres(caja, QStringLiteral("DBSGTotal") + nombre, totales,
                                              columnasTotalAlquileres());
        t->setMinimumWidth(230);
        lt->addWidget(t);
        // The totals hold two short columns: the rows get the rest.
        caja->setMaximumWidth(270);
        l->addWidget(caja);
        PCPaginas->addTab(p, titulo);
        // The grid and its title are appended together with the tab, so one index serves the tab,
        // m_grillas and m_titulos. GrillaActual and the export depend on that match: inserting,
        // moving or removing a tab elsewhere would pair a list with the wrong title.
        m_grillas.append(g);
        m_titulos.append(titulo);
        return g;
    };
    // Column definitions repeated across the lists are built once, so a change of title or width
    // here reaches each list that uses them.
    const auto fecha = Columna("fecha", "Fecha", FormatoColumna::Fecha, 85);
    const auto propietario = Columna("Propietario", "Propietario", FormatoColumna::Texto, 170);
    const auto moneda = Columna("Moneda", "Moneda", FormatoColumna::Texto, 80);
    // The order of these calls is the order of the tabs. This first list is also the one
    // GrillaActual falls back on.
    DBSGPagosInquilinos = pagina(QStringLiteral("PagosInquilinos"), QStringLiteral("Cobros a inquilinos"),
                                 m_dm->qPagosInquilinos,
                                 {fecha, Columna("descripcion", "Descripción", FormatoColumna::Texto, 170),
                                  Columna("Inmueble", "Inmueble", FormatoColumna::Texto, 240),
                                  Columna("Inquilino", "Inquilino", FormatoColumna::Texto, 160), propietario,
                                  Columna("ACuenta", "Monto", FormatoColumna::Importe, 100), moneda},
                                 m_dm->qTotalesInq);
    DBSGPagosAProp = pagina(QStringLiteral("PagosAProp"), QStringLiteral("Pagos a propietarios"), m_dm->qpagosAProp,
                            {fecha, Columna("numRecibo", "Recibo", FormatoColumna::Texto, 110), propietario,
                             Columna("total", "Total", FormatoColumna::Importe, 100),
                             Columna("Honorarios", "Honorarios", FormatoColumna::Importe, 100),
                             Columna("Monto", "Entregado", FormatoColumna::Importe, 100), moneda},
                            m_dm->qTotalesProp);
    DBSGLiquidaciones = pagina(QStringLiteral("Liquidaciones"), QStringLiteral("Liquidaciones a propietarios"),
                               m_dm->qLiquidacionesAProp,
                               {fecha, Columna("idLiquidacion", "Nro", FormatoColumna::Entero, 70), propietario,
                                Columna("Monto", "Monto", FormatoColumna::Importe, 100), moneda},
                               m_dm->qTotalesLiqAProp);
    // Entries and withdrawals show the same fields and differ only in their datasets, so both
    // pages share this list.
    const QList<ColumnaModelo> columnasMovimiento = {fecha,
                                                     Columna("concepto", "Concepto", FormatoColumna::Texto, 240),
                                                     Columna("Persona", "Persona", FormatoColumna::Texto, 170),
                                                     Columna("Monto", "Monto", FormatoColumna::Importe, 100), moneda};
    DBSGEntradas = pagina(QStringLiteral("Entradas"), QStringLiteral("Entradas de cuenta corriente"),
                          m_dm->qMovimientosE, columnasMovimiento, m_dm->qTotalesE);
    DBSGSalidas = pagina(QStringLiteral("Salidas"), QStringLiteral("Salidas de cuenta corriente"), m_dm->qMovimientosS,
                         columnasMovimiento, m_dm->qTotalesS);
    const auto honorarios = Columna("Honorarios", "Honorarios", FormatoColumna::Importe, 100);
    DBSGHonorariosAlq = pagina(QStringLiteral("HonorariosAlq"), QStringLiteral("Honorarios de pagos"),
                               m_dm->qHonorariosAlq, {fecha, propietario, honorarios, moneda},
                               m_dm->qTotalHonorariosAlq);
    DBSGHonorariosLiq = pagina(QStringLiteral("HonorariosLiq"), QStringLiteral("Honorarios de liquidaciones"),
                               m_dm->qHonorariosLiquidacion,
                               {fecha, Columna("idLiquidacion", "Liquidación", FormatoColumna::Entero, 80),
                                propietario, honorarios, moneda},
                               m_dm->qTotalHonorariosLiq);
    cuerpo->addWidget(PCPaginas, 1);

    auto *netos = new QVBoxLayout;
    // The net grids are not added to m_grillas, so they get no context menu and are never the grid
    // exported.
    const auto neto = [&](const QString &titulo, const QString &nombre, Dataset *datos) {
        auto *g = new QGroupBox(titulo, AreaCliente());
        auto *l = new QVBoxLayout(g);
        TDBSortGrid *grilla = grillaCajaAlquileres(g, nombre, datos, columnasTotalAlquileres());
        grilla->setMinimumWidth(230);
        l->addWidget(grilla);
        g->setMaximumWidth(270);
        netos->addWidget(g);
        return grilla;
    };
    DBSGTotalesAlq = neto(QStringLiteral("CAJA CON PAGOS A PROPIETARIOS"), QStringLiteral("DBSGTotalesAlq"),
                          m_dm->qTotalesAlq);
    DBSGTotalesLiquidacion = neto(QStringLiteral("CAJA CON LIQUIDACIONES"), QStringLiteral("DBSGTotalesLiquidacion"),
                                  m_dm->qTotalesLiquidacion);
    cuerpo->addLayout(netos);
    raiz->addLayout(cuerpo, 1);

    auto *menu = new QMenu(this);
    menu->addAction(AExportar);
    menu->addAction(AImprimir);
    // Runs after the last page is built, since it reaches only the grids already in m_grillas. One
    // menu serves them all.
    for (TDBSortGrid *g : m_grillas) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // In a scroll area the requested position is relative to the viewport, not to the grid's
        // outer frame. Mapping it from the grid itself would shift the menu by the height of the
        // header.
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, menu](const QPoint &p) { menu->exec(g->viewport()->mapToGlobal(p)); });
    }
    // Takes the function by reference but captures it by copy in the slot, because the temporary
    // passed in is gone by the time the action fires.
    const auto conectar = [this](QAction *a, const std::function<void()> &f) {
        connect(a, &QAction::triggered, this, [f] { EjecutarMostrandoErrores(f); });
    };
    conectar(AProcesar, [this] { AProcesarExecute(); });
    // F5 processes again, as every list window refreshes.
    AProcesar->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 acts only while the focus is in this window or one of its children, so other open windows
    // can use the same key. That is why the action is also added to the window itself: on the
    // toolbar alone, the focus would have to be inside the toolbar.
    AProcesar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(AProcesar);
    conectar(AImprimir, [this] { AImprimirExecute(); });
    conectar(AExportar, [this] {
        // The index picks the title and GrillaActual picks the grid from the same current tab,
        // giving for example "Caja Alquileres - Cobros a inquilinos".
        const int i = PCPaginas->currentIndex();
        ExportarGrillaXLS(*GrillaActual(), QStringLiteral("Caja Alquileres - ") + m_titulos.value(i),
                          QStringLiteral("Detalle de movimientos "), this);
    });
    for (QDateEdit *d : {dtpFechaDesde, dtpFechaHasta})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            // Until FormCreate ends, a change of date does not process, so setting up the controls
            // cannot start a run before the module is ready. The recaudadora combo below follows
            // the same rule.
            if (m_creada)
                EjecutarMostrandoErrores([this] { AProcesarExecute(); });
        });
    connect(DBLRecaudadora, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] {
        if (m_creada)
            EjecutarMostrandoErrores([this] { AProcesarExecute(); });
    });
    resize(1250, 640);
}

TFCajaAlquileres::~TFCajaAlquileres() = default;

void TFCajaAlquileres::SetConexion(Conexion *conexion)
{
    m_dm->SetConexion(conexion);
}

// The order matters: the module is created before its recaudadora list is used, the list is set
// before a key is selected, and the first run comes last because it reads the filter.
void TFCajaAlquileres::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    try {
        m_dm->DataModuleCreate(ContextoDeTrabajo::Actual());
        DBLRecaudadora->SetLista(m_dm->qRecaudadoras, QStringLiteral("IdRecaudadora"), QStringLiteral("nombre"));
        DBLRecaudadora->SetKeyValue(-1);
        AProcesarExecute();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir la caja de alquileres"), e);
    }
    // Set even when the opening failed, so the user can try again by changing a filter.
    m_creada = true;
}

// Reads the controls anew on each call and keeps no copy. A key that cannot be read as an integer
// becomes -1, the same value FormCreate selects at the start.
CajaAlquileres::Filtro TFCajaAlquileres::FiltroActual() const
{
    CajaAlquileres::Filtro f;
    f.idRecaudadora = LeerEntero(DBLRecaudadora->KeyValue(), -1);
    f.desde = dtpFechaDesde->date();
    f.hasta = dtpFechaHasta->date();
    return f;
}

// With no current tab the index is -1, which is outside the list, so value() returns the tenant
// payments grid instead of failing.
TDBSortGrid *TFCajaAlquileres::GrillaActual() const
{
    return m_grillas.value(PCPaginas->currentIndex(), DBSGPagosInquilinos);
}

void TFCajaAlquileres::AProcesarExecute()
{
    const CajaAlquileres::Filtro f = FiltroActual();
    // Equal dates pass and cover a single day; from the 11th to the 10th warns and returns,
    // leaving the grids with the rows they had. The wait cursor is created after this check, so it
    // does not cover the warning.
    if (f.desde > f.hasta) {
        MensajeAdvertencia(QStringLiteral("La fecha desde no puede ser posterior a la fecha hasta."));
        return;
    }
    CursorEspera espera;
    m_dm->ProcesarCajaAlquileres(ContextoDeTrabajo::Actual(), f);
}

// Does not process first: it hands over the rows and totals the datasets hold at that moment, with
// the dates and recaudadora shown in the filters. The detail is always the tenant payments,
// whichever tab is open.
void TFCajaAlquileres::AImprimirExecute()
{
    TFImpresionCajaAlquileres impresion(*m_dm->qPagosInquilinos);
    impresion.SetRangoFechas(dtpFechaDesde->date(), dtpFechaHasta->date());
    impresion.SetRecaudadora(DBLRecaudadora->currentText());
    // One block per totals grid, in tab order and then the two nets. The headings are written here
    // and not taken from the tabs, so a new page needs its own entry to appear in the printout.
    impresion.SetResumen({{QStringLiteral("COBROS A INQUILINOS"), filasTotales(*m_dm->qTotalesInq)},
                          {QStringLiteral("PAGOS A PROPIETARIOS"), filasTotales(*m_dm->qTotalesProp)},
                          {QStringLiteral("LIQUIDACIONES A PROPIETARIOS"), filasTotales(*m_dm->qTotalesLiqAProp)},
                          {QStringLiteral("ENTRADAS DE CUENTA CORRIENTE"), filasTotales(*m_dm->qTotalesE)},
                          {QStringLiteral("SALIDAS DE CUENTA CORRIENTE"), filasTotales(*m_dm->qTotalesS)},
                          {QStringLiteral("HONORARIOS DE PAGOS"), filasTotales(*m_dm->qTotalHonorariosAlq)},
                          {QStringLiteral("HONORARIOS DE LIQUIDACIONES"), filasTotales(*m_dm->qTotalHonorariosLiq)},
                          {QStringLiteral("CAJA CON PAGOS A PROPIETARIOS"), filasTotales(*m_dm->qTotalesAlq)},
                          {QStringLiteral("CAJA CON LIQUIDACIONES"), filasTotales(*m_dm->qTotalesLiquidacion)}});
    impresion.Previsualizar(QString(), this);
}
