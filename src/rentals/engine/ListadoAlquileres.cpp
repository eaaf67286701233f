/*
 * Builds the queries behind the list of rental contracts and the list of their payments, and makes
 * the small state changes offered on a contract. For each list one function gives the SQL text,
 * another binds its parameters from the filter, and a third adds display fields computed from the
 * row, so a column or parameter renamed in one has to be renamed in the others. The writing
 * functions check the right to modify rentals first, then work in one transaction, and repeat the
 * agency and the expected contract state in their conditions.
 */
#include "rentals/engine/ListadoAlquileres.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/ReglasConsola.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/FuncionesBase.h"
#include "plataforma/Reloj.h"
#include "shell/domain/CifrasPagoPropietario.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

namespace {
// For display only: dates that go into a query are bound as a QDate or as ISO text, never in this
// format.
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

// The search columns as the stored layouts name them, and the query's field
// for each.
struct ColumnaBusqueda {
    const char *expresion;
    const char *campo;
    const char *titulo;
};
// The order here is the order of both CamposBusqueda() and DescripcionesBusqueda(), which pairs a
// field with its title by position. Each campo must be a column of the outer query in Sql(),
// because the search condition is applied there, where the inner aliases I, TI or A no longer
// exist.
const ColumnaBusqueda kBusqueda[] = {
    {"I.codigo", "codigo", "Cód. Inmueble"},
    {"I.direccion", "direccion", "Dirección"},
    {"TI.Nombre", "TipoInmueble", "Tipo de Inmueble"},
    {"Pinq.Nombre", "Inquilino", "Inquilino"},
    {"PProp.Nombre", "Propietario", "Propietario"},
    {"A.numCarpeta", "numCarpeta", "Nº de Carpeta"},
};

// The rescission comes from a left join, so a contract without one has a null idRescision, read
// here as 0.
bool rescindido(const Dataset &q)
{
    return LeerEntero(q.Valor(QStringLiteral("idRescision")), 0) > 0;
}
// A contract has no end when it is flagged so or when its duration is missing or zero: sinLimite =
// 0 with duracionContrato = 0 still counts as unlimited. The months condition in Sql() leaves out
// the same contracts, so both tests must change together.
bool sinLimite(const Dataset &q)
{
    return LeerBooleano(q.Valor(QStringLiteral("sinLimite")), false) ||
           LeerEntero(q.Valor(QStringLiteral("duracionContrato")), 0) <= 0;
}
} // namespace

// A months value of -1 means no filter by end date. Any other value also turns on the
// running-contracts filter, so 3 gives contracts in force that end within three months, while -1
// leaves finished ones in the list.
TFiltroAlquileres FiltroAlquileresInicial(int mesesVtoContratos, bool conDeuda)
{
    TFiltroAlquileres f;
    f.cantMesesAvisoVtoContrato = mesesVtoContratos;
    f.activo = mesesVtoContratos != -1;
    f.vencidos = conDeuda;
    return f;
}

