/*
 * Enters the windows for accounts, passwords and agency users in the registry, keyed by the shared
 * Ventanas constants so that registration and callers use the same names.
 */
#include "shell/VentanasCuentas.h"

#include "plataforma/ServiciosUI.h"
#include "shell/CambioClave.h"
#include "shell/CrearCuenta.h"
#include "shell/RecuperarPassword.h"
#include "shell/UsuariosDeEmpresa.h"
#include "shell/VentanasRegistradas.h"

void RegistrarVentanasCuentas()
{
    RegistroVentanas::RegistrarClase<TFCrearCuenta>(Ventanas::TFCrearCuenta);
    RegistroVentanas::RegistrarClase<TFRecuperarPassword>(Ventanas::TFRecuperarPassword);
    RegistroVentanas::RegistrarClase<TFCambioClave>(Ventanas::TFCambioClave);
    RegistroVentanas::RegistrarClase<TFUsuariosDeEmpresa>(Ventanas::TFUsuariosDeEmpresa);
}
