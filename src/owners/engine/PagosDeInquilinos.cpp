/*
 * Reads tenants' rent payments and their contracts for the owner side, and composes and stores
 * guaranteed months the tenant has not paid. A payments read runs a header query, then line
 * queries with the same filter and parameters, gathers the lines in hashes by payment key and
 * hands them to the headers at the end. Contracts come in bulk with part of their fields, or one
 * by one in full, and ContratosDeRentas keeps both. A guaranteed month is composed from the
 * contract or rebuilt from a dataset copy, then written by GrabarAlquilerGarantizado, which needs
 * the caller's transaction.
 */
#include "owners/engine/PagosDeInquilinos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/LineasDePagos.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/rules/ComposicionDelPeriodo.h"
#include "collections/rules/LecturaDelPeriodo.h"
#include "plataforma/Conexion.h"
#include "plataforma/FuncionesBase.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/domain/MesesCubiertos.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <memory>

namespace {

// The tenant payments with the display data owner payments list.
const char *kSelectPagos =
    "SELECT PAE.idPago, PAE.idAlquiler, PAE.fecha, PAE.fechaProxVto, PAE.nroPago, PAE.nroPagoHasta, "
    "PAE.nroMesPagado, PAE.AnioPagado, PAE.nroMesPagadoHasta, PAE.AnioPagadoHasta, PAE.total, "
    "PAE.saldoUsadoCtaCte, PAE.montoMora, PAE.montoAlquiler, PAE.montoAlquilerConDesctos, PAE.porcComisionInmo, "
    "PAE.porcComisionFacturable, PAE.ajusteComision, PAE.topeFacturable, PAE.idMoneda, PAE.numRecibo, PAE.obs, "
    "PAE.pagado, PAE.redondeoMeses, PAE.idPagoApropietario, "
    "'( ' || COALESCE(I.codigo, '') || ') ' || COALESCE(T.Nombre, '') || ' En ' || COALESCE(I.direccion, '') "
    "AS Inmueble, P.Nombre AS Inquilino, I.idTipoInmueble, A.ordenLiquidacion, "
    "f_saldoDeUnPagoDeAlquiler(PAE.idPago) AS saldo "
    "FROM PagosAlquilerEnc PAE INNER JOIN Alquileres A ON (A.idAlquiler = PAE.idAlquiler) "
    "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
    "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
    "LEFT JOIN Personas P ON (P.idPersona = A.idInquilino) "
    "WHERE ";

// The payment columns, then the display data the full select adds.
// From "idAlquiler" to "obs", the header every reader of a payment shares
// (leerEncabezado), in its order.
const char *const kColumnasPago[] = {
    "idPago",           "idAlquiler",     "fecha",          "fechaProxVto",         "nroPago",
    "nroPagoHasta",     "nroMesPagado",   "AnioPagado",     "nroMesPagadoHasta",    "AnioPagadoHasta",
    "total",            "saldoUsadoCtaCte", "montoAlquiler", "montoAlquilerConDesctos", "porcComisionInmo",
    "porcComisionFacturable", "ajusteComision", "topeFacturable", "idMoneda", "obs",
    "montoMora",        "numRecibo",      "pagado",         "redondeoMeses",        "idPagoApropietario", "Inmueble",
    "Inquilino",        "idTipoInmueble", "ordenLiquidacion", "saldo"};
// Taken from the array itself, so a name added there widens PosicionesPago too. With the 30 names
// above, a query over kSelectPagosSolos fills 25 positions and leaves the last five (Inmueble to
// saldo) at -1.
constexpr int kCantidadColumnasPago = int(sizeof(kColumnasPago) / sizeof(kColumnasPago[0]));

// Where each column is in the query's rows (-1: not selected, read as Null).
struct PosicionesPago {
    int i[kCantidadColumnasPago];
    // Resolves the names once per query, so reading a row needs no lookup by name. It also frees
    // the selects from following the order of kColumnasPago: they list montoMora before
    // montoAlquiler, the array lists it after obs.
    explicit PosicionesPago(const QSqlQuery &q)
    {
        const QSqlRecord r = q.record();
        for (int k = 0; k < kCantidadColumnasPago; ++k)
            i[k] = r.indexOf(QLatin1String(kColumnasPago[k]));
    }
};

// The header of a tenant payment, each column read through `v` by its name
// (in any case), in the order of kColumnasPago: a stored payment's row and
// the guaranteed month's copy are read alike.
template <class Columna>
void leerEncabezado(PagoInquilino &p, const Columna &v)
{
    // The order of these calls matters when `v` is leerFila's reader, which moves one position on
    // at each call. A field added, removed or moved here needs the same change in kColumnasPago,
    // between "idAlquiler" and "obs".
    p.idAlquiler = LeerEntero(v("idAlquiler"), 0);
    p.fecha = LeerFecha(v("fecha"));
    p.fechaProxVto = LeerFecha(v("fechaProxVto"));
    p.nroPago = LeerEntero(v("nroPago"), 1);
    // 0 stands for a payment of one month; the same holds for the last month and year below.
    // GrabarAlquilerGarantizado hands these zeros to IdONulo when it stores the payment.
    p.nroPagoHasta = LeerEntero(v("nroPagoHasta"), 0);
    p.nroMesPagado = LeerEntero(v("nroMesPagado"), 0);
    p.anioPagado = LeerEntero(v("AnioPagado"), 0);
    p.nroMesPagadoHasta = LeerEntero(v("nroMesPagadoHasta"), 0);
    p.anioPagadoHasta = LeerEntero(v("AnioPagadoHasta"), 0);
    p.total = LeerImporte(v("total"));
    p.saldoUsadoCtaCte = LeerImporte(v("saldoUsadoCtaCte"));
    p.montoAlquiler = LeerImporte(v("montoAlquiler"));
    // A payment stored without the rent after discounts had none.
    p.montoAlquilerConDesctos = LeerImporte(v("montoAlquilerConDesctos"), p.montoAlquiler);
    p.porcComisionInmo = LeerImporte(v("porcComisionInmo"));
    p.porcComisionFacturable = LeerImporte(v("porcComisionFacturable"));
    p.ajusteComision = LeerImporte(v("ajusteComision"));
    p.topeFacturable = LeerImporte(v("topeFacturable"));
    p.idMoneda = LeerEntero(v("idMoneda"), 1);
    p.obs = LeerTexto(v("obs"));
}

// Turns the current row into a payment plus its display data. The lines, the months' lines and the
// months' late fees stay empty here; the callers fill them from their own queries once the headers
// are read.
PagoInquilinoLeido leerFila(const QSqlQuery &q, const PosicionesPago &pos)
{
    // Read in the order of kColumnasPago.
    int k = 0;
    // The column is found by the counter k, not by `nombre`, which serves just to check the order
    // in builds with assertions on. Without them, a call out of order would quietly read another
    // column's value.
    const auto v = [&](const char *nombre) {
        Q_ASSERT(qstrcmp(nombre, kColumnasPago[k]) == 0);
        Q_UNUSED(nombre);
        const int i = pos.i[k++];
        // A column the select leaves out becomes a null QVariant, so the reader's default applies.
        // This is how one function serves both kSelectPagos and the shorter kSelectPagosSolos.
        return i >= 0 ? q.value(i) : QVariant();
    };
    PagoInquilinoLeido l;
    PagoInquilino &p = l.pago;
    p.idPago = LeerEntero(v("idPago"), 0);
    // Consumes positions 1 to 19, "idAlquiler" to "obs", and leaves k at 20, which is where
    // "montoMora" stands for the next call.
    leerEncabezado(p, v);
    p.montoMora = LeerImporte(v("montoMora"));
    p.numRecibo = LeerTexto(v("numRecibo"));
    // A payment whose mark is null counts as paid; a guaranteed month is stored with an explicit
    // 0.
    p.pagado = LeerBooleano(v("pagado"), true);
    p.redondeoMeses = LeerImporte(v("redondeoMeses"));
    l.datos.idPagoApropietario = LeerEntero(v("idPagoApropietario"), 0);
    l.datos.inmueble = LeerTexto(v("Inmueble"));
    l.datos.inquilino = LeerTexto(v("Inquilino"));
    l.datos.idTipoInmueble = LeerEntero(v("idTipoInmueble"), 0);
    l.datos.ordenLiquidacion = LeerEntero(v("ordenLiquidacion"), 0);
    l.datos.saldo = LeerImporte(v("saldo"));
    return l;
}

// How the reads keep to the agency, before their own condition. Payments
// chosen by key are found by their keys: on SQLite (without statistics of
// the tables) the agency's test is written "+A.idEmpresa", which keeps it
// from walking every contract of the agency and every payment of each to
// find a few of them. A server plans by its statistics, and the same "+"
// hides the column's from it: it guesses that few contracts are the
// agency's and walks them all.
const char *kDeLaEmpresa = "A.idEmpresa = :idEmpresa AND ";

// Both forms bind the same :idEmpresa parameter, so callers pass identical parameters whichever
// text they get.
QLatin1String deLaEmpresaPorClaves(const Conexion &c)
{
    return QLatin1String(c.MotorActual() == Motor::SQLite ? "+A.idEmpresa = :idEmpresa AND " : kDeLaEmpresa);
}

// The lines a run of SqlLineasDePagos read, added to their payments' in
// `lineas`.
void leerLineas(QSqlQuery &q, QHash<int, QList<LineaPagoInquilino>> &lineas)
{
    // Rows are appended as they arrive, so the order within a payment is the query's. A payment
    // without lines gets no entry in the hash, and the later value() lookup gives it an empty
    // list.
    while (q.next()) {
        const LineaDePagoLeida leida = LeerLineaDePago(q);
        LineaPagoInquilino l;
        // Copies just the LineaDelPeriodo part of the line; what LineaPagoInquilino adds to it
        // keeps its initial values.
        static_cast<LineaDelPeriodo &>(l) = leida.linea;
        lineas[leida.idPago].append(l);
    }
    // Releases the result set but keeps the statement prepared, which the SQLite path of
    // LeerPagosInquilino relies on to run the same query again for the next part of the keys.
    q.finish();
}

// The months' lines a run of SqlLineasPorMesDePagos read, added to their payments'
// in `lineas`.
void leerLineasPorMes(QSqlQuery &q, QHash<int, QList<LineaPagoInquilinoDelMes>> &lineas)
{
    while (q.next()) {
        const LineaPorMesLeida leida = LeerLineaPorMes(q);
        LineaPagoInquilinoDelMes m;
        m.nroPago = leida.mes.nroPago;
        static_cast<LineaDelPeriodo &>(m.linea) = leida.mes.linea;
        lineas[leida.idPago].append(m);
    }
    q.finish();
}

// The months' late fees a run of SqlMorasPorMesDePagos read, added to their
// payments' in `moras`, the first month first.
void leerMorasPorMes(QSqlQuery &q, QHash<int, QList<Importe>> &moras)
{
    while (q.next())
        moras[LeerEntero(q.value(0), 0)].append(LeerImporte(q.value(2)));
    q.finish();
}

// Whether any of `pagos` may have its months' late fees: one that covers
// several months and carries a late fee.
bool hayMorasPorMes(const QList<PagoInquilinoLeido> &pagos, qsizetype desde = 0)
{
    // `desde` lets a caller that reads in parts look at just the payments its latest part
    // appended, instead of testing the earlier ones again.
    for (qsizetype i = desde; i < pagos.size(); ++i) {
        const PagoInquilino &p = pagos.at(i).pago;
        if (p.EsRango() && !p.montoMora.EsCero())
            return true;
    }
    return false;
}

// Whether any of `pagos` may have months' lines: one that covers several
// months, or one month that carries a proportional discount (its rent after
// discounts is not its rent).
bool hayLineasPorMes(const QList<PagoInquilinoLeido> &pagos, qsizetype desde = 0)
{
    for (qsizetype i = desde; i < pagos.size(); ++i) {
        const PagoInquilino &p = pagos.at(i).pago;
        // A single month with rent 1000 and 900 after discounts passes this test; one with 1000 in
        // both fields does not, and a range passes whatever its amounts are. Passing means that
        // the query is worth running, not that lines exist.
        if (p.EsRango() || p.montoAlquilerConDesctos != p.montoAlquiler)
            return true;
    }
    return false;
}

// The payments a run of a payments select read, added to `pagos`.
void leerFilas(QSqlQuery &q, QList<PagoInquilinoLeido> &pagos)
{
    // Built after the query has run and before its first row, as the positions come from this
    // result's own record and hold for its rows alone.
    const PosicionesPago posiciones(q);
    while (q.next())
        pagos.append(leerFila(q, posiciones));
    q.finish();
}

// The payments alone, without display data or balance.
const char *kSelectPagosSolos =
    "SELECT PAE.idPago, PAE.idAlquiler, PAE.fecha, PAE.fechaProxVto, PAE.nroPago, PAE.nroPagoHasta, "
    "PAE.nroMesPagado, PAE.AnioPagado, PAE.nroMesPagadoHasta, PAE.AnioPagadoHasta, PAE.total, "
    "PAE.saldoUsadoCtaCte, PAE.montoMora, PAE.montoAlquiler, PAE.montoAlquilerConDesctos, PAE.porcComisionInmo, "
    "PAE.porcComisionFacturable, PAE.ajusteComision, PAE.topeFacturable, PAE.idMoneda, PAE.numRecibo, PAE.obs, "
    "PAE.pagado, PAE.redondeoMeses, PAE.idPagoApropietario "
    "FROM PagosAlquilerEnc PAE INNER JOIN Alquileres A ON (A.idAlquiler = PAE.idAlquiler) "
    "WHERE ";

// Shared by the reads that select by a condition rather than by a list of keys. The same condition
// goes into the header query and the line queries, so it may name only the aliases PAE and A, the
// two tables that kSelectPagosSolos joins. `orden` applies to the headers alone.
QList<PagoInquilinoLeido> leerPagos(Conexion &c, const QString &condicion, const QString &orden, const Parametros &p,
                                    const char *select = kSelectPagos)
{
    QList<PagoInquilinoLeido> pagos;
    // kDeLaEmpresa ends in AND, so `condicion` cannot be empty: a caller that wants the whole
    // agency passes "1 = 1".
    const QString filtro = QLatin1String(kDeLaEmpresa) + condicion;
    QSqlQuery q = c.Ejecutar(QLatin1String(select) + filtro + orden, p);
    leerFilas(q, pagos);
    if (pagos.isEmpty())
        return pagos;
    QHash<int, QList<LineaPagoInquilino>> lineas;
    QSqlQuery ql = c.Ejecutar(SqlLineasDePagos(filtro), p);
    leerLineas(ql, lineas);
    QHash<int, QList<LineaPagoInquilinoDelMes>> porMes;
    // The months' lines and the months' late fees are queried just when some header read may have
    // them, which spares up to two queries for plain single-month payments.
    if (hayLineasPorMes(pagos)) {
        QSqlQuery qm = c.Ejecutar(SqlLineasPorMesDePagos(filtro), p);
        leerLineasPorMes(qm, porMes);
    }
    QHash<int, QList<Importe>> moras;
    if (hayMorasPorMes(pagos)) {
        QSqlQuery qf = c.Ejecutar(SqlMorasPorMesDePagos(filtro), p);
        leerMorasPorMes(qf, moras);
    }
    for (PagoInquilinoLeido &l : pagos) {
        // value() returns an empty list for a payment the hash lacks, so no test is needed, and
        // unlike operator[] it adds no entry.
        l.pago.lineas = lineas.value(l.pago.idPago);
        l.pago.lineasPorMes = porMes.value(l.pago.idPago);
        l.pago.morasPorMes = moras.value(l.pago.idPago);
    }
    return pagos;
}
}

