/*
 * Calls the registration function of each window module in turn, from the catalogues to the
 * agenda. It keeps no state and gets no result back, so a caller learns of a failure only if one
 * of the calls throws.
 */
#include "shell/program/RegistroSistema.h"

#include "agenda/windows/VentanasAgenda.h"
#include "cash_sales/windows/VentanasCaja.h"
#include "collections/windows/VentanasCobranzas.h"
#include "collections/windows/VentanasRecibos.h"
#include "consortia/windows/VentanasConsorcios.h"
#include "invoicing/windows/VentanasFacturacion.h"
#include "owners/windows/VentanasPropietarios.h"
#include "properties/windows/VentanasPersonas.h"
#include "properties/windows/VentanasPropiedades.h"
#include "rentals/windows/VentanasAlquileres.h"
#include "rentals/windows/VentanasTemporarios.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/windows/ParametrosProyecto.h"
#include "shell/windows/VentanasCatalogos.h"
#include "shell/windows/VentanasCuentas.h"
#include "shell/windows/VentanasInicio.h"

// The list is written out by hand: a further module needs its header included above and its call
// added here, or its windows are left out of the registration.
void RegistrarVentanasDelSistema()
{
    RegistrarVentanasCatalogos();
    RegistrarVentanasCuentas();
    RegistrarVentanasPersonas();
    RegistrarVentanasPropiedades();
    RegistrarVentanasAlquileres();
    RegistrarVentanasTemporarios();
    RegistrarVentanasParametros();
    RegistrarVentanasInicio();
    RegistrarVentanasImpresionGenerica();
    RegistrarVentanasCaja();
    RegistrarVentanasConsorcios();
    RegistrarVentanasFacturacion();
    RegistrarVentanasCobranzas();
    RegistrarVentanasRecibos();
    RegistrarVentanasPropietarios();
    RegistrarVentanasAgenda();
}
