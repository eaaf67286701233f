/*
 * Lets the user put together a settlement of temporary rentals for one owner, or view and print a
 * stored one. The data module m_dm holds the owner, payment lines, extras and totals; the signals
 * of its datasets keep labels and buttons up to date. SetConexion comes first, then Inicializar,
 * which opens the settlement and unlocks the controls only for a new one. From there the path runs
 * from choosing the owner to loading pending payments, leaving some out or adding extras, and
 * saving. Saving copies the remaining fields into the module, validates them and closes the window
 * only on success.
 */
#include "rentals/windows/LiquidacionAlqTmpABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/AlquilerTemporalABM.h"
#include "rentals/prints/ImpresionLiquidacionAlqTmp.h"
#include "rentals/windows/PagoAlquilerTmpABM.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TFLiquidacionAlqTmpABM::TFLiquidacionAlqTmpABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FLiquidacionAlqTmpABM"));
    Panel3->setText(QStringLiteral("Nueva liquidación de alquileres temporales"));
    resize(960, 640);
    // Created before the widgets because the grids below bind directly to its qLineas and qExtras.
    m_dm = new TDMLiquidacionAlqTmp(ContextoDeTrabajo::Actual(), nullptr, this);

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cabecera = new QGridLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()), 0, 0);
    DTPFecha = new TEdicionFecha(AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cabecera->addWidget(DTPFecha, 0, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Seleccionar:"), AreaCliente()), 1, 0);
    ABuscarPropietario = NuevaAccion(this, QStringLiteral("Buscar"), "ABuscarPropietario");
    BBuscarPropietario = BotonDeAccion(AreaCliente(), ABuscarPropietario);
    cabecera->addWidget(BBuscarPropietario, 1, 1, Qt::AlignLeft);
    cabecera->addWidget(new QLabel(QStringLiteral("Nombre:"), AreaCliente()), 2, 0);
    // The dotted line stands for no owner yet; mostrarPropietario puts it back whenever the module
    // has none.
    LNombre = new QLabel(LineaDePuntos(55), AreaCliente());
    LNombre->setObjectName(QStringLiteral("LNombre"));
    cabecera->addWidget(LNombre, 2, 1, 1, 3);
    cabecera->addWidget(new QLabel(QStringLiteral("Dirección:"), AreaCliente()), 3, 0);
    LDireccion = new QLabel(LineaDePuntos(55), AreaCliente());
    LDireccion->setObjectName(QStringLiteral("LDireccion"));
    cabecera->addWidget(LDireccion, 3, 1, 1, 3);
    cabecera->setColumnStretch(3, 1);
    raiz->addLayout(cabecera);

    PCSolapas = new QTabWidget(AreaCliente());
    PCSolapas->setObjectName(QStringLiteral("PCSolapas"));
    raiz->addWidget(PCSolapas, 1);

    // Payments
    TSPagos = new QWidget(PCSolapas);
    // Shows either the grid or the empty message, never both. calcularTotales casts this layout
    // back to QStackedLayout without a check, so another layout type here would make it
    // dereference null.
    auto *pilaPagos = new QStackedLayout(TSPagos);
    DBGPagos = new TDBSortGrid(TSPagos);
    DBGPagos->setObjectName(QStringLiteral("DBGPagos"));
    DBGPagos->SetDataset(&m_dm->qLineas);
    DBGPagos->Modelo()->DefinirColumnas({
        {"codigo", "Código", true, 60, FormatoColumna::Texto},
        {"Direccion", "Dirección", true, 220, FormatoColumna::Texto},
        {"fechaInicio", "F. Inicio", true, 80, FormatoColumna::Fecha},
        {"fechaFin", "F.Fin", true, 80, FormatoColumna::Fecha},
        {"concepto", "Concepto", true, 200, FormatoColumna::Texto},
        {"importe", "Monto", true, 95, FormatoColumna::Importe},
        {"honorarios", "Honorarios", true, 95, FormatoColumna::Importe},
        {"aLiquidar", "A liquidar", true, 95, FormatoColumna::Importe},
    });
    LSinPagos = new QLabel(QStringLiteral("No se registran pagos pendientes a liquidar"), TSPagos);
    LSinPagos->setObjectName(QStringLiteral("LSinPagos"));
    LSinPagos->setAlignment(Qt::AlignCenter);
    pilaPagos->addWidget(DBGPagos);
    pilaPagos->addWidget(LSinPagos);
    PCSolapas->addTab(TSPagos, QStringLiteral("Pagos de alquileres temporales"));

    AExcluirPago = NuevaAccion(this, QStringLiteral("Excluir pago de la liquidación"), "AExcluirPago");
    AVerDetallesAlquiler = NuevaAccion(this, QStringLiteral("Ver detalles del alquiler"), "AVerDetallesAlquiler");
    AVerDetallesInmueble = NuevaAccion(this, QStringLiteral("Ver detalles del inmueble"), "AVerDetallesInmueble");
    PM_Pagos = new QMenu(DBGPagos);
    PM_Pagos->setObjectName(QStringLiteral("PM_Pagos"));
    PM_Pagos->addActions({AExcluirPago, AVerDetallesAlquiler, AVerDetallesInmueble});
    // The menu is opened by hand so that its actions can be enabled or disabled for the current
    // row just before it appears. The position arrives in viewport coordinates, which is why the
    // viewport does the mapping.
    DBGPagos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGPagos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        actualizarBotones();
        PM_Pagos->popup(DBGPagos->viewport()->mapToGlobal(p));
    });
    // A double-click skips the action and its enabled state, so the slot tests for a current line
    // itself.
    connect(DBGPagos, &QAbstractItemView::doubleClicked, this, &TFLiquidacionAlqTmpABM::AVerDetallesAlquilerExecute);

    // Extras
    TSExtras = new QWidget(PCSolapas);
    auto *ext = new QHBoxLayout(TSExtras);
    DBGExtras = new TDBSortGrid(TSExtras);
    DBGExtras->setObjectName(QStringLiteral("DBGExtras"));
    DBGExtras->SetDataset(&m_dm->qExtras);
    DBGExtras->Modelo()->DefinirColumnas({
        {"concepto", "Concepto", true, 400, FormatoColumna::Texto},
        {"importe", "Monto", true, 110, FormatoColumna::Importe},
    });
    ext->addWidget(DBGExtras, 1);
    auto *botonesExt = new QVBoxLayout;
    AAgregarExtra = NuevaAccion(this, QStringLiteral("Agregar"), "AAgregarExtra");
    AModificarExtra = NuevaAccion(this, QStringLiteral("Modificar"), "AModificarExtra");
    AEliminarExtra = NuevaAccion(this, QStringLiteral("Eliminar"), "AEliminarExtra");
    // Each button is made from its action, so later code switches the action and does not deal
    // with the button.
    for (QAction *a : {AAgregarExtra, AModificarExtra, AEliminarExtra})
        botonesExt->addWidget(BotonDeAccion(TSExtras, a));
    botonesExt->addStretch(1);
    ext->addLayout(botonesExt);
    PCSolapas->addTab(TSExtras, QStringLiteral("Extras"));

    // Notes
    TSObservaciones = new QWidget(PCSolapas);
    auto *obs = new QVBoxLayout(TSObservaciones);
    MObs = new TTarvoMemo(TSObservaciones);
    MObs->setObjectName(QStringLiteral("MObs"));
    obs->addWidget(MObs);
    PCSolapas->addTab(TSObservaciones, QStringLiteral("Observaciones"));

    // Totals
    auto *totales = new QHBoxLayout;
    CBDepositado = new QCheckBox(QStringLiteral("Depositado en Banco"), AreaCliente());
    CBDepositado->setObjectName(QStringLiteral("CBDepositado"));
    totales->addWidget(CBDepositado);
    totales->addStretch(1);
    // Adds a bold caption and its value label to the row and returns the value label, which
    // calcularTotales fills later. The order of the calls below is the order on screen, with the
    // stretch before them pushing everything to the right.
    auto total = [&](const QString &rotulo, const char *nombre) {
        auto *r = new QLabel(rotulo, AreaCliente());
        QFont f = r->font();
        f.setBold(true);
        r->setFont(f);
        totales->addWidget(r);
        auto *v = new QLabel(QStringLiteral("0,00"), AreaCliente());
        v->setObjectName(QLatin1String(nombre));
        v->setFont(f);
        v->setMinimumWidth(100);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totales->addWidget(v);
        return v;
    };
    LIngresos = total(QStringLiteral("Ingresos:"), "LIngresos");
    LHonorarios = total(QStringLiteral("Honorarios:"), "LHonorarios");
    LExtras = total(QStringLiteral("Extras:"), "LExtras");
    LTotal = total(QStringLiteral("Total a Liquidar:"), "LTotal");
    raiz->addLayout(totales);

    // The window saves through "Asentar Liquidación" and closes through "Cerrar".
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBLiquidacion"));
    ACargarPagosALiquidar =
        NuevaAccion(this, QStringLiteral("Cargar pagos pendiente de liquidación"), "ACargarPagosALiquidar");
    AAsentarLiquidacion = NuevaAccion(this, QStringLiteral("Asentar Liquidación"), "AAsentarLiquidacion");
    AImprimirLiquidacion = NuevaAccion(this, QStringLiteral("Imprimir liquidación"), "AImprimirLiquidacion");
    barra->addActions({ACargarPagosALiquidar, AAsentarLiquidacion, AImprimirLiquidacion});
    // Position 1 places these actions after the first item already in the button row.
    LayoutBotonera()->insertWidget(1, barra);
    MostrarSoloLectura(true);

    connect(ABuscarPropietario, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::ABuscarPropietarioExecute);
    connect(ACargarPagosALiquidar, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::ACargarPagosALiquidarExecute);
    connect(AExcluirPago, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::AExcluirPagoExecute);
    connect(AVerDetallesAlquiler, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::AVerDetallesAlquilerExecute);
    connect(AVerDetallesInmueble, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::AVerDetallesInmuebleExecute);
    connect(AAgregarExtra, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::AAgregarExtraExecute);
    connect(AModificarExtra, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::AModificarExtraExecute);
    connect(AEliminarExtra, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::AEliminarExtraExecute);
    connect(AAsentarLiquidacion, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::AAsentarLiquidacionExecute);
    connect(AImprimirLiquidacion, &QAction::triggered, this, &TFLiquidacionAlqTmpABM::AImprimirLiquidacionExecute);
    // On a stored settlement the double-click does nothing, because the slot returns unless the
    // settlement is new.
    connect(DBGExtras, &QAbstractItemView::doubleClicked, this, &TFLiquidacionAlqTmpABM::AModificarExtraExecute);
    // Both datasets get the same wiring. Added, removed or reloaded rows can change the sums and
    // what is selectable, so both are refreshed; an edited value affects only the sums, and a move
    // to another row only the buttons.
    for (Dataset *q : {&m_dm->qLineas, &m_dm->qExtras}) {
        connect(q, &Dataset::DatosCambiados, this, [this] {
            calcularTotales();
            actualizarBotones();
        });
        connect(q, &Dataset::ValorCambiado, this, [this] { calcularTotales(); });
        connect(q, &Dataset::FilaActualCambiada, this, [this] { actualizarBotones(); });
    }
    // While Inicializar fills the controls, m_cargando stops this from writing the value back.
    // Otherwise the current day, shown when the module has no valid date, would be stored as if
    // the user had typed it.
    connect(DTPFecha, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!m_cargando)
            m_dm->SetFecha(d);
    });
    // Guarded in the same way: only a change made after loading reaches the module.
    connect(CBDepositado, &QCheckBox::toggled, this, [this](bool b) {
        if (!m_cargando)
            m_dm->SetDepositadoEnBanco(b);
    });
}