// Keeps the first appearance of each key and the order of those appearances: {7, 3, 7, 5} gives
// {7, 3, 5}.
QList<int> ClavesSinRepetir(const QList<int> &claves)
{
    QList<int> r;
    QSet<int> vistas;
    for (int id : claves)
        if (!vistas.contains(id)) {
            vistas.insert(id);
            r.append(id);
        }
    return r;
}

// Returns the payments in the order of `idsPago`, repeating one whose key is repeated. A key with
// no payment in the agency is left out without an error, so the result can be shorter than the
// list and must be matched by idPago, not by position.
QList<PagoInquilinoLeido> LeerPagosInquilino(Conexion &c, const ContextoDeTrabajo &ctx, const QList<int> &idsPago)
{
    // The queries work on distinct keys; the repeats and the caller's order come back in the last
    // loop, which walks `idsPago` instead.
    const QList<int> claves = ClavesSinRepetir(idsPago);
    if (claves.isEmpty())
        return {};
    QList<PagoInquilinoLeido> leidos;
    leidos.reserve(claves.size());
    QHash<int, QList<LineaPagoInquilino>> lineas;
    QHash<int, QList<LineaPagoInquilinoDelMes>> porMes;
    QHash<int, QList<Importe>> moras;
    if (c.MotorActual() == Motor::PostgreSQL) {
        // A server takes every key at once as one array ("{1,2,3}", built
        // from integers), whatever their number: a statement for the
        // payments and one for their lines, a round trip each.
        QStringList textos;
        textos.reserve(claves.size());
        for (int id : claves)
            textos << QString::number(id);
        // Each payment's balance is the catalogue function's body written
        // into the query: a server runs a function call per row as a
        // statement of its own.
        Parametros p = ctx.ConEmpresa({{"claves", "{" + textos.join(',') + "}"}});
        // One text parameter carries the whole list, so the statement's text does not change with
        // the number of keys. The cast makes it an array and UNNEST gives one row per key.
        const QString filtro =
            QLatin1String(kDeLaEmpresa) + "PAE.idPago IN (SELECT UNNEST(CAST(:claves AS INTEGER[])))";
        // The text searched for has to match the call in kSelectPagos character by character. When
        // it is not found, replace() changes nothing: the results would be the same, but the
        // function would again be called for each row.
        const QString select = QString::fromLatin1(kSelectPagos)
                                   .replace(QStringLiteral("f_saldoDeUnPagoDeAlquiler(PAE.idPago)"),
                                            FuncionesBase::EnLaConsulta(QStringLiteral("f_saldoDeUnPagoDeAlquiler"),
                                                                        {QStringLiteral("PAE.idPago")}));
        QSqlQuery q = c.Ejecutar(select + filtro, p);
        leerFilas(q, leidos);
        // No headers means no lines to look for. The two tests below need no such guard, as they
        // return false for an empty list.
        if (!leidos.isEmpty()) {
            QSqlQuery ql = c.Ejecutar(SqlLineasDePagos(filtro), p);
            leerLineas(ql, lineas);
        }
        if (hayLineasPorMes(leidos)) {
            QSqlQuery qm = c.Ejecutar(SqlLineasPorMesDePagos(filtro), p);
            leerLineasPorMes(qm, porMes);
        }
        if (hayMorasPorMes(leidos)) {
            QSqlQuery qf = c.Ejecutar(SqlMorasPorMesDePagos(filtro), p);
            leerMorasPorMes(qf, moras);
        }
    } else {
        // On SQLite the keys are read a hundred at a time with one statement
        // prepared once (the last part repeats its last key): one statement
        // with thousands of keys takes longer to prepare than to run.
        const ClavesEnPartes partes(claves, 100, QStringLiteral("p"));
        // The marks are the same for every part, which is what lets one prepared text serve them
        // all. With 250 keys there are three runs, the last with keys 201 to 250 and then the
        // 250th repeated; IN ignores the repeats, so no payment is read twice.
        const QString filtro = deLaEmpresaPorClaves(c) + "PAE.idPago IN (" + partes.Marcas() + ")";
        ConsultaRepetible consultaPagos(c, QLatin1String(kSelectPagos) + filtro);
        ConsultaRepetible consultaLineas(c, SqlLineasDePagos(filtro));
        std::unique_ptr<ConsultaRepetible> consultaPorMes;
        std::unique_ptr<ConsultaRepetible> consultaMoras;
        for (int parte = 0; parte < partes.Partes(); ++parte) {
            // Starts each part with fresh parameters, the agency's and this part's keys. The same
            // set then serves the header query and the line queries of the part.
            Parametros p = ctx.ConEmpresa({});
            partes.Asignar(p, parte);
            // Index of the first payment this part will append. If the size has not grown, the
            // part found nothing and its lines are not queried.
            const qsizetype antes = leidos.size();
            leerFilas(consultaPagos.Ejecutar(p), leidos);
            if (leidos.size() > antes)
                leerLineas(consultaLineas.Ejecutar(p), lineas);
            if (hayLineasPorMes(leidos, antes)) {
                // Prepared on the first part that needs it and reused by later ones, so a list
                // without such payments does not pay for preparing the statement.
                if (!consultaPorMes)
                    consultaPorMes = std::make_unique<ConsultaRepetible>(c, SqlLineasPorMesDePagos(filtro));
                leerLineasPorMes(consultaPorMes->Ejecutar(p), porMes);
            }
            if (hayMorasPorMes(leidos, antes)) {
                if (!consultaMoras)
                    consultaMoras = std::make_unique<ConsultaRepetible>(c, SqlMorasPorMesDePagos(filtro));
                leerMorasPorMes(consultaMoras->Ejecutar(p), moras);
            }
        }
    }
    // In the order of the keys, each with its lines.
    QHash<int, int> posicion;
    // Maps each payment's key to its index in `leidos`, whose order is the database's: neither
    // header query here has an ORDER BY.
    posicion.reserve(leidos.size());
    for (int i = 0; i < leidos.size(); ++i) {
        leidos[i].pago.lineas = lineas.value(leidos.at(i).pago.idPago);
        leidos[i].pago.lineasPorMes = porMes.value(leidos.at(i).pago.idPago);
        leidos[i].pago.morasPorMes = moras.value(leidos.at(i).pago.idPago);
        posicion.insert(leidos.at(i).pago.idPago, i);
    }
    QList<PagoInquilinoLeido> ordenados;
    ordenados.reserve(idsPago.size());
    // For {8, 3, 8} the queries read two payments and this loop returns 8, 3, 8; if 3 is not in
    // the agency it returns 8, 8. Each repeat is a separate copy with its own lines.
    for (int id : idsPago)
        if (const auto it = posicion.constFind(id); it != posicion.cend())
            ordenados.append(leidos.at(*it));
    return ordenados;
}

