/*
 * Ties five window classes about accounts, passwords and group rights to their Ventanas names in
 * RegistroVentanas. Each call pairs a class with its own constant.
 */
#include "shell/windows/VentanasCuentas.h"

#include "plataforma/ui/ServiciosUI.h"
#include "shell/windows/CambioClave.h"
#include "shell/windows/CrearCuenta.h"
#include "shell/windows/PermisosDeGrupos.h"
#include "shell/windows/RecuperarPassword.h"
#include "shell/windows/UsuariosDeEmpresa.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

void RegistrarVentanasCuentas()
{
    // A new window also needs its header above, since RegistrarClase takes the class itself as
    // template argument.
    RegistroVentanas::RegistrarClase<TFCrearCuenta>(Ventanas::TFCrearCuenta);
    RegistroVentanas::RegistrarClase<TFRecuperarPassword>(Ventanas::TFRecuperarPassword);
    RegistroVentanas::RegistrarClase<TFCambioClave>(Ventanas::TFCambioClave);
    RegistroVentanas::RegistrarClase<TFUsuariosDeEmpresa>(Ventanas::TFUsuariosDeEmpresa);
    RegistroVentanas::RegistrarClase<TFPermisosDeGrupos>(Ventanas::TFPermisosDeGrupos);
}
