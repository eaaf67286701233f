/*
 * Enters the cash and sales windows in the window registry under the names of their classes, which
 * must be done before one of them is created by name.
 */
#include "cash_sales/VentanasCaja.h"

#include "cash_sales/CajaGeneral.h"
#include "cash_sales/EntidadesRecaudadorasABM.h"
#include "cash_sales/EntradaSalida.h"
#include "cash_sales/EntradaSalidaABM.h"
#include "cash_sales/VentaABM.h"
#include "plataforma/ServiciosUI.h"

void RegistrarVentanasCaja()
{
    // The texts are lookup keys, so they have to change together with the code that asks for them.
    RegistroVentanas::RegistrarClase<TFCajaGeneral>("TFCajaGeneral");
    RegistroVentanas::RegistrarClase<TFEntradaSalida>("TFEntradaSalida");
    RegistroVentanas::RegistrarClase<TFEntradaSalidaABM>("TFEntradaSalidaABM");
    RegistroVentanas::RegistrarClase<TFEntidadesRecaudadorasABM>("TFEntidadesRecaudadorasABM");
    RegistroVentanas::RegistrarClase<TFReservaDeVentaABM>("TFReservaDeVentaABM");
    RegistroVentanas::RegistrarClase<TFVentaABM>("TFVentaABM");
}
