/*
 * Computes the cash balance of an agency for a period: income by concept, expenses by entity, the
 * detail rows behind both, a monthly summary and the division of the fees among partners. The core
 * is a list of Fuente, SQL fragments that give dated amounts; union_ joins them into one query,
 * which the Consulta functions wrap with their own filter, grouping and order. Income totals and
 * details come from the same sources, so a change to one reaches both. The parameter names in the
 * fragments must match those set by parametros.
 */
#include "cash_sales/engine/BalanceCaja.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Conexion.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <algorithm>

namespace BalanceCaja {

namespace {

// The period condition of a date column.
QString enPeriodo(const QString &columna)
{
    // With :todas at 1 the dates are ignored, and rows with a null date count as well. Otherwise
    // both ends are included and a null date leaves the row out, because its comparison gives
    // null.
    return QStringLiteral("(:todas = 1 OR (%1 >= :desde AND %1 <= :hasta))").arg(columna);
}

// A collection deposited in a bank counts only with the deposits.
QString segunDeposito(const QString &columna)
{
    // At 1 deposited and undeposited rows both pass; at 0 just those not marked do, and a null
    // mark counts as not deposited.
    return QStringLiteral("(:depositos = 1 OR COALESCE(%1, 0) = 0)").arg(columna);
}

// "code- folder" of a contract's property (at most five and four characters).
const QString CodigoCarpeta = QStringLiteral(
    "SUBSTR(COALESCE(I.codigo, ''), 1, 5) || '- ' || SUBSTR(CAST(COALESCE(A.numCarpeta, 0) AS TEXT), 1, 4)");

// An amount of an entry or exit, signed by its direction.
const QString MontoConSigno =
    QStringLiteral("CASE WHEN ES.Movimiento = 'S' THEN -COALESCE(ES.Monto, 0) ELSE COALESCE(ES.Monto, 0) END");

// The entries and exits (ES over R) that are income of an entity counting as
// income: all of them but the exits of a partner entity, which are its
// partner's withdrawals and count only as such in the fee division.
const QString IngresoDeEntidad = QStringLiteral(
    "COALESCE(R.sumaComoEntrada, 0) = 1 AND (COALESCE(R.divideGanancias, 0) = 0 OR COALESCE(ES.Movimiento, '') <> 'S')");

// One source of dated rows: Codigo, Nombre, orden, fecha, concepto, total.
struct Fuente {
    QString codigo;   // SQL
    QString nombre;   // SQL
    // Place in the list, and also a selector: in fuentesEntradas 1 to 5 are the fixed concepts and
    // 6 the income entities, which ConsultaConceptos uses to leave the entities out.
    int orden = 0;
    QString desde;    // FROM ... WHERE ...
    QString fecha;
    QString concepto; // the detail text
    QString total;
};

// Builds the income sources. On-account payments are separate sources that carry the code of the
// matching payment source, so both fall in one total.
std::vector<Fuente> fuentesEntradas()
{
    std::vector<Fuente> f;
    const QString pago = QStringLiteral(
        "FROM PagosAlquilerEnc P\n"
        "JOIN Alquileres A ON A.idAlquiler = P.idAlquiler\n"
        "LEFT JOIN Inmuebles I ON I.idInmueble = A.idInmueble\n");
    const QString aCuenta = QStringLiteral(
        "FROM PagosACuentaDePagoAlquiler PC\n"
        "JOIN PagosAlquilerEnc P ON P.idPago = PC.idPagoAlquiler\n"
        "JOIN Alquileres A ON A.idAlquiler = P.idAlquiler\n"
        "LEFT JOIN Inmuebles I ON I.idInmueble = A.idInmueble\n");
    const QString propietario = QStringLiteral("LEFT JOIN Personas O ON O.idPersona = I.idPropietario\n");
    const QString inquilino = QStringLiteral("LEFT JOIN Personas T ON T.idPersona = A.idInquilino\n");
    // Both texts end in an open AND, so a condition must follow. A regular payment counts once
    // paid; for an on-account one P.pagado is not asked.
    const QString pagoPagado = QStringLiteral("WHERE P.idEmpresa = :idEmpresa AND P.pagado = 1 AND ");
    const QString pagoACuenta = QStringLiteral("WHERE PC.idEmpresa = :idEmpresa AND ");

    // 9999: the administration commission, in whole units per payment.
    f.push_back({QString::number(Administracion), QStringLiteral("'Total Administración'"), 1,
                 pago + propietario + pagoPagado + enPeriodo("P.fecha") + " AND " + segunDeposito("P.depositadoEnBanco"),
                 QStringLiteral("P.fecha"),
                 "'Adm. Alquiler (' || " + CodigoCarpeta + " || ')- ' || COALESCE(O.Nombre, '')",
                 SqlDivisionRedondeada("COALESCE(P.montoAlquilerCobrado, 0) * COALESCE(P.porcComisionInmo, 0)",
                                       Importe::Escala * 100 * Importe::Escala) +
                     " * " + QString::number(Importe::Escala)});
    // The late fee inside the on-account amount earns no commission: it is taken off here and
    // counted whole under the late fees below. With 1,000 on account, 100 of it late fee, and 10
    // percent, this source gives 90 and the other 100. The commission is rounded to whole units
    // and then scaled back to a stored amount.
    f.push_back({QString::number(Administracion), QStringLiteral("'Total Administración'"), 1,
                 aCuenta + propietario + pagoACuenta + enPeriodo("PC.fecha") + " AND " +
                     segunDeposito("PC.depositadoEnBanco"),
                 QStringLiteral("PC.fecha"),
                 "'Adm. Alquiler pago a Cta. (' || " + CodigoCarpeta + " || ')- ' || COALESCE(O.Nombre, '')",
                 SqlDivisionRedondeada("(COALESCE(PC.aCuenta, 0) - COALESCE(PC.moraAlaFecha, 0)) * "
                                       "COALESCE(P.porcComisionInmo, 0)",
                                       Importe::Escala * 100 * Importe::Escala) +
                     " * " + QString::number(Importe::Escala)});
    // 9998: the fees of the contracts.
    f.push_back({QString::number(Honorarios), QStringLiteral("'Total Honorarios'"), 2,
                 QStringLiteral("FROM GastosNuevoAlquiler G\n"
                                "JOIN Alquileres A ON A.idAlquiler = G.idAlquiler\n"
                                "LEFT JOIN Inmuebles I ON I.idInmueble = A.idInmueble\n") +
                     inquilino + "WHERE G.idEmpresa = :idEmpresa AND G.idTipoGastoContrato = 1 AND G.fechaPago IS NOT NULL AND " +
                     enPeriodo("G.fechaPago"),
                 QStringLiteral("G.fechaPago"),
                 "COALESCE(G.descripcion, '') || ' (' || " + CodigoCarpeta + " || ') - ' || COALESCE(T.Nombre, '')",
                 QStringLiteral("COALESCE(G.montoPagado, 0)")});
    // 9997: the late fees.
    f.push_back({QString::number(Punitorios), QStringLiteral("'Total Punitorios'"), 3,
                 pago + inquilino + pagoPagado + enPeriodo("P.fecha") + " AND " + segunDeposito("P.depositadoEnBanco"),
                 QStringLiteral("P.fecha"),
                 "'Punitorios alquiler  (' || " + CodigoCarpeta + " || ') - ' || COALESCE(T.Nombre, '')",
                 QStringLiteral("COALESCE(P.montoMora, 0)")});
    f.push_back({QString::number(Punitorios), QStringLiteral("'Total Punitorios'"), 3,
                 aCuenta + inquilino + pagoACuenta + enPeriodo("PC.fecha") + " AND " +
                     segunDeposito("PC.depositadoEnBanco"),
                 QStringLiteral("PC.fecha"),
                 "'Punitorios pago a Cta.  (' || " + CodigoCarpeta + " || ') - ' || COALESCE(T.Nombre, '')",
                 QStringLiteral("COALESCE(PC.moraAlaFecha, 0)")});
    // 9996: the commission of the short stays.
    f.push_back({QString::number(AdministracionTemporales), QStringLiteral("'Total Administración Alq. Temporales'"), 4,
                 QStringLiteral("FROM AlquilerTemporalDet TD\n"
                                "WHERE TD.idEmpresa = :idEmpresa AND TD.comision > 0 AND ") +
                     enPeriodo("TD.fecha"),
                 QStringLiteral("TD.fecha"),
                 QStringLiteral("'Adm. Alquiler Tmp. (Ref - ' || CAST(TD.idAlquilerTmp AS TEXT) || ')'"),
                 SqlDivisionRedondeada("COALESCE(TD.monto, 0) * COALESCE(TD.comision, 0)", 100 * Importe::Escala)});
    // 9995: the commission on the lines of paid payments.
    f.push_back({QString::number(ComisionGastos), QStringLiteral("'Total Comisión sobre Gastos'"), 5,
                 QStringLiteral("FROM PagosAlquilerDet D\n"
                                "JOIN PagosAlquilerEnc P ON P.idPago = D.idPagoAlquiler\n"
                                "JOIN Alquileres A ON A.idAlquiler = P.idAlquiler\n"
                                "LEFT JOIN Inmuebles I ON I.idInmueble = A.idInmueble\n") +
                     inquilino + pagoPagado + "D.incluirEnComision = 1 AND " + enPeriodo("P.fecha"),
                 QStringLiteral("P.fecha"),
                 "COALESCE(D.descripcion, '') || ' (' || " + CodigoCarpeta + " || ') - ' || COALESCE(T.Nombre, '')",
                 SqlDivisionRedondeada("COALESCE(D.monto, 0) * COALESCE(P.porcComisionInmo, 0)",
                                       100 * Importe::Escala)});
    // The entities that count as income: their entries and exits...
    f.push_back({QStringLiteral("R.idRecaudadora"), QStringLiteral("R.Nombre"), 6,
                 QStringLiteral("FROM ENTRADA_SALIDA ES\n"
                                "JOIN EntidadesRecaudadoras R ON R.idRecaudadora = ES.idRecaudadora\n"
                                "WHERE ES.idEmpresa = :idEmpresa AND ") +
                     IngresoDeEntidad + " AND " + enPeriodo("ES.Fecha"),
                 QStringLiteral("ES.Fecha"), QStringLiteral("COALESCE(ES.Concepto, '')"), MontoConSigno});
    // ... and their quotes counted in cash.
    f.push_back({QStringLiteral("R.idRecaudadora"), QStringLiteral("R.Nombre"), 6,
                 QStringLiteral("FROM Presupuestos Q\n"
                                "JOIN EntidadesRecaudadoras R ON R.idRecaudadora = Q.idRecaudadora\n"
                                "WHERE Q.idEmpresa = :idEmpresa AND R.sumaComoEntrada = 1 AND Q.incluirEnCaja = 1 AND ") +
                     enPeriodo("Q.fecha"),
                 QStringLiteral("Q.fecha"), QStringLiteral("'presupuesto'"), QStringLiteral("COALESCE(Q.total, 0)")});
    return f;
}

// The entries and exits of entities with `condicion` over R.
Fuente fuenteEntidades(const QString &condicion, int orden)
{
    // The condition lands between two ANDs, so one containing OR needs its own parentheses;
    // otherwise AND would bind tighter and rows of other agencies or periods would get in.
    return {QStringLiteral("R.idRecaudadora"), QStringLiteral("R.Nombre"), orden,
            QStringLiteral("FROM ENTRADA_SALIDA ES\n"
                           "JOIN EntidadesRecaudadoras R ON R.idRecaudadora = ES.idRecaudadora\n"
                           "WHERE ES.idEmpresa = :idEmpresa AND ") +
                condicion + " AND " + enPeriodo("ES.Fecha"),
            QStringLiteral("ES.Fecha"), QStringLiteral("COALESCE(ES.Concepto, '')"), MontoConSigno};
}

// Every dated row of the balance carries its amount in cents, as its detail
// shows it (SqlComoSeMuestra): a concept's total, the balance's totals, the
// monthly summary and the fee division add those same rows.
QString union_(const std::vector<Fuente> &fuentes, bool conTexto, const QString &extra = {})
{
    QStringList partes;
    // Without conTexto the concept is an empty text, so the columns stay the same. The single arg
    // call fills all places in one pass, so a percent sign inside a fragment cannot be taken for a
    // place marker.
    for (const Fuente &f : fuentes)
        partes << QStringLiteral("SELECT %1 AS Codigo, %2 AS Nombre, %3 AS orden, %4 AS fecha, %5 AS concepto, "
                                 "%6 AS total%7\n%8")
                      .arg(f.codigo, f.nombre, QString::number(f.orden), f.fecha,
                           conTexto ? f.concepto : QStringLiteral("''"), SqlComoSeMuestra(f.total), extra, f.desde);
    // ALL is essential: without the concept text, two payments of the same concept, day and amount
    // are identical rows, and a plain UNION would count them once.
    return partes.join(QStringLiteral("\nUNION ALL\n"));
}

// An invalid date stands for an open end: with desde alone set, hasta becomes the end of 2999. The
// same five parameters go to every query here, also to those whose SQL does not name :depositos,
// such as ConsultaSalidas.
Parametros parametros(const ContextoDeTrabajo &ctx, const Filtro &f)
{
    return {{"idEmpresa", ctx.idEmpresa},
            {"todas", f.consideraFechas ? 0 : 1},
            {"desde", f.desde.isValid() ? QVariant(f.desde) : QVariant(QDate(1900, 1, 1))},
            {"hasta", f.hasta.isValid() ? QVariant(f.hasta) : QVariant(QDate(2999, 12, 31))},
            {"depositos", f.depositadoEnBanco ? 1 : 0}};
}

}

Importe RedondearUnidades(const Importe &monto)
{
    return monto.Redondear(0, ModoRedondeo::MitadLejosDeCero);
}

// Rounds in whole-number SQL for a positive divisor. With divisor 100, 250 gives (250 + 50) / 100
// = 3 and 249 gives 2. The divisor also sets the unit: an amount times a percentage carries
// Importe::Escala twice, so dividing by 100 and one Escala leaves a stored amount, and by 100 and
// two leaves whole units.
QString SqlDivisionRedondeada(const QString &producto, qint64 divisor)
{
    const QString d = QString::number(divisor), m = QString::number(divisor / 2);
    // Integer division cuts toward zero, so a negative product is turned positive, rounded and
    // turned back: -250 gives -3. A null product ends in the ELSE branch and stays null.
    return QStringLiteral("(CASE WHEN (%1) >= 0 THEN ((%1) + %3) / %2 ELSE -((-(%1) + %3) / %2) END)")
        .arg(producto, d, m);
}

// Names the concept rows that Entradas adds itself. The texts must equal those in fuentesEntradas,
// or a concept's name would depend on whether it had movements.
QString NombreConcepto(int codigo)
{
    switch (codigo) {
    case Administracion:
        return QStringLiteral("Total Administración");
    case Honorarios:
        return QStringLiteral("Total Honorarios");
    case Punitorios:
        return QStringLiteral("Total Punitorios");
    case AdministracionTemporales:
        return QStringLiteral("Total Administración Alq. Temporales");
    case ComisionGastos:
        return QStringLiteral("Total Comisión sobre Gastos");
    default:
        return {};
    }
}

// The rows of a code share name and order, so MIN just picks that value for the group. An entity
// with both movements and quotes gets a single line.
Consulta ConsultaEntradas(const ContextoDeTrabajo &ctx, const Filtro &f)
{
    return {QStringLiteral("SELECT X.Codigo, MIN(X.Nombre), MIN(X.orden), SUM(X.total) FROM (\n") +
                union_(fuentesEntradas(), false) + QStringLiteral("\n) X GROUP BY X.Codigo"),
            parametros(ctx, f)};
}

// Returns rows of code, name and total. Concept 9995 and the entities appear only when the query
// has rows for them, unlike the four concepts completed below.
QList<QVariantList> Entradas(Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f)
{
    const Consulta consulta = ConsultaEntradas(ctx, f);
    QSqlQuery q = c.Ejecutar(consulta.sql, consulta.parametros);
    struct Fila {
        int codigo;
        QString nombre;
        int orden;
        Importe total;
    };
    std::vector<Fila> leidas;
    while (q.next())
        leidas.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), LeerImporte(q.value(3))});
    // The rows of 9999 to 9996 are always there.
    for (int codigo : {Administracion, Honorarios, Punitorios, AdministracionTemporales})
        if (std::none_of(leidas.begin(), leidas.end(), [codigo](const Fila &l) { return l.codigo == codigo; }))
            leidas.push_back({codigo, NombreConcepto(codigo), codigo == Administracion ? 1 : codigo == Honorarios ? 2
                                                                   : codigo == Punitorios               ? 3
                                                                                                        : 4,
                              Importe()});
    // A name decides just among the entities, which share order 6. It is compared by the user's
    // locale, which SQL ordering would not do by default.
    std::stable_sort(leidas.begin(), leidas.end(), [](const Fila &a, const Fila &b) {
        return a.orden != b.orden ? a.orden < b.orden : a.nombre.localeAwareCompare(b.nombre) < 0;
    });
    QList<QVariantList> r;
    for (const Fila &l : leidas)
        r << QVariantList{l.codigo, l.nombre, l.total.AVariant()};
    return r;
}

