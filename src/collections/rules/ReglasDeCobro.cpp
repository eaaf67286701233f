#include "collections/rules/ReglasDeCobro.h"

#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <algorithm>

Importe ACentavos(const Importe &monto)
{
    return monto.Redondear(2, ModoRedondeo::MitadLejosDeCero);
}

bool HaySaldo(const Importe &saldo)
{
    return ACentavos(saldo) > Importe();
}

bool SuperaA(const Importe &monto, const Importe &limite)
{
    return ACentavos(monto) > ACentavos(limite);
}

QDate FechaEnMes(int anio, int mes, int dia)
{
    return QDate(anio, mes, std::clamp(dia, 1, DiasDelMes(mes, anio)));
}

int DiasDesde(const QDate &desde, const QDate &hasta)
{
    return int(std::max<qint64>(0, desde.daysTo(hasta) + 1));
}

ReglasDeCobro::ReglasDeCobro(const TAlquiler &alquiler, const DatosDeCobro &datos)
    : m_alquiler(alquiler), m_datos(datos)
{
}

// ---------------------------------------------------------------- proration

Importe ReglasDeCobro::Prorratear(bool incluirDia, const Importe &monto, const QDate &fecha)
{
    return ::Prorratear(incluirDia, fecha, monto);
}

int ReglasDeCobro::DiasAProrratear(bool incluirDia, const QDate &fecha)
{
    return incluirDia ? fecha.day() : fecha.day() - 1;
}

Importe ReglasDeCobro::ProrrateoDiasRestantes(const Importe &monto, const QDate &fecha)
{
    return ProrratearFinContrato(fecha, monto);
}

QDate ReglasDeCobro::DiaDelContratoEn(int mes, int anio) const
{
    return FechaEnMes(anio, mes, m_alquiler.fecha.day());
}

// ----------------------------------------------------------- fixed expenses

Importe ReglasDeCobro::MontoGastoFijo(const TGastoFijo &gasto, int nroMes) const
{
    if (!gasto.calculaPorcentaje || gasto.porcentaje.EsCero())
        return gasto.monto;
    // A cap of 0 (or below) means the month has no cap: the rent is the base.
    const Importe tope = m_alquiler.TopeFacturableDelMes(nroMes);
    const Importe base = m_datos.aplicaTope && tope > Importe() ? tope : m_alquiler.MontoAlquilerDelMes(nroMes);
    return base.Porcentaje(gasto.porcentaje);
}

Importe ReglasDeCobro::GastosFijosDelMes(int nroMes, int mes) const
{
    Importe total;
    for (const TGastoFijo &g : m_alquiler.Inmueble.GastosFijos)
        if (TInmueble::GastoFijoAplicaEnMes(g, mes) && !g.solicitarComprobante)
            total += MontoGastoFijo(g, nroMes);
    return total;
}

// ------------------------------------------------------------ rent of month

Importe ReglasDeCobro::MontoAlquilerConDescuentos(int nroMes, int mes, const QDate &fechaFin, int anio) const
{
    const QDate a = DiaDelContratoEn(mes, anio);
    const Importe renta = m_alquiler.MontoAlquilerDelMes(nroMes);
    Importe descuento;
    Importe incremento;
    if (nroMes == 1)
        descuento = Prorratear(false, renta, a);
    if (m_datos.activarCalculosAjusteDePrecios && m_alquiler.AjusteComienzaEnMes(nroMes)) {
        descuento = Prorratear(false, renta, a);
        incremento = Prorratear(false, m_alquiler.MontoAlquilerDelMes(nroMes - 1), a);
    }
    if (EsUltimoMesDelContrato(mes, anio))
        descuento = ProrrateoDiasRestantes(renta, fechaFin);
    if (m_datos.TieneRescision() && nroMes == m_datos.nroPagoRescision)
        descuento = ProrrateoDiasRestantes(renta, fechaFin);
    return renta - descuento + incremento;
}

