/*
 * Carries out blocking HTTP transfers with libcurl. Both public calls go through transferir, which
 * checks the address, sets up a handle, runs it and turns the outcome into the flags of
 * RespuestaHttp. During the run libcurl calls back into functions that share one
 * TransferenciaHttp: they hand over the request body, gather the answer and report progress. What
 * they note there is read after the transfer ends, to tell a cancelled or oversized transfer from
 * other failures.
 */
#include "plataforma/Red.h"

#include "plataforma/CurlComun.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace {


// State of one transfer, living on the stack of transferir while libcurl runs; the callbacks
// receive its address as their user pointer.
struct TransferenciaHttp
{
    // Borrowed from the caller, who keeps it alive because the call blocks.
    const OpcionesHttp *opciones = nullptr;
    QByteArray cuerpo;
    bool excedida = false;
    bool cancelada = false;
    // The request body of a POST and how much of it was handed over.
    QByteArray pedido;
    qsizetype entregado = 0;
};

// Copies the next piece of the body into libcurl's buffer and advances `entregado`. With 100 bytes
// to send and room for 64, the first call gives 64 and the second 36; 0 means the end of the body.
size_t alEnviar(char *destino, size_t tamano, size_t cantidad, void *usuario)
{
    auto *t = static_cast<TransferenciaHttp *>(usuario);
    const qsizetype resto = t->pedido.size() - t->entregado;
    const qsizetype n = qMin<qsizetype>(resto, qsizetype(tamano * cantidad));
    if (n > 0) {
        std::memcpy(destino, t->pedido.constData() + t->entregado, size_t(n));
        t->entregado += n;
    }
    return size_t(n);
}

size_t alRecibir(char *datos, size_t tamano, size_t cantidad, void *usuario)
{
    auto *t = static_cast<TransferenciaHttp *>(usuario);
    const size_t largo = tamano * cantidad;
    // The limit is checked before appending, so a body of exactly tamanoMaximo passes. With a
    // limit of 100 and 90 bytes held, a piece of 10 is taken and one of 11 ends the transfer.
    if (t->cuerpo.size() + static_cast<qint64>(largo) > t->opciones->tamanoMaximo) {
        t->excedida = true;
        return 0; // aborts the transfer
    }
    try {
        t->cuerpo.append(datos, static_cast<qsizetype>(largo));
    } catch (...) {
        // An exception must not cross libcurl's C frames, so running out of memory is reported as
        // an oversized body.
        t->excedida = true;
        return 0;
    }
    return largo;
}

int alProgresarDescarga(void *usuario, curl_off_t totalBajada, curl_off_t bajado, curl_off_t, curl_off_t)
{
    auto *t = static_cast<TransferenciaHttp *>(usuario);
    if (CurlComun::AvisarProgreso(t->opciones->cancelar, t->opciones->progreso, static_cast<qint64>(bajado),
                                  static_cast<qint64>(totalBajada))) {
        t->cancelada = true;
        // Any value other than 0 makes libcurl abort; the flag tells this apart from other
        // failures.
        return 1;
    }
    return 0;
}

// One transfer: GET, or POST when `post` is given.
RespuestaHttp transferir(const QString &url, const OpcionesHttp &opciones, const QByteArray *post,
                         const QByteArray &tipoContenido)
{
    RespuestaHttp respuesta;
    // Declared outside the try block so that the list is also freed when something throws after
    // headers were added.
    struct curl_slist *cabeceras = nullptr;
    try {
        const QUrl direccion(url.trimmed(), QUrl::TolerantMode);
        const QString esquema = direccion.scheme().toLower();
        // Checked before libcurl is touched: an address without a host, or with a scheme such as
        // "ftp", ends here with estado 0.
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
        TransferenciaHttp t;
        t.opciones = &opciones;
        char textoError[CURL_ERROR_SIZE] = {};

        CurlComun::Configurar(c, {textoUrl, "http,https", opciones.verificarCertificado, opciones.msConexion,
                                  opciones.msTotal, textoError, alProgresarDescarga, &t});
        if (post) {
            t.pedido = *post;
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.pedido.size()));
            curl_easy_setopt(c, CURLOPT_READFUNCTION, alEnviar);
            curl_easy_setopt(c, CURLOPT_READDATA, &t);
            cabeceras = curl_slist_append(cabeceras, ("Content-Type: " + tipoContenido).constData());
            // The whole request goes at once, without waiting for "100 Continue".
            cabeceras = curl_slist_append(cabeceras, "Expect:");
        } else {
            curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        }
        // A header with a line break would become several headers in the request, so it is left
        // out without an error.
        for (const QByteArray &cabecera : opciones.cabeceras)
            if (!cabecera.contains('\r') && !cabecera.contains('\n'))
                cabeceras = curl_slist_append(cabeceras, cabecera.constData());
        if (cabeceras)
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras);
#if LIBCURL_VERSION_NUM >= 0x075500
        // The allowed protocols are set for redirects as well, so an http answer cannot lead to
        // another scheme. The text form of the option exists from libcurl 7.85.0 (0x075500); older
        // ones take the bit mask.
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        // A POST never follows redirects, and a maximum of 0 turns them off for GET too.
        const bool seguir = !post && opciones.redireccionesMaximas > 0;
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, seguir ? 1L : 0L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(opciones.redireccionesMaximas));
        const QByteArray archivoCA = QFile::encodeName(opciones.archivoCA);
        if (!archivoCA.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, archivoCA.constData());
        const QByteArray cifrados = opciones.cifrados.toLatin1();
        if (!cifrados.isEmpty())
            curl_easy_setopt(c, CURLOPT_SSL_CIPHER_LIST, cifrados.constData());
        // Lets libcurl refuse at once a body whose announced size is too large; alRecibir covers
        // those that announce none.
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
        respuesta.tiempoAgotado = resultado == CURLE_OPERATION_TIMEDOUT;
        respuesta.pedidoEnviado = post && t.entregado == t.pedido.size();
        curl_off_t conectado = 0;
        curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &conectado);
        // A timeout counts as no connection just when the connect time is still 0; once connected,
        // the server may already have received something.
        respuesta.sinConexion = resultado == CURLE_COULDNT_RESOLVE_HOST || resultado == CURLE_COULDNT_RESOLVE_PROXY
                                || resultado == CURLE_COULDNT_CONNECT
                                || (resultado == CURLE_OPERATION_TIMEDOUT && conectado == 0);
        if (resultado == CURLE_OK) {
            // An HTTP error status such as 404 also counts as complete; the caller must look at
            // `estado`.
            respuesta.completa = true;
            respuesta.cuerpo = std::move(t.cuerpo);
        } else {
            // libcurl does not fill the buffer for every failure, hence the general text for the
            // code.
            respuesta.error = textoError[0] ? QString::fromLocal8Bit(textoError)
                                            : QString::fromLatin1(curl_easy_strerror(resultado));
        }
    } catch (const std::exception &e) {
        // Starts from a blank answer so that no flag set before the exception survives.
        respuesta = RespuestaHttp();
        respuesta.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        respuesta = RespuestaHttp();
        respuesta.error = "Error inesperado en la transferencia.";
    }
    curl_slist_free_all(cabeceras);
    return respuesta;
}
}

RespuestaHttp HttpGet(const QString &url, const OpcionesHttp &opciones)
{
    return transferir(url, opciones, nullptr, {});
}

RespuestaHttp HttpPost(const QString &url, const QByteArray &cuerpo, const QByteArray &tipoContenido,
                       const OpcionesHttp &opciones)
{
    return transferir(url, opciones, &cuerpo, tipoContenido);
}
