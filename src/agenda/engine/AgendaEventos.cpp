/*
 * Validates, saves, finishes, deletes and lists the events of an agenda. A change to a stored
 * event checks that the session may write, opens a transaction, reads the row through the blocking
 * query, checks the right over its owner, writes and confirms; an exception on the way leaves the
 * transaction unconfirmed. The list functions only build SQL and its parameters for the caller to
 * run, from shared SELECT, FROM and order pieces, while the week and the counts run their own
 * queries. Dates are handled with weeks that begin on Sunday, numbered 1.
 */
#include "agenda/engine/AgendaEventos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace {

// The position here is the position in DatosEvento::personas, for reading and for writing.
// Reordering the names would move people between the slots of events already stored.
const char *const kColumnasPersona[4] = {"idPersona", "idPersona2", "idPersona3", "idPersona4"};

// What every event list selects and joins: the assignee, person 1 and the
// property's parts.
const QString kSelectEventos = QStringLiteral(
    "SELECT E.*, U.Nombre AS Usuario, P.Nombre AS Persona, "
    "I.codigo AS codigoInm, TI.Nombre AS tipoInm, I.direccion AS direccionInm, I.numero AS numeroInm, "
    "I.piso AS pisoInm, I.dpto AS dptoInm, ");
// The select list before this ends in a comma, so a casoEstado column has to stand between the
// two. The outer joins keep events without a person or a property, while the inner join drops one
// whose user row does not exist.
const QString kFromEventos = QStringLiteral(
    " FROM Eventos E INNER JOIN Usuarios U ON (U.idUsuario = E.idUsuario) "
    "LEFT OUTER JOIN Personas P ON (P.idPersona = E.idPersona) "
    "LEFT OUTER JOIN Inmuebles I ON (I.idInmueble = E.idInmueble AND I.idEmpresa = E.idEmpresa) "
    "LEFT OUTER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble) ");
// All-day events (no hour) first, on both engines.
const QString kOrdenHora = QStringLiteral("(CASE WHEN E.hora IS NULL THEN 0 ELSE 1 END), E.hora");

// `textoPendiente` goes into the SQL as an expression, not as a value: a plain word needs its own
// quotes, and a nested CASE may stand there, whose parameters the caller then binds. The blank
// after 'Derivada' is needed because ELSE follows directly.
QString casoEstado(bool conDerivada, const QString &textoPendiente = QStringLiteral("'Pendiente'"))
{
    return QStringLiteral("CASE E.idEstado WHEN 1 THEN %1 WHEN 2 THEN 'Finalizado' WHEN 3 THEN 'Cancelado' %2"
                          "ELSE 'No Definido' END AS DescEstado")
        .arg(textoPendiente, conDerivada ? QStringLiteral("WHEN 4 THEN 'Derivada' ") : QString());
}

// Ids of 0 or less stand for "none" and are stored as NULL, which eventoDeConsulta reads back as
// 0. The null keeps the type int.
QVariant nuloSiCero(int id)
{
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

// Only an empty text becomes NULL; one made of blanks is stored as it is, since nothing is trimmed
// here.
QVariant textoONulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto);
}

// The values written for each column of Eventos, by column name.
QList<QPair<QString, QVariant>> valoresEvento(const DatosEvento &e)
{
    // GuardarEvento compares two of these lists position by position, so the columns and their
    // order must not depend on the event. An event for the whole day writes a NULL hour, whatever
    // `hora` holds. idAlquiler is read with the event but is not in this list, so a save leaves it
    // untouched.
    QList<QPair<QString, QVariant>> v{
        {"fecha", e.fecha},
        {"hora", e.todoElDia ? QVariant(QMetaType(QMetaType::QString)) : QVariant(e.hora.trimmed())},
        {"descripcion", e.descripcion.trimmed()},
        {"idInmueble", nuloSiCero(e.idInmueble)},
        {"idEstado", e.idEstado},
        {"idUsuario", e.idUsuario},
        {"detalle", textoONulo(e.detalle)},
    };
    for (int i = 0; i < 4; ++i)
        v.append({QString::fromLatin1(kColumnasPersona[i]), nuloSiCero(e.personas[size_t(i)])});
    return v;
}