TFLiquidacionAlqTmpABM::~TFLiquidacionAlqTmpABM() = default;

// Must precede Inicializar, which makes the module read through this connection. The window keeps
// its own copy for the owner search and the contract window.
void TFLiquidacionAlqTmpABM::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_dm->SetConexion(conexion);
}

// Opens the settlement and sets every control for its mode. A failure to open, even of a new
// settlement, leaves nueva false and therefore everything locked.
void TFLiquidacionAlqTmpABM::Inicializar(const QString &modo, int idLiquidacionTmp)
{
    // Stays true while the date and the checkbox are filled, so their change signals do not write
    // into the module.
    m_cargando = true;
    bool encontrada = false;
    try {
        // A letter that is no known mode falls back to Consulta, so a wrong letter cannot open a
        // settlement for editing. An exception leaves encontrada false.
        encontrada = m_dm->Abrir(ModoEdicionDeLetra(modo).value_or(ModoEdicion::Consulta), idLiquidacionTmp);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir la liquidación"), e);
    }
    // Both conditions count: new mode alone is not enough if the module could not prepare the
    // settlement.
    const bool nueva = m_dm->EsNuevo() && encontrada;
    Panel3->setText(nueva ? QStringLiteral("Nueva liquidación de alquileres temporales")
                          : QStringLiteral("Detalle de la liquidación"));
    if (!encontrada && !m_dm->EsNuevo())
        MensajeInformacion(QStringLiteral("No se encontró la liquidación indicada."));
    // The current day is only displayed here when the module has no valid date; the module
    // receives it on saving.
    DTPFecha->setDate(m_dm->Fecha().isValid() ? m_dm->Fecha() : Reloj::Hoy());
    CBDepositado->setChecked(m_dm->DepositadoEnBanco());
    // Notes are read only from a stored row that was found. In the other cases the box is cleared,
    // so nothing stays from an earlier call.
    MObs->setPlainText(encontrada && !nueva ? LeerTexto(m_dm->qLiquidacion.Valor(QStringLiteral("obs"))) : QString());
    m_cargando = false;

    // A stored settlement is locked.
    MostrarAccion(AAsentarLiquidacion, nueva);
    MostrarAccion(ACargarPagosALiquidar, nueva);
    // Printing needs a stored settlement, whose number goes into the title of the preview.
    MostrarAccion(AImprimirLiquidacion, !nueva && encontrada);
    ABuscarPropietario->setEnabled(nueva);
    BBuscarPropietario->setEnabled(nueva);
    DTPFecha->setEnabled(nueva);
    // Read-only instead of disabled, so long stored notes can still be scrolled and copied.
    MObs->setReadOnly(!nueva);
    CBDepositado->setEnabled(nueva);
    for (QAction *a : {AAgregarExtra, AModificarExtra, AEliminarExtra})
        MostrarAccion(a, nueva);
    AExcluirPago->setVisible(nueva);
    // Without the right to add rentals the action stays visible but disabled, and the save slot
    // checks that state again.
    AAsentarLiquidacion->setEnabled(nueva && Derechos::PuedeAgregar(ModulosSistema.Alquileres));
    // These three read the module, so they run after it has been opened and the mode is settled.
    mostrarPropietario();
    calcularTotales();
    actualizarBotones();
}

