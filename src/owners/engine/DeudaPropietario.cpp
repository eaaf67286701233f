#include "owners/engine/DeudaPropietario.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

Importe MontoLiquidacionDeUnaRenta(const RentaPropietario &r, const Importe &conceptos, const Importe &porcIva)
{
    Importe total = r.facturado + conceptos + r.gastosTrasladados - r.comision;
    if (r.complemento > Importe())
        total += r.complemento;
    if (porcIva > Importe())
        total -= r.comisionFacturable.Porcentaje(porcIva);
    return total;
}

TDeudaPropietario::TDeudaPropietario(const ContextoDeTrabajo &ctx, Conexion *conexion)
    : m_ctx(ctx), m_conexion(conexion)
{
}

bool TDeudaPropietario::VencioMesPropietario(const TAlquiler &alquiler, int mes, int anio, const QDate &hoy)
{
    const int dia = alquiler.diaVtoPropietario > 0 ? alquiler.diaVtoPropietario : alquiler.diaVto;
    const QDate primero(anio, mes, 1);
    const QDate vto(anio, mes, std::clamp(dia, 1, primero.daysInMonth()));
    return hoy > vto;
}

void TDeudaPropietario::Calcular(TAlquiler &alquiler)
{
    Conexion &c = ConexionDeTrabajo(m_conexion);
    m_meses.clear();
    m_total = Importe();
    if (alquiler.idAlquiler <= 0 || !alquiler.fecha.isValid())
        return;
    const QDate hoy = Reloj::Hoy();
    const QList<PagoInquilinoLeido> pagos = LeerPagosDeContrato(c, m_ctx, alquiler.idAlquiler);

    int n = alquiler.duracionContrato;
    if (n <= 0)
        for (const PagoInquilinoLeido &p : pagos)
            if (p.pago.pagado)
                n = std::max(n, p.pago.nroPago);
    if (alquiler.duracionContrato > 0 && alquiler.fecha.day() > 1)
        ++n;
    for (int k = 1; k <= n; ++k) {
        const QDate d = alquiler.fecha.addMonths(k - 1);
        MesDeudaPropietario m;
        m.nroPago = k;
        m.nroMes = d.month();
        m.anio = d.year();
        m.mes = NombreMes(d.month());
        m_meses.append(m);
    }

    // Which payment covers each contract month: a range counts in its first
    // month and covers the rest; handed-over months are paid.
    QHash<int, const PagoInquilinoLeido *> pagoDelMes;
    QList<int> cubiertos;
    for (const PagoInquilinoLeido &p : pagos) {
        const int hasta = p.pago.EsRango() ? p.pago.nroPagoHasta : p.pago.nroPago;
        for (MesDeudaPropietario &m : m_meses) {
            if (m.nroPago < p.pago.nroPago || m.nroPago > hasta)
                continue;
            if (p.datos.idPagoApropietario > 0)
                m.pagado = true;
            else if (m.nroPago == p.pago.nroPago && !pagoDelMes.contains(m.nroPago))
                pagoDelMes.insert(m.nroPago, &p);
            else
                cubiertos << m.nroPago;
        }
    }

    // The owner's programmed concepts not applied yet, by (year, month).
    QHash<int, Importe> conceptos;
    QSqlQuery q = c.Ejecutar("SELECT CP.mes, CP.anio, CP.monto FROM ConceptosProgramadosPropietarios CP "
                             "INNER JOIN Alquileres A ON (A.idAlquiler = CP.idAlquiler) "
                             "WHERE CP.idAlquiler = :idAlquiler AND A.idEmpresa = :idEmpresa "
                             "AND CP.idPagoAplicado IS NULL",
                             {{"idAlquiler", alquiler.idAlquiler}, {"idEmpresa", m_ctx.idEmpresa}});
    while (q.next())
        conceptos[LeerEntero(q.value(1), 0) * 12 + LeerEntero(q.value(0), 0)] += LeerImporte(q.value(2));
    q.finish();

    const DatosDeCobro datos = CargarDatosDeCobro(c, m_ctx, alquiler);
    const Importe porcIva = m_ctx.empresa.facturaIva ? m_ctx.empresa.porcIva : Importe();
    // Guaranteed months are owed only while the contract ran.
    auto garantizadoVigente = [&](const MesDeudaPropietario &m) {
        if (!alquiler.AlquilerGarantizado)
            return false;
        if (datos.nroPagoRescision > 0 && m.nroPago > datos.nroPagoRescision)
            return false;
        if (alquiler.fechaCancelacion.isValid() && QDate(m.anio, m.nroMes, 1) > alquiler.fechaCancelacion)
            return false;
        return VencioMesPropietario(alquiler, m.nroMes, m.anio, hoy);
    };

    for (MesDeudaPropietario &m : m_meses) {
        if (m.pagado || cubiertos.contains(m.nroPago))
            continue;
        const PagoInquilinoLeido *leido = pagoDelMes.value(m.nroPago, nullptr);
        if (!leido && !garantizadoVigente(m))
            continue;
        m.mostrar = true;
        try {
            PagoInquilino pago;
            if (leido) {
                pago = leido->pago;
            } else {
                pago = ComponerMesGarantizado(c, m_ctx, alquiler, m.nroPago, m.nroMes, m.anio);
                pago.pagado = false;
                pago.montoMora = Importe();
            }
            const RentaPropietario renta = CalcularRentaPropietario(pago, alquiler, datos);
            m.total = MontoLiquidacionDeUnaRenta(renta, conceptos.value(m.anio * 12 + m.nroMes), porcIva);
            m_total += m.total;
        } catch (const std::exception &e) {
            m.calculable = false;
            m.motivo = TextoDeError(e);
        }
    }
}
