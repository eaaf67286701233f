#pragma once
#include "plataforma/Importe.h"

#include <QHash>
#include <QList>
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
// A fixed expense an adjustment changed: its amount before and after.
struct MontoAjustadoPor {
    qint64 idGastoFijo = 0;
    Importe antes;
    Importe despues;
};
// What the adjustments of one window changed, by the key of each attempt
// (the window keeps it while it is open).
using AjustesHechos = QHash<QString, QList<MontoAjustadoPor>>;
// Adjusts by the percentage every fixed expense of that kind of the work
// context's agency, in one transaction after the check of the right to modify
// properties; each amount is written with the amount read in the condition
// (the rows stay locked meanwhile). Returns the number of expenses changed.
// `grabacion`'s key is recorded with that number: an adjustment whose key an
// earlier attempt recorded is not applied again (it would compound), returns
// the number that attempt changed and grabacion.YaHecha() tells it
// (GrabacionUnica). What it changes is noted in `hechos` under its key: an
// adjustment changed (kind or percentage) after an attempt of unknown outcome
// that had been stored first puts back the amounts that attempt changed, as
// `hechos` noted them (refused, writing nothing, when another desk changed
// one since, or when `hechos` does not hold that attempt), and then applies
// the adjustment as now typed: never one over the other.
int AjustarGastosFijos(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoFijoGenerico, const Importe &porcentaje,
                       GrabacionUnica &grabacion, AjustesHechos *hechos = nullptr);
}
