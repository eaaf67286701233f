#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TAlquiler;
class TGastoFijo;

// The money rules of what a tenant pays and an owner is paid: proration,
// late fee, line totals, commissions with their cap and split, the VAT of
// the agency's fees. Each works on values (amounts, dates, a contract object
// already read) and reads neither the database nor the session, so that the
// payment entry, the debts, owner payments, settlements, windows and prints
// apply one rule and never compute it again.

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
// What was received pays all of `total` (compared at cents): every "is it
// paid in full" test of a payment, a payment on account or a receipt.
bool PagaElTotal(const Importe &recibido, const Importe &total);

// ---- dates
// The date with that day in the month, or the month's last day when the
// month has no such day (a due day of 31 in April is April 30).
QDate FechaEnMes(int anio, int mes, int dia);
// Days from `desde` to `hasta` counting both, never below zero: a date
// before `desde` has no days.
int DiasDesde(const QDate &desde, const QDate &hasta);

// ---- proration
// importe / days of fecha's month x d, d being fecha's day (diaCompleto) or
// the day before it: the days of the month before the given day. Rounded
// once to four decimals (halves to even).
Importe Prorratear(bool diaCompleto, const QDate &fecha, const Importe &importe);
// importe / days of fecha's month x (days of the month - day of fecha): the
// days after the given day (end of contract).
Importe ProrratearFinContrato(const QDate &fecha, const Importe &importe);
// The same for the days after the rescission day.
Importe ProrratearRescision(const QDate &fecha, const Importe &importe);
// The prorated part of a month's billable cap `tope`, by the rules of the
// rent: the days before the contract's start `inicio` for instalment 1, the
// days after `finEnElMes` when the contract ends in the month (an invalid
// date when it does not), the days after `fechaRescision` for the
// rescission's instalment nroPagoRescision (0: none); the last rule that
// applies wins; 0 when none does.
Importe ProrrateoDelTope(const Importe &tope, int nroPago, const QDate &inicio, const QDate &finEnElMes,
                         int nroPagoRescision, const QDate &fechaRescision);
// The days of such a month that are charged, by the same rules: from the
// start day on for instalment 1 (none counted when it starts on the 1st),
// up to the end day in the month the contract ends, up to the rescission
// day for its instalment; the last rule that applies wins; 0 for a whole
// month.
int DiasCobradosDelMes(int nroPago, const QDate &inicio, const QDate &finEnElMes, int nroPagoRescision,
                       const QDate &fechaRescision);

// ---- line totals of a tenant payment
// One line of a payment as its totals see it.
struct LineaDeCobro {
    Importe monto;
    bool proporcional = false; // a proportional discount (kind "F")
    bool adelanto = false;     // an advance the tenant already paid
};
struct TotalesDeCobro {
    Importe lineas;                 // every line
    Importe cargos;                 // lines above 0
    Importe descuentos;             // lines below 0 but proportional discounts, as a positive amount
    Importe adelantos;              // advances, as a positive amount
    Importe descuentosSinAdelantos; // the discounts that are not advances
    Importe proporcionales;         // the proportional discounts, as a positive amount
};
TotalesDeCobro TotalizarLineas(const QList<LineaDeCobro> &lineas);
// What a payment asks: the rent of the months less the credit used, plus
// its lines and the late fee.
Importe TotalDelPago(const Importe &alquiler, const Importe &saldoUsado, const Importe &lineas, const Importe &mora);
// What the proportional discounts take off the charges: a proportional
// discount prorates the rent and the fixed expenses together, so in a month
// charged for a few days (the contract's short last month, an early
// rescission) it may exceed the rent of the months (`alquiler`); the rest
// discounts the charges. 0 when the rent holds it.
Importe DescuentoProporcionalSobreCargos(const TotalesDeCobro &t, const Importe &alquiler);
// The amount received, with the tenant's credit the payment uses, covers the
// extra charges and the late fee (compared at cents): charges less
// discounts and advances, less what the proportional discounts take off
// them (DescuentoProporcionalSobreCargos), plus the late fee. A payment's
// whole total always covers them.
bool CubreGastosExtras(const TotalesDeCobro &t, const Importe &alquiler, const Importe &mora,
                       const Importe &recibido, const Importe &credito);
