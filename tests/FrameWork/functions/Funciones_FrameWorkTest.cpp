/*
 * Covers the password cipher, the settings files, the MAC address and the image download. The
 * cipher tests go from a result worked by hand to round trips, and then to the constants that the
 * installation file keeps. Settings are looked up in the user's file, then the installation's,
 * then the defaults, while the launcher has a file of its own. Downloads run against a local test
 * server, which also records the paths requested, so the tests can tell which addresses really
 * went out.
 */
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Ini.h"
#include "plataforma/Red.h"
#include "plataforma/ServidorHttpPrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// ---------------------------------------------------------------------------
// Password cipher

QString Bytes(std::initializer_list<int> codigos)
{
    // Each code becomes one character, so ciphertext that is not printable can be written as
    // numbers.
    QString s;
    for (int c : codigos)
        s.append(QChar(c));
    return s;
}

QString TodosLosBytes()
{
    // Includes character 0, which must pass through the cipher like the rest and not end the text.
    QString s;
    for (int i = 0; i < 256; ++i)
        s.append(QChar(i));
    return s;
}

TEST(CifradoClaveTest, ResultadoConocido)
{
    // Worked by hand: key 0x1234 → 'A' ^ 0x12 = 0x53; key becomes
    // (0x53 + 0x1234) * 52845 + 22719 = 0xDE3A (16 bits) → 'B' ^ 0xDE = 0x9C.
    EXPECT_EQ(EncriptarClave("AB", 0x1234, 52845, 22719), Bytes({0x53, 0x9C}));
    // Decrypting can rebuild the same sequence of keys because each next key is derived from the
    // encrypted character, which both directions have at hand.
    EXPECT_EQ(DesencriptarClave(Bytes({0x53, 0x9C}), 0x1234, 52845, 22719), "AB");
}

TEST(CifradoClaveTest, IdaYVuelta)
{
    struct Caso { QString texto; quint16 clave, multiplicador, sumando; };
    // The keys are all above 255, so their high byte is not zero and the first character is sure
    // to change. With 0x0100, 'a' (0x61) becomes 0x60. Multiplier and addend 0 are a limit case,
    // as are the three values of 65535.
    const Caso casos[] = {
        {"", 1234, 52845, 22719},
        {"a", 0x0100, 0, 0},
        {"Contraseña Ñandú", 65535, 65535, 65535},
        {TodosLosBytes().left(255), 4321, 3, 7},   // bytes over 127, 255 characters
        {QString(255, QChar(0xFF)), 777, 12345, 54321},
    };
    for (const Caso &c : casos) {
        const QString cifrado = EncriptarClave(c.texto, c.clave, c.multiplicador, c.sumando);
        EXPECT_EQ(cifrado.size(), c.texto.size());
        // The result keeps one byte per character, so it can be stored wherever the plain text
        // could.
        for (QChar ch : cifrado)
            EXPECT_LE(ch.unicode(), 0xFF);
        EXPECT_EQ(DesencriptarClave(cifrado, c.clave, c.multiplicador, c.sumando), c.texto)
            << "clave " << c.clave;
        // An empty text encrypts to itself, so the two inequalities below cannot hold for it.
        if (!c.texto.isEmpty()) {
            EXPECT_NE(cifrado, c.texto);
            // Flipping the top bit of the key alters the high byte applied to the first character,
            // so the wrong key is certain to give another text.
            EXPECT_NE(DesencriptarClave(cifrado, quint16(c.clave ^ 0x8000), c.multiplicador, c.sumando), c.texto);
        }
    }
}

TEST(CifradoClaveTest, TextoLargoSeCortaYCaracteresFueraDeRango)
{
    // 256 characters plus 5 make 261; the cut at 255 drops the character 0xFF as well as "resto".
    const QString largo = TodosLosBytes() + "resto";
    const QString cifrado = EncriptarClave(largo, 99, 52845, 22719);
    EXPECT_EQ(cifrado.size(), 255);
    EXPECT_EQ(DesencriptarClave(cifrado, 99, 52845, 22719), largo.left(255));

    // A character beyond one byte is taken as '?'.
    EXPECT_EQ(DesencriptarClave(EncriptarClave("a€b", 5, 7, 9), 5, 7, 9), "a?b");
}

using ConstantesDeCifradoTest = CarpetaDePrueba;

