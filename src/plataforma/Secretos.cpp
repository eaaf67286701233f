/*
 * Seals texts with libsodium's secretbox under a key kept in a file, and hashes passwords with
 * Argon2id. The installation's key serves SellarSecreto and AbrirSecreto and can be exported and
 * replaced; the user's key serves OcultarTexto and MostrarTexto. Sealing or opening a text reads
 * the key file afresh into a ClaveSecreta, creating the file when there is none, and wipes the key
 * on return. Password hashes need no key file.
 */
#include "plataforma/Secretos.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks a sealed text; the base64 of nonce, authentication tag and encrypted text follows. Stored
// values carry it, so changing it makes them unreadable.
const QString kPrefijo = QStringLiteral("v1:");

void iniciarSodium()
{
    // sodium_init gives 0 the first time, 1 when already done and -1 on failure. The result is
    // kept, so after a failure each later call throws too.
    static const bool listo = sodium_init() >= 0;
    if (!listo)
        throw ErrorVardelia("No se pudo iniciar la biblioteca de cifrado.");
}

// A secret key in memory, wiped when it goes out of scope.
struct ClaveSecreta
{
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    ClaveSecreta() { sodium_memzero(bytes, sizeof bytes); }
    ~ClaveSecreta() { sodium_memzero(bytes, sizeof bytes); }
    // Not copyable: a key is handed on by reference and stays in one place.
    ClaveSecreta(const ClaveSecreta &) = delete;
    ClaveSecreta &operator=(const ClaveSecreta &) = delete;
};

// Wipes a buffer that held clear text.
void borrar(QByteArray &datos)
{
    // data() detaches a shared QByteArray, so the caller must hold the only reference; otherwise
    // just a new copy would be wiped.
    if (!datos.isEmpty())
        sodium_memzero(datos.data(), static_cast<size_t>(datos.size()));
}

// write may take fewer bytes than asked: if 20 of 32 go out, the loop goes on with the other 12. A
// call interrupted by a signal is repeated. On false, errno still holds the reason.
bool escribirTodo(int fd, const unsigned char *datos, size_t largo)
{
    while (largo > 0) {
        const ssize_t n = ::write(fd, datos, largo);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        datos += n;
        largo -= static_cast<size_t>(n);
    }
    return true;
}

