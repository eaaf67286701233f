/*
 * Console window of one rental contract: a header with the contract's data, a grid of its
 * payments, and the actions that work on them. Inicializar loads the contract; refrescar then
 * rereads contract, balances and rows in that order, fills the header, and ends in aplicarEstado,
 * which decides what is shown. The handlers for changes take the current row through filaActual,
 * collect reasons to refuse, open a modal window or call the engine, and refresh afterwards.
 * m_alquiler is handed by pointer to the child windows, so they work on the same object. m_saldos
 * feeds both the saldo column and Filas, and m_huboCambios, once set, stays set.
 */
#include "collections/windows/PagosAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/windows/ConceptosProgramados.h"
#include "collections/windows/PagosACuenta.h"
#include "collections/windows/AdelantosAlquiler.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/rules/ReglasDeCobro.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/CuponDePago.h"
#include "collections/windows/HerramientasConsola.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/CifrasPagoPropietario.h"
#include "FrameWork/windows/EstiloVisual.h"
#include "collections/interface/RegistroCobranzas.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

// --------------------------------------------------------------------- window

TFPagosAlquiler::TFPagosAlquiler(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FPagosAlquiler"));
    Panel3->setText(QStringLiteral("Detalle de pagos del contrato de locación"));
    // Resizable and maximizable; it opens at the size its contents need,
    // within the screen (TamanioInicial).
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    // Sized before it is shown, so that it is placed (centred on its owner,
    // within the screen) with its real size.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        resize(TamanioInicial(pantalla->availableGeometry()));
    // One row per payment, highest payment number first. The owner's payment and the currency are
    // LEFT JOINs, so a payment not yet settled with the owner still appears, with nulls in the PP
    // columns. "cobrado" adds the current account balance used: a total of 900 with 100 used gives
    // 1000, and a null there counts as 0. refrescar sets the parameters before opening.
    qPagos.SetSQL(
        "SELECT P.idPago, P.fecha, P.nroPago, P.nroPagoHasta AS NroPagoHasta, P.nroMesPagado, P.nroMesPagadoHasta, "
        "P.AnioPagado, P.AnioPagadoHasta, P.idMoneda, P.idPagoApropietario, P.porcComisionInmo, P.saldoUsadoCtaCte, "
        "P.numRecibo, PP.numRecibo AS NroReciboProp, P.idCierre, P.aCuenta, P.total, P.fechaProxVto, "
        "PP.fecha AS fechaPagoProp, CASE WHEN P.pagado = 1 THEN 'Sí' ELSE 'No' END AS PagadoPorInq, "
        "P.total + COALESCE(P.saldoUsadoCtaCte, 0) AS cobrado, "
        "CASE WHEN " + SqlHonorariosFacturados(QStringLiteral("PP")) + " THEN 'Sí' ELSE 'No' END AS Facturado, " +
        SqlFacturaElectronicaDeHonorarios(QStringLiteral("PP")) + " AS idFacturacionProp, "
        "PP.idLiquidacion AS IdLiquidacionDePago, PP.idPropietario, "
        "M.Nombre AS Moneda, P.idFacturacion AS IdFacturacionTercero, P.idReciboElectronico, "
        "CASE WHEN P.idFacturacion IS NULL THEN 'No' ELSE 'Sí' END AS FacturadoTercero, "
        "CASE WHEN P.idReciboElectronico IS NULL THEN 'No' ELSE 'Sí' END AS ReciboElectronico "
        "FROM PagosAlquilerEnc P LEFT JOIN PagosAlquilerPropEnc PP ON (PP.idPago = P.idPagoApropietario) "
        "LEFT JOIN Monedas M ON (M.idMoneda = P.idMoneda) "
        "WHERE P.idAlquiler = :idAlquiler" + AlquilerDeLaEmpresa(QStringLiteral("P.idAlquiler")) +
        " ORDER BY P.nroPago DESC, P.fecha DESC, P.idPago DESC");
    qPagos.AgregarCampoCalculado("saldo", [this](const Dataset &d) {
        // Looks the balance up by idPago in m_saldos, so refrescar must fill that map before it
        // opens the query. A payment with no entry gets a default Importe.
        return m_saldos.value(LeerEntero(d.Valor("idPago"), 0)).AVariant();
    });
    // The months paid; a range that ends in another year names both years.
    qPagos.AgregarCampoCalculado("MesPagado", [](const Dataset &d) {
        // A null NroPagoHasta marks a payment of a single number, and the end month and year are
        // then passed as 0. Month 11 of 2023 alone passes 11, 0, 2023, 0; a range up to month 2 of
        // 2024 passes 11, 2, 2023, 2024.
        const bool rango = !d.EsNulo("NroPagoHasta");
        return QVariant(TextoMesesDelPago(LeerEntero(d.Valor("nroMesPagado"), 0),
                                          rango ? LeerEntero(d.Valor("nroMesPagadoHasta"), 0) : 0,
                                          LeerEntero(d.Valor("AnioPagado"), 0),
                                          rango ? LeerEntero(d.Valor("AnioPagadoHasta"), 0) : 0, false));
    });
    qPagos.AgregarCampoCalculado("PagadoAlProp", [](const Dataset &d) {
        // The payment's own link to the owner's payment decides the text, not the joined date,
        // which is read only when the link exists.
        return d.EsNulo("idPagoApropietario")
                   ? QVariant(QStringLiteral("No Pagado"))
                   : QVariant(QStringLiteral("Pagado el: ") + LeerFecha(d.Valor("fechaPagoProp")).toString("dd/MM/yyyy"));
    });
    // The icon column: paid by the tenant, or paid to the owner (a
    // guaranteed month) while the tenant still owes it.
    qPagos.AgregarCampoCalculado("IconoPagado", [](const Dataset &d) {
        return QVariant(LeerTexto(d.Valor("PagadoPorInq")) == QStringLiteral("Sí") ? QStringLiteral("✔")
                                                                                     : QStringLiteral("⚑"));
    });
    // The same value on every row, taken from the contract and not from the query. Beside the
    // payment number it reads as "5 De 24".
    qPagos.AgregarCampoCalculado("DuracionContrato", [this](const Dataset &) { return m_alquiler.duracionContrato; });

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *datos = new QGridLayout;
    // Puts the caption at the given column and the bold value label in the next one, and hands the
    // label back through the reference. Pairs therefore start at columns 0 and 2 and fill 0 to 3;
    // column 4 stays free for the debt banner and the rescission box.
    const auto etiqueta = [&](int f, int col, const char *titulo, QLabel *&l, const char *nombre) {
        datos->addWidget(new QLabel(QString::fromUtf8(titulo), AreaCliente()), f, col);
        l = EtiquetaNegrita(AreaCliente(), QString::fromLatin1(nombre));
        datos->addWidget(l, f, col + 1);
    };
    etiqueta(0, 0, "Inmueble:", LInmueble, "LInmueble");
    etiqueta(1, 0, "Inquilino:", LInquilino, "LInquilino");
    etiqueta(2, 0, "Propietario:", LPropietario, "LPropietario");
    etiqueta(3, 0, "Monto próximo pago alquiler:", LMontoProximo, "LMontoProximo");
    etiqueta(0, 2, "Prox. vto:", LProxVto, "LProxVto");
    etiqueta(1, 2, "Deuda registrada a la fecha:", LDeuda, "LDeuda");
    etiqueta(2, 2, "Fecha Inicio contrato:", LInicio, "LInicio");
    etiqueta(3, 2, "Duración contrato:", LDuracion, "LDuracion");
    etiqueta(4, 2, "Fecha fin contrato:", LFin, "LFin");
    LConDeuda = new QLabel(QStringLiteral("ALQUILER CON DEUDA"), AreaCliente());
    LConDeuda->setObjectName(QStringLiteral("LConDeuda"));
    LConDeuda->setStyleSheet(QStringLiteral("background: #c00000; color: white; font-weight: bold; padding: 4px;"));
    LConDeuda->hide();
    datos->addWidget(LConDeuda, 0, 4);
    LRescision = new QLabel(AreaCliente());
    LRescision->setObjectName(QStringLiteral("LRescision"));
    LRescision->setStyleSheet(QStringLiteral("border: 1px solid #c00000; color: #c00000; padding: 3px;"));
    LRescision->hide();
    datos->addWidget(LRescision, 1, 4);
    // These labels act as buttons: the filter sends their mouse releases to eventFilter, which
    // finds the action through accionDeEtiqueta. A label added here also needs a branch there, or
    // clicking it does nothing despite the hand cursor.
    for (QLabel *l : {LInmueble, LInquilino, LPropietario, LDuracion, LRescision}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    LEstado = EtiquetaNegrita(AreaCliente(), QStringLiteral("LEstado"));
    LEstado->setStyleSheet(QStringLiteral("color: #c00000;"));
    datos->addWidget(LEstado, 4, 0, 1, 2);
    datos->setColumnStretch(1, 1);
    datos->setColumnStretch(3, 1);
    // The header keeps its columns in place whatever of it shows or hides
    // (the debt banner, the rescission box, an ended contract's due date).
    for (QLabel *l : {LConDeuda, LRescision, LProxVto, LMontoProximo, LEstado}) {
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
    }
    raiz->addLayout(datos);

    const auto accion = [this](const char *texto, const char *nombre) {
        return NuevaAccion(this, QString::fromUtf8(texto), nombre);
    };
    ANuevoPago = accion("Nuevo Pago", "ANuevoPago");
    AModificarPago = accion("Modificar Pago", "AModificarPago");
    AEliminarPago = accion("Eliminar Pago", "AEliminarPago");
    AVerDetalle = accion("Ver detalle del pago del inquilino", "AVerDetalle");
    AAsentarPagoInquilino = accion("Asentar pago del inquilino", "AAsentarPagoInquilino");
    APagosACuenta = accion("Pagos a Cuenta del inquilino", "APagosACuenta");
    AConceptosInquilino = accion("Programar conceptos para el inquilino", "AConceptosInquilino");
    AAdelantos = accion("Adelantos del alquiler", "AAdelantos");

    auto *grupo = new QGroupBox(QStringLiteral("PAGOS REGISTRADOS"), AreaCliente());
    auto *lg = new QVBoxLayout(grupo);
    TBPagos = CrearBarraBotones(grupo, QStringLiteral("TBPagos"));
    for (QAction *a : {ANuevoPago, AModificarPago, AEliminarPago})
        TBPagos->addAction(a);
    lg->addWidget(TBPagos);
    PGrilla = new QStackedWidget(grupo);
    // Without payments: the notice and, for an active contract, the link to
    // the generator of the months the tenant already paid.
    auto *vacio = new QWidget(PGrilla);
    auto *lVacio = new QVBoxLayout(vacio);
    lVacio->addStretch(1);
    auto *sinPagos = new QLabel(QStringLiteral("Aún no se registraron pagos del inquilino"), vacio);
    sinPagos->setAlignment(Qt::AlignCenter);
    lVacio->addWidget(sinPagos);
    // The "#" target leads nowhere; it only makes the text a link, so that linkActivated fires.
    LVariosPagos = new QLabel(QStringLiteral("<a href=\"#\">¿ Desea registrar varios pagos juntos ?</a>"), vacio);
    LVariosPagos->setObjectName(QStringLiteral("LVariosPagos"));
    LVariosPagos->setAlignment(Qt::AlignCenter);
    LVariosPagos->setTextFormat(Qt::RichText);
    lVacio->addWidget(LVariosPagos);
    lVacio->addStretch(1);
    DBSGPagos = new TDBSortGrid(PGrilla);
    DBSGPagos->setObjectName(QStringLiteral("DBSGPagos"));
    DBSGPagos->SetDataset(&qPagos);
    // Long titles take two lines, so that every column fits the console's
    // width; "Pagado el: dd/mm/yyyy" is never cut.
    ColumnaModelo pagadoAlProp = Columna("PagadoAlProp", "Pagado al\nPropietario", FormatoColumna::Texto, 135);
    pagadoAlProp.sinCortar = true;
    // The years of a range that ends in another year are never cut.
    ColumnaModelo mesPagado = Columna("MesPagado", "Mes del\nPago", FormatoColumna::Texto, 100);
    mesPagado.sinCortar = true;
    // The order matters beyond looks: refrescar hides "DuracionContrato" by its position, index 3
    // counting from 0. A column inserted before it means changing that index too.
    DBSGPagos->Modelo()->DefinirColumnas({Columna("IconoPagado", " ", FormatoColumna::Texto, 24),
                                          Columna("fecha", "Fecha", FormatoColumna::Fecha, 85),
                                          Columna("nroPago", "Nro\nPago", FormatoColumna::Entero, 50),
                                          Columna("DuracionContrato", "De", FormatoColumna::Entero, 40),
                                          mesPagado,
                                          Columna("AnioPagado", "Año", FormatoColumna::Texto, 50),
                                          Columna("cobrado", "Total a\nCobrar", FormatoColumna::Importe, 100),
                                          Columna("saldo", "Saldo", FormatoColumna::Importe, 90),
                                          Columna("Moneda", "", FormatoColumna::Texto, 60),
                                          pagadoAlProp,
                                          Columna("Facturado", "Honorarios\nFacturados", FormatoColumna::Texto, 80),
                                          Columna("FacturadoTercero", "Alquiler\nFacturado", FormatoColumna::Texto, 70),
                                          Columna("ReciboElectronico", "Recibo\nElec.", FormatoColumna::Texto, 60),
                                          Columna("numRecibo", "Recibo\nX Inq.", FormatoColumna::Texto, 110),
                                          Columna("NroReciboProp", "Liquidación\nX Prop.", FormatoColumna::Texto, 110),
                                          Columna("porcComisionInmo", "%\nComisión", FormatoColumna::Importe, 70)});

    // Page 0 is the notice and page 1 the grid. refrescar picks the page by these numbers, so the
    // order of the two calls must stay.
    PGrilla->addWidget(vacio);
    PGrilla->addWidget(DBSGPagos);
    lg->addWidget(PGrilla, 1);
    LLeyenda = new QLabel(QStringLiteral("✔ Pagado por el inquilino.      ⚑ Pagado al propietario, impago por el "
                                         "inquilino."),
                          grupo);
    LLeyenda->setObjectName(QStringLiteral("LLeyenda"));
    lg->addWidget(LLeyenda);
    // The bulk settlements' progress, with their cancel button.
    PLiquidaciones = new QWidget(grupo);
    PLiquidaciones->setObjectName(QStringLiteral("PLiquidaciones"));
    auto *lLiq = new QHBoxLayout(PLiquidaciones);
    lLiq->setContentsMargins(0, 0, 0, 0);
    LLiquidaciones = new QLabel(PLiquidaciones);
    LLiquidaciones->setObjectName(QStringLiteral("LLiquidaciones"));
    PBProgreso = new QProgressBar(PLiquidaciones);
    PBProgreso->setObjectName(QStringLiteral("PBProgreso"));
    ACancelarLiquidaciones = new QAction(QStringLiteral("Cancelar"), this);
    ACancelarLiquidaciones->setObjectName(QStringLiteral("ACancelarLiquidaciones"));
    auto *bCancelar = new QToolButton(PLiquidaciones);
    bCancelar->setObjectName(QStringLiteral("BCancelarLiquidaciones"));
    // The button takes its text and enabled state from the action, so disabling the action is
    // enough to disable the button.
    bCancelar->setDefaultAction(ACancelarLiquidaciones);
    bCancelar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lLiq->addWidget(LLiquidaciones);
    lLiq->addWidget(PBProgreso, 1);
    lLiq->addWidget(bCancelar);
    PLiquidaciones->hide();
    lg->addWidget(PLiquidaciones);
    raiz->addWidget(grupo, 1);

    // The base dialog's button bar is hidden, and a bar holding just the close action takes its
    // place.
    TBBotones->hide();
    auto *cierre = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBCerrar"));
    cierre->addAction(ACerrrar);
    LayoutBotonera()->addWidget(cierre);

    construirMenus();
    DBSGPagos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBSGPagos, &QWidget::customContextMenuRequested, this, &TFPagosAlquiler::mostrarPopup);
    connect(ANuevoPago, &QAction::triggered, this, &TFPagosAlquiler::ANuevoPagoExecute);
    connect(AModificarPago, &QAction::triggered, this, &TFPagosAlquiler::AModificarPagoExecute);
    connect(AEliminarPago, &QAction::triggered, this, &TFPagosAlquiler::AEliminarPagoExecute);
    connect(AVerDetalle, &QAction::triggered, this, &TFPagosAlquiler::AVerDetalleExecute);
    connect(AAsentarPagoInquilino, &QAction::triggered, this, &TFPagosAlquiler::AAsentarPagoInquilinoExecute);
    connect(APagosACuenta, &QAction::triggered, this, &TFPagosAlquiler::APagosACuentaExecute);
    connect(DBSGPagos, &QAbstractItemView::doubleClicked, this, &TFPagosAlquiler::AVerDetalleExecute);
    connect(LVariosPagos, &QLabel::linkActivated, this, [this] {
        // The action is looked up by name at the moment of the click. The visible and enabled
        // checks keep the link from offering more than the menu does.
        QAction *generar = Accion(QStringLiteral("AGenerarPagosPrevios"));
        if (generar && generar->isVisible() && generar->isEnabled())
            generar->trigger();
    });
    connect(ACancelarLiquidaciones, &QAction::triggered, this, &TFPagosAlquiler::ACancelarLiquidacionesExecute);
    // The label shows either an amount or, when the debt is hidden by configuration, a "ver
    // detalles" link. The link's handler below computes the debt on demand.
    LDeuda->setTextFormat(Qt::RichText);
    connect(LDeuda, &QLabel::linkActivated, this, [this] {
        // Caught here because Qt does not support exceptions leaving a slot, and computing the
        // debt can throw.
        try {
            MensajeInformacion(QStringLiteral("Deuda registrada a la fecha: ") + FormatearImporte(deudaDelContrato(), 2));
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("calcular la deuda"), e);
        }
    });
    // The window gets the console's own contract. On return everything is reread and counted as a
    // change, whatever the user did there.
    connect(AConceptosInquilino, &QAction::triggered, this, [this] {
        TFConceptosProgramadosParaInquilino v(this);
        v.SetConexion(m_conexion);
        v.Inicializar(&m_alquiler);
        Modal::Ejecutar(v);
        refrescar(true);
    });
    // Here the child window tells whether it changed anything, so just looking at the advances
    // does not mark the console as changed.
    connect(AAdelantos, &QAction::triggered, this, [this] {
        TFAdelantosDeAlquiler v(this);
        v.SetConexion(m_conexion);
        v.Inicializar(&m_alquiler);
        Modal::Ejecutar(v);
        refrescar(m_huboCambios || v.HuboCambios());
    });
}

