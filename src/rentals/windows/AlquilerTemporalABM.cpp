/*
 * Builds and runs the edit window for one temporary rental: its property, client, stay, guests,
 * services, payments and totals. The data lives in m_dm; simple fields reach it through m_enlace,
 * while dates, property and client go through its setters, and the payment and service lines are
 * changed by its own methods. Dataset signals bring back changes by recomputing the totals and the
 * buttons. m_cargando tells a value shown by code from one entered by the user. Inicializar has to
 * open the record before a state change or a save can do anything. Accepting confirms pending
 * input, validates, saves under a key and closes the window.
 */
#include "rentals/windows/AlquilerTemporalABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/EdicionHora.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/windows/FormBaseBuscar.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/OperacionesInmueble.h"
#include "rentals/windows/DisponibilidadAlquileresTemporales.h"
#include "rentals/windows/PagoAlquilerTmpABM.h"
#include "rentals/engine/Temporarios.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/kit/MensajesShell.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Starts with the text 10:00. construirCabecera later links each of these boxes to a field of the
// rental, and the availability check reads their text directly from the widget.
QLineEdit *edicionHora(QWidget *padre, const char *nombre)
{
    auto *e = new TEdicionHora(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setText(QStringLiteral("10:00"));
    e->setMaximumWidth(70);
    return e;
}

QLineEdit *edicionCantidad(QWidget *padre, const char *nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    // The validator is a child of the edit box, so Qt deletes them together. It accepts 0 to 999
    // and refuses a minus sign, but an empty box counts as unfinished input rather than as
    // invalid.
    e->setValidator(new QIntValidator(0, 999, e));
    e->setMaximumWidth(70);
    return e;
}

// The dotted line of length 27 is what an empty value looks like. limpiarInmueble and
// mostrarCliente put back the same length, so a cleared label looks like a new one.
TTarvoLabelButton *etiquetaEnlace(QWidget *padre, const char *nombre)
{
    auto *l = new TTarvoLabelButton(LineaDePuntos(27), padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

// A plain label for figures that cannot be clicked. The default text is the same dotted line as
// the clickable labels use; totals pass "0,00" and counters "0" instead.
QLabel *etiquetaDatoEstadia(QWidget *padre, const char *nombre, const QString &texto = LineaDePuntos(27))
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}
}

TFAlquilerTemporalABM::TFAlquilerTemporalABM(QWidget *parent)
    : TFEditorAlquilerBase(parent, QStringLiteral("FAlquilerTemporalABM"), QStringLiteral("Nuevo Alquiler Temporal"),
                           QSize(980, 700))
{
    // The data module has to exist first: the link below takes a pointer to its dataset, and both
    // build methods use these two objects to connect grids and fields.
    m_dm = new TDMAlquilerTemporal(ContextoDeTrabajo::Actual(), nullptr, this);
    m_enlace = new EnlaceCampos(&m_dm->qAlquiler, this);

    // The order of these two calls matters. The header creates the vertical layout of the client
    // area, and the pages fetch that layout and append to it.
    construirCabecera();
    construirPaginas();

    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBRecibo"));
    AImprimirRecibo = NuevaAccion(this, QStringLiteral("Imprimir Recibo"), "AImprimirRecibo");
    barra->addAction(AImprimirRecibo);
    // Position 1 puts the receipt bar second in the button layout, after the item at index 0.
    LayoutBotonera()->insertWidget(1, barra);
    connect(AImprimirRecibo, &QAction::triggered, this, &TFAlquilerTemporalABM::AImprimirReciboExecute);

    // A changed field of the rental recomputes the totals, but not while a record is being loaded.
    // Inicializar computes them itself once everything is in place.
    connect(&m_dm->qAlquiler, &Dataset::ValorCambiado, this, [this] {
        if (!m_cargando)
            calcularTotales();
    });
    // Both line datasets feed the totals, so changed data or a changed value recomputes them.
    // Moving to another row only affects what can be modified or deleted, so that signal refreshes
    // just the buttons.
    for (Dataset *q : {&m_dm->qAlquilerDet, &m_dm->qAlquilerExtras}) {
        connect(q, &Dataset::DatosCambiados, this, [this] {
            calcularTotales();
            actualizarBotones();
        });
        connect(q, &Dataset::ValorCambiado, this, [this] { calcularTotales(); });
        connect(q, &Dataset::FilaActualCambiada, this, [this] { actualizarBotones(); });
    }
}

TFAlquilerTemporalABM::~TFAlquilerTemporalABM() = default;

// ------------------------------------------------------------------- design

void TFAlquilerTemporalABM::construirCabecera()
{
    // Passing the client area to the constructor installs this layout on it. construirPaginas
    // later retrieves it with layout() to add the tabs and the totals below the header.
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(6, 6, 6, 6);
    auto *arriba = new QHBoxLayout;
    raiz->addLayout(arriba);

    // Property
    GBInmueble = new QGroupBox(QStringLiteral("Inmueble"), AreaCliente());
    GBInmueble->setObjectName(QStringLiteral("GBInmueble"));
    auto *inm = new QGridLayout(GBInmueble);
    inm->addWidget(new QLabel(QStringLiteral("Código:"), GBInmueble), 0, 0);
    crearCodigoInmueble(GBInmueble, 6, 90);
    ABuscarInmueble = NuevaAccion(this, QStringLiteral("(F4)"), "ABuscarInmueble");
    ABuscarInmueble->setShortcut(QKeySequence(Qt::Key_F4));
    // Adding the action to the window as well as to its button lets F4 work wherever the focus is
    // inside the window.
    addAction(ABuscarInmueble);
    connect(ABuscarInmueble, &QAction::triggered, this, &TFAlquilerTemporalABM::ABuscarInmuebleExecute);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(ECodigoInm);
    BBuscarInmueble = BotonDeAccion(GBInmueble, ABuscarInmueble);
    codigo->addWidget(BBuscarInmueble);
    AChequearDisponibilidad = NuevaAccion(this, QStringLiteral("Chequear disponibilidad"), "AChequearDisponibilidad");
    connect(AChequearDisponibilidad, &QAction::triggered, this,
            &TFAlquilerTemporalABM::AChequearDisponibilidadExecute);
    BDisponibilidad = BotonDeAccion(GBInmueble, AChequearDisponibilidad);
    codigo->addWidget(BDisponibilidad);
    codigo->addStretch(1);
    inm->addLayout(codigo, 0, 1);
    inm->addWidget(new QLabel(QStringLiteral("Tipo:"), GBInmueble), 1, 0);
    LTipoInmueble = etiquetaEnlace(GBInmueble, "LTipoInmueble");
    inm->addWidget(LTipoInmueble, 1, 1);
    inm->addWidget(new QLabel(QStringLiteral("Dirección:"), GBInmueble), 2, 0);
    LDireccion = etiquetaEnlace(GBInmueble, "LDireccion");
    inm->addWidget(LDireccion, 2, 1);
    inm->addWidget(new QLabel(QStringLiteral("Propietario:"), GBInmueble), 3, 0);
    LPropietario = etiquetaDatoEstadia(GBInmueble, "LPropietario");
    inm->addWidget(LPropietario, 3, 1);
    inm->setColumnStretch(1, 1);
    // Clicking the type or the address opens the property editor. The owner is a plain label and
    // has no such link.
    for (TTarvoLabelButton *l : {LTipoInmueble, LDireccion})
        connect(l, &TTarvoLabelButton::Click, this, &TFAlquilerTemporalABM::AModificarInmuebleExecute);
    arriba->addWidget(GBInmueble, 1);

    // Client
    GBCliente = new QGroupBox(QStringLiteral("Cliente principal"), AreaCliente());
    GBCliente->setObjectName(QStringLiteral("GBCliente"));
    auto *cli = new QGridLayout(GBCliente);
    ABuscarInquilino = NuevaAccion(this, QStringLiteral("Seleccionar"), "ABuscarInquilino");
    ABuscarInquilino->setShortcut(QKeySequence(Qt::Key_F5));
    // As with F4, the window itself owns the action so that F5 does not depend on the focus being
    // in the client box.
    addAction(ABuscarInquilino);
    connect(ABuscarInquilino, &QAction::triggered, this, &TFAlquilerTemporalABM::ABuscarInquilinoExecute);
    BBuscarCliente = BotonDeAccion(GBCliente, ABuscarInquilino);
    cli->addWidget(BBuscarCliente, 0, 0);
    LNombreCliente = etiquetaEnlace(GBCliente, "LNombreCliente");
    cli->addWidget(LNombreCliente, 0, 1);
    cli->addWidget(new QLabel(QStringLiteral("Dirección:"), GBCliente), 1, 0);
    LDireccionCliente = etiquetaEnlace(GBCliente, "LDireccionCliente");
    cli->addWidget(LDireccionCliente, 1, 1);
    cli->addWidget(new QLabel(QStringLiteral("Teléfonos:"), GBCliente), 2, 0);
    LTelefonosCliente = etiquetaEnlace(GBCliente, "LTelefonosCliente");
    cli->addWidget(LTelefonosCliente, 2, 1);
    cli->addWidget(new QLabel(QStringLiteral("Localidad:"), GBCliente), 3, 0);
    LLocalidadCliente = etiquetaEnlace(GBCliente, "LLocalidadCliente");
    cli->addWidget(LLocalidadCliente, 3, 1);
    cli->addWidget(new QLabel(QStringLiteral("Provincia:"), GBCliente), 4, 0);
    LProvinciaCliente = etiquetaEnlace(GBCliente, "LProvinciaCliente");
    cli->addWidget(LProvinciaCliente, 4, 1);
    cli->setColumnStretch(1, 1);
    // All five client labels lead to the same editor, so the user can click whichever value needs
    // correcting.
    for (TTarvoLabelButton *l :
         {LNombreCliente, LDireccionCliente, LTelefonosCliente, LLocalidadCliente, LProvinciaCliente})
        connect(l, &TTarvoLabelButton::Click, this, &TFAlquilerTemporalABM::AModificarClienteExecute);
    arriba->addWidget(GBCliente, 1);

    // Stay
    GBEstadia = new QGroupBox(QStringLiteral("Estadía"), AreaCliente());
    GBEstadia->setObjectName(QStringLiteral("GBEstadia"));
    auto *est = new QGridLayout(GBEstadia);
    est->addWidget(new QLabel(QStringLiteral("Fecha de reserva:"), GBEstadia), 0, 0);
    DTPFechaReserva = SelectorFecha(GBEstadia, QStringLiteral("DTPFechaReserva"));
    est->addWidget(DTPFechaReserva, 0, 1);
    est->addWidget(new QLabel(QStringLiteral("Fecha de ingreso:"), GBEstadia), 1, 0);
    DTPFechaIngreso = SelectorFecha(GBEstadia, QStringLiteral("DTPFechaIngreso"));
    est->addWidget(DTPFechaIngreso, 1, 1);
    est->addWidget(new QLabel(QStringLiteral("Hora:"), GBEstadia), 1, 2);
    EHoraIngreso = edicionHora(GBEstadia, "EHoraIngreso");
    est->addWidget(EHoraIngreso, 1, 3);
    est->addWidget(new QLabel(QStringLiteral("Fecha de egreso:"), GBEstadia), 2, 0);
    DTPFechaEgreso = SelectorFecha(GBEstadia, QStringLiteral("DTPFechaEgreso"));
    est->addWidget(DTPFechaEgreso, 2, 1);
    est->addWidget(new QLabel(QStringLiteral("Hora:"), GBEstadia), 2, 2);
    EHoraEgreso = edicionHora(GBEstadia, "EHoraEgreso");
    est->addWidget(EHoraEgreso, 2, 3);

    est->addWidget(new QLabel(QStringLiteral("Precio por noche:"), GBEstadia), 0, 4);
    FEMontoDia = new TTarvoFloatEdit(GBEstadia);
    FEMontoDia->setObjectName(QStringLiteral("FEMontoDia"));
    FEMontoDia->SetDigits(2);
    FEMontoDia->SetMin(0);
    FEMontoDia->SetMax(999999999);
    FEMontoDia->SetErrorMessage(QStringLiteral("Por favor ingrese un precio válido."));
    est->addWidget(FEMontoDia, 0, 5);
    LMoneda = etiquetaDatoEstadia(GBEstadia, "LMoneda");
    est->addWidget(LMoneda, 0, 6);
    est->addWidget(new QLabel(QStringLiteral("% Comisión:"), GBEstadia), 1, 4);
    FEMontoComision = new TTarvoFloatEdit(GBEstadia);
    FEMontoComision->setObjectName(QStringLiteral("FEMontoComision"));
    FEMontoComision->SetDigits(2);
    FEMontoComision->SetMin(0);
    FEMontoComision->SetMax(999999999);
    FEMontoComision->SetErrorMessage(QStringLiteral("Por favor ingrese una comisión válida."));
    est->addWidget(FEMontoComision, 1, 5);
    est->addWidget(new QLabel(QStringLiteral("Comisión por noche:"), GBEstadia), 2, 4);
    LComisionDia = etiquetaDatoEstadia(GBEstadia, "LComisionDia", QStringLiteral("0,00"));
    est->addWidget(LComisionDia, 2, 5);
    LMonedaComision = etiquetaDatoEstadia(GBEstadia, "LMonedaComision", QStringLiteral(".................."));
    est->addWidget(LMonedaComision, 2, 6);
    est->addWidget(new QLabel(QStringLiteral("Noches:"), GBEstadia), 0, 7);
    LNoches = etiquetaDatoEstadia(GBEstadia, "LNoches", QStringLiteral("0"));
    est->addWidget(LNoches, 0, 8);
    est->addWidget(new QLabel(QStringLiteral("Subtotal:"), GBEstadia), 1, 7);
    LSubtotal = etiquetaDatoEstadia(GBEstadia, "LSubtotal", QStringLiteral("0,00"));
    est->addWidget(LSubtotal, 1, 8);
    // Column 9 holds no widget of its own and takes the spare width, which keeps the fields packed
    // to the left.
    est->setColumnStretch(9, 1);

    // State change
    PNuevoEstado = new QFrame(GBEstadia);
    PNuevoEstado->setObjectName(QStringLiteral("PNuevoEstado"));
    // A child widget does not paint its palette's window colour unless this is set. Without it the
    // colours chosen in prepararCambio would not appear behind the text.
    PNuevoEstado->setAutoFillBackground(true);
    auto *ne = new QHBoxLayout(PNuevoEstado);
    LTituloEstado = etiquetaDatoEstadia(PNuevoEstado, "LTituloEstado", QString());
    QFont negrita = LTituloEstado->font();
    negrita.setBold(true);
    LTituloEstado->setFont(negrita);
    ne->addWidget(LTituloEstado);
    LTextoEstado = etiquetaDatoEstadia(PNuevoEstado, "LTextoEstado", QString());
    ne->addWidget(LTextoEstado);
    DTPUltimoEstado = SelectorFecha(PNuevoEstado, QStringLiteral("DTPUltimoEstado"));
    ne->addWidget(DTPUltimoEstado);
    ne->addStretch(1);
    // Hidden until prepararCambio has a state change to show, which happens only in the state
    // change mode.
    PNuevoEstado->setVisible(false);
    // One row high and ten columns wide: it covers columns 0 to 9, including the stretching one,
    // so the coloured band runs across the whole group.
    est->addWidget(PNuevoEstado, 3, 0, 1, 10);
    raiz->addWidget(GBEstadia);

    // The date handlers write to the data module only for changes made by the user. The code that
    // shows a date raises m_cargando first, because setDate emits the same signal.
    connect(DTPFechaReserva, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!m_cargando)
            m_dm->SetFechaReserva(d);
    });
    connect(DTPFechaIngreso, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (m_cargando)
            return;
        // A new entry date makes the stay one night long.
        m_dm->SetFechaIngreso(d);
        // The exit date has moved along with the entry date, so the stay is shown again.
        // mostrarEstadia raises m_cargando while it does this, which keeps the new exit date from
        // being written back as if the user had chosen it.
        mostrarEstadia();
    });
    connect(DTPFechaEgreso, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!m_cargando)
            m_dm->SetFechaEgreso(d);
    });
    // The date of the state change is separate from the stay's dates and has its own setter in the
    // data module. prepararCambio gives it its first value.
    connect(DTPUltimoEstado, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!m_cargando)
            m_dm->SetFechaNuevoEstado(d);
    });
    // Only these four widgets of the stay are linked to fields by name. The dates are not: the
    // handlers above carry them to the data module and mostrarEstadia brings them back.
    m_enlace->Enlazar(EHoraIngreso, QStringLiteral("horaInicio"), EnlaceCampos::Tipo::Texto);
    m_enlace->Enlazar(EHoraEgreso, QStringLiteral("horaFin"), EnlaceCampos::Tipo::Texto);
    m_enlace->Enlazar(FEMontoDia, QStringLiteral("precioDia"), EnlaceCampos::Tipo::Importe);
    m_enlace->Enlazar(FEMontoComision, QStringLiteral("porcComisionInmo"), EnlaceCampos::Tipo::Importe);
}

