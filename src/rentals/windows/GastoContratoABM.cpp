/*
 * Collects the data of one contract expense in three modes: new, change and payment. Inicializar
 * picks the mode, opens the expense types and fills or locks the controls; from then on the check
 * boxes decide which dates and amounts count. OK closes the dialog only when Validar finds nothing
 * missing, and the caller then reads Datos and GenerarRecibo, since nothing is stored here.
 * SetConexion must come before Inicializar, and SetReserva after it, because Inicializar selects
 * the type of a new expense itself.
 */
#include "rentals/windows/GastoContratoABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/windows/ListaComun.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/engine/DMAlquiler.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Key of the expense type SetReserva selects; it has to match an idTipoGasto of
// TiposDeGastoContrato.
constexpr int kTipoReserva = 6;

// Gives the amount and the paid amount the same limits. The minimum is negative because a
// reservation is entered as a negative expense.
TTarvoFloatEdit *edicionImporteGasto(QWidget *padre, const QString &nombre)
{
    auto *e = new TTarvoFloatEdit(padre);
    e->setObjectName(nombre);
    e->SetMin(-99999999);
    e->SetMax(999999999);
    return e;
}
}

TFGastoContratoABM::TFGastoContratoABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGastoContratoABM"));
    Panel3->setText(QStringLiteral("Nuevo Gasto"));
    resize(520, 420);
    // Only sets the text of the query: the connection is not known until SetConexion, so
    // Inicializar opens it.
    qTipos.SetSQL(QStringLiteral("Select * From TiposDeGastoContrato Order By Descripcion"));

    auto *forma = new QGridLayout(AreaCliente());
    int fila = 0;
    // Captures the row counter by reference and does not advance it; the last control of each row
    // does, with fila++. The type lands on row 0, the description on row 1 and the amount on row
    // 2. A forgotten increment would put two rows on top of each other.
    auto etiqueta = [&](const QString &texto) { forma->addWidget(new QLabel(texto, AreaCliente()), fila, 0); };

    etiqueta(QStringLiteral("Tipo de Gasto:"));
    DBMLTipoGasto = new TDBTarvoLookupComboBox(AreaCliente());
    DBMLTipoGasto->setObjectName(QStringLiteral("DBMLTipoGasto"));
    // The key column here is idTipoGasto, while the expense row calls it idTipoGastoContrato, as
    // CargarDesde reads it.
    DBMLTipoGasto->SetLista(&qTipos, QStringLiteral("idTipoGasto"), QStringLiteral("descripcion"));
    DBMLTipoGasto->SetPermiteNulo(false);
    forma->addWidget(DBMLTipoGasto, fila++, 1, 1, 2);

    etiqueta(QStringLiteral("Descripción:"));
    MEDescripcion = new TTarvoEdit(AreaCliente());
    MEDescripcion->setObjectName(QStringLiteral("MEDescripcion"));
    MEDescripcion->setMaxLength(50);
    MEDescripcion->SetPermiteNulo(false);
    forma->addWidget(MEDescripcion, fila++, 1, 1, 2);

    etiqueta(QStringLiteral("Monto:"));
    FEMonto = edicionImporteGasto(AreaCliente(), QStringLiteral("FEMonto"));
    FEMonto->SetPermiteNulo(false);
    forma->addWidget(FEMonto, fila++, 1);

    CBFechaVto = new QCheckBox(QStringLiteral("Fecha vto:"), AreaCliente());
    CBFechaVto->setObjectName(QStringLiteral("CBFechaVto"));
    forma->addWidget(CBFechaVto, fila, 0);
    DTPFechaVto = SelectorFecha(AreaCliente(), QStringLiteral("DTPFechaVto"), Reloj::Hoy());
    // Disabled by hand because the box starts unticked, and toggled is emitted only on a change.
    DTPFechaVto->setEnabled(false);
    forma->addWidget(DTPFechaVto, fila++, 1);

    CBFechaPago = new QCheckBox(QStringLiteral("Fecha pago:"), AreaCliente());
    CBFechaPago->setObjectName(QStringLiteral("CBFechaPago"));
    forma->addWidget(CBFechaPago, fila, 0);
    DTPFechaPago = SelectorFecha(AreaCliente(), QStringLiteral("DTPFechaPago"), Reloj::Hoy());
    DTPFechaPago->setEnabled(false);
    forma->addWidget(DTPFechaPago, fila++, 1);

    etiqueta(QStringLiteral("Monto Pagado:"));
    MFEMotoPagado = edicionImporteGasto(AreaCliente(), QStringLiteral("MFEMotoPagado"));
    MFEMotoPagado->setEnabled(false);
    forma->addWidget(MFEMotoPagado, fila++, 1);

    etiqueta(QStringLiteral("Cobrarlo en pago nro :"));
    SENroPago = new TTarvoSpinEdit(AreaCliente());
    SENroPago->setObjectName(QStringLiteral("SENroPago"));
    SENroPago->setRange(0, 100);
    forma->addWidget(SENroPago, fila, 1);
    // The note shares the row of the spin box, so the row advances here and not on the line above.
    forma->addWidget(new QLabel(QStringLiteral("( Cero si se cobra fuera del pago del mes)"), AreaCliente()), fila++, 2);

    RGARetiene = new QGroupBox(AreaCliente());
    RGARetiene->setObjectName(QStringLiteral("RGARetiene"));
    auto *retiene = new QVBoxLayout(RGARetiene);
    RBRetieneInmobiliaria = new QRadioButton(QStringLiteral("   Retiene inmobiliaria"), RGARetiene);
    RBRetienePropietario = new QRadioButton(QStringLiteral("   Retiene propietario"), RGARetiene);
    // A new expense starts with the agency as holder. Radio buttons with the same parent exclude
    // each other, so one choice is enough.
    RBRetieneInmobiliaria->setChecked(true);
    retiene->addWidget(RBRetieneInmobiliaria);
    retiene->addWidget(RBRetienePropietario);
    // Stays hidden until alElegirTipo finds the deposit type selected.
    RGARetiene->setVisible(false);
    forma->addWidget(RGARetiene, fila++, 0, 1, 3);

    CBGenerarRecibo = new QCheckBox(QStringLiteral("Generar nro de recibo:"), AreaCliente());
    CBGenerarRecibo->setObjectName(QStringLiteral("CBGenerarRecibo"));
    forma->addWidget(CBGenerarRecibo, fila, 0);
    LNroRecibo = new QLabel(QStringLiteral("0000-00000000"), AreaCliente());
    LNroRecibo->setObjectName(QStringLiteral("LNroRecibo"));
    forma->addWidget(LNroRecibo, fila++, 1);
    // The receipt controls belong to a payment; Inicializar shows them in that mode.
    CBGenerarRecibo->setVisible(false);
    LNroRecibo->setVisible(false);
    forma->setColumnStretch(2, 1);
    // The empty row after the last one takes the spare height and keeps the fields together at the
    // top.
    forma->setRowStretch(fila, 1);

    connect(DBMLTipoGasto, &TDBTarvoLookupComboBox::KeyValueChanged, this, [this] { alElegirTipo(); });
    connect(CBFechaVto, &QCheckBox::toggled, DTPFechaVto, &QWidget::setEnabled);
    connect(CBFechaPago, &QCheckBox::toggled, this, &TFGastoContratoABM::alMarcarPago);
    connect(CBGenerarRecibo, &QCheckBox::toggled, this, &TFGastoContratoABM::alMarcarRecibo);
}

