#pragma once
#include <QString>

class Conexion;
class GrabacionUnica;
class Dataset;
struct ContextoDeTrabajo;

// The geography catalogues every editor shares: provinces and localities
// (every agency's) and neighbourhoods (each agency's own). Adding a row asks
// the right to add to the general catalogues again, in one transaction.
namespace Geografia {

// A province (`tabla` "Provincias", under a country) or a locality
// ("Localidades", under a province) named `nombre`, under the key one above
// the largest of the whole table, read and written in one transaction with
// the table locked (two desks adding at once never take the same key).
// Any other table is refused. Returns the new key. A save whose key an
// earlier attempt recorded adds nothing, returns the row added then and
// grabacion.YaHecha() tells it (GrabacionUnica); so does GuardarBarrio.
int AgregarHijo(Conexion &c, const ContextoDeTrabajo &ctx, const QString &tabla, int idPadre,
                const QString &nombre, GrabacionUnica &grabacion);

// The agency's neighbourhoods (parameter :idEmpresa) and how a new one is
// written: the database assigns its key.
void PrepararBarrios(Dataset &qBarrios);
// Stores the neighbourhood being added in `qBarrios` (prepared as above)
// with the name given, stamped with the work context's user and agency.
// Returns its key. Nothing is stored on error and the row stays as typed.
int GuardarBarrio(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &qBarrios, const QString &nombre,
                  GrabacionUnica &grabacion);

}
