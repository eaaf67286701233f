/*
 * Ties five invoicing window classes to the names RegistroVentanas knows them by. Three names come
 * from Ventanas and two are literals, so a request for those two windows has to use exactly the
 * same text.
 */
#include "invoicing/VentanasFacturacion.h"

#include "invoicing/FacturaABM.h"
#include "invoicing/Facturacion.h"
#include "invoicing/ItemFacturaABM.h"
#include "invoicing/SucursalABM.h"
#include "invoicing/SucursalesABM.h"
#include "plataforma/ServiciosUI.h"
#include "shell/VentanasRegistradas.h"

void RegistrarVentanasFacturacion()
{
    RegistroVentanas::RegistrarClase<TFSucursalesABM>(Ventanas::TFSucursalesABM);
    RegistroVentanas::RegistrarClase<TFSucursalABM>("TFSucursalABM");
    RegistroVentanas::RegistrarClase<TFFacturaABM>(Ventanas::TFFacturaABM);
    RegistroVentanas::RegistrarClase<TFItemFacturaABM>("TFItemFacturaABM");
    RegistroVentanas::RegistrarClase<TFFacturacion>(Ventanas::TFFacturacion);
}
