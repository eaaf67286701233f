/*
 * Builds and runs the editor of a rental contract: property and tenant panels on top, and tabs for
 * details, expenses, price steps, guarantors, options and remarks. The data live in the datasets
 * of m_dm; m_enlace ties most controls to the current row of qAlquiler, and the grids show the
 * other datasets directly. The constructor only builds the window, so Inicializar has to open a
 * record and pick the mode before the data mean anything. The mode then drives aplicarModo and the
 * ActualizarBotones methods, which decide what can be edited. Accepting confirms pending edits,
 * validates, saves under a key, offers receipts and closes; handlers check m_cargando so that
 * filling the controls is not taken for user input.
 */
#include "rentals/windows/AlquilerABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/OperacionesInmueble.h"
#include "rentals/windows/AjusteABM.h"
#include "rentals/windows/GaranteABM.h"
#include "rentals/windows/GastoContratoABM.h"
#include "rentals/prints/ImpresionContratoAlquiler.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/AvisosDeCambios.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/kit/MensajesShell.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Starts with the same dotted filler of 38 that mostrarInquilino and limpiarInmueble put back, so
// a label looks alike before any data arrive and after they are cleared.
QLabel *etiquetaDatoContrato(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(LineaDePuntos(38), padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

// The validator accepts 0 to maximo and belongs to the edit, which deletes it. With a maximum of
// 31, typing 3 and then 2 is refused at the second digit, while 0 is accepted. Checks beyond the
// range are left to the contract's validation.
TDBTarvoEdit *edicionEntera(QWidget *padre, const char *nombre, int maximo)
{
    auto *e = new TDBTarvoEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setValidator(new QIntValidator(0, maximo, e));
    e->setMaximumWidth(90);
    return e;
}
}

TFAlquilerABM::TFAlquilerABM(QWidget *parent)
    : TFEditorAlquilerBase(parent, QStringLiteral("FAlquilerABM"), QStringLiteral("Nuevo Contrato de Alquiler"),
                           QSize(900, 680))
{
    // Created before any control: the construir methods below take the addresses of its datasets
    // for grids, lookups and signal connections, and m_enlace needs qAlquiler.
    m_dm = new TDMAlquiler(ContextoDeTrabajo::Actual(), nullptr, this);
    m_enlace = new EnlaceCampos(&m_dm->qAlquiler, this);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(6, 6, 6, 6);
    // The header method only creates the two group boxes; they get their place in the row built
    // right after it, so it has to run before GBInmueble and GBInquilino are used.
    construirCabecera(AreaCliente());
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(GBInmueble, 1);
    cabecera->addWidget(GBInquilino, 1);
    raiz->addLayout(cabecera);
    PCSolapas = new QTabWidget(AreaCliente());
    PCSolapas->setObjectName(QStringLiteral("PCSolapas"));
    raiz->addWidget(PCSolapas, 1);
    construirDetalles();
    construirGastos();
    construirAjustes();
    construirGarantias();
    construirOpciones();
    construirObservaciones();

    AAceptar->setText(QStringLiteral("Grabar Contrato"));
    ACancelar->setText(QStringLiteral("Cerrar"));
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBAlquiler"));
    AImprimir = NuevaAccion(this, QStringLiteral("Imprimir detalles"), "AImprimir");
    barra->addAction(AImprimir);
    LayoutBotonera()->insertWidget(1, barra);
    // Hidden from the start; aplicarModo shows it again in Consulta mode, the one mode where the
    // contract can be printed from here.
    MostrarAccion(AImprimir, false);
    connect(AImprimir, &QAction::triggered, this, &TFAlquilerABM::AImprimirExecute);

    // Keeps the two validity labels in step with the dataset, whichever control or method changed
    // the value. Changes that arrive while m_cargando is set are skipped, because mostrarContrato
    // computes the dates itself once its controls are set.
    connect(&m_dm->qAlquiler, &Dataset::ValorCambiado, this, [this](int, const QString &campo) {
        if (m_cargando)
            return;
        // The end date depends on both fields, so either one triggers the calculation. Field names
        // are compared without regard to case.
        if (campo.compare(QLatin1String("fecha"), Qt::CaseInsensitive) == 0
            || campo.compare(QLatin1String("duracionContrato"), Qt::CaseInsensitive) == 0)
            calcularVigencia();
    });
    // A change of rows can alter the sums and can also empty the list or give it its first row, so
    // both totals and buttons are refreshed.
    connect(&m_dm->qGastos, &Dataset::DatosCambiados, this, [this] {
        CalcularTotalesGastos();
        ActualizarBotonesGastos();
    });
    // A change of a single value leaves the number of rows as it was, so the totals are enough
    // here.
    connect(&m_dm->qGastos, &Dataset::ValorCambiado, this, [this] { CalcularTotalesGastos(); });
    connect(&m_dm->qAjustes, &Dataset::DatosCambiados, this, [this] { ActualizarBotonesAjustes(); });
    connect(&m_dm->qGarantias, &Dataset::DatosCambiados, this, [this] { ActualizarBotonesGarantias(); });

    SetCodigoAyuda(QStringLiteral("ALQ01"));
}

TFAlquilerABM::~TFAlquilerABM() = default;

// ------------------------------------------------------------------- design

void TFAlquilerABM::construirCabecera(QWidget *padre)
{
    // Both panels are built in one method because they share the row counter and the dato helper.
    // The actions are connected at the end, when all of them exist.
    GBInmueble = new QGroupBox(QStringLiteral("Inmueble"), padre);
    GBInmueble->setObjectName(QStringLiteral("GBInmueble"));
    auto *inm = new QGridLayout(GBInmueble);
    crearCodigoInmueble(GBInmueble, 20, 110);
    ABuscarInmueble = NuevaAccion(this, QStringLiteral("Buscar"), "ABuscarInmueble");
    ABuscarInmueble->setShortcut(QKeySequence(Qt::Key_F4));
    // Adding the action to the window itself makes F4 work wherever the focus is inside it, not
    // just on the button.
    addAction(ABuscarInmueble);
    AAgregarInmueble = NuevaAccion(this, QStringLiteral("Agregar"), "AAgregarInmueble");
    AModificarInmueble = NuevaAccion(this, QStringLiteral("Modificar"), "AModificarInmueble");
    auto *fila0 = new QHBoxLayout;
    fila0->addWidget(new QLabel(QStringLiteral("Código:"), GBInmueble));
    fila0->addWidget(ECodigoInm);
    AgregarBotonDeAccion(GBInmueble, ABuscarInmueble, fila0);
    AgregarBotonDeAccion(GBInmueble, AAgregarInmueble, fila0);
    AgregarBotonDeAccion(GBInmueble, AModificarInmueble, fila0);
    fila0->addStretch(1);
    inm->addLayout(fila0, 0, 0, 1, 2);
    auto *fecha = new QHBoxLayout;
    fecha->addWidget(new QLabel(QStringLiteral("Fecha:"), GBInmueble));
    // This selector and DTPInicio on the details tab are linked to the same field, fecha: the
    // contract's date is its starting date, and editing either one changes that one value.
    DTPFecha = SelectorFecha(GBInmueble, QStringLiteral("DTPFecha"));
    m_enlace->Enlazar(DTPFecha, QStringLiteral("fecha"));
    fecha->addWidget(DTPFecha);
    fecha->addWidget(new QLabel(QStringLiteral("(Inicio del contrato)"), GBInmueble));
    fecha->addStretch(1);
    inm->addLayout(fecha, 1, 0, 1, 2);
    int fila = 2;
    // Adds a title and its value label on the current row, then advances fila, which is captured
    // by reference. The label is handed back through destino so that the caller's member points to
    // it. Starting at 2, the four property data take rows 2 to 5 and leave the price on row 6.
    auto dato = [&](QGridLayout *forma, QWidget *grupo, const QString &titulo, QLabel *&destino, const char *nombre) {
        forma->addWidget(new QLabel(titulo, grupo), fila, 0);
        destino = etiquetaDatoContrato(grupo, nombre);
        forma->addWidget(destino, fila++, 1);
    };
    dato(inm, GBInmueble, QStringLiteral("Tipo:"), LTipoInmueble, "LTipoInmueble");
    dato(inm, GBInmueble, QStringLiteral("Dirección:"), LDireccionInmueble, "LDireccionInmueble");
    dato(inm, GBInmueble, QStringLiteral("Propietario:"), LPropietario, "LPropietario");
    dato(inm, GBInmueble, QStringLiteral("Cond. IVA:"), LCondIvaPropietario, "LCondIvaPropietario");
    inm->addWidget(new QLabel(QStringLiteral("Precio inicial de alquiler:"), GBInmueble), fila, 0);
    auto *precio = new QHBoxLayout;
    LPrecio = etiquetaDatoContrato(GBInmueble, "LPrecio");
    // Replaces the dotted filler with the same zero text that limpiarInmueble writes, so the price
    // reads as an amount even without a property.
    LPrecio->setText(QStringLiteral("0,00"));
    LMoneda = etiquetaDatoContrato(GBInmueble, "LMoneda");
    precio->addWidget(LPrecio);
    precio->addWidget(LMoneda);
    precio->addStretch(1);
    inm->addLayout(precio, fila++, 1);
    inm->setColumnStretch(1, 1);

    GBInquilino = new QGroupBox(QStringLiteral("Inquilino"), padre);
    GBInquilino->setObjectName(QStringLiteral("GBInquilino"));
    auto *inq = new QGridLayout(GBInquilino);
    ABuscarInquilino = NuevaAccion(this, QStringLiteral("Buscar"), "ABuscarInquilino");
    AAgregarInquilino = NuevaAccion(this, QStringLiteral("Agregar"), "AAgregarInquilino");
    AAgregarInquilino->setToolTip(QStringLiteral("Agrega una nueva persona en su agenda"));
    AModificarInquilino = NuevaAccion(this, QStringLiteral("Modificar"), "AModificarInquilino");
    AModificarInquilino->setToolTip(QStringLiteral("Modifica los datos de la persona seleccionada"));
    auto *botones = new QHBoxLayout;
    AgregarBotonDeAccion(GBInquilino, ABuscarInquilino, botones);
    AgregarBotonDeAccion(GBInquilino, AAgregarInquilino, botones);
    AgregarBotonDeAccion(GBInquilino, AModificarInquilino, botones);
    botones->addStretch(1);
    inq->addLayout(botones, 0, 0, 1, 2);
    // The counter is reused for the tenant's grid, whose row 0 holds the buttons. The five data
    // take rows 1 to 5, and the stretch below goes to row 6 to keep them at the top.
    fila = 1;
    dato(inq, GBInquilino, QStringLiteral("Nombre:"), LNombreInquilino, "LNombreInquilino");
    dato(inq, GBInquilino, QStringLiteral("Dirección:"), LDireccionInquilino, "LDireccionInquilino");
    dato(inq, GBInquilino, QStringLiteral("Teléfonos:"), LTelefonosInquilino, "LTelefonosInquilino");
    dato(inq, GBInquilino, QStringLiteral("CUIT:"), LCuitInquilino, "LCuitInquilino");
    dato(inq, GBInquilino, QStringLiteral("Cond. IVA:"), LCondIvaInquilino, "LCondIvaInquilino");
    inq->setColumnStretch(1, 1);
    inq->setRowStretch(fila, 1);

    connect(ABuscarInmueble, &QAction::triggered, this, &TFAlquilerABM::ABuscarInmuebleExecute);
    connect(AAgregarInmueble, &QAction::triggered, this, &TFAlquilerABM::AAgregarInmuebleExecute);
    connect(AModificarInmueble, &QAction::triggered, this, &TFAlquilerABM::AModificarInmuebleExecute);
    connect(ABuscarInquilino, &QAction::triggered, this, &TFAlquilerABM::ABuscarInquilinoExecute);
    connect(AAgregarInquilino, &QAction::triggered, this, &TFAlquilerABM::AAgregarInquilinoExecute);
    connect(AModificarInquilino, &QAction::triggered, this, &TFAlquilerABM::AModificarInquilinoExecute);
}

void TFAlquilerABM::construirDetalles()
{
    TSDetalles = new QWidget(PCSolapas);
    PCSolapas->addTab(TSDetalles, QStringLiteral("Detalles del contrato"));
    auto *raiz = new QHBoxLayout(TSDetalles);

    GBDuracion = new QGroupBox(QStringLiteral("Duración del contrato"), TSDetalles);
    GBDuracion->setObjectName(QStringLiteral("GBDuracion"));
    auto *dur = new QGridLayout(GBDuracion);
    // Kept as a member, unlike the plain titles around it, because it is hidden together with
    // DBEDuracion when the contract has no limit.
    LDuracion = new QLabel(QStringLiteral("Duración contrato (en meses):"), GBDuracion);
    dur->addWidget(LDuracion, 0, 0);
    DBEDuracion = edicionEntera(GBDuracion, "DBEDuracion", 1200);
    m_enlace->Enlazar(DBEDuracion, QStringLiteral("duracionContrato"), EnlaceCampos::Tipo::Entero);
    dur->addWidget(DBEDuracion, 0, 1);
    dur->addWidget(new QLabel(QStringLiteral("Fecha inicio contrato:"), GBDuracion), 1, 0);
    DTPInicio = SelectorFecha(GBDuracion, QStringLiteral("DTPInicio"));
    m_enlace->Enlazar(DTPInicio, QStringLiteral("fecha"));
    dur->addWidget(DTPInicio, 1, 1);
    LFechaInicio = etiquetaDatoContrato(GBDuracion, "LFechaInicio");
    dur->addWidget(LFechaInicio, 1, 2);
    dur->addWidget(new QLabel(QStringLiteral("Fecha fin contrato:"), GBDuracion), 2, 0);
    LFechaFin = etiquetaDatoContrato(GBDuracion, "LFechaFin");
    dur->addWidget(LFechaFin, 2, 1, 1, 2);
    // Not linked through m_enlace: its change goes through m_dm->SetSinLimite, and mostrarContrato
    // sets the tick from the field sinLimite.
    CBSinLimite = new QCheckBox(QStringLiteral("Contrato especial sin límite"), GBDuracion);
    CBSinLimite->setObjectName(QStringLiteral("CBSinLimite"));
    dur->addWidget(CBSinLimite, 3, 0, 1, 3);
    dur->setRowStretch(4, 1);
    raiz->addWidget(GBDuracion, 1);

    auto *basica = new QGroupBox(QStringLiteral("Configuración básica"), TSDetalles);
    auto *conf = new QGridLayout(basica);
    int fila = 0;
    // Places a title and a control on the next row. Since fila is captured by reference, the order
    // of the calls is the order on screen, and moving one needs no renumbering.
    auto agregar = [&](const QString &titulo, QWidget *control) {
        conf->addWidget(new QLabel(titulo, basica), fila, 0);
        conf->addWidget(control, fila++, 1);
    };
    DBENumCarpeta = edicionEntera(basica, "DBENumCarpeta", 999999999);
    m_enlace->Enlazar(DBENumCarpeta, QStringLiteral("numCarpeta"), EnlaceCampos::Tipo::Entero);
    agregar(QStringLiteral("Número de carpeta:"), DBENumCarpeta);
    DBEDiaInicialMora = edicionEntera(basica, "DBEDiaInicialMora", 31);
    m_enlace->Enlazar(DBEDiaInicialMora, QStringLiteral("diaInicialCalculoMora"), EnlaceCampos::Tipo::Entero);
    agregar(QStringLiteral("Día inicial para el cálculo de mora:"), DBEDiaInicialMora);
    auto *mora = new QWidget(basica);
    auto *moraFila = new QHBoxLayout(mora);
    moraFila->setContentsMargins(0, 0, 0, 0);
    CBTipoMora = new QComboBox(mora);
    CBTipoMora->setObjectName(QStringLiteral("CBTipoMora"));
    // The order of the items is stored data: the index is written to tipoMora as it stands, 0 for
    // the percentage and 1 for the fixed amount, and mostrarTipoMora relies on it too. Items
    // cannot be reordered without converting the contracts already saved.
    CBTipoMora->addItems({QStringLiteral("% del alquiler"), QStringLiteral("Importe Fijo")});
    // This editor and DBEImporteMora share one row and stay linked to their own fields;
    // mostrarTipoMora shows one of them at a time. Switching the type hides a value but does not
    // clear it.
    DBEPorcMora = new TTarvoFloatEdit(mora);
    DBEPorcMora->setObjectName(QStringLiteral("DBEPorcMora"));
    DBEPorcMora->SetDigits(4);
    DBEPorcMora->SetMax(100);
    m_enlace->Enlazar(DBEPorcMora, QStringLiteral("porcMoraDiario"), EnlaceCampos::Tipo::Importe);
    DBEImporteMora = new TTarvoFloatEdit(mora);
    DBEImporteMora->setObjectName(QStringLiteral("DBEImporteMora"));
    m_enlace->Enlazar(DBEImporteMora, QStringLiteral("importeMoraDiario"), EnlaceCampos::Tipo::Importe);
    moraFila->addWidget(CBTipoMora);
    moraFila->addWidget(DBEPorcMora);
    moraFila->addWidget(DBEImporteMora);
    agregar(QStringLiteral("Cobrar por mora diaria:"), mora);
    DBEDiaVto = edicionEntera(basica, "DBEDiaVto", 31);
    DBEDiaVto->SetPermiteNulo(false);
    m_enlace->Enlazar(DBEDiaVto, QStringLiteral("diaVto"), EnlaceCampos::Tipo::Entero);
    agregar(QStringLiteral("Día de vencimiento ( Inquilino ):"), DBEDiaVto);
    DBEDiaVtoPropietario = edicionEntera(basica, "DBEDiaVtoPropietario", 31);
    m_enlace->Enlazar(DBEDiaVtoPropietario, QStringLiteral("diaVtoPropietario"), EnlaceCampos::Tipo::Entero);
    agregar(QStringLiteral("Día de vencimiento ( Propietario ):"), DBEDiaVtoPropietario);
    conf->setRowStretch(fila, 1);
    raiz->addWidget(basica, 1);

    // Writing and showing are separate: the model is told only when the user made the change and
    // the contract can be saved, whereas the duration is hidden and the dates recomputed for a
    // user change in any mode.
    connect(CBSinLimite, &QCheckBox::toggled, this, [this](bool marcado) {
        if (m_cargando)
            return;
        if (editable())
            m_dm->SetSinLimite(marcado);
        LDuracion->setVisible(!marcado);
        DBEDuracion->setVisible(!marcado);
        calcularVigencia();
    });
    // Fires for the user and for mostrarContrato alike. The checks keep the load from writing to
    // the dataset, and FilaActual guards against writing when there is no current row. For
    // example, choosing the second item stores tipoMora 1.
    connect(CBTipoMora, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (!m_cargando && editable() && m_dm->qAlquiler.FilaActual() >= 0)
            m_dm->qAlquiler.SetValor(QStringLiteral("tipoMora"), indice);
        // Outside the condition on purpose of display: the visible editor has to follow the combo
        // even when nothing may be written.
        mostrarTipoMora();
    });
}

