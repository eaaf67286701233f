#include "FrameWork/windows/GrabacionConClave.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/ui/ServiciosUI.h"


IntentoConClave IntentarConClave(GrabacionUnica &grabacion, const QString &contenido,
                                 const std::function<void(GrabacionUnica &)> &grabar,
                                 const std::function<bool()> &comprobar)
{
    grabacion.Preparar(contenido);
    try {
        if (comprobar && !grabacion.Incierta() && !comprobar())
            return IntentoConClave::Detenido;
        // The save's outermost transaction, held here: whatever the engine
        // writes is committed only below, once the routine recorded the key.
        TransaccionRetenida transaccion;
        grabar(grabacion);
        if (grabacion.Anotada()) {
            // A COMMIT whose answer is lost throws here, at the
            // confirmation: the key turns uncertain below.
            transaccion.Confirmar();
        } else {
            // Not through the routine: nothing of it is committed.
            const bool escribio = transaccion.Escribio();
            transaccion.Revertir();
            // Written without the routine's record of the key: whatever it
            // did is not a keyed save, and nothing is said saved.
            if (escribio)
                throw ErrorDeProgramacion(GrabacionUnica::TextoSinRutina());
            // Refused by the engine before it wrote anything: as stopped,
            // the key kept for the next attempt.
            if (grabacion.Rehusada())
                return IntentoConClave::Detenido;
            // Nothing to write: done as a save is, with nothing written.
            grabacion.Olvidar();
            return IntentoConClave::SinNadaQueGrabar;
        }
    } catch (const std::exception &e) {
        grabacion.NotarFallo(e);
        throw;
    }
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
        if (AvisarConexionPerdida(e, palabras.queNoSeHizo))
            return false;
        if (palabras.otroFallo)
            palabras.otroFallo(e);
        else
            MostrarAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return false;
    }
    if (intento == IntentoConClave::Detenido)
        return false;
    // Nothing to write: ends as a save, saying nothing.
    if (intento == IntentoConClave::SinNadaQueGrabar)
        return true;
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
