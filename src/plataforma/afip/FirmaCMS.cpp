/*
 * Produces a DER-encoded CMS signature over a request and reads the identifying data of a
 * certificate. Both public functions first empty OpenSSL's per-thread error queue, then load their
 * PEM files through helpers that throw on failure, so the code after a load can count on a
 * non-null handle. Handles live in owning pointers and are released when an exception leaves
 * midway.
 */
#include "plataforma/afip/FirmaCMS.h"

#include "plataforma/Errores.h"
#include "plataforma/afip/PunterosOpenSSL.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace FirmaCMS {

namespace {
struct LiberarCMS {
    void operator()(CMS_ContentInfo *c) const { CMS_ContentInfo_free(c); }
};
using OpenSSL::Bio;
using OpenSSL::Certificado;
using OpenSSL::Clave;

QString errorOpenSSL()
{
    // Takes the earliest queued error, usually the root cause, and drops the rest so that they
    // cannot turn up in a later message. Empty when nothing is queued.
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (e == 0)
        return {};
    char texto[256] = {};
    ERR_error_string_n(e, texto, sizeof texto);
    return QString::fromLatin1(texto);
}

Bio abrir(const QString &ruta, const QString &que)
{
    const QByteArray r = QFile::encodeName(ruta);
    Bio b(BIO_new_file(r.constData(), "rb"));
    if (!b)
        throw ErrorVardelia(QStringLiteral("No se pudo leer %1 \"%2\".").arg(que, QFileInfo(ruta).fileName()),
                            errorOpenSSL());
    return b;
}

Certificado leerCertificado(const QString &ruta)
{
    Bio b = abrir(ruta, QStringLiteral("el certificado"));
    Certificado c(PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr));
    if (!c)
        throw ErrorVardelia(QStringLiteral("El archivo \"%1\" no es un certificado válido.").arg(QFileInfo(ruta).fileName()),
                            errorOpenSSL());
    return c;
}

Clave leerClave(const QString &ruta)
{
    Bio b = abrir(ruta, QStringLiteral("la clave privada"));
    // Answers any passphrase request with length 0. Without a callback OpenSSL would ask on the
    // terminal; this way an encrypted key fails to load and gets the message below.
    auto sinFrase = [](char *, int, int, void *) -> int { return 0; };
    Clave k(PEM_read_bio_PrivateKey(b.get(), nullptr, sinFrase, nullptr));
    if (!k)
        throw ErrorVardelia(
            QStringLiteral("El archivo \"%1\" no es una clave privada sin contraseña.").arg(QFileInfo(ruta).fileName()),
            errorOpenSSL());
    return k;
}
}

QByteArray Firmar(const QByteArray &contenido, const QString &rutaCertificado, const QString &rutaClave)
{
    ERR_clear_error();
    Certificado cert = leerCertificado(rutaCertificado);
    Clave clave = leerClave(rutaClave);
    // Compares the public halves, so a mismatched pair is reported here in its own words and not
    // as a general signing failure.
    if (X509_check_private_key(cert.get(), clave.get()) != 1)
        throw ErrorVardelia(QStringLiteral("La clave privada no corresponde al certificado del punto de venta."),
                            errorOpenSSL());
    Bio entrada(BIO_new_mem_buf(contenido.constData(), int(contenido.size())));
    // CMS_BINARY keeps the bytes free of line-ending translation, CMS_PARTIAL leaves the structure
    // open so that a signer can be added with SHA-256, and CMS_NOSMIMECAP omits the S/MIME
    // capabilities attribute. As CMS_DETACHED is absent, the content travels inside the message.
    const unsigned int banderas = CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP;
    std::unique_ptr<CMS_ContentInfo, LiberarCMS> cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, banderas));
    if (!cms || !CMS_add1_signer(cms.get(), cert.get(), clave.get(), EVP_sha256(), banderas)
        || !CMS_final(cms.get(), entrada.get(), nullptr, CMS_BINARY))
        throw ErrorVardelia(QStringLiteral("No se pudo firmar el pedido de acceso."), errorOpenSSL());
    Bio salida(BIO_new(BIO_s_mem()));
    if (!i2d_CMS_bio(salida.get(), cms.get()))
        throw ErrorVardelia(QStringLiteral("No se pudo firmar el pedido de acceso."), errorOpenSSL());
    char *datos = nullptr;
    // The pointer refers to memory that the BIO owns, so the bytes are copied into the result
    // before salida goes out of scope.
    const long largo = BIO_get_mem_data(salida.get(), &datos);
    return QByteArray(datos, int(largo));
}

DatosCertificado LeerCertificado(const QString &rutaCertificado)
{
    ERR_clear_error();
    Certificado cert = leerCertificado(rutaCertificado);
    DatosCertificado d;
    unsigned char huella[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    X509_digest(cert.get(), EVP_sha256(), huella, &largo);
    d.huella = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(huella), int(largo)).toHex());
    char *sujeto = X509_NAME_oneline(X509_get_subject_name(cert.get()), nullptr, 0);
    d.sujeto = QString::fromUtf8(sujeto);
    OPENSSL_free(sujeto);
    struct tm t {};
    // struct tm counts years from 1900 and months from 0: 126 and 0 give January 2026. When the
    // conversion fails, vencimiento stays a null date.
    if (ASN1_TIME_to_tm(X509_get0_notAfter(cert.get()), &t) == 1)
        d.vencimiento = QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                                  QTime(t.tm_hour, t.tm_min, t.tm_sec), Qt::UTC);
    return d;
}
}
