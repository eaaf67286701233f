/*
 * Gives each test a folder of its own and, in the derived fixture, a freshly created database on
 * SQLite or PostgreSQL, chosen by environment variables. SetUp first prepares the folder and
 * global state, then copies a template database that was migrated beforehand and opens the copy.
 * The template is built by whichever process first finds it missing, under a lock, and takes its
 * final name only once complete. TearDown goes the opposite way: connection, PostgreSQL databases,
 * then hooks and environment.
 */
#include "apoyo/BaseDePrueba.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/engine/EsquemaDelPrograma.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace {
PreparacionDePrueba &preparacion()
{
    // Built on first use, so the hooks can be set even during static initialisation.
    static PreparacionDePrueba p;
    return p;
}
}

void FijarPreparacionDePrueba(PreparacionDePrueba p)
{
    preparacion() = std::move(p);
}

QString EscribirArchivoDePrueba(const QString &ruta, const QByteArray &contenido)
{
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; after a failure
    // the path is still returned.
    EXPECT_TRUE(QDir().mkpath(QFileInfo(ruta).absolutePath())) << ruta.toStdString();
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    EXPECT_EQ(f.write(contenido), contenido.size()) << ruta.toStdString();
    return ruta;
}

void CarpetaDePrueba::SetUp()
{
    // An empty hook is skipped. This one runs before VARDELIA_RAIZ is set; alIniciarCarpeta runs
    // once the folder, the variables and the clock are in place.
    if (preparacion().alIniciar)
        preparacion().alIniciar();
    ASSERT_TRUE(m_raiz.isValid());
    qputenv("VARDELIA_RAIZ", m_raiz.path().toUtf8());
    ReiniciarVariablesFramework();
    ReiniciarVariablesProyecto();
    Reloj::Fijar({});
    if (preparacion().alIniciarCarpeta)
        preparacion().alIniciarCarpeta();
}

void CarpetaDePrueba::TearDown()
{
    FijarConexionInternet(std::nullopt);
    // Runs while VARDELIA_RAIZ still points to the test folder.
    if (preparacion().alTerminar)
        preparacion().alTerminar();
    Reloj::Fijar({});
    qunsetenv("VARDELIA_RAIZ");
}

namespace {
QString servidorPg() { return qEnvironmentVariable("VARDELIA_PG_SERVIDOR", "127.0.0.1"); }
// Gives 0 when the variable is unset or not a number, which SetUp takes as having no server.
int puertoPg() { return qEnvironmentVariableIntValue("VARDELIA_PG_PUERTO"); }

PerfilConexion perfilPg(const QString &base)
{
    PerfilConexion p;
    p.nombre = "Prueba";
    p.motor = Motor::PostgreSQL;
    p.baseDatos = base;
    p.servidor = servidorPg();
    p.puerto = puertoPg();
    p.usuario = BaseDePrueba::UsuarioPg();
    return p;
}

QString nombreAleatorio(const char *prefijo)
{
    // The process id and 64 random bits keep parallel tests apart: "base", process 4321 and the
    // value 255 give "base_4321_ff". The names are lowercase, so PostgreSQL's folding of unquoted
    // identifiers leaves them unchanged.
    return QString("%1_%2_%3")
        .arg(prefijo)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64(), 0, 16);
}

// The name of the template database of this schema: the scripts' contents.
QString nombrePlantilla()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // Any edit to a script, or a change in their order, gives another name and so a new template.
    for (const auto &m : Migraciones::Disponibles())
        h.addData(m.texto.toUtf8());
    return "vplantilla_" + QString::fromLatin1(h.result().toHex().left(16));
}

// The schema is applied once to a template database named after the scripts'
// contents; each test copies it, which is much faster than migrating.
QString plantillaPg(Conexion &mant)
{
    const QString nombre = nombrePlantilla();
    Transaccion t(mant);
    // Held until the transaction ends, so processes check for the template one at a time.
    mant.Escalar("SELECT pg_advisory_xact_lock(991)");
    const bool existe = !mant.Escalar("SELECT 1 FROM pg_database WHERE datname = :n", {{"n", nombre}}).isNull();
    if (!existe) {
        t.Confirmar(); // CREATE DATABASE cannot run in a transaction; take the lock again below
        // A session lock, since it must outlive single statements; it needs an explicit unlock on
        // both the normal and the exception path. Another process may have created the template
        // between the commit and this lock, hence the second check.
        mant.Escalar("SELECT pg_advisory_lock(991)");
        try {
            if (mant.Escalar("SELECT 1 FROM pg_database WHERE datname = :n", {{"n", nombre}}).isNull()) {
                const QString temporal = nombre + "_t" + QString::number(QCoreApplication::applicationPid());
                // Clears what an interrupted run with the same process id may have left.
                mant.Modificar("DROP DATABASE IF EXISTS " + temporal);
                mant.Modificar("CREATE DATABASE " + temporal);
                {
                    // The inner scope ends this connection before the rename, which PostgreSQL
                    // refuses while a session is using the database.
                    Conexion c("plantilla");
                    c.Abrir(perfilPg(temporal), BaseDePrueba::UsuarioPg());
                    Migraciones::Aplicar(c);
                }
                mant.Modificar("ALTER DATABASE " + temporal + " RENAME TO " + nombre);
            }
        } catch (...) {
            mant.Escalar("SELECT pg_advisory_unlock(991)");
            throw;
        }
        mant.Escalar("SELECT pg_advisory_unlock(991)");
        return nombre;
    }
    t.Confirmar();
    return nombre;
}
}

