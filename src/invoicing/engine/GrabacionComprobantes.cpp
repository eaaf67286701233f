/*
 * Stores, reads and deletes vouchers and the points of sale that number them, in SQL kept to the
 * agency of the work context wherever a row is changed or shown to the user. GrabarComprobante is
 * the centre: it checks right, type and amounts, then, in one transaction and with the point of
 * sale's row locked, picks the number, writes header and lines and advances the counter. Vouchers
 * of an electronic point of sale are left pending ("P") instead, and their counter is not touched
 * here. Deleting clears the links from payments first, and moving a point of sale to production is
 * refused while vouchers are pending.
 */
#include "invoicing/engine/GrabacionComprobantes.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "invoicing/engine/CalculosFactura.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

namespace Facturacion {

namespace {

// Optional references (country, province, town) are stored as NULL when nothing is chosen: 0 and
// negative ids both mean no choice.
QVariant idONulo(int id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

// Trims before testing, so a text of blanks is stored as NULL, the same as an empty one, and a
// stored text carries no outer blanks.
QVariant textoONulo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Keeps the amount as an Importe inside the variant, so it reaches the statement without passing
// through a floating-point number.
QVariant dinero(const Importe &importe)
{
    return QVariant::fromValue(importe);
}

// The counter column is one of the fixed names of ColumnaContador, never
// text from outside; checked all the same before it goes into a statement.
QString columnaSegura(const QString &tipo, const QString &letra)
{
    // A column name cannot be a bound parameter, so the callers put it into the statement text
    // with arg(). That is why it has to be a plain identifier here.
    const QString columna = ColumnaContador(tipo, letra);
    if (!EsIdentificadorSQL(columna))
        throw ErrorVardelia(QStringLiteral("Contador de comprobantes desconocido."));
    return columna;
}

// The two parameters of a query on one point of sale. The agency goes with the key, so the id of
// another agency's point of sale finds no row.
Parametros clave(const ContextoDeTrabajo &ctx, int idSucursal)
{
    Parametros p{{QStringLiteral("idSucursal"), idSucursal}};
    AsignarIdEmpresa(p, ctx);
    return p;
}

// `p`: :idSucursal and :idEmpresa.
DatosSucursal leerSucursal(Conexion &c, const Parametros &p)
{
    // The values are read below by position: a column added to this list has to go at the end or
    // the indexes after it move.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idSucursal, NroPuntoVenta, Descripcion, FacturaE, EnProduccion,"
                                            " Certificado, clavePriv, CUITSuc FROM Sucursales"
                                            " WHERE idSucursal = :idSucursal AND idEmpresa = :idEmpresa"),
                             p);
    // A missing point of sale is an error here, while CargarProximoNumero answers the same case
    // with an empty text.
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el punto de venta."));
    DatosSucursal s;
    s.idSucursal = q.value(0).toInt();
    s.nroPuntoVenta = LeerEntero(q.value(1), 0);
    s.descripcion = LeerTexto(q.value(2)).trimmed();
    s.facturaE = LeerBooleano(q.value(3), false);
    s.enProduccion = LeerBooleano(q.value(4), false);
    s.certificado = LeerTexto(q.value(5)).trimmed();
    s.clavePriv = LeerTexto(q.value(6)).trimmed();
    s.cuit = LeerTexto(q.value(7)).trimmed();
    return s;
}

// `p`: :idFactura and :idEmpresa.
ComprobanteGuardado leerComprobante(Conexion &c, int idFactura, const Parametros &p);

// A voucher's lines, which its deletion deletes with it and a change of it
// writes anew.
void borrarLineas(Conexion &c, int idFactura)
{
    // Has no agency condition, since the lines are named only by their voucher. The callers check
    // the header's agency in the same transaction, before or after this call, and an error there
    // undoes this delete too.
    c.Modificar(QStringLiteral("DELETE FROM FacturasDet WHERE idFactura = :idFactura"),
                {{QStringLiteral("idFactura"), idFactura}});
}

// A change of voucher idFactura, which an earlier attempt of unknown outcome
// stored, refused when the voucher went to the tax authority since (from
// another desk: its detail's "Verificar autorización AFIP", the list's
// "Verificar pendientes"): one the authority authorised is never changed, and
// one sent may be authorised.
void rechazarSiFueAAfip(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura)
{
    Parametros p{{QStringLiteral("idFactura"), idFactura}};
    AsignarIdEmpresa(p, ctx);
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT tipo, nro, estadoAFIP, fechaEnvioAFIP, CAE FROM FacturasEnc"
                                            " WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"),
                             p);
    // No such voucher in this agency: nothing here to refuse, so the decision stays with the
    // caller.
    if (!q.next())
        return;
    const QString nombre = NombreComprobante(LeerTexto(q.value(0)).trimmed(), LeerTexto(q.value(1)).trimmed());
    const QString estado = LeerTexto(q.value(2)).trimmed();
    const bool enviado = !q.value(3).isNull();
    const QString cae = LeerTexto(q.value(4)).trimmed();
    q.finish();
    // The authorised case is tested first because such a voucher normally has a send time as well,
    // and its message names the CAE and the credit note as the way out. Either sign is enough:
    // state "A", or a stored CAE whatever the state says.
    if (estado == QLatin1String("A") || !cae.isEmpty())
        throw ErrorConcurrencia(QStringLiteral("No se grabó el cambio: el comprobante %1 ya había quedado registrado "
                                               "cuando se perdió la conexión con el servidor, y AFIP lo autorizó "
                                               "desde otro puesto (CAE %2). Un comprobante autorizado no se puede "
                                               "cambiar: para corregirlo emita una nota de crédito.")
                                    .arg(nombre, cae));
    // Sent without a known answer: the authority may hold this number with the old amounts, so
    // writing new ones over it could leave the two records different.
    if (enviado)
        throw ErrorConcurrencia(QStringLiteral("No se grabó el cambio: el comprobante %1 ya había quedado registrado "
                                               "cuando se perdió la conexión con el servidor, y se envió a AFIP desde "
                                               "otro puesto, que puede haberlo autorizado: ya no se puede cambiar. "
                                               "Use \"Verificar autorización AFIP\" en su detalle.")
                                    .arg(nombre));
}
}

