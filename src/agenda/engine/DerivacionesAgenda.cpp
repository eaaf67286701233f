/*
 * Hands an agenda event over to other users and carries each delegation through being answered,
 * reopened, finished or deleted, keeping the state of the event in step. Each writing function
 * checks for read-only mode, opens one transaction, locks the rows it depends on, tests rights and
 * states against what it read under lock, and confirms last. A refusal is thrown, so it leaves
 * before the confirmation. The Consulta functions run nothing: they return SQL with its bound
 * values for the windows' lists.
 */
#include "agenda/engine/DerivacionesAgenda.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

namespace {

// Expects the alias D on whatever table holds idEstado: the delegations in consultaTareas, their
// answers in ConsultaHistorialDerivacion. The texts match TextoEstadoDerivacion, so a new state
// has to be added in both.
const QString kCasoEstadoDerivacion = QStringLiteral(
    "CASE D.idEstado WHEN 1 THEN 'Pendiente' WHEN 2 THEN 'Finalizado' WHEN 3 THEN 'Cancelado' "
    "WHEN 4 THEN 'Derivada' WHEN 5 THEN 'Devuelta' ELSE 'No Definido' END AS DescEstado");

// The query must already stand on a row, since next() is the caller's job. Columns are read by
// name, so SELECT * serves whatever the column order.
DatosDerivacion derivacionDeConsulta(QSqlQuery &q)
{
    DatosDerivacion d;
    const auto valor = [&q](const char *campo) { return q.value(QString::fromLatin1(campo)); };
    d.idDerivacion = LeerEntero(valor("idDerivacion"), 0);
    d.idEvento = LeerEntero(valor("idEvento"), 0);
    d.fecha = LeerFecha(valor("fecha"));
    d.idResponsable = LeerEntero(valor("idResponsable"), 0);
    d.idEstado = LeerEntero(valor("idEstado"), 0);
    d.recibirRta = LeerBooleano(valor("recibirRta"), false);
    d.fechaRta = LeerFecha(valor("fechaRta"));
    d.respuesta = LeerTexto(valor("respuesta"));
    d.idUsuario = LeerEntero(valor("idUsuario"), 0);
    return d;
}

// Needs the caller's transaction open, so that the lock lasts until its updates. A missing row is
// reported as a concurrency error, unlike in LeerDerivacion, because the user was acting on a
// delegation he had seen.
DatosDerivacion leerDerivacionBloqueando(Conexion &c, const ContextoDeTrabajo &ctx, int idDerivacion)
{
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT * FROM DerivacionesEventos WHERE idDerivacion = :id AND idEmpresa = :e"),
        {{"id", idDerivacion}, {"e", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("La tarea derivada ya no existe: fue eliminada desde otro puesto."));
    return derivacionDeConsulta(q);
}

// Who manages a delegation: the user who made it, or one with the agenda's
// modify right.
void exigirDerivador(const ContextoDeTrabajo &ctx, const DatosDerivacion &d)
{
    // The idUsuario of a delegation is whoever inserted it. Passing him as the agenda's owner
    // turns the rule for a colleague's agenda into the same rule for a colleague's delegation.
    DerechosAgenda::ExigirEscrituraEventoDe(ctx, d.idUsuario);
}

// Locks the event's row, so that two desks changing its delegations wait
// for each other.
void bloquearEvento(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento)
{
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT idEvento FROM Eventos WHERE idEvento = :id AND idEmpresa = :e"),
        {{"id", idEvento}, {"e", ctx.idEmpresa}});
    // Without a row nothing was locked, so going on would change delegations with no protection
    // from other desks.
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El evento ya no existe: fue eliminado desde otro puesto."));
}

} // namespace

QString TextoEstadoDerivacion(int idEstado)
{
    switch (idEstado) {
    case 1:
        return QStringLiteral("Pendiente");
    case 2:
        return QStringLiteral("Finalizado");
    case 3:
        return QStringLiteral("Cancelado");
    case 4:
        return QStringLiteral("Derivada");
    case 5:
        return QStringLiteral("Devuelta");
    default:
        return QStringLiteral("No Definido");
    }
}

