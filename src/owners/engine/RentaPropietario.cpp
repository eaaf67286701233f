#include "owners/engine/RentaPropietario.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <functional>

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
    return sumar(lineas, [](const LineaPagoInquilino &l) { return l.entregaPagoAlProp; });
}

Importe EnComision(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, [](const LineaPagoInquilino &l) { return l.incluirEnComision; });
}

Importe ATrasladarATicket(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, [](const LineaPagoInquilino &l) {
        return l.TieneTipo() && !claseEn(l, "F") && !l.entregaPagoAlProp && !l.trasladaMontoAFactura;
    });
}

Importe NoGenericos(const QList<LineaPagoInquilino> &lineas)
{
    return sumar(lineas, [](const LineaPagoInquilino &l) { return !l.TieneTipo(); });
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

QString PeriodoDePago(const PagoInquilino &pago)
{
    if (!pago.EsRango())
        return NombreMes(pago.nroMesPagado) + " de " + QString::number(pago.anioPagado);
    QString texto = NombreMes(pago.nroMesPagadoHasta) + " ... " + NombreMes(pago.nroMesPagado);
    if (pago.anioPagadoHasta == pago.anioPagado || pago.anioPagadoHasta == 0)
        return texto + " de " + QString::number(pago.anioPagado);
    return texto + " de " + QString::number(pago.anioPagadoHasta) + " ... " + QString::number(pago.anioPagado);
}

Importe ProporcionalDelTope(const TAlquiler &alquiler, const DatosDeCobro &datos, int nroPago, int mes, int anio)
{
    return ProrrateoDelTope(alquiler.TopeFacturableDelMes(nroPago), nroPago, alquiler.fecha,
                            VenceEnMes(mes, anio, alquiler) ? alquiler.FechaFinContrato(true) : QDate(),
                            datos.nroPagoRescision, datos.fechaRescision);
}

namespace {
// One month of the rent a tenant payment carries (RentasDelPago): the first
// one as stored, each later month of a range at its own rent, after its own
// proportional discounts when the payment carries them, with its cap
// prorated like its rent.
struct MesDeRentaPropietario {
    Importe renta;
    Importe topeDelMes;      // the month's cap as the contract gives it
    Importe topeProrrateado; // after its proration; 0: no cap in force
};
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
        r.append({m.conDescuentos, tope, prorrateado});
    }
    return r;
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
            r += m.renta - m.topeProrrateado;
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

    // Handed over: what the tenant paid, his credit included, without the
    // late fee and the lines the owner does not get.
    Importe entregado = pago.total + pago.saldoUsadoCtaCte - pago.montoMora - EntregadosAlPropietario(lineas) -
                        ATrasladarATicket(lineas) - NoGenericos(lineas);
    // A prorated month (first, last or rescission month, not one where a rent
    // step begins): the generic expenses follow the days of the contract.
    // A range sums every month in its total and keeps the rule above.
    if (!pago.EsRango() && pago.montoAlquilerConDesctos != pago.montoAlquiler &&
        !alquiler.AjusteComienzaEnMes(pago.nroPago)) {
        const QDate fin = datos.fechaRescision.isValid() && datos.nroPagoRescision > 0
                              ? datos.fechaRescision
                              : alquiler.FechaFinContrato(true);
        r.gastosTrasladados = CodigoHNoFacturados(lineas) + GenericosProrrateados(lineas, alquiler.fecha, pago.nroPago);
        entregado = pago.montoAlquilerConDesctos + GenericosPorContrato(lineas, alquiler.fecha, fin, pago.nroPago) -
                    r.gastosTrasladados + CodigoHFacturados(lineas) + CodigoHNoFacturados(lineas);
    }
    r.entregado = entregado;

    // The billable cap of the month works one of two ways, after the
    // property type. A type that applies it caps the billable commission:
    // the cap is prorated like the rent and raised by the price-adjustment
    // differences that go to the invoice, and the whole amount is invoiced.
    // A type that does not bills the commission on the whole rent and caps
    // the invoice instead: the rent above the month's prorated cap goes to
    // the owner as a complement outside it. A cap of 0 is no cap; a negative
    // one leaves no billable commission (and caps no invoice).
    const QList<MesDeRentaPropietario> meses = mesesDeRentaPropietario(pago, alquiler, datos);
    const Importe topeDelMes = meses.constFirst().topeDelMes;
    const Importe topeProrrateado = meses.constFirst().topeProrrateado;
    Importe topeComision; // 0: the whole base is billable
    if (datos.aplicaTope && topeDelMes > Importe()) {
        r.tope = topeProrrateado + CodigoHFacturados(lineas);
        topeComision = r.tope;
    } else if (datos.aplicaTope && topeDelMes < Importe()) {
        topeComision = topeDelMes;
    } else if (!datos.aplicaTope && topeProrrateado > Importe()) {
        r.tope = topeProrrateado;
    }

    // The commission of each month covered on that month's rent (the lines
    // in commission go with the first month), so that a payment of several
    // months pays commission on the sum of their rents; a later month that
    // is prorated (the month the contract ends) on its prorated rent and cap.
    for (int k = 0; k < meses.size(); ++k) {
        const MesDeRentaPropietario &m = meses.at(k);
        const Importe base = k == 0 ? m.renta + EnComision(lineas) : m.renta;
        Importe topeDelMesComision = topeComision;
        if (k > 0)
            topeDelMesComision = !datos.aplicaTope          ? Importe()
                                 : m.topeDelMes > Importe() ? m.topeProrrateado
                                                            : m.topeDelMes;
        r.comisionFacturable +=
            CalcularComisionConTope(1, base, topeDelMesComision, pago.porcComisionFacturable, pago.ajusteComision);
        r.comision += CalcularComision(1, base, pago.porcComisionInmo, pago.ajusteComision);
    }

    if (!datos.aplicaTope)
        r.complemento = RentaSobreTope(pago, alquiler, datos);
    r.facturado = r.entregado - r.complemento;
    return r;
}
