#pragma once
#include "collections/rules/ComposicionDelPeriodo.h"
#include "collections/rules/ReglasDeCobro.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>

class ContenidoDeGrabacion;
class TAlquiler;

// One line of a tenant payment (PagosAlquilerDet) as owner payments and
// settlements see it. A line without generic kind has an empty `codigo`;
// the first letter of the code classifies it: "F" proportional discount,
// "H" difference of a price adjustment, "B" building expenses, "A" the
// expense whose voucher is handed to the owner. The fields are the
// composition's own line, so a composed month's lines are taken as they are.
struct LineaPagoInquilino : LineaDelPeriodo {
    bool TieneTipo() const { return idGastoFijoGenerico > 0 || !codigo.isEmpty(); }
    // The first letter of the kind's code, upper case; a null character without kind.
    QChar Clase() const;
};
// A line's content (ContenidoDe) is its composition's line: every field of it.
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const LineaPagoInquilino &linea);

// One line of one month of a tenant payment of several months, as a
// payment of that month alone would carry it (PagosAlquilerDetMes): one of
// the month's fixed expenses or its proportional discount. nroPago is the
// month's payment number.
struct LineaPagoInquilinoDelMes {
    int nroPago = 0;
    LineaPagoInquilino linea;
};

// A tenant payment (a PagosAlquilerEnc row with its lines), stored or
// composed for a month the agency guarantees. A composed one carries a
// negative idPago until it is stored.
struct PagoInquilino {
    int idPago = 0;
    int idAlquiler = 0;
    QDate fecha;
    QDate fechaProxVto;
    int nroPago = 1;
    int nroPagoHasta = 0; // 0: one month
    int nroMesPagado = 0;
    int anioPagado = 0;
    int nroMesPagadoHasta = 0;
    int anioPagadoHasta = 0;
    Importe total;            // what the tenant paid (credit used left out)
    Importe saldoUsadoCtaCte; // the tenant's credit used
    // Of `total`, what a payment of several months charged the tenant
    // besides its figures so that he paid its months in their cents
    // (TFDMPagoAlquiler::RedondeoDeLosMeses): never the owner's.
    Importe redondeoMeses;
    Importe montoMora;
    Importe montoAlquiler;
    Importe montoAlquilerConDesctos;
    Importe porcComisionInmo;
    Importe porcComisionFacturable;
    Importe ajusteComision;
    Importe topeFacturable;
    int idMoneda = 1;
    QString numRecibo;
    QString obs;
    bool pagado = true;
    bool efectivizaRescision = false;
    QList<LineaPagoInquilino> lineas;
    // For a payment of several months, each month's lines as its posting
    // composed them; for one month that carries a proportional discount, its
    // lines of fixed expenses and discounts as composed. Empty for any other
    // month, and for a payment stored before they were kept: such a range is
    // read by its own lines alone, such a prorated month prorates its lines
    // as stored.
    QList<LineaPagoInquilinoDelMes> lineasPorMes;
    // For a payment of several months, each month's own late fee as its
    // posting took it (the first month first); empty when its late fee is
    // not its months' (typed by hand) and for a payment stored before they
    // were kept.
    QList<Importe> morasPorMes;

    bool EsRango() const { return nroPagoHasta >= 1; }
    // Contract months covered: nroPagoHasta - nroPago + 1 for a range, else 1.
    int Meses() const;
};