// Used both on opening and after the owner search. The name is cut to 40 characters for the label
// only; the print takes the full name from the module.
void TFLiquidacionAlqTmpABM::mostrarPropietario()
{
    if (!m_dm->HayPropietario()) {
        LNombre->setText(LineaDePuntos(55));
        LDireccion->setText(LineaDePuntos(55));
        return;
    }
    LNombre->setText(AbreviarTexto(m_dm->Propietario.Nombre, 40));
    LDireccion->setText(m_dm->Propietario.Direccion);
}

// The module does the sums and this method only formats them. It also chooses between the grid and
// the empty message, so it has to run after any change in the lines, even one that leaves the
// totals equal.
void TFLiquidacionAlqTmpABM::calcularTotales()
{
    const TDMLiquidacionAlqTmp::Totales t = m_dm->CalcularTotales();
    LIngresos->setText(FormatearDinero(t.ingresos));
    LHonorarios->setText(FormatearDinero(t.honorarios));
    LExtras->setText(FormatearDinero(t.extras));
    // The print takes its totals from the text of these four labels, so a change of format here
    // shows on paper too.
    LTotal->setText(FormatearDinero(t.total));
    // The grid shows only when there are lines.
    qobject_cast<QStackedLayout *>(TSPagos->layout())->setCurrentWidget(m_dm->qLineas.Vacio() ? static_cast<QWidget *>(LSinPagos) : DBGPagos);
}

