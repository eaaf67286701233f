/*
 * Builds the SQL that lists, totals and stamps the cash movements from a single set of kind
 * definitions. Each definition plus a filter becomes one SELECT, and the SELECTs of the available
 * kinds are joined into a union that shares one set of bound values. The listing opens that union
 * and sorts its rows in memory, while the totals and the summary of open movements wrap it in an
 * aggregate query. Stamping and unstamping do not use the union: they update the source tables one
 * by one, inside a transaction the caller must already have open.
 */
#include "cash_sales/engine/MovimientosCaja.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"

#include <QStringList>
#include <tuple>

namespace MovimientosCaja {

namespace {

// The tenant of a contract and its folder, for the texts of the rent kinds.
const QString TextoContrato = QStringLiteral(
    "COALESCE(I.Nombre, '') || ' - Carpeta ' || COALESCE(CAST(A.numCarpeta AS TEXT), '-')");

// The aliases A, P, I, T, O and C exist only through a kind's own uniones. They may appear in its
// texts and in recaudadora, but not in condicion, which Sellar puts into an UPDATE that has no
// joins. U is taken by the users join that seleccion appends to every kind.
std::vector<TipoMovimiento> definirTipos()
{
    std::vector<TipoMovimiento> t;

    // Tenant payments: the money received when the payment was entered.
    // Payments not paid (guaranteed rents the tenant still owes) and the
    // payments generated for months before the system was used are not
    // money received.
    {
        TipoMovimiento m;
        m.codigo = PagoAlquiler;
        m.grupo = Grupo::Alquileres;
        m.tabla = "PagosAlquilerEnc";
        // A NULL in pagado or generado makes its comparison unknown, so such a row is neither
        // listed nor stamped.
        m.condicion = "PagosAlquilerEnc.pagado = 1 AND PagosAlquilerEnc.generado = 0";
        m.uniones = "JOIN Alquileres A ON A.idAlquiler = PagosAlquilerEnc.idAlquiler "
                    "LEFT JOIN Personas I ON I.idPersona = A.idInquilino";
        m.movimiento = "'Cobro de alquiler'";
        // Joining text with NULL gives NULL in SQL, so each nullable piece has its own COALESCE;
        // without it one missing value would blank the whole description. Payment 3 of folder 12
        // with receipt 45 starts with "Pago nro 3 - " and ends with " - Carpeta 12 - Recibo 45";
        // without a receipt it stops at the folder.
        m.detalle = "'Pago nro ' || COALESCE(CAST(PagosAlquilerEnc.nroPago AS TEXT), '') || ' - ' || " +
                    TextoContrato +
                    " || CASE WHEN COALESCE(PagosAlquilerEnc.numRecibo, '') = '' THEN '' "
                    "ELSE ' - Recibo ' || PagosAlquilerEnc.numRecibo END";
        m.total = "COALESCE(PagosAlquilerEnc.aCuenta, 0)";
        m.fecha = "PagosAlquilerEnc.fecha";
        m.hora = "COALESCE(PagosAlquilerEnc.hora, '')";
        // The contract's id, not the payment's: two payments of one contract give rows with the
        // same kind and IdMovimiento, so that pair does not identify a row.
        m.idMovimiento = "PagosAlquilerEnc.idAlquiler";
        m.depositado = "PagosAlquilerEnc.depositadoEnBanco";
        m.recaudadora = "A.idRecaudadora";
        t.push_back(m);
    }
    // Later payments of the balance of a tenant payment.
    {
        TipoMovimiento m;
        m.codigo = PagoACuenta;
        m.grupo = Grupo::Alquileres;
        m.tabla = "PagosACuentaDePagoAlquiler";
        // Every row of the table counts. The text cannot be left empty, because seleccion and
        // Sellar both write it between parentheses after an AND.
        m.condicion = "1 = 1";
        m.uniones = "JOIN PagosAlquilerEnc P ON P.idPago = PagosACuentaDePagoAlquiler.idPagoAlquiler "
                    "JOIN Alquileres A ON A.idAlquiler = P.idAlquiler "
                    "LEFT JOIN Personas I ON I.idPersona = A.idInquilino";
        m.movimiento = "'Pago a cuenta'";
        m.detalle = "'A cuenta del pago nro ' || COALESCE(CAST(P.nroPago AS TEXT), '') || ' - ' || " +
                    TextoContrato +
                    " || CASE WHEN COALESCE(PagosACuentaDePagoAlquiler.nroRecibo, '') = '' THEN '' "
                    "ELSE ' - Recibo ' || PagosACuentaDePagoAlquiler.nroRecibo END";
        m.total = "COALESCE(PagosACuentaDePagoAlquiler.aCuenta, 0)";
        m.fecha = "PagosACuentaDePagoAlquiler.fecha";
        m.hora = "COALESCE(PagosACuentaDePagoAlquiler.hora, '')";
        m.idMovimiento = "P.idAlquiler";
        m.depositado = "PagosACuentaDePagoAlquiler.depositadoEnBanco";
        m.recaudadora = "A.idRecaudadora";
        t.push_back(m);
    }
    // Rent received in advance.
    {
        TipoMovimiento m;
        m.codigo = AdelantoAlquiler;
        m.grupo = Grupo::Alquileres;
        m.tabla = "AdelantosAlquiler";
        m.condicion = "1 = 1";
        m.uniones = "JOIN Alquileres A ON A.idAlquiler = AdelantosAlquiler.idAlquiler "
                    "LEFT JOIN Personas I ON I.idPersona = A.idInquilino";
        m.movimiento = "'Adelanto alquiler'";
        m.detalle = "'Adelanto ' || COALESCE(AdelantosAlquiler.descripcion, '') || ' - ' || " + TextoContrato;
        m.total = "COALESCE(AdelantosAlquiler.monto, 0)";
        m.fecha = "AdelantosAlquiler.fecha";
        // This kind supplies no time. The empty text keeps the column's type and sorts the row
        // ahead of the timed rows of the same day.
        m.hora = "''";
        m.idMovimiento = "AdelantosAlquiler.idAlquiler";
        m.depositado = "AdelantosAlquiler.depositadoEnBanco";
        m.recaudadora = "A.idRecaudadora";
        t.push_back(m);
    }
    // Contract expenses once paid. An expense charged inside a tenant payment
    // (idPagoCobrado) is already in that payment's amount: it is a movement of
    // the cash (listed and stamped with it) but adds nothing.
    {
        TipoMovimiento m;
        m.codigo = GastoContrato;
        m.grupo = Grupo::Gastos;
        m.tabla = "GastosNuevoAlquiler";
        m.condicion = "GastosNuevoAlquiler.fechaPago IS NOT NULL";
        m.uniones = "JOIN Alquileres A ON A.idAlquiler = GastosNuevoAlquiler.idAlquiler "
                    "LEFT JOIN Personas I ON I.idPersona = A.idInquilino";
        m.movimiento = "'Gasto de contrato'";
        m.detalle = "COALESCE(GastosNuevoAlquiler.descripcion, '') || ' - ' || " + TextoContrato +
                    " || CASE WHEN GastosNuevoAlquiler.idPagoCobrado IS NULL THEN '' "
                    "ELSE ' (cobrado en el pago del mes)' END";
        // An expense with montoPagado 5000 gives 5000 when idPagoCobrado is NULL, and 0 when it is
        // set, as the tenant payment's row already holds that money.
        m.total = "CASE WHEN GastosNuevoAlquiler.idPagoCobrado IS NULL "
                  "THEN COALESCE(GastosNuevoAlquiler.montoPagado, 0) ELSE 0 END";
        m.fecha = "GastosNuevoAlquiler.fechaPago";
        m.hora = "''";
        m.idMovimiento = "GastosNuevoAlquiler.idAlquiler";
        // With depositado left empty, the bank filter does not drop these rows and their Banco
        // column is blank.
        m.recaudadora = "A.idRecaudadora";
        t.push_back(m);
    }
    // Extra entries and exits of the agency's cash: the rows whose entity is
    // not exclusive to consortia (also the rows without entity).
    {
        TipoMovimiento m;
        m.codigo = EntradaSalida;
        m.grupo = Grupo::EntradasSalidas;
        m.tabla = "ENTRADA_SALIDA";
        // Written as a subquery and not as a join so that it also works inside the UPDATE of
        // Sellar. NOT EXISTS keeps a row whose entity is not found or has a NULL
        // exclusivoConsorcios.
        m.condicion = "(ENTRADA_SALIDA.idRecaudadora IS NULL OR NOT EXISTS (SELECT 1 FROM EntidadesRecaudadoras X "
                      "WHERE X.idRecaudadora = ENTRADA_SALIDA.idRecaudadora AND X.exclusivoConsorcios = 1))";
        m.movimiento = "CASE WHEN ENTRADA_SALIDA.Movimiento = 'S' THEN 'Salida de caja' ELSE 'Entrada de caja' END";
        m.detalle = "COALESCE(ENTRADA_SALIDA.Concepto, '')";
        // The sign comes from Movimiento and not from the amount: a Monto of 1500 with 'S' gives
        // -1500. Any other value, NULL included, counts as an entry, and the text in movimiento
        // follows the same test.
        m.total = "CASE WHEN ENTRADA_SALIDA.Movimiento = 'S' THEN -ENTRADA_SALIDA.Monto ELSE ENTRADA_SALIDA.Monto END";
        m.fecha = "ENTRADA_SALIDA.Fecha";
        m.hora = "COALESCE(ENTRADA_SALIDA.Hora, '')";
        m.idMovimiento = "ENTRADA_SALIDA.idEntradaSalida";
        m.recaudadora = "ENTRADA_SALIDA.idRecaudadora";
        t.push_back(m);
    }
    // Short-stay collections.
    {
        TipoMovimiento m;
        m.codigo = AlquilerTemporal;
        m.grupo = Grupo::AlquileresTemporales;
        m.tabla = "AlquilerTemporalDet";
        // Both tables are named because the SELECT reads one and joins the other. All kinds go
        // into a single statement, so one absent table would make the whole listing fail.
        m.tablasDeOtraParte = {"AlquilerTemporalDet", "AlquilerTemporalEnc"};
        m.condicion = "1 = 1";
        m.uniones = "JOIN AlquilerTemporalEnc T ON T.idAlquiler = AlquilerTemporalDet.idAlquilerTmp "
                    "LEFT JOIN Personas I ON I.idPersona = T.idInquilino";
        m.movimiento = "'Alquiler temporal'";
        m.detalle = "COALESCE(AlquilerTemporalDet.descripcion, '') || ' - ' || COALESCE(I.Nombre, '')";
        m.total = "COALESCE(AlquilerTemporalDet.monto, 0)";
        m.fecha = "AlquilerTemporalDet.fecha";
        m.hora = "COALESCE(AlquilerTemporalDet.hora, '')";
        m.idMovimiento = "AlquilerTemporalDet.idAlquilerTmp";
        // Short stays have no collecting entity. A comparison with NULL is not true, so these rows
        // disappear as soon as the filter names an entity; the CAST gives the column a type for
        // that comparison.
        m.recaudadora = "CAST(NULL AS INTEGER)";
        t.push_back(m);
    }
    // Owner settlements: the money handed to the owner leaves the cash.
    {
        TipoMovimiento m;
        m.codigo = LiquidacionPropietario;
        m.grupo = Grupo::Liquidaciones;
        m.tabla = "LiquidacionesPropietarios";
        m.condicion = "1 = 1";
        m.uniones = "LEFT JOIN Personas O ON O.idPersona = LiquidacionesPropietarios.idPropietario";
        m.movimiento = "'Liquidación prop.'";
        m.detalle = "'Liquidación nro ' || CAST(LiquidacionesPropietarios.idLiquidacion AS TEXT) || ' a ' || "
                    "COALESCE(O.Nombre, '')";
        // Negated because the money goes out: a settlement of 800 is a row of -800 and is added to
        // egresos.
        m.total = "-COALESCE(LiquidacionesPropietarios.total, 0)";
        m.fecha = "LiquidacionesPropietarios.fecha";
        m.hora = "COALESCE(LiquidacionesPropietarios.hora, '')";
        m.idMovimiento = "LiquidacionesPropietarios.idLiquidacion";
        m.recaudadora = "LiquidacionesPropietarios.idRecaudadora";
        t.push_back(m);
    }
    // Quotes that are receipts of money.
    {
        TipoMovimiento m;
        m.codigo = Presupuesto;
        m.grupo = Grupo::Presupuestos;
        m.tabla = "Presupuestos";
        m.condicion = "Presupuestos.incluirEnCaja = 1";
        m.uniones = "LEFT JOIN Personas C ON C.idPersona = Presupuestos.idPersona";
        m.movimiento = "'Presupuesto'";
        // The quote's own text is cut to 120 here, which leaves 59 of the 179 characters that
        // seleccion allows for the receipt number, the name and the separators.
        m.detalle = "'Recibo nro ' || CAST(Presupuestos.idPresupuesto AS TEXT) || ' - ' || COALESCE(C.Nombre, '') || "
                    "' - ' || COALESCE(SUBSTR(Presupuestos.detalle, 1, 120), '')";
        m.total = "COALESCE(Presupuestos.total, 0)";
        m.fecha = "Presupuestos.fecha";
        m.hora = "''";
        m.idMovimiento = "Presupuestos.idPresupuesto";
        m.recaudadora = "Presupuestos.idRecaudadora";
        t.push_back(m);
    }
    // Short-stay owner settlements.
    {
        TipoMovimiento m;
        m.codigo = LiquidacionAlquilerTemporal;
        m.grupo = Grupo::AlquileresTemporales;
        m.tabla = "LiquidacionAlqTmpEnc";
        m.tablasDeOtraParte = {"LiquidacionAlqTmpEnc"};
        m.condicion = "1 = 1";
        m.uniones = "LEFT JOIN Personas O ON O.idPersona = LiquidacionAlqTmpEnc.idPropietario";
        m.movimiento = "'Liq. alq. temporal'";
        m.detalle = "'Liquidación temporal nro ' || CAST(LiquidacionAlqTmpEnc.idLiquidacionTmp AS TEXT) || ' a ' || "
                    "COALESCE(O.Nombre, '')";
        m.total = "-COALESCE(LiquidacionAlqTmpEnc.total, 0)";
        m.fecha = "LiquidacionAlqTmpEnc.fecha";
        m.hora = "COALESCE(LiquidacionAlqTmpEnc.hora, '')";
        m.idMovimiento = "LiquidacionAlqTmpEnc.idLiquidacionTmp";
        m.recaudadora = "CAST(NULL AS INTEGER)";
        t.push_back(m);
    }
    return t;
}

// The text uses :idEmpresa but does not bind it: the callers of union_ set it beforehand. The
// other parameters are set again by each kind, with the same value from the same filter, so all
// parts of the union can share them.
QString seleccion(const TipoMovimiento &m, const Filtro &f, Parametros &p)
{
    QStringList donde;
    // The parentheses keep a condicion that contains an OR from changing the meaning of the AND
    // chain.
    donde << m.tabla + ".idEmpresa = :idEmpresa" << "(" + m.condicion + ")";
    // A closing id takes precedence over soloMovsAbiertos. With neither, open and stamped
    // movements are both listed.
    if (f.idCierre > 0) {
        donde << m.tabla + ".idCierre = :idCierre";
        p.Set("idCierre", f.idCierre);
    } else if (f.soloMovsAbiertos) {
        donde << m.tabla + ".idCierre IS NULL";
    }
    // Dates are ignored when a closing is asked for, since its detail must not depend on a period.
    // BETWEEN includes both end days, and a row without a date does not match.
    if (f.consideraFechas && f.idCierre <= 0) {
        donde << m.fecha + " BETWEEN :fechaDesde AND :fechaHasta";
        p.Set("fechaDesde", f.fechaDesde);
        p.Set("fechaHasta", f.fechaHasta);
    }
    // A NULL flag counts as not deposited. Kinds without the flag are kept whatever the filter
    // says.
    if (!f.depositadoEnBanco && !m.depositado.isEmpty())
        donde << "COALESCE(" + m.depositado + ", 0) = 0";
    if (f.idRecaudadora != -1) {
        donde << m.recaudadora + " = :idRecaudadora";
        p.Set("idRecaudadora", f.idRecaudadora);
    }
    // These columns exist only in the contract expenses' table, so adding the conditions to
    // another kind would break the statement. Switching soloGastosFueraDeMes changes which rows
    // appear but not the totals, because a charged expense adds 0.
    if (m.codigo == GastoContrato) {
        if (f.soloGastosFueraDeMes)
            donde << "GastosNuevoAlquiler.idPagoCobrado IS NULL";
        if (f.idTipoGastoContrato != -1) {
            donde << "GastosNuevoAlquiler.idTipoGastoContrato = :idTipoGastoContrato";
            p.Set("idTipoGastoContrato", f.idTipoGastoContrato);
        }
    }
    // Kinds without the flag still supply an empty Banco, since UNION ALL needs the same number of
    // columns in every part.
    const QString banco = m.depositado.isEmpty()
                              ? QStringLiteral("''")
                              : "CASE WHEN COALESCE(" + m.depositado + ", 0) = 1 THEN 'Sí' ELSE '' END";
    // Built by joining the pieces (the SQL fragments are code, never data).
    // Each movement in cents, as its own window and receipts show it (a
    // tenant payment's total as stored, rounded to the cent): every reader
    // of the cash (its lists, prints, closing and the closing's detail)
    // reads and adds that same figure.
    return "SELECT " + m.movimiento + " AS Movimiento, SUBSTR(" + m.detalle + ", 1, 179) AS Detalle, " +
           SqlComoSeMuestra(m.total) + " AS Total, " + m.fecha + " AS Fecha, COALESCE(U.Nombre, '') AS Usuario, " + m.hora + " AS Hora, " +
           m.idMovimiento + " AS IdMovimiento, " + QString::number(m.codigo) + " AS TipoMovimeinto, " + m.tabla +
           ".idCierre AS idCierre, " + banco + " AS Banco\nFROM " + m.tabla + " " + m.uniones +
           " LEFT JOIN Usuarios U ON U.idUsuario = " + m.tabla + ".idUsuario\nWHERE " +
           donde.join(QStringLiteral(" AND "));
}

// The union of the kinds the filter includes, without order; empty when the
// filter includes none.
QString union_(Conexion &c, const Filtro &f, Parametros &p)
{
    QStringList partes;
    for (const TipoMovimiento *m : TiposDisponibles(c))
        if (f.IncluyeGrupo(m->grupo))
            partes << seleccion(*m, f, p);
    // UNION ALL and not UNION: two movements with the same text, amount and day are two separate
    // rows, and UNION would merge them and lower the totals.
    return partes.join(QStringLiteral("\nUNION ALL\n"));
}

// A union that yields no rows, with the columns of the movement rows.
const QString UnionVacia = QStringLiteral(
    "SELECT '' AS Movimiento, '' AS Detalle, 0 AS Total, CAST(NULL AS DATE) AS Fecha, '' AS Usuario, '' AS Hora, "
    "0 AS IdMovimiento, 0 AS TipoMovimeinto, CAST(NULL AS INTEGER) AS idCierre, '' AS Banco FROM Empresa WHERE 1 = 0");
}

const std::vector<TipoMovimiento> &TiposMovimientoCaja()
{
    // Built on the first call and never changed afterwards, so the pointers that TiposDisponibles
    // and BuscarTipo return into this vector stay valid while the program runs.
    static const std::vector<TipoMovimiento> tipos = definirTipos();
    return tipos;
}

std::vector<const TipoMovimiento *> TiposDisponibles(Conexion &c)
{
    std::vector<const TipoMovimiento *> r;
    for (const TipoMovimiento &m : TiposMovimientoCaja()) {
        // A kind that names no tables is available without asking the database. One that names
        // several needs them all, and the && stops asking after the first one missing.
        bool disponible = true;
        for (const QString &tabla : m.tablasDeOtraParte)
            disponible = disponible && ExisteTabla(c, tabla);
        if (disponible)
            r.push_back(&m);
    }
    return r;
}

// Returns null for a code outside the definitions, such as 0 or 10, so the caller must check
// before using the result.
const TipoMovimiento *BuscarTipo(int codigo)
{
    for (const TipoMovimiento &m : TiposMovimientoCaja())
        if (m.codigo == codigo)
            return &m;
    return nullptr;
}

bool Filtro::IncluyeGrupo(Grupo g) const
{
    // There is no default case, so a compiler can warn when a new Grupo is not handled. Such a
    // group would reach the final false and not be listed, although Sellar, which takes no filter,
    // would still stamp its rows.
    switch (g) {
    case Grupo::Alquileres: return incluirAlquileres;
    case Grupo::AlquileresTemporales: return incluirAlquileresTmp;
    case Grupo::Gastos: return incluirGastos;
    case Grupo::EntradasSalidas: return incluirES;
    case Grupo::Liquidaciones: return incluirLiquidaciones;
    case Grupo::Presupuestos: return incluirPresupuestos;
    }
    return false;
}

bool Filtro::SinFiltros() const
{
    // A newly made Filtro answers true, as these are its defaults. The filter of FiltroDeCierre
    // answers false because it turns soloMovsAbiertos off.
    return incluirAlquileres && incluirAlquileresTmp && incluirGastos && incluirES && incluirLiquidaciones &&
           incluirPresupuestos && soloGastosFueraDeMes && soloMovsAbiertos && depositadoEnBanco &&
           idRecaudadora == -1 && idTipoGastoContrato == -1;
}

Filtro FiltroDeCierre(int idCierre)
{
    Filtro f;
    f.idCierre = idCierre;
    // With an id above 0, seleccion does not look at this flag or the next. With 0 or less, the
    // result would select open and stamped movements alike, so the caller must pass a real
    // closing's id.
    f.soloMovsAbiertos = false;
    f.consideraFechas = false;
    return f;
}

Filtro FiltroMovimientosAbiertos()
{
    Filtro f;
    // Must be turned off here: it is on by default, and the dates of a new Filtro are invalid, so
    // the period condition would have no usable bounds.
    f.consideraFechas = false;
    return f;
}

Consulta ConsultaMovimientos(Conexion &c, const Filtro &filtro, int idEmpresa)
{
    Consulta q;
    q.parametros.Set("idEmpresa", idEmpresa);
    const QString u = union_(c, filtro, q.parametros);
    // When no group is included, the substitute statement still runs and gives the dataset its
    // usual columns with no rows.
    q.sql = u.isEmpty() ? UnionVacia : u;
    return q;
}

void AbrirMovimientos(Dataset &destino, Conexion &c, const Filtro &filtro, int idEmpresa)
{
    const Consulta q = ConsultaMovimientos(c, filtro, idEmpresa);
    // The rows shown stay until the new ones are read.
    destino.SetSQL(q.sql);
    destino.ParametrosConsulta() = q.parametros;
    destino.Abrir(c);
    // The statement has no ORDER BY, so the rows get their order only here, after they are read.
    OrdenarMovimientos(destino);
}

void OrdenarMovimientos(Dataset &destino)
{
    // In date and time order (then kind and id). Sorting the read rows by
    // their keys costs much less than letting the engine sort the whole rows.
    struct Clave {
        qint64 dia;
        // Compared as text, which gives clock order because the hours are zero-padded: "09:30"
        // comes before "10:05", and an empty time before both.
        QString hora;
        int tipo;
        int id;
    };
    const int cFecha = destino.IndiceCampo("Fecha"), cHora = destino.IndiceCampo("Hora"),
              cTipo = destino.IndiceCampo("TipoMovimeinto"), cId = destino.IndiceCampo("IdMovimiento");
    std::vector<Clave> claves;
    claves.reserve(size_t(destino.CantidadFilas()));
    for (int i = 0; i < destino.CantidadFilas(); ++i) {
        const QDate fecha = LeerFecha(destino.ValorEn(i, cFecha));
        // A row without a valid date gets day 0 and so sorts ahead of the dated ones.
        claves.push_back({fecha.isValid() ? fecha.toJulianDay() : 0, destino.ValorEn(i, cHora).toString(),
                          destino.ValorEn(i, cTipo).toInt(), destino.ValorEn(i, cId).toInt()});
    }
    // The comparison takes a and b as positions in the order the rows were read, the order in
    // which claves was filled. The keys are copies, so moving rows does not disturb them.
    destino.OrdenarFilas([&claves](int a, int b) {
        const Clave &x = claves[size_t(a)], &y = claves[size_t(b)];
        return std::tie(x.dia, x.hora, x.tipo, x.id) < std::tie(y.dia, y.hora, y.tipo, y.id);
    });
    destino.Primero();
}

Totales CalcularTotales(Conexion &c, const Filtro &filtro, int idEmpresa)
{
    Parametros p;
    p.Set("idEmpresa", idEmpresa);
    const QString u = union_(c, filtro, p);
    // The union may be empty here and needs no substitute: TotalesDeMovimientos then returns its
    // initial totals without running a query.
    return TotalesDeMovimientos(c, u, p);
}

Totales TotalesDeMovimientos(Conexion &c, const QString &sql, const Parametros &p)
{
    Totales t;
    if (sql.isEmpty())
        return t;
    // The rows as they are shown, in cents, are added.
    const QString fila = SqlComoSeMuestra(QStringLiteral("M.Total"));
    // Each row is rounded before it is added: two amounts of 10.004 give 20.00, while adding first
    // would give 20.008, shown as 20.01. Rows of 200 and -50 give ingresos 200 and egresos -50.
    // SUM over no rows is NULL, hence the outer COALESCE. The given statement is nested as a
    // subquery, so it must not end in a semicolon.
    QSqlQuery q = c.Ejecutar("SELECT COALESCE(SUM(CASE WHEN " + fila + " >= 0 THEN " + fila + " ELSE 0 END), 0), " +
                                 "COALESCE(SUM(CASE WHEN " + fila + " < 0 THEN " + fila + " ELSE 0 END), 0) FROM (\n" +
                                 sql + "\n) M",
                             p);
    if (q.next()) {
        t.ingresos = Importe::DesdeVariant(q.value(0));
        t.egresos = Importe::DesdeVariant(q.value(1));
    }
    return t;
}

MovimientosAbiertos ResumenMovimientosAbiertos(Conexion &c, int idEmpresa)
{
    MovimientosAbiertos r;
    Parametros p;
    p.Set("idEmpresa", idEmpresa);
    const QString u = union_(c, FiltroMovimientosAbiertos(), p);
    if (u.isEmpty())
        return r;
    // MIN and MAX skip NULL dates, so an undated movement is counted but does not affect the first
    // or last date.
    QSqlQuery q = c.Ejecutar("SELECT COUNT(*), MIN(M.Fecha), MAX(M.Fecha) FROM (\n" + u + "\n) M", p);
    if (q.next()) {
        r.cantidad = q.value(0).toInt();
        r.primera = LeerFecha(q.value(1));
        r.ultima = LeerFecha(q.value(2));
    }
    return r;
}

int Sellar(Conexion &c, int idCierre, int idEmpresa)
{
    // Each kind is a separate UPDATE, so without a transaction a failure halfway would leave some
    // tables stamped and others open.
    c.ExigirTransaccion(QStringLiteral("sellar los movimientos de un cierre de caja"));
    int filas = 0;
    // Rows that already carry a closing's id are left alone, so a movement belongs to one closing
    // at most. The columns are qualified with the table's name as in condicion, whose subquery may
    // read another table. The two-argument arg fills both places in one pass, so text inserted
    // from condicion is not searched for markers again.
    for (const TipoMovimiento *m : TiposDisponibles(c))
        filas += c.Modificar(QStringLiteral("UPDATE %1 SET idCierre = :idCierre WHERE %1.idEmpresa = :idEmpresa "
                                            "AND %1.idCierre IS NULL AND (%2)")
                                 .arg(m->tabla, m->condicion),
                             {{"idCierre", idCierre}, {"idEmpresa", idEmpresa}});
    // Contract expenses charged inside a tenant payment are stamped and counted too, so this
    // number can be higher than the cantidad of ResumenMovimientosAbiertos, which leaves them out.
    return filas;
}

int QuitarSello(Conexion &c, int idCierre, int idEmpresa)
{
    c.ExigirTransaccion(QStringLiteral("quitar el sello de un cierre de caja"));
    int filas = 0;
    // The kind's condicion is deliberately absent from this UPDATE: a row that stopped meeting it
    // after being stamped is still released. Running it again for the same closing finds no rows
    // and returns 0.
    for (const TipoMovimiento *m : TiposDisponibles(c))
        filas += c.Modificar(QStringLiteral("UPDATE %1 SET idCierre = NULL WHERE idEmpresa = :idEmpresa "
                                            "AND idCierre = :idCierre")
                                 .arg(m->tabla),
                             {{"idCierre", idCierre}, {"idEmpresa", idEmpresa}});
    return filas;
}

}