// Takes the smaller of the ideal size and the screen less the frame, but never under 800 x 500.
// With 1366 x 728 available, the limit is 1350 x 680 and the result 1340 x 680. With 800 x 600 the
// limit is 784 x 552 and the result 800 x 552: the minimum wins over the screen.
QSize TFPagosAlquiler::TamanioInicial(const QRect &disponible)
{
    // What the header, the grid's columns and the menus need, less the room
    // the window's frame takes on the screen.
    const QSize ideal(1340, 700);
    const QSize marco(16, 48);
    return ideal.boundedTo(disponible.size() - marco).expandedTo(QSize(800, 500));
}

// QDialog also sends the Escape key here, so a running settlement is told to stop when the window
// is dismissed that way. With no settlement the pointer is null and just the base class acts.
void TFPagosAlquiler::reject()
{
    // Closing stops a bulk settlement before its next row.
    if (m_liquidaciones)
        m_liquidaciones->Cancelar();
    TFDialogoBaseMDI::reject();
}

Conexion &TFPagosAlquiler::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// The id is kept first because refrescar reloads by it. If the contract can't be read, the error
// is shown and the payments query is not opened by this call. Opening the console is not a change,
// hence the false.
void TFPagosAlquiler::Inicializar(int idAlquiler)
{
    m_idAlquiler = idAlquiler;
    try {
        m_alquiler = TAlquiler(&conexion(), EmpresaDeTrabajo());
        m_alquiler.Cargar(idAlquiler);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer el contrato"), e);
        return;
    }
    refrescar(false);
}

