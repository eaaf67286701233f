// The agenda's events on both engines: saving with rights and read-only mode,
// blanked codes, another desk's change, the list views' order and ranges,
// the week with its placeholders, the month grid and the main window's counts.
#include "agenda/DatosAgenda.h"

#include "FrameWork/functions/Derechos.h"
#include "agenda/engine/DerivacionesAgenda.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

#include <QSqlQuery>
#include <functional>

namespace {

// Runs the agenda's save, finish, delete, delegate and query functions against a database that
// each fixture test fills for itself, then checks both what they return and what rows they leave.
// List checks execute the SQL and parameters a query function built and compare one column, so
// filters and row order show up in a string list. Save checks read an event, edit a copy and hand
// the untouched reading back with it, which is how a change made meanwhile is noticed. The
// reference day is passed in as an argument, and the calendar arithmetic is tested without a
// database.
QStringList Columna(Conexion &c, const ConsultaAgenda &consulta, const char *campo)
{
    QStringList r;
    // Rows keep the order the query gave them, so comparing the whole list also tests its ORDER
    // BY. A column name the query lacks yields one empty string per row instead of an error, which
    // a check of the size alone would not notice.
    QSqlQuery q = c.Ejecutar(consulta.sql, consulta.parametros);
    while (q.next())
        r << q.value(QString::fromLatin1(campo)).toString();
    return r;
}

} // namespace

class AgendaEventosBD : public BaseAgendaBD
{
};

TEST_F(AgendaEventosBD, DerechosYModoSoloLecturaComoTabla)
{
    struct Caso {
        const char *nombre;
        bool modificar;   // the agenda's modify right
        bool soloLectura;
        bool permitido;
        std::function<void(const ContextoDeTrabajo &)> hacer;
    };
    // The actions below capture these two by reference. Each round deletes and recreates both
    // events, so an action must read the ids when it runs, not when the table of actions is built.
    int propio = 0, ajeno = 0;
    const auto preparar = [&] {
        // Delegations go before the events they belong to; the round that delegates leaves one
        // behind.
        con().Modificar("DELETE FROM DerivacionesEventos");
        con().Modificar("DELETE FROM Eventos");
        propio = Evento(ana, hoy, "10:00", "Propio");
        ajeno = Evento(bruno, hoy, "11:00", "Ajeno");
    };
    // The event is read again under the same context as the save, and no earlier reading is handed
    // over, so rights and read-only mode decide the outcome, not a comparison with another desk's
    // change.
    const auto cambiar = [&](const ContextoDeTrabajo &ctx, int id, int asignado) {
        DatosEvento e = LeerEvento(con(), ctx, id);
        e.descripcion = "Cambiado";
        e.idUsuario = asignado;
        GuardarEvento(con(), ctx, e, nullptr, UnaClave());
    };
    const auto nuevo = [&](const ContextoDeTrabajo &ctx, int asignado) {
        DatosEvento e;
        e.fecha = hoy;
        e.hora = "12:00";
        e.descripcion = "Nuevo";
        e.idUsuario = asignado;
        GuardarEvento(con(), ctx, e, nullptr, UnaClave());
    };
    // The names are more than labels: the expected result is worked out from their text. An action
    // that touches a colleague's agenda needs "ajen" or "reasignar" in its name, or it will be
    // expected to succeed without the modify right.
    const std::vector<std::pair<const char *, std::function<void(const ContextoDeTrabajo &)>>> acciones{
        {"alta propia", [&](const ContextoDeTrabajo &c) { nuevo(c, ana); }},
        {"alta en agenda ajena", [&](const ContextoDeTrabajo &c) { nuevo(c, bruno); }},
        {"modificación propia", [&](const ContextoDeTrabajo &c) { cambiar(c, propio, ana); }},
        {"modificación ajena", [&](const ContextoDeTrabajo &c) { cambiar(c, ajeno, bruno); }},
        {"reasignar el propio a otro", [&](const ContextoDeTrabajo &c) { cambiar(c, propio, bruno); }},
        {"finalizar ajeno", [&](const ContextoDeTrabajo &c) { FinalizarEvento(con(), c, ajeno); }},
        {"eliminar propio", [&](const ContextoDeTrabajo &c) { EliminarEvento(con(), c, propio); }},
        {"eliminar ajeno", [&](const ContextoDeTrabajo &c) { EliminarEvento(con(), c, ajeno); }},
        {"derivar propio", [&](const ContextoDeTrabajo &c) { DerivarEvento(con(), c, propio, hoy, true, {bruno}, UnaClave()); }},
    };
    // Own agenda: any user; a colleague's: the modify right; read-only: nothing.
    const auto esperado = [](const std::string &accion, bool modificar, bool soloLectura) {
        if (soloLectura)
            return false;
        // "ajen" matches both "ajena" and "ajeno". Reassigning is tested separately because the
        // event is Ana's own but ends up in Bruno's agenda. Delegating her own event to Bruno
        // matches neither word, so it needs no right.
        const bool ajena = accion.find("ajen") != std::string::npos || accion.find("reasignar") != std::string::npos;
        return !ajena || modificar;
    };
    for (const auto &[nombre, hacer] : acciones) {
        for (const bool modificar : {false, true}) {
            for (const bool soloLectura : {false, true}) {
                // Every combination starts from the same two events, since a permitted action in
                // the previous round may have changed or deleted one.
                preparar();
                // Joins several aggregates into one string to compare before and after. A refused
                // insert that still wrote would move the count from 2 to 3, a refused delete from
                // 2 to 1. At least one event survives each action, so the sums do not turn NULL
                // and blank the whole string.
                const QString antes = con().Escalar("SELECT COUNT(*) || '-' || SUM(idEstado) || '-' || "
                                                    "MAX(descripcion) || '-' || SUM(idUsuario) FROM Eventos").toString();
                bool hecho = true;
                QString texto;
                try {
                    hacer(Contexto(ana, modificar, soloLectura));
                } catch (const ErrorVardelia &e) {
                    // Only the application's own error counts as a refusal; an exception of
                    // another type leaves the loop and fails the test.
                    hecho = false;
                    texto = e.Mensaje();
                }
                const QString despues = con().Escalar("SELECT COUNT(*) || '-' || SUM(idEstado) || '-' || "
                                                      "MAX(descripcion) || '-' || SUM(idUsuario) FROM Eventos").toString();
                const bool debe = esperado(nombre, modificar, soloLectura);
                SCOPED_TRACE(std::string(nombre) + (modificar ? " con derecho" : " sin derecho")
                             + (soloLectura ? " solo lectura" : ""));
                EXPECT_EQ(hecho, debe) << texto.toStdString();
                if (!debe) {
                    EXPECT_EQ(antes, despues) << "nothing may be written";
                    // The text shows which rule refused. When both apply, as in changing Bruno's
                    // event without the right in read-only mode, the read-only message must win.
                    EXPECT_EQ(texto, soloLectura ? Derechos::TextoSoloLectura()
                                                 : DerechosAgenda::TextoSinPermisoOtroUsuario());
                }
            }
        }
    }
}