QList<ReglasDeCobro::Prorrateo> ReglasDeCobro::ProrrateosDelMes(int nroMes, int mes, int anio,
                                                                bool conGastosFijos) const
{
    Importe base = m_alquiler.MontoAlquilerDelMes(nroMes);
    if (conGastosFijos)
        base += GastosFijosDelMes(nroMes, mes);
    QList<Prorrateo> r;
    auto agregar = [&](TipoProrrateo tipo, const QString &texto, const Importe &monto, const QDate &fechaFin) {
        if (monto > Importe())
            r.append({tipo, texto, monto, fechaFin});
    };
    if (nroMes == 1)
        agregar(TipoProrrateo::PrimerMes,
                QString("Descuento por proporcional en %1 días").arg(DiasAProrratear(false, m_alquiler.fecha)),
                Prorratear(false, base, m_alquiler.fecha), m_alquiler.fecha);
    if (EsUltimoMesDelContrato(mes, anio)) {
        const QDate fin = m_alquiler.FechaFinContrato(true);
        agregar(TipoProrrateo::FinDeContrato, "Descuento por proporcional fin de contrato",
                ProrrateoDiasRestantes(base, fin), fin);
    }
    if (m_datos.TieneRescision() && nroMes == m_datos.nroPagoRescision && m_datos.fechaRescision.isValid())
        agregar(TipoProrrateo::Rescision, "Descuento por proporcional rescisión",
                ProrrateoDiasRestantes(base, m_datos.fechaRescision), m_datos.fechaRescision);
    return r;
}

bool ReglasDeCobro::EsUltimoMesDelContrato(int mes, int anio) const
{
    if (m_alquiler.sinLimite)
        return false;
    const QDate fin = m_alquiler.FechaFinContrato(true);
    return fin.month() == mes && fin.year() == anio;
}

Importe ReglasDeCobro::DiferenciaPorAjusteDelMes(int nroMes, bool conGastosFijos, const Importe &monto,
                                                 const QDate &fecha) const
{
    const QDate b = DiaDelContratoEn(fecha.month(), fecha.year());
    Importe anterior = m_alquiler.MontoAlquilerDelMes(nroMes - 1);
    if (conGastosFijos)
        anterior += GastosFijosDelMes(nroMes, b.month());
    if (b.day() - 1 < 1)
        return {};
    return Prorratear(false, anterior, b) - Prorratear(false, monto, b);
}

// ------------------------------------------------------------------ late fee

int ReglasDeCobro::DiasDeAtrasoAl(const QDate &fecha) const
{
    return DiasDesde(m_alquiler.FechaInicioMora(m_alquiler.GetFechaProxVto()), fecha);
}

Importe ReglasDeCobro::CalcularMoraDelPago(int nroMes, const Importe &pagado, const QDate &fecha) const
{
    if (fecha <= m_alquiler.GetFechaProxVto())
        return {};
    Importe base = m_alquiler.MontoAlquilerDelMes(nroMes);
    if (nroMes == 1)
        base -= Prorratear(false, base, m_alquiler.fecha);
    if (m_alquiler.AjusteComienzaEnMes(nroMes))
        base += DiferenciaPorAjusteDelMes(nroMes, false, base, fecha);
    // Credit that already covers the rent leaves nothing to charge a fee on.
    const Importe saldo = std::max(Importe(), base - pagado);
    return m_alquiler.CalcularMora(DiasDeAtrasoAl(fecha), saldo);
}

int ReglasDeCobro::DiasDeMora(const QDate &fechaPago, const QDate &fechaVto, const QDate &fechaCalculo) const
{
    if (fechaPago > fechaVto)
        return int(std::max<qint64>(0, fechaPago.daysTo(fechaCalculo)));
    return DiasDesde(m_alquiler.FechaInicioMora(fechaVto), fechaCalculo);
}

Importe ReglasDeCobro::CalcularMoraEntreFechas(const Importe &saldo, const QDate &fechaPago, const QDate &fechaVto,
                                               const QDate &fechaCalculo) const
{
    if (fechaCalculo <= fechaVto || saldo <= Importe())
        return {};
    return m_alquiler.CalcularMora(DiasDeMora(fechaPago, fechaVto, fechaCalculo), saldo);
}

// ----------------------------------------------------------------- due dates

QDate ReglasDeCobro::VencimientoDelMes(int mes, int anio) const
{
    return FechaEnMes(anio, mes, m_alquiler.diaVto);
}

QDate ReglasDeCobro::CalcularFechaProxVto(const QDate &fecha) const
{
    const QDate siguiente = QDate(fecha.year(), fecha.month(), 1).addMonths(1);
    return VencimientoDelMes(siguiente.month(), siguiente.year());
}

QDate ReglasDeCobro::VencimientoDelMesPagado(const QDate &fechaProxVto) const
{
    const QDate anterior = fechaProxVto.addMonths(-1);
    // A date stored on the contract's due day keeps following it (a due day
    // of 31 stored as February 28 belongs to January 31); any other date is
    // simply moved one month back.
    if (fechaProxVto == VencimientoDelMes(fechaProxVto.month(), fechaProxVto.year()))
        return VencimientoDelMes(anterior.month(), anterior.year());
    return anterior;
}