// For use after an operation that may have stored something: the same refresh, with the console
// marked as changed.
void TFPagosAlquiler::recargar()
{
    refrescar(true);
}

// Rereads everything shown and keeps the selected payment. A failure while reading is reported
// here and not passed on to the caller; the state of the actions and the change mark are still
// updated afterwards.
void TFPagosAlquiler::refrescar(bool huboCambios)
{
    try {
        // The contract too: a payment made meanwhile, here or on another
        // desk, moves its next due date.
        m_alquiler.Cargar(m_idAlquiler);
        // Remembered before the query is reopened, since reopening loses the current row. 0 stands
        // for no selection, when the query was not open or had no rows, and then nothing is
        // searched for.
        const int idActual = qPagos.Abierto() && !qPagos.Vacio() ? LeerEntero(qPagos.Valor("idPago"), 0) : 0;
        const QDate hoy = Reloj::Hoy();
        // Emptied first so that a deleted payment leaves no balance behind, and refilled before
        // the query opens because the saldo column reads from it.
        m_saldos.clear();
        const QHash<int, SaldoDePago> saldos =
            SaldosDePagosDeAlquiler(conexion(), ContextoDeTrabajo::Actual(), m_idAlquiler, hoy);
        // Just the balance including the late fee up to today is kept; the grid and the rules fed
        // by Filas both use that figure.
        for (auto it = saldos.cbegin(); it != saldos.cend(); ++it)
            m_saldos.insert(it.key(), it.value().ConMora());
        qPagos.SetParametro("idAlquiler", m_idAlquiler);
        qPagos.SetParametro("idEmpresa", EmpresaDeTrabajo());
        qPagos.Abrir(conexion());
        if (idActual > 0)
            qPagos.Localizar("idPago", idActual);
        // Index 3 is the "De" column, the contract's duration. A contract without limit has no
        // total number of months to set against the payment number.
        DBSGPagos->setColumnHidden(3, m_alquiler.sinLimite);
        PGrilla->setCurrentIndex(qPagos.Vacio() ? 0 : 1);
        // Kept inside the try because it may compute the debt, which uses the connection and can
        // fail.
        mostrarDatosContrato();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los pagos del contrato"), e);
    }
    // Outside the try on purpose of order: it runs after a failed read too, so labels and actions
    // follow whatever contract and rows are in memory.
    aplicarEstado();
    // Only ever turns the mark on. A later refresh with false, such as after a cancelled window,
    // does not erase an earlier change.
    m_huboCambios = m_huboCambios || huboCambios;
}

