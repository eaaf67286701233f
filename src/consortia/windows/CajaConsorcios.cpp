/*
 * Runs the cash book window of the consortia and the dialog that closes that cash. The filter
 * controls are gathered into one Filtro, the data module reads the movements with it, and
 * printing, exporting and closing work on what was read. A closing starts from the unfiltered open
 * movements, and the dialog records it against the last closing the user had seen. Closings can
 * then be approved, disapproved or deleted, each step checked and confirmed first and followed by
 * a fresh read, since it changes what the grids and actions must show.
 */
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
#include "FrameWork/windows/GrabacionConClave.h"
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

TFCajaConsorcios::TFCajaConsorcios(QWidget *parent)
    : TFLibroCaja(parent, QStringLiteral("FCajaConsorcios"), QStringLiteral("Movimientos de caja consorcios"),
                  QStringLiteral("procesar la caja de consorcios"), QStringLiteral("abrir la caja de consorcios"))
{
    // The book is built over the data module, so the module has to exist first; ArmarMovimientos
    // below needs the book in turn.
    m_dm = new TFDMCajaConsorcios(this);
    m_libro = std::make_unique<TLibroCajaConsorcios>(*m_dm);
    AAprobarCierre = CrearAccion(QStringLiteral("Aprobar Cierre ( envía las órdenes de pago a gastos del consorcio )"),
                                 "AAprobarCierre", [this] { AAprobarCierreExecute(); });
    ADesaprobarCierre =
        CrearAccion(QStringLiteral("Desaprobar Cierre ( retira las órdenes de pago aprobadas de gastos del consorcio )"),
                    "ADesaprobarCierre", [this] { ADesaprobarCierreExecute(); });
    // The buttons carry the short caption; the menu keeps the explanation.
    for (QAction *a : {AAprobarCierre, ADesaprobarCierre})
        a->setToolTip(a->text());
    AAprobarCierre->setIconText(QStringLiteral("Aprobar cierre"));
    ADesaprobarCierre->setIconText(QStringLiteral("Desaprobar cierre"));

    // --- movements, with the dates that may be left out
    ArmarMovimientos(*m_libro, ColumnasMovimientosCaja(140, 380),
                     QStringLiteral("Detalle de movimientos de caja consorcios"));
    cbConsiderarFechas = new QCheckBox(QStringLiteral("Analizar considerando rango de fechas:"), TSMovimientos);
    cbConsiderarFechas->setObjectName(QStringLiteral("cbConsiderarFechas"));
    // Checked before the signal is connected, so the handler that shows or hides the dates runs
    // only on later changes.
    cbConsiderarFechas->setChecked(true);
    CapaPeriodo()->insertWidget(0, cbConsiderarFechas);
    QWidget::setTabOrder(cbConsiderarFechas, dtpFechaDesde);
    connect(cbConsiderarFechas, &QCheckBox::toggled, this, [this](bool marcado) {
        for (QWidget *w : std::initializer_list<QWidget *>{RotuloDesde(), dtpFechaDesde, RotuloHasta(), dtpFechaHasta})
            w->setVisible(marcado);
    });

    // --- closings
    QList<ColumnaModelo> columnasCierres = ColumnasCierresCaja();
    // This column is added to the common ones because only its value tells an approved closing
    // from a pending one in the grid.
    columnasCierres.append({QStringLiteral("CierreAprobado"), QStringLiteral("Revisión del cierre"), true, 110});
    const QList<QAction *> acciones{AVerDetalleCierre, AAprobarCierre, ADesaprobarCierre, AEliminarCierre};
    ArmarCierres(columnasCierres, acciones, acciones);
    PMCierres->setDefaultAction(AVerDetalleCierre);

    PFiltros = crearPanelFiltros();
}

TFCajaConsorcios::~TFCajaConsorcios() = default;

