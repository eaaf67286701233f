/*
 * Ties each owner payment and settlement window class to the text key it is registered under in
 * RegistroVentanas. One function makes the whole list, one call per class, and keeps no state of
 * its own. Some keys are constants from the Ventanas namespace and the rest are literals written
 * here.
 */
#include "owners/windows/VentanasPropietarios.h"

#include "owners/windows/AgendaLiquidaciones.h"
#include "owners/windows/FacturacionPropietarioABM.h"
#include "owners/windows/FacturacionPropietarios.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "owners/windows/AlarmasDeLiquidacion.h"
#include "owners/windows/DeduccionesFacturaABM.h"
#include "owners/windows/DetalleDeudaPropietario.h"
#include "owners/windows/HistorialLiquidaciones.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/LiquidacionesPropietarios.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/VentanasRegistradas.h"
#include "owners/interface/RegistroPropietarios.h"

void RegistrarVentanasPropietarios()
{
    RegistroVentanas::RegistrarClase<TFPagoAPropietarioABM>(Ventanas::TFPagoAPropietarioABM);
    // A literal key is not checked by the compiler: a typing slip here still builds, and the class
    // is then registered under the wrong name. With a Ventanas constant, a misspelt name stops the
    // build.
    RegistroVentanas::RegistrarClase<TFAlquileresNoPagosAprop>("TFAlquileresNoPagosAprop");
    RegistroVentanas::RegistrarClase<TFAlquileresDePropietario>("TFAlquileresDePropietario");
    RegistroVentanas::RegistrarClase<TFAlarmasDeLiquidacion>(Ventanas::TFAlarmasDeLiquidacion);
    RegistroVentanas::RegistrarClase<TFAlarmaLiquidacionABM>("TFAlarmaLiquidacionABM");
    RegistroVentanas::RegistrarClase<TFLiquidacionPropABM>(Ventanas::TFLiquidacionPropABM);
    RegistroVentanas::RegistrarClase<TFLiquidacionesPropietarios>(Ventanas::TFLiquidacionesPropietarios);
    RegistroVentanas::RegistrarClase<TFDeduccionesFacturaABM>("TFDeduccionesFacturaABM");
    RegistroVentanas::RegistrarClase<TFFacturacionPropietarios>(Ventanas::TFFacturacionPropietarios);
    RegistroVentanas::RegistrarClase<TFAgendaLiquidaciones>(Ventanas::TFAgendaLiquidaciones);
    RegistroVentanas::RegistrarClase<TFFacturacionPropietarioABM>("TFFacturacionPropietarioABM");
    // Class and constant are both spelled "Dueda" while the header says "Deuda", so a search for
    // one spelling misses the other.
    RegistroVentanas::RegistrarClase<TFDetalleDuedaPropietario>(Ventanas::TFDetalleDuedaPropietario);
    RegistroVentanas::RegistrarClase<TFHistorialLiquidaciones>("TFHistorialLiquidaciones");
}
