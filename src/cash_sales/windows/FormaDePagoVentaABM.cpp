/*
 * Holds the dialog for one instalment of a sale, the generator that asks for the values of a whole
 * series, and the currency and amount helpers they share. In both dialogs Inicializar or SetMoneda
 * prepares the fields, the check boxes show or hide the groups that depend on them, and Cuota or
 * Valores gathers the result once Validar finds nothing to report. The instalment dialog can save
 * through the m_grabar callback and, in payment mode, recalculates the amount paid as its inputs
 * change. The generator writes nothing: it accepts and leaves its values to be read.
 */
#include "cash_sales/windows/FormaDePagoVentaABM.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/windows/ListaComun.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>

// Gives an amount field with two decimals that belongs to padre. Callers choose the lower bound;
// the upper one is fixed here for all of them.
TTarvoFloatEdit *EdicionImporteVenta(QWidget *padre, const char *nombre, double minimo)
{
    auto *e = new TTarvoFloatEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->SetDigits(2);
    e->SetMin(minimo);
    e->SetMax(999999999);
    e->SetErrorMessage(QStringLiteral("¡Valor mal ingresado!"));
    return e;
}

namespace {

TTarvoFloatEdit *edicionImporteFormaDePago(QWidget *padre, const char *nombre)
{
    return EdicionImporteVenta(padre, nombre, -99999999);
}

// The position in this list is stored as the interest type and passed to the late-interest
// calculation, so the order of the two items must not change.
QComboBox *tiposInteres(QWidget *padre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QStringLiteral("CBTipoInteres"));
    c->addItems({QStringLiteral("Porcentaje"), QStringLiteral("Importe Fijo")});
    return c;
}

QComboBox *monedas(QWidget *padre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QStringLiteral("DBLMoneda"));
    CargarMonedas(*c);
    return c;
}

// Returns 0 when no currency is selected, and it is this 0 that the validations receive.
int monedaElegida(const QComboBox &c)
{
    return c.currentIndex() >= 0 ? c.currentData().toInt() : 0;
}
}

// Reloads the whole list, with the name as the visible text and the id as the item's data;
// ElegirMoneda and monedaElegida rely on that id.
void CargarMonedas(QComboBox &combo, Conexion *c)
{
    combo.clear();
    QSqlQuery q = ConexionDeTrabajo(c).Ejecutar("SELECT idMoneda, Nombre FROM Monedas ORDER BY Nombre");
    while (q.next())
        combo.addItem(q.value(1).toString(), q.value(0).toInt());
    // Qt selects the first item added to an empty combo. Clearing the selection makes the user
    // choose, instead of taking the first currency by name.
    combo.setCurrentIndex(-1);
}

void ElegirMoneda(QComboBox &combo, int idMoneda)
{
    // findData gives -1 for an id that is not listed, which leaves the combo with nothing
    // selected.
    combo.setCurrentIndex(combo.findData(idMoneda));
}

// ------------------------------------------------------------ one instalment