QList<PagoInquilinoLeido> LeerPagosDeContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    // Payments with the same number, if there are several, follow the order of their keys, so the
    // list is the same on each read.
    return leerPagos(c, "PAE.idAlquiler = :idAlquiler", " ORDER BY PAE.nroPago, PAE.idPago",
                     ctx.ConEmpresa({{"idAlquiler", idAlquiler}}));
}

QList<PagoInquilinoLeido> LeerPagosParaDeuda(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    // An idAlquiler of 0 or less asks for the payments of all the agency's contracts, sorted so
    // that each contract's payments come together. Either way the short select is used: no balance
    // is worked out per row, and in `datos` just idPagoApropietario is read from the database.
    if (idAlquiler > 0)
        return leerPagos(c, "PAE.idAlquiler = :idAlquiler", " ORDER BY PAE.idAlquiler, PAE.nroPago, PAE.idPago",
                         ctx.ConEmpresa({{"idAlquiler", idAlquiler}}), kSelectPagosSolos);
    return leerPagos(c, "1 = 1", " ORDER BY PAE.idAlquiler, PAE.nroPago, PAE.idPago", ctx.ConEmpresa({}),
                     kSelectPagosSolos);
}

QList<PagoInquilinoLeido> LeerPagosDePagoAPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idPagoAPropietario)
{
    // A contract without a settlement order counts as 0 and sorts among those with order 0. Date
    // and key then settle the ties.
    return leerPagos(c, "PAE.idPagoApropietario = :idPagoAPropietario",
                     " ORDER BY COALESCE(A.ordenLiquidacion, 0), PAE.fecha, PAE.idPago",
                     ctx.ConEmpresa({{"idPagoAPropietario", idPagoAPropietario}}));
}

