#pragma once
#include "plataforma/Migraciones.h"

// The program's schema: the platform's scripts (Migraciones::Guiones), each
// with its step in C++ where it has one. The steps follow the business rules
// (the domain's and the engines'), which the platform does not see, so they
// are given to their scripts here, above the engines whose rules they follow.
namespace Migraciones {

// The scripts this program carries, in order, with their steps.
std::vector<Migracion> Disponibles();
// Applies them (AplicarLista), with the system's database functions.
void Aplicar(Conexion &c);

}
