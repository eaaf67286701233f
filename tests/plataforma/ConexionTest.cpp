#include "apoyo/GrabacionUnicaPrueba.h"
#include "apoyo/BaseDePrueba.h"
#include "apoyo/CorteDeSesion.h"
#include "plataforma/Alias.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/FuncionesBase.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"
#include "shell/engine/EsquemaDelPrograma.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <future>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

// --- statement preparation (no database)

TEST(PrepararNombrados, ConvierteNombresYRespetaLiteralesYComentarios)
{
    struct Caso {
        const char *sql;
        const char *esperado;
        QStringList nombres;
    };
    const Caso casos[] = {
        {"select * from T where a = :a and b = :b", "select * from T where a = ? and b = ?", {"a", "b"}},
        {"where x = :id or y = :id", "where x = ? or y = ?", {"id", "id"}},
        {"select ':no' , \"c:x\" from T where z = :z", "select ':no' , \"c:x\" from T where z = ?", {"z"}},
        {"select 'O''Brien :x' where a=:a1", "select 'O''Brien :x' where a=?", {"a1"}},
        {"select a::text -- :comentario\n from T", "select a::text -- :comentario\n from T", {}},
        {"select :_x1,:y", "select ?,?", {"_x1", "y"}},
        {"select /* :no, 'x */ a from T where b = :b /* :c */", "select /* :no, 'x */ a from T where b = ? /* :c */",
         {"b"}},
        {"select $$ :no ; $$, $e$ :no $e$ where a = :a", "select $$ :no ; $$, $e$ :no $e$ where a = ?", {"a"}},
    };
    for (const Caso &c : casos) {
        const SentenciaPreparada p = PrepararNombrados(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql.toStdString(), c.esperado);
        EXPECT_EQ(p.parametros, c.nombres) << c.sql;
        EXPECT_FALSE(p.variasSentencias) << c.sql;
    }
}

TEST(PrepararNombrados, DistingueUnaSentenciaDeVarias)
{
    struct Caso {
        const char *sql;
        bool varias;
    };
    const Caso casos[] = {
        {"select 1;", false},
        {"select 1 ;  -- fin\n /* nada */ ", false},
        {"select ';' , \"a;b\" from T", false},
        {"select 1 -- ; drop table T", false},
        {"select 1 /* ; drop table T */", false},
        {"select :a; create table T (x int)", true},
        {"select 1;;", true},
        {"select 1 /* */ ; delete from T", true},
        {"select 'a'';' ; delete from T", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PrepararNombrados(QString::fromUtf8(c.sql)).variasSentencias, c.varias) << c.sql;
}

// Names are found without regard to case whatever their number: past a few
// dozen (a statement over a list of keys) as with a handful; setting a name
// again replaces its value and keeps its place.
TEST(Parametros, NombresSinDistinguirMayusculasConPocosYConMuchos)
{
    for (const int cantidad : {3, 16, 17, 40, 1200}) {
        SCOPED_TRACE(cantidad);
        Parametros p;
        for (int i = 0; i < cantidad; ++i)
            p.Set(QStringLiteral("Clave%1").arg(i), i);
        p.Set(QStringLiteral(":CLAVE1"), QStringLiteral("otro"));
        p.Set(QStringLiteral("ultima"), 7);
        const auto comprobar = [&](int nombres) {
            ASSERT_EQ(p.Nombres().size(), nombres);
            EXPECT_EQ(p.Nombres().first(), QStringLiteral("Clave0"));
            EXPECT_EQ(p.Nombres().at(cantidad), QStringLiteral("ultima"));
            EXPECT_EQ(p.Valor(QStringLiteral("clave1")).toString(), QStringLiteral("otro"));
            EXPECT_EQ(p.Valor(QStringLiteral("CLAVE%1").arg(cantidad - 1)).toInt(), cantidad - 1);
            EXPECT_EQ(p.Valor(QStringLiteral("ULTIMA")).toInt(), 7);
            EXPECT_FALSE(p.Tiene(QStringLiteral("clave%1").arg(cantidad)));
            EXPECT_FALSE(p.Tiene(QStringLiteral("Clave")));
            EXPECT_TRUE(p.Valor(QStringLiteral("nada")).isNull());
        };
        comprobar(cantidad + 1);
        // A name beyond ASCII, matched without regard to case too.
        p.Set(QStringLiteral("año"), 1999);
        p.Set(QStringLiteral("AÑO"), 2024);
        p.Set(QStringLiteral("Clave0"), 0);
        comprobar(cantidad + 2);
        EXPECT_EQ(p.Nombres().last(), QStringLiteral("año"));
        EXPECT_EQ(p.Valor(QStringLiteral("Año")).toInt(), 2024);
    }
}

// --- statements on both engines

class ConexionBD : public BaseDePrueba
{
};

TEST_F(ConexionBD, ParametroRepetidoRecibeElMismoValorEnCadaAparicion)
{
    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (:id, :nombre)", {{"id", 77}, {"nombre", "Yen"}});
    const QVariant n = con().Escalar(
        "SELECT COUNT(*) FROM Monedas WHERE idMoneda = :ID OR (idMoneda = :id AND Nombre = :nombre)",
        {{"id", 77}, {"nombre", "Yen"}});
    EXPECT_EQ(n.toInt(), 1);
}

// A list of keys bound one parameter each, as the settlement reads the rents
// chosen.
TEST_F(ConexionBD, ListaLargaDeParametros)
{
    con().EjecutarGuion("CREATE TABLE PruebaLista (id INTEGER PRIMARY KEY, v INTEGER);");
    con().Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                    "INSERT INTO PruebaLista (id, v) SELECT i, i * 10 FROM n");
    Parametros p{{"tope", 1000}};
    QStringList marcas;
    for (int i = 0; i < 1200; ++i) {
        marcas << QStringLiteral(":P%1").arg(i);
        p.Set(QStringLiteral("p%1").arg(i), 2 * i + 1);
    }
    const QVariant suma = con().Escalar(
        "SELECT SUM(v) FROM PruebaLista WHERE id IN (" + marcas.join(", ") + ") AND id <= :TOPE", p);
    // The odd keys up to 999: 1 + 3 + ... + 999 = 250000, times 10.
    EXPECT_EQ(suma.toLongLong(), 2500000);
}

TEST_F(ConexionBD, NuloYVacioSeMantienenDistintos)
{
    con().EjecutarGuion("CREATE TABLE PruebaNulos (id INTEGER PRIMARY KEY, t VARCHAR(10));");
    con().Modificar("INSERT INTO PruebaNulos (id, t) VALUES (80, :n)", {{"n", QVariant()}});
    con().Modificar("INSERT INTO PruebaNulos (id, t) VALUES (81, :n)", {{"n", QString("")}});
    EXPECT_TRUE(con().Escalar("SELECT t FROM PruebaNulos WHERE id = 80").isNull());
    const QVariant vacio = con().Escalar("SELECT t FROM PruebaNulos WHERE id = 81");
    EXPECT_FALSE(vacio.isNull());
    EXPECT_EQ(vacio.toString(), "");
}

TEST_F(ConexionBD, ValoresDeTextoNoCambianLaSentencia)
{
    const QString malicioso = "x'); DROP TABLE Monedas; --";
    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (82, :n)", {{"n", malicioso}});
    EXPECT_EQ(con().Escalar("SELECT Nombre FROM Monedas WHERE idMoneda = 82").toString(), malicioso);
    EXPECT_GE(con().Escalar("SELECT COUNT(*) FROM Monedas").toInt(), 3);
}

