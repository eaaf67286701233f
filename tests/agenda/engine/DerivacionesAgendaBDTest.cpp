// Tasks delegated between users on both engines: one event to two users,
// answers and returns with their history, finishing refused while a task is
// pending, deleting one delegation and then the other, and the lists scoped
// to the agency.
#include "apoyo/CarreraEntrePuestos.h"
#include "agenda/DatosAgenda.h"

#include "agenda/engine/DerivacionesAgenda.h"
#include "plataforma/Errores.h"

#include <QSqlQuery>

namespace {

QStringList Filas(Conexion &c, const ConsultaAgenda &consulta, const QStringList &campos)
{
    QStringList r;
    QSqlQuery q = c.Ejecutar(consulta.sql, consulta.parametros);
    while (q.next()) {
        QStringList f;
        for (const QString &campo : campos)
            f << q.value(campo).toString();
        r << f.join('|');
    }
    return r;
}

} // namespace

class DerivacionesAgendaBD : public BaseAgendaBD
{
protected:
    int Derivacion(int responsable)
    {
        return con()
            .Escalar("SELECT idDerivacion FROM DerivacionesEventos WHERE idResponsable = :r", {{"r", responsable}})
            .toInt();
    }
    int EstadoDerivacionDe(int id)
    {
        return con().Escalar("SELECT idEstado FROM DerivacionesEventos WHERE idDerivacion = :d", {{"d", id}}).toInt();
    }
};

TEST_F(DerivacionesAgendaBD, DosUsuariosRespuestaDevolucionYEliminaciones)
{
    const int cliente = Persona("Cliente Llamado");
    DatosEvento e;
    e.fecha = hoy;
    e.hora = "10:00";
    e.descripcion = "Llamar al cliente";
    e.personas[0] = cliente;
    e.idUsuario = ana;
    const int evento = GuardarEvento(con(), Contexto(ana), e, nullptr, UnaClave());

    // Validation first: no user chosen.
    EXPECT_THROW(DerivarEvento(con(), Contexto(ana), evento, hoy, true, {}, UnaClave()), ErrorVardelia);
    EXPECT_EQ(ValidarDerivacion("", {}), (QStringList{"- Falta indicar la descripción del evento.",
                                                       "- Debe indicar los usuario a los que derivará la tarea."}));

    // To Bruno and Carla (Carla chosen twice counts once), Carla's dated tomorrow.
    DerivarEvento(con(), Contexto(ana), evento, hoy, true, {bruno, carla, carla}, UnaClave());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM DerivacionesEventos").toInt(), 2);
    EXPECT_EQ(Estado(evento), EstadoEvento::Derivada);
    const int deBruno = Derivacion(bruno), deCarla = Derivacion(carla);
    con().Modificar("UPDATE DerivacionesEventos SET fecha = :f WHERE idDerivacion = :d",
                    {{"f", hoy.addDays(1)}, {"d", deCarla}});
    // The delegated event no longer counts among Ana's pending events.
    EXPECT_EQ(ContarPendientes(con(), idEmpresa, ana, hoy).hoy, 0);

    // Who sees what: Ana both; Bruno his, Carla hers only from tomorrow.
    EXPECT_EQ(Filas(con(), ConsultaTareasDerivadas(ana, false, idEmpresa), {"usuario", "contacto", "DescEstado"}),
              (QStringList{"Bruno Bravo|Cliente Llamado|Pendiente", "Carla Castro|Cliente Llamado|Pendiente"}));
    EXPECT_EQ(Filas(con(), ConsultaTareasQueMeDerivaron(bruno, false, hoy, idEmpresa), {"usuario", "descripcion"}),
              QStringList{"Ana Agenda|Llamar al cliente"});
    EXPECT_TRUE(Filas(con(), ConsultaTareasQueMeDerivaron(carla, false, hoy, idEmpresa), {"usuario"}).isEmpty());
    EXPECT_EQ(Filas(con(), ConsultaTareasQueMeDerivaron(carla, false, hoy.addDays(1), idEmpresa), {"usuario"}).size(),
              1);

    // Finishing is refused while a delegation of the event is pending.
    try {
        FinalizarDerivacion(con(), Contexto(ana), deBruno);
        ADD_FAILURE() << "finished with pending tasks";
    } catch (const ErrorVardelia &error) {
        EXPECT_EQ(error.Mensaje(), "No se puede finalizar una derivación con tareas pendientes.");
    }

    // Bruno returns his task: the answer is required, and only he may return it.
    EXPECT_THROW(ResponderDerivacion(con(), Contexto(bruno), deBruno, EstadoDerivacion::Devuelta, hoy, "  "),
                 ErrorVardelia);
    EXPECT_THROW(ResponderDerivacion(con(), Contexto(carla), deBruno, EstadoDerivacion::Devuelta, hoy, "No es mía"),
                 ErrorVardelia);
    ResponderDerivacion(con(), Contexto(bruno), deBruno, EstadoDerivacion::Devuelta, hoy, "Llamé, no atiende");
    EXPECT_EQ(EstadoDerivacionDe(deBruno), EstadoDerivacion::Devuelta);
    // Ana answers by reopening it; Bruno returns it again.
    ResponderDerivacion(con(), Contexto(ana), deBruno, EstadoDerivacion::Pendiente, hoy, "Insistí mañana");
    ResponderDerivacion(con(), Contexto(bruno), deBruno, EstadoDerivacion::Devuelta, hoy.addDays(1), "Atendió");
    EXPECT_EQ(Filas(con(), ConsultaHistorialDerivacion(deBruno, idEmpresa), {"DescEstado", "Usuario", "Respuesta"}),
              (QStringList{"Devuelta|Bruno Bravo|Atendió", "Pendiente|Ana Agenda|Insistí mañana",
                           "Devuelta|Bruno Bravo|Llamé, no atiende"}));
    EXPECT_EQ(con().Escalar("SELECT respuesta FROM DerivacionesEventos WHERE idDerivacion = :d", {{"d", deBruno}})
                  .toString(),
              "Atendió");
    // Only the delegating user manages the delegation.
    EXPECT_THROW(EliminarDerivacion(con(), Contexto(carla), deBruno), ErrorVardelia);
    EXPECT_THROW(ResponderDerivacion(con(), Contexto(ana, false, true), deBruno, 1, hoy, "x"), ErrorVardelia);

    // Deleting Bruno's delegation takes its answers; Carla's remains, so the
    // event stays delegated.
    EliminarDerivacion(con(), Contexto(ana), deBruno);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM DerivacionesEventosDet").toInt(), 0);
    EXPECT_EQ(Estado(evento), EstadoEvento::Derivada);
    // Deleting Carla's leaves none: the event is pending again.
    EliminarDerivacion(con(), Contexto(ana), deCarla);
    EXPECT_EQ(Estado(evento), EstadoEvento::Pendiente);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM DerivacionesEventos").toInt(), 0);
}

