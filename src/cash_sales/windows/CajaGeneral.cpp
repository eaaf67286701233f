/*
 * Runs the general cash book window on one cash data module that the movements, the profit
 * balance, the business units and the closings share. The constructor builds the tabs and the
 * filter panel, PrepararDatos fills the lookups, and the agency's settings then decide which tabs
 * show and which one comes first. Processing turns the controls into a filter through FiltroActual
 * and hands it to the module, whose datasets the prints, the detail windows and the closing check
 * read. Closing the cash relies on that chain: the movements are processed again, unfiltered, and
 * counted against the open ones before the closing dialog takes the totals.
 */
#include "cash_sales/windows/CajaGeneral.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/PanelFlotante.h"
#include "FrameWork/windows/VistasCaja.h"
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "cash_sales/windows/CierreCaja.h"
#include "cash_sales/windows/PresupuestoABM.h"
#include "cash_sales/windows/VentanasBalance.h"
#include "collections/interface/RegistroCobranzas.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Opens an entry or detail window of another part of the program read-only.
void abrirDetalle(QWidget *padre, const char *clase, int id)
{
    // The window is found by its registered class name, so this code needs no header from the
    // module that has it. The unique_ptr destroys it on return, before the parent could, so it is
    // not deleted twice.
    std::unique_ptr<QDialog> d(CrearDialogoRegistrado(QString::fromLatin1(clase), padre));
    // The cast gives null both when no dialog was created and when the dialog does not implement
    // the editing interface; in either case nothing opens.
    auto *ventana = dynamic_cast<IVentanaEdicion *>(d.get());
    if (!ventana)
        return;
    ventana->Inicializar(QStringLiteral("D"), id);
    Modal::Ejecutar(*d);
}
}

// The data module comes first, since the book, the balance panel and the business units panel are
// all built on it. It is a child of the window, so Qt deletes it after the members are gone;
// m_libro, which is built on a reference to it, is therefore destroyed before it.
TFCajaGeneral::TFCajaGeneral(QWidget *parent)
    : TFLibroCaja(parent, QStringLiteral("FCajaGeneral"), QStringLiteral("Movimientos de caja"),
                  QStringLiteral("procesar la caja"), QStringLiteral("abrir la caja general"))
{
    m_dm = new TFDMCaja(this);
    m_libro = std::make_unique<TLibroCajaGeneral>(*m_dm);

    // --- movements
    QList<ColumnaModelo> columnas = ColumnasMovimientosCaja(130, 360);
    // The bank column belongs to this book alone and goes after the common movement columns.
    columnas.append({QStringLiteral("Banco"), QStringLiteral("Dep. en Banco"), true, 90});
    ArmarMovimientos(*m_libro, columnas, QStringLiteral("Detalle de movimientos de caja"));
    // widgetForAction finds a button only for an action that is already on the bar, so these
    // lookups have to follow ArmarMovimientos; before it the pointers would stay null. The
    // closings' buttons below depend on ArmarCierres in the same way.
    TBFiltrar = qobject_cast<QToolButton *>(BarraPie()->widgetForAction(AFiltrar));
    TBImprimir = qobject_cast<QToolButton *>(BarraPie()->widgetForAction(AImprimir));
    TBExportar = qobject_cast<QToolButton *>(BarraPie()->widgetForAction(AExportar));
    TBCerrarCaja = qobject_cast<QToolButton *>(BarraPie()->widgetForAction(ACerrarCaja));

    // --- profit balance
    TSBalance = new TFPanelBalanceCaja(m_dm, PageControl);
    PageControl->addTab(TSBalance, QStringLiteral("Balance de caja ( análisis de ganancias )"));
    // An ErrorVardelia is shown to the user here instead of leaving through Qt's signal delivery,
    // which does not support exceptions.
    connect(TSBalance, &TFPanelBalanceCaja::RecalcularCaja, this, [this] {
        try {
            RecalcularCaja();
        } catch (const ErrorVardelia &e) {
            MostrarErrorInesperado(QStringLiteral("recalcular la caja"), e);
        }
    });

    // --- closings: the closing's detail and the deletion of the last closing
    // have their buttons too (the menu and the double-click stay).
    AEliminarUltimoCierre = CrearAccion(QStringLiteral("Eliminar último cierre"), "AEliminarUltimoCierre",
                                        [this] { AEliminarCierreExecute(); });
    // The bar gets AEliminarUltimoCierre while the menu keeps AEliminarCierre, so
    // ActualizarAccionesCierre has to enable and disable the two together.
    ArmarCierres(ColumnasCierresCaja(), {AVerDetalleCierre, AEliminarUltimoCierre}, {AVerDetalleCierre, AEliminarCierre});
    TBVerDetalleCierre = qobject_cast<QToolButton *>(BarraCierres()->widgetForAction(AVerDetalleCierre));
    TBEliminarUltimoCierre = qobject_cast<QToolButton *>(BarraCierres()->widgetForAction(AEliminarUltimoCierre));

    // --- business units
    TSUnidadesNegocio = new TFPanelUnidadesNegocio(m_dm, PageControl);
    // The title repeats the profit balance's. AplicarOpcionesDeEmpresa leaves at most one of the
    // two tabs visible, so the user does not see it twice.
    PageControl->addTab(TSUnidadesNegocio, QStringLiteral("Balance de caja ( análisis de ganancias )"));

    PFiltros = crearPanelFiltros();
}

