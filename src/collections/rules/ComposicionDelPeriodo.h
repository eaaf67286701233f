#pragma once
#include "collections/rules/ReglasDeCobro.h"
#include "plataforma/Importe.h"
#include "shell/domain/ClassInmueble.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class TAlquiler;

// What a tenant payment charges for a period of a contract (a month or a
// range of months): its lines (fixed expenses, contract expenses, programmed
// concepts, advances, proportional discounts, adjustment difference), the
// rent after discounts, the due dates and the totals. The rule works on the
// contract object and on the values read for the period (LeerValoresDelPeriodo)
// and reads nothing itself, so the payment entry, past payments, the
// guaranteed month of an owner payment and the debt to owners compose a
// period in one way.

// The period asked for: contract month nroPago, which falls in calendar
// month `mes` of `anio`, up to contract month nroPagoHasta for a range
// (0, or nroPago: one month).
struct PeriodoDeCobro {
    int nroPago = 1;
    int mes = 1;
    int anio = 0;
    int nroPagoHasta = 0;
    bool conConceptos = true; // the programmed concepts of the months
    bool conAdelantos = true; // the tenant's advances of the months (only with the concepts)

    bool EsRango() const { return nroPagoHasta > nroPago; }
    // The last calendar month of the period, as (mes, anio).
    std::pair<int, int> MesHasta() const;
};

// A contract expense charged with a payment number and not charged yet.
struct GastoDeContratoPendiente {
    int idGasto = 0;
    QString descripcion;
    Importe monto;
};
// A programmed concept of the tenant for a month, not applied yet.
struct ConceptoProgramadoPendiente {
    int idConcepto = 0;
    QString descripcion;
    Importe monto;
    bool entregaPagoAlProp = false;
    bool trasladaMontoAFactura = false;
    bool incluirEnComision = false;
};
// An advance the tenant paid for a month, not applied yet (monto positive).
struct AdelantoPendiente {
    int idAdelanto = 0;
    QString descripcion;
    Importe monto;
};

// The generic kinds of expenses (GastosFijosGenericos): keys by code and
// codes by key.
struct GastosGenericos {
    QHash<QString, int> idPorCodigo;
    QHash<int, QString> codigoPorId;

    // The key of the kind with that code; throws ErrorVardelia when there
    // is none.
    int Id(const QString &codigo) const;
    // The code of kind `id` (empty for no kind).
    QString Codigo(int id) const;
};

// Everything the composition of a period reads of the database.
struct ValoresDelPeriodo {
    DatosDeCobro datos;
    TGastosFijos gastosFijos; // the property's fixed expenses as stored now
    QList<GastoDeContratoPendiente> gastosDeContrato; // of the period's payment numbers
    QList<ConceptoProgramadoPendiente> conceptos;     // of the period's months (when asked)
    QList<AdelantoPendiente> adelantos;               // of the period's months (when asked)
    GastosGenericos genericos;
};

// One line of a tenant payment (a PagosAlquilerDet row), as the
// composition proposes it and as owners read it back.
struct LineaDelPeriodo {
    QString descripcion; // at most the 100 characters a line stores
    Importe monto;
    int idGastoFijoGenerico = -1; // -1: no kind
    QString codigo;               // the kind's code
    bool entregaPagoAlProp = false;     // the agency paid it: the owner gets the voucher, not the money
    bool trasladaMontoAFactura = false; // the amount goes to the owner with the rent
    bool incluirEnComision = false;     // the agency's commission is also taken on it
    bool imprimible = false;            // transferred but left out of the double owner receipts
    int idGastoContrato = 0;
    int idConceptoProgramado = 0;
    int idAdelanto = 0;
};

// A line of one month of a range, as a payment of that month alone would
// carry it: one of the month's fixed expenses, or its proportional
// discount. nroPago is the month's payment number.
struct LineaDeUnMes {
    int nroPago = 0;
    LineaDelPeriodo linea;
};

