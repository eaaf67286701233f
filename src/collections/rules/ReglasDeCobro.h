#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>

class TAlquiler;
class TGastoFijo;

// What the money rules of a tenant payment need of a contract besides the
// contract object itself: whether its property type applies the billable
// cap, its rescission and the agency's switch for the day split of
// adjustment months. Read once by whoever builds the rules.
struct DatosDeCobro {
    bool aplicaTope = false;        // the property type applies the billable cap
    int nroPagoRescision = 0;       // 0: the contract has no rescission
    QDate fechaRescision;
    bool activarCalculosAjusteDePrecios = false;

    bool TieneRescision() const { return nroPagoRescision > 0 || fechaRescision.isValid(); }
};

// ---- amounts at cents
// Amounts are kept with four decimals but shown and typed with two. Every
// "is there a balance" or "does it exceed" test compares the amounts rounded
// to cents (halves away from zero), so that a remainder below half a cent
// never counts as owed.
Importe ACentavos(const Importe &monto);
bool HaySaldo(const Importe &saldo);
bool SuperaA(const Importe &monto, const Importe &limite);

// ---- dates
// The date with that day in the month, or the month's last day when the
// month has no such day (a due day of 31 in April is April 30).
QDate FechaEnMes(int anio, int mes, int dia);
// Days from `desde` to `hasta` counting both, never below zero: a date
// before `desde` has no days.
int DiasDesde(const QDate &desde, const QDate &hasta);

// The money rules of a tenant payment that depend on dates: proration of the
// first, last and rescission month, the difference of an adjustment month,
// the fixed expenses of a month, the late fee and the due dates. They work
// on the contract object and the data above and read nothing from the
// database, so the payment entry, the debt of one contract and the debt of
// all contracts apply exactly the same rules.
//
// Every amount is computed with one rounding per formula, to four decimals
// with halves to even. Late-fee days never count below zero.
class ReglasDeCobro
{
public:
    ReglasDeCobro(const TAlquiler &alquiler, const DatosDeCobro &datos);

    const TAlquiler &Alquiler() const { return m_alquiler; }
    const DatosDeCobro &Datos() const { return m_datos; }

    // ---- proration
    // monto x d / days of fecha's month, d being fecha's day (incluirDia) or
    // the day before it: the days of the month before the given day.
    static Importe Prorratear(bool incluirDia, const Importe &monto, const QDate &fecha);
    static int DiasAProrratear(bool incluirDia, const QDate &fecha);
    // monto x (days of the month - day of fecha) / days of the month: the days
    // after the given day (end of contract, rescission).
    static Importe ProrrateoDiasRestantes(const Importe &monto, const QDate &fecha);

    // The contract's start day in that month (its last day when shorter).
    QDate DiaDelContratoEn(int mes, int anio) const;

    // ---- fixed expenses
    // The amount of one fixed expense in contract month nroMes: its monto, or,
    // when it is computed as a percentage, its porcentaje of the month's
    // billable cap (when the property type applies the cap and the month has
    // one) or else of the month's rent.
    Importe MontoGastoFijo(const TGastoFijo &gasto, int nroMes) const;
    // The fixed expenses of calendar month `mes` that the tenant pays with
    // the rent of contract month nroMes (those that ask for their voucher are
    // left out), each valued as above. Every caller uses this one rule.
    Importe GastosFijosDelMes(int nroMes, int mes) const;

    // ---- rent of the month
    // A proportional discount of a month: the days before the contract's
    // start, after its end or after its rescission, on the month's rent plus
    // its fixed expenses (contract expenses are never prorated), or on the
    // rent alone when asked. fechaFin is the date the discount counts from.
    enum class TipoProrrateo { PrimerMes, FinDeContrato, Rescision };
    struct Prorrateo {
        TipoProrrateo tipo = TipoProrrateo::PrimerMes;
        QString descripcion;
        Importe monto; // positive; the payment line carries it negated
        QDate fechaFin;
    };
    // The proportional discounts of contract month nroMes (calendar month
    // `mes` of `anio`) that are above 0, in the order the payment entry adds
    // them: first month, end of contract, rescission.
    QList<Prorrateo> ProrrateosDelMes(int nroMes, int mes, int anio, bool conGastosFijos = true) const;
    // The rent of contract month nroMes after the first-month, adjustment,
    // end-of-contract and rescission prorations (a later rule replaces the
    // discount of an earlier one); fechaFin is the date the proration counts
    // from (start, end or rescission date).
    Importe MontoAlquilerConDescuentos(int nroMes, int mes, const QDate &fechaFin, int anio) const;
    // Month `mes` of `anio` is the month in which the contract ends (never for
    // a contract without limit).
    bool EsUltimoMesDelContrato(int mes, int anio) const;
    // The difference, in an adjustment month, of the days before the contract
    // day charged at the previous rent: the previous rent (plus the fixed
    // expenses of the month when conGastosFijos) prorated minus `monto`
    // prorated, both by the contract day in fecha's month; 0 when the contract
    // day is the 1st.
    Importe DiferenciaPorAjusteDelMes(int nroMes, bool conGastosFijos, const Importe &monto,
                                      const QDate &fecha) const;

    // ---- late fee
    // Days of delay at `fecha` of the contract's next due date: from the
    // late-fee start day of its month to fecha, both counted; 0 before it.
    int DiasDeAtrasoAl(const QDate &fecha) const;
    // Late fee of the payment of contract month nroMes made on `fecha` when
    // `pagado` was already paid with the tenant's credit: 0 up to the
    // contract's next due date; otherwise on the rent of the month (less the
    // first-month proration, plus the adjustment difference) less `pagado`.
    Importe CalcularMoraDelPago(int nroMes, const Importe &pagado, const QDate &fecha) const;
    // Days of delay of a balance due on fechaVto and last paid on fechaPago,
    // at fechaCalculo: from fechaPago when it is after the due date, else from
    // the late-fee start day of the due month (that day counted); 0 when
    // fechaCalculo is not after those.
    int DiasDeMora(const QDate &fechaPago, const QDate &fechaVto, const QDate &fechaCalculo) const;
    // The late fee of `saldo` over those days; 0 up to the due date and for a
    // balance of zero or less.
    Importe CalcularMoraEntreFechas(const Importe &saldo, const QDate &fechaPago, const QDate &fechaVto,
                                    const QDate &fechaCalculo) const;

    // ---- due dates
    // The due date of month `mes` of `anio`: the contract's due day, or the
    // month's last day when the month is shorter.
    QDate VencimientoDelMes(int mes, int anio) const;
    // The due date of the month after fecha's month (stored on a payment as
    // fechaProxVto).
    QDate CalcularFechaProxVto(const QDate &fecha) const;
    // The due date of the (last) month a payment paid, from the fechaProxVto
    // stored on it: the month before, on the contract's due day.
    QDate VencimientoDelMesPagado(const QDate &fechaProxVto) const;

private:
    const TAlquiler &m_alquiler;
    DatosDeCobro m_datos;
};
