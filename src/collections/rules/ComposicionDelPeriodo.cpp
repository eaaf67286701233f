#include "collections/rules/ComposicionDelPeriodo.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Errores.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/domain/MesesCubiertos.h"

#include <algorithm>
#include <tuple>

namespace {

// The calendar month `k` months after (mes, anio), as (mes, anio).
std::pair<int, int> mesDelPeriodoTras(int mes, int anio, int k)
{
    const int i = IndiceMes(anio, mes) + k;
    return {i % 12 + 1, i / 12};
}

// A line with a text cut to what a line stores.
LineaDelPeriodo lineaDelPeriodo(const QString &descripcion, const Importe &monto)
{
    LineaDelPeriodo l;
    l.descripcion = descripcion.left(100);
    l.monto = monto;
    return l;
}

void ponerTipo(LineaDelPeriodo &l, const GastosGenericos &genericos, int idGastoFijoGenerico)
{
    l.idGastoFijoGenerico = idGastoFijoGenerico > 0 ? idGastoFijoGenerico : -1;
    l.codigo = genericos.Codigo(l.idGastoFijoGenerico);
}

bool esDescuento(const LineaDelPeriodo &l);

// The lines of a month paid alone that carries a proportional discount (its
// fixed expenses, its discounts and the adjustment difference of a rent step
// that starts in it: what a range keeps of each of its months) as composed,
// nroPago the number it is stored with; none for a month without a discount.
QList<LineaDeUnMes> lineasDelMesProrrateado(const QList<LineaDelPeriodo> &lineas, int nroPago)
{
    QList<LineaDeUnMes> r;
    if (std::none_of(lineas.cbegin(), lineas.cend(), esDescuento))
        return r;
    for (const LineaDelPeriodo &l : lineas)
        if (l.idGastoContrato <= 0 && l.idConceptoProgramado <= 0 && l.idAdelanto <= 0)
            r.append({nroPago, l});
    return r;
}

} // namespace

std::pair<int, int> PeriodoDeCobro::MesHasta() const
{
    return mesDelPeriodoTras(mes, anio, EsRango() ? nroPagoHasta - nroPago : 0);
}

int GastosGenericos::Id(const QString &codigo) const
{
    const auto it = idPorCodigo.constFind(codigo);
    if (it == idPorCodigo.constEnd())
        throw ErrorVardelia(QString("No existe el gasto fijo genérico de código \"%1\".").arg(codigo));
    return *it;
}

QString GastosGenericos::Codigo(int id) const
{
    return id > 0 ? codigoPorId.value(id) : QString();
}

int NroMesDeRenta(const TAlquiler &alquiler, int nroPago)
{
    const int duracion = alquiler.duracionContrato;
    return duracion > 0 && !alquiler.sinLimite ? std::min(nroPago, duracion) : nroPago;
}

int NroUltimoPagoDelContrato(const TAlquiler &alquiler)
{
    if (alquiler.sinLimite || alquiler.duracionContrato <= 0)
        return 0;
    return alquiler.duracionContrato + (EsUltimoDiaDelMes(alquiler.FechaFinContrato(true)) ? 0 : 1);
}

int NroPagoAGrabar(const TAlquiler &alquiler, int nroPago, bool ultimoMes)
{
    const int ultimo = NroUltimoPagoDelContrato(alquiler);
    return ultimoMes && ultimo > 0 ? ultimo : nroPago;
}

int NroUltimoPagoDeUnRango(const TAlquiler &alquiler)
{
    const int ultimo = NroUltimoPagoDelContrato(alquiler);
    const int rescision = alquiler.TieneRescision() ? alquiler.NroPagoRescision() : 0;
    if (rescision > 0 && (ultimo <= 0 || rescision < ultimo))
        return rescision;
    return ultimo;
}

bool PagoMasAllaDelContrato(const TAlquiler &alquiler, int nroPago, int nroPagoHasta, bool ultimoMes)
{
    if (NroUltimoPagoDelContrato(alquiler) > 0 && !ultimoMes && nroPago > alquiler.duracionContrato)
        return true;
    const int ultimoDelRango = nroPagoHasta > 0 ? NroUltimoPagoDeUnRango(alquiler) : 0;
    return ultimoDelRango > 0 && nroPagoHasta > ultimoDelRango;
}

