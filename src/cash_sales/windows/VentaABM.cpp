/*
 * Runs the two editor windows of a property sale, the reservation and the sale itself, on a shared
 * base that holds the property box, the people, the negotiation page and the instalments.
 * Inicializar sets the mode first ("A" new, "D" read-only, anything else a change) and, except for
 * "A", reads the record and copies it to the widgets. While the window is open, instalments are
 * edited in m_cuotas, and the ids of removed ones that were already saved gather in m_eliminadas.
 * On accept, Validar calls leer to copy the widgets back into the record and checks it. Then
 * record, instalments and removed ids go to the engine in one call under the editor's save-once
 * key.
 */
#include "cash_sales/windows/VentaABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"
#include "FrameWork/Componentes/EdicionHora.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "cash_sales/windows/FormaDePagoVentaABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/BusquedaPersonas.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QTime>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TTarvoFloatEdit *edicionImporteVenta(QWidget *padre, const char *nombre)
{
    return EdicionImporteVenta(padre, nombre, 0);
}

// Makes a text box that cuts its own content, because QPlainTextEdit has no maximum length setting
// as QLineEdit does. The box is also the context of the connection, so the handler goes away with
// it.
QPlainTextEdit *memo(QWidget *padre, const char *nombre)
{
    auto *m = new QPlainTextEdit(padre);
    m->setObjectName(QLatin1String(nombre));
    // The memos hold 255 characters, as their columns.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
        const QString t = m->toPlainText();
        if (t.size() > 255) {
            // Setting the text fires textChanged again, but the nested call finds exactly 255
            // characters and does nothing, so this ends after one round. A paste that brings the
            // text to 300 characters keeps the first 255. Replacing the text puts the cursor at
            // the start, hence the move to the end.
            m->setPlainText(t.left(255));
            m->moveCursor(QTextCursor::End);
        }
    });
    return m;
}

// The range starts at 0 because the box has no blank state: plazo reads 0 as "no term given".
QSpinBox *dias(QWidget *padre, const char *nombre)
{
    auto *s = new QSpinBox(padre);
    s->setObjectName(QLatin1String(nombre));
    s->setRange(0, 9999);
    return s;
}

// Turns the 0 of a day box into an absent value, so that an untouched term is not saved as a term
// of zero days. 30 gives 30 and 0 gives nullopt; the code that fills the boxes does the reverse
// with value_or(0).
std::optional<int> plazo(const QSpinBox *s)
{
    return s->value() > 0 ? std::optional<int>(s->value()) : std::nullopt;
}
}

// ------------------------------------------------------------ the shared editor

