/*
 * Does for the temporary rentals, their payments, settlements and reservations what a window table
 * needs: it gives RegistroVentanas the form classes under their own names as text.
 */
#include "rentals/VentanasTemporarios.h"

#include "plataforma/ServiciosUI.h"
#include "rentals/AlquilerTemporalABM.h"
#include "rentals/AlquileresTemporales.h"
#include "rentals/DisponibilidadAlquileresTemporales.h"
#include "rentals/LiquidacionAlqTmpABM.h"
#include "rentals/LiquidacionesAlqTmp.h"
#include "rentals/PagoAlquilerTmpABM.h"
#include "rentals/ReservaDeAlquilerABM.h"
#include "rentals/ReservasDeAlquiler.h"

// The pairs are independent of one another, with no state passed between the lines. A misspelt
// text still compiles, because the literal is not checked against the class.
void RegistrarVentanasTemporarios()
{
    RegistroVentanas::RegistrarClase<TFAlquileresTemporales>("TFAlquileresTemporales");
    RegistroVentanas::RegistrarClase<TFAlquilerTemporalABM>("TFAlquilerTemporalABM");
    RegistroVentanas::RegistrarClase<TFPagoAlquilerTmpABM>("TFPagoAlquilerTmpABM");
    RegistroVentanas::RegistrarClase<TFDisponibilidadAlquileresTemporales>("TFDisponibilidadAlquileresTemporales");
    RegistroVentanas::RegistrarClase<TFLiquidacionesAlqTmp>("TFLiquidacionesAlqTmp");
    RegistroVentanas::RegistrarClase<TFLiquidacionAlqTmpABM>("TFLiquidacionAlqTmpABM");
    RegistroVentanas::RegistrarClase<TFReservasDeAlquiler>("TFReservasDeAlquiler");
    RegistroVentanas::RegistrarClase<TFReservaDeAlquilerABM>("TFReservaDeAlquilerABM");
}
