#pragma once
#include <QString>
#include <QStringList>

// Secrets kept by the system, all through libsodium.
//
// Secrets that must be sent in the clear to another server (SMTP, FTP and relay
// passwords) are sealed under the installation key file
// (Carpetas::ArchivoClaveInstalacion(): 32 random bytes, created with mode 0600
// the first time it is needed). The sealed text is "v1:" followed by the base64
// of nonce and ciphertext; the empty text stays empty.
//
// The password the login window remembers is sealed the same way under the
// per-user key file (Carpetas::ArchivoClaveUsuario()), so it only opens for the
// same user on the same computer.
//
// Login passwords are never kept reversibly: they are stored as Argon2id hashes.
//
// None of these functions logs or shows the texts they handle.

// Seals a secret under the installation key. Throws ErrorVardelia when the key
// file cannot be read or created.
QString SellarSecreto(const QString &claro);
// Opens a text made by SellarSecreto. Throws ErrorVardelia when the text is
// damaged, was sealed under another installation's key, or the key file cannot
// be read.
QString AbrirSecreto(const QString &sellado);
// True when the text has the form SellarSecreto gives (it does not try to open it).
bool EsSecretoSellado(const QString &texto);

// The installation key is shared by the desks of one database (a secret
// sealed on one desk is stored in the database and opened on the others).
// ExportarClaveInstalacion gives it as one line of text ("vardelia-clave-1:"
// and the base64 of the key), creating it when the installation has none;
// ImportarClaveInstalacion makes such a line this installation's key. Each
// text of `sellados` (the installation's own sealed settings) that opens under
// the key being replaced comes back sealed under the new one, in the same
// position; one that does not open comes back unchanged. Throws ErrorVardelia
// when the text is not an exported key or the key file cannot be written.
// Neither the key nor the texts are ever logged.
QString ExportarClaveInstalacion();
QStringList ImportarClaveInstalacion(const QString &texto, const QStringList &sellados = {});

// Protects the remembered login password under the per-user key. Throws
// ErrorVardelia when the key file cannot be read or created.
QString OcultarTexto(const QString &texto);
// Recovers a text made by OcultarTexto; the empty text when it cannot (damaged
// text, another user's key, missing key file). Never throws.
QString MostrarTexto(const QString &texto);

// Argon2id hash of a login password (libsodium's string form, with its own salt
// and limits; under 128 characters). Throws ErrorVardelia when the hash cannot
// be computed (out of memory).
QString HashearClave(const QString &clave);
// True when the password matches the hash; false for an empty or malformed hash.
bool VerificarClave(const QString &hash, const QString &clave);

// The work factor of new password hashes. The program always hashes at the
// interactive cost; the test program lowers it to libsodium's minimum so that
// creating users does not spend a second of processor and 64 MB each time.
// Verifying reads the cost from the hash itself, so both kinds verify.
enum class CostoDeHash { Interactivo, MinimoDePrueba };
void FijarCostoDeHash(CostoDeHash costo);
