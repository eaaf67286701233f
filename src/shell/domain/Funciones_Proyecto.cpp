/*
 * Gathers the agency's shared rules: look-ups with fallback values, sums over payment lines still
 * being edited, month arithmetic, receipt texts, numbering counters and property updates. The sums
 * share one walk over the dataset, and each supplies its own filter. Numbering comes in pairs: a
 * Siguiente function reads the next number under a lock and an Incrementar function advances the
 * counter, both inside the caller's transaction. Most queries are also restricted by idEmpresa, so
 * an id belonging to another agency finds nothing. Some increments then refresh the session's copy
 * of the parameters through a registered callback.
 */
#include "shell/domain/Funciones_Proyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <functional>
#include <optional>

namespace {

// Codes of the generic expense kinds with a fixed meaning in the sums.
const QString kCodigoF = QStringLiteral("F");
const QString kCodigoB = QStringLiteral("B");
const QString kCodigoH = QStringLiteral("H");

// ---- lines being edited in a dataset
struct LineaEnEdicion {
    Importe monto;
    bool entregaPagoAlProp = false;
    bool trasladaMontoAFactura = false;
    bool conTipo = false;   // the line has a generic kind
    QString codigo;         // the kind's code (read only when asked)
};

// Walks the whole dataset and adds up what `sumar` returns for each line of the given payment;
// nullopt leaves the line out of the total. The walk moves the dataset's current row and does not
// put it back. A filter that tests `codigo` needs leerCodigos set to true, otherwise the code
// stays empty on every line.
Importe recorrerLineas(Dataset &cds, int idPagoAlquiler, bool leerCodigos, Conexion *cp,
                       const std::function<std::optional<Importe>(const LineaEnEdicion &)> &sumar)
{
    // Remembers the code of each kind already seen, so several lines of the same kind cost one
    // query per walk.
    QHash<int, QString> codigos;
    Importe total;
    for (bool hay = cds.Primero(); hay; hay = cds.Siguiente()) {
        // A line without a payment id reads as 0, so it is counted only when the caller asks for
        // payment 0.
        if (LeerEntero(cds.Valor("idPagoAlquiler"), 0) != idPagoAlquiler)
            continue;
        LineaEnEdicion l;
        l.monto = LeerImporte(cds.Valor("monto"));
        l.entregaPagoAlProp = LeerBooleano(cds.Valor("entregaPagoAlProp"), false);
        l.trasladaMontoAFactura = LeerBooleano(cds.Valor("trasladaMontoAFactura"), false);
        const int idGenerico = LeerEntero(cds.Valor("idGastoFijoGenerico"), -1);
        // A missing kind reads as -1, and both -1 and 0 count as a line without a kind.
        l.conTipo = idGenerico > 0;
        if (l.conTipo && leerCodigos) {
            auto it = codigos.find(idGenerico);
            if (it == codigos.end())
                it = codigos.insert(idGenerico, CodigoGastoFijoGenerico(idGenerico, cp));
            l.codigo = it.value();
        }
        if (const auto parte = sumar(l))
            total += *parte;
    }
    return total;
}

// ---- counters
// A counter is read and advanced only inside the transaction of the save that
// uses the number: outside one, two desks would hand out the same number.
// The counter's row stays locked from the read to the commit (FOR UPDATE on
// PostgreSQL; on SQLite the transaction holds the database's write lock).
QString siguienteSerie(Conexion &c, const QString &sql, const Parametros &p)
{
    // Returns the text of the next number without advancing the counter. The query must select the
    // branch first and the last used number second, because the columns are read by position.
    QSqlQuery q = c.EjecutarBloqueando(sql, p);
    if (!q.next())
        return {};
    const int sucursal = LeerEntero(q.value(0), -1);
    const qint64 numero = LeerEnteroLargo(q.value(1), -1);
    // Ends the query once both values are copied, so no open result is left on the connection for
    // the statements that follow in the transaction.
    q.finish();
    // -1 stands for a missing value, so a row whose branch or number is not filled in gives an
    // empty text, the same as no row. Callers have to check for the empty text before using the
    // number.
    if (sucursal == -1 || numero == -1)
        return {};
    return NumeroDeRecibo(sucursal, numero);
}

// Holds the single reload callback. Being a local static, it is built on first use and so exists
// whatever the order in which other units start up. It is empty until a callback is registered,
// and it is returned by reference so that registration can replace it.
std::function<void(Conexion &)> &recargaDeParametros()
{
    static std::function<void(Conexion &)> recarga;
    return recarga;
}

// The session keeps a copy of the agency's parameters, read on the main
// connection: it is reloaded only after a change made there (a rollback
// reloads it again).
void recargarParametros(Conexion &c)
{
    // Without a registered callback nothing is reloaded, and changes made on a secondary
    // connection leave the session's copy as it was.
    if (EsConexionPrincipal(c) && recargaDeParametros())
        recargaDeParametros()(c);
}

// Throws unless the consortium exists within the agency. The increments call it first because an
// update that matches no row is not an error in SQL and would pass unnoticed.
void exigirConsorcio(Conexion &c, int idEmpresa, int idConsorcio)
{
    if (c.Escalar("select idConsorcio from CO_Consorcios where idConsorcio = :idConsorcio and idEmpresa = :idEmpresa",
                  {{"idConsorcio", idConsorcio}, {"idEmpresa", idEmpresa}})
            .isNull())
        throw ErrorVardelia(QString("No se encontró el consorcio %1.").arg(idConsorcio));
}
}

