#pragma once
// Pieces shared by the libcurl clients of the system (HTTP, FTP, SMTP).
#include <QByteArray>
#include <QtGlobal>

#include <curl/curl.h>

#include <functional>
#include <memory>

namespace CurlComun {

// curl_global_init, once per process.
void Iniciar();

struct LiberarCurl
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
using Manejador = std::unique_ptr<CURL, LiberarCurl>;

// What every client sets alike.
struct Ajustes {
    QByteArray url;
    const char *protocolos = "";  // the only ones allowed, e.g. "http,https", "ftp", "smtp,smtps"
    bool verificarCertificado = true;
    int msConexion = 0;
    int msTotal = 0;
    char *textoError = nullptr;   // CURL_ERROR_SIZE characters, libcurl's own text of a failure
    curl_xferinfo_callback progreso = nullptr;
    void *datosProgreso = nullptr;
};
// The address and protocols, certificate checks (peer and host name) unless
// the caller turns them off, the connect and total timeouts, no signals,
// addresses of this computer never through a proxy of the environment, the
// error buffer and the progress hook (cancel and progress).
void Configurar(CURL *c, const Ajustes &a);

// Runs the caller's cancel and progress callbacks from libcurl's progress
// hook. True means abort: the caller asked to cancel, or a callback threw (no
// exception may cross libcurl).
bool AvisarProgreso(const std::function<bool()> &cancelar,
                    const std::function<void(qint64, qint64)> &progreso, qint64 hecho, qint64 total);
}
