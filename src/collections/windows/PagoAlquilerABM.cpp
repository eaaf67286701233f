/*
 * Runs the window that composes, shows and posts one month's rent payment, or a range of months,
 * for a contract. The controls hold the period, date and amounts, while the data module behind
 * m_dm holds the header, lines and vouchers and does the arithmetic. Inicializar opens the
 * datasets and fills the controls with m_cargando raised; from then on each edit goes through
 * recalcular and mostrarTotales, which refresh m_total and the late fee. AAceptarExecute then
 * prints, writes a guaranteed copy or posts, according to the mode. In that order, SetConexion and
 * ModoPagoGarantizado come before Inicializar, and the restricted voucher modes come after it.
 * Receipt outputs are functions registered by another module, and an output without a function is
 * not offered.
 */
#include "collections/windows/PagoAlquilerABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/windows/ConceptosProgramados.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/prints/ImpresionPagoInq.h"
#include "collections/windows/AdelantosAlquiler.h"
#include "collections/windows/ModificarNumerosRecibos.h"
#include "collections/windows/GastoDeAlquilerABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/interface/RegistroShell.h"
#include "FrameWork/windows/EstiloVisual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// A function-local static is built on first use, so a module can register its outputs at any point
// of start-up. The reference returned is to the one set shared by all payment windows, and
// registering again replaces it for windows already open too.
SalidasReciboInquilino &salidasRegistradas()
{
    static SalidasReciboInquilino s;
    return s;
}

// The href "#" leads nowhere: the label only emits linkActivated, which construir connects to the
// action. The text goes into rich text as it is, so markup characters in it would be interpreted.
QLabel *enlaceDePago(QWidget *padre, const QString &nombre, const QString &texto)
{
    auto *l = new QLabel(QString("<a href=\"#\">%1</a>").arg(texto), padre);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::RichText);
    return l;
}

// The month `meses` months after (mes, anio), as (mes, anio); (0, 0) when
// mes/anio is no month.
QPair<int, int> mesYAnioMas(int mes, int anio, int meses)
{
    const QDate d = MesMas(mes, anio, meses);
    return {d.month(), d.year()};
}
}

// Adapts a print function that knows only the payment's key to the wider set of outputs. It starts
// from an empty set and replaces the registered one, so preview, save, mail and voucher functions
// registered earlier are dropped. The letter and the observations choice of the request do not
// reach this kind of function.
void RegistrarImpresionReciboInquilino(ImpresionReciboInquilino imprimir)
{
    SalidasReciboInquilino s;
    // An empty function must not be wrapped: the lambda around it would count as a registered
    // output, HayImpresionReciboInquilino would answer true, and the call would throw. Passing an
    // empty function therefore withdraws the outputs.
    if (imprimir)
        s.imprimir = [imprimir](QWidget *padre, TFDMPagoAlquiler &dm, const PedidoReciboInquilino &p, bool conCopias) {
            imprimir(padre, dm, p.idPago, conCopias);
        };
    salidasRegistradas() = std::move(s);
}

// Replaces the whole set instead of merging it; a member left empty means that output is not
// offered in the windows.
void RegistrarSalidasReciboInquilino(SalidasReciboInquilino salidas)
{
    salidasRegistradas() = std::move(salidas);
}

bool HayImpresionReciboInquilino()
{
    return bool(salidasRegistradas().imprimir);
}

// The window owns its data module here, at first without a connection; SetConexion builds the
// working one. m_dm is initialised from m_propio, so m_propio has to stay declared before it in
// the class. construir comes last because it hands the module's datasets to the grids.
TFPagoAlquilerABM::TFPagoAlquilerABM(QWidget *parent)
    : TFDialogoBaseMDI(parent),
      m_propio(std::make_unique<TFDMPagoAlquiler>(ContextoDeTrabajo::Actual(), nullptr, nullptr)), m_dm(m_propio.get())
{
    m_dm->SetCobraMora(true);
    construir();
}

// Works on a module lent by the caller, which must outlive the window. m_propio stays empty, and
// that is how SetConexion knows not to replace the module. Whether a late fee is charged is left
// as the caller set it.
TFPagoAlquilerABM::TFPagoAlquilerABM(TFDMPagoAlquiler *dm, QWidget *parent) : TFDialogoBaseMDI(parent), m_dm(dm)
{
    construir();
}

TFPagoAlquilerABM::~TFPagoAlquilerABM() = default;

// An owned module takes its connection when it is built, so it is built anew, and whatever the
// previous one had loaded is lost: call this before Inicializar. With a lent module only
// m_conexion changes.
void TFPagoAlquilerABM::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    if (m_propio) {
        m_propio = std::make_unique<TFDMPagoAlquiler>(ContextoDeTrabajo::Actual(), conexion, nullptr);
        // The new module knows nothing of the guaranteed mode, so the setting made by
        // ModoPagoGarantizado is applied to it again.
        m_propio->SetCobraMora(!m_garantizado);
        m_dm = m_propio.get();
        // The grids point into the module's datasets, and those of the replaced module are gone,
        // so both must be attached again before anything repaints them.
        DBGGastos->SetDataset(&m_dm->qPagoDet);
        DBGComprobantes->SetDataset(&m_dm->qComprobantes);
    }
}

// Answers with the data module's connection rather than m_conexion, so that queries made here run
// on the same connection as the payment's datasets, also when the module was lent.
Conexion &TFPagoAlquilerABM::conexion() const
{
    return m_dm->Base();
}