TEST_F(ConexionBD, BooleanosImportesYFechasSeGuardanEnSuFormaDeBase)
{
    con().EjecutarGuion("CREATE TABLE PruebaTipos (id INTEGER PRIMARY KEY, f INTEGER, m BIGINT, d DATE);");
    const QDate fecha(2026, 2, 28);
    con().Modificar("INSERT INTO PruebaTipos VALUES (1, :f, :m, :d)",
                    {{"f", true}, {"m", QVariant::fromValue(Importe::DesdeTexto("1234.5678"))}, {"d", fecha}});
    QSqlQuery q = con().Ejecutar("SELECT f, m, d FROM PruebaTipos WHERE f = 1 AND d = :d", {{"d", fecha}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(Importe::DesdeVariant(q.value(1)), Importe::DesdeTexto("1234.5678"));
    EXPECT_EQ(q.value(2).toDate(), fecha);
}

TEST_F(ConexionBD, ErrorDeSentenciaDaMensajeYDetalle)
{
    try {
        con().Ejecutar("SELECT * FROM TablaQueNoExiste");
        FAIL() << "se esperaba un error";
    } catch (const ErrorBaseDatos &e) {
        EXPECT_FALSE(e.Mensaje().isEmpty());
        EXPECT_TRUE(e.Detalle().contains("tablaquenoexiste", Qt::CaseInsensitive)) << e.Detalle().toStdString();
    }
    EXPECT_THROW(con().Ejecutar("SELECT :falta"), ErrorBaseDatos);
}

// The connection counts each statement it sends once, whichever way it goes
// (bound or not, repeated, a script's, a transaction's commands, a failure),
// and nothing for a text it refuses before sending.
TEST_F(ConexionBD, CuentaCadaSentenciaQueEnvia)
{
    con().EjecutarGuion("CREATE TABLE PruebaCuenta (id INTEGER PRIMARY KEY, v INTEGER);");
    struct Caso {
        const char *que;
        std::function<void()> hacer;
        qint64 sentencias;
    };
    const std::vector<Caso> casos = {
        {"sin valores", [&] { con().Escalar("SELECT COUNT(*) FROM PruebaCuenta"); }, 1},
        {"con valores", [&] { con().Modificar("INSERT INTO PruebaCuenta VALUES (:id, 1)", {{"id", 1}}); }, 1},
        {"una repetible tres veces",
         [&] {
             ConsultaRepetible r(con(), "SELECT v FROM PruebaCuenta WHERE id = :id");
             for (int i = 0; i < 3; ++i)
                 r.Ejecutar({{"id", i}});
         },
         3},
        {"un guion de dos", [&] { con().EjecutarGuion("UPDATE PruebaCuenta SET v = 2;\nUPDATE PruebaCuenta SET v = 3;"); }, 2},
        {"una transacción confirmada",
         [&] {
             Transaccion t(con());
             con().Modificar("UPDATE PruebaCuenta SET v = 4");
             t.Confirmar();
         },
         3},
        {"una transacción revertida",
         [&] {
             Transaccion t(con());
             con().Modificar("UPDATE PruebaCuenta SET v = 5");
         },
         3},
        {"una que falla", [&] { EXPECT_THROW(con().Ejecutar("SELECT * FROM TablaQueNoExiste"), ErrorBaseDatos); }, 1},
        {"una rechazada antes de enviarse",
         [&] { EXPECT_THROW(con().Ejecutar("SELECT 1; SELECT 2"), ErrorBaseDatos); },
         0},
        {"un valor que falta", [&] { EXPECT_THROW(con().Ejecutar("SELECT :falta"), ErrorBaseDatos); }, 0},
    };
    for (const Caso &c : casos) {
        const qint64 antes = con().SentenciasEnviadas();
        c.hacer();
        EXPECT_EQ(con().SentenciasEnviadas() - antes, c.sentencias) << c.que;
    }
    // Each connection keeps its own count.
    Conexion otra(QStringLiteral("ConexionCuenta"));
    otra.Abrir(Perfil(), UsuarioPg());
    const qint64 propias = con().SentenciasEnviadas();
    const qint64 deLaOtra = otra.SentenciasEnviadas();
    otra.Escalar("SELECT 1");
    EXPECT_EQ(otra.SentenciasEnviadas(), deLaOtra + 1);
    EXPECT_EQ(con().SentenciasEnviadas(), propias);
}

// A server session gets its settings in one statement when it opens: UTF-8,
// ISO dates with the year first, and no run-time compilation of plans (which
// made a large list wait seconds before its first row).
TEST_F(ConexionBD, LaSesionDelServidorSeConfiguraEnUnaSentencia)
{
    if (!EsPostgres())
        GTEST_SKIP() << "server sessions only";
    Conexion otra(QStringLiteral("ConexionSesion"));
    otra.Abrir(Perfil(), UsuarioPg());
    EXPECT_EQ(otra.SentenciasEnviadas(), 1);
    EXPECT_EQ(otra.Escalar("SHOW jit").toString(), QString("off"));
    EXPECT_EQ(otra.Escalar("SHOW datestyle").toString(), QString("ISO, YMD"));
    EXPECT_EQ(otra.Escalar("SHOW client_encoding").toString(), QString("UTF8"));
}

// A desk whose server session ended (a restart of the server ends every
// one) opens a new one before its next operation, with the same settings,
// and says so; a session that ends inside a transaction fails it whole and
// is not opened again before the transaction ends, nor while the session
// holds a session lock; while the server lets no session in, each
// operation says the connection was lost, and the one after it answers
// works.
TEST_F(ConexionBD, UnaSesionTerminadaSeAbreDeNuevoEnLaOperacionSiguiente)
{
    if (!EsPostgres())
        GTEST_SKIP() << "an embedded database has no session to lose";
    con().EjecutarGuion("CREATE TABLE PruebaSesion (id INTEGER PRIMARY KEY);");
    Conexion puesto(QStringLiteral("Puesto"));
    puesto.Abrir(Perfil(), UsuarioPg());
    QList<EstadoSesion> avisos;
    puesto.AlCambiarSesion([&](EstadoSesion e) { avisos << e; });
    const auto filas = [&] { return con().Escalar("SELECT COUNT(*) FROM PruebaSesion").toInt(); };
    const auto esPerdida = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const ErrorConexionPerdida &e) {
            EXPECT_TRUE(e.Mensaje().startsWith("Se perdió la conexión con el servidor: la operación no se realizó."))
                << e.Mensaje().toStdString();
            EXPECT_FALSE(e.Detalle().isEmpty());
            return true;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "not told as a lost connection: " << TextoDeError(e).toStdString();
        }
        return false;
    };

    // Idle: the next operation goes through on a new session set up as the
    // first one was (the server's defaults differ).
    qint64 sesion = CorteDeSesion::Sesion(puesto);
    CorteDeSesion::Terminar(con(), sesion);
    const qint64 antes = puesto.SentenciasEnviadas();
    puesto.Modificar("INSERT INTO PruebaSesion VALUES (1)");
    EXPECT_EQ(puesto.SentenciasEnviadas() - antes, 2) << "the session's settings, then the statement";
    EXPECT_EQ(filas(), 1);
    EXPECT_NE(CorteDeSesion::Sesion(puesto), sesion);
    EXPECT_EQ(puesto.Escalar("SHOW jit").toString(), QString("off"));
    EXPECT_EQ(puesto.Escalar("SHOW datestyle").toString(), QString("ISO, YMD"));
    EXPECT_EQ(avisos, (QList<EstadoSesion>{EstadoSesion::Perdida, EstadoSesion::Restablecida}));

    // Inside a transaction: what it wrote is gone, and no statement of it
    // runs on a new session.
    avisos.clear();
    sesion = CorteDeSesion::Sesion(puesto);
    {
        Transaccion t(puesto);
        puesto.Modificar("INSERT INTO PruebaSesion VALUES (2)");
        CorteDeSesion::Terminar(con(), sesion);
        EXPECT_TRUE(esPerdida([&] { puesto.Modificar("INSERT INTO PruebaSesion VALUES (3)"); }));
        EXPECT_TRUE(esPerdida([&] { puesto.Modificar("INSERT INTO PruebaSesion VALUES (4)"); }));
        EXPECT_TRUE(esPerdida([&] { t.Confirmar(); }));
    }
    EXPECT_EQ(avisos, QList<EstadoSesion>{EstadoSesion::Perdida});
    EXPECT_EQ(filas(), 1);
    {
        Transaccion t(puesto);
        puesto.Modificar("INSERT INTO PruebaSesion VALUES (5)");
        t.Confirmar();
    }
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(avisos, (QList<EstadoSesion>{EstadoSesion::Perdida, EstadoSesion::Restablecida}));

    // The server does not let the desk in yet: each operation says so, the
    // connection still counts as open, and the first after it answers works.
    avisos.clear();
    {
        CorteDeSesion::ServidorSinAdmitir cerrado(Perfil(), UsuarioPg());
        CorteDeSesion::Terminar(con(), CorteDeSesion::Sesion(puesto));
        EXPECT_TRUE(esPerdida([&] { puesto.Modificar("INSERT INTO PruebaSesion VALUES (6)"); }));
        EXPECT_TRUE(esPerdida([&] { Transaccion t(puesto); }));
        EXPECT_TRUE(puesto.Conectada());
        EXPECT_EQ(avisos, QList<EstadoSesion>{EstadoSesion::Perdida});
    }
    puesto.Modificar("INSERT INTO PruebaSesion VALUES (7)");
    EXPECT_EQ(filas(), 3);
    EXPECT_EQ(avisos, (QList<EstadoSesion>{EstadoSesion::Perdida, EstadoSesion::Restablecida}));

    // A session lock went with its session: the work under it fails until it
    // lets the session go.
    puesto.RetenerSesion();
    CorteDeSesion::Terminar(con(), CorteDeSesion::Sesion(puesto));
    EXPECT_TRUE(esPerdida([&] { puesto.Escalar("SELECT 1"); }));
    EXPECT_TRUE(esPerdida([&] { puesto.Escalar("SELECT 1"); }));
    puesto.LiberarSesion();
    EXPECT_EQ(puesto.Escalar("SELECT 1").toInt(), 1);
}

