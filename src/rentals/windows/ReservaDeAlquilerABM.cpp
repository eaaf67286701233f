/*
 * Runs the dialog that creates, changes or shows a rental reservation and saves it. m_reserva
 * holds the data being edited and m_inmueble the chosen property; person lookups and expense
 * changes write to m_reserva at once, while dates, amount and notes stay in their widgets until
 * leerPantalla gathers them on accept. Callers set the connection first, then call Inicializar,
 * which fixes the mode and resets m_reserva, and only then prefill a property, tenant or expense.
 * Accepting validates, saves through GrabarConClave and closes only if that succeeds. In read-only
 * mode the inputs are locked and the receipt buttons appear instead.
 */
#include "rentals/windows/ReservaDeAlquilerABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/windows/FormBaseBuscar.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/BusquedaPersonas.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "rentals/windows/GastoContratoABM.h"
#include "shell/domain/AccesoProyecto.h"
#include "rentals/prints/ImpresionReservaAlquiler.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Both property searches, by typed code and by F4, hand this same value to SetOperacion, so they
// look under the same operation.
constexpr int kOperacionAlquiler = 1;

// With a default action, the button takes its text and enabled state from the action and triggers
// it when clicked. The parent widget owns the button.
QToolButton *botonConAccion(QWidget *padre, QAction *accion)
{
    auto *b = new QToolButton(padre);
    b->setDefaultAction(accion);
    return b;
}

}