// Called once by each constructor, with m_dm already set. The signals are connected at the end,
// after ranges and items are in place, so filling the controls here triggers no recalculation
// before there is a contract to calculate with.
void TFPagoAlquilerABM::construir()
{
    setObjectName(QStringLiteral("FPagoAlquilerABM"));
    SetCodigoAyuda(QStringLiteral("ALQ02"));
    Panel3->setText(QStringLiteral("Nuevo Pago"));
    resize(980, 640);
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);

    // Heading
    auto *cabecera = new QGridLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("Fecha de Pago:"), AreaCliente()), 0, 0);
    DTPFechaPago = new TEdicionFecha(AreaCliente());
    DTPFechaPago->setObjectName(QStringLiteral("DTPFechaPago"));
    DTPFechaPago->setCalendarPopup(true);
    DTPFechaPago->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cabecera->addWidget(DTPFechaPago, 0, 1);
    // The label pointer is taken by reference, so the helper fills the window's own member as well
    // as placing the label in its row.
    const auto fila = [&](int f, const char *titulo, QLabel *&etiqueta, const char *nombre) {
        cabecera->addWidget(new QLabel(QString::fromUtf8(titulo), AreaCliente()), f, 0);
        etiqueta = EtiquetaNegrita(AreaCliente(), QString::fromLatin1(nombre));
        cabecera->addWidget(etiqueta, f, 1, 1, 3);
    };
    fila(1, "Inmueble:", LInmueble, "LInmueble");
    fila(2, "Inquilino:", LInquilino, "LInquilino");
    fila(3, "Propietario:", LPropietario, "LPropietario");
    cabecera->addWidget(new QLabel(QStringLiteral("Precio Alquiler:"), AreaCliente()), 4, 0);
    LPrecio = EtiquetaNegrita(AreaCliente(), QStringLiteral("LPrecio"));
    cabecera->addWidget(LPrecio, 4, 1);
    LMoneda = new QLabel(AreaCliente());
    LMoneda->setObjectName(QStringLiteral("LMoneda"));
    cabecera->addWidget(LMoneda, 4, 2);
    LTope = new QLabel(AreaCliente());
    LTope->setObjectName(QStringLiteral("LTope"));
    LTope->hide();
    cabecera->addWidget(LTope, 4, 3);
    LNumRecibo = new QLabel(AreaCliente());
    LNumRecibo->setObjectName(QStringLiteral("LNumRecibo"));
    LNumRecibo->setTextFormat(Qt::RichText);
    CBLetra = new QComboBox(AreaCliente());
    CBLetra->setObjectName(QStringLiteral("CBLetra"));
    // The order matters: Inicializar goes back to index 0, so the first letter is the one proposed
    // for each payment, and pedido sends the text selected.
    CBLetra->addItems({QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    CBLetra->setToolTip(QStringLiteral("Letra del recibo"));
    BParametros = new QToolButton(AreaCliente());
    BParametros->setObjectName(QStringLiteral("BParametros"));
    BParametros->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BParametros->setToolTip(QStringLiteral("Configuración de parámetros"));
    BParametros->setAutoRaise(true);
    BParametros->hide();
    auto *numero = new QHBoxLayout;
    numero->addStretch(1);
    numero->addWidget(LNumRecibo);
    numero->addWidget(CBLetra);
    numero->addWidget(BParametros);
    cabecera->addLayout(numero, 0, 3);
    cabecera->setColumnStretch(3, 1);

    // Period
    auto *mes = new QGroupBox(QStringLiteral("MES"), AreaCliente());
    auto *lm = new QGridLayout(mes);
    lm->addWidget(new QLabel(QStringLiteral("Nro de pago:"), mes), 0, 0);
    SENroPago = new QSpinBox(mes);
    SENroPago->setObjectName(QStringLiteral("SENroPago"));
    // A spin box clamps a value outside its range without notice, so the methods that propose a
    // payment number widen this range first when the number goes beyond 100.
    SENroPago->setRange(1, 100);
    // The number comes from the contract's payments and is not typed; ModoPagoGarantizado is what
    // opens the field for editing.
    SENroPago->setReadOnly(true);
    SENroPago->setButtonSymbols(QAbstractSpinBox::NoButtons);
    lm->addWidget(SENroPago, 0, 1);
    lm->addWidget(new QLabel(QStringLiteral("Correspondiente al mes de:"), mes), 0, 2);
    CBMes = ComboMeses(mes, QStringLiteral("CBMes"));
    lm->addWidget(CBMes, 0, 3);
    lm->addWidget(new QLabel(QStringLiteral("de"), mes), 0, 4);
    SEAnio = EdicionAnio(mes, QStringLiteral("SEAnio"));
    lm->addWidget(SEAnio, 0, 5);
    CBVariosMeses = new QCheckBox(QStringLiteral("Pagar varios meses"), mes);
    CBVariosMeses->setObjectName(QStringLiteral("CBVariosMeses"));
    lm->addWidget(CBVariosMeses, 1, 0, 1, 2);
    PHasta = new QWidget(mes);
    auto *lh = new QHBoxLayout(PHasta);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->addWidget(new QLabel(QStringLiteral("Hasta:  Nro de pago:"), PHasta));
    CBNroPagoHasta = new QComboBox(PHasta);
    CBNroPagoHasta->setObjectName(QStringLiteral("CBNroPagoHasta"));
    lh->addWidget(CBNroPagoHasta);
    LMesHasta = new QLabel(PHasta);
    LMesHasta->setObjectName(QStringLiteral("LMesHasta"));
    lh->addWidget(LMesHasta);
    lh->addStretch(1);
    // Stays hidden until "Pagar varios meses" is ticked; the toggled handler and cargarGuardado
    // show it.
    PHasta->hide();
    lm->addWidget(PHasta, 1, 2, 1, 4);
    lm->setColumnStretch(6, 1);

    auto *arriba = new QHBoxLayout;
    arriba->addLayout(cabecera, 3);
    arriba->addWidget(mes, 2);
    raiz->addLayout(arriba);

    // Pages
    PCPagina = new QTabWidget(AreaCliente());
    PCPagina->setObjectName(QStringLiteral("PCPagina"));
    auto *gastos = new QWidget(PCPagina);
    auto *lg = new QVBoxLayout(gastos);
    auto *barra = CrearBarraBotones(gastos, QStringLiteral("TBGastos"));
    const auto accion = [this](const char *texto, const char *nombre) {
        return NuevaAccion(this, QString::fromUtf8(texto), nombre);
    };
    AAgregarGasto = accion("Agregar", "AAgregarGasto");
    AModificarGasto = accion("Modificar", "AModificarGasto");
    AEliminarGasto = accion("Eliminar", "AEliminarGasto");
    AProgramarConcepto = accion("Programar concepto", "AProgramarConcepto");
    for (QAction *a : {AAgregarGasto, AModificarGasto, AEliminarGasto, AProgramarConcepto})
        barra->addAction(a);
    lg->addWidget(barra);
    PGastos = new QStackedWidget(gastos);
    auto *sinGastos = new QLabel(QStringLiteral("No se encontraron registros"), PGastos);
    sinGastos->setAlignment(Qt::AlignCenter);
    DBGGastos = new TDBSortGrid(PGastos);
    DBGGastos->setObjectName(QStringLiteral("DBGGastos"));
    DBGGastos->SetDataset(&m_dm->qPagoDet);
    // The amount column shows montoEnCentavos, whereas AModificarGastoExecute edits monto. The two
    // can differ by a rounding, so the edit starts from the amount held and not from the one
    // displayed.
    DBGGastos->Modelo()->DefinirColumnas(
        {Columna("descripcion", "Descripción", FormatoColumna::Texto, 300),
         Columna("montoEnCentavos", "Monto", FormatoColumna::Importe, 100),
         Columna("trasladableALiquidacion", "Se traslada a la liquidación", FormatoColumna::Texto, 110),
         Columna("entregaPagoAlProp", "Se entrega pago al propietario", FormatoColumna::Bandera, 110),
         Columna("trasladaMontoAFactura", "Se traslada a la factura", FormatoColumna::Bandera, 100),
         Columna("incluirEnComision", "Se incluye en Honorarios", FormatoColumna::Bandera, 100),
         Columna("imprimible", "Excluir de impresión", FormatoColumna::Bandera, 90)});
    // Page 0 is the notice and page 1 the grid. actualizarPaginas chooses by these indexes, here
    // and in the vouchers' stack below, so the order of both addWidget calls has to be kept.
    PGastos->addWidget(sinGastos);
    PGastos->addWidget(DBGGastos);
    lg->addWidget(PGastos, 1);
    PCPagina->addTab(gastos, QStringLiteral("Gastos Extras"));

    auto *obs = new QWidget(PCPagina);
    auto *lo = new QVBoxLayout(obs);
    MObs = new QPlainTextEdit(obs);
    MObs->setObjectName(QStringLiteral("MObs"));
    lo->addWidget(MObs, 1);
    CBImprimirObs = new QCheckBox(QStringLiteral("Imprimir observaciones"), obs);
    CBImprimirObs->setObjectName(QStringLiteral("CBImprimirObs"));
    CBImprimirObs->setChecked(true);
    CBImprimirObs->hide();
    lo->addWidget(CBImprimirObs);
    PCPagina->addTab(obs, QStringLiteral("Observaciones"));

    auto *comprobantes = new QWidget(PCPagina);
    auto *lc = new QVBoxLayout(comprobantes);
    PComprobantes = new QStackedWidget(comprobantes);
    auto *sinComprobantes = new QLabel(QStringLiteral("No se registran comprobantes a solicitar"), PComprobantes);
    sinComprobantes->setAlignment(Qt::AlignCenter);
    DBGComprobantes = new TDBSortGrid(PComprobantes);
    DBGComprobantes->setObjectName(QStringLiteral("DBGComprobantes"));
    DBGComprobantes->SetDataset(&m_dm->qComprobantes);
    DBGComprobantes->Modelo()->DefinirColumnas({Columna("descripcion", "Descripción", FormatoColumna::Texto, 260),
                                                Columna("monto", "Monto", FormatoColumna::Importe, 100),
                                                Columna("NombreMes", "Mes", FormatoColumna::Texto, 90),
                                                Columna("anio", "Año", FormatoColumna::Texto, 60),
                                                Columna("DescEntregado", "Entregado", FormatoColumna::Texto, 80)});
    PComprobantes->addWidget(sinComprobantes);
    PComprobantes->addWidget(DBGComprobantes);
    lc->addWidget(PComprobantes);
    // Inicializar shows or hides this tab by its index, 2, according to the agency's parameters; a
    // tab inserted before it would be hidden in its place.
    PCPagina->addTab(comprobantes, QStringLiteral("Solicitar los siguientes comprobantes"));
    raiz->addWidget(PCPagina, 1);

    // Totals
    auto *totales = new QGroupBox(QStringLiteral("TOTALES"), AreaCliente());
    auto *lt = new QGridLayout(totales);
    LMora = new QLabel(QStringLiteral("Mora:"), totales);
    lt->addWidget(LMora, 0, 0);
    EMora = EdicionMonto(totales, QStringLiteral("EMora"));
    EMora->SetMin(0);
    lt->addWidget(EMora, 0, 1);
    LTrasladarMora = enlaceDePago(totales, QStringLiteral("LTrasladarMora"), QStringLiteral("trasladar"));
    LTrasladarMora->setToolTip(QStringLiteral("Trasladar el importe de mora a la liquidación del propietario"));
    LBorrarMora = enlaceDePago(totales, QStringLiteral("LBorrarMora"), QStringLiteral("borrar"));
    lt->addWidget(LTrasladarMora, 0, 2);
    lt->addWidget(LBorrarMora, 0, 3);
    lt->addWidget(new QLabel(QStringLiteral("Total a pagar:"), totales), 1, 0);
    LTotal = EtiquetaNegrita(totales, QStringLiteral("LTotal"));
    lt->addWidget(LTotal, 1, 1, 1, 3);
    LPagado = new QLabel(QStringLiteral("Pagado:"), totales);
    lt->addWidget(LPagado, 2, 0);
    EPagado = EdicionMonto(totales, QStringLiteral("EPagado"));
    EPagado->SetMin(0);
    // The amount received may not be null; ValidarDatos still checks for an empty text, since the
    // user can clear the field.
    EPagado->SetPermiteNulo(false);
    lt->addWidget(EPagado, 2, 1);
    CBDepositado = new QCheckBox(QStringLiteral("El pago fue depositado en Banco"), totales);
    CBDepositado->setObjectName(QStringLiteral("CBDepositado"));
    lt->addWidget(CBDepositado, 3, 0, 1, 4);
    PPagosACuenta = new QLabel(QStringLiteral("ESTE MES TIENE PAGOS A CUENTA"), totales);
    PPagosACuenta->setObjectName(QStringLiteral("PPagosACuenta"));
    PPagosACuenta->setStyleSheet(QStringLiteral("background: #c00000; color: white; font-weight: bold; padding: 4px;"));
    PPagosACuenta->hide();
    lt->addWidget(PPagosACuenta, 4, 0, 1, 4);
    auto *abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(totales);
    raiz->addLayout(abajo);

    AAceptar->setText(QStringLiteral("Asentar pago"));
    construirSalidas();
    AsignarFiltroTeclas(EMora, FiltroTeclas::EnterComoTabDec);
    AsignarFiltroTeclas(EPagado, FiltroTeclas::EnterComoTabDec);

    connect(AAgregarGasto, &QAction::triggered, this, &TFPagoAlquilerABM::AAgregarGastoExecute);
    connect(AModificarGasto, &QAction::triggered, this, &TFPagoAlquilerABM::AModificarGastoExecute);
    connect(AEliminarGasto, &QAction::triggered, this, &TFPagoAlquilerABM::AEliminarGastoExecute);
    connect(AProgramarConcepto, &QAction::triggered, this, &TFPagoAlquilerABM::AProgramarConceptoExecute);
    // A double click would reach the editor even when the action is hidden, as it is in the detail
    // mode, so the action's visibility is checked here.
    connect(DBGGastos, &QAbstractItemView::doubleClicked, this, [this] {
        if (AModificarGasto->isVisible())
            AModificarGastoExecute();
    });
    // These signals also fire when the code itself sets the controls. recalcular returns at once
    // while m_cargando is raised, which lets the loading methods set date, month and year one by
    // one without calculating on half a period.
    connect(DTPFechaPago, &QDateEdit::dateChanged, this, [this] { recalcular(Cambio::Fecha); });
    connect(CBMes, &QComboBox::currentIndexChanged, this, [this] { recalcular(Cambio::Mes); });
    connect(SEAnio, &QSpinBox::valueChanged, this, [this] { recalcular(Cambio::Anio); });
    connect(CBVariosMeses, &QCheckBox::toggled, this, [this](bool varios) {
        PHasta->setVisible(varios);
        recalcular(Cambio::Rango);
    });
    connect(CBNroPagoHasta, &QComboBox::currentIndexChanged, this, [this] { recalcular(Cambio::Rango); });
    // editingFinished also fires when focus merely passes through the field. With a fee held as
    // 123.4567 and shown as 123.46, the first comparison differs but the second does not, so the
    // exact fee is kept. Typing 100 differs from both and replaces it.
    connect(EMora, &QLineEdit::editingFinished, this, [this] {
        if (m_cargando || EMora->isReadOnly())
            return;
        // The fee shown is not a fee typed.
        if (m_dm->GetMontoMora() != EMora->GetImporte() && m_moraMostrada != EMora->GetImporte()) {
            m_dm->SetMontoMora(EMora->GetImporte());
            recalcular(Cambio::Mora);
        }
    });
    // The amount goes into the header at once because mostrarTotales reloads this field from
    // there; an amount left only in the control would be lost at the next recalculation.
    connect(EPagado, &QLineEdit::editingFinished, this, [this] {
        if (!m_cargando && !EPagado->isReadOnly())
            m_dm->qPagoEnc.SetValor("aCuenta", Dinero(ImporteRecibidoAGrabar(EPagado->GetImporte(), m_total)));
    });
    // The fee is set to zero and the change is announced as Mora, the one kind for which
    // recalcular does not calculate the fee again. Another kind would let the module bring it
    // back.
    connect(LBorrarMora, &QLabel::linkActivated, this, [this] {
        m_dm->SetMontoMora(Importe());
        recalcular(Cambio::Mora);
    });
    connect(LTrasladarMora, &QLabel::linkActivated, this, [this] { trasladarMora(); });
    connect(LNumRecibo, &QLabel::linkActivated, this, [this] { editarNumeros(); });
    connect(BParametros, &QToolButton::clicked, this, &TFPagoAlquilerABM::AParametrosExecute);

    DBGComprobantes->setContextMenuPolicy(Qt::CustomContextMenu);
    // In the detail mode the payment is already stored, so a mark is written to its voucher row
    // and the rows are read again, which requires the right to modify. In the other modes the mark
    // is made on the vouchers being composed, which asentar later hands over with the payment.
    connect(DBGComprobantes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (m_dm->qComprobantes.Vacio())
            return;
        QMenu menu(this);
        QAction *entregado = menu.addAction(QStringLiteral("Marcar como entregado"));
        QAction *noEntregado = menu.addAction(QStringLiteral("Marcar como no entregado"));
        menu.addSeparator();
        QAction *eliminar = menu.addAction(QStringLiteral("Eliminar"));
        // A stored payment shown as a detail keeps its vouchers; there only the delivered mark can
        // change.
        eliminar->setEnabled(m_modo != 'D');
        // exec returns null when the menu is dismissed. That equals none of the actions, so
        // neither branch runs and only the pages are refreshed.
        QAction *elegida = menu.exec(DBGComprobantes->viewport()->mapToGlobal(p));
        try {
            if (elegida == eliminar) {
                m_dm->BorrarComprobante();
            } else if (elegida == entregado || elegida == noEntregado) {
                if (m_modo == 'D') {
                    Derechos::ExigirModificacion(ModulosSistema.Alquileres);
                    m_dm->SetEstadoComprobante(LeerEntero(m_dm->qComprobantes.Valor("idDetalle"), 0),
                                               elegida == entregado);
                    m_dm->AbrirComprobantes(m_idPago);
                } else {
                    m_dm->SetComprobanteEntregado(elegida == entregado);
                }
            }
        } catch (const std::exception &e) {
            AvisarOperacionFallida(*this, e);
        }
        actualizarPaginas();
    });
}

