#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Signing with a taxpayer's certificate and private key (PEM files), as the
// tax authority's authentication service asks: CMS SignedData, SHA-256, the
// content attached and the signer's certificate included, DER encoded.
namespace FirmaCMS {

// The signed message in DER. Throws ErrorVardelia with a clear message when a
// file cannot be read, is not what it should be, the key does not belong to
// the certificate or the signature fails. Never logs or keeps the key.
QByteArray Firmar(const QByteArray &contenido, const QString &rutaCertificado, const QString &rutaClave);

struct DatosCertificado {
    QString huella;         // SHA-256 of the DER certificate, hex
    QString sujeto;         // one line, for messages
    QDateTime vencimiento;  // notAfter, UTC
};
// Throws ErrorVardelia when the file cannot be read as a certificate.
DatosCertificado LeerCertificado(const QString &rutaCertificado);
}