void TFAlquilerTemporalABM::construirPaginas()
{
    // This is the layout installed by construirCabecera. If that method had not run, the cast
    // would give null and the next use of the pointer would fail.
    auto *raiz = qobject_cast<QVBoxLayout *>(AreaCliente()->layout());
    PCSolapas = new QTabWidget(AreaCliente());
    PCSolapas->setObjectName(QStringLiteral("PCSolapas"));
    raiz->addWidget(PCSolapas, 1);

    // Guests
    TSHuespedes = new QWidget(PCSolapas);
    TSHuespedes->setObjectName(QStringLiteral("TSHuespedes"));
    auto *hue = new QGridLayout(TSHuespedes);
    hue->addWidget(new QLabel(QStringLiteral("Cantidad de ocupantes:"), TSHuespedes), 0, 0);
    DBECantOcupantes = edicionCantidad(TSHuespedes, "DBECantOcupantes");
    hue->addWidget(DBECantOcupantes, 0, 1);
    hue->addWidget(new QLabel(QStringLiteral("Mayores:"), TSHuespedes), 1, 0);
    DBECantMayores = edicionCantidad(TSHuespedes, "DBECantMayores");
    hue->addWidget(DBECantMayores, 1, 1);
    hue->addWidget(new QLabel(QStringLiteral("Menores:"), TSHuespedes), 2, 0);
    DBECantMenores = edicionCantidad(TSHuespedes, "DBECantMenores");
    hue->addWidget(DBECantMenores, 2, 1);
    hue->setColumnStretch(2, 1);
    hue->setRowStretch(3, 1);
    // The three counts are linked as integers, each to its own field, and none of them is derived
    // from the others here.
    m_enlace->Enlazar(DBECantOcupantes, QStringLiteral("cantOcupantes"), EnlaceCampos::Tipo::Entero);
    m_enlace->Enlazar(DBECantMayores, QStringLiteral("cantMayores"), EnlaceCampos::Tipo::Entero);
    m_enlace->Enlazar(DBECantMenores, QStringLiteral("cantMenores"), EnlaceCampos::Tipo::Entero);
    PCSolapas->addTab(TSHuespedes, QStringLiteral("Huéspedes"));

    // Additional services
    TSServicios = new QWidget(PCSolapas);
    TSServicios->setObjectName(QStringLiteral("TSServicios"));
    auto *ser = new QHBoxLayout(TSServicios);
    DBGServicios = new TDBSortGrid(TSServicios);
    DBGServicios->setObjectName(QStringLiteral("DBGServicios"));
    // The grid reads the same dataset whose signals the constructor connected, so the lines on
    // screen and the totals come from one source.
    DBGServicios->SetDataset(&m_dm->qAlquilerExtras);
    DBGServicios->Modelo()->DefinirColumnas({
        {"descripcion", "Detalle", true, 400, FormatoColumna::Texto},
        {"monto", "Monto", true, 110, FormatoColumna::Importe},
    });
    ser->addWidget(DBGServicios, 1);
    auto *botonesSer = new QVBoxLayout;
    AAgregarExtra = NuevaAccion(this, QStringLiteral("Agregar"), "AAgregarExtra");
    AModificarExtra = NuevaAccion(this, QStringLiteral("Modificar"), "AModificarExtra");
    AEliminarExtra = NuevaAccion(this, QStringLiteral("Eliminar"), "AEliminarExtra");
    for (QAction *a : {AAgregarExtra, AModificarExtra, AEliminarExtra})
        botonesSer->addWidget(BotonDeAccion(TSServicios, a));
    botonesSer->addStretch(1);
    ser->addLayout(botonesSer);
    connect(AAgregarExtra, &QAction::triggered, this, &TFAlquilerTemporalABM::AAgregarExtraExecute);
    connect(AModificarExtra, &QAction::triggered, this, &TFAlquilerTemporalABM::AModificarExtraExecute);
    connect(AEliminarExtra, &QAction::triggered, this, &TFAlquilerTemporalABM::AEliminarExtraExecute);
    // A double click calls the slot directly and ignores whether the action is enabled. That is
    // why AModificarExtraExecute repeats the checks for an editable record and a current row.
    connect(DBGServicios, &QAbstractItemView::doubleClicked, this, &TFAlquilerTemporalABM::AModificarExtraExecute);
    PCSolapas->addTab(TSServicios, QStringLiteral("Servicios adicionales"));

    // Notes
    TSDetalles = new QWidget(PCSolapas);
    TSDetalles->setObjectName(QStringLiteral("TSDetalles"));
    auto *det = new QVBoxLayout(TSDetalles);
    DBMObs = new TDBTarvoMemo(TSDetalles);
    DBMObs->setObjectName(QStringLiteral("DBMObs"));
    // The notes box goes through the same link object as the other fields, so the Cargar and
    // ConfirmarTodo calls made on m_enlace serve it too.
    DBMObs->Enlazar(m_enlace, QStringLiteral("obs"));
    det->addWidget(DBMObs);
    PCSolapas->addTab(TSDetalles, QStringLiteral("Detalles del alquiler temporal"));

    // Payments
    TSPagos = new QWidget(PCSolapas);
    TSPagos->setObjectName(QStringLiteral("TSPagos"));
    auto *pag = new QHBoxLayout(TSPagos);
    DBGPagos = new TDBSortGrid(TSPagos);
    DBGPagos->setObjectName(QStringLiteral("DBGPagos"));
    DBGPagos->SetDataset(&m_dm->qAlquilerDet);
    DBGPagos->Modelo()->DefinirColumnas({
        {"fecha", "Fecha", true, 85, FormatoColumna::Fecha},
        {"descripcion", "Detalle", true, 300, FormatoColumna::Texto},
        {"monto", "Monto", true, 100, FormatoColumna::Importe},
        {"LiquidarAProp", "Se liquida al propietario", true, 150, FormatoColumna::Texto},
        {"comision", "% Comisión", true, 80, FormatoColumna::Importe},
        {"Liquidado", "Liquidado", true, 70, FormatoColumna::Texto},
    });
    pag->addWidget(DBGPagos, 1);
    auto *botonesPag = new QVBoxLayout;
    AAgregarPago = NuevaAccion(this, QStringLiteral("Asentar pago"), "AAgregarPago");
    AModificarPago = NuevaAccion(this, QStringLiteral("Modificar"), "AModificarPago");
    AEliminarPago = NuevaAccion(this, QStringLiteral("Eliminar"), "AEliminarPago");
    for (QAction *a : {AAgregarPago, AModificarPago, AEliminarPago})
        botonesPag->addWidget(BotonDeAccion(TSPagos, a));
    botonesPag->addStretch(1);
    pag->addLayout(botonesPag);
    // This action gets no button beside the grid; it is reached through the context menu built
    // below.
    AVerDetallesLiquidacion = NuevaAccion(this, QStringLiteral("Ver detalle de liquidación"), "AVerDetallesLiquidacion");
    PMPagos = new QMenu(DBGPagos);
    PMPagos->setObjectName(QStringLiteral("PMPagos"));
    PMPagos->addAction(AVerDetallesLiquidacion);
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself, so
    // the lambda below decides what to show.
    DBGPagos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGPagos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // Refreshes the enabled states just before the menu opens, so the settlement entry matches
        // the payment that is current at that moment.
        actualizarBotones();
        // For a scrolling view the point arrives in viewport coordinates, so it is the viewport
        // that must map it; using the grid would shift the menu by the header and frame. popup
        // returns at once, which works because the menu is a child of the grid and outlives this
        // call.
        PMPagos->popup(DBGPagos->viewport()->mapToGlobal(p));
    });
    connect(AAgregarPago, &QAction::triggered, this, &TFAlquilerTemporalABM::AAgregarPagoExecute);
    connect(AModificarPago, &QAction::triggered, this, &TFAlquilerTemporalABM::AModificarPagoExecute);
    connect(AEliminarPago, &QAction::triggered, this, &TFAlquilerTemporalABM::AEliminarPagoExecute);
    connect(AVerDetallesLiquidacion, &QAction::triggered, this,
            &TFAlquilerTemporalABM::AVerDetallesLiquidacionExecute);
    // Like the double click on services, this bypasses the action's enabled state, so the slot
    // does its own checks.
    connect(DBGPagos, &QAbstractItemView::doubleClicked, this, &TFAlquilerTemporalABM::AModificarPagoExecute);
    PCSolapas->addTab(TSPagos, QStringLiteral("Pagos del Alquiler"));

    // Totals
    auto *totales = new QHBoxLayout;
    totales->addStretch(1);
    // Adds a bold caption and a bold value side by side and returns only the value label, since
    // the caption never changes. The reference capture is fine because the lambda is used only
    // within this method.
    auto total = [&](const QString &rotulo, const char *nombre) {
        auto *r = new QLabel(rotulo, AreaCliente());
        QFont f = r->font();
        f.setBold(true);
        r->setFont(f);
        totales->addWidget(r);
        QLabel *v = etiquetaDatoEstadia(AreaCliente(), nombre, QStringLiteral("0,00"));
        v->setFont(f);
        v->setMinimumWidth(110);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totales->addWidget(v);
        return v;
    };
    LTotal = total(QStringLiteral("Total:"), "LTotal");
    LPagado = total(QStringLiteral("Pagado:"), "LPagado");
    LSaldo = total(QStringLiteral("Saldo:"), "LSaldo");
    raiz->addLayout(totales);
}

