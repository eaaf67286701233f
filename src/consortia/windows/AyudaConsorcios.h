#pragma once
#include "FrameWork/windows/FormBase.h"
#include "plataforma/ui/ServiciosUI.h"

// The consortium module's help page, opened by its topic code from the link
// "¿Cómo funciona el módulo de administración de consorcios?" of the consortia
// list and of the settlements list (`ventana` shows it by code). When the
// address is there but the desk cannot open it (no browser), the user is
// told where to look instead.
template <class Ventana>
void AbrirAyudaConsorcios(Ventana &ventana)
{
    if (ventana.MostrarAyuda(QStringLiteral("CON01")) == ResultadoAyuda::NoSePudoAbrir)
        MostrarInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
}