TFReservaDeAlquilerABM::TFReservaDeAlquilerABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FReservaDeAlquilerABM"));
    Panel3->setText(QStringLiteral("Nueva Reserva"));
    resize(760, 560);

    // Creates an action owned by the window. A WidgetWithChildrenShortcut works only through a
    // widget the action was added to, so addAction is what lets F4, F5 and F6 fire while the focus
    // is in any field of the dialog.
    auto accion = [this](const QString &texto, const char *nombre, QKeySequence tecla = {}) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nombre));
        if (!tecla.isEmpty()) {
            a->setShortcut(tecla);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        addAction(a);
        return a;
    };
    ABuscarInmueble = accion(QStringLiteral("(F4)"), "ABuscarInmueble", QKeySequence(Qt::Key_F4));
    ABuscarInquilino = accion(QStringLiteral("(F5)"), "ABuscarInquilino", QKeySequence(Qt::Key_F5));
    ABuscarMartillero = accion(QStringLiteral("(F6)"), "ABuscarMartillero", QKeySequence(Qt::Key_F6));
    AAgregarInquilino = accion(QStringLiteral("Agregar Inquilino"), "AAgregarInquilino");
    AModificarInquilino = accion(QStringLiteral("Modificar Inquilino"), "AModificarInquilino");
    AAgregarGasto = accion(QStringLiteral("Agregar"), "AAgregarGasto");
    AEliminarGasto = accion(QStringLiteral("Eliminar"), "AEliminarGasto");
    ADescontarReserva = accion(QStringLiteral("Descontar reserva "), "ADescontarReserva");
    APreview = accion(QStringLiteral("Vista Previa"), "APreview");
    AImprimir = accion(QStringLiteral("Imprimir"), "AImprimir");

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cabecera = new QGridLayout;
    raiz->addLayout(cabecera);
    int fila = 0;
    cabecera->addWidget(new QLabel(QStringLiteral("Inmueble:"), AreaCliente()), fila, 0);
    ECodigoInm = new QLineEdit(AreaCliente());
    ECodigoInm->setObjectName(QStringLiteral("ECodigoInm"));
    ECodigoInm->setMaxLength(20);
    cabecera->addWidget(ECodigoInm, fila, 1);
    TBBuscarInmueble = botonConAccion(AreaCliente(), ABuscarInmueble);
    cabecera->addWidget(TBBuscarInmueble, fila, 2);
    cabecera->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()), fila, 3);
    DTFecha = SelectorFecha(AreaCliente(), QStringLiteral("DTFecha"), Reloj::Hoy());
    cabecera->addWidget(DTFecha, fila, 4);
    ++fila;
    cabecera->addWidget(new QLabel(QStringLiteral("Propietario:"), AreaCliente()), fila, 0);
    LPropietario = new QLabel(LineaDePuntos(27), AreaCliente());
    cabecera->addWidget(LPropietario, fila, 1, 1, 4);
    ++fila;
    LDireccion = new QLabel(LineaDePuntos(27), AreaCliente());
    cabecera->addWidget(LDireccion, fila, 1, 1, 4);
    ++fila;
    cabecera->addWidget(new QLabel(QStringLiteral("Precio Inicial de Alquiler:"), AreaCliente()), fila, 0);
    LPrecio = new QLabel(AreaCliente());
    cabecera->addWidget(LPrecio, fila, 1, 1, 4);
    ++fila;
    // One validator serves both person fields. It starts at 1 because 0 stands for "no person" in
    // m_reserva.
    auto *validador = new QIntValidator(1, 999999999, this);
    cabecera->addWidget(new QLabel(QStringLiteral("Inquilino:"), AreaCliente()), fila, 0);
    EIdInquilino = new QLineEdit(AreaCliente());
    EIdInquilino->setObjectName(QStringLiteral("EIdInquilino"));
    EIdInquilino->setValidator(validador);
    cabecera->addWidget(EIdInquilino, fila, 1);
    TBBuscarInquilino = botonConAccion(AreaCliente(), ABuscarInquilino);
    cabecera->addWidget(TBBuscarInquilino, fila, 2);
    LInquilino = new QLabel(LineaDePuntos(27), AreaCliente());
    cabecera->addWidget(LInquilino, fila, 3, 1, 2);
    TBOpcionesInquilino = new QToolButton(AreaCliente());
    TBOpcionesInquilino->setText(QStringLiteral("..."));
    TBOpcionesInquilino->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(TBOpcionesInquilino);
    menu->addAction(AAgregarInquilino);
    menu->addAction(AModificarInquilino);
    TBOpcionesInquilino->setMenu(menu);
    cabecera->addWidget(TBOpcionesInquilino, fila, 5);
    ++fila;
    cabecera->addWidget(new QLabel(QStringLiteral("Martillero:"), AreaCliente()), fila, 0);
    EIdMartillero = new QLineEdit(AreaCliente());
    EIdMartillero->setObjectName(QStringLiteral("EIdMartillero"));
    EIdMartillero->setValidator(validador);
    cabecera->addWidget(EIdMartillero, fila, 1);
    TBBuscarMartillero = botonConAccion(AreaCliente(), ABuscarMartillero);
    cabecera->addWidget(TBBuscarMartillero, fila, 2);
    LMartillero = new QLabel(LineaDePuntos(27), AreaCliente());
    cabecera->addWidget(LMartillero, fila, 3, 1, 2);
    cabecera->setColumnStretch(3, 1);
    DTFecha->setMaximumWidth(130);

    PCPaginas = new QTabWidget(AreaCliente());
    raiz->addWidget(PCPaginas, 1);

    auto *pGastos = new QWidget(PCPaginas);
    auto *lGastos = new QVBoxLayout(pGastos);
    GGastos = new QTableWidget(0, 3, pGastos);
    GGastos->setObjectName(QStringLiteral("GGastos"));
    // The column order must match the indexes used by mostrarGastos: description 0, amount 1,
    // payment number 2.
    GGastos->setHorizontalHeaderLabels(
        {QStringLiteral("Descripción"), QStringLiteral("Monto"), QStringLiteral("Cobrar en nro de pago")});
    GGastos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GGastos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    GGastos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    GGastos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GGastos->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells only mirror m_reserva.gastos and nothing reads them back, so text typed in them
    // would be lost. Expenses change through the buttons below the table.
    GGastos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lGastos->addWidget(GGastos);
    auto *barraGastos = new QHBoxLayout;
    BAgregarGasto = new QPushButton(AAgregarGasto->text(), pGastos);
    BEliminarGasto = new QPushButton(AEliminarGasto->text(), pGastos);
    barraGastos->addWidget(BAgregarGasto);
    barraGastos->addWidget(BEliminarGasto);
    barraGastos->addStretch(1);
    lGastos->addLayout(barraGastos);
    PCPaginas->addTab(pGastos, QStringLiteral("Gastos del contrato"));

    auto *pDetalle = new QWidget(PCPaginas);
    auto *lDetalle = new QGridLayout(pDetalle);
    lDetalle->addWidget(new QLabel(QStringLiteral("Monto Reserva:"), pDetalle), 0, 0);
    MFEMonto = new TTarvoFloatEdit(pDetalle);
    MFEMonto->setObjectName(QStringLiteral("MFEMonto"));
    MFEMonto->SetDigits(2);
    MFEMonto->SetMin(0);
    MFEMonto->SetMax(999999999);
    MFEMonto->SetErrorMessage(QStringLiteral("¡Valor mal ingresado!"));
    lDetalle->addWidget(MFEMonto, 0, 1);
    lDetalle->addWidget(new QLabel(QStringLiteral("Fecha Firma Contrato:"), pDetalle), 1, 0);
    DTFechaFirma = SelectorFecha(pDetalle, QStringLiteral("DTFechaFirma"), Reloj::Hoy());
    lDetalle->addWidget(DTFechaFirma, 1, 1);
    CBIncluirEnCaja = new QCheckBox(QStringLiteral("Generar movimiento de  caja"), pDetalle);
    CBIncluirEnCaja->setObjectName(QStringLiteral("CBIncluirEnCaja"));
    lDetalle->addWidget(CBIncluirEnCaja, 2, 0, 1, 2);
    lDetalle->addWidget(new QLabel(QStringLiteral("Recaudadora:"), pDetalle), 3, 0);
    DBMRecaudadoras = new QComboBox(pDetalle);
    DBMRecaudadoras->setObjectName(QStringLiteral("DBMRecaudadoras"));
    lDetalle->addWidget(DBMRecaudadoras, 3, 1);
    MLBorrar = new QLabel(QStringLiteral("<a href=\"#\"> Borrar </a>"), pDetalle);
    lDetalle->addWidget(MLBorrar, 3, 2);
    LExplicacion = new QLabel(QStringLiteral("Si se deja dinero a modo de reserva, usted puede definir en qué número "
                                             "de pago del contrato le descontará el importe adelantado."),
                              pDetalle);
    LExplicacion->setWordWrap(true);
    lDetalle->addWidget(LExplicacion, 4, 0, 1, 3);
    BDescontarReserva = new QPushButton(ADescontarReserva->text(), pDetalle);
    BDescontarReserva->setObjectName(QStringLiteral("BDescontarReserva"));
    lDetalle->addWidget(BDescontarReserva, 5, 0);
    lDetalle->setColumnStretch(2, 1);
    lDetalle->setRowStretch(6, 1);
    PCPaginas->addTab(pDetalle, QStringLiteral("Detalle de reserva"));

    MObs = new QPlainTextEdit(PCPaginas);
    MObs->setObjectName(QStringLiteral("MObs"));
    PCPaginas->addTab(MObs, QStringLiteral("Observaciones"));

    auto *pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(new QLabel(QStringLiteral("Total a pagar:"), AreaCliente()));
    // Starts as a formatted zero. Later recalcular keeps it up to date, and the receipt prints
    // this label's text.
    LTotal = new QLabel(FormatearImporte(Importe(), 2), AreaCliente());
    LTotal->setObjectName(QStringLiteral("LTotal"));
    pie->addWidget(LTotal);
    raiz->addLayout(pie);

    TBVistaPrevia = new QToolButton(PBotoneraBase);
    TBVistaPrevia->setDefaultAction(APreview);
    TBVistaPrevia->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Both receipt buttons stay hidden until Inicializar opens the window in read-only mode, where
    // a stored reservation is loaded.
    TBVistaPrevia->setVisible(false);
    TBImprimir = new QToolButton(PBotoneraBase);
    TBImprimir->setDefaultAction(AImprimir);
    TBImprimir->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBImprimir->setVisible(false);
    // Positions 0 and 1 put the receipt buttons ahead of those already in the bar. Without a
    // layout they simply stay children of the bar.
    if (QHBoxLayout *b = LayoutBotonera()) {
        b->insertWidget(0, TBVistaPrevia);
        b->insertWidget(1, TBImprimir);
    }

    // The three typed lookups run when editing ends, not on each keystroke. setText does not emit
    // this signal, so filling the fields from code starts no lookup by itself.
    connect(ECodigoInm, &QLineEdit::editingFinished, this, &TFReservaDeAlquilerABM::ECodigoInmExit);
    connect(EIdInquilino, &QLineEdit::editingFinished, this,
            [this] { buscarPersona(false, EIdInquilino->text().toInt()); });
    connect(EIdMartillero, &QLineEdit::editingFinished, this,
            [this] { buscarPersona(true, EIdMartillero->text().toInt()); });
    connect(ABuscarInmueble, &QAction::triggered, this, &TFReservaDeAlquilerABM::ABuscarInmuebleExecute);
    connect(ABuscarInquilino, &QAction::triggered, this, &TFReservaDeAlquilerABM::ABuscarInquilinoExecute);
    connect(ABuscarMartillero, &QAction::triggered, this, &TFReservaDeAlquilerABM::ABuscarMartilleroExecute);
    connect(AAgregarInquilino, &QAction::triggered, this, &TFReservaDeAlquilerABM::AAgregarInquilinoExecute);
    connect(AModificarInquilino, &QAction::triggered, this, &TFReservaDeAlquilerABM::AModificarInquilinoExecute);
    connect(AAgregarGasto, &QAction::triggered, this, &TFReservaDeAlquilerABM::AAgregarGastoExecute);
    connect(AEliminarGasto, &QAction::triggered, this, &TFReservaDeAlquilerABM::AEliminarGastoExecute);
    connect(ADescontarReserva, &QAction::triggered, this, &TFReservaDeAlquilerABM::ADescontarReservaExecute);
    connect(APreview, &QAction::triggered, this, &TFReservaDeAlquilerABM::APreviewExecute);
    connect(AImprimir, &QAction::triggered, this, &TFReservaDeAlquilerABM::AImprimirExecute);
    // These push buttons copied only the text of their actions, so each click has to be forwarded.
    // Going through trigger also means that a disabled action ignores the click.
    connect(BAgregarGasto, &QPushButton::clicked, AAgregarGasto, &QAction::trigger);
    connect(BEliminarGasto, &QPushButton::clicked, AEliminarGasto, &QAction::trigger);
    connect(BDescontarReserva, &QPushButton::clicked, ADescontarReserva, &QAction::trigger);
    // Index 0 is the blank entry with id 0 that cargarRecaudadoras adds first, so the link means
    // "none chosen".
    connect(MLBorrar, &QLabel::linkActivated, this, [this] { DBMRecaudadoras->setCurrentIndex(0); });
    // This also runs when Inicializar ticks the box for a stored reservation, hence the mode test:
    // outside a new reservation the combo must stay disabled even if the box is ticked.
    connect(CBIncluirEnCaja, &QCheckBox::toggled, this, [this](bool marcado) {
        DBMRecaudadoras->setEnabled(marcado && m_modo == ModoEdicion::Alta);
    });
    // The box starts unticked and toggled has not fired yet, so the matching combo state is set by
    // hand.
    DBMRecaudadoras->setEnabled(false);
    PCPaginas->setCurrentIndex(0);
}