bool PagoMasAllaDelContratoConsultando(const TAlquiler &alquiler, int nroPago, int nroPagoHasta,
                                       const std::function<bool()> &esUltimoMes)
{
    return PagoMasAllaDelContrato(alquiler, nroPago, nroPagoHasta,
                                  nroPago > alquiler.duracionContrato && esUltimoMes());
}

QString MotivoPagoMasAllaDelContrato()
{
    return QStringLiteral("- No puede indicar un mes de pago mayor a la duración del contrato.");
}

QString MotivoMesFueraDelContrato(const TAlquiler &alquiler, int mes, int anio, int mesHasta, int anioHasta)
{
    // Months compared as year * 12 + month.
    const auto indice = [](int m, int a) { return a * 12 + m; };
    const auto nombre = [](const QDate &f) { return QStringLiteral("%1 de %2").arg(NombreMes(f.month())).arg(f.year()); };
    const int desde = indice(mes, anio);
    const int hasta = mesHasta > 0 ? indice(mesHasta, anioHasta) : desde;
    if (alquiler.fecha.isValid() && desde < indice(alquiler.fecha.month(), alquiler.fecha.year()))
        return QStringLiteral("- El mes de pago no puede ser anterior al comienzo del contrato (%1).")
            .arg(nombre(alquiler.fecha));
    if (alquiler.sinLimite || alquiler.duracionContrato <= 0 || !alquiler.fecha.isValid())
        return {};
    const QDate fin = alquiler.FechaFinContrato(true);
    if (hasta > indice(fin.month(), fin.year()))
        return QStringLiteral("- El mes de pago no puede ser posterior al último mes del contrato (%1).").arg(nombre(fin));
    return {};
}

namespace {

// How many contract months a payment covers: nroPago to nroPagoHasta, or
// nroPago alone.
int MesesQueCubreElPago(int nroPago, int nroPagoHasta)
{
    const MesesCubiertos m = MesesCubiertos::DelPago(nroPago, nroPagoHasta);
    return m.ultimo - m.primero + 1;
}

} // namespace

AlquilerDelPago CalcularAlquilerDelPago(const TAlquiler &alquiler, int nroPago, int nroPagoHasta, int mes, int anio,
                                        const std::optional<Importe> &alquilerPrimerMes)
{
    AlquilerDelPago r;
    const int meses = MesesQueCubreElPago(nroPago, nroPagoHasta);
    for (int k = 0; k < meses; ++k) {
        const Importe renta = k == 0 && alquilerPrimerMes
                                  ? *alquilerPrimerMes
                                  : alquiler.MontoAlquilerDelMes(NroMesDeRenta(alquiler, nroPago + k));
        r.alquileres.append(renta);
        r.alquiler += renta;
    }
    if (mes >= 1 && mes <= 12 && anio > 0) {
        r.fechaVtoUltimoMes = alquiler.VencimientoDelMesTras(mes, anio, meses - 1);
        r.fechaProxVto = alquiler.VencimientoDelMesTras(mes, anio, meses);
    }
    return r;
}

QList<MesDeUnPago> MesesDeUnPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio)
{
    QList<MesDeUnPago> r;
    const int meses = MesesQueCubreElPago(nroPago, nroPagoHasta);
    for (int k = 0; k < meses; ++k) {
        if (mes < 1 || mes > 12) { // no calendar month: the contract month by its number alone
            r.append({nroPago + k, NroMesDeRenta(reglas.Alquiler(), nroPago + k), 0, 0});
            continue;
        }
        const auto [mesK, anioK] = mesDelPeriodoTras(mes, anio, k);
        r.append({nroPago + k, reglas.NroMesDeRenta(nroPago + k, mesK, anioK), mesK, anioK});
    }
    return r;
}

Importe MoraDelPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                    const Importe &credito, const QDate &fecha)
{
    return MoraDeLosMeses(reglas, nroPago, nroPagoHasta, mes, anio, reglas.Alquiler().GetFechaProxVto(), credito,
                          fecha);
}

