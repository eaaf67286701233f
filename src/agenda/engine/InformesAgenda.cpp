/*
 * Builds the SQL of the agenda's management reports and works out the owner ranking in memory. The
 * query functions just return text: a condition has to take the place of the search marker and the
 * named values have to be bound before it runs. For the ranking, RankingPropietarios runs the
 * collections query, AgruparRankingPropietarios turns each collection into a fee added to its
 * owner and currency, and TotalesRanking sums those lines per currency. Rows pass from the query
 * to the grouping by column position, so both must change together. Nothing is kept between calls.
 */
#include "agenda/engine/InformesAgenda.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FiltroBusqueda.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Conexion.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace {
// The state text of a follow-up note; no text for an unknown state.
const QString kEstadoSeguimiento = QStringLiteral(
    "CASE S.idEstado WHEN 1 THEN 'Activo' WHEN 2 THEN 'Finalizado' WHEN 3 THEN 'Archivado' END AS DescEstado");

// Rounds a quotient of integers to the nearest integer, halves away from zero.
__int128 dividirRedondeando(__int128 dividendo, __int128 divisor)
{
    // The sign is taken apart first and the division done on magnitudes, because / and % truncate
    // toward zero. The divisor must not be zero.
    const bool negativo = (dividendo < 0) != (divisor < 0);
    __int128 a = dividendo < 0 ? -dividendo : dividendo;
    const __int128 b = divisor < 0 ? -divisor : divisor;
    __int128 q = a / b;
    // A remainder of half the divisor or more rounds the magnitude up: -15 over 10 gives quotient
    // 1 and remainder 5, so 2, and -2 once the sign is back.
    if ((a % b) * 2 >= b)
        ++q;
    return negativo ? -q : q;
}
} // namespace

// The shared state fragment reads S.idEstado, so the notes table must keep the alias S. The inner
// joins leave out a note whose person or user row does not exist. Notes of the same date are
// ordered by key, newest first, which keeps the listing stable between runs.
QString SqlSeguimientosDePersonas()
{
    return QStringLiteral("SELECT S.idSeguimientoPersona, S.idPersona, S.detalle, S.fecha, P.Nombre AS Persona, "
                          "P.Telefonos AS telefonos, U.Nombre AS usuario, ")
           + kEstadoSeguimiento
           + QStringLiteral(", S.idEstado FROM SeguimientosDePersona S "
                            "INNER JOIN Personas P ON (P.idPersona = S.idPersona) "
                            "INNER JOIN Usuarios U ON (U.idUsuario = S.idUsuario) "
                            "WHERE S.idEmpresa = :idEmpresa AND (:idEstado = -1 OR S.idEstado = :idEstado) "
                            "AND __FILTRO_DE_BUSQUEDA__ ORDER BY S.fecha DESC, S.idSeguimientoPersona DESC");
}

// Same shape as the persons' query, but the join also asks that the property belong to the note's
// agency, so a note pointing at another agency's property is not listed.
QString SqlSeguimientosDeInmuebles()
{
    return QStringLiteral("SELECT S.idSeguimientoInmueble, S.idInmueble, S.detalle, S.fecha, I.codigo, "
                          "I.direccion AS Inmueble, U.Nombre AS usuario, ")
           + kEstadoSeguimiento
           + QStringLiteral(", S.idEstado FROM SeguimientosDeInmueble S "
                            "INNER JOIN Inmuebles I ON (I.idInmueble = S.idInmueble AND I.idEmpresa = S.idEmpresa) "
                            "INNER JOIN Usuarios U ON (U.idUsuario = S.idUsuario) "
                            "WHERE S.idEmpresa = :idEmpresa AND (:idEstado = -1 OR S.idEstado = :idEstado) "
                            "AND __FILTRO_DE_BUSQUEDA__ ORDER BY S.fecha DESC, S.idSeguimientoInmueble DESC");
}

// ------------------------------------------------------------ owner ranking

Importe HonorarioAdministracion(const QVariant &base, const QVariant &mora, const QVariant &porcentaje)
{
    if (base.isNull() || mora.isNull() || porcentaje.isNull())
        return Importe();
    // Widening the first operand makes the subtraction and the product below run in 128 bits, as
    // the product of two stored amounts can exceed 64. A late fee above the base gives a negative
    // fee, rounded by the same rule.
    const __int128 neto = __int128(LeerImporte(base).Crudo()) - LeerImporte(mora).Crudo();
    const __int128 producto = neto * LeerImporte(porcentaje).Crudo();
    // crudo × crudo holds 10 000² times the product; a percent divides by 100
    // more: whole units are the product over 10^10.
    const __int128 unidades = dividirRedondeando(producto, __int128(10000) * 10000 * 100);
    return Importe::DesdeEntero(qint64(unidades));
}

