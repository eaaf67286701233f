// A save after one whose confirmation was lost stays tied to it: what the
// engine's save finds (GrabacionUnica::Previa) of an earlier attempt stored or
// not, with the same content or another, on the same row or another; and a
// dataset that takes what it wrote in an attempt stored as the database's
// state (Dataset::Reanudar).
#include "apoyo/GrabacionUnicaPrueba.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

#include <QSqlQuery>

#include <optional>

namespace {

class GrabacionAtadaBD : public BaseDePrueba
{
protected:
    static constexpr int Empresa = 1;
    using Previo = GrabacionUnica::Previo;

    // A currency's name, the row a save of these tests writes.
    QString Nombre(int id)
    {
        return con().Escalar("SELECT Nombre FROM Monedas WHERE idMoneda = :id", {{"id", id}}).toString();
    }
    int Monedas() { return con().Escalar("SELECT COUNT(*) FROM Monedas WHERE idMoneda >= 100").toInt(); }

    // The save of currency `id` named `nombre` under `g`, as an engine writes
    // it: nothing when done before, the change on the row an earlier attempt
    // wrote, an insert otherwise. Its COMMIT's answer is lost when `perder`
    // (written or not as `escribir` says), and `g` is told so as the kit
    // tells it. Answers what Previa found.
    Previo Grabar(GrabacionUnica &g, int id, const QString &nombre, bool perder = false, bool escribir = true,
                  qint64 idRegistro = 0)
    {
        g.Preparar(nombre);
        Previo previo = Previo::Ninguno;
        try {
            Transaccion t(con());
            previo = GrabacionUnicaPrueba::Previa(con(), Empresa, g, idRegistro);
            if (previo == Previo::Hecho) {
                t.Confirmar();
                return previo;
            }
            if (previo == Previo::Cambio)
                con().ModificarUna("UPDATE Monedas SET Nombre = :n WHERE idMoneda = :id",
                                   {{"n", nombre}, {"id", g.IdPrevio()}});
            else if (con().Escalar("SELECT 1 FROM Monedas WHERE idMoneda = :id", {{"id", id}}).isNull())
                con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (:id, :n)", {{"id", id}, {"n", nombre}});
            else
                con().ModificarUna("UPDATE Monedas SET Nombre = :n WHERE idMoneda = :id", {{"id", id}, {"n", nombre}});
            GrabacionUnicaPrueba::Anotar(con(), Empresa, g, QStringLiteral("Monedas"),
                                   previo == Previo::Cambio ? g.IdPrevio() : id);
            // The session ended before the COMMIT went out: undone, and the
            // desk told that the outcome is unknown.
            if (perder && !escribir)
                throw ErrorConexionPerdida(QStringLiteral("prueba"), true);
            if (perder)
                con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
                    EXPECT_TRUE(enviar());
                    return false;
                });
            t.Confirmar();
        } catch (const std::exception &e) {
            g.NotarFallo(e);
            if (!perder)
                throw;
            return previo;
        }
        if (perder)
            ADD_FAILURE() << "the answer was not lost";
        g.Olvidar();
        return previo;
    }
};

} // namespace

// What the next save finds, by what became of the attempt whose answer was
// lost and what the window changed since.
TEST_F(GrabacionAtadaBD, LaGrabacionSiguienteSeAtaALaDeResultadoDesconocido)
{
    struct Caso {
        const char *que;
        bool escrita;          // the lost attempt was committed
        const char *siguiente; // the name the next save sends
        Previo esperado;
        const char *queda;     // the name stored in the end
    };
    const Caso casos[] = {
        {"escrita, sin cambios", true, "Peso", Previo::Hecho, "Peso"},
        {"escrita, cambiada", true, "Peso uruguayo", Previo::Cambio, "Peso uruguayo"},
        {"no escrita, sin cambios", false, "Peso", Previo::Ninguno, "Peso"},
        {"no escrita, cambiada", false, "Peso uruguayo", Previo::Ninguno, "Peso uruguayo"},
    };
    int id = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        ++id;
        const int antes = Monedas();
        GrabacionUnica g;
        Grabar(g, id, QStringLiteral("Peso"), true, c.escrita);
        EXPECT_TRUE(g.Incierta());
        EXPECT_EQ(Grabar(g, id, QString::fromUtf8(c.siguiente)), c.esperado);
        EXPECT_EQ(g.IdPrevio(), c.esperado == Previo::Ninguno ? 0 : id);
        EXPECT_EQ(Nombre(id), QString::fromUtf8(c.queda));
        EXPECT_EQ(Monedas(), antes + 1) << "one record";
    }
}