void TFAlquilerABM::construirGastos()
{
    TSGastos = new QWidget(PCSolapas);
    PCSolapas->addTab(TSGastos, QStringLiteral("Gastos del contrato"));
    auto *raiz = new QVBoxLayout(TSGastos);
    raiz->addWidget(new QLabel(
        QStringLiteral("Desde aquí puede definir los gastos propios del contrato ( Honorarios, Sellados, Informes, etc ... )"),
        TSGastos));
    DBGGastos = new TDBSortGrid(TSGastos);
    DBGGastos->setObjectName(QStringLiteral("DBGGastos"));
    DBGGastos->SetDataset(&m_dm->qGastos);
    DBGGastos->Modelo()->DefinirColumnas({
        Columna("descripcion", "Descripción", FormatoColumna::Automatico, 200),
        Columna("cobrarEnNroPago", "Cobrar en nro pago", FormatoColumna::Entero, 140),
        Columna("monto", "Monto", FormatoColumna::Importe, 100),
        Columna("fechaVto", "Fecha Vto", FormatoColumna::Fecha, 85),
        Columna("montoPagado", "Monto Pagado", FormatoColumna::Importe, 100),
        Columna("fechaPago", "Fecha Pago", FormatoColumna::Fecha, 85),
        Columna("numRecibo", "Nro Recibo", FormatoColumna::Automatico, 110),
        Columna("Facturado", "Facturado", FormatoColumna::Automatico, 70),
    });
    // The list opens ordered by the payment number in which each expense is to be charged, rather
    // than by the order of loading.
    DBGGastos->SetdefaultOrder(QStringLiteral("cobrarEnNroPago"));
    DBGGastos->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(DBGGastos, 1);

    AAgregarGasto = NuevaAccion(this, QStringLiteral("Agregar"), "AAgregarGasto");
    AModificarGasto = NuevaAccion(this, QStringLiteral("Modificar"), "AModificarGasto");
    AeliminarGasto = NuevaAccion(this, QStringLiteral("Eliminar"), "AeliminarGasto");
    AAsentarGastoPago = NuevaAccion(this, QStringLiteral("Asentar Pago"), "AAsentarGastoPago");
    AImprimirGasto = NuevaAccion(this, QStringLiteral("Imprimir"), "AImprimirGasto");
    // This action and AVerFactura get no button in the footer; they are reached through the
    // context menu, where PMGastosPopup enables them according to the selected expense.
    AFacturar = NuevaAccion(this, QStringLiteral("Facturar Gasto Electrónicamente vía AFIP"), "AFacturar");
    AVerFactura = NuevaAccion(this, QStringLiteral("Ver factura electrónica"), "AVerFactura");
    auto *pie = new QHBoxLayout;
    for (QAction *a : {AAgregarGasto, AModificarGasto, AeliminarGasto, AAsentarGastoPago, AImprimirGasto})
        AgregarBotonDeAccion(TSGastos, a, pie);
    pie->addStretch(1);
    auto *totales = new QGridLayout;
    LTotalAPagar = etiquetaDatoContrato(TSGastos, "LTotalAPagar");
    LTotalPagado = etiquetaDatoContrato(TSGastos, "LTotalPagado");
    LDeuda = etiquetaDatoContrato(TSGastos, "LDeuda");
    LMonedaGastos = etiquetaDatoContrato(TSGastos, "LMonedaGastos");
    // An empty text suits the currency better than the dotted filler, because it stands beside the
    // total; mostrarInmueble fills it in with the currency of the rent.
    LMonedaGastos->clear();
    totales->addWidget(new QLabel(QStringLiteral("Total a pagar:"), TSGastos), 0, 0);
    totales->addWidget(LTotalAPagar, 0, 1);
    totales->addWidget(LMonedaGastos, 0, 2);
    totales->addWidget(new QLabel(QStringLiteral("Total pagado:"), TSGastos), 1, 0);
    totales->addWidget(LTotalPagado, 1, 1);
    totales->addWidget(new QLabel(QStringLiteral("Deuda:"), TSGastos), 2, 0);
    totales->addWidget(LDeuda, 2, 1);
    pie->addLayout(totales);
    raiz->addLayout(pie);

    PMGastos = new QMenu(this);
    PMGastos->setObjectName(QStringLiteral("PMGastos"));
    PMGastos->addActions({AAsentarGastoPago, AModificarGasto, AeliminarGasto, AImprimirGasto});
    PMGastos->addSeparator();
    PMGastos->addActions({AFacturar, AVerFactura});
    // The states are computed just before the menu opens, so they match the row selected at that
    // moment. The point comes in coordinates of the viewport, hence the conversion from the
    // viewport and not from the grid, whose header would shift the menu.
    connect(DBGGastos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PMGastosPopup();
        PMGastos->popup(DBGGastos->viewport()->mapToGlobal(p));
    });

    connect(AAgregarGasto, &QAction::triggered, this, &TFAlquilerABM::AAgregarGastoExecute);
    connect(AModificarGasto, &QAction::triggered, this, &TFAlquilerABM::AModificarGastoExecute);
    connect(AeliminarGasto, &QAction::triggered, this, &TFAlquilerABM::AeliminarGastoExecute);
    connect(AAsentarGastoPago, &QAction::triggered, this, &TFAlquilerABM::AAsentarGastoPagoExecute);
    connect(AImprimirGasto, &QAction::triggered, this, &TFAlquilerABM::AImprimirGastoExecute);
    connect(AFacturar, &QAction::triggered, this, &TFAlquilerABM::AFacturarExecute);
    connect(AVerFactura, &QAction::triggered, this, &TFAlquilerABM::AVerFacturaExecute);
}

