/*
 * Follows the payments of one sale: a main window lists the instalments with their totals and acts
 * on the selected one, and a second window handles that instalment's payments on account. Both
 * work through one TFDMSeguimientoDePagosVenta, owned by the main window and lent to the other by
 * pointer. An instalment action checks the row, writes under a GrabacionUnica key through
 * GrabarConClave and then calls refrescar, which reopens the list and updates totals and actions.
 * Vouchers are built from the current row, so those offered after a write come after that refresh.
 */
#include "cash_sales/windows/SeguimientoDePagosVenta.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/windows/AjustesPrecioVenta.h"
#include "cash_sales/windows/FormaDePagoVentaABM.h"
#include "cash_sales/windows/VentaABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/kit/MensajesShell.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- receipts

QString DestinatarioComprador(const TPersona &comprador)
{
    // Blank numbers are left out along with their label. A buyer with a phone 111 and a mobile 222
    // gives "Nombre - Tel: 111 - Cel: 222"; with only the mobile it gives "Nombre - Cel: 222".
    QString texto = comprador.Nombre;
    if (!comprador.Telefonos.trimmed().isEmpty())
        texto += QStringLiteral(" - Tel: ") + comprador.Telefonos;
    if (!comprador.celular.trimmed().isEmpty())
        texto += QStringLiteral(" - Cel: ") + comprador.celular;
    return texto;
}

void MostrarReciboVenta(QWidget *padre, const ReciboVenta &r)
{
    // Common exit for the buyer's, the owner's and the on-account vouchers. The optional parts of
    // ReciboVenta are passed on only when filled, so otherwise the generic print keeps its own
    // title, number and editing state.
    TFImpresionGenerica impresion(padre);
    impresion.SetDestinatario(r.destinatario, r.domicilio, r.localidad);
    impresion.SetDatos(r.concepto, r.monto, r.fecha);
    // The amount already includes the fee, so the detail splits it instead of adding to it: 1000
    // with a fee of 150 prints 150 and 850. A fee of zero or less prints no detail.
    if (r.honorarios > Importe()) {
        impresion.SetVerDetalle(true);
        impresion.SetDetalle1(QStringLiteral("Gasto Administrativo: ") + FormatearImporte(r.honorarios, 2));
        impresion.SetDetalle2(QStringLiteral("Monto Cuota: ") + FormatearImporte(r.monto - r.honorarios, 2));
    }
    impresion.SetNombreArchivo(QStringLiteral("ReciboVenta_") + r.nombreArchivo);
    impresion.SetMoneda(r.idMoneda);
    if (r.habilitarFechaYMonto) {
        impresion.HabilitarFecha(true);
        impresion.HabilitarMonto(true);
    }
    if (!r.titulo.isEmpty())
        impresion.SetTituloComprobante(r.titulo);
    if (!r.nroRecibo.isEmpty())
        impresion.SetNroRecibo(r.nroRecibo);
    Modal::Ejecutar(impresion);
}

namespace {

// Makes the bold label used for values in both windows, next to the plain labels of their
// captions.
QLabel *etiquetaDato(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QString conMoneda(const Importe &importe, const QString &moneda)
{
    return FormatearImporte(importe, 2) + QLatin1Char(' ') + moneda;
}

// The row of the instalment list: its balance is settled.
bool saldada(const Dataset &q, int fila)
{
    // Only an exact zero counts as settled, so a negative balance is not marked as such.
    return LeerImporte(q.Valor(fila, QStringLiteral("saldo"))).EsCero();
}

}

// ========================================================== follow-up window

TFSeguimientoDePagosVenta::TFSeguimientoDePagosVenta(QWidget *parent)
    : TFDialogoBaseMDI(parent), m_dm(std::make_unique<TFDMSeguimientoDePagosVenta>(ContextoDeTrabajo::Actual()))
{
    // The data module is already built in the initialiser list, which lets the grid, the painter
    // and the signals below refer to its datasets. No sale is loaded until Inicializar.
    setObjectName(QStringLiteral("FSeguimientoDePagosVenta"));
    setWindowTitle(QStringLiteral("SEGUIMIENTO DE PAGOS"));
    Panel3->setText(QStringLiteral("SEGUIMIENTO DE PAGOS"));
    // Wide enough for every column of the instalments, their longest
    // amounts and both receipt numbers, on a 1366 pixels wide screen; on a
    // narrower one it takes the screen's width and the grid scrolls sideways.
    resize(1260, 600);

    // The texts go through fromUtf8 because some carry accents. Each action is also added to the
    // window itself, not just to the menus and bars that show it.
    const auto accion = [this](const char *texto, const char *nombre) {
        QAction *a = NuevaAccion(this, QString::fromUtf8(texto), nombre);
        addAction(a);
        return a;
    };
    AAsentarPago = accion("Asentar Pago", "AAsentarPago");
    AModificarPago = accion("Modificar Pago", "AModificarPago");
    APagosACuenta = accion("Pagos a cuenta ", "APagosACuenta");
    AEliminarPagosCuota = accion("Eliminar los pagos relacionados a la cuota", "AEliminarPagosCuota");
    AImprimir = accion("Imprimir recibo de pago", "AImprimir");
    ALiquidarAlProp = accion("Liquidar al propietario", "ALiquidarAlProp");
    ABorrarLiquidacion = accion("Eliminar liquidación al propietario", "ABorrarLiquidacion");
    AVerDetallesVenta = accion("Ver detalles de la venta", "AVerDetallesVenta");
    AModificarVentas = accion("Modificar datos de la venta", "AModificarVentas");
    AHistoricoAjustes = accion("Historial de ajustes de precios", "AHistoricoAjustes");

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 0, 8, 8);
    MenuPrincipal = new QMenuBar(AreaCliente());
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    QMenu *opciones = MenuPrincipal->addMenu(QStringLiteral("Opciones de la venta"));
    opciones->setObjectName(QStringLiteral("MIOpcionesVenta"));
    for (QAction *a : {AVerDetallesVenta, AModificarVentas, AHistoricoAjustes})
        opciones->addAction(a);
    opciones->addSeparator();
    // The same two action objects appear in the popup of the grid, so hiding or disabling one
    // takes effect in both menus.
    for (QAction *a : {ALiquidarAlProp, ABorrarLiquidacion})
        opciones->addAction(a);
    raiz->addWidget(MenuPrincipal);

