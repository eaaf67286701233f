/*
 * Reads the two web base addresses from the installation file and normalises them so that a path
 * can be appended directly.
 */
#include "FrameWork/functions/ParametrosAgencia.h"

#include "FrameWork/functions/Funciones_FrameWork.h"

namespace {
QString conBarraFinal(QString direccion)
{
    direccion = direccion.trimmed();
    // Empty stays empty: a lone "/" would look like a configured address.
    if (!direccion.isEmpty() && !direccion.endsWith('/'))
        direccion += '/';
    return direccion;
}
}

QString UrlImagenesEmpresas()
{
    return conBarraFinal(LeerIniInstalacion("Instalacion", "UrlImagenesEmpresas", QString()));
}

QString UrlFichaInmueblePortal()
{
    return conBarraFinal(LeerIniInstalacion("Instalacion", "UrlFichaInmueblePortal", QString()));
}