// Gathers the problems into one exception, a line for each, so that the user sees them together. A
// record of another company counts as not found. With personas {5, 0, 0, 9}, slots 2 and 3 are
// skipped, and a missing 9 is reported as "Persona 4".
void comprobarReferencias(Conexion &c, const ContextoDeTrabajo &ctx, const DatosEvento &e)
{
    QStringList problemas;
    for (int i = 0; i < 4; ++i) {
        const int id = e.personas[size_t(i)];
        if (id > 0
            && c.Escalar("SELECT COUNT(*) FROM Personas WHERE idPersona = :p AND idEmpresa = :e",
                         {{"p", id}, {"e", ctx.idEmpresa}})
                       .toInt()
                   == 0)
            problemas << QStringLiteral("- No se encontró la persona %1 (Persona %2).").arg(id).arg(i + 1);
    }
    if (e.idInmueble > 0
        && c.Escalar("SELECT COUNT(*) FROM Inmuebles WHERE idInmueble = :i AND idEmpresa = :e",
                     {{"i", e.idInmueble}, {"e", ctx.idEmpresa}})
                   .toInt()
               == 0)
        problemas << QStringLiteral("- No se encontró el inmueble relacionado.");
    // Unlike people and property, the user is not optional: an id of 0 is looked up as well and
    // ends as a problem.
    if (c.Escalar("SELECT COUNT(*) FROM Usuarios WHERE idUsuario = :u AND idEmpresa = :e",
                  {{"u", e.idUsuario}, {"e", ctx.idEmpresa}})
            .toInt()
        == 0)
        problemas << QStringLiteral("- Falta indicar el usuario del evento.");
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join(QLatin1Char('\n')));
}

// The query must stand on a row and offer the columns of Eventos under their own names.
DatosEvento eventoDeConsulta(QSqlQuery &q)
{
    DatosEvento e;
    const auto valor = [&q](const char *campo) { return q.value(QString::fromLatin1(campo)); };
    e.idEvento = LeerEntero(valor("idEvento"), 0);
    e.fecha = LeerFecha(valor("fecha"));
    // The NULL is tested before the conversion to text, because it is what marks an event for the
    // whole day.
    const QVariant hora = valor("hora");
    e.todoElDia = hora.isNull();
    e.hora = LeerTexto(hora).trimmed();
    e.descripcion = LeerTexto(valor("descripcion"));
    for (int i = 0; i < 4; ++i)
        e.personas[size_t(i)] = LeerEntero(valor(kColumnasPersona[i]), 0);
    e.idInmueble = LeerEntero(valor("idInmueble"), 0);
    e.idEstado = LeerEntero(valor("idEstado"), 0);
    e.idUsuario = LeerEntero(valor("idUsuario"), 0);
    e.detalle = LeerTexto(valor("detalle"));
    e.idAlquiler = LeerEntero(valor("idAlquiler"), 0);
    return e;
}

