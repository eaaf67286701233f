#include "consortia/windows/CajaConsorcios.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/functions/XLSfile.h"
#include "FrameWork/windows/DialogoCierreCaja.h"
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/windows/PanelFlotante.h"
#include "FrameWork/windows/VistasCaja.h"
#include "consortia/engine/DMCajaConsorcios.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "consortia/windows/OrdenesDePagoABM.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

// ============================================================ the cash book

TFCajaConsorcios::TFCajaConsorcios(QWidget *parent) : TFFormBaseMDI(parent)
{
    setObjectName(QStringLiteral("FCajaConsorcios"));
    setWindowTitle(QStringLiteral("Informe de movimientos de caja en moneda local"));
    Panel3->setText(QStringLiteral("Informe de movimientos de caja en moneda local"));
    SetNombreListado(QStringLiteral("Movimientos de caja consorcios"));
    m_dm = new TFDMCajaConsorcios(this);

    auto accion = [this](const QString &texto, const char *nombre, void (TFCajaConsorcios::*slot)()) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, [this, slot] {
            try {
                (this->*slot)();
            } catch (const std::exception &e) {
                MostrarErrorInesperado(QStringLiteral("procesar la caja de consorcios"), e);
            }
        });
        return a;
    };
    AFiltrar = accion(QStringLiteral("Filtrar"), "AFiltrar", &TFCajaConsorcios::AFiltrarExecute);
    AAplicarFiltros = accion(QStringLiteral("Aplicar Filtros"), "AAplicarFiltros", &TFCajaConsorcios::AAplicarFiltrosExecute);
    AImprimir = accion(QStringLiteral("Imprimir"), "AImprimir", &TFCajaConsorcios::AImprimirExecute);
    AExportar = accion(QStringLiteral("Exportar"), "AExportar", &TFCajaConsorcios::AExportarExecute);
    ACerrarCaja = accion(QStringLiteral("Cerrar caja"), "ACerrarCaja", &TFCajaConsorcios::ACerrarCajaExecute);
    AVerDetalleMovimiento = accion(QStringLiteral("Ver detalles del movimiento"), "AVerDetalleMovimiento",
                                   &TFCajaConsorcios::AVerDetalleMovimientoExecute);
    AVerDetalleCierre = accion(QStringLiteral("Ver detalles"), "AVerDetalleCierre", &TFCajaConsorcios::AVerDetalleCierreExecute);
    AAprobarCierre = accion(QStringLiteral("Aprobar Cierre ( envía las órdenes de pago a gastos del consorcio )"),
                            "AAprobarCierre", &TFCajaConsorcios::AAprobarCierreExecute);
    ADesaprobarCierre =
        accion(QStringLiteral("Desaprobar Cierre ( retira las órdenes de pago aprobadas de gastos del consorcio )"),
               "ADesaprobarCierre", &TFCajaConsorcios::ADesaprobarCierreExecute);
    AEliminarCierre = accion(QStringLiteral("Eliminar cierre de caja"), "AEliminarCierre",
                             &TFCajaConsorcios::AEliminarCierreExecute);
    // The buttons carry the short caption; the menu keeps the explanation.
    for (QAction *a : {AAprobarCierre, ADesaprobarCierre})
        a->setToolTip(a->text());
    AAprobarCierre->setIconText(QStringLiteral("Aprobar cierre"));
    ADesaprobarCierre->setIconText(QStringLiteral("Desaprobar cierre"));

    auto *principal = new QVBoxLayout(AreaCliente());
    PageControl = new QTabWidget(AreaCliente());
    PageControl->setObjectName(QStringLiteral("PageControl"));
    principal->addWidget(PageControl, 1);

    // --- movements
    TSMovimientos = new QWidget(PageControl);
    TSMovimientos->setObjectName(QStringLiteral("TSMovimientos"));
    auto *lm = new QVBoxLayout(TSMovimientos);
    auto *periodo = new QHBoxLayout;
    cbConsiderarFechas = new QCheckBox(QStringLiteral("Analizar considerando rango de fechas:"), TSMovimientos);
    cbConsiderarFechas->setObjectName(QStringLiteral("cbConsiderarFechas"));
    cbConsiderarFechas->setChecked(true);
    periodo->addWidget(cbConsiderarFechas);
    auto *rotuloDesde = new QLabel(QStringLiteral("Desde:"), TSMovimientos);
    periodo->addWidget(rotuloDesde);
    const QDate hoy = Reloj::Hoy();
    dtpFechaDesde = SelectorFecha(TSMovimientos, QStringLiteral("dtpFechaDesde"), QDate(hoy.year(), hoy.month(), 1));
    periodo->addWidget(dtpFechaDesde);
    auto *rotuloHasta = new QLabel(QStringLiteral("Hasta:"), TSMovimientos);
    periodo->addWidget(rotuloHasta);
    dtpFechaHasta = SelectorFecha(TSMovimientos, QStringLiteral("dtpFechaHasta"), hoy);
    periodo->addWidget(dtpFechaHasta);
    periodo->addStretch(1);
    for (QDateEdit *d : {dtpFechaDesde, dtpFechaHasta})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (m_creada)
                ProcesarMovimientos();
        });
    connect(cbConsiderarFechas, &QCheckBox::toggled, this, [this, rotuloDesde, rotuloHasta](bool marcado) {
        for (QWidget *w : std::initializer_list<QWidget *>{rotuloDesde, dtpFechaDesde, rotuloHasta, dtpFechaHasta})
            w->setVisible(marcado);
    });
    lm->addLayout(periodo);
    PMMovimientos = new QMenu(this);
    PMMovimientos->addAction(AVerDetalleMovimiento);
    const VistasMovimientosCaja vistas = CrearVistasMovimientosCaja(
        TSMovimientos, m_dm->qAllMovimientosConsorcios, ColumnasMovimientosCaja(140, 380), m_dm->CDS_AllMovs_Entradas, m_dm->CDS_AllMovs_Salidas, PMMovimientos, [this](Dataset &datos) {
            if (datos.Vacio() || datos.FilaActual() < 0)
                return;
            verMovimiento(LeerEntero(datos.Valor(QStringLiteral("TipoMovimiento")), 0),
                          LeerEntero(datos.Valor(QStringLiteral("idMovimiento")), 0));
        });
    AsignarVistasMovimientos(*this, vistas);
    lm->addWidget(PCMovimientos, 1);

    const PieCaja pie = CrearPieCaja(TSMovimientos, {AFiltrar, AImprimir, AExportar}, ACerrarCaja);
    SeparadorCerrarCaja = pie.separadorCerrar;
    LTotalIngresos = pie.totalIngresos;
    LTotalEgresos = pie.totalEgresos;
    LSaldo = pie.saldo;
    lm->addLayout(pie.capa);
    PageControl->addTab(TSMovimientos, QStringLiteral("Detalle de movimientos de caja consorcios"));

    // --- closings
    TSCierres = new QWidget(PageControl);
    TSCierres->setObjectName(QStringLiteral("TSCierres"));
    auto *lc = new QVBoxLayout(TSCierres);
    DBGCierres = new TDBSortGrid(TSCierres);
    DBGCierres->setObjectName(QStringLiteral("DBGCierres"));
    DBGCierres->SetDataset(m_dm->qCierresDeCajaConsorcios);
    QList<ColumnaModelo> columnasCierres = ColumnasCierresCaja();
    columnasCierres.append({QStringLiteral("CierreAprobado"), QStringLiteral("Revisión del cierre"), true, 110});
    DBGCierres->Modelo()->DefinirColumnas(columnasCierres);
    LSinCierres = new QLabel(QStringLiteral("No se registran cierres de caja"), TSCierres);
    LSinCierres->setAlignment(Qt::AlignCenter);
    lc->addWidget(DBGCierres, 1);
    lc->addWidget(LSinCierres, 1);
    auto *barraCierres = new QToolBar(TSCierres);
    barraCierres->setObjectName(QStringLiteral("TBCierres"));
    barraCierres->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : {AVerDetalleCierre, AAprobarCierre, ADesaprobarCierre, AEliminarCierre})
        barraCierres->addAction(a);
    lc->addWidget(barraCierres);
    PMCierres = new QMenu(this);
    for (QAction *a : {AVerDetalleCierre, AAprobarCierre, ADesaprobarCierre, AEliminarCierre})
        PMCierres->addAction(a);
    PMCierres->setDefaultAction(AVerDetalleCierre);
    DBGCierres->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGCierres, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        ActualizarAccionesCierre();
        PMCierres->popup(DBGCierres->viewport()->mapToGlobal(p));
    });
    connect(DBGCierres, &QAbstractItemView::doubleClicked, AVerDetalleCierre, &QAction::trigger);
    connect(m_dm->qCierresDeCajaConsorcios, &Dataset::FilaActualCambiada, this,
            &TFCajaConsorcios::ActualizarAccionesCierre);
    PageControl->addTab(TSCierres, QStringLiteral("Cierres de caja"));

    PFiltros = crearPanelFiltros();
}