TFCajaGeneral::~TFCajaGeneral() = default;

// Fills the group box that ArmarPanelFiltros passes to the lambda and stores each control in its
// member. FiltroActual reads those members without checking them for null, so the panel has to
// exist before anything is processed.
TPanelFlotante *TFCajaGeneral::crearPanelFiltros()
{
    return ArmarPanelFiltros([this](QGroupBox *grupo) {
        auto *g = new QGridLayout(grupo);
        // A main box spans both grid columns. The expense kind and the "fuera del pago del mes"
        // box are placed in column 1 instead, so they read as options of the expenses box above
        // them.
        auto caja = [&](const QString &texto, const char *nombre, int fila) {
            QCheckBox *c = CasillaFiltro(grupo, texto, nombre);
            g->addWidget(c, fila, 0, 1, 2);
            return c;
        };
        cbPresupuestos = caja(QStringLiteral("Presupuestos"), "cbPresupuestos", 0);
        cbAlquileres = caja(QStringLiteral("Cobros de Alquiler"), "cbAlquileres", 1);
        cbGastos = caja(QStringLiteral("Gastos de contrato"), "cbGastos", 2);
        DBLTipoGasto = new TDBTarvoLookupComboBox(grupo);
        DBLTipoGasto->setObjectName(QStringLiteral("DBLTipoGasto"));
        g->addWidget(DBLTipoGasto, 3, 1);
        cbGastosFueraDeMes = CasillaFiltro(grupo, QStringLiteral("Cobrados fuera del pago del mes"), "cbGastosFueraDeMes");
        g->addWidget(cbGastosFueraDeMes, 4, 1);
        cbEntradasSalidas = caja(QStringLiteral("Entradas y Salidas"), "cbEntradasSalidas", 5);
        cbLiquidaciones = caja(QStringLiteral("Liquidaciones a Propietarios"), "cbLiquidaciones", 6);
        cbAlquileresTmp = caja(QStringLiteral("Alquileres temporales"), "cbAlquileresTmp", 7);
        g->addWidget(new QLabel(QStringLiteral("Entidad recaudadora"), grupo), 8, 0);
        DBLRecaudadora = new TDBTarvoLookupComboBox(grupo);
        DBLRecaudadora->setObjectName(QStringLiteral("DBLRecaudadora"));
        g->addWidget(DBLRecaudadora, 8, 1);
        cbSoloAbiertos = caja(QStringLiteral("Solo mostrar movimientos de caja abierta"), "cbSoloAbiertos", 9);
        cbDepositos = caja(QStringLiteral("Incluir cobros vía depósitos en banco"), "cbDepositos", 10);
        // Column 0 is the indent of those two options; the minimum keeps it from collapsing.
        g->setColumnMinimumWidth(0, 20);
    });
}

// DataModuleCreate goes first because the lookups take their lists from the module's datasets.
// Both lookups start at -1, meaning "all", the same value FiltroActual falls back to when a lookup
// holds no key.
void TFCajaGeneral::PrepararDatos()
{
    m_dm->DataModuleCreate(ContextoDeTrabajo::Actual());
    DBLRecaudadora->SetLista(m_dm->qRecaudadoras, QStringLiteral("IdRecaudadora"), QStringLiteral("nombre"));
    DBLTipoGasto->SetLista(m_dm->qTiposGastoContrato, QStringLiteral("IdTipoGasto"), QStringLiteral("nombre"));
    DBLRecaudadora->SetKeyValue(-1);
    DBLTipoGasto->SetKeyValue(-1);
}