// Meant to run once on a new dialog: the payment mode locks controls that the other modes do not
// unlock.
void TFGastoContratoABM::Inicializar(Modo modo, Dataset *datos)
{
    // Without a row the mode falls back to a new expense, whatever was asked for. That is why both
    // branches below can dereference datos.
    m_modo = datos ? modo : Modo::Alta;
    // Opened before any key is selected, so the combo has its rows when SetKeyValue runs.
    qTipos.Abrir(ConexionDeTrabajo(m_conexion));
    if (m_modo == Modo::Modificacion) {
        Panel3->setText(QStringLiteral("Modificación del Gasto"));
        CargarDesde(*datos);
    } else if (m_modo == Modo::Pago) {
        Panel3->setText(QStringLiteral("Asentar Pago"));
        // Loads first and locks afterwards, since CargarDesde sets the enabled state of the dates
        // and the paid amount from the stored row.
        CargarDesde(*datos);
        DBMLTipoGasto->setEnabled(false);
        MEDescripcion->setReadOnly(true);
        FEMonto->setReadOnly(true);
        CBFechaVto->setEnabled(false);
        CBFechaPago->setChecked(true);
        CBFechaPago->setEnabled(false);
        DTPFechaVto->setEnabled(false);
        // Enabled explicitly: if the row already had a payment date the box was ticked by the
        // load, and ticking it again emits no signal.
        DTPFechaPago->setEnabled(true);
        // The payment is proposed for today, replacing any date the row had.
        DTPFechaPago->setDate(Reloj::Hoy());
        MFEMotoPagado->setEnabled(true);
        setTabOrder(MFEMotoPagado, DTPFechaPago);
        // Zero means charged outside the monthly payment. The field stays editable, so another
        // number can be chosen.
        SENroPago->setValue(0);
        // A receipt already given stays with its expense.
        CBGenerarRecibo->setVisible(m_reciboExistente.isEmpty());
        // Replaces the placeholder zeros, with an empty text when there is no receipt; ticking the
        // box later fills in a preview.
        LNroRecibo->setText(m_reciboExistente);
        LNroRecibo->setVisible(!m_reciboExistente.isEmpty());
    } else {
        Panel3->setText(QStringLiteral("Nuevo Gasto"));
        // Key 1 is also the fallback CargarDesde and Datos use when a row or the combo has no
        // type.
        DBMLTipoGasto->SetKeyValue(1);
        DTPFechaVto->setDate(Reloj::Hoy());
        DTPFechaPago->setDate(Reloj::Hoy());
        CBFechaVto->setChecked(false);
        CBFechaPago->setChecked(false);
    }
    // Called directly so the holder group is right even if selecting the key emitted no change.
    alElegirTipo();
}