namespace {

// The late fee of each month of a payment, the first month due on primerVto.
QList<Importe> morasDeLosMeses(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                               const QDate &primerVto, const Importe &credito, const QDate &fecha)
{
    const TAlquiler &a = reglas.Alquiler();
    const QList<MesDeUnPago> meses = MesesDeUnPago(reglas, nroPago, nroPagoHasta, mes, anio);
    Importe restante = std::max(Importe(), credito);
    QList<Importe> moras;
    for (qsizetype k = 0; k < meses.size(); ++k) {
        QDate vto = primerVto;
        if (k > 0)
            vto = mes >= 1 && mes <= 12 && anio > 0
                      ? a.VencimientoDelMesTras(mes, anio, int(k))
                      : a.VencimientoDelMesTras(primerVto.month(), primerVto.year(), int(k));
        const int nroMes = meses.at(k).nroMes;
        // The credit left pays this month's rent first; what it does not
        // reach goes on to the next month.
        const Importe base = reglas.CalcularMoraDelMes(nroMes, vto, Importe(), fecha).base;
        moras.append(reglas.CalcularMoraDelMes(nroMes, vto, restante, fecha).mora);
        restante = std::max(Importe(), restante - base);
    }
    return moras;
}

} // namespace

Importe MoraDeLosMeses(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                       const QDate &primerVto, const Importe &credito, const QDate &fecha)
{
    Importe mora;
    for (const Importe &m : morasDeLosMeses(reglas, nroPago, nroPagoHasta, mes, anio, primerVto, credito, fecha))
        mora += m;
    return mora;
}

QList<Importe> MorasDeCadaMes(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                              const Importe &credito, const QDate &fecha)
{
    return morasDeLosMeses(reglas, nroPago, nroPagoHasta, mes, anio, reglas.Alquiler().GetFechaProxVto(), credito,
                           fecha);
}

QList<Importe> ImportesDeLosMeses(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                                  const QList<Importe> &moras)
{
    const QList<MesDeUnPago> meses = MesesDeUnPago(reglas, nroPago, nroPagoHasta, mes, anio);
    const bool conMoras = moras.size() == meses.size();
    QList<Importe> r;
    for (qsizetype k = 0; k < meses.size(); ++k) {
        const MesDeUnPago &m = meses.at(k);
        r.append(reglas.ImporteDelMes(m.nroMes, m.mes, m.anio) + (conMoras ? moras.at(k) : Importe()));
    }
    return r;
}

bool DescuentaMesesPosteriores(const ReglasDeCobro &reglas, const QList<MesDeUnPago> &meses, int lineasProporcionales)
{
    qsizetype pedidas = 0;
    for (const MesDeUnPago &m : meses)
        pedidas += reglas.ProrrateosDelMes(m.nroMes, m.mes, m.anio).size();
    return lineasProporcionales >= pedidas;
}

QList<RentaDelMesDelPago> RentasDelPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes, int anio,
                                        const Importe &alquilerPrimerMes, const Importe &primerMesConDescuentos,
                                        int lineasProporcionales)
{
    const QList<MesDeUnPago> meses = MesesDeUnPago(reglas, nroPago, nroPagoHasta, mes, anio);
    const bool posteriores = meses.size() > 1 && DescuentaMesesPosteriores(reglas, meses, lineasProporcionales);
    QList<RentaDelMesDelPago> r;
    for (qsizetype k = 0; k < meses.size(); ++k) {
        const MesDeUnPago &m = meses.at(k);
        RentaDelMesDelPago renta;
        renta.mes = m;
        if (k == 0) {
            renta.renta = alquilerPrimerMes;
            renta.conDescuentos = primerMesConDescuentos;
        } else {
            renta.renta = reglas.Alquiler().MontoAlquilerDelMes(m.nroMes);
            renta.conDescuentos =
                posteriores ? reglas.AlquilerDelMesConDescuentos(m.nroMes, m.mes, m.anio) : renta.renta;
            renta.conProrrateo = posteriores;
        }
        r.append(renta);
    }
    return r;
}

