#include "agenda/windows/VentanasAgenda.h"

#include "agenda/windows/SolicitudesVentanas.h"

void RegistrarVentanasAgenda()
{
    RegistrarVentanasSolicitudes();
}
