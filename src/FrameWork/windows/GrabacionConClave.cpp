#include "FrameWork/windows/GrabacionConClave.h"

#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QRegularExpression>


IntentoConClave IntentarConClave(GrabacionUnica &grabacion, const QString &contenido,
                                 const std::function<void(GrabacionUnica &)> &grabar,
                                 const std::function<bool()> &comprobar)
{
    grabacion.Preparar(contenido);
    try {
        if (comprobar && !grabacion.Incierta() && !comprobar())
            return IntentoConClave::Detenido;
        grabar(grabacion);
    } catch (const std::exception &e) {
        grabacion.NotarFallo(e);
        throw;
    }
    // Refused by the engine before it wrote anything: as stopped, the key
    // kept for the next attempt.
    if (grabacion.Rehusada())
        return IntentoConClave::Detenido;
    // Back from the engine without the routine's record of the key nor a
    // refusal: whatever it did is not a keyed save. Nothing is said saved.
    if (!grabacion.Anotada())
        throw ErrorDeProgramacion(GrabacionUnica::TextoSinRutina());
    const IntentoConClave intento = grabacion.YaHecha()           ? IntentoConClave::YaHecho
                                    : grabacion.CambioAplicado() ? IntentoConClave::Cambiado
                                                                 : IntentoConClave::Hecho;
    grabacion.Olvidar();
    return intento;
}

bool GrabarConClave(GrabacionUnica &grabacion, const QString &contenido,
                    const std::function<void(GrabacionUnica &)> &grabar, const PalabrasDeGrabacion &palabras)
{
    IntentoConClave intento;
    try {
        intento = IntentarConClave(grabacion, contenido, grabar, palabras.comprobar);
    } catch (const ErrorDeProgramacion &) {
        // Not the user's failure nor the server's: it goes on to the
        // program's report of an error no window caught.
        throw;
    } catch (const std::exception &e) {
        if (AvisarConexionPerdida(e, PalabrasDeConexionPerdida(grabacion, palabras)))
            return false;
        if (palabras.otroFallo)
            palabras.otroFallo(e);
        else
            MostrarAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return false;
    }
    if (intento == IntentoConClave::Detenido)
        return false;
    if (intento == IntentoConClave::YaHecho)
        MostrarInformacion(GrabacionUnica::Texto(palabras.yaRegistrado));
    else if (intento == IntentoConClave::Cambiado)
        MostrarInformacion(GrabacionUnica::TextoCambio(palabras.yaRegistrado));
    else if (!palabras.hecho.isEmpty())
        MostrarInformacion(palabras.hecho);
    return true;
}

bool AvisarCambioDesdeOtroPuesto(const std::exception &error)
{
    const auto *otroPuesto = dynamic_cast<const ErrorConcurrencia *>(&error);
    if (!otroPuesto)
        return false;
    MostrarAdvertencia(otroPuesto->Mensaje());
    return true;
}

QString PreguntaDeImpresion(const GrabacionUnica &grabacion, const ImpresionTrasGrabar &impresion)
{
    const bool f = impresion.femenino;
    // The record printed itself ("¿Desea imprimir ese presupuesto?"), or a
    // document of it ("¿Desea imprimir el recibo de ese pago?").
    const QString delante = impresion.documento.isEmpty() ? QString() : impresion.documento + QLatin1Char(' ');
    if (grabacion.YaHecha())
        return QStringLiteral("¿Desea imprimir %1%2 %3?")
            .arg(delante,
                 delante.isEmpty() ? (f ? QStringLiteral("esa") : QStringLiteral("ese"))
                                   : (f ? QStringLiteral("de esa") : QStringLiteral("de ese")),
                 impresion.registro);
    if (grabacion.CambioAplicado())
        return QStringLiteral("¿Desea imprimir %1%2 %3 con el cambio?")
            .arg(delante,
                 delante.isEmpty() ? (f ? QStringLiteral("la") : QStringLiteral("el"))
                                   : (f ? QStringLiteral("de la") : QStringLiteral("del")),
                 impresion.registro);
    return impresion.nuevo;
}

bool GrabadaPorUnIntentoAnterior(const GrabacionUnica &grabacion)
{
    return grabacion.YaHecha() || grabacion.CambioAplicado();
}

namespace {

// The record a save's words name ("La entrada ya había quedado
// registrada"): its name with its article, the participle that says it was
// stored, and whether the name is plural ("Los permisos del perfil ya
// habían quedado guardados"). Empty when the words do not read so.
struct RegistroNombrado {
    QString nombre;
    QString participio;
    bool plural = false;
};

RegistroNombrado registroNombrado(const QString &yaRegistrado)
{
    static const QRegularExpression forma(QStringLiteral("^(.+?) ya hab[íi]a(n?) quedado (.+)$"));
    const QRegularExpressionMatch m = forma.match(yaRegistrado.trimmed());
    if (!m.hasMatch())
        return {};
    QString nombre = m.captured(1);
    nombre[0] = nombre.at(0).toLower();
    return {nombre, m.captured(3), !m.captured(2).isEmpty()};
}

} // namespace

QString PalabrasDeConexionPerdida(const GrabacionUnica &grabacion, const PalabrasDeGrabacion &palabras)
{
    const RegistroNombrado r = registroNombrado(palabras.yaRegistrado);
    const bool nombrado = !r.nombre.isEmpty();
    const QString n = r.plural ? QStringLiteral("n") : QString();
    // This very content had been stored: nothing was to be written.
    if (grabacion.YaHecha())
        return nombrado ? QStringLiteral("%1 ya había%2 quedado %3 y no se volvió a grabar")
                              .arg(r.nombre, n, r.participio)
                        : QStringLiteral("lo que se envió ya había quedado registrado y no se volvió a grabar");
    // The record stands as it was stored, first or last: only the change
    // was lost.
    if (palabras.registroGuardado || grabacion.CambioAplicado())
        return nombrado ? QStringLiteral("el cambio no se guardó, y %1 sigue%2 %3 como estaba%2")
                              .arg(r.nombre, n, r.participio)
                        : QStringLiteral("el cambio no se guardó, y lo que se había registrado sigue como estaba");
    // An earlier attempt of unknown outcome may have stored it: this one
    // was cut before it could read whether it had.
    if (grabacion.Incierta())
        return nombrado ? QStringLiteral("esta vez no se grabó nada, y %1 puede%2 haber quedado %3 la vez anterior")
                              .arg(r.nombre, n, r.participio)
                        : QStringLiteral("esta vez no se grabó nada, y lo que se envió la vez anterior puede haber "
                                         "quedado registrado");
    return palabras.queNoSeHizo;
}
