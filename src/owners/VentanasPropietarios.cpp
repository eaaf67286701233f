#include "owners/VentanasPropietarios.h"

#include "owners/payments/AlquileresNoPagosAprop.h"
#include "owners/payments/PagoAPropietarioABM.h"
#include "plataforma/ServiciosUI.h"
#include "shell/VentanasRegistradas.h"

void RegistrarVentanasPropietarios()
{
    RegistroVentanas::RegistrarClase<TFPagoAPropietarioABM>(Ventanas::TFPagoAPropietarioABM);
    RegistroVentanas::RegistrarClase<TFAlquileresNoPagosAprop>("TFAlquileresNoPagosAprop");
    RegistroVentanas::RegistrarClase<TFAlquileresDePropietario>("TFAlquileresDePropietario");
}