// Answers from the same setting that AplicarParametrosCaja uses to show the closings tab and the
// close action, so the two cannot disagree.
bool TFCajaGeneral::CierresHabilitados() const
{
    return ParametrosEmpresa.habilitarCierreCaja;
}

// Tabs are located by their widget through indexOf at each use, because moving a tab to the front
// changes the positions of the others.
void TFCajaGeneral::AplicarParametrosCaja()
{
    PageControl->setTabVisible(PageControl->indexOf(TSMovimientos), ParametrosEmpresa.verCGAllMov);
    PageControl->setTabVisible(PageControl->indexOf(TSBalance), ParametrosEmpresa.verCGBalance);
    const bool cierres = ParametrosEmpresa.habilitarCierreCaja;
    PageControl->setTabVisible(PageControl->indexOf(TSCierres), cierres);
    ACerrarCaja->setVisible(cierres);
    SeparadorCerrarCaja->setVisible(cierres);
    if (ParametrosEmpresa.analizarComoCajaDiara) {
        // With the signals blocked, nothing that listens to these two dates runs on a half-changed
        // period, such as today's start with the old end.
        const QSignalBlocker b1(dtpFechaDesde), b2(dtpFechaHasta);
        dtpFechaDesde->setDate(Reloj::Hoy());
        dtpFechaHasta->setDate(Reloj::Hoy());
        TSBalance->dtpDesde->setDate(Reloj::Hoy());
        TSBalance->dtpHasta->setDate(Reloj::Hoy());
        // Being first does not make a page the current one, so it is also selected.
        PageControl->tabBar()->moveTab(PageControl->indexOf(TSMovimientos), 0);
        PageControl->setCurrentWidget(TSMovimientos);
    }
    // Agencies that keep excluded movements see only the two-sided view.
    const bool unificada = !ParametrosEmpresa.manejaMovimientosExcluidos();
    // The unified page may be the current one when it gets hidden, so the two-sided page is
    // selected as well. AImprimirExecute picks its print by the current page, so this choice also
    // decides what is printed.
    PCMovimientos->setTabVisible(PCMovimientos->indexOf(TSVistaUnificada), unificada);
    if (!unificada)
        PCMovimientos->setCurrentWidget(TSVistaIngresosEgresos);
}

// Returns a plain value built from the controls at the moment of the call, so a caller such as
// RecalcularCaja can change its copy without touching the panel.
MovimientosCaja::Filtro TFCajaGeneral::FiltroActual() const
{
    MovimientosCaja::Filtro f;
    f.incluirPresupuestos = cbPresupuestos->isChecked();
    f.incluirAlquileres = cbAlquileres->isChecked();
    f.incluirGastos = cbGastos->isChecked();
    f.soloGastosFueraDeMes = cbGastosFueraDeMes->isChecked();
    f.incluirES = cbEntradasSalidas->isChecked();
    f.incluirLiquidaciones = cbLiquidaciones->isChecked();
    f.incluirAlquileresTmp = cbAlquileresTmp->isChecked();
    f.soloMovsAbiertos = cbSoloAbiertos->isChecked();
    f.depositadoEnBanco = cbDepositos->isChecked();
    f.idRecaudadora = LeerEntero(DBLRecaudadora->KeyValue(), -1);
    f.idTipoGastoContrato = LeerEntero(DBLTipoGasto->KeyValue(), -1);
    // The movements are bound to the period in every case; RecalcularCaja replaces this with the
    // balance's own box.
    f.consideraFechas = true;
    f.fechaDesde = dtpFechaDesde->date();
    f.fechaHasta = dtpFechaHasta->date();
    return f;
}

// Judges the controls as they are now, which may differ from the filter the listed movements were
// processed with. That is why ACerrarCajaExecute processes again after this check.
bool TFCajaGeneral::HayFiltroAplicado() const
{
    return !FiltroActual().SinFiltros();
}

// Compares counts, not rows: with 12 open movements in the database and 9 rows loaded it returns
// true, with 12 and 12 it returns false. The result means something only just after
// ProcesarMovimientos has run with no filter, since any other filter changes the number of rows.
bool TFCajaGeneral::PeriodoOcultaMovimientosAbiertos() const
{
    // The first closing stamps every open movement with zero totals, so what
    // the window shows does not matter for it.
    if (!CierresCaja::UltimoCierre(m_dm->Con(), UsuarioActual.idEmpresa))
        return false;
    const MovimientosCaja::MovimientosAbiertos abiertos =
        MovimientosCaja::ResumenMovimientosAbiertos(m_dm->Con(), UsuarioActual.idEmpresa);
    return abiertos.cantidad != m_dm->qAllMovimientos->CantidadFilas();
}

