/*
 * Works out what an electronic voucher says: its kind, number and counter column, its line amounts
 * and totals, and whether its lines and client can be invoiced. CalcularItem fixes a line's net
 * from its price with VAT, CalcularTotales adds the lines into a net and VAT pair per rate, and
 * Mostrar turns those totals into the figures the letter shows. ValidarItem and ValidarComprobante
 * redo the same arithmetic to check given amounts, so both sides must keep the same rounding. No
 * result is kept between calls, and the VAT rates are read from TDatosFacturacion.
 */
#include "invoicing/engine/CalculosFactura.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/ParametrosAgencia.h"

namespace Facturacion {

namespace {
const ::Importe Cien = ::Importe::DesdeEntero(100);
const ::Importe Uno = ::Importe::DesdeEntero(1);

::Importe tasaGeneral() { return TDatosFacturacion::AlicuotaIVAGeneral; }
::Importe tasaReducida() { return TDatosFacturacion::AlicuotaIVAReducida; }

// Case and outer blanks do not matter. An empty letter counts as not A, so its line is priced with
// the VAT included.
bool esLetraA(const QString &letra)
{
    return letra.trimmed().toUpper() == QLatin1String("A");
}

bool esLetraB(const QString &letra)
{
    return letra.trimmed().toUpper() == QLatin1String("B");
}

// 1 + rate / 100 (1.21, 1.105), exact at four decimals for the two rates.
::Importe divisorIva(const ::Importe &tasa) { return Uno + tasa.DividirEntero(100); }

// The net unit price of a price with VAT, in cents: the price in cents
// divided by 1 + rate / 100, halves away from zero.
::Importe netoDelPrecio(const ::Importe &precioConIva, const ::Importe &porcIva)
{
    // Rounding first makes a price with four decimals give the same net as its price in cents,
    // which ValidarItem relies on. For example, 100.00 at 21 is 100 / 1.21 = 82.6446, so 82.64.
    const ::Importe precio = RedondearImporte(precioConIva);
    const ::Importe divisor = divisorIva(porcIva);
    // A rate of -100 would make the divisor zero; the price then comes back undivided.
    return divisor.EsCero() ? precio : RedondearImporte(precio.Dividir(divisor, ModoRedondeo::MitadLejosDeCero));
}
}

QString CodigoTipoComprobante(int indice)
{
    // The default also covers a negative position, such as the -1 of a choice with nothing
    // selected.
    return CodigosTipo().value(indice, CodigosTipo().first());
}

int IndiceTipoComprobante(const QString &tipo)
{
    const int i = CodigosTipo().indexOf(tipo.trimmed().toUpper());
    return i < 0 ? 0 : i;
}

QString NombreComprobante(const QString &tipo, const QString &nro)
{
    // Same order as CodigosTipo, because IndiceTipoComprobante gives the position in both lists. A
    // new kind must be added at the same place in each.
    static const QStringList nombres = {QStringLiteral("Factura"), QStringLiteral("Nota de Crédito"),
                                        QStringLiteral("Nota de Débito"), QStringLiteral("Recibo")};
    QStringList partes{nombres.value(IndiceTipoComprobante(tipo))};
    const QString n = nro.trimmed();
    const QString letra = n.left(1).trimmed();
    if (!letra.isEmpty())
        partes << letra;
    if (n.size() > 2)
        partes << n.mid(2);
    return partes.join(QLatin1Char(' '));
}

// Builds the column name from fixed text and a letter already checked: "nc" with "b" gives
// ProxNroNCB. The letter is tested first, so a valid kind with another letter still counts on
// ProxNroPresup. An unknown kind also ends there, although IndiceTipoComprobante treats it as an
// invoice.
QString ColumnaContador(const QString &tipo, const QString &letra)
{
    const QString l = letra.trimmed().toUpper();
    if (l != QLatin1String("A") && l != QLatin1String("B") && l != QLatin1String("C"))
        return QStringLiteral("ProxNroPresup");
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("FA"))
        return QStringLiteral("ProxNroFac") + l;
    if (t == QLatin1String("NC"))
        return QStringLiteral("ProxNroNC") + l;
    if (t == QLatin1String("ND"))
        return QStringLiteral("ProxNroND") + l;
    if (t == QLatin1String("RC"))
        return QStringLiteral("ProxNroRec") + l;
    return QStringLiteral("ProxNroPresup");
}

