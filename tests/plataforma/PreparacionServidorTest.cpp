// scripts/preparar-servidor.sh against the test's PostgreSQL server: the
// account it creates owns its database and can build the whole schema with
// no other right; run again it changes only the password.
#include "apoyo/BaseDePrueba.h"
#include "shell/engine/EsquemaDelPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QRandomGenerator>

namespace {

class PreparacionServidorBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (!EsPostgres())
            GTEST_SKIP() << "prepara un servidor PostgreSQL";
        const QString n = QString::number(QRandomGenerator::global()->bounded(1000000));
        usuario = "ofi'cina Web" + n; // a quote and a capital letter: quoted by the script
        base = "vardelia_preparada_" + n;
    }
    void TearDown() override
    {
        if (EsPostgres() && !base.isEmpty()) {
            Conexion admin;
            PerfilConexion p = Perfil();
            p.baseDatos = "postgres";
            admin.Abrir(p, UsuarioPg());
            admin.EjecutarGuion(QString("DROP DATABASE IF EXISTS \"%1\";").arg(base));
            admin.EjecutarGuion(QString("DROP ROLE IF EXISTS \"%1\";").arg(QString(usuario).replace('"', "\"\"")));
        }
        BaseDePrueba::TearDown();
    }
    // Runs the script with the password on its standard input, with the psql
    // options that reach the test's server as an administrator; with an
    // environment of its own, without options (the server of this machine,
    // or the one PGHOST and PGPORT name).
    int Preparar(const QByteArray &clave, QString *salida = nullptr, const QProcessEnvironment *entorno = nullptr)
    {
        const QString script = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/"
                                               + QStringLiteral(VARDELIA_DATOS_PRUEBA)
                                               + "/../../scripts/preparar-servidor.sh");
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList argumentos{script, "--usuario", usuario, "--base", base};
        if (entorno)
            p.setProcessEnvironment(*entorno);
        else
            argumentos << "--" << "-h" << Perfil().servidor << "-p" << QString::number(Perfil().puerto) << "-U"
                       << UsuarioPg();
        p.start("bash", argumentos);
        p.write(clave + "\n");
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        if (salida)
            *salida = QString::fromUtf8(p.readAll());
        return p.exitCode();
    }
    QVariant ComoAdministrador(const QString &sql)
    {
        Conexion admin;
        PerfilConexion p = Perfil();
        p.baseDatos = "postgres";
        admin.Abrir(p, UsuarioPg());
        return admin.Escalar(sql, {{"u", usuario}, {"b", base}});
    }
    QString usuario, base;
};

TEST_F(PreparacionServidorBD, LaCuentaCreaElEsquemaYRepetirSoloCambiaLaClave)
{
    QString salida;
    ASSERT_EQ(Preparar("una clave segura", &salida), 0) << salida.toStdString();
    // Only the SCRAM verifier reached the server; no administrator rights.
    EXPECT_TRUE(ComoAdministrador("SELECT rolpassword FROM pg_authid WHERE rolname = :u")
                    .toString()
                    .startsWith("SCRAM-SHA-256$4096:"));
    EXPECT_EQ(ComoAdministrador("SELECT CAST(rolsuper OR rolcreatedb OR rolcreaterole AS INTEGER) FROM pg_roles "
                                "WHERE rolname = :u")
                  .toInt(),
              0);
    EXPECT_EQ(ComoAdministrador("SELECT CAST(pg_get_userbyid(datdba) AS TEXT) FROM pg_database WHERE datname = :b")
                  .toString(),
              usuario);

    // The program, logged in as the account, builds its whole schema.
    PerfilConexion p = Perfil();
    p.baseDatos = base;
    {
        Conexion cuenta;
        cuenta.Abrir(p, usuario);
        Migraciones::Aplicar(cuenta);
        EXPECT_GE(cuenta.Escalar("SELECT COUNT(*) FROM VersionEsquema").toInt(), 1);
        cuenta.Modificar("INSERT INTO Paises (idPais, Nombre) VALUES (9999, 'Patria')");
    }
    const QString antes = ComoAdministrador("SELECT rolpassword FROM pg_authid WHERE rolname = :u").toString();

    // Again: another password, the data kept.
    ASSERT_EQ(Preparar("otra clave segura", &salida), 0) << salida.toStdString();
    EXPECT_NE(ComoAdministrador("SELECT rolpassword FROM pg_authid WHERE rolname = :u").toString(), antes);
    Conexion cuenta;
    cuenta.Abrir(p, usuario);
    EXPECT_EQ(cuenta.Escalar("SELECT COUNT(*) FROM Paises WHERE Nombre = 'Patria'").toInt(), 1);
}

// Run by an administrator who is not root, without psql options: psql runs
// through sudo as the system user postgres, and PGHOST and PGPORT still
// choose the server, although sudo does not pass the environment on. Here
// `sudo` and `id` stand in for the real ones: the first clears the
// environment as sudo does (PGHOST and PGPORT then point nowhere) and makes
// postgres the account psql logs in with.
TEST_F(PreparacionServidorBD, SinOpcionesSigueAPGHOSTYPGPORTTambienConSudo)
{
    QTemporaryDir falsos;
    ASSERT_TRUE(falsos.isValid());
    const auto escribir = [&](const QString &nombre, const QByteArray &texto) {
        QFile f(falsos.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    escribir("id", "#!/bin/sh\nif [ \"$1\" = -u ]; then echo 1000; else exec /usr/bin/id \"$@\"; fi\n");
    escribir("sudo", "#!/bin/sh\n[ \"$1\" = -u ] || exit 90\nusuario=\"$2\"; shift 2\n"
                     "exec env -i PATH=\"$PATH\" PGUSER=\"$usuario\" PGHOST=/sin-servidor PGPORT=1 \"$@\"\n");
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("PATH", falsos.path() + ":" + entorno.value("PATH"));
    entorno.insert("PGHOST", Perfil().servidor);
    entorno.insert("PGPORT", QString::number(Perfil().puerto));
    QString salida;
    ASSERT_EQ(Preparar("una clave segura", &salida, &entorno), 0) << salida.toStdString();
    EXPECT_EQ(ComoAdministrador("SELECT CAST(pg_get_userbyid(datdba) AS TEXT) FROM pg_database WHERE datname = :b")
                  .toString(),
              usuario);
}

TEST_F(PreparacionServidorBD, ClaveCortaNoCreaNada)
{
    QString salida;
    EXPECT_NE(Preparar("corta", &salida), 0);
    EXPECT_TRUE(salida.contains("al menos 8 caracteres")) << salida.toStdString();
    EXPECT_EQ(ComoAdministrador("SELECT COUNT(*) FROM pg_roles WHERE rolname = :u").toInt(), 0);
    EXPECT_EQ(ComoAdministrador("SELECT COUNT(*) FROM pg_database WHERE datname = :b").toInt(), 0);
}

} // namespace
