/*
 * Binds the window classes of the cash books, sales, rentals, quotes and closings to the text
 * names that RegistroVentanas keeps for them. The work is one function that makes one registration
 * after another and holds no state of its own.
 */
#include "cash_sales/windows/VentanasCaja.h"

#include "cash_sales/windows/CajaAlquileres.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/CajaVentas.h"
#include "cash_sales/windows/EntidadesRecaudadorasABM.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/windows/GastosFijosEmpresa.h"
#include "cash_sales/windows/ListaVentas.h"
#include "cash_sales/windows/PresupuestoABM.h"
#include "cash_sales/windows/CierreCaja.h"
#include "cash_sales/windows/ImpresionesCajaRegistradas.h"
#include "cash_sales/windows/VentaABM.h"
#include "plataforma/ui/ServiciosUI.h"
#include "cash_sales/interface/RegistroCaja.h"

// A new window needs its include above and its own call here.
void RegistrarVentanasCaja()
{
    // The name is plain text beside the template argument and the compiler does not compare the
    // two, so renaming a class leaves its old name registered until the text is changed too.
    RegistroVentanas::RegistrarClase<TFCajaGeneral>("TFCajaGeneral");
    RegistroVentanas::RegistrarClase<TFCajaVentas>("TFCajaVentas");
    // This name comes from a constant in Ventanas, so code that uses the same constant keeps
    // matching if its text changes.
    RegistroVentanas::RegistrarClase<TFCajaAlquileres>(QString::fromLatin1(Ventanas::TFCajaAlquileres));
    RegistroVentanas::RegistrarClase<TFEntradaSalida>("TFEntradaSalida");
    RegistroVentanas::RegistrarClase<TFEntradaSalidaABM>("TFEntradaSalidaABM");
    RegistroVentanas::RegistrarClase<TFEntidadesRecaudadorasABM>("TFEntidadesRecaudadorasABM");
    RegistroVentanas::RegistrarClase<TFReservaDeVentaABM>("TFReservaDeVentaABM");
    RegistroVentanas::RegistrarClase<TFVentaABM>("TFVentaABM");
    RegistroVentanas::RegistrarClase<TFVentas>("TFVentas");
    RegistroVentanas::RegistrarClase<TFReservasDeVenta>("TFReservasDeVenta");
    RegistroVentanas::RegistrarClase<TFPresupuestosABM>(QString::fromLatin1(Ventanas::TFPresupuestosABM));
    RegistroVentanas::RegistrarClase<TFPresupuestoABM>(QString::fromLatin1(Ventanas::TFPresupuestoABM));
    RegistroVentanas::RegistrarClase<TFGastosFijosEmpresa>(QString::fromLatin1(Ventanas::TFGastosFijosEmpresa));
    RegistroVentanas::RegistrarClase<TFDetallesCierre>(QString::fromLatin1(Ventanas::TFDetallesCierre));
    RegistroVentanas::RegistrarClase<TFImpresionesCaja>(QString::fromLatin1(Ventanas::TFImpresionesCaja));
}