// The focus is set here rather than in Inicializar, after the base class has handled the event,
// and again each time the dialog is shown.
void TFGastoContratoABM::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    // Recording a payment starts at the amount paid.
    if (m_modo == Modo::Pago)
        MFEMotoPagado->setFocus(Qt::OtherFocusReason);
    else
        MEDescripcion->setFocus(Qt::OtherFocusReason);
}

void TFGastoContratoABM::CargarDesde(Dataset &datos)
{
    DBMLTipoGasto->SetKeyValue(LeerEntero(datos.Valor(QStringLiteral("idTipoGastoContrato")), 1));
    MEDescripcion->setText(LeerTexto(datos.Valor(QStringLiteral("descripcion"))).trimmed());
    FEMonto->CargarImporte(LeerImporte(datos.Valor(QStringLiteral("monto"))));
    const QDate vto = LeerFecha(datos.Valor(QStringLiteral("fechaVto")));
    // A null date leaves the box unticked and the selector disabled on today. That date is just a
    // filler: Datos returns an empty date while the box is unticked.
    CBFechaVto->setChecked(vto.isValid());
    DTPFechaVto->setEnabled(vto.isValid());
    DTPFechaVto->setDate(vto.isValid() ? vto : Reloj::Hoy());
    MFEMotoPagado->CargarImporte(LeerImporte(datos.Valor(QStringLiteral("montoPagado"))));
    const QDate pago = LeerFecha(datos.Valor(QStringLiteral("fechaPago")));
    CBFechaPago->setChecked(pago.isValid());
    // Set directly as well as through alMarcarPago, which runs only when the box really changes.
    DTPFechaPago->setEnabled(pago.isValid());
    MFEMotoPagado->setEnabled(pago.isValid());
    DTPFechaPago->setDate(pago.isValid() ? pago : Reloj::Hoy());
    SENroPago->setValue(LeerEntero(datos.Valor(QStringLiteral("cobrarEnNroPago")), 0));
    // A null value counts as held by the agency, the same default as a new expense.
    const bool inmobiliaria = LeerBooleano(datos.Valor(QStringLiteral("retieneInmobiliaria")), true);
    RBRetieneInmobiliaria->setChecked(inmobiliaria);
    RBRetienePropietario->setChecked(!inmobiliaria);
    // Kept apart from the label because the payment mode decides from it whether a new receipt can
    // be asked for.
    m_reciboExistente = LeerTexto(datos.Valor(QStringLiteral("numRecibo"))).trimmed();
}