// Public entry to the reader above. It throws when the point of sale does not exist or belongs to
// another agency.
DatosSucursal LeerSucursal(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal)
{
    return leerSucursal(c, clave(ctx, idSucursal));
}

// The number to show before saving, read without a lock and without reserving anything. Another
// desk may take it meanwhile, so GrabarComprobante reads the counter again under its lock and
// decides the number itself.
QString CargarProximoNumero(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal, const QString &tipo,
                            const QString &letra)
{
    const QString columna = columnaSegura(tipo, letra);
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT NroPuntoVenta, %1 FROM Sucursales"
                                            " WHERE idSucursal = :idSucursal AND idEmpresa = :idEmpresa")
                                 .arg(columna),
                             clave(ctx, idSucursal));
    if (!q.next())
        return {};
    return NumeroPuntoVenta(LeerEntero(q.value(0), 0), LeerEnteroLargo(q.value(1), 0));
}

// Leaves the counter at the number after `numero`, but never moves it back: after storing 57 a
// counter of 57 becomes 58, while one already at 60 stays at 60. A NULL counter counts as 0 and
// takes the new value.
void GrabarProximoNumero(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal, const QString &tipo,
                         const QString &letra, qint64 numero)
{
    // Counter and voucher have to be committed together. Apart, a failure between them would skip
    // a number or offer a used one again.
    c.ExigirTransaccion(QStringLiteral("avanzar el número de comprobante"));
    const QString columna = columnaSegura(tipo, letra);
    Parametros p = clave(ctx, idSucursal);
    p.Set(QStringLiteral("siguiente"), numero + 1);
    // The comparison is made inside the UPDATE, on the value the row holds at that moment, so no
    // earlier reading of the counter can overwrite a higher one. arg() puts the column name in all
    // of its places at once.
    c.ModificarUna(QStringLiteral("UPDATE Sucursales SET %1 = CASE WHEN COALESCE(%1, 0) < :siguiente"
                                  " THEN :siguiente ELSE %1 END"
                                  " WHERE idSucursal = :idSucursal AND idEmpresa = :idEmpresa")
                       .arg(columna),
                   p, QStringLiteral("No se encontró el punto de venta del comprobante."));
}

// Finds the highest number stored for one letter and point-of-sale number, separately for testing
// and production. The prefix is the first seven characters of a voucher number built with 0, that
// is, the part before the number itself. MAX compares texts, which gives the highest number only
// while the numbers are padded to one width.
qint64 UltimoNumeroGuardado(Conexion &c, int idSucursal, bool enProduccion, const QString &tipo, const QString &letra,
                            int nroPuntoVenta)
{
    const QString ultimo =
        c.Escalar(QStringLiteral("SELECT MAX(nro) FROM FacturasEnc WHERE idSucursal = :idSucursal"
                                 " AND EnProduccion = :produccion AND tipo = :tipo AND nro LIKE :prefijo"),
                  {{QStringLiteral("idSucursal"), idSucursal},
                   {QStringLiteral("produccion"), enProduccion ? 1 : 0},
                   {QStringLiteral("tipo"), tipo},
                   {QStringLiteral("prefijo"), NumeroComprobante(letra, nroPuntoVenta, 0).left(7) + QLatin1Char('%')}})
            .toString();
    return NumeroDeComprobante(ultimo);
}

// The latest date among the vouchers already authorised ("A") of this type and letter, testing and
// production apart. Pending and refused vouchers do not count, since the date order the authority
// asks for concerns only those it numbered.
QDate FechaUltimoAutorizado(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal, bool enProduccion,
                            const QString &tipo, const QString &letra)
{
    // Type and letter are put into the form in which they are stored. A voucher without a letter
    // is looked for with a blank in the letter's place, since an empty prefix would search for
    // numbers that start with the dash.
    Parametros p{{QStringLiteral("idSucursal"), idSucursal},
                 {QStringLiteral("produccion"), enProduccion ? 1 : 0},
                 {QStringLiteral("tipo"), tipo.trimmed().toUpper()},
                 {QStringLiteral("prefijo"), (letra.isEmpty() ? QStringLiteral(" ") : letra.left(1)) + QStringLiteral("-%")}};
    AsignarIdEmpresa(p, ctx);
    return LeerFecha(c.Escalar(QStringLiteral("SELECT MAX(fecha) FROM FacturasEnc WHERE idSucursal = :idSucursal"
                                              " AND EnProduccion = :produccion AND tipo = :tipo AND nro LIKE :prefijo"
                                              " AND estadoAFIP = 'A' AND idEmpresa = :idEmpresa"),
                               p));
}