TEST_F(ConstantesDeCifradoTest, SeEligenUnaVezYSeGuardanEnLaInstalacion)
{
    // The first call to each function chooses its constant and stores it, so the file does not
    // have to exist beforehand.
    const quint16 clave = CifradoClaveInicial();
    const quint16 multiplicador = CifradoMultiplicador();
    const quint16 sumando = CifradoSumando();

    // Reading the file apart from the functions shows that the values were really saved; if they
    // were lost, passwords encrypted with them could no longer be decrypted.
    ArchivoIni ini(Carpetas::ArchivoIniInstalacion());
    EXPECT_EQ(ini.Leer("Instalacion", "CifradoClaveInicial"), QString::number(clave));
    EXPECT_EQ(ini.Leer("Instalacion", "CifradoMultiplicador"), QString::number(multiplicador));
    EXPECT_EQ(ini.Leer("Instalacion", "CifradoSumando"), QString::number(sumando));
    EXPECT_FALSE(QFile::exists(Carpetas::ArchivoIniUsuario()));

    // Asking again must give the stored value, not a new choice.
    EXPECT_EQ(CifradoClaveInicial(), clave);
    EXPECT_EQ(CifradoMultiplicador(), multiplicador);
    EXPECT_EQ(CifradoSumando(), sumando);

    // The short form takes the multiplier and the addend from the installation, so it must agree
    // with the call that passes all three.
    EXPECT_EQ(EncriptarClave("secreta", clave), EncriptarClave("secreta", clave, multiplicador, sumando));
    EXPECT_EQ(DesencriptarClave(EncriptarClave("secreta", clave), clave), "secreta");
}

TEST_F(ConstantesDeCifradoTest, ValoresDeLaInstalacionSeRespetanYLosMalosSeRechazan)
{
    EscribirIniInstalacion("Instalacion", "CifradoMultiplicador", "52845");
    // Spaces around the number are tolerated.
    EscribirIniInstalacion("Instalacion", "CifradoSumando", " 22719 ");
    EXPECT_EQ(CifradoMultiplicador(), 52845);
    EXPECT_EQ(CifradoSumando(), 22719);
    // With the stored constants the short form gives the same bytes as the example worked by hand
    // above.
    EXPECT_EQ(EncriptarClave("AB", 0x1234), Bytes({0x53, 0x9C}));

    // 65536 is one more than 16 bits hold; the others have a sign, a trailing letter, a
    // hexadecimal prefix or a decimal part.
    for (const char *malo : {"65536", "-1", "12a", "0x10", "1.5"}) {
        EscribirIniInstalacion("Instalacion", "CifradoSumando", malo);
        EXPECT_THROW(CifradoSumando(), ErrorVardelia) << malo;
        EXPECT_EQ(LeerIniInstalacion("Instalacion", "CifradoSumando", ""), malo); // not replaced
    }
}

// ---------------------------------------------------------------------------
// Settings files

using LeerIniTest = CarpetaDePrueba;

TEST_F(LeerIniTest, SinArchivosDaLosValoresPorDefecto)
{
    EXPECT_EQ(LeerIni(ClavesIni::BaseRemota), "0");
    EXPECT_EQ(LeerIni(ClavesIni::Alias), "Vardelia");
    EXPECT_EQ(LeerIni(ClavesIni::AliasSecundario), "VardeliaAlternativo");
    EXPECT_EQ(LeerIni(ClavesIni::RegistraLogins), "1");
    EXPECT_EQ(LeerIni(ClavesIni::ClaveRecordada), "");
    EXPECT_EQ(LeerIni("Miradorium", "intervalo", "0"), "0");
    // Reading must not create either file as a side effect.
    EXPECT_FALSE(QFile::exists(Carpetas::ArchivoIniUsuario()));
    EXPECT_FALSE(QFile::exists(Carpetas::ArchivoIniInstalacion()));
}

