/*
 * Reads and writes the settings files, tests for a network, finds the adapter address, downloads
 * over HTTP and enciphers stored passwords. The settings functions build an ArchivoIni on each
 * call and cache no values here; the ClaveIni forms pass their fields on to the text forms. The
 * cipher takes its constants from the installation file through constanteDeCifrado, which creates
 * a missing one on first use, so even deciphering with the two-argument form may write to that
 * file.
 */
#include "FrameWork/functions/Funciones_FrameWork.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Ini.h"
#include "plataforma/Red.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

// ---------------------------------------------------------------------------
// Settings files

QString LeerIni(const QString &seccion, const QString &clave, const QString &defecto)
{
    const ArchivoIni usuario(Carpetas::ArchivoIniUsuario());
    // Presence decides, not content: a key left empty in the per-user file still hides the
    // installation's value.
    if (usuario.TieneClave(seccion, clave))
        return usuario.Leer(seccion, clave);
    return ArchivoIni(Carpetas::ArchivoIniInstalacion()).Leer(seccion, clave, defecto);
}

QString LeerIni(const ClaveIni &clave)
{
    return LeerIni(clave.seccion, clave.clave, clave.defecto);
}

bool IniTieneClave(const ClaveIni &clave)
{
    return ArchivoIni(Carpetas::ArchivoIniUsuario()).TieneClave(clave.seccion, clave.clave)
           || ArchivoIni(Carpetas::ArchivoIniInstalacion()).TieneClave(clave.seccion, clave.clave);
}

void EscribirIni(const QString &seccion, const QString &clave, const QString &valor)
{
    // From here on LeerIni gives this user the new value, while LeerIniInstalacion still gives the
    // installation's.
    ArchivoIni(Carpetas::ArchivoIniUsuario()).Escribir(seccion, clave, valor);
}

void EscribirIni(const ClaveIni &clave, const QString &valor)
{
    EscribirIni(clave.seccion, clave.clave, valor);
}

// Skips the per-user file, so a key of the same name there cannot override the installation's
// value.
QString LeerIniInstalacion(const QString &seccion, const QString &clave, const QString &defecto)
{
    return ArchivoIni(Carpetas::ArchivoIniInstalacion()).Leer(seccion, clave, defecto);
}

QString LeerIniInstalacion(const ClaveIni &clave)
{
    return LeerIniInstalacion(clave.seccion, clave.clave, clave.defecto);
}

void EscribirIniInstalacion(const QString &seccion, const QString &clave, const QString &valor)
{
    ArchivoIni(Carpetas::ArchivoIniInstalacion()).Escribir(seccion, clave, valor);
}

void EscribirIniInstalacion(const ClaveIni &clave, const QString &valor)
{
    EscribirIniInstalacion(clave.seccion, clave.clave, valor);
}

QString LeerIniLauncher(const QString &seccion, const QString &clave, const QString &defecto)
{
    const ArchivoIni launcher(Carpetas::ArchivoLauncher());
    // Without this test a missing file would give the default too, and callers could not tell it
    // from a file that lacks the key.
    if (!launcher.Existe())
        return {};
    return launcher.Leer(seccion, clave, defecto);
}

void EscribirIniLauncher(const QString &seccion, const QString &clave, const QString &valor)
{
    ArchivoIni(Carpetas::ArchivoLauncher()).Escribir(seccion, clave, valor);
}

// ---------------------------------------------------------------------------
// Network

