#include "owners/windows/PagoAPropietarioABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/functions/XLSfile.h"
#include "collections/rules/ReglasDeCobro.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/prints/ImpresionPagoPropGenerico.h"
#include "owners/prints/ImpresionPagoPropMembrete.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/AvisosDeCambios.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"
#include "invoicing/engine/CalculosFactura.h"
#include "collections/interface/RegistroCobranzas.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "owners/interface/RegistroPropietarios.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QSpinBox *edicionAnio(QWidget *padre, const QString &nombre)
{
    auto *s = new QSpinBox(padre);
    s->setObjectName(nombre);
    s->setRange(1900, 9999);
    s->setValue(Reloj::Hoy().year());
    return s;
}

QLabel *etiquetaNegrita(QWidget *padre, const QString &nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A file name built from a text: what a file system refuses becomes "_".
QString nombreArchivo(const QString &texto)
{
    QString n = texto.trimmed();
    static const QRegularExpression prohibidos(QStringLiteral("[^\\p{L}\\p{N} ._-]"));
    n.replace(prohibidos, QStringLiteral("_"));
    return n.left(150);
}
}

// =================================================================== window

TFPagoAPropietarioABM::TFPagoAPropietarioABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FPagoAPropietarioABM"));
    m_dm = std::make_unique<TDMPagoAPropietario>(ContextoDeTrabajo::Actual(), nullptr, this);
    mostrarEnCentavos();
    construir();
}

TFPagoAPropietarioABM::~TFPagoAPropietarioABM() = default;

void TFPagoAPropietarioABM::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_dm = std::make_unique<TDMPagoAPropietario>(ContextoDeTrabajo::Actual(), conexion, this);
    mostrarEnCentavos();
    DBGAlquileres->SetDataset(&m_dm->qAlquileres);
    DBGItems->SetDataset(&m_dm->qDeducciones);
}

Conexion &TFPagoAPropietarioABM::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFPagoAPropietarioABM::construir()
{
    Panel3->setText(QStringLiteral("Nuevo pago"));
    resize(1060, 740);
    auto *v = new QVBoxLayout(AreaCliente());
    v->setContentsMargins(10, 6, 10, 6);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(construirPropietario(), 3);
    arriba->addWidget(construirCabecera(), 2);
    v->addLayout(arriba);

    // Period.
    PPeriodo = new QWidget(AreaCliente());
    PPeriodo->setObjectName(QStringLiteral("PPeriodo"));
    auto *p = new QHBoxLayout(PPeriodo);
    p->setContentsMargins(0, 0, 0, 0);
    LMes = new QLabel(QStringLiteral("Correspondiente al mes de:"), PPeriodo);
    CBMes = ComboMeses(PPeriodo, QStringLiteral("CBMes"));
    CBMes->setCurrentIndex(-1);
    SEAnio = edicionAnio(PPeriodo, QStringLiteral("SEAnio"));
    LMesHasta = new QLabel(QStringLiteral("Hasta el mes de:"), PPeriodo);
    CBMesHasta = ComboMeses(PPeriodo, QStringLiteral("CBMesHasta"));
    CBMesHasta->setCurrentIndex(-1);
    SEAnioHasta = edicionAnio(PPeriodo, QStringLiteral("SEAnioHasta"));
    ARango = new QAction(QStringLiteral("Pagar Rango de meses"), this);
    ARango->setObjectName(QStringLiteral("ARango"));
    BRango = BotonDeAccion(AreaCliente(), ARango);
    for (QWidget *w : std::initializer_list<QWidget *>{LMes, CBMes, SEAnio, LMesHasta, CBMesHasta, SEAnioHasta})
        p->addWidget(w);
    p->addStretch(1);
    auto *filaPeriodo = new QHBoxLayout;
    filaPeriodo->addWidget(PPeriodo, 1);
    filaPeriodo->addWidget(BRango);
    v->addLayout(filaPeriodo);
    mostrarRango(false);

    // Rents.
    auto *filaAlquileres = new QHBoxLayout;
    LAlquileres = etiquetaNegrita(AreaCliente(), QStringLiteral("LAlquileres"));
    LAlquileres->setText(QStringLiteral("Alquileres a pagar"));
    ASeleccionarAlquileres = new QAction(QStringLiteral("Seleccionar Alquileres"), this);
    ASeleccionarAlquileres->setObjectName(QStringLiteral("ASeleccionarAlquileres"));
    ASeleccionarAlquileres->setToolTip(
        QStringLiteral("Seleccionar alquileres pagados por inquilinos pendientes de pago al propietario."));
    BSeleccionarAlquileres = BotonDeAccion(AreaCliente(), ASeleccionarAlquileres);
    filaAlquileres->addWidget(LAlquileres);
    filaAlquileres->addStretch(1);
    filaAlquileres->addWidget(BSeleccionarAlquileres);
    v->addLayout(filaAlquileres);

    DBGAlquileres = new TDBSortGrid(AreaCliente());
    DBGAlquileres->setObjectName(QStringLiteral("DBGAlquileres"));
    DBGAlquileres->SetDataset(&m_dm->qAlquileres);
    DBGAlquileres->Modelo()->DefinirColumnas({
        Columna("Inquilino", "Inquilino", FormatoColumna::Texto, 150),
        Columna("Inmueble", "Inmueble", FormatoColumna::Texto, 260),
        Columna("totalMostrado", "Total ", FormatoColumna::Importe, 90),
        Columna("montoAlquilerConDesctos", "Monto Alquiler", FormatoColumna::Importe, 90),
        Columna("comisionMostrada", "Comisión", FormatoColumna::Importe, 80),
        Columna("NroPago", "Nro Pago", FormatoColumna::Texto, 60),
        Columna("periodo", "Período", FormatoColumna::Texto, 150),
        Columna("porcComisionInmo", "% comisión", FormatoColumna::Importe, 70),
    });
    DBGAlquileres->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(DBGAlquileres, 1);

    auto *abajo = new QHBoxLayout;
    abajo->addWidget(construirDetalle(), 3);
    abajo->addWidget(construirTotales(), 1);
    v->addLayout(abajo);
    construirBotones();

    // Rents' pop-up menu.
    PMAlquileres = new QMenu(this);
    AVerDetalle = PMAlquileres->addAction(QStringLiteral("Ver Detalle"));
    AEliminarAlquiler = PMAlquileres->addAction(QStringLiteral("Eliminar Alquiler"));
    AGarantizadoImpago = PMAlquileres->addAction(QStringLiteral("Nuevo Pago por alq. garantizado impago"));
    AExportar = PMAlquileres->addAction(QStringLiteral("Exportar a Excel"));
    AVerDetalle->setObjectName(QStringLiteral("AVerDetalle"));
    AEliminarAlquiler->setObjectName(QStringLiteral("AEliminarAlquiler"));
    AGarantizadoImpago->setObjectName(QStringLiteral("AGarantizadoImpago"));
    AExportar->setObjectName(QStringLiteral("AExportar"));
    connect(DBGAlquileres, &QWidget::customContextMenuRequested, this, [this](const QPoint &punto) {
        AEliminarAlquiler->setEnabled(!m_dm->SinAlquileres());
        PMAlquileres->popup(DBGAlquileres->viewport()->mapToGlobal(punto));
    });

    connect(ABuscarPropietario, &QAction::triggered, this, &TFPagoAPropietarioABM::ABuscarPropietarioExecute);
    connect(ARango, &QAction::triggered, this, &TFPagoAPropietarioABM::ARangoExecute);
    connect(ASeleccionarAlquileres, &QAction::triggered, this, &TFPagoAPropietarioABM::ASeleccionarAlquileresExecute);
    connect(AVerDetalle, &QAction::triggered, this, &TFPagoAPropietarioABM::AVerDetalleExecute);
    connect(AEliminarAlquiler, &QAction::triggered, this, &TFPagoAPropietarioABM::AEliminarAlquilerExecute);
    connect(AGarantizadoImpago, &QAction::triggered, this, &TFPagoAPropietarioABM::AGarantizadoImpagoExecute);
    connect(AExportar, &QAction::triggered, this, &TFPagoAPropietarioABM::AExportarExecute);
    connect(AAgregarItem, &QAction::triggered, this, &TFPagoAPropietarioABM::AAgregarItemExecute);
    connect(AEliminarItem, &QAction::triggered, this, &TFPagoAPropietarioABM::AEliminarItemExecute);
    connect(BParametros, &QToolButton::clicked, this, &TFPagoAPropietarioABM::AParametrosExecute);
    connect(BModificarObs, &QToolButton::clicked, this, &TFPagoAPropietarioABM::AModificarObsExecute);
    connect(BAplicarObs, &QToolButton::clicked, this, &TFPagoAPropietarioABM::AAplicarObsExecute);
    connect(AVistaPrevia, &QAction::triggered, this, &TFPagoAPropietarioABM::AVistaPreviaExecute);
    connect(AGuardar, &QAction::triggered, this, &TFPagoAPropietarioABM::AGuardarExecute);
    connect(AImprimirCopia, &QAction::triggered, this, &TFPagoAPropietarioABM::AImprimirCopiaExecute);
    connect(AMail, &QAction::triggered, this, &TFPagoAPropietarioABM::AMailExecute);
    connect(AWhatsApp, &QAction::triggered, this, &TFPagoAPropietarioABM::AWhatsAppExecute);
    connect(AFacturar, &QAction::triggered, this, &TFPagoAPropietarioABM::AFacturarExecute);
    connect(FEHonorarios, &QLineEdit::editingFinished, this, &TFPagoAPropietarioABM::alCambiarHonorarios);
    connect(CBRecaudadora, &QComboBox::currentIndexChanged, this, [this] {
        if (m_actualizando || m_modo != QLatin1String("A"))
            return;
        m_dm->SetRecaudadora(CBRecaudadora->currentData().toInt());
        actualizarNumero();
    });
}

