/*
 * Fills the window registry with the agenda, event, task and report windows and then with those of
 * the client requests, so that one call makes them all available by name. It has to run before any
 * of these windows is created through the registry.
 */
#include "agenda/windows/VentanasAgenda.h"

#include "agenda/interface/RegistroAgenda.h"
#include "agenda/windows/Agenda.h"
#include "agenda/windows/AgendaComercial.h"
#include "agenda/windows/DevolverTarea.h"
#include "agenda/windows/EventoABM.h"
#include "agenda/windows/EventoAgendaABM.h"
#include "agenda/windows/InformesGestion.h"
#include "agenda/windows/SolicitudesVentanas.h"
#include "plataforma/ui/ServiciosUI.h"

void RegistrarVentanasAgenda()
{
    RegistroVentanas::RegistrarClase<TFAgenda>(QString::fromLatin1(Ventanas::TFAgenda));
    RegistroVentanas::RegistrarClase<TFAgendaComercial>(QString::fromLatin1(Ventanas::TFAgendaComercial));
    RegistroVentanas::RegistrarClase<TFEventoAgendaABM>(QString::fromLatin1(Ventanas::TFEventoAgendaABM));
    // This name and the next two are written out instead of coming from the Ventanas constants, so
    // a caller must repeat the text exactly.
    RegistroVentanas::RegistrarClase<TFEventoABM>(QStringLiteral("TFEventoABM"));
    RegistroVentanas::RegistrarClase<TFDevolverTarea>(QStringLiteral("TFDevolverTarea"));
    RegistroVentanas::RegistrarClase<TFDetallesDerivacionTarea>(QStringLiteral("TFDetallesDerivacionTarea"));
    RegistroVentanas::RegistrarClase<TFInformeSeguimientosPersonas>(
        QString::fromLatin1(Ventanas::TFInformeSeguimientosPersonas));
    RegistroVentanas::RegistrarClase<TFInformeSeguimientosInmuebles>(
        QString::fromLatin1(Ventanas::TFInformeSeguimientosInmuebles));
    RegistroVentanas::RegistrarClase<TFInformeMejoresPropietarios>(
        QString::fromLatin1(Ventanas::TFInformeMejoresPropietarios));
    RegistroVentanas::RegistrarClase<TFInformeCtaCtes>(QString::fromLatin1(Ventanas::TFInformeCtaCtes));
    RegistroVentanas::RegistrarClase<TFEnviosDeMails>(QString::fromLatin1(Ventanas::TFEnviosDeMails));
    // The request windows keep their own list in SolicitudesVentanas; a new one belongs there and
    // gets registered through this call.
    RegistrarVentanasSolicitudes();
}