QString NumeroPuntoVenta(int nroPuntoVenta, qint64 numero)
{
    return NumeroConCeros(4, nroPuntoVenta) + QLatin1Char('-') + NumeroConCeros(8, numero);
}

QString NumeroComprobante(const QString &letra, int nroPuntoVenta, qint64 numero)
{
    // An empty letter becomes a blank so that the digits keep the positions that
    // NumeroDeComprobante and PuntoVentaDeComprobante read.
    const QString l = letra.isEmpty() ? QStringLiteral(" ") : letra.left(1);
    return l + QLatin1Char('-') + NumeroPuntoVenta(nroPuntoVenta, numero);
}

qint64 NumeroDeComprobante(const QString &nro)
{
    bool ok = false;
    // Counts positions from 0: in B-0003-00000127 the letter is at 0, the point of sale at 2 to 5
    // and the number at 7 to 14. This needs the stored text untrimmed, since a blank letter holds
    // a position, and a point of sale of four digits.
    const qint64 n = nro.mid(7, 8).toLongLong(&ok);
    return ok ? n : 0;
}

int PuntoVentaDeComprobante(const QString &nro)
{
    bool ok = false;
    const int n = nro.mid(2, 4).toInt(&ok);
    return ok ? n : 0;
}

bool AlicuotaValida(const ::Importe &porcIva)
{
    return porcIva.EsCero() || porcIva == tasaGeneral() || porcIva == tasaReducida();
}

TItemFactura CalcularItem(const QString &codigo, const QString &descripcion, int cantidad,
                          const ::Importe &precioConIva, const ::Importe &porcIva, const QString &letra)
{
    TItemFactura item;
    item.codigo = codigo;
    item.descripcion = descripcion;
    item.cantidad = cantidad;
    item.PorcIVA = porcIva;
    // The later steps start from this rounded price, so the stored price and its net always agree
    // to the cent.
    item.PcioConIVA = RedondearImporte(precioConIva);
    item.netoUnit = netoDelPrecio(item.PcioConIVA, porcIva);
    item.PcioUnit = esLetraA(letra) ? item.netoUnit : item.PcioConIVA;
    // Multiplies the net already rounded: 3 units at 100.00 with 21% give 3 x 82.64 = 247.92.
    // CalcularTotales does not add up these amounts to get the taxed net.
    item.Importe = RedondearImporte(item.netoUnit.MultiplicarEntero(cantidad));
    return item;
}

::Importe UnitarioMostrado(const TItemFactura &item, const QString &letra)
{
    return esLetraA(letra) ? item.netoUnit : item.PcioUnit;
}

::Importe ImporteMostrado(const TItemFactura &item, const QString &letra)
{
    // Importe is a net amount, so for other letters the amount is worked out again from the unit
    // price: 3 x 100.00 shows 300.00, not 247.92.
    return esLetraA(letra) ? item.Importe : item.PcioUnit.MultiplicarEntero(item.cantidad);
}

// Gathers the problems instead of stopping at the first, so the user sees them together. Each text
// must begin with "- ", because ValidarComprobante cuts those two characters off.
QStringList ValidarItem(const TItemFactura &item)
{
    QStringList r;
    if (item.descripcion.trimmed().isEmpty())
        r << QStringLiteral("- Por favor indique la descripción del ítem.");
    if (item.cantidad < 1)
        r << QStringLiteral("- Por favor indique la cantidad de items.");
    if (item.PcioUnit <= ::Importe())
        r << QStringLiteral("- Por favor indique el precio de item.");
    if (!AlicuotaValida(item.PorcIVA)) {
        r << QStringLiteral("- La alícuota de IVA del ítem debe ser 0, 10,5 o 21.");
        // Without a valid rate there is no net to compare the prices with, so the checks below are
        // left out. They also exclude each other: the amount is checked only once the net unit
        // price is right.
        return r;
    }
    // The rate a line carries is the one its prices state, compared in
    // cents: a caller's amounts with four decimals still agree.
    if (RedondearImporte(item.netoUnit) != netoDelPrecio(item.PcioConIVA, item.PorcIVA))
        r << QStringLiteral("- La alícuota de IVA del ítem (%1%) no es la de sus precios: precio con IVA %2, neto "
                            "unitario %3.")
                 .arg(FormatearImporte(item.PorcIVA, 2), FormatearImporte(item.PcioConIVA, 2),
                      FormatearImporte(item.netoUnit, 2));
    else if (item.cantidad >= 1
             && RedondearImporte(item.Importe) != RedondearImporte(item.netoUnit.MultiplicarEntero(item.cantidad)))
        r << QStringLiteral("- El importe del ítem (%1) no es su cantidad por su neto unitario (%2 x %3).")
                 .arg(FormatearImporte(item.Importe, 2))
                 .arg(item.cantidad)
                 .arg(FormatearImporte(item.netoUnit, 2));
    return r;
}