TFCajaConsorcios::~TFCajaConsorcios() = default;

void TFCajaConsorcios::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_dm->SetConexion(conexion);
}

TPanelFlotante *TFCajaConsorcios::crearPanelFiltros()
{
    auto *panel = new TPanelFlotante(this, QStringLiteral("PFiltros"), QStringLiteral("Filtrar movimientos"));
    QVBoxLayout *l = panel->Capa();

    auto *grupo = new QGroupBox(QStringLiteral("Incluir al procesar"), panel);
    auto *g = new QVBoxLayout(grupo);
    auto caja = [&](const QString &texto, const char *nombre) {
        auto *c = new QCheckBox(texto, grupo);
        c->setObjectName(QLatin1String(nombre));
        c->setChecked(true);
        g->addWidget(c);
        return c;
    };
    cbLiquidaciones = caja(QStringLiteral("Cobros de Liquidaciones"), "cbLiquidaciones");
    cbEntradasSalidas = caja(QStringLiteral("Entradas y Salidas"), "cbEntradasSalidas");
    cbEntradasSalidas->setToolTip(QStringLiteral("Entradas y salidas de las entidades de consorcios, gastos del "
                                                 "consorcio y movimientos extras"));
    cbOrdenesDePago = caja(QStringLiteral("Ordenes de pago aprobadas"), "cbOrdenesDePago");
    cbDepositos = caja(QStringLiteral("Incluir cobros vía depósitos en banco"), "cbDepositos");
    cbSoloAbiertos = caja(QStringLiteral("Solo mostrar movimientos de caja abierta"), "cbSoloAbiertos");
    l->addWidget(grupo);

    RGVerMovs = new QGroupBox(QStringLiteral("Tipo de movimientos"), panel);
    RGVerMovs->setObjectName(QStringLiteral("RGVerMovs"));
    auto *rg = new QVBoxLayout(RGVerMovs);
    RBFormales = new QRadioButton(QStringLiteral("   Ver solo movs formales"), RGVerMovs);
    RBFormales->setObjectName(QStringLiteral("RBFormales"));
    RBExcluidos = new QRadioButton(QStringLiteral("   Ver solo movs excluidos"), RGVerMovs);
    RBExcluidos->setObjectName(QStringLiteral("RBExcluidos"));
    RBTodos = new QRadioButton(QStringLiteral("   Ver todos los movimientos"), RGVerMovs);
    RBTodos->setObjectName(QStringLiteral("RBTodos"));
    for (QRadioButton *r : {RBFormales, RBExcluidos, RBTodos})
        rg->addWidget(r);
    RBFormales->setChecked(true);
    RGVerMovs->hide();
    l->addWidget(RGVerMovs);

    auto *barra = new QToolBar(panel);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addAction(AAplicarFiltros);
    l->addWidget(barra, 0, Qt::AlignRight);
    panel->adjustSize();
    return panel;
}

