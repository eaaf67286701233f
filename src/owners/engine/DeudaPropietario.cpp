/*
 * Values the rent months still owed to property owners in two stages: contracts, tenant payments
 * and pending concepts are read first, then CalcularLeido works on them in memory. Calcular feeds
 * it one contract and CalcularDeudasAPropietarios loops over the contracts read, each passing a
 * callback that is called only for a guaranteed month without a tenant payment. Inside
 * CalcularLeido the order matters: the month rows are built, payments are mapped onto them, and
 * only then are the remaining months valued. Both routes price a month through
 * MontoLiquidacionDeUnaRenta, so their figures follow one rule.
 */
#include "owners/engine/DeudaPropietario.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "collections/rules/LecturaDelPeriodo.h"
#include "collections/rules/TextosDelPeriodo.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/MesesCubiertos.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <memory>
#include <vector>

Importe MontoLiquidacionDeUnaRenta(const RentaPropietario &r, const Importe &conceptos, const Importe &porcIva)
{
    // The whole commission is subtracted here, while the VAT below is taken on its billable part
    // alone. With facturado 800, complemento 200, comision 100, comisionFacturable 80, 21% VAT and
    // nothing else, the owner gets 800 - 100 + 200 - 16.80 = 883.20.
    Importe total = r.facturado + conceptos + r.gastosTrasladados - r.comision;
    if (r.complemento > Importe())
        total += r.complemento;
    return total - IvaSobre(r.comisionFacturable, porcIva);
}

TDeudaPropietario::TDeudaPropietario(const ContextoDeTrabajo &ctx, Conexion *conexion)
    : m_ctx(ctx), m_conexion(conexion)
{
}

bool TDeudaPropietario::VencioMesPropietario(const TAlquiler &alquiler, int mes, int anio, const QDate &hoy)
{
    const int dia = alquiler.diaVtoPropietario > 0 ? alquiler.diaVtoPropietario : alquiler.diaVto;
    const QDate primero(anio, mes, 1);
    // The clamp keeps the date valid: day 31 in February 2026 becomes the 28th, and a day of zero
    // or less becomes the 1st. The comparison is strict, so that month counts as overdue from 1
    // March, not on the 28th itself.
    const QDate vto(anio, mes, std::clamp(dia, 1, primero.daysInMonth()));
    return hoy > vto;
}

namespace {

// The owner's programmed concepts not applied yet of the agency's contracts
// (idAlquiler 0) or of one: by contract, then by year * 12 + month.
QHash<int, QHash<int, Importe>> leerConceptosPendientes(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    QHash<int, QHash<int, Importe>> conceptos;
    Parametros p = ctx.ConEmpresa({});
    // Bound only when the query text below also gains its :idAlquiler condition; the two tests
    // must stay the same.
    if (idAlquiler > 0)
        p.Set("idAlquiler", idAlquiler);
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT CP.idAlquiler, CP.mes, CP.anio, CP.monto "
                                            "FROM ConceptosProgramadosPropietarios CP "
                                            "INNER JOIN Alquileres A ON (A.idAlquiler = CP.idAlquiler) "
                                            "WHERE A.idEmpresa = :idEmpresa AND CP.idPagoAplicado IS NULL")
                                 + (idAlquiler > 0 ? QStringLiteral(" AND CP.idAlquiler = :idAlquiler") : QString()),
                             p);
    // Concepts of the same contract and month add up under one key. March 2026 is 2026 * 12 + 3 =
    // 24315, and CalcularLeido must build its lookup key with the same formula.
    while (q.next())
        conceptos[LeerEntero(q.value(0), 0)][LeerEntero(q.value(2), 0) * 12 + LeerEntero(q.value(1), 0)] +=
            LeerImporte(q.value(3));
    return conceptos;
}

// A contract as the debt to its owner reads it.
struct ContratoDeDeudaPropietario {
    ContratoDeRenta contrato;
    QList<PagoInquilinoLeido> pagos;
};

// The agency's contracts (idAlquiler 0) or one, with what the owner's
// figures need of each and their payments, in contract order.
QList<ContratoDeDeudaPropietario> leerContratos(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    QList<ContratoDeDeudaPropietario> contratos;
    QHash<int, int> posicion;
    for (ContratoDeRenta &cr : LeerContratosDeRentas(c, ctx, idAlquiler > 0 ? QList<int>{idAlquiler} : QList<int>())) {
        // The position is noted before the append, when the list's size is still the index the
        // contract will get, and before the move empties `cr`. An index also stays good when the
        // list reallocates, which a pointer would not.
        posicion.insert(cr.alquiler.idAlquiler, int(contratos.size()));
        contratos.append({std::move(cr), {}});
    }
    if (contratos.isEmpty())
        return contratos;
    for (PagoInquilinoLeido &l : LeerPagosParaDeuda(c, ctx, idAlquiler)) {
        const auto it = posicion.constFind(l.pago.idAlquiler);
        // A payment whose contract is not in the list is dropped.
        if (it != posicion.constEnd())
            contratos[*it].pagos.append(std::move(l));
    }
    return contratos;
}

} // namespace

