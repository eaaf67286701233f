/*
 * Edits one voucher line and recomputes its amounts as the user leaves the fields. The caller
 * initialises the dialog, gives the letter for a new line and reads Item() after acceptance. The
 * price with VAT lives in m_precioConIva, apart from the visible field, and m_precioTecleado
 * records whether the user has typed a new one. CalcularImportes takes over a typed price, builds
 * the line through Item() and writes the results back to the fields.
 */
#include "invoicing/windows/ItemFacturaABM.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "invoicing/engine/CalculosFactura.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QGridLayout>
#include <QLabel>

namespace {
// Amount fields share two decimals and a range that starts at 0, so negative values are outside
// it. A read-only field also takes no focus, which keeps it out of the tab order.
TTarvoFloatEdit *crearImporte(QWidget *padre, const QString &nombre, bool soloLectura)
{
    auto *e = new TTarvoFloatEdit(padre);
    e->setObjectName(nombre);
    e->SetDigits(2);
    e->SetMin(0);
    e->SetMax(999999999);
    if (soloLectura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}
}

TFItemFacturaABM::TFItemFacturaABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FItemFacturaABM"));
    Panel3->setText(QStringLiteral("Nuevo ítem"));
    resize(520, 300);

    auto *g = new QGridLayout(AreaCliente());
    g->setContentsMargins(12, 10, 12, 10);
    // fila advances only with the last widget of a row, so the label and field pairs before it
    // share the same row.
    int fila = 0;
    auto etiqueta = [&](const QString &texto, int f, int c) { g->addWidget(new QLabel(texto, AreaCliente()), f, c); };

    etiqueta(QStringLiteral("Código:"), fila, 0);
    ECodigo = new TTarvoEdit(AreaCliente());
    ECodigo->setObjectName(QStringLiteral("ECodigo"));
    ECodigo->setMaxLength(4);
    g->addWidget(ECodigo, fila++, 1);

    etiqueta(QStringLiteral("Descripción:"), fila, 0);
    EDescripcion = new TTarvoEdit(AreaCliente());
    EDescripcion->setObjectName(QStringLiteral("EDescripcion"));
    EDescripcion->setMaxLength(100);
    EDescripcion->SetPermiteNulo(false);
    g->addWidget(EDescripcion, fila++, 1, 1, 3);

    etiqueta(QStringLiteral("Cantidad:"), fila, 0);
    SECantidad = new TTarvoSpinEdit(AreaCliente());
    SECantidad->setObjectName(QStringLiteral("SECantidad"));
    // The lower limit of 1 keeps a line from having a zero quantity.
    SECantidad->setRange(1, 999999);
    SECantidad->setValue(1);
    g->addWidget(SECantidad, fila++, 1);

    etiqueta(QStringLiteral("Pcio. Unit:"), fila, 0);
    FEPcioUnit = crearImporte(AreaCliente(), QStringLiteral("FEPcioUnit"), false);
    FEPcioUnit->SetPermiteNulo(false);
    g->addWidget(FEPcioUnit, fila, 1);
    etiqueta(QStringLiteral("IVA:"), fila, 2);
    FEIva = crearImporte(AreaCliente(), QStringLiteral("FEIva"), false);
    // Narrows the general amount limit, since this field holds a percentage.
    FEIva->SetMax(100);
    g->addWidget(FEIva, fila++, 3);

    etiqueta(QStringLiteral("Neto Unit:"), fila, 0);
    FENetoUnit = crearImporte(AreaCliente(), QStringLiteral("FENetoUnit"), true);
    g->addWidget(FENetoUnit, fila, 1);
    etiqueta(QStringLiteral("Precio IVA"), fila, 2);
    FEPrecioIva = crearImporte(AreaCliente(), QStringLiteral("FEPrecioIva"), true);
    g->addWidget(FEPrecioIva, fila++, 3);