// ------------------------------------------------------------------ set-up

void TFPagoAlquilerABM::SetTitulo(const QString &texto)
{
    Panel3->setText(texto);
}

// Takes the mode from the first character of the text; an empty text means a new payment, "A".
void TFPagoAlquilerABM::Inicializar(const QString &modo, int idPago, TAlquiler *alquiler)
{
    Inicializar(modo.isEmpty() ? QChar('A') : modo.at(0), idPago, alquiler);
}

// The guaranteed contract's currency wins when that dataset has a row, then the contract's own.
// Currency 1 is the answer when there is neither, for instance before Inicializar has set a
// contract.
int TFPagoAlquilerABM::GetIdMoneda() const
{
    if (!m_dm->CDSAlqGarantizado.Vacio())
        return LeerEntero(m_dm->CDSAlqGarantizado.Valor("idMoneda"), 1);
    return m_alquiler ? m_alquiler->GetIdMoneda() : 1;
}

// Call it before the window is initialised: prepararNuevo reads m_garantizado to leave out the
// receipt number and the settings icon. The fee, the amount received and the receipt's number and
// letter are hidden because a guaranteed month has none of them to fill in, while the payment
// number becomes editable.
void TFPagoAlquilerABM::ModoPagoGarantizado(bool mostrarAvisos)
{
    m_garantizado = true;
    m_mostrarAvisos = mostrarAvisos;
    m_dm->SetCobraMora(false);
    for (QWidget *w : {static_cast<QWidget *>(LMora), static_cast<QWidget *>(EMora), static_cast<QWidget *>(LPagado),
                       static_cast<QWidget *>(EPagado), static_cast<QWidget *>(LNumRecibo),
                       static_cast<QWidget *>(LTrasladarMora), static_cast<QWidget *>(LBorrarMora),
                       static_cast<QWidget *>(CBLetra)})
        w->hide();
    SENroPago->setReadOnly(false);
    SENroPago->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    AAceptar->setText(QStringLiteral("Asentar Pago Garantizado"));
}

// The counterpart of Inicializar for a guaranteed month whose number and period the caller already
// knows. It proposes no receipt number and shows no alarms. The contract must not be null: it is
// dereferenced for its heading, its last payment and its duration.
void TFPagoAlquilerABM::InicializarPagoGarantizado(QChar modo, int idPago, int nroPago, int mes, int anio,
                                                   TAlquiler *alquiler)
{
    Q_UNUSED(idPago); // a guaranteed month is always a new one
    m_modo = modo == 'A' ? modo : QChar('A');
    m_idPago = 0;
    m_alquiler = alquiler;
    m_dm->SetModo(m_modo);
    m_dm->SetAlquiler(alquiler);
    m_cargando = true;
    try {
        const QDate hoy = Reloj::Hoy();
        const TFDMPagoAlquiler::PropuestaDePago p = m_dm->ProponerPagoGarantizado(nroPago, mes, anio, hoy);
        mostrarEncabezado();
        DTPFechaPago->setDate(hoy);
        // The range is set before the value, or the value would be clamped: payment 120 needs 1 to
        // 120, while payment 8 keeps the usual 1 to 100.
        SENroPago->setRange(1, std::max(100, nroPago));
        SENroPago->setValue(nroPago);
        CBNroPagoHasta->clear();
        const int ultimo = NroUltimoPagoDelContrato(*alquiler);
        // The list reaches at least nroPago, so that findData below finds it. With a last payment
        // of 24 and nroPago 26 it runs from 1 to 26; when the contract gives no last payment its
        // duration is used instead.
        for (int n = 1; n <= std::max(ultimo > 0 ? ultimo : alquiler->duracionContrato, nroPago); ++n)
            CBNroPagoHasta->addItem(QString::number(n), n);
        CBNroPagoHasta->setCurrentIndex(CBNroPagoHasta->findData(nroPago));
        // The month combo counts from 0 and months from 1, so March, 3, is index 2. The same shift
        // by one appears wherever the combo is read.
        CBMes->setCurrentIndex(mes - 1);
        SEAnio->setValue(anio);
        m_fechaProxVto = p.fechaProxVto;
        m_rescision = p.rescisionEfectivizada;
        m_total = p.total;
        EMora->CargarImporte(Importe());
        mostrarTope();
    } catch (const std::exception &e) {
        // The flag has to come down on this exit too; left raised, it would make recalcular ignore
        // each later change in the window.
        m_cargando = false;
        MostrarErrorInesperado(QStringLiteral("preparar el pago"), e);
        return;
    }
    m_cargando = false;
    mostrarTotales();
    actualizarPaginas();
}

// The result is not handed back: a refusal has already been shown to the user by
// grabarGarantizado. AAceptarExecute calls that method directly because it closes the window only
// on success.
void TFPagoAlquilerABM::GrabarPagoGarantizado()
{
    grabarGarantizado();
}

