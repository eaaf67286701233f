#include "plataforma/ServidorFtpPrueba.h"
#include "plataforma/Ftp.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {
class FtpTest : public ::testing::Test
{
protected:
    QString Archivo(const QByteArray &contenido)
    {
        const QString ruta = dir.path() + "/logo.png";
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return ruta;
    }
    CuentaFtp Cuenta(quint16 puerto, const QString &clave = "secreta")
    {
        CuentaFtp c;
        c.servidor = "127.0.0.1";
        c.puerto = puerto;
        c.usuario = "agencia";
        c.clave = clave;
        c.permitirSinTLS = true;
        return c;
    }
    QTemporaryDir dir;
};
}

// The file arrives under the path given, with its missing folders created,
// and the progress reaches the file's size.
TEST_F(FtpTest, SubeCreandoLasCarpetas)
{
    ServidorFtpPrueba servidor;
    const QByteArray contenido(70000, 'x');
    qint64 ultimo = 0;
    OpcionesFtp op;
    op.progreso = [&](qint64 enviados, qint64) { ultimo = enviados; };
    const ResultadoFtp r = SubirArchivoFtp(Cuenta(servidor.Puerto()), Archivo(contenido),
                                           "/public_html/Vardelia/ImagenesEmpresas/7/Logo/logo.png", op);
    ASSERT_TRUE(r.subido) << r.TextoCompleto().toStdString();
    EXPECT_EQ(servidor.Archivos().value("/public_html/Vardelia/ImagenesEmpresas/7/Logo/logo.png"), contenido);
    EXPECT_TRUE(servidor.CarpetasCreadas().contains("/public_html/Vardelia/ImagenesEmpresas/7/Logo"));
    EXPECT_EQ(ultimo, contenido.size());
}

// A refused login, an unsafe path or server and a missing file fail with a
// message and send nothing; the password is not in any message.
TEST_F(FtpTest, Errores)
{
    ServidorFtpPrueba servidor;
    const QString local = Archivo("abc");
    const ResultadoFtp mala = SubirArchivoFtp(Cuenta(servidor.Puerto(), "otra"), local, "/a/logo.png");
    EXPECT_FALSE(mala.subido);
    EXPECT_FALSE(mala.error.isEmpty());
    EXPECT_FALSE(mala.TextoCompleto().contains("otra"));
    EXPECT_TRUE(servidor.Comandos().contains("USER agencia"));

    struct Caso { QString servidor; QString ruta; QString local; };
    const Caso casos[] = {{"127.0.0.1", "/a/../b.png", local},
                          {"127.0.0.1", "relativa.png", local},
                          {"127.0.0.1", "/a//b.png", local},
                          {"127.0.0.1", "/a/b\r\nDELE x.png", local},
                          {"user@127.0.0.1", "/a/b.png", local},
                          {"127.0.0.1/x", "/a/b.png", local},
                          {"127.0.0.1", "/a/b.png", dir.path() + "/no-existe.png"}};
    for (const Caso &c : casos) {
        CuentaFtp cuenta = Cuenta(servidor.Puerto());
        cuenta.servidor = c.servidor;
        const ResultadoFtp r = SubirArchivoFtp(cuenta, c.local, c.ruta);
        EXPECT_FALSE(r.subido) << c.ruta.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_TRUE(servidor.Archivos().isEmpty());
}

// A server that never answers is given up by the watchdog.
TEST_F(FtpTest, SinAvanceSeCancela)
{
    ServidorFtpPrueba servidor(true);
    OpcionesFtp op;
    op.msSinAvance = 300;
    QElapsedTimer reloj;
    reloj.start();
    const ResultadoFtp r = SubirArchivoFtp(Cuenta(servidor.Puerto()), Archivo("abc"), "/a/logo.png", op);
    EXPECT_FALSE(r.subido);
    EXPECT_TRUE(r.sinAvance);
    EXPECT_LT(reloj.elapsed(), 5000);
}

// An account that does not allow plain FTP never logs in to a server without
// TLS: the password is not sent.
TEST_F(FtpTest, SinTLSNoSeEnviaLaClave)
{
    ServidorFtpPrueba servidor;
    CuentaFtp cuenta = Cuenta(servidor.Puerto());
    cuenta.permitirSinTLS = false;
    const ResultadoFtp r = SubirArchivoFtp(cuenta, Archivo("abc"), "/a/logo.png");
    EXPECT_FALSE(r.subido);
    EXPECT_TRUE(r.fallaConexion);
    for (const QByteArray &c : servidor.Comandos())
        EXPECT_FALSE(c.startsWith("PASS") || c.startsWith("USER")) << c.constData();
    EXPECT_TRUE(servidor.Archivos().isEmpty());
}