TFOperacionVentaABM::TFOperacionVentaABM(QWidget *parent, bool esVenta) : TFDialogoBaseMDI(parent), m_esVenta(esVenta)
{
    // The property object gets its connection here, before MostrarInmuebleGuardado can load
    // anything with it. This constructor builds only what both windows share, and esVenta changes
    // just one caption in it; the derived constructors then add their people and their own pages.
    m_inmueble.SetConexion(ConexionPrincipal());
    auto *principal = new QVBoxLayout(AreaCliente());

    auto *gbInmueble = new QGroupBox(QStringLiteral("Inmueble"), AreaCliente());
    gbInmueble->setObjectName(QStringLiteral("GBInmueble"));
    auto *fi = new QGridLayout(gbInmueble);
    fi->addWidget(new QLabel(QStringLiteral("Código:"), gbInmueble), 0, 0);
    ECodigoInm = new QLineEdit(gbInmueble);
    ECodigoInm->setObjectName(QStringLiteral("ECodigoInm"));
    ECodigoInm->setMaxLength(6);
    ECodigoInm->setMaximumWidth(90);
    fi->addWidget(ECodigoInm, 0, 1);
    BBuscarInm = BotonDeTexto(gbInmueble, QStringLiteral("BBuscarInm"), QStringLiteral("Buscar (F4)"));
    BAgregarInm = BotonDeTexto(gbInmueble, QStringLiteral("BAgregarInm"), QStringLiteral("Agregar"));
    BModificarInm = BotonDeTexto(gbInmueble, QStringLiteral("BModificarInm"), QStringLiteral("Modificar"));
    fi->addWidget(BBuscarInm, 0, 2);
    fi->addWidget(BAgregarInm, 0, 3);
    fi->addWidget(BModificarInm, 0, 4);
    fi->addWidget(new QLabel(QStringLiteral("Fecha:"), gbInmueble), 0, 6);
    DTPFecha = new TEdicionFecha(Reloj::Hoy(), gbInmueble);
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fi->addWidget(DTPFecha, 0, 7);
    fi->setColumnStretch(5, 1);
    LDescripcionInm = new QLabel(LineaDePuntos(15), gbInmueble);
    LDescripcionInm->setObjectName(QStringLiteral("LDescripcionInm"));
    fi->addWidget(LDescripcionInm, 1, 0, 1, 8);
    LPropietario = new QLabel(LineaDePuntos(15), gbInmueble);
    LPropietario->setObjectName(QStringLiteral("LPropietario"));
    fi->addWidget(LPropietario, 2, 0, 1, 8);
    principal->addWidget(gbInmueble);

    auto *gbPartes = new QGroupBox(QStringLiteral("Intervinientes"), AreaCliente());
    gbPartes->setObjectName(QStringLiteral("GBPartes"));
    auto *vp = new QVBoxLayout(gbPartes);
    // Left empty here: each AgregarParte call from a derived constructor adds one row to this
    // layout and two entries to the PMOpciones menu below it.
    m_partes = new QFormLayout;
    vp->addLayout(m_partes);
    BOpciones = BotonDeTexto(gbPartes, QStringLiteral("BOpciones"), QStringLiteral("Opciones"));
    PMOpciones = new QMenu(BOpciones);
    BOpciones->setMenu(PMOpciones);
    BOpciones->setPopupMode(QToolButton::InstantPopup);
    vp->addWidget(BOpciones, 0, Qt::AlignRight);
    principal->addWidget(gbPartes);

    PCPaginas = new QTabWidget(AreaCliente());
    PCPaginas->setObjectName(QStringLiteral("PCPaginas"));
    principal->addWidget(PCPaginas, 1);

    // Negotiation
    auto *negociacion = new QWidget(PCPaginas);
    auto *fn = new QGridLayout(negociacion);
    MFEPrecio = edicionImporteVenta(negociacion, "MFEPrecio");
    DBLMoneda = new QComboBox(negociacion);
    DBLMoneda->setObjectName(QStringLiteral("DBLMoneda"));
    CargarMonedas(*DBLMoneda);
    MFEPorcVendedor = edicionImporteVenta(negociacion, "MFEPorcVendedor");
    // Both commissions are percentages of the price, so their boxes stop at 100, while the price
    // box gets no limit here.
    MFEPorcVendedor->SetMax(100);
    MFEPorcComprador = edicionImporteVenta(negociacion, "MFEPorcComprador");
    MFEPorcComprador->SetMax(100);
    LMontoVendedor = new QLabel(FormatearDinero(Importe()), negociacion);
    LMontoComprador = new QLabel(FormatearDinero(Importe()), negociacion);
    fn->addWidget(new QLabel(QStringLiteral("Precio Venta:"), negociacion), 0, 0);
    fn->addWidget(MFEPrecio, 0, 1);
    fn->addWidget(new QLabel(QStringLiteral("Moneda:"), negociacion), 0, 2);
    fn->addWidget(DBLMoneda, 0, 3);
    fn->addWidget(new QLabel(QStringLiteral("% Comisión vendedor:"), negociacion), 1, 0);
    fn->addWidget(MFEPorcVendedor, 1, 1);
    fn->addWidget(new QLabel(QStringLiteral("Monto:"), negociacion), 1, 2);
    fn->addWidget(LMontoVendedor, 1, 3);
    fn->addWidget(new QLabel(QStringLiteral("% Comisión comprador:"), negociacion), 2, 0);
    fn->addWidget(MFEPorcComprador, 2, 1);
    fn->addWidget(new QLabel(QStringLiteral("Monto:"), negociacion), 2, 2);
    fn->addWidget(LMontoComprador, 2, 3);
    fn->addWidget(new QLabel(esVenta ? QStringLiteral("Detalles negociación:") : QStringLiteral("Observación:"),
                             negociacion),
                  3, 0, Qt::AlignTop);
    MObsOperacion = memo(negociacion, "MObsOperacion");
    fn->addWidget(MObsOperacion, 3, 1, 1, 3);
    fn->setColumnStretch(3, 1);
    PCPaginas->addTab(negociacion, QStringLiteral("Negociación"));

    // Instalments
    auto *pagos = new QWidget(PCPaginas);
    auto *vpag = new QVBoxLayout(pagos);
    DBGFormasDePago = new QTableWidget(0, 4, pagos);
    DBGFormasDePago->setObjectName(QStringLiteral("DBGFormasDePago"));
    DBGFormasDePago->setHorizontalHeaderLabels(
        {QStringLiteral("Fecha Vto"), QStringLiteral("Descripción"), QStringLiteral("Monto"), QStringLiteral("Moneda")});
    DBGFormasDePago->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGFormasDePago->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing in a cell is switched off because the table only mirrors m_cuotas: text entered here
    // would never reach the list. A double click opens the instalment dialog instead, through the
    // cellDoubleClicked connection below.
    DBGFormasDePago->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGFormasDePago->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGFormasDePago->verticalHeader()->setVisible(false);
    // With this policy Qt builds the right-click menu from the actions added to the table, so
    // PresentarDetalle takes the menu away just by removing the action.
    DBGFormasDePago->setContextMenuPolicy(Qt::ActionsContextMenu);
    AEliminarTodas = new QAction(QStringLiteral("Eliminar todas las cuotas"), DBGFormasDePago);
    AEliminarTodas->setObjectName(QStringLiteral("AEliminarTodas"));
    DBGFormasDePago->addAction(AEliminarTodas);
    vpag->addWidget(DBGFormasDePago, 1);
    auto *botones = new QHBoxLayout;
    BAgregarFP = new QPushButton(QStringLiteral("Agregar"), pagos);
    BModificarFP = new QPushButton(QStringLiteral("Modificar"), pagos);
    BEliminarFP = new QPushButton(QStringLiteral("Eliminar"), pagos);
    BGenerarCuotas = new QPushButton(QStringLiteral("Generar cuotas"), pagos);
    BAgregarFP->setObjectName(QStringLiteral("BAgregarFP"));
    BModificarFP->setObjectName(QStringLiteral("BModificarFP"));
    BEliminarFP->setObjectName(QStringLiteral("BEliminarFP"));
    BGenerarCuotas->setObjectName(QStringLiteral("BGenerarCuotas"));
    for (auto *b : {BAgregarFP, BModificarFP, BEliminarFP, BGenerarCuotas})
        botones->addWidget(b);
    botones->addStretch(1);
    vpag->addLayout(botones);
    PCPaginas->addTab(pagos, QStringLiteral("Forma de Pago"));

    // These three are created here so that the shared code can use them, but they have no place in
    // a layout yet. Each derived constructor must put them on a page, the day boxes through
    // AgregarPlazosEscritura and the memo as a tab; otherwise they would float over the client
    // area.
    SEPlazoDesde = dias(AreaCliente(), "SEPlazoDesde");
    SEPlazoHasta = dias(AreaCliente(), "SEPlazoHasta");
    MObservaciones = memo(AreaCliente(), "MObservaciones");

    connect(BBuscarInm, &QToolButton::clicked, this, &TFOperacionVentaABM::ABuscarInmuebleExecute);
    // The shortcut belongs to the window and not to the button, so it still fires when the button
    // is hidden or disabled. That is why ABuscarInmuebleExecute tests the mode and the code box
    // itself.
    auto *f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, &TFOperacionVentaABM::ABuscarInmuebleExecute);
    // This signal comes on Enter and can come again when the box loses focus, so ECodigoInmExit
    // has to bear being called twice for the same code.
    connect(ECodigoInm, &QLineEdit::editingFinished, this, &TFOperacionVentaABM::ECodigoInmExit);
    connect(BAgregarInm, &QToolButton::clicked, this, &TFOperacionVentaABM::AAgregarInmuebleExecute);
    connect(BModificarInm, &QToolButton::clicked, this, &TFOperacionVentaABM::AModificarInmuebleExecute);
    // textChanged, unlike textEdited, also reports changes made by code, so the commission amounts
    // follow both the user and the values loaded from a record or a property.
    for (auto *e : {MFEPrecio, MFEPorcVendedor, MFEPorcComprador})
        connect(e, &QLineEdit::textChanged, this, &TFOperacionVentaABM::ACalcularComisionExecute);
    connect(BAgregarFP, &QPushButton::clicked, this, &TFOperacionVentaABM::AAgregarFormaDePagoExecute);
    connect(BModificarFP, &QPushButton::clicked, this, &TFOperacionVentaABM::AModificarFormaDePagoExecute);
    connect(DBGFormasDePago, &QTableWidget::cellDoubleClicked, this,
            &TFOperacionVentaABM::AModificarFormaDePagoExecute);
    connect(BEliminarFP, &QPushButton::clicked, this, &TFOperacionVentaABM::AEliminarFormaDePagoExecute);
    connect(BGenerarCuotas, &QPushButton::clicked, this, &TFOperacionVentaABM::AGenerarCuotasExecute);
    connect(AEliminarTodas, &QAction::triggered, this, &TFOperacionVentaABM::AEliminarTodasExecute);
    resize(860, 720);
}

// Places the two shared day boxes on the page given, which also makes them its children. Call it
// once per window: a widget sits in one layout only, so a second call would take the boxes away
// from the first page. The layout must already be installed on pagina.
void TFOperacionVentaABM::AgregarPlazosEscritura(QVBoxLayout &layout, QWidget *pagina)
{
    layout.addWidget(new QLabel(QStringLiteral("Rango de días desde la firma del boleto de Compra-Venta para la "
                                               "Escriturización:"),
                                pagina));
    auto *rango = new QHBoxLayout;
    rango->addWidget(new QLabel(QStringLiteral("De :"), pagina));
    rango->addWidget(SEPlazoDesde);
    rango->addWidget(new QLabel(QStringLiteral("a"), pagina));
    rango->addWidget(SEPlazoHasta);
    rango->addWidget(new QLabel(QStringLiteral("Días"), pagina));
    rango->addStretch(1);
    layout.addLayout(rango);
}

// Finds a person's entry by its caption, compared exactly, accents included. The caption is
// therefore both screen text and key: a caption changed in a constructor must be changed in leer
// and in the code that fills the window too, or this throws when the window is used.
TFOperacionVentaABM::Parte &TFOperacionVentaABM::ParteDe(const QString &rotulo)
{
    for (auto &p : m_listaPartes)
        if (p->rotulo == rotulo)
            return *p;
    throw ErrorVardelia(QStringLiteral("Parte desconocida: ") + rotulo);
}

