/*
 * Builds the entry form for one money line, fills it from a dataset row or with defaults, and
 * accepts only once the amount and the description pass. The getters read the widgets directly, so
 * no second copy of the values has to be kept in step. Inicializar picks the kind of line and
 * loads it; ModoConceptoSimple belongs after it, since Inicializar writes its own title and can
 * show the commission box again. The commission box depends on the settlement box, and
 * CBLiquidarClick keeps the two consistent.
 */
#include "rentals/windows/PagoAlquilerTmpABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

TFPagoAlquilerTmpABM::TFPagoAlquilerTmpABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FPagoAlquilerTmpABM"));
    Panel3->setText(QStringLiteral("Nuevo pago"));
    resize(520, 260);

    auto *forma = new QGridLayout(AreaCliente());
    LFecha = new QLabel(QStringLiteral("Fecha:"), AreaCliente());
    forma->addWidget(LFecha, 0, 0);
    DTFecha = new TEdicionFecha(AreaCliente());
    DTFecha->setObjectName(QStringLiteral("DTFecha"));
    DTFecha->setCalendarPopup(true);
    DTFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Inicializar sets the date only for payments, so for a service or an extra Fecha() returns
    // this initial value unless the user changes it.
    DTFecha->setDate(Reloj::Hoy());
    forma->addWidget(DTFecha, 0, 1);

    forma->addWidget(new QLabel(QStringLiteral("Descripción:"), AreaCliente()), 1, 0);
    MEDescripcion = new TTarvoEdit(AreaCliente());
    MEDescripcion->setObjectName(QStringLiteral("MEDescripcion"));
    MEDescripcion->setMaxLength(200);
    MEDescripcion->SetPermiteNulo(false);
    forma->addWidget(MEDescripcion, 1, 1, 1, 2);

    forma->addWidget(new QLabel(QStringLiteral("Monto:"), AreaCliente()), 2, 0);
    FEMonto = new TTarvoFloatEdit(AreaCliente());
    FEMonto->setObjectName(QStringLiteral("FEMonto"));
    FEMonto->SetDigits(2);
    // The range reaches below zero, so a line may carry a negative amount.
    FEMonto->SetMin(-99999999);
    FEMonto->SetMax(999999999);
    FEMonto->SetErrorMessage(QStringLiteral("¡Valor mal ingresado!"));
    forma->addWidget(FEMonto, 2, 1);

    CBLiquidar = new QCheckBox(QStringLiteral("Este concepto se debe liquidar al propietario"), AreaCliente());
    CBLiquidar->setObjectName(QStringLiteral("CBLiquidar"));
    forma->addWidget(CBLiquidar, 3, 1, 1, 2);
    CB_IncluirEnComision = new QCheckBox(QStringLiteral("Incluir al calcular la comisión"), AreaCliente());
    CB_IncluirEnComision->setObjectName(QStringLiteral("CB_IncluirEnComision"));
    forma->addWidget(CB_IncluirEnComision, 4, 1, 1, 2);
    forma->setColumnStretch(2, 1);
    forma->setRowStretch(5, 1);

    // clicked fires on user action and not on setChecked, so code that changes the box must call
    // CBLiquidarClick itself, as Inicializar does.
    connect(CBLiquidar, &QCheckBox::clicked, this, &TFPagoAlquilerTmpABM::CBLiquidarClick);
}

