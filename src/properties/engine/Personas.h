#pragma once
#include <QString>

class Conexion;
class Dataset;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The agency's persons: the editor's row and how it is written, the save of a
// person with its follow-up notes, and the delete.
namespace Personas {

// The person's row (parameters :idPersona and :idEmpresa). A change writes
// only the edited columns with their original values in the condition, so a
// row another desk changed or deleted meanwhile is refused, not overwritten.
void Preparar(Dataset &qPersona);

// Saves the person being edited (a new one when `nueva`) with the name given
// and the audit columns of the work context, and then its notes (prepared by
// Seguimientos::PrepararDePersona) under its key, all in one transaction, with
// the add or modify right of the persons module asked again first. Returns
// the person's key (the new key for a new person). A save whose key an
// earlier attempt recorded writes nothing, returns the person written then
// and grabacion.YaHecha() tells it (GrabacionUnica).
int Guardar(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &qPersona, Dataset &qSeguimientos, bool nueva,
            int idPersona, const QString &nombre, GrabacionUnica &grabacion);

// True when other records of the system use the person (owner, tenant,
// guarantor, buyer, events, requests, sales, current account...). Only the
// tables this database has are asked.
bool TieneRelaciones(Conexion &c, int idPersona);

// Deletes the agency's person with its follow-up notes in one transaction,
// with the delete right of the persons module asked again; exactly one row
// (ErrorConcurrencia when another desk deleted it), ErrorClaveForanea when
// another record still names the person.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idPersona);

}
