#include "plataforma/Red.h"

#include "plataforma/CurlComun.h"

#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {


struct Transferencia
{
    const OpcionesHttp *opciones = nullptr;
    QByteArray cuerpo;
    bool excedida = false;
    bool cancelada = false;
};

size_t alRecibir(char *datos, size_t tamano, size_t cantidad, void *usuario)
{
    auto *t = static_cast<Transferencia *>(usuario);
    const size_t largo = tamano * cantidad;
    if (t->cuerpo.size() + static_cast<qint64>(largo) > t->opciones->tamanoMaximo) {
        t->excedida = true;
        return 0; // aborts the transfer
    }
    try {
        t->cuerpo.append(datos, static_cast<qsizetype>(largo));
    } catch (...) {
        t->excedida = true;
        return 0;
    }
    return largo;
}

int alProgresar(void *usuario, curl_off_t totalBajada, curl_off_t bajado, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transferencia *>(usuario);
    if (CurlComun::AvisarProgreso(t->opciones->cancelar, t->opciones->progreso, static_cast<qint64>(bajado),
                                  static_cast<qint64>(totalBajada))) {
        t->cancelada = true;
        return 1;
    }
    return 0;
}

}

RespuestaHttp HttpGet(const QString &url, const OpcionesHttp &opciones)
{
    RespuestaHttp respuesta;
    try {
        const QUrl direccion(url.trimmed(), QUrl::TolerantMode);
        const QString esquema = direccion.scheme().toLower();
        if (!direccion.isValid() || direccion.host().isEmpty()
            || (esquema != "http" && esquema != "https")) {
            respuesta.error = "Dirección no válida o protocolo no permitido.";
            return respuesta;
        }
        const QByteArray textoUrl = direccion.toEncoded();

        CurlComun::Iniciar();
        CurlComun::Manejador curl(curl_easy_init());
        if (!curl) {
            respuesta.error = "No se pudo iniciar el cliente HTTP.";
            return respuesta;
        }
        CURL *c = curl.get();
        Transferencia t;
        t.opciones = &opciones;
        char textoError[CURL_ERROR_SIZE] = {};

        CurlComun::Configurar(c, {textoUrl, "http,https", opciones.verificarCertificado, opciones.msConexion,
                                  opciones.msTotal, textoError, alProgresar, &t});
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, opciones.redireccionesMaximas > 0 ? 1L : 0L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(opciones.redireccionesMaximas));
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(opciones.tamanoMaximo));
        curl_easy_setopt(c, CURLOPT_USERAGENT, "Vardelia");
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, alRecibir);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);

        const CURLcode resultado = curl_easy_perform(c);
        long estado = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
        respuesta.estado = static_cast<int>(estado);
        respuesta.cancelada = t.cancelada;
        respuesta.excedida = t.excedida || resultado == CURLE_FILESIZE_EXCEEDED;
        if (resultado == CURLE_OK) {
            respuesta.completa = true;
            respuesta.cuerpo = std::move(t.cuerpo);
        } else {
            respuesta.error = textoError[0] ? QString::fromLocal8Bit(textoError)
                                            : QString::fromLatin1(curl_easy_strerror(resultado));
        }
    } catch (const std::exception &e) {
        respuesta = RespuestaHttp();
        respuesta.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        respuesta = RespuestaHttp();
        respuesta.error = "Error inesperado en la transferencia.";
    }
    return respuesta;
}