void TFCajaConsorcios::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    try {
        PageControl->setCurrentIndex(0);
        PCMovimientos->setCurrentIndex(0);
        AplicarParametros();
        ProcesarTodo();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir la caja de consorcios"), e);
    }
    m_creada = true;
}

void TFCajaConsorcios::AplicarParametros()
{
    const bool cierres = ParametrosEmpresa.habilitarCierreCajaCO;
    PageControl->setTabVisible(PageControl->indexOf(TSCierres), cierres);
    ACerrarCaja->setVisible(cierres);
    ACerrarCaja->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Consorcios));
    SeparadorCerrarCaja->setVisible(cierres);
    if (ParametrosEmpresa.analizarComoCajaDiara) {
        const QSignalBlocker b1(dtpFechaDesde), b2(dtpFechaHasta);
        dtpFechaDesde->setDate(Reloj::Hoy());
        dtpFechaHasta->setDate(Reloj::Hoy());
    }
    // Agencies that keep excluded movements choose the kind and see only the
    // two-sided view.
    const bool excluidos = ParametrosEmpresa.manejaMovimientosExcluidos();
    RGVerMovs->setVisible(excluidos);
    PCMovimientos->setTabVisible(PCMovimientos->indexOf(TSVistaUnificada), !excluidos);
    if (excluidos)
        PCMovimientos->setCurrentWidget(TSVistaIngresosEgresos);
}