// The callers open their Transaccion first, so that this read, the check of rights on what it
// found and the write belong to one transaction. An event that is gone raises ErrorConcurrencia,
// unlike the plain error of LeerEvento.
DatosEvento leerEventoBloqueando(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento)
{
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT * FROM Eventos WHERE idEvento = :id AND idEmpresa = :e"),
        {{"id", idEvento}, {"e", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El evento ya no existe: fue eliminado desde otro puesto."));
    return eventoDeConsulta(q);
}

} // namespace

// Gives the same words as the SQL of casoEstado, so a new state or a changed word has to be
// entered in both. Without `conDerivada`, that state reads "No Definido" like an unknown one.
QString TextoEstadoEvento(int idEstado, bool conDerivada)
{
    switch (idEstado) {
    case EstadoEvento::Pendiente:
        return QStringLiteral("Pendiente");
    case EstadoEvento::Finalizado:
        return QStringLiteral("Finalizado");
    case EstadoEvento::Cancelado:
        return QStringLiteral("Cancelado");
    case EstadoEvento::Derivada:
        if (conDerivada)
            return QStringLiteral("Derivada");
        break;
    default:
        break;
    }
    return QStringLiteral("No Definido");
}

// ------------------------------------------------------------------ rights

namespace DerechosAgenda {

QString TextoSinPermisoOtroUsuario()
{
    return QStringLiteral("Su usuario no tiene permiso para modificar la agenda de otro usuario.");
}

bool PuedeEscribir(const ContextoDeTrabajo &ctx)
{
    return !ctx.soloLectura;
}

bool PuedeEscribirEventoDe(const ContextoDeTrabajo &ctx, int idUsuarioAgenda)
{
    if (ctx.soloLectura)
        return false;
    // Read-only has already won at this point. Otherwise user 7 may write in agenda 7, and in
    // agenda 9 only with permiteModificacion.
    return idUsuarioAgenda == ctx.usuario.idUsuario || ctx.usuario.permiteModificacion;
}

void ExigirEscritura(const ContextoDeTrabajo &ctx)
{
    if (ctx.soloLectura)
        throw ErrorVardelia(Derechos::TextoSoloLectura());
}

void ExigirEscrituraEventoDe(const ContextoDeTrabajo &ctx, int idUsuarioAgenda)
{
    // Goes first so that a read-only session is told so, instead of being told that it lacks
    // permission over another user's agenda.
    ExigirEscritura(ctx);
    if (!PuedeEscribirEventoDe(ctx, idUsuarioAgenda))
        throw ErrorVardelia(TextoSinPermisoOtroUsuario());
}

} // namespace DerechosAgenda

// ------------------------------------------------------------- one event

bool HoraValida(const QString &hora)
{
    // Both parts need two digits: "09:05" passes, "9:05" and "24:00" do not. The fixed width also
    // makes text order the same as time order, on which sorting by hour relies.
    static const QRegularExpression re(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return re.match(hora.trimmed()).hasMatch();
}

// An empty list means that the event is valid. Only the data itself is looked at; whether the
// people, property and user exist is checked by comprobarReferencias, which needs the database.
QStringList ValidarEvento(const DatosEvento &e)
{
    QStringList r;
    // The length is measured on the trimmed text because valoresEvento stores it trimmed: 100
    // characters with blanks around them are accepted.
    if (e.descripcion.trimmed().isEmpty())
        r << QStringLiteral("- Falta indicar la descripción del evento.");
    else if (e.descripcion.trimmed().size() > 100)
        r << QStringLiteral("- La descripción del evento no puede superar los 100 caracteres.");
    if (!e.fecha.isValid())
        r << QStringLiteral("- Falta indicar la fecha del evento.");
    if (!e.todoElDia && !HoraValida(e.hora))
        r << QStringLiteral("- La hora del evento no es válida (hh:mm).");
    return r;
}

// Reads without blocking, so the row may change before it is saved. The conditions in
// GuardarEvento notice that when it is given the event as it was read.
DatosEvento LeerEvento(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT * FROM Eventos WHERE idEvento = :id AND idEmpresa = :e"),
                             {{"id", idEvento}, {"e", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el evento."));
    return eventoDeConsulta(q);
}

// Checks what needs no database before the transaction opens, then leaves it to
// GrabacionUnica::Grabar to call `escribir` with the destination. `original` is the event as the
// caller read it and may be null; `e` holds the wanted values. Returns the id of the event
// written.
int GuardarEvento(Conexion &c, const ContextoDeTrabajo &ctx, const DatosEvento &e, const DatosEvento *original,
                  GrabacionUnica &grabacion)
{
    DerechosAgenda::ExigirEscritura(ctx);
    const QStringList problemas = ValidarEvento(e);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join(QLatin1Char('\n')));
    Transaccion t(c);
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // Changed after an attempt of unknown outcome that had been stored: the
        // change goes over the event as that attempt left it (found so).
        const bool cambio = destino.cambio;
        comprobarReferencias(c, ctx, e);
        const QDate hoy = Reloj::Hoy();
        // The id is the one Grabar hands over, not e.idEvento, because a repeated save may have to
        // go over a row that an earlier attempt had already stored.
        int id = int(destino.id);
        if (id <= 0) {
            DerechosAgenda::ExigirEscrituraEventoDe(ctx, e.idUsuario);
            Parametros p;
            QStringList columnas, valores;
            for (const auto &[campo, valor] : valoresEvento(e)) {
                columnas << campo;
                valores << QLatin1Char(':') + campo;
                p.Set(campo, valor);
            }
            // These three are written only on insertion and are not part of valoresEvento, so a
            // later change does not compare or reset fechaAlta.
            columnas << "fechaAlta" << "idEmpresa" << "estado";
            valores << ":fechaAlta" << ":idEmpresa" << "'A'";
            p.Set("fechaAlta", hoy).Set("idEmpresa", ctx.idEmpresa);
            id = c.Escalar(QStringLiteral("INSERT INTO Eventos (%1) VALUES (%2) RETURNING idEvento")
                               .arg(columnas.join(", "), valores.join(", ")),
                           p)
                     .toInt();
        } else {
            const DatosEvento leido = leerEventoBloqueando(c, ctx, id);
            // The right is asked over the owner found in the database, not the one in `e`, which
            // could name another user. Moving an event from user 7 to user 9 needs the right over
            // both agendas.
            DerechosAgenda::ExigirEscrituraEventoDe(ctx, leido.idUsuario);
            if (e.idUsuario != leido.idUsuario)
                DerechosAgenda::ExigirEscrituraEventoDe(ctx, e.idUsuario);
            // Only the columns that changed, each with the value it was read
            // with in the condition: another desk's change is not overwritten.
            const auto nuevos = valoresEvento(e);
            // Comparing with `original` leaves in the conditions what the user saw, so a column
            // changed meanwhile makes the update match no row. Without it, or when going over an
            // earlier attempt, the row just read is the base.
            const auto anteriores = valoresEvento(original && !cambio ? *original : leido);
            Parametros p{{"id", id}, {"e", ctx.idEmpresa}, {"fechaMod", hoy}};
            QStringList asignaciones, condiciones;
            for (int i = 0; i < nuevos.size(); ++i) {
                const QString &campo = nuevos[i].first;
                // A null QVariant can compare equal to the default value of its type, such as an
                // empty text, so the null flags are compared as well; otherwise a change between
                // NULL and that value would be taken for no change.
                if (nuevos[i].second == anteriores[i].second && nuevos[i].second.isNull() == anteriores[i].second.isNull())
                    continue;
                asignaciones << campo + " = :" + campo;
                p.Set(campo, nuevos[i].second);
                // In SQL a comparison with NULL by "=" is not true even for a NULL column, so an
                // empty old value needs IS NULL. Otherwise an hour moved from 09:00 to 10:00 gives
                // "hora = :hora" in the SET and "hora = :o_hora" in the WHERE, with the prefix
                // keeping both values apart.
                if (anteriores[i].second.isNull()) {
                    condiciones << campo + " IS NULL";
                } else {
                    condiciones << campo + " = :o_" + campo;
                    p.Set("o_" + campo, anteriores[i].second);
                }
            }
            // Set even when no column differs, so the SET list is not empty and the statement
            // stays valid.
            asignaciones << "fechaMod = :fechaMod" << "estado = 'M'";
            condiciones.prepend(QStringLiteral("idEvento = :id AND idEmpresa = :e"));
            c.ModificarUna(QStringLiteral("UPDATE Eventos SET %1 WHERE %2").arg(asignaciones.join(", "), condiciones.join(" AND ")),
                           p);
        }
        return id;
    };
    const qint64 id = GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("Eventos"), .idRegistro = e.idEvento, .escribir = escribir});
    // Reached only if Grabar returned without an exception. The id goes to the caller after the
    // transaction has been confirmed.
    t.Confirmar();
    return int(id);
}