// m_inmueble keeps its own connection, so both are updated together. Call this before Inicializar,
// which loads the stored property through m_inmueble.
void TFReservaDeAlquilerABM::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_inmueble.SetConexion(conexion);
}

// Gives the queries of this class a reference resolved by ConexionDeTrabajo. The search windows
// and person dialogs receive the m_conexion pointer itself.
Conexion &TFReservaDeAlquilerABM::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Fills the combo with the entities of the working company, by name, each carrying its id as item
// data. That id is what Inicializar searches for and leerPantalla reads. Clearing first keeps a
// second Inicializar from duplicating the entries.
void TFReservaDeAlquilerABM::cargarRecaudadoras()
{
    DBMRecaudadoras->clear();
    // The blank entry must stay first: index 0 is used as "none" by the clear link and when a
    // stored id is not in the list.
    DBMRecaudadoras->addItem(QString(), 0);
    QSqlQuery q = conexion().Ejecutar(
        QStringLiteral("SELECT idRecaudadora, Nombre FROM EntidadesRecaudadoras WHERE idEmpresa = :e ORDER BY Nombre"),
        {{"e", EmpresaDeTrabajo()}});
    while (q.next())
        DBMRecaudadoras->addItem(LeerTexto(q.value(1)), LeerEntero(q.value(0), 0));
}