MovimientosCajaConsorcios::Filtro TFCajaConsorcios::FiltroActual() const
{
    MovimientosCajaConsorcios::Filtro f;
    f.incluirLiquidaciones = cbLiquidaciones->isChecked();
    f.incluirES = cbEntradasSalidas->isChecked();
    f.incluirOrdenesDePago = cbOrdenesDePago->isChecked();
    f.depositadoEnBanco = cbDepositos->isChecked();
    f.soloMovsAbiertos = cbSoloAbiertos->isChecked();
    f.verMovsTipo = RBFormales->isChecked() ? 0 : RBExcluidos->isChecked() ? 1 : -1;
    f.consideraFechas = cbConsiderarFechas->isChecked();
    f.fechaDesde = dtpFechaDesde->date();
    f.fechaHasta = dtpFechaHasta->date();
    return f;
}

bool TFCajaConsorcios::MovimientosFiltrados() const
{
    return !FiltroActual().SinFiltros();
}

void TFCajaConsorcios::QuitarFiltros()
{
    for (QCheckBox *c : {cbLiquidaciones, cbEntradasSalidas, cbOrdenesDePago, cbDepositos, cbSoloAbiertos})
        c->setChecked(true);
    RBTodos->setChecked(true);
    cbConsiderarFechas->setChecked(false);
    ProcesarMovimientos();
}

bool TFCajaConsorcios::HayCierrePendiente() const
{
    return CierresCajaConsorcios::HayCierrePendiente(m_dm->Con(), UsuarioActual.idEmpresa);
}

void TFCajaConsorcios::mostrarGrilla(TDBSortGrid *grilla, QLabel *vacio, bool hayFilas)
{
    grilla->setVisible(hayFilas);
    vacio->setVisible(!hayFilas);
}

void TFCajaConsorcios::ProcesarMovimientos()
{
    m_dm->ProcesarCajaConsorcios(ContextoDeTrabajo::Actual(), FiltroActual());
    m_dm->SepararMovimientosConsorcios();
    m_ingresos = TotalColumna(*m_dm->CDS_AllMovs_Entradas, QStringLiteral("Total"));
    m_egresos = TotalColumna(*m_dm->CDS_AllMovs_Salidas, QStringLiteral("Total"));
    LTotalIngresos->setText(FormatearDinero(m_ingresos));
    LTotalEgresos->setText(FormatearDinero(m_egresos));
    LSaldo->setText(FormatearDinero(m_ingresos + m_egresos));
    const bool hay = !m_dm->qAllMovimientosConsorcios->Vacio();
    mostrarGrilla(DBGMovimientos, LSinMovimientos, hay);
    mostrarGrilla(DBGIngresos, LSinIngresos, !m_dm->CDS_AllMovs_Entradas->Vacio());
    mostrarGrilla(DBGEgresos, LSinEgresos, !m_dm->CDS_AllMovs_Salidas->Vacio());
    AImprimir->setEnabled(hay);
    AExportar->setEnabled(hay);
}

