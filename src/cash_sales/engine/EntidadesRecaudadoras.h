#pragma once
#include "plataforma/Importe.h"

#include <QString>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The agency's collecting entities (EntidadesRecaudadoras): where its money
// is kept and how the profit balance counts each one's entries and exits.
namespace EntidadesRecaudadoras {

struct Entidad {
    QString nombre;
    bool sumaComoEntrada = false;
    bool restaComoSalida = false;
    bool divideGanancias = false;
    Importe porcentajeGanancias;
    bool enteFiscal = false;
    bool exclusivoConsorcios = false;
};

// Saves an entity in one transaction, asking the cash module's rights again:
// a new one when `idRecaudadora` is 0 or less (returns its id), else the
// change of the row as `original` holds it (ErrorConcurrencia when another
// desk changed or deleted it meanwhile). An entity whose entries and exits
// exist keeps the cash book they belong to: changing "exclusivoConsorcios"
// is refused then. A save whose key (`grabacion`) an earlier attempt
// recorded writes nothing and returns the entity written then; one that
// follows an attempt of unknown outcome that had stored another content
// writes the entity over the row that attempt wrote (GrabacionUnica).
int Guardar(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora, const Entidad &original,
            const Entidad &entidad, GrabacionUnica &grabacion);

// True when contracts, quotes, entries and exits or an agency setting name
// the entity.
bool TieneRelaciones(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora);

// Deletes the entity (ErrorConcurrencia when it is gone; the database refuses
// it while another table names it).
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora);

// The message of the refused change of "exclusivoConsorcios".
QString MensajeExclusivoConMovimientos();

}