struct ComposicionDelPeriodo {
    QList<LineaDelPeriodo> lineas;
    // For a range, each month's lines that `lineas` sums (the fixed
    // expenses of a kind, one line per kind over the months) or lists
    // together (the other fixed expenses, the proportional discounts, the
    // adjustment difference of each month a rent step starts in): what the
    // owner's figures need to give each month what it alone would give,
    // stored with the payment (PagosAlquilerDetMes). For one month that
    // carries a proportional discount, its own lines of the same kinds as
    // composed, so that the owner's figures tell what a line was changed by
    // hand from what the month's proration gave it; empty for any other
    // month.
    QList<LineaDeUnMes> lineasPorMes;
    // The contract month the rent and prorations use: the contract's last
    // month number in the month the contract ends, else nroPago.
    int nroPagoActual = 0;
    bool ultimoMes = false; // the contract ends in the period's month
    // The number the month is stored with: the month after the contract's
    // last whole month (a contract that ends inside a month) is one more.
    int nroPagoAGrabar = 0;
    bool ajusteEnMes = false; // a rent step starts in the (first) month
    Importe alquilerAnterior;
    Importe alquilerNuevo;
    bool rescisionEfectivizada = false;
    // The first month's rent after its proportional discounts (what the
    // header stores; the later months' are read with RentasDelPago).
    Importe montoAlquilerConDescuentos;
    // The note of the days an adjustment month charges at each rent (empty
    // when no difference is charged; a range notes each of its months that
    // charges one, in order).
    QString obs;
    QDate fechaVto;     // due date of the period's first month
    QDate fechaProxVto; // the due date after the period's last month, stored on the payment
    Importe montoAlquiler; // the rent of every month of the period
    Importe totalLineas;
    Importe total; // rent + lines, without credit used or late fee
};

// The contract month whose rent and billable cap payment nroPago takes: the
// payment after the last month of a contract that ends inside a month is
// charged at that last month's rent.
int NroMesDeRenta(const TAlquiler &alquiler, int nroPago);
// The number of the contract's last payment: its length in months, one more
// when its end date (FechaFinContrato(true)) is not the last day of its
// month (a contract from the 1st for 24 months ends with payment 24, one
// from the 15th with payment 25). 0 for a contract without limit or without
// a length: its payments have no last number.
int NroUltimoPagoDelContrato(const TAlquiler &alquiler);
// The last payment a payment of several months may reach: the contract's
// last payment, or the one its rescission takes effect in when the contract
// has a rescission that comes first. 0: no last number.
int NroUltimoPagoDeUnRango(const TAlquiler &alquiler);
// The number payment nroPago is stored with: in the month the contract ends
// (ultimoMes), the contract's last payment number.
int NroPagoAGrabar(const TAlquiler &alquiler, int nroPago, bool ultimoMes);
// A payment nroPago (to nroPagoHasta for a range; 0: one month) runs past the
// contract: out of a month that is not the contract's last one, its number
// is above the contract's length, or a range goes beyond the last payment a
// range may reach (NroUltimoPagoDeUnRango). Never for a contract without
// limit or without a length and without a rescission.
bool PagoMasAllaDelContrato(const TAlquiler &alquiler, int nroPago, int nroPagoHasta, bool ultimoMes);
// The same, asking whether the month is the contract's last one only where
// that decides (a number above the contract's length): the answer may read
// the contract's rules from the database.
bool PagoMasAllaDelContratoConsultando(const TAlquiler &alquiler, int nroPago, int nroPagoHasta,
                                       const std::function<bool()> &esUltimoMes);
// Its line for the checks of a payment.
QString MotivoPagoMasAllaDelContrato();
// The line for a new payment whose calendar month (mes 1 to 12 of anio; to
// mesHasta of anioHasta for a range, 0: one month) lies outside the
// contract: before the month the contract starts in, or after the month
// holding its end date (FechaFinContrato(true)), which may hold a short extra
// payment. A contract without limit or without a length has no last month.
// Empty when the months lie inside.
QString MotivoMesFueraDelContrato(const TAlquiler &alquiler, int mes, int anio, int mesHasta = 0, int anioHasta = 0);

