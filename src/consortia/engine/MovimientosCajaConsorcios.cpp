/*
 * Builds the SQL that lists, totals, stamps, un-stamps and copies to a closing's detail the money
 * movements of several unlike tables. definirTipos describes each table once as SQL fragments, and
 * seleccion turns one description plus a Filtro into a SELECT whose columns match those of the
 * others. union_ glues the included SELECTs together for the listing, the totals and the detail
 * copy, while the stamping functions put the same table, key and condition fragments into UPDATE
 * statements. Those UPDATEs demand an open transaction of the caller, since a closing touches
 * several tables that must change together.
 */
#include "consortia/engine/MovimientosCajaConsorcios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

#include <QSqlQuery>
#include <QStringList>

namespace MovimientosCajaConsorcios {

// Empty unless someone assigns it, so Sellar tests it before each call; invoking an empty
// std::function throws.
std::function<void(int)> GanchoSellado;

namespace {

// The consortium's name for the texts (alias CO of the joins).
const QString NombreConsorcio = QStringLiteral("COALESCE(CO.nombre, '')");

// Both %1 marks take the same column. A receipt '123' gives ' - Recibo 123'; a NULL or blank one
// gives '', so the text it is appended to does not turn NULL.
QString textoRecibo(const QString &columna)
{
    return QStringLiteral("CASE WHEN COALESCE(%1, '') = '' THEN '' ELSE ' - Recibo ' || %1 END").arg(columna);
}

std::vector<TipoMovimiento> definirTipos()
{
    // The order of the push_back calls is the order in which sources are joined in the union and
    // stamped by Sellar.
    std::vector<TipoMovimiento> t;
    // Payments of the units' debits.
    {
        TipoMovimiento m;
        m.codigo = PagoUnidad;
        m.grupo = Grupo::Liquidaciones;
        m.tabla = QStringLiteral("CO_PagosMovimiento");
        m.clave = QStringLiteral("idPagoMovimiento");
        m.sello = QStringLiteral("idCierre");
        // A condition that holds for every row, rather than an empty string: the text is placed
        // between parentheses in SELECT and UPDATE alike, and empty ones would be invalid SQL.
        m.condicion = QStringLiteral("1 = 1");
        // Left joins keep a payment in the listing and the totals even when its debit, unit or
        // consortium is not found; the joins only feed texts and must never decide which money
        // counts.
        m.uniones = QStringLiteral(
            "LEFT JOIN CO_Movimientos MV ON MV.idMovimiento = CO_PagosMovimiento.idMovimiento "
            "LEFT JOIN CO_UnidadFuncional UF ON UF.idUnidadFuncional = MV.idUnidadFuncional "
            "LEFT JOIN CO_Consorcios CO ON CO.idConsorcio = UF.idConsorcio");
        // The texts of a settlement's payments list: receipt, debit concept,
        // consortium and unit.
        m.movimiento = QStringLiteral("'Cobro Liquidación '");
        // Each nullable piece is wrapped in COALESCE because joining a NULL with || makes the
        // whole text NULL. A missing piece leaves its separators in place.
        m.detalle = QStringLiteral("COALESCE(CO_PagosMovimiento.nroRecibo, '') || ' - ' || COALESCE(MV.concepto, '') "
                                   "|| ' - ' || ") +
                    NombreConsorcio + QStringLiteral(" || ' - ' || COALESCE(UF.ubicacion, '')");
        m.total = QStringLiteral("COALESCE(CO_PagosMovimiento.total, 0)");
        m.fecha = QStringLiteral("CO_PagosMovimiento.fecha");
        m.hora = QStringLiteral("COALESCE(CO_PagosMovimiento.hora, '')");
        m.excluido = QStringLiteral("COALESCE(CO_PagosMovimiento.excluirDeCaja, 0)");
        // Left without COALESCE, as seleccion adds it. Sources that leave this field empty are not
        // affected by the bank deposit filter.
        m.depositado = QStringLiteral("CO_PagosMovimiento.depositadoEnBanco");
        t.push_back(m);
    }
    // Entries of the owners' current accounts of a consortium.
    {
        TipoMovimiento m;
        m.codigo = EntradaCtaCte;
        m.grupo = Grupo::Liquidaciones;
        m.tabla = QStringLiteral("MovimientosCtaCte");
        m.clave = QStringLiteral("idMovimiento");
        m.sello = QStringLiteral("idCierreCO");
        // The subquery uses its own alias X instead of the CO of the joins, because this same text
        // also goes into UPDATE statements, where those joins do not exist.
        m.condicion = QStringLiteral("MovimientosCtaCte.tipo = 'E' AND EXISTS (SELECT 1 FROM CO_Consorcios X "
                                     "WHERE X.idConsorcio = MovimientosCtaCte.idConsorcio)");
        m.uniones = QStringLiteral(
            "LEFT JOIN CO_Consorcios CO ON CO.idConsorcio = MovimientosCtaCte.idConsorcio "
            "LEFT JOIN CO_UnidadFuncional UF ON UF.idUnidadFuncional = MovimientosCtaCte.idUnidadFuncional "
            "LEFT JOIN Personas PE ON PE.idPersona = MovimientosCtaCte.idPersona");
        m.movimiento = QStringLiteral("'Cta Cte propietario'");
        // The unit part appears only when a unit with a location was found, so an entry made for
        // the consortium as a whole shows no dangling ' - UF '.
        m.detalle = QStringLiteral("'Cta Cte - ' || COALESCE(MovimientosCtaCte.concepto, '') || ' - ' || ") +
                    NombreConsorcio +
                    QStringLiteral(" || CASE WHEN UF.ubicacion IS NULL THEN '' ELSE ' - UF ' || UF.ubicacion END || "
                                   "' - ' || COALESCE(PE.Nombre, '') || ") +
                    textoRecibo(QStringLiteral("MovimientosCtaCte.nroRecibo"));
        m.total = QStringLiteral("COALESCE(MovimientosCtaCte.monto, 0)");
        m.fecha = QStringLiteral("MovimientosCtaCte.fecha");
        m.hora = QStringLiteral("COALESCE(MovimientosCtaCte.hora, '')");
        m.excluido = QStringLiteral("COALESCE(MovimientosCtaCte.excluirDeCaja, 0)");
        m.depositado = QStringLiteral("MovimientosCtaCte.depositadoEnBanco");
        t.push_back(m);
    }
    // Expenses recorded directly (those of a payment order come in as the
    // order itself).
    {
        TipoMovimiento m;
        m.codigo = GastoDirecto;
        m.grupo = Grupo::EntradasSalidas;
        m.tabla = QStringLiteral("CO_Egresos");
        m.clave = QStringLiteral("idEgreso");
        m.sello = QStringLiteral("idCierre");
        // An expense tied to a payment order is left out here because the OrdenDePago source
        // already subtracts that order's total; taking both would count the same money twice.
        m.condicion = QStringLiteral("CO_Egresos.idOrdenDePago IS NULL");
        // Tests the sum, not each amount: 100 + 50 + 0 is listed, while 0 + 0 + 0 is not. It is
        // kept apart from condicion so that a row adding up to zero is still stamped by the
        // closing.
        m.enCaja = QStringLiteral("COALESCE(CO_Egresos.montoComunes, 0) + COALESCE(CO_Egresos.montoExtra, 0) + "
                                  "COALESCE(CO_Egresos.montoOtros, 0) <> 0");
        m.uniones = QStringLiteral("LEFT JOIN CO_Consorcios CO ON CO.idConsorcio = CO_Egresos.idConsorcio");
        m.movimiento = QStringLiteral("'Gasto del consorcio'");
        m.detalle = NombreConsorcio + QStringLiteral(" || ' - ' || COALESCE(CO_Egresos.concepto, '')");
        // The same three amounts as in enCaja, negated because the money leaves: 100 common, 50
        // extra and NULL others give -150. Change both expressions together, or rows listed and
        // amounts shown will disagree.
        m.total = QStringLiteral("-(COALESCE(CO_Egresos.montoComunes, 0) + COALESCE(CO_Egresos.montoExtra, 0) + "
                                 "COALESCE(CO_Egresos.montoOtros, 0))");
        m.fecha = QStringLiteral("CO_Egresos.fecha");
        m.hora = QStringLiteral("COALESCE(CO_Egresos.hora, '')");
        m.excluido = QStringLiteral("COALESCE(CO_Egresos.excluirDeCaja, 0)");
        t.push_back(m);
    }
    // Extra money movements.
    {
        TipoMovimiento m;
        m.codigo = MovimientoExtra;
        m.grupo = Grupo::EntradasSalidas;
        m.tabla = QStringLiteral("CO_GastosExtrasConsorcio");
        m.clave = QStringLiteral("idGastoExtra");
        m.sello = QStringLiteral("idCierre");
        m.condicion = QStringLiteral("1 = 1");
        m.uniones =
            QStringLiteral("LEFT JOIN CO_Consorcios CO ON CO.idConsorcio = CO_GastosExtrasConsorcio.idConsorcio");
        m.movimiento = QStringLiteral("'Movimiento extra'");
        m.detalle = NombreConsorcio + QStringLiteral(" || ' - ' || COALESCE(CO_GastosExtrasConsorcio.descripcion, '')");
        m.total = QStringLiteral("COALESCE(CO_GastosExtrasConsorcio.monto, 0)");
        m.fecha = QStringLiteral("CO_GastosExtrasConsorcio.fecha");
        m.hora = QStringLiteral("COALESCE(CO_GastosExtrasConsorcio.hora, '')");
        // A constant, as this source has no exclusion mark here. Asking for excluded movements
        // only yields the test 0 = 1, which removes the whole source; asking for formal ones
        // yields 0 = 0, which keeps it.
        m.excluido = QStringLiteral("0");
        t.push_back(m);
    }
    // Entries and exits of the collecting entities kept for consortia.
    {
        TipoMovimiento m;
        m.codigo = EntradaSalida;
        m.grupo = Grupo::EntradasSalidas;
        m.tabla = QStringLiteral("ENTRADA_SALIDA");
        m.clave = QStringLiteral("idEntradaSalida");
        m.sello = QStringLiteral("idCierreCO");
        // The table also holds rows of other entities, so both the listing and the stamping depend
        // on this check. An entity that is not found, or whose flag is NULL, does not qualify.
        m.condicion = QStringLiteral("EXISTS (SELECT 1 FROM EntidadesRecaudadoras X WHERE X.idRecaudadora = "
                                     "ENTRADA_SALIDA.idRecaudadora AND X.exclusivoConsorcios = 1)");
        m.uniones = QStringLiteral("LEFT JOIN EntidadesRecaudadoras ER ON ER.idRecaudadora = ENTRADA_SALIDA.idRecaudadora");
        m.movimiento =
            QStringLiteral("CASE WHEN ENTRADA_SALIDA.Movimiento = 'S' THEN 'Salida de caja' ELSE 'Entrada de caja' END");
        m.detalle = QStringLiteral("COALESCE(ENTRADA_SALIDA.Concepto, '') || CASE WHEN ER.Nombre IS NULL THEN '' "
                                   "ELSE ' - ' || ER.Nombre END");
        // The stored amount carries no direction; Movimiento gives it. A row 'S' of 200 becomes
        // -200, and any other kind keeps its sign, matching the 'Salida' or 'Entrada' text chosen
        // above.
        m.total = QStringLiteral(
            "CASE WHEN ENTRADA_SALIDA.Movimiento = 'S' THEN -ENTRADA_SALIDA.Monto ELSE ENTRADA_SALIDA.Monto END");
        m.fecha = QStringLiteral("ENTRADA_SALIDA.Fecha");
        m.hora = QStringLiteral("COALESCE(ENTRADA_SALIDA.Hora, '')");
        m.excluido = QStringLiteral("COALESCE(ENTRADA_SALIDA.excluirDeCaja, 0)");
        t.push_back(m);
    }
    // Payment orders: the money paid to a supplier leaves the cash once the
    // order is approved.
    {
        TipoMovimiento m;
        m.codigo = OrdenDePago;
        m.grupo = Grupo::OrdenesDePago;
        m.tabla = QStringLiteral("CO_OrdenesDePago");
        m.clave = QStringLiteral("idOrden");
        m.sello = QStringLiteral("idCierre");
        m.condicion = QStringLiteral("1 = 1");
        // Only state 2 counts as money. Because this is not part of condicion, orders in other
        // states can carry a closing's stamp without appearing in its rows or totals.
        m.enCaja = QStringLiteral("CO_OrdenesDePago.idEstado = 2");
        // A NULL state is read as 1, so it counts as pending. The COALESCE also keeps the NOT that
        // Sellar puts around this from evaluating to NULL.
        m.aprobadosConElCierre = QStringLiteral("COALESCE(CO_OrdenesDePago.idEstado, 1) = 1");
        m.uniones = QStringLiteral("LEFT JOIN CO_Consorcios CO ON CO.idConsorcio = CO_OrdenesDePago.idConsorcio "
                                   "LEFT JOIN Proveedores PR ON PR.idProveedor = CO_OrdenesDePago.idProveedor");
        m.movimiento = QStringLiteral("'Orden de pago'");
        m.detalle = QStringLiteral("'OP nro ' || CAST(CO_OrdenesDePago.nroOrden AS TEXT) || ' - ' || ") +
                    NombreConsorcio +
                    QStringLiteral(" || ' - ' || COALESCE(PR.nombre, '') || ' - ' || "
                                   "COALESCE(CO_OrdenesDePago.concepto, '')");
        m.total = QStringLiteral("-COALESCE(CO_OrdenesDePago.total, 0)");
        m.fecha = QStringLiteral("CO_OrdenesDePago.fecha");
        m.hora = QStringLiteral("COALESCE(CO_OrdenesDePago.hora, '')");
        m.excluido = QStringLiteral("0");
        t.push_back(m);
    }
    // When adding a source, fill at least the table, key, stamp, condition, texts, total, date,
    // time and exclusion fields; only enCaja, aprobadosConElCierre, depositado and uniones may
    // stay empty.
    return t;
}

// The rows of one source under the filter, with the movement columns.
QString seleccion(const TipoMovimiento &m, const Filtro &f, Parametros &p)
{
    // Conditions are collected here and joined with AND at the end. Each fragment goes in
    // parentheses so that one containing its own AND or OR still acts as a single condition.
    QStringList donde;
    donde << m.tabla + QStringLiteral(".idEmpresa = :idEmpresa") << QStringLiteral("(") + m.condicion + ")";
    if (!m.enCaja.isEmpty())
        donde << QStringLiteral("(") + m.enCaja + ")";
    // A closing id takes precedence over soloMovsAbiertos, since a row cannot carry a stamp and be
    // open at once. With neither, open and stamped rows both come out.
    if (f.idCierre > 0) {
        donde << m.tabla + "." + m.sello + QStringLiteral(" = :idCierre");
        p.Set(QStringLiteral("idCierre"), f.idCierre);
    } else if (f.soloMovsAbiertos) {
        donde << m.tabla + "." + m.sello + QStringLiteral(" IS NULL");
    }
    // incluye has already limited the union to the one source with this code, which matters
    // because ids of different tables can coincide. A tipo with idMovimiento left at 0 looks for
    // the key 0.
    if (f.tipo > 0) {
        donde << m.tabla + "." + m.clave + QStringLiteral(" = :idMovimiento");
        p.Set(QStringLiteral("idMovimiento"), f.idMovimiento);
    }
    // Both ends are included. The dates are ignored for a closing, so its rows come out complete
    // whatever range the filter still holds.
    if (f.consideraFechas && f.idCierre <= 0) {
        donde << m.fecha + QStringLiteral(" BETWEEN :fechaDesde AND :fechaHasta");
        p.Set(QStringLiteral("fechaDesde"), f.fechaDesde);
        p.Set(QStringLiteral("fechaHasta"), f.fechaHasta);
    }
    // Turning the flag off keeps rows whose mark is 0 or NULL; sources with no such mark pass
    // untouched.
    if (!f.depositadoEnBanco && !m.depositado.isEmpty())
        donde << QStringLiteral("COALESCE(") + m.depositado + QStringLiteral(", 0) = 0");
    // Any other value, such as the default -1, adds no condition. Only 0 or 1 can reach the text,
    // so writing the number straight into the SQL is bounded.
    if (f.verMovsTipo == 0 || f.verMovsTipo == 1)
        donde << m.excluido + QStringLiteral(" = ") + QString::number(f.verMovsTipo);
    // Built by joining the pieces (the SQL fragments are code, never data).
    // Each movement in cents, as its own window shows it (as the general
    // cash reads its movements).
    return QStringLiteral("SELECT ") + m.movimiento + QStringLiteral(" AS Movimiento, SUBSTR(") + m.detalle +
           QStringLiteral(", 1, 255) AS Detalle, ") + SqlComoSeMuestra(m.total) + QStringLiteral(" AS Total, ") +
           m.fecha +
           QStringLiteral(" AS Fecha, COALESCE(USU.Nombre, '') AS Usuario, ") + m.hora + QStringLiteral(" AS Hora, ") +
           m.tabla + "." + m.clave + QStringLiteral(" AS IdMovimiento, ") + QString::number(m.codigo) +
           QStringLiteral(" AS TipoMovimeinto, ") + m.tabla + "." + m.sello + QStringLiteral(" AS idCierre, ") +
           m.excluido + QStringLiteral(" AS excluirDeCaja\nFROM ") + m.tabla + " " + m.uniones +
           QStringLiteral(" LEFT JOIN Usuarios USU ON USU.idUsuario = ") + m.tabla +
           QStringLiteral(".idUsuario\nWHERE ") + donde.join(QStringLiteral(" AND "));
}

// A specific kind overrides the group boxes: with tipo 107 the payment orders are included even if
// incluirOrdenesDePago is off. An unknown code such as 105 matches no source and gives an empty
// union.
bool incluye(const TipoMovimiento &m, const Filtro &f)
{
    if (f.tipo > 0)
        return m.codigo == f.tipo;
    return f.IncluyeGrupo(m.grupo);
}

// The union of the sources the filter includes; empty when it includes none.
QString union_(const Filtro &f, Parametros &p)
{
    // UNION ALL pairs columns by position and keeps equal rows, which plain UNION would merge,
    // losing money from the totals. All SELECTs share one parameter set: each source sets the same
    // names to the same values from the filter.
    QStringList partes;
    for (const TipoMovimiento &m : TiposMovimientoConsorcios())
        if (incluye(m, f))
            partes << seleccion(m, f, p);
    return partes.join(QStringLiteral("\nUNION ALL\n"));
}

// Returns no rows but the same columns, in the same order, as seleccion, so a listing with every
// group switched off still opens with its usual fields. Keep both lists in step. The casts give
// the NULL columns a type.
const QString UnionVacia = QStringLiteral(
    "SELECT '' AS Movimiento, '' AS Detalle, 0 AS Total, CAST(NULL AS DATE) AS Fecha, '' AS Usuario, '' AS Hora, "
    "0 AS IdMovimiento, 0 AS TipoMovimeinto, CAST(NULL AS INTEGER) AS idCierre, 0 AS excluirDeCaja "
    "FROM Empresa WHERE 1 = 0");

} // namespace

const std::vector<TipoMovimiento> &TiposMovimientoConsorcios()
{
    // Built on the first call and kept until the program ends, so references and pointers into it,
    // such as those from BuscarTipo, stay valid.
    static const std::vector<TipoMovimiento> tipos = definirTipos();
    return tipos;
}

// Returns a null pointer for an unknown code, for instance 105, which no source uses; callers must
// check it before use.
const TipoMovimiento *BuscarTipo(int codigo)
{
    for (const TipoMovimiento &m : TiposMovimientoConsorcios())
        if (m.codigo == codigo)
            return &m;
    return nullptr;
}

bool Filtro::IncluyeGrupo(Grupo g) const
{
    switch (g) {
    case Grupo::Liquidaciones: return incluirLiquidaciones;
    case Grupo::EntradasSalidas: return incluirES;
    case Grupo::OrdenesDePago: return incluirOrdenesDePago;
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new group is not handled above.
    return false;
}

// True for a default Filtro. idMovimiento and the two dates are not checked because they have no
// effect while tipo is 0 and consideraFechas is off. A new filter field that narrows the rows has
// to be added here too.
bool Filtro::SinFiltros() const
{
    return incluirLiquidaciones && incluirES && incluirOrdenesDePago && soloMovsAbiertos && depositadoEnBanco &&
           !consideraFechas && verMovsTipo == -1 && idCierre <= 0 && tipo <= 0;
}

Filtro FiltroMovimientosAbiertos()
{
    // The defaults of Filtro are the definition of "open movements": changing one of them changes
    // what this returns.
    return Filtro();
}

// Expects an id above 0. With 0, seleccion would add no stamp condition at all, and both open and
// closed movements would come out.
Filtro FiltroDeCierre(int idCierre)
{
    Filtro f;
    f.idCierre = idCierre;
    f.soloMovsAbiertos = false;
    return f;
}

MovimientosCaja::Consulta ConsultaMovimientos(const Filtro &filtro, int idEmpresa)
{
    MovimientosCaja::Consulta q;
    // Set before the union is built because every source's WHERE uses :idEmpresa; union_ then adds
    // the values its own filters need.
    q.parametros.Set(QStringLiteral("idEmpresa"), idEmpresa);
    const QString u = union_(filtro, q.parametros);
    q.sql = u.isEmpty() ? UnionVacia : u;
    return q;
}

void AbrirMovimientos(Dataset &destino, Conexion &c, const Filtro &filtro, int idEmpresa)
{
    const MovimientosCaja::Consulta q = ConsultaMovimientos(filtro, idEmpresa);
    // The rows shown stay until the new ones are read.
    destino.SetSQL(q.sql);
    // The values must be in place before Abrir runs the statement, whose placeholders depend on
    // the filter.
    destino.ParametrosConsulta() = q.parametros;
    destino.Abrir(c);
    // The union carries no ORDER BY, so rows arrive in no guaranteed order and are sorted once
    // loaded.
    MovimientosCaja::OrdenarMovimientos(destino);
}

MovimientosCaja::Totales CalcularTotales(Conexion &c, const Filtro &filtro, int idEmpresa)
{
    Parametros p;
    p.Set(QStringLiteral("idEmpresa"), idEmpresa);
    // The same union the listing uses, so the totals cover exactly the rows shown for that filter.
    // With no source included, the text passed on is empty.
    const QString u = union_(filtro, p);
    return MovimientosCaja::TotalesDeMovimientos(c, u, p);
}

int Sellar(Conexion &c, int idCierre, int idEmpresa, bool conPendientes)
{
    // Several tables are updated one after another; without a transaction a failure halfway would
    // leave some stamped and others open.
    c.ExigirTransaccion(QStringLiteral("sellar los movimientos de un cierre de caja de consorcios"));
    int filas = 0;
    for (const TipoMovimiento &m : TiposMovimientoConsorcios()) {
        QString condicion = m.condicion;
        // Narrows only sources that declare aprobadosConElCierre. For payment orders the condition
        // becomes (1 = 1) AND NOT (COALESCE(idEstado, 1) = 1), so pending ones stay open while
        // approved and other states are stamped.
        if (!conPendientes && !m.aprobadosConElCierre.isEmpty())
            condicion = QStringLiteral("(%1) AND NOT (%2)").arg(condicion, m.aprobadosConElCierre);
        // Uses condicion but not enCaja, so rows that are not listed are frozen as well. The IS
        // NULL test keeps a row already taken by another closing with its own stamp. The
        // multi-argument arg replaces all marks in one pass, so text inside a fragment is never
        // expanded again.
        filas += c.Modificar(QStringLiteral("UPDATE %1 SET %2 = :idCierre WHERE %1.idEmpresa = :idEmpresa "
                                            "AND %1.%2 IS NULL AND (%3)")
                                 .arg(m.tabla, m.sello, condicion),
                             {{QStringLiteral("idCierre"), idCierre}, {QStringLiteral("idEmpresa"), idEmpresa}});
        if (GanchoSellado)
            GanchoSellado(m.codigo);
    }
    return filas;
}

// Matches on the closing's id, so stamps of other closings survive. It needs no equivalent of
// conPendientes: orders that Sellar left open carry no stamp to clear.
int QuitarSello(Conexion &c, int idCierre, int idEmpresa)
{
    c.ExigirTransaccion(QStringLiteral("quitar el sello de un cierre de caja de consorcios"));
    int filas = 0;
    for (const TipoMovimiento &m : TiposMovimientoConsorcios())
        filas += c.Modificar(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %1.idEmpresa = :idEmpresa "
                                            "AND %1.%2 = :idCierre AND (%3)")
                                 .arg(m.tabla, m.sello, m.condicion),
                             {{QStringLiteral("idCierre"), idCierre}, {QStringLiteral("idEmpresa"), idEmpresa}});
    return filas;
}

// Checks condicion only, so an unapproved order or an expense adding up to zero still answers
// true. An unknown kind answers false without a query.
bool EsMovimientoDeCaja(Conexion &c, int idEmpresa, int tipo, int idMovimiento)
{
    const TipoMovimiento *m = BuscarTipo(tipo);
    if (!m)
        return false;
    return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1.%2 = :idMovimiento AND "
                                    "%1.idEmpresa = :idEmpresa AND (%3)")
                         .arg(m->tabla, m->clave, m->condicion),
                     {{QStringLiteral("idMovimiento"), idMovimiento}, {QStringLiteral("idEmpresa"), idEmpresa}})
               .toInt()
           > 0;
}