namespace ListadoAlquileres {

// In the filters -1 means "do not filter", and -2 for idRecaudadora picks contracts that have
// none. ProxVto is the next due date stored with the highest-numbered paid payment; with nothing
// paid the subquery finds no row and the first due date of the contract is used. Without conSaldo
// the balance is a typed null, so "Saldo > 0" is never true and the overdue filter rests on the
// due date alone. __FILTRO_DE_BUSQUEDA__ stays in the returned text and must be replaced by a
// condition on the columns of X before the query can run.
QString Sql(bool conSaldo)
{
    // The inner query gives each contract its figures once; the outer one
    // filters on them. Every value is bound. The end date's expression is
    // written into the query rather than called per contract.
    return QStringLiteral(
        "select * from ("
        " select A.idAlquiler, A.idInquilino, A.idInmueble, A.fecha, A.cantMesesDeposito as CantMesesDeposito,"
        " A.duracionContrato, A.sinLimite, A.numCarpeta, A.activo, A.archivado, A.idRecaudadora,"
        " I.codigo, I.direccion, TI.Nombre as TipoInmueble, PInq.Nombre as Inquilino, I.idPropietario,"
        " PInq.email as MailInquilino, PInq.celular as CelularInquilino,"
        " COALESCE((select PAE.fechaProxVto from PagosAlquilerEnc PAE where PAE.idAlquiler = A.idAlquiler"
        "   and PAE.nroPago = (select max(PAE2.nroPago) from PagosAlquilerEnc PAE2"
        "                      where PAE2.idAlquiler = A.idAlquiler and PAE2.pagado = 1)"
        "   order by PAE.pagado desc, PAE.idPago desc LIMIT 1), A.fechaPrimerVto) as ProxVto,"
        " CASE WHEN A.activo = 1 THEN COALESCE(TI.Nombre, '') || ' En ' || COALESCE(I.direccion, '')"
        "   ELSE A.descInternaInmueble END as DescripcionInterna,"
        " CASE WHEN A.activo = 1 THEN PProp.Nombre ELSE A.NombrePropietario END as Propietario,"
        " __FECHA_FIN__ as VencimientoContrato,"
        " R.idRescision, R.fecha as fechaRescicion, R.nroPago as nroPagoRescicion,"
        " __SALDO__ as Saldo"
        " from Alquileres A"
        " inner join Inmuebles I on (I.idInmueble = A.idInmueble)"
        " inner join Personas PInq on (PInq.idPersona = A.idInquilino)"
        " left join Personas PProp on (PProp.idPersona = I.idPropietario)"
        " left join TiposDeInmuebles TI on (TI.idTipo = I.idTipoInmueble)"
        " left join RescisionesAlquilerEnc R on (R.idAlquiler = A.idAlquiler)"
        " where A.idEmpresa = :idEmpresa"
        " and (:verArchivados = 1 or COALESCE(A.archivado, 0) = 0)"
        " and (:idPropietario = -1 or I.idPropietario = :idPropietario)"
        " and (:idInquilino = -1 or A.idInquilino = :idInquilino)"
        " and (:idRecaudadora = -1 or (:idRecaudadora = -2 and COALESCE(A.idRecaudadora, -1) <= 0)"
        "      or A.idRecaudadora = :idRecaudadora)"
        " and (:soloActivos = 0 or A.activo = 1)"
        " and (:facturacionesPendiente = 0 or exists (select 1 from PagosAlquilerEnc PF"
        "      where PF.idAlquiler = A.idAlquiler and PF.idPagoApropietario is null))"
        " and (:garantizadosPendiente = 0 or exists (select 1 from PagosAlquilerEnc PG"
        "      where PG.idAlquiler = A.idAlquiler and COALESCE(PG.pagado, 0) = 0))"
        ") X"
        " where __FILTRO_DE_BUSQUEDA__"
        " and (:meses = -1 or (COALESCE(sinLimite, 0) = 0 and COALESCE(duracionContrato, 0) > 0"
        "      and VencimientoContrato <= :limiteMeses))"
        " and (:vencidos = 0 or (activo = 1 and ProxVto < :hoy) or Saldo > 0)"
        " order by fecha desc, idAlquiler desc")
        .replace(QStringLiteral("__FECHA_FIN__"),
                 FuncionesBase::EnLaConsulta(QStringLiteral("f_getFechaFinContrato"), {QStringLiteral("A.idAlquiler")}))
        .replace(QStringLiteral("__SALDO__"), conSaldo ? QStringLiteral("f_saldoDeUnAlquiler(A.idAlquiler)")
                                                       : QStringLiteral("CAST(NULL AS BIGINT)"));
}

QStringList CamposBusqueda()
{
    QStringList r;
    for (const ColumnaBusqueda &c : kBusqueda)
        r << QLatin1String(c.campo);
    return r;
}

// The titles carry accents and are stored as UTF-8, hence fromUtf8 here where the plain ASCII
// field names use QLatin1String.
QStringList DescripcionesBusqueda()
{
    QStringList r;
    for (const ColumnaBusqueda &c : kBusqueda)
        r << QString::fromUtf8(c.titulo);
    return r;
}

// Accepts either the stored expression or the field name, ignoring case and outer spaces: "
// pprop.nombre " and "propietario" both give "Propietario". An unknown text gives an empty string,
// which the caller has to tell apart from a field.
QString CampoDeExpresion(const QString &expresion)
{
    const QString buscada = expresion.trimmed();
    for (const ColumnaBusqueda &c : kBusqueda)
        if (buscada.compare(QLatin1String(c.expresion), Qt::CaseInsensitive) == 0 ||
            buscada.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0)
            return QLatin1String(c.campo);
    return {};
}

// Binds the filter to the parameters of Sql(). The date is passed in rather than read from the
// clock, so the overdue test and the months limit of one run rest on the same day.
void AsignarFiltro(Dataset &q, const ContextoDeTrabajo &ctx, const TFiltroAlquileres &f, const QDate &hoy)
{
    AsignarIdEmpresa(q, ctx);
    q.SetParametro(QStringLiteral("verArchivados"), f.archivado ? 1 : 0);
    q.SetParametro(QStringLiteral("idPropietario"), f.idPropietario);
    q.SetParametro(QStringLiteral("idInquilino"), f.idInquilino);
    q.SetParametro(QStringLiteral("idRecaudadora"), f.idRecaudadora);
    // A months filter shows running contracts only.
    const bool meses = f.cantMesesAvisoVtoContrato != -1;
    // Asking for a months limit forces running contracts even when f.activo is off, since an ended
    // contract could otherwise match through its old end date.
    q.SetParametro(QStringLiteral("soloActivos"), (f.activo || meses) ? 1 : 0);
    q.SetParametro(QStringLiteral("facturacionesPendiente"), f.facturacionesPendiente ? 1 : 0);
    q.SetParametro(QStringLiteral("garantizadosPendiente"), f.garantizadosPendiente ? 1 : 0);
    // The query compares with "<=", so the limit day itself is included. With hoy = 2027-01-31 and
    // 1 month, addMonths() stops at the last day of February and the limit is "2027-02-28".
    // Without a months filter the limit is just today, and -1 in this parameter keeps it from
    // being used.
    q.SetParametro(QStringLiteral("meses"), meses ? f.cantMesesAvisoVtoContrato : -1);
    // The end date is ISO text (f_getFechaFinContrato).
    q.SetParametro(QStringLiteral("limiteMeses"),
                   hoy.addMonths(meses ? f.cantMesesAvisoVtoContrato : 0).toString(Qt::ISODate));
    q.SetParametro(QStringLiteral("vencidos"), f.vencidos ? 1 : 0);
    q.SetParametro(QStringLiteral("hoy"), hoy);
}

// These fields are worked out from the row's other columns, so the dataset must come from a query
// with the column names of Sql().
void AgregarCamposCalculados(Dataset &q)
{
    // The state column shows a mark painted in the state's colour.
    q.AgregarCampoCalculado(QStringLiteral("Estado"), [](const Dataset &) { return QVariant(QStringLiteral("●")); });
    // The next due date means something only while the contract runs; once it is inactive the
    // column says so instead of showing an old date.
    q.AgregarCampoCalculado(QStringLiteral("DisplayfechaVto"), [](const Dataset &d) {
        if (!LeerBooleano(d.Valor(QStringLiteral("activo")), false))
            return QVariant(QStringLiteral("Finalizado"));
        return QVariant(LeerFecha(d.Valor(QStringLiteral("ProxVto"))).toString(kFormatoFecha));
    });
    // A rescission is tested first because it overrides the agreed term: a 24-month contract
    // rescinded early shows the rescission date, and so does an unlimited one that was rescinded.
    q.AgregarCampoCalculado(QStringLiteral("DisplayFechaFinContrato"), [](const Dataset &d) {
        if (rescindido(d))
            return QVariant(LeerFecha(d.Valor(QStringLiteral("fechaRescicion"))).toString(kFormatoFecha));
        if (sinLimite(d))
            return QVariant(QStringLiteral("Sin Limite"));
        return QVariant(LeerFecha(d.Valor(QStringLiteral("VencimientoContrato"))).toString(kFormatoFecha));
    });
    // Follows the same precedence as the end date. For a contract of 24 months rescinded at
    // payment 10 it shows 10, the payment number kept in the rescission, not the 24 agreed.
    q.AgregarCampoCalculado(QStringLiteral("DisplayDuracionContrato"), [](const Dataset &d) {
        if (rescindido(d))
            return QVariant(LeerEntero(d.Valor(QStringLiteral("nroPagoRescicion")), 0));
        if (sinLimite(d))
            return QVariant(QStringLiteral("Sin Limite"));
        return QVariant(LeerEntero(d.Valor(QStringLiteral("duracionContrato")), 0));
    });
}

// The row-by-row counterpart of the :vencidos condition in Sql(); keep the two in step, or the
// filter and this test will disagree. The comparison is strict, so a contract due today is not yet
// in debt. The balance is checked for inactive contracts as well, so a finished one that still
// owes money counts. It needs the Saldo column, which carries a figure only when the query was
// built with conSaldo.
bool ConDeuda(const Dataset &q, int fila, const QDate &hoy)
{
    const bool activo = LeerBooleano(q.Valor(fila, QStringLiteral("activo")), false);
    if (activo && LeerFecha(q.Valor(fila, QStringLiteral("ProxVto"))) < hoy)
        return true;
    return LeerImporte(q.Valor(fila, QStringLiteral("Saldo"))) > Importe();
}

QString TextoMeses(int meses)
{
    return QStringLiteral(" ALQUILERES QUE FINALIZAN EN LOS PROXIMOS ") + QString::number(meses) +
           QStringLiteral(" MESES.");
}

// An idAlquiler of 0 brings the payments of every contract of the agency; the agency itself is
// checked through the join with Alquileres. The alias PP given to SqlHonorariosFacturados() has to
// match the join with the owner payments. That join is a left one, so payments not yet passed on
// to the owner stay in the list with a null date and receipt. Collected is the total plus the
// current-account balance used: 900 and 100 give 1000.
QString SqlPagos()
{
    // "Honorarios Facturados": by the agency's fee invoice or an electronic
    // voucher, whichever version marked it (SqlHonorariosFacturados).
    return QStringLiteral(
        "select P.idPago, P.idAlquiler, P.fecha, P.nroPago, P.nroPagoHasta, P.nroMesPagado, P.AnioPagado, P.idPagoApropietario,"
        " P.numRecibo, PP.fecha as fechaPagoProp,"
        " COALESCE(P.total, 0) + COALESCE(P.saldoUsadoCtaCte, 0) as cobrado, P.total, P.aCuenta,"
        " CASE WHEN %1 THEN 'Sí' ELSE 'No' END as Facturado,"
        " PP.numRecibo as NroReciboProp, P.nroMesPagadoHasta, P.AnioPagadoHasta,"
        " A.duracionContrato as DuracionContrato, M.Nombre as Moneda,"
        " CASE WHEN P.idFacturacion IS NOT NULL THEN 'Sí' ELSE 'No' END as FacturadoTercero,"
        " CASE WHEN P.idReciboElectronico IS NOT NULL THEN 'Sí' ELSE 'No' END as ReciboElectronico"
        " from PagosAlquilerEnc P"
        " inner join Alquileres A on (A.idAlquiler = P.idAlquiler)"
        " left join PagosAlquilerPropEnc PP on (PP.idPago = P.idPagoApropietario)"
        " left join Monedas M on (M.idMoneda = P.idMoneda)"
        " where (:idAlquiler = 0 or P.idAlquiler = :idAlquiler) and A.idEmpresa = :idEmpresa"
        " and (:facturacionesPendiente = 0 or P.idPagoApropietario is null)"
        " and (:garantizadosPendiente = 0 or COALESCE(P.pagado, 0) = 0)"
        " order by P.idAlquiler, P.nroPago desc, P.fecha desc, P.idPago desc")
        .arg(SqlHonorariosFacturados(QStringLiteral("PP")));
}

// The two pending filters are the ones that select contracts in Sql(), applied here to the single
// payments, so a contract listed for a pending payment shows just the payments that are pending.
void AsignarPagos(Dataset &q, const ContextoDeTrabajo &ctx, int idAlquiler, const TFiltroAlquileres &f)
{
    AsignarIdEmpresa(q, ctx);
    q.SetParametro(QStringLiteral("idAlquiler"), idAlquiler);
    q.SetParametro(QStringLiteral("facturacionesPendiente"), f.facturacionesPendiente ? 1 : 0);
    q.SetParametro(QStringLiteral("garantizadosPendiente"), f.garantizadosPendiente ? 1 : 0);
}

// The pointer to the balances is captured, not the table, so the table must outlive the dataset's
// use of this field, and a later change in its contents shows the next time the field is computed.
// A null pointer is allowed and leaves the balances at zero.
void AgregarCamposPagos(Dataset &q, const QHash<int, Importe> *saldos)
{
    // A payment of several months is named by all of them, as the payments
    // console names it ("Enero a Marzo", "Mayo 2027 a Abril 2028").
    q.AgregarCampoCalculado(QStringLiteral("MesPagado"), [](const Dataset &d) {
        const int nro = LeerEntero(d.Valor(QStringLiteral("nroPago")), 0);
        const int hasta = LeerEntero(d.Valor(QStringLiteral("nroPagoHasta")), 0);
        // The closing month and year count only when the payment really spans several numbers.
        // With nroPago 5 and nroPagoHasta 7 they are passed on; with nroPagoHasta 5 or null, zeros
        // go instead and whatever the closing columns hold is ignored.
        const bool varios = hasta > nro;
        return QVariant(TextoMesesDelPago(LeerEntero(d.Valor(QStringLiteral("nroMesPagado")), 0),
                                          varios ? LeerEntero(d.Valor(QStringLiteral("nroMesPagadoHasta")), 0) : 0,
                                          LeerEntero(d.Valor(QStringLiteral("AnioPagado")), 0),
                                          varios ? LeerEntero(d.Valor(QStringLiteral("AnioPagadoHasta")), 0) : 0,
                                          false));
    });
    // The null test is on the link to the owner payment, the same one the facturacionesPendiente
    // filter uses, so the text and the filter agree.
    q.AgregarCampoCalculado(QStringLiteral("PagadoAlProp"), [](const Dataset &d) {
        if (d.EsNulo(QStringLiteral("idPagoApropietario")))
            return QVariant(QStringLiteral("No Pagado"));
        return QVariant(QStringLiteral("Pagado el: ") +
                        LeerFecha(d.Valor(QStringLiteral("fechaPagoProp"))).toString(kFormatoFecha));
    });
    // The total less what was paid on account only decides whether something is owed; the amount
    // shown comes from the table of SaldosDePagos(). A total of 1000 with 600 on account leaves
    // 400 pending, yet the cell shows the table's figure, which is computed for a given date. A
    // payment absent from the table shows a default Importe.
    q.AgregarCampoCalculado(QStringLiteral("saldo"), [saldos](const Dataset &d) {
        const Importe pendiente =
            LeerImporte(d.Valor(QStringLiteral("total"))) - LeerImporte(d.Valor(QStringLiteral("aCuenta")));
        if (!HaySaldo(pendiente) || !saldos)
            return QVariant::fromValue(Importe());
        return QVariant::fromValue(saldos->value(LeerEntero(d.Valor(QStringLiteral("idPago")), 0)));
    });
}

// Gives the balances by idPago, in the form AgregarCamposPagos() reads them. They hold for the
// date given, so another date needs a new table.
QHash<int, Importe> SaldosDePagos(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const QDate &fecha)
{
    // The payment engine's balance rule, read for one contract or for all of
    // them in a fixed number of queries.
    QHash<int, Importe> r;
    // Negative ids become 0, the value that asks for all contracts, so -1 and 0 have the same
    // effect.
    const QList<ContratoParaDeuda> contratos =
        CargarContratosParaDeuda(c, ctx, qMax(0, idAlquiler), ctx.parametros.activarCalculosAjusteDePrecios);
    for (const ContratoParaDeuda &cd : contratos) {
        // The rules are built once per contract and shared by all its payments.
        const ReglasDeCobro reglas(cd.alquiler, cd.datos);
        for (const PagoRegistrado &p : cd.pagos)
            r.insert(p.idPago, CalcularSaldoDePago(reglas, p, fecha).ConMora());
    }
    return r;
}

} // namespace ListadoAlquileres