// Sets the mode, loads or resets the data, and then locks or shows the widgets to suit. m_reserva
// is replaced here, so whatever a caller prefilled earlier is lost. Errors are not caught: a
// failed load or a reservation that may not be changed reaches the caller as an exception.
void TFReservaDeAlquilerABM::Inicializar(const QString &modo, int idReserva)
{
    // Any letter other than modify or read only makes a new reservation.
    const std::optional<ModoEdicion> leido = ModoEdicionDeLetra(modo);
    m_modo = leido == ModoEdicion::Modificacion || leido == ModoEdicion::Consulta ? *leido : ModoEdicion::Alta;
    // The list has to be filled before the stored id is looked up in it further down.
    cargarRecaudadoras();
    m_reserva = {};
    if (m_modo == ModoEdicion::Alta) {
        Panel3->setText(QStringLiteral("Nueva Reserva"));
        m_reserva.fecha = m_reserva.fechaFirmaContrato = Reloj::Hoy();
        DTFecha->setDate(m_reserva.fecha);
        DTFechaFirma->setDate(m_reserva.fechaFirmaContrato);
    } else {
        Panel3->setText(m_modo == ModoEdicion::Consulta ? QStringLiteral("Detalle de Reserva")
                                                     : QStringLiteral("Modificación de Reserva"));
        m_reserva = ReservasAlquiler::Cargar(conexion(), ContextoDeTrabajo::Actual(), idReserva);
        // Only modification demands an active reservation; an inactive one can still be opened
        // read only.
        if (m_modo == ModoEdicion::Modificacion && !m_reserva.activa)
            throw ErrorVardelia(QStringLiteral("Solo se puede modificar una reserva activa."));
        DTFecha->setDate(m_reserva.fecha);
        // A stored reservation may have no signing date, and a date editor ignores an invalid date
        // and would keep its old value. The reservation date is shown instead, and since
        // leerPantalla reads this field, that date is what a later save stores.
        DTFechaFirma->setDate(m_reserva.fechaFirmaContrato.isValid() ? m_reserva.fechaFirmaContrato
                                                                     : m_reserva.fecha);
        m_inmueble.Cargar(m_reserva.idInmueble);
        mostrarInmueble();
        buscarPersona(false, m_reserva.idPersona);
        buscarPersona(true, m_reserva.idMartillero);
        MFEMonto->CargarImporte(m_reserva.montoReserva);
        CBIncluirEnCaja->setChecked(m_reserva.incluirEnCaja);
        // findData gives -1 when the stored entity is not in the list, for instance one of another
        // company; max turns that into 0, the blank entry. The id in m_reserva is not touched,
        // because leerPantalla reads the combo only for a new reservation.
        DBMRecaudadoras->setCurrentIndex(std::max(0, DBMRecaudadoras->findData(m_reserva.idRecaudadora)));
        MObs->setPlainText(m_reserva.obs);
    }
    const bool d = m_modo == ModoEdicion::Consulta;
    // The cash movement is decided once, when the reservation is made.
    CBIncluirEnCaja->setEnabled(m_modo == ModoEdicion::Alta);
    // Set explicitly because toggled fires only when the tick changes: loading a reservation whose
    // box is already in the right state would not run the handler.
    DBMRecaudadoras->setEnabled(m_modo == ModoEdicion::Alta && CBIncluirEnCaja->isChecked());
    MLBorrar->setVisible(m_modo == ModoEdicion::Alta);
    for (QWidget *w : std::initializer_list<QWidget *>{ECodigoInm, TBBuscarInmueble, EIdInquilino, TBBuscarInquilino,
                                                       TBOpcionesInquilino, EIdMartillero, TBBuscarMartillero,
                                                       DTFecha, DTFechaFirma})
        w->setEnabled(!d);
    for (QWidget *w : std::initializer_list<QWidget *>{BAgregarGasto, BEliminarGasto, BDescontarReserva, LExplicacion,
                                                       TBOpcionesInquilino})
        w->setVisible(!d);
    // The amount and the notes become read only instead of disabled, so a long note can still be
    // scrolled and its text copied.
    MFEMonto->setReadOnly(d);
    MObs->setReadOnly(d);
    TBVistaPrevia->setVisible(d);
    TBImprimir->setVisible(d);
    MostrarSoloLectura(d);
    // m_reserva was replaced above, so the table and the total are rebuilt from it, also when it
    // has no expenses.
    mostrarGastos();
    PCPaginas->setCurrentIndex(0);
}