// Counts the rows that EliminarEvento would delete together with the event.
int CantidadDerivaciones(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento)
{
    return c
        .Escalar(QStringLiteral("SELECT COUNT(*) FROM DerivacionesEventos WHERE idEvento = :id AND idEmpresa = :e"),
                 {{"id", idEvento}, {"e", ctx.idEmpresa}})
        .toInt();
}

void EliminarEvento(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento)
{
    DerechosAgenda::ExigirEscritura(ctx);
    Transaccion t(c);
    const DatosEvento leido = leerEventoBloqueando(c, ctx, idEvento);
    DerechosAgenda::ExigirEscrituraEventoDe(ctx, leido.idUsuario);
    const Parametros p{{"id", idEvento}, {"e", ctx.idEmpresa}};
    // The order matters: the details are found through their rows in DerivacionesEventos, so they
    // go before those, and the event goes last. Deleting the middle table first would leave this
    // subquery empty and the details behind.
    c.Modificar(QStringLiteral("DELETE FROM DerivacionesEventosDet WHERE idEmpresa = :e AND idDerivacion IN "
                               "(SELECT D.idDerivacion FROM DerivacionesEventos D WHERE D.idEvento = :id "
                               "AND D.idEmpresa = :e)"),
                p);
    c.Modificar(QStringLiteral("DELETE FROM DerivacionesEventos WHERE idEvento = :id AND idEmpresa = :e"), p);
    c.ModificarUna(QStringLiteral("DELETE FROM Eventos WHERE idEvento = :id AND idEmpresa = :e"), p);
    t.Confirmar();
}