// The news of the session reach every one who listens to them, besides the
// status bar, while each listens (a listener may outlive its connection);
// the check of the server, run on another thread, says whether the server
// lets a new session in, without touching the desk's connection.
TEST_F(ConexionBD, QuienEscuchaLaSesionOyeSusNoticiasYLaPruebaDiceSiElServidorAdmite)
{
    if (!EsPostgres())
        GTEST_SKIP() << "an embedded database has no session to lose";
    Conexion puesto(QStringLiteral("Puesto"));
    puesto.Abrir(Perfil(), UsuarioPg());
    QList<EstadoSesion> barra, lista, ida;
    puesto.AlCambiarSesion([&](EstadoSesion e) { barra << e; });
    const Conexion::Escucha escuchaLista = puesto.EscucharSesion([&](EstadoSesion e) { lista << e; });
    auto escuchaIda = std::make_unique<Conexion::Escucha>(puesto.EscucharSesion([&](EstadoSesion e) { ida << e; }));
    const auto admite = [prueba = puesto.PruebaDeAdmision()] {
        return std::async(std::launch::async, [prueba] { return prueba(5000); }).get();
    };
    EXPECT_TRUE(admite());
    {
        CorteDeSesion::ServidorSinAdmitir cerrado(Perfil(), UsuarioPg());
        CorteDeSesion::Terminar(con(), CorteDeSesion::Sesion(puesto));
        EXPECT_THROW(puesto.Escalar("SELECT 1"), ErrorConexionPerdida);
        EXPECT_TRUE(puesto.SesionPerdida());
        const qint64 antes = puesto.SentenciasEnviadas();
        EXPECT_FALSE(admite());
        EXPECT_EQ(puesto.SentenciasEnviadas(), antes) << "the check is not the desk's connection";
        escuchaIda.reset();
    }
    EXPECT_TRUE(admite());
    EXPECT_TRUE(puesto.SesionPerdida()) << "opened again only at the next operation";
    EXPECT_EQ(puesto.Escalar("SELECT 1").toInt(), 1);
    EXPECT_FALSE(puesto.SesionPerdida());
    const QList<EstadoSesion> ambas{EstadoSesion::Perdida, EstadoSesion::Restablecida};
    EXPECT_EQ(barra, ambas);
    EXPECT_EQ(lista, ambas);
    EXPECT_EQ(ida, QList<EstadoSesion>{EstadoSesion::Perdida});

    Conexion::Escucha huerfana;
    {
        Conexion breve(QStringLiteral("Breve"));
        breve.Abrir(Perfil(), UsuarioPg());
        huerfana = breve.EscucharSesion([](EstadoSesion) { ADD_FAILURE() << "a closed connection has no news"; });
    }
}

// A write sent outside any transaction whose session ends while it runs
// (it waits for a table another connection holds): the statement says the
// connection was lost and that it was not done, nothing is written, and it
// is not sent again on its own on the new session the next statement opens.
TEST_F(ConexionBD, UnaEscrituraCortadaFueraDeUnaTransaccionNoSeReenviaSola)
{
    if (!EsPostgres())
        GTEST_SKIP() << "an embedded database has no session to lose";
    con().EjecutarGuion("CREATE TABLE PruebaCorteSuelto (id INTEGER PRIMARY KEY);");
    Conexion puesto(QStringLiteral("Puesto"));
    puesto.Abrir(Perfil(), UsuarioPg());
    const qint64 sesion = CorteDeSesion::Sesion(puesto);
    const auto filas = [&] { return con().Escalar("SELECT COUNT(*) FROM PruebaCorteSuelto").toInt(); };
    {
        CorteDeSesion::CorteAlEscribir corte(Perfil(), UsuarioPg(), sesion, QStringLiteral("PruebaCorteSuelto"));
        try {
            puesto.Modificar("INSERT INTO PruebaCorteSuelto VALUES (1)");
            ADD_FAILURE() << "a write cut by the server went through as if done";
        } catch (const ErrorConexionPerdida &e) {
            EXPECT_FALSE(e.AlConfirmar());
            EXPECT_EQ(e.Mensaje(), ErrorConexionPerdida::Texto(QStringLiteral("la operación no se realizó")));
        } catch (const std::exception &e) {
            ADD_FAILURE() << "not told as a lost connection: " << TextoDeError(e).toStdString();
        }
        const auto r = corte.Esperar();
        EXPECT_TRUE(r.cortada) << r.error.toStdString();
    }
    EXPECT_EQ(filas(), 0);
    // The next statement runs on a new session; the cut one stays undone.
    EXPECT_EQ(puesto.Escalar("SELECT COUNT(*) FROM PruebaCorteSuelto").toInt(), 0);
    EXPECT_NE(CorteDeSesion::Sesion(puesto), sesion);
    EXPECT_EQ(filas(), 0);
}