QWidget *TFPagoAPropietarioABM::construirPropietario()
{
    auto *g = new QGroupBox(QStringLiteral("Propietario"), AreaCliente());
    g->setObjectName(QStringLiteral("PPropietario"));
    auto *l = new QGridLayout(g);
    ABuscarPropietario = new QAction(QStringLiteral("Buscar Propietario"), this);
    ABuscarPropietario->setObjectName(QStringLiteral("ABuscarPropietario"));
    ABuscarPropietario->setShortcut(Qt::Key_F4);
    addAction(ABuscarPropietario);
    BBuscarPropietario = BotonDeAccion(g, ABuscarPropietario);
    BBuscarPropietario->setToolTip(QStringLiteral("Buscar Propietario (F4)"));
    LCodigo = etiquetaNegrita(g, QStringLiteral("LCodigo"));
    LNombre = etiquetaNegrita(g, QStringLiteral("LNombre"));
    LDireccion = etiquetaNegrita(g, QStringLiteral("LDireccion"));
    LCuit = etiquetaNegrita(g, QStringLiteral("LCuit"));
    LCondIva = etiquetaNegrita(g, QStringLiteral("LCondIva"));
    l->addWidget(BBuscarPropietario, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Código:"), g), 0, 1);
    l->addWidget(LCodigo, 0, 2);
    l->addWidget(new QLabel(QStringLiteral("Nombre:"), g), 1, 0);
    l->addWidget(LNombre, 1, 1, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Dirección:"), g), 2, 0);
    l->addWidget(LDireccion, 2, 1, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("CUIT:"), g), 3, 0);
    l->addWidget(LCuit, 3, 1);
    l->addWidget(new QLabel(QStringLiteral("Cond. Iva:"), g), 3, 2);
    l->addWidget(LCondIva, 3, 3);
    l->setColumnStretch(3, 1);
    LNombre->setText(LineaDePuntos(55));
    LDireccion->setText(LineaDePuntos(55));
    return g;
}

QWidget *TFPagoAPropietarioABM::construirCabecera()
{
    auto *g = new QGroupBox(AreaCliente());
    g->setObjectName(QStringLiteral("PCabecera"));
    auto *l = new QGridLayout(g);
    DTPFecha = new TEdicionFecha(Reloj::Hoy(), g);
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    LNroRecibo = etiquetaNegrita(g, QStringLiteral("LNroRecibo"));
    BParametros = new QToolButton(g);
    BParametros->setObjectName(QStringLiteral("BParametros"));
    BParametros->setText(QStringLiteral("..."));
    BParametros->setToolTip(QStringLiteral("Parámetros de alquileres"));
    LLetra = new QLabel(QStringLiteral("Letra:"), g);
    CBLetra = new QComboBox(g);
    CBLetra->setObjectName(QStringLiteral("CBLetra"));
    CBLetra->addItems({QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    LRecaudadora = new QLabel(QStringLiteral("Entidad recaudadora:"), g);
    CBRecaudadora = new QComboBox(g);
    CBRecaudadora->setObjectName(QStringLiteral("CBRecaudadora"));
    l->addWidget(new QLabel(QStringLiteral("Fecha:"), g), 0, 0);
    l->addWidget(DTPFecha, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Nº"), g), 0, 2);
    l->addWidget(LNroRecibo, 0, 3);
    l->addWidget(BParametros, 0, 4);
    l->addWidget(LLetra, 1, 2);
    l->addWidget(CBLetra, 1, 3);
    l->addWidget(LRecaudadora, 2, 0, 1, 2);
    l->addWidget(CBRecaudadora, 2, 2, 1, 3);
    l->setColumnStretch(3, 1);
    const bool letra = ParametrosEmpresa.cambiarLetraRecibo;
    LLetra->setVisible(letra);
    CBLetra->setVisible(letra);
    return g;
}

QWidget *TFPagoAPropietarioABM::construirDetalle()
{
    PCDetalle = new QTabWidget(AreaCliente());
    PCDetalle->setObjectName(QStringLiteral("PCDetalle"));
    PCDetalle->setMaximumHeight(190);

    TSItems = new QWidget(PCDetalle);
    auto *li = new QHBoxLayout(TSItems);
    DBGItems = new TDBSortGrid(TSItems);
    DBGItems->setObjectName(QStringLiteral("DBGItems"));
    DBGItems->SetDataset(&m_dm->qDeducciones);
    DBGItems->Modelo()->DefinirColumnas({Columna("descripcion", "Descripción", FormatoColumna::Texto, 360),
                                         Columna("montoMostrado", "Monto", FormatoColumna::Importe, 100)});
    auto *bi = new QVBoxLayout;
    AAgregarItem = new QAction(QStringLiteral("Agregar"), this);
    AAgregarItem->setObjectName(QStringLiteral("AAgregarItem"));
    AEliminarItem = new QAction(QStringLiteral("Eliminar"), this);
    AEliminarItem->setObjectName(QStringLiteral("AEliminarItem"));
    BAgregar = BotonDeAccion(TSItems, AAgregarItem);
    BEliminar = BotonDeAccion(TSItems, AEliminarItem);
    bi->addWidget(BAgregar);
    bi->addWidget(BEliminar);
    bi->addStretch(1);
    li->addWidget(DBGItems, 1);
    li->addLayout(bi);
    PCDetalle->addTab(TSItems, QStringLiteral("Items extras"));

    TSObservaciones = new QWidget(PCDetalle);
    auto *lo = new QHBoxLayout(TSObservaciones);
    MObs = new QPlainTextEdit(TSObservaciones);
    MObs->setObjectName(QStringLiteral("MObs"));
    MObs->setReadOnly(true);
    auto *bo = new QVBoxLayout;
    BModificarObs = new QToolButton(TSObservaciones);
    BModificarObs->setObjectName(QStringLiteral("BModificarObs"));
    BModificarObs->setText(QStringLiteral("Modificar observaciones"));
    BAplicarObs = new QToolButton(TSObservaciones);
    BAplicarObs->setObjectName(QStringLiteral("BAplicarObs"));
    BAplicarObs->setText(QStringLiteral("Aplicar cambios en observaciones"));
    BAplicarObs->setEnabled(false);
    bo->addWidget(BModificarObs);
    bo->addWidget(BAplicarObs);
    bo->addStretch(1);
    lo->addWidget(MObs, 1);
    lo->addLayout(bo);
    PCDetalle->addTab(TSObservaciones, QStringLiteral("Observaciones"));

    TSDetalleLibre = new QWidget(PCDetalle);
    auto *ld = new QVBoxLayout(TSDetalleLibre);
    MDetalleLibre = new QPlainTextEdit(TSDetalleLibre);
    MDetalleLibre->setObjectName(QStringLiteral("MDetalleLibre"));
    MDetalleLibre->setReadOnly(true);
    ld->addWidget(MDetalleLibre);
    PCDetalle->addTab(TSDetalleLibre, QStringLiteral("Detalle libre"));

    TSOpciones = new QWidget(PCDetalle);
    auto *lp = new QVBoxLayout(TSOpciones);
    CBHonorariosPorAlquiler =
        new QCheckBox(QStringLiteral("Imprimir los honorarios cobrados para cada alquiler liquidado."), TSOpciones);
    CBHonorariosPorAlquiler->setObjectName(QStringLiteral("CBHonorariosPorAlquiler"));
    CBFormatoDesc = new QComboBox(TSOpciones);
    CBFormatoDesc->setObjectName(QStringLiteral("CBFormatoDesc"));
    CBFormatoDesc->addItems({QStringLiteral("Descripción interna"), QStringLiteral("Descripción interna + inquilino"),
                             QStringLiteral("Tipo + Dirección"), QStringLiteral("Descripción interna + nro de carpeta"),
                             QStringLiteral("Descripción interna + inquilino + nro de carpeta"),
                             QStringLiteral("Descripción interna + inquilino + nro de carpeta + nro recibo")});
    CBFormatoDesc->setCurrentIndex(std::clamp(ParametrosEmpresa.formatoDescInmueble, 0, 5));
    lp->addWidget(CBHonorariosPorAlquiler);
    lp->addWidget(CBFormatoDesc);
    lp->addStretch(1);
    PCDetalle->addTab(TSOpciones, QStringLiteral("Opciones Impresión"));
    for (int i = 1; i < PCDetalle->count(); ++i)
        PCDetalle->setTabVisible(i, false);
    return PCDetalle;
}

QWidget *TFPagoAPropietarioABM::construirTotales()
{
    auto *g = new QGroupBox(AreaCliente());
    g->setObjectName(QStringLiteral("PTotales"));
    auto *l = new QGridLayout(g);
    LTotal = etiquetaNegrita(g, QStringLiteral("LTotal"));
    LTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FEHonorarios = new TTarvoFloatEdit(g);
    FEHonorarios->setObjectName(QStringLiteral("FEHonorarios"));
    FEHonorarios->SetDigits(2);
    FEHonorarios->SetMin(0);
    FEHonorarios->SetMax(999999999);
    FEHonorarios->SetErrorMessage(QStringLiteral("¡Valor mal ingresado!"));
    LPagar = etiquetaNegrita(g, QStringLiteral("LPagar"));
    LPagar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LMoneda = new QLabel(g);
    LMoneda->setObjectName(QStringLiteral("LMoneda"));
    LFacturacionElectronica = etiquetaNegrita(g, QStringLiteral("LFacturacionElectronica"));
    LFacturacionElectronica->setText(QStringLiteral("FACTURACION ELECTRONICA"));
    LFacturacionElectronica->setStyleSheet(QStringLiteral("color: #b00000;"));
    LFacturacionElectronica->hide();
    l->addWidget(new QLabel(QStringLiteral("Total:"), g), 0, 0);
    l->addWidget(LTotal, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Honorarios:"), g), 1, 0);
    l->addWidget(FEHonorarios, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Pagar al Prop:"), g), 2, 0);
    l->addWidget(LPagar, 2, 1);
    l->addWidget(LMoneda, 3, 1);
    l->addWidget(LFacturacionElectronica, 4, 0, 1, 2);
    l->setRowStretch(5, 1);
    return g;
}

void TFPagoAPropietarioABM::construirBotones()
{
    AAceptar->setText(QStringLiteral("Asentar Pago"));
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBSalidas"));
    const auto accion = [&](const QString &texto, const QString &nombre) {
        auto *a = new QAction(texto, this);
        a->setObjectName(nombre);
        barra->addAction(a);
        a->setVisible(false);
        return a;
    };
    AFacturar = accion(QStringLiteral("Facturar Honorarios vía AFIP"), QStringLiteral("AFacturar"));
    AVistaPrevia = accion(QStringLiteral("Vista Previa"), QStringLiteral("AVistaPrevia"));
    AGuardar = accion(QStringLiteral("Guardar"), QStringLiteral("AGuardar"));
    AImprimirCopia = accion(QStringLiteral("Imprimir Original + Copia"), QStringLiteral("AImprimirCopia"));
    AMail = accion(QStringLiteral("Enviar por Mail"), QStringLiteral("AMail"));
    AWhatsApp = accion(QStringLiteral("Enviar WhatsApp"), QStringLiteral("AWhatsApp"));
    LayoutBotonera()->insertWidget(0, barra);
}

// ---------------------------------------------------------------- set-up

void TFPagoAPropietarioABM::Inicializar(const QString &modo, int idPago)
{
    // Changing a posted payment's money is not offered: "M" shows it.
    m_modo = modo == QLatin1String("M") ? QStringLiteral("D") : modo;
    m_actualizando = true;
    CBRecaudadora->clear();
    CBRecaudadora->addItem(QString(), 0);
    QSqlQuery q = con().Ejecutar("SELECT idRecaudadora, Nombre FROM EntidadesRecaudadoras WHERE idEmpresa = :idEmpresa "
                                 "ORDER BY Nombre",
                                 {{"idEmpresa", EmpresaDeTrabajo()}});
    while (q.next())
        CBRecaudadora->addItem(LeerTexto(q.value(1)), LeerEntero(q.value(0), 0));
    m_actualizando = false;

    const bool nuevo = m_modo == QLatin1String("A");
    const bool detalle = m_modo == QLatin1String("D");
    m_dm->AbrirEncabezado(detalle ? idPago : 0);
    BParametros->setVisible(nuevo);
    AGarantizadoImpago->setVisible(nuevo);
    AVerDetalle->setVisible(!nuevo);
    if (nuevo) {
        Panel3->setText(QStringLiteral("Nuevo pago"));
        DTPFecha->setDate(Reloj::Hoy());
        // VAT on the fees as the agency charges it.
        if (EmpresaActual && EmpresaActual->facturaIva)
            m_dm->SetPorcIva(EmpresaActual->porcIva);
        proponerPeriodo();
        actualizarNumero();
    } else if (detalle) {
        Panel3->setText(QStringLiteral("Detalle del pago al propietario"));
        m_dm->AbrirAlquileres(idPago);
        m_dm->AbrirDeducciones(idPago);
        mostrarPago();
    } else {
        Panel3->setText(QStringLiteral("Detalle de la factura generada en la liquidación"));
        LRecaudadora->hide();
        CBRecaudadora->hide();
    }
    if (!nuevo) {
        bloquearPropietario(true);
        DTPFecha->setEnabled(false);
        PPeriodo->setEnabled(false);
        FEHonorarios->setEnabled(false);
        for (QAction *a : {AAgregarItem, AEliminarItem, ARango, ASeleccionarAlquileres})
            a->setVisible(false);
        BAgregar->hide();
        BEliminar->hide();
        BRango->hide();
        BSeleccionarAlquileres->hide();
        LAlquileres->setText(QStringLiteral("Alquileres Abonados"));
        CBRecaudadora->setEnabled(false);
    }
    if (detalle) {
        AAceptar->setText(QStringLiteral("Imprimir"));
        for (QAction *a : {AVistaPrevia, AGuardar, AImprimirCopia, AMail, AWhatsApp})
            a->setVisible(true);
        AMail->setEnabled(Derechos::PuedeEnviarMail());
        AWhatsApp->setEnabled(Derechos::PuedeEnviarWhatsApp());
        AFacturar->setVisible(!m_dm->Encabezado().HonorariosFacturados());
        PCDetalle->setTabVisible(PCDetalle->indexOf(TSObservaciones), true);
        PCDetalle->setTabVisible(PCDetalle->indexOf(TSOpciones), true);
        CBHonorariosPorAlquiler->setVisible(m_dm->Alquileres().size() > 1);
    }
    if (m_modo == QLatin1String("F"))
        AAceptar->setVisible(false);
    actualizarTotales();
    aplicarDerechos();
}

void TFPagoAPropietarioABM::aplicarDerechos()
{
    const int alquileres = ModulosSistema.Alquileres;
    if (m_modo == QLatin1String("A"))
        AAceptar->setEnabled(Derechos::PuedeAgregar(alquileres));
    BModificarObs->setEnabled(Derechos::PuedeModificar(alquileres));
    BParametros->setEnabled(PuedeEditarParametrosDePagos());
    // The voucher is issued with the cash module's right and linked with the
    // rentals' one.
    AFacturar->setEnabled(Derechos::PuedeModificar(alquileres) && Derechos::PuedeAgregar(ModulosSistema.Caja));
}

void TFPagoAPropietarioABM::SetPropietario(int idPropietario)
{
    TPersona p(&con(), EmpresaDeTrabajo());
    p.Cargar(idPropietario);
    m_propietario.CopiarDe(p);
    mostrarPropietario();
    bloquearPropietario(true);
}

void TFPagoAPropietarioABM::SetAlquiler(int idPagoAlquiler)
{
    try {
        m_dm->AgregarPagoAlquiler(idPagoAlquiler);
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
    }
    mostrarMoneda();
    actualizarTotales();
}

void TFPagoAPropietarioABM::SetMoneda(int idMoneda)
{
    if (m_dm->SetIdMoneda(idMoneda))
        mostrarMoneda();
}

void TFPagoAPropietarioABM::mostrarMoneda()
{
    const int id = m_dm->GetIdMoneda();
    LMoneda->setText(id > 0 ? NombreMoneda(id, m_conexion) : QString());
}

void TFPagoAPropietarioABM::SetRecaudadora(int idRecaudadora)
{
    if (idRecaudadora == -1)
        return;
    const int i = CBRecaudadora->findData(idRecaudadora > 0 ? idRecaudadora : 0);
    m_actualizando = true;
    CBRecaudadora->setCurrentIndex(std::max(0, i));
    m_actualizando = false;
    m_dm->SetRecaudadora(i > 0 ? idRecaudadora : 0);
    actualizarNumero();
}

void TFPagoAPropietarioABM::SetPeriodo(int mes, int anio)
{
    CBMes->setCurrentIndex(mes >= 1 && mes <= 12 ? mes - 1 : -1);
    if (anio > 0)
        SEAnio->setValue(anio);
}

void TFPagoAPropietarioABM::SetRangoPeriodos(int mesDesde, int mesHasta, int anioDesde, int anioHasta)
{
    mostrarRango(true);
    SetPeriodo(mesDesde, anioDesde);
    CBMesHasta->setCurrentIndex(mesHasta >= 1 && mesHasta <= 12 ? mesHasta - 1 : -1);
    if (anioHasta > 0)
        SEAnioHasta->setValue(anioHasta);
}

void TFPagoAPropietarioABM::SetPeriodoMeses(const TPeriodoMeses &periodo)
{
    if (periodo.mesHasta != 0)
        SetRangoPeriodos(periodo.mes, periodo.mesHasta, periodo.anio, periodo.anioHasta);
    else
        SetPeriodo(periodo.mes, periodo.anio);
}

void TFPagoAPropietarioABM::SetFecha(const QDate &fecha)
{
    DTPFecha->setDate(fecha);
}

void TFPagoAPropietarioABM::PermitirCambiarPeriodo(bool valor)
{
    PPeriodo->setEnabled(valor);
    // The button follows its action: disabling only the button would come
    // undone the next time the action's text changes (SetRangoPeriodos), and
    // the range could then be dropped from a period the caller locked.
    ARango->setEnabled(valor);
    BRango->setEnabled(valor);
}

void TFPagoAPropietarioABM::MostrarSeleccionAlquileres(bool valor)
{
    BSeleccionarAlquileres->setVisible(valor);
    ASeleccionarAlquileres->setEnabled(valor);
}

void TFPagoAPropietarioABM::ModoSoloFacturaElectronica()
{
    for (QAction *a : {AAceptar, AVistaPrevia, AGuardar, AImprimirCopia, AMail, AWhatsApp})
        a->setVisible(false);
    AFacturar->setVisible(!m_dm->Encabezado().HonorariosFacturados());
}

void TFPagoAPropietarioABM::SetFacturacionElectronica(bool valor)
{
    m_dm->SetFacturacionElectronica(valor);
    LFacturacionElectronica->setVisible(valor);
    actualizarTotales();
}

void TFPagoAPropietarioABM::SetIvaHonorarios(const Importe &porcIva)
{
    m_dm->SetPorcIva(porcIva);
    actualizarTotales();
}

void TFPagoAPropietarioABM::AgregarItems(const QList<ItemPagoPropietario> &items)
{
    for (const ItemPagoPropietario &i : items)
        m_dm->AgregarDeduccion(i.descripcion, i.monto);
    actualizarTotales();
}

void TFPagoAPropietarioABM::AgregarAlquilerGarantizado(const PagoInquilino &pago)
{
    m_dm->AgregarAlquilerGarantizado(pago);
    mostrarMoneda();
    actualizarTotales();
}

void TFPagoAPropietarioABM::MostrarFacturaDeLiquidacion(const CifrasPagoPropietario &cifras,
                                                        const QHash<QPair<int, int>, Importe> &complementos)
{
    m_dm->SetFacturaDeLiquidacion(true);
    m_dm->FijarComplementos(complementos);
    m_calculosSuspendidos = true;
    m_total = cifras.total;
    m_pagar = cifras.pagar;
    m_complemento = cifras.complemento;
    m_actualizando = true;
    FEHonorarios->SetImporte(cifras.honorarios);
    m_actualizando = false;
    mostrarCifras();
}

void TFPagoAPropietarioABM::MostrarDetalleLibre(const QString &texto, const Importe &honorarios, const Importe &total)
{
    m_detalleLibre = true;
    m_calculosSuspendidos = true;
    m_textoLibre = texto;
    PCDetalle->setTabVisible(PCDetalle->indexOf(TSItems), false);
    PCDetalle->setTabVisible(PCDetalle->indexOf(TSObservaciones), false);
    PCDetalle->setTabVisible(PCDetalle->indexOf(TSDetalleLibre), true);
    PCDetalle->setCurrentWidget(TSDetalleLibre);
    MDetalleLibre->setPlainText(texto);
    m_total = total;
    m_pagar = total - honorarios;
    m_actualizando = true;
    FEHonorarios->SetImporte(honorarios);
    m_actualizando = false;
    mostrarCifras();
}

// ------------------------------------------------------------------ owner

void TFPagoAPropietarioABM::mostrarPropietario()
{
    const bool hay = m_propietario.idPersona > 0;
    LCodigo->setText(hay ? QString::number(m_propietario.idPersona) : QString());
    LNombre->setText(hay ? m_propietario.Nombre : LineaDePuntos(55));
    LDireccion->setText(hay ? m_propietario.Direccion : LineaDePuntos(55));
    LCuit->setText(hay ? m_propietario.CUIT : QString());
    // Stored payments show the condition they were posted with.
    const QString cond = m_modo == QLatin1String("D") ? m_dm->Encabezado().idCondIVA : m_propietario.idCondIVA;
    LCondIva->setText(hay ? DescripcionCondicionIva(cond, m_conexion) : QString());
}

void TFPagoAPropietarioABM::bloquearPropietario(bool bloquear)
{
    m_propietarioBloqueado = bloquear;
    ABuscarPropietario->setEnabled(!bloquear);
}

void TFPagoAPropietarioABM::ABuscarPropietarioExecute()
{
    if (m_propietarioBloqueado)
        return;
    const std::optional<TPersona> propietario =
        ElegirPersona(this, QStringLiteral("Buscar Propietario"), nullptr, TiposPersona.Propietario);
    if (!propietario)
        return;
    m_propietario.CopiarDe(*propietario);
    mostrarPropietario();
}

TDatosPropietarioImp TFPagoAPropietarioABM::ArmarDatosPropietario() const
{
    TDatosPropietarioImp d;
    d.nombre = m_propietario.Nombre;
    d.direccion = m_propietario.Direccion;
    if (m_propietario.idLocalidad > 0)
        d.localidad = NombreLocalidad(m_propietario.idLocalidad, m_conexion);
    if (m_propietario.idProvincia > 0)
        d.provincia = NombreProvincia(m_propietario.idProvincia, m_conexion);
    d.cuit = m_propietario.CUIT;
    d.idCondIva = m_propietario.idCondIVA;
    return d;
}

// ----------------------------------------------------------------- period

void TFPagoAPropietarioABM::proponerPeriodo()
{
    // The month before this one, in the current year (none in January).
    const QDate hoy = Reloj::Hoy();
    CBMes->setCurrentIndex(hoy.month() > 1 ? hoy.month() - 2 : -1);
    CBMesHasta->setCurrentIndex(CBMes->currentIndex());
    SEAnio->setValue(hoy.year());
    SEAnioHasta->setValue(hoy.year());
}

bool TFPagoAPropietarioABM::RangoVisible() const
{
    return !CBMesHasta->isHidden();
}

void TFPagoAPropietarioABM::mostrarRango(bool visible)
{
    LMesHasta->setVisible(visible);
    CBMesHasta->setVisible(visible);
    SEAnioHasta->setVisible(visible);
    ARango->setText(visible ? QStringLiteral("Pagar Solo un mes") : QStringLiteral("Pagar Rango de meses"));
    LMes->setText(visible ? QStringLiteral("Desde el mes de:") : QStringLiteral("Correspondiente al mes de:"));
    if (visible) {
        CBMesHasta->setCurrentIndex(CBMes->currentIndex());
        SEAnioHasta->setValue(SEAnio->value());
    }
}

void TFPagoAPropietarioABM::ARangoExecute()
{
    mostrarRango(!RangoVisible());
}

QString TFPagoAPropietarioABM::TextoPeriodo() const
{
    // The months the payment posts (AAceptarExecute): a range without its
    // last month is the first month alone.
    const bool rango = RangoVisible() && CBMesHasta->currentIndex() >= 0;
    return TextoDeMeses(CBMes->currentIndex() + 1, rango ? CBMesHasta->currentIndex() + 1 : 0, SEAnio->value(),
                        rango ? SEAnioHasta->value() : 0, &NombreMes, QStringLiteral(" de "));
}

// The months of the rents chosen, as the payment stores them: the first
// month of the earliest and, when they reach a later month, the range to the
// last month of the latest. Without rents, no month.
void TFPagoAPropietarioABM::mostrarPeriodoDeLasRentas()
{
    const TPeriodoMeses p = m_dm->PeriodoDeLasRentas();
    if (p.mes == 0) {
        CBMes->setCurrentIndex(-1);
        return;
    }
    if (p.mesHasta > 0) {
        SetRangoPeriodos(p.mes, p.mesHasta, p.anio, p.anioHasta);
        return;
    }
    if (RangoVisible())
        mostrarRango(false);
    SetPeriodo(p.mes, p.anio);
}

// ------------------------------------------------------------------ rents

bool TFPagoAPropietarioABM::filaActualDeAlquiler(int &fila) const
{
    const Dataset &q = m_dm->qAlquileres;
    if (q.Vacio() || q.FilaActual() < 0)
        return false;
    const int idPago = LeerEntero(q.Valor("idPago"), 0);
    const QList<FilaRentaPropietario> &filas = m_dm->Alquileres();
    for (int i = 0; i < filas.size(); ++i)
        if (filas.at(i).pago.idPago == idPago) {
            fila = i;
            return true;
        }
    return false;
}

void TFPagoAPropietarioABM::ASeleccionarAlquileresExecute()
{
    if (m_propietario.idPersona <= 0) {
        MensajeAdvertencia(QStringLiteral("Debe seleccionar el propietario."));
        return;
    }
    TFAlquileresNoPagosAprop elegir(this);
    elegir.SetConexion(m_conexion);
    elegir.Inicializar(m_propietario, m_dm->GetIdMoneda());
    if (Modal::Ejecutar(elegir) != ResultadoModal::OK)
        return;
    try {
        m_dm->AgregarPagosElegidos(elegir.Elegidos());
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    SetMoneda(elegir.GetIdMoneda());
    bloquearPropietario(true);
    mostrarPeriodoDeLasRentas();
    actualizarTotales();
}

void TFPagoAPropietarioABM::AVerDetalleExecute()
{
    if (m_modo == QLatin1String("A") || m_dm->qAlquileres.Vacio())
        return;
    const int idPago = LeerEntero(m_dm->qAlquileres.Valor("idPago"), 0);
    const int idAlquiler = LeerEntero(m_dm->qAlquileres.Valor("idAlquiler"), 0);
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFPagoAlquilerABM, this));
    auto *entrada = dynamic_cast<ITFPagoAlquilerABM *>(ventana.get());
    if (!entrada)
        return;
    TAlquiler alquiler(m_conexion, EmpresaDeTrabajo());
    try {
        alquiler.Cargar(idAlquiler);
        entrada->Inicializar(QStringLiteral("D"), idPago, &alquiler);
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    Modal::Ejecutar(*ventana);
}

void TFPagoAPropietarioABM::AEliminarAlquilerExecute()
{
    int fila = 0;
    if (m_modo != QLatin1String("A") || !filaActualDeAlquiler(fila))
        return;
    m_dm->QuitarAlquiler(fila);
    mostrarPeriodoDeLasRentas();
    if (m_dm->SinAlquileres())
        bloquearPropietario(false);
    mostrarMoneda();
    actualizarTotales();
}

void TFPagoAPropietarioABM::AGarantizadoImpagoExecute()
{
    if (m_modo != QLatin1String("A"))
        return;
    if (m_propietario.idPersona <= 0) {
        MensajeAdvertencia(QStringLiteral("Debe seleccionar el propietario."));
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("Atención: Esta operación significa que el inquilino NO se acercó a abonar "
                                           "el mes y usted igualmente desea pagarle a propietario. ¿Realmente es lo "
                                           "que quiere hacer?")) != 6)
        return;
    TFAlquileresDePropietario contratos(this);
    contratos.SetConexion(m_conexion);
    contratos.Inicializar(m_propietario.idPersona, m_dm->GetIdMoneda(), m_propietario.Nombre, 1);
    if (Modal::Ejecutar(contratos) != ResultadoModal::OK || contratos.IdAlquiler() <= 0)
        return;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFPagoAlquilerABM, this));
    auto *entrada = dynamic_cast<ITFPagoAlquilerABM *>(ventana.get());
    if (!entrada)
        return;
    TAlquiler alquiler(m_conexion, EmpresaDeTrabajo());
    try {
        alquiler.Cargar(contratos.IdAlquiler());
        entrada->ModoPagoGarantizado(true);
        entrada->Inicializar(QStringLiteral("A"), 0, &alquiler);
        if (Modal::Ejecutar(*ventana) != ResultadoModal::OK)
            return;
        m_dm->AgregarAlquilerGarantizado(
            PagoDesdeCopiaGarantizada(con(), entrada->CDSAlqGarantizado(), entrada->CDSAlqGarantizadoDet(),
                                      &entrada->CDSAlqGarantizadoDetMes()));
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    SetMoneda(entrada->GetIdMoneda());
    bloquearPropietario(true);
    mostrarPeriodoDeLasRentas();
    actualizarTotales();
}

void TFPagoAPropietarioABM::AExportarExecute()
{
    const QString nombre = NombreArchivoXLS(ElegirArchivoXLS(QStringLiteral("Alquileres a liquidar"), this));
    if (nombre.isEmpty())
        return;
    const Dataset::Marcador marca = m_dm->qAlquileres.Marca();
    TXLSfile xls(this);
    EscribirInformeXLS(xls, *DBGAlquileres, ColumnasConTitulo(*DBGAlquileres), QStringLiteral("Alquileres a liquidar"));
    GrabarArchivoXLS(xls, nombre);
    m_dm->qAlquileres.IrAMarca(marca);
}

// ------------------------------------------------------------------ items

void TFPagoAPropietarioABM::AAgregarItemExecute()
{
    if (m_modo != QLatin1String("A"))
        return;
    const std::optional<LineaDeDinero> gasto = PedirLineaDeDinero(this);
    if (!gasto)
        return;
    m_dm->AgregarDeduccion(gasto->descripcion, gasto->monto);
    actualizarTotales();
}

void TFPagoAPropietarioABM::AEliminarItemExecute()
{
    const Dataset &q = m_dm->qDeducciones;
    if (m_modo != QLatin1String("A") || q.Vacio() || q.FilaActual() < 0)
        return;
    m_dm->QuitarDeduccion(LeerEntero(q.Valor("nro"), -1));
    actualizarTotales();
}

// ---------------------------------------------------------------- amounts

Importe TFPagoAPropietarioABM::HonorariosMostrados() const
{
    return FEHonorarios->GetImporte();
}

// The total, the fees and the amount to pay in cents, as the receipts print
// them: the total less the fees shown is the amount to pay shown
// (CifrasEnCentavos). The fees' field only shows them so: what is posted is
// the engine's figure, unless the user types another.
// A row of the rents or of the items, for the figures shown in cents.
QString TFPagoAPropietarioABM::claveDeFila(const Dataset &d, int fila)
{
    QStringList clave;
    for (const char *campo : {"idPago", "idAlquiler", "NroPago", "nro", "descripcion", "monto"})
        if (d.IndiceCampo(QString::fromLatin1(campo)) >= 0)
            clave << d.Valor(fila, QString::fromLatin1(campo)).toString();
    return clave.join(QLatin1Char('|'));
}

// The rents' totals and commissions and the items' amounts as the grids show
// them: in cents that add up to the total and the fees shown under them
// (ImportesEnCentavos), each row within a cent of its own.
void TFPagoAPropietarioABM::mostrarEnCentavos()
{
    const auto mostrado = [](const char *campo, const QHash<QString, Importe> &cifras) {
        return [campo, &cifras](const Dataset &d) {
            const auto it = cifras.constFind(claveDeFila(d, d.FilaActual()));
            return it != cifras.constEnd() ? it->AVariant() : d.Valor(QString::fromLatin1(campo));
        };
    };
    m_dm->qAlquileres.AgregarCampoCalculado(QStringLiteral("totalMostrado"), mostrado("total", m_totalesMostrados));
    m_dm->qAlquileres.AgregarCampoCalculado(QStringLiteral("comisionMostrada"),
                                            mostrado("comisionRetenida", m_comisionesMostradas));
    m_dm->qDeducciones.AgregarCampoCalculado(QStringLiteral("montoMostrado"), mostrado("monto", m_itemsMostrados));
}

void TFPagoAPropietarioABM::mostrarCifras()
{
    const CifrasPagoPropietario c = CifrasEnCentavos({m_total, HonorariosMostrados(), m_pagar, Importe()});
    // The rows above the totals, in cents that add up to them.
    std::vector<Importe> montos, comisiones;
    QStringList claves;
    Dataset &rentas = m_dm->qAlquileres;
    Dataset &items = m_dm->qDeducciones;
    for (int i = 0; i < rentas.CantidadFilas(); ++i) {
        montos.push_back(LeerImporte(rentas.Valor(i, QStringLiteral("total"))));
        comisiones.push_back(LeerImporte(rentas.Valor(i, QStringLiteral("comisionRetenida"))));
    }
    for (int i = 0; i < items.CantidadFilas(); ++i)
        montos.push_back(LeerImporte(items.Valor(i, QStringLiteral("monto"))));
    const std::vector<Importe> enCentavos = ImportesEnCentavos(montos, c.total);
    const std::vector<Importe> comisionesEnCentavos = ImportesEnCentavos(comisiones, c.honorarios);
    m_totalesMostrados.clear();
    m_comisionesMostradas.clear();
    m_itemsMostrados.clear();
    for (int i = 0; i < rentas.CantidadFilas(); ++i) {
        const QString k = claveDeFila(rentas, i);
        m_totalesMostrados.insert(k, enCentavos.at(size_t(i)));
        m_comisionesMostradas.insert(k, comisionesEnCentavos.at(size_t(i)));
    }
    for (int i = 0; i < items.CantidadFilas(); ++i)
        m_itemsMostrados.insert(claveDeFila(items, i), enCentavos.at(size_t(rentas.CantidadFilas() + i)));
    DBGAlquileres->viewport()->update();
    DBGItems->viewport()->update();
    const bool actualizando = m_actualizando;
    m_actualizando = true;
    FEHonorarios->SetImporte(c.honorarios);
    m_honorariosMostrados = FEHonorarios->GetImporte();
    m_actualizando = actualizando;
    LTotal->setText(FormatearImporte(c.total, 2));
    LPagar->setText(FormatearImporte(c.pagar, 2));
}

void TFPagoAPropietarioABM::actualizarTotales()
{
    if (m_calculosSuspendidos)
        return;
    Importe honorarios;
    if (m_modo == QLatin1String("D")) {
        // A stored payment shows what was posted.
        const CifrasPagoPropietario c = m_dm->CifrasGuardadas();
        honorarios = c.honorarios;
        m_total = c.total;
        m_pagar = c.pagar;
        m_complemento = c.complemento;
    } else {
        const TDMPagoAPropietario::Totales t = m_dm->CalcularTotales();
        honorarios = t.honorarios;
        m_total = t.Total();
        m_pagar = t.pagar;
    }
    m_actualizando = true;
    FEHonorarios->SetImporte(honorarios);
    m_actualizando = false;
    mostrarCifras();
}

void TFPagoAPropietarioABM::alCambiarHonorarios()
{
    if (m_actualizando || m_calculosSuspendidos || m_modo != QLatin1String("A"))
        return;
    // The fees as shown (in cents) are not fees typed.
    if (FEHonorarios->GetImporte() == m_dm->CalcularTotales().honorarios ||
        FEHonorarios->GetImporte() == m_honorariosMostrados)
        return;
    m_dm->SetHonorarios(FEHonorarios->GetImporte());
    const TDMPagoAPropietario::Totales t = m_dm->CalcularTotales();
    m_pagar = t.pagar;
    mostrarCifras();
}

void TFPagoAPropietarioABM::actualizarNumero()
{
    if (m_modo != QLatin1String("A"))
        return;
    try {
        // After an attempt of unknown outcome, the number that attempt took.
        LNroRecibo->setText(m_dm->NumeroReciboProvisorio(m_grabacion.Incierta()));
    } catch (const std::exception &) {
        LNroRecibo->clear();
    }
}

void TFPagoAPropietarioABM::AParametrosExecute()
{
    if (EditarParametrosDePagos(this))
        actualizarNumero();
}

// ---------------------------------------------------------- stored payment

void TFPagoAPropietarioABM::mostrarPago()
{
    const EncabezadoPagoPropietario &e = m_dm->Encabezado();
    DTPFecha->setDate(e.fecha);
    if (e.idPropietario > 0) {
        TPersona p(&con(), EmpresaDeTrabajo());
        p.Cargar(e.idPropietario);
        m_propietario.CopiarDe(p);
    }
    mostrarPropietario();
    if (e.mesPagadoHasta > 0)
        SetRangoPeriodos(e.mesPagado, e.mesPagadoHasta, e.anioPagado, e.anioPagadoHasta);
    else
        SetPeriodo(e.mesPagado, e.anioPagado);
    m_actualizando = true;
    CBRecaudadora->setCurrentIndex(std::max(0, CBRecaudadora->findData(e.idRecaudadora)));
    m_actualizando = false;
    LNroRecibo->setText(e.numRecibo);
    MObs->setPlainText(e.obs);
    mostrarMoneda();
    const CifrasPagoPropietario c = m_dm->CifrasGuardadas();
    m_complemento = c.complemento;
    if (e.detalleLibre)
        MostrarDetalleLibre(e.obs, c.honorarios, c.total);
}

void TFPagoAPropietarioABM::AModificarObsExecute()
{
    if (!Derechos::PuedeModificar(ModulosSistema.Alquileres))
        return;
    MObs->setReadOnly(false);
    BAplicarObs->setEnabled(true);
    MObs->setFocus();
}

void TFPagoAPropietarioABM::AAplicarObsExecute()
{
    try {
        m_dm->GrabarObservaciones(m_dm->Encabezado().idPago, MObs->toPlainText());
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    MObs->setReadOnly(true);
    BAplicarObs->setEnabled(false);
}

void TFPagoAPropietarioABM::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    // Asked once per opening, not every time the window becomes active.
    if (!m_preguntaHecha && m_modo == QLatin1String("D")) {
        m_preguntaHecha = true;
        QTimer::singleShot(0, this, &TFPagoAPropietarioABM::preguntarFacturar);
    }
}

void TFPagoAPropietarioABM::preguntarFacturar()
{
    if (!DatosFacturacion.PreguntarFacturarHonorarios || m_dm->Encabezado().HonorariosFacturados() ||
        !AFacturar->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("Aún no facturó los honorarios ¿ Desea facturar ahora ?")) == 6)
        AFacturarExecute();
}

// ----------------------------------------------------------------- posting

void TFPagoAPropietarioABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (m_modo == QLatin1String("D")) {
        Imprimir(false, false);
        return;
    }
    if (m_modo != QLatin1String("A"))
        return;
    TDMPagoAPropietario::DatosAsiento d;
    d.fecha = DTPFecha->date();
    d.mes = CBMes->currentIndex() + 1;
    d.anio = SEAnio->value();
    if (RangoVisible() && CBMesHasta->currentIndex() >= 0) {
        d.mesHasta = CBMesHasta->currentIndex() + 1;
        d.anioHasta = SEAnioHasta->value();
    }
    d.idPropietario = m_propietario.idPersona;
    d.idCondIVA = m_propietario.idCondIVA;
    if (MostrarValidacion(m_dm->Validar(d)))
        return;
    // What is posted: the header's values and the rents composed.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("el pago al propietario no se registró"),
             .yaRegistrado = QStringLiteral("El pago al propietario ya había quedado registrado")},
            [](const TDMPagoAPropietario::DatosAsiento &datos, TDMPagoAPropietario &rentas, GrabacionUnica &g) {
                rentas.Asentar(datos, g);
            },
            d, *m_dm))
        return;
    AvisosDeCambios::PagosDeAlquileresCambiados(m_dm->ContratosDeLasRentas());
    LNroRecibo->setText(m_dm->Encabezado().numRecibo);
    // A payment found done is the one written then, one whose change went
    // over it is that payment changed: its receipt is offered as well.
    if (MensajeConfirmacion(
            PreguntaDeImpresion(m_grabacion, {.documento = QStringLiteral("el recibo"),
                                              .registro = QStringLiteral("pago"),
                                              .nuevo = QStringLiteral("Se generó correctamente el pago, ¿desea "
                                                                      "imprimirlo?")}))
        == 6)
        Imprimir(true, false);
    done(ResultadoModal::OK);
}

