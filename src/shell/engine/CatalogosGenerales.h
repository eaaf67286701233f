#pragma once
#include <QString>

class Conexion;
class GrabacionUnica;
class Dataset;
struct ContextoDeTrabajo;

// The catalogues the shell keeps for every subsystem: the generic alarms and
// the definitions of the dynamic attributes (shared by every agency). The
// list windows save through their dataset's cached updates (one transaction
// per save, the rights asked again by the list base); these set the
// statements the dataset writes with.
namespace CatalogosGenerales {

// A catalogue of descriptions (its key, descripcion and the audit stamp)
// whose list chooses the key: the insert names it; a change writes only the
// changed columns with their original values in the condition; changes and
// deletes go by key. `tabla` and `campoClave` are the program's own names.
void DefinirEscrituraDescripcionesConClave(Dataset &q, const QString &tabla, const QString &campoClave);

// Alarms (Alarmas): the list chooses the key (its code), so the insert names
// it; a change writes only the changed columns with their original values in
// the condition; changes and deletes go by key.
void DefinirEscrituraAlarmas(Dataset &q);

// Dynamic attribute definitions (AtributosDinamicos): only inserts, with the
// key the list chose (:idAtributoDinamico); a definition is never changed nor
// deleted.
void DefinirEscrituraAtributosDinamicos(Dataset &q);

// A new attribute definition of the given kind, stamped with the work
// context's user and agency, under a key one above the largest of the table,
// taken with the table locked in the same transaction (two desks adding at
// once never collide). The add right of `modulo` is asked again first.
// Returns the new key. A save whose key an earlier attempt recorded adds
// nothing, returns the attribute added then and grabacion.YaHecha() tells it
// (GrabacionUnica).
int AgregarAtributoDinamico(Conexion &c, const ContextoDeTrabajo &ctx, int modulo, const QString &descripcion,
                            int idTipoAtributo, GrabacionUnica &grabacion);

}