// Adds a person to the window: a row with name and search button, a shortcut key, and the add and
// modify entries of the options menu. The entry starts without a person and has no mobile label,
// which only the sale's "Asesor" gets.
TFOperacionVentaABM::Parte &TFOperacionVentaABM::AgregarParte(const QString &rotulo, const QString &tituloBusqueda,
                                                              const QString &tecla)
{
    // The list holds pointers so that each entry keeps its address when the vector grows. The
    // lambdas below keep a reference to p for the life of the window; with entries stored by
    // value, adding the next person could leave those references dangling.
    m_listaPartes.push_back(std::make_unique<Parte>());
    Parte &p = *m_listaPartes.back();
    p.rotulo = rotulo;
    auto *fila = new QHBoxLayout;
    p.nombre = new QLabel(LineaDePuntos(15), AreaCliente());
    p.nombre->setObjectName(QStringLiteral("L") + rotulo);
    p.nombre->setMinimumWidth(300);
    auto *buscar = BotonDeTexto(AreaCliente(), QString(), QStringLiteral("Buscar (%1)").arg(tecla));
    // PresentarDetalle looks the button up by this name, "BBuscar" plus the caption, in order to
    // hide it.
    buscar->setObjectName(QStringLiteral("BBuscar") + rotulo);
    fila->addWidget(p.nombre, 1);
    fila->addWidget(buscar);
    m_partes->addRow(rotulo + QStringLiteral(":"), fila);
    // One lambda serves both button and key. It reads m_modo when it runs, because the mode is set
    // by Inicializar, after this constructor code, and because the key still works once the button
    // is hidden.
    auto buscarParte = [this, &p, tituloBusqueda] {
        if (m_modo == QLatin1String("D"))
            return;
        const std::optional<TPersona> elegida = ElegirPersona(this, tituloBusqueda);
        if (elegida && elegida->idPersona > 0)
            PonerParte(p, elegida->idPersona);
    };
    connect(buscar, &QToolButton::clicked, this, buscarParte);
    auto *atajo = new QShortcut(QKeySequence(tecla), this);
    connect(atajo, &QShortcut::activated, this, buscarParte);
    PMOpciones->addAction(QStringLiteral("Agregar ") + rotulo, this, [this, &p] { AgregarPersona(p); });
    PMOpciones->addAction(QStringLiteral("Modificar ") + rotulo, this, [this, &p] { ModificarPersona(p); });
    return p;
}

// Shows a person and keeps the id that leer will save. The entry is emptied first, so an id of 0
// or less, a person who is not found or a read that throws all leave id 0 and the dotted line,
// never the former person's name. Passing 0 is the way to clear an entry.
void TFOperacionVentaABM::PonerParte(Parte &p, int idPersona)
{
    p.id = 0;
    p.nombre->setText(LineaDePuntos(15));
    if (p.celular)
        p.celular->setText(LineaDePuntos(15));
    if (idPersona <= 0)
        return;
    const std::optional<TPersona> persona =
        BuscarPersonaPorId(ConexionDeTrabajo(nullptr), ContextoDeTrabajo::Actual(), idPersona, QStringLiteral("ALL"));
    if (!persona)
        return;
    p.id = idPersona;
    // The id is set only after the person was found, so an entry with an id above 0 always belongs
    // to someone who could be read.
    p.nombre->setText(persona->Nombre);
    if (p.celular)
        p.celular->setText(persona->celular);
}

void TFOperacionVentaABM::AgregarPersona(Parte &p)
{
    if (m_modo == QLatin1String("D"))
        return;
    // Guards against entering the same person twice: any answer but yes opens the search instead
    // of the blank form. If that search is cancelled, the entry keeps the person it had.
    if (MensajeConfirmacion(QStringLiteral("¿Se aseguró que la persona no esté ya cargada en su agenda?"))
        != ServicioMensajes::Si) {
        const std::optional<TPersona> elegida = ElegirPersona(this, QStringLiteral("Buscar ") + p.rotulo);
        if (elegida && elegida->idPersona > 0)
            PonerParte(p, elegida->idPersona);
        return;
    }
    const auto nueva = EditarPersona(this, QStringLiteral("A"), -1, p.rotulo);
    if (nueva && nueva->idPersona > 0)
        PonerParte(p, nueva->idPersona);
}

// Opens the entry's current person for editing. An entry with id 0 has nobody to edit, so the user
// is told and no dialog opens.
void TFOperacionVentaABM::ModificarPersona(Parte &p)
{
    if (p.id <= 0) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún %1.").arg(p.rotulo));
        return;
    }
    // The person is read again so that a corrected name shows at once. PonerParte takes the id by
    // value, which matters here: it sets p.id to 0 before it uses its argument.
    if (EditarPersona(this, QStringLiteral("M"), p.id, p.rotulo))
        PonerParte(p, p.id);
}

// ---- the property

void TFOperacionVentaABM::TomarInmueble(const TInmueble &inmueble, int idOperacion)
{
    // Makes this property the chosen one and replaces the price, commissions, currency and notes
    // on screen with those of one of its operations. Anything the user typed in those boxes is
    // lost, so callers avoid calling it when the property has not changed.
    m_inmueble.CopiarDe(inmueble);
    m_idInmueble = inmueble.idInmueble;
    ECodigoInm->setText(inmueble.Codigo);
    LDescripcionInm->setText(inmueble.GetDireccionCompleta());
    LPropietario->setText(inmueble.Propietario.Nombre);
    TOperacion op;
    // Without a given operation the sale operation, 2, is used, the same one
    // AModificarInmuebleExecute asks for.
    m_inmueble.GetOperacion(idOperacion > 0 ? idOperacion : 2, op);
    MFEPrecio->SetImporte(op.precio);
    MFEPorcVendedor->SetImporte(op.porcComisionInmo);
    MFEPorcComprador->SetImporte(op.porcComComprador);
    // An operation without a currency leaves the one already selected in the list.
    if (op.idMoneda > 0)
        ElegirMoneda(*DBLMoneda, op.idMoneda);
    MObsOperacion->setPlainText(op.Obs);
    ACalcularComisionExecute();
    // Lets the window react to the new property; the reservation updates its "derivado por" line
    // here. It comes last because that code reads m_inmueble, which must already hold the new
    // data.
    InmuebleTomado();
}

// Forgets the chosen property by setting its id to 0. m_inmueble keeps the data of the former one,
// and so do the price and commission boxes, so code that uses m_inmueble has to check m_idInmueble
// first.
void TFOperacionVentaABM::LimpiarInmueble()
{
    ECodigoInm->clear();
    LDescripcionInm->setText(LineaDePuntos(15));
    LPropietario->setText(LineaDePuntos(15));
    m_idInmueble = 0;
}

// Shows the property of a saved record. Address and owner are the texts stored with the record, so
// they stay as they were at the time even if the property has changed since; only the code is read
// from the property.
void TFOperacionVentaABM::MostrarInmuebleGuardado(int idInmueble, const QString &descripcion,
                                                  const QString &propietario)
{
    m_idInmueble = idInmueble;
    // A property that can't be read must not stop the record from opening: the code stays empty
    // and the stored texts are still shown.
    try {
        m_inmueble.Cargar(idInmueble);
        ECodigoInm->setText(m_inmueble.Codigo);
    } catch (const std::exception &) {
        ECodigoInm->clear();
    }
    LDescripcionInm->setText(descripcion);
    LPropietario->setText(propietario);
}

// Fixes the property of an existing record or of a sale made from a reservation. The disabled code
// box also works as a flag: ABuscarInmuebleExecute and ECodigoInmExit return at once when they
// find it disabled, which stops F4 as well.
void TFOperacionVentaABM::BloquearInmueble()
{
    ECodigoInm->setEnabled(false);
    BBuscarInm->setEnabled(false);
    BAgregarInm->setVisible(false);
}