void FinalizarEvento(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento)
{
    DerechosAgenda::ExigirEscritura(ctx);
    Transaccion t(c);
    const DatosEvento leido = leerEventoBloqueando(c, ctx, idEvento);
    DerechosAgenda::ExigirEscrituraEventoDe(ctx, leido.idUsuario);
    // The state is part of the condition, so only a pending event can be finished; one already
    // finished or cancelled matches no row, and the message given here says why.
    c.ModificarUna(QStringLiteral("UPDATE Eventos SET idEstado = 2 WHERE idEvento = :id AND idEmpresa = :e "
                                  "AND idEstado = 1"),
                   {{"id", idEvento}, {"e", ctx.idEmpresa}}, QStringLiteral("El evento ya no está pendiente."));
    t.Confirmar();
}

// Each event has its own transaction, so one that fails does not undo those finished before it or
// stop those after it. The reason of a failure is dropped and only the number is returned; an
// empty list gives 0.
int FinalizarEventos(Conexion &c, const ContextoDeTrabajo &ctx, const QList<int> &idsEventos)
{
    int fallidos = 0;
    for (int id : idsEventos) {
        try {
            FinalizarEvento(c, ctx, id);
        } catch (const std::exception &) {
            ++fallidos;
        }
    }
    return fallidos;
}

QList<QPair<int, QString>> UsuariosDeEmpresa(Conexion &c, const ContextoDeTrabajo &ctx)
{
    QList<QPair<int, QString>> r;
    // The id settles the order between users of the same name, so the list comes out the same each
    // time.
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT idUsuario, Nombre FROM Usuarios WHERE idEmpresa = :e ORDER BY Nombre, idUsuario"),
        {{"e", ctx.idEmpresa}});
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return r;
}

// ------------------------------------------------------------------ dates

QDate FechaEnMes(const QDate &fecha, int mes, int anio)
{
    // Keeps the day of the month where the target month has it, else goes to day 1: from the 31st
    // to a month of 30 days gives the 1st, not the 30th. An invalid `fecha` also starts at day 1,
    // and an invalid month or year gives an invalid date.
    const int dia = fecha.isValid() ? fecha.day() : 1;
    const QDate d(anio, mes, dia);
    return d.isValid() ? d : QDate(anio, mes, 1);
}

int NumeroDiaSemana(const QDate &fecha)
{
    // The remainder turns Sunday's 7 into 0, hence 1; Monday becomes 2 and Saturday 7.
    return fecha.dayOfWeek() % 7 + 1; // Qt: Monday 1 .. Sunday 7
}