// ------------------------------------------------------------------ writes

void ArchivarContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    Transaccion t(c);
    // Read beforehand only to choose the message; a contract of another agency gives null and is
    // reported as not found.
    const QVariant activo = c.Escalar(
        QStringLiteral("select activo from Alquileres where idAlquiler = :idAlquiler and idEmpresa = :idEmpresa"),
        ConEmpresa({{QStringLiteral("idAlquiler"), idAlquiler}}, ctx));
    if (activo.isNull())
        throw ErrorVardelia(QStringLiteral("No se encontró el contrato de alquiler."));
    if (LeerBooleano(activo, false))
        throw ErrorVardelia(QStringLiteral("No se puede archivar un contrato activo."));
    // The condition repeats "activo = 0", so a contract that became active after the read above is
    // not archived.
    c.ModificarUna(QStringLiteral("Update Alquileres set archivado = 1 where idAlquiler = :idAlquiler"
                                  " and idEmpresa = :idEmpresa and activo = 0"),
                   ConEmpresa({{QStringLiteral("idAlquiler"), idAlquiler}}, ctx));
    t.Confirmar();
}

// Ends a running contract and frees its property in the same transaction, so neither change is
// kept without the other.
void CancelarContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const QDate &fecha, const QString &motivo)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    Transaccion t(c);
    const QVariant idInmueble = c.Escalar(
        QStringLiteral("select idInmueble from Alquileres where idAlquiler = :idAlquiler and idEmpresa = :idEmpresa"),
        ConEmpresa({{QStringLiteral("idAlquiler"), idAlquiler}}, ctx));
    if (idInmueble.isNull())
        throw ErrorVardelia(QStringLiteral("No se encontró el contrato de alquiler."));
    // The property is loaded to copy its address and its owner's name into the contract. Once
    // activo is 0, Sql() shows these stored texts instead of the live ones, so without them the
    // ended contract would lose its description, and later changes to the property do not alter
    // it. The texts are cut to 255 and 100 characters before being written.
    TInmueble inmueble(&c, ctx.idEmpresa);
    inmueble.SetEmpresa(ctx.idEmpresa);
    inmueble.Cargar(idInmueble.toInt());
    // Written only while the contract is still running: another desk may
    // have ended it meanwhile.
    c.ModificarUna(
        QStringLiteral("Update Alquileres set cancelado = 1, activo = 0, fechaCancelacion = :fechaCancelacion,"
                       " motivoCancelacion = :motivoCancelacion, descInternaInmueble = :descInternaInmueble,"
                       " NombrePropietario = :NombrePropietario where idAlquiler = :idAlquiler"
                       " and idEmpresa = :idEmpresa and activo = 1"),
        ConEmpresa({{QStringLiteral("fechaCancelacion"), fecha},
                    {QStringLiteral("motivoCancelacion"), motivo.left(255)},
                    {QStringLiteral("descInternaInmueble"), inmueble.GetDireccionCompleta().left(255)},
                    {QStringLiteral("NombrePropietario"), inmueble.GetPropietario().Nombre.left(100)},
                    {QStringLiteral("idAlquiler"), idAlquiler}},
                   ctx),
        QStringLiteral("El contrato ya no está vigente: ya fue cancelado o finalizado. Vuelva a abrir el listado."));
    // Comes after the contract update, which fails if the contract has already ended; a property
    // that may have been let again since is therefore not marked as available.
    CambiarEstadoInmueble(c, ctx, inmueble.idInmueble, EstadosInmueble.Disponible);
    t.Confirmar();
}

