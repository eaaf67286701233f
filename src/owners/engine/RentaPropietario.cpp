#include "owners/engine/RentaPropietario.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <algorithm>
#include <functional>
#include <tuple>

void AgregarAlContenido(ContenidoDeGrabacion &contenido, const LineaPagoInquilino &linea)
{
    contenido.Agregar(static_cast<const LineaDelPeriodo &>(linea));
}

QChar LineaPagoInquilino::Clase() const
{
    const QString c = codigo.trimmed();
    return c.isEmpty() ? QChar() : c.at(0).toUpper();
}

int PagoInquilino::Meses() const
{
    return EsRango() ? std::max(1, nroPagoHasta - nroPago + 1) : 1;
}

namespace LineasPago {
namespace {
using Condicion = std::function<bool(const LineaPagoInquilino &)>;

Importe sumar(const QList<LineaPagoInquilino> &lineas, const Condicion &condicion)
{
    Importe total;
    for (const LineaPagoInquilino &l : lineas)
        if (condicion(l))
            total += l.monto;
    return total;
}

bool claseEn(const LineaPagoInquilino &l, const char *clases)
{
    const QChar c = l.Clase();
    return !c.isNull() && QString::fromLatin1(clases).contains(c);
}

// The three kinds of line the owner is not handed the money of.
// Delivered paid: the agency paid it and hands the voucher over.
bool entregadaAlPropietario(const LineaPagoInquilino &l)
{
    return l.entregaPagoAlProp;
}
// Of a kind other than "F", neither delivered paid nor transferred.
bool aTrasladarATicket(const LineaPagoInquilino &l)
{
    return l.TieneTipo() && !claseEn(l, "F") && !l.entregaPagoAlProp && !l.trasladaMontoAFactura;
}
// Without kind.
bool noGenerica(const LineaPagoInquilino &l)
{
    return !l.TieneTipo();
}

// The part of a month's amount from the contract's start day on (first
// instalment) or before it (any other).
Importe prorrateoPorInicio(const QDate &inicio, const Importe &monto, int nroPago)
{
    const Importe antes = Prorratear(false, inicio, monto);
    return nroPago == 1 ? monto - antes : antes;
}
}

Importe EntregadosAlPropietario(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, entregadaAlPropietario);
}

Importe EnComision(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, [](const LineaPagoInquilino &l) { return l.incluirEnComision; });
}

Importe ATrasladarATicket(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, aTrasladarATicket);
}

Importe NoGenericos(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, noGenerica);
}

Importe FueraDeLoEntregado(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, EsFueraDeLoEntregado);
}

bool EsFueraDeLoEntregado(const LineaPagoInquilino &l)
{
    // The union of EntregadosAlPropietario, ATrasladarATicket and
    // NoGenericos: a line without kind delivered paid is in two of them and
    // leaves the owner's money once.
    return entregadaAlPropietario(l) || aTrasladarATicket(l) || noGenerica(l);
}

Importe CodigoHFacturados(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, [](const LineaPagoInquilino &l) {
        return claseEn(l, "H") && !l.entregaPagoAlProp && l.trasladaMontoAFactura;
    });
}

Importe CodigoHNoFacturados(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, [](const LineaPagoInquilino &l) {
        return claseEn(l, "H") && !l.entregaPagoAlProp && !l.trasladaMontoAFactura;
    });
}

Importe GenericosProrrateados(const QList<LineaPagoInquilino> &lineas, const QDate &inicioContrato, int nroPago)
{
    Importe total;
    for (const LineaPagoInquilino &l : lineas)
        if (l.TieneTipo() && !claseEn(l, "FH") && !l.entregaPagoAlProp && !l.trasladaMontoAFactura)
            total += prorrateoPorInicio(inicioContrato, l.monto, nroPago);
    return total;
}

