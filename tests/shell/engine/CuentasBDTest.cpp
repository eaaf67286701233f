/*
 * Exercises the first start, password changes and temporary passwords. The first-start tests run
 * the same creation directly and through a console whose reader and writer are lambdas, so
 * prompts, hidden input and output can be checked without a terminal. The password fixture creates
 * an agency and a user on top of the base database, and its test works through the global current
 * user, which must be reset afterwards. Refused operations are checked twice: by the error
 * reported and by the stored data staying as it was.
 */
#include "apoyo/BaseDePrueba.h"
#include "shell/DatosShell.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/engine/Cuentas.h"

#include <QSet>

namespace {

// ------------------------------------------------------------- first start

class PrimerInicioBD : public BaseDePrueba
{
protected:
    // Valid only if the blanks are trimmed before comparing: the password has them at both ends
    // and its confirmation has none.
    static DatosPrimerInicio datos()
    {
        return {"  Inmobiliaria Norte ", "Laura Gómez", " laura@norte.com.ar ", " clave123 ", "clave123"};
    }
};

TEST_F(PrimerInicioBD, ValidaLosDatos)
{
    struct Caso {
        DatosPrimerInicio d;
        const char *problema;
    };
    // Each row spoils one thing in otherwise valid data. Six blanks reach the minimum length only
    // if left untrimmed, and "clave" has five characters, one short of it.
    const Caso casos[] = {
        {{" ", "Laura", "laura@norte.com.ar", "clave123", "clave123"},
         "- Por favor indique el nombre de la inmobiliaria que usará el sistema."},
        {{"Norte", "", "laura@norte.com.ar", "clave123", "clave123"}, "- Por favor indique su nombre."},
        {{"Norte", "Laura", "  ", "clave123", "clave123"}, "- Por favor indique su e-mail."},
        {{"Norte", "Laura", "laura@norte.com.ar", "      ", "      "},
         "- Por favor indique una contraseña válida ( mínimo 6 caracteres )."},
        {{"Norte", "Laura", "laura@norte.com.ar", "clave", "clave"},
         "- Por favor indique una contraseña válida ( mínimo 6 caracteres )."},
        {{"Norte", "Laura", "laura@norte.com.ar", "clave123", "clave124"},
         "- Su nueva contraseña y la confirmación de la misma no coinciden."},
        {{"Norte", "Laura", "laura@norte", "clave123", "clave123"}, "- El e-mail ingresado no es válido."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.problema);
        const QStringList p = PrimerInicio::Validar(con(), c.d);
        EXPECT_TRUE(p.contains(QString::fromUtf8(c.problema))) << p.join(" | ").toStdString();
        // Crear has to validate by itself, since a caller may not have called Validar first.
        EXPECT_THROW(PrimerInicio::Crear(con(), c.d), ErrorVardelia);
    }
    EXPECT_TRUE(PrimerInicio::Validar(con(), datos()).isEmpty());
    EXPECT_TRUE(PrimerInicio::Necesario(con()));
    // This agency is not one made by the test: each Crear above must throw and leave no row
    // behind.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Empresa").toInt(), 1);
}

TEST_F(PrimerInicioBD, DesdeLaConsola)
{
    QStringList entradas = {"Inmobiliaria Norte", "Laura", "laura@norte.com.ar", "clave123", "clave123"};
    QStringList salida;
    QList<bool> ocultas;
    // Records whether each prompt hides its input. Once the answers run out it returns an empty
    // string, because takeFirst needs a non-empty list.
    auto leer = [&](const QString &, bool oculto) {
        ocultas << oculto;
        return entradas.isEmpty() ? QString() : entradas.takeFirst();
    };
    auto escribir = [&](const QString &t) { salida << t; };
    EXPECT_EQ(PrimerInicio::EjecutarEnConsola(con(), leer, escribir), 0);
    // Only the password and its confirmation are typed without echo.
    EXPECT_EQ(ocultas, QList<bool>({false, false, false, true, true}));
    EXPECT_FALSE(PrimerInicio::Necesario(con()));
    // No password reaches the output.
    EXPECT_FALSE(salida.join("\n").contains("clave123"));

    // A second run does not ask again.
    salida.clear();
    entradas = {"Otra", "Otro", "otro@x.com.ar", "clave123", "clave123"};
    EXPECT_EQ(PrimerInicio::EjecutarEnConsola(con(), leer, escribir), 1);
    // All five answers are still queued, which proves that the refusal came before the first
    // prompt.
    EXPECT_EQ(entradas.size(), 5);
    EXPECT_TRUE(salida.value(0).startsWith("La base de datos ya tiene usuarios"));
}

TEST_F(PrimerInicioBD, ConsolaConDatosInvalidosNoCreaNada)
{
    QStringList entradas = {"Norte", "Laura", "laura@norte.com.ar", "clave", "clave"};
    QStringList salida;
    auto leer = [&](const QString &, bool) { return entradas.takeFirst(); };
    // The exit code is 1 here as well as when users already exist, so the message checked next
    // tells the two cases apart.
    EXPECT_EQ(PrimerInicio::EjecutarEnConsola(con(), leer, [&](const QString &t) { salida << t; }), 1);
    EXPECT_TRUE(salida.contains("- Por favor indique una contraseña válida ( mínimo 6 caracteres )."));
    EXPECT_TRUE(PrimerInicio::Necesario(con()));
}

// --------------------------------------------------------- password change

class CuentasBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so without
        // this check the inserts below would run on an unprepared fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(14, 7)));
        idEmpresa = ApoyoShell::CrearEmpresa(con(), "Inmobiliaria Sur");
        idAna = ApoyoShell::CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1);
    }
    void TearDown() override
    {
        // The current user is a global that outlives the test; left set, it would leak into the
        // next one.
        UsuarioActual = TUsuario{};
        BaseDePrueba::TearDown();
    }
    QString Hash(int idUsuario)
    {
        return con().Escalar("SELECT Password FROM Usuarios WHERE idUsuario = :u", {{"u", idUsuario}}).toString();
    }

    int idEmpresa = 0;
    int idAna = 0;
};

TEST_F(CuentasBD, CambioClaveNoCambiaLaDeOtraEmpresa)
{
    // A user record pointing at another agency's user changes nothing.
    const int otra = ApoyoShell::CrearEmpresa(con(), "Otra");
    UsuarioActual.idUsuario = idAna;
    UsuarioActual.idEmpresa = otra;
    const QString antes = Hash(idAna);
    // The password given is the right one, yet it is reported as incorrect because the user does
    // not belong to that agency.
    EXPECT_EQ(Cuentas::ValidarCambioClave(con(), idAna, otra, "clave123", "nueva123", "nueva123"),
              QStringList{"- La Contraseña Actual es incorrecta."});
    EXPECT_THROW(Cuentas::GuardarClave(con(), idAna, otra, "nueva123"), ErrorVardelia);
    EXPECT_EQ(Hash(idAna), antes);
}

TEST(ClaveTemporal, EsLargaYVariaEntreLlamadas)
{
    // A set drops duplicates, so its size reaches 50 only if all the generated passwords differ.
    QSet<QString> vistas;
    for (int i = 0; i < 50; ++i) {
        const QString c = Cuentas::ClaveTemporal();
        EXPECT_EQ(c.size(), 12);
        // Blanks at the ends would be lost wherever a typed password is trimmed.
        EXPECT_EQ(c.trimmed(), c);
        vistas.insert(c);
    }
    EXPECT_EQ(vistas.size(), 50);
}

} // namespace
