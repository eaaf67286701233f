/*
 * Builds the query of the request list with its parameter values, deletes a request together with
 * its dependent rows, and loads the follow-up rows of a period for printing.
 * ConsultaListaSolicitudes adds conditions to the SELECT of ConsultaSolicitudesBase; its search
 * marker has to be replaced by a condition before the query runs, and AsignarParametrosLista
 * supplies the parameters named in it. The period print has its own query and gets its property
 * text from TextoInmuebleSeguimiento, which the reminder list shares. The list, the print and the
 * delete are all limited to the context's idEmpresa.
 */
#include "agenda/engine/SolicitudesLista.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "agenda/engine/SolicitudDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

void LimpiarFiltro(TFiltrosSolicitudes &filtro)
{
    filtro = TFiltrosSolicitudes{};
}

// The inner join drops a request whose applicant has no row in Personas. The other names come
// through left joins, so a request with any type, place, operation or currency (-1 or Null) stays
// in the list with those names Null.
QString ConsultaSolicitudesBase()
{
    return QStringLiteral(
        "SELECT S.idSolicitud, S.fecha, S.activa, '' AS Flag, P.Nombre AS Solicitante, P.celular,"
        " P.Telefonos AS telefonos, P.email, TI.Nombre AS TipoInmueble, PV.Nombre AS Provincia,"
        " L.Nombre AS Localidad, OP.Operacion AS operacion, M.Nombre AS Moneda, S.precioDesde, S.precioHasta,"
        " U.Nombre AS Usuario"
        " FROM SL_Solicitudes S"
        " INNER JOIN Personas P ON (P.idPersona = S.idSolicitante)"
        " LEFT JOIN TiposDeInmuebles TI ON (TI.idTipo = S.idTipoInmueble)"
        " LEFT JOIN Provincias PV ON (PV.idProvincia = S.idProvincia)"
        " LEFT JOIN Localidades L ON (L.idLocalidad = S.idLocalidad)"
        " LEFT JOIN Operaciones OP ON (OP.idOperacion = S.idOperacion)"
        " LEFT JOIN Monedas M ON (M.idMoneda = S.idMoneda)"
        " LEFT JOIN Usuarios U ON (U.idUsuario = S.idUsuario)");
}

// Each optional condition starts with its own off switch: 0 or -1 makes the OR true. With
// idInmueble 40 and idUsuarioLista 7, a request needs user 7 as its attending user and a follow-up
// by user 7 about property 40. The idUsuarioSeguimiento test is separate, so its follow-up may be
// about another property. EXISTS, unlike a join, keeps one row per request however many follow-ups
// match.
QString ConsultaListaSolicitudes()
{
    return ConsultaSolicitudesBase()
           + QStringLiteral(
               " WHERE __FILTRO_DE_BUSQUEDA__"
               " AND (:porFechas = 0 OR (S.fecha >= :desde AND S.fecha <= :hasta))"
               " AND (:soloActivas = 0 OR S.activa = 1)"
               " AND (:idInmueble = -1 OR EXISTS (SELECT 1 FROM SL_SeguimientosDeSolicitud X"
               " WHERE X.idSolicitud = S.idSolicitud AND X.idInmueble = :idInmueble"
               " AND (:idUsuarioLista = -1 OR X.idUsuario = :idUsuarioLista)))"
               " AND (:idUsuarioLista = -1 OR S.idUsuario = :idUsuarioLista)"
               " AND (:idUsuarioSeguimiento = -1 OR EXISTS (SELECT 1 FROM SL_SeguimientosDeSolicitud Y"
               " WHERE Y.idSolicitud = S.idSolicitud AND Y.idUsuario = :idUsuarioSeguimiento))"
               " AND S.idEmpresa = :idEmpresa"
               " ORDER BY S.fecha DESC, S.idSolicitud DESC");
}

void AsignarParametrosLista(Dataset &q, const OpcionesListaSolicitudes &o, const ContextoDeTrabajo &ctx)
{
    q.SetParametro(QStringLiteral("porFechas"), o.porFechas ? 1 : 0);
    // Dates without time; bound even when unused, so both engines know the type.
    q.SetParametro(QStringLiteral("desde"), o.desde.isValid() ? o.desde : QDate(1900, 1, 1));
    q.SetParametro(QStringLiteral("hasta"), o.hasta.isValid() ? o.hasta : QDate(1900, 1, 1));
    q.SetParametro(QStringLiteral("soloActivas"), o.soloActivas ? 1 : 0);
    q.SetParametro(QStringLiteral("idInmueble"), o.filtro.idInmueble);
    // Two different users: this one attends the request, while filtro.idUsuario below made a
    // follow-up. Swapping them still runs but lists other requests.
    q.SetParametro(QStringLiteral("idUsuarioLista"), o.idUsuario);
    q.SetParametro(QStringLiteral("idUsuarioSeguimiento"), o.filtro.idUsuario);
    q.SetParametro(QStringLiteral("idEmpresa"), ctx.idEmpresa);
}