// Stores a new voucher, or writes over the one left by an earlier attempt whose outcome was
// unknown, which `grabacion` remembers between attempts. `enc` receives its id, number and
// environment only after the commit, so a save that throws leaves those fields as the caller had
// them.
void GrabarComprobante(Conexion &c, const ContextoDeTrabajo &ctx, TDatosEncFac &enc, const QList<TItemFactura> &items,
                       GrabacionUnica &grabacion)
{
    Derechos::ExigirAlta(ctx, ModulosSistema.Caja);
    if (items.isEmpty())
        throw ErrorVardelia(QStringLiteral("El detalle esta vacío, no cargó ítems a facturar."));
    // Type is normalised once and this copy is used from here on, because the lookups below
    // compare it with stored values and the counter column is chosen from it.
    const QString tipo = enc.tipo.trimmed().toUpper();
    if (!CodigosTipo().contains(tipo))
        throw ErrorVardelia(QStringLiteral("Tipo de comprobante desconocido: %1").arg(enc.tipo));
    const QString columna = columnaSegura(tipo, enc.letra);
    // The amounts stored, sent and printed are the engine's: a header or a
    // line that says otherwise is refused before anything is written.
    const QStringList problemas = ValidarComprobante(enc, items, ctx.empresa.idCondIva);
    if (!problemas.isEmpty())
        throw ErrorVardelia(QStringLiteral("El comprobante no se puede guardar así:\n")
                            + problemas.join(QLatin1Char('\n')));

    Transaccion t(c);
    // Stored with other data by an attempt of unknown outcome: that voucher,
    // found as it left it, is this one, never a second. It went nowhere since
    // (its row is as that attempt wrote it): one of an electronic point of
    // sale waits, unsent, under a number the authority has not given yet, and
    // one of a point of sale that numbers its own vouchers was never handed
    // over by this editor, which said its outcome was unknown. Its lines go,
    // as its deletion deletes them, and the change is written over it: its
    // lines written anew, its number kept while its point of sale, kind and
    // letter stay.
    const auto deshacer = [&](qint64 id) {
        rechazarSiFueAAfip(c, ctx, int(id));
        borrarLineas(c, int(id));
    };
    // Set inside `escribir` and copied to `enc` after the commit, which is why they live outside
    // the lambda.
    QString nro;
    int nroPuntoVenta = 0;
    bool enProduccion = false;
    // Writes the voucher at the destination GrabacionUnica gives: a new row, or the row of the
    // earlier attempt when `destino.cambio` is set. It returns the voucher's id. All its reads and
    // writes belong to the transaction opened above.
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        const bool cambio = destino.cambio;
        ComprobanteGuardado anterior;
        // The earlier header is needed to decide whether its number can be kept, so it is read
        // before the row is overwritten.
        if (cambio)
            anterior = LeerComprobante(c, ctx, int(destino.id));
        // The point of sale is read with the locking query because its counter decides the number:
        // two desks saving on it at once have to go one after the other, or both would take the
        // same number. The same row says whether it is electronic and in production, whatever the
        // editor had loaded.
        QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT NroPuntoVenta, FacturaE, EnProduccion, %1"
                                                          " FROM Sucursales WHERE idSucursal = :idSucursal"
                                                          " AND idEmpresa = :idEmpresa")
                                               .arg(columna),
                                           clave(ctx, enc.idSucursal));
        if (!q.next())
            throw ErrorVardelia(QStringLiteral("No se encontró el punto de venta."));
        nroPuntoVenta = LeerEntero(q.value(0), 0);
        const bool electronico = LeerBooleano(q.value(1), false);
        enProduccion = LeerBooleano(q.value(2), false);
        // An empty or zero counter starts the series at 1.
        qint64 numero = qMax<qint64>(1, LeerEnteroLargo(q.value(3), 1));
        q.finish();
        // A series is point of sale, type, letter and environment. The letter is compared without
        // regard to case because `enc.letra` comes as the caller wrote it.
        const bool mismaSerie = cambio && anterior.enc.idSucursal == enc.idSucursal && anterior.enc.tipo == tipo
                                && anterior.enc.letra.compare(enc.letra, Qt::CaseInsensitive) == 0
                                && anterior.enc.enProduccion == enProduccion;
        // The stored number is kept, and `numero` is taken from it so that the counter step at the
        // end works on the same number. For a voucher kept as 12 that step asks for at least 13
        // and changes nothing if the counter is already there.
        if (mismaSerie) {
            nro = anterior.enc.nro;
            numero = NumeroDeComprobante(nro);
        } else {
            // An empty estadoAFIP marks a voucher of a point of sale that numbers its own. Its
            // number was already used up in the old series, and moving the voucher would leave a
            // gap there. A pending one ("P") has only a provisional number and may take another.
            if (cambio && anterior.estadoAFIP.isEmpty())
                throw ErrorVardelia(
                    QStringLiteral("No se grabó el cambio: el comprobante %1 ya había quedado registrado cuando se "
                                   "perdió la conexión con el servidor, numerado en su punto de venta, tipo y letra. Un "
                                   "comprobante emitido conserva su número: vuelva a elegir ese punto de venta, tipo y "
                                   "cliente.")
                        .arg(NombreComprobante(anterior.enc.tipo, anterior.enc.nro)));
            // Storing a pending voucher does not advance the counter, so the counter alone would
            // give several of them the same number. With the counter at 41 and vouchers waiting
            // under 41 and 42, the next takes max(41, 42 + 1) = 43.
            if (electronico) {
                // The authority gives the final number; locally the voucher
                // waits under the first number no other voucher of its kind
                // holds.
                numero = qMax(
                    numero, UltimoNumeroGuardado(c, enc.idSucursal, enProduccion, tipo, enc.letra, nroPuntoVenta) + 1);
            }
            nro = NumeroComprobante(enc.letra, nroPuntoVenta, numero);
        }
        // Leaves the voucher itself out of the duplicate search when it is being rewritten with
        // its own number. For a new one 0 excludes nothing, since stored ids are positive.
        const int propio = cambio ? anterior.enc.idFactura : 0;
        // Catches a counter that lags behind the stored vouchers, for instance one set back by
        // hand to 20 when 20 already exists. The number is not skipped automatically: the user is
        // told to correct the counter.
        const QVariant usado =
            c.Escalar(QStringLiteral("SELECT idFactura FROM FacturasEnc WHERE idSucursal = :idSucursal"
                                     " AND EnProduccion = :produccion AND tipo = :tipo AND nro = :nro"
                                     " AND idFactura <> :propio"),
                      {{QStringLiteral("idSucursal"), enc.idSucursal},
                       {QStringLiteral("produccion"), enProduccion ? 1 : 0},
                       {QStringLiteral("tipo"), tipo},
                       {QStringLiteral("nro"), nro},
                       {QStringLiteral("propio"), propio}});
        if (!usado.isNull())
            throw ErrorVardelia(QStringLiteral("El número %1 ya fue usado en este punto de venta. Corrija el próximo "
                                               "número en el punto de venta y vuelva a intentarlo.")
                                    .arg(nro));

        // Third-party data is kept only while the voucher is marked as issued for a third party.
        // Otherwise the empty text becomes NULL below, even if the editor still holds a CUIT.
        const QString cuitTercero = enc.terceros ? CuitMostrado(enc.cuitTercero) : QString();
        // One rounded value serves both the total and Pagos, so a stored voucher counts as paid in
        // full to the last cent.
        const QVariant total = dinero(RedondearImporte(enc.total));
        // Columns given with Valor are the voucher's content, written for a new row and for a
        // change alike. Those given with AlAgregar (creation date, user, agency, state) belong to
        // the row's creation and a change leaves them alone. Donde ties a change to the agency's
        // own row.
        ColumnasDeFila fila(QStringLiteral("FacturasEnc"), QStringLiteral("idFactura"));
        // estadoAFIP is "P" for an electronic point of sale and NULL for the rest, the mark by
        // which the other functions tell them apart. nroCompAsoc is kept only for credit notes. A
        // missing client is stored as 0, while country, province and town become NULL.
        fila.Valor(QStringLiteral("tipo"), tipo)
            .Valor(QStringLiteral("nro"), nro)
            .Valor(QStringLiteral("fecha"), enc.fecha)
            .Valor(QStringLiteral("idCliente"), qMax(0, enc.idCliente))
            .Valor(QStringLiteral("NombreCliente"), enc.nombreCliente.trimmed().left(100))
            .Valor(QStringLiteral("DomicilioCliente"), enc.domicilioCliente.trimmed().left(100))
            .Valor(QStringLiteral("TelefonoCliente"), enc.telefonoCliente.trimmed().left(50))
            .Valor(QStringLiteral("idCondIvaCliente"), textoONulo(enc.idCondIvaCliente))
            .Valor(QStringLiteral("CUITCliente"), enc.cuitCliente.trimmed().left(13))
            .Valor(QStringLiteral("DNICliente"), enc.dniCliente.trimmed().left(10))
            .Valor(QStringLiteral("idPais"), idONulo(enc.idPais))
            .Valor(QStringLiteral("idProvincia"), idONulo(enc.idProvincia))
            .Valor(QStringLiteral("idLocalidad"), idONulo(enc.idLocalidad))
            .Valor(QStringLiteral("neto"), dinero(RedondearImporte(enc.neto)))
            .Valor(QStringLiteral("iva"), dinero(RedondearImporte(enc.iva)))
            .Valor(QStringLiteral("neto2"), dinero(RedondearImporte(enc.neto2)))
            .Valor(QStringLiteral("iva2"), dinero(RedondearImporte(enc.iva2)))
            .Valor(QStringLiteral("exento"), dinero(RedondearImporte(enc.exento)))
            .Valor(QStringLiteral("porcDesc"), dinero(enc.porcDesc))
            .Valor(QStringLiteral("total"), total)
            .Valor(QStringLiteral("Obs"), textoONulo(enc.obs.left(255)))
            .Valor(QStringLiteral("nroCompAsoc"),
                   tipo == QLatin1String("NC") ? textoONulo(enc.nroCompAsoc.left(15)) : QVariant())
            .Valor(QStringLiteral("Pagos"), total)
            .Valor(QStringLiteral("EnProduccion"), enProduccion ? 1 : 0)
            .Valor(QStringLiteral("terceros"), enc.terceros ? 1 : 0)
            .Valor(QStringLiteral("CUITTercero"), textoONulo(cuitTercero.left(13)))
            .Valor(QStringLiteral("NombreTercero"), enc.terceros ? textoONulo(enc.nombreTercero.left(50)) : QVariant())
            .Valor(QStringLiteral("idSucursal"), enc.idSucursal)
            .Valor(QStringLiteral("estadoAFIP"), electronico ? QVariant(QStringLiteral("P")) : QVariant())
            .AlAgregar(QStringLiteral("formaDePago"), QStringLiteral("CE"))
            .AlAgregar(QStringLiteral("anul"), 0)
            .AlAgregar(QStringLiteral("fechaAlta"), Reloj::Hoy())
            .AlAgregar(QStringLiteral("idUsuario"), ctx.usuario.idUsuario)
            .AlAgregar(QStringLiteral("idEmpresa"), ctx.idEmpresa)
            .AlAgregar(QStringLiteral("estado"), QStringLiteral("A"))
            .Donde(QStringLiteral("idEmpresa = :idEmpresa"), {{QStringLiteral("idEmpresa"), ctx.idEmpresa}});
        // The lines need this id as their key, so a result that is not positive stops the save
        // before any line is written.
        const int idFactura = int(fila.Escribir(c, destino, GrabacionUnica::TextoCambiadoDesdeOtroPuesto()));
        if (idFactura <= 0)
            throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el código del comprobante guardado."));

        // The old lines of a rewritten voucher are removed by `deshacer`, so this loop always
        // inserts the full set. Unit prices and line amounts go in as the validation accepted
        // them, without the rounding applied to the header.
        for (const TItemFactura &item : items)
            c.Modificar(QStringLiteral("INSERT INTO FacturasDet (idFactura, codigo, descripcion, cantidad, netoUnit,"
                                       " porcIva, PcioUnit, PcioConIVA, importe) VALUES (:idFactura, :codigo,"
                                       " :descripcion, :cantidad, :netoUnit, :porcIva, :PcioUnit, :PcioConIVA,"
                                       " :importe)"),
                        {{QStringLiteral("idFactura"), idFactura},
                         {QStringLiteral("codigo"), textoONulo(item.codigo.left(4))},
                         {QStringLiteral("descripcion"), item.descripcion.trimmed().left(100)},
                         {QStringLiteral("cantidad"), item.cantidad},
                         {QStringLiteral("netoUnit"), dinero(item.netoUnit)},
                         {QStringLiteral("porcIva"), dinero(item.PorcIVA)},
                         {QStringLiteral("PcioUnit"), dinero(item.PcioUnit)},
                         {QStringLiteral("PcioConIVA"), dinero(item.PcioConIVA)},
                         {QStringLiteral("importe"), dinero(item.Importe)}});

        // Only a point of sale that numbers its own vouchers uses up the number now. For an
        // electronic one the counter moves when the authority approves the voucher and its final
        // number is known.
        if (!electronico)
            GrabarProximoNumero(c, ctx, enc.idSucursal, tipo, enc.letra, numero);
        return idFactura;
    };
    int idFactura = 0;
    try {
        // Grabar decides which of the two functions to run from what `grabacion` knows of earlier
        // attempts. The row it returns may therefore be an older one, which YaHecha tells below.
        idFactura = int(GrabacionUnica::Grabar(
            c, ctx.idEmpresa, grabacion,
            {.tipo = QStringLiteral("FacturasEnc"), .escribir = escribir, .deshacer = deshacer}));
    } catch (const ErrorConcurrencia &) {
        // The voucher an earlier attempt stored, found changed since (the
        // key names it): when it went to the tax authority from another
        // desk, said in its own words.
        if (grabacion.PrevioCambiadoDesdeOtroPuesto())
            rechazarSiFueAAfip(c, ctx, int(grabacion.IdPrevio()));
        // The voucher was changed elsewhere but did not go to the authority, or the conflict is of
        // another kind: the original error goes on to the caller unchanged.
        throw;
    }
    if (grabacion.YaHecha()) {
        // Stored by the attempt whose confirmation was lost: the voucher as
        // it was written then.
        const ComprobanteGuardado previa = LeerComprobante(c, ctx, idFactura);
        // The stored voucher is read before this commit, so a failed read is reported while `enc`
        // is still untouched.
        t.Confirmar();
        // Only what storing decides is copied back: id, type, number, point of sale, environment
        // and paid amount. The other fields are left as the caller sent them.
        enc.idFactura = previa.enc.idFactura;
        enc.tipo = previa.enc.tipo;
        enc.nro = previa.enc.nro;
        enc.nroPuntoVenta = previa.enc.nroPuntoVenta;
        enc.enProduccion = previa.enc.enProduccion;
        enc.pagos = previa.enc.pagos;
        return;
    }
    t.Confirmar();

    // Past this point the voucher is committed, so the caller's header can take its identity.
    // These are the same fields filled in when the voucher was already stored.
    enc.idFactura = idFactura;
    enc.tipo = tipo;
    enc.nro = nro;
    enc.nroPuntoVenta = nroPuntoVenta;
    enc.enProduccion = enProduccion;
    enc.pagos = RedondearImporte(enc.total);
}