Importe GenericosPorContrato(const QList<LineaPagoInquilino> &lineas, const QDate &inicioContrato, const QDate &fin,
                             int nroPago)
{
    Importe total;
    for (const LineaPagoInquilino &l : lineas) {
        if (!l.TieneTipo() || claseEn(l, "FBH") || l.entregaPagoAlProp)
            continue;
        total += nroPago == 1 ? prorrateoPorInicio(inicioContrato, l.monto, 1) : Prorratear(true, fin, l.monto);
    }
    return total;
}
}

TextosPagoPropietario TextosParaElPropietario(int nroPago, int nroPagoHasta, int mes, int anio, int mesHasta,
                                              int anioHasta)
{
    TextosPagoPropietario t;
    if (nroPagoHasta <= nroPago || mesHasta < 1) {
        t.numeros = QString::number(nroPago);
        t.nombresMeses = NombreMes(mes);
        t.anios = QString::number(anio);
        t.periodo = t.nombresMeses + QLatin1String(" de ") + t.anios;
        return t;
    }
    if (anioHasta <= 0)
        anioHasta = anio;
    const QLatin1String entre(" ... ");
    t.numeros = QString::number(nroPagoHasta) + entre + QString::number(nroPago);
    t.nombresMeses = NombreMes(mesHasta) + entre + NombreMes(mes);
    t.anios = anioHasta == anio ? QString::number(anio) : QString::number(anioHasta) + entre + QString::number(anio);
    t.periodo = t.nombresMeses + QLatin1String(" de ") + t.anios;
    return t;
}

TextosPagoPropietario TextosParaElPropietario(const PagoInquilino &pago)
{
    return TextosParaElPropietario(pago.nroPago, pago.EsRango() ? pago.nroPagoHasta : 0, pago.nroMesPagado,
                                   pago.anioPagado, pago.EsRango() ? pago.nroMesPagadoHasta : 0,
                                   pago.EsRango() ? pago.anioPagadoHasta : 0);
}

QString PeriodoDePago(const PagoInquilino &pago)
{
    return TextosParaElPropietario(pago).periodo;
}

Importe ProporcionalDelTope(const TAlquiler &alquiler, const DatosDeCobro &datos, int nroPago, int mes, int anio)
{
    return ProrrateoDelTope(alquiler.TopeFacturableDelMes(nroPago), nroPago, alquiler.fecha,
                            VenceEnMes(mes, anio, alquiler) ? alquiler.FechaFinContrato(true) : QDate(),
                            datos.nroPagoRescision, datos.fechaRescision);
}

namespace {
// The date the generic expenses of a prorated month other than the first
// run to: the rescission, or the contract's end.
QDate finDeLosGastos(const TAlquiler &alquiler, const DatosDeCobro &datos)
{
    return datos.fechaRescision.isValid() && datos.nroPagoRescision > 0 ? datos.fechaRescision
                                                                        : alquiler.FechaFinContrato(true);
}

// A month is prorated for the owner when its rent carries a discount and no
// rent step begins in it (an adjustment month's difference is the rent's).
bool mesProrrateado(const Importe &renta, const Importe &conDescuentos, const TAlquiler &alquiler, int nroPago)
{
    return conDescuentos != renta && !alquiler.AjusteComienzaEnMes(nroPago);
}

// What a prorated month hands over: the rent after its own discount plus
// the generic expenses by the contract's days, less the prorated ones that
// are not the owner's (transferred apart, `trasladados`).
struct EntregaDeMes {
    Importe entregado;
    Importe trasladados;
};
EntregaDeMes entregaProrrateada(const QList<LineaPagoInquilino> &lineas, const Importe &conDescuentos,
                                const TAlquiler &alquiler, const DatosDeCobro &datos, int nroPago)
{
    using namespace LineasPago;
    EntregaDeMes r;
    r.trasladados = CodigoHNoFacturados(lineas) + GenericosProrrateados(lineas, alquiler.fecha, nroPago);
    const QDate fin = finDeLosGastos(alquiler, datos);
    r.entregado = conDescuentos + GenericosPorContrato(lineas, alquiler.fecha, fin, nroPago) - r.trasladados +
                  CodigoHFacturados(lineas) + CodigoHNoFacturados(lineas);
    return r;
}

// What lines hand over with a rent of `monto`, read whole: the lines the
// owner does not get left out.
Importe entregaPorLineas(const Importe &monto, const QList<LineaPagoInquilino> &lineas)
{
    Importe total = monto;
    for (const LineaPagoInquilino &l : lineas)
        total += l.monto;
    return total - LineasPago::FueraDeLoEntregado(lineas);
}

// One month of the rent a tenant payment carries (RentasDelPago): the first
// one as stored, each later month of a range at its own rent, after its own
// proportional discounts when the payment carries them, with its cap
// prorated like its rent, and the lines that month alone would carry.
struct MesDeRentaPropietario {
    int nroPago = 0;
    Importe rentaEntera;     // before its discounts
    Importe renta;           // after them
    Importe topeDelMes;      // the month's cap as the contract gives it
    Importe topeProrrateado; // after its proration; 0: no cap in force
    // The month's own lines; a payment whose months' lines were not kept
    // (a range of an earlier version, a month paid alone without a
    // proportional discount or stored before they were kept) has all its
    // lines with its first month.
    QList<LineaPagoInquilino> lineas;
    // The first month of a payment whose months' lines were kept: the lines
    // that are no month's own (contract expenses, concepts, advances, a
    // line changed by hand, the adjustment difference of a range stored
    // before each step month kept its own). They are handed over
    // whole, as a month carrying them alone hands them, and count in the
    // commission with this month.
    QList<LineaPagoInquilino> sinMes;