void TFCajaConsorcios::ProcesarTodo()
{
    ProcesarMovimientos();
    if (ParametrosEmpresa.habilitarCierreCajaCO) {
        m_dm->RefrescarCierresConsorcios(ContextoDeTrabajo::Actual());
        mostrarGrilla(DBGCierres, LSinCierres, !m_dm->qCierresDeCajaConsorcios->Vacio());
    }
    ActualizarAccionesCierre();
}

void TFCajaConsorcios::AFiltrarExecute()
{
    PFiltros->MostrarAbajoALaDerecha();
}

void TFCajaConsorcios::AAplicarFiltrosExecute()
{
    PFiltros->hide();
    ProcesarMovimientos();
}

void TFCajaConsorcios::AImprimirExecute()
{
    if (m_dm->qAllMovimientosConsorcios->Vacio())
        return;
    std::unique_ptr<QDialog> d(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFImpresionesCaja), this));
    auto *impresiones = dynamic_cast<ITFImpresionesCaja *>(d.get());
    if (!impresiones)
        return;
    const QDate desde = cbConsiderarFechas->isChecked() ? dtpFechaDesde->date() : QDate();
    const QDate hasta = cbConsiderarFechas->isChecked() ? dtpFechaHasta->date() : QDate();
    if (PCMovimientos->currentWidget() == TSVistaUnificada) {
        impresiones->PrevisualizarMovimientosConsorcios(*m_dm->qAllMovimientosConsorcios, desde, hasta, LSaldo->text(),
                                                        this);
        return;
    }
    m_dm->ArmarImpresionMovimientos();
    impresiones->PrevisualizarIngresosEgresos(*m_dm->CDS_AllMovs_Impresion, desde, hasta, LTotalIngresos->text(),
                                              LTotalEgresos->text(), LSaldo->text(), this);
}

void TFCajaConsorcios::AExportarExecute()
{
    const Dataset &movimientos = *m_dm->qAllMovimientosConsorcios;
    if (movimientos.Vacio())
        return;
    if (movimientos.CantidadFilas() + 3 > TXLSfile::MaximaPosicion) {
        MensajeAdvertencia(QStringLiteral("La caja tiene más movimientos de los que admite una planilla de Excel (%1). "
                                          "Reduzca el rango de fechas y vuelva a exportar.")
                               .arg(TXLSfile::MaximaPosicion - 3));
        return;
    }
    const QString nombre = NombreArchivoXLS(ElegirArchivoXLS(GetNombreListado(), this));
    if (nombre.isEmpty())
        return;
    CursorEspera espera;
    QString titulo = GetNombreListado();
    if (cbConsiderarFechas->isChecked())
        titulo += QStringLiteral(" del ") + FormatearFecha(dtpFechaDesde->date()) + QStringLiteral(" al ") +
                  FormatearFecha(dtpFechaHasta->date());
    TXLSfile xls(this);
    // Every movement of the view, with its kind, in the unified grid's columns.
    EscribirInformeXLS(xls, *DBGMovimientos, ColumnasConTitulo(*DBGMovimientos), titulo);
    GrabarArchivoXLS(xls, nombre);
}