void TFPagosAlquiler::mostrarDatosContrato()
{
    const TAlquiler &a = m_alquiler;
    LInmueble->setText(a.GetDescripcionInmueble());
    // Shortens the text the label already holds, so it has to come after setText. The same goes
    // for the tenant and the owner below.
    AbreviarEtiqueta(LInmueble, 40);
    LInquilino->setText(a.Inquilino.Nombre);
    AbreviarEtiqueta(LInquilino, 40);
    LPropietario->setText(a.GetNombrePropietario());
    AbreviarEtiqueta(LPropietario, 40);
    LMontoProximo->setText(QStringLiteral("%1 %2").arg(FormatearImporte(a.MontoAlquilerActual(), 2),
                                                       AbreviarTexto(a.GetMoneda(), 9)));
    LProxVto->setText(a.GetFechaProxVto().toString("dd/MM/yyyy"));
    // Red when the next due date has passed, green otherwise.
    LProxVto->setStyleSheet(a.ProxVtoVencido() ? QStringLiteral("color: #c00000;") : QStringLiteral("color: #008000;"));
    LInicio->setText(a.fecha.toString("dd/MM/yyyy"));
    if (a.sinLimite) {
        LDuracion->setText(QStringLiteral("Sin límite"));
        LFin->setText(QStringLiteral("Sin límite"));
    } else {
        LDuracion->setText(QStringLiteral("%1 Meses").arg(a.duracionContrato));
        LFin->setText(a.FechaFinContrato(true).toString("dd/MM/yyyy"));
    }
    LRescision->setVisible(a.TieneRescision());
    if (a.TieneRescision())
        LRescision->setText(QStringLiteral("Rescinde el: ") + a.FechaRescision().toString("dd/MM/yyyy"));
    // With the debt hidden here it is computed only when asked for.
    const bool ocultar = ParametrosInterfaz.ocultarDuedaPagosAlquiler;
    // Leaves before deudaDelContrato, so a refresh does not pay for the calculation. The banner is
    // hidden as well, since it would give away that there is a debt.
    if (ocultar) {
        LDeuda->setText(QStringLiteral("<a href=\"#\">ver detalles</a>"));
        LConDeuda->hide();
        return;
    }
    const Importe deuda = deudaDelContrato();
    LDeuda->setText(FormatearImporte(deuda, 2));
    // Provisional for an ended contract: aplicarEstado runs after this and hides the banner when
    // the contract is not active.
    LConDeuda->setVisible(AlquilerConDeuda(a, deuda));
}