    QList<LineaPagoInquilino> LineasEnComision() const { return lineas + sinMes; }
};

// A line GenericosPorContrato prorates: of a kind other than "F", "B" and
// "H", not delivered paid.
bool prorrateaPorContrato(const LineaPagoInquilino &l)
{
    const QChar c = l.Clase();
    return l.TieneTipo() && c != QLatin1Char('F') && c != QLatin1Char('B') && c != QLatin1Char('H') &&
           !l.entregaPagoAlProp;
}

// Lines alike for the owner: the same kind and the same flags.
using ClaveDeLinea = std::tuple<int, bool, bool, bool>;
ClaveDeLinea claveDeLinea(const LineaPagoInquilino &l)
{
    return {l.TieneTipo() ? l.idGastoFijoGenerico : -1, l.entregaPagoAlProp, l.trasladaMontoAFactura,
            l.incluirEnComision};
}

// Each month's lines of a payment whose months' lines were kept (a range,
// or a month paid alone that carries a proportional discount): its own, and
// apart, with the first month (`sinMes`), what the payment's lines hold
// beyond the months' (contract expenses, concepts, advances, the adjustment
// difference, or a line changed by hand), kind by kind. Without them the
// payment's lines all go with its first month.
void repartirLineas(QList<MesDeRentaPropietario> &meses, const PagoInquilino &pago)
{
    if (meses.isEmpty())
        return;
    if (pago.lineasPorMes.isEmpty()) {
        meses.first().lineas = pago.lineas;
        return;
    }
    // The payment's lines less the months', kind by kind, in the order of
    // the payment's lines.
    QList<std::pair<ClaveDeLinea, LineaPagoInquilino>> resto;
    auto restar = [&](const LineaPagoInquilino &l, bool sumar) {
        const ClaveDeLinea clave = claveDeLinea(l);
        auto it = std::find_if(resto.begin(), resto.end(), [&](const auto &r) { return r.first == clave; });
        if (it == resto.end()) {
            LineaPagoInquilino nueva = l;
            nueva.monto = Importe();
            resto.append({clave, nueva});
            it = resto.end() - 1;
        }
        if (sumar)
            it->second.monto += l.monto;
        else
            it->second.monto -= l.monto;
    };
    for (const LineaPagoInquilino &l : pago.lineas)
        restar(l, true);
    for (const LineaPagoInquilinoDelMes &m : pago.lineasPorMes) {
        restar(m.linea, false);
        for (MesDeRentaPropietario &mes : meses)
            if (mes.nroPago == m.nroPago) {
                mes.lineas.append(m.linea);
                break;
            }
    }
    // A month's line of a number the payment does not cover stays in the
    // rest, with the first month.
    for (const LineaPagoInquilinoDelMes &m : pago.lineasPorMes)
        if (std::none_of(meses.cbegin(), meses.cend(),
                         [&](const MesDeRentaPropietario &x) { return x.nroPago == m.nroPago; }))
            restar(m.linea, true);
    for (const auto &r : resto)
        if (!r.second.monto.EsCero())
            meses.first().sinMes.append(r.second);
}

QList<MesDeRentaPropietario> mesesDeRentaPropietario(const PagoInquilino &pago, const TAlquiler &alquiler,
                                                     const DatosDeCobro &datos)
{
    const ReglasDeCobro reglas(alquiler, datos);
    int proporcionales = 0;
    for (const LineaPagoInquilino &l : pago.lineas)
        if (l.Clase() == QLatin1Char('F'))
            ++proporcionales;
    QList<MesDeRentaPropietario> r;
    for (const RentaDelMesDelPago &m :
         RentasDelPago(reglas, pago.nroPago, pago.EsRango() ? pago.nroPagoHasta : 0, pago.nroMesPagado,
                       pago.anioPagado, pago.montoAlquiler, pago.montoAlquilerConDesctos, proporcionales)) {
        const Importe tope = alquiler.TopeFacturableDelMes(m.mes.nroMes);
        Importe prorrateado;
        if (tope > Importe())
            prorrateado = m.conProrrateo ? tope - ProporcionalDelTope(alquiler, datos, m.mes.nroMes, m.mes.mes,
                                                                      m.mes.anio)
                                         : tope;
        MesDeRentaPropietario mes;
        mes.nroPago = m.mes.nroPago;
        mes.rentaEntera = m.renta;
        mes.renta = m.conDescuentos;
        mes.topeDelMes = tope;
        mes.topeProrrateado = prorrateado;
        r.append(mes);
    }
    repartirLineas(r, pago);
    return r;
}
}

