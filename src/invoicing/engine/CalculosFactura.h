#pragma once
#include "invoicing/engine/DatosFactura.h"
#include "plataforma/Importe.h"
#include "shell/domain/RegistrosCompartidos.h"

#include <QList>
#include <QString>
#include <QStringList>

// The arithmetic and the codes of electronic vouchers, without database or
// window: voucher kinds and numbers, the counter of each kind and letter, the
// amounts of one line and the totals of a voucher by VAT rate.
namespace Facturacion {

// ---------------------------------------------------------------- kinds

// The kinds in the order of the editor's choice: 0 "FA" invoice, 1 "NC"
// credit note, 2 "ND" debit note, 3 "RC" receipt.
inline const QStringList &CodigosTipo()
{
    static const QStringList codigos = {QStringLiteral("FA"), QStringLiteral("NC"), QStringLiteral("ND"),
                                        QStringLiteral("RC")};
    return codigos;
}
// The captions of the editor's choice, same order.
inline const QStringList &NombresTipo()
{
    static const QStringList nombres = {QStringLiteral("FACTURA"), QStringLiteral("NOTA DE CREDITO"),
                                        QStringLiteral("NOTA DE DEBITO"), QStringLiteral("RECIBO")};
    return nombres;
}
// The code of the choice's position ("FA" for anything out of range).
QString CodigoTipoComprobante(int indice);
// The position of a code (0 for an unknown one).
int IndiceTipoComprobante(const QString &tipo);
// How messages and prints name a voucher: its kind ("Factura", "Nota de
// Crédito", "Nota de Débito", "Recibo"; an unknown kind is an invoice), its
// letter and its point of sale and number, from the stored number
// ("Nota de Crédito B 0001-00000012"; a blank letter is left out).
QString NombreComprobante(const QString &tipo, const QString &nro);

// ------------------------------------------------------------- numbers

// The counter column of a point of sale for a kind and letter:
// ProxNroFacA ... ProxNroRecC; any letter other than "A", "B" and "C" (or an
// unknown kind) uses ProxNroPresup.
QString ColumnaContador(const QString &tipo, const QString &letra);
// The point-of-sale number in 4 digits, "-", the number in 8 digits
// (0003-00000127); longer numbers are not cut.
QString NumeroPuntoVenta(int nroPuntoVenta, qint64 numero);
// The stored number: letter, "-" and the above (B-0003-00000127).
QString NumeroComprobante(const QString &letra, int nroPuntoVenta, qint64 numero);
// The voucher number of a stored number (characters 8 to 15); 0 when they
// are not digits.
qint64 NumeroDeComprobante(const QString &nro);
// The point-of-sale number of a stored number (characters 3 to 6).
int PuntoVentaDeComprobante(const QString &nro);

// ------------------------------------------------------------------ lines

// The VAT rates a line may carry: the voucher keeps its amounts in a bucket
// for the general rate (21) and one for the reduced rate (10.5), besides the
// exempt amount (0).
bool AlicuotaValida(const Importe &porcIva);

// The line editor's arithmetic, from the unit price with VAT: each step
// rounded to cents, halves away from zero. Running it again on its own
// result changes nothing.
//   PcioConIVA = price; netoUnit = PcioConIVA / (1 + rate / 100);
//   PcioUnit = netoUnit for letter "A", PcioConIVA otherwise;
//   Importe = cantidad x netoUnit.
TItemFactura CalcularItem(const QString &codigo, const QString &descripcion, int cantidad,
                          const Importe &precioConIva, const Importe &porcIva, const QString &letra);

// A line as the voucher shows it (editor and print): letter "A" its net
// unit price and its Importe (quantity x net, the VAT apart); any other
// letter the price the client pays, PcioUnit, and quantity x PcioUnit.
Importe UnitarioMostrado(const TItemFactura &item, const QString &letra);
Importe ImporteMostrado(const TItemFactura &item, const QString &letra);

// The problems of a line, each a validation line beginning with "- " (empty
// when the line is good): no description, a quantity below 1, a price not
// above 0, a rate other than 0, 10,5 and 21, a rate its prices do not carry
// (its net unit price, in cents, is not its price with VAT divided by
// 1 + rate / 100, as CalcularItem gives it) and an amount that is not the
// quantity times the net unit price, in cents.
QStringList ValidarItem(const TItemFactura &item);

// ----------------------------------------------------------------- totals

// The totals of a voucher, computed from its lines and the discount
// percentage. Line by line, each intermediate amount held to four decimals,
// with d the discount, q the quantity, n netoUnit, p PcioConIVA, r the rate:
//  - descuento += n x q x d / 100;
//  - r = 21: base = (p - p x d / 100) / 1.21; neto += base x q;
//    iva += base x 21 / 100 x q;
//  - any other rate but 0: base = (p - p x d / 100) / 1.105; neto2 += base x q;
//    iva2 += base x 10.5 / 100 x q;
//  - r = 0: exento += cents of (n x (1 - d / 100)) x q, or, for an agency
//    under the simplified regime ("RM"), neto += (p - p x d / 100) x q.
// Then every part (neto, iva, neto2, iva2, exento) is rounded to cents,
// halves away from zero, and total is the sum of the rounded parts, so that
// the stored total is always the sum of the stored parts.
struct TotalesFactura {
    Importe subtotal;     // sum of the lines' Importe
    Importe subtotalConIva; // sum of quantity x PcioConIVA: the prices the client pays
    Importe porcDesc;
    Importe descuento;    // four decimals, before display
    Importe neto;
    Importe iva;
    Importe neto2;
    Importe iva2;
    Importe exento;
    Importe percepciones; // always 0
    Importe total;