// Lists the rows that add up to the ConsultaEntradas line with this code. Leaving out zero amounts
// does not alter the sum.
Consulta ConsultaDetalleEntradas(const ContextoDeTrabajo &ctx, const Filtro &f, int codigo)
{
    Consulta r;
    r.sql = QStringLiteral("SELECT X.fecha, X.concepto, X.total FROM (\n") + union_(fuentesEntradas(), true) +
            QStringLiteral("\n) X WHERE X.Codigo = :codigo AND X.total <> 0 ORDER BY X.fecha, X.concepto");
    r.parametros = parametros(ctx, f);
    r.parametros.Set(QStringLiteral("codigo"), codigo);
    return r;
}

Consulta ConsultaConceptos(const ContextoDeTrabajo &ctx, const Filtro &f)
{
    std::vector<Fuente> fuentes = fuentesEntradas();
    fuentes.erase(std::remove_if(fuentes.begin(), fuentes.end(), [](const Fuente &x) { return x.orden > 5; }),
                  fuentes.end());
    Consulta r;
    r.sql = QStringLiteral("SELECT X.Codigo, X.fecha, X.concepto, X.total FROM (\n") + union_(fuentes, true) +
            QStringLiteral("\n) X WHERE X.total <> 0 ORDER BY X.fecha, X.Codigo, X.concepto");
    r.parametros = parametros(ctx, f);
    return r;
}

