// The window kit's one keyed step (GrabarConClave, IntentarConClave) and the
// one routine of a keyed save (GrabacionUnica::Grabar): a save that came back
// from its engine without going through the routine, and without saying that
// it refused what it was handed, is a programming fault, never reported as
// saved; one its engine refused writes nothing and keeps its key.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/ErroresEnEventos.h"
#include "apoyo/ServiciosGrabados.h"

#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/ui/Aplicacion.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class GrabacionConClaveBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    static constexpr int Empresa = 1;

    int Monedas() { return con().Escalar("SELECT COUNT(*) FROM Monedas WHERE idMoneda >= 100").toInt(); }

    // The currency 101 saved under `g` as an engine saves it, through the
    // routine, in a transaction of its own.
    void GrabarMoneda(GrabacionUnica &g)
    {
        Transaccion t(con());
        GrabacionUnica::Escritura e;
        e.tipo = QStringLiteral("Monedas");
        e.escribir = [&](const GrabacionUnica::Destino &d) {
            return ColumnasDeFila(QStringLiteral("Monedas"), QStringLiteral("idMoneda"))
                .Valor(QStringLiteral("Nombre"), QStringLiteral("Peso"))
                .AlAgregar(QStringLiteral("idMoneda"), 101)
                .Escribir(con(), d);
        };
        GrabacionUnica::Grabar(con(), Empresa, g, e);
        t.Confirmar();
    }
    // The same currency written by hand: a save that forgot the routine.
    void GrabarMonedaAMano()
    {
        Transaccion t(con());
        con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (101, 'Peso')");
        t.Confirmar();
    }

    static PalabrasDeGrabacion Palabras()
    {
        return {.queNoSeHizo = QStringLiteral("la moneda no se registró"),
                .yaRegistrado = QStringLiteral("La moneda ya había quedado registrada"),
                .hecho = QStringLiteral("Se grabó la moneda.")};
    }
};

} // namespace

// By how the engine's save came back: through the routine (saved, said so,
// the key forgotten), refused by the engine (nothing written, nothing said,
// the key kept), or neither (a programming fault in its own words, nothing
// reported as saved, the key kept), also when the routine and a refusal are
// mixed in one attempt.
TEST_F(GrabacionConClaveBD, UnaGrabacionQueNoPasaPorLaRutinaEsUnErrorDeProgramacion)
{
    enum class Fin { Grabada, Rehusada, ErrorDeProgramacion };
    struct Caso {
        const char *que;
        std::function<void(GrabacionUnica &)> grabar;
        Fin fin;
        int monedas; // what stays written
    };
    const Caso casos[] = {
        {"por la rutina", [this](GrabacionUnica &g) { GrabarMoneda(g); }, Fin::Grabada, 1},
        {"escrita a mano, sin la rutina", [this](GrabacionUnica &) { GrabarMonedaAMano(); },
         Fin::ErrorDeProgramacion, 1},
        {"de vuelta sin escribir ni rehusarse", [](GrabacionUnica &) {},
         Fin::ErrorDeProgramacion, 0},
        {"rehusada por el motor", [](GrabacionUnica &g) { g.Rehusar(); }, Fin::Rehusada, 0},
        {"rehusada después de la rutina",
         [this](GrabacionUnica &g) {
             GrabarMoneda(g);
             g.Rehusar();
         },
         Fin::ErrorDeProgramacion, 1},
        {"por la rutina después de rehusarse",
         [this](GrabacionUnica &g) {
             g.Rehusar();
             GrabarMoneda(g);
         },
         Fin::ErrorDeProgramacion, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        con().Modificar("DELETE FROM Monedas WHERE idMoneda >= 100");
        mensajes.clear();
        reportes.clear();
        GrabacionUnica g;
        switch (c.fin) {
        case Fin::Grabada:
            EXPECT_TRUE(GrabarConClave(g, QStringLiteral("Peso"), c.grabar, Palabras()));
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_EQ(mensajes.front().texto, QStringLiteral("Se grabó la moneda."));
            EXPECT_FALSE(g.Preparada()) << "the next save gets a key of its own";
            break;
        case Fin::Rehusada:
            EXPECT_FALSE(GrabarConClave(g, QStringLiteral("Peso"), c.grabar, Palabras()));
            EXPECT_TRUE(mensajes.empty()) << "the window shows the engine's reasons itself";
            EXPECT_TRUE(g.Preparada()) << "the key stays for the next attempt";
            break;
        case Fin::ErrorDeProgramacion:
            try {
                GrabarConClave(g, QStringLiteral("Peso"), c.grabar, Palabras());
                ADD_FAILURE() << "a save that skipped the routine was taken as saved";
            } catch (const ErrorDeProgramacion &e) {
                EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("Error de programación: "))) << e.what();
            }
            EXPECT_TRUE(mensajes.empty()) << "nothing is said saved, nor failed in the user's words";
            EXPECT_TRUE(g.Preparada());
            break;
        }
        EXPECT_TRUE(reportes.empty());
        EXPECT_EQ(Monedas(), c.monedas);
    }

    // A bulk run's step, which says its outcomes itself, alike.
    GrabacionUnica g;
    EXPECT_THROW(IntentarConClave(g, QStringLiteral("Peso"), [](GrabacionUnica &) {}), ErrorDeProgramacion);
    EXPECT_EQ(IntentarConClave(g, QStringLiteral("Peso"), [](GrabacionUnica &clave) { clave.Rehusar(); }),
              IntentoConClave::Detenido);
}