// Both halves of the union share the joins and the WHERE, so the search marker and the named
// values appear twice in the text, and a condition must replace both markers to filter receipts
// and payments on account alike.
QString SqlCobrosRankingPropietarios()
{
    // A collection without its own currency takes the contract's. The outer join keeps it even
    // when no currency row is found; its name is then Null.
    const QString comun = QStringLiteral(
        "INNER JOIN Alquileres A ON (A.idAlquiler = PA.idAlquiler) "
        "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
        "INNER JOIN Personas P ON (P.idPersona = I.idPropietario) "
        "LEFT OUTER JOIN Monedas M ON (M.idMoneda = COALESCE(PA.idMoneda, A.idMoneda)) "
        "WHERE A.idEmpresa = :idEmpresa AND (:consideraFechas = 0 OR (PA.fecha >= :FechaDesde "
        "AND PA.fecha <= :FechaHasta)) AND __FILTRO_DE_BUSQUEDA__");
    // UNION ALL keeps equal rows: two payments on account of the same amount under one receipt
    // must both count, where a plain UNION would merge them. The second half has no aliases
    // because the first one names the columns.
    return QStringLiteral("SELECT P.idPersona AS idPropietario, P.Nombre AS Propietario, "
                          "COALESCE(PA.idMoneda, A.idMoneda) AS idMoneda, M.Nombre AS Moneda, 1 AS cantidad, "
                          "PA.montoAlquilerCobrado AS total, PA.porcComisionInmo AS porcentaje, 0 AS mora "
                          "FROM PagosAlquilerEnc PA ")
           + comun
           + QStringLiteral(" UNION ALL SELECT P.idPersona, P.Nombre, COALESCE(PA.idMoneda, A.idMoneda), M.Nombre, 1, "
                            "PC.aCuenta, PA.porcComisionInmo, PC.moraAlaFecha "
                            "FROM PagosACuentaDePagoAlquiler PC "
                            "INNER JOIN PagosAlquilerEnc PA ON (PA.idPago = PC.idPagoAlquiler) ")
           + comun;
}

// Goes through the rows once, using a hash from (owner, currency) to the position of its line in
// the result. Fees are rounded per collection before they are added, so two fees of 0.5 give 1 + 1
// = 2, not 1.
QList<FilaRankingPropietario> AgruparRankingPropietarios(const QList<QVariantList> &filas)
{
    QList<FilaRankingPropietario> r;
    QHash<QPair<int, int>, int> indice;
    for (const QVariantList &f : filas) {
        // Columns 0 to 7 are read below; a shorter row is skipped rather than read past its end.
        if (f.size() < 8)
            continue;
        const QPair<int, int> clave{LeerEntero(f[0], 0), LeerEntero(f[2], 0)};
        auto it = indice.find(clave);
        if (it == indice.end()) {
            FilaRankingPropietario nueva;
            nueva.idPropietario = clave.first;
            nueva.propietario = LeerTexto(f[1]).trimmed();
            nueva.idMoneda = clave.second;
            nueva.moneda = LeerTexto(f[3]).trimmed();
            // The size before the append is the position the new line will take. Positions are
            // stored instead of pointers because the list may move its elements as it grows.
            it = indice.insert(clave, int(r.size()));
            r.append(nueva);
        }
        FilaRankingPropietario &fila = r[*it];
        fila.cantidad += 1;
        // The arguments are base, late fee and percentage, while the query gives the percentage
        // (6) before the late fee (7).
        fila.total += HonorarioAdministracion(f[5], f[7], f[6]);
    }
    // Owner and currency are unique per line, so the last two comparisons settle every tie and the
    // order does not depend on the order of the rows.
    std::stable_sort(r.begin(), r.end(), [](const FilaRankingPropietario &a, const FilaRankingPropietario &b) {
        if (a.total != b.total)
            return a.total > b.total;
        const int nombres = QString::localeAwareCompare(a.propietario, b.propietario);
        if (nombres != 0)
            return nombres < 0;
        if (a.idPropietario != b.idPropietario)
            return a.idPropietario < b.idPropietario;
        return a.idMoneda < b.idMoneda;
    });
    return r;
}