// An entity marked both as expense and as partner yields two lines, one per order, which is why
// the grouping includes the order. Exits are negative: an exit of 300 and an entry of 50 total
// -250.
Consulta ConsultaSalidas(const ContextoDeTrabajo &ctx, const Filtro &f)
{
    const std::vector<Fuente> fuentes{fuenteEntidades(QStringLiteral("R.restaComoSalida = 1"), 1),
                                      fuenteEntidades(QStringLiteral("R.divideGanancias = 1"), 2)};
    return {QStringLiteral("SELECT X.Codigo, MIN(X.Nombre) AS Nombre, X.orden, SUM(X.total) FROM (\n") +
                union_(fuentes, false) + QStringLiteral("\n) X GROUP BY X.Codigo, X.orden ORDER BY X.orden, Nombre"),
            parametros(ctx, f)};
}

// The fourth value tells the groups apart, 1 for an expense entity and 0 for a partner;
// TotalSalidas depends on that position.
QList<QVariantList> Salidas(Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f)
{
    const Consulta consulta = ConsultaSalidas(ctx, f);
    QSqlQuery q = c.Ejecutar(consulta.sql, consulta.parametros);
    QList<QVariantList> r;
    while (q.next())
        r << QVariantList{q.value(0).toInt(), q.value(1).toString(), LeerImporte(q.value(3)).AVariant(),
                          q.value(2).toInt() == 1 ? 1 : 0};
    return r;
}