QDate InicioDeSemana(const QDate &fecha)
{
    // A Wednesday is day 4, so it goes back 3 days; a Sunday is day 1 and stays.
    return fecha.addDays(-(NumeroDiaSemana(fecha) - 1));
}

QString NombreDiaDomingo(int nroDia)
{
    static const char *const nombres[7] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
    return nroDia >= 1 && nroDia <= 7 ? QString::fromUtf8(nombres[nroDia - 1]) : QString();
}

// Negative for a past date. An invalid date gives 0, the same as an event of today, so a caller
// that must tell them apart has to check the date.
int DiasHastaEvento(const QDate &hoy, const QDate &fecha)
{
    return fecha.isValid() && hoy.isValid() ? int(hoy.daysTo(fecha)) : 0;
}

// Rows are weeks and columns run from Sunday to Saturday; 0 marks a cell without a day, and an
// invalid month gives only zeros. Six rows are enough: a month of 31 days that begins on Saturday
// skips 6 cells and ends in cell 37 of 42.
std::array<std::array<int, 7>, 6> CeldasDelMes(int mes, int anio)
{
    std::array<std::array<int, 7>, 6> r{};
    const QDate primero(anio, mes, 1);
    if (!primero.isValid())
        return r;
    int columna = NumeroDiaSemana(primero) - 1;
    int fila = 0;
    for (int dia = 1; dia <= primero.daysInMonth(); ++dia) {
        r[size_t(fila)][size_t(columna)] = dia;
        if (++columna == 7) {
            columna = 0;
            ++fila;
        }
    }
    return r;
}

// Days without pending events are absent from the map rather than stored with 0. Both ends of the
// month are included, hence the length of the month less one: from the 1st, 29 more days reach the
// 30th.
QMap<QDate, int> PendientesDelMes(Conexion &c, const ContextoDeTrabajo &ctx, int idUsuario, int mes, int anio)
{
    QMap<QDate, int> r;
    const QDate desde(anio, mes, 1);
    if (!desde.isValid())
        return r;
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT fecha, COUNT(*) FROM Eventos WHERE idEmpresa = :e "
                                            "AND idUsuario = :u AND idEstado = 1 AND fecha >= :desde "
                                            "AND fecha <= :hasta GROUP BY fecha"),
                             {{"e", ctx.idEmpresa},
                              {"u", idUsuario},
                              {"desde", desde},
                              {"hasta", desde.addDays(desde.daysInMonth() - 1)}});
    while (q.next())
        r.insert(LeerFecha(q.value(0)), q.value(1).toInt());
    return r;
}

CantidadesAgenda ContarPendientes(Conexion &c, int idEmpresa, int idUsuario, const QDate &hoy)
{
    CantidadesAgenda r;
    // SUM over no rows is NULL, so COALESCE turns it into 0 for a user without pending events. An
    // event of today counts only as `hoy` and an earlier one only as `vencidos`; later ones count
    // in neither.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN fecha = :hoy THEN 1 ELSE 0 END), 0), "
                                            "COALESCE(SUM(CASE WHEN fecha < :hoy THEN 1 ELSE 0 END), 0) "
                                            "FROM Eventos WHERE idEmpresa = :e AND idUsuario = :u AND idEstado = 1"),
                             {{"hoy", hoy}, {"e", idEmpresa}, {"u", idUsuario}});
    if (q.next()) {
        r.hoy = q.value(0).toInt();
        r.vencidos = q.value(1).toInt();
    }
    return r;
}

// ------------------------------------------------------------------ lists

