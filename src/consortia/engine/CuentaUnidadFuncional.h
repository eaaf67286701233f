#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The account of a functional unit: the debits its consortium's settlements
// left (CO_Movimientos), their payments, and the interest owed at a date after
// the first and second due dates. One engine serves the account window, the
// payment windows, the settlement (debt and interest carried into the next
// month) and the reports.
//
// Sign rule: a debt is negative, a payment positive; a balance below zero is
// owed by the unit.
//
// The rule, for each debit in the order it was created, with a carried debt
// that starts at 0:
//  - its base is the capital still owed on which interest runs: the capital
//    left by its last payment, or its own month capital when it has none;
//    interest runs from the last payment's date when later than the first
//    due date, otherwise from the first due date;
//  - a settled debit (total payment) owes nothing and carries 0;
//  - otherwise its interest at the date is base x rate x periods / 100
//    (only while the base is a debt), computed exactly and rounded once to
//    cents (InteresConsorcio); the rate is the second one once the date is
//    past the second
//    due date (for the whole period), else the first; periods are whole days
//    or started months (0 until the date is past both the first due date and
//    the start); its balance is what its payments left (or the base), plus
//    the carried debt, plus its interest; that balance is carried on;
//  - a debit that does not bear interest follows the same rule at rate 0.
// The unit's balance is the newest debit's balance; its interest the sum of
// the debits' interest; its owed capital the sum of their bases.

// One debit as read, with the aggregates of its payments.
struct DebitoUnidad {
    int idMovimiento = 0;
    int idLiquidacion = 0;
    int idUnidadFuncional = 0;
    QDate fecha;
    QString concepto;
    Importe monto;
    Importe montoSinMora;
    std::optional<Importe> montoCalculoInteres;
    bool calculaIntereses = true;
    QDate primerVto;
    QDate segundoVto;
    Importe interes;     // rate after the first due date
    Importe interesVto2; // rate after the second due date
    bool aplicaVto2 = false;
    bool saldado = false;
    int cantidadPagos = 0;
    int idUltimoPago = 0;        // the last payment's key (0: none)
    Importe pagado;              // sum of the payments' totals
    Importe baseUltimoPago;      // capital left by the last payment (Null read as 0)
    QDate fechaUltimoPago;
    Importe saldoUltimoPago;
};

// One line of the account (the account window's row).
struct LineaCuentaUnidad {
    int idMovimiento = 0;
    int idLiquidacion = 0;
    int idUnidadFuncional = 0;
    QDate fecha;
    QString concepto;
    Importe totalExpensas;    // the month capital (the whole amount when it has none)
    Importe deudas;           // debt carried from the older debits
    Importe intereses;
    Importe pagos;
    Importe saldo;
    int diasAdeudados = -1;   // -1: not counted (" - ")
    int mesesAdeudados = -1;
    Importe baseCalIntereses;
    bool tienePagosParciales = false;
    int idUltimoPago = 0;     // the payment its base comes from (0: none)
    bool saldado = false;
    QDate primerVto;
    QDate fechaCalIntereses;
    Importe saldoPagos;
    QDate segundoVto;
    Importe interesPrimerVto;
    Importe interesSegundoVto;
    bool aplicaSegundoVto = false;
    bool calcularIntereses = true;
    // The rate the interest at the date was computed with (the second once
    // the date is past the second due date): the "% interés" of the account
    // and of its printed statement. The first rate for a line that computes
    // none (settled, or not bearing interest).
    Importe tasaAplicada;

    // " - " or the count.
    QString TextoDias() const;
    QString TextoMeses() const;
    // The second due date as day/month/year, "No Definido" without one.
    QString DescSegundoVto() const;
    QString DescInteresVto2() const;
};

struct CuentaUnidad {
    std::vector<LineaCuentaUnidad> lineas; // newest first
    Importe saldo;           // "Saldo a la fecha"
    Importe totalIntereses;  // "Total intereses"
    Importe capitalAdeudado; // "Capital adeudado"
    Importe SaldoSinMora() const { return saldo - totalIntereses; }
};

// The interest of a consortium debt: capital x rate x periods / 100 (the rate
// a percent value), computed in exact fixed point and rounded once to cents,
// halves away from zero like the amounts printed on receipts; it has the
// capital's sign. 0 without periods. The unit account, the payments and the
// due-date amounts of receipts and payment codes all charge interest through
// it, so they never differ.
Importe InteresConsorcio(const Importe &capital, const Importe &tasa, int periodos);

// The interest of one line at a date: the rate (the second once the date is
// past the second due date), the periods counted from fechaCalIntereses
// (days, or started months) and the interest on its base. What the payment
// windows recompute when their date changes.
struct InteresALaFecha {
    Importe tasa;
    int periodos = 0;
    Importe intereses;
};
InteresALaFecha InteresDeLinea(const LineaCuentaUnidad &linea, const QDate &fecha, bool porDia);

// The account at date `fecha` from the debits in the order they were created.
CuentaUnidad CalcularCuentaUnidad(const std::vector<DebitoUnidad> &debitos, const QDate &fecha, bool porDia);

// ---- reading

// The debits of the agency's units, with their payment aggregates, in one
// query: every unit of the consortium (-1: every consortium of the agency)
// or one unit (idUnidadFuncional -1: all of them). Keyed by unit, each list
// in creation order.
std::map<int, std::vector<DebitoUnidad>> LeerDebitosUnidades(Conexion &c, int idEmpresa, int idConsorcio,
                                                              int idUnidadFuncional);
// The query it runs (parameters idEmpresa, idConsorcio, idUnidadFuncional).
QString ConsultaDebitosUnidades();
// The consortium of the context's agency counts interest per day.
bool ConsorcioCalculaPorDia(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio);
// The consortium of one of the agency's units; 0 when not found.
int ConsorcioDeUnidad(Conexion &c, const ContextoDeTrabajo &ctx, int idUnidadFuncional);

// The account of one of the agency's units at the date.
CuentaUnidad CuentaDeUnidad(Conexion &c, const ContextoDeTrabajo &ctx, int idUnidadFuncional, const QDate &fecha);
// The accounts of every unit of one of the agency's consortia at the date
// (units without debits are absent).
std::map<int, CuentaUnidad> CuentasDeConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio,
                                               const QDate &fecha);

// The unit's balance, interest and balance without interest at a date.
Importe SaldoUnidadFuncional(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha, int idUnidadFuncional);
Importe InteresesUnidadFuncional(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha,
                                 int idUnidadFuncional);
Importe SaldoSinMoraUnidadFuncional(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha,
                                    int idUnidadFuncional);

// ---- writing

// Writes whether one of the agency's unsettled debits bears interest and,
// when it does, its interest capital (negative), in one transaction.
// `calculaba` is what the account showed: another desk that changed it or
// settled the debit meanwhile refuses the change (ErrorConcurrencia). Needs
// the right to modify in the consortia module. A change whose key
// (`grabacion`) an earlier attempt recorded writes nothing (GrabacionUnica);
// one that follows an attempt of unknown outcome on the same debit that had
// been stored with another content is written over it without `calculaba`
// (which that attempt changed).
void CambiarCalculoIntereses(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento, bool calculaba, bool calcula,
                             const Importe &capital, GrabacionUnica &grabacion);