QList<CifrasDeUnMes> CifrasDeLosMesesDelPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes,
                                            int anio, const Importe &alquilerPrimerMes,
                                            const Importe &primerMesConDescuentos,
                                            const QList<LineaDelPeriodo> &lineas,
                                            const QList<LineaDeUnMes> &lineasPorMes, const QList<Importe> &moras)
{
    if (nroPagoHasta <= nroPago || lineasPorMes.isEmpty())
        return {};
    int proporcionales = 0;
    for (const LineaDelPeriodo &l : lineas)
        if (l.codigo.trimmed().startsWith(QLatin1Char('F'), Qt::CaseInsensitive))
            ++proporcionales;
    const QList<RentaDelMesDelPago> rentas = RentasDelPago(reglas, nroPago, nroPagoHasta, mes, anio,
                                                           alquilerPrimerMes, primerMesConDescuentos, proporcionales);
    const bool conMoras = moras.size() == rentas.size();
    QList<CifrasDeUnMes> r;
    for (qsizetype k = 0; k < rentas.size(); ++k) {
        CifrasDeUnMes m;
        m.alquiler = rentas.at(k).renta;
        m.lineas = QList<Importe>(lineas.size());
        m.mora = conMoras ? moras.at(k) : Importe();
        r.append(m);
    }
    // Lines alike: the same kind and the same flags.
    const auto clave = [](const LineaDelPeriodo &l) {
        return std::make_tuple(l.idGastoFijoGenerico > 0 ? l.idGastoFijoGenerico : -1, l.entregaPagoAlProp,
                               l.trasladaMontoAFactura, l.incluirEnComision);
    };
    // What is left of each of the payment's lines for the months' lines: a
    // month's line goes to the first line of its kind and flags that still
    // holds it (one of no kind may share them with a contract expense or a
    // concept), else to the first of them.
    QList<Importe> libre;
    for (const LineaDelPeriodo &l : lineas)
        libre << l.monto;
    for (const LineaDeUnMes &m : lineasPorMes) {
        const auto mesDelPago = std::find_if(rentas.cbegin(), rentas.cend(), [&](const RentaDelMesDelPago &x) {
            return x.mes.nroPago == m.nroPago;
        });
        qsizetype linea = -1;
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            if (clave(lineas.at(i)) != clave(m.linea))
                continue;
            if (linea < 0)
                linea = i;
            const Importe queda = libre.at(i);
            if ((queda >= m.linea.monto && m.linea.monto >= Importe()) ||
                (queda <= m.linea.monto && m.linea.monto < Importe())) {
                linea = i;
                break;
            }
        }
        if (mesDelPago == rentas.cend() || linea < 0)
            return {};
        r[mesDelPago - rentas.cbegin()].lineas[linea] += m.linea.monto;
        libre[linea] -= m.linea.monto;
    }
    return r;
}

Importe TopeFacturableDelPago(const TAlquiler &alquiler, int nroPago, int nroPagoHasta,
                              const std::optional<Importe> &topePrimerMes)
{
    const int meses = MesesQueCubreElPago(nroPago, nroPagoHasta);
    Importe tope;
    for (int k = 0; k < meses; ++k)
        tope += k == 0 && topePrimerMes ? *topePrimerMes
                                        : alquiler.TopeFacturableDelMes(NroMesDeRenta(alquiler, nroPago + k));
    return tope;
}

Importe ComisionDelPago(const TAlquiler &alquiler, int nroMes, int nroPago, int nroPagoHasta, bool aplicaTope)
{
    const int meses = MesesQueCubreElPago(nroPago, nroPagoHasta);
    Importe comision = ComisionDelMes(alquiler, nroMes, aplicaTope);
    for (int k = 1; k < meses; ++k)
        comision += ComisionDelMes(alquiler, NroMesDeRenta(alquiler, nroPago + k), aplicaTope);
    return comision;
}

