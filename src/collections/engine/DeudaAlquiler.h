#pragma once
#include "collections/rules/ReglasDeCobro.h"
#include "plataforma/Importe.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/MesesCubiertos.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class Conexion;

// One stored tenant payment as the balances and the debt read it, with its
// latest payment on account.
struct PagoRegistrado {
    int idPago = 0;
    QDate fecha;
    int nroPago = 0;
    int nroPagoHasta = 0;        // 0: one month
    int nroMesPagado = 0;
    int anioPagado = 0;
    int nroMesPagadoHasta = 0;
    int anioPagadoHasta = 0;
    QDate fechaProxVto;
    Importe total;
    Importe aCuenta;
    Importe saldoUsadoCtaCte;
    bool pagado = true;
    bool tienePagosACuenta = false;
    QDate fechaUltimoPagoACuenta;  // of the latest payment on account
    Importe saldoUltimoPagoACuenta; // saldoUnificado it left

    // The last contract month the payment covers.
    int UltimoNroCubierto() const { return MesesCubiertos::DelPago(nroPago, nroPagoHasta).ultimo; }
    // The due date of the last month it covers, and the next due date it
    // leaves (the one after that month), from the payment's months
    // (CalcularAlquilerDelPago); a payment of one month keeps the
    // fechaProxVto it stored.
    QDate VencimientoDelUltimoMes(const ReglasDeCobro &reglas) const;
    QDate ProxVto(const TAlquiler &alquiler) const;
    // The balance still owed without late fee: the balance left by the latest
    // payment on account, else the total less what was received with it.
    Importe SaldoSinMora() const;
    // The date from which the balance accrues late fee (the latest payment on
    // account, else the payment itself).
    QDate FechaUltimoPago() const { return tienePagosACuenta ? fechaUltimoPagoACuenta : fecha; }
};

// The balance of one payment at a date.
struct SaldoDePago {
    Importe sinMora;
    Importe mora;
    int diasMora = 0;
    QDate fechaVto; // the due date of the (last) month the payment paid
    Importe ConMora() const { return sinMora + mora; }
};
// The balance of `pago` at cents with the late fee accrued on it up to
// fechaCalculo, from its latest payment on account (or the payment date) and
// the due date of the month it paid: what the next payment on account of it
// proposes on that date. A balance of zero or less accrues nothing. A month
// the tenant has not paid (a guaranteed month paid to the owner) owes its
// total with the late fee of the month from its own due date
// (ReglasDeCobro::CalcularMoraDelMes), what the debt and the tenant's payment
// of it charge.
SaldoDePago CalcularSaldoDePago(const ReglasDeCobro &reglas, const PagoRegistrado &pago, const QDate &fechaCalculo);

// One month the tenant has not paid (a row of the debt detail).
struct MesAdeudado {
    QDate fechaVto;
    int nroPago = 0;
    int mes = 0;
    int anio = 0;
    QString nombreMes;
    Importe alquilerSinGastos;
    Importe alquilerConGastos;
    Importe montoAlquiler;     // with fixed expenses, prorations and adjustment difference
    Importe saldoCtaCte;
    Importe saldoAlquiler;     // what the late fee is computed on (the rent only)
    int diasMora = 0;
    Importe montoMora;
    Importe conceptosProgramados;
    Importe total;
};

// One paid month that still has a balance.
struct MesConSaldo {
    int idPago = 0;
    QDate fecha;               // of its latest payment on account, else of the payment
    int nroPago = 0;
    QString nombreMes;
    Importe cobrado;           // total + credit used
    Importe saldoSinMora;
    Importe mora;
    Importe saldo;             // with late fee
    int diasMora = 0;
};

// The debt of a contract at a date.
struct DeudaDeAlquiler {
    int idAlquiler = 0;
    QDate fechaCalculo;
    QString moneda;
    QList<MesAdeudado> meses;
    QList<MesConSaldo> mesesConSaldo;
    Importe gastosDeContrato;  // contract expenses not yet paid (deposits left out)

    // Each the sum of its months as the debt's lists show them (in cents).
    Importe TotalMora() const;
    // The unpaid months, each in cents (what paying them charges).
    Importe TotalMeses() const;
    Importe TotalMesesConSaldo() const;
    // Unpaid months (late fees included) + balances of paid months + contract
    // expenses, each as shown: what the debt window shows as "Deuda total:".
    Importe Total() const;
};

// Everything the debt and the balances of one contract need, read for many
// contracts at once by CargarContratosParaDeuda.
struct ContratoParaDeuda {
    TAlquiler alquiler;        // fields, rent steps, fixed expenses; fechaProxVto computed
    DatosDeCobro datos;
    QList<PagoRegistrado> pagos; // every payment, by nroPago
    QHash<int, Importe> conceptosPendientes; // by anio * 100 + mes, not yet applied
    Importe saldoGastosDeContrato;

    // The next payment number after every payment read, paid or not: one
    // after the last month they cover (TAlquiler::ProximoNroPago(false)).
    int ProximoNroPago() const;
};

// Reads the contracts of the context's agency (only idAlquiler when it is above
// 0; only the running ones, neither ended nor cancelled, when `soloVigentes`)
// with everything above in a fixed number of queries, whatever the number of
// contracts. `activarCalculosAjusteDePrecios` is the agency's setting.
// A contract without one of its required values throws ErrorVardelia.
QList<ContratoParaDeuda> CargarContratosParaDeuda(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler,
                                                  bool activarCalculosAjusteDePrecios, bool soloVigentes = false);

// The debt of a contract at fechaCalculo: one row per month due and not
// paid, from the month after the last one paid up to the last one due at
// that date (never past the rescission's payment nor the contract's last
// payment), each owing what the payment entry would charge for it on that
// date (ReglasDeCobro::ImporteDelMes and CalcularMoraDelMes), and one row
// per paid payment with a balance, owing what its next payment on account
// would take; late fees count up to fechaCalculo.
DeudaDeAlquiler CalcularDeuda(const ContratoParaDeuda &contrato, const QDate &fechaCalculo);

// The date a contract's debt is computed at: its cancellation date when it
// was cancelled, else `hoy`.
QDate FechaDeCalculoDeDeuda(const TAlquiler &alquiler, const QDate &hoy);

// The debt of many contracts of the context's agency at once (the debt of
// every contract, or of those in `soloAlquileres` when it is not empty),
// each at FechaDeCalculoDeDeuda(hoy), in contract order. `progreso`, when
// given, is called after each contract with the count done and the total;
// returning false stops the run (the debts computed so far are returned).
QList<DeudaDeAlquiler> DeudaDeAlquileres(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &hoy,
                                         const QSet<int> &soloAlquileres = {},
                                         const std::function<bool(int, int)> &progreso = {});

// A contract is in debt when it is running and something is owed on it: its
// debt's total (what the debt window shows as "Deuda total:") above zero. The
// payments console's banner and the start screen's count of contracts in
// debt both ask this.
bool AlquilerConDeuda(const TAlquiler &alquiler, const Importe &deudaTotal);

// A running contract in debt, with its tenant.
struct AlquilerEnDeuda {
    int idAlquiler = 0;
    int idInquilino = 0;
    Importe deuda;
};
// The running contracts of the context's agency in debt at `hoy` (each debt
// computed at FechaDeCalculoDeDeuda), in contract order; only the running
// contracts are read, in the same fixed number of queries as
// DeudaDeAlquileres.
QList<AlquilerEnDeuda> AlquileresConDeuda(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &hoy);