void EliminarSolicitud(Conexion &c, const ContextoDeTrabajo &ctx, int idSolicitud)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModuloSolicitudes(), Derechos::Accion::Baja);
    const Parametros p{{QStringLiteral("id"), idSolicitud}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    // The dependent rows are tied to the agency through their request, so both deletes that use
    // this condition must run while the SL_Solicitudes row still exists; deleting the request
    // first would make them match nothing.
    const QString deLaEmpresa =
        QStringLiteral(" WHERE idSolicitud = :id AND idSolicitud IN (SELECT idSolicitud FROM SL_Solicitudes"
                       " WHERE idEmpresa = :idEmpresa)");
    Transaccion t(c);
    c.Modificar(QStringLiteral("DELETE FROM SL_AtributosDinamicosDeSolicitud") + deLaEmpresa, p);
    c.Modificar(QStringLiteral("DELETE FROM SL_SeguimientosDeSolicitud") + deLaEmpresa, p);
    // When the request is gone, the error leaves the function before Confirmar, so the deletes
    // above are not confirmed either.
    c.ModificarUna(QStringLiteral("DELETE FROM SL_Solicitudes WHERE idSolicitud = :id AND idEmpresa = :idEmpresa"), p);
    t.Confirmar();
}

// The follow-up is left-joined, so a request with three follow-ups gives three rows and one with
// none gives a single row. The agency test on Inmuebles sits in the ON clause: in the WHERE it
// would drop the rows without a property. COALESCE is needed because joining text to Null gives
// Null, and TRIM removes the separating space when one of the two phones is empty.
void AbrirSolicitudesDelPeriodo(Dataset &q, Conexion &c, const ContextoDeTrabajo &ctx, bool soloActivas,
                                const QDate &desde, const QDate &hasta)
{
    AbrirConsulta(
        q, c,
        QStringLiteral(
            "SELECT S.idSolicitud, S.fecha, P.Nombre AS Solicitante,"
            " TRIM(COALESCE(P.celular, '') || ' ' || COALESCE(P.Telefonos, '')) AS Telefonos,"
            " COALESCE(TI.Nombre, '') || ' en ' || COALESCE(L.Nombre, '') AS Inmueble, OP.Operacion AS operacion,"
            " X.idSeguimiento, X.fecha AS fechaSeguimiento, X.detalle, I.codigo, I.direccion, X.respuesta,"
            " E.Descripcion AS Estado, U.Nombre AS Usuario"
            " FROM SL_Solicitudes S"
            " INNER JOIN Personas P ON (P.idPersona = S.idSolicitante)"
            " LEFT JOIN TiposDeInmuebles TI ON (TI.idTipo = S.idTipoInmueble)"
            " LEFT JOIN Localidades L ON (L.idLocalidad = S.idLocalidad)"
            " LEFT JOIN Operaciones OP ON (OP.idOperacion = S.idOperacion)"
            " LEFT JOIN SL_SeguimientosDeSolicitud X ON (X.idSolicitud = S.idSolicitud)"
            " LEFT JOIN SL_EstadosSeguimiento E ON (E.idEstadoSeguimiento = X.idEstado)"
            " LEFT JOIN Usuarios U ON (U.idUsuario = X.idUsuario)"
            " LEFT JOIN Inmuebles I ON (I.idInmueble = X.idInmueble AND I.idEmpresa = :idEmpresa)"
            " WHERE S.idEmpresa = :idEmpresa AND S.fecha >= :desde AND S.fecha <= :hasta"
            " AND (:soloActivas = 0 OR S.activa = 1)"
            " ORDER BY S.fecha DESC, S.idSolicitud DESC, X.fecha, X.idSeguimiento"),
        {{QStringLiteral("idEmpresa"), ctx.idEmpresa},
         {QStringLiteral("desde"), desde},
         {QStringLiteral("hasta"), hasta},
         {QStringLiteral("soloActivas"), soloActivas ? 1 : 0}});
    // A dataset opened again for another period may already have this field; the test avoids
    // adding it twice.
    if (!q.CamposCalculados().contains(QStringLiteral("InmuebleSeguimiento")))
        q.AgregarCampoCalculado(QStringLiteral("InmuebleSeguimiento"), [](const Dataset &d) -> QVariant {
            return TextoInmuebleSeguimiento(LeerTexto(d, QStringLiteral("codigo")),
                                            LeerTexto(d, QStringLiteral("direccion")));
        });
}

QString TextoInmuebleSeguimiento(const QString &codigo, const QString &direccion)
{
    const QString c = codigo.trimmed();
    // Without a code the address is left out too. Code " A12 " with address "Mitre 50" gives "(
    // A12 )Mitre 50".
    if (c.isEmpty())
        return {};
    return QStringLiteral("( ") + c + QStringLiteral(" )") + direccion.trimmed();
}
