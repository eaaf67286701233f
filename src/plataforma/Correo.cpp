/*
 * Sends a mail over SMTP with libcurl, or just connects and logs in to test an account. Both
 * public entry points run the same internal routine, which validates its input before any network
 * work, configures one easy handle, performs the transfer and turns the outcome into a
 * ResultadoCorreo; a null message selects the login test. While libcurl runs, two callbacks share
 * one state object: one records a cancellation, the other the server's last answer, which later
 * enriches the error detail. Address checking, list splitting and header encoding are also
 * available to callers.
 */
#include "plataforma/Correo.h"

#include "plataforma/CurlComun.h"
#include "plataforma/Reloj.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// Lets unique_ptr release a whole curl_slist chain, so early returns and exceptions free it too.
struct LiberarLista
{
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};
struct LiberarMime
{
    void operator()(curl_mime *m) const { curl_mime_free(m); }
};
using Lista = std::unique_ptr<curl_slist, LiberarLista>;

// Appends a text, which libcurl copies, so a temporary is fine as argument. Throws std::bad_alloc
// when the append fails, and the list built so far still belongs to its owner.
void agregar(Lista &lista, const QByteArray &texto)
{
    curl_slist *nueva = curl_slist_append(lista.get(), texto.constData());
    if (!nueva)
        throw std::bad_alloc();
    // For a non-empty list the append returns the same head pointer. Without letting go of it
    // first, reset would free the very list it has just been given.
    lista.release();
    lista.reset(nueva);
}

// What the exchange keeps while it runs.
struct Intercambio
{
    // Must be set before the transfer starts, because the progress callback dereferences it
    // without a check.
    const OpcionesCorreo *opciones = nullptr;
    QString ultimaRespuesta; // the server's last answer line
    bool cancelado = false;
};

// Progress callback. A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which is
// how a cancellation ends the running transfer.
int alProgresarEnvio(void *usuario, curl_off_t, curl_off_t, curl_off_t totalSubida, curl_off_t subido)
{
    auto *t = static_cast<Intercambio *>(usuario);
    if (CurlComun::AvisarProgreso(t->opciones->cancelar, t->opciones->progreso, static_cast<qint64>(subido),
                                  static_cast<qint64>(totalSubida))) {
        t->cancelado = true;
        return 1;
    }
    return 0;
}

// Keeps the server's answers (never what the client sends: that includes the
// login). Answers to an authentication step ("334 ...") are not kept either.
int alDepurar(CURL *, curl_infotype tipo, char *datos, size_t largo, void *usuario)
{
    if (tipo != CURLINFO_HEADER_IN)
        return 0;
    auto *t = static_cast<Intercambio *>(usuario);
    // libcurl is C code and exceptions must not cross it, so a failed allocation here just loses
    // this diagnostic text. The return value stays 0 in every case.
    try {
        const QString linea = QString::fromUtf8(datos, static_cast<qsizetype>(largo)).trimmed();
        if (!linea.isEmpty() && !linea.startsWith(QLatin1String("334")))
            t->ultimaRespuesta = linea.left(300);
    } catch (...) {
    }
    return 0;
}