// Computes the debt afresh on each call, up to the date FechaDeCalculoDeDeuda derives from today.
// The engine takes a modifiable pointer to the contract, so it is given a copy and whatever it
// does to it cannot reach m_alquiler.
Importe TFPagosAlquiler::deudaDelContrato()
{
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &conexion());
    TAlquiler copia = m_alquiler;
    dm.SetAlquiler(&copia);
    return dm.GenerarDeuda(FechaDeCalculoDeDeuda(copia, Reloj::Hoy())).Total();
}

// Sets the status text and the visibility that depends on it. Must run after mostrarDatosContrato,
// whose debt banner it may hide again.
void TFPagosAlquiler::aplicarEstado()
{
    const TAlquiler &a = m_alquiler;
    QString estado;
    // The three tests are in rising priority and the last one that holds wins. An inactive
    // contract with a rescission that was also cancelled shows just the cancellation; an active
    // one with none of these shows an empty text.
    if (!a.activo)
        estado = QStringLiteral("SE CUMPLIÓ EL PERIODO DEL CONTRATO");
    if (a.TieneRescision())
        estado = QStringLiteral("CONTRATO RESCINDIDO.");
    if (a.GetCancelado())
        estado = QStringLiteral("CONTRATO CANCELADO el ") + a.fechaCancelacion.toString("dd/MM/yyyy");
    LEstado->setText(estado);
    const bool hay = qPagos.Abierto() && !qPagos.Vacio();
    LLeyenda->setVisible(hay);
    // An ended contract shows no next due date, rent or debt banner.
    LProxVto->setVisible(a.activo);
    LMontoProximo->setVisible(a.activo);
    if (!a.activo)
        LConDeuda->hide();
    AplicarAcciones();
}