// ------------------------------------------------------------------ modes

bool TFAlquilerTemporalABM::editable() const
{
    // Until m_inicializada is set the data module is not even asked. The handlers that change the
    // rental test this first, while checking availability, viewing a settlement and printing the
    // receipt work without it.
    return m_inicializada && m_dm->Editable();
}

void TFAlquilerTemporalABM::Inicializar(const QString &modo, int idAlquiler)
{
    // Hands the base class a title for each editing mode, a title for the detail view with %1 as
    // its placeholder, and the texts for a failed or empty search.
    abrirRegistro(modo, idAlquiler,
                  {{{ModoEdicion::Alta, QStringLiteral("Nuevo Alquiler Temporal")},
                    {ModoEdicion::Cambio, QStringLiteral("Cambio de estado del inmueble")},
                    {ModoEdicion::Modificacion, QStringLiteral("Modificación del Alquiler Temporal")}},
                   QStringLiteral("Detalle del Alquiler Temporal ( %1 )"),
                   QStringLiteral("abrir el alquiler temporal"),
                   QStringLiteral("No se encontró el alquiler temporal indicado.")});
    // The linked widgets are filled before m_cargando is cleared, so the handlers that test the
    // flag do not take the loaded values for user input.
    m_enlace->Cargar();
    m_cargando = false;
    mostrarEstadia();
    mostrarInmueble();
    mostrarCliente();
    // Applied after the data is shown, because enabling depends on the mode and actualizarBotones
    // then depends on the rows that are current.
    aplicarModo();
    calcularTotales();
    actualizarBotones();
    // Guests is the starting tab. A caller that wants another one must call MostrarServicios or
    // MostrarPagos after this method, or the choice is overwritten here.
    PCSolapas->setCurrentWidget(TSHuespedes);
    if (Modo() == ModoEdicion::Alta) {
        // The state panel is not shown for a new reservation.
        Panel3->setText(QStringLiteral("Nueva reserva"));
        LTituloEstado->setText(QStringLiteral("Nueva reserva"));
        LTextoEstado->setText(QStringLiteral("La Reserva se realiza el día"));
    }
}

