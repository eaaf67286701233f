/*
 * Gathers from the database the figures that the charging rules need for one contract and one
 * period. LeerValoresDelPeriodo is the widest read: it calls the narrower readers in turn and
 * fills one value object, which the rules then work on without further queries from here. Periods
 * of months are compared as one running month number, so a range that crosses a year end needs no
 * special case. The readers share no state beyond the connection and the work context passed to
 * them.
 */
#include "collections/rules/LecturaDelPeriodo.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "plataforma/Conexion.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ClassInmueble.h"

#include <QSqlQuery>
#include <algorithm>

// The inner join requires the property to exist, while the two left joins keep the row when the
// property has no type or the contract no rescission. Those columns then come as NULL and fall to
// the defaults given to the Leer functions: no cap and payment number 0.
DatosDeCobro CargarDatosDeCobro(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler)
{
    DatosDeCobro d;
    // Set before the early return, so a contract not stored yet still carries the agency's
    // setting.
    d.activarCalculosAjusteDePrecios = ctx.parametros.activarCalculosAjusteDePrecios;
    if (alquiler.idAlquiler <= 0)
        return d;
    QSqlQuery q = c.Ejecutar("SELECT T.aplicaTopeFacturableAlq, R.nroPago, R.fecha FROM Alquileres A "
                             "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
                             "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                             "LEFT JOIN RescisionesAlquilerEnc R ON (R.idAlquiler = A.idAlquiler) "
                             "WHERE A.idAlquiler = :idAlquiler AND A.idEmpresa = :idEmpresa",
                             ctx.ConEmpresa({{"idAlquiler", alquiler.idAlquiler}}));
    if (q.next()) {
        d.aplicaTope = LeerBooleano(q.value(0), false);
        d.nroPagoRescision = LeerEntero(q.value(1), 0);
        d.fechaRescision = LeerFecha(q.value(2));
    }
    return d;
}

namespace {
// The condition on (anio, mes) of a period of months, with its parameters.
QString condicionDeMeses(Parametros &p, int mes, int anio, int mesHasta, int anioHasta)
{
    // Both bounds must be built with the same formula as the SQL text below. March 2024 gives 2024
    // * 12 + 3 - 1 = 24290; December 2023 gives 24287 and January 2024 gives 24288, so consecutive
    // months stay consecutive across years.
    p.Set("desde", IndiceMes(anio, mes));
    // With mesHasta 0 the period closes on its first month and anioHasta is ignored.
    p.Set("hasta", mesHasta > 0 ? IndiceMes(anioHasta, mesHasta) : IndiceMes(anio, mes));
    return QStringLiteral("anio * 12 + mes - 1 BETWEEN :desde AND :hasta");
}
}

QList<ConceptoProgramadoPendiente> LeerConceptosPendientes(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler,
                                                           int mes, int anio, int mesHasta, int anioHasta)
{
    Parametros p = ctx.ConEmpresa({{"idAlquiler", idAlquiler}});
    // Has to run before the query: besides returning the condition it adds :desde and :hasta to p.
    const QString periodo = condicionDeMeses(p, mes, anio, mesHasta, anioHasta);
    // Rows with idPagoAplicado set already belong to a payment, so the NULL test keeps them from
    // being charged twice. The id breaks ties within a month and makes the order stable.
    QSqlQuery q = c.Ejecutar(
        "SELECT idConcepto, descripcion, monto, entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision "
        "FROM ConceptosProgramadosInquilinos WHERE idAlquiler = :idAlquiler AND idPagoAplicado IS NULL AND " +
            periodo + QLatin1String(kAlquilerDeLaEmpresa) + " ORDER BY anio, mes, idConcepto",
        p);
    QList<ConceptoProgramadoPendiente> r;
    while (q.next()) {
        ConceptoProgramadoPendiente cp;
        cp.idConcepto = LeerEntero(q.value(0), 0);
        cp.descripcion = LeerTexto(q.value(1));
        cp.monto = LeerImporte(q.value(2));
        cp.entregaPagoAlProp = LeerBooleano(q.value(3), false);
        cp.trasladaMontoAFactura = LeerBooleano(q.value(4), false);
        cp.incluirEnComision = LeerBooleano(q.value(5), false);
        r.append(cp);
    }
    return r;
}

QList<AdelantoPendiente> LeerAdelantosPendientes(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int mes,
                                                 int anio, int mesHasta, int anioHasta)
{
    Parametros p = ctx.ConEmpresa({{"idAlquiler", idAlquiler}});
    const QString periodo = condicionDeMeses(p, mes, anio, mesHasta, anioHasta);
    // Same selection as for the concepts: unapplied rows only, oldest month first.
    QSqlQuery q = c.Ejecutar("SELECT idAdelanto, descripcion, monto FROM AdelantosAlquiler "
                             "WHERE idAlquiler = :idAlquiler AND idPagoAplicado IS NULL AND " + periodo +
                                 QLatin1String(kAlquilerDeLaEmpresa) + " ORDER BY anio, mes, idAdelanto",
                             p);
    QList<AdelantoPendiente> r;
    while (q.next())
        r.append({LeerEntero(q.value(0), 0), LeerTexto(q.value(1)), LeerImporte(q.value(2))});
    return r;
}

