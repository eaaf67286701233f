#pragma once

class Conexion;
class Dataset;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The follow-up notes of a property and of a person: their queries and how
// their rows are written. The notes are edited in memory (the dataset's
// cache) and written at once.
namespace Seguimientos {

// A property's notes (parameters :idInmueble, :soloActivos 0 / 1 and
// :idEmpresa), newest first, with the state's caption EstadoSeg. A new note
// gets the key the database assigns; a change writes only the edited columns
// with their original values in the condition; a delete goes by key.
void PrepararDeInmueble(Dataset &q);
// A person's notes (parameters :idPersona and :idEmpresa), newest first. New
// notes go under the key bound as :idPersonaTitular when the person is saved
// (Personas::Guardar), so that a new person's notes get its new key.
void PrepararDePersona(Dataset &q);

// Writes the pending changes of a property's notes in one transaction of the
// work context, each kind of change (added, changed, deleted when `huboBajas`)
// with its own right of `modulo` asked again first. Changes whose key an
// earlier attempt recorded are not written again and grabacion.YaHecha()
// tells it (GrabacionUnica).
void Aplicar(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &q, int modulo, bool huboBajas,
             GrabacionUnica &grabacion);

}