QList<LineaDelPeriodo> LineasDeGastosFijos(const ReglasDeCobro &reglas, const GastosGenericos &genericos, int nroMes,
                                           int mes)
{
    QList<LineaDelPeriodo> r;
    for (const TGastoFijo &g : reglas.Alquiler().Inmueble.GastosFijos) {
        if (!TInmueble::GastoFijoAplicaEnMes(g, mes) || g.solicitarComprobante)
            continue;
        LineaDelPeriodo l = lineaDelPeriodo(g.descripcion, reglas.MontoGastoFijo(g, nroMes));
        l.entregaPagoAlProp = g.entregaPagoAlProp;
        l.trasladaMontoAFactura = g.trasladaMontoAFactura;
        l.incluirEnComision = g.incluirEnComision;
        if (g.entregaPagoAlProp || g.trasladaMontoAFactura || g.incluirEnComision)
            ponerTipo(l, genericos, g.idGastoFijoGenerico);
        r.append(l);
    }
    return r;
}

QList<LineaDelPeriodo> LineasDeConceptos(const QList<ConceptoProgramadoPendiente> &conceptos,
                                         const GastosGenericos &genericos)
{
    QList<LineaDelPeriodo> r;
    for (const ConceptoProgramadoPendiente &c : conceptos) {
        LineaDelPeriodo l = lineaDelPeriodo(c.descripcion, c.monto);
        l.idConceptoProgramado = c.idConcepto;
        l.entregaPagoAlProp = c.entregaPagoAlProp;
        l.trasladaMontoAFactura = c.trasladaMontoAFactura;
        l.incluirEnComision = c.incluirEnComision;
        if (l.trasladaMontoAFactura)
            ponerTipo(l, genericos, genericos.Id("H"));
        r.append(l);
    }
    return r;
}

QList<LineaDelPeriodo> LineasDeAdelantos(const QList<AdelantoPendiente> &adelantos)
{
    QList<LineaDelPeriodo> r;
    for (const AdelantoPendiente &a : adelantos) {
        LineaDelPeriodo l = lineaDelPeriodo(a.descripcion, -a.monto);
        l.idAdelanto = a.idAdelanto;
        r.append(l);
    }
    return r;
}

namespace {

// The fixed expenses of every month of a range: the expenses with a kind
// summed into one line per kind, in the order each kind first appears; the
// others stay one line each, after them.
// Each month's lines of a kind are kept in `porMes`.
QList<LineaDelPeriodo> lineasDeGastosFijosDelRango(const ReglasDeCobro &reglas, const GastosGenericos &genericos,
                                                   const PeriodoDeCobro &p, QList<LineaDeUnMes> &porMes)
{
    QList<LineaDelPeriodo> grupos;
    QList<LineaDelPeriodo> sueltas;
    for (const MesDeUnPago &m : MesesDeUnPago(reglas, p.nroPago, p.nroPagoHasta, p.mes, p.anio)) {
        for (const LineaDelPeriodo &l : LineasDeGastosFijos(reglas, genericos, m.nroMes, m.mes)) {
            porMes.append({m.nroPago, l});
            if (l.idGastoFijoGenerico <= 0) {
                sueltas.append(l);
                continue;
            }
            auto it = std::find_if(grupos.begin(), grupos.end(), [&](const LineaDelPeriodo &g) {
                return g.idGastoFijoGenerico == l.idGastoFijoGenerico;
            });
            if (it == grupos.end())
                grupos.append(l);
            else
                it->monto += l.monto;
        }
    }
    return grupos + sueltas;
}

// In an adjustment month that does not start on the 1st, the days before the
// contract day are charged at the previous rent: the difference line (of
// kind "H", onto the invoice and into the commission), kept with its month
// for a range, and the note of both parts (a range with several such months
// notes each, joined). Nothing when the contract day is the 1st.
void agregarDiferenciaPorAjuste(ComposicionDelPeriodo &r, const ReglasDeCobro &reglas, const GastosGenericos &genericos,
                                const MesDeUnPago &m, bool esRango)
{
    const ReglasDeCobro::DiferenciaDeAjuste d = reglas.DiferenciaCobradaPorAjuste(m.nroMes, m.mes, m.anio);
    if (d.dias <= 0)
        return;
    LineaDelPeriodo l = lineaDelPeriodo(QString("Diferencia por ajuste de precios (%1) días.").arg(d.dias), d.Monto());
    ponerTipo(l, genericos, genericos.Id("H"));
    l.trasladaMontoAFactura = true;
    l.incluirEnComision = true;
    r.lineas.append(l);
    if (esRango)
        r.lineasPorMes.append({m.nroPago, l});
    const QString nota = QString("Se cobran %1 días a %2. Se cobran %3 días a %4")
                             .arg(d.dias)
                             .arg(FormatearImporte(d.parteAnterior, 2))
                             .arg(DiasDelMes(m.mes, m.anio) - d.dias)
                             .arg(FormatearImporte(d.nuevo - d.parteNueva, 2));
    r.obs = r.obs.isEmpty() ? nota : r.obs + ". " + nota;
}

} // namespace