// Creates the property search by its registered name and prepares its filters for sales, with the
// state each window asks for. The result can be empty when the window could not be made, so every
// caller tests it before use.
DialogoRegistrado<ITFBuscarInmueble> TFOperacionVentaABM::buscadorDeInmuebles()
{
    DialogoRegistrado<ITFBuscarInmueble> buscar(Ventanas::TFBuscarInmueble, this);
    if (buscar) {
        buscar->AplicarFiltroPorDefecto();
        buscar->FiltrarOperacionesDeVenta();
        buscar->SetEstado(EstadoBuscado());
    }
    return buscar;
}

void TFOperacionVentaABM::ABuscarInmuebleExecute()
{
    // Only a new record may choose its property; F4 reaches this line in the other modes too.
    if (!ECodigoInm->isEnabled() || m_modo != QLatin1String("A"))
        return;
    DialogoRegistrado<ITFBuscarInmueble> buscar = buscadorDeInmuebles();
    if (!buscar || buscar.Ejecutar() != QDialog::Accepted)
        return;
    TomarInmueble(buscar->InmuebleElegido(), buscar->GetIdOperacion());
}

// Resolves the code the user typed. An empty box drops the property, an unchanged code does
// nothing, and a new one is looked up, first directly and then with the search window. If the user
// cancels that window, the property is cleared, so a code that was not found can't stay beside the
// data of another property.
void TFOperacionVentaABM::ECodigoInmExit()
{
    if (!ECodigoInm->isEnabled())
        return;
    const QString codigo = ECodigoInm->text().trimmed();
    if (codigo.isEmpty()) {
        LDescripcionInm->setText(LineaDePuntos(15));
        LPropietario->setText(LineaDePuntos(15));
        m_idInmueble = 0;
        return;
    }
    // Leaving the box without a change must not take the property again, since that would
    // overwrite a price the user has already adjusted. Case and outer spaces don't count: "ab12"
    // matches a stored "AB12 ".
    if (m_idInmueble > 0 && m_inmueble.Codigo.trimmed().compare(codigo, Qt::CaseInsensitive) == 0)
        return;
    DialogoRegistrado<ITFBuscarInmueble> buscar = buscadorDeInmuebles();
    if (!buscar)
        return;
    const int estado = m_idInmueble > 0 ? m_inmueble.idEstado : Ventas::Disponible;
    bool hallado = buscar->BuscarPorCodigo(codigo, estado, ModoBusqueda());
    // The search window is shown only when the direct lookup fails, so a correct code is accepted
    // without any dialog.
    if (!hallado)
        hallado = buscar.Ejecutar() == QDialog::Accepted;
    if (!hallado) {
        LimpiarInmueble();
        return;
    }
    TomarInmueble(buscar->InmuebleElegido(), buscar->GetIdOperacion());
}

void TFOperacionVentaABM::AAgregarInmuebleExecute()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
    // The cast gives null both when no window was created and when the one created lacks this
    // interface, so one test covers both. The unique_ptr destroys the dialog on every way out.
    auto *editor = dynamic_cast<ITFInmuebleABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("A"), 0);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    ECodigoInm->setText(editor->GetCodigo());
    // Setting the id to 0 makes ECodigoInmExit skip its "same code" test, so the property just
    // created is looked up and taken as if its code had been typed.
    m_idInmueble = 0;
    ECodigoInmExit();
}

void TFOperacionVentaABM::AModificarInmuebleExecute()
{
    if (m_idInmueble <= 0 || ECodigoInm->text().trimmed().isEmpty()) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún inmueble."));
        return;
    }
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
    auto *editor = dynamic_cast<ITFInmuebleABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(m_esVenta ? QStringLiteral("C") : QStringLiteral("M"), m_idInmueble);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    // The property is read again with its sale operation.
    try {
        // The property is read into a separate object, so a read that fails leaves the one in use,
        // m_inmueble, as it was.
        TInmueble releido(ConexionPrincipal(), EmpresaDeTrabajo());
        releido.Cargar(m_idInmueble);
        TomarInmueble(releido, 2);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer el inmueble"), e);
    }
}

// Refreshes the two commission amounts. They are for display only: leer saves the price and the
// percentages, not these figures.
void TFOperacionVentaABM::ACalcularComisionExecute()
{
    const Importe precio = MFEPrecio->GetImporte();
    LMontoVendedor->setText(FormatearDinero(Ventas::Comision(precio, MFEPorcVendedor->GetImporte())));
    LMontoComprador->setText(FormatearDinero(Ventas::Comision(precio, MFEPorcComprador->GetImporte())));
}

// ---- instalments

void TFOperacionVentaABM::MostrarCuotas()
{
    // Rebuilds the whole table from m_cuotas. Row i always shows element i, and filaActual depends
    // on it, so each change to the vector must be followed by this call and the table must not be
    // sorted on its own.
    DBGFormasDePago->setRowCount(int(m_cuotas.size()));
    for (int i = 0; i < int(m_cuotas.size()); ++i) {
        const auto &c = m_cuotas[size_t(i)];
        auto celda = [&](int col, const QString &t, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
            auto *item = new QTableWidgetItem(t);
            item->setTextAlignment(a);
            // The table owns the item from here on and deletes the one that was in the cell, so
            // redrawing leaks nothing.
            DBGFormasDePago->setItem(i, col, item);
        };
        celda(0, c.fechaVto.isValid() ? c.fechaVto.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        celda(1, c.descripcion);
        celda(2, FormatearDinero(c.monto), Qt::AlignRight | Qt::AlignVCenter);
        celda(3, c.moneda);
    }
    DBGFormasDePago->resizeColumnToContents(0);
}

// Gives the position in m_cuotas of the selected row, or -1 when no row is selected or the row
// lies outside the list. Callers must test for -1 before indexing.
int TFOperacionVentaABM::filaActual() const
{
    const int f = DBGFormasDePago->currentRow();
    return f >= 0 && f < int(m_cuotas.size()) ? f : -1;
}

void TFOperacionVentaABM::AAgregarFormaDePagoExecute()
{
    TFFormaDePagoVentaABM dialogo(this);
    CuotasVenta::Cuota nueva;
    // A new instalment starts in the currency of the operation; with nothing selected in the list
    // this is 0.
    nueva.idMoneda = DBLMoneda->currentData().toInt();
    dialogo.Inicializar(QLatin1Char('A'), nueva);
    dialogo.MostrarPago(m_esVenta);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    m_cuotas.push_back(dialogo.Cuota());
    // Id 0 marks an instalment that is not saved yet. Deleting it later simply drops it from the
    // list, with nothing to remove at save time.
    m_cuotas.back().idFormaDePago = 0;
    MostrarCuotas();
    DBGFormasDePago->selectRow(int(m_cuotas.size()) - 1);
}

void TFOperacionVentaABM::AModificarFormaDePagoExecute()
{
    const int f = filaActual();
    if (f < 0 || m_modo == QLatin1String("D"))
        return;
    auto &c = m_cuotas[size_t(f)];
    // An instalment with payments is frozen, because changing its amount or date would no longer
    // agree with what was already collected.
    if (c.TienePagos()) {
        MensajeInformacion(QStringLiteral("No es posible modificar una cuota con pagos imputados"));
        return;
    }
    TFFormaDePagoVentaABM dialogo(this);
    dialogo.Inicializar(QLatin1Char('M'), c);
    dialogo.MostrarPago(m_esVenta);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The dialog's copy replaces the whole instalment, so its id is kept aside and put back.
    // Without that, the link to the saved instalment would depend on what the dialog returns.
    const int id = c.idFormaDePago;
    c = dialogo.Cuota();
    c.idFormaDePago = id;
    c.modificada = true;
    MostrarCuotas();
    DBGFormasDePago->selectRow(f);
}

void TFOperacionVentaABM::AEliminarFormaDePagoExecute()
{
    const int f = filaActual();
    if (f < 0 || m_modo == QLatin1String("D"))
        return;
    const auto &c = m_cuotas[size_t(f)];
    if (c.TienePagos()) {
        MensajeInformacion(QStringLiteral("No es posible eliminar una cuota con pagos imputados"));
        return;
    }
    const QString pregunta = m_esVenta ? QStringLiteral("¿ Realmente desea ELIMINAR el item seleccionado ( Se "
                                                        "eliminarán los pagos relacionados ) ?")
                                       : QStringLiteral("¿ Realmente desea ELIMINAR el item seleccionado ?");
    if (MensajeConfirmacion(pregunta) != ServicioMensajes::Si)
        return;
    // Only saved instalments need removing at save time, so their ids are noted. This must come
    // before the erase: c refers to an element of m_cuotas and is not valid afterwards.
    if (c.idFormaDePago > 0)
        m_eliminadas.push_back(c.idFormaDePago);
    m_cuotas.erase(m_cuotas.begin() + f);
    MostrarCuotas();
}

// One instalment with payments is enough to refuse the whole deletion, so the list is never
// emptied in part. It shows the message itself, and the caller just stops.
bool TFOperacionVentaABM::PuedeEliminarTodas()
{
    for (const auto &c : m_cuotas)
        if (c.TienePagos()) {
            MensajeInformacion(QStringLiteral("No es posible eliminar una cuota con pagos imputados"));
            return false;
        }
    return true;
}

void TFOperacionVentaABM::AEliminarTodasExecute()
{
    // The order counts: PuedeEliminarTodas can show a message, so it is asked last, when the
    // window is editable and there is something to delete.
    if (m_modo == QLatin1String("D") || m_cuotas.empty() || !PuedeEliminarTodas())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR todas las cuotas seleccionadas ?"))
        != ServicioMensajes::Si)
        return;
    // With ids 11, 0 and 12 in the list, 11 and 12 are noted for removal and the 0, never saved,
    // just disappears.
    for (const auto &c : m_cuotas)
        if (c.idFormaDePago > 0)
            m_eliminadas.push_back(c.idFormaDePago);
    m_cuotas.clear();
    MostrarCuotas();
}