// Pairs each clickable label with the name of the action it runs. Objects other than these labels
// give null, which eventFilter takes as "not mine".
QAction *TFPagosAlquiler::accionDeEtiqueta(const QObject *etiqueta) const
{
    if (etiqueta == LInmueble)
        return Accion(QStringLiteral("AModificarInmueble"));
    if (etiqueta == LInquilino)
        return Accion(QStringLiteral("AVerInquilino"));
    if (etiqueta == LPropietario)
        return Accion(QStringLiteral("AVerPropietario"));
    if (etiqueta == LDuracion)
        return Accion(QStringLiteral("ADetallesContrato"));
    if (etiqueta == LRescision)
        return Accion(QStringLiteral("ARescision"));
    return nullptr;
}

// Runs a label's action on mouse release, unless the user has read-only rights. The release is
// consumed even when the action is disabled or hidden, so the click ends here; anything without an
// action goes on to the base class.
bool TFPagosAlquiler::eventFilter(QObject *objeto, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && !Derechos::EsSoloLectura()) {
        if (QAction *a = accionDeEtiqueta(objeto)) {
            if (a->isEnabled() && a->isVisible())
                a->trigger();
            return true;
        }
    }
    return TFDialogoBaseMDI::eventFilter(objeto, e);
}

// Copies the grid's rows into plain records, which the rule functions take instead of the dataset.
// The order is that of the dataset, and filaActual relies on it to index by the current row.
QList<FilaDePagoConsola> TFPagosAlquiler::Filas() const
{
    QList<FilaDePagoConsola> filas;
    for (int i = 0; i < qPagos.CantidadFilas(); ++i) {
        FilaDePagoConsola f;
        f.idPago = LeerEntero(qPagos.Valor(i, "idPago"), 0);
        f.nroPago = LeerEntero(qPagos.Valor(i, "nroPago"), 0);
        f.nroPagoHasta = LeerEntero(qPagos.Valor(i, "NroPagoHasta"), 0);
        // Compares with the text the query's CASE produces, accent included; changing one without
        // the other would make paid months look unpaid.
        f.pagadoPorInquilino = LeerTexto(qPagos.Valor(i, "PagadoPorInq")) == QStringLiteral("Sí");
        f.pagadoAlPropietario = !qPagos.Valor(i, "idPagoApropietario").isNull();
        f.saldoUsadoCtaCte = LeerImporte(qPagos.Valor(i, "saldoUsadoCtaCte"));
        f.enCajaCerrada = !qPagos.Valor(i, "idCierre").isNull();
        f.saldo = m_saldos.value(f.idPago);
        filas << f;
    }
    return filas;
}