TEST_F(LeerIniTest, UsuarioLuegoInstalacionLuegoDefecto)
{
    // Alias is in both files, IpSecundario just in the installation's, and AliasSecundario in
    // neither, so each level of the search is reached.
    EscribirIniInstalacion("Miradorium", "Alias", "DeLaInstalacion");
    EscribirIniInstalacion("Miradorium", "IpSecundario", "10.0.0.2");
    EscribirIniInstalacion("Configuración", "WebSite", "www.instalacion.com.ar");
    EscribirIni("Miradorium", "Alias", "DelUsuario");
    EscribirIni("Configuración", "WebSite", ""); // present and empty in the user's file

    EXPECT_EQ(LeerIni(ClavesIni::Alias), "DelUsuario");
    EXPECT_EQ(LeerIni(ClavesIni::IpSecundario), "10.0.0.2");
    // A key that is present but empty counts as set: it hides the installation's value, since the
    // search goes on just when the key is absent.
    EXPECT_EQ(LeerIni(ClavesIni::WebSite), "");
    EXPECT_EQ(LeerIni(ClavesIni::AliasSecundario), "VardeliaAlternativo");
    EXPECT_EQ(LeerIniInstalacion(ClavesIni::Alias), "DeLaInstalacion");

    // EscribirIni never touches the installation file.
    EXPECT_EQ(ArchivoIni(Carpetas::ArchivoIniInstalacion()).Leer("Miradorium", "Alias"), "DeLaInstalacion");
    EXPECT_TRUE(QFile::exists(Carpetas::ArchivoIniUsuario()));
}

TEST_F(LeerIniTest, EscribirIniEnArchivoQueNoSePuedeEscribir)
{
    // The user's folder is taken by a file, so the settings file cannot be made.
    QFile estorbo(Carpetas::Usuario());
    // The parent folder must exist for the blocking file to be created in it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Carpetas::Usuario()).absolutePath()));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    EXPECT_THROW(EscribirIni(ClavesIni::RecordarCuenta, "1"), ErrorArchivo);
    // After the failed write, reading still works and falls back to the default.
    EXPECT_EQ(LeerIni(ClavesIni::RecordarCuenta), "0");
}

TEST_F(LeerIniTest, Launcher)
{
    EXPECT_EQ(LeerIniLauncher("Launcher", "Version", "0.0.0.0"), ""); // no file: empty, not the default

    // Writing an unrelated key creates the file, and from then on a missing key gives the default.
    EscribirIniLauncher("Otra", "x", "1");
    EXPECT_EQ(LeerIniLauncher("Launcher", "Version", "0.0.0.0"), "0.0.0.0"); // file without the key
    EXPECT_EQ(LeerIni(ClavesIni::VersionLauncher), "0.0.0.0"); // not the settings file

    EscribirIniLauncher("Launcher", "Version", "3.2.1.0");
    // Section and key are found whatever their case.
    EXPECT_EQ(LeerIniLauncher("launcher", "version", "0.0.0.0"), "3.2.1.0");
}

// ---------------------------------------------------------------------------
// Network

TEST(DireccionMACTest, FormatoOVacio)
{
    const QString mac = ObtenerDireccionMAC();
    static const QRegularExpression formato("^([0-9A-F]{2}-){5}[0-9A-F]{2}$");
    // A machine may have no usable network card, so an empty text is accepted; an address of all
    // zeros is not.
    EXPECT_TRUE(mac.isEmpty() || formato.match(mac).hasMatch()) << mac.toStdString();
    EXPECT_NE(mac, "00-00-00-00-00-00");
    EXPECT_EQ(ObtenerDireccionMAC(), mac);
}

// 20971520 bytes, the largest body a download accepts: /justo sends exactly that many and the two
// /grande paths one more.
const qint64 kLimite = 20LL * 1024 * 1024;

// Paths are compared with their case, so a request whose path had been changed to lower case would
// get the 404.
RespuestaPrueba ResponderDescargas(const QByteArray &ruta)
{
    RespuestaPrueba r;
    if (ruta == "/Fotos/12/Logo.JPG") {
        // The length is given because the bytes include a zero, where a plain C string would end:
        // 4 + 8 + 2 = 14.
        r.cuerpo = QByteArray("\xFF\xD8\xFF\xE0 imagen \x00\x01", 14);
    } else if (ruta == "/grande") {
        r.cuerpo = QByteArray(kLimite + 1, 'x');
    } else if (ruta == "/grande-sin-largo") {
        r.cuerpo = QByteArray(kLimite + 1, 'x');
        // With no length announced, the excess can be noticed just by counting the bytes as they
        // arrive.
        r.sinLargo = true;
    } else if (ruta == "/justo") {
        r.cuerpo = QByteArray(kLimite, 'x');
    } else if (ruta == "/error") {
        r.estado = 500;
        r.cuerpo = "fallo";
    } else {
        r.estado = 404;
        r.cuerpo = "no existe";
    }
    return r;
}

