/*
 * Brings certificates and private keys chosen by the user into the installation's certificate
 * folder and turns stored names back into paths. CopiarCertificado and CopiarClavePrivada both
 * read the source with a size limit, parse it as PEM and then as DER, and write the parsed object
 * out again as PEM, so the stored bytes come from OpenSSL and not straight from the chosen file.
 * guardar then picks the name, and escribirProtegido puts the bytes on disk through a temporary
 * file. Buffers with key bytes are wiped with borrar.
 */
#include "invoicing/engine/CertificadosAFIP.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/afip/PunterosOpenSSL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CertificadosAFIP {

namespace {

// A certificate or key file is a few kilobytes; anything far larger is not one.
constexpr qint64 TamanioMaximo = 256 * 1024;

using OpenSSL::Bio;

// Wipes a buffer that held key material.
void borrar(QByteArray &datos)
{
    // data() detaches a QByteArray that shares its bytes, and then only the new copy is wiped:
    // call this on the last holder of the bytes.
    if (!datos.isEmpty())
        OPENSSL_cleanse(datos.data(), size_t(datos.size()));
    datos.clear();
}

QByteArray leerOrigen(const QString &origen)
{
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorVardelia(QStringLiteral("No se pudo leer el archivo \"%1\".").arg(QFileInfo(origen).fileName()),
                            f.errorString());
    if (f.size() > TamanioMaximo)
        throw ErrorVardelia(QStringLiteral("El archivo \"%1\" es demasiado grande para ser un certificado o una "
                                           "clave.")
                                .arg(QFileInfo(origen).fileName()));
    // Asking for one byte over the limit keeps memory bounded even when the file grows after the
    // size check or reports no size.
    return f.read(TamanioMaximo + 1);
}

QByteArray contenidoBio(BIO *b)
{
    char *datos = nullptr;
    const long largo = BIO_get_mem_data(b, &datos);
    return largo > 0 ? QByteArray(datos, int(largo)) : QByteArray();
}

// An unreadable file gives an empty array, which guardar sees as different content, so it moves on
// to the next name and does not overwrite.
QByteArray leerDestino(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(TamanioMaximo + 1);
}

bool escribirTodo(int fd, const char *datos, qint64 largo)
{
    while (largo > 0) {
        // write may take only part of the bytes or be interrupted by a signal (EINTR), so the loop
        // advances by what was really written.
        const ssize_t n = ::write(fd, datos, size_t(largo));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        datos += n;
        largo -= n;
    }
    return true;
}

// Writes the file through a temporary file in the same folder (created with
// mode 0600) and a rename, so nobody reads half a file.
void escribirProtegido(const QString &ruta, const QByteArray &datos, mode_t modo)
{
    const QString mensaje = QStringLiteral("No se pudo guardar el archivo \"%1\".").arg(QFileInfo(ruta).fileName());
    const QByteArray destino = QFile::encodeName(ruta);
    // mkstemp replaces the XXXXXX in place, so temporal then holds the real name. Being in the
    // destination's own folder keeps it on the same file system, which rename needs.
    QByteArray temporal = destino + ".XXXXXX";
    const int fd = ::mkstemp(temporal.data());
    if (fd < 0)
        throw ErrorVardelia(mensaje, QString::fromLocal8Bit(std::strerror(errno)));
    ::fchmod(fd, modo);
    const bool escrito = escribirTodo(fd, datos.constData(), datos.size()) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink may change errno before the message is built.
    const int errorEscritura = errno;
    ::close(fd);
    if (!escrito) {
        ::unlink(temporal.constData());
        throw ErrorVardelia(mensaje, QString::fromLocal8Bit(std::strerror(errorEscritura)));
    }
    if (::rename(temporal.constData(), destino.constData()) != 0) {
        const int errorRenombre = errno;
        ::unlink(temporal.constData());
        throw ErrorVardelia(mensaje, QString::fromLocal8Bit(std::strerror(errorRenombre)));
    }
}

QString asegurarCarpeta()
{
    const QString carpeta = Carpeta();
    if (!Carpetas::Asegurar(carpeta))
        throw ErrorVardelia(QStringLiteral("No se pudo crear la carpeta de certificados \"%1\".").arg(carpeta));
    ::chmod(QFile::encodeName(carpeta).constData(), S_IRWXU);
    return carpeta;
}

// Stores the content under the cleaned name of the chosen file; when that
// name holds a different file, under the first free "name_N.ext".
QString guardar(const QString &origen, const QByteArray &contenido, mode_t modo)
{
    asegurarCarpeta();
    const QString limpio = NombreLimpio(origen);
    if (limpio.isEmpty())
        throw ErrorVardelia(QStringLiteral("El nombre del archivo elegido no es válido."));
    const QFileInfo info(limpio);
    const QString base = info.completeBaseName();
    const QString sufijo = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    for (int n = 1; n < 1000; ++n) {
        QString nombre = limpio;
        if (n > 1) {
            // With a different mi.crt already stored, n = 2 gives "mi" + "_2" + ".crt". The base
            // is cut to 50 - 2 - 4 = 44 characters, so the result stays within the 50 that
            // NombreLimpio allows.
            const QString extra = QStringLiteral("_%1").arg(n);
            nombre = base.left(50 - extra.size() - sufijo.size()) + extra + sufijo;
        }
        const QString ruta = Ruta(nombre);
        if (ruta.isEmpty())
            break;
        // The same content under the same name is written again rather than numbered, so copying
        // one file twice yields one stored name.
        if (QFileInfo::exists(ruta)) {
            QByteArray actual = leerDestino(ruta);
            const bool igual = actual == contenido;
            borrar(actual);
            if (!igual)
                continue;
        }
        escribirProtegido(ruta, contenido, modo);
        return nombre;
    }
    throw ErrorVardelia(QStringLiteral("No se pudo guardar el archivo elegido en la carpeta de certificados."));
}
}