QString ObservacionesConNota(const QString &observaciones, const QString &notaAnterior, const QString &notaNueva)
{
    if (notaAnterior == notaNueva)
        return observaciones;
    QString resto = observaciones;
    const qsizetype donde = notaAnterior.isEmpty() ? -1 : resto.indexOf(notaAnterior);
    if (donde >= 0) {
        resto.remove(donde, notaAnterior.size());
        // The line break that kept the rest apart from the note goes with it.
        if (donde < resto.size() && resto.at(donde) == QLatin1Char('\n'))
            resto.remove(donde, 1);
        else if (donde > 0 && resto.at(donde - 1) == QLatin1Char('\n'))
            resto.remove(donde - 1, 1);
    }
    if (notaNueva.isEmpty())
        return resto;
    return resto.isEmpty() ? notaNueva : notaNueva + QLatin1Char('\n') + resto;
}

ComposicionDelPeriodo ComponerPeriodo(const TAlquiler &alquiler, const ValoresDelPeriodo &v, const PeriodoDeCobro &p)
{
    TAlquiler a = alquiler;
    a.Inmueble.GastosFijos = v.gastosFijos;
    const ReglasDeCobro reglas(a, v.datos);
    ComposicionDelPeriodo r;
    r.ultimoMes = reglas.EsUltimoMesDelContrato(p.mes, p.anio);
    const QList<MesDeUnPago> meses = MesesDeUnPago(reglas, p.nroPago, p.EsRango() ? p.nroPagoHasta : 0, p.mes, p.anio);
    const int nroActual = meses.constFirst().nroMes;
    r.nroPagoActual = nroActual;
    r.nroPagoAGrabar = NroPagoAGrabar(a, p.nroPago, r.ultimoMes);
    r.fechaVto = reglas.VencimientoDelMes(p.mes, p.anio);
    const AlquilerDelPago alquilerDelPago =
        CalcularAlquilerDelPago(a, p.nroPago, p.EsRango() ? p.nroPagoHasta : 0, p.mes, p.anio);
    r.fechaProxVto = alquilerDelPago.fechaProxVto;

    r.lineas = p.EsRango() ? lineasDeGastosFijosDelRango(reglas, v.genericos, p, r.lineasPorMes)
                           : LineasDeGastosFijos(reglas, v.genericos, nroActual, p.mes);
    for (const GastoDeContratoPendiente &g : v.gastosDeContrato) {
        LineaDelPeriodo l = lineaDelPeriodo(g.descripcion, g.monto);
        l.idGastoContrato = g.idGasto;
        r.lineas.append(l);
    }
    if (p.conConceptos) {
        r.lineas += LineasDeConceptos(v.conceptos, v.genericos);
        if (p.conAdelantos)
            r.lineas += LineasDeAdelantos(v.adelantos);
    }

    // Proportional discounts and the adjustment difference, in the order the
    // receipt lists them: first month, adjustment, end of contract,
    // rescission. Every month of a range carries the discounts and the
    // adjustment difference a payment of that month alone carries (the month
    // the contract ends or its rescission takes effect in may be its last
    // one, a rent step may start in any of its months), each kept with its
    // month; the header keeps the first month's rent after its discounts
    // (RentasDelPago reads the later months' from the rules) and the step
    // the first month starts, if any.
    r.montoAlquilerConDescuentos = a.MontoAlquilerDelMes(nroActual);
    const int idF = v.genericos.Id("F");
    for (qsizetype k = 0; k < meses.size(); ++k) {
        const MesDeUnPago &m = meses.at(k);
        bool ajusteHecho = false;
        auto ajuste = [&]() {
            if (ajusteHecho)
                return;
            ajusteHecho = true;
            if (!a.AjusteComienzaEnMes(m.nroMes))
                return;
            if (k == 0) {
                r.ajusteEnMes = true;
                r.alquilerAnterior = a.MontoAlquilerDelMes(m.nroMes - 1);
                r.alquilerNuevo = a.MontoAlquilerDelMes(m.nroMes);
            }
            if (v.datos.activarCalculosAjusteDePrecios)
                agregarDiferenciaPorAjuste(r, reglas, v.genericos, m, p.EsRango());
        };
        for (const ReglasDeCobro::Prorrateo &pr : reglas.ProrrateosDelMes(m.nroMes, m.mes, m.anio)) {
            if (pr.tipo != ReglasDeCobro::TipoProrrateo::PrimerMes)
                ajuste();
            if (pr.tipo == ReglasDeCobro::TipoProrrateo::Rescision)
                r.rescisionEfectivizada = true;
            LineaDelPeriodo l = lineaDelPeriodo(pr.descripcion, -pr.monto);
            ponerTipo(l, v.genericos, idF);
            r.lineas.append(l);
            if (p.EsRango())
                r.lineasPorMes.append({m.nroPago, l});
            if (k == 0)
                r.montoAlquilerConDescuentos = reglas.MontoAlquilerConDescuentos(m.nroMes, m.mes, pr.fechaFin, m.anio);
        }
        ajuste();
        // The rescission takes effect in its month even when it falls on the
        // month's last day and leaves nothing to discount.
        if (v.datos.TieneRescision() && m.nroMes == v.datos.nroPagoRescision)
            r.rescisionEfectivizada = true;
    }

    // Each month of a range is charged its own rent (a rent step may start
    // inside the range).
    r.montoAlquiler = alquilerDelPago.alquiler;
    for (const LineaDelPeriodo &l : r.lineas)
        r.totalLineas += l.monto;
    r.total = TotalDelPago(r.montoAlquiler, Importe(), r.totalLineas, Importe());
    if (!p.EsRango())
        r.lineasPorMes = lineasDelMesProrrateado(r.lineas, r.nroPagoAGrabar);
    return r;
}

