// The two-desk race the database tests rely on: it reports a wait only when
// the other desk did wait for the held lock, and whatever either desk threw.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "plataforma/Errores.h"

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
// until the other waited for it; what a desk threw before the start comes
// back and lets the other go alone.
TEST_F(CarreraEntrePuestosBD, AmbosALaVezCuentaLosCruces)
{
    struct Caso {
        const char *nombre;
        bool cruzan;     // each desk calls Cruzar() once its write is done
        bool fallaUno;   // desk 1 throws before the start
        bool hayCruce;
        int suma;
    };
    const Caso casos[] = {
        {"both write and hold", true, false, true, 2},
        {"neither holds", false, false, false, 2},
        {"one fails before the start", true, true, false, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        con().Modificar("UPDATE PruebaCarrera SET n = 0");
        CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
        const auto cruce = carrera.ALaVez(QStringLiteral("puesto"), [&](int i, Conexion &c, const auto &largar) {
            if (caso.fallaUno && i == 1)
                throw ErrorVardelia("falla antes de largar");
            largar();
            Transaccion t(c);
            Sumar(c);
            if (caso.cruzan)
                carrera.Cruzar();
            t.Confirmar();
        });
        EXPECT_EQ(cruce.cruces > 0, caso.hayCruce) << cruce.cruces;
        EXPECT_EQ(cruce.errores, caso.fallaUno ? QStringList{"falla antes de largar"} : QStringList());
        EXPECT_EQ(Suma(), caso.suma);
    }
}

} // namespace