// Gives the display data of a rent that has no stored payment to take it from. The property text
// is built as in kSelectPagos, so both kinds of rent read alike in a list. A contract that is not
// in the agency gives the default data, not an error, and the balance and owner payment fields are
// not set.
DatosDeRenta DatosDeRentaDeContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    QSqlQuery q =
        c.Ejecutar("SELECT '( ' || COALESCE(I.codigo, '') || ') ' || COALESCE(T.Nombre, '') || ' En ' || "
                   "COALESCE(I.direccion, ''), P.Nombre, I.idTipoInmueble, A.ordenLiquidacion FROM Alquileres A "
                   "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
                   "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                   "LEFT JOIN Personas P ON (P.idPersona = A.idInquilino) "
                   "WHERE A.idAlquiler = :idAlquiler AND A.idEmpresa = :idEmpresa",
                   ctx.ConEmpresa({{"idAlquiler", idAlquiler}}));
    DatosDeRenta d;
    if (q.next()) {
        d.inmueble = LeerTexto(q.value(0));
        d.inquilino = LeerTexto(q.value(1));
        d.idTipoInmueble = LeerEntero(q.value(2), 0);
        d.ordenLiquidacion = LeerEntero(q.value(3), 0);
    }
    return d;
}

// ------------------------------------------------------------ contracts

