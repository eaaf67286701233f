#pragma once
// Pieces shared by the libcurl clients of the system (HTTP, SMTP).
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

// Runs the caller's cancel and progress callbacks from libcurl's progress
// hook. True means abort: the caller asked to cancel, or a callback threw (no
// exception may cross libcurl).
bool AvisarProgreso(const std::function<bool()> &cancelar,
                    const std::function<void(qint64, qint64)> &progreso, qint64 hecho, qint64 total);
}