namespace {

// Some interface other than loopback is up, running and has an address.
bool hayInterfazActiva(bool &sinInterfaces)
{
    // The list is taken once, so sinInterfaces and the search describe the same moment. The caller
    // needs the flag to tell "nothing could be listed" from "listed, but none works".
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    sinInterfaces = interfaces.isEmpty();
    for (const QNetworkInterface &i : interfaces) {
        const auto f = i.flags();
        if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning)
            && !f.testFlag(QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

// The type reported by the system is checked first; the name prefixes catch software interfaces
// that present themselves as ordinary Ethernet, such as "docker0" or "veth12ab".
bool pareceVirtual(const QNetworkInterface &i)
{
    if (i.type() == QNetworkInterface::Virtual || i.type() == QNetworkInterface::Loopback)
        return true;
    static const QStringList prefijos = {"docker", "veth", "br-", "virbr", "vmnet", "vboxnet", "tun",
                                         "tap", "dummy", "lo", "zt", "wg", "tailscale", "podman",
                                         "cni", "flannel", "kube", "vnet"};
    const QString nombre = i.name().toLower();
    for (const QString &p : prefijos)
        if (nombre.startsWith(p))
            return true;
    return false;
}
}

namespace {
// Empty means "ask the system"; true or false is returned as it stands.
std::optional<bool> g_conexionFijada;
}

void FijarConexionInternet(std::optional<bool> respuesta)
{
    g_conexionFijada = respuesta;
}

bool HayConexionInternet()
{
    if (g_conexionFijada)
        return *g_conexionFijada;
    // The system's network status lives in the main thread.
    const QCoreApplication *app = QCoreApplication::instance();
    // On a worker thread, or before the application object exists, control goes straight to the
    // interface search below.
    if (app && QThread::currentThread() == app->thread()) {
        // Loading is tried once: without a backend every call would search the plugins again.
        static const bool conEstado = QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
        // conEstado only remembers the outcome of the first call, so the instance is fetched again
        // before it is used.
        if (conEstado && QNetworkInformation::instance()) {
            switch (QNetworkInformation::instance()->reachability()) {
            case QNetworkInformation::Reachability::Online:
            case QNetworkInformation::Reachability::Site:
                return true;
            case QNetworkInformation::Reachability::Disconnected:
            case QNetworkInformation::Reachability::Local:
                return false;
            // Unknown is no answer, so it leaves the switch and falls through to the interface
            // search.
            case QNetworkInformation::Reachability::Unknown:
                break;
            }
        }
    }
    bool sinInterfaces = false;
    if (hayInterfazActiva(sinInterfaces))
        return true;
    // Interfaces that cannot even be listed tell nothing: let the connection
    // attempt give its own answer.
    return sinInterfaces;
}

QString ObtenerDireccionMAC()
{
    try {
        QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        // Sorting by name makes the choice independent of the order in which the system lists the
        // interfaces: "eth0" is taken before "wlan0" every time.
        std::sort(interfaces.begin(), interfaces.end(),
                  [](const QNetworkInterface &a, const QNetworkInterface &b) { return a.name() < b.name(); });
        static const QRegularExpression formato("^([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$");
        for (const QNetworkInterface &i : interfaces) {
            if (!i.flags().testFlag(QNetworkInterface::IsUp) || i.flags().testFlag(QNetworkInterface::IsLoopBack)
                || pareceVirtual(i))
                continue;
            const QString direccion = i.hardwareAddress();
            // Interfaces without a hardware address, or with one that is not six bytes long, fail
            // the pattern and are passed over.
            if (!formato.match(direccion).hasMatch() || direccion == "00:00:00:00:00:00")
                continue;
            return direccion.toUpper().replace(':', '-');
        }
        return {};
    } catch (...) {
        return "xx-xx-xx-xx-xx-xx";
    }
}

int DescargarImagen(const QString &url, QByteArray &datos)
{
    return DescargarImagen(url, datos, OpcionesHttp{});
}

int DescargarImagen(const QString &url, QByteArray &datos, const OpcionesHttp &opciones)
{
    // Cleared before anything can fail, so no early return leaves the caller with bytes from a
    // previous download.
    datos.clear();
    try {
        // The address keeps its case: web servers tell "Logo.JPG" from "logo.jpg".
        QString direccion = url.trimmed();
        if (direccion.isEmpty())
            return 0;
        static const QRegularExpression conEsquema("^([A-Za-z][A-Za-z0-9+.-]*)://");
        const QRegularExpressionMatch m = conEsquema.match(direccion);
        if (m.hasMatch()) {
            const QString esquema = m.captured(1).toLower();
            if (esquema != "http" && esquema != "https")
                return 0;
        } else {
            direccion.prepend("http://");
        }
        RespuestaHttp respuesta = HttpGet(direccion, opciones);
        // An unfinished transfer gives 0 even if a status had already arrived, so 200 always comes
        // with a whole body.
        if (!respuesta.completa)
            return 0;
        if (respuesta.estado == 200)
            datos = std::move(respuesta.cuerpo);
        return respuesta.estado;
    } catch (...) {
        datos.clear();
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Password cipher

namespace {

// Running-key XOR used in both directions; encriptar only says which side of the XOR is the
// enciphered byte. With clave 256, multiplicador 3 and sumando 5, "AB" goes: 65 xor 1 = 64 "@", k
// = (64 + 256) * 3 + 5 = 965, 66 xor 3 = 65 "A", giving "@A". Deciphering "@A" passes through the
// same k values and returns "AB".
QString cifrar(const QString &texto, quint16 clave, quint16 multiplicador, quint16 sumando, bool encriptar)
{
    const qsizetype largo = std::min<qsizetype>(texto.size(), 255);
    QString resultado;
    resultado.reserve(largo);
    quint16 k = clave;
    for (qsizetype i = 0; i < largo; ++i) {
        const char16_t u = texto.at(i).unicode();
        // A replaced character is lost: "€" deciphers as "?".
        const quint8 entrada = u <= 0xFF ? static_cast<quint8>(u) : quint8('?');
        const quint8 salida = entrada ^ static_cast<quint8>(k >> 8);
        // The result may hold any character from 0 to 255, including control characters and the
        // null character.
        resultado.append(QChar(salida));
        // The key advances with the enciphered byte in both directions.
        const quint32 cifrado = encriptar ? salida : entrada;
        // The product may wrap at 32 bits, but the arithmetic is unsigned and only the low 16 bits
        // are kept, so the result is the same modulo 65536.
        k = static_cast<quint16>((cifrado + k) * quint32(multiplicador) + sumando);
    }
    return resultado;
}

// Texts already enciphered can be read back only while the constants keep their values, so a
// stored value is never replaced here; an invalid one throws instead of being drawn again.
quint16 constanteDeCifrado(const ClaveIni &clave)
{
    ArchivoIni ini(Carpetas::ArchivoIniInstalacion());
    const QString texto = ini.Leer(clave.seccion, clave.clave).trimmed();
    if (texto.isEmpty()) {
        // bounded(65535) gives 0 to 65534, so a drawn constant is 1 to 65535; a 0 written by hand
        // is still accepted below.
        const auto valor = static_cast<quint16>(1 + QRandomGenerator::system()->bounded(65535));
        // Saved before it is returned: if writing throws, no caller gets a constant that would be
        // lost afterwards.
        ini.Escribir(clave.seccion, clave.clave, QString::number(valor));
        return valor;
    }
    // The pattern rejects signs, inner spaces and long numbers; five digits can still exceed the
    // range, so "70000" passes here and is stopped by the comparison with 65535.
    static const QRegularExpression digitos("^[0-9]{1,5}$");
    bool ok = digitos.match(texto).hasMatch();
    const uint valor = ok ? texto.toUInt(&ok) : 0;
    if (!ok || valor > 65535)
        throw ErrorVardelia(QString("El valor de \"%1\" en la sección [%2] del archivo \"%3\" no es válido: "
                                    "debe ser un número entre 0 y 65535.")
                                .arg(QString::fromUtf8(clave.clave), QString::fromUtf8(clave.seccion), ini.Ruta()));
    return static_cast<quint16>(valor);
}
}

quint16 CifradoClaveInicial()
{
    return constanteDeCifrado(ClavesIni::CifradoClaveInicial);
}

quint16 CifradoMultiplicador()
{
    return constanteDeCifrado(ClavesIni::CifradoMultiplicador);
}

quint16 CifradoSumando()
{
    return constanteDeCifrado(ClavesIni::CifradoSumando);
}

QString EncriptarClave(const QString &texto, quint16 clave, quint16 multiplicador, quint16 sumando)
{
    return cifrar(texto, clave, multiplicador, sumando, true);
}

QString DesencriptarClave(const QString &texto, quint16 clave, quint16 multiplicador, quint16 sumando)
{
    return cifrar(texto, clave, multiplicador, sumando, false);
}

QString EncriptarClave(const QString &texto, quint16 clave)
{
    // DesencriptarClave takes the same two constants, so it undoes this with the same clave.
    // Either call can throw what constanteDeCifrado throws.
    return EncriptarClave(texto, clave, CifradoMultiplicador(), CifradoSumando());
}

QString DesencriptarClave(const QString &texto, quint16 clave)
{
    return DesencriptarClave(texto, clave, CifradoMultiplicador(), CifradoSumando());
}
