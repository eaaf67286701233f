/*
 * Computes the balance of one settlement from the database each time it is asked for, starting
 * from the previous balance stored in the settlement's own row. CalcularSaldoLiquidacion reads
 * that row first, because its consortium and expense period drive the sums that follow.
 * SaldoMesAnterior only finds the settlement of the calendar month before and hands its id over.
 */
#include "consortia/engine/SaldoLiquidacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

SaldoDeLiquidacion CalcularSaldoLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion)
{
    SaldoDeLiquidacion r;
    const int empresa = ctx.idEmpresa;
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idConsorcio, fecInicioGastos, fecFinGastos, saldoAnterior"
                                            " FROM CO_Liquidaciones"
                                            " WHERE idLiquidacion = :id AND idEmpresa = :idEmpresa"),
                             {{QStringLiteral("id"), idLiquidacion}, {QStringLiteral("idEmpresa"), empresa}});
    // The agency is part of the filter, so another agency's settlement also ends here, with
    // encontrada not set. Callers have to look at that flag to tell this from a real balance of 0.
    if (!q.next())
        return r;
    r.encontrada = true;
    r.idLiquidacion = idLiquidacion;
    const int idConsorcio = q.value(0).toInt();
    r.desde = LeerFecha(q.value(1));
    r.hasta = LeerFecha(q.value(2));
    r.saldoAnterior = LeerImporte(q.value(3));
    const Parametros p{{QStringLiteral("idLiquidacion"), idLiquidacion},
                       {QStringLiteral("idConsorcio"), idConsorcio},
                       {QStringLiteral("idEmpresa"), empresa},
                       {QStringLiteral("desde"), r.desde},
                       {QStringLiteral("hasta"), r.hasta}};
    // Expenses are those linked to the settlement in CO_EgresosLiquidacion, whatever their date,
    // while the sums below go by the dates of the period. montoFondo is not added.
    r.egresos = ImporteEscalar(
        c,
        QStringLiteral("SELECT SUM(COALESCE(E.montoComunes, 0) + COALESCE(E.montoExtra, 0) + COALESCE(E.montoOtros, 0))"
                       " FROM CO_EgresosLiquidacion EL INNER JOIN CO_Egresos E ON (E.idEgreso = EL.idEgreso)"
                       " WHERE EL.idLiquidacion = :idLiquidacion AND EL.idEmpresa = :idEmpresa"),
        p);
    r.extras = ImporteEscalar(c,
                              QStringLiteral("SELECT SUM(COALESCE(monto, 0)) FROM CO_GastosExtrasConsorcio"
                                             " WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa"
                                             " AND fecha BETWEEN :desde AND :hasta"),
                              p);
    // Payments count by their own date and the unit's consortium, not by the settlement their
    // debit belongs to: an old debit paid within the period is income of this one. BETWEEN
    // includes both end days.
    const Importe pagos = ImporteEscalar(
        c,
        QStringLiteral("SELECT SUM(P.total) FROM CO_PagosMovimiento P"
                       " INNER JOIN CO_Movimientos M ON (M.idMovimiento = P.idMovimiento)"
                       " INNER JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = M.idUnidadFuncional)"
                       " WHERE U.idConsorcio = :idConsorcio AND P.idEmpresa = :idEmpresa"
                       " AND P.fecha BETWEEN :desde AND :hasta"),
        p);
    const Importe entradas = ImporteEscalar(c,
                                            QStringLiteral("SELECT SUM(monto) FROM MovimientosCtaCte"
                                                           " WHERE idConsorcio = :idConsorcio AND tipo = 'E'"
                                                           " AND idEmpresa = :idEmpresa"
                                                           " AND fecha BETWEEN :desde AND :hasta"),
                                            p);
    r.ingresos = pagos + entradas;
    // With ingresos 1000, egresos 700, extras 50 and saldoAnterior 200 the balance is 550. Extras
    // are added with their sign, so a negative one lowers it.
    r.saldo = r.ingresos - r.egresos + r.extras + r.saldoAnterior;
    return r;
}

SaldoDeLiquidacion SaldoMesAnterior(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, int mes, int anio)
{
    // January goes back to December of the year before: mes 1, anio 2024 looks for 12 and 2023.
    // mes is expected within 1 to 12.
    const int mesAnterior = mes == 1 ? 12 : mes - 1;
    const int anioAnterior = mes == 1 ? anio - 1 : anio;
    const QVariant id = c.Escalar(QStringLiteral("SELECT idLiquidacion FROM CO_Liquidaciones"
                                                 " WHERE idConsorcio = :idConsorcio AND mes = :mes AND anio = :anio"
                                                 " AND idEmpresa = :idEmpresa"),
                                  {{QStringLiteral("idConsorcio"), idConsorcio},
                                   {QStringLiteral("mes"), mesAnterior},
                                   {QStringLiteral("anio"), anioAnterior},
                                   {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    // Only the month just before is tried. If it has no settlement the result is empty, even when
    // an older month has one.
    if (id.isNull())
        return {};
    return CalcularSaldoLiquidacion(c, ctx, id.toInt());
}