bool esAsciiImprimible(const QString &texto)
{
    for (const QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Keeps a header value on one line, since a line break inside it could start another header. Each
// character is replaced on its own, so "a\r\nb" gets two spaces between the letters.
QString sinSaltos(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

// A display name as it goes before an address: an encoded word when it is not
// plain ASCII, otherwise a quoted string.
QString nombreParaEncabezado(const QString &nombre)
{
    const QString n = sinSaltos(nombre);
    if (n.isEmpty())
        return {};
    // An encoded word is not decoded inside a quoted string, so the encoded form goes out without
    // quotes.
    if (!esAsciiImprimible(n))
        return CodificarEncabezadoCorreo(n);
    QString citado = n;
    // Backslashes go first; in the other order, the ones added before the quotes would be doubled.
    // Ana "Ani" becomes "Ana \"Ani\"".
    citado.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    citado.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + citado + QLatin1Char('"');
}

// The server is pasted into the URL without escaping, so characters such as '/', '@' or a space
// are refused. "mail.ejemplo.com" passes the first pattern and "[::1]" the second; the colon test
// keeps "[abc]" from passing as an address.
bool servidorSmtpValido(const QString &servidor)
{
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[?[0-9A-Fa-f:.]+\\]?$"));
    return nombre.match(servidor).hasMatch() || (servidor.contains(QLatin1Char(':')) && ipv6.match(servidor).hasMatch());
}

QString textoDeError(CURLcode codigo)
{
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encontró el servidor de correo.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No se pudo conectar con el servidor de correo.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("El servidor de correo no respondió a tiempo.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("El servidor de correo rechazó el usuario o la contraseña.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("El servidor de correo no ofrece una conexión cifrada (TLS) y la cuenta "
                              "exige enviar cifrado.");
    case CURLE_PEER_FAILED_VERIFICATION:
#if LIBCURL_VERSION_NUM < 0x073e00
    // In newer libcurl this constant has the same value as the case above, and a repeated case
    // label would not compile.
    case CURLE_SSL_CACERT:
#endif
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("No se pudo verificar el certificado del servidor de correo.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("No se pudo establecer la conexión cifrada con el servidor de correo.");
    case CURLE_READ_ERROR:
        return QStringLiteral("No se pudo leer el archivo adjunto.");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("El envío fue cancelado.");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("El servidor de correo no aceptó el envío.");
    default:
        return QStringLiteral("No se pudo enviar el mail.");
    }
}

// The common part of a send and of a login test.
ResultadoCorreo intercambiar(const CuentaSMTP &cuenta, const MensajeCorreo *mensaje, const OpcionesCorreo &opciones)
{
    ResultadoCorreo r;
    const QString servidor = cuenta.servidor.trimmed();
    if (servidor.isEmpty()) {
        r.error = QStringLiteral("No se indicó el servidor SMTP.");
        return r;
    }
    if (!servidorSmtpValido(servidor)) {
        r.error = QStringLiteral("El servidor SMTP indicado no es válido: ") + servidor;
        return r;
    }
    if (cuenta.puerto < 1 || cuenta.puerto > 65535) {
        r.error = QStringLiteral("El puerto SMTP indicado no es válido: ") + QString::number(cuenta.puerto);
        return r;
    }

    // Holds the trimmed addresses, which are used from here on for the SMTP recipients and the To
    // header. Validation stops at the first bad value, before any connection is made.
    QStringList destinatarios;
    if (mensaje) {
        if (!EsDireccionCorreoValida(mensaje->remitente.trimmed())) {
            r.error = QStringLiteral("La dirección del remitente no es válida: ") + sinSaltos(mensaje->remitente);
            return r;
        }
        for (const QString &d : mensaje->destinatarios) {
            if (!EsDireccionCorreoValida(d.trimmed())) {
                r.error = QStringLiteral("La dirección del destinatario no es válida: ") + sinSaltos(d);
                return r;
            }
            destinatarios << d.trimmed();
        }
        if (destinatarios.isEmpty()) {
            r.error = QStringLiteral("Falta indicar el destinatario del mail.");
            return r;
        }
        if (!mensaje->responderA.trimmed().isEmpty() && !EsDireccionCorreoValida(mensaje->responderA.trimmed())) {
            r.error = QStringLiteral("La dirección de respuesta no es válida: ") + sinSaltos(mensaje->responderA);
            return r;
        }
        for (const QString &adjunto : mensaje->adjuntos) {
            const QFileInfo info(adjunto);
            if (!info.isFile() || !info.isReadable()) {
                r.error = QStringLiteral("No se encuentra el archivo adjunto: ") + adjunto;
                return r;
            }
        }
    }

    CurlComun::Iniciar();
    CurlComun::Manejador curl(curl_easy_init());
    if (!curl) {
        r.error = QStringLiteral("No se pudo iniciar el cliente de correo.");
        return r;
    }
    CURL *c = curl.get();
    Intercambio t;
    t.opciones = &opciones;
    char textoError[CURL_ERROR_SIZE] = {};

    const bool tlsDirecto = cuenta.puerto == 465;
    const QByteArray url = (tlsDirecto ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://"))
                           + servidor.toUtf8() + ':' + QByteArray::number(cuenta.puerto);
    CurlComun::Configurar(c, {url, "smtp,smtps", opciones.verificarCertificado, opciones.msConexion,
                              opciones.msTotal, textoError, alProgresarEnvio, &t});
    // CURLUSESSL_ALL fails with CURLE_USE_SSL_FAILED when the server offers no TLS, while
    // CURLUSESSL_TRY goes on unencrypted. Thus permitirSinTLS also decides whether the login may
    // travel in clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(cuenta.permitirSinTLS ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    // Under one byte per second for this long ends the transfer as CURLE_OPERATION_TIMEDOUT. Zero
    // or less leaves this stall check unset.
    if (opciones.segundosSinAvance > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(opciones.segundosSinAvance));
    }
    // The debug callback is called only in verbose mode.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, alDepurar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &t);

    const QByteArray usuario = cuenta.usuario.trimmed().toUtf8();
    QByteArray clave = cuenta.clave.toUtf8();
    // An empty user means no login at all, and the password is then ignored.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN;AUTH=PLAIN");
    }

    // These live outside the block below because libcurl keeps pointers to the lists and the MIME
    // tree instead of copying them; they must last until curl_easy_perform returns.
    Lista rcpt;
    Lista encabezados;
    std::unique_ptr<curl_mime, LiberarMime> mime;
    QByteArray remitente, cuerpo;
    if (mensaje) {
        remitente = '<' + mensaje->remitente.trimmed().toUtf8() + '>';
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, remitente.constData());
        for (const QString &d : destinatarios)
            agregar(rcpt, '<' + d.toUtf8() + '>');
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

        const QString nombre = nombreParaEncabezado(mensaje->nombreRemitente);
        const QString de = nombre.isEmpty()
                               ? mensaje->remitente.trimmed()
                               : nombre + QStringLiteral(" <") + mensaje->remitente.trimmed() + QLatin1Char('>');
        const QString dominio = mensaje->remitente.trimmed().section(QLatin1Char('@'), -1);
        agregar(encabezados, "Date: " + Reloj::Ahora().toString(Qt::RFC2822Date).toUtf8());
        agregar(encabezados, "From: " + de.toUtf8());
        agregar(encabezados, "To: " + destinatarios.join(QStringLiteral(", ")).toUtf8());
        if (!mensaje->responderA.trimmed().isEmpty())
            agregar(encabezados, "Reply-To: " + mensaje->responderA.trimmed().toUtf8());
        agregar(encabezados, "Subject: " + CodificarEncabezadoCorreo(mensaje->asunto).toUtf8());
        agregar(encabezados, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + '@'
                                 + dominio.toUtf8() + '>');
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, encabezados.get());

        mime.reset(curl_mime_init(c));
        if (!mime)
            throw std::bad_alloc();
        QString texto = mensaje->cuerpo;
        // Brings every line ending to CRLF, as mail requires. Collapsing the existing pairs first
        // matters: otherwise the '\r' and '\n' of one pair would each become a separate break.
        texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        texto.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        cuerpo = texto.toUtf8();
        curl_mimepart *parte = curl_mime_addpart(mime.get());
        curl_mime_data(parte, cuerpo.constData(), static_cast<size_t>(cuerpo.size()));
        curl_mime_type(parte, "text/plain; charset=UTF-8");
        curl_mime_encoder(parte, "quoted-printable");
        for (const QString &adjunto : mensaje->adjuntos) {
            curl_mimepart *archivo = curl_mime_addpart(mime.get());
            const QByteArray ruta = QFile::encodeName(adjunto);
            // Attaches the file by path; its content is read while the transfer runs, so a file
            // can still fail there after passing the earlier check.
            if (curl_mime_filedata(archivo, ruta.constData()) != CURLE_OK) {
                r.error = QStringLiteral("No se pudo leer el archivo adjunto: ") + adjunto;
                return r;
            }
            const QByteArray nombreArchivo = CodificarEncabezadoCorreo(QFileInfo(adjunto).fileName()).toUtf8();
            // Goes after curl_mime_filedata, which sets the file name from the path and would
            // overwrite this one.
            curl_mime_filename(archivo, nombreArchivo.constData());
            curl_mime_encoder(archivo, "base64");
        }
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    } else {
        // Only the connection, the switch to TLS and the login.
        curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    }

    const CURLcode resultado = curl_easy_perform(c);
    // Wipes the local UTF-8 copy of the password once the transfer no longer needs it.
    clave.fill('\0');
    r.cancelado = t.cancelado || resultado == CURLE_ABORTED_BY_CALLBACK;
    if (resultado == CURLE_OK) {
        // Also set by a successful login test, where it means that the connection and login worked
        // and no message went out.
        r.enviado = true;
        return r;
    }
    r.error = textoDeError(resultado);
    // libcurl does not fill the buffer for every failure; when it is empty, the generic text for
    // the code is used.
    QString detalle = textoError[0] ? QString::fromLocal8Bit(textoError).trimmed()
                                    : QString::fromLatin1(curl_easy_strerror(resultado));
    if (!t.ultimaRespuesta.isEmpty() && !detalle.contains(t.ultimaRespuesta))
        detalle += QStringLiteral(" - Respuesta del servidor: ") + t.ultimaRespuesta;
    r.detalle = QLatin1Char('(') + detalle + QLatin1Char(')');
    return r;
}
}