// Reads the key file. Returns false when the file does not exist; throws when
// it exists but cannot be read or does not hold a key.
bool leerClave(const QString &ruta, ClaveSecreta &clave)
{
    const QByteArray rutaLocal = QFile::encodeName(ruta);
    const int fd = ::open(rutaLocal.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist counts as "no key yet". Any other failure throws, so
        // that obtenerClave does not go on to create a new key while an unreadable one exists.
        if (errno == ENOENT)
            return false;
        throw ErrorVardelia(QString("No se pudo leer el archivo de clave \"%1\".").arg(ruta),
                            QString::fromLocal8Bit(std::strerror(errno)));
    }
    // One byte longer than a key, to notice a file that is too long: with a 32-byte key, a file of
    // 33 bytes or more gives a total of 33 and is refused, as is one of 31.
    unsigned char lectura[crypto_secretbox_KEYBYTES + 1];
    size_t total = 0;
    bool error = false;
    while (total < sizeof lectura) {
        const ssize_t n = ::read(fd, lectura + total, sizeof lectura - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = true;
        if (n <= 0)
            break;
        total += static_cast<size_t>(n);
    }
    ::close(fd);
    const bool valida = !error && total == crypto_secretbox_KEYBYTES;
    if (valida)
        std::memcpy(clave.bytes, lectura, crypto_secretbox_KEYBYTES);
    // Wiped before the check below, so the bytes are also gone when it throws.
    sodium_memzero(lectura, sizeof lectura);
    if (!valida)
        throw ErrorVardelia(QString("El archivo de clave \"%1\" está dañado.").arg(ruta));
    return true;
}

// Writes the key file, readable only by its owner. The bytes go to a
// temporary file first and are then put in place, so nobody ever reads half
// a key. Without `reemplazar`, a key made at the same moment by another
// process is never overwritten (then that one is read into `clave`).
void escribirClave(const QString &ruta, ClaveSecreta &clave, bool reemplazar)
{
    const QString mensaje = QString("No se pudo crear el archivo de clave \"%1\".").arg(ruta);
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!Carpetas::Asegurar(carpeta))
        throw ErrorVardelia(mensaje, QString("No se pudo crear la carpeta \"%1\".").arg(carpeta));

    const QByteArray destino = QFile::encodeName(ruta);
    // In the same folder as the destination, because link and rename do not work across file
    // systems. mkstemp replaces the X's in this buffer with the real name.
    QByteArray temporal = destino + ".XXXXXX";
    const int fd = ::mkstemp(temporal.data()); // mode 0600
    if (fd < 0)
        throw ErrorVardelia(mensaje, QString::fromLocal8Bit(std::strerror(errno)));
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // fsync comes before the file gets its final name, so that name does not point to a key not
    // yet on disk.
    const bool escrito = escribirTodo(fd, clave.bytes, sizeof clave.bytes) && ::fsync(fd) == 0;
    // Saved here because close and unlink may change errno.
    const int errorEscritura = errno;
    ::close(fd);
    if (!escrito) {
        ::unlink(temporal.constData());
        throw ErrorVardelia(mensaje, QString::fromLocal8Bit(std::strerror(errorEscritura)));
    }

    if (!reemplazar) {
        // link fails when the destination exists, checking and creating in one step; rename would
        // silently replace the other key.
        if (::link(temporal.constData(), destino.constData()) == 0) {
            ::unlink(temporal.constData());
            return;
        }
        if (errno == EEXIST) {
            ::unlink(temporal.constData());
            // Another process came first: its key takes the place of ours in `clave`, so both seal
            // under the same one. False here means that its file has disappeared again.
            if (!leerClave(ruta, clave))
                throw ErrorVardelia(mensaje);
            return;
        }
    }
    // Replacing, or a file system without hard links: a plain rename.
    if (::rename(temporal.constData(), destino.constData()) != 0) {
        const int errorRenombre = errno;
        ::unlink(temporal.constData());
        throw ErrorVardelia(mensaje, QString::fromLocal8Bit(std::strerror(errorRenombre)));
    }
}

// Creates the key file with fresh random bytes.
void crearClave(const QString &ruta, ClaveSecreta &clave)
{
    randombytes_buf(clave.bytes, sizeof clave.bytes);
    // On return `clave` may hold another process's key instead of these random bytes.
    escribirClave(ruta, clave, false);
}

// Leaves a usable key in `clave`. Opening a text comes through here too, so it can also create the
// file; texts sealed under a lost key will then fail to open.
void obtenerClave(const QString &ruta, ClaveSecreta &clave)
{
    iniciarSodium();
    if (!leerClave(ruta, clave))
        crearClave(ruta, clave);
}

QString sellarCon(const ClaveSecreta &clave, const QString &claro)
{
    // An empty text stays empty, without prefix or encryption; abrirCon accepts it back as such.
    if (claro.isEmpty())
        return {};
    QByteArray mensaje = claro.toUtf8();
    // One buffer holds nonce, tag and encrypted text in that order. For "clave" that is 24 + 16 +
    // 5 = 45 bytes, 60 characters in base64 and 63 with the prefix.
    QByteArray caja(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + mensaje.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(caja.data());
    // A nonce must not repeat under the same key. As it is random each time, sealing a text twice
    // gives two different results, so sealed texts cannot be compared for equality.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(mensaje.constData()),
                          static_cast<unsigned long long>(mensaje.size()), nonce, clave.bytes);
    borrar(mensaje);
    return kPrefijo + QString::fromLatin1(caja.toBase64());
}