// ------------------------------------------------------------- property

void TFReservaDeAlquilerABM::SetCodigoInmueble(const QString &codigo)
{
    // setText does not emit editingFinished, so the lookup is called by hand. In read-only mode
    // that lookup returns at once and only the text would change.
    ECodigoInm->setText(codigo.trimmed().toUpper());
    ECodigoInmExit();
}

// Shows the data of m_inmueble, or blanks the fields when it holds no property. The price is the
// one in the property's rental operation.
void TFReservaDeAlquilerABM::mostrarInmueble()
{
    if (m_inmueble.idInmueble <= 0) {
        limpiarInmueble();
        return;
    }
    // Remembers the code of the property on screen, so that ECodigoInmExit can tell an unchanged
    // code from a new one.
    m_codigoMostrado = m_inmueble.Codigo.trimmed();
    ECodigoInm->setText(m_codigoMostrado);
    LDireccion->setText(m_inmueble.GetDireccionCompleta());
    LPropietario->setText(m_inmueble.Propietario.Nombre);
    TOperacion op;
    m_inmueble.GetOperacionAlquiler(op);
    LPrecio->setText(FormatearImporte(op.precio, 2));
}

// Replaces the whole object instead of resetting its id, so no owner, address or price of the
// previous property is left behind. The new object gets the connection and the working company
// again.
void TFReservaDeAlquilerABM::limpiarInmueble()
{
    m_inmueble = TInmueble(m_conexion, EmpresaDeTrabajo());
    m_codigoMostrado.clear();
    ECodigoInm->clear();
    LDireccion->setText(LineaDePuntos(27));
    LPropietario->setText(LineaDePuntos(27));
    LPrecio->clear();
}

// Puts the chosen property into a new object with this window's connection, then shows it. Both
// search paths end here, so the labels and the remembered code always follow m_inmueble.
void TFReservaDeAlquilerABM::tomarInmueble(const TInmueble &inmueble)
{
    m_inmueble = TInmueble(m_conexion, EmpresaDeTrabajo());
    m_inmueble.CopiarDe(inmueble);
    mostrarInmueble();
}

