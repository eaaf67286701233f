/*
 * Builds throwaway RSA credentials in memory and puts them on disk for the fixtures. Crear makes
 * the key, signs a certificate with it and serialises both through memory BIOs, which leerBio
 * copies into the returned Par. Escribir saves one such buffer and returns its path, so the call
 * can be nested as an argument.
 */
#pragma once
// A taxpayer's certificate and key made for the tests with OpenSSL, written
// as the tax authority hands them out (PEM), and an encrypted key.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace ApoyoCertificados {

struct Par {
    QByteArray certificado; // PEM
    QByteArray clave;       // PEM, unencrypted
    QByteArray claveCifrada; // PEM, protected with a passphrase
};

inline QByteArray leerBio(BIO *b)
{
    char *datos = nullptr;
    // The pointer refers to the BIO's own buffer, so the bytes must be copied before BIO_free.
    const long n = BIO_get_mem_data(b, &datos);
    return QByteArray(datos, int(n));
}

// A self-signed certificate for "CN=<nombre>, serialNumber=CUIT <cuit>".
inline Par Crear(const QString &nombre = QStringLiteral("Agencia de prueba"),
                 const QString &cuit = QStringLiteral("30712345671"))
{
    Par r;
    EVP_PKEY *clave = EVP_RSA_gen(2048);
    X509 *cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    // 31,536,000 seconds, 365 days from the system clock, which Reloj::Fijar does not move.
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
    X509_set_pubkey(cert, clave);
    X509_NAME *n = X509_get_subject_name(cert);
    const QByteArray cn = nombre.toUtf8();
    const QByteArray sn = QByteArray("CUIT ") + cuit.toUtf8();
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(n, "serialNumber", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(sn.constData()), -1, -1, 0);
    // The issuer copies the subject, so both entries must be in by now; signing comes last because
    // it covers every field.
    X509_set_issuer_name(cert, n);
    X509_sign(cert, clave, EVP_sha256());

    BIO *b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, cert);
    r.certificado = leerBio(b);
    BIO_free(b);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, clave, nullptr, nullptr, 0, nullptr, nullptr);
    r.clave = leerBio(b);
    BIO_free(b);
    b = BIO_new(BIO_s_mem());
    char frase[] = "secreta";
    // The length leaves out the terminating null: 8 - 1 = 7 bytes.
    PEM_write_bio_PKCS8PrivateKey(b, clave, EVP_aes_256_cbc(), frase, int(sizeof frase - 1), nullptr, nullptr);
    r.claveCifrada = leerBio(b);
    BIO_free(b);
    X509_free(cert);
    EVP_PKEY_free(clave);
    return r;
}

inline QString Escribir(const QString &ruta, const QByteArray &datos)
{
    // Leaving the function closes the file, so its content is flushed before the caller uses the
    // path.
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(datos);
    return ruta;
}
}
