#pragma once
#include "FrameWork/windows/FormBaseABM.h"
#include "cash_sales/interface/RegistroCaja.h"

class QCheckBox;
class QMenu;

// "Listado de ventas": the agency's sales with the sum of their instalments,
// what was paid and what is still owed (read from the balances view in the
// same query), and their state; green when settled, red when cancelled with
// a balance. From it sales are added, changed (until their deed), shown and
// followed up ("Seguimiento de Pagos").
class TFVentas : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFVentas(QWidget *parent = nullptr);

    QCheckBox *CBSoloConSaldo = nullptr;   // "Ver solo ventas con saldo"
    QCheckBox *CBVerCanceladas = nullptr;  // "Ver ventas canceladas"
    QAction *AVerDetalle = nullptr;        // "Ver Detalle"
    QAction *ASeguimientoPagos = nullptr;  // "Seguimiento de Pagos"

    int IdVentaActual() const;
    bool VentaActualCancelada() const;
    bool VentaActualEscriturada() const;
    // "Venta Cancelada", "Con pagos pendientes", "Finalizada" or "Pendiente de
    // Escriturización".
    static QString TextoEstado(bool cancelada, bool conEscritura, bool conCuotasImpagas);

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AVerDetalleExecute();
    void ASeguimientoPagosExecute();

public:
    void AplicarPermisos() override;

protected:
    void ActualizarAcciones();

private:
    void asignarParametros();
};
