/*
 * Puts together a consortium's balance at a given day and the statements that list what it is made
 * of. Calcular fixes the date ranges, takes the last settlement's balance from
 * CalcularSaldoLiquidacion and totals expenses, incomes and extra movements. The Consulta
 * functions reuse the same base statements with the dates kept in Saldo, so a list and its total
 * cover the same rows. They therefore need a Saldo already filled by Calcular for the same agency
 * and consortium.
 */
#include "consortia/engine/SaldoConsorcio.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "shell/domain/AccesoProyecto.h"

#include <QSqlQuery>

namespace SaldoConsorcio {

namespace {

// COALESCE keeps one null amount from making the whole Total null. With comunes 100, extra null,
// otros 20 and fondo 50, Total is 120: the fund is a column of the list but no part of the sum.
const QString SqlEgresosSaldo = QStringLiteral(
    "SELECT idEgreso, fecha, concepto, montoComunes, montoExtra, montoFondo, montoOtros, "
    "COALESCE(montoComunes, 0) + COALESCE(montoExtra, 0) + COALESCE(montoOtros, 0) AS Total FROM CO_Egresos "
    "WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa AND idLiquidacion IS NULL "
    "AND fecha BETWEEN :desde AND :hasta");

// UNION ALL, because a plain UNION would merge two credits equal in every column and lose money
// from the total. Column names come from the first SELECT, so the credits must keep its column
// order. Their LEFT JOINs keep entries that have no unit or person.
const QString SqlIngresosSaldo = QStringLiteral(
    "SELECT P.fecha AS Fecha, UF.ubicacion AS UnidadFuncional, PE.Nombre AS Propietario, MV.concepto AS Concepto, "
    "P.monto AS Monto, ABS(P.intereses) AS Intereses, P.total AS Total, P.nroRecibo AS NroRecibo "
    "FROM CO_PagosMovimiento P JOIN CO_Movimientos MV ON MV.idMovimiento = P.idMovimiento "
    "JOIN CO_UnidadFuncional UF ON UF.idUnidadFuncional = MV.idUnidadFuncional "
    "LEFT JOIN Personas PE ON PE.idPersona = UF.idPropietario "
    "WHERE UF.idConsorcio = :idConsorcio AND P.idEmpresa = :idEmpresa AND P.fecha BETWEEN :desde AND :hasta\n"
    "UNION ALL\n"
    "SELECT MC.fecha, UF.ubicacion, PE.Nombre, 'Cta Cte - ' || COALESCE(MC.concepto, ''), 0, 0, MC.monto, "
    "MC.nroRecibo FROM MovimientosCtaCte MC "
    "LEFT JOIN CO_UnidadFuncional UF ON UF.idUnidadFuncional = MC.idUnidadFuncional "
    "LEFT JOIN Personas PE ON PE.idPersona = MC.idPersona "
    "WHERE MC.idConsorcio = :idConsorcio AND MC.idEmpresa = :idEmpresa AND MC.tipo = 'E' "
    "AND MC.fecha BETWEEN :desde AND :hasta");

const QString SqlExtrasSaldo = QStringLiteral(
    "SELECT idGastoExtra, fecha AS Fecha, descripcion AS Concepto, monto AS Total FROM CO_GastosExtrasConsorcio "
    "WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa AND fecha BETWEEN :desde AND :hasta");

Parametros parametrosSaldo(int idEmpresa, int idConsorcio, const QDate &desde, const QDate &hasta)
{
    return {{QStringLiteral("idConsorcio"), idConsorcio},
            {QStringLiteral("idEmpresa"), idEmpresa},
            {QStringLiteral("desde"), desde},
            {QStringLiteral("hasta"), hasta}};
}

// Wraps a base statement as a subquery, so that statement must expose a column called Total and
// carry no closing semicolon. The sum doesn't depend on order, which is why the ORDER BY is added
// only by the list functions.
Importe sumaDeTotal(Conexion &c, const Consulta &q)
{
    return ImporteEscalar(c, QStringLiteral("SELECT SUM(X.Total) FROM (\n") + q.sql + QStringLiteral("\n) X"),
                          q.parametros);
}

} // namespace

QString Saldo::TextoUltimaLiquidacion() const
{
    if (!ultima.encontrada)
        return QString();
    return QStringLiteral("Correspondiente al mes de ") + NombreMes(mesUltima) + QStringLiteral(" de ") +
           QString::number(anioUltima) + QStringLiteral(" ( Gastos desde: ") + FormatearFecha(ultima.desde) +
           QStringLiteral(" - Hasta: ") + FormatearFecha(ultima.hasta) + QStringLiteral(" )");
}

// idEgreso breaks ties between equal dates or concepts, so the order of the rows is fixed.
Consulta ConsultaEgresos(const Saldo &s, int idEmpresa, int idConsorcio, int ordenGastos)
{
    return {SqlEgresosSaldo + (ordenGastos == 0 ? QStringLiteral(" ORDER BY fecha DESC, idEgreso DESC")
                                                : QStringLiteral(" ORDER BY concepto, idEgreso")),
            parametrosSaldo(idEmpresa, idConsorcio, s.desdeEgresos, s.hoy)};
}

// Sorted by position: column 1 is the date in both halves of the union.
Consulta ConsultaIngresos(const Saldo &s, int idEmpresa, int idConsorcio)
{
    return {SqlIngresosSaldo + QStringLiteral(" ORDER BY 1"),
            parametrosSaldo(idEmpresa, idConsorcio, s.desdeMovimientos, s.hoy)};
}

Consulta ConsultaExtras(const Saldo &s, int idEmpresa, int idConsorcio)
{
    return {SqlExtrasSaldo + QStringLiteral(" ORDER BY fecha, idGastoExtra"),
            parametrosSaldo(idEmpresa, idConsorcio, s.desdeMovimientos, s.hoy)};
}

Saldo Calcular(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const QDate &hoy)
{
    const int idEmpresa = ctx.idEmpresa;
    Saldo s;
    s.hoy = hoy;
    s.desdeEgresos = QDate(hoy.year(), hoy.month(), 1);
    s.desdeMovimientos = s.desdeEgresos;
    // The last settlement is the one with the highest id, whatever its month and year.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idLiquidacion, mes, anio FROM CO_Liquidaciones "
                                            "WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa "
                                            "ORDER BY idLiquidacion DESC LIMIT 1"),
                             {{QStringLiteral("idConsorcio"), idConsorcio}, {QStringLiteral("idEmpresa"), idEmpresa}});
    if (q.next()) {
        const int idLiquidacion = q.value(0).toInt();
        s.mesUltima = LeerEntero(q.value(1), 0);
        s.anioUltima = LeerEntero(q.value(2), 0);
        // Releases the result set before CalcularSaldoLiquidacion runs its own queries on the same
        // connection. The row's values have to be read before this point.
        q.finish();
        s.ultima = CalcularSaldoLiquidacion(c, ctx, idLiquidacion);
        // Avoids counting twice what the settlement's balance already holds. With hoy 20 March, a
        // period ending 10 March moves the start to 11 March, and one ending 28 February leaves it
        // at 1 March. If the period ends on or after hoy, the range is empty and no movement is
        // added. desdeEgresos stays put, as settled expenses are excluded by idLiquidacion IS
        // NULL.
        if (s.ultima.hasta.isValid() && s.ultima.hasta >= s.desdeMovimientos)
            s.desdeMovimientos = s.ultima.hasta.addDays(1);
    }
    s.totalEgresos = sumaDeTotal(c, {SqlEgresosSaldo, parametrosSaldo(idEmpresa, idConsorcio, s.desdeEgresos, hoy)});
    s.totalIngresos =
        sumaDeTotal(c, {SqlIngresosSaldo, parametrosSaldo(idEmpresa, idConsorcio, s.desdeMovimientos, hoy)});
    s.totalExtras = sumaDeTotal(c, {SqlExtrasSaldo, parametrosSaldo(idEmpresa, idConsorcio, s.desdeMovimientos, hoy)});
    return s;
}

}