QString Carpeta()
{
    return QDir(Carpetas::Instalacion()).filePath(QStringLiteral("afip"));
}

QString Ruta(const QString &nombre)
{
    return Carpetas::RutaSegura(Carpeta(), nombre.trimmed());
}

// Backslashes become slashes first so that a Windows path is cut too: "C:\x\mi clave.key" gives
// "mi_clave.key". A path ending in a separator gives an empty name, which guardar refuses.
QString NombreLimpio(const QString &nombre)
{
    QString n = nombre.trimmed();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.section(QLatin1Char('/'), -1);
    static const QRegularExpression otros(QStringLiteral("[^A-Za-z0-9._-]"));
    n.replace(otros, QStringLiteral("_"));
    while (n.startsWith(QLatin1Char('.')))
        n.remove(0, 1);
    if (n.size() > 50) {
        // A 60-character name ending in .crt keeps its first 46 characters plus .crt. An extension
        // of more than 10 characters is not kept apart; the name is simply cut at 50.
        const QFileInfo info(n);
        const QString sufijo = info.suffix().isEmpty() || info.suffix().size() > 10
                                   ? QString()
                                   : QStringLiteral(".") + info.suffix();
        n = n.left(50 - sufijo.size()) + sufijo;
    }
    if (n == QLatin1String("..") || n == QLatin1String("."))
        return {};
    return n;
}

QString CopiarCertificado(const QString &origen)
{
    const QByteArray datos = leerOrigen(origen);
    Bio entrada(BIO_new_mem_buf(datos.constData(), int(datos.size())));
    OpenSSL::Certificado cert(PEM_read_bio_X509(entrada.get(), nullptr, nullptr, nullptr));
    if (!cert) {
        // DER is tried only after PEM fails. d2i_X509 moves the pointer it is given, so it gets
        // one of its own.
        const auto *p = reinterpret_cast<const unsigned char *>(datos.constData());
        cert.reset(d2i_X509(nullptr, &p, long(datos.size())));
    }
    if (!cert)
        throw ErrorVardelia(QStringLiteral("El archivo elegido no es un certificado digital válido (se espera el "
                                           "certificado .crt que entrega AFIP)."));
    Bio salida(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_X509(salida.get(), cert.get()))
        throw ErrorVardelia(QStringLiteral("No se pudo leer el certificado digital."));
    return guardar(origen, contenidoBio(salida.get()), S_IRUSR | S_IWUSR);
}

QString CopiarClavePrivada(const QString &origen)
{
    QByteArray datos = leerOrigen(origen);
    if (datos.contains("-----BEGIN ENCRYPTED") || datos.contains("Proc-Type: 4,ENCRYPTED")) {
        borrar(datos);
        throw ErrorVardelia(QStringLiteral("La clave privada elegida está protegida con contraseña y Vardelia no "
                                           "puede usarla para firmar. Guarde una copia de la clave sin contraseña "
                                           "y elíjala."));
    }
    // A passphrase callback that gives none: an encrypted key fails to load.
    auto sinFrase = [](char *, int, int, void *) -> int { return 0; };
    OpenSSL::Clave clave;
    {
        // The BIO reads datos in place without copying, so this block closes it before datos is
        // wiped. Without sinFrase, OpenSSL's default callback would ask for the phrase on the
        // terminal.
        Bio entrada(BIO_new_mem_buf(datos.constData(), int(datos.size())));
        clave.reset(PEM_read_bio_PrivateKey(entrada.get(), nullptr, sinFrase, nullptr));
    }
    if (!clave) {
        const auto *p = reinterpret_cast<const unsigned char *>(datos.constData());
        clave.reset(d2i_AutoPrivateKey(nullptr, &p, long(datos.size())));
    }
    // Wiped before the result is tested, so a file that is no key is cleared as well.
    borrar(datos);
    if (!clave)
        throw ErrorVardelia(QStringLiteral("El archivo elegido no es una clave privada válida (se espera la clave "
                                           ".key con la que se pidió el certificado)."));
    Bio salida(BIO_new(BIO_s_secmem()));
    if (!salida)
        salida.reset(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_PrivateKey(salida.get(), clave.get(), nullptr, nullptr, 0, nullptr, nullptr))
        throw ErrorVardelia(QStringLiteral("No se pudo leer la clave privada."));
    QByteArray pem = contenidoBio(salida.get());
    QString nombre;
    try {
        nombre = guardar(origen, pem, S_IRUSR | S_IWUSR);
    } catch (...) {
        borrar(pem);
        throw;
    }
    borrar(pem);
    return nombre;
}
}
