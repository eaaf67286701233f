/*
 * Enters the short-stay windows in the window registry, together with the list and the editor of
 * rental reservations. It must run before any of them is requested by name.
 */
#include "rentals/windows/VentanasTemporarios.h"

#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/AlquilerTemporalABM.h"
#include "rentals/windows/AlquileresTemporales.h"
#include "rentals/windows/DisponibilidadAlquileresTemporales.h"
#include "rentals/windows/LiquidacionAlqTmpABM.h"
#include "rentals/windows/LiquidacionesAlqTmp.h"
#include "rentals/windows/PagoAlquilerTmpABM.h"
#include "rentals/windows/ReservaDeAlquilerABM.h"
#include "rentals/windows/ReservasDeAlquiler.h"
#include "rentals/interface/RegistroAlquileres.h"

void RegistrarVentanasTemporarios()
{
    RegistroVentanas::RegistrarClase<TFAlquileresTemporales>("TFAlquileresTemporales");
    RegistroVentanas::RegistrarClase<TFAlquilerTemporalABM>("TFAlquilerTemporalABM");
    RegistroVentanas::RegistrarClase<TFPagoAlquilerTmpABM>("TFPagoAlquilerTmpABM");
    RegistroVentanas::RegistrarClase<TFDisponibilidadAlquileresTemporales>("TFDisponibilidadAlquileresTemporales");
    RegistroVentanas::RegistrarClase<TFLiquidacionesAlqTmp>("TFLiquidacionesAlqTmp");
    RegistroVentanas::RegistrarClase<TFLiquidacionAlqTmpABM>("TFLiquidacionAlqTmpABM");
    RegistroVentanas::RegistrarClase<TFReservasDeAlquiler>("TFReservasDeAlquiler");
    // The key comes from the shared constant, so code that uses the constant follows a change of
    // it. The reservations list does not depend on this entry, because it builds the editor
    // directly.
    RegistroVentanas::RegistrarClase<TFReservaDeAlquilerABM>(Ventanas::TFReservaDeAlquilerABM);
}