    auto *cabecera = new QGroupBox(QStringLiteral("Inmueble Vendido"), AreaCliente());
    cabecera->setObjectName(QStringLiteral("GBVenta"));
    auto *g = new QGridLayout(cabecera);
    g->addWidget(new QLabel(QStringLiteral("Fecha Venta:"), cabecera), 0, 0);
    LFechaVenta = etiquetaDato(cabecera, "LFechaVenta");
    g->addWidget(LFechaVenta, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Inmueble:"), cabecera), 1, 0);
    LInmueble = new TTarvoLabelButton(cabecera);
    LInmueble->setObjectName(QStringLiteral("LInmueble"));
    LInmueble->setToolTip(QStringLiteral("Ver los datos del inmueble"));
    g->addWidget(LInmueble, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Comprador:"), cabecera), 2, 0);
    LComprador = new TTarvoLabelButton(cabecera);
    LComprador->setObjectName(QStringLiteral("LComprador"));
    LComprador->setToolTip(QStringLiteral("Ver los datos del comprador"));
    g->addWidget(LComprador, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Monto original:"), cabecera), 0, 2);
    LMontoOriginal = etiquetaDato(cabecera, "LMontoOriginal");
    g->addWidget(LMontoOriginal, 0, 3);
    LTituloSenia = new QLabel(QStringLiteral("Seña:"), cabecera);
    LTituloSenia->setObjectName(QStringLiteral("LTituloSenia"));
    g->addWidget(LTituloSenia, 0, 4);
    LSenia = etiquetaDato(cabecera, "LSenia");
    g->addWidget(LSenia, 0, 5);
    LEstado = etiquetaDato(cabecera, "LEstado");
    g->addWidget(LEstado, 1, 4, 1, 2);
    g->setColumnStretch(3, 1);
    raiz->addWidget(cabecera);

    auto *titulo = new QLabel(QStringLiteral("PAGOS REGISTRADOS"), AreaCliente());
    QFont ft = titulo->font();
    ft.setBold(true);
    titulo->setFont(ft);
    raiz->addWidget(titulo);
    DBSGPagos = new TDBSortGrid(AreaCliente());
    DBSGPagos->setObjectName(QStringLiteral("DBSGPagos"));
    DBSGPagos->SetDataset(m_dm->qFormasDePago);
    DBSGPagos->Modelo()->DefinirColumnas(
        {Columna("flag", " ", FormatoColumna::Texto, 30), Columna("DisplayFechaPago", "Fecha Pago", FormatoColumna::Texto, 90),
         Columna("descripcion", "Descripción", FormatoColumna::Texto, 200),
         Columna("fechaVto", "Fecha Vto.", FormatoColumna::Fecha, 90),
         Columna("monto", "Monto", FormatoColumna::Importe, 100),
         Columna("TotalPagado", "Pagado", FormatoColumna::Importe, 100),
         Columna("saldo", "Saldo", FormatoColumna::Importe, 100), Columna("Moneda", "Moneda", FormatoColumna::Texto, 90),
         Columna("liquidado", "Liquidado al propietario", FormatoColumna::Bandera, 90),
         Columna("nroRecibo", "Nro recibo comprador", FormatoColumna::Texto, 120),
         Columna("nroReciboProp", "Nro recibo prop.", FormatoColumna::Texto, 120)});
    DBSGPagos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBSGPagos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBSGPagos->setToolTip(
        QStringLiteral("Presionando el Botón Derecho del mouse usted contará con diversas opciones."));
    const QIcon saldadaIcono = style()->standardIcon(QStyle::SP_DialogApplyButton);
    // Settled instalments are green, overdue ones red and the rest black. One due yesterday is
    // green with a balance of 0 and red with 100; one due today is still black. A missing due date
    // is read as today, so it does not turn red. The date is asked for on each call, so a window
    // left open overnight follows the day.
    DBSGPagos->SetPintorCelda([this, saldadaIcono](const QModelIndex &indice, EstiloCelda &estilo) {
        const Dataset &q = *m_dm->qFormasDePago;
        const int fila = indice.row();
        const QDate hoy = Reloj::Hoy();
        const QDate vto = LeerFecha(q.Valor(fila, QStringLiteral("fechaVto")), hoy);
        if (saldada(q, fila))
            estilo.texto = QColor(0, 128, 0);
        else if (vto < hoy)
            estilo.texto = QColor(Qt::red);
        else
            estilo.texto = QColor(Qt::black);
        // The icon column is recognised by its field name, not by its position, so it still works
        // if the columns are reordered.
        if (saldada(q, fila) && DBSGPagos->Modelo()->CampoDeColumna(indice.column()) == QLatin1String("flag"))
            estilo.icono = saldadaIcono;
    });
    raiz->addWidget(DBSGPagos, 1);

    auto *pie = new QHBoxLayout;
    // Takes the label pointer by reference, so the member itself (LTotal, LPagado or LSaldo)
    // receives the new label.
    const auto total = [&](const char *rotulo, QLabel *&l, const char *nombre) {
        pie->addWidget(new QLabel(QString::fromUtf8(rotulo), AreaCliente()));
        l = etiquetaDato(AreaCliente(), nombre);
        pie->addWidget(l);
        pie->addSpacing(24);
    };
    pie->addStretch(1);
    total("Total:", LTotal, "LTotal");
    total("Pagado:", LPagado, "LPagado");
    total("Saldo:", LSaldo, "LSaldo");
    raiz->addLayout(pie);

    // The two buttons of the design, then closing only.
    TBBotones->hide();
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBPagos"));
    barra->addAction(AAsentarPago);
    barra->addAction(AModificarPago);
    barra->addSeparator();
    barra->addAction(ACerrrar);
    LayoutBotonera()->addWidget(barra);

    PMPagos = new QMenu(this);
    PMPagos->setObjectName(QStringLiteral("PMPagos"));
    for (QAction *a : {AAsentarPago, APagosACuenta, AImprimir})
        PMPagos->addAction(a);
    PMPagos->addSeparator();
    PMPagos->addAction(AModificarPago);
    PMPagos->addAction(AEliminarPagosCuota);
    PMPagos->addSeparator();
    PMPagos->addAction(ALiquidarAlProp);
    PMPagos->addAction(ABorrarLiquidacion);
    DBSGPagos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBSGPagos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        ActualizarAcciones();
        // In the menu "Asentar Pago" is offered only for an unpaid
        // instalment; the button stays and answers a paid one with its message.
        const Dataset &q = *m_dm->qFormasDePago;
        // The popup and the button share one action, so its state is saved, narrowed while the
        // menu is open and put back when exec returns. Without the last step the button would stay
        // disabled on a paid instalment.
        const bool boton = AAsentarPago->isEnabled();
        AAsentarPago->setEnabled(boton && LeerFecha(q.Valor("fechaPago")).isNull());
        PMPagos->exec(DBSGPagos->viewport()->mapToGlobal(p));
        AAsentarPago->setEnabled(boton);
    });
    // The actions depend on the current row, so they are worked out again each time another one is
    // selected.
    connect(m_dm->qFormasDePago, &Dataset::FilaActualCambiada, this, [this] { ActualizarAcciones(); });

    // The member pointer is captured by value because the inner lambda outlives this call. Every
    // handler connected here runs inside EjecutarMostrandoErrores, so an exception such as the one
    // thrown in AHistoricoAjustesExecute does not leave the slot.
    const auto conectar = [this](QAction *a, void (TFSeguimientoDePagosVenta::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { EjecutarMostrandoErrores([&] { (this->*handler)(); }); });
    };
    conectar(AAsentarPago, &TFSeguimientoDePagosVenta::AAsentarPagoExecute);
    conectar(AModificarPago, &TFSeguimientoDePagosVenta::AModificarPagoExecute);
    conectar(APagosACuenta, &TFSeguimientoDePagosVenta::APagosACuentaExecute);
    conectar(AEliminarPagosCuota, &TFSeguimientoDePagosVenta::AEliminarPagosCuotaExecute);
    conectar(AImprimir, &TFSeguimientoDePagosVenta::AImprimirExecute);
    conectar(ALiquidarAlProp, &TFSeguimientoDePagosVenta::ALiquidarAlPropExecute);
    conectar(ABorrarLiquidacion, &TFSeguimientoDePagosVenta::ABorrarLiquidacionExecute);
    conectar(AVerDetallesVenta, &TFSeguimientoDePagosVenta::AVerDetallesVentaExecute);
    conectar(AModificarVentas, &TFSeguimientoDePagosVenta::AModificarVentasExecute);
    conectar(AHistoricoAjustes, &TFSeguimientoDePagosVenta::AHistoricoAjustesExecute);

    connect(LInmueble, &TTarvoLabelButton::Click, this, [this] {
        EjecutarMostrandoErrores([this] {
            std::unique_ptr<QDialog> v(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
            // The window comes from the registry as a plain dialog, and the cast finds its editing
            // interface. If there is no window, or it lacks that interface, the click has no
            // effect. The unique_ptr deletes the window once it has closed.
            if (auto *e = dynamic_cast<IVentanaEdicion *>(v.get())) {
                e->Inicializar(QStringLiteral("D"), LeerEntero(m_dm->qVenta->Valor("idInmueble"), 0));
                Modal::Ejecutar(*v);
            }
        });
    });
    connect(LComprador, &TTarvoLabelButton::Click, this, [this] {
        EjecutarMostrandoErrores([this] {
            std::unique_ptr<QDialog> v(CrearDialogoRegistrado(Ventanas::TFPersonaABM, this));
            if (auto *e = dynamic_cast<IVentanaEdicion *>(v.get())) {
                // The id is that of the buyer loaded by MostrarVenta, so the link needs a sale to
                // be loaded.
                e->Inicializar(QStringLiteral("D"), m_comprador.idPersona);
                Modal::Ejecutar(*v);
            }
        });
    });
}

TFSeguimientoDePagosVenta::~TFSeguimientoDePagosVenta() = default;

// One company setting governs three things here: the settlement and receipt number columns, the
// actions that settle with the owner, and the number printed on the vouchers.
bool TFSeguimientoDePagosVenta::numerar() const
{
    return m_dm->Contexto().parametros.generarNroReciboVentas;
}

void TFSeguimientoDePagosVenta::Inicializar(int idVenta)
{
    // The module has to load the sale before anything is shown, since the labels, the totals and
    // the numbering setting are all read from it. It is called again after the sale has been
    // edited, so each step must replace what was there.
    m_dm->Inicializar(idVenta);
    MostrarVenta();
    MostrarTotales();
    const bool conNumeros = numerar();
    for (const char *campo : {"liquidado", "nroRecibo", "nroReciboProp"})
        DBSGPagos->Modelo()->SetVisible(QLatin1String(campo), conNumeros);
    AplicarPermisos();
}

void TFSeguimientoDePagosVenta::MostrarVenta()
{
    const Dataset &v = *m_dm->qVenta;
    // A new object replaces the former buyer, so no field of an earlier one remains. It is kept as
    // a member for the vouchers and for the payments on account window.
    m_comprador = TPersona(&m_dm->Con(), EmpresaDeTrabajo());
    m_comprador.Cargar(LeerEntero(v.Valor("idComprador"), 0));
    LFechaVenta->setText(LeerFecha(v.Valor("Fecha")).toString(QStringLiteral("dd/MM/yyyy")));
    LInmueble->setText(LeerTexto(v.Valor("descripcionInternaInmueble")));
    LComprador->setText(LeerTexto(v.Valor("Comprador")));
    LMontoOriginal->setText(conMoneda(LeerImporte(v.Valor("Monto")), LeerTexto(v.Valor("MonedaVenta"))));
    // A sale that came from a reservation stores its deposit, 0 included; one
    // made without a reservation stores none.
    const bool conSenia = !v.Valor("seniaReserva").isNull();
    LTituloSenia->setVisible(conSenia);
    LSenia->setVisible(conSenia);
    LSenia->setText(conMoneda(LeerImporte(v.Valor("seniaReserva")), LeerTexto(v.Valor("MonedaSenia"))));
    LEstado->setText(LeerTexto(v.Valor("estado")));
}

void TFSeguimientoDePagosVenta::MostrarTotales()
{
    const QString moneda = LeerTexto(m_dm->qVenta->Valor("MonedaVenta"));
    // The three amounts come from the data module, and all of them carry the currency of the sale,
    // whatever currency an instalment has.
    LTotal->setText(conMoneda(m_dm->TotalVenta(), moneda));
    LPagado->setText(conMoneda(m_dm->TotalPagado(), moneda));
    LSaldo->setText(conMoneda(m_dm->TotalSaldo(), moneda));
}

void TFSeguimientoDePagosVenta::ActualizarAcciones()
{
    const Dataset &q = *m_dm->qFormasDePago;
    // A row counts only if the list has instalments and one of them is current; the other two
    // flags build on it, so with no row all three are false.
    const bool hay = m_dm->HayFormasDePago() && q.FilaActual() >= 0;
    const bool pagada = hay && !LeerFecha(q.Valor("fechaPago")).isNull();
    const bool liquidada = hay && LeerBooleano(q.Valor("liquidado"), false);
    // Stays enabled for a paid instalment on purpose: AAsentarPagoExecute answers with a message
    // that points to "Pagos a cuenta".
    AAsentarPago->setEnabled(hay);
    AImprimir->setEnabled(pagada);
    APagosACuenta->setEnabled(pagada);
    AEliminarPagosCuota->setEnabled(hay);
    // At most one of the pair is visible: settle while the instalment is not settled, undo once it
    // is. Without receipt numbering or without a row both are hidden.
    ALiquidarAlProp->setVisible(numerar() && hay && !liquidada);
    ABorrarLiquidacion->setVisible(numerar() && hay && liquidada);
    // Goes last so that the rights have the final word. In the other order, a row with payments
    // would enable what a read-only session has to leave disabled.
    AplicarPermisos();
}

void TFSeguimientoDePagosVenta::AplicarPermisos()
{
    const ContextoDeTrabajo &ctx = m_dm->Contexto();
    const int ventas = ModulosSistema.Ventas;
    using Derechos::Accion;
    // The write checks take the read-only state along with the right. The price history asks only
    // for the right, so it can still be consulted in a read-only session, where
    // AHistoricoAjustesExecute blocks new adjustments.
    const bool modificar = Derechos::PuedeEscribir(ctx.usuario, ctx.soloLectura, ventas, Accion::Modificacion);
    const bool eliminar = Derechos::PuedeEscribir(ctx.usuario, ctx.soloLectura, ventas, Accion::Baja);
    const bool escribir = !ctx.soloLectura;
    const bool hay = m_dm->HayFormasDePago();
    AModificarPago->setEnabled(modificar && hay);
    AHistoricoAjustes->setEnabled(Derechos::Permite(ctx.usuario, ventas, Accion::Modificacion));
    AModificarVentas->setEnabled(modificar);
    if (!eliminar) {
        AEliminarPagosCuota->setEnabled(false);
        ABorrarLiquidacion->setEnabled(false);
    } else {
        AEliminarPagosCuota->setEnabled(hay);
        ABorrarLiquidacion->setEnabled(true);
    }
    // A read-only session loses both payment actions. The other branch restores only
    // ALiquidarAlProp, because AAsentarPago follows the current row and is set in
    // ActualizarAcciones.
    if (!escribir) {
        AAsentarPago->setEnabled(false);
        ALiquidarAlProp->setEnabled(false);
    } else {
        ALiquidarAlProp->setEnabled(true);
    }
}

void TFSeguimientoDePagosVenta::refrescar()
{
    Dataset &q = *m_dm->qFormasDePago;
    // Reopening the query loses the selected row, so its key is noted first and looked up again
    // afterwards. If nothing was selected the search is skipped. The vouchers printed after a save
    // rely on this, as they read the current row.
    const QVariant id = q.FilaActual() >= 0 ? q.Valor("idFormaDePago") : QVariant();
    m_dm->AbrirFormasDePago();
    if (!id.isNull())
        q.Localizar("idFormaDePago", id);
    MostrarTotales();
    ActualizarAcciones();
}

void TFSeguimientoDePagosVenta::AAsentarPagoExecute()
{
    if (!m_dm->HayFormasDePago())
        return;
    // Works on a copy of the instalment, so its key and due date stay fixed while the dialog is
    // open. Only the first payment is registered here; once there is one, the user is sent to the
    // other window.
    const CuotasVenta::Cuota cuota = m_dm->CuotaActual();
    if (cuota.TienePagos()) {
        MensajeInformacion(QStringLiteral("Ya se ha asentado el pago inicial, para cancelar saldos haga clic derecho "
                                          "e ingrese a \"Pagos a cuenta\"."));
        return;
    }
    TFFormaDePagoVentaABM dialogo(this);
    dialogo.Inicializar(QLatin1Char('M'), cuota);
    dialogo.ModoAsentarPago();
    // The dialog's key, once it tried a save.
    const GrabacionUnica *grabacion = nullptr;
    dialogo.SetGrabar([&](const CuotasVenta::Cuota &valores, GrabacionUnica &clave) {
        // Points at the key held by the dialog. It can still be used after the dialog closes
        // because the dialog object lives until the end of this method. Null means that no save
        // was tried.
        grabacion = &clave;
        CuotasVenta::Cuota pago = valores;
        pago.fechaVto = cuota.fechaVto; // the stored due date (none when it had none)
        // The instalment saved is the current one, named by its key.
        return GrabarConClave(
            clave,
            {.queNoSeHizo = QStringLiteral("el pago no se registró"),
             .yaRegistrado = QStringLiteral("El pago ya había quedado registrado")},
            [&](int, const CuotasVenta::Cuota &p, GrabacionUnica &g) { m_dm->GrabarPagoCuota(p, g); },
            cuota.idFormaDePago, pago);
    });
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted) {
        // A save that failed may have left the list behind.
        if (grabacion)
            refrescar();
        return;
    }
    // Has to come before the question: the voucher takes the amount paid, the date and the receipt
    // number from the row as just reloaded.
    refrescar();
    // A payment found done is the one written then (its receipt number as
    // stored), one whose change went over it is that payment changed: its
    // voucher is offered as what it is, never as a payment generated now.
    if (grabacion
        && MensajeConfirmacion(PreguntaDeImpresion(
               *grabacion,
               {.documento = QStringLiteral("el comprobante"),
                .registro = QStringLiteral("pago"),
                .nuevo = QStringLiteral("Se generó correctamente el pago, desea imprimir un comprobante?")}))
               == ServicioMensajes::Si)
        imprimirReciboComprador();
}

void TFSeguimientoDePagosVenta::imprimirReciboComprador()
{
    const Dataset &q = *m_dm->qFormasDePago;
    // Describes the payment held in the current row: its own amount, payment date and fee. The
    // date and the amount are not opened for editing, unlike in the owner's voucher. The receipt
    // number is filled only when the company numbers its receipts.
    ReciboVenta r;
    r.destinatario = DestinatarioComprador(m_comprador);
    r.domicilio = m_comprador.Direccion;
    r.localidad = NombreLocalidad(m_comprador.idLocalidad, &m_dm->Con());
    r.concepto = QStringLiteral("Venta: ") + LeerTexto(m_dm->qVenta->Valor("descripcionInternaInmueble"))
                 + QStringLiteral(" - ") + LeerTexto(q.Valor("descripcion"));
    r.monto = LeerImporte(q.Valor("pagado"));
    r.fecha = LeerFecha(q.Valor("fechaPago"));
    r.honorarios = LeerImporte(q.Valor("honorariosInmo"));
    r.nombreArchivo = m_comprador.Nombre;
    r.idMoneda = LeerEntero(q.Valor("idMoneda"), 0);
    if (numerar())
        r.nroRecibo = LeerTexto(q.Valor("nroRecibo"));
    MostrarReciboVenta(this, r);
}

void TFSeguimientoDePagosVenta::AImprimirExecute()
{
    // Tests the payment date again although the action is disabled without one, because a voucher
    // with no payment would have neither date nor amount to show.
    if (!m_dm->HayFormasDePago() || LeerFecha(m_dm->qFormasDePago->Valor("fechaPago")).isNull())
        return;
    imprimirReciboComprador();
}

void TFSeguimientoDePagosVenta::AModificarPagoExecute()
{
    if (!m_dm->HayFormasDePago())
        return;
    const ContextoDeTrabajo &ctx = m_dm->Contexto();
    // The right is demanded here as well, before the dialog opens, so the method does not depend
    // on how the action happened to be enabled.
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, Derechos::Accion::Modificacion);
    const CuotasVenta::Cuota cuota = m_dm->CuotaActual();
    // An instalment with payments is refused, since changing its figures would no longer agree
    // with what was already paid against it.
    if (cuota.TienePagos()) {
        MensajeInformacion(QStringLiteral("No es posible modificar una cuota con pagos imputados"));
        return;
    }
    TFFormaDePagoVentaABM dialogo(this);
    dialogo.Inicializar(QLatin1Char('M'), cuota);
    // Records that a save was tried. The list is then reloaded even if the user cancels
    // afterwards, since a save that seemed to fail may have reached the database.
    bool intentado = false;
    dialogo.SetGrabar([&](const CuotasVenta::Cuota &valores, GrabacionUnica &grabacion) {
        intentado = true;
        return GrabarConClave(
            grabacion,
            {.queNoSeHizo = QStringLiteral("la cuota no se modificó"),
             .yaRegistrado = QStringLiteral("El cambio de la cuota ya había quedado registrado")},
            [&](int, const CuotasVenta::Cuota &c, GrabacionUnica &g) { m_dm->ModificarFormaDePago(c, g); },
            cuota.idFormaDePago, valores);
    });
    if (Modal::Ejecutar(dialogo) == QDialog::Accepted || intentado)
        refrescar();
}