void TFAlquilerTemporalABM::aplicarModo()
{
    // A window without an opened record is treated like the detail view, so nothing can be edited
    // before Inicializar has succeeded.
    const bool detalle = Modo() == ModoEdicion::Consulta || !m_inicializada;
    const bool nuevo = Modo() == ModoEdicion::Alta;
    // The general rule comes first and the lines after it refine single widgets. Moving this call
    // to the end could undo those refinements.
    MostrarSoloLectura(detalle);
    // The property is chosen only for a new reservation.
    ECodigoInm->setReadOnly(!nuevo);
    ECodigoInm->setVisible(true);
    MostrarAccion(ABuscarInmueble, nuevo);
    // Hiding the button is not enough on its own terms: the action also carries the F4 shortcut,
    // and a disabled action does not respond to its shortcut.
    ABuscarInmueble->setEnabled(nuevo);
    MostrarAccion(AChequearDisponibilidad, !detalle);
    GBInmueble->setEnabled(!detalle);
    GBEstadia->setEnabled(!detalle);
    GBCliente->setEnabled(!detalle);
    MostrarAccion(ABuscarInquilino, !detalle);
    TSHuespedes->setEnabled(!detalle);
    DBMObs->setReadOnly(detalle);
    for (QAction *a : {AAgregarPago, AModificarPago, AEliminarPago, AAgregarExtra, AModificarExtra, AEliminarExtra})
        MostrarAccion(a, !detalle);
    // The code box was made visible above and is hidden again only for the detail view, so the
    // result does not depend on how it was left earlier.
    if (detalle)
        ECodigoInm->setVisible(false);
    // A new rental needs the right to add, and any other editable mode, state changes included,
    // needs the right to modify. For example, a user who may only modify can accept a state change
    // but not a new rental; in the detail view the rights are not consulted.
    const bool puede = !detalle
                       && (nuevo ? Derechos::PuedeAgregar(ModulosSistema.Alquileres)
                                 : Derechos::PuedeModificar(ModulosSistema.Alquileres));
    AAceptar->setEnabled(puede);
}