void TFAlquilerABM::construirAjustes()
{
    TSAjustes = new QWidget(PCSolapas);
    PCSolapas->addTab(TSAjustes, QStringLiteral("Ajustes de precios escalonados"));
    auto *raiz = new QVBoxLayout(TSAjustes);
    raiz->addWidget(new QLabel(
        QStringLiteral("Desde aquí, podrá definir cómo varían los precios a lo largo del contrato de locación"), TSAjustes));
    DBGAjustes = new TDBSortGrid(TSAjustes);
    DBGAjustes->setObjectName(QStringLiteral("DBGAjustes"));
    DBGAjustes->SetDataset(&m_dm->qAjustes);
    DBGAjustes->Modelo()->DefinirColumnas({
        Columna("NroMesDesde", "Desde el nro de pago del contrato", FormatoColumna::Entero, 240),
        Columna("NroMesHasta", "Hasta el nro de pago del contrato", FormatoColumna::Entero, 240),
        Columna("monto", "Monto Ajuste", FormatoColumna::Importe, 110),
        Columna("totalAlq", "Total Alquiler", FormatoColumna::Importe, 110),
        Columna("topeFacturable", "Tope Facturable", FormatoColumna::Importe, 110),
    });
    DBGAjustes->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(DBGAjustes, 1);
    AAgregarAjuste = NuevaAccion(this, QStringLiteral("Agregar"), "AAgregarAjuste");
    AModificarAjuste = NuevaAccion(this, QStringLiteral("Modificar"), "AModificarAjuste");
    AEliminarAjuste = NuevaAccion(this, QStringLiteral("Eliminar"), "AEliminarAjuste");
    auto *pie = new QHBoxLayout;
    for (QAction *a : {AAgregarAjuste, AModificarAjuste, AEliminarAjuste})
        AgregarBotonDeAccion(TSAjustes, a, pie);
    pie->addStretch(1);
    raiz->addLayout(pie);
    PMAjustes = new QMenu(this);
    PMAjustes->setObjectName(QStringLiteral("PMAjustes"));
    PMAjustes->addActions({AAgregarAjuste, AModificarAjuste, AEliminarAjuste});
    // The menu's actions change the adjustments, so it does not open in Consulta or in Gastos
    // mode, the same two modes in which ActualizarBotonesAjustes hides the buttons.
    connect(DBGAjustes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (Modo() != ModoEdicion::Consulta && Modo() != ModoEdicion::Gastos)
            PMAjustes->popup(DBGAjustes->viewport()->mapToGlobal(p));
    });
    // The visibility of the action doubles as the permission: ActualizarBotonesAjustes hides it
    // when the mode forbids changes or there are no rows, and the double click then does nothing.
    connect(DBGAjustes, &QAbstractItemView::doubleClicked, this, [this] {
        if (AModificarAjuste->isVisible())
            AModificarAjusteExecute();
    });
    connect(AAgregarAjuste, &QAction::triggered, this, &TFAlquilerABM::AAgregarAjusteExecute);
    connect(AModificarAjuste, &QAction::triggered, this, &TFAlquilerABM::AModificarAjusteExecute);
    connect(AEliminarAjuste, &QAction::triggered, this, &TFAlquilerABM::AEliminarAjusteExecute);
}

void TFAlquilerABM::construirGarantias()
{
    TSGarantias = new QWidget(PCSolapas);
    PCSolapas->addTab(TSGarantias, QStringLiteral("Garantías"));
    auto *raiz = new QVBoxLayout(TSGarantias);
    // Stands in for the empty grid; ActualizarBotonesGarantias shows it only while there is no
    // guarantor.
    LSinGarantias = new QLabel(QStringLiteral("Sin garantías definidas"), TSGarantias);
    LSinGarantias->setObjectName(QStringLiteral("LSinGarantias"));
    LSinGarantias->setAlignment(Qt::AlignCenter);
    raiz->addWidget(LSinGarantias);
    DBSGGarantias = new TDBSortGrid(TSGarantias);
    DBSGGarantias->setObjectName(QStringLiteral("DBSGGarantias"));
    DBSGGarantias->SetDataset(&m_dm->qGarantias);
    DBSGGarantias->Modelo()->DefinirColumnas({
        Columna("Garante", "Garante", FormatoColumna::Automatico, 230),
        Columna("Celular", "Celular", FormatoColumna::Automatico, 120),
        Columna("Direccion", "Dirección", FormatoColumna::Automatico, 220),
        Columna("Obs", "Observación", FormatoColumna::Automatico, 220),
    });
    raiz->addWidget(DBSGGarantias, 1);
    AAgregarGarante = NuevaAccion(this, QStringLiteral("Agregar"), "AAgregarGarante");
    AEliminarGarante = NuevaAccion(this, QStringLiteral("Eliminar"), "AEliminarGarante");
    auto *pie = new QHBoxLayout;
    AgregarBotonDeAccion(TSGarantias, AAgregarGarante, pie);
    AgregarBotonDeAccion(TSGarantias, AEliminarGarante, pie);
    pie->addStretch(1);
    raiz->addLayout(pie);
    connect(AAgregarGarante, &QAction::triggered, this, &TFAlquilerABM::AAgregarGaranteExecute);
    connect(AEliminarGarante, &QAction::triggered, this, &TFAlquilerABM::AEliminarGaranteExecute);
    connect(DBSGGarantias, &QAbstractItemView::doubleClicked, this, &TFAlquilerABM::DBSGGarantiasDblClick);
}

