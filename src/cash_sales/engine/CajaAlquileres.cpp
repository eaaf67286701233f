/*
 * Fills the datasets that list, for one company, a period and an optional entity, the collections
 * from tenants, the payments to owners, the owner settlements, the account movements and the fees,
 * and nets them by currency. Each opening function keeps a constant statement and passes it to
 * abrirCajaAlquileres, which binds the filter and loads the caller's dataset. Owner payments and
 * settlement fees are then rewritten in memory in cents, so the rows read as the related screens
 * show them. HonorariosDePagos runs no query: it picks its rows from the dataset
 * AbrirPagosAPropietarios filled, which must be opened first. Neto works only on lists of currency
 * and amount.
 */
#include "cash_sales/engine/CajaAlquileres.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/domain/CifrasPagoPropietario.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/HonorariosDeLiquidacion.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>

namespace CajaAlquileres {

namespace {

// The period on `fecha` and the entity on `recaudadora` (a row without
// entity matches only -1).
QString condicionCajaAlquileres(const QString &fecha, const QString &recaudadora)
{
    // Both ends of the period are included. The text starts with AND, so it must follow a WHERE
    // that already holds a condition. The two arguments become part of the SQL itself, so they
    // must be column names written in code, while the filter's values stay bound.
    return QStringLiteral(" AND %1 >= :desde AND %1 <= :hasta"
                          " AND (:idRecaudadora = -1 OR COALESCE(%2, -1) = :idRecaudadora)")
        .arg(fecha, recaudadora);
}

// The property of a contract as the owner screens show it.
const QString TextoInmuebleAlquiler = QStringLiteral(
    "'( ' || COALESCE(I.codigo, '') || ') ' || COALESCE(T.Nombre, '') || ' En ' || COALESCE(I.direccion, '')");

// Contract, property, tenant, owner and currency of a tenant payment `P`.
const QString UnionesPagoInquilino = QStringLiteral(
    " INNER JOIN Alquileres A ON (A.idAlquiler = P.idAlquiler)"
    " INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble)"
    " LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble)"
    " LEFT JOIN Personas PI ON (PI.idPersona = A.idInquilino)"
    " LEFT JOIN Personas PP ON (PP.idPersona = I.idPropietario)"
    " LEFT JOIN Monedas M ON (M.idMoneda = COALESCE(P.idMoneda, A.idMoneda))");

// The instalments and months a tenant payment `P` covers.
const QString MesesDelPago = QStringLiteral(
    "P.nroPago, P.nroPagoHasta, P.nroMesPagado, P.nroMesPagadoHasta, P.AnioPagado, P.AnioPagadoHasta");

// "Pago nro 4", or a payment of several months whole, its instalments and
// months named as the payments console names them: "Pagos nro 4 a 6 (Abril
// a Junio 2024)"; "Pago a cuenta del pago nro 4" / "de los pagos ..." for a
// later payment on account of it.
QString DescripcionCobro(const Dataset &p)
{
    // Works on the current row of a collection and needs the columns of MesesDelPago plus
    // aCuentaDelPago, the flag that tells the two halves of the AbrirPagosInquilinos union apart.
    const int nro = LeerEntero(p.Valor(QStringLiteral("nroPago")), 0);
    const int hasta = LeerEntero(p.Valor(QStringLiteral("nroPagoHasta")), 0);
    const bool aCuenta = LeerEntero(p.Valor(QStringLiteral("aCuentaDelPago")), 0) == 1;
    // A missing nroPagoHasta reads as 0, so it falls here with the single payments: nroPago 4 with
    // no upper number gives "Pago nro 4", and 4 with 6 goes on to the range text.
    if (hasta <= nro) {
        // A null number leaves the text without a figure instead of showing a payment 0.
        const QString numero = p.EsNulo(QStringLiteral("nroPago")) ? QString() : QString::number(nro);
        return (aCuenta ? QStringLiteral("Pago a cuenta del pago nro ") : QStringLiteral("Pago nro ")) + numero;
    }
    const int anio = LeerEntero(p.Valor(QStringLiteral("AnioPagado")), 0);
    const int anioHasta = LeerEntero(p.Valor(QStringLiteral("AnioPagadoHasta")), 0);
    const QString meses =
        TextoMesesDelPago(LeerEntero(p.Valor(QStringLiteral("nroMesPagado")), 0),
                          LeerEntero(p.Valor(QStringLiteral("nroMesPagadoHasta")), 0), anio, anioHasta, true);
    return QStringLiteral("%1 nro %2 a %3 (%4)")
        .arg(aCuenta ? QStringLiteral("Pago a cuenta de los pagos") : QStringLiteral("Pagos"))
        .arg(nro)
        .arg(hasta)
        .arg(meses);
}

// A settlement saved before settlements recorded their currency is in the
// local currency.
const QString MonedaLiquidacion = QStringLiteral("COALESCE(L.idMoneda, 1)");

// The one place where the lists are opened. `extra` carries the parameters only one statement has,
// such as :tipo, and is taken by value so that the shared ones can be added to it.
void abrirCajaAlquileres(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f, const QString &sql,
                         Parametros extra = {})
{
    extra.Set("idEmpresa", ctx.idEmpresa)
        .Set("idRecaudadora", f.idRecaudadora)
        .Set("desde", f.desde)
        .Set("hasta", f.hasta);
    // The dataset may still be open from an earlier filter, so it is closed before its statement
    // changes. The parameters are assigned as a whole, which keeps none of the previous opening's.
    d.Cerrar();
    d.SetSQL(sql);
    d.ParametrosConsulta() = extra;
    d.Abrir(c);
}

// The owner payments read into `d` with their stored total ("total"), fees
// withheld ("Honorarios") and what they handed over ("Monto"), put in cents
// as each payment's window, receipts and settlement show them
// (CifrasEnCentavos): the total and what was handed over each rounded, the
// fees the total less what was paid, so that a row adds up and a total of
// the rows is the sum of what is shown.
void ponerEnCentavos(Dataset &d)
{
    // Expects `d` already open with these three columns, whose names must match the aliases in
    // AbrirPagosAPropietarios.
    const int cTotal = d.IndiceCampo(QStringLiteral("total"));
    const int cHonorarios = d.IndiceCampo(QStringLiteral("Honorarios"));
    const int cMonto = d.IndiceCampo(QStringLiteral("Monto"));
    QList<QVariantList> filas;
    filas.reserve(d.CantidadFilas());
    for (int i = 0; i < d.CantidadFilas(); ++i) {
        QVariantList v = d.ValoresEn(i);
        const Importe total = LeerImporte(v.at(cTotal)), retenidos = LeerImporte(v.at(cHonorarios));
        // What was paid enters as total less fees, before rounding. With a total of 100.004 and
        // fees of 33.336, the paid 66.668 shows as 66.67 and the total as 100.00, so the fees
        // become 33.33; rounded alone they would be 33.34 and the row would not add up.
        const CifrasPagoPropietario c = CifrasEnCentavos({total, retenidos, total - retenidos, Importe()});
        v[cTotal] = c.total.AVariant();
        v[cHonorarios] = c.honorarios.AVariant();
        // The handed-over amount is rounded from its own column and not taken from the figures
        // above, so a payment that handed over something other than total less fees keeps that
        // amount. Halves go away from zero: 92.555 gives 92.56.
        v[cMonto] = LeerImporte(v.at(cMonto)).Redondear(2, ModoRedondeo::MitadLejosDeCero).AVariant();
        filas << v;
    }
    d.CargarFilas(filas);
}

// The rows of the settlements listed, incomes or expenses (`tabla` and its
// key, given by code), by settlement, each group in the order stored.
QHash<int, std::vector<Importe>> filasDeLiquidaciones(Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f,
                                                      const QString &tabla, const QString &clave,
                                                      QHash<int, QList<int>> *claves = nullptr)
{
    // Brings every row of the settlements in the filter, not just the fee rows, because the cents
    // of one expense depend on the whole settlement. The period and entity conditions are those of
    // the fee list, so both cover the same settlements. `tabla` and `clave` are placed in the SQL
    // as text and cannot be bound.
    const QString sql =
        QStringLiteral("SELECT R.idLiquidacion, R.%2, COALESCE(R.monto, 0) FROM %1 R INNER JOIN LiquidacionesPropietarios L"
                       " ON (L.idLiquidacion = R.idLiquidacion)\nWHERE L.idEmpresa = :idEmpresa")
            .arg(tabla, clave)
        + condicionCajaAlquileres(QStringLiteral("L.fecha"), QStringLiteral("L.idRecaudadora"))
        + QStringLiteral("\nORDER BY R.idLiquidacion, R.%1").arg(clave);
    QSqlQuery q = c.Ejecutar(sql, Parametros{}
                                      .Set("idEmpresa", ctx.idEmpresa)
                                      .Set("idRecaudadora", f.idRecaudadora)
                                      .Set("desde", f.desde)
                                      .Set("hasta", f.hasta));
    QHash<int, std::vector<Importe>> filas;
    while (q.next()) {
        const int idLiquidacion = q.value(0).toInt();
        // The amount and its key are appended in the same pass, so position k in one list and
        // position k in the other belong to the same row. The caller relies on this to put each
        // rounded amount back on its row.
        filas[idLiquidacion].push_back(LeerImporte(q.value(2)));
        if (claves)
            (*claves)[idLiquidacion] << q.value(1).toInt();
    }
    return filas;
}

// The settlements' fee rows read into `d` ("Honorarios", by
// idEgresoLiquidacion) as each settlement's window shows them: its rows in
// cents, the expenses the incomes less the total (LiquidacionEnCentavosDeMontos),
// so that a settlement of one invoice lists the fees its owner payment's
// receipt and "Honorarios de pagos" show.
void ponerFilasDeHonorariosEnCentavos(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f)
{
    // With no fee rows there is nothing to adjust, and the two extra queries are spared.
    if (d.Vacio())
        return;
    const QHash<int, std::vector<Importe>> ingresos =
        filasDeLiquidaciones(c, ctx, f, QStringLiteral("IngresosLiquidacion"), QStringLiteral("idIngresoLiquidacion"));
    QHash<int, QList<int>> claves;
    const QHash<int, std::vector<Importe>> egresos = filasDeLiquidaciones(
        c, ctx, f, QStringLiteral("EgresosLiquidacion"), QStringLiteral("idEgresoLiquidacion"), &claves);
    QHash<int, Importe> enCentavos;
    for (auto it = egresos.cbegin(); it != egresos.cend(); ++it) {
        // A settlement without income rows is absent from `ingresos`, and value() then gives an
        // empty list, so its expenses are still worked out.
        const LiquidacionEnCentavos l = LiquidacionEnCentavosDeMontos(ingresos.value(it.key()), it.value());
        const QList<int> &ids = claves[it.key()];
        // Pairs by position: this needs `egresos` to come back with one amount per expense row, in
        // the order given. The map ends up holding all expenses of the settlements, of which only
        // the fee rows are looked up below.
        for (qsizetype k = 0; k < ids.size(); ++k)
            enCentavos.insert(ids.at(k), l.egresos.at(size_t(k)));
    }
    const int cEgreso = d.IndiceCampo(QStringLiteral("idEgresoLiquidacion"));
    const int cHonorarios = d.IndiceCampo(QStringLiteral("Honorarios"));
    QList<QVariantList> filas;
    filas.reserve(d.CantidadFilas());
    for (int i = 0; i < d.CantidadFilas(); ++i) {
        QVariantList v = d.ValoresEn(i);
        // The expenses are read by a later query than the rows in `d`, so a key may be missing
        // from the map. Such a row keeps its own amount, put in the form in which amounts are
        // shown.
        const auto it = enCentavos.constFind(v.at(cEgreso).toInt());
        v[cHonorarios] = (it != enCentavos.constEnd() ? *it : ImporteComoSeMuestra(LeerImporte(v.at(cHonorarios))))
                             .AVariant();
        filas << v;
    }
    d.CargarFilas(filas);
}

}

// Joins two kinds of collection: paid tenant payments that are not marked `generado`, dated by the
// payment, and the later payments on account, dated by themselves. The second half does not test
// `pagado`, so those are listed even while their payment is still unpaid. Both halves give the
// idPago of the tenant payment, so idPago can repeat and does not identify a row.
void AbrirPagosInquilinos(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f)
{
    // The halves of the union must keep the same columns in the same order. The names come from
    // the first half, and ORDER BY 3, 1 sorts by position, that is by fecha and then idPago: a
    // column inserted before fecha would change the sorting.
    static const QString sql =
        QStringLiteral("SELECT P.idPago, P.idAlquiler, P.fecha, 0 AS aCuentaDelPago, ") + MesesDelPago
        + QStringLiteral(", ")
        + TextoInmuebleAlquiler
        + QStringLiteral(" AS Inmueble, COALESCE(PI.Nombre, '') AS Inquilino, COALESCE(PP.Nombre, '') AS Propietario,"
                         " COALESCE(P.aCuenta, 0) AS ACuenta, COALESCE(M.Nombre, '') AS Moneda\n"
                         "FROM PagosAlquilerEnc P")
        + UnionesPagoInquilino
        + QStringLiteral("\nWHERE A.idEmpresa = :idEmpresa AND P.pagado = 1 AND P.generado = 0")
        + condicionCajaAlquileres(QStringLiteral("P.fecha"), QStringLiteral("A.idRecaudadora"))
        + QStringLiteral("\nUNION ALL\n"
                         "SELECT P.idPago, P.idAlquiler, C.fecha, 1, ") + MesesDelPago + QStringLiteral(", ")
        + TextoInmuebleAlquiler
        + QStringLiteral(", COALESCE(PI.Nombre, ''), COALESCE(PP.Nombre, ''), COALESCE(C.aCuenta, 0),"
                         " COALESCE(M.Nombre, '')\n"
                         "FROM PagosACuentaDePagoAlquiler C INNER JOIN PagosAlquilerEnc P ON (P.idPago = C.idPagoAlquiler)")
        + UnionesPagoInquilino
        + QStringLiteral("\nWHERE A.idEmpresa = :idEmpresa")
        + condicionCajaAlquileres(QStringLiteral("C.fecha"), QStringLiteral("A.idRecaudadora"))
        + QStringLiteral("\nORDER BY 3, 1");
    // The same dataset can be opened again with another filter, and the check keeps the calculated
    // field from being added twice.
    if (!d.CamposCalculados().contains(QStringLiteral("descripcion")))
        d.AgregarCampoCalculado(QStringLiteral("descripcion"), [](const Dataset &p) {
            return QVariant(DescripcionCobro(p));
        });
    abrirCajaAlquileres(d, c, ctx, f, sql);
}

void AbrirPagosAPropietarios(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f)
{
    // An owner payment's total and what it handed over read alike whichever
    // writer stored it (the editor or a settlement), then in cents.
    static const QString sql =
        QStringLiteral("SELECT PP.idPago, PP.fecha, COALESCE(PP.numRecibo, '') AS numRecibo,"
                       " COALESCE(O.Nombre, '') AS Propietario, ")
        + SqlTotalPagoPropietario(QStringLiteral("PP"))
        + QStringLiteral(" AS total, ") + SqlHonorariosRetenidos(QStringLiteral("PP")) + QStringLiteral(" AS Honorarios, ")
        + SqlEntregadoPagoPropietario(QStringLiteral("PP"))
        + QStringLiteral(" AS Monto, COALESCE(M.Nombre, '') AS Moneda\n"
                       "FROM PagosAlquilerPropEnc PP LEFT JOIN Personas O ON (O.idPersona = PP.idPropietario)\n"
                       "LEFT JOIN Monedas M ON (M.idMoneda = PP.idMoneda)\n"
                       "WHERE PP.idEmpresa = :idEmpresa")
        + condicionCajaAlquileres(QStringLiteral("PP.fecha"), QStringLiteral("PP.idRecaudadora"))
        + QStringLiteral("\nORDER BY PP.fecha, PP.idPago");
    abrirCajaAlquileres(d, c, ctx, f, sql);
    // Must follow the opening, since it rewrites the rows already loaded. HonorariosDePagos later
    // copies these figures in cents.
    ponerEnCentavos(d);
}

// The left joins keep a settlement whose owner or currency row is not found, with an empty name.
// Unlike the owner payments, `Monto` is given here as stored, without rounding.
void AbrirLiquidaciones(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f)
{
    static const QString sql =
        QStringLiteral("SELECT L.idLiquidacion, L.fecha, COALESCE(O.Nombre, '') AS Propietario,"
                       " COALESCE(L.total, 0) AS Monto, COALESCE(M.Nombre, '') AS Moneda\n"
                       "FROM LiquidacionesPropietarios L LEFT JOIN Personas O ON (O.idPersona = L.idPropietario)\n"
                       "LEFT JOIN Monedas M ON (M.idMoneda = ")
        + MonedaLiquidacion
        + QStringLiteral(")\nWHERE L.idEmpresa = :idEmpresa")
        + condicionCajaAlquileres(QStringLiteral("L.fecha"), QStringLiteral("L.idRecaudadora"))
        + QStringLiteral("\nORDER BY L.fecha, L.idLiquidacion");
    abrirCajaAlquileres(d, c, ctx, f, sql);
}

// Lists the movements of one `tipo` that belong to no consorcio. Those of type 'S' come out
// negative, a stored 150 as -150, and Neto counts on that sign. The condition :idRecaudadora = -1
// compares no column: as soon as an entity is chosen, the list is empty.
void AbrirMovimientos(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f, const QString &tipo)
{
    static const QString sql =
        QStringLiteral("SELECT MC.idMovimiento, MC.fecha, COALESCE(MC.concepto, '') AS concepto,"
                       " COALESCE(PE.Nombre, '') AS Persona,"
                       " CASE WHEN MC.tipo = 'S' THEN -MC.monto ELSE MC.monto END AS Monto,"
                       " COALESCE(M.Nombre, '') AS Moneda\n"
                       "FROM MovimientosCtaCte MC LEFT JOIN Personas PE ON (PE.idPersona = MC.idPersona)\n"
                       "LEFT JOIN Monedas M ON (M.idMoneda = MC.idMoneda)\n"
                       "WHERE MC.idEmpresa = :idEmpresa AND MC.tipo = :tipo AND MC.idConsorcio IS NULL"
                       " AND :idRecaudadora = -1 AND MC.fecha >= :desde AND MC.fecha <= :hasta\n"
                       "ORDER BY MC.fecha, MC.idMovimiento");
    Parametros p;
    p.Set("tipo", tipo);
    abrirCajaAlquileres(d, c, ctx, f, sql, p);
}

// Takes its rows from `pagos` as they stand, so both lists show the same cents and the same
// filter. It has to be called again whenever `pagos` is reopened.
void HonorariosDePagos(const Dataset &pagos, Dataset &honorarios)
{
    const QStringList campos{QStringLiteral("idPago"), QStringLiteral("fecha"), QStringLiteral("Propietario"),
                             QStringLiteral("Honorarios"), QStringLiteral("Moneda")};
    QList<int> indices;
    for (const QString &campo : campos)
        indices << pagos.IndiceCampo(campo);
    // The 3 is the place of "Honorarios" in `campos`, so reordering that list means changing this
    // index too.
    const int cHonorarios = indices.at(3);
    QList<QVariantList> filas;
    for (int i = 0; i < pagos.CantidadFilas(); ++i) {
        // Leaves out payments with no fees or negative ones. The test sees the amounts already in
        // cents, so fees of 0.004 on a total of 100 have become 0.00 and give no row.
        if (LeerImporte(pagos.ValorEn(i, cHonorarios)) <= Importe())
            continue;
        QVariantList fila;
        for (int c : indices)
            fila << pagos.ValorEn(i, c);
        filas << fila;
    }
    honorarios.DefinirCampos(campos);
    honorarios.CargarFilas(filas);
}

// Gives one row per fee expense, so a settlement with two of them appears twice.
// idEgresoLiquidacion has to stay among the columns, because the step in cents finds each row's
// amount by it, and that step must receive the same filter used to open the list.
void AbrirHonorariosLiquidaciones(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f)
{
    static const QString sql =
        QStringLiteral("SELECT L.idLiquidacion, E.idEgresoLiquidacion, L.fecha, COALESCE(O.Nombre, '') AS Propietario,"
                       " COALESCE(E.monto, 0) AS Honorarios, COALESCE(M.Nombre, '') AS Moneda\n"
                       "FROM EgresosLiquidacion E INNER JOIN LiquidacionesPropietarios L"
                       " ON (L.idLiquidacion = E.idLiquidacion)\n"
                       "LEFT JOIN Personas O ON (O.idPersona = L.idPropietario)\n"
                       "LEFT JOIN Monedas M ON (M.idMoneda = ")
        + MonedaLiquidacion
        + QStringLiteral(")\nWHERE L.idEmpresa = :idEmpresa AND ") + SqlEsFilaDeHonorarios(QStringLiteral("E"))
        + condicionCajaAlquileres(QStringLiteral("L.fecha"), QStringLiteral("L.idRecaudadora"))
        + QStringLiteral("\nORDER BY L.fecha, L.idLiquidacion, E.idEgresoLiquidacion");
    abrirCajaAlquileres(d, c, ctx, f, sql);
    ponerFilasDeHonorariosEnCentavos(d, c, ctx, f);
}

// Each row of the four lists holds the currency name first and the amount second. For one
// currency, collections of 1000, owner payments of 900, entries of 50 and exits of -30 give 1000 -
// 900 + 50 - 30 = 120.
QList<QVariantList> Neto(const QList<QVariantList> &cobros, const QList<QVariantList> &aPropietarios,
                         const QList<QVariantList> &entradas, const QList<QVariantList> &salidas)
{
    QMap<QString, Importe> totales;
    const auto sumar = [&totales](const QList<QVariantList> &lista, bool restar) {
        for (const QVariantList &fila : lista) {
            const Importe monto = LeerImporte(fila.value(1));
            // A currency seen for the first time starts from zero, so one that appears in a single
            // list still gets its total. Rows with an empty currency name are added together under
            // that empty name.
            totales[fila.value(0).toString()] += restar ? -monto : monto;
        }
    };
    sumar(cobros, false);
    sumar(aPropietarios, true);
    sumar(entradas, false);
    // The exits are added and not subtracted because they arrive already negative from
    // AbrirMovimientos; subtracting them would raise the net.
    sumar(salidas, false);
    QList<QVariantList> r;
    // The map is ordered by key, so the result comes by currency name whatever the order of the
    // lists. A currency whose net is zero is still returned.
    for (auto it = totales.cbegin(); it != totales.cend(); ++it)
        r.append({it.key(), it.value().AVariant()});
    return r;
}

}
