#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "cash_sales/engine/Ventas.h"
#include "plataforma/GrabacionUnica.h"

class QDateEdit;
class QPlainTextEdit;
class TTarvoFloatEdit;

// The deed of a sale: its date, the fines charged to the buyer and to the
// seller for a late deed, and an observation. Mode "A" records it, "M"
// changes it, "D" shows it.
class TFEscriturizacionABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFEscriturizacionABM(QWidget *parent = nullptr);

    QDateEdit *DTPFecha = nullptr;                // "Fecha:"
    TTarvoFloatEdit *MFEMultaComprador = nullptr; // "Multa Comprador:"
    TTarvoFloatEdit *MFEMultaVendedor = nullptr;  // "Multa Vendedor:"
    QPlainTextEdit *MObs = nullptr;               // "Observación:"

    void Inicializar(const QString &modo, int idVenta);
    Ventas::DatosEscritura Escritura() const;

public slots:
    void AAceptarExecute() override;

private:
    QString m_modo = QStringLiteral("A");
    int m_idVenta = 0;
    Ventas::DatosEscritura m_original;
    GrabacionUnica m_grabacion;
};
