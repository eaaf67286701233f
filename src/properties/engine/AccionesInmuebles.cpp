/*
 * Carries out the state changes, deletion and re-entry of a property, and answers the questions
 * asked before them. The writing functions share one order: ask for the right, open a transaction,
 * lock the property row, check, write, and confirm last, so that an exception on the way leaves
 * nothing written. The queries are bound to the work context's agency, so an id of another agency
 * behaves like a missing one. The rest builds texts: the portal address and the classified ads as
 * RTF.
 */
#include "properties/engine/AccionesInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSqlQuery>
#include <QUrl>

namespace AccionesInmuebles {

namespace {

// The property's row, locked until the commit; refused as changed by another
// desk when the agency no longer has it.
int estadoBloqueado(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i AND idEmpresa = :e"),
        {{"i", idInmueble}, {"e", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorConcurrencia();
    // A property without a state reads as 0, which callers cannot tell from a stored 0.
    return LeerEntero(q.value(0), 0);
}

// Shared body of the two Marcar functions. The state read by the lock is dropped on purpose: any
// current state may pass to the new one, unlike in Archivar. The lock still matters, because it
// refuses a property that has gone and holds off other desks until the commit.
void cambiar(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble, int idEstado)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Inmuebles);
    Transaccion t(c);
    estadoBloqueado(c, ctx, idInmueble);
    CambiarEstadoInmueble(c, ctx, idInmueble, idEstado);
    t.Confirmar();
}

// RTF text: the backslash and braces escaped, characters outside ASCII as
// \uN? with a signed 16-bit N.
QString rtf(const QString &texto)
{
    QString r;
    for (const QChar ch : texto) {
        const ushort u = ch.unicode();
        // These three characters are RTF syntax; unescaped, a brace in an ad would open or close a
        // group and upset the rest of the document.
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}'))
            r += QLatin1Char('\\') + QString(ch);
        else if (u == '\n')
            r += QStringLiteral("\\line ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            r += ch;
        else
            r += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
    return r;
}

}

void MarcarVendido(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    cambiar(c, ctx, idInmueble, EstadosInmueble.Vendido);
}

void MarcarAlquiladoSinContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    cambiar(c, ctx, idInmueble, EstadosInmueble.AlquiladoSinContrato);
}

void Archivar(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Inmuebles);
    Transaccion t(c);
    // Read under the lock, so the state tested below is still the state when the updates run.
    const int estado = estadoBloqueado(c, ctx, idInmueble);
    if (estado != EstadosInmueble.Disponible && estado != EstadosInmueble.Vendido)
        throw ErrorVardelia(kSoloArchivable);
    CambiarEstadoInmueble(c, ctx, idInmueble, EstadosInmueble.Archivado);
    // The archive mark lives in two columns, idEstado and archivado; both are written in this
    // transaction so that they cannot disagree after a failure.
    c.ModificarUna(QStringLiteral("UPDATE Inmuebles SET archivado = 1 WHERE idInmueble = :i AND idEmpresa = :e"),
                   {{"i", idInmueble}, {"e", ctx.idEmpresa}});
    t.Confirmar();
}

// Asks for the delete right, not the modify right used by the other actions.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    Derechos::ExigirBaja(ctx, ModulosSistema.Inmuebles);
    Transaccion t(c);
    estadoBloqueado(c, ctx, idInmueble);
    try {
        // The property's own rows go with it (their keys cascade); any other
        // record that names it refuses the delete.
        c.ModificarUna(QStringLiteral("DELETE FROM Inmuebles WHERE idInmueble = :i AND idEmpresa = :e"),
                       {{"i", idInmueble}, {"e", ctx.idEmpresa}});
    } catch (const ErrorClaveForanea &) {
        // The database's refusal becomes a message for the user. Leaving by this throw skips
        // Confirmar, so the transaction is not committed.
        throw ErrorVardelia(kConRelaciones);
    }
    t.Confirmar();
}

bool TieneVentasPendientes(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    if (!ExisteTabla(c, QStringLiteral("Ventas")))
        return false;
    // The instalment table is looked for separately, because naming a missing table would make the
    // whole query fail. Without it only the missing deed counts.
    const bool conFormas = ExisteTabla(c, QStringLiteral("FormasDePagoVentas"));
    QString sql = QStringLiteral("SELECT 1 FROM Ventas V WHERE V.idInmueble = :i AND V.idEmpresa = :e AND "
                                 "(V.idEscriturizacion IS NULL");
    if (conFormas)
        sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM FormasDePagoVentas F WHERE F.idVenta = V.idVenta "
                              "AND F.fechaPago IS NULL)");
    sql += QLatin1Char(')');
    // The query selects the constant 1, so a Null result can only mean that no row matched. A sale
    // with a deed and two instalments, one of them without fechaPago, is pending; once both are
    // paid it is not. A sale with a deed and no instalments is not pending either.
    return !c.Escalar(sql, {{"i", idInmueble}, {"e", ctx.idEmpresa}}).isNull();
}