QList<FilaRankingPropietario> RankingPropietarios(Conexion &c, const ContextoDeTrabajo &ctx, bool consideraFechas,
                                                  const QDate &desde, const QDate &hasta)
{
    // This report has no search box condition, so the neutral one takes the marker's place. The
    // dates are bound even when consideraFechas is 0, because the text still names them.
    const QString sql = ReemplazarMarcador(SqlCobrosRankingPropietarios(), CondicionSql::Neutra().texto);
    QSqlQuery q = c.Ejecutar(sql, {{"idEmpresa", ctx.idEmpresa},
                                   {"consideraFechas", consideraFechas ? 1 : 0},
                                   {"FechaDesde", desde},
                                   {"FechaHasta", hasta}});
    QList<QVariantList> filas;
    while (q.next()) {
        QVariantList f;
        for (int i = 0; i < 8; ++i)
            f << q.value(i);
        filas << f;
    }
    return AgruparRankingPropietarios(filas);
}

// Expects one line per owner and currency, as the grouping leaves them, since it counts lines as
// owners. Totals of 100 and 51 in one currency give 151, and an average of 75.5.
QList<TotalRanking> TotalesRanking(const QList<FilaRankingPropietario> &filas)
{
    QList<TotalRanking> r;
    for (const FilaRankingPropietario &f : filas) {
        auto it = std::find_if(r.begin(), r.end(), [&f](const TotalRanking &t) { return t.idMoneda == f.idMoneda; });
        if (it == r.end()) {
            TotalRanking t;
            t.idMoneda = f.idMoneda;
            t.moneda = f.moneda;
            r.append(t);
            // The append may invalidate earlier iterators, so the position is taken again from the
            // list.
            it = r.end() - 1;
        }
        it->propietarios += 1;
        // Each owner's row as the list shows it.
        it->total += ImporteComoSeMuestra(f.total);
    }
    for (TotalRanking &t : r)
        t.promedio = t.propietarios ? t.total.DividirEntero(t.propietarios, ModoRedondeo::MitadLejosDeCero) : Importe();
    std::sort(r.begin(), r.end(), [](const TotalRanking &a, const TotalRanking &b) { return a.idMoneda < b.idMoneda; });
    return r;
}

// ----------------------------------------------------------------- balances

QString SqlSaldosCtaCte()
{
    // The sum is written out both as a column and in HAVING, from one string so that the two
    // cannot differ. An 'E' of 500 and another movement of 200 give 300; two of 500 that offset
    // each other give 0 and the person is left out.
    const QString saldo = QStringLiteral("SUM(CASE WHEN M.tipo = 'E' THEN M.monto ELSE -M.monto END)");
    return QStringLiteral("SELECT P.idPersona, P.Nombre AS Persona, ") + saldo
           + QStringLiteral(" AS Saldo FROM MovimientosCtaCte M INNER JOIN Personas P ON (P.idPersona = M.idPersona) "
                            "WHERE M.idEmpresa = :idEmpresa AND M.idConsorcio IS NULL AND __FILTRO_DE_BUSQUEDA__ "
                            "GROUP BY P.idPersona, P.Nombre HAVING ")
           + saldo + QStringLiteral(" <> 0 ORDER BY P.Nombre, P.idPersona");
}

// -------------------------------------------------------------- sent mails

QString SqlEnviosDeMails()
{
    // The outer joins keep a mail in the log when it has no send type or user, with those columns
    // Null.
    return QStringLiteral(
        "SELECT EM.idEnvio, EM.fecha, EM.hora, EM.asunto, EM.destinatario, TE.descripcion AS TipoDeEnvio, "
        "U.Nombre AS usuarios, EM.remitente FROM EnviosDeMails EM "
        "LEFT OUTER JOIN TiposDeEnvioMail TE ON (TE.idTipoEnvio = EM.idTipoEnvio) "
        "LEFT OUTER JOIN Usuarios U ON (U.idUsuario = EM.idUsuario) "
        "WHERE EM.idEmpresa = :idEmpresa AND EM.fecha >= :FechaDesde AND EM.fecha <= :FechaHasta "
        "AND __FILTRO_DE_BUSQUEDA__ ORDER BY EM.fecha, EM.hora, EM.idEnvio");
}