// The rent and the due dates of a tenant payment of one month or of several
// months (a range: contract months nroPago to nroPagoHasta, the first of
// them calendar month `mes` of `anio`). Its rent is the sum of each month's
// rent (a rent step may start inside a range) and its next due date is the
// due date of the month after its last month. The payment entry, its
// modification, the following month's late fee, the debts, the receipt and
// the owners' payments, settlements and commissions read a payment's rent
// and next due date from here.
struct AlquilerDelPago {
    QList<Importe> alquileres; // the rent of each month covered, the first month first
    Importe alquiler;          // their sum
    QDate fechaVtoUltimoMes;   // the due date of the last month covered
    QDate fechaProxVto;        // the due date of the month after it

    int Meses() const { return int(alquileres.size()); }
};
// nroPagoHasta 0 (or not above nroPago): one month. alquilerPrimerMes: the
// first month's rent as a stored payment keeps it; without it, and for every
// later month, the month's rent from the contract's steps (the extra month
// of a contract that ends inside a month at its last month's rent). `mes`
// 0: no due dates.
AlquilerDelPago CalcularAlquilerDelPago(const TAlquiler &alquiler, int nroPago, int nroPagoHasta, int mes, int anio,
                                        const std::optional<Importe> &alquilerPrimerMes = std::nullopt);

// One month a tenant payment covers: its payment number (the payment's
// first number plus its place), the contract month its rent, cap and
// proportional discounts are of (ReglasDeCobro::NroMesDeRenta: the
// contract's last month number in the month the contract ends) and its
// calendar month.
struct MesDeUnPago {
    int nroPago = 0;
    int nroMes = 0;
    int mes = 0;
    int anio = 0;
};
// The months of payment nroPago, calendar month `mes` of `anio`, to
// nroPagoHasta (0, or not above nroPago: one month), the first month first.
QList<MesDeUnPago> MesesDeUnPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio);

// The late fee of a tenant payment of months nroPago to nroPagoHasta (0, or
// not above nroPago: one month; the first of them calendar month `mes` of
// `anio`) paid on `fecha`, `credito` of it paid with the tenant's credit:
// what its months paid one at a time that day would charge, so that paying
// them together is no way around their fees. Each month's fee on its own
// rent and due date (ReglasDeCobro::CalcularMoraDelMes): the first month's
// on the contract's next due date, as the payment entry charges a month
// alone; each later month's on its own due date, the one the payment of the
// month before it leaves. The credit pays the months' rents in order, the
// first month first.
Importe MoraDelPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                    const Importe &credito, const QDate &fecha);
// The same fee with the first month due on primerVto (a month the tenant
// has not paid yet is due on its own date, not on the contract's next one);
// each later month on its own due date as above.
Importe MoraDeLosMeses(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                       const QDate &primerVto, const Importe &credito, const QDate &fecha);
// The late fee of each of those months (what MoraDelPago adds up), the
// first month first.
QList<Importe> MorasDeCadaMes(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                              const Importe &credito, const QDate &fecha);
// What each month of payment nroPago to nroPagoHasta (0: one month; the
// first of them calendar month `mes` of `anio`) charges paid alone, the
// first month first: its rent and fixed expenses less its proportional
// discounts, with its adjustment difference (ReglasDeCobro::ImporteDelMes),
// and its late fee `moras[k]` (none when `moras` does not hold one for each
// month). What a payment of several months charges besides its figures,
// so that it charges in cents what these charge each in cents, is
// CentavosDeLosMeses of them.
QList<Importe> ImportesDeLosMeses(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                                  const QList<Importe> &moras = {});