void TFCajaGeneral::QuitarFiltros()
{
    // Checked is the unfiltered state for all of these boxes, even for cbSoloAbiertos, whose
    // caption reads like a restriction.
    for (QCheckBox *c : {cbPresupuestos, cbAlquileres, cbGastos, cbGastosFueraDeMes, cbEntradasSalidas, cbLiquidaciones,
                         cbAlquileresTmp, cbSoloAbiertos, cbDepositos})
        c->setChecked(true);
    DBLRecaudadora->SetKeyValue(-1);
    DBLTipoGasto->SetKeyValue(-1);
    // The period is widened but not narrowed: showing 10 to 20 March with open movements from 5 to
    // 15 March, it becomes 5 to 20 March. With no valid first or last date that end stays as it
    // is.
    const MovimientosCaja::MovimientosAbiertos abiertos =
        MovimientosCaja::ResumenMovimientosAbiertos(m_dm->Con(), UsuarioActual.idEmpresa);
    {
        // The blockers last until the end of this block, so both dates settle before the single
        // processing that follows.
        const QSignalBlocker b1(dtpFechaDesde), b2(dtpFechaHasta);
        if (abiertos.primera.isValid() && abiertos.primera < dtpFechaDesde->date())
            dtpFechaDesde->setDate(abiertos.primera);
        if (abiertos.ultima.isValid() && abiertos.ultima > dtpFechaHasta->date())
            dtpFechaHasta->setDate(abiertos.ultima);
    }
    ProcesarMovimientos();
}

// Uses the book's own period; RecalcularCaja calls the module directly because it works with the
// balance's period.
void TFCajaGeneral::ProcesarDatos()
{
    m_dm->ProcesarMovimientos(ContextoDeTrabajo::Actual(), FiltroActual());
}

// The options are applied in order and the later ones win. With the restricted balance and the
// business units both on, a user with both rights first gets the balance moved to the front and
// selected, and then sees it hidden and the business units tab shown.
void TFCajaGeneral::AplicarOpcionesDeEmpresa()
{
    const TParametros &p = ParametrosEmpresa;
    const int balance = PageControl->indexOf(TSBalance);
    const int unidades = PageControl->indexOf(TSUnidadesNegocio);
    // Hidden by default; only the business units option at the end can show it.
    PageControl->setTabVisible(unidades, false);
    if (p.restringirBalanceCaja) {
        PageControl->setTabVisible(balance, UsuarioActual.verBalanceCaja);
        if (UsuarioActual.verBalanceCaja) {
            // This move makes the indexes read at the top out of date, so the lines below ask for
            // them again.
            PageControl->tabBar()->moveTab(PageControl->indexOf(TSBalance), 0);
            PageControl->setCurrentWidget(TSBalance);
        }
    }
    TSBalance->AplicarOpciones(p.balanceCajaConFiltroDepositos, p.usaDivisionHonorarios);
    // The restriction above may have hidden the balance for this user, so it is selected only
    // while its tab is visible.
    if (p.balanceCajaConFiltroDepositos && PageControl->isTabVisible(PageControl->indexOf(TSBalance)))
        PageControl->setCurrentWidget(TSBalance);
    if (p.usaUnidadesDeNegocio) {
        TSUnidadesNegocio->Preparar();
        PageControl->setTabVisible(PageControl->indexOf(TSBalance), false);
        PageControl->setTabVisible(PageControl->indexOf(TSUnidadesNegocio), UsuarioActual.verBalanceUnidadesDeNegocio);
        // The analysis is computed only for users who may see the tab.
        if (UsuarioActual.verBalanceUnidadesDeNegocio)
            TSUnidadesNegocio->ProcesarBalanceUnidadesDeNegocio();
    }
}

// Starts from the panel's filter, so its boxes and lookups still count, and replaces the period,
// the use of dates and the deposits with what the balance tab says. The book's own date controls
// are left alone.
void TFCajaGeneral::RecalcularCaja()
{
    MovimientosCaja::Filtro f = FiltroActual();
    f.fechaDesde = TSBalance->dtpDesde->date();
    f.fechaHasta = TSBalance->dtpHasta->date();
    f.consideraFechas = TSBalance->CBConsideraFechas->isChecked();
    f.depositadoEnBanco = TSBalance->IncluyeDepositos();
    m_dm->ProcesarCaja(ContextoDeTrabajo::Actual(), f);
    // ProcesarCaja has renewed the module's data, so the split into incomes and expenses, the
    // totals and the balance are redone after it.
    m_dm->SepararMovimientos();
    MostrarTotales();
    TSBalance->ProcesarBalance();
    MensajeInformacion(QStringLiteral("Se recalcularon los valores de caja"));
}

