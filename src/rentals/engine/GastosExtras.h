#pragma once
#include "plataforma/Importe.h"

#include <QString>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The extra charges of the rentals: the fixed expenses of the rented
// properties that the tenant pays with the rent.
namespace GastosExtras {
// "(" + code + ") " + type + " En " + address for an active contract, else the
// property text frozen in the contract; as SQL over the aliases A, I and TI.
QString SqlDescripcionInterna();
// The amount of a fixed expense after a mass adjustment by a percentage:
// rounded to four decimals, halves away from zero (-100 % gives 0).
Importe MontoAjustado(const Importe &monto, const Importe &porcentaje);
// Adjusts by the percentage every fixed expense of that kind of the work
// context's agency, in one transaction after the check of the right to modify
// properties; each amount is written with the amount read in the condition
// (the rows stay locked meanwhile). Returns the number of expenses changed.
// `grabacion`'s key is recorded with that number: an adjustment whose key an
// earlier attempt recorded is not applied again (it would compound), returns
// the number that attempt changed and grabacion.YaHecha() tells it
// (GrabacionUnica).
int AjustarGastosFijos(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoFijoGenerico, const Importe &porcentaje,
                       GrabacionUnica &grabacion);
}