// Every month a payment covers carries the proportional discounts a payment
// of that month alone carries (ReglasDeCobro::ProrrateosDelMes): the first
// month of the contract, the month the contract ends, the month its
// rescission takes effect in, wherever they fall in a payment of several
// months. A payment of several months stored before its later months were
// discounted (or whose discount was deleted by hand) holds fewer lines of
// kind "F" than its months ask for: its later months are read whole, as it
// charged them. True when `lineasProporcionales` (its lines of kind "F")
// reach the discounts every month of `meses` asks for.
bool DescuentaMesesPosteriores(const ReglasDeCobro &reglas, const QList<MesDeUnPago> &meses, int lineasProporcionales);

// The rent of one month of a stored or composed tenant payment after the
// proportional discounts the payment carries for it.
struct RentaDelMesDelPago {
    MesDeUnPago mes;
    Importe renta;            // before its discounts
    Importe conDescuentos;    // after them
    bool conProrrateo = true; // the payment carries the month's discounts (its cap is prorated like its rent)
};
// The months of payment nroPago to nroPagoHasta (as MesesDeUnPago) with their
// rents: the first month's as the payment keeps them (alquilerPrimerMes and
// primerMesConDescuentos, the header's montoAlquiler and
// montoAlquilerConDesctos), every later month's from the contract's steps,
// after its own discounts when the payment carries them
// (DescuentaMesesPosteriores of its `lineasProporcionales`). The payment
// entry composes the same figures, the receipts under the billable cap and
// the owners' payments, settlements and commissions read them from here.
QList<RentaDelMesDelPago> RentasDelPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                                        const Importe &alquilerPrimerMes, const Importe &primerMesConDescuentos,
                                        int lineasProporcionales);

// Each month of a tenant payment of several months (nroPago to nroPagoHasta,
// the first of them calendar month `mes` of `anio`) as a payment of that
// month alone charges it, for the rule of a payment's figures in cents
// (CifrasDeUnPago::meses): its rent (RentasDelPago, the first month's as
// the payment keeps it), its own lines as the posting kept them
// (`lineasPorMes`), each as its part of the payment's line of its kind and
// flags among `lineas` (the payment's lines in the order the rule takes
// them: a month's line goes to the first of them of its kind and flags), and
// its own late fee (`moras`, the first month first, as the posting took
// them; none unless there is one for each month). Empty for one month, for
// a payment without its months' lines (stored before they were kept), and
// when a month's line has no line of its kind among the payment's.
QList<CifrasDeUnMes> CifrasDeLosMesesDelPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes,
                                            int anio, const Importe &alquilerPrimerMes,
                                            const Importe &primerMesConDescuentos,
                                            const QList<LineaDelPeriodo> &lineas,
                                            const QList<LineaDeUnMes> &lineasPorMes, const QList<Importe> &moras);

// The billable cap of a tenant payment of one month or of several months
// (contract months nroPago to nroPagoHasta; 0, or not above nroPago: one
// month), the cap the receipts of a property type that applies it print in
// place of the payment's rent: the sum of each month's cap, every month at
// the cap of its rent step (a rent step that begins inside the months brings
// its own cap; the extra month of a contract that ends inside a month takes
// its last month's). topePrimerMes: the first month's cap as the payment
// keeps it (the one stored with it, or the contract's for the month when
// none was); without it the first month's from the steps too. Every tenant
// receipt layout takes a payment's cap from here.
Importe TopeFacturableDelPago(const TAlquiler &alquiler, int nroPago, int nroPagoHasta,
                              const std::optional<Importe> &topePrimerMes = std::nullopt);

// The agency's commission on a tenant payment of one month or of several
// months (contract months nroPago to nroPagoHasta, as above), the amount the
// receipts' "Forma de pago" box takes in cash: each month's ComisionDelMes,
// summed; the first month at contract month nroMes (the payment's number, or
// the contract's length when the payment is its last month), every later
// month at its rent step's rent or, under the billable cap, its cap.
Importe ComisionDelPago(const TAlquiler &alquiler, int nroMes, int nroPago, int nroPagoHasta, bool aplicaTope);

// The lines of the fixed expenses of calendar month `mes` valued for
// contract month nroMes (those that ask for their voucher are left out); an
// expense keeps its kind only when it goes to the owner, onto the invoice or
// into the commission.
QList<LineaDelPeriodo> LineasDeGastosFijos(const ReglasDeCobro &reglas, const GastosGenericos &genericos, int nroMes,
                                           int mes);
