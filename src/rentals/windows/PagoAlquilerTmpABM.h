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
// Modes: "A" a new payment (date today, both boxes marked), "M" a payment
// line ("fecha", "descripcion", "monto", "liquidar", "comision"), "E" a
// service ("descripcion", "monto"), "F" a settlement extra ("concepto",
// "importe"). ModoConceptoSimple hides the date and the boxes.
class TFPagoAlquilerTmpABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFPagoAlquilerTmpABM(QWidget *parent = nullptr);

    // For "M", "E" and "F", `datos` stands on the row to show.
    void Inicializar(const QString &modo, const Dataset *datos = nullptr);
    void ModoConceptoSimple(const QString &titulo);
    QString Modo() const { return m_modo; }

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
    QString m_modo = QStringLiteral("A");
};