void TFSeguimientoDePagosVenta::APagosACuentaExecute()
{
    if (!m_dm->HayFormasDePago())
        return;
    const Dataset &q = *m_dm->qFormasDePago;
    const CuotasVenta::Cuota cuota = m_dm->CuotaActual();
    if (!cuota.TienePagos()) {
        MensajeInformacion(QStringLiteral("La cuota no tiene registrado el pago inicial: use \"Asentar Pago\"."));
        return;
    }
    TFPagosACuentaVenta ventana(this);
    // The module has to be set before Inicializar, which opens its dataset through it. The pointer
    // is only lent: the window is local to this method and ends before the module does.
    ventana.SetModulo(m_dm.get());
    ventana.Inicializar(cuota.idFormaDePago, cuota.idMoneda, m_comprador);
    ventana.SetDatosCuota(cuota.moneda, cuota.fechaPago, LeerImporte(q.Valor("saldo")), cuota.pagado, cuota.monto);
    Modal::Ejecutar(ventana);
    // Runs whatever way the window was closed, because payments are written inside it one by one
    // and do not wait for its acceptance.
    refrescar();
}

void TFSeguimientoDePagosVenta::prepararAccion(const QString &accion, int idFormaDePago)
{
    // Three actions share one key, so it is tied to an action and an instalment. Repeating
    // "liquidar/12" keeps the key, and a first try whose answer was lost can be recognised. Moving
    // to "liquidar/13" or "eliminar pagos/12" drops it, so the new operation is not mistaken for
    // the earlier one.
    const QString cual = accion + QLatin1Char('/') + QString::number(idFormaDePago);
    if (cual == m_accionAtada)
        return;
    m_grabacionAccion.Olvidar();
    m_accionAtada = cual;
}