// The rent actually received: the amount received with the credit used,
// less the charges and the late fee, discounts other than proportional ones
// added back, and what the proportional discounts take off the charges.
Importe AlquilerCobrado(const TotalesDeCobro &t, const Importe &alquiler, const Importe &mora,
                        const Importe &recibido, const Importe &credito);
// What a payment of `total` stores as received: the total itself when what
// was typed (with two decimals) is the total at cents, so that a month paid
// in full is stored paid to the last decimal, neither short of its total nor
// above it; what was typed otherwise.
Importe ImporteRecibidoAGrabar(const Importe &recibido, const Importe &total);
// Why `recibido` cannot be stored as received with a payment of `total`
// ("- " lines; empty when it can): nothing received for a payment that asks
// for something, or more than it asks (compared at cents).
QStringList MotivosContraImporteRecibido(const Importe &recibido, const Importe &total);
// The tenant's credit a payment uses: never more than the credit available
// nor than what the payment asks without it, and never below zero.
Importe CreditoAplicable(const Importe &credito, const Importe &totalSinCredito);

// ---- a tenant payment's figures in cents
// Every reader of a tenant payment's rows (its receipts in every layout, the
// payment coupon, the payment window's lines and totals, the electronic
// voucher's items, the owners' payments of it) shows them by this one rule,
// so that the rows add up to the total shown and each figure reads the same
// cent everywhere. The total is the stored one rounded half away from zero:
// what "Nuevo Pago" asks, the cash book counts and a payment is tested paid
// against. The late fee and the credit used are each rounded on their own,
// as their own fields show them. The rent and the lines (in the order the
// payment stores them) are spread to what is left by largest remainder
// (RedondearConSuma): each within a cent of its amount, the cent that
// rounding each on its own would leave over going to the rows rounded
// farthest from their amounts. A stored payment whose total is not the sum
// of its figures at cents (figures typed by hand into an old payment) shows
// its rows adding up to their own sum and its total as stored.
//
// A payment of several months charges what its months alone charge, each in
// cents (`redondeoMeses`, CentavosDeLosMeses), and its rows are the sums of
// its months' rows as a payment of each month alone shows them by the rule
// above (`meses`, CifrasDeLosMesesDelPago): its rent the sum of the months'
// rents, each line the sum of the months' parts of it, its late fee the sum
// of the months' fees each in cents. What the months do not hold of its
// figures (lines of no month: contract expenses, concepts, advances, a line
// changed by hand) takes, spread the same way, what the total leaves. A
// payment of several months without its months' figures (stored before they
// were kept), or whose total is not what its months charge, is spread whole
// as a payment of one month.
struct CifrasDeUnMes {
    Importe alquiler;      // the month's rent before its discounts
    QList<Importe> lineas; // its part of each of the payment's lines, in their order (0: none)
    Importe mora;          // its own late fee
};
struct CifrasDeUnPago {
    Importe alquiler;        // the rent of every month covered
    QList<Importe> lineas;   // the payment's lines, in the order stored
    Importe mora;
    Importe credito;         // the tenant's credit used (positive)
    Importe redondeoMeses;   // of a payment of several months (0 for one month)
    Importe total;           // as stored: rent + lines + late fee - credit + redondeoMeses
    QList<CifrasDeUnMes> meses; // of a payment of several months, each month alone (empty: none kept)
};
CifrasDeUnPago CifrasDeUnPagoEnCentavos(const CifrasDeUnPago &cifras);
// What a payment of several months charges besides the sum of its figures
// so that it charges, in cents, what its months paid one at a time charge:
// the sum of each month's amount rounded to the cent on its own, less that
// sum rounded once (a whole number of cents; 0 for one month, and whenever
// both round alike). `importesDeLosMeses`: what each month alone charges at
// four decimals (ImportesDeLosMeses), the first month first.
Importe CentavosDeLosMeses(const QList<Importe> &importesDeLosMeses);