QList<ContratoDeRenta> LeerContratosDeRentas(Conexion &c, const ContextoDeTrabajo &ctx, const QList<int> &idsAlquiler)
{
    // An empty `idsAlquiler` means every contract of the agency, not none, so a caller with a
    // computed list must deal with the empty case first, as CargarParaFiguras does.
    Parametros p = ctx.ConEmpresa({});
    QString condicion = QLatin1String(kDeLaEmpresa) + QStringLiteral("1 = 1");
    if (!idsAlquiler.isEmpty()) {
        QStringList marcas;
        for (int i = 0; i < idsAlquiler.size(); ++i) {
            // Each key gets a mark of its own, :c0, :c1 and so on, whose number is its index in
            // the list. The text therefore grows with the list, and both queries below reuse it
            // with the same parameters.
            marcas << QStringLiteral(":c%1").arg(i);
            p.Set(QStringLiteral("c%1").arg(i), idsAlquiler.at(i));
        }
        condicion = deLaEmpresaPorClaves(c) + "A.idAlquiler IN (" + marcas.join(", ") + ")";
    }
    QList<ContratoDeRenta> contratos;
    QHash<int, int> posicion;
    {
        QSqlQuery q = c.Ejecutar("SELECT A.idAlquiler, A.fecha, A.fechaPrimerVto, A.duracionContrato, A.diaVto, "
                                 "A.diaVtoPropietario, A.fechaCancelacion, A.AlquilerGarantizado, A.topeFacturable, "
                                 "T.aplicaTopeFacturableAlq, R.nroPago, R.fecha, A.montoAlquiler, A.sinLimite "
                                 "FROM Alquileres A INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
                                 "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                                 "LEFT JOIN RescisionesAlquilerEnc R ON (R.idAlquiler = A.idAlquiler) "
                                 "WHERE " + condicion + " ORDER BY A.idAlquiler",
                                 p);
        while (q.next()) {
            const int id = LeerEntero(q.value(0), 0);
            if (posicion.contains(id))
                continue; // a second rescission row: the first one counts
            // The contract holds a pointer to the connection, so the connection has to outlive the
            // returned list and whatever cache takes its elements. Just the fields assigned below
            // are loaded; the rest of the TAlquiler keeps its initial values.
            ContratoDeRenta cd(&c, ctx.idEmpresa);
            TAlquiler &a = cd.alquiler;
            a.idAlquiler = id;
            a.fecha = LeerFecha(q.value(1));
            a.fechaPrimerVto = LeerFecha(q.value(2));
            a.duracionContrato = LeerEntero(q.value(3), 0);
            a.diaVto = LeerEntero(q.value(4), 0);
            // A contract without a due day for the owner uses the tenant's, so diaVto has to be
            // read first.
            a.diaVtoPropietario = LeerEntero(q.value(5), a.diaVto);
            a.fechaCancelacion = LeerFecha(q.value(6));
            a.AlquilerGarantizado = LeerBooleano(q.value(7), false);
            a.Operacion.topeFacturable = LeerImporte(q.value(8));
            // The rent of each month of a payment of several months.
            a.Operacion.precio = LeerImporte(q.value(12));
            a.sinLimite = LeerBooleano(q.value(13), false);
            // This one comes from the work context's parameters, not from the row, and is
            // therefore the same for all the contracts read.
            cd.datos.activarCalculosAjusteDePrecios = ctx.parametros.activarCalculosAjusteDePrecios;
            cd.datos.aplicaTope = LeerBooleano(q.value(9), false);
            cd.datos.nroPagoRescision = LeerEntero(q.value(10), 0);
            cd.datos.fechaRescision = LeerFecha(q.value(11));
            // Has to run before the append: the current size is the index the contract is about to
            // take, 0 for the first. After the append it would point one place too far, and the
            // adjustments below would go to the wrong contract.
            posicion.insert(id, int(contratos.size()));
            contratos.append(std::move(cd));
        }
    }
    if (contratos.isEmpty())
        return contratos;
    // One query brings the adjustments of all the contracts, instead of one per contract. Within a
    // contract they are appended by ascending idAjuste.
    QSqlQuery q = c.Ejecutar("SELECT AJ.idAlquiler, AJ.NroMesDesde, AJ.NroMesHasta, AJ.monto, AJ.topeFacturable, "
                             "AJ.totalAlq FROM AjustesDeAlquiler AJ INNER JOIN Alquileres A ON "
                             "(A.idAlquiler = AJ.idAlquiler) WHERE " + condicion + " ORDER BY AJ.idAlquiler, AJ.idAjuste",
                             p);
    while (q.next()) {
        // An adjustment whose contract the first query did not return is skipped.
        const auto it = posicion.constFind(LeerEntero(q.value(0), 0));
        if (it == posicion.constEnd())
            continue;
        TAjuste aj;
        aj.NroMesDesde = LeerEntero(q.value(1), 0);
        aj.NroMesHasta = LeerEntero(q.value(2), 0);
        aj.monto = LeerImporte(q.value(3));
        aj.topeFacturable = LeerImporte(q.value(4));
        aj.totalAlq = LeerImporte(q.value(5));
        contratos[*it].alquiler.Ajustes.append(aj);
    }
    return contratos;
}

// Loads the contract in full on first use and keeps it. One that CargarParaFiguras stored earlier
// is returned as it is, with just the fields LeerContratosDeRentas fills. The contract lives
// behind a shared pointer, so the reference stays valid when the hash grows.
const ContratoDeRenta &ContratosDeRentas::Contrato(int idAlquiler)
{
    auto it = m_contratos.find(idAlquiler);
    if (it == m_contratos.end()) {
        auto nuevo = std::make_shared<ContratoDeRenta>(&m_con, m_ctx.idEmpresa);
        // The contract is loaded before it is inserted, so an exception in either load leaves no
        // half-loaded entry behind. CargarDatosDeCobro takes the loaded contract, hence the order.
        nuevo->alquiler.Cargar(idAlquiler);
        nuevo->datos = CargarDatosDeCobro(m_con, m_ctx, nuevo->alquiler);
        it = m_contratos.insert(idAlquiler, nuevo);
    }
    return *it.value();
}