// Takes no lock, so the row can change right after it is read. The writing functions read it again
// with leerDerivacionBloqueando instead of relying on this result.
DatosDerivacion LeerDerivacion(Conexion &c, const ContextoDeTrabajo &ctx, int idDerivacion)
{
    QSqlQuery q =
        c.Ejecutar(QStringLiteral("SELECT * FROM DerivacionesEventos WHERE idDerivacion = :id AND idEmpresa = :e"),
                   {{"id", idDerivacion}, {"e", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró la tarea derivada."));
    return derivacionDeConsulta(q);
}

// Gathers both problems rather than stopping at the first, so the user sees them together. An
// empty list means the event can be delegated; a description of blanks alone counts as missing.
QStringList ValidarDerivacion(const QString &descripcion, const QList<int> &responsables)
{
    QStringList r;
    if (descripcion.trimmed().isEmpty())
        r << QStringLiteral("- Falta indicar la descripción del evento.");
    if (responsables.isEmpty())
        r << QStringLiteral("- Debe indicar los usuario a los que derivará la tarea.");
    return r;
}

namespace {

// Derives the event, locked, to each of `responsables` once: the first
// derivation added.
qint64 agregarDerivaciones(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento, const QDate &fecha,
                           bool recibirRta, const QList<int> &responsables)
{
    // The lock comes before the read, so the description and assignee checked below cannot be
    // changed by another desk before the event is updated at the end.
    bloquearEvento(c, ctx, idEvento);
    const DatosEvento evento = LeerEvento(c, ctx, idEvento);
    const QStringList problemas = ValidarDerivacion(evento.descripcion, responsables);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join(QLatin1Char('\n')));
    // The right is asked for the agenda of the event's assignee, who need not be the user
    // delegating it.
    DerechosAgenda::ExigirEscrituraEventoDe(ctx, evento.idUsuario);
    // ValidarDerivacion receives no date, so it is checked apart.
    if (!fecha.isValid())
        throw ErrorVardelia(QStringLiteral("- Falta indicar la fecha de la derivación."));
    QList<int> hechos;
    qint64 primera = 0;
    for (int responsable : responsables) {
        // A user listed twice gets one delegation: 5, 7, 5 inserts rows for 5 and 7 only.
        if (hechos.contains(responsable))
            continue;
        // A throw inside the loop may follow rows already inserted for earlier users. They stay
        // unconfirmed, because DerivarEvento confirms only after everything has succeeded.
        if (responsable == ctx.usuario.idUsuario)
            throw ErrorVardelia(QStringLiteral("No puede derivarse una tarea a sí mismo."));
        // Counting with the agency in the condition also turns away an existing user of another
        // agency.
        if (c.Escalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE idUsuario = :u AND idEmpresa = :e"),
                      {{"u", responsable}, {"e", ctx.idEmpresa}})
                .toInt()
            == 0)
            throw ErrorVardelia(QStringLiteral("El usuario %1 no pertenece a la inmobiliaria.").arg(responsable));
        // The row starts as pending (1). Its idUsuario is the current user, which later decides
        // who may reopen, finish or delete it. RETURNING brings back the new key in the same
        // statement.
        const qint64 id = c.Escalar(QStringLiteral("INSERT INTO DerivacionesEventos (idEvento, fecha, idResponsable,"
                                                   " idEstado, recibirRta, idEmpresa, idUsuario, fechaAlta, estado)"
                                                   " VALUES (:ev, :f, :r, 1, :rta, :e, :u, :alta, 'A')"
                                                   " RETURNING idDerivacion"),
                                    {{"ev", idEvento},
                                     {"f", fecha},
                                     {"r", responsable},
                                     {"rta", recibirRta ? 1 : 0},
                                     {"e", ctx.idEmpresa},
                                     {"u", ctx.usuario.idUsuario},
                                     {"alta", Reloj::Hoy()}})
                             .toLongLong();
        // Zero means no row inserted yet, so only the first key is kept.
        if (primera == 0)
            primera = id;
        hechos << responsable;
    }
    // The event becomes delegated whatever its state was before. EliminarDerivacion takes it back
    // to pending once its last delegation is gone.
    c.ModificarUna(QStringLiteral("UPDATE Eventos SET idEstado = 4 WHERE idEvento = :id AND idEmpresa = :e"),
                   {{"id", idEvento}, {"e", ctx.idEmpresa}});
    // This key stands for the whole batch: huella and deshacer take every delegation of the event
    // from it upwards, which relies on later rows getting larger keys.
    return primera;
}

} // namespace

void DerivarEvento(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento, const QDate &fecha, bool recibirRta,
                   const QList<int> &responsables, GrabacionUnica &grabacion)
{
    // Only read-only mode can be ruled out here. The right over the assignee's agenda waits until
    // agregarDerivaciones has read the event.
    DerechosAgenda::ExigirEscritura(ctx);
    Transaccion t(c);
    // The derivations of the event from the first one an attempt added, as
    // they stand, the event locked: what the attempt left, printed with its
    // key.
    const auto huella = [&](qint64 desde) {
        bloquearEvento(c, ctx, idEvento);
        // The fixed order makes the same rows give the same print. Any change to these columns
        // shows in it, for example a state going from 1 to 5 when a task is returned.
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idDerivacion, fecha, idResponsable, idEstado, recibirRta"
                                                " FROM DerivacionesEventos WHERE idEvento = :ev AND idEmpresa = :e"
                                                " AND idDerivacion >= :desde ORDER BY idDerivacion"),
                                 {{"ev", idEvento}, {"e", ctx.idEmpresa}, {"desde", desde}});
        // The rows are flattened into one list. The 5 of the inner loop is the number of columns
        // selected above and must change with them.
        QVariantList filas;
        while (q.next())
            for (int i = 0; i < 5; ++i)
                filas << q.value(i);
        return GrabacionUnica::Huella(ContenidoDe(filas));
    };
    // Changed after an attempt of unknown outcome that had derived the task:
    // its derivations give way to these.
    const auto deshacer = [&](qint64 desde) {
        c.Modificar(QStringLiteral("DELETE FROM DerivacionesEventos WHERE idEvento = :ev AND idEmpresa = :e"
                                   " AND idDerivacion >= :desde"),
                    {{"ev", idEvento}, {"e", ctx.idEmpresa}, {"desde", desde}});
    };
    // Recorded with the first derivation it added, and a print of them all.
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("derivación de tarea"),
                            .escribir =
                                [&](const GrabacionUnica::Destino &) {
                                    return agregarDerivaciones(c, ctx, idEvento, fecha, recibirRta, responsables);
                                },
                            .deshacer = deshacer,
                            .huella = huella});
    // Confirmed after Grabar returns, so the delegations and the event's new state take effect
    // together.
    t.Confirmar();
}