// Looking at the contract or property needs only a current line, so it also works on a stored
// settlement. Excluding a line and changing or deleting an extra need a new settlement as well.
// Visibility is decided in Inicializar; this method only enables and disables.
void TFLiquidacionAlqTmpABM::actualizarBotones()
{
    const bool nueva = m_dm->EsNuevo();
    const bool hayLinea = m_dm->HayLineaActual();
    AExcluirPago->setEnabled(nueva && hayLinea);
    AVerDetallesAlquiler->setEnabled(hayLinea);
    AVerDetallesInmueble->setEnabled(hayLinea);
    AModificarExtra->setEnabled(nueva && m_dm->HayExtraActual());
    AEliminarExtra->setEnabled(nueva && m_dm->HayExtraActual());
}

// ------------------------------------------------------------------ owner

void TFLiquidacionAlqTmpABM::ABuscarPropietarioExecute()
{
    if (!m_dm->EsNuevo() || !ABuscarPropietario->isEnabled())
        return;
    // The search is limited to persons of the owner type. Closing it without a choice, or with an
    // id of 0 or less, keeps the current owner and the loaded lines.
    const std::optional<TPersona> propietario =
        ElegirPersona(this, QStringLiteral("Buscar Propietario"), m_conexion, TiposPersona.Propietario);
    if (!propietario || propietario->idPersona <= 0)
        return;
    // Another owner: the lines loaded for the previous one go.
    if (m_dm->HayPropietario() && m_dm->Propietario.idPersona != propietario->idPersona)
        m_dm->qLineas.CancelarActualizaciones();
    // Comes after the old lines are dropped, as the test above compares the new choice with the
    // owner still held by the module. Choosing the same person again skips that drop.
    m_dm->SetPropietario(*propietario);
    mostrarPropietario();
}