// The lines of programmed concepts; one that goes onto the owner's invoice
// takes the kind of code "H".
QList<LineaDelPeriodo> LineasDeConceptos(const QList<ConceptoProgramadoPendiente> &conceptos,
                                         const GastosGenericos &genericos);
// The lines of advances, as discounts.
QList<LineaDelPeriodo> LineasDeAdelantos(const QList<AdelantoPendiente> &adelantos);

// The composition of the period: the fixed expenses (one line per kind
// summed over the months of a range, each month valued as a payment of it
// alone values it, lines without kind after them), contract expenses,
// programmed concepts and advances when asked, then month by month its
// proportional discounts and, with the agency's price adjustments on, the
// difference of a rent step that starts in it (what a payment of that month
// alone charges), in the order the receipt lists them (first month,
// adjustment, end of contract, rescission).
// alquiler.Inmueble's fixed expenses are replaced by the ones read.
ComposicionDelPeriodo ComponerPeriodo(const TAlquiler &alquiler, const ValoresDelPeriodo &valores,
                                      const PeriodoDeCobro &periodo);

// A payment's observations once its period is composed again: the note of
// the days a rent step's month charges at each rent (ComposicionDelPeriodo's
// obs) is the composition's, what the user wrote besides is the user's. The
// note composed before (`notaAnterior`) is taken out where it stands and the
// new one (`notaNueva`) put first, the rest kept after it on a line of its
// own: "Se cobran 15 días a … . Se cobran 16 días a …\nPagó con transferencia".
// The same note again leaves the text as it is (the user may have edited it);
// a note the user changed is no longer the composition's and stays as text.
QString ObservacionesConNota(const QString &observaciones, const QString &notaAnterior, const QString &notaNueva);

// A payment of several months stored without each month's lines (as the
// versions before they were kept stored them): its first month, payment
// nroPago in calendar month `mes` of `anio`, its last one nroPagoHasta, and
// its lines as stored (idGastoFijoGenerico and codigo of their kind, the
// flags and the keys of what they charged).
struct RangoSinLineasPorMes {
    int nroPago = 0;
    int nroPagoHasta = 0;
    int mes = 0;
    int anio = 0;
    QList<LineaDelPeriodo> lineas;
};
// Each month's lines of that range, where its stored lines fix them: the
// composition of its months gives back exactly its lines of fixed expenses
// (those of a kind summed by kind, the others one by one; an amount, a kind
// and its flags alike) and its proportional discounts, either
//  - with the contract's fixed expenses as they are now (`gastosFijos`), or
//  - when the range carries a proportional discount, with each of its lines
//    of fixed expenses shared equally among its months (to the last decimal
//    an amount holds): each discount's part beyond the rent then shows that
//    its month carried exactly those shares.
// The lines of contract expenses, concepts, advances and the adjustment
// difference are not compared, and no month is given the adjustment
// difference: such a range kept it with its first month. nullopt when
// neither composition gives its lines back (a line changed or added by
// hand, expenses that changed since in a way no equal share gives, a
// discount the range does not carry): such a range is read as it was.
std::optional<QList<LineaDeUnMes>> LineasPorMesDeUnRango(const TAlquiler &alquiler, const DatosDeCobro &datos,
                                                          const TGastosFijos &gastosFijos,
                                                          const GastosGenericos &genericos,
                                                          const RangoSinLineasPorMes &rango);

// Why a month the agency guarantees cannot be composed as payment nroPago
// ("- " lines, empty when it can): it runs past the contract
// (PagoMasAllaDelContrato), or a payment of the contract already covers it.
// nroPagoHasta is the last payment number of a range (0: one month).
QStringList MotivosContraMesGarantizado(const TAlquiler &alquiler, int nroPago, int nroPagoHasta, bool ultimoMes,
                                        bool yaPagado);
