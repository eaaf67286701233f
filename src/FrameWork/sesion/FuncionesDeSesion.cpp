/*
 * Answers questions about the working agency's contracts, tenant payments, properties and
 * consortia, and hands changes over to overloads that take the connection and the agency
 * explicitly. ConexionDeTrabajo turns the optional connection pointer into a usable one, the main
 * connection for null. Money over a payment goes two ways: sumaDeLineasDelPago and totalCodigoH
 * let the database add the lines, while lineasProrrateables returns single lines with the start
 * date of their contract so that a caller can prorate them. The flags of each line and the codes
 * F, B and H decide which lines count in which result.
 */
#include "FrameWork/sesion/VersionesDeSesion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

// The look-ups and sums of the shared business routines that the windows ask
// about the logged-in agency; engines read the same rows through their own
// queries, scoped by the agency of their work context.

namespace {

// Codes of the generic expense kinds with a fixed meaning in the sums.
const QString kCodigoF = QStringLiteral("F");
// Left out by LineasGenericasNoEntregadas and so by its total; LineasGenericasATrasladar keeps
// lines of this code.
const QString kCodigoB = QStringLiteral("B");
// Summed apart by totalCodigoH, and left out of both prorated line lists so that a caller who adds
// the two does not count it twice.
const QString kCodigoH = QStringLiteral("H");

// condicion is pasted into the statement as SQL text, so it must be fixed text from this unit; a
// value it needs goes in as a placeholder whose value travels in extra, as :idF does in
// TotalGastosATrasladarATicket.
Importe sumaDeLineasDelPago(int idPagoAlquiler, const QString &condicion, Conexion *cp,
                            Parametros extra = Parametros())
{
    Parametros p = ConEmpresa({{"idPagoAlquiler", idPagoAlquiler}});
    p.Unir(extra);
    // The tail kPagoDeLaEmpresa lands directly behind the parameter name, so it has to begin with
    // its own space. The same tail closes three different statements here, so the columns it names
    // must be unambiguous in each of them.
    return ImporteEscalar(ConexionDeTrabajo(cp),
                          QString("select CAST(sum(monto) AS BIGINT) from PagosAlquilerDet where %1 "
                                  "and idPagoAlquiler = :idPagoAlquiler%2")
                              .arg(condicion, QLatin1String(kPagoDeLaEmpresa)),
                          p);
}

// ---- lines of a stored payment, prorated by their contract
QList<LineaProrrateable> lineasProrrateables(int idPago, const QString &condicion, const QStringList &excluidos,
                                             Conexion &c)
{
    // The inner join on GastosFijosGenericos drops lines whose idGastoFijoGenerico is Null, so
    // only generic lines come back even when condicion does not ask for it. The agency is checked
    // on the contract, not on the payment.
    Parametros p = ConEmpresa({{"idPago", idPago}});
    QString sql = "select A.fecha, PAD.monto, A.idAlquiler from PagosAlquilerEnc PAE "
                  "inner join PagosAlquilerDet PAD on (PAE.idPago = PAD.idPagoAlquiler) "
                  "inner join GastosFijosGenericos GFG on (PAD.idGastoFijoGenerico = GFG.idGastoFijoGenerico) "
                  "inner join Alquileres A on (A.idAlquiler = PAE.idAlquiler) "
                  "where " + condicion + " and PAE.idPago = :idPago and A.idEmpresa = :idEmpresa";
    // Each excluded code gets a parameter of its own: {F, H} adds "GFG.codigo <> :codigo0" and
    // "GFG.codigo <> :codigo1", bound to F and H. A kind whose code is Null fails such a
    // comparison too and drops out.
    for (int i = 0; i < excluidos.size(); ++i) {
        const QString nombre = QString("codigo%1").arg(i);
        sql += QString(" and (GFG.codigo <> :%1)").arg(nombre);
        p.Set(nombre, excluidos[i]);
    }
    // The detail id fixes the order, so repeated calls give the lines in the same sequence.
    sql += " order by PAD.idDetalle";
    Dataset q;
    AbrirConsulta(q, c, sql, p);
    QList<LineaProrrateable> r;
    // Primero is false on an empty result, which leaves the list empty; that is a normal outcome,
    // not an error.
    for (bool hay = q.Primero(); hay; hay = q.Siguiente())
        r.append({LeerFechaRequerida(q, "fecha"), LeerImporte(q, "monto"), LeerEntero(q, "idAlquiler", 0)});
    return r;
}

// The agency is part of the condition, so a contract of another agency counts as not found. An
// invalid date ends in the exception, so callers get a valid date or none at all.
QDate inicioDeContrato(int idAlquiler, Conexion *cp)
{
    const QDate d = LeerFecha(ConexionDeTrabajo(cp).Escalar(
        "select fecha from Alquileres where idAlquiler = :idAlquiler and idEmpresa = :idEmpresa",
        ConEmpresa({{"idAlquiler", idAlquiler}})));
    if (!d.isValid())
        throw ErrorVardelia(QString("No se encontró el contrato de alquiler %1.").arg(idAlquiler));
    return d;
}

// facturado is compared with trasladaMontoAFactura: 1 takes the lines moved to the invoice, 0
// those that are not. Lines handed to the owner are in neither group. The flags are compared
// without COALESCE, so a Null in either one matches neither value.
Importe totalCodigoH(int idPagoAlquiler, int facturado, Conexion *c)
{
    return ImporteEscalar(
        ConexionDeTrabajo(c),
        QString("select CAST(sum(PAD.monto) AS BIGINT) as monto from PagosAlquilerDet PAD "
                "inner join GastosFijosGenericos GFG on (PAD.idGastoFijoGenerico = GFG.idGastoFijoGenerico) "
                "where ((PAD.entregaPagoAlProp = 0) and (PAD.trasladaMontoAFactura = :facturado)) "
                "and (PAD.idPagoAlquiler = :idPagoAlquiler) and (GFG.codigo = :codigo)%1")
            .arg(QLatin1String(kPagoDeLaEmpresa)),
        ConEmpresa({{"idPagoAlquiler", idPagoAlquiler}, {"facturado", facturado}, {"codigo", kCodigoH}}));
}
}

