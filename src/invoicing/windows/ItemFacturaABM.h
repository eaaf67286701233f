#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/kit/VentanasRegistradas.h"

class TTarvoEdit;
class TTarvoFloatEdit;
class TTarvoSpinEdit;

// The small dialog in which the user types one line of an electronic
// voucher: code, description, quantity, unit price with VAT and VAT rate; it
// shows the net unit price, the price with VAT and the line amount. The
// voucher editor opens it for "Agregar" (mode "A") and "Modificar" ("M"),
// tells it the voucher's letter, and after OK reads Item().
//
// The price the user types in "Pcio. Unit:" is the price with VAT; after the
// recalculation the field shows the unit price printed on the voucher (the
// net one for letter "A"). The dialog keeps the price with VAT until the user
// types a new one, so recalculating never changes the line.
class TFItemFacturaABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFItemFacturaABM(QWidget *parent = nullptr);

    // "A": a new line; "M": the given line (its rate and price with VAT are
    // kept).
    void Inicializar(const QString &modo, const TItemFactura &linea = {});
    // The voucher's letter; sets "IVA:" to the general rate for letter "A"
    // and to 0 otherwise, and to 0 for every letter when the agency is under
    // the simplified regime ("RM"). The voucher editor calls it for new lines.
    void SetLetra(const QString &letra);
    // Recomputes the read-only amounts from the price with VAT.
    void CalcularImportes();
    // The line as the dialog holds it.
    TItemFactura Item() const;
    QString Modo() const { return m_modo; }

    // --- design
    TTarvoEdit *ECodigo = nullptr;
    TTarvoEdit *EDescripcion = nullptr;
    TTarvoSpinEdit *SECantidad = nullptr;
    TTarvoFloatEdit *FEPcioUnit = nullptr;   // "Pcio. Unit:"
    TTarvoFloatEdit *FEIva = nullptr;        // "IVA:"
    TTarvoFloatEdit *FENetoUnit = nullptr;   // "Neto Unit:", read only
    TTarvoFloatEdit *FEPrecioIva = nullptr;  // "Precio IVA", read only
    TTarvoFloatEdit *FEImporte = nullptr;    // "Importe:", read only

public slots:
    // Recalculates, validates, and closes with OK when valid.
    void AAceptarExecute() override;

private:
    QString m_modo = QStringLiteral("A");
    QString m_letra = QStringLiteral("A");
    ::Importe m_precioConIva;
    bool m_precioTecleado = false;
};
