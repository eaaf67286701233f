#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Importe.h"

#include <QDate>

class Dataset;
class QCheckBox;
class QDateEdit;
class QLabel;
class TTarvoEdit;
class TTarvoFloatEdit;

// Asks for one money line of a short stay: a payment received, an additional
// service or an extra concept of an owner settlement. It writes nothing: its
// caller reads the values after OK.
//
// What it edits: a new payment (date today, both boxes marked), a payment
// line ("fecha", "descripcion", "monto", "liquidar", "comision"), a service
// ("descripcion", "monto") or a settlement extra ("concepto", "importe").
// ModoConceptoSimple hides the date and the boxes.
class TFPagoAlquilerTmpABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFPagoAlquilerTmpABM(QWidget *parent = nullptr);

    enum class Linea { PagoNuevo, Pago, Servicio, Extra };
    // For a stored line, `datos` stands on the row to show; without a row
    // the dialog asks for a new payment.
    void Inicializar(Linea linea, const Dataset *datos = nullptr);
    void ModoConceptoSimple(const QString &titulo);
    Linea LineaActual() const { return m_linea; }

    // The values entered.
    QDate Fecha() const;
    QString Descripcion() const;
    Importe Monto() const;
    bool Liquidar() const;
    bool IncluirEnComision() const;

    // Design
    QLabel *LFecha = nullptr;
    QDateEdit *DTFecha = nullptr;
    TTarvoEdit *MEDescripcion = nullptr;
    TTarvoFloatEdit *FEMonto = nullptr;
    QCheckBox *CBLiquidar = nullptr;
    QCheckBox *CB_IncluirEnComision = nullptr;

public slots:
    void AAceptarExecute() override;
    void CBLiquidarClick();

private:
    Linea m_linea = Linea::PagoNuevo;
};