// Reads header and lines of one of the agency's vouchers, and throws when there is none. The save
// above also uses it inside its transaction, where it sees what that transaction has written so
// far.
ComprobanteGuardado LeerComprobante(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura)
{
    Parametros p{{QStringLiteral("idFactura"), idFactura}};
    AsignarIdEmpresa(p, ctx);
    return leerComprobante(c, idFactura, p);
}

namespace {
// The header is read in one query and the lines in a second. The LEFT JOIN keeps a voucher
// readable when its point of sale no longer exists.
ComprobanteGuardado leerComprobante(Conexion &c, int idFactura, const Parametros &p)
{
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT F.idFactura, F.tipo, F.nro, F.fecha, F.idCliente, F.NombreCliente, F.DomicilioCliente,"
                       " F.TelefonoCliente, F.idCondIvaCliente, F.CUITCliente, F.DNICliente, F.idPais, F.idProvincia,"
                       " F.idLocalidad, F.neto, F.iva, F.neto2, F.iva2, F.exento, F.porcDesc, F.total, F.formaDePago,"
                       " F.Obs, F.nroCompAsoc, F.CAE, F.codBarra, F.vencCae, F.Pagos, F.EnProduccion, F.terceros,"
                       " F.CUITTercero, F.NombreTercero, F.idSucursal, F.estadoAFIP, S.NroPuntoVenta"
                       " FROM FacturasEnc F LEFT JOIN Sucursales S ON (S.idSucursal = F.idSucursal)"
                       " WHERE F.idFactura = :idFactura AND F.idEmpresa = :idEmpresa"),
        p);
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el comprobante."));
    ComprobanteGuardado r;
    TDatosEncFac &e = r.enc;
    // Every call of v() moves to the next column, so the assignments below must follow the order
    // of the SELECT exactly. A column added in one place and not in the other shifts all the
    // fields after it.
    int i = 0;
    auto v = [&]() { return q.value(i++); };
    e.idFactura = v().toInt();
    e.tipo = LeerTexto(v()).trimmed();
    e.nro = LeerTexto(v()).trimmed();
    e.fecha = LeerFecha(v());
    e.idCliente = LeerEntero(v(), 0);
    e.nombreCliente = LeerTexto(v());
    e.domicilioCliente = LeerTexto(v());
    e.telefonoCliente = LeerTexto(v());
    e.idCondIvaCliente = LeerTexto(v()).trimmed();
    e.cuitCliente = LeerTexto(v()).trimmed();
    e.dniCliente = LeerTexto(v()).trimmed();
    e.idPais = LeerEntero(v(), 0);
    e.idProvincia = LeerEntero(v(), 0);
    e.idLocalidad = LeerEntero(v(), 0);
    e.neto = LeerImporte(v());
    e.iva = LeerImporte(v());
    e.neto2 = LeerImporte(v());
    e.iva2 = LeerImporte(v());
    e.exento = LeerImporte(v());
    e.porcDesc = LeerImporte(v());
    e.total = LeerImporte(v());
    e.formaDePago = LeerTexto(v(), QStringLiteral("CE"));
    e.obs = LeerTexto(v());
    e.nroCompAsoc = LeerTexto(v()).trimmed();
    e.datosCAE.CAE = LeerTexto(v()).trimmed();
    e.codBarra = LeerTexto(v()).trimmed();
    e.datosCAE.vencimientoCAE = LeerFecha(v());
    e.pagos = LeerImporte(v());
    e.enProduccion = LeerBooleano(v(), false);
    e.terceros = LeerBooleano(v(), false);
    e.cuitTercero = LeerTexto(v()).trimmed();
    e.nombreTercero = LeerTexto(v()).trimmed();
    e.idSucursal = LeerEntero(v(), 0);
    r.estadoAFIP = LeerTexto(v()).trimmed();
    // Without a point of sale row to join, its number is taken from the voucher's own number,
    // which has already been read above.
    e.nroPuntoVenta = LeerEntero(v(), PuntoVentaDeComprobante(e.nro));
    // There is no letter column in the query: the letter is the first character of the stored
    // number.
    e.letra = e.nro.left(1);
    // Depends on the state alone. A CAE without state "A" does not make the voucher approved here.
    e.aprobado = r.estadoAFIP == QLatin1String("A");
    // Releases the header's result before the second query runs on the same connection.
    q.finish();

    // Ordering by the line's own key gives the lines back in a fixed order, so a voucher prints
    // the same each time. No agency condition is needed, since the header query has already passed
    // one.
    QSqlQuery d = c.Ejecutar(QStringLiteral("SELECT codigo, descripcion, cantidad, porcIva, PcioUnit, netoUnit,"
                                            " PcioConIVA, importe FROM FacturasDet WHERE idFactura = :idFactura"
                                            " ORDER BY idDetalle"),
                             {{QStringLiteral("idFactura"), idFactura}});
    while (d.next()) {
        TItemFactura it;
        it.codigo = LeerTexto(d.value(0)).trimmed();
        it.descripcion = LeerTexto(d.value(1));
        it.cantidad = LeerEntero(d.value(2), 0);
        it.PorcIVA = LeerImporte(d.value(3));
        it.PcioUnit = LeerImporte(d.value(4));
        it.netoUnit = LeerImporte(d.value(5));
        it.PcioConIVA = LeerImporte(d.value(6));
        it.Importe = LeerImporte(d.value(7));
        r.items << it;
    }
    return r;
}
}