// A save that skipped the routine, pressed as the user presses it: the fault
// reaches the program's report of an error no window caught, in its own
// words; that report is what fails any test of that editor.
TEST_F(GrabacionConClaveBD, UnaGrabacionSinLaRutinaLlegaAlReporteDelPrograma)
{
    std::shared_ptr<QString> reportado;
    AplicacionVardelia::FijarAviso([&reportado](const std::exception *e) {
        reportado = std::make_shared<QString>(e ? TextoDeError(*e) : QStringLiteral("?"));
    });
    GrabacionUnica g;
    bool grabada = false;
    QTimer::singleShot(0, qApp, [&] {
        grabada = GrabarConClave(g, QStringLiteral("Peso"), [this](GrabacionUnica &) { GrabarMonedaAMano(); },
                                 Palabras());
    });
    const bool llego = QTest::qWaitFor([&] { return reportado != nullptr; }, 10000);
    FallarSiUnErrorEscapaDeUnEvento();
    ASSERT_TRUE(llego) << "the fault was caught as an ordinary failure";
    EXPECT_EQ(*reportado, GrabacionUnica::TextoSinRutina());
    EXPECT_FALSE(grabada);
    EXPECT_TRUE(mensajes.empty());
}

namespace {

class ConexionPerdidaBD : public GrabacionConClaveBD
{
protected:
    enum class Corte { Ninguno, AntesDeLeer, TrasEscribir };

    // The currency 101 named `nombre`, saved under `g` through the routine;
    // the connection lost before the routine read the earlier attempts, or
    // once it wrote, before the commit.
    void Moneda(GrabacionUnica &g, const QString &nombre, Corte corte)
    {
        Transaccion t(con());
        if (corte == Corte::AntesDeLeer)
            throw ErrorConexionPerdida(QStringLiteral("corte"));
        GrabacionUnica::Escritura e;
        e.tipo = QStringLiteral("Monedas");
        e.escribir = [&](const GrabacionUnica::Destino &d) {
            return ColumnasDeFila(QStringLiteral("Monedas"), QStringLiteral("idMoneda"))
                .Valor(QStringLiteral("Nombre"), nombre)
                .AlAgregar(QStringLiteral("idMoneda"), 101)
                .Escribir(con(), d);
        };
        GrabacionUnica::Grabar(con(), Empresa, g, e);
        if (corte == Corte::TrasEscribir)
            throw ErrorConexionPerdida(QStringLiteral("corte"));
        t.Confirmar();
    }
    bool Guardar(GrabacionUnica &g, const QString &nombre, Corte corte, const PalabrasDeGrabacion &palabras)
    {
        return GrabarConClave(g, nombre, [&](GrabacionUnica &clave) { Moneda(clave, nombre, corte); }, palabras);
    }
    // "Peso" saved, its answer lost once the server stored it.
    void GuardadaSinRespuesta(GrabacionUnica &g, const PalabrasDeGrabacion &palabras)
    {
        con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar());
            return false;
        });
        EXPECT_FALSE(Guardar(g, QStringLiteral("Peso"), Corte::Ninguno, palabras));
        ASSERT_TRUE(g.Incierta());
        ASSERT_EQ(Nombre(), QStringLiteral("Peso"));
    }
    QString Nombre() { return con().Escalar("SELECT Nombre FROM Monedas WHERE idMoneda = 101").toString(); }
    // What the step said of the connection lost, before its technical detail.
    QString Dicho() const
    {
        QStringList dicho;
        for (const ReporteMensajes &r : reportes)
            dicho << r.lineas.value(0);
        for (const MensajeGrabado &m : mensajes)
            dicho << m.texto;
        return dicho.join('\n');
    }
};

} // namespace