void TFOperacionVentaABM::AGenerarCuotasExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    TFGeneradorCuotasVenta generador(this);
    generador.SetMoneda(DBLMoneda->currentData().toInt());
    if (Modal::Ejecutar(generador) != QDialog::Accepted)
        return;
    // The generated instalments are added after the existing ones and replace nothing: 3 rows plus
    // 12 generated give 15, and running the generator twice adds both sets.
    for (auto &c : generador.Generar())
        m_cuotas.push_back(c);
    MostrarCuotas();
}

// Makes the window read-only by disabling the value boxes and hiding the buttons that change
// something. Nothing here undoes it, so it is called at the end of Inicializar, once the widgets
// are filled.
void TFOperacionVentaABM::PresentarDetalle()
{
    MostrarSoloLectura(true);
    for (QWidget *w : {static_cast<QWidget *>(ECodigoInm), static_cast<QWidget *>(DTPFecha),
                       static_cast<QWidget *>(MFEPrecio), static_cast<QWidget *>(DBLMoneda),
                       static_cast<QWidget *>(MFEPorcVendedor), static_cast<QWidget *>(MFEPorcComprador),
                       static_cast<QWidget *>(SEPlazoDesde), static_cast<QWidget *>(SEPlazoHasta)})
        w->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(BBuscarInm), static_cast<QWidget *>(BAgregarInm),
                       static_cast<QWidget *>(BModificarInm), static_cast<QWidget *>(BOpciones),
                       static_cast<QWidget *>(BAgregarFP), static_cast<QWidget *>(BModificarFP),
                       static_cast<QWidget *>(BEliminarFP), static_cast<QWidget *>(BGenerarCuotas)})
        w->setVisible(false);
    for (auto &p : m_listaPartes)
        if (auto *b = findChild<QToolButton *>(QStringLiteral("BBuscar") + p->rotulo))
            b->setVisible(false);
    DBGFormasDePago->removeAction(AEliminarTodas);
    // The memos are made read-only rather than disabled, so a long text can still be scrolled and
    // copied.
    MObsOperacion->setReadOnly(true);
    MObservaciones->setReadOnly(true);
}

// An ErrorVardelia brings its own full text; any other exception has only what(), read here as
// UTF-8.
void TFOperacionVentaABM::MostrarError(const std::exception &e)
{
    const auto *ev = dynamic_cast<const ErrorVardelia *>(&e);
    MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n")
                       + (ev ? ev->TextoCompleto() : QString::fromUtf8(e.what())));
}

// ------------------------------------------------------------ the reservation

TFReservaDeVentaABM::TFReservaDeVentaABM(QWidget *parent) : TFOperacionVentaABM(parent, false)
{
    setObjectName(QStringLiteral("FReservaDeVentaABM"));
    // The captions given here are the keys that leer and Inicializar pass to ParteDe. The function
    // keys start at F5 because the base window uses F4 for the property search.
    AgregarParte(QStringLiteral("Comprador"), QStringLiteral("Buscar Comprador"), QStringLiteral("F5"));
    AgregarParte(QStringLiteral("Martillero"), QStringLiteral("Buscar Martillero"), QStringLiteral("F6"));
    AgregarParte(QStringLiteral("Escribano"), QStringLiteral("Buscar Escribano"), QStringLiteral("F7"));
    LDerivador = new QLabel(AreaCliente());
    LDerivador->setObjectName(QStringLiteral("LDerivador"));
    LDerivador->setVisible(false);
    PanelPartes()->addRow(LDerivador);

    auto *detalles = new QTabWidget(PCPaginas);
    auto *firma = new QWidget(detalles);
    auto *ff = new QFormLayout(firma);
    CBActivarDatosFirmaBoleto = new QCheckBox(QStringLiteral("Activar Edición"), firma);
    CBActivarDatosFirmaBoleto->setObjectName(QStringLiteral("CBActivarDatosFirmaBoleto"));
    ff->addRow(CBActivarDatosFirmaBoleto);
    DTPFirmaBoleto = new TEdicionFecha(Reloj::Hoy(), firma);
    DTPFirmaBoleto->setObjectName(QStringLiteral("DTPFirmaBoleto"));
    DTPFirmaBoleto->setCalendarPopup(true);
    DTPFirmaBoleto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ff->addRow(QStringLiteral("Fecha :"), DTPFirmaBoleto);
    MEHoraFirmaBoleto = new TEdicionHora(firma);
    MEHoraFirmaBoleto->setObjectName(QStringLiteral("MEHoraFirmaBoleto"));
    MEHoraFirmaBoleto->setMaximumWidth(70);
    ff->addRow(QStringLiteral("Hora :"), MEHoraFirmaBoleto);
    ELugarFirmaBoleto = new QLineEdit(firma);
    ELugarFirmaBoleto->setObjectName(QStringLiteral("ELugarFirmaBoleto"));
    ELugarFirmaBoleto->setMaxLength(100);
    ff->addRow(QStringLiteral("Lugar :"), ELugarFirmaBoleto);
    SEPlazoAceptacion = new QSpinBox(firma);
    SEPlazoAceptacion->setObjectName(QStringLiteral("SEPlazoAceptacion"));
    SEPlazoAceptacion->setRange(0, 9999);
    SEPlazoAceptacion->setSuffix(QStringLiteral(" Días"));
    SEPlazoAceptacion->setMaximumWidth(120);
    ff->addRow(QStringLiteral("Plazo aceptación:"), SEPlazoAceptacion);
    detalles->addTab(firma, QStringLiteral("Firma Boleto de Compra-Venta"));
    auto *plazos = new QWidget(detalles);
    auto *fp = new QVBoxLayout(plazos);
    AgregarPlazosEscritura(*fp, plazos);
    fp->addStretch(1);
    detalles->addTab(plazos, QStringLiteral("Plazos Escriturización"));
    // Position 1 puts these details between the negotiation and the instalments, which the base
    // constructor had added side by side.
    PCPaginas->insertTab(1, detalles, QStringLiteral("Detalles de la reserva"));
    PCPaginas->addTab(MObservaciones, QStringLiteral("Observaciones"));
    PCPaginas->setCurrentIndex(0);

    // clicked reports only the user's clicks, not setChecked. Code that sets the box must
    // therefore call the handler itself, as Inicializar does and as the next line does for the
    // initial, unticked state.
    connect(CBActivarDatosFirmaBoleto, &QCheckBox::clicked, this,
            &TFReservaDeVentaABM::CBActivarDatosFirmaBoletoClick);
    CBActivarDatosFirmaBoletoClick();
}

