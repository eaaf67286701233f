#pragma once
#include "cash_sales/interface/RegistroCaja.h"

#include <QDialog>

// The cash books' movement prints for the windows of other subsystems
// (registered as "TFImpresionesCaja"; never shown itself).
class TFImpresionesCaja : public QDialog, public ITFImpresionesCaja
{
    Q_OBJECT
public:
    explicit TFImpresionesCaja(QWidget *parent = nullptr);

    void PrevisualizarMovimientosConsorcios(const Dataset &movimientos, const QDate &desde, const QDate &hasta,
                                            const QString &saldo, QWidget *padre) override;
    void PrevisualizarIngresosEgresos(const Dataset &impresion, const QDate &desde, const QDate &hasta,
                                      const QString &ingresos, const QString &egresos, const QString &saldo,
                                      QWidget *padre) override;
};
