/*
 * Edits one rent adjustment in memory and hands it back through its fields; it stores nothing
 * itself. Inicializar keeps the contract's duration and base rent and fills the fields, and each
 * change of the amount refreshes the total shown. On OK the fields check themselves first, then
 * Validar applies the contract's rules, and the dialog closes only if both pass. The limit switch
 * and the other adjustments are read at that moment, so the caller must set them before OK.
 */
#include "rentals/windows/AjusteABM.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/engine/DMAlquiler.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TFAjusteABM::TFAjusteABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAjusteABM"));
    Panel3->setText(QStringLiteral("Nuevo ajuste"));
    resize(430, 300);

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *periodo = new QGroupBox(QStringLiteral("Período de ajuste"), AreaCliente());
    auto *formaPeriodo = new QFormLayout(periodo);
    MSBMesDesde = new TTarvoSpinEdit(periodo);
    MSBMesDesde->setObjectName(QStringLiteral("MSBMesDesde"));
    MSBMesHasta = new TTarvoSpinEdit(periodo);
    MSBMesHasta->setObjectName(QStringLiteral("MSBMesHasta"));
    // The spins accept zero and negative numbers too; whether the range suits the contract is
    // decided on OK, by Validar.
    for (TTarvoSpinEdit *s : {MSBMesDesde, MSBMesHasta})
        s->setRange(-99999, 99999);
    formaPeriodo->addRow(QStringLiteral("Desde el nro de pago:"), MSBMesDesde);
    formaPeriodo->addRow(QStringLiteral("Hasta el nro de pago:"), MSBMesHasta);
    raiz->addWidget(periodo);

    auto *forma = new QFormLayout;
    LPrecio = new QLabel(QStringLiteral("0,00"), AreaCliente());
    LPrecio->setObjectName(QStringLiteral("LPrecio"));
    forma->addRow(QStringLiteral("Precio inicial del alquiler:"), LPrecio);
    MFEMonto = new TTarvoFloatEdit(AreaCliente());
    MFEMonto->setObjectName(QStringLiteral("MFEMonto"));
    // The negative minimum allows an adjustment that lowers the rent.
    MFEMonto->SetMin(-999999);
    MFEMonto->SetMax(999999999);
    MFEMonto->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Monto a ajustar:"), MFEMonto);
    LTotal = new QLabel(QStringLiteral("0,00"), AreaCliente());
    LTotal->setObjectName(QStringLiteral("LTotal"));
    forma->addRow(QStringLiteral("Total alquiler:"), LTotal);
    MFETopeActual = new TTarvoFloatEdit(AreaCliente());
    MFETopeActual->setObjectName(QStringLiteral("MFETopeActual"));
    MFETopeActual->SetMin(-99999999);
    MFETopeActual->SetMax(999999999);
    LTope = new QLabel(QStringLiteral("Tope Facturable:"), AreaCliente());
    forma->addRow(LTope, MFETopeActual);
    // Caption and field start hidden together. AAceptarExecute takes the field's hidden state as
    // the sign that the cap isn't in use.
    LTope->setVisible(false);
    MFETopeActual->setVisible(false);
    raiz->addLayout(forma);
    raiz->addStretch(1);

    connect(MFEMonto, &QLineEdit::textChanged, this, [this] { actualizarTotal(); });
}

void TFAjusteABM::Inicializar(const QString &modo, int nroMesDesde, int nroMesHasta, int duracionContrato,
                              const Importe &monto, const Importe &topeFacturable, const Importe &precioAlquiler)
{
    m_duracion = duracionContrato;
    // Set before the amount is loaded below, because loading it can fire textChanged and so
    // compute the total from m_precio.
    m_precio = precioAlquiler;
    LPrecio->setText(FormatearImporte(precioAlquiler, 2));
    // In mode "A" the range, amount and cap passed in are ignored. Case and outer blanks of the
    // mode don't matter.
    if (modo.trimmed().toUpper() == QLatin1String("A")) {
        Panel3->setText(QStringLiteral("Nuevo ajuste"));
    } else {
        Panel3->setText(QStringLiteral("Modificación del ajuste"));
        MSBMesDesde->setValue(nroMesDesde);
        MSBMesHasta->setValue(nroMesHasta);
        MFEMonto->CargarImporte(monto);
        MFETopeActual->CargarImporte(topeFacturable);
    }
    // Needed for a new adjustment, where no field has changed and the total would still read
    // "0,00" instead of the base rent.
    actualizarTotal();
}

void TFAjusteABM::MostrarTope()
{
    LTope->setVisible(true);
    MFETopeActual->setVisible(true);
}

void TFAjusteABM::actualizarTotal()
{
    // With a base rent of 1000 and an amount of -150 the total is 850.
    LTotal->setText(FormatearImporte(m_precio + MFEMonto->GetImporte(), 2));
}

QStringList TFAjusteABM::Validar() const
{
    return ValidarAjusteContrato(MSBMesDesde->value(), MSBMesHasta->value(), MFEMonto->GetImporte(), m_duracion,
                                 m_sinLimite, m_otros);
}

void TFAjusteABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // isHidden() tells whether the cap was hidden on purpose, regardless of the dialog being on
    // screen, so a cap not in use can't block OK.
    if (!MFEMonto->ValidarSalida() || (!MFETopeActual->isHidden() && !MFETopeActual->ValidarSalida()))
        return;
    const QStringList lineas = Validar();
    // Broken rules are listed together and the dialog stays open with the values typed.
    if (!lineas.isEmpty()) {
        MostrarReporte(lineas);
        return;
    }
    accept();
}