// What the owner gets for one tenant payment. The same figures are used by
// the owner payment editor, the settlement, the debt to an owner and every
// owner receipt.
struct RentaPropietario {
    // Handed over to the owner, in the tenant payment's own cents: what the
    // tenant paid, with the credit he used and without the late fee (which
    // the agency keeps), as the payment's receipt shows them
    // (CifrasDeUnPagoEnCentavos: a payment of several months as the sums of
    // its months' rows, so that it hands what its months paid one at a time
    // hand), less the lines
    // the agency keeps or already paid (expenses delivered paid, expenses of
    // the agency's own, lines without kind), each line once; in a prorated
    // month (first, last or rescission month, not one where a rent step
    // begins) the rent after its own discount plus the generic expenses
    // prorated like the rent, less the prorated ones that are not his. A
    // payment of several months whose months' lines were kept gives the sum
    // of what each month would give alone; the lines that are not a month's
    // own (contract expenses, concepts, advances, what a line was changed
    // by hand beyond the month's composition, the adjustment difference of
    // a range stored before each step month kept its own) are
    // handed over whole, as a month that carries them alone hands them, and
    // count in the commission with its first month: a prorated month paid
    // alone prorates its lines as composed and hands what a line was
    // changed by hand whole too. One whose months' lines were not kept is
    // read by its own lines alone (a prorated month paid alone prorates
    // them as stored). The lines the owner does not get come off as the
    // receipt shows them; what a prorated month gives beyond its lines as
    // the receipt shows them, in cents, month by month.
    Importe entregado;
    // The part invoiced to the owner and the rest: for a property type that
    // does not apply the billable cap to the commission, the rent above the
    // month's cap is the complement, handed over outside the invoice; a type
    // that applies it invoices the whole amount. Both in cents:
    // facturado + complemento == entregado.
    Importe facturado;
    Importe complemento;
    // The agency's commission on the rent (plus the lines in commission) and
    // the part of it that is billed under the cap: for a payment of several
    // months, each month's on that month's rent (CalcularAlquilerDelPago)
    // and its own lines in commission (the payment's, all with its first
    // month, when its months' lines were not kept).
    Importe comision;
    Importe comisionFacturable;
    // The month's cap after its proration, on the billable commission (the
    // type applies it) or on the invoice (it does not); 0: no cap in force.
    Importe tope;
    // Generic expenses of a prorated month that go to the owner's invoice
    // apart (the settlement's "Total Gastos trasladados"), in cents; for a
    // payment of several months, those of each of its prorated months, each
    // in cents.
    Importe gastosTrasladados;
    Importe mora;
    int meses = 1;
    // PeriodoDePago: "Abril de 2024", "Junio ... Abril de 2024",
    // "Enero ... Diciembre de 2024 ... 2023".
    QString periodo;
};

// The texts that name the months of a tenant payment where it is handed to
// the owner: the list of rents not yet paid to the owner, the rents of an
// owner payment and of a settlement. One month alone; a range by its last
// and first months joined by " ... ", the later month first, as the agency
// reads what it hands over. The owner receipts name a range first month
// first (DescripcionPeriodo) and its instalment by its first number
// (DescripcionNroPago); the tenant's side, the owner's debt and the
// settlement's own period name it first month first too.
struct TextosPagoPropietario {
    // "Abril de 2024", "Junio ... Abril de 2024", "Enero ... Diciembre de
    // 2024 ... 2023".
    QString periodo;
    // The contract months ("Nros. Pago", "Nro Pago"): "4", "6 ... 4".
    QString numeros;
    // The months without their year ("Mes/es de pago"): "Abril",
    // "Junio ... Abril".
    QString nombresMeses;
    // The years ("Año/s"): "2024", and for a range that ends in another
    // year "2024 ... 2023".
    QString anios;
};
// nroPago to nroPagoHasta are the contract months, mes/anio to
// mesHasta/anioHasta the calendar months; a payment of one month has
// nroPagoHasta not above nroPago (or mesHasta 0). A range's end year 0 is its
// first month's.
TextosPagoPropietario TextosParaElPropietario(int nroPago, int nroPagoHasta, int mes, int anio, int mesHasta,
                                              int anioHasta);
TextosPagoPropietario TextosParaElPropietario(const PagoInquilino &pago);
// Its period as owner payments and settlements show a rent ("Junio ... Abril
// de 2024").
QString PeriodoDePago(const PagoInquilino &pago);

// The part of the month's billable cap of contract month nroPago (calendar
// mes/anio) outside the contract's days: before the start day in the first
// month, after the end in the month the contract ends, after the rescission
// day in the rescission's month; the last of these that applies wins.
Importe ProporcionalDelTope(const TAlquiler &alquiler, const DatosDeCobro &datos, int nroPago, int mes, int anio);

