/*
 * Enters the windows of the property module in the window registry, from the property list and
 * editor to pictures, publications, filters and price lists. It is one flat run of registrations,
 * with no state kept here and no result returned.
 */
#include "properties/VentanasPropiedades.h"

#include "plataforma/ServiciosUI.h"
#include "properties/AtributoDinamicoDeInmuebleABM.h"
#include "properties/BuscarInmueble.h"
#include "properties/FiltrosInmuebles.h"
#include "properties/GastoFijoDeInmuebleABM.h"
#include "properties/ImagenesAPublicar.h"
#include "properties/ImagenABM.h"
#include "properties/InmuebleABM.h"
#include "properties/InmuebleComparableABM.h"
#include "properties/InmueblesABM.h"
#include "properties/ListaDePreciosInmuebles.h"
#include "properties/NuevoAtributoDinamico.h"
#include "properties/OperacionInmuebleABM.h"
#include "properties/PreviewImagen.h"
#include "properties/PublicacionInmuebleABM.h"
#include "properties/ReIngresoInmueble.h"
#include "properties/TiposInmueblesABM.h"

// Each call pairs a class, given as the template argument, with a text key. A new property window
// needs its header included above and a line of its own here.
void RegistrarVentanasPropiedades()
{
    // The key repeats the class name letter for letter, but it is a plain string that the compiler
    // does not compare with the type. When a class is renamed, both halves of its line have to
    // change together, along with any code that asks for the window by that text.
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