// ------------------------------------------------------------------ output

void TFPagoAPropietarioABM::llenarGenerico(TFImpresionPagoPropGenerico &impresion)
{
    const EncabezadoPagoPropietario &e = m_dm->Encabezado();
    if (m_detalleLibre)
        impresion.SetDetalleLibre(m_textoLibre, m_total - m_complemento, m_complemento);
    else
        impresion.CargarPago(e.idPago, CondicionIvaFacturaElectronica(e.idCondIVA, m_conexion), m_conexion);
    impresion.SetTotales({m_total, HonorariosMostrados(), m_pagar, Importe()});
    const TDatosPropietarioImp d = ArmarDatosPropietario();
    impresion.SetEncabezado(d.nombre, d.direccion, DTPFecha->date(), d.localidad, d.cuit, d.idCondIva, e.numRecibo);
    impresion.SetMontoEnLetras(ImporteEnLetras(HonorariosMostrados()));
    impresion.ConfigurarSegunCondicionIva(e.idCondIVA, m_conexion);
}

// The layout with that name filled with the payment shown: the generic one
// here, every other one from the stored payment and the print options.
std::unique_ptr<TFImpresionPagoPropBase> TFPagoAPropietarioABM::crearLayout(const QString &layout)
{
    const EncabezadoPagoPropietario &e = m_dm->Encabezado();
    DatosImpresionReciboPropietario d;
    d.idPago = e.idPago;
    d.detalleLibre = m_detalleLibre;
    d.textoLibre = m_textoLibre;
    d.total = m_total;
    d.honorarios = HonorariosMostrados();
    d.pagado = m_pagar;
    d.complemento = m_complemento;
    d.propietario = ArmarDatosPropietario();
    d.idPropietario = m_propietario.idPersona;
    d.fecha = DTPFecha->date();
    d.numRecibo = e.numRecibo;
    d.idCondIva = e.idCondIVA;
    d.obs = MObs->toPlainText();
    d.letra = CBLetra->currentText();
    d.mostrarHonorarios = CBHonorariosPorAlquiler->isChecked();
    d.formatoDescInmueble = CBFormatoDesc->currentIndex();
    d.mes = CBMes->currentIndex() + 1;
    d.anio = SEAnio->value();
    d.variosMeses = RangoVisible();
    d.idRecaudadora = e.idRecaudadora;
    if (std::unique_ptr<TFImpresionPagoPropBase> impresion = CrearReciboPropietario(layout, d, m_conexion))
        return impresion;
    auto impresion = std::make_unique<TFImpresionPagoPropGenerico>();
    llenarGenerico(*impresion);
    return impresion;
}