// Validates the controls and then has the module write the guaranteed copy. It returns true only
// when the copy was written; in the other cases the user has been told why.
bool TFPagoAlquilerABM::grabarGarantizado()
{
    if (MostrarValidacion(ValidarDatos()))
        return false;
    const TFDMPagoAlquiler::ResultadoPagoGarantizado r = m_dm->GrabarCopiaGarantizada(datosAsiento());
    if (r.hecho)
        return true;
    // Messages that begin with "- " are the bulleted kind ValidarDatos produces and go to the same
    // validation box. Others, an empty list included, go out as one warning with a message per
    // line.
    if (!r.mensajes.isEmpty() && r.mensajes.first().startsWith(QStringLiteral("- ")))
        MostrarValidacion(r.mensajes);
    else
        MensajeAdvertencia(r.mensajes.join('\n'));
    return false;
}

// Loads the payment in a fixed order: mode and contract into the module, its datasets, the
// heading, then either a proposal or the stored values. The contract must not be null, and the
// window keeps using the pointer, so it has to outlive the window. An exception on the way is
// shown and leaves the window without recalculated totals.
void TFPagoAlquilerABM::Inicializar(QChar modo, int idPago, TAlquiler *alquiler)
{
    m_modo = modo;
    m_idPago = idPago;
    m_alquiler = alquiler;
    m_dm->SetModo(modo);
    m_dm->SetAlquiler(alquiler);
    m_cargando = true;
    try {
        // A new payment opens the three datasets with key 0 whatever key the caller passed, so the
        // rows of an existing payment are not loaded into it.
        m_dm->AbrirEncabezado(modo == 'A' ? 0 : idPago);
        m_dm->AbrirDetalle(modo == 'A' ? 0 : idPago);
        m_dm->AbrirComprobantes(modo == 'A' ? 0 : idPago);
        PCPagina->setTabVisible(2, ParametrosEmpresa.permiteGastoFijoPorcetaje);
        AProgramarConcepto->setVisible(ParametrosEmpresa.verCtosProgEnPagos);
        CBLetra->setVisible(ParametrosEmpresa.cambiarLetraRecibo);
        CBLetra->setCurrentIndex(0);
        mostrarEncabezado();
        if (modo == 'A')
            prepararNuevo();
        else
            cargarGuardado();
        mostrarTope();
    } catch (const std::exception &e) {
        m_cargando = false;
        MostrarErrorInesperado(QStringLiteral("preparar el pago"), e);
        return;
    }
    // Totals are refreshed only now, with the flag down and all the controls filled. The detail
    // mode is left out because cargarGuardado has already shown the stored total, which must not
    // be calculated again.
    m_cargando = false;
    if (modo != 'D')
        mostrarTotales();
    actualizarPaginas();
}

// Must run before any total is shown, since the total's text takes its currency from LMoneda.
void TFPagoAlquilerABM::mostrarEncabezado()
{
    const TAlquiler &a = *m_alquiler;
    LInmueble->setText(AbreviarTexto(a.GetDescripcionInmueble(), 45));
    LInquilino->setText(AbreviarTexto(a.Inquilino.Nombre, 45));
    LPropietario->setText(AbreviarTexto(a.GetNombrePropietario(), 45));
    // The module distinguishes only a new payment from an existing one here, so "M", "D" and "P"
    // all ask for the amount and currency as "M".
    const QChar modoMonto = m_modo == 'A' ? QChar('A') : QChar('M');
    LPrecio->setText(FormatearImporte(m_dm->GetMontoAlquiler(modoMonto), 2));
    LMoneda->setText(m_dm->GetMoneda(modoMonto));
    AbreviarEtiqueta(LMoneda, 7);
}

// "Tope Aplicado:" in every mode when the property type applies the billable
// cap: the cap stored with a payment (the contract's for the month when none
// was stored, and for a new payment), as its receipt prints it; for a
// payment of several months the sum of their caps (TopeFacturableDelPago),
// every later month at its rent step's, and each of its months prorated
// like its rent (the contract's first, its last, the rescission's) at its
// cap prorated so too (ProrrateosConTopeDelPago), as the owner's hand-over
// takes it: the cap applied. A month paid alone shows its month's cap, as
// its receipt prints it above the proportional discount.
void TFPagoAlquilerABM::mostrarTope()
{
    const TAlquiler &a = *m_alquiler;
    const bool aplica = AplicaTopeFacturable(a.Inmueble.idTipoInmueble, m_conexion);
    LTope->setVisible(aplica);
    if (!aplica)
        return;
    // A new payment has no stored cap and starts from zero. Zero, or a stored value that is not
    // positive, falls through to the contract's cap for the month.
    Importe tope = m_modo == 'A' ? Importe() : LeerImporte(m_dm->qPagoEnc.Valor("topeFacturable"));
    if (!(tope > Importe()))
        tope = a.TopeFacturableDelMes(nroPagoActual());
    tope = TopeFacturableDelPago(a, nroPago(), nroPagoHasta(), tope);
    // nroPagoHasta() is 0 for a single month, so the condition is false for payment 5 alone and
    // its cap is left whole. For payments 5 to 8 the prorated part is subtracted from the sum.
    if (nroPagoHasta() > nroPago())
        tope -= ProrrateosConTopeDelPago(m_dm->Reglas(), nroPago(), nroPagoHasta(), CBMes->currentIndex() + 1,
                                         SEAnio->value(), m_dm->LineasProporcionales())
                    .tope;
    LTope->setText(QStringLiteral("Tope Aplicado: %1").arg(FormatearImporte(tope, 2)));
}

// Shows the number the receipt would take now. A contract with electronic invoicing for the tenant
// draws none and shows "(sin número)". Drawing the number can throw, and each caller lets a
// surrounding try deal with it.
void TFPagoAlquilerABM::proponerNumero()
{
    QString numero;
    if (!m_alquiler->facturacionElectronicaInq) {
        // Only shown: the number is taken again when the payment is posted.
        Transaccion t(conexion());
        // The number is built inside a transaction that ends with this block and for which no
        // commit is requested here.
        numero = m_dm->ArmarNumeroRecibo();
    }
    const QString texto = numero.isEmpty() ? QStringLiteral("(sin número)") : numero;
    // The number is a link to the counters only for whoever may change the
    // agency's parameters, as the settings icon beside it.
    const bool enlace = m_modo != 'D' && PuedeEditarParametrosDePagos();
    LNumRecibo->setText(enlace ? QStringLiteral("Nº <a href=\"#\">%1</a>").arg(texto)
                               : QStringLiteral("Nº %1").arg(texto));
    LNumRecibo->setCursor(enlace ? Qt::PointingHandCursor : Qt::ArrowCursor);
    LNumRecibo->setToolTip(enlace ? QStringLiteral("Modificar la numeración de los recibos") : QString());
}

// Fills the window from the module's proposal for today. It runs with m_cargando raised, so
// setting the date, month and year recalculates nothing; the proposal already carries a consistent
// period, due date, fee and total, and Inicializar refreshes the totals afterwards.
void TFPagoAlquilerABM::prepararNuevo()
{
    Panel3->setText(QStringLiteral("Nuevo Pago"));
    const QDate hoy = Reloj::Hoy();
    const TFDMPagoAlquiler::PropuestaDePago p = m_dm->ProponerPagoNuevo(hoy);
    // Comes after ProponerPagoNuevo because the proposal can leave a note in the header's
    // observations, which the control has to show.
    mostrarObservaciones();
    if (!m_garantizado)
        proponerNumero();
    DTPFechaPago->setDate(hoy);
    SENroPago->setRange(1, std::max(100, p.nroPago));
    SENroPago->setValue(p.nroPago);
    CBMes->setCurrentIndex(p.mes - 1);
    SEAnio->setValue(p.anio);
    m_fechaProxVto = p.fechaProxVto;
    m_rescision = p.rescisionEfectivizada;
    // A range ends with the contract's last payment, or with the payment its
    // rescission takes effect in; a contract without limit offers up to 100.
    const int ultimoDelContrato = NroUltimoPagoDeUnRango(*m_alquiler);
    const int ultimo = ultimoDelContrato > 0 ? ultimoDelContrato : 100;
    CBNroPagoHasta->clear();
    // Offers the payments after the proposed one. With payment 5 of a contract that ends at 24 the
    // list is 6 to 24; with payment 24 it is empty and the option to pay several months is
    // disabled.
    for (int n = p.nroPago + 1; n <= ultimo; ++n)
        CBNroPagoHasta->addItem(QString::number(n), n);
    CBVariosMeses->setEnabled(CBNroPagoHasta->count() > 0);
    EMora->CargarImporte(m_dm->GetMontoMora());
    m_total = p.total;
    // The settings icon may change the receipt counters or letter before the
    // first payment of the day; only whoever may open and change the
    // agency's parameters is offered it.
    BParametros->setVisible(!m_garantizado);
    BParametros->setEnabled(PuedeEditarParametrosDePagos());
    mostrarAlarmas();
    // The notice of a price adjustment can be silenced by the caller of ModoPagoGarantizado, while
    // the rescission notice below is shown regardless.
    if (p.ajusteEnMes && m_mostrarAvisos) {
        QString aviso = QStringLiteral("¡Atención! Este mes se produce un ajuste en el precio del alquiler de : %1 a : %2")
                            .arg(FormatearImporte(p.alquilerAnterior, 2), FormatearImporte(p.alquilerNuevo, 2));
        if (ParametrosEmpresa.activarCalculosAjusteDePrecios)
            aviso += QStringLiteral("\nSe generará la diferencia por proporcional de días automáticamente.");
        MensajeInformacion(aviso);
    }
    // m_rescision already holds this value, so recalcular does not repeat the notice until the
    // period has moved off the rescission month and back.
    if (p.rescisionEfectivizada)
        MensajeInformacion(QStringLiteral("¡Atención! Este mes se efectiviza la rescisión del contrato"));
}