// Follows a single event through its changes. It stays the only row in Eventos, which is why the
// checks can select a column without a WHERE.
TEST_F(AgendaEventosBD, ModificarConCodigosEnBlancoEscribeNuloYOtroPuestoNoSePisa)
{
    const int p1 = Persona("Uno"), p3 = Persona("Tres");
    const int inm = Inmueble(p1);
    DatosEvento e;
    e.fecha = hoy;
    e.hora = "09:15";
    e.descripcion = "Tasación";
    // Zero means no person in that slot. The array counts from 0 and the columns from 1, so
    // personas[1] is idPersona2 and personas[2] is idPersona3.
    e.personas = {p1, 0, p3, 0};
    e.idInmueble = inm;
    e.idUsuario = ana;
    const ContextoDeTrabajo ctx = Contexto(ana);
    e.idEvento = GuardarEvento(con(), ctx, e, nullptr, UnaClave());
    const DatosEvento leido = LeerEvento(con(), ctx, e.idEvento);
    EXPECT_EQ(leido.personas[2], p3);
    EXPECT_EQ(con().Escalar("SELECT idPersona2 FROM Eventos").isNull(), true);

    // Edits go into a copy, because leido is passed to the save as the state this desk had read
    // and must keep its old values.
    DatosEvento cambio = leido;
    cambio.personas[2] = 0;
    cambio.idInmueble = 0;
    GuardarEvento(con(), ctx, cambio, &leido, UnaClave());
    EXPECT_TRUE(con().Escalar("SELECT idPersona3 FROM Eventos").isNull());
    EXPECT_TRUE(con().Escalar("SELECT idInmueble FROM Eventos").isNull());
    EXPECT_EQ(con().Escalar("SELECT estado FROM Eventos").toString(), "M");

    // Another desk changed the description since this one read it.
    const DatosEvento segundo = LeerEvento(con(), ctx, e.idEvento);
    // Written straight to the table, behind the back of the reading just taken: segundo still says
    // "Tasación" while the row says "Otro puesto", and that difference makes the save below throw.
    con().Modificar("UPDATE Eventos SET descripcion = 'Otro puesto'");
    DatosEvento mio = segundo;
    mio.descripcion = "Mío";
    EXPECT_THROW(GuardarEvento(con(), ctx, mio, &segundo, UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(con().Escalar("SELECT descripcion FROM Eventos").toString(), "Otro puesto");

    // A person or property of another agency, or an unknown one, is refused.
    const int otra = OtraEmpresa();
    const int ajena = Persona("De otra", 1, 73, otra);
    // Read afresh, because segundo no longer matches the row after the other desk's update.
    DatosEvento malo = LeerEvento(con(), ctx, e.idEvento);
    malo.personas[0] = ajena;
    EXPECT_THROW(GuardarEvento(con(), ctx, malo, &malo, UnaClave()), ErrorVardelia);
    // Clears the foreign person first, so that it cannot be the reason the next save is refused.
    malo.personas[0] = 0;
    malo.idInmueble = 999999;
    EXPECT_THROW(GuardarEvento(con(), ctx, malo, &malo, UnaClave()), ErrorVardelia);

    // Validation: description, hour.
    DatosEvento vacio;
    vacio.fecha = hoy;
    // Hour 25 is out of range. Both faults must come back in one list, description first, instead
    // of stopping at the first one found.
    vacio.hora = "25:00";
    vacio.idUsuario = ana;
    EXPECT_EQ(ValidarEvento(vacio), (QStringList{"- Falta indicar la descripción del evento.",
                                                 "- La hora del evento no es válida (hh:mm)."}));
    // The hour is still "25:00" here: an all-day event passes because its hour is not checked.
    vacio.todoElDia = true;
    vacio.descripcion = "ok";
    EXPECT_TRUE(ValidarEvento(vacio).isEmpty());
}

TEST_F(AgendaEventosBD, VistasDeLaListaOrdenYRangos)
{
    const int inm = Inmueble(Persona("Dueño"));
    Evento(ana, hoy, "10:00", "Diez");
    // An empty hour makes an all-day event. It is inserted after the 10:00 one, so its first place
    // in the day's list can only come from the sorting.
    Evento(ana, hoy, "", "Todo el día");
    Evento(ana, hoy, "08:30", "Ocho");
    Evento(bruno, hoy, "07:00", "De Bruno");
    Evento(ana, hoy.addDays(-1), "09:00", "Ayer");
    // The last argument is the state; 2 is finished, the value the finishing test below also
    // expects.
    Evento(ana, hoy.addDays(-2), "09:00", "Anteayer finalizado", 2);
    Evento(ana, hoy.addDays(1), "09:00", "Mañana");
    Evento(ana, QDate(2024, 4, 1), "09:00", "Abril");
    con().Modificar("UPDATE Eventos SET idInmueble = :i WHERE descripcion = 'Diez'", {{"i", inm}});
    // Set by hand because a save turns a blank property into NULL, while the lists must also cope
    // with a stored 0.
    con().Modificar("UPDATE Eventos SET idInmueble = 0 WHERE descripcion = 'Ocho'");

    // The day: all-day first, then by hour; only the chosen user.
    EXPECT_EQ(Columna(con(), ConsultaListaAgenda(0, hoy, ana, 3, 2024, hoy, idEmpresa), "descripcion"),
              (QStringList{"Todo el día", "Ocho", "Diez"}));
    // User -1 stands for all users: Ana's three events of the day plus Bruno's.
    EXPECT_EQ(Columna(con(), ConsultaListaAgenda(0, hoy, -1, 3, 2024, hoy, idEmpresa), "descripcion").size(), 4);
    // The month, the overdue (pending up to yesterday), the upcoming (from tomorrow).
    EXPECT_EQ(Columna(con(), ConsultaListaAgenda(1, hoy, ana, 3, 2024, hoy, idEmpresa), "descripcion").size(), 6);
    EXPECT_EQ(Columna(con(), ConsultaListaAgenda(2, hoy, ana, 3, 2024, hoy, idEmpresa), "descripcion"),
              QStringList{"Ayer"});
    // The upcoming view ignores the month and year arguments: April is listed although March is
    // asked for.
    EXPECT_EQ(Columna(con(), ConsultaListaAgenda(3, hoy, ana, 3, 2024, hoy, idEmpresa), "descripcion"),
              (QStringList{"Mañana", "Abril"}));
    // The property text is joined (0 shows none); the list agenda names no delegated state.
    Dataset q;
    const ConsultaAgenda dia = ConsultaListaAgenda(0, hoy, ana, 3, 2024, hoy, idEmpresa);
    q.SetSQL(dia.sql);
    q.ParametrosConsulta() = dia.parametros;
    q.Abrir(con());
    // Moves the dataset to that row; the values read next belong to it, so a miss has to stop the
    // test.
    ASSERT_TRUE(q.Localizar("descripcion", "Diez"));
    EXPECT_EQ(TextoInmuebleDeFila(q.Valor("codigoInm"), q.Valor("tipoInm"), q.Valor("direccionInm"),
                                  q.Valor("numeroInm"), q.Valor("pisoInm"), q.Valor("dptoInm")),
              "(DE12) Departamento En Calle 7 1234 - Nro:1234 Piso:3 Dto:B");
    // Finding this row at all shows that the join keeps events whose property does not exist.
    ASSERT_TRUE(q.Localizar("descripcion", "Ocho"));
    EXPECT_TRUE(TextoInmuebleDeFila(q.Valor("codigoInm"), {}, {}, {}, {}, {}).isEmpty());
    EXPECT_EQ(TextoEstadoEvento(4, false), "No Definido");

    // The commercial agenda's overdue list and general view.
    EXPECT_EQ(Columna(con(), ConsultaEventosVencidos(ana, hoy, idEmpresa), "DescEstado"), QStringList{"Vencido"});
    const QStringList general = Columna(con(), ConsultaAgendaGeneral(ana, false, false, hoy, idEmpresa), "DescEstado");
    // Ana's pending events on any date: three today, yesterday's, tomorrow's and April's. Asking
    // for finished ones as well, the first flag below, adds one and makes seven.
    EXPECT_EQ(general.size(), 6);
    EXPECT_TRUE(general.contains("Vencido"));
    EXPECT_EQ(Columna(con(), ConsultaAgendaGeneral(ana, true, false, hoy, idEmpresa), "DescEstado").size(), 7);

    // The main window's counts and the month grid's counts.
    const CantidadesAgenda n = ContarPendientes(con(), idEmpresa, ana, hoy);
    // Bruno's event at 07:00 is not counted, nor is the finished one among the overdue.
    EXPECT_EQ(n.hoy, 3);
    EXPECT_EQ(n.vencidos, 1);
    const QMap<QDate, int> mes = PendientesDelMes(con(), Contexto(ana), ana, 3, 2024);
    EXPECT_EQ(mes.value(hoy), 3);
    // That day holds only a finished event. value() gives 0 whether the day is missing from the
    // map or stored as 0, so either form is accepted.
    EXPECT_EQ(mes.value(hoy.addDays(-2)), 0);
    EXPECT_FALSE(mes.contains(QDate(2024, 4, 1)));
}

TEST_F(AgendaEventosBD, SemanaDeDomingoASabadoConMarcadoresAlCambiarDeMes)
{
    // Friday 1 March 2024: the week runs from Sunday 25 February to Saturday 2 March.
    const QDate viernes(2024, 3, 1);
    EXPECT_EQ(InicioDeSemana(viernes), QDate(2024, 2, 25));
    // A Sunday starts its own week and a Saturday closes the one begun six days before, so all
    // three dates give 25 February.
    EXPECT_EQ(InicioDeSemana(QDate(2024, 2, 25)), QDate(2024, 2, 25));
    EXPECT_EQ(InicioDeSemana(QDate(2024, 3, 2)), QDate(2024, 2, 25));
    Evento(ana, QDate(2024, 2, 27), "15:00", "Martes tarde");
    Evento(ana, QDate(2024, 2, 27), "", "Martes todo el día");
    Evento(ana, QDate(2024, 3, 2), "09:00", "Sábado");
    Evento(ana, QDate(2024, 3, 3), "09:00", "Domingo siguiente");
    Evento(ana, QDate(2024, 2, 28), "09:00", "Finalizado", 2);
    Evento(bruno, QDate(2024, 2, 26), "09:00", "De otro");

    const auto semana = EventosDeLaSemana(con(), Contexto(ana), viernes, ana, true, hoy);
    QStringList dias, textos;
    for (const FilaSemana &f : semana) {
        dias << f.dia;
        // An event id of 0 marks a placeholder, the row that stands for a day without events.
        textos << (f.idEvento ? f.descripcion : QStringLiteral("-"));
    }
    // Seven days give eight rows because Tuesday has two events and so needs no placeholder.
    // Bruno's Monday event, the finished Wednesday one and the following Sunday's are all left
    // out.
    EXPECT_EQ(dias, (QStringList{"Domingo", "Lunes", "Martes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"}));
    EXPECT_EQ(textos, (QStringList{"-", "-", "Martes todo el día", "Martes tarde", "-", "-", "-", "Sábado"}));
    EXPECT_EQ(semana.front().idEstado, -1);
    EXPECT_FALSE(semana.front().fecha.isValid());
    EXPECT_EQ(semana[2].descEstado, "Vencido"); // pending and before today

    // With finished events too, Wednesday holds its event.
    const auto todos = EventosDeLaSemana(con(), Contexto(ana), viernes, ana, false, hoy);
    // Still eight: the event takes the place of Wednesday's placeholder instead of being added to
    // it. Wednesday is at index 4 because Tuesday fills 2 and 3.
    EXPECT_EQ(todos.size(), 8u);
    EXPECT_EQ(todos[4].descripcion, "Finalizado");

    // A week without events: seven placeholders, Sunday first.
    const auto vacia = EventosDeLaSemana(con(), Contexto(ana), QDate(2024, 5, 15), ana, true, hoy);
    // Must stop the test on a wrong size, since the loop indexes seven rows.
    ASSERT_EQ(vacia.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(vacia[size_t(i)].nroDia, i + 1);
        EXPECT_EQ(vacia[size_t(i)].idEvento, 0);
    }
}

TEST_F(AgendaEventosBD, EliminarEventoConDerivacionesYFinalizarTodos)
{
    const int id = Evento(ana, hoy, "10:00", "Con derivación");
    DerivarEvento(con(), Contexto(ana), id, hoy, false, {bruno}, UnaClave());
    const int deriv = con().Escalar("SELECT idDerivacion FROM DerivacionesEventos").toInt();
    UsuarioActual.idUsuario = bruno;
    // An answer is recorded first so that deleting the event has a delegation with history to
    // clear, not just the event's own row.
    ResponderDerivacion(con(), Contexto(bruno), deriv, EstadoDerivacion::Devuelta, hoy, "Hecho");
    EXPECT_EQ(CantidadDerivaciones(con(), Contexto(ana), id), 1);
    EliminarEvento(con(), Contexto(ana), id);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Eventos").toInt(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM DerivacionesEventos").toInt(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM DerivacionesEventosDet").toInt(), 0);

    // Finishing all: a row that is no longer pending fails alone.
    const int a = Evento(ana, hoy.addDays(-3), "10:00", "A");
    const int b = Evento(ana, hoy.addDays(-2), "10:00", "B", 3);
    const int c = Evento(ana, hoy.addDays(-1), "10:00", "C");
    // The result is the number of events that could not be finished. The failing one sits in the
    // middle, so C reaching state 2 shows that the loop carries on after a failure.
    EXPECT_EQ(FinalizarEventos(con(), Contexto(ana), {a, b, c}), 1);
    EXPECT_EQ(Estado(a), 2);
    EXPECT_EQ(Estado(b), 3);
    EXPECT_EQ(Estado(c), 2);
}

TEST(AgendaFechas, MesesYCeldasDelCalendario)
{
    // A 31st moved to a 30-day month lands on the 1st; an existing day stays.
    EXPECT_EQ(FechaEnMes(QDate(2024, 3, 31), 4, 2024), QDate(2024, 4, 1));
    EXPECT_EQ(FechaEnMes(QDate(2024, 3, 30), 4, 2024), QDate(2024, 4, 30));
    // February 2023 has no 29th. The result is the 1st of the month asked for, not 1 March as
    // counting on from the 28th would give.
    EXPECT_EQ(FechaEnMes(QDate(2024, 1, 29), 2, 2023), QDate(2023, 2, 1));
    // June 2024 begins on a Saturday: the 1st sits in the last column of row 1
    // and the 30th needs the sixth row.
    const auto junio = CeldasDelMes(6, 2024);
    // Indexed by week and then weekday, with Sunday as column 0; a 0 is an empty cell. With the
    // 1st in column 6, later rows start on 2, 9, 16, 23 and 30.
    EXPECT_EQ(junio[0][6], 1);
    EXPECT_EQ(junio[0][5], 0);
    EXPECT_EQ(junio[5][0], 30);
    // March 2024 begins on a Friday and has 31 days: row 6 too.
    const auto marzo = CeldasDelMes(3, 2024);
    EXPECT_EQ(marzo[0][5], 1);
    EXPECT_EQ(marzo[5][0], 31);
    // February 2026 begins on a Sunday and fits four rows.
    const auto febrero = CeldasDelMes(2, 2026);
    EXPECT_EQ(febrero[0][0], 1);
    EXPECT_EQ(febrero[3][6], 28);
    // The unused rows stay in the grid, filled with zeros.
    EXPECT_EQ(febrero[4][0], 0);
    // Weekday numbers run from 1 for Sunday to 7 for Saturday, one more than the grid's column.
    EXPECT_EQ(NumeroDiaSemana(QDate(2024, 3, 10)), 1);
    EXPECT_EQ(NumeroDiaSemana(QDate(2024, 3, 16)), 7);
    // The first date is the reference day and the second the event's, so a past event gives a
    // negative number.
    EXPECT_EQ(DiasHastaEvento(QDate(2024, 3, 13), QDate(2024, 3, 10)), -3);
}

// An event's save and its delegation sent twice under one key, the first
// committed with its answer lost: one event, one change, one delegation per
// user; the repeat of a change is not taken for another desk's.
TEST_F(AgendaEventosBD, UnaGrabacionRepetidaConSuClaveQuedaUnaVez)
{
    const auto contar = [this](const char *sql) { return con().Escalar(sql).toString(); };
    // Each case has a name, a preparation that returns the save to be repeated, and a reading of
    // what was stored. Whatever the preparation creates lies outside the repeated part.
    const QList<GrabacionRepetida> casos = {
        {"evento nuevo",
         [&] {
             return [&](GrabacionUnica &g) -> qint64 {
                 DatosEvento e;
                 e.fecha = hoy;
                 e.hora = "10:00";
                 e.descripcion = "Llamar a Gómez";
                 e.idUsuario = ana;
                 return GuardarEvento(con(), Contexto(ana), e, nullptr, g);
             };
         },
         [&] { return QStringList{contar("SELECT COUNT(*) FROM Eventos")}; }},
        {"cambio de un evento",
         [&] {
             const int id = Evento(ana, hoy, "11:00", "Antes");
             const DatosEvento leido = LeerEvento(con(), Contexto(ana), id);
             // Captures by value: id and leido are locals of the preparation and are gone by the
             // time the returned save runs.
             return [=, this](GrabacionUnica &g) -> qint64 {
                 DatosEvento e = leido;
                 e.descripcion = "Después";
                 // On the repeat the row already says "Después" while leido still says "Antes";
                 // without the key this would look like another desk's change.
                 return GuardarEvento(con(), Contexto(ana, true), e, &leido, g);
             };
         },
         [&] { return QStringList{contar("SELECT COUNT(*) FROM Eventos WHERE descripcion = 'Después'")}; }},
        {"derivación",
         [&] {
             const int id = Evento(ana, hoy, "12:00", "Para derivar");
             return [=, this](GrabacionUnica &g) -> qint64 {
                 DerivarEvento(con(), Contexto(ana), id, hoy, true, {bruno, carla}, g);
                 // Recorded with the first derivation it adds, which a later
                 // change finds its derivations by.
                 return con()
                     .Escalar("SELECT MIN(idDerivacion) FROM DerivacionesEventos WHERE idEvento = :e", {{"e", id}})
                     .toLongLong();
             };
         },
         [&] { return QStringList{contar("SELECT COUNT(*) FROM DerivacionesEventos")}; }},
    };
    for (const GrabacionRepetida &caso : casos)
        ComprobarQueSeGrabaUnaVez(con(), idEmpresa, caso);
}
