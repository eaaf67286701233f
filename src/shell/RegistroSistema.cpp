/*
 * Gathers the window registration of the program's areas in a single call, to be made before
 * windows are requested by name. A new group of windows becomes available by adding its function
 * here.
 */
#include "shell/RegistroSistema.h"

#include "cash_sales/VentanasCaja.h"
#include "collections/VentanasCobranzas.h"
#include "collections/recibos/VentanasRecibos.h"
#include "consortia/VentanasConsorcios.h"
#include "invoicing/VentanasFacturacion.h"
#include "owners/VentanasPropietarios.h"
#include "properties/VentanasPersonas.h"
#include "properties/VentanasPropiedades.h"
#include "rentals/VentanasAlquileres.h"
#include "rentals/VentanasTemporarios.h"
#include "shell/ImpresionGenerica.h"
#include "shell/ParametrosProyecto.h"
#include "shell/VentanasCatalogos.h"
#include "shell/VentanasCuentas.h"
#include "shell/VentanasInicio.h"

void RegistrarVentanasDelSistema()
{
    RegistrarVentanasCatalogos();
    RegistrarVentanasCuentas();
    RegistrarVentanasPersonas();
    RegistrarVentanasPropiedades();
    RegistrarVentanasAlquileres();
    // This group also brings the list and editor of rental reservations, which
    // RegistrarVentanasAlquileres does not register.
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
}