// The contract's active alarms, shown before the payment is taken so the
// clerk sees them while the tenant is at the desk.
void TFPagoAlquilerABM::mostrarAlarmas()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFAlarmasDeAlquiler, this));
    // The window comes from the registry by its key. When nothing is registered, or what comes is
    // of another type, the cast gives null and the payment goes on without alarms. The unique_ptr
    // destroys the dialog on leaving, although it also has this window as parent.
    auto *alarmas = dynamic_cast<ITFAlarmasDeAlquiler *>(ventana.get());
    if (!alarmas)
        return;
    alarmas->SetConexion(m_conexion);
    // The alarms are a notice: when they cannot be read the payment is
    // still taken.
    try {
        alarmas->Inicializar(*m_alquiler, true);
        if (!alarmas->HayAlarmas())
            return;
        alarmas->ModoAlarmasActivadas();
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    Modal::Ejecutar(*ventana);
}

// The parameters just edited may have changed whether the letter can be chosen and which number
// comes next, so both are refreshed. With electronic invoicing no number is shown, and there is
// nothing to propose again.
void TFPagoAlquilerABM::AParametrosExecute()
{
    if (!EditarParametrosDePagos(this))
        return;
    CBLetra->setVisible(ParametrosEmpresa.cambiarLetraRecibo);
    if (!m_alquiler->facturacionElectronicaInq) {
        try {
            proponerNumero();
        } catch (const std::exception &e) {
            AvisarOperacionFallida(*this, e);
        }
    }
}

// Fills the window from the stored header for modes "M", "D" and "P". The common part comes first;
// then "D" shows stored figures and returns, "P" adds the month's items and recalculates, and "M"
// only locks the fee. A payment that is not found throws, and Inicializar shows it.
void TFPagoAlquilerABM::cargarGuardado()
{
    Dataset &e = m_dm->qPagoEnc;
    if (e.Vacio())
        throw ErrorVardelia(QStringLiteral("No se encontró el pago seleccionado."));
    static const QHash<QChar, QString> titulos{{'M', QStringLiteral("Modificación del Pago")},
                                               {'D', QStringLiteral("Detalle del Pago")},
                                               {'P', QStringLiteral("Asentar Pago del Inquilino")}};
    Panel3->setText(titulos.value(m_modo));
    DTPFechaPago->setDate(LeerFecha(e.Valor("fecha")));
    m_fechaProxVto = LeerFecha(e.Valor("fechaProxVto"));
    SENroPago->setValue(LeerEntero(e.Valor("nroPago"), 1));
    CBMes->setCurrentIndex(LeerEntero(e.Valor("nroMesPagado"), 1) - 1);
    SEAnio->setValue(LeerEntero(e.Valor("AnioPagado"), Reloj::Hoy().year()));
    if (m_dm->EsPagoMultiple()) {
        const int hasta = LeerEntero(e.Valor("nroPagoHasta"), 0);
        // A stored range gets a combo with a single item, its own last payment. That is enough for
        // esRango and nroPagoHasta to answer as they do while a range is composed. The item has to
        // be there before actualizarHasta, which reads it.
        CBNroPagoHasta->clear();
        CBNroPagoHasta->addItem(QString::number(hasta), hasta);
        CBVariosMeses->setChecked(true);
        PHasta->show();
        actualizarHasta();
    }
    m_saldoUsado = LeerImporte(e.Valor("saldoUsadoCtaCte"));
    MObs->setPlainText(LeerTexto(e.Valor("obs")));
    CBDepositado->setChecked(LeerBooleano(e.Valor("depositadoEnBanco"), false));
    const QString numero = LeerTexto(e.Valor("numRecibo"));
    LNumRecibo->setText(QStringLiteral("Nº %1").arg(numero.isEmpty() ? QStringLiteral("(sin número)") : numero));
    // One row or more of payments on account for this payment shows the red notice.
    PPagosACuenta->setVisible(
        conexion().Escalar("SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler WHERE idPagoAlquiler = :p", {{"p", m_idPago}})
            .toInt() > 0);
    // The period of a stored payment is not changed: another month is another payment.
    CBMes->setEnabled(false);
    SEAnio->setEnabled(false);
    CBVariosMeses->setEnabled(false);
    CBNroPagoHasta->setEnabled(false);
    // Only a tenant's payment being posted takes a new date; in the other modes the stored date
    // stays.
    DTPFechaPago->setEnabled(m_modo == 'P');
    EMora->CargarImporte(m_dm->GetMontoMora());
    EPagado->CargarImporte(LeerImporte(e.Valor("aCuenta")));
    m_total = LeerImporte(e.Valor("total"));

    if (m_modo == 'D') {
        // Here the total is the one stored, not a calculated one: mostrarTotales does nothing in
        // this mode, so its text, the lines' cents and the fee are put in place by hand.
        LTotal->setText(QStringLiteral("%1 %2").arg(FormatearImporte(m_total, 2), LMoneda->text()));
        // The lines in the cents its receipts print.
        m_dm->MostrarTotal(nroPago(), nroPagoHasta(), m_saldoUsado, m_total);
        mostrarMora();
        for (QWidget *w : {static_cast<QWidget *>(EMora), static_cast<QWidget *>(EPagado),
                           static_cast<QWidget *>(CBDepositado)})
            w->setEnabled(false);
        for (QAction *a : {AAgregarGasto, AModificarGasto, AEliminarGasto, AProgramarConcepto})
            a->setVisible(false);
        LTrasladarMora->hide();
        LBorrarMora->hide();
        MObs->setReadOnly(true);
        CBImprimirObs->show();
        AAceptar->setText(QStringLiteral("Re-Imprimir"));
        // Accepting in this mode means printing, so without a registered receipt output the window
        // is left read-only.
        if (!HayImpresionReciboInquilino())
            MostrarSoloLectura(true);
        mostrarSalidas();
        return;
    }
    m_dm->PrepararRegistro(m_modo, e);
    if (m_modo == 'P') {
        const int mes = CBMes->currentIndex() + 1, anio = SEAnio->value();
        // Programmed items and advances of the month are added before the fee and the totals are
        // calculated, so that both take them into account.
        m_dm->AgregarConceptosProgramados(mes, anio);
        m_dm->AgregarAdelantos(mes, anio);
        if (ParametrosEmpresa.permiteGastoFijoPorcetaje)
            m_dm->ArmarComprobantesDelMes(m_idPago, mes, anio);
        proponerNumero();
        // The flag is lowered for a moment so that recalcular works. It is raised again below
        // because Inicializar still has the cap to show and lowers it itself.
        m_cargando = false;
        DTPFechaPago->setDate(Reloj::Hoy()); // late fee and totals follow
        // Setting the date emits a change only when it differs from the stored one. The explicit
        // call makes sure the fee is calculated when the payment was already dated today.
        recalcular(Cambio::Fecha);
        // Must follow the recalculation: the credit offered is limited by m_total, which has just
        // been brought up to date.
        ofrecerSaldoAFavor();
        m_cargando = true;
    } else {
        LTrasladarMora->hide();
        LBorrarMora->hide();
        // A modified payment keeps its fee, so the field is read-only and the links to move or
        // delete it are hidden.
        EMora->setReadOnly(true);
    }
}

// The header's observations as the composition leaves them: the note of
// the days a rent step's month charges at each rent, and what the user wrote.
void TFPagoAlquilerABM::mostrarObservaciones()
{
    const QString texto = LeerTexto(m_dm->qPagoEnc.Valor("obs"));
    // The text is set only when it differs, because setPlainText moves the cursor to the start and
    // clears the undo history.
    if (MObs->toPlainText() != texto)
        MObs->setPlainText(texto);
}

// ----------------------------------------------------------- recalculation

int TFPagoAlquilerABM::nroPago() const
{
    return SENroPago->value();
}

// A ticked box is not enough: without a last payment chosen, as when the list is empty, the
// payment counts as a single month.
bool TFPagoAlquilerABM::esRango() const
{
    return CBVariosMeses->isChecked() && CBNroPagoHasta->currentIndex() >= 0;
}

// Returns 0 for a single month, and the data module is handed that 0 as well; a range gives the
// number stored as the item's data, not its position in the list.
int TFPagoAlquilerABM::nroPagoHasta() const
{
    return esRango() ? CBNroPagoHasta->currentData().toInt() : 0;
}

int TFPagoAlquilerABM::nroPagoActual() const
{
    return m_dm->NroPagoActual(nroPago(), CBMes->currentIndex() + 1, SEAnio->value());
}

void TFPagoAlquilerABM::actualizarHasta()
{
    if (!esRango()) {
        LMesHasta->clear();
        return;
    }
    // The months ahead are the difference between the payment numbers. Payments 5 to 8 starting in
    // 11 of 2024 are 3 months apart, so the range ends in 2 of 2025.
    const auto [mes, anio] = mesYAnioMas(CBMes->currentIndex() + 1, SEAnio->value(), nroPagoHasta() - nroPago());
    LMesHasta->setText(QStringLiteral("%1 de %2").arg(NombreMes(mes)).arg(anio));
}