void TDeudaPropietario::Calcular(TAlquiler &alquiler)
{
    Conexion &c = ConexionDeTrabajo(m_conexion);
    m_meses.clear();
    m_total = Importe();
    // A contract without a key or a start date leaves an empty list and a zero total, and nothing
    // is queried for it.
    if (alquiler.idAlquiler <= 0 || !alquiler.fecha.isValid())
        return;
    const QList<PagoInquilinoLeido> pagos = LeerPagosParaDeuda(c, m_ctx, alquiler.idAlquiler);
    const QHash<int, Importe> conceptos = leerConceptosPendientes(c, m_ctx, alquiler.idAlquiler).value(alquiler.idAlquiler);
    const DatosDeCobro datos = CargarDatosDeCobro(c, m_ctx, alquiler);
    CalcularLeido(alquiler, datos, pagos, conceptos, Reloj::Hoy(), [&](int nroPago, int mes, int anio) {
        return ComponerMesGarantizado(c, m_ctx, alquiler, nroPago, mes, anio);
    });
}

void TDeudaPropietario::CalcularLeido(const TAlquiler &alquiler, const DatosDeCobro &datos,
                                      const QList<PagoInquilinoLeido> &pagos, const QHash<int, Importe> &conceptos,
                                      const QDate &hoy, const ComponerGarantizado &componer)
{
    m_meses.clear();
    m_total = Importe();
    if (alquiler.idAlquiler <= 0 || !alquiler.fecha.isValid())
        return;

    // A contract without a fixed duration has no last month of its own, so its rows run as far as
    // its paid payments reach.
    int n = alquiler.duracionContrato;
    if (n <= 0) {
        // The last month the paid payments cover.
        CoberturaDePagos pagados;
        for (const PagoInquilinoLeido &p : pagos)
            if (p.pago.pagado)
                pagados.Agregar(p.pago.nroPago, p.pago.nroPagoHasta);
        n = pagados.UltimoNroCubierto();
    }
    // A fixed term that starts after the 1st touches one more calendar month: 12 months from 15
    // March 2026 give 13 rows, the last one March 2027.
    if (alquiler.duracionContrato > 0 && alquiler.fecha.day() > 1)
        ++n;
    m_meses.reserve(n);
    for (int k = 1; k <= n; ++k) {
        // Counted from the start date each time, not from the previous row, because addMonths
        // shortens to the month's end: from 31 January, stepping row by row would turn 31 March
        // into 28 March.
        const QDate d = alquiler.fecha.addMonths(k - 1);
        MesDeudaPropietario m;
        m.nroPago = k;
        m.nroMes = d.month();
        m.anio = d.year();
        m.mes = NombreMes(d.month());
        m.numeros = QString::number(k);
        m.anios = QString::number(d.year());
        m_meses.append(m);
    }

    // Which payment covers each contract month: a range counts in its first
    // month and covers the rest; handed-over months are paid. Contract
    // month k is m_meses[k - 1].
    std::vector<const PagoInquilinoLeido *> pagoDelMes(size_t(n) + 1, nullptr);
    std::vector<bool> cubierto(size_t(n) + 1, false);
    for (const PagoInquilinoLeido &p : pagos) {
        const MesesCubiertos meses = MesesCubiertos::DelPago(p.pago.nroPago, p.pago.nroPagoHasta);
        // Trimmed to 1..n because `k` indexes the rows and both vectors; months of a payment
        // outside the contract's rows are ignored.
        const int desde = std::max(1, meses.primero);
        const int hasta = std::min(n, meses.ultimo);
        for (int k = desde; k <= hasta; ++k) {
            MesDeudaPropietario &m = m_meses[k - 1];
            // For a payment of months 3 to 5 not handed over, month 3 keeps the pointer and will
            // carry the whole amount, while 4 and 5 are only marked covered so they are not owed
            // again. The pointers refer to elements of `pagos`, which must not change until the
            // valuation ends.
            if (p.datos.idPagoApropietario > 0)
                m.pagado = true;
            else if (k == p.pago.nroPago && !pagoDelMes[size_t(k)])
                pagoDelMes[size_t(k)] = &p;
            else
                cubierto[size_t(k)] = true;
        }
    }

    const Importe porcIva = m_ctx.empresa.facturaIva ? m_ctx.empresa.porcIva : Importe();
    // Guaranteed months are owed only while the contract ran.
    auto garantizadoVigente = [&](const MesDeudaPropietario &m) {
        if (!alquiler.AlquilerGarantizado)
            return false;
        // Both limits include the month in which the contract ended: a rescission at payment 8
        // still leaves month 8 owed, and a cancellation on 10 June leaves June owed but not July,
        // since the 1st of the month is compared.
        if (datos.nroPagoRescision > 0 && m.nroPago > datos.nroPagoRescision)
            return false;
        if (alquiler.fechaCancelacion.isValid() && QDate(m.anio, m.nroMes, 1) > alquiler.fechaCancelacion)
            return false;
        return VencioMesPropietario(alquiler, m.nroMes, m.anio, hoy);
    };

    for (MesDeudaPropietario &m : m_meses) {
        if (m.pagado || cubierto[size_t(m.nroPago)])
            continue;
        const PagoInquilinoLeido *leido = pagoDelMes[size_t(m.nroPago)];
        // A tenant payment makes the month owed whatever its due date; without one, only a
        // guaranteed month already overdue goes on.
        if (!leido && !garantizadoVigente(m))
            continue;
        // Set before the valuation, so a month that fails to compute still appears as owed, with
        // its reason.
        m.mostrar = true;
        try {
            PagoInquilino pago;
            if (leido) {
                pago = leido->pago;
                if (pago.nroPagoHasta > pago.nroPago) {
                    // A range owed in its first month, named by all of them.
                    const TextosDelPeriodoPago t =
                        TextosDelPeriodoDelPago(pago.nroPago, pago.nroPagoHasta, pago.nroMesPagado,
                                                pago.anioPagado, pago.nroMesPagadoHasta, pago.anioPagadoHasta);
                    m.numeros = t.numeros;
                    m.mes = t.nombresMeses;
                    m.anios = t.anios;
                }
            } else {
                pago = componer(m.nroPago, m.nroMes, m.anio);
                pago.pagado = false;
                // Late fees are cleared before the owner's share is worked out, so none composed
                // for the tenant enters the figure.
                pago.montoMora = Importe();
            }
            const RentaPropietario renta = CalcularRentaPropietario(pago, alquiler, datos);
            m.total = MontoLiquidacionDeUnaRenta(renta, conceptos.value(m.anio * 12 + m.nroMes), porcIva);
            // Reached only when nothing above threw, so a month that could not be valued adds
            // nothing to the total and the loop goes on with the next one.
            m_total += m.total;
        } catch (const std::exception &e) {
            m.calculable = false;
            m.motivo = TextoDeError(e);
        }
    }
}

