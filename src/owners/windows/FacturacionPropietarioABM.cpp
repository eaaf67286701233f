/*
 * Builds and drives the fee invoicing window, which either creates an invoice (mode "A") or shows
 * a stored one (mode "D"). In mode "A" a typed code or a search sets m_propietario, and
 * mostrarPropietario then starts a chain of reloads: CargarAlquileres fills the properties and
 * CargarRecibos the payments of the current one. A change of property, currency or end date enters
 * that chain at CargarRecibos. Saving takes a copy of the form with datos() and passes it to
 * GrabarConClave. Mode "D" fills the same widgets from the database and locks them. Inicializar
 * has to run before an owner is set, because it fills the currencies and dates the queries read.
 */
#include "owners/windows/FacturacionPropietarioABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "owners/prints/ImpresionFactPropFE.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"
#include "properties/engine/BusquedaPersonas.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/AccesoProyecto.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

// Lays out the owner beside the voucher data, then the properties, then the receipts. The handlers
// that reload receipts are connected last, once all the widgets and fields they read exist.
TFFacturacionPropietarioABM::TFFacturacionPropietarioABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FFacturacionPropietarioABM"));
    setWindowTitle(QStringLiteral("Nueva Facturación"));
    Panel3->setText(QStringLiteral("Nueva Facturación"));
    resize(900, 640);
    AAceptar->setText(QStringLiteral("Facturar"));

    auto *v = new QVBoxLayout(AreaCliente());
    v->setContentsMargins(8, 6, 8, 6);
    auto *arriba = new QHBoxLayout;
    v->addLayout(arriba);

    GBPropietario = new QGroupBox(QStringLiteral("Propietario"), AreaCliente());
    GBPropietario->setObjectName(QStringLiteral("GBPropietario"));
    auto *gp = new QGridLayout(GBPropietario);
    ECodigo = new QLineEdit(GBPropietario);
    ECodigo->setObjectName(QStringLiteral("ECodigo"));
    // The validator limits typing only. setText bypasses it, so SetPropietario can still put a
    // zero or negative code here, and buscarCodigo checks for that itself.
    ECodigo->setValidator(new QIntValidator(1, 999999999, ECodigo));
    ECodigo->setMaximumWidth(90);
    BBuscar = new QPushButton(QStringLiteral("(F4)"), GBPropietario);
    BBuscar->setObjectName(QStringLiteral("BBuscar"));
    LNombre = new QLabel(LineaDePuntos(30), GBPropietario);
    LNombre->setObjectName(QStringLiteral("LNombre"));
    LDireccion = new QLabel(LineaDePuntos(30), GBPropietario);
    LDireccion->setObjectName(QStringLiteral("LDireccion"));
    gp->addWidget(new QLabel(QStringLiteral("Código:"), GBPropietario), 0, 0);
    gp->addWidget(ECodigo, 0, 1);
    gp->addWidget(BBuscar, 0, 2, Qt::AlignLeft);
    gp->addWidget(new QLabel(QStringLiteral("Nombre:"), GBPropietario), 1, 0);
    gp->addWidget(LNombre, 1, 1, 1, 2);
    gp->addWidget(new QLabel(QStringLiteral("Dirección:"), GBPropietario), 2, 0);
    gp->addWidget(LDireccion, 2, 1, 1, 2);
    gp->setColumnStretch(2, 1);
    arriba->addWidget(GBPropietario, 3);
    // The action is added to the window itself, with no button of its own, so F4 works wherever
    // the focus is inside the dialog.
    auto *f4 = new QAction(this);
    f4->setShortcut(QKeySequence(Qt::Key_F4));
    addAction(f4);
    connect(f4, &QAction::triggered, this, &TFFacturacionPropietarioABM::ABuscarPropietarioExecute);
    connect(BBuscar, &QPushButton::clicked, this, &TFFacturacionPropietarioABM::ABuscarPropietarioExecute);
    connect(ECodigo, &QLineEdit::editingFinished, this, &TFFacturacionPropietarioABM::buscarCodigo);

    auto *gc = new QGroupBox(QStringLiteral("Comprobante"), AreaCliente());
    gc->setObjectName(QStringLiteral("GBComprobante"));
    auto *gcl = new QGridLayout(gc);
    SESucursal = new QSpinBox(gc);
    SESucursal->setObjectName(QStringLiteral("SESucursal"));
    SESucursal->setRange(1, 9999);
    SENumero = new QSpinBox(gc);
    SENumero->setObjectName(QStringLiteral("SENumero"));
    SENumero->setRange(1, 99999999);
    DTPFecha = SelectorFecha(gc, QStringLiteral("DTPFecha"));
    LHasta = new QLabel(QStringLiteral("Facturar Hasta:"), gc);
    DTPHasta = SelectorFecha(gc, QStringLiteral("DTPHasta"));
    CBMoneda = new QComboBox(gc);
    CBMoneda->setObjectName(QStringLiteral("CBMoneda"));
    auto *numero = new QHBoxLayout;
    numero->addWidget(SESucursal);
    numero->addWidget(new QLabel(QStringLiteral("-"), gc));
    numero->addWidget(SENumero, 1);
    gcl->addWidget(new QLabel(QStringLiteral("Comprobante:"), gc), 0, 0);
    gcl->addLayout(numero, 0, 1);
    gcl->addWidget(new QLabel(QStringLiteral("Fecha:"), gc), 1, 0);
    gcl->addWidget(DTPFecha, 1, 1);
    gcl->addWidget(LHasta, 2, 0);
    gcl->addWidget(DTPHasta, 2, 1);
    gcl->addWidget(new QLabel(QStringLiteral("Moneda:"), gc), 3, 0);
    gcl->addWidget(CBMoneda, 3, 1);
    arriba->addWidget(gc, 2);

    GBInmuebles = new QGroupBox(QStringLiteral("Inmuebles del Propietario"), AreaCliente());
    GBInmuebles->setObjectName(QStringLiteral("GBInmuebles"));
    auto *vi = new QVBoxLayout(GBInmuebles);
    LSeleccione = new QLabel(QStringLiteral("Seleccione el inmueble a facturar"), GBInmuebles);
    LSeleccione->setObjectName(QStringLiteral("LSeleccione"));
    DBGInmuebles = new TDBSortGrid(GBInmuebles);
    DBGInmuebles->setObjectName(QStringLiteral("DBGInmuebles"));
    DBGInmuebles->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGInmuebles->SetDataset(&qInmuebles);
    // idInmueble has no grid column, but idInmuebleElegido reads it from the current row. The
    // order of these fields must match the value lists built in CargarAlquileres and
    // VerFacturacion.
    qInmuebles.DefinirCampos({"idInmueble", "fechaInicio", "Inmueble", "Inquilino"});
    DBGInmuebles->Modelo()->DefinirColumnas({
        {"fechaInicio", "Fecha Inicio", true, 90, FormatoColumna::Fecha},
        {"Inmueble", "Inmueble", true, 420, FormatoColumna::Texto},
        {"Inquilino", "Inquilino", true, 260, FormatoColumna::Texto},
    });
    vi->addWidget(LSeleccione);
    vi->addWidget(DBGInmuebles);
    v->addWidget(GBInmuebles, 2);

    GBRecibos = new QGroupBox(QStringLiteral("Recibos a Facturar"), AreaCliente());
    GBRecibos->setObjectName(QStringLiteral("GBRecibos"));
    auto *vr = new QVBoxLayout(GBRecibos);
    DBGRecibos = new TDBSortGrid(GBRecibos);
    DBGRecibos->setObjectName(QStringLiteral("DBGRecibos"));
    DBGRecibos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGRecibos->SetDataset(&qRecibos);
    // Seven fields in the order in which mostrarRecibos writes each row. A field added or moved
    // here has to be added or moved there as well.
    qRecibos.DefinirCampos({"idPago", "fecha", "numRecibo", "mesPagado", "total", "moneda", "honorarios"});
    DBGRecibos->Modelo()->DefinirColumnas({
        {"fecha", "Fecha", true, 90, FormatoColumna::Fecha},
        {"numRecibo", "N° Recibo", true, 120, FormatoColumna::Texto},
        {"mesPagado", "Mes pagado", true, 150, FormatoColumna::Texto},
        {"total", "Total", true, 110, FormatoColumna::Importe},
        {"moneda", "Moneda", true, 100, FormatoColumna::Texto},
        {"honorarios", "Honorarios", true, 110, FormatoColumna::Importe},
    });
    vr->addWidget(DBGRecibos);
    auto *lt = new QHBoxLayout;
    lt->addStretch(1);
    lt->addWidget(new QLabel(QStringLiteral("Total a Facturar:"), GBRecibos));
    LTotal = new QLabel(QStringLiteral("0,00"), GBRecibos);
    LTotal->setObjectName(QStringLiteral("LTotal"));
    LTotal->setStyleSheet(QStringLiteral("font-weight:bold;"));
    lt->addWidget(LTotal);
    vr->addLayout(lt);
    v->addWidget(GBRecibos, 3);

    AImprimir = new QAction(QStringLiteral("Imprimir"), this);
    AImprimir->setObjectName(QStringLiteral("AImprimir"));
    // Stays hidden while a new invoice is being prepared, since there is nothing stored to print;
    // VerFacturacion shows it.
    AImprimir->setVisible(false);
    // value(0) gives null for an empty toolbar, and insertAction with a null position appends, so
    // this works with or without existing buttons.
    TBBotones->insertAction(TBBotones->actions().value(0), AImprimir);
    connect(AImprimir, &QAction::triggered, this, &TFFacturacionPropietarioABM::AImprimirExecute);

    // Picking another property reloads its receipts. The m_cargando test ignores the row changes
    // caused by CargarAlquileres itself, which calls CargarRecibos once when its rows are in
    // place.
    connect(&qInmuebles, &Dataset::FilaActualCambiada, this, [this] {
        if (m_modo == QLatin1String("A") && !m_cargando)
            CargarRecibos();
    });
    // The mode test matters here and for the currency below: in mode "D" the grid holds the
    // receipts of a stored invoice, and a reload would replace them with pending ones.
    connect(DTPHasta, &QDateEdit::dateChanged, this, [this] {
        if (m_modo == QLatin1String("A"))
            CargarRecibos();
    });
    connect(CBMoneda, &QComboBox::currentIndexChanged, this, [this] {
        if (m_modo == QLatin1String("A"))
            CargarRecibos();
    });
}