ConsultaAgenda ConsultaListaAgenda(int opcion, const QDate &fecha, int idUsuario, int mes, int anio,
                                   const QDate &hoy, int idEmpresa)
{
    ConsultaAgenda r;
    QString condicion;
    QString orden = QStringLiteral("E.fecha, ") + kOrdenHora;
    r.parametros.Set("e", idEmpresa).Set("u", idUsuario);
    switch (opcion) {
    // With a single date, ordering by date would add nothing, so only the hour remains.
    case 0:
        condicion = QStringLiteral("E.fecha = :fecha");
        r.parametros.Set("fecha", fecha);
        orden = kOrdenHora;
        break;
    case 1: {
        // A month or year that makes no valid date falls back to the month of `hoy`, so the range
        // has valid ends.
        const QDate desde = QDate(anio, mes, 1).isValid() ? QDate(anio, mes, 1) : QDate(hoy.year(), hoy.month(), 1);
        condicion = QStringLiteral("E.fecha >= :desde AND E.fecha <= :hasta");
        r.parametros.Set("desde", desde).Set("hasta", desde.addDays(desde.daysInMonth() - 1));
        break;
    }
    case 2:
        condicion = QStringLiteral("E.fecha < :hoy AND E.idEstado = 1");
        r.parametros.Set("hoy", hoy);
        break;
    // Any other option lists what is pending after today. With case 2 taking strictly earlier
    // dates, a pending event of today is in neither list.
    default:
        condicion = QStringLiteral("E.fecha > :hoy AND E.idEstado = 1");
        r.parametros.Set("hoy", hoy);
        break;
    }
    // A user of -1 lifts the filter by user. The id at the end fixes the order of events with the
    // same date and hour.
    r.sql = kSelectEventos + casoEstado(false) + kFromEventos + "WHERE E.idEmpresa = :e AND (:u = -1 OR E.idUsuario = :u) AND "
            + condicion + " ORDER BY " + orden + ", E.idEvento";
    return r;
}

// Here the user is compared directly, without the -1 that stands for everybody in the other lists.
ConsultaAgenda ConsultaEventosDelDia(const QDate &fecha, int idUsuario, bool soloPendientes, int idEmpresa)
{
    ConsultaAgenda r;
    r.sql = kSelectEventos + casoEstado(true) + kFromEventos
            + "WHERE E.idEmpresa = :e AND E.idUsuario = :u AND E.fecha = :fecha"
            + (soloPendientes ? QStringLiteral(" AND E.idEstado = 1") : QString()) + " ORDER BY " + kOrdenHora
            + ", E.idEvento";
    r.parametros.Set("e", idEmpresa).Set("u", idUsuario).Set("fecha", fecha);
    return r;
}

ConsultaAgenda ConsultaEventosVencidos(int idUsuario, const QDate &hoy, int idEmpresa)
{
    ConsultaAgenda r;
    // The WHERE leaves only pending events of past dates, so the word for state 1 can be fixed as
    // 'Vencido' with no test of the date. The latest date comes first.
    r.sql = kSelectEventos + casoEstado(true, QStringLiteral("'Vencido'")) + kFromEventos
            + "WHERE E.idEmpresa = :e AND E.idUsuario = :u AND E.fecha < :hoy AND E.idEstado = 1 "
              "ORDER BY E.fecha DESC, "
            + kOrdenHora + ", E.idEvento";
    r.parametros.Set("e", idEmpresa).Set("u", idUsuario).Set("hoy", hoy);
    return r;
}

// Each flag adds its state to the list; when false, that state is excluded. Pending and derived
// events are listed in either case.
ConsultaAgenda ConsultaAgendaGeneral(int idUsuario, bool finalizados, bool cancelados, const QDate &hoy,
                                     int idEmpresa)
{
    ConsultaAgenda r;
    QString estados;
    if (!finalizados)
        estados += QStringLiteral(" AND E.idEstado <> 2");
    if (!cancelados)
        estados += QStringLiteral(" AND E.idEstado <> 3");
    // The nested CASE puts :hoy into the select list, so `hoy` has to be bound although no
    // condition uses it. A pending event of yesterday reads "Vencido", one of today "Pendiente".
    r.sql = kSelectEventos
            + casoEstado(true, QStringLiteral("(CASE WHEN E.fecha < :hoy THEN 'Vencido' ELSE 'Pendiente' END)"))
            + kFromEventos + "WHERE E.idEmpresa = :e AND (:u = -1 OR E.idUsuario = :u)" + estados
            + " ORDER BY E.fecha DESC, " + kOrdenHora + ", E.idEvento";
    r.parametros.Set("e", idEmpresa).Set("u", idUsuario).Set("hoy", hoy);
    return r;
}

