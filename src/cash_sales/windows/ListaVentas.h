#pragma once
#include "FrameWork/windows/FormBaseABM.h"
#include "plataforma/GrabacionUnica.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "properties/engine/FiltroInmuebles.h"

class QCheckBox;
class QMenu;

// "Listado de ventas": the agency's sales with the sum of their instalments,
// what was paid and what is still owed (read from the balances view in the
// same query), and their state; green when settled, red when cancelled with
// a balance; filtered by balance, cancellation and property data. From it
// sales are added, changed (until their deed), shown, followed up
// ("Seguimiento de Pagos"), cancelled, re-enabled, deleted, and given their
// deed.
class TFVentas : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFVentas(QWidget *parent = nullptr);

    QCheckBox *CBSoloConSaldo = nullptr;   // "Ver solo ventas con saldo"
    QCheckBox *CBVerCanceladas = nullptr;  // "Ver ventas canceladas"
    QAction *AVerDetalle = nullptr;        // "Ver Detalle"
    QAction *ASeguimientoPagos = nullptr;  // "Seguimiento de Pagos"
    QAction *AFiltrar = nullptr;           // "Filtrar"
    QAction *ACancelarVenta = nullptr;     // "Cancelar Venta"
    QAction *AReHabilitarVenta = nullptr;  // "Re habilitar Venta"
    QMenu *PMEscriturizacion = nullptr;    // "Escriturización"
    QAction *AAsentarEscriturizacion = nullptr;
    QAction *AVerEscriturizacion = nullptr;
    QAction *AModificarEscriturizacion = nullptr;
    QAction *ACancelarEscriturizacion = nullptr;

    // The property filter of the list (every id -1 at creation).
    TFiltroInmuebles FiltroInmuebles;

    int IdVentaActual() const;
    bool VentaActualCancelada() const;
    bool VentaActualEscriturada() const;
    // "Venta Cancelada", "Con pagos pendientes", "Finalizada" or "Pendiente de
    // Escriturización".
    static QString TextoEstado(bool cancelada, bool conEscritura, bool conCuotasImpagas);

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AVerDetalleExecute();
    void ASeguimientoPagosExecute();
    void AFiltrarExecute();
    void ACancelarVentaExecute();
    void AReHabilitarVentaExecute();
    void AAsentarEscriturizacionExecute();
    void AVerEscriturizacionExecute();
    void AModificarEscriturizacionExecute();
    void ACancelarEscriturizacionExecute();

public:
    void AplicarPermisos() override;
    QString MensajeConfirmarEliminacion() override;

protected:
    void ActualizarAcciones();

private:
    void asignarParametros();
    void avisarFallo(const std::exception &e);
    bool abrirEscriturizacion(const QString &modo);

    // The row actions' save-once key, made from the action and the sale. An
    // attempt of unknown outcome ties only the next attempt of the same
    // action on the same sale (prepararAccion): another action, or another
    // sale, is a save of its own, so an action undone by another and asked
    // again is done again.
    void prepararAccion(const QString &accion, int idVenta);
    GrabacionUnica m_grabacionAccion;
    QString m_accionAtada;
};

// "Altas, Bajas y modificaciones de reservas de Venta": the agency's sale
// reservations, only the pending ones while "  Ver solo reservas pendientes"
// is ticked. Pending reservations are changed, deleted and turned into a
// sale ("Efectivizar Venta"); an effected one is only shown.
class TFReservasDeVenta : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFReservasDeVenta(QWidget *parent = nullptr);

    QCheckBox *CBSoloPendientes = nullptr; // "  Ver solo reservas pendientes"
    QAction *AVerDetalle = nullptr;        // "Ver Detalle"
    QAction *AEfectivizarVenta = nullptr;  // "Efectivizar Venta"

    int IdReservaActual() const;
    bool ReservaActualEfectivizada() const;

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AVerDetalleExecute();
    void AEfectivizarVentaExecute();

public:
    void AplicarPermisos() override;
    QString MensajeConfirmarEliminacion() override;

private:
    void actualizarAcciones();
    QString comprador() const;
};