// Partner lines are skipped, since those movements are set against the partner's share in
// DividirHonorarios. Lines of -250 marked 1 and -100 marked 0 total -250.
Importe TotalSalidas(const QList<QVariantList> &salidas)
{
    SumaComoSeMuestra t;
    for (const QVariantList &s : salidas)
        if (s.value(3).toInt() == 1)
            t += LeerImporte(s.value(2));
    return t.Total();
}

// The entity's flags are not looked at: all its movements in the period come out, zero amounts
// included. Hour and id settle the order within a day.
Consulta ConsultaDetalleSalidas(const ContextoDeTrabajo &ctx, const Filtro &f, int idRecaudadora)
{
    Consulta r;
    r.sql = QStringLiteral("SELECT ES.Fecha AS fecha, COALESCE(ES.Concepto, '') AS concepto, ") +
            SqlComoSeMuestra(MontoConSigno) + QStringLiteral(" AS total\nFROM ENTRADA_SALIDA ES\n"
                           "WHERE ES.idEmpresa = :idEmpresa AND ES.idRecaudadora = :codigo AND ") +
            enPeriodo("ES.Fecha") + QStringLiteral("\nORDER BY ES.Fecha, ES.Hora, ES.idEntradaSalida");
    r.parametros = parametros(ctx, f);
    r.parametros.Set(QStringLiteral("codigo"), idRecaudadora);
    return r;
}