// Looks for the stored voucher a credit note refers to. An empty number, or one that is not stored
// here, returns the default result, and `guardado` is set only when a row is found, so the caller
// can tell the two outcomes apart.
ComprobanteAsociado LeerComprobanteAsociado(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal,
                                            bool enProduccion, const QString &nroCompAsoc)
{
    ComprobanteAsociado r;
    const QString nro = nroCompAsoc.trimmed().toUpper();
    if (nro.isEmpty())
        return r;
    Parametros p{{QStringLiteral("idSucursal"), idSucursal},
                 {QStringLiteral("produccion"), enProduccion ? 1 : 0},
                 {QStringLiteral("nro"), nro}};
    AsignarIdEmpresa(p, ctx);
    // Each type has its own counter, so invoice 5 and debit note 5 of one letter can share the
    // same number text. The invoice wins in that case, which agrees with ArmarDatosFacElectronica
    // taking an invoice unless told otherwise. Credit notes are left out, as one does not correct
    // another.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT tipo, fecha, estadoAFIP FROM FacturasEnc"
                                            " WHERE idSucursal = :idSucursal AND EnProduccion = :produccion"
                                            " AND nro = :nro AND tipo <> 'NC' AND idEmpresa = :idEmpresa"
                                            " ORDER BY CASE WHEN tipo = 'FA' THEN 0 ELSE 1 END LIMIT 1"),
                             p);
    if (q.next()) {
        r.guardado = true;
        r.tipo = LeerTexto(q.value(0)).trimmed().toUpper();
        r.fecha = LeerFecha(q.value(1));
        r.estadoAFIP = LeerTexto(q.value(2)).trimmed();
    }
    return r;
}

