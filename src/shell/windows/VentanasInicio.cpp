/*
 * Ties five window classes to their names in RegistroVentanas, converting each name to a QString
 * first.
 */
#include "shell/windows/VentanasInicio.h"

#include "plataforma/ui/ServiciosUI.h"
#include "shell/windows/AcercaDe.h"
#include "shell/windows/Bienvenida.h"
#include "shell/windows/Calendario.h"
#include "shell/windows/MensajesDeVardelia.h"
#include "shell/windows/PantallaInicial.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

void RegistrarVentanasInicio()
{
    RegistroVentanas::RegistrarClase<TFAcercaDe>(QString::fromLatin1(Ventanas::TFAcercaDe));
    RegistroVentanas::RegistrarClase<TFCalendario>(QString::fromLatin1(Ventanas::TFCalendario));
    RegistroVentanas::RegistrarClase<TFBienvenida>(QString::fromLatin1(Ventanas::TFBienvenida));
    // This name is a constant from outside Ventanas, unlike the other four. fromLatin1 reads one
    // character per byte, so the names must stay within Latin-1.
    RegistroVentanas::RegistrarClase<TFMensajesDeVardelia>(QString::fromLatin1(NombreTFMensajesDeVardelia));
    RegistroVentanas::RegistrarClase<TFPantallaInicial>(QString::fromLatin1(Ventanas::TFPantallaInicial));
}