TFFormaDePagoVentaABM::TFFormaDePagoVentaABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FFormaDePagoVentaABM"));
    auto *principal = new QVBoxLayout(AreaCliente());
    auto *f = new QFormLayout;
    MEDescripcion = new QLineEdit(AreaCliente());
    MEDescripcion->setObjectName(QStringLiteral("MEDescripcion"));
    MEDescripcion->setMaxLength(100);
    f->addRow(QStringLiteral("Descripción:"), MEDescripcion);
    MFEMonto = edicionImporteFormaDePago(AreaCliente(), "MFEMonto");
    f->addRow(QStringLiteral("Monto:"), MFEMonto);
    DBLMoneda = monedas(AreaCliente());
    f->addRow(QStringLiteral("Moneda:"), DBLMoneda);
    MFEHonorarios = edicionImporteFormaDePago(AreaCliente(), "MFEHonorarios");
    f->addRow(QStringLiteral("Honorarios:"), MFEHonorarios);
    principal->addLayout(f);

    CBVencimiento = new QCheckBox(QStringLiteral("Indicar Vencimiento"), AreaCliente());
    CBVencimiento->setObjectName(QStringLiteral("CBVencimiento"));
    principal->addWidget(CBVencimiento);
    GBDatosVto = new QGroupBox(AreaCliente());
    GBDatosVto->setObjectName(QStringLiteral("GBDatosVto"));
    auto *fv = new QFormLayout(GBDatosVto);
    DTPFechaVto = SelectorFecha(GBDatosVto, QStringLiteral("DTPFechaVto"), Reloj::Hoy());
    fv->addRow(QStringLiteral("Fecha Vto:"), DTPFechaVto);
    auto *interes = new QHBoxLayout;
    MFEInteres = edicionImporteFormaDePago(GBDatosVto, "MFEInteres");
    CBTipoInteres = tiposInteres(GBDatosVto);
    interes->addWidget(MFEInteres);
    interes->addWidget(CBTipoInteres);
    fv->addRow(QStringLiteral("Interés diario:"), interes);
    principal->addWidget(GBDatosVto);

    CBPagado = new QCheckBox(QStringLiteral("Indicar Pagado"), AreaCliente());
    CBPagado->setObjectName(QStringLiteral("CBPagado"));
    principal->addWidget(CBPagado);
    GBFechaPago = new QGroupBox(AreaCliente());
    GBFechaPago->setObjectName(QStringLiteral("GBFechaPago"));
    auto *fp = new QFormLayout(GBFechaPago);
    DTPFechaPago = SelectorFecha(GBFechaPago, QStringLiteral("DTPFechaPago"), Reloj::Hoy());
    fp->addRow(QStringLiteral("Fecha de pago:"), DTPFechaPago);
    MFEMontoPagado = edicionImporteFormaDePago(GBFechaPago, "MFEMontoPagado");
    fp->addRow(QStringLiteral("Monto pagado:"), MFEMontoPagado);
    principal->addWidget(GBFechaPago);
    principal->addStretch(1);
    GBDatosVto->setVisible(false);
    GBFechaPago->setVisible(false);

    // clicked is emitted for the user's clicks and not for setChecked, so code that ticks a box
    // must call the handler itself, as Inicializar does.
    connect(CBVencimiento, &QCheckBox::clicked, this, &TFFormaDePagoVentaABM::CBVencimientoClick);
    connect(CBPagado, &QCheckBox::clicked, this, &TFFormaDePagoVentaABM::CBPagadoClick);
    // These are the inputs of the total. MFEMontoPagado is left out on purpose of the loop:
    // CalcularTotal writes to it, and a paid amount typed by hand stays until one of the inputs
    // changes again.
    for (auto *e : {MFEMonto, MFEInteres})
        connect(e, &QLineEdit::editingFinished, this, &TFFormaDePagoVentaABM::CalcularTotal);
    for (auto *d : {DTPFechaVto, DTPFechaPago})
        connect(d, &QDateEdit::dateChanged, this, &TFFormaDePagoVentaABM::CalcularTotal);
    connect(CBTipoInteres, &QComboBox::currentIndexChanged, this, &TFFormaDePagoVentaABM::CalcularTotal);
    resize(440, 420);
}

// Keeps the whole instalment in m_cuota, so that the data without a field here return unchanged
// from Cuota. A new one takes only its currency from c and leaves the other fields at their
// defaults.
void TFFormaDePagoVentaABM::Inicializar(QChar modo, const CuotasVenta::Cuota &c)
{
    m_cuota = c;
    const bool alta = modo == QLatin1Char('A');
    const QString titulo = alta ? QStringLiteral("Nueva forma de pago") : QStringLiteral("Modificación de forma de pago");
    setWindowTitle(titulo);
    Panel3->setText(titulo);
    ElegirMoneda(*DBLMoneda, c.idMoneda);
    DTPFechaVto->setDate(Reloj::Hoy());
    DTPFechaPago->setDate(Reloj::Hoy());
    if (alta)
        return;
    MEDescripcion->setText(c.descripcion);
    MFEMonto->SetImporte(c.monto);
    MFEMontoPagado->SetImporte(c.pagado);
    MFEHonorarios->SetImporte(c.honorariosInmo);
    // A valid date is what marks an instalment as having a due date, and likewise a payment below;
    // Cuota writes a null date when the box is not ticked, so the two agree.
    if (c.fechaVto.isValid()) {
        CBVencimiento->setChecked(true);
        DTPFechaVto->setDate(c.fechaVto);
        MFEInteres->SetImporte(c.interesMoraDiario);
        CBTipoInteres->setCurrentIndex(c.tipoInteres == CuotasVenta::ImporteFijo ? 1 : 0);
    }
    if (c.fechaPago.isValid()) {
        CBPagado->setChecked(true);
        DTPFechaPago->setDate(c.fechaPago);
    }
    // Called by hand to show or hide the groups. They also clear what does not apply: a paid
    // amount of 500 without a payment date, loaded above, goes back to 0 here.
    CBVencimientoClick();
    CBPagadoClick();
}

