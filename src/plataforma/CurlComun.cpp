#include "plataforma/CurlComun.h"

#include <mutex>

namespace CurlComun {

void Iniciar()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool AvisarProgreso(const std::function<bool()> &cancelar,
                    const std::function<void(qint64, qint64)> &progreso, qint64 hecho, qint64 total)
{
    try {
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