TEST_F(DerivacionesAgendaBD, FinalizarCuandoNadaQuedaPendiente)
{
    const int evento = Evento(ana, hoy, "10:00", "Revisar contrato");
    DerivarEvento(con(), Contexto(ana), evento, hoy, false, {bruno}, UnaClave());
    const int d = Derivacion(bruno);
    // No answer required: an empty return is accepted.
    ResponderDerivacion(con(), Contexto(bruno), d, EstadoDerivacion::Devuelta, hoy, "");
    FinalizarDerivacion(con(), Contexto(ana), d);
    EXPECT_EQ(Estado(evento), EstadoEvento::Finalizado);
    EXPECT_EQ(EstadoDerivacionDe(d), EstadoDerivacion::Finalizado);
    // Finished delegations are listed only on request.
    EXPECT_TRUE(Filas(con(), ConsultaTareasDerivadas(ana, false, idEmpresa), {"idDerivacion"}).isEmpty());
    EXPECT_EQ(Filas(con(), ConsultaTareasDerivadas(ana, true, idEmpresa), {"DescEstado"}), QStringList{"Finalizado"});
    // A finished task cannot be returned again.
    EXPECT_THROW(ResponderDerivacion(con(), Contexto(bruno), d, EstadoDerivacion::Devuelta, hoy, "x"), ErrorVardelia);
}

