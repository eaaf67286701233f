#pragma once

class Conexion;

namespace Migraciones {

// The step in C++ of the schema's script 0189 (EsquemaDelPrograma): gives
// each payment of several months stored without its months' lines
// (PagosAlquilerDetMes) and not handed over to an owner the lines each of
// its months carried, where its stored lines fix them
// (LineasPorMesDeUnRango, with the contract's terms and fixed expenses as
// they are now). Any other range is left as it is and read as before: one
// whose lines do not fix its months, and one an owner payment already took
// (its figures are stored with that payment and its receipt prints as it
// did). All the agencies' ranges, read set by set; a second run changes
// nothing. Runs inside the script's transaction.
void DarLineasPorMesALosRangos(Conexion &c);

}