// ==================================================== names and look-ups

QString MonedaDeAlquiler(int idAlquiler, Conexion *c)
{
    // Here -1 stands for no contract: the dots are returned as display text and the database is
    // not touched.
    if (idAlquiler == -1)
        return QStringLiteral("......");
    TAlquiler alquiler(c, EmpresaDeTrabajo());
    alquiler.Cargar(idAlquiler);
    return alquiler.GetMoneda();
}

// The false at the end is the fallback when the query brings no value, as with an id the agency
// does not have.
bool AlquilerActivo(int idAlquiler, Conexion *c)
{
    return LeerBooleano(ConexionDeTrabajo(c).Escalar(
                            "select activo from Alquileres where idAlquiler = :idAlquiler and idEmpresa = :idEmpresa",
                            ConEmpresa({{"idAlquiler", idAlquiler}})),
                        false);
}

// When a property has several active contracts the highest id wins: with 15 and 22 active the
// result is 22. 0 means that none is active.
int AlquilerActivoDeInmueble(int idInmueble, Conexion *c)
{
    return LeerEntero(ConexionDeTrabajo(c).Escalar(
                          "select idAlquiler from Alquileres where (activo = 1) and idInmueble = :idInmueble "
                          "and idEmpresa = :idEmpresa order by idAlquiler desc",
                          ConEmpresa({{"idInmueble", idInmueble}})),
                      0);
}

// Goes from the contract to its property; 0 when either of the two rows is missing, since the
// inner join then yields nothing.
int TipoInmuebleDeAlquiler(int idAlquiler, Conexion *c)
{
    return LeerEntero(ConexionDeTrabajo(c).Escalar(
                          "select I.idTipoInmueble from Alquileres A inner join Inmuebles I on (A.idInmueble = I.idInmueble) "
                          "where A.idAlquiler = :idAlquiler and A.idEmpresa = :idEmpresa",
                          ConEmpresa({{"idAlquiler", idAlquiler}})),
                      0);
}