// Turns the typed code into a property: first an exact search in the registered search window and,
// if that fails, the same window shown for a manual choice. An empty code, a cancelled window or
// an error clears the property, so a code that was not found does not stay beside the data of an
// earlier one.
void TFReservaDeAlquilerABM::ECodigoInmExit()
{
    if (!editable())
        return;
    const QString codigo = ECodigoInm->text().trimmed().toUpper();
    if (codigo.isEmpty()) {
        limpiarInmueble();
        return;
    }
    // Leaving the field or pressing Enter without a change must not search again: the search below
    // asks for Disponible only, and the property this reservation already holds could fail it and
    // be cleared. Case is ignored because the typed code is upper-cased and the stored one is not:
    // "ab12" on screen is read as "AB12" and still matches.
    if (m_inmueble.idInmueble > 0 && codigo.compare(m_codigoMostrado, Qt::CaseInsensitive) == 0)
        return;
    // The result is kept outside the try block because the search window, and the property it
    // holds, are destroyed when that block ends.
    bool hallado = false;
    TInmueble encontrado(m_conexion, EmpresaDeTrabajo());
    try {
        std::unique_ptr<QWidget> ventana(RegistroVentanas::Crear(Ventanas::TFBuscarInmueble, this));
        if (auto *base = qobject_cast<TFFormBaseBuscar *>(ventana.get()); base && m_conexion)
            base->SetConexion(m_conexion);
        auto *buscar = dynamic_cast<ITFBuscarInmueble *>(ventana.get());
        if (!buscar)
            return;
        buscar->AplicarFiltroPorDefecto();
        buscar->SetOperacion(kOperacionAlquiler);
        // Only an available property is reserved.
        hallado = buscar->BuscarPorCodigo(codigo, EstadosInmueble.Disponible, QStringLiteral("A"));
        // The window keeps the filter and operation already set, so the manual choice starts from
        // them. Any outcome other than Accepted leaves hallado false.
        if (!hallado) {
            auto *dialogo = qobject_cast<QDialog *>(ventana.get());
            hallado = dialogo && Modal::Ejecutar(*dialogo) == QDialog::Accepted;
        }
        if (hallado)
            encontrado.CopiarDe(buscar->InmuebleElegido());
    } catch (const std::exception &e) {
        // The error is reported here because Qt does not support exceptions leaving a slot. It
        // then counts as "not found", even if it came after a match.
        MostrarErrorInesperado(QStringLiteral("buscar el inmueble"), e);
        hallado = false;
    }
    if (hallado)
        tomarInmueble(encontrado);
    else
        limpiarInmueble();
}

// Opens the search window without a code. Unlike the typed search, cancelling here keeps the
// property already chosen.
void TFReservaDeAlquilerABM::ABuscarInmuebleExecute()
{
    if (!editable())
        return;
    // The window has this dialog as parent but is destroyed on return; a deleted child removes
    // itself from its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> ventana(RegistroVentanas::Crear(Ventanas::TFBuscarInmueble, this));
    if (auto *base = qobject_cast<TFFormBaseBuscar *>(ventana.get()); base && m_conexion)
        base->SetConexion(m_conexion);
    auto *buscar = dynamic_cast<ITFBuscarInmueble *>(ventana.get());
    auto *dialogo = qobject_cast<QDialog *>(ventana.get());
    if (!buscar || !dialogo)
        return;
    buscar->AplicarFiltroPorDefecto();
    buscar->SetOperacion(kOperacionAlquiler);
    if (Modal::Ejecutar(*dialogo) != QDialog::Accepted)
        return;
    TInmueble elegido(m_conexion, EmpresaDeTrabajo());
    elegido.CopiarDe(buscar->InmuebleElegido());
    tomarInmueble(elegido);
}

// -------------------------------------------------------------- persons

void TFReservaDeAlquilerABM::mostrarPersona(bool martillero, int idPersona, const QString &nombre)
{
    QLineEdit *e = martillero ? EIdMartillero : EIdInquilino;
    QLabel *l = martillero ? LMartillero : LInquilino;
    (martillero ? m_reserva.idMartillero : m_reserva.idPersona) = idPersona > 0 ? idPersona : 0;
    e->setText(idPersona > 0 ? QString::number(idPersona) : QString());
    l->setText(idPersona > 0 ? nombre : LineaDePuntos(27));
}

// Common path for an id that was typed, loaded or given by the caller. Text that is not a number
// reaches it as 0 and clears the person.
void TFReservaDeAlquilerABM::buscarPersona(bool martillero, int idPersona)
{
    if (idPersona <= 0) {
        mostrarPersona(martillero, 0, {});
        return;
    }
    // Read only, an id without person is only cleared.
    const QString titulo = martillero ? QStringLiteral("Buscar Martillero") : QStringLiteral("Buscar Inquilino");
    // While editing, the lookup receives this window and a title, since it may let the user choose
    // somebody. In read-only mode it is a plain search by id that asks nothing.
    const std::optional<TPersona> persona =
        editable() ? BuscarOElegirPersona(this, idPersona, titulo, m_conexion, TiposPersona.Todos)
                   : BuscarPersonaPorId(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), idPersona,
                                        TiposPersona.Todos);
    if (persona && persona->idPersona > 0)
        mostrarPersona(martillero, persona->idPersona, persona->Nombre);
    else
        mostrarPersona(martillero, 0, {});
}

// Call it after Inicializar, which replaces m_reserva and with it the tenant id.
void TFReservaDeAlquilerABM::SetInquilino(int idPersona)
{
    buscarPersona(false, idPersona);
}