    etiqueta(QStringLiteral("Importe:"), fila, 0);
    FEImporte = crearImporte(AreaCliente(), QStringLiteral("FEImporte"), true);
    g->addWidget(FEImporte, fila++, 1);
    g->setRowStretch(fila, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // A price typed by the user is a new price with VAT.
    connect(FEPcioUnit, &QLineEdit::textEdited, this, [this] { m_precioTecleado = true; });
    // Recalculation waits until the field is left, so a half-typed price is not replaced under the
    // user's hands.
    connect(FEPcioUnit, &TEdicionNumerica::Salida, this, [this] { CalcularImportes(); });
    connect(FEIva, &TEdicionNumerica::Salida, this, [this] { CalcularImportes(); });
    connect(SECantidad, &QSpinBox::editingFinished, this, [this] { CalcularImportes(); });
}

void TFItemFacturaABM::Inicializar(const QString &modo, const TItemFactura &linea)
{
    // Anything other than "M", in either case and with spaces around it, is treated as a new line.
    m_modo = modo.trimmed().toUpper() == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("A");
    m_precioTecleado = false;
    if (m_modo == QLatin1String("A")) {
        Panel3->setText(QStringLiteral("Nuevo ítem"));
        ECodigo->clear();
        EDescripcion->clear();
        SECantidad->setValue(1);
        m_precioConIva = {};
        FEPcioUnit->CargarImporte({});
        return;
    }
    Panel3->setText(QStringLiteral("Modificación del ítem"));
    ECodigo->setText(linea.codigo);
    EDescripcion->setText(linea.descripcion);
    // A line that arrives with quantity 0 is shown with 1, the lowest the field accepts.
    SECantidad->setValue(qMax(1, linea.cantidad));
    FEPcioUnit->CargarImporte(linea.PcioUnit);
    FEIva->CargarImporte(linea.PorcIVA);
    FENetoUnit->CargarImporte(linea.netoUnit);
    FEPrecioIva->CargarImporte(linea.PcioConIVA);
    FEImporte->CargarImporte(linea.Importe);
    // Has to be set before the recalculation, which works from this value and not from the price
    // field just loaded.
    m_precioConIva = linea.PcioConIVA;
    CalcularImportes();
}

// Replaces the rate in the field but does not recompute the amounts; they follow at the next
// CalcularImportes. Without a current company the tax condition is passed as an empty text.
void TFItemFacturaABM::SetLetra(const QString &letra)
{
    m_letra = letra.trimmed().toUpper();
    FEIva->CargarImporte(Facturacion::AlicuotaDelItem(m_letra, EmpresaActual ? EmpresaActual->idCondIva : QString(),
                                                      DatosFacturacion.AlicuotaIVAGeneral));
}

// The price field is both input and output, so it is read only when the user has typed in it. For
// letter "A" at 21 %, typing 121 stores 121 and the field then shows 100. A second run keeps 121;
// reading the field again would take 100 as the price with VAT and bring the net down to 82.64.
void TFItemFacturaABM::CalcularImportes()
{
    if (m_precioTecleado) {
        m_precioConIva = FEPcioUnit->GetImporte();
        m_precioTecleado = false;
    }
    const TItemFactura item = Item();
    FEPrecioIva->CargarImporte(item.PcioConIVA);
    FENetoUnit->CargarImporte(item.netoUnit);
    FEPcioUnit->CargarImporte(item.PcioUnit);
    // The amount as the voucher shows the line (with its VAT for letters
    // whose prices include it).
    FEImporte->CargarImporte(Facturacion::ImporteMostrado(item, m_letra));
}

// Takes the price from m_precioConIva, so a price still being typed is not included until
// CalcularImportes has run. Quantity and rate come straight from their fields.
TItemFactura TFItemFacturaABM::Item() const
{
    return Facturacion::CalcularItem(ECodigo->text().trimmed(), EDescripcion->text().trimmed(), SECantidad->value(),
                                     m_precioConIva, FEIva->GetImporte(), m_letra);
}

// Both fields have to pass their own exit check first. The recalculation then picks up a price
// typed just before OK, and only after that is the line validated. If any check fails the dialog
// stays open with its data.
void TFItemFacturaABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!FEPcioUnit->ValidarSalida() || !FEIva->ValidarSalida())
        return;
    CalcularImportes();
    if (MostrarValidacion(Facturacion::ValidarItem(Item())))
        return;
    accept();
}
