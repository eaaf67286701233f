/*
 * Reads the money of property sales for one agency and adds it up per currency. Two SQL texts, one
 * for the collections and one for the instalments with a balance, are filled from the same filter
 * parameters, and each opening function sets its text and parameters on the caller's dataset
 * before opening it. The pending list, the overdue list and the overdue count share the
 * instalments text, so they agree on what is owed. The totals functions work on rows already read
 * and do not query again.
 */
#include "cash_sales/engine/CajaVentas.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"

#include <QMap>

namespace CajaVentas {

namespace {

// The entity and currency conditions; `recaudadora` and `moneda` are the
// columns they apply to.
QString condicionFiltro(const QString &recaudadora, const QString &moneda)
{
    // With -1 the first half of each condition is true and the column is not looked at. A row with
    // no entity counts as -1, so it shows only when every entity is asked for; likewise a row with
    // no currency drops out once a currency is chosen.
    return QStringLiteral(" AND (:idRecaudadora = -1 OR COALESCE(%1, -1) = :idRecaudadora)"
                          " AND (:idMoneda = -1 OR %2 = :idMoneda)")
        .arg(recaudadora, moneda);
}

// Three sources are joined by position: the column names come from the first SELECT, so a column
// added to one must be added to all three in the same place. UNION ALL keeps two equal payments of
// the same day, which UNION would merge into one. The reservation's currency is a LEFT JOIN, so a
// deposit without one is still listed, under an empty name.
const QString &sqlPagos()
{
    static const QString sql =
        QStringLiteral("SELECT F.idVenta, F.fechaPago, F.descripcion, V.descripcionInternaInmueble,"
                       " COALESCE(F.pagado, 0) AS monto, COALESCE(F.honorariosInmo, 0) AS Honorarios,"
                       " M.Nombre AS Moneda, PC.Nombre AS Comprador, V.idComprador,"
                       " PA.Nombre AS AsesorVenta\n"
                       "FROM FormasDePagoVentas F INNER JOIN Ventas V ON (V.idVenta = F.idVenta)\n"
                       "INNER JOIN Monedas M ON (M.idMoneda = F.idMoneda)\n"
                       "INNER JOIN Personas PC ON (PC.idPersona = V.idComprador)\n"
                       "LEFT JOIN Personas PA ON (PA.idPersona = F.idAsesorVenta)\n"
                       "WHERE V.idEmpresa = :idEmpresa AND F.fechaPago >= :desde AND F.fechaPago <= :hasta")
        + condicionFiltro(QStringLiteral("V.idRecaudadora"), QStringLiteral("F.idMoneda"))
        + QStringLiteral("\nUNION ALL\n"
                         "SELECT F.idVenta, C.fecha, 'Pago a Cuenta - ' || F.descripcion, V.descripcionInternaInmueble,"
                         " C.aCuenta, COALESCE(F.honorariosInmo, 0), M.Nombre, PC.Nombre, V.idComprador,"
                         " PA.Nombre\n"
                         "FROM PagosACuentaDePagoVenta C"
                         " INNER JOIN FormasDePagoVentas F ON (F.idFormaDePago = C.idPagoVenta)\n"
                         "INNER JOIN Ventas V ON (V.idVenta = F.idVenta)\n"
                         "INNER JOIN Monedas M ON (M.idMoneda = F.idMoneda)\n"
                         "INNER JOIN Personas PC ON (PC.idPersona = V.idComprador)\n"
                         "LEFT JOIN Personas PA ON (PA.idPersona = C.idAsesorVenta)\n"
                         "WHERE V.idEmpresa = :idEmpresa AND C.fecha >= :desde AND C.fecha <= :hasta")
        + condicionFiltro(QStringLiteral("V.idRecaudadora"), QStringLiteral("F.idMoneda"))
        + QStringLiteral("\nUNION ALL\n"
                         "SELECT -1, R.fecha, 'Seña de Reserva', R.descripcionInternaInmueble, R.senia,"
                         " COALESCE(R.honorariosInmo, 0), COALESCE(M.Nombre, ''), PC.Nombre, R.idComprador, NULL\n"
                         "FROM ReservasDeVenta R LEFT JOIN Monedas M ON (M.idMoneda = R.idMonedaSenia)\n"
                         "INNER JOIN Personas PC ON (PC.idPersona = R.idComprador)\n"
                         "WHERE R.idEmpresa = :idEmpresa AND R.senia > 0 AND R.fecha >= :desde AND R.fecha <= :hasta")
        + condicionFiltro(QStringLiteral("R.idRecaudadora"), QStringLiteral("R.idMonedaSenia"))
        + QStringLiteral("\nORDER BY 2, 1");
    return sql;
}

// The instalments owed; :vencidos 1 takes those due before :hoy, 0 those due
// within the period.
const QString &sqlCuotasConSaldo()
{
    // A sale whose cancelado is Null counts as not cancelled. The due date is compared strictly
    // with :hoy: on 10/5 an instalment due 9/5 is overdue and one due 10/5 is not. The two lists
    // can overlap, since that of 9/5 is also pending in a period from 1/5 to 31/5. The text
    // carries no ORDER BY because the count wraps it as a subquery.
    static const QString sql =
        QStringLiteral("SELECT F.idVenta, F.idFormaDePago, F.fechaVto, F.descripcion, V.descripcionInternaInmueble,"
                       " S.saldo AS Saldo, M.Nombre AS Moneda, PC.Nombre AS Comprador, V.idComprador\n"
                       "FROM FormasDePagoVentas F INNER JOIN Ventas V ON (V.idVenta = F.idVenta)\n"
                       "INNER JOIN V_SaldosPagosVenta S ON (S.idFormaDePago = F.idFormaDePago)\n"
                       "INNER JOIN Monedas M ON (M.idMoneda = F.idMoneda)\n"
                       "INNER JOIN Personas PC ON (PC.idPersona = V.idComprador)\n"
                       "WHERE V.idEmpresa = :idEmpresa AND COALESCE(V.cancelado, 0) <> 1 AND S.saldo > 0"
                       " AND ((:vencidos = 1 AND F.fechaVto < :hoy)"
                       " OR (:vencidos = 0 AND F.fechaVto >= :desde AND F.fechaVto <= :hasta))")
        + condicionFiltro(QStringLiteral("V.idRecaudadora"), QStringLiteral("F.idMoneda"));
    return sql;
}

// The five values both SQL texts use; the instalments text also needs vencidos and hoy, which its
// callers add.
Parametros parametros(int idEmpresa, const Filtro &f)
{
    return {{"idEmpresa", idEmpresa},
            {"idRecaudadora", f.idRecaudadora},
            {"idMoneda", f.idMoneda},
            {"desde", f.desde},
            {"hasta", f.hasta}};
}

void abrirCuotas(Dataset &cuotas, Conexion &c, int idEmpresa, const Filtro &f, bool vencidos, const QDate &hoy)
{
    Parametros p = parametros(idEmpresa, f);
    // Without a valid `hoy`, overdue means due before the end of the period. The pending list
    // passes no date: its branch of the condition does not use :hoy, but the placeholder still
    // needs a value.
    p.Set("vencidos", vencidos ? 1 : 0).Set("hoy", hoy.isValid() ? hoy : f.hasta);
    // The instalment id settles the order of those due on the same day.
    cuotas.SetSQL(sqlCuotasConSaldo() + QStringLiteral("\nORDER BY F.fechaVto, F.idFormaDePago"));
    cuotas.ParametrosConsulta() = p;
    cuotas.Abrir(c);
}

}

void AbrirPagos(Dataset &pagos, Conexion &c, int idEmpresa, const Filtro &filtro)
{
    pagos.SetSQL(sqlPagos());
    pagos.ParametrosConsulta() = parametros(idEmpresa, filtro);
    pagos.Abrir(c);
}

void AbrirCobrosPendientes(Dataset &cuotas, Conexion &c, int idEmpresa, const Filtro &filtro)
{
    abrirCuotas(cuotas, c, idEmpresa, filtro, false, {});
}

void AbrirCobrosVencidos(Dataset &cuotas, Conexion &c, int idEmpresa, const Filtro &filtro, const QDate &hoy)
{
    // The filter's entity and currency still apply here; its dates do not, except `hasta` when
    // `hoy` is not valid.
    abrirCuotas(cuotas, c, idEmpresa, filtro, true, hoy);
}

int ContarCobrosVencidos(Conexion &c, int idEmpresa, const QDate &hoy)
{
    Filtro todos;
    // The new filter keeps -1 for entity and currency. Its dates only fill the placeholders, as
    // vencidos 1 leaves the period out.
    todos.desde = todos.hasta = hoy;
    Parametros p = parametros(idEmpresa, todos);
    p.Set("vencidos", 1).Set("hoy", hoy);
    return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM (") + sqlCuotasConSaldo() + QStringLiteral(") X"), p)
        .toInt();
}

QList<QVariantList> TotalesPorMoneda(const Dataset &filas, const QString &campo)
{
    // The map keeps the currencies in name order. Adding exact amounts could differ from the list:
    // two rows of 10.004 show 10.00 each and must total 20.00, while their exact sum, 20.008,
    // would show 20.01. No rows give an empty list, not a zero total.
    QMap<QString, SumaComoSeMuestra> totales;
    const int cMoneda = filas.IndiceCampo(QStringLiteral("Moneda"));
    const int cMonto = filas.IndiceCampo(campo);
    for (int i = 0; i < filas.CantidadFilas(); ++i)
        totales[filas.ValorEn(i, cMoneda).toString()] += LeerImporte(filas.ValorEn(i, cMonto));
    QList<QVariantList> r;
    for (auto it = totales.cbegin(); it != totales.cend(); ++it)
        r.append({it.key(), it.value().Total().AVariant()});
    return r;
}

QList<QVariantList> SumarTotales(const QList<QVariantList> &a, const QList<QVariantList> &b)
{
    // The inputs are already totals, so they are added as they are. Pesos 100 and Dólares 5 plus
    // Pesos 50 give Dólares 5 and Pesos 150, whatever the order of the inputs.
    QMap<QString, Importe> totales;
    for (const auto *lista : {&a, &b})
        for (const QVariantList &fila : *lista)
            totales[fila.value(0).toString()] += LeerImporte(fila.value(1));
    QList<QVariantList> r;
    for (auto it = totales.cbegin(); it != totales.cend(); ++it)
        r.append({it.key(), it.value().AVariant()});
    return r;
}

}