TEST_F(DerivacionesAgendaBD, ListasDeOtraInmobiliariaNoSeVen)
{
    const int evento = Evento(ana, hoy, "10:00", "Propia");
    DerivarEvento(con(), Contexto(ana), evento, hoy, true, {bruno}, UnaClave());
    const int otra = OtraEmpresa();
    // The same users asked for another agency see nothing, and cannot touch it.
    EXPECT_TRUE(Filas(con(), ConsultaTareasDerivadas(ana, true, otra), {"idDerivacion"}).isEmpty());
    EXPECT_TRUE(Filas(con(), ConsultaTareasQueMeDerivaron(bruno, true, hoy, otra), {"idDerivacion"}).isEmpty());
    ContextoDeTrabajo ajeno = Contexto(ana, true);
    ajeno.idEmpresa = otra;
    EXPECT_THROW(EliminarDerivacion(con(), ajeno, Derivacion(bruno)), ErrorVardelia);
    // A user of another agency is not a responsible.
    const int deOtra = Usuario("Ajeno", "ajeno", otra);
    const int segundo = Evento(ana, hoy, "11:00", "Segundo");
    EXPECT_THROW(DerivarEvento(con(), Contexto(ana), segundo, hoy, true, {deOtra}, UnaClave()), ErrorVardelia);
    EXPECT_EQ(Estado(segundo), EstadoEvento::Pendiente);
    // A delegation that fails for its second user writes none.
    EXPECT_THROW(DerivarEvento(con(), Contexto(ana), segundo, hoy, true, {carla, deOtra}, UnaClave()), ErrorVardelia);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM DerivacionesEventos WHERE idEvento = :e", {{"e", segundo}}).toInt(),
              0);
}

// Two desks delete the last two delegations of one event at the same time:
// the slower one waits for the first to commit, sees no delegation left and
// puts the event back to pending (neither desk may leave it delegated with
// no delegation).
TEST_F(DerivacionesAgendaBD, DosPuestosEliminanLasUltimasDerivaciones)
{
    if (!EsPostgres())
        GTEST_SKIP() << "two desks at once need the shared server";
    const int evento = Evento(ana, hoy, "10:00", "Visita conjunta");
    DerivarEvento(con(), Contexto(ana), evento, hoy, false, {bruno, carla}, UnaClave());
    const int deBruno = Derivacion(bruno), deCarla = Derivacion(carla);
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    // The first desk is held, its delegation deleted, until the other desk
    // waits for the event's lock.
    GanchosAgenda::TrasBorrarDerivacion = [&] { carrera.Retener(); };
    const ContextoDeTrabajo ctx = Contexto(ana);
    Conexion segunda(QString("escritorio%1").arg(deCarla));
    segunda.Abrir(Perfil(), UsuarioPg());
    const auto r = carrera.RetieneOtroPuesto(
        QString("escritorio%1").arg(deBruno), [&](Conexion &c) { EliminarDerivacion(c, ctx, deBruno); }, segunda,
        [&] { EliminarDerivacion(segunda, ctx, deCarla); });
    GanchosAgenda::TrasBorrarDerivacion = {};
    ASSERT_TRUE(r.SinErrores()) << r.Errores();
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "the second desk did not wait for the event";
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM DerivacionesEventos").toInt(), 0);
    EXPECT_EQ(Estado(evento), EstadoEvento::Pendiente);
}

// A delegation stored though its answer was lost, sent again once the event
// was deleted: the repeat is told it had been recorded, not refused for the
// event its first attempt found.
TEST_F(DerivacionesAgendaBD, UnaDerivacionRegistradaSeReconoceConElEventoYaEliminado)
{
    const int evento = Evento(ana, hoy, "10:00", "Llamar al cliente");
    GrabacionUnica g;
    g.Preparar(QStringLiteral("a Bruno"));
    con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
        EXPECT_TRUE(enviar());
        return false;
    });
    try {
        DerivarEvento(con(), Contexto(ana), evento, hoy, true, {bruno}, g);
        ADD_FAILURE() << "the answer was not lost";
    } catch (const ErrorConexionPerdida &e) {
        g.NotarFallo(e);
    }
    EliminarEvento(con(), Contexto(ana), evento);
    g.Preparar(QStringLiteral("a Bruno"));
    EXPECT_NO_THROW(DerivarEvento(con(), Contexto(ana), evento, hoy, true, {bruno}, g));
    EXPECT_TRUE(g.YaHecha());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM DerivacionesEventos").toInt(), 0);
}