namespace {
// The tenant payment's rows as its receipts show them, in cents
// (CifrasDeUnPagoEnCentavos): its rent of every month, every line in the
// order stored, its late fee, the credit it used, its total; a payment of
// several months by its months as its posting kept them.
CifrasDeUnPago centavosDelPago(const PagoInquilino &pago, const TAlquiler &alquiler, const DatosDeCobro &datos)
{
    CifrasDeUnPago c;
    c.alquiler = CalcularAlquilerDelPago(alquiler, pago.nroPago, pago.EsRango() ? pago.nroPagoHasta : 0,
                                         pago.nroMesPagado, pago.anioPagado, pago.montoAlquiler)
                     .alquiler;
    QList<LineaDelPeriodo> lineas;
    for (const LineaPagoInquilino &l : pago.lineas) {
        c.lineas << l.monto;
        lineas << l;
    }
    c.mora = pago.montoMora;
    c.credito = pago.saldoUsadoCtaCte;
    c.redondeoMeses = pago.redondeoMeses;
    c.total = pago.total;
    if (pago.EsRango() && !pago.lineasPorMes.isEmpty()) {
        QList<LineaDeUnMes> porMes;
        for (const LineaPagoInquilinoDelMes &m : pago.lineasPorMes)
            porMes << LineaDeUnMes{m.nroPago, m.linea};
        c.meses = CifrasDeLosMesesDelPago(ReglasDeCobro(alquiler, datos), pago.nroPago, pago.nroPagoHasta,
                                          pago.nroMesPagado, pago.anioPagado, pago.montoAlquiler,
                                          pago.montoAlquilerConDesctos, lineas, porMes, pago.morasPorMes);
    }
    return CifrasDeUnPagoEnCentavos(c);
}
}

Importe RentaSobreTope(const PagoInquilino &pago, const TAlquiler &alquiler, const DatosDeCobro &datos)
{
    // Only the rent itself goes above the cap: expenses that push the amount
    // over a cap the rent is under stay with the rent. Each month of a range
    // against its own cap.
    Importe r;
    for (const MesDeRentaPropietario &m : mesesDeRentaPropietario(pago, alquiler, datos))
        if (m.topeProrrateado > Importe() && m.renta > m.topeProrrateado)
            r += ACentavos(m.renta - m.topeProrrateado);
    return r;
}