// A session that ends while the server confirms a transaction: whether the
// end came before the COMMIT reached the server (nothing written) or after
// it was written (its answer lost), the desk cannot tell, and says that the
// operation may or may not have been recorded, never that it was not done.
// The next statement runs on a new session. So too on a desk that reads
// again whenever a transaction is undone (as the program reloads the
// agency's parameters on its main connection): that read opens a new
// session, and must not hide that the one that confirmed had ended.
TEST_F(ConexionBD, UnaSesionCortadaAlConfirmarDiceQuePuedeHaberQuedadoRegistrada)
{
    if (!EsPostgres())
        GTEST_SKIP() << "an embedded database has no session to lose";
    con().EjecutarGuion("CREATE TABLE PruebaCorteCommit (id INTEGER PRIMARY KEY);");
    Conexion simple(QStringLiteral("Puesto"));
    simple.Abrir(Perfil(), UsuarioPg());
    Conexion releyendo(QStringLiteral("PuestoQueRelee"));
    releyendo.Abrir(Perfil(), UsuarioPg());
    int relecturas = 0;
    releyendo.SiempreAlRevertir([&] {
        try {
            releyendo.Escalar("SELECT COUNT(*) FROM PruebaCorteCommit");
            ++relecturas;
        } catch (...) {
        }
    });
    const struct {
        const char *momento;
        bool despues;    // the COMMIT is sent before the session ends
        int filas;       // rows stored after it
        Conexion *desde; // the desk
    } casos[] = {{"antes del COMMIT", false, 0, &simple},
                 {"después del COMMIT", true, 1, &simple},
                 {"antes del COMMIT, releyendo al revertir", false, 0, &releyendo},
                 {"después del COMMIT, releyendo al revertir", true, 1, &releyendo}};
    int n = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.momento);
        Conexion &puesto = *caso.desde;
        con().Modificar("DELETE FROM PruebaCorteCommit");
        const qint64 sesion = CorteDeSesion::Sesion(puesto);
        puesto.EnLaProximaConfirmacionParaPruebas([&](const std::function<bool()> &enviar) {
            bool confirmada = false;
            if (caso.despues)
                confirmada = enviar();
            CorteDeSesion::Terminar(con(), sesion);
            if (!caso.despues)
                confirmada = enviar();
            EXPECT_EQ(confirmada, caso.despues);
            return false; // the answer went with the session
        });
        try {
            Transaccion t(puesto);
            puesto.Modificar("INSERT INTO PruebaCorteCommit VALUES (:id)", {{"id", ++n}});
            t.Confirmar();
            ADD_FAILURE() << "a confirmation cut by the server was taken as done";
        } catch (const ErrorConexionPerdida &e) {
            EXPECT_TRUE(e.AlConfirmar());
            EXPECT_EQ(e.Mensaje(), ErrorConexionPerdida::TextoAlConfirmar());
            EXPECT_FALSE(e.Mensaje().contains("no se realizó")) << e.Mensaje().toStdString();
            EXPECT_FALSE(e.Detalle().isEmpty());
        }
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PruebaCorteCommit").toInt(), caso.filas);
        EXPECT_EQ(puesto.Escalar("SELECT COUNT(*) FROM PruebaCorteCommit").toInt(), caso.filas);
        EXPECT_NE(CorteDeSesion::Sesion(puesto), sesion);
    }
    EXPECT_EQ(relecturas, 2) << "the desk read again after each undone confirmation";
}

// A confirmation whose session is ended while the server goes on, as an
// administrator ends it while the COMMIT waits (for a lock taken at the
// commit, or for a synchronous standby): the desk cannot know whether it
// was written and says so, even when the server's end comes with no error
// code and a hook that reads after the rollback (as the program's reload of
// its parameters) has already opened a new session. Repeated under the
// same key, the save is stored once: written again when the cut one was
// not, found done when it was.
TEST_F(ConexionBD, UnaConfirmacionCortadaConElServidorEnMarchaNoSabeSiSeGraboYRepetidaGrabaUnaVez)
{
    if (!EsPostgres())
        GTEST_SKIP() << "an embedded database has no session to lose";
    if (!CorteDeSesion::ServidorConReplicaSincronica(con()))
        return;
    con().EjecutarGuion(
        QStringLiteral(
            "CREATE TABLE PruebaCorteEspera (id INTEGER PRIMARY KEY, espera VARCHAR(10) NOT NULL);\n"
            "CREATE FUNCTION prueba_esperar_cerrojo() RETURNS trigger LANGUAGE plpgsql AS"
            " $$ BEGIN PERFORM pg_advisory_xact_lock(%1); RETURN NULL; END $$;\n"
            "CREATE CONSTRAINT TRIGGER prueba_esperar AFTER INSERT ON PruebaCorteEspera DEFERRABLE INITIALLY DEFERRED"
            " FOR EACH ROW WHEN (NEW.espera = 'cerrojo') EXECUTE FUNCTION prueba_esperar_cerrojo();\n")
            .arg(CorteDeSesion::CorteAlConfirmar::ClaveDelCerrojo));
    const int empresa = con().Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
    using Espera = CorteDeSesion::CorteAlConfirmar::Espera;
    const struct {
        const char *nombre;
        Espera espera;
        const char *marca; // the row's mark: the trigger waits for the lock on 'cerrojo'
        bool grabada;      // the cut transaction was written
    } casos[] = {{"esperando un cerrojo al confirmar", Espera::Cerrojo, "cerrojo", false},
                 {"esperando la réplica sincrónica", Espera::Replica, "replica", true}};
    int id = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ++id;
        Conexion puesto(QStringLiteral("Puesto"));
        puesto.Abrir(Perfil(), UsuarioPg());
        QList<EstadoSesion> avisos;
        puesto.AlCambiarSesion([&](EstadoSesion e) { avisos << e; });
        int lecturas = 0;
        puesto.SiempreAlRevertir([&] {
            try {
                puesto.Escalar("SELECT 1");
                ++lecturas;
            } catch (const std::exception &) {
            }
        });
        const auto filas = [&] {
            return con().Escalar("SELECT COUNT(*) FROM PruebaCorteEspera WHERE id = :id", {{"id", id}}).toInt();
        };
        GrabacionUnica g;
        const auto grabar = [&] {
            g.Preparar(QString::number(id));
            Transaccion t(puesto);
            if (GrabacionUnicaPrueba::Previa(puesto, empresa, g) == GrabacionUnica::Previo::Hecho) {
                t.Confirmar();
                return;
            }
            puesto.Modificar("INSERT INTO PruebaCorteEspera VALUES (:id, :espera)",
                             {{"id", id}, {"espera", QString::fromLatin1(caso.marca)}});
            GrabacionUnicaPrueba::Anotar(puesto, empresa, g, QStringLiteral("prueba"), id);
            t.Confirmar();
        };
        const qint64 sesion = CorteDeSesion::Sesion(puesto);
        if (caso.espera == Espera::Replica)
            puesto.Modificar("SET synchronous_commit = on");
        {
            CorteDeSesion::CorteAlConfirmar corte(Perfil(), UsuarioPg(), sesion, caso.espera);
            try {
                grabar();
                ADD_FAILURE() << "a confirmation cut by the server was taken as done";
            } catch (const ErrorConexionPerdida &e) {
                EXPECT_TRUE(e.AlConfirmar());
                EXPECT_EQ(e.Mensaje(), ErrorConexionPerdida::TextoAlConfirmar());
                EXPECT_FALSE(e.Detalle().isEmpty());
            } catch (const std::exception &e) {
                ADD_FAILURE() << "not told as an unknown outcome: " << TextoDeError(e).toStdString();
            }
            const auto r = corte.Esperar();
            EXPECT_TRUE(r.cortada) << r.error.toStdString();
        }
        EXPECT_EQ(filas(), caso.grabada ? 1 : 0);
        EXPECT_EQ(lecturas, 1) << "the hook read on a new session";
        EXPECT_EQ(avisos, (QList<EstadoSesion>{EstadoSesion::Perdida, EstadoSesion::Restablecida}));
        EXPECT_NE(CorteDeSesion::Sesion(puesto), sesion);

        // "Aceptar" again: stored once.
        grabar();
        EXPECT_EQ(g.YaHecha(), caso.grabada);
        if (caso.grabada)
            EXPECT_EQ(g.IdPrevio(), id);
        EXPECT_EQ(filas(), 1);
    }
}