QStringList MotivosContraMesGarantizado(const TAlquiler &a, int nroPago, int nroPagoHasta, bool ultimoMes,
                                        bool yaPagado)
{
    QStringList r;
    if (PagoMasAllaDelContrato(a, nroPago, nroPagoHasta, ultimoMes))
        r << MotivoPagoMasAllaDelContrato();
    if (yaPagado)
        r << QStringLiteral("- Está intentando asentar un mes que ya fue previamente generado, por favor verifique "
                            "el historial de pagos del contrato.");
    return r;
}

namespace {

// A line as the comparison of a stored range with a composition sees it:
// its kind, its flags and its amount (the text does not count).
using FirmaDeLinea = std::tuple<int, bool, bool, bool, qint64>;
FirmaDeLinea firmaDeLinea(const LineaDelPeriodo &l)
{
    return {l.idGastoFijoGenerico > 0 ? l.idGastoFijoGenerico : -1, l.entregaPagoAlProp, l.trasladaMontoAFactura,
            l.incluirEnComision, l.monto.Crudo()};
}

// A line a composition of fixed expenses and proportional discounts gives:
// none of contract expenses, concepts or advances, and not the adjustment
// difference (of kind "H").
bool deGastosFijosODescuentos(const LineaDelPeriodo &l)
{
    return l.idGastoContrato <= 0 && l.idConceptoProgramado <= 0 && l.idAdelanto <= 0 &&
           l.codigo.trimmed().toUpper() != QLatin1String("H");
}

bool esDescuento(const LineaDelPeriodo &l)
{
    return l.codigo.trimmed().toUpper() == QLatin1String("F");
}

// The sorted signatures of the lines that count.
QList<FirmaDeLinea> firmas(const QList<LineaDelPeriodo> &lineas)
{
    QList<FirmaDeLinea> r;
    for (const LineaDelPeriodo &l : lineas)
        if (deGastosFijosODescuentos(l))
            r.append(firmaDeLinea(l));
    std::sort(r.begin(), r.end());
    return r;
}

// The range's lines of fixed expenses, each group of alike lines (a kind
// with its flags, or a text with its flags for those without kind) as one
// expense charged every month at an equal share of the group; nullopt when
// a group does not share equally to the last decimal.
std::optional<TGastosFijos> gastosEnPartesIguales(const QList<LineaDelPeriodo> &lineas, int meses)
{
    using Clave = std::tuple<int, QString, bool, bool, bool>;
    QList<std::pair<Clave, TGastoFijo>> grupos;
    for (const LineaDelPeriodo &l : lineas) {
        if (!deGastosFijosODescuentos(l) || esDescuento(l))
            continue;
        const int tipo = l.idGastoFijoGenerico > 0 ? l.idGastoFijoGenerico : -1;
        const Clave clave{tipo, tipo > 0 ? QString() : l.descripcion, l.entregaPagoAlProp, l.trasladaMontoAFactura,
                          l.incluirEnComision};
        auto it = std::find_if(grupos.begin(), grupos.end(), [&](const auto &g) { return g.first == clave; });
        if (it == grupos.end()) {
            TGastoFijo g;
            g.descripcion = l.descripcion;
            g.idGastoFijoGenerico = tipo;
            g.entregaPagoAlProp = l.entregaPagoAlProp;
            g.trasladaMontoAFactura = l.trasladaMontoAFactura;
            g.incluirEnComision = l.incluirEnComision;
            for (int mes = 1; mes <= 12; ++mes)
                *g.AplicaEnMes(mes) = true;
            grupos.append({clave, g});
            it = grupos.end() - 1;
        }
        it->second.monto += l.monto;
    }
    TGastosFijos r;
    for (auto &g : grupos) {
        if (g.second.monto.Crudo() % meses != 0)
            return std::nullopt;
        g.second.monto = Importe::DesdeCrudo(g.second.monto.Crudo() / meses);
        r.append(g.second);
    }
    return r;
}

} // namespace

