/*
 * Sends one local file to an FTP server in a single blocking libcurl transfer and turns the
 * outcome into flags and a Spanish text. Server name, port and remote path are checked before the
 * file is opened, and the connection is attempted only once all of that has passed. While the
 * transfer runs, libcurl calls back for data and for progress, and both callbacks share one state
 * struct on the stack of SubirArchivoFtp. The progress callback can only stop the transfer, so it
 * leaves the reason in that struct for the result to be built from.
 */
#include "plataforma/Ftp.h"

#include "plataforma/CurlComun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Both pointers are borrowed, so the file and the options must outlive curl_easy_perform.
struct TransferenciaFtp
{
    QFile *archivo = nullptr;
    const OpcionesFtp *opciones = nullptr;
    QElapsedTimer reloj;
    qint64 ultimoEnviado = 0;
    qint64 msUltimoAvance = 0;
    bool sinAvance = false;
    bool cancelado = false;
};

size_t alLeer(char *destino, size_t tam, size_t n, void *datos)
{
    auto *t = static_cast<TransferenciaFtp *>(datos);
    const qint64 leidos = t->archivo->read(destino, qint64(tam * n));
    // A read error gives -1, which as a size_t would be a huge count, so it becomes libcurl's
    // abort code; 0 at the end of the file ends the upload.
    return leidos < 0 ? CURL_READFUNC_ABORT : size_t(leidos);
}

int alProgresarSubida(void *datos, curl_off_t, curl_off_t, curl_off_t total, curl_off_t enviado)
{
    auto *t = static_cast<TransferenciaFtp *>(datos);
    const qint64 ahora = t->reloj.elapsed();
    if (enviado > t->ultimoEnviado) {
        t->ultimoEnviado = enviado;
        // Restarts the idle time. With a limit of 5000 and the last advance at 12000 ms, a call at
        // 17000 goes on and one at 17001 aborts; a limit of 0 or less turns the check off.
        t->msUltimoAvance = ahora;
    } else if (t->opciones->msSinAvance > 0 && ahora - t->msUltimoAvance > t->opciones->msSinAvance) {
        t->sinAvance = true;
        return 1;
    }
    // Until libcurl reports a total above 0, the file's own size is passed on.
    if (CurlComun::AvisarProgreso(t->opciones->cancelar, t->opciones->progreso, enviado,
                                  total > 0 ? total : t->archivo->size())) {
        t->cancelado = true;
        return 1;
    }
    return 0;
}

bool servidorFtpValido(const QString &s)
{
    // Leaves out ":", "@" and "/", which would change the meaning of the address built later; IPv6
    // literals are refused too.
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9.-]+$"));
    return !s.isEmpty() && host.match(s).hasMatch();
}

// The path with each part percent-encoded; empty when refused.
QByteArray rutaCodificada(const QString &ruta)
{
    if (!ruta.startsWith('/') || ruta.contains('\\'))
        return {};
    // "/" alone or a trailing slash yields an empty part and is refused.
    const QStringList partes = ruta.mid(1).split('/');
    QByteArray r;
    for (const QString &p : partes) {
        if (p.isEmpty() || p == "." || p == "..")
            return {};
        for (const QChar ch : p)
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
                return {};
        // Encoding each part by itself keeps the separators: "/a b/c.txt" becomes "/a%20b/c.txt".
        r += '/' + QUrl::toPercentEncoding(p);
    }
    return r;
}
}

ResultadoFtp SubirArchivoFtp(const CuentaFtp &cuenta, const QString &archivoLocal, const QString &rutaRemota,
                             const OpcionesFtp &opciones)
{
    ResultadoFtp r;
    const QString servidor = cuenta.servidor.trimmed();
    if (!servidorFtpValido(servidor) || cuenta.puerto <= 0 || cuenta.puerto > 65535) {
        r.error = QStringLiteral("El servidor FTP no es válido.");
        return r;
    }
    const QByteArray ruta = rutaCodificada(rutaRemota);
    if (ruta.isEmpty()) {
        r.error = QStringLiteral("La ruta de destino no es válida.");
        return r;
    }
    QFile archivo(archivoLocal);
    if (!archivo.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("No se pudo leer el archivo a subir.");
        return r;
    }

    CurlComun::Iniciar();
    CurlComun::Manejador manejador(curl_easy_init());
    CURL *c = manejador.get();
    if (!c) {
        r.error = QStringLiteral("No se pudo iniciar la conexión FTP.");
        return r;
    }
    TransferenciaFtp t;
    t.archivo = &archivo;
    t.opciones = &opciones;
    t.reloj.start();

    const QByteArray url = "ftp://" + servidor.toUtf8() + ':' + QByteArray::number(cuenta.puerto) + ruta;
    const QByteArray usuario = cuenta.usuario.toUtf8();
    const QByteArray clave = cuenta.clave.toUtf8();
    char textoError[CURL_ERROR_SIZE] = {0};
    CurlComun::Configurar(c, {url, "ftp", opciones.verificarCertificado, opciones.msConexion, opciones.msTotal,
                              textoError, alProgresarSubida, &t});
    // With CURLUSESSL_ALL, a server without TLS ends in CURLE_USE_SSL_FAILED, told apart below.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(cuenta.permitirSinTLS ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // RETRY enters the folder again after a failed creation, since another client may have just
    // made it.
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, alLeer);
    curl_easy_setopt(c, CURLOPT_READDATA, &t);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(archivo.size()));
    // Without a user libcurl logs in as anonymous, and the account's password is not used.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
    }

    const CURLcode res = curl_easy_perform(c);
    if (res == CURLE_OK) {
        r.subido = true;
        return r;
    }
    r.detalle = QString::fromUtf8(textoError[0] ? textoError : curl_easy_strerror(res));
    // Both callback aborts return the same libcurl code, so the flags are looked at before the
    // code.
    if (t.sinAvance) {
        r.sinAvance = true;
        r.error = QStringLiteral("La transferencia no avanzó y fue cancelada.");
    } else if (t.cancelado) {
        r.cancelado = true;
        r.error = QStringLiteral("La transferencia fue cancelada.");
    } else if (res == CURLE_LOGIN_DENIED) {
        r.fallaConexion = true;
        r.error = QStringLiteral("El servidor FTP rechazó el usuario o la contraseña.");
    } else if (res == CURLE_COULDNT_CONNECT || res == CURLE_COULDNT_RESOLVE_HOST ||
               res == CURLE_OPERATION_TIMEDOUT) {
        r.fallaConexion = true;
        r.error = QStringLiteral("No se pudo conectar con el servidor FTP.");
    } else if (res == CURLE_USE_SSL_FAILED) {
        r.fallaConexion = true;
        r.error = QStringLiteral("El servidor FTP no ofrece una conexión cifrada.");
    } else {
        r.error = QStringLiteral("No se pudo subir el archivo.");
    }
    return r;
}