// ------------------------------------------------------------------ lines

void TFLiquidacionAlqTmpABM::ACargarPagosALiquidarExecute()
{
    if (!m_dm->EsNuevo())
        return;
    // The pending payments are looked up for the module's owner, so there is nothing to search by
    // until one is chosen.
    if (!m_dm->HayPropietario()) {
        MensajeInformacion(QStringLiteral("Debe indicar el propietario a liquidar"));
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma cargar los pagos pendientes para el propietario seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    int cantidad = 0;
    // A failure returns at once, so that it is not followed by the message for no pending
    // payments, which is meant for a search that worked and found 0.
    try {
        cantidad = m_dm->CargarPagosPendientes();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("cargar los pagos pendientes"), e);
        return;
    }
    if (cantidad == 0)
        MensajeInformacion(QStringLiteral("No se registrar pagos pendientes de liquidación"));
    // Done here explicitly, so labels, grid and buttons are right even if the load changed no row
    // and the datasets sent no signal.
    calcularTotales();
    actualizarBotones();
}

void TFLiquidacionAlqTmpABM::AExcluirPagoExecute()
{
    if (!m_dm->EsNuevo() || !m_dm->HayLineaActual())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma EXCLUIR el pago de la liquidación ?")) != ServicioMensajes::Si)
        return;
    // There is no recalculation here: totals and buttons follow from the qLineas signals connected
    // in the constructor.
    m_dm->ExcluirLinea();
}

void TFLiquidacionAlqTmpABM::AVerDetallesAlquilerExecute()
{
    if (!m_dm->HayLineaActual())
        return;
    // The contract opens in detail mode, so nothing is reread when it closes. As in this window,
    // the connection has to be set before Inicializar.
    TFAlquilerTemporalABM detalle(this);
    detalle.SetConexion(m_conexion);
    detalle.Inicializar(QStringLiteral("D"), LeerEntero(m_dm->qLineas.Valor(QStringLiteral("idAlquilerTmp")), 0));
    Modal::Ejecutar(detalle);
}

void TFLiquidacionAlqTmpABM::AVerDetallesInmuebleExecute()
{
    if (!m_dm->HayLineaActual())
        return;
    // The property window is created through its registered name, which spares this code from
    // knowing its class. The unique_ptr deletes it on each way out, including the early return
    // below.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
    // The cast gives null both when no window was created and when the one created cannot be
    // initialised through IVentanaEdicion; in either case nothing opens.
    auto *editor = dynamic_cast<IVentanaEdicion *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("D"), LeerEntero(m_dm->qLineas.Valor(QStringLiteral("idInmueble")), 0));
    Modal::Ejecutar(*ventana);
}

// ------------------------------------------------------------------ extras