std::optional<QList<LineaDeUnMes>> LineasPorMesDeUnRango(const TAlquiler &alquiler, const DatosDeCobro &datos,
                                                          const TGastosFijos &gastosFijos,
                                                          const GastosGenericos &genericos,
                                                          const RangoSinLineasPorMes &rango)
{
    if (rango.nroPagoHasta <= rango.nroPago)
        return std::nullopt;
    PeriodoDeCobro periodo;
    periodo.nroPago = rango.nroPago;
    periodo.mes = rango.mes;
    periodo.anio = rango.anio;
    periodo.nroPagoHasta = rango.nroPagoHasta;
    periodo.conConceptos = false;
    periodo.conAdelantos = false;
    const QList<FirmaDeLinea> guardadas = firmas(rango.lineas);
    // The composition of the range's months with those fixed expenses, when
    // it gives back the stored lines.
    auto componer = [&](const TGastosFijos &gastos) -> std::optional<QList<LineaDeUnMes>> {
        ValoresDelPeriodo v;
        v.datos = datos;
        v.gastosFijos = gastos;
        v.genericos = genericos;
        const ComposicionDelPeriodo c = ComponerPeriodo(alquiler, v, periodo);
        if (firmas(c.lineas) != guardadas)
            return std::nullopt;
        QList<LineaDeUnMes> r;
        for (const LineaDeUnMes &m : c.lineasPorMes)
            if (deGastosFijosODescuentos(m.linea))
                r.append(m);
        return r;
    };
    if (auto r = componer(gastosFijos))
        return r;
    if (std::none_of(rango.lineas.cbegin(), rango.lineas.cend(), esDescuento))
        return std::nullopt;
    const int meses = int(MesesDeUnPago(ReglasDeCobro(alquiler, datos), rango.nroPago, rango.nroPagoHasta, rango.mes,
                                        rango.anio)
                              .size());
    const std::optional<TGastosFijos> partes = gastosEnPartesIguales(rango.lineas, meses);
    if (!partes)
        return std::nullopt;
    return componer(*partes);
}
