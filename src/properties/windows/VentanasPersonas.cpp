/*
 * Links the class name of each person, follow-up, geography and message window to its class, so
 * that code elsewhere can open a window by name without including its header.
 */
#include "properties/windows/VentanasPersonas.h"

#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/BuscarPersona.h"
#include "properties/windows/ListadoPersonasABM.h"
#include "properties/windows/NuevaLocalidad.h"
#include "properties/windows/NuevaProvincia.h"
#include "properties/windows/PersonaABM.h"
#include "properties/windows/ProfesionesABM.h"
#include "properties/windows/SeguimientoABM.h"
#include "properties/windows/SeguimientosDeInmueble.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"


// The text and the template argument are written separately and nothing compares them. A misspelt
// name still compiles, but a request for the right name will not find the window. Each registered
// class needs its full header above.
void RegistrarVentanasPersonas()
{
    RegistroVentanas::RegistrarClase<TFPersonaABM>("TFPersonaABM");
    RegistroVentanas::RegistrarClase<TFBuscarPersona>("TFBuscarPersona");
    RegistroVentanas::RegistrarClase<TFListadoPersonasABM>("TFListadoPersonasABM");
    RegistroVentanas::RegistrarClase<TFProfesionesABM>("TFProfesionesABM");
    RegistroVentanas::RegistrarClase<TFSeguimientoABM>("TFSeguimientoABM");
    RegistroVentanas::RegistrarClase<TFSeguimientosDeInmueble>("TFSeguimientosDeInmueble");
    RegistroVentanas::RegistrarClase<TFNuevaProvincia>("TFNuevaProvincia");
    RegistroVentanas::RegistrarClase<TFNuevaLocalidad>("TFNuevaLocalidad");
    RegistroVentanas::RegistrarClase<TFSendMail>("TFSendMail");
    RegistroVentanas::RegistrarClase<TFSendWhatsApp>("TFSendWhatsApp");
}