void TFAlquilerABM::construirOpciones()
{
    TSOpciones = new QWidget(PCSolapas);
    PCSolapas->addTab(TSOpciones, QStringLiteral("Opciones"));
    auto *raiz = new QVBoxLayout(TSOpciones);
    CBGarantizado = new QCheckBox(QStringLiteral("Este contrato será garantizado"), TSOpciones);
    CBGarantizado->setObjectName(QStringLiteral("CBGarantizado"));
    m_enlace->Enlazar(CBGarantizado, QStringLiteral("AlquilerGarantizado"));
    raiz->addWidget(CBGarantizado);
    CBFacturacionElectronicaInq = new QCheckBox(
        QStringLiteral("La facturación al inquilino será únicamente vía factura electrónica ( No generará numeración "
                       "de recibos X )"),
        TSOpciones);
    CBFacturacionElectronicaInq->setObjectName(QStringLiteral("CBFacturacionElectronicaInq"));
    m_enlace->Enlazar(CBFacturacionElectronicaInq, QStringLiteral("FacturacionElectronicaInq"));
    raiz->addWidget(CBFacturacionElectronicaInq);
    // This tick has no field of its own. It mirrors whether idRecaudadora has a value:
    // mostrarContrato derives it from the field, and clearing it writes null there.
    CBRecaudadora = new QCheckBox(QStringLiteral("Indicar Entidad Recaudadora ( solo para casos avanzados, consulte ) "),
                                  TSOpciones);
    CBRecaudadora->setObjectName(QStringLiteral("CBRecaudadora"));
    raiz->addWidget(CBRecaudadora);
    GBRecaudadora = new QGroupBox(TSOpciones);
    auto *rec = new QHBoxLayout(GBRecaudadora);
    DBLRecaudadora = new TDBTarvoLookupComboBox(GBRecaudadora);
    DBLRecaudadora->setObjectName(QStringLiteral("DBLRecaudadora"));
    DBLRecaudadora->SetLista(&m_dm->qRecaudadoras, QStringLiteral("idRecaudadora"), QStringLiteral("Nombre"));
    DBLRecaudadora->Enlazar(m_enlace, QStringLiteral("idRecaudadora"));
    rec->addWidget(new QLabel(QStringLiteral("Entidad Recaudadora:"), GBRecaudadora));
    rec->addWidget(DBLRecaudadora, 1);
    // Hidden until the tick is set. A later toggle signal is needed to show it, and that is not
    // sent when the tick does not change, so the starting state is set by hand.
    GBRecaudadora->setVisible(false);
    raiz->addWidget(GBRecaudadora);
    auto *orden = new QHBoxLayout;
    orden->addWidget(new QLabel(QStringLiteral("Si el alquiler forma parte de una liquidación múltiple, su orden debe ser: "),
                                TSOpciones));
    DBEOrdenLiquidacion = edicionEntera(TSOpciones, "DBEOrdenLiquidacion", 9999);
    m_enlace->Enlazar(DBEOrdenLiquidacion, QStringLiteral("ordenLiquidacion"), EnlaceCampos::Tipo::Entero);
    orden->addWidget(DBEOrdenLiquidacion);
    orden->addStretch(1);
    raiz->addLayout(orden);
    raiz->addStretch(1);
    // Ticking only reveals the combo; the field gets a value when the user picks an entry.
    // Clearing the tick by hand stores null, so that an entry chosen before does not survive out
    // of sight. During a load nothing is written.
    connect(CBRecaudadora, &QCheckBox::toggled, this, [this](bool marcado) {
        DBLRecaudadora->setEnabled(marcado);
        GBRecaudadora->setVisible(marcado);
        if (!marcado && !m_cargando && editable() && m_dm->qAlquiler.FilaActual() >= 0)
            m_dm->qAlquiler.SetValor(QStringLiteral("idRecaudadora"), QVariant());
    });
}

void TFAlquilerABM::construirObservaciones()
{
    TSObservaciones = new QWidget(PCSolapas);
    PCSolapas->addTab(TSObservaciones, QStringLiteral("Observaciones"));
    auto *obs = new QVBoxLayout(TSObservaciones);
    DBMObs = new TDBTarvoMemo(TSObservaciones);
    DBMObs->setObjectName(QStringLiteral("DBMObs"));
    DBMObs->Enlazar(m_enlace, QStringLiteral("obsAlquiler"));
    obs->addWidget(DBMObs, 1);
    LCaracteres = new QLabel(TSObservaciones);
    LCaracteres->setObjectName(QStringLiteral("LCaracteres"));
    obs->addWidget(LCaracteres);
    // Cuts the text at 255 characters. Setting the cut text fires this same signal again, but that
    // inner pass finds 255 or fewer and only updates the counter, so it does not loop. Pasting up
    // to 300 characters, for instance, leaves the first 255.
    connect(DBMObs, &QPlainTextEdit::textChanged, this, [this] {
        if (DBMObs->toPlainText().size() > 255) {
            DBMObs->setPlainText(DBMObs->toPlainText().left(255));
            // Replacing the whole text sends the cursor to the start; moving it to the end lets
            // the user carry on typing where the text was cut.
            QTextCursor c = DBMObs->textCursor();
            c.movePosition(QTextCursor::End);
            DBMObs->setTextCursor(c);
        }
        actualizarContador();
    });

    TSNotas = new QWidget(PCSolapas);
    // Both tabs carry the same title because they are alternatives: Inicializar shows either this
    // one, linked to notas, or the short one linked to obsAlquiler. This memo has no length limit
    // here.
    PCSolapas->addTab(TSNotas, QStringLiteral("Observaciones"));
    auto *notas = new QVBoxLayout(TSNotas);
    DBMNotas = new TDBTarvoMemo(TSNotas);
    DBMNotas->setObjectName(QStringLiteral("DBMNotas"));
    DBMNotas->Enlazar(m_enlace, QStringLiteral("notas"));
    notas->addWidget(DBMNotas, 1);
}

// ------------------------------------------------------------------ set-up

bool TFAlquilerABM::editable() const
{
    // Guards the writes made by the control handlers. Before the record is open, or in a mode
    // where the contract itself is not saved, those controls may change on screen but not in
    // qAlquiler.
    return m_inicializada && m_dm->GrabaContrato();
}

// Must run after the construction and before the window is used. The order counts: open the
// record, fill the linked controls, show the derived ones, apply the mode and rights, and finally
// refresh totals and buttons, which read both the data and the mode.
void TFAlquilerABM::Inicializar(const QString &modo, int idAlquiler)
{
    abrirRegistro(modo, idAlquiler,
                  {{{ModoEdicion::Alta, QStringLiteral("Nuevo Contrato de Alquiler")},
                    {ModoEdicion::Modificacion, QStringLiteral("Modificación del Contrato de Alquiler")}},
                   QStringLiteral("Detalle del Contrato de Alquiler ( %1 )"),
                   QStringLiteral("abrir el contrato de alquiler"),
                   QStringLiteral("No se encontró el contrato de alquiler indicado.")});

    // The long notes replace the short remarks when the agency asks for them.
    const bool largas = ParametrosEmpresa.obsLargaAlquileres;
    PCSolapas->setTabVisible(PCSolapas->indexOf(TSObservaciones), !largas);
    PCSolapas->setTabVisible(PCSolapas->indexOf(TSNotas), largas);
    // The linked controls are filled before mostrarContrato, because calcularVigencia looks at the
    // text of DBEDuracion as well as at the dataset.
    m_enlace->Cargar();
    // From here on the handlers react to changes again. mostrarContrato raises the flag once more
    // for the controls that it sets by hand.
    m_cargando = false;
    mostrarContrato();
    aplicarModo();
    aplicarPermisos();
    // Called directly and not left to the dataset signals, since the buttons depend on the mode
    // too, and they must be right even for an empty list.
    CalcularTotalesGastos();
    ActualizarBotonesGastos();
    ActualizarBotonesAjustes();
    ActualizarBotonesGarantias();
    // Gastos and Ajustes modes exist to work on one tab, so that tab is opened first; the others
    // start on the contract's details.
    if (Modo() == ModoEdicion::Gastos)
        PCSolapas->setCurrentWidget(TSGastos);
    else if (Modo() == ModoEdicion::Ajustes)
        PCSolapas->setCurrentWidget(TSAjustes);
    else
        PCSolapas->setCurrentWidget(TSDetalles);
}