QHash<int, DeudaPropietarioDeContrato> CalcularDeudasAPropietarios(Conexion &c, const ContextoDeTrabajo &ctx,
                                                                   int idAlquiler)
{
    QHash<int, DeudaPropietarioDeContrato> deudas;
    const QList<ContratoDeDeudaPropietario> contratos = leerContratos(c, ctx, idAlquiler);
    const QHash<int, QHash<int, Importe>> conceptos = leerConceptosPendientes(c, ctx, idAlquiler);
    // Read once, so that every contract is judged against the same day even if the run crosses
    // midnight.
    const QDate hoy = Reloj::Hoy();
    deudas.reserve(contratos.size());
    for (const ContratoDeDeudaPropietario &cp : contratos) {
        const ContratoDeRenta &cd = cp.contrato;
        // An unpaid guaranteed month is composed on the whole contract,
        // loaded the first time one is owed.
        std::unique_ptr<TAlquiler> completo;
        auto componer = [&](int nroPago, int mes, int anio) {
            // The pointer belongs to this contract's turn of the loop, so several guaranteed
            // months share one load and the next contract starts without one.
            if (!completo) {
                completo = std::make_unique<TAlquiler>(&c, ctx.idEmpresa);
                completo->Cargar(cd.alquiler.idAlquiler);
            }
            return ComponerMesGarantizado(c, ctx, *completo, nroPago, mes, anio);
        };
        TDeudaPropietario d(ctx, &c);
        d.CalcularLeido(cd.alquiler, cd.datos, cp.pagos, conceptos.value(cd.alquiler.idAlquiler), hoy, componer);
        CoberturaDePagos cobertura;
        // Unpaid payments count here too, unlike the coverage that sets the length of an
        // open-ended contract. With payments for months 1, 2 and 3 to 5, the next number is 6, and
        // the cap is asked for that month.
        for (const PagoInquilinoLeido &p : cp.pagos)
            cobertura.Agregar(p.pago.nroPago, p.pago.nroPagoHasta);
        const int sig = cobertura.ProximoNroPago();
        deudas.insert(cd.alquiler.idAlquiler, {d.Meses(), d.Total(), sig, cd.alquiler.TopeFacturableDelMes(sig)});
    }
    return deudas;
}