// A COMMIT that fails tells from its error alone whether the transaction
// was undone: only a code of a rollback (class 40 but 40003, class 23, as a
// constraint checked at the commit) is a failure; no code, a broken
// connection, the server's end of the session, "completion unknown" or any
// other code is an unknown outcome, and a session the code says ended is
// opened again at the next statement. The server raises each code at the
// commit (a deferred trigger); nothing is stored either way. On the
// embedded engine a refused commit is a plain failure.
TEST_F(ConexionBD, UnaConfirmacionFallidaSeDistingueSoloPorSuCodigo)
{
    con().EjecutarGuion(
        "CREATE TABLE PruebaPadre (id INTEGER PRIMARY KEY);\n"
        "CREATE TABLE PruebaConfirmacion (id INTEGER PRIMARY KEY, estado VARCHAR(5), idPadre INTEGER,"
        " FOREIGN KEY (idPadre) REFERENCES PruebaPadre (id) DEFERRABLE INITIALLY DEFERRED);\n");
    if (EsPostgres())
        con().EjecutarGuion(
            "CREATE FUNCTION prueba_fallar_al_confirmar() RETURNS trigger LANGUAGE plpgsql AS"
            " $$ BEGIN RAISE EXCEPTION 'falla al confirmar' USING ERRCODE = NEW.estado; END $$;\n"
            "CREATE CONSTRAINT TRIGGER prueba_fallar AFTER INSERT ON PruebaConfirmacion DEFERRABLE INITIALLY DEFERRED"
            " FOR EACH ROW WHEN (NEW.estado IS NOT NULL) EXECUTE FUNCTION prueba_fallar_al_confirmar();\n");
    Conexion puesto(QStringLiteral("Puesto"));
    puesto.Abrir(Perfil(), UsuarioPg());
    QList<EstadoSesion> avisos;
    puesto.AlCambiarSesion([&](EstadoSesion e) { avisos << e; });
    enum class Resultado { Revertida, Desconocida };
    const struct {
        const char *nombre;
        const char *estado;  // raised by the server at the commit (PostgreSQL only)
        bool sinEnviar;      // the COMMIT fails without reaching the server: no code
        bool claveForanea;   // a deferred foreign key the commit refuses (both engines)
        Resultado resultado; // on PostgreSQL; the embedded engine: always Revertida
        bool sesionTerminada;
    } casos[] = {
        {"sin código", nullptr, true, false, Resultado::Desconocida, false},
        {"clave foránea al confirmar", nullptr, false, true, Resultado::Revertida, false},
        {"08006", "08006", false, false, Resultado::Desconocida, true},
        {"57P01", "57P01", false, false, Resultado::Desconocida, true},
        {"40001", "40001", false, false, Resultado::Revertida, false},
        {"40P01", "40P01", false, false, Resultado::Revertida, false},
        {"23505", "23505", false, false, Resultado::Revertida, false},
        {"40003", "40003", false, false, Resultado::Desconocida, false},
        {"XX000", "XX000", false, false, Resultado::Desconocida, false},
    };
    int id = 0;
    for (const auto &caso : casos) {
        if (caso.estado && !EsPostgres())
            continue; // the embedded engine has no codes to raise
        SCOPED_TRACE(caso.nombre);
        avisos.clear();
        ++id;
        if (caso.sinEnviar)
            puesto.EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &) { return false; });
        const Resultado esperado = EsPostgres() ? caso.resultado : Resultado::Revertida;
        try {
            Transaccion t(puesto);
            puesto.Modificar("INSERT INTO PruebaConfirmacion VALUES (:id, :estado, :padre)",
                             {{"id", id},
                              {"estado", caso.estado ? QVariant(QString::fromLatin1(caso.estado)) : QVariant()},
                              {"padre", caso.claveForanea ? QVariant(999) : QVariant()}});
            t.Confirmar();
            ADD_FAILURE() << "a failed confirmation was taken as done";
        } catch (const ErrorConexionPerdida &e) {
            EXPECT_EQ(esperado, Resultado::Desconocida) << TextoDeError(e).toStdString();
            EXPECT_TRUE(e.AlConfirmar());
            EXPECT_TRUE(e.Mensaje().contains("puede haber quedado registrada o no")) << e.Mensaje().toStdString();
            EXPECT_EQ(e.Mensaje() == ErrorConexionPerdida::TextoAlConfirmar(), caso.sesionTerminada)
                << e.Mensaje().toStdString();
            EXPECT_FALSE(e.Detalle().isEmpty());
        } catch (const ErrorBaseDatos &e) {
            EXPECT_EQ(esperado, Resultado::Revertida) << TextoDeError(e).toStdString();
            EXPECT_EQ(e.Mensaje(), QString("No se pudo confirmar la transacción."));
        }
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PruebaConfirmacion").toInt(), 0);
        // The connection goes on: on a new session when the code said the
        // server ended this one.
        EXPECT_EQ(puesto.Escalar("SELECT COUNT(*) FROM PruebaConfirmacion").toInt(), 0);
        const QList<EstadoSesion> nuevaSesion{EstadoSesion::Perdida, EstadoSesion::Restablecida};
        EXPECT_EQ(avisos, caso.sesionTerminada && EsPostgres() ? nuevaSesion : QList<EstadoSesion>());
    }
}