// Covers whole months, wherever the dates fall in them: 20 January to 5 March gives January,
// February and March. An invalid date, or an end month before the start month, gives an empty
// list.
std::vector<Mes> MesesDelPeriodo(const QDate &desde, const QDate &hasta)
{
    std::vector<Mes> meses;
    if (!desde.isValid() || !hasta.isValid())
        return meses;
    QDate inicio(desde.year(), desde.month(), 1);
    const QDate ultimo(hasta.year(), hasta.month(), 1);
    for (; inicio <= ultimo; inicio = inicio.addMonths(1)) {
        Mes m;
        m.mes = inicio.month();
        m.anio = inicio.year();
        m.inicio = inicio;
        m.fin = inicio.addMonths(1).addDays(-1);
        meses.push_back(m);
    }
    return meses;
}

// Adds to what the months already hold and passes over dates outside them. The split goes by sign,
// not by source, and egresos stays negative: 500 and -200 give ingresos 500 and egresos -200, so
// their sum is the net.
void AcumularEnMeses(std::vector<Mes> &meses, const std::vector<std::pair<QDate, Importe>> &montos)
{
    for (const auto &[fecha, monto] : montos) {
        auto m = std::find_if(meses.begin(), meses.end(),
                              [&fecha](const Mes &x) { return x.inicio <= fecha && fecha <= x.fin; });
        if (m == meses.end())
            continue;
        // Each amount as its detail shows it.
        const Importe comoSeMuestra = ImporteComoSeMuestra(monto);
        if (comoSeMuestra.Signo() >= 0)
            m->ingresos += comoSeMuestra;
        else
            m->egresos += comoSeMuestra;
    }
}