int TFReservaDeVentaABM::EstadoBuscado() const
{
    return m_modo == QLatin1String("A") ? Ventas::Disponible : -1;
}

// Shows who referred the property, or hides the line when there is nobody. It reads m_inmueble, so
// it has to run after that object is loaded, both from TomarInmueble and from Inicializar.
void TFReservaDeVentaABM::InmuebleTomado()
{
    const bool derivado = m_inmueble.TieneDerivador() && m_inmueble.idDerivador > 0;
    LDerivador->setVisible(derivado);
    if (derivado)
        LDerivador->setText(QStringLiteral("INMUEBLE DERIVADO POR: ") + m_inmueble.Derivador.Nombre);
}

// The disabled fields keep their content, and leer ignores them while the box is unticked.
// Unticking and ticking again before saving therefore loses nothing.
void TFReservaDeVentaABM::CBActivarDatosFirmaBoletoClick()
{
    const bool activo = CBActivarDatosFirmaBoleto->isChecked();
    DTPFirmaBoleto->setEnabled(activo);
    MEHoraFirmaBoleto->setEnabled(activo);
    ELugarFirmaBoleto->setEnabled(activo);
    CBActivarDatosFirmaBoleto->setText(activo ? QStringLiteral("Desactivar Edición")
                                              : QStringLiteral("Activar Edición"));
}

void TFReservaDeVentaABM::Inicializar(const QString &modo, int idReserva)
{
    SetModo(modo);
    QString titulo = QStringLiteral("Nueva Reserva de Venta");
    try {
        if (modo != QLatin1String("A")) {
            // Record and instalments are both read before any widget is touched, so a failed read
            // never leaves half of a reservation on screen.
            m_reserva = Ventas::LeerReserva(*ConexionPrincipal(), UsuarioActual.idEmpresa, idReserva);
            m_cuotas = Ventas::LeerCuotasReserva(*ConexionPrincipal(), UsuarioActual.idEmpresa, idReserva);
            titulo = modo == QLatin1String("D") ? QStringLiteral("Detalle de Reserva de Venta")
                                                : QStringLiteral("Modificación de Reserva de Venta");
            const auto &r = m_reserva;
            DTPFecha->setDate(r.fecha);
            MostrarInmuebleGuardado(r.idInmueble, r.descripcionInternaInmueble, r.propietarioAlaFecha);
            InmuebleTomado();
            PonerParte(ParteDe(QStringLiteral("Comprador")), r.idComprador);
            PonerParte(ParteDe(QStringLiteral("Martillero")), r.idMartillero);
            PonerParte(ParteDe(QStringLiteral("Escribano")), r.idEscribano);
            // Whether the signing data are in use is not a value of its own: a saved signing date
            // means yes. The date box can't show an empty date, so today stands in for a missing
            // one.
            CBActivarDatosFirmaBoleto->setChecked(r.fechaFirmaBoleto.isValid());
            DTPFirmaBoleto->setDate(r.fechaFirmaBoleto.isValid() ? r.fechaFirmaBoleto : Reloj::Hoy());
            MEHoraFirmaBoleto->setText(r.horaFirmaBoleto);
            ELugarFirmaBoleto->setText(r.lugarFirmaBoleto);
            CBActivarDatosFirmaBoletoClick();
            SEPlazoAceptacion->setValue(r.plazoAceptacionOferta.value_or(0));
            SEPlazoDesde->setValue(r.plazoEscriturizacionDesde.value_or(0));
            SEPlazoHasta->setValue(r.plazoEscriturizacionHasta.value_or(0));
            MFEPrecio->SetImporte(r.montoTotalVenta);
            ElegirMoneda(*DBLMoneda, r.idMoneda);
            MFEPorcVendedor->SetImporte(r.porcComisionInmo);
            MFEPorcComprador->SetImporte(r.porcComComprador);
            MObsOperacion->setPlainText(r.obsOperacion);
            MObservaciones->setPlainText(r.obsReserva);
            ACalcularComisionExecute();
            BloquearInmueble();
            // This comes after all the values are set, since it only locks what is already shown.
            if (modo == QLatin1String("D"))
                PresentarDetalle();
        } else {
            m_reserva = {};
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir la reserva"), e);
    }
    setWindowTitle(titulo);
    Panel3->setText(titulo);
    MostrarCuotas();
}

// Copies the widgets into m_reserva in place instead of building a new record, so values without a
// box here, such as the owner at the time, keep what was read from the database.
void TFReservaDeVentaABM::leer()
{
    auto &r = m_reserva;
    r.fecha = DTPFecha->date();
    r.idInmueble = m_idInmueble;
    // A new reservation takes the address from the property, but only if m_inmueble really is the
    // chosen one, as it can still hold a former property. A saved reservation keeps its stored
    // text, and the label serves only when that text is empty.
    if (m_idInmueble > 0 && m_inmueble.idInmueble == m_idInmueble && !m_inmueble.Codigo.isEmpty()
        && m_modo == QLatin1String("A"))
        r.descripcionInternaInmueble = m_inmueble.GetDireccionCompleta();
    else if (r.descripcionInternaInmueble.isEmpty())
        r.descripcionInternaInmueble = LDescripcionInm->text();
    r.idComprador = ParteDe(QStringLiteral("Comprador")).id;
    r.idMartillero = ParteDe(QStringLiteral("Martillero")).id;
    r.idEscribano = ParteDe(QStringLiteral("Escribano")).id;
    r.montoTotalVenta = MFEPrecio->GetImporte();
    // With no currency selected the id is 0 instead of whatever an empty selection would give.
    r.idMoneda = DBLMoneda->currentIndex() >= 0 ? DBLMoneda->currentData().toInt() : 0;
    r.porcComisionInmo = MFEPorcVendedor->GetImporte();
    r.porcComComprador = MFEPorcComprador->GetImporte();
    r.obsOperacion = MObsOperacion->toPlainText();
    r.obsReserva = MObservaciones->toPlainText();
    const bool firma = CBActivarDatosFirmaBoleto->isChecked();
    r.fechaFirmaBoleto = firma ? DTPFirmaBoleto->date() : QDate();
    const QString hora = MEHoraFirmaBoleto->text();
    // An hour box with nothing but its separator reads ":", which counts as no hour. With the
    // section unticked, date, hour and place are all saved empty, whatever the fields show.
    r.horaFirmaBoleto = firma && hora != QLatin1String(":") ? hora : QString();
    r.lugarFirmaBoleto = firma ? ELugarFirmaBoleto->text() : QString();
    r.plazoAceptacionOferta = plazo(SEPlazoAceptacion);
    r.plazoEscriturizacionDesde = plazo(SEPlazoDesde);
    r.plazoEscriturizacionHasta = plazo(SEPlazoHasta);
}

// Reads the widgets into m_reserva and returns the list of errors, empty when all is well.
// AAceptarExecute relies on this call to bring the record up to date before saving and doesn't
// call leer itself.
QStringList TFReservaDeVentaABM::Validar()
{
    leer();
    QStringList e = Ventas::ValidarReserva(m_reserva);
    // The box is checked as well as the record, because it can be blank while a property id is
    // still held. The test with contains avoids the same message twice, and works only while this
    // text equals the engine's to the letter.
    if (ECodigoInm->text().trimmed().isEmpty() && !e.contains(QStringLiteral("- Debe indicar el inmueble a reservar.")))
        e.prepend(QStringLiteral("- Debe indicar el inmueble a reservar."));
    const QString hora = m_reserva.horaFirmaBoleto;
    // An hour is optional, but one that is given must exist: "09:30" passes and "25:00" is
    // refused.
    if (!hora.isEmpty() && !QTime::fromString(hora, QStringLiteral("HH:mm")).isValid())
        e << QStringLiteral("- La hora de firma del boleto no es válida.");
    return e;
}

void TFReservaDeVentaABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The mode is tested first, so a read-only window never runs leer nor shows validation errors.
    if (m_modo == QLatin1String("D") || MostrarValidacion(Validar()))
        return;
    // The engine writes the new keys back into the editor's own values.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("la reserva no se guardó"),
             .yaRegistrado = QStringLiteral("La reserva ya había quedado registrada"),
             .hecho = m_textoGrabada,
             .otroFallo = [this](const std::exception &e) { MostrarError(e); },
             .registroGuardado = m_modo != QLatin1String("A")},
            [](Ventas::DatosReserva &r, std::vector<CuotasVenta::Cuota> &cuotas, const std::vector<int> &eliminadas,
               GrabacionUnica &g) {
                // The lambda captures nothing: GrabarConClave hands it the record, the
                // instalments, the removed ids and the key, so what is saved is exactly what was
                // passed to that call.
                Ventas::GrabarReserva(*ConexionPrincipal(), ContextoDeTrabajo::Actual(), r, cuotas, eliminadas, g);
            },
            m_reserva, m_cuotas, m_eliminadas))
        return;
    // Cleared only after a successful save. When the save fails the window stays open with these
    // ids still noted, and the next attempt removes those instalments too.
    m_eliminadas.clear();
    accept();
}

