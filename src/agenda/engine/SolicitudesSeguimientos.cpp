/*
 * Finds the follow-up reminders due on a given day for the context's user and turns a single
 * reminder off. CargarAlarmasSeguimientos lets the query narrow the candidates, passes each one
 * through SeguimientoVence and loads those that are due into the caller's dataset.
 * DesactivarAlarmaSeguimiento sets diasRecordatorio to 0, which takes the follow-up out of the
 * next load; it needs the diasRecordatorio value the row was read with.
 */
#include "agenda/engine/SolicitudesSeguimientos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "agenda/engine/SolicitudDatos.h"
#include "agenda/engine/SolicitudesLista.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

bool SeguimientoVence(const QDate &fecha, int dias, const QDate &dia)
{
    // Also keeps the remainder below from dividing by zero.
    if (dias <= 0 || !fecha.isValid() || !dia.isValid())
        return false;
    const qint64 transcurridos = fecha.daysTo(dia);
    // Dated 1 March with 7 days, it is due on the 1st, 8th and 15th; on the 10th, 9 % 7 leaves 2.
    // The sign test matters because -7 % 7 is also 0, which would make a follow-up dated a week
    // ahead due today.
    return transcurridos >= 0 && transcurridos % dias == 0;
}

void CargarAlarmasSeguimientos(Dataset &destino, Conexion &c, const ContextoDeTrabajo &ctx, const QDate &hoy)
{
    // The candidates: the user's reminders of the agency's active requests
    // dated up to today; the days are counted below.
    Dataset q;
    // Here S is the follow-up and SL its request, unlike the list queries, where S is the request.
    AbrirConsulta(q, c,
                  QStringLiteral(
                      "SELECT S.idSeguimiento, S.idSolicitud, S.fecha, S.detalle, S.idInmueble, S.idUsuario, S.idEstado,"
                      " S.respuesta, S.diasRecordatorio, E.Descripcion AS descripcion, U.Nombre,"
                      " P.Nombre AS Solicitante, I.codigo, I.direccion"
                      " FROM SL_SeguimientosDeSolicitud S"
                      " INNER JOIN SL_Solicitudes SL ON (SL.idSolicitud = S.idSolicitud)"
                      " INNER JOIN Personas P ON (P.idPersona = SL.idSolicitante)"
                      " LEFT JOIN SL_EstadosSeguimiento E ON (E.idEstadoSeguimiento = S.idEstado)"
                      " LEFT JOIN Usuarios U ON (U.idUsuario = S.idUsuario)"
                      " LEFT JOIN Inmuebles I ON (I.idInmueble = S.idInmueble AND I.idEmpresa = :idEmpresa)"
                      " WHERE SL.idEmpresa = :idEmpresa AND SL.activa = 1 AND S.idUsuario = :idUsuario"
                      " AND S.diasRecordatorio > 0 AND S.fecha <= :hoy"
                      " ORDER BY S.fecha, S.idSeguimiento"),
                  {{QStringLiteral("idEmpresa"), ctx.idEmpresa},
                   {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
                   {QStringLiteral("hoy"), hoy}});
    // These names serve both to read each row and to define the columns of destino, so the two
    // values appended after them must keep the order Inmueble, RecordandoCada.
    const QStringList campos = {QStringLiteral("idSeguimiento"), QStringLiteral("idSolicitud"), QStringLiteral("fecha"),
                                QStringLiteral("detalle"),       QStringLiteral("idInmueble"), QStringLiteral("idUsuario"),
                                QStringLiteral("idEstado"),      QStringLiteral("respuesta"),
                                QStringLiteral("diasRecordatorio"), QStringLiteral("descripcion"),
                                QStringLiteral("Nombre"),        QStringLiteral("Solicitante")};
    QList<QVariantList> filas;
    for (q.Primero(); !q.Eof(); q.Siguiente()) {
        const int dias = LeerEntero(q, QStringLiteral("diasRecordatorio"), 0);
        if (!SeguimientoVence(LeerFecha(q, QStringLiteral("fecha")), dias, hoy))
            continue;
        QVariantList fila;
        for (const QString &campo : campos)
            fila << q.Valor(campo);
        fila << TextoInmuebleSeguimiento(LeerTexto(q, QStringLiteral("codigo")), LeerTexto(q, QStringLiteral("direccion")));
        fila << (dias == 1 ? QStringLiteral("1 día") : QStringLiteral("%1 días").arg(dias));
        filas << fila;
    }
    // destino is touched only once the rows are complete, so a failure while reading leaves its
    // earlier contents in place.
    destino.Cerrar();
    destino.DefinirCampos(campos + QStringList{QStringLiteral("Inmueble"), QStringLiteral("RecordandoCada")});
    destino.CargarFilas(filas);
}

void DesactivarAlarmaSeguimiento(Conexion &c, const ContextoDeTrabajo &ctx, int idSeguimiento, int diasRecordatorio)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModuloSolicitudes(), Derechos::Accion::Modificacion);
    Transaccion t(c);
    // If the row was read with 7 and another desk has since set 15, no row matches and nothing is
    // confirmed. A repeated call with 7 fails the same way, as the stored value is already 0.
    c.ModificarUna(QStringLiteral("UPDATE SL_SeguimientosDeSolicitud SET diasRecordatorio = 0"
                                  " WHERE idSeguimiento = :id AND diasRecordatorio = :dias"
                                  " AND idSolicitud IN (SELECT idSolicitud FROM SL_Solicitudes WHERE idEmpresa = :idEmpresa)"),
                   {{QStringLiteral("id"), idSeguimiento},
                    {QStringLiteral("dias"), diasRecordatorio},
                    {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    t.Confirmar();
}
