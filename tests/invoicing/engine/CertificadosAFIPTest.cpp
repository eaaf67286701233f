#include "apoyo/BaseDePrueba.h"
#include "invoicing/ApoyoCertificados.h"
#include "invoicing/engine/CertificadosAFIP.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

class CertificadosArchivos : public CarpetaDePrueba
{
protected:
    void SetUp() override
    {
        CarpetaDePrueba::SetUp();
        par = ApoyoCertificados::Crear();
    }
    QString Origen(const QString &nombre, const QByteArray &datos)
    {
        return ApoyoCertificados::Escribir(origen.filePath(nombre), datos);
    }
    static int Modo(const QString &ruta)
    {
        struct stat st {};
        ::stat(QFile::encodeName(ruta).constData(), &st);
        return int(st.st_mode & 0777);
    }
    static QByteArray Leer(const QString &ruta)
    {
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QTemporaryDir origen;
    ApoyoCertificados::Par par;
};

// The chosen files are copied into the protected folder under their clean
// names: the folder only for its owner, the key readable only by its owner.
TEST_F(CertificadosArchivos, CopiaConPermisosProtegidos)
{
    const QString cert = CertificadosAFIP::CopiarCertificado(Origen("mi certificado (2024).crt", par.certificado));
    const QString clave = CertificadosAFIP::CopiarClavePrivada(Origen("privada.key", par.clave));
    EXPECT_EQ(cert, "mi_certificado__2024_.crt");
    EXPECT_EQ(clave, "privada.key");
    const QString carpeta = CertificadosAFIP::Carpeta();
    EXPECT_EQ(QFileInfo(carpeta).absolutePath(), QFileInfo(Carpetas::Instalacion()).absoluteFilePath());
    EXPECT_EQ(Modo(carpeta), 0700);
    EXPECT_EQ(Modo(CertificadosAFIP::Ruta(clave)), 0600);
    EXPECT_EQ(Modo(CertificadosAFIP::Ruta(cert)), 0600);
    EXPECT_EQ(Leer(CertificadosAFIP::Ruta(cert)), par.certificado);
    EXPECT_TRUE(Leer(CertificadosAFIP::Ruta(clave)).startsWith("-----BEGIN PRIVATE KEY-----"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files).size(), 2);

    // The same file again keeps its name; another file under that name gets a suffix.
    EXPECT_EQ(CertificadosAFIP::CopiarCertificado(Origen("mi certificado (2024).crt", par.certificado)), cert);
    const ApoyoCertificados::Par otro = ApoyoCertificados::Crear("Otra agencia");
    EXPECT_EQ(CertificadosAFIP::CopiarCertificado(Origen("mi certificado (2024).crt", otro.certificado)),
              "mi_certificado__2024__2.crt");
    EXPECT_EQ(Leer(CertificadosAFIP::Ruta(cert)), par.certificado);
}

// A key protected with a passphrase, or a file that is not what was asked
// for, is refused with a message and nothing is copied.
TEST_F(CertificadosArchivos, RechazaClaveCifradaYArchivosAjenos)
{
    try {
        CertificadosAFIP::CopiarClavePrivada(Origen("cifrada.key", par.claveCifrada));
        FAIL();
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.Mensaje().contains("protegida con contraseña")) << e.Mensaje().toStdString();
    }
    EXPECT_THROW(CertificadosAFIP::CopiarClavePrivada(Origen("cert.key", par.certificado)), ErrorVardelia);
    EXPECT_THROW(CertificadosAFIP::CopiarCertificado(Origen("clave.crt", par.clave)), ErrorVardelia);
    EXPECT_THROW(CertificadosAFIP::CopiarCertificado(origen.filePath("no-existe.crt")), ErrorVardelia);
    EXPECT_TRUE(!QDir(CertificadosAFIP::Carpeta()).exists()
                || QDir(CertificadosAFIP::Carpeta()).entryList(QDir::Files).isEmpty());
}

TEST_F(CertificadosArchivos, NombresYRutas)
{
    EXPECT_EQ(CertificadosAFIP::NombreLimpio("C:\\AFIP\\cert.crt"), "cert.crt");
    EXPECT_EQ(CertificadosAFIP::NombreLimpio("/home/ana/../clave.key"), "clave.key");
    EXPECT_EQ(CertificadosAFIP::NombreLimpio(".oculto.key"), "oculto.key");
    EXPECT_EQ(CertificadosAFIP::NombreLimpio(QString(60, 'x') + ".crt").size(), 50);
    EXPECT_TRUE(CertificadosAFIP::NombreLimpio(QString(60, 'x') + ".crt").endsWith(".crt"));
    EXPECT_TRUE(CertificadosAFIP::Ruta("../clave.key").isEmpty());
    EXPECT_TRUE(CertificadosAFIP::Ruta("a/b.key").isEmpty());
    EXPECT_TRUE(CertificadosAFIP::Ruta("").isEmpty());
    EXPECT_EQ(CertificadosAFIP::Ruta("c.key"), QDir(CertificadosAFIP::Carpeta()).filePath("c.key"));
}
}