// Deletes the voucher after clearing the references to it from payments and expenses, which
// themselves stay. It checks neither the user's right nor whether the voucher was authorised: that
// is up to the caller, as EliminarComprobantePrueba does for the right and the environment.
void BorrarComprobante(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura)
{
    Parametros p{{QStringLiteral("idFactura"), idFactura}};
    AsignarIdEmpresa(p, ctx);
    // EliminarComprobantePrueba calls this with a transaction of its own already open, so the two
    // are nested and its row lock covers the whole delete.
    Transaccion t(c);
    // The voucher is the agency's (checked by the delete of its header below,
    // inside this same transaction); the links name it by its key.
    const Parametros clave{{QStringLiteral("idFactura"), idFactura}};
    // If these links stayed, a payment would point to a voucher that no longer exists and could
    // not be invoiced again as one without a voucher.
    c.Modificar(QStringLiteral("UPDATE PagosAlquilerEnc SET idFacturacion = NULL WHERE idFacturacion = :idFactura"),
                clave);
    c.Modificar(
        QStringLiteral("UPDATE PagosAlquilerEnc SET idReciboElectronico = NULL WHERE idReciboElectronico = :idFactura"),
        clave);
    // An owner payment's idFacturacion also holds fee invoices, a series of
    // keys of its own: those stay.
    c.Modificar(QStringLiteral("UPDATE PagosAlquilerPropEnc SET idFacturacion = NULL WHERE idFacturacion = :idFactura"
                               " AND NOT EXISTS (SELECT 1 FROM FacturasPropietariosDet D"
                               " WHERE D.idPagoAPropietario = PagosAlquilerPropEnc.idPago AND D.idFactura = :idFactura)"),
                clave);
    c.Modificar(
        QStringLiteral("UPDATE GastosNuevoAlquiler SET idFacturacion = NULL WHERE idFacturacion = :idFactura"), clave);
    // Lines go before their header, so none is ever left without one. If the header turns out to
    // be gone or of another agency, the error below undoes this as well.
    borrarLineas(c, idFactura);
    c.ModificarUna(QStringLiteral("DELETE FROM FacturasEnc WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"), p,
                   QStringLiteral("El comprobante ya no existe: fue eliminado desde otro puesto."));
    t.Confirmar();
}

