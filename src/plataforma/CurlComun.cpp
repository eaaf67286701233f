/*
 * Sets up libcurl handles for the clients that share this code. Configurar puts the common options
 * of an Ajustes on a handle, and AvisarProgreso lets a client's callbacks run inside the progress
 * hook. Iniciar does the process-wide start, which libcurl wants done before handles are used from
 * several threads.
 */
#include "plataforma/CurlComun.h"

#include <QList>
#include <mutex>

namespace CurlComun {

void Iniciar()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void Configurar(CURL *c, const Ajustes &a)
{
    curl_easy_setopt(c, CURLOPT_URL, a.url.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, a.protocolos);
#else
    // Before 7.85.0 the allowed protocols are a bit mask: "smtp,smtps" becomes CURLPROTO_SMTP |
    // CURLPROTO_SMTPS, and an unknown name adds 0.
    long mascara = 0;
    const QList<QByteArray> nombres = QByteArray(a.protocolos).split(',');
    for (const QByteArray &n : nombres) {
        const QByteArray p = n.trimmed();
        mascara |= p == "http" ? CURLPROTO_HTTP : p == "https" ? CURLPROTO_HTTPS : p == "ftp" ? CURLPROTO_FTP
                 : p == "smtp" ? CURLPROTO_SMTP : p == "smtps" ? CURLPROTO_SMTPS : 0;
    }
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, mascara);
#endif
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, a.verificarCertificado ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, a.verificarCertificado ? 2L : 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(a.msConexion));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(a.msTotal));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Addresses on this computer never go through a proxy; the others follow
    // the usual environment (http_proxy, no_proxy). libcurl keeps its own copy.
    QByteArray sinProxy = qgetenv("no_proxy");
    if (sinProxy.isEmpty())
        sinProxy = qgetenv("NO_PROXY");
    if (sinProxy.trimmed() != "*")
        sinProxy += (sinProxy.isEmpty() ? "" : ",") + QByteArray("localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_NOPROXY, sinProxy.constData());
    if (a.textoError)
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, a.textoError);
    if (a.progreso) {
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, a.progreso);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, a.datosProgreso);
    }
}

bool AvisarProgreso(const std::function<bool()> &cancelar,
                    const std::function<void(qint64, qint64)> &progreso, qint64 hecho, qint64 total)
{
    try {
        // Cancelling is asked first, so no progress is reported once the caller has given up.
        if (cancelar && cancelar())
            return true;
        if (progreso)
            progreso(hecho, total);
    } catch (...) {
        return true;
    }
    return false;
}
}