Importe AlquilerConDescuentosDelPago(const PagoInquilino &pago, const TAlquiler &alquiler, const DatosDeCobro &datos)
{
    Importe r;
    for (const MesDeRentaPropietario &m : mesesDeRentaPropietario(pago, alquiler, datos))
        r += m.renta;
    return r;
}

RentaEnRecibo PartesDeRentaEnRecibo(const RentaPropietario &renta, const PagoInquilino &pago,
                                    const TAlquiler &alquiler, const DatosDeCobro &datos, bool facturaDeLiquidacion)
{
    // A type that applies the cap prints the rent above it apart. One that
    // does not prints the rent whole on its row, but on a settlement's
    // invoice, which invoices up to the cap: there the complement the
    // settlement paid with the rent, outside the invoice, prints apart.
    if (!datos.aplicaTope)
        return facturaDeLiquidacion ? RentaEnRecibo{renta.facturado, renta.complemento}
                                    : RentaEnRecibo{renta.facturado + renta.complemento, Importe()};
    const Importe sobreTope = RentaSobreTope(pago, alquiler, datos);
    return {renta.facturado - sobreTope, sobreTope};
}

RentaPropietario CalcularRentaPropietario(const PagoInquilino &pago, const TAlquiler &alquiler,
                                          const DatosDeCobro &datos)
{
    using namespace LineasPago;
    const QList<LineaPagoInquilino> &lineas = pago.lineas;
    RentaPropietario r;
    r.meses = pago.Meses();
    r.mora = pago.montoMora;
    r.periodo = PeriodoDePago(pago);
    const QList<MesDeRentaPropietario> meses = mesesDeRentaPropietario(pago, alquiler, datos);

    // Handed over: what the tenant paid, his credit included, without the
    // late fee and the lines the owner does not get (each once), as the
    // payment's receipt shows them, in its cents.
    const CifrasDeUnPago centavos = centavosDelPago(pago, alquiler, datos);
    Importe fuera;
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (EsFueraDeLoEntregado(lineas.at(i)))
            fuera += centavos.lineas.value(i);
    r.entregado = centavos.total - centavos.mora + centavos.credito - fuera;
    if (!pago.lineasPorMes.isEmpty()) {
        // A payment whose months' lines were kept (a range, or a month paid
        // alone that carries a proportional discount): each prorated month
        // (first, last or rescission month, not one where a rent step
        // begins) gives what its lines as composed give, the generic
        // expenses following the days of the contract, instead of those
        // lines read whole, so that a range gives the sum of its months; the
        // lines that are no month's own (what a line was changed by hand
        // among them) stay read whole, whether the month is paid alone or
        // in a range.
        for (const MesDeRentaPropietario &m : meses) {
            if (!mesProrrateado(m.rentaEntera, m.renta, alquiler, m.nroPago))
                continue;
            // Each month's difference in cents, as the month alone gives it.
            const EntregaDeMes e = entregaProrrateada(m.lineas, m.renta, alquiler, datos, m.nroPago);
            r.gastosTrasladados += ACentavos(e.trasladados);
            r.entregado += ACentavos(e.entregado - entregaPorLineas(m.rentaEntera, m.lineas));
        }
    } else if (!pago.EsRango() &&
               mesProrrateado(pago.montoAlquiler, pago.montoAlquilerConDesctos, alquiler, pago.nroPago)) {
        // A prorated month stored without its lines as composed (by an
        // earlier version): its lines as stored follow the days of the
        // contract.
        // What its lines give replaces the same read whole at four decimals.
        const EntregaDeMes e = entregaProrrateada(lineas, pago.montoAlquilerConDesctos, alquiler, datos, pago.nroPago);
        const Importe entero = pago.total - pago.redondeoMeses + pago.saldoUsadoCtaCte - pago.montoMora -
                               FueraDeLoEntregado(lineas);
        r.gastosTrasladados = ACentavos(e.trasladados);
        r.entregado += ACentavos(e.entregado - entero);
    }

    // The billable cap of the month works one of two ways, after the
    // property type. A type that applies it caps the billable commission:
    // the cap is prorated like the rent and raised by the price-adjustment
    // differences that go to the invoice, and the whole amount is invoiced.
    // A type that does not bills the commission on the whole rent and caps
    // the invoice instead: the rent above the month's prorated cap goes to
    // the owner as a complement outside it. A cap of 0 is no cap; a negative
    // one leaves no billable commission (and caps no invoice).
    const Importe topeDelMes = meses.constFirst().topeDelMes;
    const Importe topeProrrateado = meses.constFirst().topeProrrateado;
    if (datos.aplicaTope && topeDelMes > Importe())
        r.tope = topeProrrateado + CodigoHFacturados(lineas);
    else if (!datos.aplicaTope && topeProrrateado > Importe())
        r.tope = topeProrrateado;

    // The commission of each month covered on that month's rent and its own
    // lines in commission (the lines that are no month's own with the first
    // month; a range read by its own lines alone: all of them with its first
    // month), so that a payment of several months pays commission on the sum
    // of their rents; a later month that is prorated (the month the contract
    // ends) on its prorated rent and cap.
    for (const MesDeRentaPropietario &m : meses) {
        const QList<LineaPagoInquilino> enComision = m.LineasEnComision();
        const Importe base = m.renta + EnComision(enComision);
        Importe topeComision; // 0: the whole base is billable
        if (datos.aplicaTope && m.topeDelMes > Importe())
            topeComision = m.topeProrrateado + CodigoHFacturados(enComision);
        else if (datos.aplicaTope && m.topeDelMes < Importe())
            topeComision = m.topeDelMes;
        r.comisionFacturable +=
            CalcularComisionConTope(1, base, topeComision, pago.porcComisionFacturable, pago.ajusteComision);
        r.comision += CalcularComision(1, base, pago.porcComisionInmo, pago.ajusteComision);
    }

    if (!datos.aplicaTope)
        r.complemento = RentaSobreTope(pago, alquiler, datos);
    r.facturado = r.entregado - r.complemento;
    return r;
}