void TFAlquilerTemporalABM::prepararCambio(TDMAlquilerTemporal::CambioEstado cambio, const QString &titulo,
                                            const QString &texto, const QColor &color)
{
    // Outside the state change mode the call does nothing, so Ocupar, Finalizar and Cancelar have
    // an effect only after Inicializar has opened the record in that mode.
    if (Modo() != ModoEdicion::Cambio)
        return;
    // Read once, so that the data module and the date editor get the same day even if midnight
    // passes between the two uses.
    const QDate hoy = Reloj::Hoy();
    // The date is given to the data module here and not left to the date editor: Qt emits no
    // dateChanged when the editor already holds that day.
    m_dm->SetCambioEstado(cambio, hoy);
    Panel3->setText(titulo);
    LTituloEstado->setText(titulo);
    LTextoEstado->setText(texto);
    QPalette p = PNuevoEstado->palette();
    p.setColor(QPalette::Window, color);
    // The labels inside the panel inherit this palette, so white text goes with each of the three
    // background colours.
    p.setColor(QPalette::WindowText, Qt::white);
    PNuevoEstado->setPalette(p);
    // Silences the handler of DTPUltimoEstado, since the data module already has this date. The
    // flag is then set to false and not restored, so this method is meant to run when no load is
    // in progress.
    m_cargando = true;
    DTPUltimoEstado->setDate(hoy);
    m_cargando = false;
    PNuevoEstado->setVisible(true);
}

// The three state changes differ only in the value given to the data module, the texts and the
// colour. The mode check and the starting date of today are shared in prepararCambio.
void TFAlquilerTemporalABM::Ocupar()
{
    prepararCambio(TDMAlquilerTemporal::CambioEstado::Ocupar, QStringLiteral("Ocupar inmueble"),
                   QStringLiteral("El inmueble se ocupa el día"), QColor(Qt::red));
}

void TFAlquilerTemporalABM::Finalizar()
{
    prepararCambio(TDMAlquilerTemporal::CambioEstado::Finalizar, QStringLiteral("Finalizar estadía"),
                   QStringLiteral("La estadía finaliza el día"), QColor(0, 128, 0));
}

