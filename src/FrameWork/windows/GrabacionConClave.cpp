#include "FrameWork/windows/GrabacionConClave.h"

#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QStringList>

bool GrabarConClave(GrabacionUnica &grabacion, const QString &contenido,
                    const std::function<void(GrabacionUnica &)> &grabar, const PalabrasDeGrabacion &palabras)
{
    grabacion.Preparar(contenido);
    try {
        if (palabras.comprobar && !grabacion.Incierta() && !palabras.comprobar())
            return false;
        grabar(grabacion);
    } catch (const std::exception &e) {
        grabacion.NotarFallo(e);
        if (AvisarConexionPerdida(e, palabras.queNoSeHizo))
            return false;
        if (palabras.otroFallo)
            palabras.otroFallo(e);
        else
            MostrarAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return false;
    }
    const bool yaHecha = grabacion.YaHecha();
    grabacion.Olvidar();
    if (yaHecha)
        MostrarInformacion(GrabacionUnica::Texto(palabras.yaRegistrado));
    else if (!palabras.hecho.isEmpty())
        MostrarInformacion(palabras.hecho);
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