void TFAlquilerABM::mostrarContrato()
{
    // The flag covers the ticks and the combo below. Without it, setting them would run their
    // handlers as if the user had acted, writing back to the contract that is being shown.
    m_cargando = true;
    // With no current row the value is taken as null, and likewise sinLimite as false and tipoMora
    // as 0 below, so that an empty dataset is not read and the controls show their defaults.
    const QVariant recaudadora = m_dm->qAlquiler.FilaActual() >= 0 ? m_dm->qAlquiler.Valor(QStringLiteral("idRecaudadora"))
                                                                   : QVariant();
    CBRecaudadora->setChecked(!recaudadora.isNull());
    DBLRecaudadora->setEnabled(!recaudadora.isNull());
    GBRecaudadora->setVisible(!recaudadora.isNull());
    const bool sinLimite = m_dm->qAlquiler.FilaActual() >= 0
                           && LeerBooleano(m_dm->qAlquiler.Valor(QStringLiteral("sinLimite")), false);
    CBSinLimite->setChecked(sinLimite);
    // Repeated from the toggle handler, which returns early while m_cargando is set and would not
    // run at all if the tick kept its state.
    LDuracion->setVisible(!sinLimite);
    DBEDuracion->setVisible(!sinLimite);
    const int tipoMora =
        m_dm->qAlquiler.FilaActual() >= 0 ? LeerEntero(m_dm->qAlquiler.Valor(QStringLiteral("tipoMora")), 0) : 0;
    // Any stored value other than 0 is shown as the fixed amount: 1 and also, say, 2 give index 1,
    // so the combo never receives an index it does not have.
    CBTipoMora->setCurrentIndex(tipoMora == 0 ? 0 : 1);
    m_cargando = false;
    // Needed even though the combo's handler does the same: when the index was already the right
    // one no signal is sent, and both editors would stay visible.
    mostrarTipoMora();
    mostrarInmueble();
    mostrarInquilino();
    calcularVigencia();
    actualizarContador();
}

void TFAlquilerABM::aplicarModo()
{
    // Sets whatever depends on the mode and on m_bloqueado, and can be called again when either
    // changes. The actions that also need a row to work on, such as modify and delete, are left to
    // the ActualizarBotones methods.
    const ModoEdicion m = Modo();
    const bool detalle = m == ModoEdicion::Consulta;
    const bool gastos = m == ModoEdicion::Gastos;
    const bool ajustes = m == ModoEdicion::Ajustes;
    // True in the three modes where the contract's own fields are closed to editing. Alta and
    // Modificacion are left as those that open the whole form.
    const bool soloUnaPagina = detalle || gastos || ajustes;
    MostrarSoloLectura(detalle);
    MostrarAccion(AImprimir, detalle);
    AAceptar->setText(gastos || ajustes ? QStringLiteral("Aplicar Cambios") : QStringLiteral("Grabar Contrato"));

    // Property panel: chosen only for a new contract.
    const bool inmuebleLibre = m == ModoEdicion::Alta && !m_bloqueado;
    // The property can be typed or searched only in a new contract. In Modificacion it stays
    // fixed, although its data may still be edited through AModificarInmueble unless the panels
    // are blocked.
    ECodigoInm->setEnabled(inmuebleLibre);
    ABuscarInmueble->setEnabled(inmuebleLibre);
    MostrarAccion(AAgregarInmueble, inmuebleLibre);
    MostrarAccion(AModificarInmueble, !soloUnaPagina && !m_bloqueado);
    DTPFecha->setEnabled(!soloUnaPagina);
    // Tenant panel.
    GBInquilino->setEnabled(!ajustes && !m_bloqueado);
    ABuscarInquilino->setEnabled(!soloUnaPagina && !m_bloqueado);
    MostrarAccion(AAgregarInquilino, !soloUnaPagina && !m_bloqueado);
    MostrarAccion(AModificarInquilino, !soloUnaPagina && !m_bloqueado);
    TSDetalles->setEnabled(!soloUnaPagina);
    // Blocking the property and the tenant also closes the duration group, whose start date and
    // length would otherwise remain editable on the details tab.
    GBDuracion->setEnabled(!m_bloqueado);
    TSOpciones->setEnabled(!soloUnaPagina);
    // Read-only instead of disabled: the text can still be scrolled, selected and copied in the
    // modes that do not edit the contract.
    DBMObs->setReadOnly(soloUnaPagina);
    DBMNotas->setReadOnly(soloUnaPagina);
    // Expenses can be added in Alta, Modificacion and Gastos. Adjustments follow the mirrored rule
    // with Ajustes, and guarantors need one of the two full editing modes.
    MostrarAccion(AAgregarGasto, !detalle && !ajustes);
    MostrarAccion(AAgregarAjuste, !detalle && !gastos);
    MostrarAccion(AAgregarGarante, !soloUnaPagina);
}

// The right asked for depends on whether the contract is new, not on the mode: Gastos and Ajustes
// on an existing contract need the right to modify. Before the record is open, and in Consulta,
// the answer is no.
bool TFAlquilerABM::puedeGrabar() const
{
    if (!m_inicializada || Modo() == ModoEdicion::Consulta)
        return false;
    return m_dm->EsNuevo() ? Derechos::PuedeAgregar(ModulosSistema.Alquileres)
                              : Derechos::PuedeModificar(ModulosSistema.Alquileres);
}

void TFAlquilerABM::aplicarPermisos()
{
    AAceptar->setEnabled(puedeGrabar());
}

void TFAlquilerABM::BloquearInmuebleEInquilino()
{
    // Set before aplicarModo, which reads it to close the search and edit actions, the tenant
    // panel and the duration. Nothing here lowers it again, so the block lasts as long as the
    // window.
    m_bloqueado = true;
    GBInmueble->setEnabled(false);
    aplicarModo();
}

// ----------------------------------------------------------------- property

void TFAlquilerABM::mostrarInmueble()
{
    // A false answer means that there are no data to show, and every label is then cleared
    // together so that none keeps the previous property's value.
    if (!mostrarDatosInmueble(LTipoInmueble, LDireccionInmueble, LPropietario)) {
        limpiarInmueble();
        return;
    }
    LCondIvaPropietario->setText(DescripcionCondicionIva(m_dm->Inmueble.Propietario.idCondIVA, m_conexion));
    LPrecio->setText(FormatearImporte(m_dm->PrecioAlquiler(), 2));
    const QString moneda = m_dm->NombreMonedaAlquiler();
    LMoneda->setText(moneda);
    // The expense totals are labelled with the currency of the rent, so this label changes with
    // the property and not with the expenses.
    LMonedaGastos->setText(moneda);
    // The column of the cap matters only when the model applies one, which is asked again for each
    // property; the dialogs for adjustments make the same test.
    DBGAjustes->Modelo()->SetVisible(QStringLiteral("topeFacturable"), m_dm->AplicaTope());
}

// The price goes back to zero and the expenses' currency to empty, not to the dotted filler,
// matching the state the window was built with.
void TFAlquilerABM::limpiarInmueble()
{
    limpiarDatosInmueble({LTipoInmueble, LDireccionInmueble, LPropietario, LCondIvaPropietario, LMoneda}, 38);
    LPrecio->setText(QStringLiteral("0,00"));
    LMonedaGastos->clear();
}

// Availability is tested only for a new contract, because the property of an existing one is
// already taken by that contract. A rejected property returns before the model or the screen is
// touched.
void TFAlquilerABM::tomarInmueble(const TInmueble &inmueble)
{
    if (rechazarInmueble(m_dm->EsNuevo() && !TDMAlquiler::InmuebleDisponible(inmueble),
                         QStringLiteral("El inmueble seleccionado no está disponible para alquilar")))
        return;
    m_dm->SetInmueble(inmueble);
    // The linked controls are reloaded after the model takes the property, so that they show the
    // contract's fields as SetInmueble leaves them.
    m_enlace->Cargar();
    mostrarInmueble();
}

// Puts the code in the editor, trimmed and in capitals, and runs the handler for leaving that
// field. A code set by another window or by the add button thus follows the path of a typed one: "
// ab12 " is looked up as "AB12".
void TFAlquilerABM::SetCodigoInmueble(const QString &codigo)
{
    ECodigoInm->setText(codigo.trimmed().toUpper());
    ECodigoInmExit();
}

int TFAlquilerABM::operacionBuscada() const
{
    return OperacionesInmueble::Alquiler;
}

// Clears the model and the labels together; doing only one would leave the screen showing a
// property that the contract no longer has.
void TFAlquilerABM::olvidarInmueble()
{
    m_dm->LimpiarInmueble();
    limpiarInmueble();
}

void TFAlquilerABM::ABuscarInmuebleExecute()
{
    // The state of the action is part of the rule: aplicarModo disables it when the property is
    // blocked, so a direct call to this method respects the block as well.
    if (m_dm->EsNuevo() && ABuscarInmueble->isEnabled())
        elegirYTomarInmueble();
}

void TFAlquilerABM::AAgregarInmuebleExecute()
{
    // The pointer frees the dialog on each way out of the method. Being a child of this window as
    // well does no harm, because a deleted child removes itself from its parent.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
    // The cast gives null both for a null window and for one that does not offer the interface, so
    // a single test covers the two and the method ends quietly.
    auto *editor = dynamic_cast<ITFInmuebleABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("A"), 0);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    SetCodigoInmueble(editor->GetCodigo());
}

void TFAlquilerABM::AModificarInmuebleExecute()
{
    if (!m_dm->HayInmueble()) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún inmueble."));
        return;
    }
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
    auto *editor = dynamic_cast<ITFInmuebleABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("C"), m_dm->Inmueble.idInmueble);
    editor->PermitirEditarOperaciones(true);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    // Read the property again (its owner, type or rent may have changed).
    const QString codigo = m_dm->Inmueble.Codigo.trimmed();
    // The code was copied first because LimpiarInmueble discards the property it came from. A new
    // contract goes through the code again, and with it through the availability test, since the
    // edit may have changed whether the property can be rented.
    if (m_dm->EsNuevo()) {
        m_dm->LimpiarInmueble();
        SetCodigoInmueble(codigo);
    } else {
        try {
            // Read into a separate object and handed over only after Cargar succeeds. If the read
            // throws, the contract keeps the property it had and the user gets the error.
            TInmueble releido(m_conexion, EmpresaDeTrabajo());
            releido.Cargar(m_dm->Inmueble.idInmueble);
            m_dm->SetInmueble(releido);
            mostrarInmueble();
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer el inmueble"), e);
        }
    }
}