// count(*) yields a row even when nothing matches, so this query needs no fallback and simply
// gives 0.
int CantidadPagosACuenta(int idPagoAlquiler, Conexion *c)
{
    return ConexionDeTrabajo(c)
        .Escalar(QString("select count(*) as cantidad from PagosACuentaDePagoAlquiler "
                         "where idPagoAlquiler = :idPagoAlquiler%1")
                     .arg(QLatin1String(kPagoDeLaEmpresa)),
                 ConEmpresa({{"idPagoAlquiler", idPagoAlquiler}}))
        .toInt();
}

// 0 covers both a payment without a row and a row whose idLiquidacion is Null; the caller cannot
// tell them apart.
int IdLiquidacionDePago(int idPago, Conexion *c)
{
    return LeerEntero(ConexionDeTrabajo(c).Escalar(
                          "select idLiquidacion from PagosAlquilerPropEnc where idPago = :idPago and idEmpresa = :idEmpresa",
                          ConEmpresa({{"idPago", idPago}})),
                      0);
}

// Returns whether the settlement carries an idCierre, not the id itself.
bool IdCierreDeLiquidacion(int idLiquidacion, Conexion *c)
{
    return !ConexionDeTrabajo(c)
                .Escalar("select idCierre from LiquidacionesPropietarios where idLiquidacion = :idLiquidacion "
                         "and idEmpresa = :idEmpresa",
                         ConEmpresa({{"idLiquidacion", idLiquidacion}}))
                .isNull();
}

// ================================================= days of a property type

int DiaVencimiento(int idTipo, bool paraImpresion, Conexion *c)
{
    // Not a recursion: the argument list selects the overload that takes the connection and the
    // agency.
    return DiaVencimiento(ConexionDeTrabajo(c), EmpresaDeTrabajo(), idTipo, paraImpresion);
}

// This wrapper and the next two pass the whole current work context, where DiaVencimiento passes
// only the agency.
int DiaVencimientoPropietario(int idTipo, Conexion *c)
{
    return DiaVencimientoPropietario(ConexionDeTrabajo(c), ContextoDeTrabajo::Actual(), idTipo);
}

int DiaInicialCalculoMora(int idTipo, Conexion *c)
{
    return DiaInicialCalculoMora(ConexionDeTrabajo(c), ContextoDeTrabajo::Actual(), idTipo);
}

bool AplicaTopeFacturable(int idTipo, Conexion *c)
{
    return AplicaTopeFacturable(ConexionDeTrabajo(c), ContextoDeTrabajo::Actual(), idTipo);
}

// ============================================ sums over a stored tenant payment

Importe TotalGastosEntregadosAlPropietario(int idPagoAlquiler, Conexion *c)
{
    // COALESCE makes a Null flag count as 0, so a line never marked stays out of the sum.
    return sumaDeLineasDelPago(idPagoAlquiler, "(COALESCE(entregaPagoAlProp,0) = 1)", c);
}

// Looks at its own flag alone: a line marked for the commission and also handed to the owner
// counts here and in TotalGastosEntregadosAlPropietario.
Importe TotalGastosEnComision(int idPagoAlquiler, Conexion *c)
{
    return sumaDeLineasDelPago(idPagoAlquiler, "(COALESCE(incluirEnComision,0) = 1)", c);
}

// These are the lines that lineasProrrateables and totalCodigoH cannot see, because both join the
// generic kinds.
Importe TotalGastosNoGenericos(int idPagoAlquiler, Conexion *c)
{
    return sumaDeLineasDelPago(idPagoAlquiler, "(idGastoFijoGenerico is Null)", c);
}