void TFCajaConsorcios::ACerrarCajaExecute()
{
    if (!ACerrarCaja->isEnabled())
        return;
    if (HayCierrePendiente()) {
        MensajeInformacion(QStringLiteral("No se puede realizar cierres de caja ya que tiene un cierre de caja "
                                          "pendiente de aprobación."));
        return;
    }
    if (MovimientosFiltrados()) {
        MensajeInformacion(QStringLiteral("No se puede cerrar la caja con los movimientos filtrados"));
        if (MensajeConfirmacion(QStringLiteral("¿ Desea resetear el filtro aplicado y mostrar todos los movimientos "
                                               "pendientes de cierre ?")) == ServicioMensajes::Si) {
            QuitarFiltros();
            MensajeInformacion(QStringLiteral("Por favor intente cerrar la caja nuevamente"));
        }
        return;
    }
    // The dialog proposes what the window shows, as it is now.
    ProcesarMovimientos();
    TFCierreCajaConsorcios dialogo(this);
    dialogo.Inicializar(*m_dm, m_ingresos, m_egresos, m_ingresos + m_egresos);
    if (Modal::Ejecutar(dialogo) == QDialog::Accepted)
        ProcesarTodo();
}

void TFCajaConsorcios::AVerDetalleMovimientoExecute()
{
    MensajeInformacion(QStringLiteral("Detalle no disponible"));
}

void TFCajaConsorcios::verMovimiento(int tipo, int idMovimiento)
{
    // A payment order opens read only; the other consortium movements are
    // seen in their consortium's windows.
    if (tipo != MovimientosCajaConsorcios::OrdenDePago || idMovimiento <= 0)
        return;
    TFOrdenDePagoABM orden(this);
    orden.SetConexion(m_conexion);
    orden.Inicializar(QStringLiteral("D"), idMovimiento);
    Modal::Ejecutar(orden);
}

std::optional<CierresCajaConsorcios::DatosCierre> TFCajaConsorcios::CierreSeleccionado() const
{
    const Dataset &q = *m_dm->qCierresDeCajaConsorcios;
    if (!q.Abierto() || q.Vacio() || q.FilaActual() < 0)
        return std::nullopt;
    CierresCajaConsorcios::DatosCierre c;
    c.idCierre = LeerEntero(q.Valor(QStringLiteral("idCierre")), 0);
    c.nro = LeerEntero(q.Valor(QStringLiteral("nro")), 0);
    c.fechaIni = LeerFecha(q.Valor(QStringLiteral("fechaIni")));
    c.horaIni = LeerTexto(q.Valor(QStringLiteral("horaIni")));
    c.fechaFin = LeerFecha(q.Valor(QStringLiteral("fechaFin")));
    c.horaFin = LeerTexto(q.Valor(QStringLiteral("horaFin")));
    c.saldoAnt = LeerImporte(q.Valor(QStringLiteral("saldoAnt")));
    c.totalIngresos = LeerImporte(q.Valor(QStringLiteral("totalIngresos")));
    c.totalEgresos = LeerImporte(q.Valor(QStringLiteral("totalEgresos")));
    c.saldo = LeerImporte(q.Valor(QStringLiteral("saldo")));
    c.aprobado = LeerBooleano(q.Valor(QStringLiteral("aprobado")), false);
    return c;
}

void TFCajaConsorcios::ActualizarAccionesCierre()
{
    const auto c = CierreSeleccionado();
    AVerDetalleCierre->setEnabled(c.has_value());
    AAprobarCierre->setEnabled(c && !c->aprobado && Derechos::PuedeModificar(ModulosSistema.Consorcios));
    ADesaprobarCierre->setEnabled(c && c->aprobado && c->nro != 0 &&
                                  Derechos::PuedeModificar(ModulosSistema.Consorcios));
    AEliminarCierre->setEnabled(c && (!c->aprobado || c->nro == 0) && Derechos::PuedeEliminar(ModulosSistema.Consorcios));
}

void TFCajaConsorcios::recargarEn(int idCierre)
{
    ProcesarTodo();
    m_dm->qCierresDeCajaConsorcios->Localizar(QStringLiteral("idCierre"), idCierre);
    ActualizarAccionesCierre();
}

void TFCajaConsorcios::AVerDetalleCierreExecute()
{
    const auto c = CierreSeleccionado();
    if (!c)
        return;
    std::unique_ptr<QDialog> d(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFDetallesCierre), this));
    auto *detalle = dynamic_cast<ITFDetallesCierre *>(d.get());
    if (!detalle)
        return;
    detalle->SetEncabezado(*c);
    detalle->Inicializar(*m_dm, c->idCierre, 0);
    Modal::Ejecutar(*d);
}