QString TextoInmuebleDeFila(const QVariant &codigo, const QVariant &tipo, const QVariant &direccion,
                            const QVariant &numero, const QVariant &piso, const QVariant &dpto)
{
    // A NULL code is taken as an event without a property, which is what the outer join in
    // kFromEventos yields when no row matches.
    if (codigo.isNull())
        return QString();
    return TInmueble::DireccionCompleta(LeerTexto(codigo), LeerTexto(tipo), LeerTexto(direccion), LeerTexto(numero),
                                        LeerTexto(piso), LeerTexto(dpto));
}

// ------------------------------------------------------------------- week

std::vector<FilaSemana> EventosDeLaSemana(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha,
                                          int idUsuario, bool soloPendientes, const QDate &hoy)
{
    // `fecha` may be any day of the week; the range runs from its Sunday to the Saturday six days
    // later, both included.
    const QDate inicio = InicioDeSemana(fecha);
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT E.idEvento, E.fecha, E.hora, E.descripcion, E.idEstado, U.Nombre AS Usuario, "
                       "P.Nombre AS Persona FROM Eventos E INNER JOIN Usuarios U ON (U.idUsuario = E.idUsuario) "
                       "LEFT OUTER JOIN Personas P ON (P.idPersona = E.idPersona) "
                       "WHERE E.idEmpresa = :e AND E.idUsuario = :u AND E.fecha >= :desde AND E.fecha <= :hasta")
            + (soloPendientes ? QStringLiteral(" AND E.idEstado = 1") : QString()),
        {{"e", ctx.idEmpresa}, {"u", idUsuario}, {"desde", inicio}, {"hasta", inicio.addDays(6)}});
    std::vector<FilaSemana> eventos;
    while (q.next()) {
        FilaSemana f;
        f.idEvento = q.value(0).toInt();
        f.fecha = LeerFecha(q.value(1));
        f.hora = LeerTexto(q.value(2)).trimmed();
        f.descripcion = LeerTexto(q.value(3));
        f.idEstado = LeerEntero(q.value(4), 0);
        f.usuario = LeerTexto(q.value(5)).trimmed();
        f.persona = LeerTexto(q.value(6)).trimmed();
        f.nroDia = NumeroDiaSemana(f.fecha);
        f.dia = NombreDiaDomingo(f.nroDia);
        // Being overdue is not a stored state: it is a pending event dated before `hoy`, the same
        // rule as in the SQL of ConsultaAgendaGeneral.
        f.descEstado = f.idEstado == EstadoEvento::Pendiente
                           ? (f.fecha < hoy ? QStringLiteral("Vencido") : QStringLiteral("Pendiente"))
                           : TextoEstadoEvento(f.idEstado);
        eventos.push_back(f);
    }
    // A day without events gets one row with just its number and name, so each day of the week
    // appears. Three events, all on Monday, give 3 rows plus 6 of these. Such a row has no date or
    // event data set.
    for (int n = 1; n <= 7; ++n) {
        if (std::none_of(eventos.begin(), eventos.end(), [n](const FilaSemana &f) { return f.nroDia == n; })) {
            FilaSemana f;
            f.nroDia = n;
            f.dia = NombreDiaDomingo(n);
            eventos.push_back(f);
        }
    }
    // Sorted here and not in the SQL because the rows of empty days were appended at the end.
    // Within a day, events without an hour go first, as in kOrdenHora, then by hour as text, then
    // by id.
    std::stable_sort(eventos.begin(), eventos.end(), [](const FilaSemana &a, const FilaSemana &b) {
        if (a.nroDia != b.nroDia)
            return a.nroDia < b.nroDia;
        const bool aTodoElDia = a.hora.isEmpty(), bTodoElDia = b.hora.isEmpty();
        if (aTodoElDia != bTodoElDia)
            return aTodoElDia;
        if (a.hora != b.hora)
            return a.hora < b.hora;
        return a.idEvento < b.idEvento;
    });
    return eventos;
}