// Expects lines that passed ValidarItem. Sums stay unrounded across lines and are rounded once per
// rate at the end, except for exempt lines. With no lines every amount is zero.
TotalesFactura CalcularTotales(const QList<TItemFactura> &items, const ::Importe &porcDesc, bool agenciaMonotributo)
{
    TotalesFactura t;
    t.porcDesc = porcDesc;
    const ::Importe general = tasaGeneral();
    const ::Importe reducida = tasaReducida();
    const ::Importe factorSinDescuento = Uno - porcDesc.DividirEntero(100);
    // The VAT of each rate is what its lines charge less their net, so the
    // total is exactly what the prices with VAT add up to; the net rounded
    // to cents and the VAT rounded apart could end a cent away from them.
    ::Importe neto, neto2, bruto, bruto2, exento, sinIva;
    for (const TItemFactura &item : items) {
        const qint64 q = item.cantidad;
        const ::Importe &n = item.netoUnit;
        const ::Importe &p = item.PcioConIVA;
        const ::Importe &r = item.PorcIVA;
        t.subtotal += item.Importe;
        t.subtotalConIva += p.MultiplicarEntero(q);
        t.descuento += n.MultiplicarEntero(q).Porcentaje(porcDesc);
        const ::Importe conDescuento = p - p.Porcentaje(porcDesc);
        // The test for zero comes first, so a line without VAT can never enter the general rate's
        // sums, whatever that rate is set to.
        if (!r.EsCero() && r == general) {
            const ::Importe base = conDescuento.Dividir(divisorIva(general));
            neto += base.MultiplicarEntero(q);
            bruto += conDescuento.MultiplicarEntero(q);
        } else if (!r.EsCero()) {
            // Any other rate but zero lands here and is divided by the reduced rate's divisor,
            // which is right only because AlicuotaValida admits no third rate.
            const ::Importe base = conDescuento.Dividir(divisorIva(reducida));
            neto2 += base.MultiplicarEntero(q);
            bruto2 += conDescuento.MultiplicarEntero(q);
        } else if (!agenciaMonotributo) {
            // The discounted unit price is rounded before multiplying: 10.01 less 10% is 9.009, so
            // 9.01, and 10 units give 90.10 rather than 90.09.
            exento += RedondearImporte(n.Multiplicar(factorSinDescuento)).MultiplicarEntero(q);
        } else {
            sinIva += conDescuento.MultiplicarEntero(q);
        }
    }
    // sinIva is kept apart until here because the VAT below is bruto less neto; amounts without
    // VAT inside neto would be taken off the VAT.
    t.neto = RedondearImporte(neto + sinIva);
    // For 3 units at 100.00 with 21% and no discount, bruto is 300.00 and neto 3 x 82.6446 =
    // 247.9338, so 247.93. The VAT is then 52.07 and the total 300.00, while the lines' Importe
    // add up to 247.92.
    t.iva = RedondearImporte(bruto) - RedondearImporte(neto);
    t.neto2 = RedondearImporte(neto2);
    t.iva2 = RedondearImporte(bruto2) - t.neto2;
    t.exento = RedondearImporte(exento);
    t.total = t.exento + t.neto + t.iva + t.neto2 + t.iva2 + t.percepciones;
    return t;
}