// Registering again replaces the earlier callback, and an empty function turns the reload off. The
// callback runs inside the increment functions, before the caller commits, and receives the
// connection that made the change.
void AlCambiarParametrosEnLaConexionPrincipal(std::function<void(Conexion &)> recarga)
{
    recargaDeParametros() = std::move(recarga);
}

// ==================================================== names and look-ups

QString NombreMoneda(int idMoneda, Conexion *c)
{
    // Currencies 1 and 2 have fixed names and need no query; any other id is looked up in Monedas.
    if (idMoneda == 1)
        return QStringLiteral("Pesos");
    if (idMoneda == 2)
        return QStringLiteral("Dólares");
    return LeerTexto(ConexionDeTrabajo(c).Escalar("select Nombre from Monedas where idMoneda = :idMoneda",
                                                  {{"idMoneda", idMoneda}}));
}

bool CondicionIvaFacturaElectronica(const QString &idCondIva, Conexion *c)
{
    // The false fallback means that a condition that is not found does not count as enabled for
    // electronic invoicing.
    return LeerBooleano(ConexionDeTrabajo(c).Escalar(
                            "select FacturacionElectronica from CondicionesIva where idCondIva = :idCondIva",
                            {{"idCondIva", idCondIva}}),
                        false);
}

bool ExisteEnteFiscal(int idEmpresa, Conexion *c)
{
    return !ConexionDeTrabajo(c)
                .Escalar("select Nombre from EntidadesRecaudadoras where (enteFiscal = 1) and idEmpresa = :idEmpresa",
                         {{"idEmpresa", idEmpresa}})
                .isNull();
}

QString CodigoGastoFijoGenerico(int idGastoFijoGenerico, Conexion *c)
{
    return LeerTexto(ConexionDeTrabajo(c).Escalar(
        "select codigo from GastosFijosGenericos where idGastoFijoGenerico = :id", {{"id", idGastoFijoGenerico}}));
}

int IdGastoFijoGenerico(const QString &codigo, Conexion *c)
{
    const QVariant v = ConexionDeTrabajo(c).Escalar(
        "select idGastoFijoGenerico from GastosFijosGenericos where (codigo = :codigo)", {{"codigo", codigo}});
    // A missing code is an error here, while the opposite look-up, CodigoGastoFijoGenerico, does
    // not throw for an unknown id. Callers can therefore use the returned id without checking it.
    if (v.isNull())
        throw ErrorVardelia(QString("No existe el gasto fijo genérico de código \"%1\".").arg(codigo));
    return v.toInt();
}

// ================================================= days of a property type

namespace {
// Reads one column of a property type. The column name is placed in the SQL text because a bound
// parameter can only carry a value, so pass only literals written in the code, never text that
// comes from a user.
QVariant columnaDelTipo(Conexion &c, int idEmpresa, int idTipo, const char *columna)
{
    return c.Escalar(QString("select %1 from TiposDeInmuebles where idTipo = :idTipo and idEmpresa = :idEmpresa")
                         .arg(QLatin1String(columna)),
                     {{"idTipo", idTipo}, {"idEmpresa", idEmpresa}});
}

}