void TFSeguimientoDePagosVenta::AEliminarPagosCuotaExecute()
{
    if (!m_dm->HayFormasDePago())
        return;
    const ContextoDeTrabajo &ctx = m_dm->Contexto();
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, Derechos::Accion::Baja);
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR los pagos relacionados a la cuota "
                                           "seleccionada ?"))
        != ServicioMensajes::Si)
        return;
    const int idFormaDePago = m_dm->CuotaActual().idFormaDePago;
    prepararAccion(QStringLiteral("eliminar pagos"), idFormaDePago);
    // The result is not looked at, because the list is reloaded in either case and shows what was
    // really stored.
    GrabarConClave(
        m_grabacionAccion,
        {.queNoSeHizo = QStringLiteral("los pagos de la cuota no se eliminaron"),
         .yaRegistrado = QStringLiteral("Los pagos de la cuota ya habían quedado eliminados")},
        [&](const QString &, int id, GrabacionUnica &g) { m_dm->EliminarPagos(id, g); },
        QStringLiteral("eliminar pagos"), idFormaDePago);
    refrescar();
}

void TFSeguimientoDePagosVenta::ALiquidarAlPropExecute()
{
    if (!m_dm->HayFormasDePago() || !numerar())
        return;
    const Dataset &q = *m_dm->qFormasDePago;
    // LiquidarCuota receives no id and acts on the module's current row. The id read here ties the
    // key to that same row, so the selection must not move between this line and the write.
    const int idFormaDePago = m_dm->CuotaActual().idFormaDePago;
    prepararAccion(QStringLiteral("liquidar"), idFormaDePago);
    // The instalment liquidated is the current one, named by its key.
    if (!GrabarConClave(m_grabacionAccion,
                        {.queNoSeHizo = QStringLiteral("la liquidación al propietario no se registró"),
                         .yaRegistrado = QStringLiteral("La liquidación al propietario ya había quedado registrada"),
                         // Unless the list shows a liquidation whose answer was lost.
                         .comprobar = [&q] { return !LeerBooleano(q.Valor("liquidado"), false); }},
                        [&](const QString &, int, GrabacionUnica &g) { m_dm->LiquidarCuota(true, g); },
                        QStringLiteral("liquidar"), idFormaDePago)) {
        // Reloaded after a failure too, so the row shows whether the settlement is stored before
        // the user tries again.
        refrescar();
        return;
    }
    // The owner's receipt number is read from the row when printing, so the list is reloaded
    // before the voucher is offered.
    refrescar();
    // A liquidation found done is the one written then, one whose change
    // went over it is that liquidation changed: its voucher is offered as
    // well.
    if (MensajeConfirmacion(PreguntaDeImpresion(
            m_grabacionAccion,
            {.documento = QStringLiteral("el comprobante"),
             .registro = QStringLiteral("liquidación"),
             .femenino = true,
             .nuevo = QStringLiteral("Se generó correctamente la liquidación, desea imprimir un comprobante?")}))
        == ServicioMensajes::Si)
        imprimirReciboPropietario();
}

