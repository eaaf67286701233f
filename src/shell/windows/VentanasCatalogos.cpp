/*
 * Ties four window classes to the text keys of RegistroVentanas, in one function with no state of
 * its own.
 */
#include "shell/windows/VentanasCatalogos.h"

#include "plataforma/ui/ServiciosUI.h"
#include "shell/windows/AlarmasABM.h"
#include "shell/windows/AtributosDinamicosABM.h"
#include "shell/windows/GastosFijosGenericosABM.h"
#include "shell/windows/NuevoBarrio.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

void RegistrarVentanasCatalogos()
{
    RegistroVentanas::RegistrarClase<TFAlarmasABM>(Ventanas::TFAlarmasABM);
    RegistroVentanas::RegistrarClase<TFGastosFijosGenericosABM>(Ventanas::TFGastosFijosGenericosABM);
    RegistroVentanas::RegistrarClase<TFAtributosDinamicosABM>(Ventanas::TFAtributosDinamicosABM);
    // Keyed by a literal instead of a Ventanas constant, so callers must use this exact text.
    RegistroVentanas::RegistrarClase<TFNuevoBarrio>("TFNuevoBarrio");
}
