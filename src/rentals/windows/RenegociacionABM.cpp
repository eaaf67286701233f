/*
 * Collects the terms of a negotiation: date, price, currency, commission percentage, an optional
 * invoicing cap and notes. Inicializar loads the currencies and, in mode "A", the company's
 * default figures; after that, a change in a numeric field makes CalcularComision refresh the
 * derived amounts. On OK the fields are validated, then the m_grabar callback, if set, does the
 * saving, and the dialog closes only if it succeeds. The connection has to be in place before
 * Inicializar, which queries through it.
 */
#include "rentals/windows/RenegociacionABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"
#include "collections/rules/ReglasDeCobro.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TFRenegociacionABM::TFRenegociacionABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FRenegociacionABM"));
    Panel3->setText(QStringLiteral("Nueva Negociación"));
    resize(460, 430);

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *forma = new QFormLayout;
    DTPFecha = new TEdicionFecha(AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPFecha->setCalendarPopup(true);
    forma->addRow(QStringLiteral("Fecha:"), DTPFecha);
    MFEPrecio = new TTarvoFloatEdit(AreaCliente());
    MFEPrecio->setObjectName(QStringLiteral("MFEPrecio"));
    MFEPrecio->SetMin(0);
    MFEPrecio->SetMax(999999999);
    MFEPrecio->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Precio:"), MFEPrecio);
    DBLMoneda = new TDBTarvoLookupComboBox(AreaCliente());
    DBLMoneda->setObjectName(QStringLiteral("DBLMoneda"));
    // The user cannot change the currency; it comes from the idMoneda given to Inicializar.
    DBLMoneda->setEnabled(false);
    forma->addRow(QStringLiteral("Moneda:"), DBLMoneda);
    FEComision = new TTarvoFloatEdit(AreaCliente());
    FEComision->setObjectName(QStringLiteral("FEComision"));
    FEComision->SetMin(0);
    FEComision->SetMax(100);
    forma->addRow(QStringLiteral("% Comisión:"), FEComision);
    LMontoComision = new QLabel(QStringLiteral("0,00"), AreaCliente());
    LMontoComision->setObjectName(QStringLiteral("LMontoComision"));
    forma->addRow(QStringLiteral("Monto Comisión:"), LMontoComision);
    raiz->addLayout(forma);

    GBTope = new QGroupBox(QStringLiteral("Tope facturable"), AreaCliente());
    GBTope->setObjectName(QStringLiteral("GBTope"));
    auto *formaTope = new QFormLayout(GBTope);
    LTope = new QLabel(QStringLiteral("0,00"), GBTope);
    LTope->setObjectName(QStringLiteral("LTope"));
    formaTope->addRow(QStringLiteral("Tope a Facturar:"), LTope);
    MFETopeActual = new TTarvoFloatEdit(GBTope);
    MFETopeActual->setObjectName(QStringLiteral("MFETopeActual"));
    MFETopeActual->SetMin(-99999999);
    MFETopeActual->SetMax(999999999);
    formaTope->addRow(QStringLiteral("Tope actual:"), MFETopeActual);
    // Stays hidden unless Inicializar runs in mode "A" with the cap applying. AAceptarExecute
    // relies on this state to decide whether the cap field is checked.
    GBTope->hide();
    raiz->addWidget(GBTope);
    // The invoiced share is kept with the terms but not shown.
    FEPorcAFacturar = new TTarvoFloatEdit(AreaCliente());
    FEPorcAFacturar->setObjectName(QStringLiteral("FEPorcAFacturar"));
    FEPorcAFacturar->hide();
    // Neither this label nor the share field is in a layout, so without hide() they would be drawn
    // over the corner of the form.
    LMontoAFacturar = new QLabel(AreaCliente());
    LMontoAFacturar->setObjectName(QStringLiteral("LMontoAFacturar"));
    LMontoAFacturar->hide();

    raiz->addWidget(new QLabel(QStringLiteral("Observaciones:"), AreaCliente()));
    MObs = new TTarvoMemo(AreaCliente());
    MObs->setObjectName(QStringLiteral("MObs"));
    raiz->addWidget(MObs, 1);
    // Keeps the notes to 100 characters. Setting the text emits textChanged again, but the nested
    // call finds 100 and stops: a paste of 130 is cut once and the recursion ends.
    connect(MObs, &QPlainTextEdit::textChanged, this, [this] {
        if (MObs->toPlainText().size() > 100)
            MObs->setPlainText(MObs->toPlainText().left(100));
    });

    for (TTarvoFloatEdit *e : {MFEPrecio, FEComision, MFETopeActual, FEPorcAFacturar})
        connect(e, &QLineEdit::textChanged, this, [this] { CalcularComision(); });
}

