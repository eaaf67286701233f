#pragma once
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "properties/engine/FiltroInmuebles.h"

#include <QHash>
#include <QList>
#include <QVariant>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The asking prices of the agency's property operations and their current
// price, shared by the price list and the mass adjustment.
namespace PreciosInmuebles {

// The rows of the operations matching the filter: property, type, state,
// currency, operation, address parts (`calle`, `numero`, `piso`, `dpto`), `PrecioOriginal` (the stored asking
// price) and `montoPaso` (for a rent, the amount of the step of the active
// contract in force at its next payment). With the search marker when
// `conBusqueda`. Parameters: those of AsignarFiltro.
QString Consulta(bool conBusqueda);
void AsignarFiltro(Dataset &q, const TFiltroInmuebles &filtro, int idEmpresa);

// "direccion" alone when the floor is blank, else with " - Nro:", " Piso:"
// and " Dto:" (3, 2 and 3 characters).
QString Direccion(const QVariant &direccion, const QVariant &numero, const QVariant &piso, const QVariant &dpto);

// The balances of the agency's sales in progress (neither deeded nor
// cancelled), by property: the generated balance of each sale's last price
// adjustment. Empty while the sales are not in the database.
QHash<int, Importe> SaldosDeVentas(Conexion &c, int idEmpresa);

// The current price of an operation: a rent adds the step in force to its
// price; a sale or financed sale with a sale in progress takes that sale's
// last balance; anything else keeps its price.
Importe PrecioActual(int idOperacion, const Importe &precio, const QVariant &montoPaso, int idInmueble,
                     const QHash<int, Importe> &saldos);

// One step of the mass adjustment of one row: `porcentaje` percent of the
// base (current or final price), rounded to four decimals, is added to the
// final price (exactly) and to the shown adjustment (whole units).
struct Ajuste {
    Importe actual;
    Importe ajuste;
    Importe final;
};
void AplicarPorcentaje(Ajuste &a, const Importe &porcentaje, bool sobreFinal);

// One asking price to store: the operation's key, the new price and the price
// as it was read.
struct PrecioNuevo {
    QVariant idInmueble;
    QVariant idOperacion;
    QVariant precio;
    QVariant original;
};
// Stores the adjusted prices in one transaction of the work context's agency,
// with the modify right of the properties module asked again. A price another
// desk changed meanwhile (no longer the one read) stops the whole adjustment
// (ErrorConcurrencia, nothing written). Rows whose new price is Null or equal
// to the original are skipped; returns how many prices were stored. An
// adjustment whose key an earlier attempt recorded writes nothing (it is
// never applied twice) and grabacion.YaHecha() tells it (GrabacionUnica).
int GuardarPrecios(Conexion &c, const ContextoDeTrabajo &ctx, const QList<PrecioNuevo> &precios,
                   GrabacionUnica &grabacion);
}
