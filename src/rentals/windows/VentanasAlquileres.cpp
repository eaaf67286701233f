/*
 * Enters the rental contract windows in the window registry, so that other code can create them by
 * name without including their headers. The registration has to run before the first of these
 * windows is requested by name.
 */
#include "rentals/windows/VentanasAlquileres.h"

#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/AjusteABM.h"
#include "rentals/windows/AlarmasDeAlquiler.h"
#include "rentals/windows/Alquileres.h"
#include "rentals/windows/AlquilerABM.h"
#include "rentals/windows/BuscarAlquilerDeInquilino.h"
#include "rentals/windows/DetalleDeudaAlquiler.h"
#include "rentals/windows/DeudaPorAlquiler.h"
#include "rentals/windows/GarantesDeAlquiler.h"
#include "rentals/windows/Pagares.h"
#include "rentals/windows/GaranteABM.h"
#include "rentals/windows/GastoContratoABM.h"
#include "rentals/windows/HistorialRenegociaciones.h"
#include "rentals/windows/InformesAlquileres.h"
#include "rentals/windows/InformesGastosExtras.h"
#include "rentals/interface/RegistroAlquileres.h"

void RegistrarVentanasAlquileres()
{
    // The template argument fixes the class and the text is the key used to look it up. The
    // compiler does not compare the two, so a misspelt text still builds and the window is simply
    // not found under the expected name.
    RegistroVentanas::RegistrarClase<TFAlquileres>("TFAlquileres");
    // The reservations list asks for this window through the constant Ventanas::TFAlquilerABM, so
    // this text and that constant must stay equal.
    RegistroVentanas::RegistrarClase<TFAlquilerABM>("TFAlquilerABM");
    RegistroVentanas::RegistrarClase<TFGaranteABM>("TFGaranteABM");
    RegistroVentanas::RegistrarClase<TFAjusteABM>("TFAjusteABM");
    RegistroVentanas::RegistrarClase<TFGastoContratoABM>("TFGastoContratoABM");
    RegistroVentanas::RegistrarClase<TFBuscarAlquilerDeInquilino>("TFBuscarAlquilerDeInquilino");
    RegistroVentanas::RegistrarClase<TFHistorialRenegociaciones>("TFHistorialRenegociaciones");
    RegistroVentanas::RegistrarClase<TFAlarmasDeAlquiler>("TFAlarmasDeAlquiler");
    RegistroVentanas::RegistrarClase<TFDetalleDeudaAlquiler>("TFDetalleDeudaAlquiler");
    RegistroVentanas::RegistrarClase<TFGarantesDeAlquiler>("TFGarantesDeAlquiler");
    RegistroVentanas::RegistrarClase<TFDeudaPorAlquiler>("TFDeudaPorAlquiler");
    // From here to the end no included header bears the name of the class: look for these classes
    // in the headers that group several windows.
    RegistroVentanas::RegistrarClase<TFGeneradorDePagares>("TFGeneradorDePagares");
    RegistroVentanas::RegistrarClase<TFInformeGastosExtrasCobrados>("TFInformeGastosExtrasCobrados");
    RegistroVentanas::RegistrarClase<TFInformeGastosExtrasACobrar>("TFInformeGastosExtrasACobrar");
    RegistroVentanas::RegistrarClase<TFInquilinosPorPropietario>("TFInquilinosPorPropietario");
    RegistroVentanas::RegistrarClase<TFDepositosDeAlquiler>("TFDepositosDeAlquiler");
    RegistroVentanas::RegistrarClase<TFInformeConceptosProgramados>("TFInformeConceptosProgramados");
    RegistroVentanas::RegistrarClase<TFInformeAlarmasAlquiler>("TFInformeAlarmasAlquiler");
}
