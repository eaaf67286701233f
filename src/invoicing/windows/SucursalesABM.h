#pragma once
#include "FrameWork/windows/FormBaseABM.h"
#include "invoicing/interface/RegistroFacturacion.h"

// "Altas, bajas y modificaciones de Sucursales": the agency's points of sale
// with their next voucher numbers. Adds, modifies and deletes through the
// point-of-sale editor under the cash module's rights; a point of sale that
// has vouchers is never deleted.
class TFSucursalesABM : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFSucursalesABM(QWidget *parent = nullptr);

    // True when some voucher was issued on the point of sale.
    bool TieneFacturas(int idSucursal);

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
};
