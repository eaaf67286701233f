/*
 * Links the names of the property windows to their classes: editors, search and filter dialogs,
 * image windows, the type list and the price list. Callers can then ask the registry for a window
 * by its text name and do not depend on its header. A name has to be registered before the first
 * request for it.
 */
#include "properties/windows/VentanasPropiedades.h"

#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/AtributoDinamicoDeInmuebleABM.h"
#include "properties/windows/BuscarInmueble.h"
#include "properties/windows/FiltrosInmuebles.h"
#include "properties/windows/GastoFijoDeInmuebleABM.h"
#include "properties/windows/ImagenesAPublicar.h"
#include "properties/windows/ImagenABM.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/windows/InmuebleComparableABM.h"
#include "properties/windows/InmueblesABM.h"
#include "properties/windows/ListaDePreciosInmuebles.h"
#include "properties/windows/NuevoAtributoDinamico.h"
#include "properties/windows/OperacionInmuebleABM.h"
#include "properties/windows/PreviewImagen.h"
#include "properties/windows/PublicacionInmuebleABM.h"
#include "properties/windows/ReIngresoInmueble.h"
#include "properties/windows/TiposInmueblesABM.h"
#include "properties/interface/RegistroPropiedades.h"

// To add a window, include its header and add one line here, with the text equal to the name
// callers will use. The compiler checks the class but not the text, so a wrong name shows up only
// when the window is requested. The lines do not depend on one another, so their order is free.
void RegistrarVentanasPropiedades()
{
    RegistroVentanas::RegistrarClase<TFInmuebleABM>("TFInmuebleABM");
    RegistroVentanas::RegistrarClase<TFInmueblesABM>("TFInmueblesABM");
    RegistroVentanas::RegistrarClase<TFGastoFijoDeInmuebleABM>("TFGastoFijoDeInmuebleABM");
    RegistroVentanas::RegistrarClase<TFAtributoDinamicoDeInmuebleABM>("TFAtributoDinamicoDeInmuebleABM");
    RegistroVentanas::RegistrarClase<TFNuevoAtributoDinamico>("TFNuevoAtributoDinamico");
    RegistroVentanas::RegistrarClase<TFOperacionInmuebleABM>("TFOperacionInmuebleABM");
    RegistroVentanas::RegistrarClase<TFBuscarInmueble>("TFBuscarInmueble");
    RegistroVentanas::RegistrarClase<TFFiltrosInmuebles>("TFFiltrosInmuebles");
    RegistroVentanas::RegistrarClase<TFImagenABM>("TFImagenABM");
    RegistroVentanas::RegistrarClase<TFPreviewImagen>("TFPreviewImagen");
    RegistroVentanas::RegistrarClase<TFPublicacionInmuebleABM>("TFPublicacionInmuebleABM");
    RegistroVentanas::RegistrarClase<TFInmuebleComparableABM>("TFInmuebleComparableABM");
    RegistroVentanas::RegistrarClase<TFReIngresoInmueble>("TFReIngresoInmueble");
    RegistroVentanas::RegistrarClase<TFTiposInmueblesABM>("TFTiposInmueblesABM");
    RegistroVentanas::RegistrarClase<TFListaDePreciosInmuebles>("TFListaDePreciosInmuebles");
    RegistroVentanas::RegistrarClase<TFImagenesAPublicar>("TFImagenesAPublicar");
}
