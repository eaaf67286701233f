/*
 * Ties the invoicing window classes to text keys in RegistroVentanas, so the function has to run
 * before a window is looked up there by its key.
 */
#include "invoicing/windows/VentanasFacturacion.h"

#include "invoicing/windows/FacturaABM.h"
#include "invoicing/windows/Facturacion.h"
#include "invoicing/windows/ItemFacturaABM.h"
#include "invoicing/windows/SucursalABM.h"
#include "invoicing/windows/SucursalesABM.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/VentanasRegistradas.h"
#include "invoicing/interface/RegistroFacturacion.h"

void RegistrarVentanasFacturacion()
{
    // Keys come from the Ventanas constants or are written out as text.
    RegistroVentanas::RegistrarClase<TFSucursalesABM>(Ventanas::TFSucursalesABM);
    RegistroVentanas::RegistrarClase<TFSucursalABM>("TFSucursalABM");
    RegistroVentanas::RegistrarClase<TFFacturaABM>(Ventanas::TFFacturaABM);
    RegistroVentanas::RegistrarClase<TFItemFacturaABM>("TFItemFacturaABM");
    RegistroVentanas::RegistrarClase<TFFacturacion>(Ventanas::TFFacturacion);
}
