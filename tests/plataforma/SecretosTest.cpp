/*
 * Checks the three ways secrets are kept: sealed under the installation key, hidden under a
 * separate user key, and hashed for passwords. Key files are created on first use below the folder
 * named by VARDELIA_RAIZ, so pointing that variable at another temporary folder acts as a second
 * installation or user within the same process. Opening a bad sealed text throws, while showing a
 * bad hidden text gives an empty string. The last test moves a key between two installations and
 * reseals what the receiving one had stored.
 */
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Secretos.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using SecretosTest = CarpetaDePrueba;

// Returns -1 when the file can't be read, a value no real mode equals, so a missing file fails the
// comparison with 0600.
int Permisos(const QString &ruta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return -1;
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600. Setuid, setgid and
    // sticky bits are kept, so an unexpected one also fails the test.
    return st.st_mode & 07777;
}

// Plain ASCII, characters of two and three UTF-8 bytes, and a long text; both the sealing and the
// hiding tests go through them.
const QString kTextos[] = {
    QString("clave SMTP"),
    QString::fromUtf8("contraseña con ñ y € 漢字"),
    QString(300, QChar('x')),
};

TEST_F(SecretosTest, SellarYAbrir)
{
    for (const QString &claro : kTextos) {
        const QString sellado = SellarSecreto(claro);
        EXPECT_TRUE(sellado.startsWith("v1:"));
        EXPECT_FALSE(sellado.contains(claro));
        EXPECT_TRUE(EsSecretoSellado(sellado));
        EXPECT_EQ(AbrirSecreto(sellado), claro);
        EXPECT_NE(SellarSecreto(claro), sellado); // a fresh nonce each time
    }
    // Empty text stays empty in both directions instead of becoming a sealed value.
    EXPECT_EQ(SellarSecreto(""), "");
    EXPECT_EQ(AbrirSecreto(""), "");
}

TEST_F(SecretosTest, ArchivoDeClaveCreadoSoloParaSuDueno)
{
    const QString ruta = Carpetas::ArchivoClaveInstalacion();
    // The file must not exist yet, or the checks below wouldn't show that sealing creates it with
    // the right mode.
    EXPECT_FALSE(QFile::exists(ruta));
    const QString sellado = SellarSecreto("x");
    ASSERT_TRUE(QFile::exists(ruta));
    EXPECT_EQ(Permisos(ruta), 0600);
    EXPECT_EQ(QFileInfo(ruta).size(), 32);

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray clave = f.readAll();
    f.close();
    SellarSecreto("y"); // the key is kept, not made again
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), clave);
    EXPECT_EQ(AbrirSecreto(sellado), "x");

    OcultarTexto("z");
    EXPECT_EQ(Permisos(Carpetas::ArchivoClaveUsuario()), 0600);
}

TEST_F(SecretosTest, TextoDanadoOAjenoSeRechaza)
{
    const QString sellado = SellarSecreto("secreto");
    QString alterado = sellado;
    const qsizetype medio = alterado.size() / 2;
    // The replacement always differs from the original character yet is still valid base64, so the
    // rejection has to come from the integrity check and not from decoding.
    alterado[medio] = alterado[medio] == 'A' ? 'B' : 'A';

    const QString malos[] = {
        alterado,
        sellado.left(sellado.size() - 4),
        sellado.mid(3),            // without "v1:"
        "v2:" + sellado.mid(3),
        "v1:",
        "v1:@@no es base64@@",
        "secreto",
    };
    for (const QString &malo : malos)
        EXPECT_THROW(AbrirSecreto(malo), ErrorVardelia) << malo.toStdString();

    // Another installation (another key) cannot open it.
    QTemporaryDir otra;
    // The new root has no key yet, and the change takes effect at the next call.
    qputenv("VARDELIA_RAIZ", otra.path().toUtf8());
    EXPECT_THROW(AbrirSecreto(sellado), ErrorVardelia);
}

TEST_F(SecretosTest, ArchivoDeClaveDanadoNoSeReemplaza)
{
    const QString ruta = Carpetas::ArchivoClaveInstalacion();
    ASSERT_TRUE(Carpetas::Asegurar(QFileInfo(ruta).absolutePath()));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("corta");
    f.close();
    // The file holds 5 bytes instead of 32. Sealing must fail rather than write a new key over it,
    // since texts sealed under the old key could then never be opened.
    EXPECT_THROW(SellarSecreto("x"), ErrorVardelia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("corta"));
}

