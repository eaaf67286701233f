#include "FrameWork/windows/GrabacionConClave.h"

#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QStringList>

bool GrabarConClave(GrabacionUnica &grabacion, const QString &contenido, const std::function<void()> &grabar,
                    const QString &queNoSeHizo, const QString &yaRegistrado,
                    const std::function<void(const std::exception &)> &otroFallo)
{
    grabacion.Preparar(contenido);
    try {
        grabar();
    } catch (const std::exception &e) {
        if (AvisarConexionPerdida(e, queNoSeHizo))
            return false;
        if (otroFallo)
            otroFallo(e);
        else
            MostrarAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return false;
    }
    const bool yaHecha = grabacion.YaHecha();
    grabacion.Olvidar();
    if (yaHecha)
        MostrarInformacion(GrabacionUnica::Texto(yaRegistrado));
    return true;
}

QString ContenidoAGrabar(const QVariantList &valores)
{
    QStringList textos;
    textos.reserve(valores.size());
    for (const QVariant &v : valores)
        textos << (v.isNull() ? QString() : v.toString());
    return textos.join(QChar(0x1F));
}
