/*
 * Enters the catalogue editing windows in the registry under the names used to request them.
 */
#include "shell/VentanasCatalogos.h"

#include "plataforma/ServiciosUI.h"
#include "shell/AlarmasABM.h"
#include "shell/AtributosDinamicosABM.h"
#include "shell/GastosFijosGenericosABM.h"
#include "shell/NuevoBarrio.h"
#include "shell/VentanasRegistradas.h"

void RegistrarVentanasCatalogos()
{
    RegistroVentanas::RegistrarClase<TFAlarmasABM>(Ventanas::TFAlarmasABM);
    RegistroVentanas::RegistrarClase<TFGastosFijosGenericosABM>(Ventanas::TFGastosFijosGenericosABM);
    RegistroVentanas::RegistrarClase<TFAtributosDinamicosABM>(Ventanas::TFAtributosDinamicosABM);
    // This key is a literal, not a Ventanas constant, so callers must use exactly this text.
    RegistroVentanas::RegistrarClase<TFNuevoBarrio>("TFNuevoBarrio");
}