// Covers two moves: the responsible user returns the task (Devuelta), or whoever manages the
// delegation reopens it (Pendiente). Both add an entry to the history and copy it onto the
// delegation as its latest answer.
void ResponderDerivacion(Conexion &c, const ContextoDeTrabajo &ctx, int idDerivacion, int nuevoEstado,
                         const QDate &fecha, const QString &mensaje)
{
    DerechosAgenda::ExigirEscritura(ctx);
    // Finishing is not accepted here, because FinalizarDerivacion has its own conditions and also
    // changes the event.
    if (nuevoEstado != EstadoDerivacion::Devuelta && nuevoEstado != EstadoDerivacion::Pendiente)
        throw ErrorVardelia(QStringLiteral("Estado de respuesta no válido."));
    if (!fecha.isValid())
        throw ErrorVardelia(QStringLiteral("- Falta indicar la fecha de la respuesta."));
    Transaccion t(c);
    // The state and the responsible user are read under lock, so the checks below hold until the
    // update.
    const DatosDerivacion d = leerDerivacionBloqueando(c, ctx, idDerivacion);
    bloquearEvento(c, ctx, d.idEvento);
    if (nuevoEstado == EstadoDerivacion::Devuelta) {
        if (d.idResponsable != ctx.usuario.idUsuario)
            throw ErrorVardelia(QStringLiteral("Sólo el responsable de la tarea puede devolverla."));
        // A task already returned may be returned again: going from 5 to 5 adds another history
        // entry and replaces the latest answer.
        if (d.idEstado != EstadoDerivacion::Pendiente && d.idEstado != EstadoDerivacion::Devuelta)
            throw ErrorVardelia(QStringLiteral("La tarea ya fue finalizada."));
        // An empty message passes only when the delegation was made without asking for an answer.
        if (d.recibirRta && mensaje.trimmed().isEmpty())
            throw ErrorVardelia(QStringLiteral("- Debe indicar la respuesta de la tarea."));
    } else {
        exigirDerivador(ctx, d);
        // Only state 5 goes back to 1, so a finished delegation cannot be reopened this way.
        if (d.idEstado != EstadoDerivacion::Devuelta)
            throw ErrorVardelia(QStringLiteral("Sólo puede reabrirse una tarea devuelta."));
    }
    // Each message stays in this table, while the delegation's own row holds just the last one.
    c.Modificar(QStringLiteral("INSERT INTO DerivacionesEventosDet (idDerivacion, fecha, mensaje, idEstado, idEmpresa, "
                               "idUsuario, fechaAlta, estado) VALUES (:d, :f, :m, :es, :e, :u, :alta, 'A')"),
                {{"d", idDerivacion},
                 {"f", fecha},
                 {"m", mensaje},
                 {"es", nuevoEstado},
                 {"e", ctx.idEmpresa},
                 {"u", ctx.usuario.idUsuario},
                 {"alta", Reloj::Hoy()}});
    // Reopening also overwrites fechaRta and respuesta, with the date and message of whoever
    // reopens. The condition on the earlier state ties the update to the state the checks were
    // made on.
    c.ModificarUna(QStringLiteral("UPDATE DerivacionesEventos SET fechaRta = :f, respuesta = :m, idEstado = :es "
                                  "WHERE idDerivacion = :d AND idEmpresa = :e AND idEstado = :anterior"),
                   {{"f", fecha},
                    {"m", mensaje},
                    {"es", nuevoEstado},
                    {"d", idDerivacion},
                    {"e", ctx.idEmpresa},
                    {"anterior", d.idEstado}});
    t.Confirmar();
}

