#include "collections/recibos/VentanasRecibos.h"

#include "plataforma/ServiciosUI.h"
#include "collections/recibos/MensajesDeRecibos.h"
#include "shell/VentanasRegistradas.h"

void RegistrarVentanasRecibos()
{
    RegistroVentanas::RegistrarClase<TFMensajesDeRecibos>(Ventanas::TFMensajesDeRecibos);
}