// The mode is compared trimmed and in upper case, so " a " works as "A". Any other mode leaves the
// title, date, amounts and cap box as they are and sets only the currency and the cap flag.
void TFRenegociacionABM::Inicializar(const QString &modo, int idMoneda, bool aplicaTope)
{
    m_aplicaTope = aplicaTope;
    // The list is loaded once; calling Inicializar again reuses the open dataset.
    if (!qMonedas.Abierto()) {
        AbrirConsulta(qMonedas, ConexionDeTrabajo(m_conexion),
                      QStringLiteral("Select idMoneda, Nombre From Monedas Order by nombre"), {});
        DBLMoneda->SetLista(&qMonedas, QStringLiteral("idMoneda"), QStringLiteral("Nombre"));
    }
    if (modo.trimmed().toUpper() == QLatin1String("A")) {
        Panel3->setText(QStringLiteral("Nueva Negociación"));
        setWindowTitle(QStringLiteral("Nueva Negociación"));
        DTPFecha->setDate(Reloj::Hoy());
        MFETopeActual->CargarImporte(ParametrosEmpresa.topeFacturableAlq);
        FEComision->CargarImporte(ParametrosEmpresa.porcComisionAlq);
        FEPorcAFacturar->CargarImporte(ParametrosEmpresa.porcFacturableAlq);
        if (aplicaTope) {
            // This label keeps showing the company's cap, while the calculation uses
            // MFETopeActual, which starts equal to it but can be edited.
            LTope->setText(FormatearImporte(ParametrosEmpresa.topeFacturableAlq, 2));
            GBTope->show();
        }
    }
    DBLMoneda->SetKeyValue(idMoneda);
    // Needed even though the fields trigger the calculation themselves: m_aplicaTope is no widget,
    // so a change in it alone, or loading figures equal to those already there, would leave the
    // labels stale.
    CalcularComision();
}

void TFRenegociacionABM::CalcularComision()
{
    const Importe precio = MFEPrecio->GetImporte();
    // The leading :: selects the free function; without it the name would resolve to this method,
    // which takes no arguments.
    LMontoComision->setText(FormatearImporte(::CalcularComision(1, precio, FEComision->GetImporte(), Importe()), 2));
    LMontoAFacturar->setText(FormatearImporte(
        ComisionFacturableNegociada(precio, MFETopeActual->GetImporte(), m_aplicaTope, FEPorcAFacturar->GetImporte()),
        2));
}

QDate TFRenegociacionABM::Fecha() const
{
    return DTPFecha->date();
}

// Cuts again on reading, so the limit holds even if the box's signals were blocked while its text
// changed.
QString TFRenegociacionABM::Observaciones() const
{
    return MObs->toPlainText().left(100);
}

// With no currency selected the result is 0, which Validar reports as missing.
int TFRenegociacionABM::IdMoneda() const
{
    return LeerEntero(DBLMoneda->KeyValue(), 0);
}

// Returns one message per missing term, and an empty list means the terms are complete. It shows
// nothing itself. A commission of 0 is within the field's range but is refused here.
QStringList TFRenegociacionABM::Validar() const
{
    QStringList r;
    if (MFEPrecio->GetImporte() <= Importe())
        r << QStringLiteral("- Falta indicar el Precio de la operación.");
    if (IdMoneda() <= 0)
        r << QStringLiteral("- Falta seleccionar la Moneda.");
    if (FEComision->GetImporte() <= Importe())
        r << QStringLiteral("- Falta indicar la Comisión de la operación.");
    return r;
}

void TFRenegociacionABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The cap is checked only when its box is in use, so a hidden field cannot block OK. isHidden
    // tells whether the box itself was hidden, whereas isVisible would also be false while the
    // dialog is not on screen.
    for (TTarvoFloatEdit *e : {MFEPrecio, FEComision, MFETopeActual})
        if ((e != MFETopeActual || !GBTope->isHidden()) && !e->ValidarSalida())
            return;
    if (MostrarValidacion(Validar()))
        return;
    // Runs last, so it sees only validated terms. Returning false keeps the dialog open with the
    // data entered; without a callback the dialog just accepts.
    if (m_grabar && !m_grabar())
        return;
    accept();
}