// Hands two callbacks to ArmarPanelFiltros: one fills the group of check boxes, the other adds the
// movement kinds. The boxes end up in members because FiltroActual and QuitarFiltros work directly
// on them.
TPanelFlotante *TFCajaConsorcios::crearPanelFiltros()
{
    auto llenar = [this](QGroupBox *grupo) {
        auto *g = new QVBoxLayout(grupo);
        auto caja = [&](const QString &texto, const char *nombre) {
            QCheckBox *c = CasillaFiltro(grupo, texto, nombre);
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
    };
    // The movement kinds, for agencies that keep excluded movements.
    auto tipos = [this](QVBoxLayout *l) {
        RGVerMovs = new QGroupBox(QStringLiteral("Tipo de movimientos"), l->parentWidget());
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
        // "Formales" is the starting choice even while the group is hidden. AplicarParametros
        // decides whether the group shows, and FiltroActual ignores the choice for agencies
        // without excluded movements.
        RBFormales->setChecked(true);
        RGVerMovs->hide();
        l->addWidget(RGVerMovs);
    };
    return ArmarPanelFiltros(llenar, tipos);
}

bool TFCajaConsorcios::CierresHabilitados() const
{
    return ParametrosEmpresa.habilitarCierreCajaCO;
}

// Fits the window to the agency's parameters. Whether closings exist decides what is visible,
// while the right to add only enables the closing action, so a user without it still sees the
// button.
void TFCajaConsorcios::AplicarParametros()
{
    const bool cierres = ParametrosEmpresa.habilitarCierreCajaCO;
    PageControl->setTabVisible(PageControl->indexOf(TSCierres), cierres);
    ACerrarCaja->setVisible(cierres);
    ACerrarCaja->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Consorcios));
    SeparadorCerrarCaja->setVisible(cierres);
    if (ParametrosEmpresa.analizarComoCajaDiara) {
        // With the signals blocked, moving both dates to today does not set off their change
        // handlers, which would otherwise run with only one of the two dates moved.
        const QSignalBlocker b1(dtpFechaDesde), b2(dtpFechaHasta);
        dtpFechaDesde->setDate(Reloj::Hoy());
        dtpFechaHasta->setDate(Reloj::Hoy());
    }
    // Agencies that keep excluded movements choose the kind and see only the
    // two-sided view.
    const bool excluidos = ParametrosEmpresa.manejaMovimientosExcluidos();
    RGVerMovs->setVisible(excluidos);
    PCMovimientos->setTabVisible(PCMovimientos->indexOf(TSVistaUnificada), !excluidos);
    // The unified tab has just been hidden, so the two-sided one is made current. AImprimirExecute
    // picks its print by the current tab.
    if (excluidos)
        PCMovimientos->setCurrentWidget(TSVistaIngresosEgresos);
}

// Turns the controls into the filter used both to read the movements and to decide whether the
// cash is filtered. The kind goes as 0 for formal, 1 for excluded and -1 for both: with
// RBExcluidos marked, verMovsTipo is 1.
MovimientosCajaConsorcios::Filtro TFCajaConsorcios::FiltroActual() const
{
    MovimientosCajaConsorcios::Filtro f;
    f.incluirLiquidaciones = cbLiquidaciones->isChecked();
    f.incluirES = cbEntradasSalidas->isChecked();
    f.incluirOrdenesDePago = cbOrdenesDePago->isChecked();
    f.depositadoEnBanco = cbDepositos->isChecked();
    f.soloMovsAbiertos = cbSoloAbiertos->isChecked();
    // Only an agency that keeps excluded movements chooses their kind; for
    // the others the hidden choice filters nothing: every movement is read.
    if (ParametrosEmpresa.manejaMovimientosExcluidos())
        f.verMovsTipo = RBFormales->isChecked() ? 0 : RBExcluidos->isChecked() ? 1 : -1;
    // The dates are copied even when their box is off; consideraFechas says whether they count, so
    // a reader of the filter must look at it first.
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

// The filter is built from the controls on each call, so a control changed since the last read
// takes effect here and not before.
void TFCajaConsorcios::ProcesarDatos()
{
    m_dm->ProcesarCajaConsorcios(ContextoDeTrabajo::Actual(), FiltroActual());
}

void TFCajaConsorcios::AImprimirExecute()
{
    if (m_dm->qAllMovimientosConsorcios->Vacio())
        return;
    // dynamic_cast gives null both for a null dialog and for one without the interface, so the
    // single test below covers the two cases.
    std::unique_ptr<QDialog> d(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFImpresionesCaja), this));
    auto *impresiones = dynamic_cast<ITFImpresionesCaja *>(d.get());
    if (!impresiones)
        return;
    // Null dates stand for "no range": the hidden date fields still hold values, which must not
    // appear as the period of the print.
    const QDate desde = cbConsiderarFechas->isChecked() ? dtpFechaDesde->date() : QDate();
    const QDate hasta = cbConsiderarFechas->isChecked() ? dtpFechaHasta->date() : QDate();
    if (PCMovimientos->currentWidget() == TSVistaUnificada) {
        impresiones->PrevisualizarMovimientosConsorcios(*m_dm->qAllMovimientosConsorcios, desde, hasta, LSaldo->text(),
                                                        this);
        return;
    }
    // The two-sided print reads CDS_AllMovs_Impresion, which has to be filled from the current
    // movements before it is passed on.
    m_dm->ArmarImpresionMovimientos();
    impresiones->PrevisualizarIngresosEgresos(*m_dm->CDS_AllMovs_Impresion, desde, hasta, LTotalIngresos->text(),
                                              LTotalEgresos->text(), LSaldo->text(), this);
}

