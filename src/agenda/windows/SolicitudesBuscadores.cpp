/*
 * Puts the property search and the property editor behind plain function calls, so that the
 * request windows need not know either class. A window is created by its registered name, cast to
 * the interface it should implement, prepared, run modally and destroyed when the function
 * returns. A failed cast ends the call with no result.
 */
#include "agenda/windows/SolicitudesBuscadores.h"

#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/FiltroInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/kit/MensajesShell.h"

#include <QDialog>
#include <memory>

namespace SolicitudesBuscadores {

namespace {
InmuebleElegido deInmueble(const TInmueble &i)
{
    // A copy, so the result outlives the search window it was read from.
    return {i.idInmueble, i.Codigo.trimmed(), i.GetDireccionCompleta()};
}
} // namespace

std::optional<InmuebleElegido> ElegirInmueble(QWidget *padre, const TFiltroInmuebles *filtro,
                                              const QString &nombreWhatsApp, const QString &celularWhatsApp)
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFBuscarInmueble), padre));
    auto *buscar = dynamic_cast<ITFBuscarInmueble *>(ventana.get());
    if (!buscar)
        return std::nullopt;
    if (filtro)
        buscar->AplicarFiltro(*filtro);
    else
        buscar->AplicarFiltroPorDefecto();
    if (!nombreWhatsApp.isEmpty())
        buscar->HabilitarEnvioWhatsApp(nombreWhatsApp, celularWhatsApp);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return std::nullopt;
    return deInmueble(buscar->InmuebleElegido());
}

std::optional<InmuebleElegido> InmueblePorCodigo(QWidget *padre, const QString &codigo, const QString &modo,
                                                 bool abrirBusqueda)
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFBuscarInmueble), padre));
    auto *buscar = dynamic_cast<ITFBuscarInmueble *>(ventana.get());
    if (!buscar)
        return std::nullopt;
    buscar->AplicarFiltroPorDefecto();
    // A direct hit returns without the window having been shown. On a miss the same window,
    // already holding the default filter, is what the user gets if abrirBusqueda allows it.
    if (buscar->BuscarPorCodigo(codigo, -1, modo))
        return deInmueble(buscar->InmuebleElegido());
    if (!abrirBusqueda || Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return std::nullopt;
    return deInmueble(buscar->InmuebleElegido());
}

void VerInmueble(QWidget *padre, int idInmueble)
{
    // Zero is the idInmueble of a default InmuebleElegido, so a request without a property opens
    // nothing.
    if (idInmueble <= 0)
        return;
    std::unique_ptr<QDialog> editor(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFInmuebleABM), padre));
    auto *e = dynamic_cast<IVentanaEdicion *>(editor.get());
    if (!e)
        return;
    e->Inicializar(QStringLiteral("D"), idInmueble);
    Modal::Ejecutar(*editor);
}

} // namespace SolicitudesBuscadores