// Rows written in parts: a statement per part (the full ones prepared once),
// every value as given (nulls, quotes, dates, money), nothing sent before
// a part fills up or Terminar; a row without a column's value is refused.
TEST_F(ConexionBD, InsercionPorLotesGrabaCadaFilaConUnaSentenciaPorParte)
{
    con().EjecutarGuion("CREATE TABLE PruebaLotes (id INTEGER PRIMARY KEY, texto VARCHAR(20), fecha DATE, "
                        "monto BIGINT);");
    for (const int filas : {0, 1, 99, 100, 101, 250}) {
        SCOPED_TRACE(filas);
        con().Modificar("DELETE FROM PruebaLotes");
        Transaccion t(con());
        InsercionPorLotes lotes(con(), "PruebaLotes", {"id", "texto", "fecha", "monto"});
        const qint64 antes = con().SentenciasEnviadas();
        for (int i = 1; i <= filas; ++i)
            lotes.Agregar({{"id", i},
                           {"texto", i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("O'Hara %1").arg(i))},
                           {"fecha", QDate(2024, 1, 1).addDays(i)},
                           {"monto", QVariant::fromValue(Importe::DesdeCrudo(i * 3333))}});
        EXPECT_EQ(con().SentenciasEnviadas() - antes, filas / 100) << "only full parts go before Terminar";
        lotes.Terminar();
        t.Confirmar();
        EXPECT_EQ(con().SentenciasEnviadas() - antes, (filas + 99) / 100 + 1) << "a statement a part, and the commit";
        EXPECT_EQ(lotes.Insertadas(), filas);
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PruebaLotes").toInt(), filas);
        for (int i = 1; i <= filas; i += 49) {
            QSqlQuery q = con().Ejecutar("SELECT texto, fecha, monto FROM PruebaLotes WHERE id = :i", {{"i", i}});
            ASSERT_TRUE(q.next());
            if (i % 7 == 0)
                EXPECT_TRUE(q.value(0).isNull());
            else
                EXPECT_EQ(q.value(0).toString(), QStringLiteral("O'Hara %1").arg(i));
            EXPECT_EQ(q.value(1).toDate(), QDate(2024, 1, 1).addDays(i));
            EXPECT_EQ(Importe::DesdeVariant(q.value(2)), Importe::DesdeCrudo(i * 3333));
        }
    }
    InsercionPorLotes incompleta(con(), "PruebaLotes", {"id", "texto"});
    EXPECT_THROW(incompleta.Agregar({{"id", 1000}}), ErrorBaseDatos);
    EXPECT_THROW(InsercionPorLotes(con(), "PruebaLotes; DROP TABLE Monedas", {"id"}), ErrorBaseDatos);
}

// One statement per query text: a second one after ";" never runs, whether
// the text has parameters or not.
TEST_F(ConexionBD, UnTextoConDosSentenciasSeRechazaSinEjecutarNada)
{
    EXPECT_THROW(con().Escalar("SELECT :a; CREATE TABLE Intrusa (x INTEGER)", {{"a", 1}}), ErrorBaseDatos);
    EXPECT_THROW(con().Modificar("UPDATE Monedas SET Nombre = Nombre WHERE 1 = 0; CREATE TABLE Intrusa (x INTEGER)"),
                 ErrorBaseDatos);
    EXPECT_THROW(con().Ejecutar("SELECT 1 /* :x */; CREATE TABLE Intrusa (x INTEGER)"), ErrorBaseDatos);
    const QString existe = EsPostgres()
        ? "SELECT COUNT(*) FROM information_schema.tables WHERE lower(table_name) = 'intrusa'"
        : "SELECT COUNT(*) FROM sqlite_master WHERE lower(name) = 'intrusa'";
    EXPECT_EQ(con().Escalar(existe).toInt(), 0);
    // A final ";" and parameters named only inside comments are fine.
    EXPECT_EQ(con().Escalar("SELECT :a /* :b */ ;", {{"a", 7}}).toInt(), 7);
}

// A NUL character in a text value is refused alike on both engines, with the
// same message, and nothing is stored.
TEST_F(ConexionBD, UnTextoConNulSeRechazaEnAmbosMotores)
{
    const QString conNul = QString("Pe") + QChar(0) + QString("so");
    try {
        con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (90, :n)", {{"n", conNul}});
        FAIL() << "se esperaba un error";
    } catch (const ErrorBaseDatos &e) {
        EXPECT_EQ(e.Mensaje(), "Un texto contiene un carácter no admitido (NUL).");
    }
    EXPECT_TRUE(con().Escalar("SELECT Nombre FROM Monedas WHERE idMoneda = 90").isNull());
}

TEST_F(ConexionBD, MinusculasUnicodeEnAmbosMotores)
{
    EXPECT_EQ(con().Escalar("SELECT lower(:t)", {{"t", QString("ÁRBOL Ñandú")}}).toString(), QString("árbol ñandú"));
    EXPECT_EQ(con().Escalar("SELECT f_nombreMoneda(1)").toString(),
              con().Escalar("SELECT Nombre FROM Monedas WHERE idMoneda = 1").toString());
    EXPECT_TRUE(con().Escalar("SELECT f_nombreMoneda(-99)").isNull());
}

// --- SQLite file rules (no server involved)

// The catalogue functions keep their statement prepared on the connection:
// every call reads the rows as they are then, also after the table changes
// shape, row after row of one statement as a join would; a connection that
// used them closes cleanly and opens again.
TEST_F(ConexionBD, FuncionesDelCatalogoLeenLosDatosDeCadaMomento)
{
    EXPECT_TRUE(con().Escalar("SELECT f_nombreMoneda(-7)").isNull());
    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (77, 'Yen'), (78, 'Won')");
    EXPECT_EQ(con().Escalar("SELECT f_nombreMoneda(77)").toString(), QString("Yen"));
    con().Modificar("UPDATE Monedas SET Nombre = 'Yen japonés' WHERE idMoneda = 77");
    EXPECT_EQ(con().Escalar("SELECT f_nombreMoneda(77)").toString(), QString("Yen japonés"));
    con().Modificar("ALTER TABLE Monedas ADD COLUMN Simbolo VARCHAR(5)");
    EXPECT_EQ(con().Escalar("SELECT f_nombreMoneda(78)").toString(), QString("Won"));
    const QString unaPorFila = con()
                                   .Escalar("SELECT COUNT(*) FROM Monedas M LEFT JOIN Monedas N ON (N.idMoneda = "
                                            "M.idMoneda) WHERE f_nombreMoneda(M.idMoneda) = N.Nombre")
                                   .toString();
    EXPECT_EQ(unaPorFila, con().Escalar("SELECT COUNT(*) FROM Monedas").toString());

    {
        Conexion otra(QStringLiteral("ConexionCatalogo"));
        otra.Abrir(Perfil(), UsuarioPg());
        EXPECT_EQ(otra.Escalar("SELECT f_nombreMoneda(1)").toString(),
                  otra.Escalar("SELECT Nombre FROM Monedas WHERE idMoneda = 1").toString());
        otra.Cerrar();
        otra.Abrir(Perfil(), UsuarioPg());
        EXPECT_EQ(otra.Escalar("SELECT f_nombreMes(3)").toString(), QString("Marzo"));
    }
    EXPECT_EQ(con().Escalar("SELECT f_nombreMoneda(77)").toString(), QString("Yen japonés"));
}

class ConexionSQLite : public CarpetaDePrueba
{
};

TEST_F(ConexionSQLite, ArchivoFaltanteSoloSeCreaParaLaBaseEmbebida)
{
    PerfilConexion p;
    p.nombre = "Otra";
    p.motor = Motor::SQLite;
    p.baseDatos = QDir(Raiz()).filePath("no-existe.db");
    Conexion c;
    EXPECT_THROW(c.Abrir(p), ErrorBaseDatos);
    EXPECT_FALSE(QFile::exists(p.baseDatos));

    const PerfilConexion embebida = Alias::PerfilEmbebido("Vardelia");
    c.Abrir(embebida);
    EXPECT_TRUE(c.Conectada());
    EXPECT_TRUE(QFile::exists(Carpetas::BaseEmbebida()));
}