GastosGenericos LeerGastosGenericos(Conexion &c)
{
    GastosGenericos g;
    // Takes no work context because the table is read whole. Both directions are filled from the
    // same row, so a code can be found by id and an id by code.
    QSqlQuery q = c.Ejecutar("SELECT idGastoFijoGenerico, codigo FROM GastosFijosGenericos");
    while (q.next()) {
        const int id = LeerEntero(q.value(0), 0);
        const QString codigo = LeerTexto(q.value(1));
        g.idPorCodigo.insert(codigo, id);
        g.codigoPorId.insert(id, codigo);
    }
    return g;
}

bool ExistePagoDelPeriodo(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int mes, int anio, int mesHasta,
                          int anioHasta, int excepto)
{
    // Two ranges overlap when each starts no later than the other ends. A payment of January to
    // March 2024 (24288 to 24290) covers February (24289), since 24288 <= 24289 and 24290 >=
    // 24289.
    const int desde = IndiceMes(anio, mes);
    const int hasta = mesHasta > 0 ? IndiceMes(anioHasta, mesHasta) : desde;
    // COALESCE makes a payment without end columns finish in its own first month. A null scalar
    // means that no row matched, hence the negation.
    return !c.Escalar(QString("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :idAlquiler%1 "
                              "AND AnioPagado * 12 + nroMesPagado - 1 <= :hasta "
                              "AND COALESCE(AnioPagadoHasta, AnioPagado) * 12 "
                              "+ COALESCE(nroMesPagadoHasta, nroMesPagado) - 1 >= :desde AND idPago <> :excepto")
                          .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                      ctx.ConEmpresa({{"idAlquiler", idAlquiler}, {"desde", desde}, {"hasta", hasta},
                                      {"excepto", excepto}}))
                .isNull();
}

ValoresDelPeriodo LeerValoresDelPeriodo(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler,
                                        const PeriodoDeCobro &periodo)
{
    ValoresDelPeriodo v;
    v.datos = CargarDatosDeCobro(c, ctx, alquiler);
    // Expenses edited since the contract was loaded count.
    if (alquiler.Inmueble.idInmueble > 0) {
        // The contract is const, so the expenses are reloaded on a copy of its property and the
        // caller's object keeps the ones it had.
        TInmueble inmueble = alquiler.Inmueble;
        inmueble.CargarGastosFijos();
        v.gastosFijos = inmueble.GastosFijos;
    } else {
        v.gastosFijos = alquiler.Inmueble.GastosFijos;
    }
    // The upper bound is at least nroPago, so a period with nroPagoHasta 0 still gives a valid
    // range: payment 5 alone reads 5 to 5. Expenses with idPagoCobrado set are already charged and
    // stay out.
    QSqlQuery q = c.Ejecutar(
        "SELECT idGasto, descripcion, monto FROM GastosNuevoAlquiler WHERE idAlquiler = :idAlquiler "
        "AND idEmpresa = :idEmpresa AND cobrarEnNroPago BETWEEN :desde AND :hasta AND idPagoCobrado IS NULL "
        "ORDER BY cobrarEnNroPago, idGasto",
        ctx.ConEmpresa({{"idAlquiler", alquiler.idAlquiler},
                        {"desde", periodo.nroPago},
                        {"hasta", std::max(periodo.nroPago, periodo.nroPagoHasta)}}));
    while (q.next())
        v.gastosDeContrato.append({LeerEntero(q.value(0), 0), LeerTexto(q.value(1)), LeerImporte(q.value(2))});
    // Releases the result set before the next queries run on the connection.
    q.finish();
    if (periodo.conConceptos) {
        const auto [mesHasta, anioHasta] = periodo.MesHasta();
        // The month readers take 0 as a single month, so the end is passed on only for a real
        // range.
        const int mh = periodo.EsRango() ? mesHasta : 0;
        const int ah = periodo.EsRango() ? anioHasta : 0;
        v.conceptos = LeerConceptosPendientes(c, ctx, alquiler.idAlquiler, periodo.mes, periodo.anio, mh, ah);
        // Nested on purpose of the flags: advances are read only when the period asks for concepts
        // as well.
        if (periodo.conAdelantos)
            v.adelantos = LeerAdelantosPendientes(c, ctx, alquiler.idAlquiler, periodo.mes, periodo.anio, mh, ah);
    }
    v.genericos = LeerGastosGenericos(c);
    return v;
}