// ---- receipts of a property type that applies the billable cap
// Such a receipt prints the payment's cap where the rent goes (the month's
// cap, or for a payment of several months the sum of their caps,
// TopeFacturableDelPago), and in place of
// the month's proportional discounts (the lines of kind "F", which prorate
// the rent and the fixed expenses of the month) one discount: the cap's own
// proration plus the fixed expenses' share of those lines, that is what the
// lines discount beyond the rent's own proration (`prorrateoAlquiler`). A
// discount below the rent's own proration (typed by hand on a past payment)
// carries no share of the expenses. All amounts positive.
Importe DescuentoProporcionalSobreTope(const Importe &prorrateoTope, const Importe &descuentoProporcional,
                                       const Importe &prorrateoAlquiler);
// What such a receipt prints for a payment: the discount above, with
// `descuentoProporcional` the lines of kind "F" among `lineas` (the lines
// the receipt lists), and its total: the cap less that discount, plus the
// other lines and the late fee, less the tenant's credit the payment used.
// For a payment paid in full the total is never above what was received
// while no month's cap is above its rent.
struct ReciboConTope {
    Importe descuentoProporcional; // positive; printed negated
    Importe otrasLineas;           // every line but the proportional discounts
    Importe total;
};
ReciboConTope CalcularReciboConTope(const Importe &tope, const Importe &prorrateoTope,
                                    const Importe &prorrateoAlquiler, const QList<LineaDeCobro> &lineas,
                                    const Importe &mora, const Importe &creditoUsado);

// ---- payments on account
// What a payment on account leaves owed: the balance at its date plus the
// late fee charged less the amount received.
Importe SaldoUnificadoDelPagoACuenta(const Importe &saldo, const Importe &mora, const Importe &aCuenta);
// Why a payment on account cannot be stored ("- " lines; empty when it can):
// it would leave a balance below zero (at cents), or it receives nothing.
QStringList MotivosContraPagoACuenta(const Importe &aCuenta, const Importe &saldoUnificado);

// ---- commissions
// Percentages in percent. The fee of one unit is rounded to four decimals
// (halves to even) and then multiplied by cantidad.
//
// The commission on the smaller of `monto` and the cap `tope`: per unit
// fijo + tope x porcentaje / 100 when 0 < tope <= monto; fijo + monto x
// porcentaje / 100 when tope is 0 (no cap) or above monto; 0 otherwise (a
// cap below 0).
Importe CalcularComisionConTope(int cantidad, const Importe &monto, const Importe &tope, const Importe &porcentaje,
                                const Importe &fijo);
// (fijo + base x porcentaje / 100) x cantidad.
Importe CalcularComision(int cantidad, const Importe &base, const Importe &porcentaje, const Importe &fijo);
// The agency's commission on contract month nroMes: the contract's
// percentage of the month's billable cap when the property type applies it,
// else of the month's rent (halves to even).
Importe ComisionDelMes(const TAlquiler &alquiler, int nroMes, bool aplicaTope);
// The invoiced commission a negotiation of new terms shows: porcentaje of
// the cap when the property type applies it and the price exceeds it, else
// of the price (halves to even).
Importe ComisionFacturableNegociada(const Importe &precio, const Importe &tope, bool aplicaTope,
                                    const Importe &porcentaje);
// A tenant receipt paid partly in cash and partly deposited: the agency's
// commission is taken in cash and the rest of the amount received is
// deposited; both parts add up to the amount received.
struct DivisionDelCobro {
    Importe efectivo;
    Importe deposito;
};
DivisionDelCobro DividirCobro(const Importe &cobrado, const Importe &comision);