void TFCajaGeneral::ProcesarOtrasPestanias()
{
    TSBalance->ProcesarBalance();
}

// Without a selected closing both deletion actions and the detail are disabled.
// AEliminarCierreExecute checks the state set here, so this method also decides whether a deletion
// may start.
void TFCajaGeneral::ActualizarAccionesCierre()
{
    const bool hay = m_libro->CierreActual().has_value();
    AVerDetalleCierre->setEnabled(hay);
    // Deleting a closing is the cash module's delete right (and never while
    // the program runs read only).
    const bool eliminar = hay && Derechos::PuedeEliminar(ModulosSistema.Caja);
    AEliminarCierre->setEnabled(eliminar);
    AEliminarUltimoCierre->setEnabled(eliminar);
}

// The page on screen chooses the print, and with no movements nothing opens. The totals are taken
// from the labels' text, so the paper carries the same figures as the window.
void TFCajaGeneral::AImprimirExecute()
{
    if (m_dm->qAllMovimientos->Vacio())
        return;
    if (PCMovimientos->currentWidget() == TSVistaUnificada) {
        TFImpresionAllMovimientosCaja impresion(*m_dm->qAllMovimientos);
        impresion.SetRangoFechas(dtpFechaDesde->date(), dtpFechaHasta->date());
        impresion.SetTotal(LSaldo->text());
        impresion.Previsualizar(QString(), this);
        return;
    }
    // The two-sided print reads its own dataset, which has to be filled from the movements before
    // the print is built on it.
    m_dm->ArmarImpresionMovimientos();
    TFImpresionAllMovsCajaVistaIngresosEgresos impresion(*m_dm->CDS_AllMovs_Impresion);
    impresion.SetRangoFechas(dtpFechaDesde->date(), dtpFechaHasta->date());
    impresion.SetTotales(LTotalIngresos->text(), LTotalEgresos->text(), LSaldo->text());
    impresion.Previsualizar(QString(), this);
}

// There is no direct export: the user is told to save from the preview, and the same preview then
// opens.
void TFCajaGeneral::AExportarExecute()
{
    MensajeInformacion(QStringLiteral("Para exportar los movimientos guarde el documento en el formato deseado "
                                      "( Excel, PDF, Word, etc )"));
    AImprimirExecute();
}

// Each check that fails returns before the dialog opens. An accepted dialog leads to processing
// with the new closing; a refused one processes everything again only if it found the cash out of
// date, so a plain cancel leaves the window as it was.
void TFCajaGeneral::ACerrarCajaExecute()
{
    // A closing stores what the window shows: it must not follow a closing
    // another desk made meanwhile, and it must show every open movement (no
    // filter, and a period that holds them all), as they are now.
    std::optional<int> cierreVisto;
    try {
        cierreVisto = CierreVistoVigente();
    } catch (const std::exception &e) {
        AvisarFallo(e, TFCierreCaja::CierreNoRealizado());
        return;
    }
    if (!cierreVisto)
        return;
    if (HayFiltroAplicado()) {
        OfrecerQuitarFiltros();
        return;
    }
    // Declared outside the try because its closing and its out-of-date flag are read after it has
    // run.
    TFCierreCaja dialogo(this);
    try {
        // Processed again so that the totals handed to the dialog include movements entered since
        // the window last loaded them.
        ProcesarMovimientos();
        if (PeriodoOcultaMovimientosAbiertos()) {
            OfrecerQuitarFiltros();
            return;
        }
        dialogo.Inicializar(*m_dm, TotalIngresos(), TotalEgresos(), *cierreVisto);
    } catch (const std::exception &e) {
        AvisarFallo(e, TFCierreCaja::CierreNoRealizado());
        return;
    }
    if (Modal::Ejecutar(dialogo) == QDialog::Accepted)
        ProcesarTrasCierre(dialogo.Cierre().idCierre);
    else if (dialogo.CajaDesactualizada())
        ProcesarTodo();
}

