#pragma once
#include <QString>

// The certificates and private keys with which points of sale sign their
// requests to the tax authority. They live in one protected folder of the
// installation settings (<Instalacion>/afip, mode 0700); a point of sale
// stores only the file names.
//
// A file chosen in the point-of-sale editor is read, checked and copied
// there (through a temporary file and a rename; key files mode 0600, so only
// the program's user reads them). A name already used by a different file
// gets a suffix, so one point of sale's certificate never replaces
// another's.
namespace CertificadosAFIP {

QString Carpeta();
// The path of a stored file name; empty when the name could leave the folder
// (separators, "..") or is empty.
QString Ruta(const QString &nombre);
// A file name as stored: the last part of the path, characters other than
// letters, digits, ".", "-" and "_" replaced by "_", no leading dot, at most
// 50 characters (the extension kept).
QString NombreLimpio(const QString &nombre);

// Copies a certificate (PEM or DER X.509; stored as PEM) and returns the
// stored name. Throws ErrorVardelia with a message for the user when the file
// cannot be read or is not a certificate.
QString CopiarCertificado(const QString &origen);
// Copies a private key (PEM, stored unencrypted as PKCS#8 PEM, mode 0600) and
// returns the stored name. A key protected with a passphrase is refused: the
// program has no way to ask for it when it signs.
QString CopiarClavePrivada(const QString &origen);
}
