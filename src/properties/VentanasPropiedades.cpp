#include "properties/VentanasPropiedades.h"

#include "plataforma/ServiciosUI.h"
#include "properties/AtributoDinamicoDeInmuebleABM.h"
#include "properties/GastoFijoDeInmuebleABM.h"
#include "properties/InmuebleABM.h"
#include "properties/InmueblesABM.h"
#include "properties/NuevoAtributoDinamico.h"

void RegistrarVentanasPropiedades()
{
    RegistroVentanas::RegistrarClase<TFInmuebleABM>("TFInmuebleABM");
    RegistroVentanas::RegistrarClase<TFInmueblesABM>("TFInmueblesABM");
    RegistroVentanas::RegistrarClase<TFGastoFijoDeInmuebleABM>("TFGastoFijoDeInmuebleABM");
    RegistroVentanas::RegistrarClase<TFAtributoDinamicoDeInmuebleABM>("TFAtributoDinamicoDeInmuebleABM");
    RegistroVentanas::RegistrarClase<TFNuevoAtributoDinamico>("TFNuevoAtributoDinamico");
}