// Exceptions, such as the std::bad_alloc thrown while building the lists, become an error result
// here instead of reaching the caller.
ResultadoCorreo EnviarCorreo(const CuentaSMTP &cuenta, const MensajeCorreo &mensaje, const OpcionesCorreo &opciones)
{
    try {
        return intercambiar(cuenta, &mensaje, opciones);
    } catch (...) {
        ResultadoCorreo r;
        r.error = QStringLiteral("Error inesperado al enviar el mail.");
        return r;
    }
}

// The null message makes the shared routine skip the message checks and stop after the login.
ResultadoCorreo ProbarCuentaSMTP(const CuentaSMTP &cuenta, const OpcionesCorreo &opciones)
{
    try {
        return intercambiar(cuenta, nullptr, opciones);
    } catch (...) {
        ResultadoCorreo r;
        r.error = QStringLiteral("Error inesperado al conectar con el servidor de correo.");
        return r;
    }
}

bool EsDireccionCorreoValida(const QString &direccion)
{
    // One address, as the SMTP commands and the headers carry it.
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]+@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    if (direccion.size() > 254 || direccion.startsWith(QLatin1Char('-')))
        return false;
    return re.match(direccion).hasMatch();
}

bool SepararDireccionesCorreo(const QString &texto, QStringList &direcciones, QString &invalida)
{
    direcciones.clear();
    invalida.clear();
    static const QRegularExpression separador(QStringLiteral("[,;]"));
    for (const QString &parte : texto.split(separador)) {
        const QString d = parte.trimmed();
        if (d.isEmpty())
            continue;
        if (!EsDireccionCorreoValida(d)) {
            invalida = d;
            return false;
        }
        direcciones << d;
    }
    return true;
}