// ------------------------------------------------------------------- tenant

void TFAlquilerABM::mostrarInquilino()
{
    const TPersona &p = m_dm->Inquilino;
    // Without a tenant every label gets its filler back, so that no data of a previous person
    // remain on screen.
    if (!m_dm->HayInquilino()) {
        for (QLabel *l : {LNombreInquilino, LDireccionInquilino, LTelefonosInquilino, LCuitInquilino, LCondIvaInquilino})
            l->setText(LineaDePuntos(38));
        return;
    }
    LNombreInquilino->setText(p.Nombre);
    LDireccionInquilino->setText(p.Direccion);
    LTelefonosInquilino->setText(p.TodosLosTelefonos());
    LCuitInquilino->setText(p.CUIT);
    LCondIvaInquilino->setText(DescripcionCondicionIva(p.idCondIVA, m_conexion));
}

// Reads the person from storage by key, so the contract gets current data. A person that is not
// found clears the tenant instead of keeping the old one, and the labels are refreshed in both
// cases.
void TFAlquilerABM::buscarInquilinoPorId(int idPersona)
{
    if (const std::optional<TPersona> persona = personaPorId(idPersona))
        m_dm->SetInquilino(*persona);
    else
        m_dm->LimpiarInquilino();
    mostrarInquilino();
}

void TFAlquilerABM::SetInquilino(int idPersona)
{
    buscarInquilinoPorId(idPersona);
}

void TFAlquilerABM::ABuscarInquilinoExecute()
{
    // The group box is checked as well as the mode, because aplicarModo disables it when the
    // tenant is blocked, and this method is also called from AAgregarInquilinoExecute.
    if (Modo() == ModoEdicion::Consulta || !GBInquilino->isEnabled())
        return;
    const std::optional<TPersona> persona = ElegirPersona(this, QStringLiteral("Buscar Persona"), m_conexion);
    // Cancelling the search, or a person without a positive key, leaves the current tenant as it
    // was.
    if (!persona || persona->idPersona <= 0)
        return;
    m_dm->SetInquilino(*persona);
    mostrarInquilino();
}

void TFAlquilerABM::AAgregarInquilinoExecute()
{
    // Meant to avoid the same person twice in the address book: any answer other than yes leads to
    // the search instead of to a blank form.
    if (MensajeConfirmacion(QStringLiteral("¿Se aseguró que la persona no esté ya cargada en su agenda?"))
        != ServicioMensajes::Si) {
        ABuscarInquilinoExecute();
        return;
    }
    const auto nueva = EditarPersona(this, QStringLiteral("A"), -1, QStringLiteral("Inquilino"), m_conexion);
    if (nueva && nueva->idPersona > 0)
        buscarInquilinoPorId(nueva->idPersona);
}

void TFAlquilerABM::AModificarInquilinoExecute()
{
    if (!m_dm->HayInquilino()) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún inquilino."));
        return;
    }
    // The tenant held by the model is a copy taken before the edit, so after accepting it is read
    // again by its key to pick up the changes.
    if (EditarPersona(this, QStringLiteral("M"), m_dm->Inquilino.idPersona, QStringLiteral("Inquilino"), m_conexion))
        buscarInquilinoPorId(m_dm->Inquilino.idPersona);
}

// ------------------------------------------------------- dates and late fee

void TFAlquilerABM::calcularVigencia()
{
    // The dates stay blank when there is no row, or when a contract with a limit has no duration
    // in the editor or in the field. Either of the two is enough to go on, since the typed text
    // may not have reached the dataset yet. A contract without limit needs no duration.
    if (m_dm->qAlquiler.FilaActual() < 0 || (!CBSinLimite->isChecked() && DBEDuracion->text().trimmed().isEmpty()
                                             && m_dm->qAlquiler.Valor(QStringLiteral("duracionContrato")).isNull())) {
        LFechaInicio->setText(QStringLiteral("../../.."));
        LFechaFin->setText(QStringLiteral("../../.."));
        return;
    }
    const QDate fecha = LeerFecha(m_dm->qAlquiler.Valor(QStringLiteral("fecha")));
    LFechaInicio->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
    // The end is computed by the model from the contract, not here. An end date that is not valid
    // is shown as having no limit, just like a ticked CBSinLimite.
    const QDate fin = m_dm->FechaFinContrato();
    LFechaFin->setText(CBSinLimite->isChecked() || !fin.isValid() ? QStringLiteral("Sin límite")
                                                                  : fin.toString(QStringLiteral("dd/MM/yyyy")));
}

void TFAlquilerABM::mostrarTipoMora()
{
    const bool porcentaje = CBTipoMora->currentIndex() == 0;
    DBEPorcMora->setVisible(porcentaje);
    DBEImporteMora->setVisible(!porcentaje);
}

void TFAlquilerABM::actualizarContador()
{
    LCaracteres->setText(QStringLiteral("Escribió %1 caracteres de 255 disponibles.").arg(DBMObs->toPlainText().size()));
}

// ------------------------------------------------------------------ expenses

void TFAlquilerABM::CalcularTotalesGastos()
{
    // The sums come from the model, so the labels do not depend on the grid's order or selection.
    // With 500 to pay and 200 paid, the debt shows 300; if more was paid than is owed, the
    // difference is negative.
    const Importe total = m_dm->TotalAPagar();
    const Importe pagado = m_dm->TotalPagado();
    LTotalAPagar->setText(FormatearImporte(total, 2));
    LTotalPagado->setText(FormatearImporte(pagado, 2));
    LDeuda->setText(FormatearImporte(total - pagado, 2));
}

// These actions work on the selected expense, so they need a mode that edits expenses and at least
// one row. Whether that particular expense may be changed is left to gastoEditable, when the
// action runs.
void TFAlquilerABM::ActualizarBotonesGastos()
{
    const ModoEdicion m = Modo();
    const bool hay = m_dm->qGastos.Abierto() && !m_dm->qGastos.Vacio();
    const bool botones = m != ModoEdicion::Consulta && m != ModoEdicion::Ajustes;
    for (QAction *a : {AModificarGasto, AeliminarGasto, AAsentarGastoPago, AImprimirGasto})
        MostrarAccion(a, botones && hay);
}

void TFAlquilerABM::ActualizarBotonesAjustes()
{
    const ModoEdicion m = Modo();
    const bool hay = m_dm->qAjustes.Abierto() && !m_dm->qAjustes.Vacio();
    const bool botones = m != ModoEdicion::Consulta && m != ModoEdicion::Gastos;
    MostrarAccion(AModificarAjuste, botones && hay);
    MostrarAccion(AEliminarAjuste, botones && hay);
}

// The notice for an empty list depends only on the rows, while the delete button also needs one of
// the two full editing modes.
void TFAlquilerABM::ActualizarBotonesGarantias()
{
    const ModoEdicion m = Modo();
    const bool hay = m_dm->qGarantias.Abierto() && !m_dm->qGarantias.Vacio();
    LSinGarantias->setVisible(!hay);
    const bool botones = m != ModoEdicion::Consulta && m != ModoEdicion::Gastos && m != ModoEdicion::Ajustes;
    MostrarAccion(AEliminarGarante, botones && hay);
}

// Shared check of the actions that modify, delete or pay an expense. An empty list gives false
// without a word; a blocked expense gives false after the model's reason is shown, so callers just
// return.
bool TFAlquilerABM::gastoEditable()
{
    if (m_dm->qGastos.Vacio())
        return false;
    const QString motivo = m_dm->MotivoGastoBloqueado();
    if (!motivo.isEmpty()) {
        MensajeInformacion(motivo);
        return false;
    }
    return true;
}

void TFAlquilerABM::AAgregarGastoExecute()
{
    TFGastoContratoABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.Inicializar(TFGastoContratoABM::Modo::Alta, nullptr);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The expense goes to the model's list; the contract's save stores it. This is why paying it
    // or invoicing it first asks whether it is already stored.
    m_dm->AgregarGasto(dialogo.Datos());
    CalcularTotalesGastos();
    ActualizarBotonesGastos();
}

void TFAlquilerABM::AModificarGastoExecute()
{
    if (!gastoEditable())
        return;
    TFGastoContratoABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.Inicializar(TFGastoContratoABM::Modo::Modificacion, &m_dm->qGastos);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The model may still refuse the change. The message is then shown as a warning, and the
    // totals are recomputed in either case, so they match whatever the list now holds.
    try {
        m_dm->ModificarGasto(dialogo.Datos());
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
    }
    CalcularTotalesGastos();
}

