#pragma once
#include "cash_sales/engine/CuotasVenta.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Conexion;
class Dataset;
class GrabacionUnica;

// The follow-up of a sale's instalments: what the buyer pays (the initial
// payment of each instalment with its late charge, and payments on account
// of the rest), the hand-over of an instalment to the owner, the edits of
// unpaid instalments, and the price adjustments spread over the pending
// instalments.
namespace SeguimientoVentas {

// What stays owed after a payment on account: the balance at the date plus
// the late charge added, less the amount paid.
Importe SaldoUnificado(const Importe &saldo, const Importe &mora, const Importe &aCuenta);
// The "- ..." lines refusing a payment on account (empty: it may be stored).
QStringList ValidarPagoACuenta(const Importe &aCuenta, const Importe &saldoUnificado);

// A step of a price adjustment: base + base × percent / 100, to four decimals.
Importe ValorFinalAjuste(const Importe &base, const Importe &porcentaje);
// The final value of an adjustment spread over `cantidad` instalments: equal
// shares to the cent, the last one taking the cents the division leaves, so
// that the shares add up to the value. Empty for no instalments.
std::vector<Importe> RepartirEnCuotas(const Importe &valor, int cantidad);

// What the instalment list shows as its payment date: the date when paid;
// else "Vencido" when its due date is before today; else "Pendiente".
QString TextoFechaPago(const QDate &fechaPago, const QDate &fechaVto, const QDate &hoy);

}

// The data module of one sale's follow-up window; the payments on account and
// the price adjustment windows work on the instance of the window that opens
// them. Every write is one transaction of its own on the module's connection;
// a keyed update carries the values the list read in its condition and must
// change exactly one row, so that what another desk did meanwhile is never
// overwritten nor paid twice. Every write takes the window's key
// (`grabacion`): one whose key an earlier attempt recorded writes nothing
// and answers what was written then (the number a payment or a hand-over
// took, the key of a payment on account or of an adjustment), before any
// check that would take it for another desk's (GrabacionUnica). One that
// follows an attempt of unknown outcome that had stored another content
// changes what that attempt wrote, checked against what it wrote: the
// instalment's edit or payment (keeping the receipt number it took), the
// payment on account (while it is still the last one), the adjustment (the
// shares it gave undone and given again). The actions that hold nothing
// but their instalment (a hand-over, the removal of its payments) take an
// earlier attempt on it with another content for another action.
class TFDMSeguimientoDePagosVenta : public QObject
{
    Q_OBJECT
public:
    // `conexion`: the connection to work on (the main one when null).
    explicit TFDMSeguimientoDePagosVenta(const ContextoDeTrabajo &contexto, Conexion *conexion = nullptr,
                                         QObject *parent = nullptr);
    ~TFDMSeguimientoDePagosVenta() override;

    Conexion &Con() const;
    const ContextoDeTrabajo &Contexto() const { return m_contexto; }
    int IdVenta() const { return m_idVenta; }

    // The sale: Fecha, descripcionInternaInmueble, Monto, idMoneda, MonedaVenta,
    // idComprador, Comprador, estado, seniaReserva, idMonedaSenia,
    // MonedaSenia, idInmueble, propietarioALaFecha, idAsesorVenta,
    // idEscriturizacion, cancelado.
    Dataset *qVenta = nullptr;
    // The instalments, by due date (those without one first), then id: the
    // table's columns, Moneda, TotalPagado (initial payment plus payments on
    // account), saldo (from the balances view), ultimoPagoACuenta, the work
    // column NuevoMonto, flag and the calculated DisplayFechaPago.
    Dataset *qFormasDePago = nullptr;
    // The payments on account of one instalment, oldest first.
    Dataset *qPagosACuenta = nullptr;
    // The sale's price adjustments by date: idAjuste, idVenta, fecha,
    // saldoAlaFecha, saldoGenerado, usuario.
    Dataset *qAjustesPrecios = nullptr;
    // One stored adjustment and its steps (both empty for -1); a new
    // adjustment's steps are added to qAjustePrecioDet until it is confirmed.
    Dataset *qAjustePrecio = nullptr;
    Dataset *qAjustePrecioDet = nullptr;
    // Currencies by name (idMoneda, Nombre).
    Dataset *qMonedas = nullptr;

    // Keeps the sale and opens it with its instalments.
    void Inicializar(int idVenta);
    void AbrirVenta();
    void AbrirFormasDePago();
    bool HayFormasDePago() const;
    // The instalment's balance from the balances view (0 when it has none).
    Importe SaldoDePagoVenta(int idFormaDePago) const;
    // The current instalment as the list read it.
    CuotasVenta::Cuota CuotaActual() const;
    // Sums over the list: amounts (plus the reservation deposit), paid, balance.
    Importe TotalVenta() const;
    Importe TotalPagado() const;
    Importe TotalSaldo() const;