// The chosen person is shown directly, with no second lookup. Cancelling keeps the current tenant.
void TFReservaDeAlquilerABM::ABuscarInquilinoExecute()
{
    if (!editable())
        return;
    const std::optional<TPersona> inquilino = ElegirPersona(this, QStringLiteral("Buscar Inquilino"), m_conexion);
    if (inquilino && inquilino->idPersona > 0)
        mostrarPersona(false, inquilino->idPersona, inquilino->Nombre);
}

void TFReservaDeAlquilerABM::ABuscarMartilleroExecute()
{
    if (!editable())
        return;
    const std::optional<TPersona> martillero = ElegirPersona(this, QStringLiteral("Buscar Martillero"), m_conexion);
    if (martillero && martillero->idPersona > 0)
        mostrarPersona(true, martillero->idPersona, martillero->Nombre);
}

// Opens the person editor for a new person and, if one comes back with an id, looks that id up to
// make it the tenant. Cancelling leaves the current tenant in place.
void TFReservaDeAlquilerABM::AAgregarInquilinoExecute()
{
    if (!editable())
        return;
    const auto nueva = EditarPersona(this, QStringLiteral("A"), 0, QStringLiteral("Inquilino"), m_conexion);
    if (nueva && nueva->idPersona > 0)
        buscarPersona(false, nueva->idPersona);
}

void TFReservaDeAlquilerABM::AModificarInquilinoExecute()
{
    if (!editable())
        return;
    if (m_reserva.idPersona <= 0) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún Inquilino."));
        return;
    }
    // The id stays the same after the edit, but the name may have changed, so the person is looked
    // up again to refresh the label.
    if (EditarPersona(this, QStringLiteral("M"), m_reserva.idPersona, QStringLiteral("Inquilino"), m_conexion))
        buscarPersona(false, m_reserva.idPersona);
}

// ------------------------------------------------------------- expenses

void TFReservaDeAlquilerABM::AgregarGasto(const ReservasAlquiler::Gasto &g)
{
    // The expense lives only in this list until the reservation is saved. There is no mode check
    // here; the slots that edit expenses do their own.
    m_reserva.gastos.append(g);
    mostrarGastos();
}

// Asks for one expense and appends it to the reservation. Both the add button and the discount
// button come here; they differ only in whether the dialog is given the reservation amount.
void TFReservaDeAlquilerABM::abrirDialogoGasto(bool descontarReserva)
{
    if (!editable())
        return;
    TFGastoContratoABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.Inicializar(TFGastoContratoABM::Modo::Alta, nullptr);
    // The amount is taken from the field as it stands now. Changing it later does not alter a
    // discount line already added.
    if (descontarReserva)
        dialogo.SetReserva(MFEMonto->GetImporte());
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    const TDMAlquiler::DatosGasto d = dialogo.Datos();
    ReservasAlquiler::Gasto g;
    g.idTipo = d.idTipo;
    g.descripcion = d.descripcion;
    g.monto = d.monto;
    g.fechaVto = d.fechaVto;
    g.fechaPago = d.fechaPago;
    // An expense counts as paid exactly when it has a payment date: with no date, pagado is false
    // whatever montoPagado holds.
    g.pagado = d.fechaPago.isValid();
    g.montoPagado = d.montoPagado;
    g.cobrarEnNroPago = d.cobrarEnNroPago;
    AgregarGasto(g);
}

void TFReservaDeAlquilerABM::AAgregarGastoExecute()
{
    abrirDialogoGasto(false);
}

void TFReservaDeAlquilerABM::ADescontarReservaExecute()
{
    // Page 0 holds the expense table, so the new discount line is visible once the dialog closes.
    PCPaginas->setCurrentIndex(0);
    abrirDialogoGasto(true);
}

void TFReservaDeAlquilerABM::AEliminarGastoExecute()
{
    // currentRow is -1 when no row is current. The row number is used directly as a list index,
    // which holds because mostrarGastos writes expense i in row i; sorting the table would break
    // this.
    const int fila = GGastos->currentRow();
    if (!editable() || fila < 0 || fila >= m_reserva.gastos.size())
        return;
    m_reserva.gastos.removeAt(fila);
    mostrarGastos();
}

// Rebuilds the table from m_reserva.gastos and then the total, so every change to the list must be
// followed by this call. The table owns its items and deletes the ones that setItem replaces.
void TFReservaDeAlquilerABM::mostrarGastos()
{
    GGastos->setRowCount(m_reserva.gastos.size());
    for (int i = 0; i < m_reserva.gastos.size(); ++i) {
        const auto &g = m_reserva.gastos.at(i);
        GGastos->setItem(i, 0, new QTableWidgetItem(g.descripcion));
        auto *monto = new QTableWidgetItem(FormatearImporte(g.monto, 2));
        monto->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GGastos->setItem(i, 1, monto);
        GGastos->setItem(i, 2, new QTableWidgetItem(QString::number(g.cobrarEnNroPago)));
    }
    recalcular();
}