// Takes no lock, so the answer may be out of date by the time an action runs; Archivar reads the
// state again for itself.
int EstadoActual(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    if (idInmueble <= 0)
        return 0;
    return LeerEntero(c.Escalar(QStringLiteral("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i AND idEmpresa = :e"),
                                {{"i", idInmueble}, {"e", ctx.idEmpresa}}),
                      0);
}

bool OfreceAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    // The join lets the agency be checked on the property row itself.
    return !c.Escalar(QStringLiteral("SELECT 1 FROM OperacionesDeInmueble O INNER JOIN Inmuebles I ON "
                                     "(I.idInmueble = O.idInmueble) WHERE O.idInmueble = :i AND O.idOperacion = 1 "
                                     "AND I.idEmpresa = :e"),
                      {{"i", idInmueble}, {"e", ctx.idEmpresa}})
                .isNull();
}

QString DireccionRedVardelia(const QString &portal, int idEmpresa, const QString &nombreEmpresa)
{
    const QString base = portal.trimmed();
    if (base.isEmpty())
        return {};
    // One trailing slash is removed first, so "portal" and "portal/" both give
    // "portal/propiedades.aspx".
    QUrl url(base.endsWith(QLatin1Char('/')) ? base.chopped(1) + QStringLiteral("/propiedades.aspx")
                                             : base + QStringLiteral("/propiedades.aspx"));
    // Every value percent-encoded: an agency name with "&", "#" or spaces
    // stays one value.
    url.setQuery(QStringLiteral("idEmpresa=%1&inmobiliaria=%2&idProvincia=-1&idTipoInmueble=-1")
                     .arg(idEmpresa)
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(nombreEmpresa))));
    // The encoded name had to be filled in by the last arg call: it may hold sequences such as
    // %20, which a later arg would take for a place marker. FullyEncoded keeps those escapes in
    // the returned text.
    return url.toString(QUrl::FullyEncoded);
}

// Each ad is a complete table row of its own, from \trowd to \row, so an empty list gives a valid
// document with just the heading. An ad is cut before it is escaped: the limit counts the ad's own
// characters, and no escape sequence can be cut in half.
QString DocumentoClasificados(const QStringList &avisos)
{
    QString doc = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\n"
                                 "\\pard\\f0\\fs24\\b Avisos Clasificados \\b0\\par\n");
    for (const QString &aviso : avisos) {
        doc += QStringLiteral("\\trowd\\trgaph108\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs"
                              "\\cellx9000\n\\pard\\intbl\\f0\\fs20 ")
               + rtf(aviso.left(100)) + QStringLiteral("\\cell\\row\n");
    }
    doc += QStringLiteral("\\pard\\par\n}\n");
    return doc;
}

QStringList AvisosClasificados(Conexion &c, const ContextoDeTrabajo &ctx)
{
    QStringList avisos;
    // A Null publicarEnDiario counts as not published. The id settles the order of equal titles,
    // so repeated prints list the ads alike.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT aviso FROM Inmuebles WHERE idEmpresa = :e AND "
                                            "COALESCE(publicarEnDiario, 0) = 1 ORDER BY titulo, idInmueble"),
                             {{"e", ctx.idEmpresa}});
    while (q.next())
        avisos << LeerTexto(q.value(0));
    return avisos;
}

}

void ReingresarInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble, const QDateTime &fecha,
                        const QString &obs, bool eliminarOperaciones, GrabacionUnica &grabacion)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Inmuebles);
    const Parametros clave{{QStringLiteral("idInmueble"), idInmueble}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    Transaccion t(c);
    // The work is handed to GrabacionUnica as a function that returns the id of the re-entry
    // record. It captures by reference, which holds because Grabar is called below while these
    // locals are alive.
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        if (destino.cambio) {
            // Changed after an attempt of unknown outcome that had re-entered
            // the property: its record takes the change; operations it deleted
            // cannot come back.
            const qint64 idReingreso = destino.id;
            // What the earlier attempt did with the operations decides what is still possible: if
            // it deleted them, asking now to keep them is refused; if it kept them, asking now to
            // delete them deletes them below; otherwise only the record changes.
            const bool eliminadas =
                LeerBooleano(c.Escalar(QStringLiteral("SELECT eliminoOperaciones FROM ReingresosDeInmuebles"
                                                      " WHERE idReingreso = :id AND idEmpresa = :idEmpresa"),
                                       {{QStringLiteral("id"), idReingreso}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}}),
                             false);
            if (eliminadas && !eliminarOperaciones)
                throw ErrorReingreso(QStringLiteral("El re ingreso ya había quedado registrado cuando se perdió la "
                                                    "conexión con el servidor, y eliminó las operaciones del inmueble: "
                                                    "no pueden recuperarse."));
            c.ModificarUna(QStringLiteral("UPDATE ReingresosDeInmuebles SET fecha = :fecha, obs = :obs,"
                                          " eliminoOperaciones = :elimina WHERE idReingreso = :id"
                                          " AND idEmpresa = :idEmpresa"),
                           {{QStringLiteral("fecha"), fecha},
                            {QStringLiteral("obs"), obs.isEmpty() ? QVariant() : QVariant(obs)},
                            {QStringLiteral("elimina"), eliminarOperaciones ? 1 : 0},
                            {QStringLiteral("id"), idReingreso},
                            {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
            if (eliminarOperaciones && !eliminadas)
                c.Modificar(QStringLiteral("DELETE FROM OperacionesDeInmueble WHERE idInmueble = :idInmueble"
                                           " AND idEmpresa = :idEmpresa"),
                            clave);
            return idReingreso;
        }
        // The property stays locked until the end, so neither a contract nor
        // another desk changes it meanwhile.
        QSqlQuery inmueble = c.EjecutarBloqueando(
            QStringLiteral("SELECT idInmueble FROM Inmuebles WHERE idInmueble = :idInmueble AND idEmpresa = :idEmpresa"),
            clave);
        if (!inmueble.next())
            throw ErrorReingreso(QStringLiteral("No se encontró el inmueble indicado."));
        // Ends the read before other statements run on the connection; the row lock belongs to the
        // transaction and stays.
        inmueble.finish();
        // A contract is running when it is active and not cancelled; a Null cancelado counts as
        // not cancelled.
        const int contratos = c.Escalar(QStringLiteral("SELECT COUNT(*) FROM Alquileres WHERE idInmueble = :idInmueble"
                                                       " AND idEmpresa = :idEmpresa AND activo = 1"
                                                       " AND COALESCE(cancelado, 0) = 0"),
                                        clave)
                                  .toInt();
        if (contratos > 0)
            throw ErrorReingreso(QStringLiteral("El inmueble tiene un contrato de alquiler vigente: no se puede re "
                                                "ingresar mientras el contrato esté activo."));
        // A copy, because clave holds just the two key values and is used again, unchanged, by the
        // delete further down.
        Parametros estado = clave;
        estado.Set(QStringLiteral("disponible"), EstadosInmueble.Disponible);
        c.ModificarUna(QStringLiteral("UPDATE Inmuebles SET idEstado = :disponible, archivado = 0"
                                      " WHERE idInmueble = :idInmueble AND idEmpresa = :idEmpresa"),
                       estado);
        Parametros historia = clave;
        historia.Set(QStringLiteral("fecha"), fecha);
        // Empty remarks are stored as Null, as in the update above.
        historia.Set(QStringLiteral("obs"), obs.isEmpty() ? QVariant() : QVariant(obs));
        historia.Set(QStringLiteral("elimina"), eliminarOperaciones ? 1 : 0);
        historia.Set(QStringLiteral("hoy"), Reloj::Hoy());
        historia.Set(QStringLiteral("idUsuario"), ctx.usuario.idUsuario);
        // RETURNING gives the new record's id in the same statement, and that id is the function's
        // result.
        const qint64 idReingreso =
            c.Escalar(QStringLiteral("INSERT INTO ReingresosDeInmuebles (idInmueble, fecha, obs, eliminoOperaciones,"
                                     " fechaAlta, idUsuario, idEmpresa) VALUES (:idInmueble, :fecha, :obs, :elimina, :hoy,"
                                     " :idUsuario, :idEmpresa) RETURNING idReingreso"),
                      historia)
                .toLongLong();
        if (eliminarOperaciones)
            c.Modificar(QStringLiteral("DELETE FROM OperacionesDeInmueble WHERE idInmueble = :idInmueble"
                                       " AND idEmpresa = :idEmpresa"),
                        clave);
        return idReingreso;
    };
    // Runs inside the open transaction, so what it writes on this connection is committed together
    // with the property's changes by Confirmar.
    GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion, {.tipo = QStringLiteral("ReingresosDeInmuebles"), .escribir = escribirEn});
    t.Confirmar();
}
