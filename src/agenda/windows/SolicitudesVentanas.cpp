/*
 * Ties the names of the client request windows to their classes in RegistroVentanas, so that other
 * code can create them by name without including their headers. It has to run before any of those
 * names is asked for.
 */
#include "agenda/windows/SolicitudesVentanas.h"

#include "agenda/interface/RegistroAgenda.h"
#include "agenda/windows/SolicitudABM.h"
#include "agenda/windows/SolicitudAtributoDinamicoABM.h"
#include "agenda/windows/SolicitudSeguimientoABM.h"
#include "agenda/windows/SolicitudesABM.h"
#include "agenda/windows/SolicitudesAlarmas.h"
#include "agenda/windows/SolicitudesBuscar.h"
#include "plataforma/ui/ServiciosUI.h"

void RegistrarVentanasSolicitudes()
{
    RegistroVentanas::RegistrarClase<TFSolicitudesABM>(QString::fromLatin1(Ventanas::TFSolicitudesABM));
    RegistroVentanas::RegistrarClase<TFSolicitudABM>(QString::fromLatin1(Ventanas::TFSolicitudABM));
    RegistroVentanas::RegistrarClase<TFBuscarSolicitudes>(QString::fromLatin1(Ventanas::TFBuscarSolicitudes));
    RegistroVentanas::RegistrarClase<TFAlarmasActivasSeguimientos>(
        QString::fromLatin1(Ventanas::TFAlarmasActivasSeguimientos));
    // These names are written out here instead of coming from the Ventanas constants, so a caller
    // has to use exactly the same text.
    RegistroVentanas::RegistrarClase<TFAtributoDinamicoDeSolicitudABM>(QStringLiteral("TFAtributoDinamicoDeSolicitudABM"));
    RegistroVentanas::RegistrarClase<TFSeguimientoDeSolicitudABM>(QStringLiteral("TFSeguimientoDeSolicitudABM"));
    RegistroVentanas::RegistrarClase<TFFiltrosSolicitudes>(QStringLiteral("TFFiltrosSolicitudes"));
}