void TFAlquilerABM::AeliminarGastoExecute()
{
    if (!gastoEditable())
        return;
    // An expense with an electronic invoice takes an extra confirmation before the usual one,
    // since deleting the expense leaves the invoice in force. Refusing either question leaves the
    // expense untouched.
    if (!m_dm->qGastos.Valor(QStringLiteral("idFacturacion")).isNull()) {
        if (MensajeConfirmacion(QStringLiteral("¿ El gasto fue facturado electrónicamente vía AFIP, desea continuar ?"))
            != ServicioMensajes::Si)
            return;
        MensajeInformacion(QStringLiteral("Recuerde que las facturas AFIP no se eliminan, para anularlas debe generar "
                                          "una Nota de Crédito por el mismo valor"));
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el Gasto seleccionado ?")) != ServicioMensajes::Si)
        return;
    try {
        m_dm->BorrarGasto();
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
    }
    CalcularTotalesGastos();
    ActualizarBotonesGastos();
}

void TFAlquilerABM::AAsentarGastoPagoExecute()
{
    if (!gastoEditable())
        return;
    TFGastoContratoABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.Inicializar(TFGastoContratoABM::Modo::Pago, &m_dm->qGastos);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // Taken once from the dialog and used for everything that follows, so the payment written, its
    // key and the receipt offered all carry the same date and amount.
    const TDMAlquiler::DatosGasto d = dialogo.Datos();
    const bool generarRecibo = dialogo.GenerarRecibo();
    // Filled only when RegistrarPagoGasto returns a number. It stays empty for a payment that
    // waits for the contract's save, or when no receipt number is given.
    QString numero;
    // Of an expense not stored yet nothing is written now: the contract's
    // save stores its payment, and takes its number. Of a stored one, the
    // same payment of the same expense (the current one, named by its key)
    // is one save while its outcome is unknown.
    const bool espera = m_dm->PagoGastoEsperaAlContrato();
    // Two ways to record a payment. Here it is only noted in the model, and a refusal ends the
    // method; the other branch writes it at once, and a false result there also ends it, so the
    // totals and the receipt follow only a payment that went through.
    if (espera) {
        try {
            m_dm->AnotarPagoGasto(d.fechaPago, d.montoPagado, d.cobrarEnNroPago, generarRecibo);
        } catch (const std::exception &e) {
            MostrarAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
            return;
        }
    } else if (!GrabarConClave(m_grabacionPagoGasto,
                               {.queNoSeHizo = QStringLiteral("el pago del gasto no se registró"),
                                .yaRegistrado = QStringLiteral("El pago del gasto ya había quedado registrado")},
                               [&](const QVariant &, const QDate &fecha, const Importe &monto, const auto &nroPago,
                                   bool recibo, GrabacionUnica &g) {
                                   // Uses the values passed in rather than those captured, so that
                                   // what is written is the same content the key was made for. The
                                   // expense's key is part of that content but is not used here,
                                   // as the model works on its current row.
                                   numero = m_dm->RegistrarPagoGasto(fecha, monto, nroPago, recibo, g);
                               },
                               m_dm->qGastos.Valor(QStringLiteral("idGasto")), d.fechaPago, d.montoPagado,
                               d.cobrarEnNroPago, generarRecibo))
        return;
    CalcularTotalesGastos();
    // Of a payment found done only its receipt is offered: the one it took
    // then.
    if (generarRecibo && (espera || !m_grabacionPagoGasto.YaHecha()) && !m_dm->GastoEsperaRecibo() && numero.isEmpty()
        && LeerTexto(m_dm->qGastos.Valor(QStringLiteral("numRecibo"))).trimmed().isEmpty())
        MensajeInformacion(QStringLiteral("La numeración de recibos no está configurada: el pago se registró sin número "
                                          "de recibo."));
    // A waiting payment never gets here with a number: its receipt is offered by AAceptarExecute,
    // after the save has stored the payment and numbered it. Offering it now would print a receipt
    // for something not yet saved.
    if (!numero.isEmpty())
        ofrecerRecibo({LeerEntero(m_dm->qGastos.Valor(QStringLiteral("idGasto")), 0), numero,
                       LeerTexto(m_dm->qGastos.Valor(QStringLiteral("descripcion"))).trimmed(), d.montoPagado,
                       d.fechaPago});
}

// Common to a payment just made and to the reprint of an old one. The recipient is the contract's
// tenant, and date and amount are left open to editing in the print window; this method does not
// write such edits back to the expense.
void TFAlquilerABM::imprimirRecibo(const QString &descripcion, const Importe &monto, const QDate &fecha,
                                   const QString &numero)
{
    TFImpresionGenerica impresion(this);
    impresion.SetDestinatario(m_dm->Inquilino.Nombre, m_dm->Inquilino.Direccion, QString());
    impresion.SetDatos(descripcion, monto, fecha);
    impresion.HabilitarFecha(true);
    impresion.HabilitarMonto(true);
    impresion.SetNroRecibo(numero);
    if (ExisteEnteFiscal(EmpresaDeTrabajo(), m_conexion))
        impresion.MostrarRecaudadoras();
    Modal::Ejecutar(impresion);
}

// Called right after a payment of a stored expense, and by AAceptarExecute for each receipt
// numbered by the save. Declining only skips the printing: the payment and its number are already
// recorded.
void TFAlquilerABM::ofrecerRecibo(const ReciboDeGasto &recibo)
{
    if (MensajeConfirmacion(QStringLiteral("Se registró el pago del gasto \"%1\" con el recibo Nº %2.\n¿ Desea imprimir "
                                           "el recibo ?")
                                .arg(recibo.descripcion, recibo.numRecibo))
        == ServicioMensajes::Si)
        imprimirRecibo(recibo.descripcion, recibo.montoPagado, recibo.fechaPago, recibo.numRecibo);
}

void TFAlquilerABM::AImprimirGastoExecute()
{
    if (m_dm->qGastos.Vacio())
        return;
    const Importe pagado = LeerImporte(m_dm->qGastos.Valor(QStringLiteral("montoPagado")));
    // A paid amount of zero, which also covers an expense with nothing paid yet, has no receipt to
    // print. Otherwise the stored date, amount and number are used, and the number may be blank.
    if (pagado.EsCero()) {
        MensajeInformacion(QStringLiteral("El gasto no está pago, no se puede imprimir."));
        return;
    }
    imprimirRecibo(LeerTexto(m_dm->qGastos.Valor(QStringLiteral("descripcion"))).trimmed(), pagado,
                   LeerFecha(m_dm->qGastos.Valor(QStringLiteral("fechaPago"))),
                   LeerTexto(m_dm->qGastos.Valor(QStringLiteral("numRecibo"))).trimmed());
}

void TFAlquilerABM::PMGastosPopup()
{
    // Invoicing works on expenses of a stored contract, so both menu entries need Gastos mode and
    // a row. At most one of them ends up enabled: an expense without an invoice can be invoiced,
    // one that has it can be viewed.
    const bool x = Modo() == ModoEdicion::Gastos && !m_dm->qGastos.Vacio();
    // The order of the operands matters: with x false the field is not read, so an empty list is
    // never asked for a value.
    const bool facturado = x && !m_dm->qGastos.Valor(QStringLiteral("idFacturacion")).isNull();
    AFacturar->setEnabled(x && !facturado);
    AVerFactura->setEnabled(facturado);
}

void TFAlquilerABM::AFacturarExecute()
{
    // The action keeps the state of the last time the menu opened, and the selected row may have
    // changed since, so it is computed again before it is trusted.
    PMGastosPopup();
    if (!AFacturar->isEnabled())
        return;
    // The invoice's number is noted on the stored expense afterwards, so an expense that exists
    // only in this window has to be saved first.
    if (!m_dm->GastoGuardado()) {
        MensajeInformacion(QStringLiteral("Primero aplique los cambios para grabar el gasto y luego facturelo."));
        return;
    }
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFFacturaABM, this));
    auto *factura = dynamic_cast<ITFFacturaABM *>(ventana.get());
    if (!factura)
        return;
    TItemFactura item;
    item.codigo = QStringLiteral("000");
    item.descripcion = LeerTexto(m_dm->qGastos.Valor(QStringLiteral("descripcion"))).trimmed();
    item.cantidad = 1;
    const Importe monto = LeerImporte(m_dm->qGastos.Valor(QStringLiteral("monto")));
    // One unit at the expense's amount: unit price, net, price with tax and total are all the same
    // figure, with no tax worked out separately. An expense of 1000 gives an item with 1000 in the
    // four fields.
    item.PcioUnit = item.netoUnit = item.PcioConIVA = item.Importe = monto;
    // The factura must be initialised before it is asked whether it can issue; only then are the
    // client and the item loaded, so a refusal ends the method with nothing prepared.
    factura->Inicializar(QStringLiteral("A"), 0);
    if (!factura->PuedeEmitir())
        return;
    factura->SetCliente(m_dm->Inquilino);
    factura->AgregarItem(item);
    Modal::Ejecutar(*ventana);
    // The key decides whether there is an invoice, not the way the dialog was closed. Zero or less
    // means that none was saved, and the expense is left alone.
    const int idFactura = factura->GetIdFactura();
    if (idFactura <= 0)
        return;
    // The invoice already exists by now, so a failure to note it on the expense is reported but
    // does not stop the method: the invoice is still shown below.
    try {
        m_dm->MarcarGastoFacturado(idFactura);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
    // A second window is created to show the saved invoice, leaving the one used to issue it in
    // its final state until the method ends.
    std::unique_ptr<QDialog> detalle(CrearDialogoRegistrado(Ventanas::TFFacturaABM, this));
    if (auto *ver = dynamic_cast<ITFFacturaABM *>(detalle.get())) {
        ver->Inicializar(QStringLiteral("D"), idFactura);
        Modal::Ejecutar(*detalle);
    }
}

void TFAlquilerABM::AVerFacturaExecute()
{
    // A null field reads as 0, so an expense without an invoice opens nothing.
    const int idFactura = LeerEntero(m_dm->qGastos.Valor(QStringLiteral("idFacturacion")), 0);
    if (idFactura <= 0)
        return;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFFacturaABM, this));
    if (auto *ver = dynamic_cast<ITFFacturaABM *>(ventana.get())) {
        ver->Inicializar(QStringLiteral("D"), idFactura);
        Modal::Ejecutar(*ventana);
    }
}

// ---------------------------------------------------------------- rent steps