    // A VAT line of the totals: its caption ("IVA 21,00%", "IVA 10,50%")
    // and amount.
    struct LineaIva {
        QString titulo;
        Importe importe;
    };
    // What the editor's totals panel and the printed voucher show, the same
    // in both, adding up to the amounts sent to the tax authority:
    //  - letter "A": the VAT apart, one line per rate (the general rate's,
    //    then the reduced rate's) with the VAT sent; the second "Subtotal"
    //    the net sent (neto + neto2 + exento); "Dto." the lines' discount in
    //    cents; "Subtotal" the net before that discount;
    //  - any other letter: the prices include their VAT, which is not shown
    //    (no VAT line, never a false zero); the second "Subtotal" the total
    //    before perceptions; "Dto." the discount on the prices the client
    //    pays, in cents; "Subtotal" the total before that discount.
    // So always: subtotal - descuento = subtotalConDescuento and
    // subtotalConDescuento + the VAT lines + percepciones = total.
    struct Mostrados {
        Importe subtotal;
        Importe porcDesc;
        Importe descuento;
        Importe subtotalConDescuento;
        QList<LineaIva> iva;
        Importe percepciones;
        Importe total;
        Importe IvaTotal() const;
    };
    Mostrados Mostrar(const QString &letra) const;

    // Parts of Mostrar.
    Importe DescuentoMostrado(const QString &letra) const;
    Importe SubtotalConDescuento(const QString &letra) const;
    Importe IvaMostrado(const QString &letra) const;
    QList<LineaIva> IvaPorAlicuota(const QString &letra) const;
};
TotalesFactura CalcularTotales(const QList<TItemFactura> &items, const Importe &porcDesc, bool agenciaMonotributo);

// What a voucher is stored with, checked against its own lines before
// anything is written, so that what is stored, sent to the authority and
// printed is always the engine's figure and never a sum of the caller's.
// The problems found, each a line beginning with "- " (empty when it may be
// stored):
//  - each line's own (ValidarItem), named by its position and description;
//  - a line with VAT on a voucher of an agency under the simplified regime
//    ("RM"), whose lines carry none (AlicuotaDelItem), or of letter "C";
//  - a line whose unit price is not the one its letter shows: the net unit
//    price on letter "A", the price with VAT on any other letter;
//  - each of neto, iva, neto2, iva2, exento and total that is not what
//    CalcularTotales gives for the lines and the header's discount.
QStringList ValidarComprobante(const TDatosEncFac &enc, const QList<TItemFactura> &items,
                               const QString &condicionIvaAgencia);
// The totals of a stored voucher: its amounts as stored and sent (neto,
// iva, neto2, iva2, exento, percepciones, total, porcDesc), its lines'
// subtotals and discount as CalcularTotales gives them.
TotalesFactura TotalesGuardados(const TDatosEncFac &enc, const QList<TItemFactura> &items);

// --------------------------------------------------------------- clients

// An agency under the simplified regime ("RM"): its vouchers are letter "C"
// and state no VAT.
bool CondicionMonotributo(const QString &condicionIvaAgencia);
// A registered VAT payer ("RI"): its fees are taxed on every letter.
bool CondicionResponsableInscripto(const QString &condicionIvaAgencia);

// The VAT rate a new line of a voucher starts with: the general rate for
// letter "A" of an agency that is not under the simplified regime ("RM"),
// and for letter "B" of a registered VAT payer ("RI"), whose B lines carry
// the rate of its A lines (their price still the price with VAT); 0 for any
// other letter and for an agency under the simplified regime.
Importe AlicuotaDelItem(const QString &letra, const QString &condicionIvaAgencia, const Importe &alicuotaGeneral);

// The line that invoices fees already withheld from an owner: those fees
// are what the owner was charged (VAT included when the agency charges it),
// so they are the line's price with VAT and the voucher totals exactly them
// whatever the letter. Code "001", one unit, the rate a new line of that
// letter starts with (AlicuotaDelItem), priced as the line editor prices it
// (CalcularItem).
TItemFactura ItemDeHonorariosCobrados(const QString &descripcion, const Importe &honorarios, const QString &letra,
                                      const QString &condicionIvaAgencia, const Importe &alicuotaGeneral);

// The letter of a voucher: "C" for an agency under the simplified regime
// ("RM"), otherwise the client condition's letter (a blank when it has none).
QString LetraComprobante(const QString &condicionAgencia, const QString &letraCondicionCliente);
// The CUIT text as the editor shows it: 11 digits written "XX-XXXXXXXX-X",
// anything else as it is.
QString CuitMostrado(const QString &cuit);
// True when the CUIT field is empty or holds only the mask's separators.
bool CuitVacio(const QString &cuit);
// Whether a voucher can be issued to that CUIT: 11 digits (written with or
// without dashes), not all zeros, with the right check digit.
bool CuitFacturable(const QString &cuit);
// The CUIT shown for a final consumer.
inline QString CuitConsumidorFinal() { return QStringLiteral("00-00000000-0"); }
}

// A line built the way the voucher line editor builds it from a unit price
// with VAT: every price rounded to cents, netoUnit = precio / (1 + rate / 100),
// PcioUnit = netoUnit for letter "A" and the price with VAT for any other
// letter, Importe = cantidad x netoUnit.
TItemFactura ArmarItemFactura(const QString &codigo, const QString &descripcion, int cantidad,
                              const ::Importe &precioConIva, const ::Importe &porcIva, const QString &letra);
