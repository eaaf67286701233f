/*
 * Enters the start-up, calendar, messages and about windows in the registry, converting their
 * Latin-1 names to QString.
 */
#include "shell/VentanasInicio.h"

#include "plataforma/ServiciosUI.h"
#include "shell/AcercaDe.h"
#include "shell/Bienvenida.h"
#include "shell/Calendario.h"
#include "shell/MensajesDeVardelia.h"
#include "shell/PantallaInicial.h"
#include "shell/VentanasRegistradas.h"

void RegistrarVentanasInicio()
{
    RegistroVentanas::RegistrarClase<TFAcercaDe>(QString::fromLatin1(Ventanas::TFAcercaDe));
    RegistroVentanas::RegistrarClase<TFCalendario>(QString::fromLatin1(Ventanas::TFCalendario));
    RegistroVentanas::RegistrarClase<TFBienvenida>(QString::fromLatin1(Ventanas::TFBienvenida));
    // This name is a constant outside Ventanas, unlike the other four here.
    RegistroVentanas::RegistrarClase<TFMensajesDeVardelia>(QString::fromLatin1(NombreTFMensajesDeVardelia));
    RegistroVentanas::RegistrarClase<TFPantallaInicial>(QString::fromLatin1(Ventanas::TFPantallaInicial));
}