// ---- VAT of the agency's fees
// The VAT of fees without it: neto x porcIva / 100 (halves to even); 0 when
// the rate is 0 or below.
Importe IvaSobre(const Importe &neto, const Importe &porcIva);
// The VAT inside fees that include it: conIva - conIva / (1 + porcIva / 100);
// 0 when the rate is 0 or below.
Importe IvaIncluidoEn(const Importe &conIva, const Importe &porcIva);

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
    // The days Prorratear counts: fecha's day, or the day before it.
    static int DiasAProrratear(bool incluirDia, const QDate &fecha);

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
    // The rent's own part of those discounts: their sum on the rent alone.
    Importe ProrrateoDelAlquiler(int nroMes, int mes, int anio) const;
    // The rent of contract month nroMes after the first-month, adjustment,
    // end-of-contract and rescission prorations (a later rule replaces the
    // discount of an earlier one); fechaFin is the date the proration counts
    // from (start, end or rescission date).
    Importe MontoAlquilerConDescuentos(int nroMes, int mes, const QDate &fechaFin, int anio) const;
    // The rent of contract month nroMes (calendar month `mes` of `anio`) after
    // the proportional discounts of the month (ProrrateosDelMes), as a
    // payment of it stores it: the month's rent when it has none, else
    // MontoAlquilerConDescuentos from the date of its last one.
    Importe AlquilerDelMesConDescuentos(int nroMes, int mes, int anio) const;
    // Month `mes` of `anio` is the month in which the contract ends (never for
    // a contract without limit).
    bool EsUltimoMesDelContrato(int mes, int anio) const;
    // The contract month whose rent and prorations payment nroPago of
    // calendar month `mes` of `anio` takes: the contract's last month number
    // in the month the contract ends, else nroPago.
    int NroMesDeRenta(int nroPago, int mes, int anio) const;
    // The difference, in an adjustment month, of the days before the contract
    // day charged at the previous rent: the previous rent (plus the fixed
    // expenses of the month when conGastosFijos) prorated minus `monto`
    // prorated, both by the contract day in fecha's month; 0 when the contract
    // day is the 1st.
    Importe DiferenciaPorAjusteDelMes(int nroMes, bool conGastosFijos, const Importe &monto,
                                      const QDate &fecha) const;
    // What the payment entry charges, in an adjustment month, for the days
    // before the contract day at the previous rent (rent and fixed expenses
    // of the month), as its difference line and note show it: the days, the
    // month's new total, both prorated parts and the line's amount. No days
    // when the contract day is the 1st.
    struct DiferenciaDeAjuste {
        int dias = 0;
        Importe nuevo;         // rent and fixed expenses at the new rent
        Importe parteNueva;    // the days before the contract day at the new rent
        Importe parteAnterior; // the same days at the previous rent
        Importe Monto() const { return parteAnterior - parteNueva; }
    };
    DiferenciaDeAjuste DiferenciaCobradaPorAjuste(int nroMes, int mes, int anio) const;
    // What the payment entry charges for contract month nroMes (calendar month
    // `mes` of `anio`) besides its contract expenses, programmed concepts,
    // advances and late fee: the rent and the fixed expenses of the month,
    // less its proportional discounts, plus the adjustment difference when
    // the agency charges it. The debt of a contract owes each unpaid month
    // this amount.
    Importe ImporteDelMes(int nroMes, int mes, int anio) const;

    // ---- late fee
    // Days of delay at `fecha` of the contract's next due date: from the
    // late-fee start day of its month to fecha, both counted; 0 before it.
    int DiasDeAtrasoAl(const QDate &fecha) const;
    // The late fee of contract month nroMes, due on fechaVto and nothing of
    // it paid yet, when it is paid on `fecha` and `pagado` of it is paid with
    // the tenant's credit. Nothing up to the due date (whatever the late-fee
    // start day); after it, from the late-fee start day of the due month,
    // that day counted, on the rent of the month (only the first month's less
    // its proration; an adjustment month's plus the difference of the days
    // before the contract day in fecha's month) less `pagado`, never below
    // zero. The payment entry charges it on the contract's next due date and
    // the debt of a contract charges each unpaid month on its own due date,
    // so both ask the same figure.
    struct MoraDelMes {
        Importe base; // what the fee is computed on
        int dias = 0;
        Importe mora;
    };
    MoraDelMes CalcularMoraDelMes(int nroMes, const QDate &fechaVto, const Importe &pagado,
                                  const QDate &fecha) const;
    // That fee for the month the payment entry proposes: due on the
    // contract's next due date.
    Importe CalcularMoraDelPago(int nroMes, const Importe &pagado, const QDate &fecha) const;
    // Days from the late-fee start day of fechaVto's month to fechaCalculo,
    // that day counted; 0 before it (whatever the due date).
    int DiasDeMoraSinPagos(const QDate &fechaVto, const QDate &fechaCalculo) const;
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