// ------------------------------------------------------------ the sale

TFVentaABM::TFVentaABM(QWidget *parent) : TFOperacionVentaABM(parent, true)
{
    setObjectName(QStringLiteral("FVentaABM"));
    // The sale has one person more than the reservation, so from the second on the keys move by
    // one: "Martillero" is F6 there and F7 here.
    AgregarParte(QStringLiteral("Comprador"), QStringLiteral("Buscar Comprador"), QStringLiteral("F5"));
    AgregarParte(QStringLiteral("Cónyugue"), QStringLiteral("Buscar Cónyugue"), QStringLiteral("F6"));
    AgregarParte(QStringLiteral("Martillero"), QStringLiteral("Buscar Martillero"), QStringLiteral("F7"));
    AgregarParte(QStringLiteral("Escribano"), QStringLiteral("Buscar Escribano"), QStringLiteral("F8"));

    auto *escritura = new QWidget(PCPaginas);
    escritura->setObjectName(QStringLiteral("TSEscriturizacion"));
    auto *fe = new QVBoxLayout(escritura);
    AgregarPlazosEscritura(*fe, escritura);
    auto *multa = new QHBoxLayout;
    multa->addWidget(new QLabel(QStringLiteral("Multa Diaria :"), escritura));
    MFEMultaDiaria = edicionImporteVenta(escritura, "MFEMultaDiaria");
    MFEMultaDiaria->SetMax(100);
    multa->addWidget(MFEMultaDiaria);
    multa->addWidget(new QLabel(QStringLiteral("%"), escritura));
    multa->addStretch(1);
    fe->addLayout(multa);
    fe->addStretch(1);
    PCPaginas->addTab(escritura, QStringLiteral("Escriturización"));
    // A second name for the shared memo, not another box, so what PresentarDetalle does to
    // MObservaciones holds for it too.
    MObsVenta = MObservaciones;
    PCPaginas->addTab(MObsVenta, QStringLiteral("Observaciones"));

    auto *asesor = new QWidget(PCPaginas);
    auto *fa = new QVBoxLayout(asesor);
    fa->addWidget(new QLabel(QStringLiteral("Si la venta la gestiona un asesor ( vendedor ), desde aquí podrá indicar "
                                            "quién es."),
                             asesor));
    // This person is built by hand because it has its own page, a mobile label and no shortcut
    // key. It still joins m_listaPartes, so ParteDe finds it and PonerParte fills it like the
    // others.
    m_listaPartes.push_back(std::make_unique<Parte>());
    Parte &p = *m_listaPartes.back();
    p.rotulo = QStringLiteral("Asesor");
    auto *datos = new QFormLayout;
    p.nombre = new QLabel(QStringLiteral("..............."), asesor);
    p.nombre->setObjectName(QStringLiteral("LAsesor"));
    p.celular = new QLabel(QStringLiteral("..............."), asesor);
    datos->addRow(QStringLiteral("Nombre:"), p.nombre);
    datos->addRow(QStringLiteral("Celular:"), p.celular);
    fa->addLayout(datos);
    auto *botones = new QHBoxLayout;
    auto *buscar = new QPushButton(QStringLiteral("Buscar"), asesor);
    auto *agregar = new QPushButton(QStringLiteral("Agregar"), asesor);
    auto *modificar = new QPushButton(QStringLiteral("Modificar"), asesor);
    auto *quitar = new QPushButton(QStringLiteral("Quitar"), asesor);
    buscar->setObjectName(QStringLiteral("BBuscarAsesor"));
    agregar->setObjectName(QStringLiteral("BAgregarAsesor"));
    modificar->setObjectName(QStringLiteral("BModificarAsesor"));
    quitar->setObjectName(QStringLiteral("BQuitarAsesor"));
    for (auto *b : {buscar, agregar, modificar, quitar})
        botones->addWidget(b);
    botones->addStretch(1);
    fa->addLayout(botones);
    fa->addStretch(1);
    PCPaginas->addTab(asesor, QStringLiteral("Asesor de Venta"));
    // No test for mode "D" is needed here as in AgregarParte: no key leads to this search, and
    // Inicializar hides the button in that mode.
    connect(buscar, &QPushButton::clicked, this, [this, &p] {
        const std::optional<TPersona> asesor = ElegirPersona(this, QStringLiteral("Buscar Asesor"));
        if (asesor && asesor->idPersona > 0)
            PonerParte(p, asesor->idPersona);
    });
    connect(agregar, &QPushButton::clicked, this, [this, &p] { AgregarPersona(p); });
    connect(modificar, &QPushButton::clicked, this, [this, &p] { ModificarPersona(p); });
    connect(quitar, &QPushButton::clicked, this, &TFVentaABM::AQuitarAsesorExecute);
    PCPaginas->setCurrentIndex(0);
}

// Empties the entry after a confirmation. The saved sale changes only on accept, when leer copies
// the id, now 0, into the record.
void TFVentaABM::AQuitarAsesorExecute()
{
    Parte &p = ParteDe(QStringLiteral("Asesor"));
    if (p.id <= 0) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún Asesor."));
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma quitar el asesor de la venta ?")) == ServicioMensajes::Si)
        PonerParte(p, 0);
}