// F is excluded by its id, looked up first on the same connection, because the sum reads the
// detail lines without joining the kinds. Only F is excluded here, whereas
// LineasGenericasATrasladar, with the same flags, leaves out H as well.
Importe TotalGastosATrasladarATicket(int idPagoAlquiler, Conexion *c)
{
    return sumaDeLineasDelPago(idPagoAlquiler,
                               "(idGastoFijoGenerico is Not Null) and (idGastoFijoGenerico <> :idF) "
                               "and (COALESCE(entregaPagoAlProp,0) = 0) and (COALESCE(trasladaMontoAFactura,0) = 0)",
                               c, {{"idF", IdGastoFijoGenerico(kCodigoF, c)}});
}

Importe TotalGastosCodigoHFacturados(int idPagoAlquiler, Conexion *c)
{
    return totalCodigoH(idPagoAlquiler, 1, c);
}

Importe TotalGastosCodigoHNoFacturados(int idPagoAlquiler, Conexion *c)
{
    return totalCodigoH(idPagoAlquiler, 0, c);
}

// Two queries, one for each value of the invoice flag: 300 invoiced and 200 not invoiced give 500.
Importe TotalGastosCodigoH(int idPagoAlquiler, Conexion *c)
{
    return TotalGastosCodigoHFacturados(idPagoAlquiler, c) + TotalGastosCodigoHNoFacturados(idPagoAlquiler, c);
}

// Adds the very lines LineasGenericasNoEntregadas returns, so the total and the prorated list rest
// on one filter. Without lines the result is a default Importe.
Importe TotalGastosGenericosNoEntregados(int idPago, Conexion *c)
{
    Importe total;
    for (const auto &l : LineasGenericasNoEntregadas(idPago, c))
        total += l.monto;
    return total;
}

QList<LineaProrrateable> LineasGenericasATrasladar(int idPago, Conexion *c)
{
    return lineasProrrateables(idPago,
                               "(PAD.idGastoFijoGenerico is Not Null) and "
                               "(COALESCE(PAD.entregaPagoAlProp,0) = 0) and "
                               "(COALESCE(PAD.trasladaMontoAFactura,0) = 0)",
                               {kCodigoF, kCodigoH}, ConexionDeTrabajo(c));
}

// Filters on the owner flag alone, so a line moved to the invoice is included, unlike in
// LineasGenericasATrasladar.
QList<LineaProrrateable> LineasGenericasNoEntregadas(int idPago, Conexion *c)
{
    return lineasProrrateables(idPago, "(PAD.entregaPagoAlProp = 0)", {kCodigoF, kCodigoB, kCodigoH},
                               ConexionDeTrabajo(c));
}

// Throws ErrorVardelia for a contract that is not found instead of returning an invalid date.
QDate FechaInicioDeContrato(int idAlquiler, Conexion *c)
{
    return inicioDeContrato(idAlquiler, c);
}

// ======================================================= the agency's records

int SiguienteNumeroOrdenConsorcio(int idConsorcio, Conexion *c)
{
    return SiguienteNumeroOrdenConsorcio(ConexionDeTrabajo(c), EmpresaDeTrabajo(), idConsorcio);
}

// Opens no transaction of its own, nor do the two changes below; a caller that needs the change to
// stand or fall with others passes the connection its transaction runs on.
void IncrementarNumeroOrdenConsorcio(int idConsorcio, Conexion *c)
{
    IncrementarNumeroOrdenConsorcio(ConexionDeTrabajo(c), EmpresaDeTrabajo(), idConsorcio);
}

void CambiarEstadoInmueble(int idInmueble, int idEstado, Conexion *c)
{
    CambiarEstadoInmueble(ConexionDeTrabajo(c), EmpresaDeTrabajo(), idInmueble, idEstado);
}

void CambiarPropietarioInmueble(int idInmueble, int idPropietario, Conexion *c)
{
    CambiarPropietarioInmueble(ConexionDeTrabajo(c), EmpresaDeTrabajo(), idInmueble, idPropietario);
}