QStringList ValidarComprobante(const TDatosEncFac &enc, const QList<TItemFactura> &items,
                               const QString &condicionIvaAgencia)
{
    QStringList r;
    // Decides two things: whether lines may carry VAT, and whether CalcularTotales puts lines at
    // rate 0 into the net or into the exempt amount.
    const bool monotributo = CondicionMonotributo(condicionIvaAgencia);
    const QString letra = enc.letra.trimmed().toUpper();
    // Letter C states no VAT.
    const bool claseC = letra == QLatin1String("C");
    for (int i = 0; i < items.size(); ++i) {
        const TItemFactura &item = items.at(i);
        QStringList propios = ValidarItem(item);
        // AlicuotaDelItem gives every line of such an agency rate 0.
        if (monotributo && !item.PorcIVA.EsCero())
            propios << QStringLiteral("- El ítem lleva IVA (%1%), pero los comprobantes de una agencia "
                                      "monotributista no lo discriminan.")
                           .arg(FormatearImporte(item.PorcIVA, 2));
        else if (claseC && !item.PorcIVA.EsCero())
            propios << QStringLiteral("- El ítem lleva IVA (%1%), pero un comprobante C no lo discrimina.")
                           .arg(FormatearImporte(item.PorcIVA, 2));
        // The unit price the voucher shows: the net on letter A, the price
        // the client pays (with its VAT) on any other letter.
        const bool netoEnA = esLetraA(letra);
        const ::Importe esperado = netoEnA ? item.netoUnit : item.PcioConIVA;
        // Compared in cents, so a unit price that differs only beyond the second decimal is
        // accepted.
        if (RedondearImporte(item.PcioUnit) != RedondearImporte(esperado))
            propios << QStringLiteral("- Su precio unitario es %1, pero en un comprobante %2 es %3: %4.")
                           .arg(FormatearImporte(item.PcioUnit, 2),
                                letra.isEmpty() ? QStringLiteral("sin letra") : letra,
                                netoEnA ? QStringLiteral("el neto unitario") : QStringLiteral("el precio con IVA"),
                                FormatearImporte(esperado, 2));
        const QString cual = QStringLiteral("- Ítem %1 (%2): ").arg(i + 1).arg(item.descripcion.trimmed());
        // Drops the leading "- " of each problem, since cual already starts with one and names the
        // line, counting from 1.
        for (const QString &p : propios)
            r << cual + p.mid(2);
    }
    // Amounts are shown in cents, or with their four decimals when they have
    // more than cents.
    auto texto = [](const ::Importe &i) { return FormatearImporte(i, RedondearImporte(i) == i ? 2 : 4); };
    const TotalesFactura t = CalcularTotales(items, enc.porcDesc, monotributo);
    const struct {
        const char *nombre;
        ::Importe dado, calculado;
    } importes[] = {{"Neto", enc.neto, t.neto},            {"IVA 21%", enc.iva, t.iva},
                    {"Neto al 10,5%", enc.neto2, t.neto2}, {"IVA 10,5%", enc.iva2, t.iva2},
                    {"Exento", enc.exento, t.exento},      {"Total", enc.total, t.total}};
    // Unlike the line prices, these amounts are compared without rounding: a fraction of a cent in
    // the header is enough to report it.
    for (const auto &i : importes)
        if (i.dado != i.calculado)
            r << QStringLiteral("- %1 del comprobante: %2; según sus ítems: %3.")
                     .arg(QString::fromUtf8(i.nombre), texto(i.dado), texto(i.calculado));
    return r;
}

TotalesFactura TotalesGuardados(const TDatosEncFac &enc, const QList<TItemFactura> &items)
{
    // The agency's condition can be passed as false because it only moves amounts between neto and
    // exento, and both are replaced below along with the total. What remains from the calculation
    // is the subtotals and the discount.
    TotalesFactura t = CalcularTotales(items, enc.porcDesc, false);
    t.neto = enc.neto;
    t.iva = enc.iva;
    t.neto2 = enc.neto2;
    t.iva2 = enc.iva2;
    t.exento = enc.exento;
    t.percepciones = enc.percepciones;
    t.total = enc.total;
    return t;
}

::Importe TotalesFactura::Mostrados::IvaTotal() const
{
    ::Importe suma;
    for (const LineaIva &l : iva)
        suma += l.importe;
    return suma;
}

TotalesFactura::Mostrados TotalesFactura::Mostrar(const QString &letra) const
{
    Mostrados m;
    m.porcDesc = porcDesc;
    m.percepciones = percepciones;
    m.total = total;
    if (esLetraA(letra)) {
        auto linea = [](const ::Importe &tasa, const ::Importe &importe) {
            return LineaIva{QStringLiteral("IVA %1%").arg(FormatearImporte(tasa, 2)), importe};
        };
        // Both rates get a line even when their VAT is zero, the general one first.
        m.iva = {linea(tasaGeneral(), iva), linea(tasaReducida(), iva2)};
        m.descuento = RedondearImporte(descuento);
        m.subtotalConDescuento = neto + neto2 + exento;
    } else {
        // The stored descuento is taken on net prices, so here the discount is worked out again on
        // the prices with VAT.
        m.descuento = RedondearImporte(subtotalConIva.Porcentaje(porcDesc));
        m.subtotalConDescuento = total - percepciones;
    }
    // Worked backwards from the discounted subtotal so that the column always adds up. For 3 units
    // at 100.00 with 21% and a 10% discount, letter A shows 223.14 + 24.79 = 247.93 and letter B
    // 270.00 + 30.00 = 300.00.
    m.subtotal = m.subtotalConDescuento + m.descuento;
    return m;
}