void TFSeguimientoDePagosVenta::imprimirReciboPropietario()
{
    const Dataset &q = *m_dm->qFormasDePago;
    const QString propietario = LeerTexto(m_dm->qVenta->Valor("propietarioALaFecha"));
    // Differs from the buyer's voucher in several ways: it goes to the owner recorded with the
    // sale, takes the total paid on the instalment, is dated today and leaves the date and the
    // amount open to change.
    ReciboVenta r;
    r.destinatario = propietario;
    r.concepto = QStringLiteral("Venta: ") + LeerTexto(m_dm->qVenta->Valor("descripcionInternaInmueble"))
                 + QStringLiteral(" - ");
    r.monto = LeerImporte(q.Valor("TotalPagado"));
    r.fecha = Reloj::Hoy();
    r.nombreArchivo = propietario;
    r.idMoneda = LeerEntero(q.Valor("idMoneda"), 0);
    r.habilitarFechaYMonto = true;
    r.titulo = QStringLiteral("LIQUIDACION");
    if (numerar())
        r.nroRecibo = LeerTexto(q.Valor("nroReciboProp"));
    MostrarReciboVenta(this, r);
}

void TFSeguimientoDePagosVenta::ABorrarLiquidacionExecute()
{
    if (!m_dm->HayFormasDePago())
        return;
    const ContextoDeTrabajo &ctx = m_dm->Contexto();
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, Derechos::Accion::Baja);
    if (MensajeConfirmacion(QStringLiteral("¿Confirma eliminar la liquidación al propietario?"))
        != ServicioMensajes::Si)
        return;
    const int idFormaDePago = m_dm->CuotaActual().idFormaDePago;
    // Its own action name keeps this key apart from that of settling the same instalment;
    // otherwise undoing right after settling would reuse the key of the settlement.
    prepararAccion(QStringLiteral("borrar liquidación"), idFormaDePago);
    // The check is the reverse of the one used to settle: it holds while the row still shows a
    // settlement. As there, LiquidarCuota works on the current row, here with false to undo it.
    GrabarConClave(m_grabacionAccion,
                   {.queNoSeHizo = QStringLiteral("la liquidación al propietario no se eliminó"),
                    .yaRegistrado = QStringLiteral("La liquidación al propietario ya había quedado eliminada"),
                    .comprobar = [this] { return LeerBooleano(m_dm->qFormasDePago->Valor("liquidado"), false); }},
                   [&](const QString &, int, GrabacionUnica &g) { m_dm->LiquidarCuota(false, g); },
                   QStringLiteral("borrar liquidación"), idFormaDePago);
    refrescar();
}

