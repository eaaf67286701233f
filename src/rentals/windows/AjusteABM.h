#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Importe.h"

#include <QList>
#include <QPair>

class QLabel;
class TTarvoFloatEdit;
class TTarvoSpinEdit;

// One rent step of a contract: from which to which payment number a fixed
// amount (which may be negative) is added to the base rent, with its billable
// cap. After OK the caller reads the two spins, MFEMonto and MFETopeActual.
class TFAjusteABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAjusteABM(QWidget *parent = nullptr);

    // "A" a new step; any other mode fills the values of the step changed.
    void Inicializar(const QString &modo, int nroMesDesde, int nroMesHasta, int duracionContrato,
                     const Importe &monto, const Importe &topeFacturable, const Importe &precioAlquiler);
    // The contract has no limit: the checks against the duration are off.
    void SinLimite() { m_sinLimite = true; }
    // Shows the cap.
    void MostrarTope();
    // The contract's other steps, which the step must not overlap.
    void SetOtrosAjustes(const QList<QPair<int, int>> &otros) { m_otros = otros; }
    // The lines of the failed rules; empty when the step is good.
    QStringList Validar() const;

    TTarvoSpinEdit *MSBMesDesde = nullptr;
    TTarvoSpinEdit *MSBMesHasta = nullptr;
    TTarvoFloatEdit *MFEMonto = nullptr;
    TTarvoFloatEdit *MFETopeActual = nullptr;
    QLabel *LTope = nullptr;
    QLabel *LPrecio = nullptr;
    QLabel *LTotal = nullptr;

public slots:
    void AAceptarExecute() override;

private:
    void actualizarTotal();
    int m_duracion = 0;
    Importe m_precio;
    bool m_sinLimite = false;
    QList<QPair<int, int>> m_otros;
};