// The rent above the month's billable cap (prorated like the rent), each
// month of a payment of several months on its own rent and cap, whatever
// the property type, in cents month by month (a payment of several months
// gives what its months alone give); 0 without a cap in force.
Importe RentaSobreTope(const PagoInquilino &pago, const TAlquiler &alquiler, const DatosDeCobro &datos);

// A rent as the owner receipts print it. For a property type that applies
// the billable cap: the rent up to the month's cap (the fee base) with what
// goes with it on the rent's row, and the rent above the cap on a row of its
// own ("Complemento por tope facturable"); the type invoices the whole rent,
// so the part above the cap comes out of the invoiced amount. A type that
// does not apply the cap prints the rent whole on its row (sobreTope 0); on a
// settlement's invoice, which invoices up to the cap, the complement the
// settlement paid with the rent (renta.complemento as the payment records
// it) prints apart. With the stored figures of the rent: hastaTope +
// sobreTope is what the owner got for it.
struct RentaEnRecibo {
    Importe hastaTope;
    Importe sobreTope;
};
RentaEnRecibo PartesDeRentaEnRecibo(const RentaPropietario &renta, const PagoInquilino &pago,
                                    const TAlquiler &alquiler, const DatosDeCobro &datos, bool facturaDeLiquidacion);

// The rent a tenant payment carries after its proportional discounts: for a
// payment of several months, its first month's as stored plus each later
// month's own rent, after its own discounts when the payment carries them
// (RentasDelPago).
Importe AlquilerConDescuentosDelPago(const PagoInquilino &pago, const TAlquiler &alquiler, const DatosDeCobro &datos);

// The one computation of what an owner gets for a tenant payment. `alquiler`
// is the payment's contract and `datos` its cap switch and rescission.
RentaPropietario CalcularRentaPropietario(const PagoInquilino &pago, const TAlquiler &alquiler,
                                          const DatosDeCobro &datos);

// Each of the payment's lines with the amount the owner's figures take for
// it: in a prorated month a generic expense the agency did not pay follows
// the contract's days (GenericosPorContrato); in a payment whose months'
// lines were kept (several months, or a prorated month paid alone), each
// prorated month's share of a line so, the rest of the line (the other
// months' shares and what is no month's own, a change by hand among it)
// whole. Every other line keeps its amount.
QList<Importe> MontosDeLineasParaPropietario(const PagoInquilino &pago, const TAlquiler &alquiler,
                                             const DatosDeCobro &datos);

// Sums over a payment's lines (flags read false when Null).
namespace LineasPago {
Importe EntregadosAlPropietario(const QList<LineaPagoInquilino> &lineas);
Importe EnComision(const QList<LineaPagoInquilino> &lineas);
// With a kind other than "F", neither handed over nor transferred.
Importe ATrasladarATicket(const QList<LineaPagoInquilino> &lineas);
Importe NoGenericos(const QList<LineaPagoInquilino> &lineas);
// What the owner is not handed of the lines, each line once: delivered
// paid, of a kind other than "F" not transferred, or without kind (the
// three sums above overlap on a line without kind delivered paid).
Importe FueraDeLoEntregado(const QList<LineaPagoInquilino> &lineas);
bool EsFueraDeLoEntregado(const LineaPagoInquilino &linea);
// Kind "H" not delivered paid: transferred / not transferred / both.
Importe CodigoHFacturados(const QList<LineaPagoInquilino> &lineas);
Importe CodigoHNoFacturados(const QList<LineaPagoInquilino> &lineas);
// With a kind other than "F" and "H", neither delivered paid nor
// transferred, each prorated by the contract's start day: for the first
// instalment the days from it on, for any other the days before it.
Importe GenericosProrrateados(const QList<LineaPagoInquilino> &lineas, const QDate &inicioContrato, int nroPago);
// With a kind other than "F", "B" and "H", not delivered paid: for the first
// instalment as above, for any other the days up to `fin` (the rescission
// or the contract's end), that day included.
Importe GenericosPorContrato(const QList<LineaPagoInquilino> &lineas, const QDate &inicioContrato, const QDate &fin,
                             int nroPago);
}