void TFAlquilerTemporalABM::Cancelar()
{
    prepararCambio(TDMAlquilerTemporal::CambioEstado::Cancelar, QStringLiteral("Cancelar alquiler temporal"),
                   QStringLiteral("La Reserva se cancela el día"), QColor(Qt::blue));
}

void TFAlquilerTemporalABM::MostrarServicios()
{
    PCSolapas->setCurrentWidget(TSServicios);
}

void TFAlquilerTemporalABM::MostrarPagos()
{
    PCSolapas->setCurrentWidget(TSPagos);
}

// ------------------------------------------------------------------ showing

void TFAlquilerTemporalABM::mostrarEstadia()
{
    // The previous value is kept and put back at the end, so a call made in the middle of a load
    // does not end that load's silence too early.
    const bool antes = m_cargando;
    m_cargando = true;
    // A missing date is shown as today, and a missing exit date as tomorrow: on 31 January the
    // exit box shows 1 February. With m_cargando raised, these defaults stay on screen and the
    // handlers do not pass them to the data module.
    DTPFechaReserva->setDate(m_dm->FechaReserva().isValid() ? m_dm->FechaReserva() : Reloj::Hoy());
    DTPFechaIngreso->setDate(m_dm->FechaIngreso().isValid() ? m_dm->FechaIngreso() : Reloj::Hoy());
    DTPFechaEgreso->setDate(m_dm->FechaEgreso().isValid() ? m_dm->FechaEgreso() : Reloj::Hoy().addDays(1));
    // Without a positive currency id there is no lookup. An empty name, whether from that or from
    // the lookup, leaves the dotted lines in both currency labels.
    const QString moneda = m_dm->IdMoneda() > 0 ? NombreMoneda(m_dm->IdMoneda(), m_conexion) : QString();
    LMoneda->setText(moneda.isEmpty() ? LineaDePuntos(27) : moneda);
    LMonedaComision->setText(moneda.isEmpty() ? QStringLiteral("..................") : moneda);
    m_cargando = antes;
    calcularTotales();
}

void TFAlquilerTemporalABM::calcularTotales()
{
    // The data module works out all the figures again on each call and the labels only display
    // them. No running total is kept here, so calling this more often than needed does no harm to
    // the result.
    const TDMAlquilerTemporal::Totales t = m_dm->CalcularTotales();
    LNoches->setText(QString::number(t.noches));
    LSubtotal->setText(FormatearDinero(t.subtotal));
    LComisionDia->setText(FormatearDinero(t.comisionPorNoche));
    LTotal->setText(FormatearDinero(t.total));
    LPagado->setText(FormatearDinero(t.pagado));
    LSaldo->setText(FormatearDinero(t.saldo));
}

void TFAlquilerTemporalABM::actualizarBotones()
{
    // Adding needs only an editable record, while modifying and deleting also need a current row.
    // With an editable rental and no payments yet, only the button to add a payment is enabled.
    const bool puede = editable();
    const bool hayPago = m_dm->HayPagoActual();
    AAgregarPago->setEnabled(puede);
    AModificarPago->setEnabled(puede && hayPago);
    AEliminarPago->setEnabled(puede && hayPago);
    // The settlement can be viewed in the detail view too, so this does not ask whether the record
    // is editable. The row is tested first so that the field is read only when there is a current
    // payment, and an id of 0 means there is nothing to open.
    AVerDetallesLiquidacion->setEnabled(
        hayPago && LeerEntero(m_dm->qAlquilerDet.Valor(QStringLiteral("idLiquidacion")), 0) > 0);
    const bool hayServicio = m_dm->HayServicioActual();
    AAgregarExtra->setEnabled(puede);
    AModificarExtra->setEnabled(puede && hayServicio);
    AEliminarExtra->setEnabled(puede && hayServicio);
}

// ----------------------------------------------------------------- property

void TFAlquilerTemporalABM::mostrarInmueble()
{
    // If there is no property data to show, the labels go back to dots and do not keep the text of
    // an earlier property.
    if (!mostrarDatosInmueble(LTipoInmueble, LDireccion, LPropietario))
        limpiarInmueble();
}

void TFAlquilerTemporalABM::limpiarInmueble()
{
    limpiarDatosInmueble({LTipoInmueble, LDireccion, LPropietario}, 27);
}

void TFAlquilerTemporalABM::tomarInmueble(const TInmueble &inmueble)
{
    // The first argument is the reason to reject, hence the negation. A rejected property returns
    // before SetInmueble, so the data module keeps what it had.
    if (rechazarInmueble(!TDMAlquilerTemporal::OfreceAlquilerTemporal(inmueble),
                         QStringLiteral("El inmueble seleccionado no se ofrece en alquiler temporal.")))
        return;
    m_dm->SetInmueble(inmueble);
    // The linked widgets are reloaded after SetInmueble so that they show whatever the property
    // changed in the record. The labels, the currency and the dates follow for the same reason.
    m_enlace->Cargar();
    mostrarInmueble();
    mostrarEstadia();
}

void TFAlquilerTemporalABM::prepararBuscador(QWidget *ventana) const
{
    // The picker searches on the editor's connection.
    if (auto *buscar = qobject_cast<TFFormBaseBuscar *>(ventana); buscar && m_conexion)
        buscar->SetConexion(m_conexion);
}

void TFAlquilerTemporalABM::SetCodigoInmueble(const QString &codigo)
{
    // Brings the code to one form before the search: " ab12 " becomes "AB12". Setting the text
    // from code does not count as leaving the box, so the next line runs that step by hand.
    ECodigoInm->setText(codigo.trimmed().toUpper());
    ECodigoInmExit();
}

int TFAlquilerTemporalABM::operacionBuscada() const
{
    return OperacionesInmueble::AlquilerTemporario;
}

bool TFAlquilerTemporalABM::buscarSinBuscador(const QString &codigo, TInmueble &encontrado)
{
    // On success the property is in encontrado. On failure the message is shown here, and false
    // tells the caller only that there is nothing to take.
    if (m_dm->BuscarInmueblePorCodigo(codigo, encontrado))
        return true;
    MensajeInformacion(QStringLiteral("No se encontró un inmueble temporario con el código indicado."));
    return false;
}

void TFAlquilerTemporalABM::olvidarInmueble()
{
    // The reverse of tomarInmueble. The data module is cleared first, because the steps that
    // follow read their values from it.
    m_dm->LimpiarInmueble();
    limpiarInmueble();
    m_enlace->Cargar();
    mostrarEstadia();
}

void TFAlquilerTemporalABM::ABuscarInmuebleExecute()
{
    // The property can be chosen only while the rental is new. The test is repeated here and not
    // left to the state of the button alone.
    if (m_dm->EsNuevo() && editable())
        elegirYTomarInmueble();
}