Conexion &TFFacturacionPropietarioABM::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFFacturacionPropietarioABM::Inicializar(const QString &modo, int id)
{
    // Whatever is not "D" after trimming and upper-casing becomes "A": " d " gives "D", while an
    // empty text or "X" gives "A".
    m_modo = modo.trimmed().toUpper() == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("A");
    {
        // The first addItem moves the combo from no selection to index 0, and setDate changes the
        // end date. Unblocked, each would run CargarRecibos in mode "A" with the form half filled.
        // DTPFecha needs no blocker because no handler is connected to it.
        const QSignalBlocker b1(CBMoneda), b2(DTPHasta);
        CBMoneda->clear();
        QSqlQuery q = con().Ejecutar(QStringLiteral("SELECT idMoneda, Nombre FROM Monedas ORDER BY Nombre"));
        while (q.next())
            CBMoneda->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
        // Selects the currency with id 1. findData gives -1 when it is not in the list, and qMax
        // turns that into 0, the first currency by name.
        CBMoneda->setCurrentIndex(qMax(0, CBMoneda->findData(1)));
        DTPFecha->setDate(Reloj::Hoy());
        DTPHasta->setDate(Reloj::Hoy());
    }
    if (m_modo == QLatin1String("D")) {
        VerFacturacion(id);
        return;
    }
    // No receipts are read at this point; the grids stay empty until an owner is set.
    ProponerNumero();
}