// With no current row it returns a default record, which names no real payment. Handlers therefore
// test qPagos.Vacio() before using the result.
FilaDePagoConsola TFPagosAlquiler::filaActual() const
{
    const QList<FilaDePagoConsola> filas = Filas();
    const int i = qPagos.FilaActual();
    return i >= 0 && i < filas.size() ? filas[i] : FilaDePagoConsola{};
}

// Opens the payment window in one of four modes: 'A' for a new payment, with id 0, 'M' to modify,
// 'D' for the detail and 'P' to record the tenant's payment. True means the window was accepted;
// the callers choose between recargar and refrescar(false) by it.
bool TFPagosAlquiler::abrirPago(QChar modo, int idPago)
{
    TFPagoAlquilerABM ventana(this);
    ventana.SetConexion(m_conexion);
    ventana.Inicializar(modo, idPago, &m_alquiler);
    if (Modal::Ejecutar(ventana) != QDialog::Accepted)
        return false;
    // Marks the contract in memory as ended at once. Callers that refresh afterwards load it again
    // from the database.
    if (ventana.ContratoFinalizado() || ventana.RescisionEfectivizada())
        m_alquiler.activo = false;
    return true;
}

void TFPagosAlquiler::ANuevoPagoExecute()
{
    // A direct call to the slot obeys the action's enabled state too.
    if (!ANuevoPago->isEnabled())
        return;
    // Judged over all the rows, not just the selected one, and the reasons are shown together
    // instead of stopping at the first.
    const QStringList motivos = MotivosParaNoGenerarNuevoPago(Filas());
    if (!motivos.isEmpty()) {
        MostrarReporte(motivos);
        return;
    }
    if (abrirPago('A', 0))
        recargar();
    else
        refrescar(false); // an advance may have been recorded instead
}

void TFPagosAlquiler::AModificarPagoExecute()
{
    if (!AModificarPago->isEnabled())
        return;
    if (qPagos.Vacio()) {
        MensajeInformacion(QStringLiteral("No se seleccionó ningún pago."));
        return;
    }
    const int idPago = filaActual().idPago;
    // Asked through the connection and not from the grid's row. A non-empty text is the reason to
    // refuse, and the window is then not opened.
    const QString motivo = MotivoParaNoModificarPago(conexion(), ContextoDeTrabajo::Actual(), idPago);
    if (!motivo.isEmpty()) {
        MensajeInformacion(motivo);
        return;
    }
    if (abrirPago('M', idPago))
        recargar();
    else
        refrescar(false); // a change whose answer was lost may have been stored
}

// Also runs on a double click in the grid. The result is ignored and nothing is reread, since the
// detail mode is opened just to look.
void TFPagosAlquiler::AVerDetalleExecute()
{
    if (qPagos.Vacio()) {
        MensajeInformacion(QStringLiteral("No se seleccionó ningún pago."));
        return;
    }
    abrirPago('D', filaActual().idPago);
}

// With no payments, or on a month the tenant has already paid, it returns without a message.
// Otherwise the other rows count as well: the rule gets them all plus this payment's number.
void TFPagosAlquiler::AAsentarPagoInquilinoExecute()
{
    if (qPagos.Vacio())
        return;
    const FilaDePagoConsola fila = filaActual();
    if (fila.pagadoPorInquilino)
        return;
    const QStringList motivos = MotivosParaNoAsentarPagoInquilino(Filas(), fila.nroPago);
    if (!motivos.isEmpty()) {
        MostrarReporte(motivos);
        return;
    }
    if (abrirPago('P', fila.idPago))
        recargar();
    else
        refrescar(false); // a payment whose answer was lost may have been stored
}