// An attempt found not stored is fenced in the transaction that found it: a
// late commit of that attempt would clash with the row that stands for it.
TEST_F(GrabacionAtadaBD, UnIntentoNoEscritoQuedaCerrado)
{
    GrabacionUnica g;
    Grabar(g, 101, QStringLiteral("Peso"), true, false);
    const QString perdida = g.Clave();
    EXPECT_EQ(Grabar(g, 101, QStringLiteral("Peso uruguayo")), Previo::Ninguno);
    EXPECT_EQ(con().Escalar("SELECT tipo FROM GrabacionesHechas WHERE clave = :c", {{"c", perdida}}).toString(),
              QStringLiteral("(sin efecto)"));
    // That key recorded now, as a late commit would record it, clashes.
    GrabacionUnica tarde;
    tarde.Preparar(QStringLiteral("x"));
    Transaccion t(con());
    EXPECT_THROW(con().Modificar("INSERT INTO GrabacionesHechas (clave, idEmpresa, tipo, idRegistro, fecha) "
                                 "VALUES (:c, 1, 'Monedas', 101, '2026-01-01 00:00:00')",
                                 {{"c", perdida}}),
                 ErrorBaseDatos);
}

// An attempt that never reached the server's COMMIT while the desk lost its
// answer, fenced by the desk's next save, and then arriving late on its own
// session (on a server, its transaction already open and its row written
// when the fence is committed): its commit is refused, and nothing it wrote
// stays. The next save's record stands.
TEST_F(GrabacionAtadaBD, UnIntentoCerradoQueLlegaTardeSeRechaza)
{
    GrabacionUnica g;
    Grabar(g, 101, QStringLiteral("Peso"), true, false);
    const QString perdida = g.Clave();
    // The attempt as it left the desk, still on its way.
    GrabacionUnica tarde = g;
    tarde.Preparar(QStringLiteral("Peso"));
    ASSERT_EQ(tarde.Clave(), perdida);

    Conexion suSesion(QStringLiteral("IntentoTardio"));
    suSesion.Abrir(Perfil(), UsuarioPg());
    // Its save, as an engine writes it, on the row it inserts.
    std::optional<Transaccion> t;
    const auto empezar = [&] {
        t.emplace(suSesion);
        EXPECT_EQ(GrabacionUnicaPrueba::Previa(suSesion, Empresa, tarde), Previo::Ninguno);
        suSesion.Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (102, 'Peso tardío')");
    };
    // Two sessions write at once on a server only; the embedded database
    // takes the late attempt after the desk's save.
    if (EsPostgres())
        empezar();
    EXPECT_EQ(Grabar(g, 101, QStringLiteral("Peso uruguayo")), Previo::Ninguno) << "the desk's next save";
    if (!EsPostgres())
        empezar();
    bool confirmada = false;
    try {
        GrabacionUnicaPrueba::Anotar(suSesion, Empresa, tarde, QStringLiteral("Monedas"), 102);
        t->Confirmar();
        confirmada = true;
    } catch (const ErrorBaseDatos &) {
    }
    t.reset();
    EXPECT_FALSE(confirmada) << "the fenced attempt was committed late";
    EXPECT_TRUE(Nombre(102).isEmpty()) << "what it wrote does not stay";
    EXPECT_EQ(Nombre(101), QStringLiteral("Peso uruguayo"));
    EXPECT_EQ(con().Escalar("SELECT tipo FROM GrabacionesHechas WHERE clave = :c", {{"c", perdida}}).toString(),
              QStringLiteral("(sin efecto)"));
    suSesion.Cerrar();
}

