// The two-desk race the database tests rely on: it reports a wait only when
// the other desk did wait for the held lock, and whatever either desk threw.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "apoyo/EsperarHasta.h"
#include "plataforma/Errores.h"

#include <atomic>

namespace {

class CarreraEntrePuestosBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        con().EjecutarGuion("CREATE TABLE PruebaCarrera (id INTEGER PRIMARY KEY, n INTEGER);");
        con().Modificar("INSERT INTO PruebaCarrera (id, n) VALUES (1, 0)");
    }
    static void Sumar(Conexion &c) { c.ModificarUna("UPDATE PruebaCarrera SET n = n + 1 WHERE id = 1"); }
    int Suma() { return con().Escalar("SELECT n FROM PruebaCarrera WHERE id = 1").toInt(); }
};

TEST_F(CarreraEntrePuestosBD, InformaSiElOtroPuestoEsperoYQueFallo)
{
    using Encuentro = CarreraEntrePuestos::Encuentro;
    enum class Otro { Escribe, Lee };
    struct Caso {
        const char *nombre;
        bool retieneAqui;   // the holding desk runs on the test's thread
        bool fallaAntes;    // the holding desk throws before it holds
        Otro otro;
        Encuentro encuentro;
        int suma;
    };
    const Caso casos[] = {
        {"the other desk writes the held row", false, false, Otro::Escribe, Encuentro::Espero, 2},
        {"held on this desk, the other writes", true, false, Otro::Escribe, Encuentro::Espero, 2},
        {"the other desk only reads", false, false, Otro::Lee, Encuentro::Termino, 1},
        {"the holding desk fails first", false, true, Otro::Escribe, Encuentro::Nada, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        con().Modificar("UPDATE PruebaCarrera SET n = 0");
        CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
        int leido = -1;
        const auto retiene = [&](Conexion &c) {
            if (caso.fallaAntes)
                throw ErrorVardelia("falla antes de retener");
            Transaccion t(c);
            Sumar(c);
            // The other desk's thread, going through the same code, is not held.
            carrera.Retener();
            t.Confirmar();
        };
        const auto otro = [&](Conexion &c) {
            carrera.Retener();
            if (caso.otro == Otro::Escribe)
                Sumar(c);
            else
                leido = c.Escalar("SELECT n FROM PruebaCarrera WHERE id = 1").toInt();
        };
        const CarreraEntrePuestos::Resultado r =
            caso.retieneAqui
                ? carrera.RetieneEstePuesto(con(), [&] { retiene(con()); }, QStringLiteral("otroPuesto"), otro)
                : carrera.RetieneOtroPuesto(QStringLiteral("otroPuesto"), retiene, con(), [&] { otro(con()); });
        EXPECT_EQ(r.encuentro, caso.encuentro);
        EXPECT_EQ(r.errorRetiene, caso.fallaAntes ? QString("falla antes de retener") : QString());
        EXPECT_TRUE(r.errorOtro.isEmpty()) << r.errorOtro.toStdString();
        EXPECT_EQ(Suma(), caso.suma);
        if (caso.otro == Otro::Lee)
            EXPECT_EQ(leido, 0) << "the other desk read the held desk's uncommitted write";
    }
}

// What the other desk throws comes back, and the holding desk is let go.
TEST_F(CarreraEntrePuestosBD, ElErrorDelOtroPuestoVuelve)
{
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("otroPuesto"),
        [&](Conexion &c) {
            Transaccion t(c);
            Sumar(c);
            carrera.Retener();
            t.Confirmar();
        },
        con(), [] { throw ErrorConcurrencia(); });
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Termino);
    EXPECT_TRUE(r.errorRetiene.isEmpty()) << r.errorRetiene.toStdString();
    EXPECT_EQ(r.errorOtro, ErrorConcurrencia::TextoPorDefecto());
    EXPECT_EQ(Suma(), 1);
}

// Both desks at once: a crossing is counted only where a desk held its lock
// until the other waited for it, or where both were held at Cruzar() at the
// same moment (both had read, neither had written); a desk that gets there
// once the other has committed is not a crossing, even while the other's
// thread still runs. What a desk threw before the start comes back and lets
// the other go alone.
TEST_F(CarreraEntrePuestosBD, AmbosALaVezCuentaLosCruces)
{
    enum class Trabajo {
        Suma,         // writes the row, then Cruzar(): holds its lock there
        SumaYSigue,   // the same, and its thread runs on until the other has passed Cruzar()
        LeeYMarca,    // reads, Cruzar(), then writes only if the row is as it read it
        SinCruce,     // writes, never calls Cruzar()
    };
    struct Caso {
        const char *nombre;
        Trabajo trabajo;
        bool fallaUno;   // desk 1 throws before the start
        int minimo, maximo; // crossings counted
        int suma;
        int rechazos;
    };
    const Caso casos[] = {
        {"both write and hold", Trabajo::Suma, false, 1, 1, 2, 0},
        {"the second gets there once the first committed, its thread running", Trabajo::SumaYSigue, false, 1, 1, 2,
         0},
        {"both read before either writes (PostgreSQL)", Trabajo::LeeYMarca, false, 1, 2, 1, 1},
        {"neither holds", Trabajo::SinCruce, false, 0, 0, 2, 0},
        {"one fails before the start", Trabajo::Suma, true, 0, 0, 1, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        con().Modificar("UPDATE PruebaCarrera SET n = 0");
        CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
        std::atomic<int> pasaron{0};
        const auto cruce = carrera.ALaVez(QStringLiteral("puesto"), [&](int i, Conexion &c, const auto &largar) {
            if (caso.fallaUno && i == 1)
                throw ErrorVardelia("falla antes de largar");
            largar();
            Transaccion t(c);
            if (caso.trabajo == Trabajo::LeeYMarca) {
                const int leido = c.Escalar("SELECT n FROM PruebaCarrera WHERE id = 1").toInt();
                carrera.Cruzar();
                c.ModificarUna("UPDATE PruebaCarrera SET n = n + 1 WHERE id = 1 AND n = :leido", {{"leido", leido}});
                t.Confirmar();
                return;
            }
            Sumar(c);
            if (caso.trabajo != Trabajo::SinCruce)
                carrera.Cruzar();
            ++pasaron;
            t.Confirmar();
            if (caso.trabajo == Trabajo::SumaYSigue)
                EXPECT_TRUE(EsperarHasta([&] { return pasaron >= 2; })) << "the other desk never passed";
        });
        EXPECT_GE(cruce.cruces, caso.minimo);
        EXPECT_LE(cruce.cruces, caso.maximo);
        // SQLite serialises the writers from their BEGIN: the second desk
        // waits for the first there, then reads what it wrote.
        const bool serializa = caso.trabajo == Trabajo::LeeYMarca && !EsPostgres();
        EXPECT_EQ(Suma(), serializa ? 2 : caso.suma);
        if (caso.fallaUno)
            EXPECT_EQ(cruce.errores, QStringList{"falla antes de largar"});
        else
            EXPECT_EQ(cruce.errores.size(), serializa ? 0 : caso.rechazos) << cruce.errores.join('\n').toStdString();
        for (const QString &e : cruce.errores)
            if (!caso.fallaUno)
                EXPECT_EQ(e, ErrorConcurrencia::TextoPorDefecto());
    }
}

} // namespace