void TFCajaConsorcios::AExportarExecute()
{
    const Dataset &movimientos = *m_dm->qAllMovimientosConsorcios;
    if (movimientos.Vacio())
        return;
    // Three positions of the sheet are kept apart from the movement rows. If MaximaPosicion were
    // 1000, 997 movements would pass (997 + 3 = 1000), while 998 would be refused with 997 given
    // as the limit. The check comes before the file is chosen, so the user is not asked for a name
    // in vain.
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
    // The title names the period only when the dates were part of the filter.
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
    // The handler checks the action's state itself, so a direct call cannot get past the right to
    // add that AplicarParametros turned into that state.
    if (!ACerrarCaja->isEnabled())
        return;
    // Not after a closing another desk made since the movements were read.
    const std::optional<int> cierreVisto = CierreVistoVigente();
    if (!cierreVisto)
        return;
    // Only one closing may await approval at a time; the next one has to wait until it is approved
    // or deleted.
    if (HayCierrePendiente()) {
        MensajeInformacion(QStringLiteral("No se puede realizar cierres de caja ya que tiene un cierre de caja "
                                          "pendiente de aprobación."));
        return;
    }
    // The dialog proposes what the window shows, as it is now: every open
    // movement. A filtered cash is offered the reset once, and the closing
    // goes on with the filters off.
    if (!MovimientosFiltrados())
        ProcesarMovimientos();
    else if (!QuitarFiltrosParaCerrar())
        return;
    // The totals are read after the reprocessing above, so they match the open movements. The
    // balance is their plain sum, which works with outgoings held as negatives: 1500 and -400 give
    // 1100.
    TFCierreCajaConsorcios dialogo(this);
    dialogo.Inicializar(*m_dm, TotalIngresos(), TotalEgresos(), TotalIngresos() + TotalEgresos(), *cierreVisto);
    // An accepted closing reloads the window around its id. A dialog left without closing needs a
    // reload only when it found the cash out of date.
    if (Modal::Ejecutar(dialogo) == QDialog::Accepted)
        ProcesarTrasCierre(dialogo.Cierre().idCierre);
    else if (dialogo.CajaDesactualizada())
        ProcesarTodo();
}

void TFCajaConsorcios::AVerDetalleMovimientoExecute()
{
    MensajeInformacion(QStringLiteral("Detalle no disponible"));
}

// Only payment orders with a real id have a detail here; other kinds are ignored without a
// message. The dialog is given the window's connection before Inicializar receives the id.
void TFCajaConsorcios::VerDetalleMovimiento(int tipo, int idMovimiento)
{
    if (tipo != MovimientosCajaConsorcios::OrdenDePago || idMovimiento <= 0)
        return;
    TFOrdenDePagoABM orden(this);
    orden.SetConexion(ConexionVentana());
    orden.Inicializar(QStringLiteral("D"), idMovimiento);
    Modal::Ejecutar(orden);
}

// Returns a copy of the selected closing, or nothing without a selection. Being a copy, it stays
// valid while the handlers reload the data sets.
std::optional<CierresCajaConsorcios::DatosCierre> TFCajaConsorcios::CierreSeleccionado() const
{
    const auto leido = m_libro->CierreActual();
    if (!leido)
        return std::nullopt;
    CierresCajaConsorcios::DatosCierre c;
    // Assigns just the common part of the closing; the approval, which that part lacks, is then
    // read from the row the data set stands on, so nothing may move it in between.
    static_cast<CierresCaja::DatosCierre &>(c) = *leido;
    c.aprobado = LeerBooleano(m_dm->qCierresDeCajaConsorcios->Valor(QStringLiteral("aprobado")), false);
    return c;
}

// Enables each action by the state of the selected closing and the user's rights. Number 0 is the
// exception: approved closing 5 can be disapproved but not deleted, while an approved closing 0
// can be deleted but not disapproved.
void TFCajaConsorcios::ActualizarAccionesCierre()
{
    const auto c = CierreSeleccionado();
    AVerDetalleCierre->setEnabled(c.has_value());
    AAprobarCierre->setEnabled(c && !c->aprobado && Derechos::PuedeModificar(ModulosSistema.Consorcios));
    ADesaprobarCierre->setEnabled(c && c->aprobado && c->nro != 0 &&
                                  Derechos::PuedeModificar(ModulosSistema.Consorcios));
    AEliminarCierre->setEnabled(c && (!c->aprobado || c->nro == 0) && Derechos::PuedeEliminar(ModulosSistema.Consorcios));
}

