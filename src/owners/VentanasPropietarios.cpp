/*
 * Ties the window classes for owner payments, settlements, fees and alarms to text keys in
 * RegistroVentanas. The function keeps no state of its own and has to run before one of these
 * windows is looked up by its key.
 */
#include "owners/VentanasPropietarios.h"

#include "owners/agenda/AgendaLiquidaciones.h"
#include "owners/fees/FacturacionPropietarioABM.h"
#include "owners/fees/FacturacionPropietarios.h"
#include "owners/payments/AlquileresNoPagosAprop.h"
#include "owners/payments/PagoAPropietarioABM.h"
#include "owners/settlements/AlarmasDeLiquidacion.h"
#include "owners/settlements/DeduccionesFacturaABM.h"
#include "owners/settlements/DetalleDeudaPropietario.h"
#include "owners/settlements/HistorialLiquidaciones.h"
#include "owners/settlements/LiquidacionPropABM.h"
#include "owners/settlements/LiquidacionesPropietarios.h"
#include "plataforma/ServiciosUI.h"
#include "shell/VentanasRegistradas.h"

void RegistrarVentanasPropietarios()
{
    // Where a Ventanas constant exists the key is taken from it; a key written out as text is not
    // checked by the compiler, so a renamed class needs its text changed by hand.
    RegistroVentanas::RegistrarClase<TFPagoAPropietarioABM>(Ventanas::TFPagoAPropietarioABM);
    RegistroVentanas::RegistrarClase<TFAlquileresNoPagosAprop>("TFAlquileresNoPagosAprop");
    // This class, like TFAlarmaLiquidacionABM below, has no header of its own name here and comes
    // in with one of the headers above.
    RegistroVentanas::RegistrarClase<TFAlquileresDePropietario>("TFAlquileresDePropietario");
    RegistroVentanas::RegistrarClase<TFAlarmasDeLiquidacion>("TFAlarmasDeLiquidacion");
    RegistroVentanas::RegistrarClase<TFAlarmaLiquidacionABM>("TFAlarmaLiquidacionABM");
    RegistroVentanas::RegistrarClase<TFLiquidacionPropABM>("TFLiquidacionPropABM");
    RegistroVentanas::RegistrarClase<TFLiquidacionesPropietarios>(Ventanas::TFLiquidacionesPropietarios);
    RegistroVentanas::RegistrarClase<TFDeduccionesFacturaABM>("TFDeduccionesFacturaABM");
    RegistroVentanas::RegistrarClase<TFFacturacionPropietarios>(Ventanas::TFFacturacionPropietarios);
    RegistroVentanas::RegistrarClase<TFAgendaLiquidaciones>(Ventanas::TFAgendaLiquidaciones);
    RegistroVentanas::RegistrarClase<TFFacturacionPropietarioABM>("TFFacturacionPropietarioABM");
    RegistroVentanas::RegistrarClase<TFDetalleDuedaPropietario>(Ventanas::TFDetalleDuedaPropietario);
    RegistroVentanas::RegistrarClase<TFHistorialLiquidaciones>("TFHistorialLiquidaciones");
}