// A connection lost before the commit is said by what the step knows of the
// record, in the gender and number of the words that name it: the window's
// words for a record not stored before; for one stored before (found so by
// this attempt, or an editor opened on a stored record) that only the
// change was lost and the record stands as it was; for this very content
// found stored, that it was not written again; for one an earlier attempt of
// unknown outcome may have stored, this attempt cut before it read whether
// it had, that this attempt wrote nothing and that one may have. Never that
// a record stored, or perhaps stored, was not saved. The next save stores
// the change once.
TEST_F(ConexionPerdidaBD, DiceQueSoloSePerdioElCambioDeLoQueYaEstabaGrabado)
{
    const PalabrasDeGrabacion moneda = Palabras();
    const PalabrasDeGrabacion permisos{.queNoSeHizo = QStringLiteral("los permisos no se guardaron"),
                                       .yaRegistrado = QStringLiteral("Los permisos del perfil ya habían quedado "
                                                                      "guardados")};
    PalabrasDeGrabacion guardada = moneda;
    guardada.registroGuardado = true;
    PalabrasDeGrabacion sinNombre = moneda;
    sinNombre.yaRegistrado.clear();
    struct Caso {
        const char *que;
        bool antes;          // "Peso" stored by an attempt whose answer was lost
        const char *segunda; // what the cut attempt saves
        Corte corte;
        PalabrasDeGrabacion palabras;
        QString dice;
        const char *queda; // the currency stored after the cut (empty: none)
    };
    const Caso casos[] = {
        {"nunca guardada", false, "Peso", Corte::TrasEscribir, moneda, "la moneda no se registró", ""},
        {"guardada y cambiada", true, "Dólar", Corte::TrasEscribir, moneda,
         "el cambio no se guardó, y la moneda sigue registrada como estaba", "Peso"},
        {"guardada y cambiada, en plural", true, "Dólar", Corte::TrasEscribir, permisos,
         "el cambio no se guardó, y los permisos del perfil siguen guardados como estaban", "Peso"},
        {"guardada y cambiada, sin nombre", true, "Dólar", Corte::TrasEscribir, sinNombre,
         "el cambio no se guardó, y lo que se había registrado sigue como estaba", "Peso"},
        {"guardada y repetida igual", true, "Peso", Corte::TrasEscribir, moneda,
         "la moneda ya había quedado registrada y no se volvió a grabar", "Peso"},
        {"guardada, cortada antes de leerla", true, "Dólar", Corte::AntesDeLeer, moneda,
         "esta vez no se grabó nada, y la moneda puede haber quedado registrada la vez anterior", "Peso"},
        {"guardada, cortada antes de leerla, en plural", true, "Dólar", Corte::AntesDeLeer, permisos,
         "esta vez no se grabó nada, y los permisos del perfil pueden haber quedado guardados la vez anterior",
         "Peso"},
        {"abierta sobre una guardada", false, "Dólar", Corte::AntesDeLeer, guardada,
         "el cambio no se guardó, y la moneda sigue registrada como estaba", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        con().Modificar("DELETE FROM Monedas WHERE idMoneda >= 100");
        GrabacionUnica g;
        if (c.antes)
            GuardadaSinRespuesta(g, c.palabras);
        if (HasFatalFailure())
            return;
        mensajes.clear();
        reportes.clear();
        EXPECT_FALSE(Guardar(g, QString::fromUtf8(c.segunda), c.corte, c.palabras));
        EXPECT_EQ(Dicho(), ErrorConexionPerdida::Texto(c.dice));
        EXPECT_EQ(Nombre(), QString::fromUtf8(c.queda)) << "nothing written";

        // The server answers: the same window saves it, once.
        if (!c.antes)
            continue;
        mensajes.clear();
        reportes.clear();
        EXPECT_TRUE(Guardar(g, QString::fromUtf8(c.segunda), Corte::Ninguno, c.palabras));
        EXPECT_EQ(Nombre(), QString::fromUtf8(c.segunda));
        EXPECT_EQ(Monedas(), 1);
    }
}
