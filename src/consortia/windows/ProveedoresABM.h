#pragma once
#include "FrameWork/windows/FormBaseABMSimple.h"

class TDBTarvoEdit;

// "Altas, bajas y modificaciones de proveedores": the agency's suppliers that
// payment orders name, edited in the list's panel. The key comes from the
// database; the name is mandatory; a supplier named by an order is not
// deleted. The user's add, modify and delete rights apply.
class TFProveedoresABM : public TFFormBaseABMSimple
{
    Q_OBJECT
public:
    explicit TFProveedoresABM(QWidget *parent = nullptr);

    TDBTarvoEdit *dbeNombre = nullptr; // "Proveedor:"

public slots:
    void AConfigurarABMExecute() override;
    // The panel's save and the delete go through the payment orders' engine
    // (OrdenesDePago::GuardarProveedor, EliminarProveedor); the save under
    // the list's save-once key (GuardarPanelConClave).
    void AAceptarPanelABMExecute() override;
    void AEliminarExecute() override;
};
