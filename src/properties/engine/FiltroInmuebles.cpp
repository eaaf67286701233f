/*
 * Resets a filter to its defaults, with an attribute list detached from earlier copies.
 */
#include "properties/engine/FiltroInmuebles.h"

void InicializarFiltroInmuebles(TFiltroInmuebles &filtro)
{
    filtro = TFiltroInmuebles{};
    filtro.Atributos = std::make_shared<TFiltroInmuebles::ListaAtributos>();
}