// Puts branch 1 and the next number in the form and remembers that number, so datos() can later
// tell an untouched proposal from a number the user typed.
void TFFacturacionPropietarioABM::ProponerNumero()
{
    SESucursal->setValue(1);
    m_numeroPropuesto = ProponerNumeroFacturaHonorarios(con(), ContextoDeTrabajo::Actual());
    SENumero->setValue(int(m_numeroPropuesto));
}

// setText does not emit editingFinished, so the lookup has to be called by hand.
void TFFacturacionPropietarioABM::SetPropietario(int idPropietario)
{
    ECodigo->setText(QString::number(idPropietario));
    buscarCodigo();
}

void TFFacturacionPropietarioABM::buscarCodigo()
{
    if (m_modo != QLatin1String("A"))
        return;
    const int id = ECodigo->text().trimmed().toInt();
    // editingFinished also fires when the focus leaves the field with the code unchanged. Without
    // this exit the lists would reload each time and the chosen property would be lost.
    if (id == m_propietario.idPersona && id > 0)
        return;
    // toInt gives 0 for a blank or non-numeric text. The form is cleared only if there is
    // something to clear, a text or a loaded owner, which avoids a useless reload of an already
    // empty form.
    if (id <= 0) {
        if (!ECodigo->text().trimmed().isEmpty() || m_propietario.idPersona > 0)
            mostrarPropietario(false);
        return;
    }
    // A code that is found replaces the owner and reloads both lists through mostrarPropietario,
    // without opening the search window.
    if (const std::optional<TPersona> hallado =
            BuscarPersonaPorId(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), id, QStringLiteral("ALL"))) {
        m_propietario.CopiarDe(*hallado);
        mostrarPropietario(true);
        return;
    }
    ABuscarPropietarioExecute();
    if (m_propietario.idPersona != id || ECodigo->text().trimmed().toInt() != m_propietario.idPersona)
        mostrarPropietario(false);
}