Consulta ConsultaResumenMensual(const ContextoDeTrabajo &ctx, const QDate &desde, const QDate &hasta)
{
    // IngresoDeEntidad wraps its columns in COALESCE, so it cannot give null; otherwise NOT would
    // give null too and the row would be lost. For an entity that is both income and partner, an
    // entry comes from the income source and an exit from the added one.
    std::vector<Fuente> fuentes = fuentesEntradas();
    // Each movement once: those already counted as an entity's income are
    // left out of the expense and partner rows.
    fuentes.push_back(fuenteEntidades(
        "(R.restaComoSalida = 1 OR R.divideGanancias = 1) AND NOT (" + IngresoDeEntidad + ")", 7));
    Filtro f;
    f.desde = desde;
    f.hasta = hasta;
    // Sets :depositos to 1, so collections deposited in a bank count in the summary as well.
    f.depositadoEnBanco = true;
    return {QStringLiteral("SELECT X.fecha, X.total FROM (\n") + union_(fuentes, false) +
                QStringLiteral("\n) X WHERE X.total <> 0"),
            parametros(ctx, f)};
}

std::vector<std::pair<QDate, Importe>> MontosResumenMensual(Conexion &c, const ContextoDeTrabajo &ctx,
                                                            const QDate &desde, const QDate &hasta)
{
    const Consulta consulta = ConsultaResumenMensual(ctx, desde, hasta);
    QSqlQuery q = c.Ejecutar(consulta.sql, consulta.parametros);
    std::vector<std::pair<QDate, Importe>> r;
    while (q.next())
        r.emplace_back(LeerFecha(q.value(0)), LeerImporte(q.value(1)));
    return r;
}