// Finishes one delegation and, with it, the whole event. The rows are locked first, so the count
// of pending tasks cannot be overtaken by another desk delegating the same event.
void FinalizarDerivacion(Conexion &c, const ContextoDeTrabajo &ctx, int idDerivacion)
{
    DerechosAgenda::ExigirEscritura(ctx);
    Transaccion t(c);
    const DatosDerivacion d = leerDerivacionBloqueando(c, ctx, idDerivacion);
    exigirDerivador(ctx, d);
    bloquearEvento(c, ctx, d.idEvento);
    if (d.idEstado == EstadoDerivacion::Finalizado)
        throw ErrorVardelia(QStringLiteral("La derivación ya está finalizada."));
    // The count includes the delegation being finished, so one still in state 1 is refused too: it
    // has to be returned first. With states 5 and 1 on an event neither can be finished; with 5
    // and 5 either can.
    const int pendientes =
        c.Escalar(QStringLiteral("SELECT COUNT(*) FROM DerivacionesEventos WHERE idEvento = :ev AND idEmpresa = :e "
                                 "AND idEstado = 1"),
                  {{"ev", d.idEvento}, {"e", ctx.idEmpresa}})
            .toInt();
    if (pendientes > 0)
        throw ErrorVardelia(QStringLiteral("No se puede finalizar una derivación con tareas pendientes."));
    // Other returned delegations keep their state when the event becomes finished. Each can still
    // be finished later, which writes the same 2 on the event again.
    c.ModificarUna(QStringLiteral("UPDATE Eventos SET idEstado = 2 WHERE idEvento = :ev AND idEmpresa = :e"),
                   {{"ev", d.idEvento}, {"e", ctx.idEmpresa}});
    c.ModificarUna(QStringLiteral("UPDATE DerivacionesEventos SET idEstado = 2 WHERE idDerivacion = :d "
                                  "AND idEmpresa = :e AND idEstado = :anterior"),
                   {{"d", idDerivacion}, {"e", ctx.idEmpresa}, {"anterior", d.idEstado}});
    t.Confirmar();
}

// Deletes a delegation in any state, together with its answers, and then decides whether the event
// is still delegated.
void EliminarDerivacion(Conexion &c, const ContextoDeTrabajo &ctx, int idDerivacion)
{
    DerechosAgenda::ExigirEscritura(ctx);
    Transaccion t(c);
    const DatosDerivacion d = leerDerivacionBloqueando(c, ctx, idDerivacion);
    exigirDerivador(ctx, d);
    bloquearEvento(c, ctx, d.idEvento);
    const Parametros p{{"d", idDerivacion}, {"e", ctx.idEmpresa}};
    // The answers are found by the delegation's key and would be left pointing at nothing if only
    // the delegation went.
    c.Modificar(QStringLiteral("DELETE FROM DerivacionesEventosDet WHERE idDerivacion = :d AND idEmpresa = :e"), p);
    c.ModificarUna(QStringLiteral("DELETE FROM DerivacionesEventos WHERE idDerivacion = :d AND idEmpresa = :e"), p);
    // The hook is optional. It runs inside the transaction, after the deletions and before the
    // event is updated, so an exception from it leaves the whole operation unconfirmed.
    if (GanchosAgenda::TrasBorrarDerivacion)
        GanchosAgenda::TrasBorrarDerivacion();
    // The event stays delegated while another delegation of it remains.
    c.Modificar(QStringLiteral("UPDATE Eventos SET idEstado = 1 WHERE idEvento = :ev AND idEmpresa = :e "
                               "AND idEstado = 4 AND NOT EXISTS (SELECT 1 FROM DerivacionesEventos D "
                               "WHERE D.idEvento = :ev AND D.idEmpresa = :e)"),
                {{"ev", d.idEvento}, {"e", ctx.idEmpresa}});
    t.Confirmar();
}