void TFFacturacionPropietarioABM::ABuscarPropietarioExecute()
{
    // The F4 action belongs to the window, so it still fires while the owner group is disabled.
    // This test keeps the search out of the read-only view.
    if (m_modo != QLatin1String("A") || !GBPropietario->isEnabled())
        return;
    const std::optional<TPersona> propietario = ElegirPersona(this, QStringLiteral("Buscar Propietario"), m_conexion);
    // A cancelled search leaves the current owner and the lists as they were.
    if (!propietario || propietario->idPersona <= 0)
        return;
    m_propietario.CopiarDe(*propietario);
    mostrarPropietario(true);
}

// Shows m_propietario, or resets it when `encontrado` is false. The whole person is replaced, not
// just the labels, because the queries and datos() take the owner's id from it. Callers must have
// filled m_propietario before passing true.
void TFFacturacionPropietarioABM::mostrarPropietario(bool encontrado)
{
    if (!encontrado)
        m_propietario = TPersona(m_conexion, EmpresaDeTrabajo());
    {
        const QSignalBlocker b(ECodigo);
        // The code is written back from the id, so a typed "0012" becomes "12" once the owner is
        // found.
        ECodigo->setText(encontrado ? QString::number(m_propietario.idPersona) : QString());
    }
    LNombre->setText(encontrado ? m_propietario.Nombre.trimmed() : LineaDePuntos(30));
    LDireccion->setText(encontrado ? m_propietario.Direccion.trimmed() : LineaDePuntos(30));
    // VerFacturacion loads its single property and its receipts itself, so the chain of reloads
    // runs only for a new invoice.
    if (m_modo == QLatin1String("A"))
        CargarAlquileres();
}

void TFFacturacionPropietarioABM::CargarAlquileres()
{
    QList<QVariantList> filas;
    // Without an owner the row list stays empty, and loading it clears the properties of the
    // previous owner.
    if (m_propietario.idPersona > 0)
        for (const InmuebleAFacturar &i :
             InmueblesAFacturar(con(), ContextoDeTrabajo::Actual(), m_propietario.idPersona))
            filas << QVariantList{i.idInmueble, i.fechaInicio, i.inmueble, i.inquilino};
    // Loading rows can signal a new current row. The flag silences that handler, and the explicit
    // call after it reads the receipts once, also when the new list is empty and the old receipts
    // have to go.
    m_cargando = true;
    qInmuebles.CargarFilas(filas);
    m_cargando = false;
    CargarRecibos();
}

// Returns 0 when there is no property row. CargarRecibos and datos() both use it, so the property
// saved is the one whose receipts are listed.
int TFFacturacionPropietarioABM::idInmuebleElegido() const
{
    return qInmuebles.Vacio() ? 0 : LeerEntero(qInmuebles.Valor("idInmueble"), 0);
}

void TFFacturacionPropietarioABM::CargarRecibos()
{
    // Asks for the owner, property, currency and end date currently on the form. With no
    // currencies loaded it uses id 1, the same fallback as datos(), so the list and the save
    // agree.
    const QList<ReciboAFacturar> r =
        RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), m_propietario.idPersona, idInmuebleElegido(),
                         CBMoneda->count() ? CBMoneda->currentData().toInt() : 1, DTPHasta->date());
    mostrarRecibos(r, TotalHonorarios(r));
}