// The printed due day and the real one are separate columns with separate fallbacks: 5 for
// printing and 10 otherwise. A type without its own value therefore prints day 5 while the
// calculation uses day 10.
int DiaVencimiento(Conexion &c, int idEmpresa, int idTipo, bool paraImpresion)
{
    if (paraImpresion)
        return LeerEntero(columnaDelTipo(c, idEmpresa, idTipo, "diaVtoImpresion"), 5);
    return LeerEntero(columnaDelTipo(c, idEmpresa, idTipo, "diaVto"), 10);
}

int DiaVencimiento(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo, bool paraImpresion)
{
    return DiaVencimiento(c, ctx.idEmpresa, idTipo, paraImpresion);
}

int DiaVencimientoPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo)
{
    return LeerEntero(columnaDelTipo(c, ctx.idEmpresa, idTipo, "diaVtoProp"), 10);
}

// Falls back to day 1 when the type has no value of its own.
int DiaInicialCalculoMora(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo)
{
    return LeerEntero(columnaDelTipo(c, ctx.idEmpresa, idTipo, "diaInicialCalculoMora"), 1);
}

bool AplicaTopeFacturable(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo)
{
    return LeerBooleano(columnaDelTipo(c, ctx.idEmpresa, idTipo, "aplicaTopeFacturableAlq"), false);
}

// ============================================ sums over a stored payment

// ================================================ sums over lines in edition

QList<Importe> MontosATrasladarCDS(Dataset &cds, int idPagoAlquiler, Conexion *c)
{
    // Collects amounts instead of adding them: the filter appends to the list and returns nullopt,
    // so the walk's total stays at zero and is ignored. Kept are lines with a kind whose code is
    // not F, B or H and that are not marked entregaPagoAlProp. The trasladaMontoAFactura mark is
    // not tested here.
    QList<Importe> r;
    recorrerLineas(cds, idPagoAlquiler, true, c, [&](const LineaEnEdicion &l) -> std::optional<Importe> {
        if (!(l.entregaPagoAlProp || !l.conTipo || l.codigo == kCodigoF || l.codigo == kCodigoB ||
              l.codigo == kCodigoH))
            r.append(l.monto);
        return std::nullopt;
    });
    return r;
}

QList<Importe> MontosNoFacturadosCDS(Dataset &cds, int idPagoAlquiler, Conexion *c)
{
    QList<Importe> r;
    recorrerLineas(cds, idPagoAlquiler, true, c, [&](const LineaEnEdicion &l) -> std::optional<Importe> {
        // Unlike MontosATrasladarCDS, this keeps code B and drops the lines marked
        // trasladaMontoAFactura.
        if (!(l.entregaPagoAlProp || l.trasladaMontoAFactura || !l.conTipo || l.codigo == kCodigoF ||
              l.codigo == kCodigoH))
            r.append(l.monto);
        return std::nullopt;
    });
    return r;
}

// Equals the sum of MontosNoFacturadosCDS plus TotalGastosCodigoHNoFacturadosCDS, since only F is
// excluded by code. With unmarked lines of 100 (B), 40 (H) and 30 (F), the result is 140: the list
// holds 100 and the H total is 40. A change to one filter should be checked against the other two.
Importe TotalGastosSinFCDS(Dataset &cds, int idPagoAlquiler, Conexion *c)
{
    return recorrerLineas(cds, idPagoAlquiler, true, c, [](const LineaEnEdicion &l) -> std::optional<Importe> {
        if (l.entregaPagoAlProp || l.trasladaMontoAFactura || !l.conTipo || l.codigo == kCodigoF)
            return std::nullopt;
        return l.monto;
    });
}

Importe TotalGastosGenericosCDS(Dataset &cds, int idPagoAlquiler)
{
    // Adds the lines that have no kind, whatever their marks. The codes are not needed, so no
    // query is made and no connection is passed.
    return recorrerLineas(cds, idPagoAlquiler, false, nullptr, [](const LineaEnEdicion &l) -> std::optional<Importe> {
        if (l.conTipo)
            return std::nullopt;
        return l.monto;
    });
}

Importe TotalGastosCodigoHNoFacturadosCDS(Dataset &cds, int idPagoAlquiler, Conexion *c)
{
    return recorrerLineas(cds, idPagoAlquiler, true, c, [](const LineaEnEdicion &l) -> std::optional<Importe> {
        // No test for a kind is needed, because the code is filled in only for lines that have
        // one.
        if (l.codigo != kCodigoH || l.entregaPagoAlProp || l.trasladaMontoAFactura)
            return std::nullopt;
        return l.monto;
    });
}