// Makes no exception for pending orders, unlike Sellar without conPendientes. An unknown kind
// throws ErrorVardelia before any SQL runs.
void SellarMovimiento(Conexion &c, int idCierre, int idEmpresa, int tipo, int idMovimiento)
{
    c.ExigirTransaccion(QStringLiteral("sellar un movimiento de la caja de consorcios"));
    const TipoMovimiento *m = BuscarTipo(tipo);
    if (!m)
        throw ErrorVardelia(QStringLiteral("Tipo de movimiento de caja de consorcios desconocido: %1").arg(tipo));
    // The IS NULL test sits in the UPDATE itself instead of in an earlier read, so a row stamped
    // meanwhile from another workstation does not match and the call fails rather than overwriting
    // that stamp.
    c.ModificarUna(QStringLiteral("UPDATE %1 SET %2 = :idCierre WHERE %1.%3 = :idMovimiento AND "
                                  "%1.idEmpresa = :idEmpresa AND %1.%2 IS NULL AND (%4)")
                       .arg(m->tabla, m->sello, m->clave, m->condicion),
                   {{QStringLiteral("idCierre"), idCierre},
                    {QStringLiteral("idMovimiento"), idMovimiento},
                    {QStringLiteral("idEmpresa"), idEmpresa}},
                   QStringLiteral("El movimiento ya pertenece a un cierre de caja o fue modificado desde otro puesto."));
}