void TFFacturacionPropietarioABM::mostrarRecibos(const QList<ReciboAFacturar> &recibos, const Importe &total)
{
    QList<QVariantList> filas;
    // m_recibos is rebuilt in the same loop as the rows, so the payment ids that datos() sends to
    // be invoiced are exactly those on screen.
    m_recibos.clear();
    for (const ReciboAFacturar &x : recibos) {
        filas << QVariantList{x.idPago, x.fecha, x.numRecibo, x.mesPagado, QVariant::fromValue(x.total), x.moneda,
                              QVariant::fromValue(x.honorarios)};
        m_recibos << x.idPago;
    }
    qRecibos.CargarFilas(filas);
    LTotal->setText(FormatearImporte(total, 2));
}

// Copies the form into one value used both to validate and to save. The receipts come from
// m_recibos and not from a new query, so what is invoiced is what the user saw.
DatosFacturaHonorarios TFFacturacionPropietarioABM::datos() const
{
    DatosFacturaHonorarios d;
    d.fecha = DTPFecha->date();
    d.facturarHasta = DTPHasta->date();
    d.idPropietario = m_propietario.idPersona;
    d.idInmueble = idInmuebleElegido();
    d.idMoneda = CBMoneda->count() ? CBMoneda->currentData().toInt() : 1;
    d.sucursal = SESucursal->value();
    d.numero = SENumero->value();
    // True only if the user left both parts alone. With 120 proposed, 1-120 counts as proposed,
    // while 1-121 and 2-120 count as typed.
    d.numeroPropuesto = d.sucursal == 1 && d.numero == m_numeroPropuesto;
    d.recibos = m_recibos;
    return d;
}

QStringList TFFacturacionPropietarioABM::Validar() const
{
    // The second argument tells whether the owner has any property listed. The result is only a
    // list of messages; AAceptarExecute shows them.
    return ValidarFacturaHonorarios(datos(), !qInmuebles.Vacio());
}

void TFFacturacionPropietarioABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (m_modo != QLatin1String("A"))
        return;
    // The text removed below must match the validation message letter for letter, because
    // removeAll compares whole strings. If the wording changes in one place only, a retry after an
    // unknown outcome is stopped here.
    QStringList errores = Validar();
    // While an earlier save's outcome is unknown the list lacks the owner
    // payments it may have invoiced: the save tells whether there is
    // anything to invoice.
    if (m_grabacion.Incierta())
        errores.removeAll(QStringLiteral("- No existen recibos a Facturar."));
    if (!errores.isEmpty()) {
        MostrarReporte(errores);
        return;
    }
    // Kept constant through the save, so that the messages afterwards can compare the number asked
    // for with the number stored.
    const DatosFacturaHonorarios d = datos();
    FacturaHonorariosGrabada f;
    // A false result returns without accept(), so the window stays open with its data and the user
    // can try again.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("la facturación no se registró"),
             .yaRegistrado = QStringLiteral("La facturación de honorarios ya había quedado registrada"),
             .otroFallo = [this](const std::exception &e) {
                 // The failure is reported first and the receipts are read afterwards. That read
                 // has its own catch, so a second error is shown too and does not escape from this
                 // callback.
                 MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
                 // The owner payments as they are now, to invoice again.
                 try {
                     CargarRecibos();
                 } catch (const std::exception &lectura) {
                     MostrarErrorInesperado(QStringLiteral("leer los recibos a facturar"), lectura);
                 }
             }},
            [&](const DatosFacturaHonorarios &datos, GrabacionUnica &g) {
                // `f` is captured by reference; this is how the stored id and number get out of
                // the save step.
                f = GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), datos, g);
            },
            d))
        return;
    // Set before accept(), so whoever opened the window can read IdFactura() once it has closed.
    m_idFactura = f.idFactura;
    // One found done, or whose change went over what an earlier attempt had
    // stored, was said so in the step's words: not as generated now. The
    // number another desk took is said whenever the change wrote another.
    QStringList texto;
    if (!GrabadaPorUnIntentoAnterior(m_grabacion))
        texto << QStringLiteral("Se generó correctamente la facturación");
    // If 120 was asked for and 121 was stored, the message names 120 as taken and shows the
    // voucher built with 121.
    if (!m_grabacion.YaHecha() && f.numero != d.numero)
        texto << QStringLiteral("El número %1 fue usado desde otro puesto: se usó el comprobante %2.")
                     .arg(d.numero)
                     .arg(ComprobanteFacturaHonorarios(d.sucursal, f.numero));
    // The text is empty when an earlier attempt had already stored the invoice and no other number
    // needs reporting; the window then closes without a further message.
    if (!texto.isEmpty())
        MensajeInformacion(texto.join(QLatin1Char('\n')));
    accept();
}