// Hiding the payment does not untick CBPagado, so a payment already loaded is still returned by
// Cuota. m_pagoVisible is kept so that CBPagadoClick does not bring the group back.
void TFFormaDePagoVentaABM::MostrarPago(bool visible)
{
    m_pagoVisible = visible;
    CBPagado->setVisible(visible);
    GBFechaPago->setVisible(visible && CBPagado->isChecked());
}

// Turns the dialog into the recording of a payment. Call it after Inicializar, which sets the
// title again and loads the amounts the total is made from. CBPagado is ticked and then hidden, so
// the payment cannot be taken off, and the due date and interest can be seen but not edited.
void TFFormaDePagoVentaABM::ModoAsentarPago()
{
    setWindowTitle(QStringLiteral("Asentar pago de cuota"));
    Panel3->setText(windowTitle());
    m_pagoVisible = true;
    CBPagado->setChecked(true);
    CBPagado->setVisible(false);
    GBFechaPago->setVisible(true);
    CBVencimiento->setVisible(false);
    DTPFechaVto->setEnabled(false);
    MFEInteres->setReadOnly(true);
    CBTipoInteres->setEnabled(false);
    // Must be set before CalcularTotal, which does nothing outside this mode.
    m_modoPago = true;
    CalcularTotal();
    DTPFechaPago->setFocus();
}

// Proposes the amount paid: the instalment plus the late interest between the due date and the
// payment date. With 1000 and a late interest of 50 it proposes 1050; without a due date it
// proposes 1000. Outside payment mode it returns at once, so editing an instalment does not touch
// its paid amount.
void TFFormaDePagoVentaABM::CalcularTotal()
{
    if (!m_modoPago)
        return;
    const Importe monto = MFEMonto->GetImporte();
    if (!CBVencimiento->isChecked()) {
        MFEMontoPagado->SetImporte(monto);
        return;
    }
    MFEMontoPagado->SetImporte(monto + CuotasVenta::CalcularMoraCuota(CBTipoInteres->currentIndex(),
                                                                       MFEInteres->GetImporte(), monto,
                                                                       DTPFechaVto->date(), DTPFechaPago->date()));
}

void TFFormaDePagoVentaABM::CBVencimientoClick()
{
    GBDatosVto->setVisible(CBVencimiento->isChecked());
    // Unticking discards the date and the interest, so ticking again starts from today and zero.
    if (!CBVencimiento->isChecked()) {
        DTPFechaVto->setDate(Reloj::Hoy());
        MFEInteres->SetImporte(Importe());
    }
    // Runs after the fields are reset, because the box itself decides whether late interest is
    // added.
    CalcularTotal();
}

void TFFormaDePagoVentaABM::CBPagadoClick()
{
    GBFechaPago->setVisible(m_pagoVisible && CBPagado->isChecked());
    if (!CBPagado->isChecked()) {
        DTPFechaPago->setDate(Reloj::Hoy());
        MFEMontoPagado->SetImporte(Importe());
    }
}