std::unique_ptr<TFImpresionPagoPropBase> TFPagoAPropietarioABM::CrearImpresion(bool &conCopias)
{
    const EleccionReciboPropietario e = ElegirReciboPropietario(
        ParametrosEmpresa.idFormatoImpPagoProp, m_dm->UnSoloAlquiler(), m_detalleLibre, false, conCopias);
    conCopias = e.conCopias;
    return crearLayout(e.layout);
}

std::unique_ptr<TFImpresionPagoPropBase> TFPagoAPropietarioABM::CrearImpresionParaMail()
{
    return crearLayout(ElegirReciboPropietario(ParametrosEmpresa.idFormatoImpPagoProp, m_dm->UnSoloAlquiler(),
                                               m_detalleLibre, true, false)
                           .layout);
}

void TFPagoAPropietarioABM::Imprimir(bool conCopias, bool vistaPrevia)
{
    if (m_dm->Encabezado().idPago <= 0 && !m_detalleLibre)
        return;
    try {
        bool copias = conCopias;
        std::unique_ptr<TFImpresionPagoPropBase> impresion = CrearImpresion(copias);
        const QString nombre = "ReciboPropietario_" + CBMes->currentText() + "_" + QString::number(SEAnio->value());
        if (vistaPrevia) {
            impresion->VistaPrevia(nombre, this);
            return;
        }
        ImprimirPaginasInforme(impresion->PaginasDeImpresion(copias, ParametrosEmpresa.CantCopiasReciboProp),
                               impresion->QRImpresionPagoInq.titulo, this);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo imprimir el recibo.\n") + TextoDeError(e));
    }
}