// In this switch, break means "go on to the payments console" and return means "done". Payments on
// account, advances and contract expenses show a hint and then open the console, as a rent payment
// does without one. Entries and exits only show their message, the kinds with a window of their
// own open it and return, and an unknown kind does nothing.
void TFCajaGeneral::VerDetalleMovimiento(int tipo, int idMovimiento)
{
    using namespace MovimientosCaja;
    switch (tipo) {
    case PagoACuenta:
        MensajeInformacion(QStringLiteral("Ingresar en: Clic derecho sobre el mes en cuestión -> Pagos a cuenta del inquilino"));
        break;
    case AdelantoAlquiler:
        MensajeInformacion(QStringLiteral("Ingresar en: Opciones del contrato -> Adelantos del alquiler"));
        break;
    case GastoContrato:
        MensajeInformacion(QStringLiteral("Ingresar en: Opciones del contrato -> Ver gastos del contrato"));
        break;
    case EntradaSalida:
        MensajeInformacion(QStringLiteral("Ingrese a Entradas y Salidas para ver más detalles del movimiento."));
        return;
    case AlquilerTemporal:
        abrirDetalle(this, "TFAlquilerTemporalABM", idMovimiento);
        return;
    case LiquidacionPropietario:
        abrirDetalle(this, "TFLiquidacionPropABM", idMovimiento);
        return;
    case Presupuesto: {
        // The budget window is built directly rather than by name, so it has to be given this
        // window's connection before Inicializar.
        TFPresupuestoABM presupuesto(this);
        presupuesto.SetConexion(ConexionVentana());
        presupuesto.Inicializar(QStringLiteral("D"), idMovimiento);
        Modal::Ejecutar(presupuesto);
        return;
    }
    case LiquidacionAlquilerTemporal:
        abrirDetalle(this, "TFLiquidacionAlqTmpABM", idMovimiento);
        return;
    case PagoAlquiler:
        break;
    default:
        return;
    }
    // The rent kinds open the contract's payments console.
    std::unique_ptr<QDialog> d(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFPagosAlquiler), this));
    // Null when the console was not created or lacks the interface; nothing opens then. The
    // pointer looks into the dialog held by d, so it stays valid for the HuboCambios check after
    // the dialog closes.
    auto *pagos = dynamic_cast<ITFPagosAlquiler *>(d.get());
    if (!pagos)
        return;
    pagos->Inicializar(idMovimiento);
    Modal::Ejecutar(*d);
    // A change in the console changes the movements, the profit balance and
    // what the closings would take: every tab is processed again, each with
    // its own period.
    if (pagos->HuboCambios())
        ProcesarTodo();
}

// Takes the kind and the id from the current row, and does nothing when the dataset is empty or no
// row is current.
void TFCajaGeneral::verDetalleDe(const Dataset &d, const QString &campoTipo, const QString &campoId)
{
    if (d.Vacio() || d.FilaActual() < 0)
        return;
    VerDetalleMovimiento(LeerEntero(d.Valor(campoTipo), 0), LeerEntero(d.Valor(campoId), 0));
}

void TFCajaGeneral::AVerDetalleMovimientoExecute()
{
    // The field name has to match the dataset's column letter for letter, including this spelling.
    verDetalleDe(*m_dm->qAllMovimientos, QStringLiteral("TipoMovimeinto"), QStringLiteral("IdMovimiento"));
}

void TFCajaGeneral::AVerDetalleCierreExecute()
{
    const auto c = m_libro->CierreActual();
    if (!c)
        return;
    TFDetallesCierre detalle(this);
    detalle.InicializarCierreGeneral(*m_dm, c->idCierre);
    detalle.SetEncabezado(*c);
    Modal::Ejecutar(detalle);
}

// The checks go from cheap to final: a selected closing with the action enabled, then the reasons
// that forbid the deletion, which are shown to the user, and then the confirmation.
void TFCajaGeneral::AEliminarCierreExecute()
{
    const auto c = m_libro->CierreActual();
    if (!c || !AEliminarCierre->isEnabled())
        return;
    const int idCierre = c->idCierre;
    if (MostrarValidacion(CierresCaja::ProblemasParaEliminar(m_dm->Con(), UsuarioActual.idEmpresa, idCierre)))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el cierre de caja ?")) != ServicioMensajes::Si)
        return;
    try {
        // The right is demanded again at the moment of deleting, inside the try, so a refusal
        // raised as ErrorVardelia is shown like any other failure.
        Derechos::ExigirBaja(ModulosSistema.Caja);
        CierresCaja::EliminarUltimo(m_dm->Con(), UsuarioActual.idEmpresa, idCierre);
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto());
    }
    // Runs after a failed deletion too, so the window shows the closings as they now stand.
    ProcesarTodo();
}