// Adds up the expense lines only; the reservation amount is not passed in and counts only if it
// was entered as an expense.
Importe TFReservaDeAlquilerABM::Total() const
{
    return ReservasAlquiler::Total(m_reserva.gastos);
}

void TFReservaDeAlquilerABM::recalcular()
{
    LTotal->setText(FormatearImporte(Total(), 2));
}

// ----------------------------------------------------------------- save

void TFReservaDeAlquilerABM::leerPantalla()
{
    // Copies into m_reserva what the widgets alone hold. The two persons and the expenses are left
    // out because they were written there as they changed.
    m_reserva.fecha = DTFecha->date();
    m_reserva.fechaFirmaContrato = DTFechaFirma->date();
    m_reserva.idInmueble = m_inmueble.idInmueble;
    m_reserva.montoReserva = MFEMonto->GetImporte();
    m_reserva.obs = MObs->toPlainText();
    // When a stored reservation is modified, the cash choice keeps its loaded values, whatever the
    // disabled widgets show.
    if (m_modo == ModoEdicion::Alta) {
        m_reserva.incluirEnCaja = CBIncluirEnCaja->isChecked();
        // Unticking the box disables the combo but does not clear it, so the id is dropped here:
        // with entity 7 selected and the box unticked, 0 is stored.
        m_reserva.idRecaudadora = m_reserva.incluirEnCaja ? DBMRecaudadoras->currentData().toInt() : 0;
    }
}

void TFReservaDeAlquilerABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!editable())
        return;
    // The amount field is checked before leerPantalla reads it; a rejected value stops the save
    // and leaves the dialog open.
    if (!MFEMonto->ValidarSalida())
        return;
    leerPantalla();
    // The typed code goes along with m_reserva, which holds only the property id, so the rules can
    // look at both.
    if (MostrarValidacion(ReservasAlquiler::Validar(m_reserva, ECodigoInm->text())))
        return;
    // What is stored: the reservation as typed, with its expense lines.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("la reserva no se registró"),
                         .yaRegistrado = QStringLiteral("La reserva ya había quedado registrada"),
                         .registroGuardado = m_modo != ModoEdicion::Alta},
                        [this](auto &reserva, const QString &direccion, GrabacionUnica &g) {
                            // Works on the reservation and address that GrabarConClave passes in,
                            // not on the widgets, and hands its GrabacionUnica on to Grabar so
                            // that a repeated attempt can be recognised as the same save.
                            ReservasAlquiler::Grabar(conexion(), ContextoDeTrabajo::Actual(), reserva, direccion, g);
                        },
                        m_reserva, m_inmueble.GetDireccionCompleta()))
        return;
    // Reached only when GrabarConClave answers true. On false the dialog stays open with
    // everything typed, ready for another try.
    accept();
}

// ---------------------------------------------------------------- print

bool TFReservaDeAlquilerABM::prepararRecibo(TFImpresionReservaAlqGenerico &recibo)
{
    // The receipt of the stored reservation with the tenant's data and the
    // total the window shows.
    try {
        // The tenant is loaded again because m_reserva keeps only the id, while the receipt needs
        // the address, tax number and tax condition too.
        TPersona inquilino(m_conexion, EmpresaDeTrabajo());
        inquilino.Cargar(m_reserva.idPersona);
        recibo.CargarReserva(m_reserva.idReserva, m_conexion);
        // The total is passed as the formatted text of the label, so the receipt shows the same
        // figures as the window.
        recibo.SetTotal(LTotal->text());
        // A tenant without a locality has id 0 or less; the name is then left blank and not
        // searched for.
        recibo.SetDatosCliente(inquilino.Nombre, inquilino.Direccion, m_reserva.fecha,
                               inquilino.idLocalidad > 0 ? NombreLocalidad(inquilino.idLocalidad, m_conexion) : QString(),
                               inquilino.CUIT, DescripcionCondicionIva(inquilino.idCondIVA, m_conexion));
    } catch (const std::exception &e) {
        // The failure is shown here, and false tells both callers to drop the half-filled receipt.
        MostrarErrorInesperado(QStringLiteral("preparar el recibo de la reserva"), e);
        return false;
    }
    return true;
}

// Previews under a name built from the reservation id: number 42 gives "ReservaDeAlquiler_42".
// Nothing is shown if the receipt could not be prepared.
void TFReservaDeAlquilerABM::APreviewExecute()
{
    TFImpresionReservaAlqGenerico recibo;
    if (prepararRecibo(recibo))
        recibo.Previsualizar(QStringLiteral("ReservaDeAlquiler_%1").arg(m_reserva.idReserva), this);
}

// Builds its own receipt rather than reusing a previewed one, so it can be printed without a
// preview first.
void TFReservaDeAlquilerABM::AImprimirExecute()
{
    TFImpresionReservaAlqGenerico recibo;
    if (prepararRecibo(recibo))
        recibo.Imprimir(this);
}