QString sellar(const QString &ruta, const QString &claro)
{
    // Checked before the key is obtained, so an empty text does not create a key file.
    if (claro.isEmpty())
        return {};
    ClaveSecreta clave;
    obtenerClave(ruta, clave);
    return sellarCon(clave, claro);
}

// Opens a sealed text; false when it is damaged or was sealed under another key.
bool abrirCon(const ClaveSecreta &clave, const QString &sellado, QString &claro)
{
    claro.clear();
    if (sellado.isEmpty())
        return true;
    if (!sellado.startsWith(kPrefijo))
        return false;
    // Any character outside base64 rejects the text instead of being skipped.
    const auto decodificado = QByteArray::fromBase64Encoding(
        sellado.mid(kPrefijo.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return false;
    const QByteArray &caja = *decodificado;
    const qsizetype minimo = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Less than 24 + 16 = 40 bytes cannot hold nonce and tag, and would make the size of `mensaje`
    // below negative.
    if (caja.size() < minimo)
        return false;

    const auto *nonce = reinterpret_cast<const unsigned char *>(caja.constData());
    QByteArray mensaje(caja.size() - minimo, '\0');
    const int r = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(mensaje.data()),
                                             nonce + crypto_secretbox_NONCEBYTES,
                                             static_cast<unsigned long long>(caja.size()
                                                                             - crypto_secretbox_NONCEBYTES),
                                             nonce, clave.bytes);
    // The tag is verified before anything is decrypted: one changed byte or another key ends here,
    // with `claro` still empty.
    if (r != 0)
        return false;
    claro = QString::fromUtf8(mensaje);
    borrar(mensaje);
    return true;
}

bool abrir(const QString &ruta, const QString &sellado, QString &claro)
{
    claro.clear();
    if (sellado.isEmpty())
        return true;
    // The form is checked first, so a text that was never sealed neither reads nor creates the key
    // file.
    if (!EsSecretoSellado(sellado))
        return false;
    ClaveSecreta clave;
    obtenerClave(ruta, clave);
    return abrirCon(clave, sellado, claro);
}

// Differs from kPrefijo, so a sealed text pasted by mistake is not taken for a key.
const QString kPrefijoExportada = QStringLiteral("vardelia-clave-1:");
}

// Creates the key if there is none yet. The result is the key itself, merely encoded, and is not
// wiped here: the caller must handle it as a secret.
QString ExportarClaveInstalacion()
{
    ClaveSecreta clave;
    obtenerClave(Carpetas::ArchivoClaveInstalacion(), clave);
    QByteArray bytes(reinterpret_cast<const char *>(clave.bytes), sizeof clave.bytes);
    const QString texto = kPrefijoExportada + QString::fromLatin1(bytes.toBase64());
    borrar(bytes);
    return texto;
}