Importe TotalGastosCodigoHFacturadosCDS(Dataset &cds, int idPagoAlquiler, Conexion *c)
{
    return recorrerLineas(cds, idPagoAlquiler, true, c, [](const LineaEnEdicion &l) -> std::optional<Importe> {
        if (l.codigo != kCodigoH || l.entregaPagoAlProp || !l.trasladaMontoAFactura)
            return std::nullopt;
        return l.monto;
    });
}

// The two parts differ only in the trasladaMontoAFactura mark, so no line is counted twice. Lines
// marked entregaPagoAlProp are in neither. The dataset is walked once for each part.
Importe TotalGastosCodigoHCDS(Dataset &cds, int idPagoAlquiler, Conexion *c)
{
    return TotalGastosCodigoHNoFacturadosCDS(cds, idPagoAlquiler, c) +
           TotalGastosCodigoHFacturadosCDS(cds, idPagoAlquiler, c);
}

// ===================================================== prorating and months

bool VenceEnMes(int mes, int anio, const TAlquiler &alquiler)
{
    // A contract without a fixed length has no end to fall in any month.
    if (alquiler.duracionContrato <= 0)
        return false;
    const QDate fin = alquiler.FechaFinContrato(true);
    return fin.month() == mes && fin.year() == anio;
}

// Counts months with a started month taken as whole. From 10 January to 15 March of one year the
// difference is 2, and because 10 is less than 15 the result is 3; up to 10 March it stays 2.
// Equal dates, or a start after the end, give 0.
int MesesEntre(const QDate &desde, const QDate &hasta)
{
    if (desde > hasta)
        return 0;
    int meses = 12 * (hasta.year() - desde.year()) + (hasta.month() - desde.month());
    if (desde.day() < hasta.day())
        ++meses;
    return meses;
}

int DiasDelMes(int mes, int anio)
{
    switch (mes) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return QDate::isLeapYear(anio) ? 29 : 28;
    default:
        // A month outside 1 to 12 gives 1 rather than an error.
        return 1;
    }
}

bool EsUltimoDiaDelMes(const QDate &fecha)
{
    // The day after the last of a month is always a 1st, which covers leap years without a table.
    return fecha.isValid() && fecha.addDays(1).day() == 1;
}

// ==================================================================== others

QString DescripcionParaRecibo(const TAlquiler &alquiler, int formato, const QString &nroRecibo)
{
    // Formats 3, 4 and 5 build on one another: address with folder number, then the tenant, then
    // the receipt number. nroRecibo is used only by format 5, and an unknown format falls back to
    // the full address alone.
    const TInmueble &inmueble = alquiler.Inmueble;
    const QString completa = inmueble.GetDireccionCompleta();
    const QString carpeta = completa + " Carpeta: " + QString::number(alquiler.numCarpeta);
    const QString inquilino = " Alquilado por: " + alquiler.Inquilino.Nombre;
    switch (formato) {
    case 1: return completa + inquilino;
    case 2: return inmueble.GetTipoYDireccion();
    case 3: return carpeta;
    case 4: return carpeta + inquilino;
    case 5: return carpeta + inquilino + " - Nro recibo: " + nroRecibo;
    default: return completa;
    }
}

QString CarpetaInstalacion(const QString &rutaInstalacion)
{
    const QString ruta = rutaInstalacion.trimmed();
    QString carpeta;
    // A blank path, or one that is not an existing folder, falls back to the data folder.
    if (!ruta.isEmpty() && QFileInfo(ruta).isDir())
        carpeta = QDir::cleanPath(QDir(ruta).absolutePath());
    else
        carpeta = QDir::cleanPath(Carpetas::Datos());
    // cleanPath drops the trailing slash, so it is added back and callers can append a file name
    // directly. The check avoids doubling it for a root folder, which keeps its own.
    if (!carpeta.endsWith('/'))
        carpeta += '/';
    return carpeta;
}

// ======================================================= receipt numbering

QString NumeroDeRecibo(int sucursal, qint64 ultimoNumero)
{
    // Takes the last number used, not the one to print: branch 3 with last number 41 gives
    // 0003-00000042. Callers must not add the 1 themselves.
    return NumeroConCeros(4, sucursal) + "-" + NumeroConCeros(8, ultimoNumero + 1);
}