// Copies m_venta to the widgets, for a saved sale and for one prepared from a reservation alike.
// m_venta must be complete before the call; the instalments are drawn apart by MostrarCuotas.
void TFVentaABM::mostrar()
{
    const auto &v = m_venta;
    DTPFecha->setDate(v.fecha);
    // The "(Ex prop.) " prefix exists only on screen: leer never reads this label back, so it
    // doesn't end up in the stored owner name.
    MostrarInmuebleGuardado(v.idInmueble, v.descripcionInternaInmueble,
                            QStringLiteral("(Ex prop.) ") + v.propietarioAlaFecha);
    PonerParte(ParteDe(QStringLiteral("Comprador")), v.idComprador);
    PonerParte(ParteDe(QStringLiteral("Cónyugue")), v.idConyugueVendedor);
    PonerParte(ParteDe(QStringLiteral("Martillero")), v.idMartillero);
    PonerParte(ParteDe(QStringLiteral("Escribano")), v.idEscribano);
    PonerParte(ParteDe(QStringLiteral("Asesor")), v.idAsesorVenta);
    MFEPrecio->SetImporte(v.montoTotalVenta);
    ElegirMoneda(*DBLMoneda, v.idMoneda);
    MFEPorcVendedor->SetImporte(v.porcComisionInmo);
    MFEPorcComprador->SetImporte(v.porcComComprador);
    MObsOperacion->setPlainText(v.obsOperacion);
    MObsVenta->setPlainText(v.obsVenta);
    SEPlazoDesde->setValue(v.plazoEscriturizacionDesde.value_or(0));
    SEPlazoHasta->setValue(v.plazoEscriturizacionHasta.value_or(0));
    // A sale without a daily fine shows 0, and leer turns 0 back into an absent value, so opening
    // and saving doesn't invent a fine.
    MFEMultaDiaria->SetImporte(v.multaDiariaEscriturizacion.value_or(Importe()));
    ACalcularComisionExecute();
}

void TFVentaABM::Inicializar(const QString &modo, int idVenta)
{
    SetModo(modo);
    QString titulo = QStringLiteral("Nueva Venta");
    try {
        if (modo != QLatin1String("A")) {
            m_venta = Ventas::LeerVenta(*ConexionPrincipal(), UsuarioActual.idEmpresa, idVenta);
            m_cuotas = Ventas::LeerCuotasVenta(*ConexionPrincipal(), UsuarioActual.idEmpresa, idVenta);
            titulo = modo == QLatin1String("D") ? QStringLiteral("Detalle de la Venta")
                                                : QStringLiteral("Modificación de la Venta");
            mostrar();
            BloquearInmueble();
            if (modo == QLatin1String("D")) {
                PresentarDetalle();
                // The whole page is disabled because the fine box on it belongs to this window and
                // PresentarDetalle doesn't know it. The lookups here and below are used without a
                // test, since the constructor creates these widgets under the same names.
                findChild<QWidget *>(QStringLiteral("TSEscriturizacion"))->setEnabled(false);
                for (const char *nombre : {"BBuscarAsesor", "BAgregarAsesor", "BModificarAsesor", "BQuitarAsesor"})
                    findChild<QPushButton *>(QLatin1String(nombre))->setVisible(false);
            }
        } else {
            // A new sale starts from an empty record. CargarDesdeReserva must therefore come after
            // Inicializar, or this line would wipe the data taken from the reservation.
            m_venta = {};
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir la venta"), e);
    }
    setWindowTitle(titulo);
    Panel3->setText(titulo);
    MostrarCuotas();
}

// Fills a new sale with the data of a reservation, dated today. It expects Inicializar with mode
// "A" to have run, because it sets neither mode nor title. If the reservation can't be turned into
// a sale, the error is shown and the widgets stay as they were.
void TFVentaABM::CargarDesdeReserva(int idReserva)
{
    try {
        m_venta = Ventas::VentaDesdeReserva(*ConexionPrincipal(), UsuarioActual.idEmpresa, idReserva, Reloj::Hoy(),
                                           m_cuotas);
    } catch (const std::exception &e) {
        MostrarError(e);
        return;
    }
    mostrar();
    // The property comes from the reservation, so the user can't pick another one for this sale.
    BloquearInmueble();
    MostrarCuotas();
}

void TFVentaABM::leer()
{
    auto &v = m_venta;
    v.fecha = DTPFecha->date();
    v.idInmueble = m_idInmueble;
    // The address is taken from the property only for a new sale made without a reservation. One
    // that comes from a reservation, or was already saved, keeps the text it has, so the
    // description agreed at the time isn't replaced by today's.
    if (m_modo == QLatin1String("A") && v.idReserva <= 0 && m_inmueble.idInmueble == m_idInmueble)
        v.descripcionInternaInmueble = m_inmueble.GetDireccionCompleta();
    v.idComprador = ParteDe(QStringLiteral("Comprador")).id;
    v.idConyugueVendedor = ParteDe(QStringLiteral("Cónyugue")).id;
    v.idMartillero = ParteDe(QStringLiteral("Martillero")).id;
    v.idEscribano = ParteDe(QStringLiteral("Escribano")).id;
    v.idAsesorVenta = ParteDe(QStringLiteral("Asesor")).id;
    v.montoTotalVenta = MFEPrecio->GetImporte();
    v.idMoneda = DBLMoneda->currentIndex() >= 0 ? DBLMoneda->currentData().toInt() : 0;
    v.porcComisionInmo = MFEPorcVendedor->GetImporte();
    v.porcComComprador = MFEPorcComprador->GetImporte();
    v.obsOperacion = MObsOperacion->toPlainText();
    v.obsVenta = MObsVenta->toPlainText();
    v.plazoEscriturizacionDesde = plazo(SEPlazoDesde);
    v.plazoEscriturizacionHasta = plazo(SEPlazoHasta);
    // 0 means that no fine was agreed and is saved as absent; 0.5 is saved as 0.5.
    const Importe multa = MFEMultaDiaria->GetImporte();
    v.multaDiariaEscriturizacion = multa.EsCero() ? std::nullopt : std::optional<Importe>(multa);
}

// Works as in the reservation: it runs leer first, so m_venta is current when AAceptarExecute
// saves it, and adds the message about the property only if the engine hasn't given it already.
QStringList TFVentaABM::Validar()
{
    leer();
    QStringList e = Ventas::ValidarVenta(m_venta);
    if (ECodigoInm->text().trimmed().isEmpty() && !e.contains(QStringLiteral("- Debe indicar el inmueble a vender.")))
        e.prepend(QStringLiteral("- Debe indicar el inmueble a vender."));
    return e;
}

void TFVentaABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (m_modo == QLatin1String("D") || MostrarValidacion(Validar()))
        return;
    // The engine writes the new keys back into the editor's own values.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("la venta no se guardó"),
             .yaRegistrado = QStringLiteral("La venta ya había quedado registrada"),
             .hecho = m_textoGrabada,
             .otroFallo = [this](const std::exception &e) { MostrarError(e); },
             .registroGuardado = m_modo != QLatin1String("A")},
            [](Ventas::DatosVenta &v, std::vector<CuotasVenta::Cuota> &cuotas, const std::vector<int> &eliminadas,
               GrabacionUnica &g) {
                // When this save throws or its outcome is not a success, GrabarConClave returns
                // false and the window stays open with the user's data, so accept is reached only
                // for a sale that is registered.
                Ventas::GrabarVenta(*ConexionPrincipal(), ContextoDeTrabajo::Actual(), v, cuotas, eliminadas, g);
            },
            m_venta, m_cuotas, m_eliminadas))
        return;
    m_eliminadas.clear();
    accept();
}