void TFAlquilerTemporalABM::AModificarInmuebleExecute()
{
    if (!m_dm->HayInmueble() || !editable())
        return;
    // The window is created by its registered name, and the unique_ptr deletes it on every way
    // out. If no window comes back, or one without the expected interface, the cast gives null and
    // nothing happens.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
    auto *editor = dynamic_cast<ITFInmuebleABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("M"), m_dm->Inmueble.idInmueble);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    try {
        // The property is read again into a separate object, so a failed read throws before the
        // copy held by the data module is touched. For a new rental it then passes through
        // tomarInmueble, which refuses it if the edit has withdrawn the temporary offer.
        TInmueble releido(m_conexion, EmpresaDeTrabajo());
        releido.Cargar(m_dm->Inmueble.idInmueble);
        // A stored stay keeps its owner and terms: only the labels change.
        if (m_dm->EsNuevo())
            tomarInmueble(releido);
        else {
            // Copies into the property already held and does not call SetInmueble, so the linked
            // fields and the dates of the stored stay are not reloaded.
            m_dm->Inmueble.CopiarDe(releido);
            mostrarInmueble();
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer el inmueble"), e);
    }
}

// ------------------------------------------------------------------- client

void TFAlquilerTemporalABM::mostrarCliente()
{
    const QList<QLabel *> etiquetas{LNombreCliente, LDireccionCliente, LTelefonosCliente, LLocalidadCliente,
                                    LProvinciaCliente};
    // Without a client every label returns to dots. AImprimirReciboExecute makes the same test
    // before using these texts, or the dots would end up on the receipt.
    if (!m_dm->HayCliente()) {
        for (QLabel *l : etiquetas)
            l->setText(LineaDePuntos(27));
        return;
    }
    const TPersona &p = m_dm->Cliente;
    LNombreCliente->setText(p.Nombre);
    LDireccionCliente->setText(p.Direccion);
    LTelefonosCliente->setText(p.Telefonos);
    // An id of 0 or less means no city is recorded, so the label is left empty without a lookup.
    // The province follows the same rule.
    LLocalidadCliente->setText(p.idLocalidad > 0 ? NombreLocalidad(p.idLocalidad, m_conexion) : QString());
    LProvinciaCliente->setText(p.idProvincia > 0 ? NombreProvincia(p.idProvincia, m_conexion) : QString());
}

void TFAlquilerTemporalABM::buscarClientePorId(int idPersona)
{
    // A person who can no longer be found is removed from the rental, so the editor does not keep
    // showing outdated data.
    if (const std::optional<TPersona> persona = personaPorId(idPersona))
        m_dm->SetCliente(*persona);
    else
        m_dm->LimpiarCliente();
    mostrarCliente();
}

void TFAlquilerTemporalABM::ABuscarInquilinoExecute()
{
    // The group is tested as well because F5 belongs to the window and not to the group box that
    // holds the button.
    if (!editable() || !GBCliente->isEnabled())
        return;
    const std::optional<TPersona> persona = ElegirPersona(this, QStringLiteral("Buscar Persona"), m_conexion);
    // Cancelling the search, or a result without a valid id, leaves the current client unchanged.
    if (!persona || persona->idPersona <= 0)
        return;
    m_dm->SetCliente(*persona);
    mostrarCliente();
}

void TFAlquilerTemporalABM::AModificarClienteExecute()
{
    if (!m_dm->HayCliente() || !editable())
        return;
    // After an accepted edit the client is read again, since the data module holds its own copy.
    // The id is passed by value, so replacing that client during the call does not affect it.
    if (EditarPersona(this, QStringLiteral("M"), m_dm->Cliente.idPersona, QStringLiteral("Cliente"), m_conexion))
        buscarClientePorId(m_dm->Cliente.idPersona);
}

// ------------------------------------------------------------- availability

void TFAlquilerTemporalABM::AChequearDisponibilidadExecute()
{
    // Only a property is required. The check does not change the rental, so it does not ask
    // whether the record is editable.
    if (!m_dm->HayInmueble()) {
        MensajeInformacion(QStringLiteral("Por favor seleccione el inmueble que desea alquilar"));
        return;
    }
    TFDisponibilidadAlquileresTemporales disponibilidad(this);
    disponibilidad.SetConexion(m_conexion);
    // The times come from the edit boxes, so text just typed counts even if it has not been
    // confirmed yet. The dates come from the data module, which their handlers keep up to date.
    disponibilidad.SetEstadia(EHoraIngreso->text(), EHoraEgreso->text(), m_dm->FechaIngreso(), m_dm->FechaEgreso());
    disponibilidad.SetInmueble(m_dm->Inmueble.idInmueble);
    try {
        // Runs after the connection, the stay and the property have been set, since it works from
        // them. If it throws, the error is shown and the window is never opened.
        disponibilidad.CalcularDisponibilidad();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("calcular la disponibilidad del inmueble"), e);
        return;
    }
    Modal::Ejecutar(disponibilidad);
}

// ----------------------------------------------------------------- payments

void TFAlquilerTemporalABM::AAgregarPagoExecute()
{
    if (!editable())
        return;
    TFPagoAlquilerTmpABM dialogo(this);
    dialogo.Inicializar(TFPagoAlquilerTmpABM::Linea::PagoNuevo);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The values are taken from the dialog while it still exists and handed over as one payment.
    // There is no refresh here, because the signals of qAlquilerDet update the totals and the
    // buttons.
    m_dm->AgregarPago({dialogo.Fecha(), dialogo.Descripcion(), dialogo.Monto(), dialogo.Liquidar(),
                       dialogo.IncluirEnComision()});
}

void TFAlquilerTemporalABM::AModificarPagoExecute()
{
    if (!editable() || !m_dm->HayPagoActual())
        return;
    // Asks whether the payment is locked before opening the dialog, so the user does not fill in
    // changes that would be refused. The text is the reason itself, and an empty one means the
    // payment can be changed.
    const QString motivo = m_dm->MotivoPagoBloqueado();
    if (!motivo.isEmpty()) {
        MensajeInformacion(motivo);
        return;
    }
    TFPagoAlquilerTmpABM dialogo(this);
    dialogo.Inicializar(TFPagoAlquilerTmpABM::Linea::Pago, &m_dm->qAlquilerDet);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The data module may still refuse the change when it is applied. Its own error type is shown
    // as a plain message; other exceptions are not handled here.
    try {
        m_dm->ModificarPago({dialogo.Fecha(), dialogo.Descripcion(), dialogo.Monto(), dialogo.Liquidar(),
                             dialogo.IncluirEnComision()});
    } catch (const ErrorVardelia &e) {
        MensajeInformacion(e.Mensaje());
    }
}