QString SiguienteNumeroReciboInquilino(Conexion &c, int idEmpresa)
{
    // Only reads the counter. The caller saves the receipt with this number and calls
    // IncrementarNumeroReciboInquilino in the same transaction; incrementing before reading would
    // skip a number.
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    return siguienteSerie(c, "Select NumSucursalInq, NumReciboInq From Parametros where idEmpresa = :idEmpresa",
                          {{"idEmpresa", idEmpresa}});
}

QString SiguienteNumeroReciboPropietario(Conexion &c, int idEmpresa)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    return siguienteSerie(c, "Select NumSucursalProp, NumReciboProp From Parametros where idEmpresa = :idEmpresa",
                          {{"idEmpresa", idEmpresa}});
}

QString SiguienteNumeroReciboEntidad(Conexion &c, int idEmpresa, int idRecaudadora)
{
    // A collecting entity numbers its receipts from its own row, apart from the agency's series in
    // Parametros.
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    return siguienteSerie(c,
                          "Select NumSucursalInq, NumReciboInq From EntidadesRecaudadoras "
                          "where idRecaudadora = :idRecaudadora and idEmpresa = :idEmpresa",
                          {{"idRecaudadora", idRecaudadora}, {"idEmpresa", idEmpresa}});
}

QString SiguienteNumeroReciboPropietarioEntidad(Conexion &c, int idEmpresa, int idRecaudadora)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    return siguienteSerie(c,
                          "Select NumSucursalProp, NumReciboProp From EntidadesRecaudadoras "
                          "where idRecaudadora = :idRecaudadora and idEmpresa = :idEmpresa",
                          {{"idRecaudadora", idRecaudadora}, {"idEmpresa", idEmpresa}});
}

QString SiguienteNumeroReciboConsorcio(Conexion &c, int idEmpresa, int idConsorcio)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    QSqlQuery q = c.EjecutarBloqueando("Select NroSucursal, NroRecibo From CO_Consorcios "
                                       "where idConsorcio = :idConsorcio and idEmpresa = :idEmpresa",
                                       {{"idConsorcio", idConsorcio}, {"idEmpresa", idEmpresa}});
    // Unlike the other receipt series, a missing row throws here instead of giving an empty text.
    if (!q.next())
        throw ErrorVardelia(QString("No se encontró el consorcio %1.").arg(idConsorcio));
    // A consortium that has never issued a receipt may have both columns null; the fallbacks 1 and
    // 0 then give 0001-00000001. They must match the COALESCE values in
    // IncrementarNumeroReciboConsorcio.
    const int sucursal = LeerEntero(q.value(0), 1);
    const qint64 numero = LeerEnteroLargo(q.value(1), 0);
    q.finish();
    return NumeroDeRecibo(sucursal, numero);
}

int SiguienteNumeroOrdenConsorcio(Conexion &c, int idEmpresa, int idConsorcio)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    QSqlQuery q = c.EjecutarBloqueando("Select NroOrden From CO_Consorcios where idConsorcio = :idConsorcio "
                                       "and idEmpresa = :idEmpresa",
                                       {{"idConsorcio", idConsorcio}, {"idEmpresa", idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QString("No se encontró el consorcio %1.").arg(idConsorcio));
    // A null counter reads as 0, so the first order is number 1.
    const int orden = LeerEntero(q.value(0), 0);
    q.finish();
    return orden + 1;
}

void IncrementarNumeroReciboInquilino(Conexion &c, int idEmpresa)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    // The addition is done by the database on the stored value, so no number read earlier is
    // written back over it.
    c.Modificar("Update Parametros set NumReciboInq = NumReciboInq + 1 where idEmpresa = :idEmpresa",
                {{"idEmpresa", idEmpresa}});
    // Runs after the update and on the same connection, so the reload can already see the new
    // number before the commit.
    recargarParametros(c);
}

void IncrementarNumeroReciboPropietario(Conexion &c, int idEmpresa)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    c.Modificar("Update Parametros set NumReciboProp = NumReciboProp + 1 where idEmpresa = :idEmpresa",
                {{"idEmpresa", idEmpresa}});
    recargarParametros(c);
}