void TFGastoContratoABM::SetReserva(const Importe &montoReserva)
{
    DBMLTipoGasto->SetKeyValue(kTipoReserva);
    MEDescripcion->setText(QStringLiteral("Reserva"));
    // The sign is turned so the reservation counts as a credit: one of 5000 is loaded as -5000.
    FEMonto->CargarImporte(-montoReserva);
    alElegirTipo();
}

void TFGastoContratoABM::alElegirTipo()
{
    // Only the group's visibility changes; the chosen radio button remains, and Datos returns it
    // for any type.
    RGARetiene->setVisible(LeerEntero(DBMLTipoGasto->KeyValue(), 0) == kTipoGastoDeposito);
}

// Unticking clears the paid amount, so an old figure does not return when the box is ticked again.
// The date stays in its selector.
void TFGastoContratoABM::alMarcarPago(bool marcado)
{
    DTPFechaPago->setEnabled(marcado);
    MFEMotoPagado->setEnabled(marcado);
    if (!marcado)
        MFEMotoPagado->CargarImporte({});
}

void TFGastoContratoABM::alMarcarRecibo(bool marcado)
{
    // The number is a preview for the user. It is not part of Datos: the caller only learns
    // through GenerarRecibo that a receipt was requested.
    LNroRecibo->setText(marcado ? VistaPreviaNumeroReciboGasto(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual()) : QString());
    LNroRecibo->setVisible(marcado);
}

// An unticked box wins over what its controls hold: the date comes back empty and the paid amount
// zero. The fallback to type 1 covers a call without validation, since Validar rejects a missing
// type.
TDMAlquiler::DatosGasto TFGastoContratoABM::Datos() const
{
    TDMAlquiler::DatosGasto d;
    d.idTipo = LeerEntero(DBMLTipoGasto->KeyValue(), 1);
    d.descripcion = MEDescripcion->text().trimmed();
    d.monto = FEMonto->GetImporte();
    d.fechaVto = CBFechaVto->isChecked() ? DTPFechaVto->date() : QDate();
    d.fechaPago = CBFechaPago->isChecked() ? DTPFechaPago->date() : QDate();
    d.montoPagado = CBFechaPago->isChecked() ? MFEMotoPagado->GetImporte() : Importe();
    d.cobrarEnNroPago = SENroPago->value();
    d.retieneInmobiliaria = RBRetieneInmobiliaria->isChecked();
    return d;
}

bool TFGastoContratoABM::GenerarRecibo() const
{
    // The mode is tested too, so the box has no effect on a new or changed expense.
    return m_modo == Modo::Pago && CBGenerarRecibo->isChecked();
}

// Gathers all the missing data in one list, so the user sees it together; an empty list means the
// expense can be accepted. The amounts are only compared with zero, so the -5000 of a reservation
// passes.
QStringList TFGastoContratoABM::Validar() const
{
    QStringList lineas;
    if (DBMLTipoGasto->KeyValue().isNull())
        lineas << QStringLiteral("- Falta indicar el tipo de gasto.");
    if (MEDescripcion->text().trimmed().isEmpty())
        lineas << QStringLiteral("- Falta indicar la descripción.");
    if (FEMonto->GetImporte().EsCero())
        lineas << QStringLiteral("- Falta indicar el monto.");
    if (CBFechaPago->isChecked() && MFEMotoPagado->GetImporte().EsCero())
        lineas << QStringLiteral("- Falta indicar el monto pagado.");
    return lineas;
}

void TFGastoContratoABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The two edits check their own content before Validar reads the amounts. If the first fails,
    // the second is not checked and the dialog stays open.
    if (!FEMonto->ValidarSalida() || !MFEMotoPagado->ValidarSalida())
        return;
    const QStringList lineas = Validar();
    if (!lineas.isEmpty()) {
        MostrarReporte(lineas);
        return;
    }
    accept();
}