TEST_F(ConexionSQLite, ArchivoQueNoEsBaseDeDatosSeRechaza)
{
    const QString ruta = QDir(Raiz()).filePath("texto.db");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("esto no es una base de datos, es un texto cualquiera de prueba............................");
    f.close();
    PerfilConexion p;
    p.motor = Motor::SQLite;
    p.baseDatos = ruta;
    Conexion c;
    EXPECT_THROW(c.Abrir(p), ErrorBaseDatos);
}

// --- migrations

class MigracionesBD : public BaseDePrueba
{
};

TEST_F(MigracionesBD, CadaGuionSeAplicaUnaSolaVez)
{
    const int ultima = Migraciones::UltimaVersion();
    ASSERT_GT(ultima, 0);
    EXPECT_EQ(Migraciones::VersionActual(con()), ultima);
    const int filas = con().Escalar("SELECT COUNT(*) FROM VersionEsquema").toInt();
    Migraciones::Aplicar(con()); // nothing new: no error, no new rows
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM VersionEsquema").toInt(), filas);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Monedas WHERE idMoneda = 1").toInt(), 1);
}

// A start on an up-to-date server only reads, in three statements whatever
// the number of functions; a function whose body on the server is not the
// program's is put back at the next start.
TEST_F(MigracionesBD, ElArranqueLeeLasFuncionesDeUnaVezYReponeLaCambiada)
{
    qint64 antes = con().SentenciasEnviadas();
    EXPECT_TRUE(FuncionesBase::ServidorAlDia(con()));
    EXPECT_LE(con().SentenciasEnviadas() - antes, 1);
    if (!EsPostgres())
        return;
    antes = con().SentenciasEnviadas();
    Migraciones::Aplicar(con());
    EXPECT_EQ(con().SentenciasEnviadas() - antes, 3) << "the table of versions, the versions and the functions";
    con().EjecutarGuion("CREATE OR REPLACE FUNCTION f_nombreMes(INTEGER) RETURNS VARCHAR AS $cuerpo$\n"
                        "SELECT 'Otro'::VARCHAR\n$cuerpo$ LANGUAGE SQL STABLE;");
    EXPECT_FALSE(FuncionesBase::ServidorAlDia(con()));
    Migraciones::Aplicar(con());
    EXPECT_TRUE(FuncionesBase::ServidorAlDia(con()));
    EXPECT_EQ(con().Escalar("SELECT f_nombreMes(3)").toString(), QString("Marzo"));
}

TEST_F(MigracionesBD, BaseMasNuevaQueElProgramaSeRechaza)
{
    const int ultima = Migraciones::UltimaVersion();
    con().Modificar("INSERT INTO VersionEsquema (version, nombre) VALUES (:v, 'futura')", {{"v", ultima + 1}});
    try {
        Migraciones::Aplicar(con());
        FAIL() << "se esperaba el rechazo";
    } catch (const ErrorBaseDatos &e) {
        EXPECT_TRUE(e.Mensaje().contains("más nueva")) << e.Mensaje().toStdString();
    }
}

TEST_F(MigracionesBD, GuionQueFallaNoDejaNadaAMedias)
{
    Conexion c("vacia");
    c.Abrir(NuevaBaseVacia(), UsuarioPg());
    std::vector<Migraciones::Migracion> lista = {
        {1, "uno", "CREATE TABLE Uno (id @PK@, m @MONEY@, f @FLAG@);\nINSERT INTO Uno (id, m, f) VALUES (1, 10000, 1);"},
        {2, "dos", "CREATE TABLE Dos (id INTEGER PRIMARY KEY);\nINSERT INTO TablaInexistente VALUES (1);"},
    };
    EXPECT_THROW(Migraciones::AplicarLista(c, lista), ErrorBaseDatos);
    EXPECT_EQ(Migraciones::VersionActual(c), 0);
    EXPECT_THROW(c.Escalar("SELECT COUNT(*) FROM Uno"), ErrorBaseDatos);

    lista.pop_back();
    Migraciones::AplicarLista(c, lista);
    EXPECT_EQ(Migraciones::VersionActual(c), 1);

    // A script numbered below one already applied (written in parallel) is still applied.
    lista.push_back({5, "cinco", "CREATE TABLE Cinco (id INTEGER PRIMARY KEY);"});
    Migraciones::AplicarLista(c, lista);
    lista.insert(lista.begin() + 1, {3, "tres", "CREATE TABLE Tres (id INTEGER PRIMARY KEY);"});
    Migraciones::AplicarLista(c, lista);
    EXPECT_EQ(c.Escalar("SELECT COUNT(*) FROM Tres").toInt(), 0);
    EXPECT_EQ(c.Escalar("SELECT COUNT(*) FROM VersionEsquema").toInt(), 3);
    EXPECT_EQ(Migraciones::VersionActual(c), 5);
    // An identity key keeps counting after rows inserted by a script.
    c.Modificar("INSERT INTO Uno (m, f) VALUES (5, 0)");
    EXPECT_EQ(c.Escalar("SELECT MAX(id) FROM Uno").toInt(), 2);
}

// A start while another desk holds the write lock (a long save): with the
// schema up to date nothing needs the lock, so the start does not wait for
// it nor fail.
TEST_F(MigracionesBD, ArrancaMientrasOtroPuestoTieneElBloqueoDeEscritura)
{
    Conexion escribiendo("escribiendo");
    escribiendo.Abrir(Perfil(), UsuarioPg());
    Transaccion t(escribiendo);
    escribiendo.Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (95, 'Franco')");
    QElapsedTimer reloj;
    reloj.start();
    Conexion arranque("arranque");
    arranque.Abrir(Perfil(), UsuarioPg());
    EXPECT_NO_THROW(Migraciones::Aplicar(arranque));
    EXPECT_LT(reloj.elapsed(), 3000);
    EXPECT_EQ(arranque.Escalar("SELECT COUNT(*) FROM Monedas WHERE idMoneda = 95").toInt(), 0);
    t.Confirmar();
    EXPECT_EQ(arranque.Escalar("SELECT COUNT(*) FROM Monedas WHERE idMoneda = 95").toInt(), 1);
}

// Several programs starting at once on a database that does not exist yet
// (the embedded one of a new installation): every one of them opens it. The
// starts are let go together, so that the first round also opens the first
// connections of this process at the same moment.
TEST_F(ConexionSQLite, VariosArranquesCreanLaBaseALaVez)
{
    for (int ronda = 0; ronda < 4; ++ronda) {
        PerfilConexion p = Alias::PerfilEmbebido("Vardelia");
        p.baseDatos = QDir(Raiz()).filePath(QString("nueva-%1.db").arg(ronda));
        std::mutex guarda;
        QStringList errores;
        std::vector<std::thread> hilos;
        std::latch salida(4);
        for (int n = 0; n < 4; ++n)
            hilos.emplace_back([&, n] {
                salida.arrive_and_wait();
                try {
                    Conexion c(QString("arranque%1").arg(n));
                    c.Abrir(p);
                    Migraciones::Aplicar(c);
                } catch (const ErrorVardelia &e) {
                    std::lock_guard<std::mutex> l(guarda);
                    errores << e.TextoCompleto();
                }
            });
        for (auto &h : hilos)
            h.join();
        EXPECT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    }
}