void TFSeguimientoDePagosVenta::AVerDetallesVentaExecute()
{
    TFVentaABM editor(this);
    editor.Inicializar(QStringLiteral("D"), m_dm->IdVenta());
    Modal::Ejecutar(editor);
}

void TFSeguimientoDePagosVenta::AModificarVentasExecute()
{
    const ContextoDeTrabajo &ctx = m_dm->Contexto();
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, Derechos::Accion::Modificacion);
    TFVentaABM editor(this);
    editor.Inicializar(QStringLiteral("M"), m_dm->IdVenta());
    // The whole window is loaded again, not just the list, because the edit may have changed the
    // buyer, the property or the amounts in the heading. A cancelled edit leaves everything as it
    // is.
    if (Modal::Ejecutar(editor) == QDialog::Accepted)
        Inicializar(m_dm->IdVenta());
}

void TFSeguimientoDePagosVenta::AHistoricoAjustesExecute()
{
    const ContextoDeTrabajo &ctx = m_dm->Contexto();
    // Only the right is asked for, not write access, which is why a read-only session gets past
    // this point. The exception is dealt with by the wrapper set up in the constructor.
    if (!Derechos::Permite(ctx.usuario, ModulosSistema.Ventas, Derechos::Accion::Modificacion))
        throw ErrorVardelia(QStringLiteral("Su usuario no tiene permiso para modificar registros."));
    TFHistorialDeAjustesVentas historial(this);
    historial.SetModulo(m_dm.get());
    historial.Inicializar(m_dm->IdVenta());
    // A new adjustment needs a balance still to be paid and a session that can write. With a
    // balance of 0 the history opens for reading only.
    historial.PermitirNuevoAjuste(m_dm->TotalSaldo() > Importe() && !ctx.soloLectura);
    Modal::Ejecutar(historial);
    // An adjustment made in that window can alter the instalments, so the list and the totals are
    // read again.
    refrescar();
}

// ====================================================== payments on account