void TFCajaConsorcios::AAprobarCierreExecute()
{
    const auto c = CierreSeleccionado();
    if (!c)
        return;
    if (MostrarValidacion(CierresCajaConsorcios::ProblemasParaAprobar(m_dm->Con(), UsuarioActual.idEmpresa, c->idCierre)))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea APROBAR el cierre de caja ?\nSe enviarán las órdenes de "
                                           "pago pendientes incluidas en el cierre a gastos del consorcio."))
        != ServicioMensajes::Si)
        return;
    QString mensaje;
    if (m_dm->AprobarCierreConsorcios(ContextoDeTrabajo::Actual(), c->idCierre, mensaje))
        MensajeInformacion(mensaje);
    else
        MensajeAdvertencia(mensaje);
    recargarEn(c->idCierre);
}

void TFCajaConsorcios::ADesaprobarCierreExecute()
{
    const auto c = CierreSeleccionado();
    if (!c)
        return;
    if (MostrarValidacion(
            CierresCajaConsorcios::ProblemasParaDesaprobar(m_dm->Con(), UsuarioActual.idEmpresa, c->idCierre)))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea DESAPROBAR el cierre de caja ?\nSe quitarán las órdenes "
                                           "de pago aprobadas incluidas en el cierre de gastos del consorcio."))
        != ServicioMensajes::Si)
        return;
    QString mensaje;
    if (m_dm->DesaprobarCierreConsorcios(ContextoDeTrabajo::Actual(), c->idCierre, mensaje))
        MensajeInformacion(mensaje);
    else
        MensajeAdvertencia(mensaje);
    recargarEn(c->idCierre);
}

void TFCajaConsorcios::AEliminarCierreExecute()
{
    const auto c = CierreSeleccionado();
    if (!c)
        return;
    if (MostrarValidacion(CierresCajaConsorcios::ProblemasParaEliminar(m_dm->Con(), UsuarioActual.idEmpresa, c->idCierre)))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el cierre de caja ?")) != ServicioMensajes::Si)
        return;
    try {
        CierresCajaConsorcios::EliminarUltimo(m_dm->Con(), ContextoDeTrabajo::Actual(), c->idCierre);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
    ProcesarTodo();
}

// ============================================================ the closing dialog

TFCierreCajaConsorcios::TFCierreCajaConsorcios(QWidget *parent)
    : TFDialogoCierreCajaBase(parent, QStringLiteral("Nro:"))
{
    setObjectName(QStringLiteral("FCierreCajaConsorcios"));
}

void TFCierreCajaConsorcios::Inicializar(TFDMCaja &dm, const Importe &totalIngresos, const Importe &totalEgresos,
                                         const Importe &saldo)
{
    Q_UNUSED(saldo);
    m_dm = &dm;
    try {
        m_ultimo = CierresCajaConsorcios::UltimoCierre(dm.Con(), UsuarioActual.idEmpresa);
        m_propuesta = CierresCajaConsorcios::Proponer(dm.Con(), UsuarioActual.idEmpresa, {totalIngresos, totalEgresos});
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("proponer el cierre de caja"), e);
        return;
    }
    MostrarPropuesta(m_propuesta, !m_ultimo.has_value());
}

QStringList TFCierreCajaConsorcios::Validar() const
{
    return CierresCajaConsorcios::Validar(ME_NroCierre->text(), m_ultimo);
}

void TFCierreCajaConsorcios::AAceptarExecute()
{
    TFDialogoCierreCajaBase::AAceptarExecute();
    if (!m_dm || !ConfirmarCierre(Validar()))
        return;
    try {
        m_cierre = CierresCajaConsorcios::Cerrar(m_dm->Con(), ContextoDeTrabajo::Actual(), ME_NroCierre->text().toInt(),
                                                 m_propuesta.fechaFin, m_propuesta.horaFin);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    InformarCierre(m_propuesta, m_cierre);
    accept();
}