// The single way from an edit to new figures. Its argument says what changed, and so what may be
// calculated again: a new period recomposes the lines, due date and cap; all but a typed fee
// update the late fee; totals and pages follow in each case, even after an error has been shown.
void TFPagoAlquilerABM::recalcular(Cambio cambio)
{
    if (m_cargando || m_modo == 'D')
        return;
    if (m_modo == 'M') { // a stored payment keeps its period and late fee
        mostrarTotales();
        actualizarPaginas();
        return;
    }
    try {
        const int mes = CBMes->currentIndex() + 1;
        const int anio = SEAnio->value();
        // Only a new payment can change its period. For "P" the period is fixed and its lines were
        // loaded, so composing them again is skipped.
        if (m_modo == 'A' && (cambio == Cambio::Mes || cambio == Cambio::Anio || cambio == Cambio::Rango)) {
            actualizarHasta();
            // The due date belongs to the period and the fee depends on it, so it is renewed
            // before ActualizarMora. datosAsiento later hands it to the posting.
            m_fechaProxVto =
                CalcularAlquilerDelPago(m_dm->Reglas().Alquiler(), nroPago(), nroPagoHasta(), mes, anio).fechaProxVto;
            // The rescission takes effect with the payment whose months
            // carry its discount, a range that ends on it included. The
            // note of a rent step's days follows the months; what the user
            // wrote in "Observaciones" stays.
            m_dm->SetObs(MObs->toPlainText());
            const bool rescision =
                m_dm->ArmarLineasDelPeriodo(nroPago(), mes, anio, nroPagoHasta()).rescisionEfectivizada;
            mostrarObservaciones();
            // The notice is given on the step from no rescission to rescission. Moving the range
            // from one month with rescission to another does not repeat it.
            if (rescision && !m_rescision)
                MensajeInformacion(QStringLiteral("¡Atención! Este mes se efectiviza la rescisión del contrato"));
            m_rescision = rescision;
            mostrarTope();
        }
        // A late fee typed by hand stays until the payment date or the
        // period changes.
        if (cambio != Cambio::Mora)
            m_dm->ActualizarMora(nroPago(), mes, anio, nroPagoHasta(), m_saldoUsado, DTPFechaPago->date());
        EMora->CargarImporte(m_dm->GetMontoMora());
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("recalcular el pago"), e);
    }
    mostrarTotales();
    actualizarPaginas();
}

// Calculates m_total, limits the credit used, and then shows lines, fee, total and amount received
// in agreement with it. Methods that read m_total, such as ValidarDatos and datosAsiento, rely on
// this having run after the last change.
void TFPagoAlquilerABM::mostrarTotales()
{
    if (m_modo == 'D')
        return;
    m_total = m_dm->CalcularTotales(nroPago(), nroPagoHasta(), m_saldoUsado);
    // The credit used never takes the total below zero (lines may have been
    // removed after it was offered).
    const Importe credito = CreditoAplicable(m_saldoUsado, m_total + m_saldoUsado);
    if (credito != m_saldoUsado) {
        m_saldoUsado = credito;
        m_total = m_dm->CalcularTotales(nroPago(), nroPagoHasta(), m_saldoUsado);
    }
    // The lines in the cents the total takes (CifrasDeUnPagoEnCentavos).
    m_dm->MostrarTotal(nroPago(), nroPagoHasta(), m_saldoUsado, m_total);
    mostrarMora();
    DBGGastos->viewport()->update();
    QString texto = QStringLiteral("%1 %2").arg(FormatearImporte(m_total, 2), LMoneda->text());
    if (m_saldoUsado > Importe())
        texto += QStringLiteral("   (saldo a favor usado: %1)").arg(FormatearImporte(m_saldoUsado, 2));
    LTotal->setText(texto);
    // The field is reloaded from the header and not from what it shows, which is why the edit
    // handler stores the typed amount there first.
    EPagado->CargarImporte(LeerImporte(m_dm->qPagoEnc.Valor("aCuenta")));
}

// The late fee in the cents the payment's rows show it
// (CifrasDeUnPagoEnCentavos): a payment of several months, the sum of its
// months' fees each in cents, as its receipts print it.
void TFPagoAlquilerABM::mostrarMora()
{
    // The displayed value is remembered so that the field's handler can tell a typed fee from the
    // rounded one put there by this method.
    m_moraMostrada = m_dm->CifrasEnCentavos(nroPago(), nroPagoHasta(), m_saldoUsado, m_total).mora;
    EMora->CargarImporte(m_moraMostrada);
}

// Chooses between notice and grid for lines and vouchers, and enables the line actions. It has to
// follow any change to either dataset. The vouchers may not be open yet, so that is asked before
// whether they are empty.
void TFPagoAlquilerABM::actualizarPaginas()
{
    PGastos->setCurrentIndex(m_dm->qPagoDet.Vacio() ? 0 : 1);
    PComprobantes->setCurrentIndex(m_dm->qComprobantes.Abierto() && !m_dm->qComprobantes.Vacio() ? 1 : 0);
    const bool hay = m_dm->TieneLineas();
    AModificarGasto->setEnabled(hay);
    AEliminarGasto->setEnabled(hay);
}

// Any earlier credit is dropped first, so a refusal leaves none applied. The question appears only
// for a positive balance. With a balance of 800 and a total of 500 just 500 is used, and the
// totals are then calculated again with it.
void TFPagoAlquilerABM::ofrecerSaldoAFavor()
{
    m_saldoUsado = Importe();
    const Importe saldo = SaldoCtaCtePersona(conexion(), ContextoDeTrabajo::Actual(), m_alquiler->Inquilino.idPersona);
    if (saldo > Importe() &&
        MensajeConfirmacion(QStringLiteral("El inquilino posee saldo a favor en su Cta. Cte, ¿desea utilizarlo?")) == 6) {
        m_saldoUsado = CreditoAplicable(saldo, m_total);
        mostrarTotales();
    }
}

// -------------------------------------------------------------------- lines