// Two lost answers in a row, the second a change: the third save goes from
// what the newest stored attempt wrote; changed back to what is stored, it
// writes nothing.
TEST_F(GrabacionAtadaBD, UnaCadenaDeIntentosSeResuelveDesdeElUltimoEscrito)
{
    GrabacionUnica g;
    Grabar(g, 101, QStringLiteral("Peso"), true);
    EXPECT_EQ(Grabar(g, 101, QStringLiteral("Peso uruguayo"), true), Previo::Cambio);
    EXPECT_EQ(Nombre(101), QStringLiteral("Peso uruguayo"));
    EXPECT_EQ(Grabar(g, 101, QStringLiteral("Peso uruguayo")), Previo::Hecho) << "the last content, stored";

    GrabacionUnica h;
    Grabar(h, 102, QStringLiteral("Real"), true);
    EXPECT_EQ(Grabar(h, 102, QStringLiteral("Real brasileño"), true), Previo::Cambio);
    EXPECT_EQ(Grabar(h, 102, QStringLiteral("Guaraní")), Previo::Cambio);
    EXPECT_EQ(Nombre(102), QStringLiteral("Guaraní"));

    GrabacionUnica k;
    Grabar(k, 103, QStringLiteral("Dólar"), true);
    EXPECT_EQ(Grabar(k, 103, QStringLiteral("Dólar billete"), true, false), Previo::Cambio);
    EXPECT_EQ(Grabar(k, 103, QStringLiteral("Dólar")), Previo::Hecho) << "changed back to what is stored";
    EXPECT_EQ(Nombre(103), QStringLiteral("Dólar"));
    EXPECT_EQ(Monedas(), 3);
}

