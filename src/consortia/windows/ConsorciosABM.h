#pragma once
#include "FrameWork/windows/FormBaseABM.h"
#include "consortia/interface/RegistroConsorcios.h"

// "Altas, bajas y modificaciones de consorcios": the agency's consortia with
// their locality, number of units and of settlements and state; the entry to
// a consortium's record, expenses and new monthly settlement. Units can be
// added, deleted, generated or imported only while the consortium has no
// settlement. A consortium with expenses, settlements or extra movements is
// not deleted; otherwise its units and the consortium go in one transaction.
class TFConsorciosABM : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFConsorciosABM(QWidget *parent = nullptr);

    QAction *ADetalles = nullptr;       // "Detalles del Consorcio" (also a double click)
    QAction *AVerGastos = nullptr;      // "Ver gastos del consorcio"
    QAction *ANuevaLiquidacion = nullptr; // "Nueva Liquidación"
    QAction *AAyudaModulo = nullptr;    // "¿Cómo funciona el módulo de administración de consorcios?"

    int IdActual() const;

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void ADetallesExecute();
    void AVerGastosExecute();
    void ANuevaLiquidacionExecute();

public:
    void AplicarPermisos() override;

private:
    bool modificar();
};
