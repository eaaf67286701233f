/*
 * Hands the form classes of the contracts module to RegistroVentanas, pairing a class, given as
 * template argument, with a text that repeats its name letter for letter. The function keeps no
 * state and creates no window itself. The headers included here supply the classes, so a window
 * added to the list needs its include as well as its line.
 */
#include "rentals/VentanasAlquileres.h"

#include "plataforma/ServiciosUI.h"
#include "rentals/AjusteABM.h"
#include "rentals/AlarmasDeAlquiler.h"
#include "rentals/Alquileres.h"
#include "rentals/AlquilerABM.h"
#include "rentals/BuscarAlquilerDeInquilino.h"
#include "rentals/DetalleDeudaAlquiler.h"
#include "rentals/DeudaPorAlquiler.h"
#include "rentals/GarantesDeAlquiler.h"
#include "rentals/Pagares.h"
#include "rentals/GaranteABM.h"
#include "rentals/GastoContratoABM.h"
#include "rentals/HistorialRenegociaciones.h"
#include "rentals/InformesAlquileres.h"
#include "rentals/InformesGastosExtras.h"

// The compiler does not compare the text with the class beside it. Renaming a form class therefore
// leaves the old text in place until it is changed by hand, together with the code that uses that
// text.
void RegistrarVentanasAlquileres()
{
    RegistroVentanas::RegistrarClase<TFAlquileres>("TFAlquileres");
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
    RegistroVentanas::RegistrarClase<TFGeneradorDePagares>("TFGeneradorDePagares");
    RegistroVentanas::RegistrarClase<TFInformeGastosExtrasCobrados>("TFInformeGastosExtrasCobrados");
    RegistroVentanas::RegistrarClase<TFInformeGastosExtrasACobrar>("TFInformeGastosExtrasACobrar");
    RegistroVentanas::RegistrarClase<TFInquilinosPorPropietario>("TFInquilinosPorPropietario");
    RegistroVentanas::RegistrarClase<TFDepositosDeAlquiler>("TFDepositosDeAlquiler");
    RegistroVentanas::RegistrarClase<TFInformeConceptosProgramados>("TFInformeConceptosProgramados");
    RegistroVentanas::RegistrarClase<TFInformeAlarmasAlquiler>("TFInformeAlarmasAlquiler");
}