void QuitarSelloDeMovimiento(Conexion &c, int idCierre, int idEmpresa, int tipo, int idMovimiento)
{
    c.ExigirTransaccion(QStringLiteral("quitar el sello de un movimiento de la caja de consorcios"));
    const TipoMovimiento *m = BuscarTipo(tipo);
    if (!m)
        throw ErrorVardelia(QStringLiteral("Tipo de movimiento de caja de consorcios desconocido: %1").arg(tipo));
    // Unlike QuitarSello it does not add condicion: the key, the agency and the closing's id are
    // enough, so a row that no longer meets its source's condition can still be released.
    c.ModificarUna(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %1.%3 = :idMovimiento AND "
                                  "%1.idEmpresa = :idEmpresa AND %1.%2 = :idCierre")
                       .arg(m->tabla, m->sello, m->clave),
                   {{QStringLiteral("idCierre"), idCierre},
                    {QStringLiteral("idMovimiento"), idMovimiento},
                    {QStringLiteral("idEmpresa"), idEmpresa}},
                   QStringLiteral("El movimiento ya no pertenece a ese cierre de caja."));
}

int CopiarADetalle(Conexion &c, int idCierre, const Filtro &filtro, int idEmpresa, bool soloLasQueFaltan)
{
    Parametros p;
    p.Set(QStringLiteral("idEmpresa"), idEmpresa);
    const QString u = union_(filtro, p);
    // With no source included there is nothing to put in the FROM, so it stops before building the
    // INSERT.
    if (u.isEmpty())
        return 0;
    // A name of its own, because the filter may already have set :idCierre inside the union. The
    // closing that receives the detail and the one being filtered can therefore differ.
    p.Set(QStringLiteral("idCierreDetalle"), idCierre);
    // Texts are cut to fixed lengths before insertion: an hour '14:35:20' is kept as '14:35'. Rows
    // come through seleccion, so stamped rows that do not count as money are not copied. Without
    // soloLasQueFaltan nothing is compared with the existing detail; with it, kind and id together
    // identify a row, since ids alone may repeat between tables.
    return c.Modificar(QStringLiteral("INSERT INTO CierresDeCajaConsorciosDet (idCierre, fecha, hora, movimiento, "
                                      "detalle, total, usuario, excluirDeCaja, idMovimiento, tipoMovimiento) "
                                      "SELECT :idCierreDetalle, M.Fecha, SUBSTR(M.Hora, 1, 5), "
                                      "SUBSTR(M.Movimiento, 1, 100), M.Detalle, M.Total, SUBSTR(M.Usuario, 1, 50), "
                                      "M.excluirDeCaja, M.IdMovimiento, M.TipoMovimeinto FROM (\n") +
                           u + QStringLiteral("\n) M") +
                           (soloLasQueFaltan
                                ? QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM CierresDeCajaConsorciosDet D "
                                                 "WHERE D.idCierre = :idCierreDetalle AND D.tipoMovimiento = "
                                                 "M.TipoMovimeinto AND D.idMovimiento = M.IdMovimiento) "
                                                 "ORDER BY M.TipoMovimeinto, M.IdMovimiento")
                                : QString()),
                       p);
}

}