// Builds the result on a copy of the instalment received, so the dialog's own m_cuota is not
// altered and Cuota can be called more than once.
CuotasVenta::Cuota TFFormaDePagoVentaABM::Cuota() const
{
    CuotasVenta::Cuota c = m_cuota;
    c.descripcion = MEDescripcion->text().trimmed();
    c.monto = MFEMonto->GetImporte();
    c.honorariosInmo = MFEHonorarios->GetImporte();
    c.idMoneda = monedaElegida(*DBLMoneda);
    c.moneda = DBLMoneda->currentText();
    const bool vto = CBVencimiento->isChecked();
    // Values of an unticked group are replaced by empty ones, whatever its hidden fields still
    // hold: no date, zero interest and the percentage type.
    c.fechaVto = vto ? DTPFechaVto->date() : QDate();
    c.interesMoraDiario = vto ? MFEInteres->GetImporte() : Importe();
    c.tipoInteres = vto ? CBTipoInteres->currentIndex() : CuotasVenta::Porcentaje;
    const bool pagado = CBPagado->isChecked();
    c.fechaPago = pagado ? DTPFechaPago->date() : QDate();
    c.pagado = pagado ? MFEMontoPagado->GetImporte() : Importe();
    return c;
}

QStringList TFFormaDePagoVentaABM::Validar() const
{
    return CuotasVenta::ValidarCuota(MEDescripcion->text(), MFEMonto->GetImporte(), monedaElegida(*DBLMoneda));
}

void TFFormaDePagoVentaABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (MostrarValidacion(Validar()))
        return;
    // With a callback set, a false result keeps the dialog open and the data in place. Without
    // one, the dialog only accepts and the caller has to take the data from Cuota.
    if (m_grabar && !m_grabar(Cuota(), m_grabacion))
        return;
    accept();
}

// ------------------------------------------------------------ the generator

TFGeneradorCuotasVenta::TFGeneradorCuotasVenta(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGeneradorCuotasVenta"));
    setWindowTitle(QStringLiteral("Generador de cuotas"));
    Panel3->setText(QStringLiteral("Generador de cuotas"));
    auto *principal = new QVBoxLayout(AreaCliente());
    auto *f = new QFormLayout;
    MEDescripcion = new QLineEdit(QStringLiteral("Cuota"), AreaCliente());
    MEDescripcion->setObjectName(QStringLiteral("MEDescripcion"));
    MEDescripcion->setMaxLength(80);
    f->addRow(QStringLiteral("Descripción Cuota:"), MEDescripcion);
    MFEMonto = edicionImporteFormaDePago(AreaCliente(), "MFEMonto");
    f->addRow(QStringLiteral("Monto Cuota:"), MFEMonto);
    MFEHonorarios = edicionImporteFormaDePago(AreaCliente(), "MFEHonorarios");
    f->addRow(QStringLiteral("Honorarios Inmo.:"), MFEHonorarios);
    DBLMoneda = monedas(AreaCliente());
    f->addRow(QStringLiteral("Moneda:"), DBLMoneda);
    // Instalment counts and numbers share one range, 1 to 999, so zero cannot be entered.
    auto spin = [&](const char *nombre, int valor) {
        auto *s = new QSpinBox(AreaCliente());
        s->setObjectName(QLatin1String(nombre));
        s->setRange(1, 999);
        s->setValue(valor);
        return s;
    };
    // The total and the range are separate values: 24 with 13 to 24 reaches Valores as cantidad
    // 24, desde 13 and hasta 24.
    seCantCuotas = spin("seCantCuotas", 12);
    f->addRow(QStringLiteral("Cantidad total de cuotas:"), seCantCuotas);
    SeNroCuotaInicio = spin("SeNroCuotaInicio", 1);
    SeNroCuotaFin = spin("SeNroCuotaFin", 12);
    auto *rango = new QHBoxLayout;
    rango->addWidget(SeNroCuotaInicio);
    rango->addWidget(new QLabel(QStringLiteral("Hasta"), AreaCliente()));
    rango->addWidget(SeNroCuotaFin);
    f->addRow(QStringLiteral("Generar desde la cuota:"), rango);
    principal->addLayout(f);

    CBVencimiento = new QCheckBox(QStringLiteral("Indicar fecha de vencimiento de la cuota"), AreaCliente());
    CBVencimiento->setObjectName(QStringLiteral("CBVencimiento"));
    principal->addWidget(CBVencimiento);
    GBVencimiento = new QGroupBox(AreaCliente());
    auto *fv = new QFormLayout(GBVencimiento);
    DTPFechaVto = SelectorFecha(GBVencimiento, QStringLiteral("DTPFechaVto"), Reloj::Hoy());
    fv->addRow(QStringLiteral("Primer Vto:"), DTPFechaVto);
    auto *interes = new QHBoxLayout;
    MFEInteres = edicionImporteFormaDePago(GBVencimiento, "MFEInteres");
    CBTipoInteres = tiposInteres(GBVencimiento);
    interes->addWidget(MFEInteres);
    interes->addWidget(CBTipoInteres);
    fv->addRow(QStringLiteral("Interés diario:"), interes);
    auto *dia = new QHBoxLayout;
    dia->addWidget(new QLabel(QStringLiteral("Cada cuota vencerá el día :"), GBVencimiento));
    LDia = new QLabel(QStringLiteral("10"), GBVencimiento);
    LDia->setObjectName(QStringLiteral("LDia"));
    dia->addWidget(LDia);
    dia->addWidget(new QLabel(QStringLiteral("del mes correspondiente"), GBVencimiento));
    dia->addStretch(1);
    fv->addRow(dia);
    principal->addWidget(GBVencimiento);
    principal->addStretch(1);
    GBVencimiento->setVisible(false);

    connect(CBVencimiento, &QCheckBox::clicked, this, &TFGeneradorCuotasVenta::CBVencimientoClick);
    connect(DTPFechaVto, &QDateEdit::dateChanged, this, &TFGeneradorCuotasVenta::ACambiarVencimientoExecute);
    resize(460, 440);
}