// A start that finds the new database held by another program (one that has
// just created it and is switching it over) waits for it instead of failing
// after the driver's own five seconds.
TEST_F(ConexionSQLite, ArranqueEsperaALaOtraQueTieneLaBaseNueva)
{
    PerfilConexion p = Alias::PerfilEmbebido("Vardelia");
    p.baseDatos = QDir(Raiz()).filePath("ocupada.db");
    std::promise<bool> tomada;
    std::promise<void> arrancando;
    std::thread otro([&] {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "otroPrograma");
            db.setDatabaseName(p.baseDatos);
            QSqlQuery q(db);
            ok = db.open() && q.exec("CREATE TABLE Previa (a INTEGER)") && q.exec("BEGIN EXCLUSIVE");
            tomada.set_value(ok);
            if (ok) {
                // Held for longer than the driver's own wait from the moment
                // the start begins, however late that is.
                arrancando.get_future().wait();
                std::this_thread::sleep_for(std::chrono::milliseconds(6000));
                q.exec("COMMIT");
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("otroPrograma");
    });
    const bool ok = tomada.get_future().get();
    Conexion c("arranque");
    QString error;
    QElapsedTimer reloj;
    reloj.start();
    arrancando.set_value();
    try {
        if (ok)
            c.Abrir(p);
    } catch (const ErrorVardelia &e) {
        error = e.TextoCompleto();
    }
    const qint64 espero = reloj.elapsed();
    otro.join();
    ASSERT_TRUE(ok);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_GT(espero, 5000) << "the start did not wait past the driver's own five seconds";
    EXPECT_EQ(c.Escalar("PRAGMA journal_mode").toString(), "wal");
}

// --- the same column rules on both engines

class ReglasDeColumnasBD : public BaseDePrueba
{
};

// What PostgreSQL refuses by a column's type SQLite refuses too, with the same
// message, on insert and on update, and nothing is stored; values at the
// limit are accepted by both.
TEST_F(ReglasDeColumnasBD, LoQueUnMotorRechazaElOtroTambien)
{
    const QString largo = "Un texto es más largo de lo que admite su campo.";
    const QString rango = "Un número está fuera del rango que admite su campo.";
    const QString tipo = "Un dato no es del tipo que admite su campo.";
    const QString fecha = "Una fecha u hora no es válida.";
    const QString nul = "Un texto contiene un carácter no admitido (NUL).";
    const int idLocalidad = con().Escalar("SELECT MIN(idLocalidad) FROM Localidades").toInt();
    const int idEmpresa = con().Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
    struct Caso {
        const char *columna;
        QVariant valor;
        QString mensaje; // empty: accepted
    };
    const Caso casos[] = {
        {"nombre", QString(51, QChar(u'ñ')), largo},
        {"nombre", QString(50, QChar(u'ñ')), {}},
        {"nombre", QString("Bar") + QChar(0) + "rio", nul},
        {"idUsuario", qint64(3000000000LL), rango},
        {"idUsuario", qint64(-2147483649LL), rango},
        {"idUsuario", qint64(2147483647), {}},
        {"idUsuario", QString("siete"), tipo},
        {"idUsuario", 2.5, tipo},
        {"fechaAlta", QString("2024-02-30"), fecha},
        {"fechaAlta", QString("2023-02-29"), fecha},
        {"fechaAlta", QString("ayer"), fecha},
        {"fechaAlta", QDate(2024, 2, 29), {}},
        {"estado", QString("AB"), largo},
    };
    con().Modificar("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa) VALUES ('Centro', :l, :e)",
                    {{"l", idLocalidad}, {"e", idEmpresa}});
    for (const Caso &c : casos) {
        // PostgreSQL itself rounds a fraction written to an integer column
        // (an assignment cast); only the embedded engine's rule refuses it.
        if (EsPostgres() && c.valor.typeId() == QMetaType::Double)
            continue;
        SCOPED_TRACE(std::string(c.columna) + " " + c.valor.toString().left(12).toStdString());
        const QString columna = QString::fromLatin1(c.columna);
        const Parametros p{{"v", c.valor}, {"l", idLocalidad}, {"e", idEmpresa}};
        const int antes = con().Escalar("SELECT COUNT(*) FROM Barrios").toInt();
        const auto alta = [&] {
            con().Modificar(columna == "nombre"
                                ? QString("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa) VALUES (:v, :l, :e)")
                                : QString("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa, %1) "
                                          "VALUES ('Nuevo', :l, :e, :v)").arg(columna),
                            p);
        };
        const auto cambio = [&] {
            con().Modificar(QString("UPDATE Barrios SET %1 = :v WHERE nombre = 'Centro' AND idLocalidad = :l "
                                    "AND idEmpresa = :e").arg(columna),
                            p);
        };
        if (c.mensaje.isEmpty()) {
            EXPECT_NO_THROW(alta());
            EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Barrios").toInt(), antes + 1);
            con().Modificar("DELETE FROM Barrios WHERE nombre <> 'Centro'");
            continue;
        }
        for (const auto &escribir : {std::function<void()>(alta), std::function<void()>(cambio)}) {
            try {
                escribir();
                ADD_FAILURE() << "se esperaba el rechazo";
            } catch (const ErrorBaseDatos &e) {
                EXPECT_EQ(e.Mensaje(), c.mensaje) << e.Detalle().toStdString();
            }
        }
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Barrios").toInt(), antes);
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Barrios WHERE nombre = 'Centro' AND idUsuario IS NULL "
                                "AND fechaAlta IS NULL AND estado IS NULL").toInt(),
                  1);
    }
}

// A row stored before the rules existed can still be changed in its other
// columns; the rules follow a column added later; installing them again
// changes nothing.
TEST_F(ReglasDeColumnasBD, LasReglasSiguenALasColumnas)
{
    if (EsPostgres())
        GTEST_SKIP() << "PostgreSQL enforces the types by itself";
    con().EjecutarGuion("DROP TRIGGER vreglas_Monedas_alta;\nDROP TRIGGER vreglas_Monedas_cambio;");
    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (96, :n)", {{"n", QString(60, 'x')}});
    EXPECT_FALSE(Migraciones::ReglasDeColumnasAlDia(con()));
    Migraciones::Aplicar(con());
    EXPECT_TRUE(Migraciones::ReglasDeColumnasAlDia(con()));
    con().Modificar("UPDATE Monedas SET idMoneda = 97 WHERE idMoneda = 96");
    EXPECT_THROW(con().Modificar("UPDATE Monedas SET Nombre = :n WHERE idMoneda = 97", {{"n", QString(51, 'y')}}),
                 ErrorBaseDatos);

    con().EjecutarGuion("ALTER TABLE Monedas ADD COLUMN Simbolo VARCHAR(3);");
    EXPECT_FALSE(Migraciones::ReglasDeColumnasAlDia(con()));
    {
        Transaccion t(con());
        Migraciones::InstalarReglasDeColumnas(con());
        t.Confirmar();
    }
    EXPECT_TRUE(Migraciones::ReglasDeColumnasAlDia(con()));
    EXPECT_THROW(con().Modificar("UPDATE Monedas SET Simbolo = 'EURO' WHERE idMoneda = 97"), ErrorBaseDatos);
    con().Modificar("UPDATE Monedas SET Simbolo = 'EUR' WHERE idMoneda = 97");
}
