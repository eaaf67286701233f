#pragma once
#include "FrameWork/FormBaseInforme.h"

class QAction;
class QComboBox;

// "Liquidaciones a Propietarios": the agency's owner settlements between two
// dates, of one owner or all, newest first, with their total. New ones are
// made in the settlement editor; a row opens read-only; a settlement is
// deleted with everything it generated.
class TFLiquidacionesPropietarios : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFLiquidacionesPropietarios(QWidget *parent = nullptr);

    QComboBox *CBPropietario = nullptr; // "  -- TODOS --" or one owner
    QAction *ANuevaLiquidacion = nullptr;
    QAction *AVerDetalles = nullptr;
    QAction *AEliminar = nullptr;

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void ANuevaLiquidacionExecute();
    void AVerDetallesExecute();
    void AEliminarExecute();

protected:
    void FormShow() override;
    void qInformeAfterOpen() override;

private:
    void cargarPropietarios();
};