// An id that is not in the list leaves no currency selected, and Validar then passes 0.
void TFGeneradorCuotasVenta::SetMoneda(int idMoneda)
{
    ElegirMoneda(*DBLMoneda, idMoneda);
}

// Ticking shows the day of the date already in the picker. Unticking resets the group: on the
// 23rd, the picker goes back to the 10th of the current month and the interest to zero.
void TFGeneradorCuotasVenta::CBVencimientoClick()
{
    GBVencimiento->setVisible(CBVencimiento->isChecked());
    if (CBVencimiento->isChecked())
        ACambiarVencimientoExecute();
    else {
        const QDate hoy = Reloj::Hoy();
        DTPFechaVto->setDate(QDate(hoy.year(), hoy.month(), 10));
        MFEInteres->SetImporte(Importe());
        // Written directly as well, because dateChanged is emitted only when the date really
        // changes.
        LDia->setText(QStringLiteral("10"));
    }
}

void TFGeneradorCuotasVenta::ACambiarVencimientoExecute()
{
    // The label only repeats the day of the first due date: choosing the 15th shows 15.
    LDia->setText(QString::number(DTPFechaVto->date().day()));
}

// The due date and interest are filled in even when the box is not ticked, so whoever uses them
// must look at conVencimiento first.
CuotasVenta::Generador TFGeneradorCuotasVenta::Valores() const
{
    CuotasVenta::Generador g;
    g.descripcion = MEDescripcion->text().trimmed();
    g.monto = MFEMonto->GetImporte();
    g.honorarios = MFEHonorarios->GetImporte();
    g.idMoneda = monedaElegida(*DBLMoneda);
    g.moneda = DBLMoneda->currentText();
    g.cantidad = seCantCuotas->value();
    g.desde = SeNroCuotaInicio->value();
    g.hasta = SeNroCuotaFin->value();
    g.conVencimiento = CBVencimiento->isChecked();
    g.primerVencimiento = DTPFechaVto->date();
    g.interes = MFEInteres->GetImporte();
    g.tipoInteres = CBTipoInteres->currentIndex();
    return g;
}

// Checks the description as typed, while Valores returns it trimmed.
QStringList TFGeneradorCuotasVenta::Validar() const
{
    return CuotasVenta::ValidarGenerador(MEDescripcion->text(), MFEMonto->GetImporte(), monedaElegida(*DBLMoneda));
}

void TFGeneradorCuotasVenta::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (MostrarValidacion(Validar()))
        return;
    accept();
}
