#pragma once
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Conexion;
class GrabacionUnica;

// Payments of a functional unit's debits (CO_PagosMovimiento).
//
// Signs: a debt is negative; `intereses` and `total` of a payment are
// positive. A payment keeps the debt at its date with interest (`monto`,
// negative), the interest it charged, the amount paid and what it left
// (`saldo`, also the capital on which later interest runs, `baseCalInteres`).
//
// A partial payment pays the interest first and the rest against capital:
// what is left is the debt plus the amount, so an amount below the interest
// adds the unpaid interest to the capital. A total payment leaves 0 and
// settles the debit. Both may take a receipt number (the consortium's own
// series or the agency's tenant series, agency parameters
// generarNroReciboConsorcios and nroReciboPorConsorcio), taken under the
// counter's lock inside the payment's transaction; a bank deposit with
// excluded movements kept apart writes the payment's reverse cash exit.
//
// A "closed" payment goes straight into a pending consortium cash closing
// with the receipt number the user typed (no number of the series is used,
// so the series does not move), in the payment's transaction: written open,
// then put into the closing the way every consortium cash movement is
// (CierresCajaConsorcios::AgregarMovimientoACierre), with its reverse cash
// exit when that exit is consortium cash.

// The receipt number a closed payment must not keep.
inline constexpr const char *NroReciboSinDefinir = "XXXX-XXXXXXXX";

// One payment of a debit as stored.
struct PagoDeMovimiento {
    int idPagoMovimiento = 0;
    int idMovimiento = 0;
    QDate fecha;
    QString hora;
    Importe monto;
    Importe intereses;
    Importe total;
    Importe baseCalInteres;
    Importe saldo;
    QString nroRecibo;
    bool depositadoEnBanco = false;
    QString codTransBanco;
    int idCierre = 0; // 0: open
    bool excluirDeCaja = false;
};

// The payments of one of the agency's debits, newest first.
std::vector<PagoDeMovimiento> LeerPagosDeMovimiento(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento);

// A consortium cash closing still pending approval (the only kind a closed
// payment may enter), by number.
struct CierrePendiente {
    int idCierre = 0;
    int nro = 0;
};
std::vector<CierrePendiente> CierresPendientesConsorcios(Conexion &c, const ContextoDeTrabajo &ctx);

// What the payment windows record.
struct DatosPagoUnidad {
    int idMovimiento = 0;
    QDate fecha;
    Importe deuda;     // the debit's debt at the date with its interest (negative)
    Importe intereses; // the interest charged (0 or positive)
    Importe total;     // the amount paid (positive)
    bool depositado = false;
    QString codTransBanco;
    int idCierre = 0;  // above 0: recorded closed into that pending closing
    QString nroReciboTipeado;
    // Partial payments: the debit's last payment when the panel computed the
    // debt (0: none). Another payment recorded meanwhile refuses this one.
    int idUltimoPago = 0;
    bool Cerrado() const { return idCierre > 0; }
};

struct PagoUnidadRegistrado {
    int idPagoMovimiento = 0;
    QString nroRecibo; // empty: the payment has no receipt number
};

// The partial-payment panel's checks, one "- " line each: the amount must be
// above 0, the interest typed in the panel must be 0 or negative, and the
// payment must leave a debt (otherwise the total payment is the one to use).
QStringList ValidarPagoParcial(const Importe &monto, const Importe &interesTipeado, const Importe &saldo);
// A closed payment's typed receipt number: "Nro Recibo incorrecto: ..." when
// blank or the placeholder; empty when right.
QString ValidarNroReciboCerrado(const QString &nroRecibo);

// The payments of every debit of a settlement (:idLiquidacion, :idEmpresa),
// by date: Estado ("Abierto" / "Cerrado"), nro (the closing's number),
// Fecha, Hora, Movimiento and Detalle (the consortium cash's texts of a unit
// payment), total, Banco ("Sí" / "No"), CodTransbanco, Usuario, IdMovimiento,
// TipoMovimeinto (101) and idCierre.
QString ConsultaPagosDeLiquidacion();

class PagosUnidadFuncional
{
public:
    PagosUnidadFuncional(Conexion &c, const ContextoDeTrabajo &ctx) : m_c(c), m_ctx(ctx) {}

    // Points of a recording where a test can hold one desk: after the debit
    // was read and checked, before anything is written.
    enum class Paso { DebitoLeido };
    std::function<void(Paso)> Gancho;

    // Records a partial payment (see above). Refused when the debit is
    // settled, when another payment was recorded since `idUltimoPago`, when
    // the debt does not match the debit's capital and interest, or when the
    // payment would not leave a debt.
    // Both payments: one whose key (`grabacion`) an earlier attempt recorded
    // writes nothing and returns the payment recorded then, with its receipt
    // number (GrabacionUnica); it is not refused as a payment another desk
    // made. One that follows an attempt of unknown outcome that had been
    // stored with another content changes the payment that attempt recorded,
    // found as it left it: what it applied is undone (its reverse cash exit,
    // its place in a pending closing, the debit's settled stamp) and the
    // payment written again on its own row, checked against the debit as it
    // stood before it, keeping the receipt number of the series it took (the
    // series is not advanced again). Refused in words when another payment
    // of the debit follows it, or its exit or its closing were closed or
    // approved.
    PagoUnidadRegistrado RegistrarParcial(const DatosPagoUnidad &d, GrabacionUnica &grabacion);
    // Records a total payment and settles the debit: the settled stamp is
    // written only while it is still empty, so of two desks paying the same
    // debit one wins and the other is refused.
    PagoUnidadRegistrado RegistrarTotal(const DatosPagoUnidad &d, GrabacionUnica &grabacion);
    // Deletes a debit's last payment with its reverse cash exit, in one
    // transaction, and leaves the debit not settled. Refused for any payment
    // but the last, for a payment in a closing and while its cash exit is
    // stamped by any closing.
    void Eliminar(int idPagoMovimiento);

private:
    struct Debito;
    // The debit, with its last payment before `antesDe` (0: its last one).
    Debito leerDebito(int idMovimiento, int antesDe = 0);
    // What a payment being changed had: its receipt number and the pending
    // closing it went into (0: none).
    struct PagoDeshecho {
        QString nroRecibo;
        int idCierre = 0;
    };
    // Undoes, for its change, what the payment `idPago` of the debit applied
    // besides its own row: it leaves the pending closing it went into, its
    // reverse cash exit goes, and the debit it settled is open again.
    // Refused in words (ErrorVardelia), writing nothing, when another payment
    // of the debit follows it or its exit is in a closed cash.
    PagoDeshecho deshacer(int idPago, int idMovimiento, bool total);
    PagoUnidadRegistrado registrar(const DatosPagoUnidad &d, bool total, GrabacionUnica &grabacion);

    Conexion &m_c;
    ContextoDeTrabajo m_ctx;
};