// Printable ASCII comes back unencoded, apart from the line break cleanup and trimming; anything
// else is encoded whole. "Café" becomes "=?UTF-8?B?Q2Fmw6k=?=".
QString CodificarEncabezadoCorreo(const QString &texto)
{
    const QString t = sinSaltos(texto);
    if (esAsciiImprimible(t))
        return t;
    // Encoded words of at most 45 bytes of UTF-8 each (60 base64 characters),
    // never splitting a character.
    QStringList palabras;
    QByteArray trozo;
    for (qsizetype i = 0; i < t.size();) {
        // A surrogate pair is taken as one character, since its halves cannot be converted to
        // UTF-8 separately.
        qsizetype largo = (t.at(i).isHighSurrogate() && i + 1 < t.size()) ? 2 : 1;
        const QByteArray caracter = t.mid(i, largo).toUtf8();
        // Closes the word before it would pass 45 bytes. With thirty "ñ" of 2 bytes, the 23rd
        // would make 46, so the first word holds 22 and the second 8. Adding the 12 characters of
        // markup, a word reaches at most 72, under the limit of 75 for encoded words.
        if (trozo.size() + caracter.size() > 45) {
            palabras << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(trozo.toBase64()) + QStringLiteral("?=");
            trozo.clear();
        }
        trozo += caracter;
        i += largo;
    }
    if (!trozo.isEmpty())
        palabras << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(trozo.toBase64()) + QStringLiteral("?=");
    // Readers drop the blank between adjacent encoded words, so the separator does not appear in
    // the decoded text.
    return palabras.join(QLatin1Char(' '));
}
