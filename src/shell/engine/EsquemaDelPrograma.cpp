/*
 * Pairs the platform's scripts with the C++ steps chosen by their version number, then hands the
 * list over to be applied.
 */
#include "shell/engine/EsquemaDelPrograma.h"

#include "collections/engine/LineasPorMesDeRangos.h"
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
    case 189:
        return [](Conexion &c) { DarLineasPorMesALosRangos(c); };
    default:
        return {};
    }
}
}

std::vector<Migracion> Disponibles()
{
    std::vector<Migracion> lista = Guiones();
    // Every script's paso is overwritten; a version without a case above, such as 181, gets an
    // empty function, which tests false.
    for (Migracion &m : lista)
        m.paso = pasoEnCodigo(m.version);
    return lista;
}

void Aplicar(Conexion &c)
{
    AplicarLista(c, Disponibles(), true);
}

}