void TFPagoAlquilerTmpABM::Inicializar(Linea linea, const Dataset *datos)
{
    // All three conditions are needed before a value is read: a dataset, open, and standing on a
    // row. If one fails, the requested kind is dropped and the last branch runs, so the
    // stored-line branches can use datos without checking it again.
    const bool conFila = datos && datos->Abierto() && datos->FilaActual() >= 0;
    m_linea = conFila ? linea : Linea::PagoNuevo;
    if (m_linea == Linea::Servicio) {
        Panel3->setText(QStringLiteral("Modificación del servicio"));
        MEDescripcion->setText(LeerTexto(datos->Valor(QStringLiteral("descripcion"))).trimmed());
        FEMonto->CargarImporte(LeerImporte(datos->Valor(QStringLiteral("monto"))));
    } else if (m_linea == Linea::Extra) {
        Panel3->setText(QStringLiteral("Modificación del concepto extra"));
        MEDescripcion->setText(LeerTexto(datos->Valor(QStringLiteral("concepto"))).trimmed());
        FEMonto->CargarImporte(LeerImporte(datos->Valor(QStringLiteral("importe"))));
    } else if (m_linea == Linea::Pago) {
        Panel3->setText(QStringLiteral("Modificación del pago"));
        DTFecha->setDate(LeerFecha(datos->Valor(QStringLiteral("fecha")), Reloj::Hoy()));
        MEDescripcion->setText(LeerTexto(datos->Valor(QStringLiteral("descripcion"))).trimmed());
        FEMonto->CargarImporte(LeerImporte(datos->Valor(QStringLiteral("monto"))));
        CBLiquidar->setChecked(LeerBooleano(datos->Valor(QStringLiteral("liquidar")), false));
        // The box is restored from the stored commission amount, not from a flag: 150,00 ticks it,
        // 0,00 leaves it clear.
        CB_IncluirEnComision->setChecked(LeerImporte(datos->Valor(QStringLiteral("comision"))) > Importe());
        // Must follow both setChecked calls. With "liquidar" false and a commission of 150,00, the
        // line above ticks the box and this call clears and hides it.
        CBLiquidarClick();
    } else {
        m_linea = Linea::PagoNuevo;
        Panel3->setText(QStringLiteral("Nuevo pago"));
        DTFecha->setDate(Reloj::Hoy());
        CBLiquidar->setChecked(true);
        CB_IncluirEnComision->setChecked(true);
        // An earlier load of a payment that is not settled may have hidden the box, and setChecked
        // alone does not bring it back.
        CB_IncluirEnComision->setVisible(true);
    }
    MEDescripcion->ActualizarColor();
}

// Hiding the boxes does not clear them: after a new payment is set up, Liquidar() and
// IncluirEnComision() still return true.
void TFPagoAlquilerTmpABM::ModoConceptoSimple(const QString &titulo)
{
    Panel3->setText(titulo);
    LFecha->setVisible(false);
    DTFecha->setVisible(false);
    CBLiquidar->setVisible(false);
    CB_IncluirEnComision->setVisible(false);
}

void TFPagoAlquilerTmpABM::CBLiquidarClick()
{
    // A line that is not handed over never carries the commission box.
    const bool liquidar = CBLiquidar->isChecked();
    CB_IncluirEnComision->setVisible(liquidar);
    if (!liquidar)
        CB_IncluirEnComision->setChecked(false);
}

QDate TFPagoAlquilerTmpABM::Fecha() const { return DTFecha->date(); }
QString TFPagoAlquilerTmpABM::Descripcion() const { return MEDescripcion->text().trimmed(); }
Importe TFPagoAlquilerTmpABM::Monto() const { return FEMonto->GetImporte(); }
bool TFPagoAlquilerTmpABM::Liquidar() const { return CBLiquidar->isChecked(); }
// Tests both boxes, so the answer is right even if the settlement box was cleared by code without
// running CBLiquidarClick.
bool TFPagoAlquilerTmpABM::IncluirEnComision() const
{
    return CBLiquidar->isChecked() && CB_IncluirEnComision->isChecked();
}

// The amount is checked first and a failure there ends the attempt, so the description message
// appears only with a valid amount. A description made only of spaces counts as empty, matching
// the trimmed text Descripcion() returns.
void TFPagoAlquilerTmpABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!FEMonto->ValidarSalida())
        return;
    Validacion v;
    if (MEDescripcion->text().trimmed().isEmpty())
        v.Agregar(QStringLiteral("Por favor indique el concepto del pago."));
    if (!v.Comprobar())
        return;
    accept();
}
