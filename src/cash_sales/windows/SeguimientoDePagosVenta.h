#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "cash_sales/engine/SeguimientoPagosVenta.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"

#include <memory>

class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QToolButton;
class TDBSortGrid;
class TTarvoFloatEdit;
class TTarvoLabelButton;

// What a receipt of the sales side prints on the generic voucher printer.
struct ReciboVenta {
    QString destinatario;  // "Señor:"
    QString domicilio;
    QString localidad;
    QString concepto;
    Importe monto;
    QDate fecha;
    int idMoneda = 0;
    QString nombreArchivo; // after "ReciboVenta_"
    QString nroRecibo;     // printed only when not empty
    QString titulo;        // the voucher's title; empty: the printer's own
    Importe honorarios;    // above 0: "Gasto Administrativo" and "Monto Cuota" lines
    bool habilitarFechaYMonto = false;
};
// The buyer as a receipt names him: his name, then " - Tel: " and his phones
// and " - Cel: " and his mobile when they are not blank.
QString DestinatarioComprador(const TPersona &comprador);
// Shows the receipt on the generic voucher printer (modal).
void MostrarReciboVenta(QWidget *padre, const ReciboVenta &recibo);

// "SEGUIMIENTO DE PAGOS": the instalments of one sale with what was paid and
// what is owed, the initial payment of each instalment with its buyer
// receipt, payments on account, the hand-over to the owner, edits of unpaid
// instalments and the price adjustments. Set up with Inicializar and shown
// modally by its caller, which refreshes its own list afterwards.
class TFSeguimientoDePagosVenta : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFSeguimientoDePagosVenta(QWidget *parent = nullptr);
    ~TFSeguimientoDePagosVenta() override;

    // Design
    QMenuBar *MenuPrincipal = nullptr;       // "Opciones de la venta"
    QLabel *LFechaVenta = nullptr;           // "Fecha Venta:"
    TTarvoLabelButton *LInmueble = nullptr;  // "Inmueble:", opens the property
    TTarvoLabelButton *LComprador = nullptr; // "Comprador:", opens the buyer
    QLabel *LMontoOriginal = nullptr;        // "Monto original:"
    QLabel *LTituloSenia = nullptr;          // "Seña:"
    QLabel *LSenia = nullptr;
    QLabel *LEstado = nullptr;
    TDBSortGrid *DBSGPagos = nullptr;        // "PAGOS REGISTRADOS"
    QLabel *LTotal = nullptr;                // "Total:"
    QLabel *LPagado = nullptr;               // "Pagado:"
    QLabel *LSaldo = nullptr;                // "Saldo:"
    QMenu *PMPagos = nullptr;                // the grid's right-click menu

    QAction *AAsentarPago = nullptr;
    QAction *AModificarPago = nullptr;
    QAction *APagosACuenta = nullptr;
    QAction *AEliminarPagosCuota = nullptr;
    QAction *AImprimir = nullptr;
    QAction *ALiquidarAlProp = nullptr;
    QAction *ABorrarLiquidacion = nullptr;
    QAction *AVerDetallesVenta = nullptr;
    QAction *AModificarVentas = nullptr;
    QAction *AHistoricoAjustes = nullptr;

    TFDMSeguimientoDePagosVenta &Modulo() { return *m_dm; }
    void Inicializar(int idVenta);
    void MostrarVenta();
    void MostrarTotales();
    // The rules of the right-click menu for the selected instalment, then
    // the user's rights.
    void ActualizarAcciones();
    void AplicarPermisos();
    const TPersona &Comprador() const { return m_comprador; }

public slots:
    void AAsentarPagoExecute();
    void AModificarPagoExecute();
    void APagosACuentaExecute();
    void AEliminarPagosCuotaExecute();
    void AImprimirExecute();
    void ALiquidarAlPropExecute();
    void ABorrarLiquidacionExecute();
    void AVerDetallesVentaExecute();
    void AModificarVentasExecute();
    void AHistoricoAjustesExecute();

private:
    void refrescar();
    void imprimirReciboComprador();
    void imprimirReciboPropietario();
    bool numerar() const;

    std::unique_ptr<TFDMSeguimientoDePagosVenta> m_dm;
    TPersona m_comprador{nullptr, EmpresaDeTrabajo()};
    // The actions on the current instalment made from the list, under one
    // save-once key made from the action and the instalment (the payment and
    // the change are saved by their dialog, under its key). An attempt of
    // unknown outcome ties only the next attempt of the same action on the
    // same instalment (prepararAccion): another action, or another
    // instalment, is a save of its own, so an action undone by another and
    // asked again is done again.
    void prepararAccion(const QString &accion, int idFormaDePago);
    GrabacionUnica m_grabacionAccion;
    QString m_accionAtada;
};

// "Pagos a Cuenta": the payments on account of one instalment (with its
// late charge at that moment), on the follow-up window's data module.
class TFPagosACuentaVenta : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFPagosACuentaVenta(QWidget *parent = nullptr);

    // Design
    QLabel *LTotalAPagar = nullptr;    // "Total a pagar:"
    QLabel *LACuenta = nullptr;        // "A Cuenta:"
    QLabel *LSaldoCuota = nullptr;     // "Saldo:"
    QLabel *LFechaPago = nullptr;      // "Fecha:"
    QLabel *LMoneda = nullptr;
    QLabel *LSaldoTotal = nullptr;     // "Saldo Total Unificado:"
    QStackedWidget *PGrilla = nullptr;
    TDBSortGrid *DBSGPagos = nullptr;
    QGroupBox *PNuevo = nullptr;       // "Nuevo Pago a Cuenta"
    QDateEdit *DTPFecha = nullptr;     // "Fecha pago:"
    QLabel *LSaldoALaFecha = nullptr;  // "Saldo a la fecha"
    TTarvoFloatEdit *MFEMora = nullptr;    // "Mora a la fecha"
    TTarvoFloatEdit *MFEACuenta = nullptr; // "Monto a cuenta"
    QLabel *LSaldoUnificado = nullptr; // "Saldo unificado"
    QCheckBox *CBDepositado = nullptr; // "El pago fue depositado en Banco"
    QAction *ANuevoPago = nullptr;
    QAction *AEliminarPago = nullptr;
    QAction *AImprimirRecibo = nullptr;
    QAction *AAceptarNuevoPago = nullptr;
    QAction *ACancelarNuevoPago = nullptr;

    void SetModulo(TFDMSeguimientoDePagosVenta *modulo) { m_dm = modulo; }
    void Inicializar(int idFormaDePago, int idMoneda, const TPersona &comprador);
    void SetDatosCuota(const QString &moneda, const QDate &fechaPago, const Importe &saldo, const Importe &pagado,
                       const Importe &monto);
    // The balance the new payment starts from; the late charge 0 and the
    // amount the whole balance (again whenever the date changes).
    void PrepararNuevoPago();
    Importe SaldoUnificado() const;

public slots:
    void ANuevoPagoExecute();
    void AAceptarNuevoPagoExecute();
    void ACancelarNuevoPagoExecute();
    void AEliminarPagoExecute();
    void AImprimirReciboExecute();
    void AAceptarExecute() override;

private:
    void mostrarSaldoTotal();
    void mostrarGrilla();
    void recalcular();

    TFDMSeguimientoDePagosVenta *m_dm = nullptr;
    int m_idFormaDePago = 0;
    int m_idMoneda = 0;
    TPersona m_comprador{nullptr, EmpresaDeTrabajo()};
    Importe m_saldoALaFecha;
    bool m_cargando = false;
    // The new payment on account under a save-once key.
    GrabacionUnica m_grabacion;
};
