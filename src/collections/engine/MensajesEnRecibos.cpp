/*
 * Reads the texts to print on a tenant's or an owner's receipt. Both public functions go through
 * leerMensajes, and differ in the person column they name and in whether the property type also
 * filters. The query is built as text, its values are bound, and the messages come back ordered by
 * their key.
 */
#include "collections/engine/MensajesEnRecibos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"

#include <QSqlQuery>

namespace {

QStringList leerMensajes(Conexion &c, const ContextoDeTrabajo &ctx, const QString &campoPersona, int idPersona,
                         int idTipoInmueble, bool conTipo)
{
    // campoPersona is one of two names written below, never outside input.
    QString sql = QStringLiteral("SELECT mensaje FROM MensajesEnRecibos WHERE (idEmpresa = :idEmpresa) AND (activo = 1) "
                                 "AND ((%1 = -1) OR (%1 = :idPersona))")
                      .arg(campoPersona);
    Parametros p{{"idPersona", idPersona}};
    // The condition and its parameter are added together, so a query without the type filter
    // carries no value it does not name.
    if (conTipo) {
        sql += QStringLiteral(" AND ((idTipoInmueble = -1) OR (idTipoInmueble = :idTipoInmueble))");
        p.Set(QStringLiteral("idTipoInmueble"), idTipoInmueble);
    }
    sql += QStringLiteral(" ORDER BY idMensajeRecibo");
    AsignarIdEmpresa(p, ctx);
    QSqlQuery q = c.Ejecutar(sql, p);
    QStringList r;
    while (q.next())
        r << LeerTexto(q.value(0));
    return r;
}

} // namespace

QStringList MensajesReciboInquilino(Conexion &c, const ContextoDeTrabajo &ctx, int idInquilino, int idTipoInmueble)
{
    return leerMensajes(c, ctx, QStringLiteral("idInquilino"), idInquilino, idTipoInmueble, true);
}

QStringList MensajesReciboPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario,
                                      int idTipoInmueble, bool conTipo)
{
    return leerMensajes(c, ctx, QStringLiteral("idPropietario"), idPropietario, idTipoInmueble, conTipo);
}
