#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Importe.h"
#include "collections/interface/RegistroCobranzas.h"

class Dataset;
class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;
class TAlquiler;
class TTarvoEdit;
class TTarvoFloatEdit;

// The small dialog of one extra line of money: a charge (positive) or a
// discount (negative) with its description and, for tenant payments, how the
// line travels to the owner's settlement. It stores nothing: after OK the
// caller reads the controls and writes the line itself.
class TFGastoDeAlquilerABM : public TFDialogoBaseMDI, public ITFGastoDeAlquilerABM
{
    Q_OBJECT
public:
    explicit TFGastoDeAlquilerABM(QWidget *parent = nullptr);

    // Design
    TTarvoEdit *EDescripcion = nullptr;     // "Descripción:", up to 50 characters
    TTarvoFloatEdit *EMonto = nullptr;      // "Monto:"
    QCheckBox *CBExcluirImpresion = nullptr; // "Excluir de impresión" (permiteExcluirGastos)
    QCheckBox *CBTrasladar = nullptr;       // "Trasladar el gasto a la liquidación del propietario."
    QGroupBox *GBTraslado = nullptr;        // "¿ Cómo se traslada el gasto a la liquidación ?"
    QCheckBox *CBEntregaPagado = nullptr;   // "Se entrega pagado al propietario"
    QCheckBox *CBTrasladaMonto = nullptr;   // "Trasladar monto a liquidación del propietario"
    QCheckBox *CBIncluirComision = nullptr; // "Incluir al calcular la comisión"
    QWidget *PAviso = nullptr;              // the notice on invoices
    QToolButton *BProgramarConcepto = nullptr; // "Programar concepto para el propietario"

    // "A": "Nuevo Gasto" with the description and amount given (empty and 0
    // for a blank line), the two transfer boxes cleared; any other letter:
    // "Modificación del Gasto" with the values.
    void Inicializar(QChar modo, const QString &descripcion, const Importe &monto, bool pagado) override;
    void SetTitulo(const QString &texto) override;
    void SetDescripcion(const QString &texto);
    void SetMonto(const Importe &monto);
    // Shows or hides the transfer check and its group together.
    void MostrarTrasladoALiquidacion(bool visible) override;
    // Shows the transfer check when valor, sets it and "Trasladar monto ..."
    // to valor, then applies the transfer rule.
    void SetTrasladarALiquidacion(bool valor);
    void MostrarAviso();
    // Fills the dialog from the current row of a payment's lines.
    void CargarDesdeLinea(const Dataset &linea);
    // The contract of a guaranteed month the tenant pays: no transfer; the
    // owner-concept button shows when the agency programs concepts.
    void SetAlquiler(TAlquiler *alquiler);

    // Results, read after OK.
    QString Descripcion() const override;
    Importe Monto() const override;
    bool ExcluirDeImpresion() const;
    bool Trasladar() const;
    bool EntregaPagadoAlPropietario() const;
    bool TrasladaMontoAFactura() const;
    bool IncluirEnComision() const;

public slots:
    // A description and an amount other than 0; then OK.
    void AAceptarExecute() override;
    void AProgramarConceptoExecute();

private:
    void aplicarTraslado();

    TAlquiler *m_alquiler = nullptr;
};