void IncrementarNumeroReciboEntidad(Conexion &c, int idEmpresa, int idRecaudadora)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    c.Modificar("Update EntidadesRecaudadoras set NumReciboInq = NumReciboInq + 1 "
                "where idRecaudadora = :idRecaudadora and idEmpresa = :idEmpresa",
                {{"idRecaudadora", idRecaudadora}, {"idEmpresa", idEmpresa}});
    recargarParametros(c);
}

void IncrementarNumeroReciboPropietarioEntidad(Conexion &c, int idEmpresa, int idRecaudadora)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    c.Modificar("Update EntidadesRecaudadoras set NumReciboProp = NumReciboProp + 1 "
                "where idRecaudadora = :idRecaudadora and idEmpresa = :idEmpresa",
                {{"idRecaudadora", idRecaudadora}, {"idEmpresa", idEmpresa}});
}

void IncrementarNumeroReciboConsorcio(Conexion &c, int idEmpresa, int idConsorcio)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    exigirConsorcio(c, idEmpresa, idConsorcio);
    // In SQL null plus 1 is still null, so COALESCE starts an unset counter at 0. The branch is
    // also fixed at 1 if it was null, which keeps the stored row in step with the number just
    // issued: null and null become 1 and 1, and the next receipt is 0001-00000002.
    c.Modificar("Update CO_Consorcios set NroRecibo = COALESCE(NroRecibo,0) + 1, NroSucursal = COALESCE(NroSucursal,1) "
                "where idConsorcio = :idConsorcio and idEmpresa = :idEmpresa",
                {{"idConsorcio", idConsorcio}, {"idEmpresa", idEmpresa}});
}

void IncrementarNumeroOrdenConsorcio(Conexion &c, int idEmpresa, int idConsorcio)
{
    c.ExigirTransaccion(QStringLiteral("usar el contador de numeración"));
    exigirConsorcio(c, idEmpresa, idConsorcio);
    c.Modificar("Update CO_Consorcios set NroOrden = COALESCE(NroOrden,0) + 1 "
                "where idConsorcio = :idConsorcio and idEmpresa = :idEmpresa",
                {{"idConsorcio", idConsorcio}, {"idEmpresa", idEmpresa}});
}

// ========================================================= property updates

void CambiarEstadoInmueble(Conexion &c, int idEmpresa, int idInmueble, int idEstado)
{
    // Setting a state also takes the property out of the archive, whichever state is given.
    const int filas = c.Modificar("Update Inmuebles Set archivado = 0, idEstado = :idEstado where idInmueble = "
                                  ":idInmueble and idEmpresa = :idEmpresa",
                                  {{"idEstado", idEstado}, {"idInmueble", idInmueble}, {"idEmpresa", idEmpresa}});
    if (filas == 0)
        throw ErrorVardelia(QString("No se encontró el inmueble %1.").arg(idInmueble));
}

void CambiarEstadoInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble, int idEstado)
{
    CambiarEstadoInmueble(c, ctx.idEmpresa, idInmueble, idEstado);
}

void CambiarPropietarioInmueble(Conexion &c, int idEmpresa, int idInmueble, int idPropietario)
{
    const int filas = c.Modificar(
        "Update Inmuebles Set idPropietario = :idPropietario where idInmueble = :idInmueble and idEmpresa = :idEmpresa",
        {{"idPropietario", idPropietario}, {"idInmueble", idInmueble}, {"idEmpresa", idEmpresa}});
    // No row updated means that the property does not exist in this agency, and throwing lets the
    // caller abandon the rest of its save.
    if (filas == 0)
        throw ErrorVardelia(QString("No se encontró el inmueble %1.").arg(idInmueble));
}

// Takes the end date first, the reverse of MesesEntre. It steps back month by month until the
// start is reached or passed, so a partial month counts as one: from 15 March to 10 January it
// visits 15 February, 15 January and 15 December, giving 3. An end on or before the start gives 0.
int CantidadDeMeses(const QDate &fechaFinal, const QDate &fechaInicial)
{
    // An invalid date is answered with 0 before the loop, whose end depends on comparing real
    // dates.
    if (!fechaFinal.isValid() || !fechaInicial.isValid())
        return 0;
    int meses = 0;
    QDate d = fechaFinal;
    while (d > fechaInicial) {
        d = d.addMonths(-1);
        ++meses;
    }
    return meses;
}