void TFAlquilerTemporalABM::AEliminarPagoExecute()
{
    if (!editable() || !m_dm->HayPagoActual())
        return;
    // Any answer other than yes keeps the payment.
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR el pago ?")) != ServicioMensajes::Si)
        return;
    try {
        // The reason for a lock is not asked for beforehand here. A refusal comes from the data
        // module as an exception, and its message is shown to the user.
        m_dm->BorrarPago();
    } catch (const ErrorVardelia &e) {
        MensajeInformacion(e.Mensaje());
    }
}

void TFAlquilerTemporalABM::AVerDetallesLiquidacionExecute()
{
    if (!m_dm->HayPagoActual())
        return;
    const int id = LeerEntero(m_dm->qAlquilerDet.Valor(QStringLiteral("idLiquidacion")), 0);
    // A payment that has not been settled reads as 0, so there is no document to open. The test
    // repeats the one that enables the action.
    if (id <= 0)
        return;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QStringLiteral("TFLiquidacionAlqTmpABM"), this));
    auto *detalle = dynamic_cast<IVentanaEdicion *>(ventana.get());
    if (!detalle)
        return;
    // "D" opens the settlement for viewing, and whatever the user does there leaves this rental as
    // it is, since the result of the window is ignored.
    detalle->Inicializar(QStringLiteral("D"), id);
    Modal::Ejecutar(*ventana);
}

// ----------------------------------------------------------------- services

void TFAlquilerTemporalABM::AAgregarExtraExecute()
{
    if (!editable())
        return;
    TFPagoAlquilerTmpABM dialogo(this);
    dialogo.Inicializar(TFPagoAlquilerTmpABM::Linea::PagoNuevo);
    // Services reuse the payment dialog. This call follows Inicializar and reduces it to a simple
    // concept under the given title, which is why only the description and the amount are read
    // afterwards.
    dialogo.ModoConceptoSimple(QStringLiteral("Servicio adicional"));
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    m_dm->AgregarServicio(dialogo.Descripcion(), dialogo.Monto());
}

void TFAlquilerTemporalABM::AModificarExtraExecute()
{
    if (!editable() || !m_dm->HayServicioActual())
        return;
    TFPagoAlquilerTmpABM dialogo(this);
    // The dialog gets the services dataset to fill itself from the current line, so a current row
    // must have been checked before this point.
    dialogo.Inicializar(TFPagoAlquilerTmpABM::Linea::Servicio, &m_dm->qAlquilerExtras);
    dialogo.ModoConceptoSimple(QStringLiteral("Modificación del servicio"));
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    m_dm->ModificarServicio(dialogo.Descripcion(), dialogo.Monto());
}

void TFAlquilerTemporalABM::AEliminarExtraExecute()
{
    if (!editable() || !m_dm->HayServicioActual())
        return;
    // As with payments, only an explicit yes deletes the line. The totals then follow from the
    // signals of qAlquilerExtras.
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR el servicio adicional ?")) != ServicioMensajes::Si)
        return;
    m_dm->BorrarServicio();
}

// ------------------------------------------------------------------ receipt

void TFAlquilerTemporalABM::AImprimirReciboExecute()
{
    // The amount for the receipt is taken as a number from a fresh calculation, while the text
    // below reuses the labels, which are already formatted.
    const TDMAlquilerTemporal::Totales t = m_dm->CalcularTotales();
    const QString concepto = QStringLiteral("Alquiler temporal ") + LTipoInmueble->text() + QStringLiteral(" en ")
                             + LDireccion->text() + QStringLiteral(" - Desde:") + FormatearFecha(m_dm->FechaIngreso())
                             + QStringLiteral(" Hasta: ") + FormatearFecha(m_dm->FechaEgreso())
                             + QStringLiteral(" - Total: ") + LTotal->text() + QStringLiteral(" Pagado: ")
                             + LPagado->text() + QStringLiteral(" Saldo: ") + LSaldo->text();
    TFImpresionGenerica impresion(this);
    // Without a client the labels contain dotted lines, so empty texts are passed instead.
    impresion.SetDestinatario(m_dm->HayCliente() ? LNombreCliente->text() : QString(),
                              m_dm->HayCliente() ? LDireccionCliente->text() : QString(),
                              m_dm->HayCliente() ? LLocalidadCliente->text() : QString());
    // The receipt is for what has been paid, not for the price of the stay. With a total of 900
    // and 300 paid, it starts at 300 with today's date, and the two calls that follow let the user
    // change both.
    impresion.SetDatos(concepto, t.pagado, Reloj::Hoy());
    impresion.HabilitarFecha(true);
    impresion.HabilitarMonto(true);
    Modal::Ejecutar(impresion);
}

// --------------------------------------------------------------------- save

void TFAlquilerTemporalABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The button is tested too, because aplicarModo disables it when the user lacks the right to
    // add or modify, and that right is not part of editable().
    if (!editable() || !AAceptar->isEnabled())
        return;
    // Moves input still pending in the widgets into the record. It has to come before the next
    // step, because the key content and the validation are both taken from the data module; if a
    // value is refused, the window stays open.
    if (!m_enlace->ConfirmarTodo())
        return;
    // The content identifies this save, so sending the same stay twice can be recognised. The
    // actual writing happens in the lambda, which receives the object that controls the single
    // save.
    if (!GrabarConClave(m_grabacion, m_dm->ContenidoParaLaClave(), [this](GrabacionUnica &g) { m_dm->Grabar(g); },
                        {.queNoSeHizo = QStringLiteral("el alquiler temporal no se registró"),
                         .yaRegistrado = QStringLiteral("El alquiler temporal ya había quedado registrado"),
                         // Skipped for the same stay sent again after its
                         // outcome was unknown: these checks would find its
                         // nights taken by that stay itself, and it had passed
                         // them. The engine answers first.
                         .comprobar = [this] {
                             QStringList lineas;
                             try {
                                 lineas = m_dm->Validar();
                             } catch (const std::exception &e) {
                                 // A validation that could not be completed counts as failed, so
                                 // nothing is saved on the strength of an unfinished check.
                                 MostrarErrorInesperado(QStringLiteral("comprobar el alquiler temporal"), e);
                                 return false;
                             }
                             // MostrarValidacion returns true when it had problems to show, so the
                             // result is negated: true from this function means the save may go
                             // on.
                             return !MostrarValidacion(lineas);
                         },
                         .registroGuardado = Modo() != ModoEdicion::Alta}))
        return;
    // Reached only after a successful save. It closes the window with the accepted result; every
    // earlier return leaves it open with the user's data intact.
    accept();
}