::Importe TotalesFactura::DescuentoMostrado(const QString &letra) const
{
    return Mostrar(letra).descuento;
}

::Importe TotalesFactura::SubtotalConDescuento(const QString &letra) const
{
    return Mostrar(letra).subtotalConDescuento;
}

::Importe TotalesFactura::IvaMostrado(const QString &letra) const
{
    return Mostrar(letra).IvaTotal();
}

QList<TotalesFactura::LineaIva> TotalesFactura::IvaPorAlicuota(const QString &letra) const
{
    return Mostrar(letra).iva;
}

bool CondicionMonotributo(const QString &condicionIvaAgencia)
{
    return condicionIvaAgencia.trimmed().toUpper() == QLatin1String("RM");
}

bool CondicionResponsableInscripto(const QString &condicionIvaAgencia)
{
    return condicionIvaAgencia.trimmed().toUpper() == QLatin1String("RI");
}

::Importe AlicuotaDelItem(const QString &letra, const QString &condicionIvaAgencia, const ::Importe &alicuotaGeneral)
{
    // Tested before the letter, so even letter A gets rate 0 for such an agency.
    if (CondicionMonotributo(condicionIvaAgencia))
        return {};
    // A registered VAT payer's fees are taxed whoever the client is: its B
    // lines carry the rate of its A lines, within the price the client pays.
    if (esLetraA(letra) || (esLetraB(letra) && CondicionResponsableInscripto(condicionIvaAgencia)))
        return alicuotaGeneral;
    return {};
}

TItemFactura ItemDeHonorariosCobrados(const QString &descripcion, const ::Importe &honorarios, const QString &letra,
                                      const QString &condicionIvaAgencia, const ::Importe &alicuotaGeneral)
{
    // The fees go in as the price with VAT, so the VAT is taken out of them and not added on top:
    // 100.00 at 21% becomes 82.64 net plus 17.36 VAT.
    return CalcularItem(QStringLiteral("001"), descripcion, 1, honorarios,
                        AlicuotaDelItem(letra, condicionIvaAgencia, alicuotaGeneral), letra);
}

QString LetraComprobante(const QString &condicionAgencia, const QString &letraCondicionCliente)
{
    if (CondicionMonotributo(condicionAgencia))
        return QStringLiteral("C");
    const QString l = letraCondicionCliente.trimmed().toUpper();
    // Returns a blank and not an empty text, which keeps the letter's place in the stored number.
    return l.isEmpty() ? QStringLiteral(" ") : l.left(1);
}

QString CuitMostrado(const QString &cuit)
{
    const QString t = cuit.trimmed();
    // Only the length is checked, not that the characters are digits. A CUIT already written with
    // dashes has 13 characters and passes unchanged.
    return t.size() == 11 ? FormatearCUIT(t) : t;
}

bool CuitVacio(const QString &cuit)
{
    QString t = cuit;
    // The final consumer's zeros are left in place, so that CUIT is not empty here, although
    // CuitFacturable refuses it.
    t.remove(QLatin1Char('-')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    return t.isEmpty();
}

bool CuitFacturable(const QString &cuit)
{
    const QString digitos = SoloDigitos(cuit);
    // Zeros are ruled out explicitly because they stand for the final consumer
    // (CuitConsumidorFinal). The digits are formatted again before the check, so it gets the same
    // layout however the CUIT was typed.
    return digitos.size() == 11 && digitos != QLatin1String("00000000000")
           && VerificarCUIT(FormatearCUIT(digitos)).EsValido();
}
}

// ------------------------------------------------------------------ callers

TItemFactura ArmarItemFactura(const QString &codigo, const QString &descripcion, int cantidad,
                              const Importe &precioConIva, const Importe &porcIva, const QString &letra)
{
    // Hands over to CalcularItem so that lines built outside the namespace get the same rounding
    // and pass ValidarItem's price checks.
    return Facturacion::CalcularItem(codigo, descripcion, cantidad, precioConIva, porcIva, letra);
}