namespace {
// The embedded engine's template: one migrated file per schema and per build
// of the test program (the program also registers functions and column rules
// on the file), kept beside the test program. The first test process that
// needs it migrates it under a lock file; the others wait, then copy it.
QString plantillaSqlite()
{
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    QDir carpeta(programa.absolutePath());
    carpeta.mkpath("plantillas-prueba");
    carpeta.cd("plantillas-prueba");
    // Time and size are in hexadecimal: a program of 4096 bytes ends the name in "_1000.db".
    const QString nombre = nombrePlantilla() + "_"
        + QString::number(programa.lastModified().toMSecsSinceEpoch(), 16) + "_"
        + QString::number(programa.size(), 16) + ".db";
    const QString ruta = carpeta.filePath(nombre);
    // Needs no lock: the file gets this name only by the final rename, so if it exists it is
    // complete.
    if (QFileInfo::exists(ruta))
        return ruta;
    QLockFile cerrojo(ruta + ".lock");
    cerrojo.setStaleLockTime(120000);
    if (!cerrojo.lock())
        throw ErrorVardelia("No se pudo tomar el cerrojo de la base plantilla " + ruta);
    // Another process may have finished it while this one waited for the lock.
    if (QFileInfo::exists(ruta))
        return ruta;
    // Templates of earlier builds go.
    for (const QString &viejo : carpeta.entryList({"vplantilla_*.db"}, QDir::Files))
        carpeta.remove(viejo);
    const QString temporal = ruta + ".migrando";
    QFile::remove(temporal);
    {
        PerfilConexion p;
        p.nombre = "Plantilla";
        p.motor = Motor::SQLite;
        p.baseDatos = temporal;
        p.crearSiFalta = true;
        Conexion c("plantilla");
        c.Abrir(p);
        Migraciones::Aplicar(c);
        // Closing the last connection folds the write-ahead log into the file.
        c.Cerrar();
    }
    // A remaining "-wal" file could hold data that a copy of the main file alone would lose.
    if (QFileInfo::exists(temporal + "-wal") || !QFile::rename(temporal, ruta))
        throw ErrorVardelia("No se pudo preparar la base plantilla " + ruta);
    return ruta;
}
}

QString BaseDePrueba::UsuarioPg()
{
    return qEnvironmentVariable("VARDELIA_PG_USUARIO", "postgres");
}

bool BaseDePrueba::EsPostgres()
{
    return qEnvironmentVariable("VARDELIA_MOTOR_PRUEBAS").compare("POSTGRES", Qt::CaseInsensitive) == 0;
}

PerfilConexion BaseDePrueba::crearBase(bool conEsquema)
{
    if (!EsPostgres()) {
        PerfilConexion p;
        p.nombre = "Prueba";
        p.motor = Motor::SQLite;
        p.baseDatos = QDir(Raiz()).filePath(nombreAleatorio("base") + ".db");
        p.crearSiFalta = true;
        if (conEsquema) {
            if (!QFile::copy(plantillaSqlite(), p.baseDatos))
                throw ErrorVardelia("No se pudo copiar la base plantilla a " + p.baseDatos);
            // The copy takes the template's permissions, and the test must be able to write to it.
            QFile::setPermissions(p.baseDatos, QFile::ReadOwner | QFile::WriteOwner);
            p.crearSiFalta = false;
        }
        return p;
    }
    Conexion mant("mantenimiento");
    mant.Abrir(perfilPg("postgres"), UsuarioPg());
    const QString nombre = nombreAleatorio("vprueba");
    // plantillaPg returns before this statement is sent, so its transaction is already closed when
    // CREATE DATABASE runs.
    if (conEsquema)
        mant.Modificar("CREATE DATABASE " + nombre + " TEMPLATE " + plantillaPg(mant));
    else
        mant.Modificar("CREATE DATABASE " + nombre);
    // Noted only after creation succeeds; TearDown drops what is listed here, including bases from
    // NuevaBaseVacia.
    m_basesPg << nombre;
    return perfilPg(nombre);
}

void BaseDePrueba::SetUp()
{
    CarpetaDePrueba::SetUp();
    // Without a port the test is skipped, unless VARDELIA_PG_OBLIGATORIO is "1", which makes the
    // absence a failure.
    if (EsPostgres() && puertoPg() == 0) {
        if (qEnvironmentVariable("VARDELIA_PG_OBLIGATORIO") == "1")
            FAIL() << "No hay servidor PostgreSQL de prueba (VARDELIA_PG_PUERTO).";
        GTEST_SKIP() << "Sin servidor PostgreSQL de prueba";
    }
    try {
        m_perfil = crearBase(true);
        m_con = std::make_unique<Conexion>("DBTarvo");
        m_con->Abrir(m_perfil, UsuarioPg());
    } catch (const ErrorVardelia &e) {
        FAIL() << e.TextoCompleto().toStdString();
    }
}

PerfilConexion BaseDePrueba::NuevaBaseVacia()
{
    return crearBase(false);
}

void BaseDePrueba::TearDown()
{
    // Closed first, so the test's own session is gone before its database is dropped.
    if (m_con)
        m_con->Cerrar();
    m_con.reset();
    if (!m_basesPg.isEmpty()) {
        // A failed cleanup does not fail the test. The first error ends the loop and the list is
        // cleared anyway, so the remaining databases stay on the server.
        try {
            Conexion mant("mantenimiento");
            mant.Abrir(perfilPg("postgres"), UsuarioPg());
            // FORCE ends sessions a test left open, which would otherwise block the drop.
            for (const QString &b : m_basesPg)
                mant.Modificar("DROP DATABASE IF EXISTS " + b + " WITH (FORCE)");
        } catch (const ErrorVardelia &) {
        }
        m_basesPg.clear();
    }
    CarpetaDePrueba::TearDown();
}