// The reload loses the place in the grid, so the closing is located again by its id. The actions
// are refreshed last because they depend on the row then selected.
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
    // Heading and detail come from the same copy, so both belong to the same closing.
    detalle->SetEncabezado(*c);
    detalle->Inicializar(*m_dm, c->idCierre, 0);
    Modal::Ejecutar(*d);
}

void TFCajaConsorcios::AAprobarCierreExecute()
{
    const auto c = CierreSeleccionado();
    if (!c)
        return;
    // The problems are looked up in the database, not in the grid, and a true result means they
    // were already shown to the user. Only then is the confirmation asked.
    if (MostrarValidacion(CierresCajaConsorcios::ProblemasParaAprobar(m_dm->Con(), UsuarioActual.idEmpresa, c->idCierre)))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea APROBAR el cierre de caja ?\nSe enviarán las órdenes de "
                                           "pago pendientes incluidas en el cierre a gastos del consorcio."))
        != ServicioMensajes::Si)
        return;
    QString mensaje;
    // The data module fills in the message for either outcome; the result only chooses between
    // information and warning. The reload below runs after a failure too, as the row shown may be
    // stale.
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
    // The same sequence as approving, with its own checks: validate, confirm, act, tell the
    // outcome and reload on the same closing.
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
        // Unlike approving, this reports failure by throwing, so the error is caught and shown
        // here and the handler goes on to the reload.
        CierresCajaConsorcios::EliminarUltimo(m_dm->Con(), ContextoDeTrabajo::Actual(), c->idCierre);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
    // There is no closing to return to once deleted, so everything is read again without locating
    // an id.
    ProcesarTodo();
}

// ============================================================ the closing dialog

TFCierreCajaConsorcios::TFCierreCajaConsorcios(QWidget *parent)
    : TFDialogoCierreCajaBase(parent, QStringLiteral("Nro:"))
{
    setObjectName(QStringLiteral("FCierreCajaConsorcios"));
}

// Reads the last closing and builds the proposal from the totals the window passes in. The balance
// is accepted but not used.
void TFCierreCajaConsorcios::Inicializar(TFDMCaja &dm, const Importe &totalIngresos, const Importe &totalEgresos,
                                         const Importe &saldo, std::optional<int> idUltimoVisto)
{
    Q_UNUSED(saldo);
    m_dm = &dm;
    try {
        m_ultimo = CierresCajaConsorcios::UltimoCierre(dm.Con(), UsuarioActual.idEmpresa);
        // The id the window saw wins over the one just read: if the window saw 41 and another desk
        // has since made 42, 41 is kept, and Cerrar receives what the user really had in view.
        // Without either, the id is 0.
        m_idUltimoVisto = idUltimoVisto.value_or(m_ultimo ? m_ultimo->idCierre : 0);
        m_propuesta = CierresCajaConsorcios::Proponer(dm.Con(), UsuarioActual.idEmpresa, {totalIngresos, totalEgresos});
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("proponer el cierre de caja"), e);
        return;
    }
    // The second argument is true for a cash that has no earlier closing.
    MostrarPropuesta(m_propuesta, !m_ultimo.has_value());
}

QStringList TFCierreCajaConsorcios::Validar() const
{
    // The number typed is judged against the last closing read when the dialog was opened, not
    // against a new read.
    return CierresCajaConsorcios::Validar(ME_NroCierre->text(), m_ultimo);
}

void TFCierreCajaConsorcios::AAceptarExecute()
{
    TFDialogoCierreCajaBase::AAceptarExecute();
    // Nothing goes on without a data module, which Inicializar sets, or when ConfirmarCierre turns
    // the closing down over the problems passed to it.
    if (!m_dm || !ConfirmarCierre(Validar()))
        return;
    const int nro = ME_NroCierre->text().toInt();
    // The number, end date and time, and last closing seen travel as arguments and come back to
    // the callback as parameters, so the callback records exactly the values handed to
    // CerrarConClave. m_grabacion is a member, so it outlives a single press of the button.
    const auto cierre = CerrarConClave(
        m_grabacion, m_propuesta,
        [&](int nro, const auto &fechaFin, const auto &horaFin, const auto &idUltimoVisto,
            GrabacionUnica &g) -> CierresCaja::DatosCierre {
            // The closing is also kept in the dialog, because the window asks for its id after the
            // dialog has ended.
            m_cierre = CierresCajaConsorcios::Cerrar(m_dm->Con(), ContextoDeTrabajo::Actual(), nro, fechaFin, horaFin,
                                                     g, idUltimoVisto);
            return m_cierre;
        },
        nro, m_propuesta.fechaFin, m_propuesta.horaFin, m_idUltimoVisto);
    // Without a recorded closing the dialog stays unaccepted, so for the caller Accepted means
    // that a closing exists.
    if (!cierre)
        return;
    accept();
}