TFPagosACuentaVenta::TFPagosACuentaVenta(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    // The data module is not known yet, since the caller lends it later through SetModulo. The
    // grid is therefore bound to its dataset in Inicializar and not here.
    setObjectName(QStringLiteral("FPagosACuentaVenta"));
    setWindowTitle(QStringLiteral("Pagos a Cuenta"));
    Panel3->setText(QStringLiteral("Pagos a Cuenta"));
    resize(860, 560);
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);

    auto *inicial = new QGroupBox(QStringLiteral("Pago Inicial"), AreaCliente());
    inicial->setObjectName(QStringLiteral("GBPagoInicial"));
    auto *gi = new QGridLayout(inicial);
    // Puts a caption at column c and its value at c + 1, and hands the new label back through the
    // reference. Called with column 2, it fills columns 2 and 3.
    const auto dato = [&](int f, int c, const char *rotulo, QLabel *&l, const char *nombre) {
        gi->addWidget(new QLabel(QString::fromUtf8(rotulo), inicial), f, c);
        l = etiquetaDato(inicial, nombre);
        gi->addWidget(l, f, c + 1);
    };
    dato(0, 0, "Fecha:", LFechaPago, "LFechaPago");
    dato(0, 2, "Total a pagar:", LTotalAPagar, "LTotalAPagar");
    dato(1, 2, "A Cuenta:", LACuenta, "LACuenta");
    dato(2, 2, "Saldo:", LSaldoCuota, "LSaldoCuota");
    LMoneda = etiquetaDato(inicial, "LMoneda");
    gi->addWidget(LMoneda, 1, 0, 1, 2);
    gi->setColumnStretch(1, 1);
    gi->setColumnStretch(3, 1);
    raiz->addWidget(inicial);

    auto *saldo = new QHBoxLayout;
    saldo->addStretch(1);
    saldo->addWidget(new QLabel(QStringLiteral("Saldo Total Unificado:"), AreaCliente()));
    LSaldoTotal = etiquetaDato(AreaCliente(), "LSaldoTotal");
    saldo->addWidget(LSaldoTotal);
    raiz->addLayout(saldo);

    const auto accion = [this](const char *texto, const char *nombre) {
        QAction *a = NuevaAccion(this, QString::fromUtf8(texto), nombre);
        addAction(a);
        return a;
    };
    ANuevoPago = accion("Nuevo Pago", "ANuevoPago");
    AEliminarPago = accion("Eliminar", "AEliminarPago");
    AImprimirRecibo = accion("Imprimir Recibo", "AImprimirRecibo");
    AAceptarNuevoPago = accion("Aceptar", "AAceptarNuevoPago");
    ACancelarNuevoPago = accion("Cancelar", "ACancelarNuevoPago");
    auto *barra = CrearBarraBotones(AreaCliente(), QStringLiteral("TBPagosACuenta"));
    for (QAction *a : {ANuevoPago, AEliminarPago, AImprimirRecibo})
        barra->addAction(a);
    raiz->addWidget(barra);

    PGrilla = new QStackedWidget(AreaCliente());
    auto *vacio = new QLabel(QStringLiteral("No se registran otros pagos a cuenta para esta cuota"), PGrilla);
    vacio->setObjectName(QStringLiteral("LSinPagos"));
    vacio->setAlignment(Qt::AlignCenter);
    DBSGPagos = new TDBSortGrid(PGrilla);
    DBSGPagos->setObjectName(QStringLiteral("DBSGPagosACuenta"));
    // The order of these two calls fixes the page numbers that mostrarGrilla uses: 0 is the
    // message and 1 is the grid.
    PGrilla->addWidget(vacio);
    PGrilla->addWidget(DBSGPagos);
    raiz->addWidget(PGrilla, 1);

    PNuevo = new QGroupBox(QStringLiteral("Nuevo Pago a Cuenta"), AreaCliente());
    PNuevo->setObjectName(QStringLiteral("PNuevo"));
    auto *gn = new QGridLayout(PNuevo);
    gn->addWidget(new QLabel(QStringLiteral("Fecha pago:"), PNuevo), 0, 0);
    DTPFecha = SelectorFecha(PNuevo, QStringLiteral("DTPFecha"), Reloj::Hoy());
    gn->addWidget(DTPFecha, 0, 1);
    gn->addWidget(new QLabel(QStringLiteral("Saldo a la fecha"), PNuevo), 1, 0);
    LSaldoALaFecha = etiquetaDato(PNuevo, "LSaldoALaFecha");
    gn->addWidget(LSaldoALaFecha, 1, 1);
    gn->addWidget(new QLabel(QStringLiteral("Mora a la fecha"), PNuevo), 2, 0);
    MFEMora = EdicionImporteVenta(PNuevo, "MFEMora", 0);
    gn->addWidget(MFEMora, 2, 1);
    gn->addWidget(new QLabel(QStringLiteral("Monto a cuenta"), PNuevo), 3, 0);
    MFEACuenta = EdicionImporteVenta(PNuevo, "MFEACuenta", 0);
    gn->addWidget(MFEACuenta, 3, 1);
    gn->addWidget(new QLabel(QStringLiteral("Saldo unificado"), PNuevo), 4, 0);
    LSaldoUnificado = etiquetaDato(PNuevo, "LSaldoUnificado");
    gn->addWidget(LSaldoUnificado, 4, 1);
    CBDepositado = new QCheckBox(QStringLiteral("El pago fue depositado en Banco"), PNuevo);
    CBDepositado->setObjectName(QStringLiteral("CBDepositado"));
    gn->addWidget(CBDepositado, 5, 0, 1, 2);
    auto *bn = CrearBarraBotones(PNuevo, QStringLiteral("TBNuevoPago"));
    bn->addAction(AAceptarNuevoPago);
    bn->addAction(ACancelarNuevoPago);
    gn->addWidget(bn, 6, 0, 1, 2);
    gn->setColumnStretch(2, 1);
    // The visibility of this panel also tells whether a payment is being entered: the date handler
    // and AAceptarNuevoPagoExecute both do nothing while it is hidden.
    PNuevo->hide();
    raiz->addWidget(PNuevo);

    // "Aceptar" closes with OK; "Cancelar" of the bottom bar is not needed.
    ACancelar->setVisible(false);

    DBSGPagos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBSGPagos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        // The module is tested first because the menu can be asked for before SetModulo has been
        // called.
        AImprimirRecibo->setEnabled(m_dm && !m_dm->qPagosACuenta->Vacio());
        menu.addAction(AImprimirRecibo);
        menu.exec(DBSGPagos->viewport()->mapToGlobal(p));
    });
    const auto conectar = [this](QAction *a, void (TFPagosACuentaVenta::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { EjecutarMostrandoErrores([&] { (this->*handler)(); }); });
    };
    conectar(ANuevoPago, &TFPagosACuentaVenta::ANuevoPagoExecute);
    conectar(AEliminarPago, &TFPagosACuentaVenta::AEliminarPagoExecute);
    conectar(AImprimirRecibo, &TFPagosACuentaVenta::AImprimirReciboExecute);
    conectar(AAceptarNuevoPago, &TFPagosACuentaVenta::AAceptarNuevoPagoExecute);
    conectar(ACancelarNuevoPago, &TFPagosACuentaVenta::ACancelarNuevoPagoExecute);
    connect(DTPFecha, &QDateEdit::dateChanged, this, [this] {
        // A date set by the program is ignored through m_cargando, and one changed by the user
        // proposes the payment again, which replaces the late charge and the amount typed so far.
        if (!m_cargando && PNuevo->isVisibleTo(this))
            PrepararNuevoPago();
    });
    for (TTarvoFloatEdit *e : {MFEMora, MFEACuenta})
        connect(e, &QLineEdit::textChanged, this, [this] { recalcular(); });
}

void TFPagosACuentaVenta::Inicializar(int idFormaDePago, int idMoneda, const TPersona &comprador)
{
    m_idFormaDePago = idFormaDePago;
    m_idMoneda = idMoneda;
    m_comprador = comprador;
    // Needs the module set by SetModulo. The buyer is copied, so the receipts do not depend on the
    // caller's object.
    DBSGPagos->SetDataset(m_dm->qPagosACuenta);
    DBSGPagos->Modelo()->DefinirColumnas(
        {Columna("fecha", "Fecha de Pago", FormatoColumna::Fecha, 100),
         Columna("saldoAlafecha", "Saldo a la fecha", FormatoColumna::Importe, 110),
         Columna("moraAlafecha", "Mora a la fecha", FormatoColumna::Importe, 110),
         Columna("aCuenta", "Monto a Cuenta", FormatoColumna::Importe, 110),
         Columna("saldoUnificado", "Saldo Unificado", FormatoColumna::Importe, 110),
         Columna("depositadoEnBanco", "Depositado en Banco", FormatoColumna::Bandera, 120)});
    // The payments are opened before the grid is shown, because mostrarGrilla chooses its page by
    // whether the dataset is empty.
    m_dm->AbrirPagosACuenta(idFormaDePago);
    mostrarSaldoTotal();
    mostrarGrilla();
}

void TFPagosACuentaVenta::SetDatosCuota(const QString &moneda, const QDate &fechaPago, const Importe &saldo,
                                        const Importe &pagado, const Importe &monto)
{
    // These figures are handed in by the caller and describe the instalment when the window was
    // opened. Payments added or deleted here update LSaldoTotal, through mostrarSaldoTotal.
    LTotalAPagar->setText(FormatearImporte(monto, 2));
    LACuenta->setText(FormatearImporte(pagado, 2));
    LSaldoCuota->setText(FormatearImporte(saldo, 2));
    LFechaPago->setText(fechaPago.toString(QStringLiteral("dd/MM/yyyy")));
    LMoneda->setText(moneda);
}

void TFPagosACuentaVenta::mostrarSaldoTotal()
{
    const Importe saldo = m_dm->SaldoDePagoVenta(m_idFormaDePago);
    LSaldoTotal->setText(FormatearImporte(saldo, 2));
    // With nothing left to pay, or in a read-only session, no further payment can be started.
    // ANuevoPagoExecute looks at this same state before it opens the panel.
    ANuevoPago->setEnabled(saldo > Importe() && !m_dm->Contexto().soloLectura);
}