    // --- the current instalment
    // Edits an unpaid instalment with the dialog's values (a payment typed
    // there is stored without a receipt number). Needs the right to modify
    // sales.
    void ModificarFormaDePago(const CuotasVenta::Cuota &valores, GrabacionUnica &grabacion);
    // Records the initial payment of the current (unpaid) instalment: the
    // dialog's description, currency, amount, paid amount, daily interest,
    // fee, due date and payment date; the sale's adviser; and, when the
    // agency numbers sale receipts, the next number of its tenant receipt
    // series, taken under the counter's lock. Returns the number stored
    // (empty when none).
    QString GrabarPagoCuota(const CuotasVenta::Cuota &pago, GrabacionUnica &grabacion);
    // Hands the current instalment over to the owner (with the next number of
    // the agency's owner series when sale receipts are numbered) and returns
    // the number; with `conRecibo` false undoes the hand-over (the right to
    // delete sales), the counter left where it is.
    QString LiquidarCuota(bool conRecibo, GrabacionUnica &grabacion);
    // Brings the instalment back to unpaid: clears its payment, both receipt
    // numbers and the hand-over, and deletes its payments on account. The
    // receipt counters are not moved back. Needs the right to delete sales.
    void EliminarPagos(int idFormaDePago, GrabacionUnica &grabacion);

    // --- payments on account
    struct PagoACuenta {
        QDate fecha;
        Importe saldoAlaFecha; // the balance the payment was proposed on
        Importe mora;
        Importe aCuenta;
        bool depositadoEnBanco = false;
    };
    void AbrirPagosACuenta(int idFormaDePago);
    // The instalment's last payment on account (-1 when none).
    int UltimoPagoACuenta(int idFormaDePago) const;
    // Stores a payment on account of a paid instalment; refused when the
    // instalment's balance is no longer the one the payment was proposed on
    // (another desk paid meanwhile), when nothing is owed, or when the
    // unified balance would go below zero. Returns its key.
    int AgregarPagoACuenta(int idFormaDePago, const PagoACuenta &pago, GrabacionUnica &grabacion);
    // Deletes a payment on account: only the instalment's last one. Needs the
    // right to delete sales.
    void EliminarPagoACuenta(int idFormaDePago, int idDetalle);

    // --- price adjustments
    void AbrirAjustesPrecios(int idVenta);
    void AbrirMonedas();
    void AbrirAjustePrecio(int idAjuste);
    void AbrirAjustePrecioDet(int idAjuste);
    // The value a new adjustment starts from: the final value of the sale's
    // last adjustment, else the sale's price.
    Importe GetPrecioOrigen() const;
    // The final value of the last step added, else GetPrecioOrigen.
    Importe PrecioActual() const;
    // Instalments of the list with a balance above 0.
    int CantidadCuotasPendientes() const;
    // Spreads the value over the pending instalments (RepartirEnCuotas, in
    // list order) into NuevoMonto; settled instalments keep their amount.
    // Refused when no instalment is pending. Leaves the list on its first row.
    void AsignarNuevoMonto(const Importe &valorFinal);
    // A step of the adjustment being prepared.
    void AgregarPasoAjuste(const QString &concepto, const Importe &base, const Importe &porcentaje,
                           const Importe &valorFinal);
    void EliminarPasoAjuste();
    struct DatosAjuste {
        QDate fecha;
        Importe valorOrigen;
        int idMonedaRef = 2;
        Importe cotizacion;
        Importe valorFinal;
        QString obs;
    };
    // Stores the adjustment with its steps and gives every pending instalment
    // its share of the final value (as AsignarNuevoMonto shows it), in one
    // transaction. Refused when the final value is not above 0, when no
    // instalment is pending, or when the sale's pending instalments changed
    // since the list was read. Needs the right to modify sales. Returns the
    // adjustment's key.
    int ConfirmarAjustePrecio(const DatosAjuste &datos, GrabacionUnica &grabacion);

    // Test hook: called inside the write's transaction at these points.
    enum class Paso { NumeroTomado, CuotaBloqueada };
    std::function<void(Paso)> GanchoPrueba;

private:
    void gancho(Paso p) const;
    int idActual() const;

    ContextoDeTrabajo m_contexto;
    Conexion *m_conexion = nullptr;
    int m_idVenta = 0;
    int m_idFormaDePagoACuenta = 0;
};
