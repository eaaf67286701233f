/*
 * Takes the collecting network's lines and picture from the agency's parameters, each result being
 * empty when there is nothing usable.
 */
#include "consortia/prints/RedCobranza.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"

#include <QFileInfo>

QStringList LineasRedCobranza(const TParametros &parametros)
{
    QStringList r;
    for (const QString &l : parametros.leyendaRedCobranzaCO.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            r << l.trimmed();
    return r;
}

QImage ImagenRedCobranza(const TParametros &parametros)
{
    const QString nombre = parametros.imagenRedCobranzaCO.trimmed();
    if (nombre.isEmpty())
        return {};
    // RutaSegura can give back an empty path; that, or a folder, ends as a null image.
    const QString ruta = Carpetas::RutaSegura(Carpetas::Datos(), nombre);
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        return {};
    return QImage(ruta);
}