// Each test gets a new fixture and so a new server, whose list of paths holds no requests from
// another test.
class DescargarImagenTest : public ::testing::Test
{
protected:
    ServidorHttpPrueba servidor{ResponderDescargas};
    // Address without a scheme, for the cases that leave it out or put another in front.
    QString Sin(const QString &ruta) const { return QString("127.0.0.1:%1%2").arg(servidor.Puerto()).arg(ruta); }
};

TEST_F(DescargarImagenTest, EstadoYDatos)
{
    const QByteArray imagen("\xFF\xD8\xFF\xE0 imagen \x00\x01", 14);
    struct Caso { QString url; int estado; bool conDatos; };
    const Caso casos[] = {
        {servidor.Base() + "/Fotos/12/Logo.JPG", 200, true},
        {"  " + servidor.Base() + "/Fotos/12/Logo.JPG \t", 200, true}, // trimmed
        {Sin("/Fotos/12/Logo.JPG"), 200, true},                         // http:// put in front
        {"HTTP://" + Sin("/Fotos/12/Logo.JPG"), 200, true},             // scheme in capitals
        {servidor.Base() + "/fotos/12/logo.jpg", 404, false},           // the path keeps its case
        {servidor.Base() + "/error", 500, false},
        {servidor.Base() + "/justo", 200, true},
    };
    // The body of exactly the size limit (20 MB) may take longer than the
    // usual time limit to come from the local server on a busy machine: only
    // its size is checked here.
    OpcionesHttp sinApuro;
    sinApuro.msTotal = 120000;
    for (const Caso &c : casos) {
        // Filled beforehand, so a call that left old data in the buffer would be noticed. An HTTP
        // error gives its status but not its body: "fallo" must not reach the caller.
        QByteArray datos = "previo";
        const int estado = c.url.endsWith("/justo") ? DescargarImagen(c.url, datos, sinApuro)
                                                    : DescargarImagen(c.url, datos);
        EXPECT_EQ(estado, c.estado) << c.url.toStdString();
        if (c.conDatos)
            EXPECT_EQ(datos.size(), c.url.endsWith("/justo") ? kLimite : imagen.size()) << c.url.toStdString();
        else
            EXPECT_TRUE(datos.isEmpty()) << c.url.toStdString();
    }
    const QList<QByteArray> rutas = servidor.Rutas();
    // Stops here if requests are missing, before the first five are compared with the first five
    // cases. The paths show that trimming and adding the scheme leave the path itself untouched.
    ASSERT_GE(rutas.size(), 5);
    EXPECT_EQ(rutas.mid(0, 5), QList<QByteArray>({"/Fotos/12/Logo.JPG", "/Fotos/12/Logo.JPG", "/Fotos/12/Logo.JPG",
                                                 "/Fotos/12/Logo.JPG", "/fotos/12/logo.jpg"}));
}

TEST_F(DescargarImagenTest, FallasDanCeroSinDatos)
{
    // With no usable answer the result is 0, which no HTTP status uses. A body over the limit
    // counts as such a failure even though the server answered 200.
    const QString casos[] = {
        "",
        "   ",
        "file:///etc/hostname",
        "ftp://" + Sin("/Fotos/12/Logo.JPG"),
        "FILE:///etc/hostname",
        servidor.Base() + "/grande",           // over the size limit, announced
        servidor.Base() + "/grande-sin-largo", // over the size limit, not announced
        "http://127.0.0.1:1/Logo.JPG",         // nobody listening
    };
    for (const QString &url : casos) {
        QByteArray datos = "previo";
        EXPECT_EQ(DescargarImagen(url, datos), 0) << url.toStdString();
        EXPECT_TRUE(datos.isEmpty()) << url.toStdString();
    }
    // The ftp case points at this same server, so the list shows that other schemes are refused
    // before any request is made: the two oversized paths are the ones that may appear.
    for (const QByteArray &ruta : servidor.Rutas())
        EXPECT_TRUE(ruta.startsWith("/grande")) << ruta.toStdString();
}
}
