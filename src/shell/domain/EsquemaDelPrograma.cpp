/*
 * Pairs the migration scripts from Guiones with the steps written in C++, matched by version, and
 * hands the completed list to AplicarLista.
 */
#include "shell/domain/EsquemaDelPrograma.h"

#include "shell/domain/HonorariosDeLiquidacion.h"

namespace Migraciones {

namespace {
// The steps in C++ of the program's scripts, by version.
std::function<void(Conexion &)> pasoEnCodigo(int version)
{
    switch (version) {
    case 180:
        return [](Conexion &c) { LlenarHonorariosRetenidosDeVariasFacturas(c, false); };
    case 185:
        return [](Conexion &c) { LlenarHonorariosRetenidosDeVariasFacturas(c, true); };
    default:
        // An empty function marks a migration that has no C++ step.
        return {};
    }
}
}

std::vector<Migracion> Disponibles()
{
    std::vector<Migracion> lista = Guiones();
    for (Migracion &m : lista)
        m.paso = pasoEnCodigo(m.version);
    return lista;
}

void Aplicar(Conexion &c)
{
    AplicarLista(c, Disponibles(), true);
}

}