void TFFacturacionPropietarioABM::VerFacturacion(int idFactura)
{
    // The mode changes before any widget is filled, because the reload handlers test it. In mode
    // "A", loading the property row below could bring in pending receipts.
    m_modo = QStringLiteral("D");
    const FacturaHonorarios f = LeerFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), idFactura);
    m_idFactura = f.idFactura;
    setWindowTitle(QStringLiteral("Detalles de la Facturación"));
    Panel3->setText(QStringLiteral("Detalles de la Facturación"));
    GBPropietario->setEnabled(false);
    GBInmuebles->setTitle(QStringLiteral("Inmueble Facturado"));
    LSeleccione->hide();
    GBRecibos->setTitle(QStringLiteral("Recibos Facturados"));
    LHasta->hide();
    DTPHasta->hide();

    TPersona p(m_conexion, EmpresaDeTrabajo());
    p.Cargar(f.idPropietario);
    m_propietario.CopiarDe(p);
    // If the owner could not be loaded the id is not positive, and the dotted placeholders are
    // shown in place of a name and address.
    mostrarPropietario(p.idPersona > 0);

    const InmuebleAFacturar i = InmuebleFacturado(con(), ContextoDeTrabajo::Actual(), f.idInmueble);
    // One row only, the invoiced property, in the field order given to DefinirCampos.
    qInmuebles.CargarFilas({QVariantList{i.idInmueble, i.fechaInicio, i.inmueble, i.inquilino}});
    {
        const QSignalBlocker b(CBMoneda);
        CBMoneda->setCurrentIndex(qMax(0, CBMoneda->findData(f.idMoneda)));
    }
    SESucursal->setValue(f.sucursal);
    SENumero->setValue(int(f.numero));
    DTPFecha->setDate(f.fecha);
    // The casts give the braced list a single element type; without them the loop over different
    // widget classes would not compile.
    for (QWidget *w : {static_cast<QWidget *>(SESucursal), static_cast<QWidget *>(SENumero),
                       static_cast<QWidget *>(DTPFecha)})
        w->setEnabled(false);
    CBMoneda->setEnabled(false);
    // The total of the rows shown (an invoice of a previous version stored
    // its fees added to the last decimal).
    const QList<ReciboAFacturar> recibos = RecibosFacturados(con(), ContextoDeTrabajo::Actual(), idFactura);
    mostrarRecibos(recibos, TotalHonorarios(recibos));
    MostrarSoloLectura(true);
    AImprimir->setVisible(true);
}

void TFFacturacionPropietarioABM::AImprimirExecute()
{
    Imprimir();
}

// Reads the invoice and its owner again by m_idFactura and takes nothing from the widgets, so the
// print reflects what is stored. The caller owns the returned object.
std::unique_ptr<TFImpresionFactPropFE> TFFacturacionPropietarioABM::ArmarImpresion() const
{
    const FacturaHonorarios f = LeerFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), m_idFactura);
    TPersona p(m_conexion, EmpresaDeTrabajo());
    p.Cargar(f.idPropietario);
    auto imp = std::make_unique<TFImpresionFactPropFE>();
    imp->SetEncabezado(p.Nombre.trimmed(), p.Direccion.trimmed(), f.fecha, NombreLocalidad(p.idLocalidad, m_conexion),
                       p.CUIT.trimmed(), QString(), QString());
    imp->SetTelefono(p.Telefonos.trimmed());
    // The lines must be loaded before the two calls below, since both take their amount from
    // imp->Total().
    imp->CargarItems(f.idFactura, m_conexion);
    // The lines' sum, as the window totals them, in figures and in words.
    imp->SetMontoEnLetras(ImporteEnLetras(imp->Total()));
    imp->SetTotal(FormatearImporte(imp->Total(), 2));
    return imp;
}

void TFFacturacionPropietarioABM::Imprimir()
{
    // An id of 0 means no invoice has been saved or shown in this window, so there is nothing to
    // print.
    if (m_idFactura <= 0)
        return;
    try {
        // The temporary print object lives until this whole statement ends, so it still exists
        // while its pages are printed. An error from reading the invoice or from printing ends up
        // in the same warning.
        ImprimirPaginasInforme(ArmarImpresion()->Imprimir(), QStringLiteral("Factura de honorarios"), this);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo imprimir la facturación.\n") + TextoDeError(e));
    }
}