// ------------------------------------------------------------------ lists

namespace {
// Shared by both task lists. columnaUsuario is the column that must equal the user, and
// columnaNombre the one whose user's name is shown. They are column names, which cannot be bound
// as values, so callers pass fixed literals and never user input.
ConsultaAgenda consultaTareas(const QString &columnaUsuario, const QString &columnaNombre, int idUsuario,
                              bool finalizadas, int idEmpresa)
{
    ConsultaAgenda r;
    // The arg call applies only to the literal it follows, the one holding %1 and %2. The outer
    // join keeps tasks whose event has no person. The text ends inside the WHERE clause, so
    // callers can append further conditions before their ORDER BY.
    r.sql = QStringLiteral(
                "SELECT D.idDerivacion, D.idEvento, D.idEstado, D.fecha, D.fechaAlta, U.Nombre AS usuario, "
                "E.descripcion, P.Nombre AS contacto, ")
            + kCasoEstadoDerivacion
            + QStringLiteral(", D.fechaRta, SUBSTR(D.respuesta, 1, 255) AS Respuesta, D.recibirRta, "
                             "D.idResponsable, D.idUsuario "
                             "FROM DerivacionesEventos D INNER JOIN Eventos E ON (E.idEvento = D.idEvento "
                             "AND E.idEmpresa = D.idEmpresa) "
                             "INNER JOIN Usuarios U ON (U.idUsuario = D.%1) "
                             "LEFT OUTER JOIN Personas P ON (P.idPersona = E.idPersona) "
                             "WHERE D.idEmpresa = :e AND D.%2 = :u")
                  .arg(columnaNombre, columnaUsuario)
            + (finalizadas ? QString() : QStringLiteral(" AND D.idEstado <> 2"));
    r.parametros.Set("e", idEmpresa).Set("u", idUsuario);
    return r;
}
} // namespace

// Tasks the user handed out, each showing the name of the user responsible for it.
ConsultaAgenda ConsultaTareasDerivadas(int idUsuario, bool finalizadas, int idEmpresa)
{
    ConsultaAgenda r = consultaTareas(QStringLiteral("idUsuario"), QStringLiteral("idResponsable"), idUsuario,
                                      finalizadas, idEmpresa);
    r.sql += QStringLiteral(" ORDER BY D.fecha, D.idDerivacion");
    return r;
}

// The mirror of ConsultaTareasDerivadas: tasks the user is responsible for, showing who handed
// them over. One dated later than hoy stays out of the list until its day comes.
ConsultaAgenda ConsultaTareasQueMeDerivaron(int idUsuario, bool finalizadas, const QDate &hoy, int idEmpresa)
{
    ConsultaAgenda r = consultaTareas(QStringLiteral("idResponsable"), QStringLiteral("idUsuario"), idUsuario,
                                      finalizadas, idEmpresa);
    r.sql += QStringLiteral(" AND D.fecha <= :hoy ORDER BY D.fecha, D.idDerivacion");
    r.parametros.Set("hoy", hoy);
    return r;
}

// Here D is the answers table, so DescEstado is the state each answer set, not the delegation's
// current one. The key breaks ties between answers of the same date, keeping the latest first.
ConsultaAgenda ConsultaHistorialDerivacion(int idDerivacion, int idEmpresa)
{
    ConsultaAgenda r;
    r.sql = QStringLiteral("SELECT D.idDerivacionDet, D.fecha, ") + kCasoEstadoDerivacion
            + QStringLiteral(", U.Nombre AS Usuario, SUBSTR(D.mensaje, 1, 255) AS Respuesta "
                             "FROM DerivacionesEventosDet D INNER JOIN Usuarios U ON (U.idUsuario = D.idUsuario) "
                             "WHERE D.idDerivacion = :d AND D.idEmpresa = :e "
                             "ORDER BY D.fecha DESC, D.idDerivacionDet DESC");
    r.parametros.Set("d", idDerivacion).Set("e", idEmpresa);
    return r;
}