void TFPagosACuentaVenta::mostrarGrilla()
{
    const bool hay = !m_dm->qPagosACuenta->Vacio();
    // Deleting and printing need a selected payment, so both are hidden with an empty list.
    // Deleting also needs the right to do so, which only disables it and leaves it in view.
    PGrilla->setCurrentIndex(hay ? 1 : 0);
    MostrarAccion(AEliminarPago, hay);
    MostrarAccion(AImprimirRecibo, hay);
    const ContextoDeTrabajo &ctx = m_dm->Contexto();
    AEliminarPago->setEnabled(
        hay && Derechos::PuedeEscribir(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, Derechos::Accion::Baja));
}

void TFPagosACuentaVenta::ANuevoPagoExecute()
{
    if (!ANuevoPago->isEnabled())
        return;
    // Another payment: an earlier one whose answer was lost stays as it was.
    m_grabacion.Olvidar();
    // The flag keeps setDate from preparing the payment through its signal. It is prepared once
    // below, after the panel is shown and the earlier key has been dropped, so the balance is read
    // afresh.
    m_cargando = true;
    DTPFecha->setDate(Reloj::Hoy());
    CBDepositado->setChecked(false);
    m_cargando = false;
    PNuevo->show();
    PrepararNuevoPago();
    MFEACuenta->setFocus();
}

void TFPagosACuentaVenta::PrepararNuevoPago()
{
    // While a payment of unknown outcome may be stored, its balance is the
    // one this payment is proposed on (the balance now may already count it).
    if (!m_grabacion.Incierta())
        m_saldoALaFecha = m_dm->SaldoDePagoVenta(m_idFormaDePago);
    // Proposes paying the full balance with no late charge. The flag holds back the recalculation
    // that each field would start on its own, when only one of them has its new value, and a
    // single one runs at the end.
    m_cargando = true;
    MFEMora->SetImporte(Importe());
    MFEACuenta->SetImporte(m_saldoALaFecha);
    m_cargando = false;
    LSaldoALaFecha->setText(FormatearImporte(m_saldoALaFecha, 2));
    recalcular();
}

Importe TFPagosACuentaVenta::SaldoUnificado() const
{
    // Works from the balance noted when the payment was prepared, not from a new query, so the
    // figure on screen and the one validated come from the same starting point.
    return SeguimientoVentas::SaldoUnificado(m_saldoALaFecha, MFEMora->GetImporte(), MFEACuenta->GetImporte());
}

void TFPagosACuentaVenta::recalcular()
{
    if (m_cargando)
        return;
    LSaldoUnificado->setText(FormatearImporte(SaldoUnificado(), 2));
}

void TFPagosACuentaVenta::AAceptarNuevoPagoExecute()
{
    if (!PNuevo->isVisibleTo(this))
        return;
    recalcular();
    // Validation gets the amount and the resulting balance as they stand in the fields now,
    // whatever the label last showed.
    if (MostrarValidacion(SeguimientoVentas::ValidarPagoACuenta(MFEACuenta->GetImporte(), SaldoUnificado())))
        return;
    // The payment carries the balance it was proposed on, the one the user saw. If the write ends
    // in ErrorConcurrencia, the handler below prepares the payment again, so the amounts typed are
    // replaced by a new proposal.
    const TFDMSeguimientoDePagosVenta::PagoACuenta pago{DTPFecha->date(), m_saldoALaFecha, MFEMora->GetImporte(),
                                                        MFEACuenta->GetImporte(), CBDepositado->isChecked()};
    // The panel is hidden only on success. After a failure it stays open and m_grabacion is kept,
    // so accepting again goes under the same key.
    if (GrabarConClave(m_grabacion,
                       {.queNoSeHizo = QStringLiteral("el pago a cuenta no se registró"),
                        .yaRegistrado = QStringLiteral("El pago a cuenta ya había quedado registrado"),
                        .otroFallo = [this](const std::exception &e) {
                            MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
                            if (dynamic_cast<const ErrorConcurrencia *>(&e))
                                PrepararNuevoPago();
                        }},
                       [&](int idFormaDePago, const TFDMSeguimientoDePagosVenta::PagoACuenta &p, GrabacionUnica &g) {
                           m_dm->AgregarPagoACuenta(idFormaDePago, p, g);
                       },
                       m_idFormaDePago, pago))
        PNuevo->hide();
    // Read again after a failure as well, since the payment may have been stored even though its
    // answer did not arrive.
    m_dm->AbrirPagosACuenta(m_idFormaDePago);
    mostrarSaldoTotal();
    mostrarGrilla();
}

void TFPagosACuentaVenta::ACancelarNuevoPagoExecute()
{
    PNuevo->hide();
    // The payment abandoned: the next one is another one.
    m_grabacion.Olvidar();
}

void TFPagosACuentaVenta::AEliminarPagoExecute()
{
    Dataset &q = *m_dm->qPagosACuenta;
    if (q.Vacio() || q.FilaActual() < 0)
        return;
    const ContextoDeTrabajo &ctx = m_dm->Contexto();
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, Derechos::Accion::Baja);
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el pago a cuenta seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    const int idDetalle = LeerEntero(q.Valor("idDetalle"), 0);
    // Only the latest payment can go. Each one was entered on the balance found at that moment, so
    // taking out an earlier one would leave the later ones resting on a balance that no longer
    // holds.
    if (idDetalle != m_dm->UltimoPagoACuenta(m_idFormaDePago)) {
        MensajeInformacion(QStringLiteral("Solo puede eliminar el último pago registrado."));
        return;
    }
    // Caught here and not left to the wrapper, so that the list and the balance below are reloaded
    // even when the deletion fails, for instance because the payment had already gone.
    try {
        m_dm->EliminarPagoACuenta(m_idFormaDePago, idDetalle);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
    m_dm->AbrirPagosACuenta(m_idFormaDePago);
    mostrarSaldoTotal();
    mostrarGrilla();
}

void TFPagosACuentaVenta::AImprimirReciboExecute()
{
    const Dataset &q = *m_dm->qPagosACuenta;
    if (q.Vacio() || q.FilaActual() < 0)
        return;
    ReciboVenta r;
    r.destinatario = DestinatarioComprador(m_comprador);
    r.domicilio = m_comprador.Direccion;
    r.localidad = NombreLocalidad(m_comprador.idLocalidad, &m_dm->Con());
    r.concepto = QStringLiteral("Pago a cuenta de Venta");
    // Prints the amount paid on account, not the late charge of the row. The date offered is
    // today's and not that of the payment, but both the date and the amount can be changed in the
    // print window.
    r.monto = LeerImporte(q.Valor("aCuenta"));
    r.fecha = Reloj::Hoy();
    r.nombreArchivo = m_comprador.Nombre;
    r.idMoneda = m_idMoneda;
    r.habilitarFechaYMonto = true;
    MostrarReciboVenta(this, r);
}

void TFPagosACuentaVenta::AAceptarExecute()
{
    // There is nothing to save at this point: each payment was written when it was accepted in its
    // panel. One still being typed there is not stored by closing the window.
    TFDialogoBaseMDI::AAceptarExecute();
    accept();
}