TEST_F(SecretosTest, OcultarYMostrar)
{
    for (const QString &claro : kTextos) {
        const QString oculto = OcultarTexto(claro);
        EXPECT_FALSE(oculto.contains(claro));
        EXPECT_EQ(MostrarTexto(oculto), claro);
    }
    EXPECT_EQ(OcultarTexto(""), "");
    EXPECT_EQ(MostrarTexto(""), "");

    // Garbage, a text under the installation key and another user's text give "".
    for (const QString &basura : {QString("v1:xyz"), QString("texto plano"), QString("v1:@@"),
                                  SellarSecreto("de la instalacion")})
        EXPECT_EQ(MostrarTexto(basura), "") << basura.toStdString();

    // The same text hidden by one user must read as empty under another root, without an
    // exception.
    const QString oculto = OcultarTexto("mia");
    QTemporaryDir otro;
    qputenv("VARDELIA_RAIZ", otro.path().toUtf8());
    EXPECT_EQ(MostrarTexto(oculto), "");
}

TEST_F(SecretosTest, HashDeClaves)
{
    // The program's own cost (the test program hashes at the minimum elsewhere).
    FijarCostoDeHash(CostoDeHash::Interactivo);
    // The expected prefix pins the cost stored in the hash: 65536 KiB of memory, two passes and
    // one lane.
    const QString hash = HashearClave("Clave Correcta ñ");
    EXPECT_TRUE(hash.startsWith("$argon2id$v=19$m=65536,t=2,p=1$")) << hash.toStdString();
    EXPECT_LT(hash.size(), 128);
    EXPECT_FALSE(hash.contains("Clave Correcta"));
    EXPECT_NE(HashearClave("Clave Correcta ñ"), hash); // salted

    EXPECT_TRUE(VerificarClave(hash, "Clave Correcta ñ"));
    for (const QString &mala : {QString("clave correcta ñ"), QString("Clave Correcta n"), QString(""),
                                QString("Clave Correcta ñ ")})
        EXPECT_FALSE(VerificarClave(hash, mala)) << mala.toStdString();
    // An empty hash matches nothing, not even an empty password, although a real hash of an empty
    // password does verify two lines below.
    EXPECT_FALSE(VerificarClave("", ""));
    EXPECT_FALSE(VerificarClave("no es un hash", "no es un hash"));
    EXPECT_TRUE(VerificarClave(HashearClave(""), ""));
    // The cost is a process-wide setting, so returning to the minimum also keeps later tests fast.
    FijarCostoDeHash(CostoDeHash::MinimoDePrueba);
    const QString barato = HashearClave("Clave Correcta ñ");
    EXPECT_TRUE(VerificarClave(barato, "Clave Correcta ñ"));
    EXPECT_FALSE(VerificarClave(barato, "clave correcta ñ"));
}
}

// The key exported by one installation and imported by another: what either
// seals the other opens; the importing installation's own sealed texts come
// back sealed under the new key; a text that is not a key changes nothing.
TEST_F(SecretosTest, ExportarEImportarLaClaveEntreDosInstalaciones)
{
    const QString selladoEnA = SellarSecreto("clave de mail");
    const QString exportada = ExportarClaveInstalacion();
    EXPECT_TRUE(exportada.startsWith("vardelia-clave-1:"));

    QTemporaryDir otra;
    ASSERT_TRUE(otra.isValid());
    qputenv("VARDELIA_RAIZ", otra.path().toUtf8());
    const QString propio = SellarSecreto("clave de la base");
    EXPECT_THROW(AbrirSecreto(selladoEnA), ErrorVardelia);
    // The own sealed text is passed along with each bad key; it must still open afterwards, which
    // shows that the failed imports left the key in place.
    for (const QString &mala : {QString("hola"), QString("vardelia-clave-1:abc"), QString()})
        EXPECT_THROW(ImportarClaveInstalacion(mala, {propio}), ErrorVardelia);
    EXPECT_EQ(AbrirSecreto(propio), "clave de la base");

    // The trailing line break is tolerated. Results keep the order and number of the input, and
    // entries that aren't sealed come back as they were.
    const QStringList nuevos = ImportarClaveInstalacion(exportada + "\n", {propio, "no sellado", ""});
    ASSERT_EQ(nuevos.size(), 3);
    EXPECT_EQ(nuevos[1], "no sellado");
    EXPECT_EQ(nuevos[2], "");
    EXPECT_EQ(AbrirSecreto(nuevos[0]), "clave de la base");
    // The old sealed form is dead once the key changes, so a caller must store the returned texts
    // in place of its own.
    EXPECT_THROW(AbrirSecreto(propio), ErrorVardelia);
    EXPECT_EQ(AbrirSecreto(selladoEnA), "clave de mail");
    EXPECT_EQ(Permisos(Carpetas::ArchivoClaveInstalacion()), 0600);
    EXPECT_EQ(ExportarClaveInstalacion(), exportada);
}
