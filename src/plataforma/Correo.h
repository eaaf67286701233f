#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The system's one SMTP client (libcurl). A mail is one MIME message: the
// text as UTF-8 and every attached file in base64, with the subject and the
// sender's name written as RFC 2047 words when they are not plain ASCII.
//
// Encryption: port 465 speaks TLS from the start; any other port must switch
// to TLS with STARTTLS, and a server that does not offer it is refused,
// unless the account allows sending without encryption (STARTTLS is still
// used when offered). The server's certificate and name are always checked.
//
// The password only travels as a libcurl option; it is never part of a
// message, an error text or a log. Calls block the calling thread until the
// server answers (or a time limit passes); nothing here touches Qt objects,
// so any thread may call them.

struct CuentaSMTP
{
    QString servidor;          // host name or address, nothing else
    int puerto = 25;
    QString usuario;           // login; no authentication when empty
    QString clave;             // in the clear, in memory only
    bool permitirSinTLS = false;
};

struct MensajeCorreo
{
    QString remitente;         // the sender's address
    QString nombreRemitente;   // the sender's display name (may be empty)
    QStringList destinatarios; // addresses
    QString responderA;        // Reply-To address; empty for none
    QString asunto;
    QString cuerpo;            // plain text; line ends are normalised
    QStringList adjuntos;      // paths of files to attach
};

struct OpcionesCorreo
{
    int msConexion = 15000;          // limit to establish the connection
    int msTotal = 300000;            // limit for the whole exchange
    int segundosSinAvance = 60;      // a transfer that moves nothing for this long fails
    bool verificarCertificado = true;
    // Called now and then; returning true aborts the exchange.
    std::function<bool()> cancelar;
    // Bytes sent so far and the expected total (0 when unknown).
    std::function<void(qint64 enviados, qint64 total)> progreso;
};

struct ResultadoCorreo
{
    bool enviado = false;      // the server accepted the mail (or the test login)
    QString error;             // what went wrong, for the user (Spanish)
    QString detalle;           // libcurl's text and the server's last answer
    bool cancelado = false;
    // Message and detail in one text (never holds the password).
    QString TextoCompleto() const { return detalle.isEmpty() ? error : error + " " + detalle; }
};

// Sends the message. Addresses, subject and names are checked first (no line
// breaks, one address per entry); nothing is sent when a check fails. Never
// throws.
ResultadoCorreo EnviarCorreo(const CuentaSMTP &cuenta, const MensajeCorreo &mensaje,
                             const OpcionesCorreo &opciones = {});

// Connects to the account's server on the account's port, switches to TLS
// as for a send, logs in and leaves. Never throws.
ResultadoCorreo ProbarCuentaSMTP(const CuentaSMTP &cuenta, const OpcionesCorreo &opciones = {});

// True for one plain mail address ("nombre@dominio.com"): no blanks, no line
// breaks, no angle brackets or commas, a local part and a domain with a dot.
bool EsDireccionCorreoValida(const QString &direccion);

// Splits a list of addresses separated by "," or ";" (blanks around them
// ignored, empty entries skipped). False when an entry is not a valid
// address; `invalida` then holds it.
bool SepararDireccionesCorreo(const QString &texto, QStringList &direcciones, QString &invalida);

// A header value: itself when it is printable ASCII, otherwise one or more
// RFC 2047 encoded words ("=?UTF-8?B?...?="). Line breaks become blanks.
QString CodificarEncabezadoCorreo(const QString &texto);