// Makes the key in `texto` the installation's key and returns `sellados` in the same order and
// number, sealed again under it where the old key opened them. The caller must store the result in
// place of the old values, since the old key is replaced.
QStringList ImportarClaveInstalacion(const QString &texto, const QStringList &sellados)
{
    iniciarSodium();
    const QString t = texto.trimmed();
    const QString rechazo = QStringLiteral("El texto no es una clave de instalación exportada por Vardelia.");
    if (!t.startsWith(kPrefijoExportada))
        throw ErrorVardelia(rechazo);
    auto decodificada = QByteArray::fromBase64Encoding(t.mid(kPrefijoExportada.size()).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    // Wrong lengths are refused too, or the memcpy below would read past the end or take part of a
    // key.
    if (!decodificada || (*decodificada).size() != crypto_secretbox_KEYBYTES) {
        if (decodificada)
            borrar(*decodificada);
        throw ErrorVardelia(rechazo);
    }
    ClaveSecreta nueva;
    std::memcpy(nueva.bytes, (*decodificada).constData(), crypto_secretbox_KEYBYTES);
    borrar(*decodificada);

    const QString ruta = Carpetas::ArchivoClaveInstalacion();
    ClaveSecreta vieja;
    const bool habia = leerClave(ruta, vieja);
    QStringList resellados;
    for (const QString &s : sellados) {
        QString claro;
        // Whatever cannot be opened is returned unchanged: empty texts, damaged ones, those sealed
        // under a different key, and all of them when there was no old key.
        if (habia && EsSecretoSellado(s) && abrirCon(vieja, s, claro)) {
            resellados << sellarCon(nueva, claro);
            claro.fill(QChar(0));
        } else {
            resellados << s;
        }
    }
    // Comes last: if anything above throws, the file still holds the old key and the old values
    // still open.
    escribirClave(ruta, nueva, true);
    return resellados;
}

QString SellarSecreto(const QString &claro)
{
    return sellar(Carpetas::ArchivoClaveInstalacion(), claro);
}

QString AbrirSecreto(const QString &sellado)
{
    QString claro;
    // Throws instead of returning an empty text, which would look like a secret left blank.
    if (!abrir(Carpetas::ArchivoClaveInstalacion(), sellado, claro))
        throw ErrorVardelia("No se pudo abrir un dato protegido: está dañado o fue protegido en otra "
                            "instalación. Vuelva a ingresarlo.");
    return claro;
}

// Looks at the form alone, without a key: true does not promise that the text will open.
bool EsSecretoSellado(const QString &texto)
{
    if (!texto.startsWith(kPrefijo))
        return false;
    const auto decodificado = QByteArray::fromBase64Encoding(texto.mid(kPrefijo.size()).toLatin1(),
                                                             QByteArray::AbortOnBase64DecodingErrors);
    return decodificado
        && (*decodificado).size() >= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
}

QString OcultarTexto(const QString &texto)
{
    return sellar(Carpetas::ArchivoClaveUsuario(), texto);
}

// Unlike AbrirSecreto it never reports a failure: a damaged text, another user's key or an
// unreadable key file all give an empty text.
QString MostrarTexto(const QString &texto)
{
    try {
        QString claro;
        if (abrir(Carpetas::ArchivoClaveUsuario(), texto, claro))
            return claro;
    } catch (...) {
    }
    return {};
}

namespace {
// Shared by the whole process and without a lock. It affects new hashes only, because each hash
// carries its own cost.
CostoDeHash costoDeHash = CostoDeHash::Interactivo;
}

void FijarCostoDeHash(CostoDeHash costo)
{
    costoDeHash = costo;
}

QString HashearClave(const QString &clave)
{
    iniciarSodium();
    QByteArray utf8 = clave.toUtf8();
    // Receives a zero-terminated text with algorithm, cost, salt and hash, all that VerificarClave
    // needs.
    char hash[crypto_pwhash_STRBYTES];
    const bool minimo = costoDeHash == CostoDeHash::MinimoDePrueba;
    const int r = crypto_pwhash_str_alg(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                                        minimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        minimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                        crypto_pwhash_ALG_ARGON2ID13);
    borrar(utf8);
    if (r != 0)
        throw ErrorVardelia("No se pudo proteger la contraseña (memoria insuficiente).");
    return QString::fromLatin1(hash);
}

bool VerificarClave(const QString &hash, const QString &clave)
{
    // A longer text cannot be one of our hashes: the limit includes the terminating zero.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    iniciarSodium();
    const QByteArray hashLatin1 = hash.toLatin1();
    QByteArray utf8 = clave.toUtf8();
    // Repeats the calculation with the salt and cost written in the hash; 0 means that the
    // password matches.
    const bool ok = crypto_pwhash_str_verify(hashLatin1.constData(), utf8.constData(),
                                             static_cast<unsigned long long>(utf8.size()))
        == 0;
    borrar(utf8);
    return ok;
}