// The row the stored attempt wrote, changed or deleted by another desk since:
// the change is refused in words and writes nothing; a save on another row
// than the one that attempt wrote is not tied to it.
TEST_F(GrabacionAtadaBD, LoQueOtroPuestoCambioNoSePisa)
{
    for (const char *otro : {"UPDATE Monedas SET Nombre = 'Sol' WHERE idMoneda = 101",
                             "DELETE FROM Monedas WHERE idMoneda = 101"}) {
        SCOPED_TRACE(otro);
        con().Modificar("DELETE FROM Monedas WHERE idMoneda >= 100");
        GrabacionUnica g;
        Grabar(g, 101, QStringLiteral("Peso"), true);
        con().Modificar(QString::fromLatin1(otro));
        const QString antes = Nombre(101);
        try {
            Grabar(g, 101, QStringLiteral("Peso uruguayo"));
            ADD_FAILURE() << "another desk's change was written over";
        } catch (const ErrorConcurrencia &e) {
            EXPECT_EQ(e.Mensaje(), GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
        }
        EXPECT_EQ(Nombre(101), antes);
        EXPECT_TRUE(g.Incierta()) << "still tied";
    }
    GrabacionUnica g;
    Grabar(g, 105, QStringLiteral("Euro"), true);
    EXPECT_EQ(Grabar(g, 106, QStringLiteral("Libra"), false, true, 106), Previo::Ninguno);
    EXPECT_EQ(Nombre(105), QStringLiteral("Euro"));
    EXPECT_EQ(Nombre(106), QStringLiteral("Libra"));
}

// A dataset whose save was stored while its answer was lost, changed since
// and saved again over what it wrote: its inserted rows become updates of the
// rows they wrote, its changed rows are checked against what it wrote (not
// what it read), its deletes are done, and a row it inserted and the user
// removed since is deleted.
TEST_F(GrabacionAtadaBD, UnDatasetSeReanudaSobreLoQueEscribio)
{
    for (int id : {201, 202, 203})
        con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (:id, 'Leída')", {{"id", id}});
    Dataset q;
    q.SetSQL("SELECT idMoneda, Nombre FROM Monedas WHERE idMoneda >= 200 ORDER BY idMoneda");
    SentenciasActualizacion s;
    s.tabla = QStringLiteral("Monedas");
    s.campoClave = QStringLiteral("idMoneda");
    s.insertar = QStringLiteral("INSERT INTO Monedas (idMoneda, Nombre) VALUES (:idMoneda, :Nombre)");
    q.SetSentencias(s);
    q.Abrir(con());
    ASSERT_TRUE(q.Localizar("idMoneda", 201));
    q.SetValor("Nombre", "Cambiada");
    q.Publicar();
    ASSERT_TRUE(q.Localizar("idMoneda", 202));
    q.Borrar();
    for (int id : {204, 205}) {
        q.Agregar();
        q.SetValor("idMoneda", id);
        q.SetValor("Nombre", "Nueva");
        q.Publicar();
    }
    const auto grabar = [&](GrabacionUnica &g, bool perder) {
        g.Preparar(QString::number(q.CantidadFilas()) + q.Valor("Nombre").toString());
        try {
            Transaccion t(con());
            const Previo previo = GrabacionUnicaPrueba::Previa(con(), Empresa, g);
            if (previo == Previo::Cambio)
                GrabacionUnica::Reanudar(q, g);
            q.AplicarActualizaciones(con());
            GrabacionUnicaPrueba::Anotar(con(), Empresa, g, QStringLiteral("lista de monedas"), 0);
            if (perder)
                con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
                    EXPECT_TRUE(enviar());
                    return false;
                });
            t.Confirmar();
            return previo;
        } catch (const std::exception &e) {
            g.NotarFallo(e);
            if (!perder)
                throw;
            return Previo::Ninguno;
        }
    };
    GrabacionUnica g;
    grabar(g, true);
    ASSERT_TRUE(q.HayCambios()) << "the desk does not know it was stored";
    // Since then: 201 renamed again, 205 removed before being stored, 204
    // renamed, and another desk renamed 203.
    ASSERT_TRUE(q.Localizar("idMoneda", 201));
    q.SetValor("Nombre", "Cambiada otra vez");
    q.Publicar();
    ASSERT_TRUE(q.Localizar("idMoneda", 205));
    q.Borrar();
    ASSERT_TRUE(q.Localizar("idMoneda", 204));
    q.SetValor("Nombre", "Nueva cambiada");
    q.Publicar();
    con().Modificar("UPDATE Monedas SET Nombre = 'De otro puesto' WHERE idMoneda = 203");
    EXPECT_EQ(grabar(g, false), Previo::Cambio);
    EXPECT_FALSE(q.HayCambios());
    QStringList filas;
    QSqlQuery r = con().Ejecutar("SELECT idMoneda, Nombre FROM Monedas WHERE idMoneda >= 200 ORDER BY idMoneda");
    while (r.next())
        filas << r.value(0).toString() + "=" + r.value(1).toString();
    EXPECT_EQ(filas, (QStringList{"201=Cambiada otra vez", "203=De otro puesto", "204=Nueva cambiada"}));

    // Changed over what it wrote, the row another desk changed since is
    // refused, not written over.
    ASSERT_TRUE(q.Localizar("idMoneda", 201));
    GrabacionUnica h;
    q.SetValor("Nombre", "Tercera");
    q.Publicar();
    grabar(h, true);
    con().Modificar("UPDATE Monedas SET Nombre = 'Otra vez de otro puesto' WHERE idMoneda = 201");
    q.SetValor("Nombre", "Cuarta");
    q.Publicar();
    EXPECT_THROW(grabar(h, false), ErrorConcurrencia);
    EXPECT_EQ(Nombre(201), QStringLiteral("Otra vez de otro puesto"));
}
