#pragma once
#include "FrameWork/windows/FormBaseInforme.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"

class QCheckBox;
class QLabel;
class TDBTarvoLookupComboBox;

// "Detalle de gastos de consorcios": the expenses of every consortium of the
// agency, or of one, dated in the range, with their state ("Pendiente" while
// no settlement used them, else "Liquidado") and the totals of each kind.
// A double-click opens the expenses of the row's consortium.
class TFDetalleGastosConsorcios : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFDetalleGastosConsorcios(QWidget *parent = nullptr);

    Dataset qConsorcios;                          // -1 " -- TODOS LOS CONSORCIOS --" and the agency's consortia
    TDBTarvoLookupComboBox *DBLConsorcio = nullptr; // "Consorcio"
    QCheckBox *CBSoloNoLiquidados = nullptr;      // "Ver solo gastos no liquidados"
    QLabel *LTotalComunes = nullptr, *LTotalExtra = nullptr, *LTotalFondo = nullptr, *LTotalOtros = nullptr;
    QAction *AVerGastos = nullptr;                // "Ver gastos del consorcio"

    int IdConsorcio() const;
    Importe Total() const { return m_total; }

public slots:
    void AConfigurarInformeExecute() override;
    void AProcesarExecute() override;
    void AVerGastosExecute();

protected:
    void FormCreate() override;
    void qInformeAfterOpen() override;

private:
    Importe m_total;
};