void TFPagosAlquiler::APagosACuentaExecute()
{
    if (qPagos.Vacio())
        return;
    TFPagosACuenta v(this);
    v.SetConexion(m_conexion);
    v.Inicializar(&m_alquiler, filaActual().idPago);
    // Hands over the figures of the selected row as the grid shows them, so the balance already
    // includes the late fee to today. They are read before the window runs, while the row is still
    // current.
    v.SetDatosPago(LeerTexto(qPagos.Valor("MesPagado")), LeerTexto(qPagos.Valor("Moneda")),
                   LeerFecha(qPagos.Valor("fechaProxVto")), LeerFecha(qPagos.Valor("fecha")),
                   LeerImporte(qPagos.Valor("saldo")), LeerImporte(qPagos.Valor("aCuenta")),
                   LeerImporte(qPagos.Valor("cobrado")));
    Modal::Ejecutar(v);
    recargar(); // the grid goes back to the same row
}

// Asks in steps, and each step can stop the deletion: the electronic invoice, the electronic
// receipt, the rules, and the final confirmation. A payment with both documents brings up both
// questions. Nothing is deleted before the last answer.
void TFPagosAlquiler::AEliminarPagoExecute()
{
    if (!AEliminarPago->isEnabled() || qPagos.Vacio())
        return;
    const FilaDePagoConsola fila = filaActual();
    if (!qPagos.EsNulo("IdFacturacionTercero")) {
        if (MensajeConfirmacion(QStringLiteral("¿ El alquiler fue facturado electrónicamente vía AFIP, desea continuar ?")) != 6)
            return;
        MensajeInformacion(QStringLiteral("Recuerde que las facturas AFIP no se eliminan, para anularlas debe generar una "
                                          "Nota de Crédito por el mismo valor"));
    }
    if (!qPagos.EsNulo("idReciboElectronico")) {
        if (MensajeConfirmacion(QStringLiteral("¿ El alquiler tiene recibo electrónico vía AFIP, desea continuar ?")) != 6)
            return;
        MensajeInformacion(QStringLiteral("Recuerde que los recibos AFIP no se eliminan, para anularlos debe generar una "
                                          "Nota de Crédito por el mismo valor"));
    }
    // The engine is needed here for the number of the next payment, which the deletion rule
    // compares with the selected row.
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &conexion());
    dm.SetAlquiler(&m_alquiler);
    if (MostrarValidacion(MotivosParaNoEliminarPago(fila, dm.GetSiguientePago().nroPago)))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el Pago del Alquiler seleccionado ?")) != 6)
        return;
    try {
        // Inside the try because a missing right is raised as an exception. It comes before the
        // deletion, so without the right nothing is touched and the user gets the same kind of
        // notice as for a failed deletion.
        Derechos::ExigirBaja(ModulosSistema.Alquileres);
        EliminarPagoDeAlquiler(conexion(), ContextoDeTrabajo::Actual(), fila.idPago);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
    // Runs after a failure too, so the grid shows what is really stored.
    recargar();
}

void TFPagosAlquiler::MostrarAlarmas()
{
    MostrarAlarmasExecute();
}

void TFPagosAlquiler::AImprimirPagosExecute()
{
    VistaPreviaPagosRegistrados(this, m_conexion, m_alquiler);
}

void TFPagosAlquiler::AGenerarPagosPreviosExecute()
{
    // The settlements that can follow the payments are offered only to a
    // user who may make settlements.
    bool liquidar = false;
    // Stays empty for a user without settlements, which tells the generator not to offer them. The
    // callback just sets a flag, captured by reference, so it must be called before
    // EjecutarGeneradorDePagos returns.
    std::function<void(const QList<int> &)> alLiquidar;
    if (veLiquidaciones())
        alLiquidar = [&liquidar](const QList<int> &) { liquidar = true; };
    if (!EjecutarGeneradorDePagos(this, m_conexion, m_alquiler, alLiquidar))
        return;
    // Before the settlements, so that they start from rows that include the payments just
    // generated.
    recargar();
    if (liquidar)
        GenerarLiquidacionesDeTodos();
}

void TFPagosAlquiler::AModificarDiaVtoExecute()
{
    // Reloads just when the change was made, since a new due day alters the dates in the header.
    if (EjecutarModificarDiaVto(this, m_conexion, m_alquiler))
        recargar();
}

void TFPagosAlquiler::AImprimirCuponExecute()
{
    ImprimirCuponDePago(this, m_conexion, m_alquiler);
}

void TFPagosAlquiler::AEnviarCuponMailExecute()
{
    if (!sigueSuEntrada("AEnviarCuponMail"))
        return;
    EnviarCuponDePagoPorMail(this, m_conexion, m_alquiler);
}