void TFAlquilerABM::AAgregarAjusteExecute()
{
    // Both missing data are gathered and reported at once, so the user does not meet them one
    // after another. The duration is passed to the dialog, and the price comes from the property,
    // hence the two requirements.
    QStringList lineas;
    if (!m_dm->HayInmueble())
        lineas << QStringLiteral("- Falta seleccionar el Inmueble.");
    if (m_dm->qAlquiler.Valor(QStringLiteral("duracionContrato")).isNull())
        lineas << QStringLiteral("- Antes de indicar los ajustes del contrato, por favor indique la duración del mismo "
                                 "desde la solapa \"Detalles del contrato\".");
    if (!lineas.isEmpty()) {
        MostrarReporte(lineas);
        return;
    }
    TFAjusteABM dialogo(this);
    dialogo.Inicializar(QStringLiteral("A"), 0, 0, LeerEntero(m_dm->qAlquiler.Valor(QStringLiteral("duracionContrato")), 0),
                        {}, {}, m_dm->PrecioAlquiler());
    if (CBSinLimite->isChecked())
        dialogo.SinLimite();
    const bool tope = m_dm->AplicaTope();
    if (tope)
        dialogo.MostrarTope();
    // The ranges of payments already covered by other adjustments are given to the dialog, which
    // needs them before it is run.
    dialogo.SetOtrosAjustes(m_dm->RangosDeAjustes());
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // When no cap applies, the dialog's field for it is not shown and is not read either: an empty
    // amount is passed instead.
    m_dm->AgregarAjuste(dialogo.MSBMesDesde->value(), dialogo.MSBMesHasta->value(), dialogo.MFEMonto->GetImporte(),
                        tope ? dialogo.MFETopeActual->GetImporte() : Importe());
    ActualizarBotonesAjustes();
}

void TFAlquilerABM::AModificarAjusteExecute()
{
    if (m_dm->qAjustes.Vacio())
        return;
    if (m_dm->qAlquiler.Valor(QStringLiteral("duracionContrato")).isNull()) {
        MensajeInformacion(QStringLiteral("Antes de indicar los ajustes del contrato, por favor indique la duración del "
                                          "mismo desde la solapa \"Detalles del contrato\"."));
        return;
    }
    Dataset &q = m_dm->qAjustes;
    TFAjusteABM dialogo(this);
    dialogo.Inicializar(QStringLiteral("M"), LeerEntero(q.Valor(QStringLiteral("NroMesDesde")), 0),
                        LeerEntero(q.Valor(QStringLiteral("NroMesHasta")), 0),
                        LeerEntero(m_dm->qAlquiler.Valor(QStringLiteral("duracionContrato")), 0),
                        LeerImporte(q.Valor(QStringLiteral("monto"))), LeerImporte(q.Valor(QStringLiteral("topeFacturable"))),
                        m_dm->PrecioAlquiler());
    if (CBSinLimite->isChecked())
        dialogo.SinLimite();
    const bool tope = m_dm->AplicaTope();
    if (tope)
        dialogo.MostrarTope();
    // The current row is named here, unlike when adding, because the range being edited must not
    // count as a conflict with itself. Changing an adjustment from 1-6 to 1-8 would otherwise
    // clash with its own 1-6.
    dialogo.SetOtrosAjustes(m_dm->RangosDeAjustes(q.FilaActual()));
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    m_dm->ModificarAjuste(dialogo.MSBMesDesde->value(), dialogo.MSBMesHasta->value(), dialogo.MFEMonto->GetImporte(),
                          tope ? dialogo.MFETopeActual->GetImporte() : Importe());
}

void TFAlquilerABM::AEliminarAjusteExecute()
{
    if (m_dm->qAjustes.Vacio())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el ajuste seleccionado ?")) != ServicioMensajes::Si)
        return;
    // Removed from the dataset directly, with no question to the model, unlike an expense, which
    // may be blocked by its payment or invoice.
    m_dm->qAjustes.Borrar();
    ActualizarBotonesAjustes();
}

// ---------------------------------------------------------------- guarantors

void TFAlquilerABM::AAgregarGaranteExecute()
{
    TFGaranteABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.Inicializar(QStringLiteral("A"), 0, 0);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The model refuses a person who is already a guarantor of this contract. The dialog is closed
    // by then, so the user is told by name and the list stays as it was.
    if (!m_dm->AgregarGarante(dialogo.Garante, dialogo.MMObs->toPlainText().trimmed())) {
        MensajeInformacion(QStringLiteral("%1 ya es garante de este contrato.").arg(dialogo.Garante.Nombre));
        return;
    }
    ActualizarBotonesGarantias();
}

void TFAlquilerABM::AEliminarGaranteExecute()
{
    if (m_dm->qGarantias.Vacio())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el garante seleccionado ?")) != ServicioMensajes::Si)
        return;
    m_dm->qGarantias.Borrar();
    ActualizarBotonesGarantias();
}

// Opens the guarantor's personal data from the key of the selected row. It is not limited by mode,
// so it also works while the contract is only being consulted.
void TFAlquilerABM::DBSGGarantiasDblClick()
{
    if (m_dm->qGarantias.Vacio())
        return;
    EditarPersona(this, QStringLiteral("D"), LeerEntero(m_dm->qGarantias.Valor(QStringLiteral("idGarante")), 0),
                  QStringLiteral("Garante"), m_conexion, false);
}

// --------------------------------------------------------------------- save

void TFAlquilerABM::AAceptarExecute()
{
    // The steps depend on each other: right, pending edits, validation, save, notices, receipts
    // and closing. Any of the first four that fails returns and leaves the window open with what
    // the user entered.
    TFDialogoBaseMDI::AAceptarExecute();
    // Checked again although aplicarPermisos disables the button, so that a call by another route
    // obeys the same rule.
    if (!puedeGrabar())
        return;
    // Has to come before the validation: a control that still has the focus may hold text that has
    // not reached the dataset, and the contract would be checked and saved without it.
    if (!m_enlace->ConfirmarTodo())
        return;
    const QStringList lineas = m_dm->ValidarContrato();
    if (!lineas.isEmpty()) {
        MostrarReporte(lineas);
        return;
    }
    const bool alta = Modo() == ModoEdicion::Alta;
    // The key is tied to the contract's content, so repeating the same save after an unknown
    // outcome is recognised and not stored twice. The new or modified wording only affects the
    // messages; the saving itself is the same call.
    if (!GrabarConClave(m_grabacion, m_dm->ContenidoParaLaClave(), [this](GrabacionUnica &g) { m_dm->Grabar(g); },
                        {.queNoSeHizo = alta ? QStringLiteral("el contrato no se registró")
                                             : QStringLiteral("los cambios del contrato no se registraron"),
                         .yaRegistrado = alta ? QStringLiteral("El contrato ya había quedado registrado")
                                              : QStringLiteral("Los cambios del contrato ya habían quedado "
                                                               "registrados")}))
        return;
    // The property lists open show the property's new state.
    if (m_dm->HayInmueble())
        AvisosDeCambios::InmueblesCambiados({m_dm->Inmueble.idInmueble});
    // The receipts numbered by the save, now that their payments are stored.
    for (const ReciboDeGasto &r : m_dm->RecibosNumerados())
        ofrecerRecibo(r);
    // Last on purpose: the receipts above open their dialogs over this window, so it closes when
    // they are finished.
    accept();
}

void TFAlquilerABM::reject()
{
    // Only Gastos mode asks before discarding, and only if the expenses changed; in the other
    // modes cancelling closes at once. Declining to discard keeps the window open.
    if (Modo() == ModoEdicion::Gastos && m_dm->HayCambiosEnGastos()
        && !ConfirmarDescarte())
        return;
    TFDialogoBaseMDI::reject();
}

void TFAlquilerABM::AImprimirExecute()
{
    // Takes the adjustments and expenses from the datasets but the dates, price and totals from
    // the labels, so the printed figures are formatted exactly as on screen. The labels must
    // therefore be up to date when this runs.
    TFImpresionContratoAlquiler imp(m_dm->qAjustes, m_dm->qGastos);
    const bool sinLimite = CBSinLimite->isChecked();
    const int duracion = LeerEntero(m_dm->qAlquiler.Valor(QStringLiteral("duracionContrato")), 0);
    // Without a limit, both the end date and the duration print as "Sin límite"; otherwise a
    // duration of 24 prints as "24 meses". The property's data are read only when there is one.
    imp.SetDatos(LFechaInicio->text(), sinLimite ? QStringLiteral("Sin límite") : LFechaFin->text(),
                 sinLimite ? QStringLiteral("Sin límite") : QString::number(duracion) + QStringLiteral(" meses"),
                 m_dm->HayInmueble() ? m_dm->Inmueble.GetDireccionCompleta() : QString(),
                 m_dm->HayInmueble() ? m_dm->Inmueble.Propietario.Nombre : QString(), m_dm->Inquilino.Nombre,
                 LPrecio->text() + QLatin1Char(' ') + LMoneda->text(), LTotalAPagar->text(), LTotalPagado->text(),
                 LDeuda->text());
    // A section without rows is left out of the print instead of appearing as an empty table.
    imp.MostrarAjustes(m_dm->qAjustes.CantidadFilas() > 0);
    imp.MostrarGastos(m_dm->qGastos.CantidadFilas() > 0);
    imp.Previsualizar(QString(), this);
}

void TFAlquilerABM::SetReserva(int idReserva)
{
    m_dm->SetReserva(idReserva);
}

void TFAlquilerABM::CargarGastosDeReserva(Dataset &datos)
{
    // The model copies in the reservation's expenses; totals and buttons are then refreshed here
    // so the tab reflects them even if it was empty before. Call it once the contract is open, as
    // the buttons also depend on the mode.
    m_dm->CargarGastosDeReserva(datos);
    CalcularTotalesGastos();
    ActualizarBotonesGastos();
}
