#pragma once

// Registers, under their class names, the account windows: TFCrearCuenta and
// TFRecuperarPassword (login window), TFCambioClave, TFUsuariosDeEmpresa and
// TFPermisosDeGrupos (main window). Called once at start-up; safe to call again.
void RegistrarVentanasCuentas();