void TFPagoAlquilerABM::AAgregarGastoExecute()
{
    TFGastoDeAlquilerABM dlg(this);
    dlg.Inicializar('A', QString(), Importe(), false);
    if (m_modo == 'P')
        dlg.SetAlquiler(m_alquiler);
    if (Modal::Ejecutar(dlg) != QDialog::Accepted)
        return;
    try {
        // A line passed on to the settlement carries a generic expense key and its flags for
        // owner, invoice and commission. One that is not passed on keeps just the description, the
        // amount and whether it is printed.
        if (dlg.Trasladar())
            m_dm->AgregarLinea(dlg.Descripcion(), IdGastoFijoGenerico(QStringLiteral("H"), m_conexion), dlg.Monto(),
                               dlg.EntregaPagadoAlPropietario(), dlg.TrasladaMontoAFactura(), dlg.IncluirEnComision(),
                               dlg.ExcluirDeImpresion());
        else
            m_dm->AgregarLineaNoTrasladable(dlg.Descripcion(), dlg.Monto(), dlg.ExcluirDeImpresion());
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
    // Runs after a failure too, so that the totals match whatever lines the module holds by then.
    recalcular(Cambio::Lineas);
}

// The line calculated as an automatic discount, with generic expense 6, is refused here but can be
// deleted. With no line at all the first check answers, and the second does not read an absent
// row.
void TFPagoAlquilerABM::AModificarGastoExecute()
{
    QStringList problemas;
    if (!m_dm->TieneLineas())
        problemas << QStringLiteral("- No indicó ningún gasto.");
    else if (LeerEntero(m_dm->qPagoDet.Valor("idGastoFijoGenerico"), 0) == 6)
        problemas << QStringLiteral("- El descuento calculado automáticamente no se puede modificar. Si el mismo no es "
                                    "correcto, puede eliminarlo y agregar el descuento manualmente.");
    if (MostrarValidacion(problemas))
        return;
    TFGastoDeAlquilerABM dlg(this);
    dlg.Inicializar('M', LeerTexto(m_dm->qPagoDet.Valor("descripcion")), LeerImporte(m_dm->qPagoDet.Valor("monto")),
                    false);
    dlg.CargarDesdeLinea(m_dm->qPagoDet);
    if (Modal::Ejecutar(dlg) != QDialog::Accepted)
        return;
    // The three flags make sense only for a line that is passed on, so they are stored as false
    // when it is not, even if the dialog still has them ticked.
    const bool traslada = dlg.Trasladar();
    try {
        m_dm->ModificarLinea(dlg.Descripcion(), traslada && dlg.EntregaPagadoAlPropietario(), dlg.ExcluirDeImpresion(),
                             traslada && dlg.IncluirEnComision(), traslada && dlg.TrasladaMontoAFactura(), dlg.Monto());
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
    recalcular(Cambio::Lineas);
}

// Any answer but 6 to the question leaves the line in place. The module is told the mode because
// it handles the deletion according to it.
void TFPagoAlquilerABM::AEliminarGastoExecute()
{
    if (!m_dm->TieneLineas() ||
        MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el Gasto seleccionado ?")) != 6)
        return;
    try {
        m_dm->BorrarLinea(m_modo);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
    recalcular(Cambio::Lineas);
}

// Edits the contract's programmed items, not this payment: its lines stay as they are and nothing
// is recalculated on return.
void TFPagoAlquilerABM::AProgramarConceptoExecute()
{
    TFConceptosProgramadosParaInquilino conceptos(this);
    conceptos.SetConexion(m_conexion);
    conceptos.Inicializar(m_alquiler);
    conceptos.AgregarConcepto();
    Modal::Ejecutar(conceptos);
}

// Turns the late fee into a line of the payment that goes to the owner's settlement. The dialog
// opens with the current fee and with the transfer already set.
void TFPagoAlquilerABM::trasladarMora()
{
    TFGastoDeAlquilerABM dlg(this);
    dlg.Inicializar('A', QStringLiteral("Mora"), m_dm->GetMontoMora(), false);
    dlg.SetTitulo(QStringLiteral("Trasladar Mora a Liquidación"));
    dlg.SetTrasladarALiquidacion(true);
    if (Modal::Ejecutar(dlg) != QDialog::Accepted)
        return;
    try {
        m_dm->AgregarLinea(dlg.Descripcion(), IdGastoFijoGenerico(QStringLiteral("MO"), m_conexion), dlg.Monto(),
                           dlg.EntregaPagadoAlPropietario(), dlg.TrasladaMontoAFactura(), dlg.IncluirEnComision(), false);
        // The fee is cleared only after the line has been added. If adding it throws, the fee
        // remains and the amount is not lost from the total.
        m_dm->SetMontoMora(Importe());
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
    // Announced as a fee change so that the fee just moved is not calculated again and charged
    // beside its own line.
    recalcular(Cambio::Mora);
}

void TFPagoAlquilerABM::editarNumeros()
{
    // The counters are the agency's parameters: they follow "Parámetros".
    if (m_modo == 'D' || !PuedeEditarParametrosDePagos())
        return;
    TFModificarNumerosRecibos dlg(this);
    // A contract with a collector of its own, key 1 or higher, numbers its receipts with that
    // collector's counters; the others use the agency's.
    if (m_alquiler->idRecaudadora >= 1)
        dlg.EditarNumerosRecaudadora(m_alquiler->idRecaudadora);
    else
        dlg.EditarNumerosEmpresa();
    // Only a payment still to be posted shows the next number. A stored one keeps the number it
    // was given, whatever the counters say now.
    if (Modal::Ejecutar(dlg) == QDialog::Accepted && (m_modo == 'A' || m_modo == 'P')) {
        try {
            proponerNumero();
        } catch (const std::exception &e) {
            AvisarOperacionFallida(*this, e);
        }
    }
}

// ------------------------------------------------------------------ posting

QStringList TFPagoAlquilerABM::ValidarDatos()
{
    QStringList problemas;
    const int mes = CBMes->currentIndex() + 1, anio = SEAnio->value();
    const TAlquiler &a = *m_alquiler;
    if (PagoMasAllaDelContrato(a, nroPago(), nroPagoHasta(), m_dm->EsUltimoMesDelContrato(mes, anio)))
        problemas << MotivoPagoMasAllaDelContrato();
    // The month and duplicate checks apply only to a new payment. An existing one would find
    // itself among the contract's payments.
    if (m_modo == 'A') {
        // For a single month the distance is 0 and the end is passed on as 0, 0, meaning no range.
        const auto [mesHasta, anioHasta] = mesYAnioMas(mes, anio, esRango() ? nroPagoHasta() - nroPago() : 0);
        const QString fuera = MotivoMesFueraDelContrato(a, mes, anio, esRango() ? mesHasta : 0, esRango() ? anioHasta : 0);
        if (!fuera.isEmpty())
            problemas << fuera;
        if (m_dm->ExistePagoDelMes(mes, anio, esRango() ? mesHasta : 0, esRango() ? anioHasta : 0))
            problemas << QStringLiteral("- Está intentando asentar un mes que ya fue previamente generado, por favor "
                                        "verifique el historial de pagos del contrato.");
    }
    if (EPagado->text().trimmed().isEmpty())
        problemas << QStringLiteral("- Por favor indique el importe pagado.");
    // Also catches a ticked box with nothing chosen: nroPagoHasta() is then 0, which is below any
    // payment number.
    if (CBVariosMeses->isChecked() && nroPagoHasta() <= nroPago())
        problemas << QStringLiteral("- El mes de pago Hasta debe ser mayor al mes de pago Desde.");
    problemas << MotivosContraImporteRecibido(EPagado->GetImporte(), m_total);
    return problemas;
}

// Branches by mode: the detail prints, the guaranteed mode writes its copy, and the rest check the
// user's right and post. The base call comes first so that a field still being edited delivers its
// value before anything reads it.
void TFPagoAlquilerABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute(); // pending edits hand over their text
    if (m_modo == 'D') {
        imprimir(false);
        return;
    }
    if (m_garantizado) { // nothing is stored here: the caller writes the copy
        PBotoneraBase->setFocus();
        if (grabarGarantizado())
            accept();
        return;
    }
    // Modifying a stored payment needs the right to modify; a new payment and a tenant's payment
    // being posted need the right to add. The write step in asentar demands the same rights again.
    const bool permitido = m_modo == 'M' ? Derechos::PuedeModificar(ModulosSistema.Alquileres)
                                         : Derechos::PuedeAgregar(ModulosSistema.Alquileres);
    if (!permitido) {
        MensajeAdvertencia(Derechos::EsSoloLectura() ? Derechos::TextoSoloLectura()
                                                     : QStringLiteral("No tiene permiso para asentar pagos de alquiler."));
        return;
    }
    // Stored again here because the total may have changed since the amount was typed, and the
    // amount to record depends on both.
    m_dm->qPagoEnc.SetValor("aCuenta", Dinero(ImporteRecibidoAGrabar(EPagado->GetImporte(), m_total)));
    asentar();
}

// Offers to record the money as an advance when it does not cover the extra expenses. It returns
// true only if the advance was stored, and then this window is already closing with a rejected
// result, since no payment was posted.
bool TFPagoAlquilerABM::ofrecerAdelanto()
{
    if (MensajeConfirmacion(QStringLiteral("¡ATENCIÓN! El importe pagado no cubre los Gastos Extras, ¿desea generar un "
                                           "adelanto de pago?")) != 6)
        return false;
    TFPagoAdelantoAlquiler adelanto(this);
    adelanto.SetConexion(m_conexion);
    // The name takes the month from 1 and the advance window takes the combo's index from 0: for
    // March, NombreMes receives 3 and the window receives 2.
    adelanto.InicializarConDatos(m_alquiler, QStringLiteral("Adelanto ") + NombreMes(CBMes->currentIndex() + 1),
                                 EPagado->GetImporte(), CBMes->currentIndex(), SEAnio->value());
    if (Modal::Ejecutar(adelanto) != QDialog::Accepted)
        return false;
    reject(); // the advance was recorded instead of the payment
    return true;
}

// Gathers the figures to post into one value, so that checks, confirmations and the write work on
// the same set. The fields for the end of a range are filled only for a range; a single month
// leaves them at their defaults.
TFDMPagoAlquiler::DatosAsiento TFPagoAlquilerABM::datosAsiento() const
{
    TFDMPagoAlquiler::DatosAsiento d;
    d.modo = m_modo;
    d.nroPago = nroPago();
    d.mes = CBMes->currentIndex() + 1;
    d.anio = SEAnio->value();
    d.multiple = esRango();
    if (d.multiple) {
        d.nroPagoHasta = nroPagoHasta();
        const auto [mesHasta, anioHasta] = mesYAnioMas(d.mes, d.anio, d.nroPagoHasta - d.nroPago);
        d.mesHasta = mesHasta;
        d.anioHasta = anioHasta;
    }
    d.fecha = DTPFechaPago->date();
    d.fechaProxVto = m_fechaProxVto;
    d.total = m_total;
    d.saldoUsadoCtaCte = m_saldoUsado;
    d.rescisionEfectivizada = m_rescision;
    d.pagoGarantizado = m_garantizado;
    return d;
}

// Posts the payment under the key kept in m_grabacion, then offers the receipt and closes. The
// panel's remaining values go into the header before GrabarConClave is called, because the header
// is among the rows handed to it.
void TFPagoAlquilerABM::asentar()
{
    const TFDMPagoAlquiler::DatosAsiento d = datosAsiento();
    TFDMPagoAlquiler::ResultadoAsiento r;
    // What the panel composed besides goes into the header the posting
    // writes (the amount received, the late fee, the observations, whether
    // it was deposited), which is handed whole with the lines and vouchers,
    // less what the posting fills in itself (their payment's key, the
    // header's figures from the values handed).
    m_dm->SetObs(MObs->toPlainText());
    m_dm->qPagoEnc.SetValor("depositadoEnBanco", CBDepositado->isChecked());
    const bool hecho = GrabarConClave(m_grabacion,
                                      {.queNoSeHizo = QStringLiteral("el pago no se registró"),
                                       .yaRegistrado = QStringLiteral("El pago ya había quedado registrado"),
                                       // The checks read the contract's payments: they would find the
                                       // payment of a posting whose outcome is unknown.
                                       .comprobar = [this] {
                                           // Returning false stops the attempt before anything is
                                           // written, and the window stays open for correction.
                                           if (MostrarValidacion(ValidarDatos()))
                                               return false;
                                           // When the extra expenses are not covered the payment
                                           // is not posted, whatever the user answers: either an
                                           // advance is recorded in its place or the amount has to
                                           // be corrected.
                                           if (!m_dm->CubreGastosExtras(nroPago(), nroPagoHasta(), m_saldoUsado)) {
                                               ofrecerAdelanto();
                                               return false;
                                           }
                                           return true;
                                       },
                                       // A stored payment modified; the tenant's payment of a
                                       // guaranteed month is one of its own.
                                       .registroGuardado = m_modo == 'M'},
                                      [&](int, const TFDMPagoAlquiler::DatosAsiento &datos, const FilasAGrabar &,
                                          const FilasAGrabar &, const FilasAGrabar &, GrabacionUnica &g) {
                                          // The right is demanded inside the write step as well,
                                          // where failing it throws and AsentarPago is not
                                          // reached.
                                          if (datos.modo == 'M')
                                              Derechos::ExigirModificacion(ModulosSistema.Alquileres);
                                          else
                                              Derechos::ExigirAlta(ModulosSistema.Alquileres);
                                          r = m_dm->AsentarPago(datos, g);
                                      },
                                      m_modo == 'A' ? 0 : m_idPago, d,
                                      FilasAGrabar{m_dm->qPagoEnc, TFDMPagoAlquiler::CamposQueLlenaElAsiento()},
                                      FilasAGrabar{m_dm->qPagoDet, {QStringLiteral("idPagoAlquiler")}},
                                      FilasAGrabar{m_dm->qComprobantes, {QStringLiteral("idPagoAlquiler")}});
    if (!hecho)
        return; // the window stays open with the same figures
    // The key must be taken before printing, because a new payment had none and pedido sends
    // m_idPago to the receipt.
    m_idPago = r.idPago;
    m_contratoFinalizado = r.contratoFinalizado;
    m_rescision = r.rescisionEfectivizada;
    // A posting found done is the payment written then, and one whose
    // change went over it is that payment changed: the tenant at the
    // counter still takes its receipt, and the contract it ended is said.
    if (HayImpresionReciboInquilino()
        && MensajeConfirmacion(PreguntaDeImpresion(
               m_grabacion, {.documento = QStringLiteral("el recibo"),
                             .registro = QStringLiteral("pago"),
                             .nuevo = QStringLiteral("Se generó correctamente el pago ¿ desea imprimir su recibo ?")}))
               == 6)
        imprimir(true);
    // Told after the receipt. A failure while printing is shown by pedirSalida and does not reach
    // this point as an exception, so the notice and the final accept still happen for a payment
    // that is already stored.
    if (m_contratoFinalizado)
        MensajeInformacion(QStringLiteral("¡Ha finalizado el contrato! El inmueble quedará disponible para una nueva "
                                          "operación."));
    accept();
}

// Used after a posting, with copies, and from the detail mode as a reprint. Without a registered
// function the user is told so and nothing else happens.
void TFPagoAlquilerABM::imprimir(bool conCopias)
{
    if (!HayImpresionReciboInquilino()) {
        MensajeInformacion(QStringLiteral("Esta función todavía no está disponible en esta versión de Vardelia."));
        return;
    }
    pedirSalida([&] { salidasRegistradas().imprimir(this, *m_dm, pedido(), conCopias); });
}

// ---------------------------------------------------------------- outputs

void TFPagoAlquilerABM::construirSalidas()
{
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBSalidas"));
    const auto accion = [&](const QString &texto, const QString &nombre, void (TFPagoAlquilerABM::*slot)()) {
        auto *a = new QAction(texto, this);
        a->setObjectName(nombre);
        a->setVisible(false);
        barra->addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    AEnviarMail = accion(QStringLiteral("Enviar por Mail"), QStringLiteral("AEnviarMail"),
                         &TFPagoAlquilerABM::AEnviarMailExecute);
    AGuardar = accion(QStringLiteral("Guardar"), QStringLiteral("AGuardar"), &TFPagoAlquilerABM::AGuardarExecute);
    AVistaPrevia = accion(QStringLiteral("Vista Previa"), QStringLiteral("AVistaPrevia"),
                          &TFPagoAlquilerABM::AVistaPreviaExecute);
    AFacturaElectronica = accion(QStringLiteral("Factura Electrónica"), QStringLiteral("AFacturaElectronica"),
                                 &TFPagoAlquilerABM::AFacturaElectronicaExecute);
    AReciboElectronico = accion(QStringLiteral("Recibo Electrónico"), QStringLiteral("AReciboElectronico"),
                                &TFPagoAlquilerABM::AReciboElectronicoExecute);
    // Position 0 places the outputs before the dialog's own buttons.
    LayoutBotonera()->insertWidget(0, barra);
}

// Mode "D": the print outputs the receipt module offers; the electronic
// invoice (ofreceComprobante).
void TFPagoAlquilerABM::mostrarSalidas()
{
    // An action appears only if its function is registered. Mail is shown but disabled for a user
    // without the right to send it. The electronic receipt stays hidden until
    // ModoSoloReciboElectronico asks for it.
    const SalidasReciboInquilino &s = salidasRegistradas();
    AVistaPrevia->setVisible(bool(s.vistaPrevia));
    AGuardar->setVisible(bool(s.guardar));
    AEnviarMail->setVisible(bool(s.enviarPorMail));
    AEnviarMail->setEnabled(Derechos::PuedeEnviarMail());
    AFacturaElectronica->setVisible(ofreceComprobante(false));
    AReciboElectronico->setVisible(false);
}

// The electronic invoice or receipt of the payment, while it has none, the
// agency issues them for tenant payments, the user may change payments (its
// key is stored on it) and open the voucher editor as the main menu does.
bool TFPagoAlquilerABM::ofreceComprobante(bool recibo) const
{
    // The flag chooses the column that tells whether the voucher exists. An empty or zero key
    // reads as 0 and the voucher is offered; a key such as 45 means it was already issued.
    return salidasRegistradas().emitirComprobante && !ParametrosEmpresa.ocultarFacturacionPagosInquilino &&
           Derechos::PuedeModificar(ModulosSistema.Alquileres) && Derechos::PuedeAbrir(AperturaDelMenu::Comprobantes) &&
           LeerEntero(m_dm->qPagoEnc.Valor(recibo ? "idReciboElectronico" : "idFacturacion"), 0) <= 0;
}

// Reduces a stored payment's window to issuing the invoice. Call it after Inicializar in mode "D",
// because mostrarSalidas would show the hidden outputs again. The invoice action keeps the
// visibility it was given there.
void TFPagoAlquilerABM::ModoSoloFacturaTerceros()
{
    m_idComprobante = 0;
    MostrarSoloLectura(true);
    for (QAction *a : {AVistaPrevia, AGuardar, AEnviarMail, AReciboElectronico})
        a->setVisible(false);
}

// Takes the reduction made for invoices and swaps the action offered: the invoice goes and the
// receipt appears, if the payment has none yet and the user may issue it.
void TFPagoAlquilerABM::ModoSoloReciboElectronico()
{
    ModoSoloFacturaTerceros();
    AFacturaElectronica->setVisible(false);
    AReciboElectronico->setVisible(ofreceComprobante(true));
}

// Read from the controls at the moment an output is requested, so a letter or an observations
// choice changed between two prints applies to the second.
PedidoReciboInquilino TFPagoAlquilerABM::pedido() const
{
    PedidoReciboInquilino p;
    p.idPago = m_idPago;
    p.idPagoACuenta = m_idPagoACuenta;
    p.imprimirObservaciones = CBImprimirObs->isChecked();
    p.letra = CBLetra->currentText();
    return p;
}

// The outputs run from slots, and an exception must not escape from a slot into Qt's event loop,
// so a failure ends here as a message and the window goes on.
void TFPagoAlquilerABM::pedirSalida(const std::function<void()> &salida)
{
    try {
        salida();
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
}

// Makes the next outputs refer to one payment on account, with its date on display. In the detail
// mode the date change calculates nothing, so it should follow Inicializar, which sets the stored
// date.
void TFPagoAlquilerABM::SetPagoACuenta(int idDetalle, const QDate &fecha)
{
    m_idPagoACuenta = idDetalle;
    DTPFechaPago->setDate(fecha);
}

// Lets a caller print or preview without the window's buttons. The preview takes no account of
// conCopias. A missing preview function is told to the user here, since the preview slot would
// just do nothing.
void TFPagoAlquilerABM::ImprimirRecibo(bool conCopias, bool vistaPrevia)
{
    if (!vistaPrevia) {
        imprimir(conCopias);
        return;
    }
    if (!salidasRegistradas().vistaPrevia) {
        MensajeInformacion(QStringLiteral("Esta función todavía no está disponible en esta versión de Vardelia."));
        return;
    }
    AVistaPreviaExecute();
}

void TFPagoAlquilerABM::AVistaPreviaExecute()
{
    if (const auto &f = salidasRegistradas().vistaPrevia)
        pedirSalida([&] { f(this, *m_dm, pedido()); });
}

void TFPagoAlquilerABM::AGuardarExecute()
{
    if (const auto &f = salidasRegistradas().guardar)
        pedirSalida([&] { f(this, *m_dm, pedido()); });
}

void TFPagoAlquilerABM::AEnviarMailExecute()
{
    // The right to send mail is demanded here as well as on the button, because the slot can also
    // be called directly.
    if (!ExigirEnvioPorMail())
        return;
    if (const auto &f = salidasRegistradas().enviarPorMail)
        pedirSalida([&] { f(this, *m_dm, pedido()); });
}

void TFPagoAlquilerABM::AFacturaElectronicaExecute()
{
    emitirComprobante(false);
}

void TFPagoAlquilerABM::AReciboElectronicoExecute()
{
    emitirComprobante(true);
}

// Issues the invoice or the receipt through the registered function. The button's visibility
// stands for the conditions ofreceComprobante checked, so a call made while it is hidden does
// nothing.
void TFPagoAlquilerABM::emitirComprobante(bool recibo)
{
    QAction *boton = recibo ? AReciboElectronico : AFacturaElectronica;
    if (!salidasRegistradas().emitirComprobante || !boton->isVisible())
        return;
    pedirSalida([&] {
        // Rights are checked again at the moment of issuing, as the button was shown earlier.
        // Lacking the modify right throws, which pedirSalida shows, while lacking access to the
        // voucher editor simply ends the request.
        Derechos::ExigirModificacion(ModulosSistema.Alquileres);
        if (!Derechos::PuedeAbrir(AperturaDelMenu::Comprobantes))
            return;
        m_idComprobante = 0;
        const int id = salidasRegistradas().emitirComprobante(this, *m_dm, m_idPago, recibo);
        // An id of 0 or less means no voucher was issued: m_idComprobante stays 0 and the button
        // remains for another try.
        if (id > 0) {
            m_idComprobante = id;
            boton->setVisible(false); // one voucher per payment
        }
    });
}
