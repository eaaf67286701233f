#include "shell/RegistroSistema.h"

#include "properties/VentanasPersonas.h"
#include "shell/VentanasCatalogos.h"

void RegistrarVentanasDelSistema()
{
    RegistrarVentanasCatalogos();
    RegistrarVentanasPersonas();
}
