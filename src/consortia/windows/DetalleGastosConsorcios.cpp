/*
 * Reports consortium expenses within a date range and adds up their four kinds of amount. The
 * constructor builds the query, the filter row and the labels for the totals; FormCreate then
 * loads the consortium list and sets the range to the current month so far. A change in a filter
 * leads to AProcesarExecute, which copies the filters into the query parameters and lets the base
 * run the report. Once the query is open, qInformeAfterOpen computes the totals from the loaded
 * rows. The value -1 means all consortia in the list, in IdConsorcio and in the query alike.
 */
#include "consortia/windows/DetalleGastosConsorcios.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "FrameWork/windows/ListaComun.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

TFDetalleGastosConsorcios::TFDetalleGastosConsorcios(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FDetalleGastosConsorcios"));
    setWindowTitle(QStringLiteral("Detalle de gastos de consorcios"));
    Panel3->setText(QStringLiteral("Detalle de gastos de consorcios"));
    // Two filters can be switched off by value, so the SQL text never changes: -1 in :idConsorcio
    // makes the first half of its condition true for all rows, while 7 leaves just consortium 7; 0
    // in :soloPendientes lets settled expenses through. Both ends of the date range are included,
    // and idEgreso gives expenses of the same day a fixed order.
    qInforme->SetSQL(QStringLiteral(
        "SELECT E.idEgreso, E.idConsorcio, E.fecha, E.hora, C.nombre AS Consorcio, E.concepto, E.montoComunes, "
        "E.montoExtra, E.montoFondo, E.montoOtros, "
        "CASE WHEN E.idLiquidacion IS NULL THEN 'Pendiente' ELSE 'Liquidado' END AS Estado "
        "FROM CO_Egresos E JOIN CO_Consorcios C ON C.idConsorcio = E.idConsorcio "
        "WHERE __FILTRO_DE_BUSQUEDA__ AND E.idEmpresa = :idEmpresa "
        "AND ((-1 = :idConsorcio) OR (E.idConsorcio = :idConsorcio)) "
        "AND (:soloPendientes = 0 OR E.idLiquidacion IS NULL) "
        "AND E.fecha >= :FechaDesde AND E.fecha <= :FechaHasta "
        "ORDER BY E.fecha, E.idEgreso"));
    SetCampoClave(QStringLiteral("idEgreso"));
    qInforme->SetParametro(QStringLiteral("idConsorcio"), -1);
    qInforme->SetParametro(QStringLiteral("soloPendientes"), 0);
    // The two ids have no title and are not shown. AVerGastosExecute still reads idConsorcio from
    // the row, so it has to stay in the query.
    DBSGInforme->Modelo()->DefinirColumnas({
        {QStringLiteral("idEgreso"), QString(), false},
        {QStringLiteral("idConsorcio"), QString(), false},
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
        {QStringLiteral("hora"), QStringLiteral("Hora"), true, 50},
        {QStringLiteral("Consorcio"), QStringLiteral("Consorcio"), true, 180},
        {QStringLiteral("concepto"), QStringLiteral("Concepto"), true, 280},
        {QStringLiteral("montoComunes"), QStringLiteral("Comunes"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("montoExtra"), QStringLiteral("Extra"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("montoFondo"), QStringLiteral("Fondo"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("montoOtros"), QStringLiteral("Otros"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("Estado"), QStringLiteral("Estado"), true, 80},
    });

    // --- the filters, under their heading
    auto *filtros = new QWidget(AreaCliente());
    filtros->setObjectName(QStringLiteral("PFiltros"));
    auto *v = new QVBoxLayout(filtros);
    v->setContentsMargins(8, 4, 8, 4);
    auto *encabezado =
        new QLabel(QStringLiteral("Detalle de los gastos de consorcios registrados para los siguientes filtros:"), filtros);
    encabezado->setObjectName(QStringLiteral("LEncabezado"));
    v->addWidget(encabezado);
    auto *fila = new QHBoxLayout;
    v->addLayout(fila);
    fila->addWidget(new QLabel(QStringLiteral("Consorcio"), filtros));
    // ORDER BY 3, 2 refers to column positions: orden is 0 for the fixed entry and 1 for real
    // consortia, which keeps the "all" entry first whatever the names are.
    qConsorcios.SetSQL(QStringLiteral("SELECT -1 AS idConsorcio, ' -- TODOS LOS CONSORCIOS --' AS nombre, 0 AS orden "
                                      "UNION ALL SELECT idConsorcio, nombre, 1 FROM CO_Consorcios "
                                      "WHERE idEmpresa = :idEmpresa ORDER BY 3, 2"));
    DBLConsorcio = new TDBTarvoLookupComboBox(filtros);
    DBLConsorcio->setObjectName(QStringLiteral("DBLConsorcio"));
    DBLConsorcio->SetLista(&qConsorcios, QStringLiteral("idConsorcio"), QStringLiteral("nombre"));
    DBLConsorcio->setMinimumWidth(260);
    fila->addWidget(DBLConsorcio);
    fila->addSpacing(16);
    CBSoloNoLiquidados = new QCheckBox(QStringLiteral("Ver solo gastos no liquidados"), filtros);
    CBSoloNoLiquidados->setObjectName(QStringLiteral("CBSoloNoLiquidados"));
    fila->addWidget(CBSoloNoLiquidados);
    fila->addStretch(1);
    // Index 0 puts the filters above what the client area already holds.
    if (auto *l = qobject_cast<QVBoxLayout *>(AreaCliente()->layout()))
        l->insertWidget(0, filtros);

    // --- the totals of each kind, then "Total:"
    auto *totales = qobject_cast<QHBoxLayout *>(PTotales->layout());
    // Inserts a caption, an amount and a gap just before the caption of lbTotal. The position is
    // worked out again on each call because every call moves lbTotal three places: with lbTotal at
    // 2 the new items take 1, 2 and 3, lbTotal moves to 5, and the next call starts at 4. This
    // keeps the totals in the order in which they are created.
    auto total = [&](const QString &titulo, const char *nombre) {
        auto *r = new QLabel(titulo, PTotales);
        auto *l = new QLabel(QStringLiteral("0,00"), PTotales);
        l->setObjectName(QLatin1String(nombre));
        l->setMinimumWidth(90);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int antes = totales->indexOf(lbTotal) - 1; // before "Total ->"
        totales->insertWidget(antes, r);
        totales->insertWidget(antes + 1, l);
        totales->insertSpacing(antes + 2, 12);
        return l;
    };
    LTotalComunes = total(QStringLiteral("Total Comunes:"), "LTotalComunes");
    LTotalExtra = total(QStringLiteral("Total Extra:"), "LTotalExtra");
    LTotalFondo = total(QStringLiteral("Total Fondo:"), "LTotalFondo");
    LTotalOtros = total(QStringLiteral("Total Otros:"), "LTotalOtros");
    // The insertions above went in front of this caption, so it is still the item just before
    // lbTotal.
    if (auto *rotulo = qobject_cast<QLabel *>(totales->itemAt(totales->indexOf(lbTotal) - 1)->widget()))
        rotulo->setText(QStringLiteral("Total:"));

    // Neither the grid search nor a print.
    MostrarAccion(AShowBusqueda, false);
    // Disabled as well as hidden, because a disabled action ignores both its shortcut and
    // trigger().
    AShowBusqueda->setEnabled(false);
    MostrarAccion(AImprimir, false);
    AImprimir->setEnabled(false);

    AVerGastos = CrearAccionVentana(this, QStringLiteral("AVerGastos"), QStringLiteral("Ver gastos del consorcio"));
    // Goes to the top of the menu. With an empty menu value(0) is null, and insertAction then
    // appends.
    PMGrilla->insertAction(PMGrilla->actions().value(0), AVerGastos);
    connect(AVerGastos, &QAction::triggered, this, [this] { Ejecutar([this] { AVerGastosExecute(); }); });
    // Going through the action makes the double click follow its enabled state, which
    // qInformeAfterOpen sets according to whether there are rows.
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, AVerGastos, &QAction::trigger);

    // A date change runs the report again only if it is already open, so setting the dates
    // beforehand starts no query. The consortium and the check box have no such condition and run
    // it at once.
    for (QDateEdit *d : {dtpFechaDesde, dtpFechaHasta})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (qInforme->Abierto())
                Ejecutar([this] { AProcesarExecute(); });
        });
    connect(DBLConsorcio, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this] { Ejecutar([this] { AProcesarExecute(); }); });
    connect(CBSoloNoLiquidados, &QCheckBox::toggled, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
}

void TFDetalleGastosConsorcios::FormCreate()
{
    // The order matters: the list needs the company before it opens, and it must be open before -1
    // can select its "all" entry.
    qConsorcios.SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    qConsorcios.Abrir(ConexionDatos());
    DBLConsorcio->SetKeyValue(-1);
    TFFormBaseInforme::FormCreate();
    const QDate hoy = Reloj::Hoy();
    // Silences dateChanged until the method ends. Otherwise, with the report already open, setting
    // the two dates could run it twice, the first time with a half-changed range. On 15 March the
    // range becomes 1 to 15 March.
    const QSignalBlocker b1(dtpFechaDesde), b2(dtpFechaHasta);
    dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
    dtpFechaHasta->setDate(hoy);
}

void TFDetalleGastosConsorcios::AConfigurarInformeExecute()
{
    SetNombreListado(QStringLiteral("Detalle de gastos de consorcios"));
}

int TFDetalleGastosConsorcios::IdConsorcio() const
{
    // Without a chosen key the answer is -1, which the query takes as all consortia.
    return LeerEntero(DBLConsorcio->KeyValue(), -1);
}

void TFDetalleGastosConsorcios::AProcesarExecute()
{
    // The parameters have to be in place before the base call at the end, which runs the report
    // with them.
    qInforme->SetParametro(QStringLiteral("idConsorcio"), IdConsorcio());
    qInforme->SetParametro(QStringLiteral("soloPendientes"), CBSoloNoLiquidados->isChecked() ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    TFFormBaseInforme::AProcesarExecute();
}

void TFDetalleGastosConsorcios::qInformeAfterOpen()
{
    // The base goes first, so that the grand total written to lbTotal below is the one that
    // remains. The sums come from the loaded rows and so follow the filters: 100, 50, 0 and 25
    // give 175.
    TFFormBaseInforme::qInformeAfterOpen();
    const Importe comunes = TotalDeColumna(QStringLiteral("montoComunes"));
    const Importe extra = TotalDeColumna(QStringLiteral("montoExtra"));
    const Importe fondo = TotalDeColumna(QStringLiteral("montoFondo"));
    const Importe otros = TotalDeColumna(QStringLiteral("montoOtros"));
    m_total = comunes + extra + fondo + otros;
    LTotalComunes->setText(FormatearDinero(comunes));
    LTotalExtra->setText(FormatearDinero(extra));
    LTotalFondo->setText(FormatearDinero(fondo));
    LTotalOtros->setText(FormatearDinero(otros));
    lbTotal->setText(FormatearDinero(m_total));
    AVerGastos->setEnabled(HayFilas());
}

void TFDetalleGastosConsorcios::AVerGastosExecute()
{
    if (!HayFilas())
        return;
    TFEgresosConsorciosABM ventana(this);
    ventana.SetConexion(&ConexionDatos());
    // Takes the consortium of the row, not of the filter, which would be -1 while all consortia
    // are listed.
    ventana.Inicializar(QStringLiteral("D"), LeerEntero(qInforme->Valor(QStringLiteral("idConsorcio")), 0), true);
    Modal::Ejecutar(ventana);
    // The window can add, change and delete expenses, so the report is run again however it was
    // closed.
    AProcesarExecute();
}