// Brings the contracts not yet kept in one read, ahead of the Contrato calls that would load them
// one by one. Those already kept are not replaced. A key the agency has no contract for stays out,
// and Contrato will try to load it itself.
void ContratosDeRentas::CargarParaFiguras(const QList<int> &idsAlquiler)
{
    QList<int> faltan;
    QSet<int> vistos;
    for (int id : idsAlquiler)
        if (!m_contratos.contains(id) && !vistos.contains(id)) {
            vistos.insert(id);
            faltan.append(id);
        }
    // This return is essential, not just a saving: LeerContratosDeRentas takes an empty list as
    // the whole agency and would load all its contracts.
    if (faltan.isEmpty())
        return;
    for (ContratoDeRenta &c : LeerContratosDeRentas(m_con, m_ctx, faltan)) {
        const int id = c.alquiler.idAlquiler;
        m_contratos.insert(id, std::make_shared<ContratoDeRenta>(std::move(c)));
    }
}

// ------------------------------------------------------- guaranteed rents

PagoInquilino PagoDesdeCopiaGarantizada(Conexion &c, const Dataset &enc, const Dataset &det,
                                        const Dataset *porMes)
{
    // The header is mandatory, while `det` may be closed and `porMes` null or closed; those simply
    // give a payment without such lines.
    if (!enc.Abierto() || enc.Vacio())
        throw ErrorVardelia("No se recibió el pago del alquiler garantizado.");
    // A dataset without a current row reports a negative index, which becomes the first row; the
    // check above has made sure there is one.
    const int fila = std::max(0, enc.FilaActual());
    const auto v = [&](const char *campo) { return enc.Valor(fila, QString::fromLatin1(campo)); };
    PagoInquilino p;
    p.pagado = false;
    // Here the reader looks fields up by name, so the order of the calls does not matter. The
    // header read does not touch `pagado`, late fee or receipt number: the payment stays unpaid,
    // and the other two keep their initial values.
    leerEncabezado(p, v);
    p.efectivizaRescision = LeerBooleano(v("efectivizaRescision"), false);
    if (det.Abierto())
        for (int i = 0; i < det.CantidadFilas(); ++i) {
            const auto d = [&](const char *campo) { return det.Valor(i, QString::fromLatin1(campo)); };
            LineaPagoInquilino l;
            l.descripcion = LeerTexto(d("descripcion"));
            l.monto = LeerImporte(d("monto"));
            // -1 marks a line without a generic expense. The code is not in the dataset, so it is
            // looked up by the key when there is one.
            l.idGastoFijoGenerico = LeerEntero(d("idGastoFijoGenerico"), -1);
            if (l.idGastoFijoGenerico > 0)
                l.codigo = CodigoGastoFijoGenerico(l.idGastoFijoGenerico, &c);
            l.entregaPagoAlProp = LeerBooleano(d("entregaPagoAlProp"), false);
            l.trasladaMontoAFactura = LeerBooleano(d("trasladaMontoAFactura"), false);
            l.incluirEnComision = LeerBooleano(d("incluirEnComision"), false);
            l.idGastoContrato = LeerEntero(d("idGastoContrato"), 0);
            l.idConceptoProgramado = LeerEntero(d("idConceptoProgramado"), 0);
            l.idAdelanto = LeerEntero(d("idAdelanto"), 0);
            p.lineas.append(l);
        }
    if (porMes && porMes->Abierto())
        for (int i = 0; i < porMes->CantidadFilas(); ++i) {
            const auto m = [&](const char *campo) { return porMes->Valor(i, QString::fromLatin1(campo)); };
            LineaPagoInquilinoDelMes l;
            l.nroPago = LeerEntero(m("nroPago"), 0);
            l.linea.monto = LeerImporte(m("monto"));
            l.linea.idGastoFijoGenerico = LeerEntero(m("idGastoFijoGenerico"), -1);
            if (l.linea.idGastoFijoGenerico > 0)
                l.linea.codigo = CodigoGastoFijoGenerico(l.linea.idGastoFijoGenerico, &c);
            l.linea.entregaPagoAlProp = LeerBooleano(m("entregaPagoAlProp"), false);
            l.linea.trasladaMontoAFactura = LeerBooleano(m("trasladaMontoAFactura"), false);
            l.linea.incluirEnComision = LeerBooleano(m("incluirEnComision"), false);
            p.lineasPorMes.append(l);
        }
    return p;
}