// Marks the property of a running contract as rented, whatever state it had. It returns false,
// writing nothing, when the contract is not active or not of this agency; true means the state was
// written, not that it was wrong before.
bool CorregirEstadoInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    Transaccion t(c);
    const QVariant idInmueble = c.Escalar(
        QStringLiteral("select idInmueble from Alquileres where idAlquiler = :idAlquiler and idEmpresa = :idEmpresa"
                       " and activo = 1"),
        ConEmpresa({{QStringLiteral("idAlquiler"), idAlquiler}}, ctx));
    if (idInmueble.isNull())
        return false;
    CambiarEstadoInmueble(c, ctx, idInmueble.toInt(), EstadosInmueble.Alquilado);
    t.Confirmar();
    return true;
}

// The test and the write are one statement, so nothing can change between them. Modificar is used
// instead of ModificarUna because matching no row is a normal answer here: an active or unknown
// contract gives false and no error, which suits going through several contracts in a row.
bool ArchivarSiFinalizado(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    Transaccion t(c);
    const int filas = c.Modificar(QStringLiteral("Update Alquileres set archivado = 1 where idAlquiler = :idAlquiler"
                                                 " and idEmpresa = :idEmpresa and activo = 0"),
                                  ConEmpresa({{QStringLiteral("idAlquiler"), idAlquiler}}, ctx));
    t.Confirmar();
    return filas == 1;
}

// Any payment row counts, whether or not it is marked as paid. The join limits the search to the
// agency, so a contract of another one answers false, and LIMIT 1 stops at the first row since
// only its existence matters.
bool TienePagos(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    return !c.Escalar(QStringLiteral("Select P.idPago from PagosAlquilerEnc P inner join Alquileres A"
                                     " on (A.idAlquiler = P.idAlquiler) where P.idAlquiler = :idAlquiler"
                                     " and A.idEmpresa = :idEmpresa LIMIT 1"),
                      ConEmpresa({{QStringLiteral("idAlquiler"), idAlquiler}}, ctx))
                .isNull();
}