// Decides by the environment only: a production voucher is refused, with or without a CAE, and a
// testing one is deleted even when it has one. It does not ask the authority about a pending
// voucher; EliminarComprobanteDePrueba does that before a delete.
void EliminarComprobantePrueba(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura)
{
    Derechos::ExigirBaja(ctx, ModulosSistema.Caja);
    Parametros p{{QStringLiteral("idFactura"), idFactura}};
    AsignarIdEmpresa(p, ctx);
    Transaccion t(c);
    // Locks the voucher so that its environment cannot change between this check and the delete.
    QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT EnProduccion, CAE FROM FacturasEnc"
                                                      " WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"),
                                       p);
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El comprobante ya no existe: fue eliminado desde otro puesto."));
    const bool produccion = LeerBooleano(q.value(0), false);
    const QString cae = LeerTexto(q.value(1)).trimmed();
    q.finish();
    if (produccion)
        throw ErrorVardelia(QStringLiteral("No se puede eliminar un comprobante aprobado por afip CAE: ") + cae);
    BorrarComprobante(c, ctx, idFactura);
    t.Confirmar();
}

// Numbers of the vouchers still in state "P", whether never sent or sent without a known outcome,
// and of either environment.
QStringList ComprobantesPendientes(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal)
{
    QStringList r;
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT nro FROM FacturasEnc WHERE idSucursal = :idSucursal"
                                            " AND idEmpresa = :idEmpresa AND estadoAFIP = 'P' ORDER BY nro"),
                             clave(ctx, idSucursal));
    while (q.next())
        r << LeerTexto(q.value(0)).trimmed();
    return r;
}