// Composes one guaranteed month in memory and writes nothing; GrabarAlquilerGarantizado stores it
// later and repeats the check for an existing payment, since another desk may have stored the
// month in between.
PagoInquilino ComponerMesGarantizado(Conexion &c, const ContextoDeTrabajo &ctx, TAlquiler &alquiler, int nroPago,
                                     int mes, int anio)
{
    if (!alquiler.AlquilerGarantizado)
        throw ErrorVardelia("El alquiler no es garantizado.");
    // The month as the tenant would pay it, without late fee, receipt
    // number, credit or the tenant's advances (they stay for the month the
    // tenant really pays).
    PeriodoDeCobro periodo;
    periodo.nroPago = nroPago;
    periodo.mes = mes;
    periodo.anio = anio;
    periodo.conAdelantos = false;
    ComposicionDelPeriodo compuesto;
    QStringList motivos;
    try {
        // Any standard exception from reading, composing or checking comes out as an ErrorVardelia
        // with the general message in front. The refusals in `motivos` are thrown after the try
        // block, so they reach the user without that prefix.
        compuesto = ComponerPeriodo(alquiler, LeerValoresDelPeriodo(c, ctx, alquiler, periodo), periodo);
        motivos = MotivosContraMesGarantizado(alquiler, nroPago, 0, compuesto.ultimoMes,
                                              ExistePagoDelPeriodo(c, ctx, alquiler.idAlquiler, mes, anio));
    } catch (const std::exception &e) {
        throw ErrorVardelia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
    if (!motivos.isEmpty())
        throw ErrorVardelia(motivos.join('\n'));

    PagoInquilino p;
    p.pagado = false;
    p.idAlquiler = alquiler.idAlquiler;
    p.fecha = Reloj::Hoy();
    p.fechaProxVto = compuesto.fechaProxVto;
    // Takes the number the composition decided on, not the `nroPago` argument. It must be set
    // before nroMes is worked out from it, as the rent and the cap both follow from that month.
    p.nroPago = compuesto.nroPagoAGrabar;
    p.nroMesPagado = mes;
    p.anioPagado = anio;
    p.total = compuesto.total;
    // The rent and cap of the guaranteed month itself, not the contract's next one.
    const int nroMes = NroMesDeRenta(alquiler, p.nroPago);
    p.montoAlquiler = alquiler.MontoAlquilerDelMes(nroMes);
    // The rent after discounts comes from the composition while montoAlquiler comes from the
    // contract; when they differ, hayLineasPorMes takes the month as one that may have lines of
    // its own.
    p.montoAlquilerConDesctos = compuesto.montoAlquilerConDescuentos;
    p.porcComisionInmo = alquiler.GetPorcComisionInmo();
    p.porcComisionFacturable = alquiler.GetPorcComisionFacturable();
    p.ajusteComision = alquiler.GetAjusteComision();
    p.topeFacturable = alquiler.TopeFacturableDelMes(nroMes);
    p.idMoneda = alquiler.GetIdMoneda();
    p.efectivizaRescision = compuesto.rescisionEfectivizada;
    for (const LineaDelPeriodo &d : compuesto.lineas)
        p.lineas.append(LineaPagoInquilino{d});
    for (const LineaDeUnMes &m : compuesto.lineasPorMes)
        p.lineasPorMes.append({m.nroPago, LineaPagoInquilino{m.linea}});
    return p;
}

bool ExistePagoDeMeses(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int desde, int hasta)
{
    // A `hasta` below `desde` means a single month: asking for 5 with 0 looks at 5 to 5. Two
    // ranges share a month when each starts no later than the other ends. Asking for 5 to 7, a
    // stored 4 to 5 counts (4 <= 7 and 5 >= 5), while a stored 8 does not (8 <= 7 fails).
    const int ultimo = hasta >= desde ? hasta : desde;
    // The last month a stored payment covers, read as every reader of it does.
    return LeerEntero(c.Escalar(QStringLiteral("SELECT COUNT(*) FROM PagosAlquilerEnc PAE INNER JOIN Alquileres A "
                                               "ON (A.idAlquiler = PAE.idAlquiler) WHERE PAE.idAlquiler = :idAlquiler "
                                               "AND A.idEmpresa = :idEmpresa AND PAE.nroPago <= :hasta "
                                               "AND %1 >= :desde")
                                    .arg(SqlUltimoNroCubierto(QStringLiteral("PAE"))),
                                ctx.ConEmpresa({{"idAlquiler", idAlquiler}, {"desde", desde}, {"hasta", ultimo}})),
                      0) > 0;
}

int GrabarAlquilerGarantizado(Conexion &c, const ContextoDeTrabajo &ctx, const PagoInquilino &pago,
                              int idPagoAPropietario)
{
    // The header, its lines, the stamps, the credit movement and the end of the contract are
    // separate writes, and the refusals below can come after some of them. The caller's
    // transaction is what undoes those when an exception leaves this function.
    c.ExigirTransaccion(QStringLiteral("grabar un alquiler garantizado impago"));
    // The contract's row stays locked until the end of the transaction, so
    // two desks storing the same month wait for each other.
    QSqlQuery q = c.EjecutarBloqueando("SELECT AlquilerGarantizado FROM Alquileres "
                                       "WHERE idAlquiler = :idAlquiler AND idEmpresa = :idEmpresa",
                                       ctx.ConEmpresa({{"idAlquiler", pago.idAlquiler}}));
    // No row means that the contract does not exist or belongs to another agency; both get the
    // same message.
    if (!q.next())
        throw ErrorVardelia(QString("No se encontró el contrato de alquiler %1.").arg(pago.idAlquiler));
    const bool garantizado = LeerBooleano(q.value(0), false);
    q.finish();
    if (!garantizado)
        throw ErrorVardelia("Solo se puede pagar al propietario un mes que el inquilino no abonó cuando el "
                            "alquiler es garantizado.");
    // Has to stay below the locking read. Checked before it, two desks could both find the month
    // free and both insert it.
    if (ExistePagoDeMeses(c, ctx, pago.idAlquiler, pago.nroPago, pago.nroPagoHasta))
        throw ErrorVardelia(QString("Ya existe un pago del contrato para %1 (pago nro %2). No se puede pagar dos "
                                    "veces el mismo mes garantizado; verifique el historial de pagos del contrato.")
                                .arg(PeriodoDePago(pago))
                                .arg(pago.nroPago));

    // Stored as a month still unpaid by the tenant: pagado 0, no receipt number, and late fee,
    // amount on account and rent collected at 0, whatever `pago` holds for the late fee.
    // idPagoApropietario ties it to the owner payment that hands it over, which is how
    // LeerPagosDePagoAPropietario finds it. The key returned links everything written below.
    const int id =
        c.Escalar("INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, hora, fechaProxVto, nroPago, nroPagoHasta, "
                  "nroMesPagado, nroMesPagadoHasta, AnioPagado, AnioPagadoHasta, montoMora, total, obs, pagado, "
                  "numRecibo, montoAlquiler, idMoneda, porcComisionInmo, ajusteComision, porcComisionFacturable, "
                  "topeFacturable, montoAlquilerConDesctos, saldoUsadoCtaCte, aCuenta, montoAlquilerCobrado, "
                  "idPagoApropietario, generado, idUsuario, idEmpresa, fechaAlta, estado) VALUES (:idAlquiler, :fecha, "
                  ":hora, :fechaProxVto, :nroPago, :nroPagoHasta, :nroMesPagado, :nroMesPagadoHasta, :anioPagado, "
                  ":anioPagadoHasta, 0, :total, :obs, 0, NULL, :montoAlquiler, :idMoneda, :porcComisionInmo, "
                  ":ajusteComision, :porcComisionFacturable, :topeFacturable, :montoAlquilerConDesctos, "
                  ":saldoUsadoCtaCte, 0, 0, :idPagoApropietario, 0, :idUsuario, :idEmpresa, :hoy, 'A') "
                  "RETURNING idPago",
                  ctx.ConEmpresa({{"idAlquiler", pago.idAlquiler},
                                  {"fecha", pago.fecha.isValid() ? pago.fecha : Reloj::Hoy()},
                                  {"hora", HoraActual()},
                                  {"fechaProxVto", pago.fechaProxVto},
                                  {"nroPago", pago.nroPago},
                                  {"nroPagoHasta", IdONulo(pago.nroPagoHasta)},
                                  {"nroMesPagado", pago.nroMesPagado},
                                  {"nroMesPagadoHasta", IdONulo(pago.EsRango() ? pago.nroMesPagadoHasta : 0)},
                                  {"anioPagado", pago.anioPagado},
                                  {"anioPagadoHasta", IdONulo(pago.EsRango() ? pago.anioPagadoHasta : 0)},
                                  {"total", QVariant::fromValue(pago.total)},
                                  {"obs", pago.obs.left(255)},
                                  {"montoAlquiler", QVariant::fromValue(pago.montoAlquiler)},
                                  {"idMoneda", pago.idMoneda},
                                  {"porcComisionInmo", QVariant::fromValue(pago.porcComisionInmo)},
                                  {"ajusteComision", QVariant::fromValue(pago.ajusteComision)},
                                  {"porcComisionFacturable", QVariant::fromValue(pago.porcComisionFacturable)},
                                  {"topeFacturable", QVariant::fromValue(pago.topeFacturable)},
                                  {"montoAlquilerConDesctos", QVariant::fromValue(pago.montoAlquilerConDesctos)},
                                  {"saldoUsadoCtaCte", QVariant::fromValue(pago.saldoUsadoCtaCte)},
                                  {"idPagoApropietario", IdONulo(idPagoAPropietario)},
                                  {"idUsuario", ctx.usuario.idUsuario},
                                  {"hoy", Reloj::Hoy()}}))
            .toInt();

    // Texts are cut to the lengths used here, 100 characters for a line and 255 for the payment's
    // notes, so a long one is shortened instead of refused.
    for (const LineaPagoInquilino &l : pago.lineas) {
        c.Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                    "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision, idGastoContrato, "
                    "idConceptoProgramado, idAdelanto) VALUES (:idPago, :descripcion, :monto, :idGenerico, "
                    ":entrega, :traslada, :comision, :idGasto, :idConcepto, :idAdelanto)",
                    {{"idPago", id},
                     {"descripcion", l.descripcion.left(100)},
                     {"monto", QVariant::fromValue(l.monto)},
                     {"idGenerico", IdONulo(l.idGastoFijoGenerico)},
                     {"entrega", l.entregaPagoAlProp},
                     {"traslada", l.trasladaMontoAFactura},
                     {"comision", l.incluirEnComision},
                     {"idGasto", IdONulo(l.idGastoContrato)},
                     {"idConcepto", IdONulo(l.idConceptoProgramado)},
                     {"idAdelanto", IdONulo(l.idAdelanto)}});
        // What the month charged is applied to it, each only while nothing
        // else took it.
        if (l.idConceptoProgramado > 0)
            c.ModificarUna("UPDATE ConceptosProgramadosInquilinos SET idPagoAplicado = :idPago "
                           "WHERE idConcepto = :idConcepto AND idPagoAplicado IS NULL AND idAlquiler IN "
                           "(SELECT idAlquiler FROM Alquileres WHERE idEmpresa = :idEmpresa)",
                           ctx.ConEmpresa({{"idPago", id}, {"idConcepto", l.idConceptoProgramado}}),
                           QString("El concepto programado \"%1\" ya fue aplicado a otro pago.").arg(l.descripcion));
        // The IS NULL condition makes the update match no row once the advance is taken, and the
        // message given is for that case. Two lines of this same payment naming one advance would
        // meet it too, as the first has already stamped it.
        if (l.idAdelanto > 0)
            c.ModificarUna("UPDATE AdelantosAlquiler SET idPagoAplicado = :idPago "
                           "WHERE idAdelanto = :idAdelanto AND idPagoAplicado IS NULL AND idEmpresa = :idEmpresa",
                           ctx.ConEmpresa({{"idPago", id}, {"idAdelanto", l.idAdelanto}}),
                           QString("El adelanto \"%1\" ya fue aplicado a otro pago.").arg(l.descripcion));
    }

    // Each month's lines of a range (a prorated month's own), in the same
    // transaction as the payment.
    {
        // InsertarLineasPorMes takes the lines in the period's own type, so just that part of each
        // line is passed on, with its month's number.
        QList<LineaDeUnMes> porMes;
        for (const LineaPagoInquilinoDelMes &m : pago.lineasPorMes)
            porMes.append({m.nroPago, m.linea});
        InsertarLineasPorMes(c, id, porMes);
    }

    // Loaded after the row is locked, so whether the contract is active is judged on its state
    // within this transaction.
    TAlquiler alquiler(&c, ctx.idEmpresa);
    alquiler.Cargar(pago.idAlquiler);
    // The tenant's credit used for the month leaves his account.
    if (pago.saldoUsadoCtaCte > Importe()) {
        MovimientoCtaCte m;
        m.tipo = QLatin1Char('S');
        m.idPersona = alquiler.Inquilino.idPersona;
        // The same fallback as in the payment's header, so both rows carry one date.
        m.fecha = pago.fecha.isValid() ? pago.fecha : Reloj::Hoy();
        m.concepto = "Pago del alquiler: " + alquiler.Inmueble.GetDireccionCompleta();
        m.monto = pago.saldoUsadoCtaCte;
        m.generarNroRecibo = false;
        // Links the movement to the month just stored, so that the credit it used can be traced
        // back to it.
        m.idPagoAlquiler = id;
        // This call reports its problems as a list. Throwing them lets the transaction undo the
        // month; otherwise it would stay stored with credit that never left the account.
        const QStringList problemas = GrabarMovimientoDeOperacion(c, ctx, m);
        if (!problemas.isEmpty())
            throw ErrorVardelia(problemas.join('\n'));
    }
    // The month that ends the contract (its last one, or the one its
    // rescission takes effect in) ends it here too.
    if (alquiler.activo && (pago.efectivizaRescision || VenceEnMes(pago.nroMesPagado, pago.anioPagado, alquiler))) {
        // Reached just for a contract still active, so one already ended is not ended again. `dm`
        // works on this function's own `alquiler` through a pointer and on the same connection,
        // which keeps the ending inside the transaction.
        TFDMPagoAlquiler dm(ctx, &c);
        dm.SetAlquiler(&alquiler);
        dm.FinalizarAlquiler();
    }
    return id;
}