void TFLiquidacionAlqTmpABM::AAgregarExtraExecute()
{
    if (!m_dm->EsNuevo())
        return;
    TFPagoAlquilerTmpABM dialogo(this);
    // The dialog for payments is reused for extras. It is initialised as a new payment first and
    // then switched to a simple concept, of which only the description and the amount are read.
    dialogo.Inicializar(TFPagoAlquilerTmpABM::Linea::PagoNuevo);
    dialogo.ModoConceptoSimple(QStringLiteral("Concepto extra"));
    // The dialog does not touch qExtras; only an accepted one adds a row, through the module.
    if (Modal::Ejecutar(dialogo) == QDialog::Accepted)
        m_dm->AgregarExtra(dialogo.Descripcion(), dialogo.Monto());
}

void TFLiquidacionAlqTmpABM::AModificarExtraExecute()
{
    if (!m_dm->EsNuevo() || !m_dm->HayExtraActual())
        return;
    TFPagoAlquilerTmpABM dialogo(this);
    // qExtras is passed so the dialog can start from the current row. It is modal, so that row is
    // still the current one when ModificarExtra writes the accepted values.
    dialogo.Inicializar(TFPagoAlquilerTmpABM::Linea::Extra, &m_dm->qExtras);
    dialogo.ModoConceptoSimple(QStringLiteral("Modificación del concepto extra"));
    if (Modal::Ejecutar(dialogo) == QDialog::Accepted)
        m_dm->ModificarExtra(dialogo.Descripcion(), dialogo.Monto());
}

void TFLiquidacionAlqTmpABM::AEliminarExtraExecute()
{
    if (!m_dm->EsNuevo() || !m_dm->HayExtraActual())
        return;
    // As with excluded payments, the new totals come from the dataset's signals and not from this
    // method.
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR el concepto extra ?")) == ServicioMensajes::Si)
        m_dm->BorrarExtra();
}

// ------------------------------------------------------------------ save and print

void TFLiquidacionAlqTmpABM::AAsentarLiquidacionExecute()
{
    // The enabled state carries the right to add, so testing it here also covers a direct call to
    // the slot.
    if (!m_dm->EsNuevo() || !AAsentarLiquidacion->isEnabled())
        return;
    // The fields are copied again before validating. The notes have no signal that passes them on,
    // and a date put in by Inicializar was held back by m_cargando: if the user never touched it,
    // the module gets the displayed day only here.
    m_dm->SetFecha(DTPFecha->date());
    m_dm->SetDepositadoEnBanco(CBDepositado->isChecked());
    m_dm->SetObs(MObs->toPlainText());
    // A true result means a validation problem was shown; the window stays open with everything as
    // entered.
    if (MostrarValidacion(m_dm->Validar()))
        return;
    // The content for the key is taken after the setters above, so it reflects exactly what will
    // be saved. m_grabacion outlives the call, which lets a repeated attempt be recognised as
    // already registered instead of being saved twice. On false the window stays open for another
    // try.
    if (!GrabarConClave(m_grabacion, m_dm->ContenidoParaLaClave(), [this](GrabacionUnica &g) { m_dm->Grabar(g); },
                        {.queNoSeHizo = QStringLiteral("la liquidación no se registró"),
                         .yaRegistrado = QStringLiteral("La liquidación ya había quedado registrada")}))
        return;
    accept();
}

void TFLiquidacionAlqTmpABM::AImprimirLiquidacionExecute()
{
    // Prints from the same datasets the grids show, so paper and screen agree. Heading, extras and
    // totals must be set before the preview is opened.
    TFImpresionLiquidacionAlqTmpGenerica impresion(m_dm->qLineas, m_dm->qExtras);
    impresion.SetEncabezado(FormatearFecha(m_dm->Fecha()), m_dm->Propietario.Nombre);
    // The extras section is left out when the settlement has none.
    impresion.MostrarExtras(!m_dm->qExtras.Vacio());
    impresion.SetTotales(LIngresos->text(), LHonorarios->text(), LExtras->text(), LTotal->text(),
                         m_dm->DepositadoEnBanco());
    impresion.Previsualizar(QStringLiteral("Liquidación temporal %1").arg(m_dm->IdLiquidacion()), this);
}