QList<Importe> MontosDeLineasParaPropietario(const PagoInquilino &pago, const TAlquiler &alquiler,
                                             const DatosDeCobro &datos)
{
    const QDate fin = finDeLosGastos(alquiler, datos);
    QList<Importe> r;
    for (const LineaPagoInquilino &l : pago.lineas)
        r.append(l.monto);
    if (pago.lineasPorMes.isEmpty()) {
        if (!pago.EsRango() && mesProrrateado(pago.montoAlquiler, pago.montoAlquilerConDesctos, alquiler, pago.nroPago))
            for (qsizetype i = 0; i < pago.lineas.size(); ++i)
                if (prorrateaPorContrato(pago.lineas.at(i)))
                    r[i] = LineasPago::GenericosPorContrato({pago.lineas.at(i)}, alquiler.fecha, fin, pago.nroPago);
        return r;
    }
    // Each prorated month's share of a line takes off the days it does not
    // charge from the payment's line of its kind.
    for (const MesDeRentaPropietario &m : mesesDeRentaPropietario(pago, alquiler, datos)) {
        if (!mesProrrateado(m.rentaEntera, m.renta, alquiler, m.nroPago))
            continue;
        for (const LineaPagoInquilino &l : m.lineas) {
            if (!prorrateaPorContrato(l))
                continue;
            const auto it = std::find_if(pago.lineas.cbegin(), pago.lineas.cend(), [&](const LineaPagoInquilino &x) {
                return claveDeLinea(x) == claveDeLinea(l);
            });
            if (it != pago.lineas.cend())
                r[it - pago.lineas.cbegin()] +=
                    LineasPago::GenericosPorContrato({l}, alquiler.fecha, fin, m.nroPago) - l.monto;
        }
    }
    return r;
}
