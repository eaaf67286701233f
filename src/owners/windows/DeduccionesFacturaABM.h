#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"

class QLabel;
class QPushButton;
class TDBSortGrid;
class TLiquidacionPropietario;

// "Items extra de la factura": adds and removes the extra items of one
// invoice of a settlement being composed. The invoice's income follows the
// items however the dialog is closed.
class TFDeduccionesFacturaABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFDeduccionesFacturaABM(QWidget *parent = nullptr);

    void Inicializar(TLiquidacionPropietario *liquidacion, int idFactura);

    Dataset qItems;
    QLabel *LFactura = nullptr;
    TDBSortGrid *DBGItems = nullptr;
    QPushButton *BAgregar = nullptr;
    QPushButton *BEliminar = nullptr;

public slots:
    void AAgregarExecute();
    void AEliminarExecute();
    void done(int resultado) override;

private:
    void refrescar();

    TLiquidacionPropietario *m_liq = nullptr;
    int m_idFactura = 0;
};