// Refuses the step from testing to production while vouchers wait for the authority, since those
// were numbered in the testing series. GuardarSucursal calls it inside its own transaction, before
// writing the new value.
void ComprobarCambioDeAmbiente(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal, bool enProduccion)
{
    Transaccion t(c);
    // GrabarComprobante takes the same row with the same locking query, so no new voucher can be
    // added to the pending ones between this check and the change.
    QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT EnProduccion FROM Sucursales WHERE idSucursal = :idSucursal"
                                                      " AND idEmpresa = :idEmpresa"),
                                       clave(ctx, idSucursal));
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El punto de venta ya no existe: fue eliminado desde otro puesto."));
    const bool actual = LeerBooleano(q.value(0), false);
    q.finish();
    // Only testing to production goes on. Staying as it is, or going back to testing, ends here
    // without looking for pending vouchers.
    if (actual || !enProduccion) {
        t.Confirmar();
        return;
    }
    const QStringList pendientes = ComprobantesPendientes(c, ctx, idSucursal);
    if (!pendientes.isEmpty()) {
        // Keeps the message readable: with 13 pending vouchers it lists ten and ends with "y 3
        // más".
        constexpr int Mostrados = 10;
        QString lista = QStringList(pendientes.mid(0, Mostrados)).join(QStringLiteral(", "));
        if (pendientes.size() > Mostrados)
            lista += QStringLiteral(" y %1 más").arg(pendientes.size() - Mostrados);
        throw ErrorVardelia(QStringLiteral("No se puede pasar el punto de venta a modo PRODUCCION mientras tenga "
                                           "comprobantes pendientes de autorización en AFIP: %1. Verifíquelos con "
                                           "\"Verificar pendientes\" en el listado de comprobantes (o elimine los que "
                                           "no se enviaron) y vuelva a intentar.")
                                .arg(lista));
    }
    t.Confirmar();
}
namespace {
// The columns that saving a point of sale may write, handed over by PrepararSucursal. The key
// idSucursal is left out because it names the row. A new column of the table has to be added here
// to be saved from the editor.
const QStringList ColumnasSucursal = {
    QStringLiteral("NroPuntoVenta"), QStringLiteral("Descripcion"),   QStringLiteral("ProxNroFacA"),
    QStringLiteral("ProxNroFacB"),   QStringLiteral("ProxNroFacC"),   QStringLiteral("ProxNroNCA"),
    QStringLiteral("ProxNroNCB"),    QStringLiteral("ProxNroNCC"),    QStringLiteral("ProxNroNDA"),
    QStringLiteral("ProxNroNDB"),    QStringLiteral("ProxNroNDC"),    QStringLiteral("ProxNroRecA"),
    QStringLiteral("ProxNroRecB"),   QStringLiteral("ProxNroRecC"),   QStringLiteral("ProxNroPresup"),
    QStringLiteral("FacturaE"),      QStringLiteral("Certificado"),   QStringLiteral("clavePriv"),
    QStringLiteral("CUITSuc"),       QStringLiteral("InicioAct"),     QStringLiteral("IIBB"),
    QStringLiteral("DomicilioFiscal"), QStringLiteral("mostrarLogo"), QStringLiteral("fechaVtoCert"),
    QStringLiteral("EnProduccion"),  QStringLiteral("fechaAlta"),     QStringLiteral("fechaMod"),
    QStringLiteral("idUsuario"),     QStringLiteral("idEmpresa"),     QStringLiteral("estado")};
}

// Sets the query and the update statements but gives no values to :idSucursal and :idEmpresa. The
// caller has to supply them before opening the dataset.
void PrepararSucursal(Dataset &q)
{
    q.SetSQL(QStringLiteral("SELECT * FROM Sucursales WHERE idSucursal = :idSucursal AND idEmpresa = :idEmpresa"));
    SentenciasActualizacion s;
    s.tabla = QStringLiteral("Sucursales");
    s.campoClave = QStringLiteral("idSucursal");
    s.columnas = ColumnasSucursal;
    q.SetSentencias(s);
}

// Saves the point of sale being edited in `q` and returns its id. `nueva` chooses which right is
// asked and which audit mark is set, while the row actually written is decided by `grabacion`.
int GuardarSucursal(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &q, bool nueva, int idSucursal,
                    GrabacionUnica &grabacion)
{
    if (nueva)
        Derechos::ExigirAlta(ctx, ModulosSistema.Caja);
    else
        Derechos::ExigirModificacion(ctx, ModulosSistema.Caja);
    // The audit fields are part of the record, so they are filled in while it is being edited and
    // published with the user's changes before the update is applied.
    q.Editar();
    CompletarAuditoria(q, nueva ? QLatin1Char('A') : QLatin1Char('M'), ctx);
    q.Publicar();
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been stored
    // is written over the point of sale that attempt wrote, checked against
    // what it wrote.
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // A row that already exists is checked even when `nueva` is true, because a repeated save
        // may land on the row an earlier attempt stored. A truly new point of sale has no vouchers
        // that could be pending.
        if (!destino.Nuevo())
            ComprobarCambioDeAmbiente(c, ctx, int(destino.id),
                                      LeerBooleano(q.Valor(QStringLiteral("EnProduccion")), false));
        q.AplicarActualizaciones(c);
        // For a new row the id is known only after the update has been applied, so it is read from
        // the dataset at this point and not earlier.
        return destino.Nuevo() ? LeerEntero(q.Valor(QStringLiteral("idSucursal")), 0) : int(destino.id);
    };
    const qint64 id = GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                                             {.tipo = QStringLiteral("Sucursales"),
                                              .idRegistro = nueva ? 0 : idSucursal,
                                              .escribir = escribirEn,
                                              .reanudar = {&q}});
    t.Confirmar();
    return int(id);
}

// True when at least one voucher of whatever type, state or environment names the point of sale.
// LIMIT 1 stops at the first, as the number of them does not matter.
bool TieneFacturas(Conexion &c, int idSucursal)
{
    return !c.Escalar(QStringLiteral("SELECT 1 FROM FacturasEnc WHERE idSucursal = :idSucursal LIMIT 1"),
                      {{QStringLiteral("idSucursal"), idSucursal}})
                .isNull();
}

// Deletes only the agency's own row, after asking for the delete right. It neither touches nor
// looks for the vouchers of the point of sale; TieneFacturas is the function that answers whether
// there are some.
void EliminarSucursal(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal)
{
    Derechos::ExigirBaja(ctx, ModulosSistema.Caja);
    Transaccion t(c);
    c.ModificarUna(QStringLiteral("DELETE FROM Sucursales WHERE idSucursal = :idSucursal AND idEmpresa = :idEmpresa"),
                   {{QStringLiteral("idSucursal"), idSucursal}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    t.Confirmar();
}
}