// The movements are summed per entity before the join, so a partner takes one row. The left join
// keeps partners without movements in the period, with a null Descuento.
Consulta ConsultaSocios(const ContextoDeTrabajo &ctx, const Filtro &f)
{
    return {
        QStringLiteral("SELECT R.idRecaudadora, R.Nombre, R.porcentajeGanancias, D.Descuento\n"
                       "FROM EntidadesRecaudadoras R\n"
                       "LEFT JOIN (SELECT ES.idRecaudadora, SUM(") +
            SqlComoSeMuestra(MontoConSigno) +
            QStringLiteral(") AS Descuento\n"
                           "           FROM ENTRADA_SALIDA ES WHERE ES.idEmpresa = :idEmpresa AND ") +
            enPeriodo("ES.Fecha") +
            QStringLiteral("\n           GROUP BY ES.idRecaudadora) D ON D.idRecaudadora = R.idRecaudadora\n"
                           "WHERE R.idEmpresa = :idEmpresa AND R.divideGanancias = 1\n"
                           "ORDER BY R.Nombre"),
        parametros(ctx, f)};
}

std::vector<Socio> Socios(Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f)
{
    const Consulta consulta = ConsultaSocios(ctx, f);
    QSqlQuery q = c.Ejecutar(consulta.sql, consulta.parametros);
    std::vector<Socio> socios;
    while (q.next()) {
        Socio s;
        s.idRecaudadora = q.value(0).toInt();
        s.nombre = q.value(1).toString();
        s.porcentaje = LeerImporte(q.value(2));
        // Empty means no movements in the period, as opposed to movements that cancel out to zero.
        s.descuento = q.value(3).isNull() ? QVariant() : LeerImporte(q.value(3)).AVariant();
        socios.push_back(s);
    }
    return socios;
}

// Without a partner matching a positive idRecaudadoraMitad, all share the total by percentages of
// 100. If that partner is the sole one, it takes the total. Otherwise it takes half of
// administracion and the others share what remains: with total 1,000, administracion 300 and
// percentages 30 and 20, it gets 150 and the others 510 and 340.
void DividirHonorarios(std::vector<Socio> &socios, const Importe &total, const Importe &administracion,
                       int idRecaudadoraMitad)
{
    auto mitad = std::find_if(socios.begin(), socios.end(),
                              [idRecaudadoraMitad](const Socio &s) { return s.idRecaudadora == idRecaudadoraMitad; });
    // The partners who share `importe` by their percentages (equally when
    // they are all 0), in cents, the shares adding up to it.
    auto repartir = [](const std::vector<Socio *> &entre, const Importe &importe, bool sobreCien) {
        std::vector<Importe> pesos;
        Importe suma;
        for (const Socio *s : entre) {
            pesos.push_back(s->porcentaje);
            suma += s->porcentaje;
        }
        // With all weights at 0 there would be nothing to divide by, so each partner weighs 1.
        // Sharing over 100 does not need this, as its whole is fixed.
        if (!sobreCien && suma.EsCero()) {
            pesos.assign(entre.size(), Importe::DesdeEntero(1));
            suma = Importe::DesdeEntero(qint64(entre.size()));
        }
        const std::vector<Importe> partes =
            RepartirImporte(importe, pesos, sobreCien ? Importe::DesdeEntero(100) : suma);
        for (size_t i = 0; i < entre.size(); ++i)
            entre[i]->honorarios = partes[i];
    };
    std::vector<Socio *> otros;
    // The end test must come first, because the last operand dereferences mitad. The pointers go
    // into socios, so the vector must not grow while they are in use.
    for (Socio &s : socios)
        if (mitad == socios.end() || idRecaudadoraMitad <= 0 || &s != &*mitad)
            otros.push_back(&s);
    if (idRecaudadoraMitad <= 0 || mitad == socios.end()) {
        repartir(otros, total, true);
    } else if (socios.size() == 1) {
        mitad->honorarios = total;
    } else {
        // The others get the total minus the rounded half, not minus the exact one, so the
        // rounding difference is not lost.
        mitad->honorarios = administracion.DividirEntero(2).Redondear(2, ModoRedondeo::MitadLejosDeCero);
        repartir(otros, total - mitad->honorarios, false);
    }
    // The deduction is already signed, so it is added: fees of 510 with withdrawals of 200 leave
    // 310.
    for (Socio &s : socios)
        s.saldo = s.honorarios + LeerImporte(s.descuento);
}

}