void TFPagoAPropietarioABM::AVistaPreviaExecute()
{
    Imprimir(false, true);
}

void TFPagoAPropietarioABM::AImprimirCopiaExecute()
{
    Imprimir(true, false);
}

void TFPagoAPropietarioABM::AGuardarExecute()
{
    try {
        bool copias = false;
        std::unique_ptr<TFImpresionPagoPropBase> impresion = CrearImpresion(copias);
        QString ruta = ElegirArchivoParaGuardar(
            QStringLiteral("Guardar recibo"),
            "ReciboPropietario_" + CBMes->currentText() + "_" + QString::number(SEAnio->value()),
            QStringLiteral("PDF (*.pdf)"), QString(), this);
        if (ruta.isEmpty())
            return;
        if (!ruta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            ruta += QStringLiteral(".pdf");
        GuardarPdf(ruta, impresion->Imprimir(), impresion->QRImpresionPagoInq.titulo);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo guardar el recibo.\n") + TextoDeError(e));
    }
}

void TFPagoAPropietarioABM::AMailExecute()
{
    if (!ExigirEnvioPorMail())
        return;
    const QString carpeta = CarpetaInstalacion() + QStringLiteral("Recibos");
    if (!Carpetas::Asegurar(carpeta)) {
        MensajeAdvertencia("No se pudo crear la carpeta de recibos " + carpeta + ".");
        return;
    }
    const QString archivo =
        Carpetas::RutaSegura(carpeta, nombreArchivo("LiquidacionAlquileres_" + TextoPeriodo()) + ".pdf");
    try {
        std::unique_ptr<TFImpresionPagoPropBase> impresion = CrearImpresionParaMail();
        GuardarPdf(archivo, impresion->Imprimir(), impresion->QRImpresionPagoInq.titulo);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo generar el PDF del recibo.\n") + TextoDeError(e));
        return;
    }
    const QString agencia = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString correo = EmpresaActual ? EmpresaActual->email : QString();
    TFSendMail mail(this);
    mail.SetConexion(m_conexion);
    mail.SetDatos(m_propietario.email, agencia + " | Liquidación de alquileres ",
                  {QStringLiteral("Estimado/a,"),
                   QStringLiteral("Le enviamos como documento adjunto la liquidación correspondiente a : "), QString(),
                   "Señor/a : " + m_propietario.Nombre,
                   QStringLiteral("Inmueble : ver detalles en el documento adjunto ... "),
                   QStringLiteral("Mes : ver detalles en el documento adjunto ... "),
                   QStringLiteral("Año : ver detalles en el documento adjunto ... "), QString(), QString(),
                   "Por favor, si desea escribirnos enviar mails a : " + correo});
    mail.SetTitulo(QStringLiteral("Enviar liquidación por mail"));
    mail.SetTipoEnvio(TiposEnvioMail.ReciboPropietario);
    mail.AdjuntarArchivo(archivo);
    mail.SetMensajeExito(QStringLiteral("Se envió correctamente la liquidación por mail."));
    Modal::Ejecutar(mail);
}

void TFPagoAPropietarioABM::AWhatsAppExecute()
{
    if (!ExigirEnvioPorWhatsApp())
        return;
    TFSendWhatsApp w(this);
    w.SetConexion(m_conexion);
    w.SetNombre(m_propietario.Nombre);
    w.SetNumero(m_propietario.celular);
    w.SetMensaje(QStringList{"Estimado/a " + m_propietario.Nombre + ", ",
                             "cuando guste puede pasar a cobrar su liquidación correspondiente a : " + TextoPeriodo() +
                                 ". ",
                             QString(), QStringLiteral("Saludos y gracias. "),
                             EmpresaActual ? EmpresaActual->Nombre : QString()}
                     .join('\n'));
    w.Enviar();
}

TItemFactura TFPagoAPropietarioABM::ArmarItemHonorarios(const QString &letra) const
{
    const Importe honorarios = m_dm->Encabezado().idPago > 0 ? m_dm->Encabezado().honorariosInmo : HonorariosMostrados();
    return Facturacion::ItemDeHonorariosCobrados(ParametrosEmpresa.textoItemHonorarios + TextoPeriodo(), honorarios,
                                                 letra, EmpresaActual ? EmpresaActual->idCondIva : QString(),
                                                 DatosFacturacion.AlicuotaIVAGeneral);
}

void TFPagoAPropietarioABM::AFacturarExecute()
{
    const int idPago = m_dm->Encabezado().idPago;
    if (idPago <= 0)
        return;
    // Another desk may have invoiced the fees since the payment was opened.
    if (m_dm->IdFacturacionActual(idPago) > 0) {
        MensajeInformacion(QStringLiteral("Los honorarios de este pago ya fueron facturados."));
        AFacturar->setVisible(false);
        return;
    }
    if (!ClienteFacturable(m_propietario))
        return;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFFacturaABM, this));
    auto *factura = dynamic_cast<ITFFacturaABM *>(ventana.get());
    if (!factura)
        return;
    factura->Inicializar(QStringLiteral("A"), 0);
    if (!factura->PuedeEmitir())
        return;
    factura->SetCliente(m_propietario);
    if (!factura->AgregarItem(ArmarItemHonorarios(factura->GetLetra())))
        return;
    if (Modal::Ejecutar(*ventana) != ResultadoModal::OK || factura->GetIdFactura() <= 0)
        return;
    const int idFactura = factura->GetIdFactura();
    if (!m_dm->SetPagoFacturado(idPago, idFactura)) {
        MensajeAdvertencia(QString("Se emitió el comprobante %1, pero los honorarios de este pago ya se habían "
                                   "facturado desde otro puesto: el comprobante no quedó vinculado al pago. Revise los comprobantes "
                                   "emitidos antes de volver a facturar.")
                               .arg(idFactura));
        return;
    }
    m_idFacturaGenerada = idFactura;
    AFacturar->setVisible(false);
    std::unique_ptr<QDialog> detalle(CrearDialogoRegistrado(Ventanas::TFFacturaABM, this));
    if (auto *d = dynamic_cast<ITFFacturaABM *>(detalle.get())) {
        d->Inicializar(QStringLiteral("D"), idFactura);
        Modal::Ejecutar(*detalle);
    }
}
