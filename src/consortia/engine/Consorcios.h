#pragma once
#include "shell/domain/ContextoDeTrabajo.h"

#include <QString>

class Conexion;
class Dataset;
class GrabacionUnica;

// The message of a consortium that cannot be deleted because its expenses,
// settlements or extra expenses name it.
QString TextoConsorcioConRelaciones();

// Deletes one of the agency's consortia with its functional units, in one
// transaction. Refused (ErrorVardelia with TextoConsorcioConRelaciones())
// while an expense, a settlement or an extra expense names it; whatever else
// names it (payment orders, current-account movements, the units' debits)
// refuses it through its foreign key (ErrorClaveForanea). Needs the right to
// delete in the consortia module.
void EliminarConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio);

// The consortium editor's data, kept in memory until it is saved: `consorcio`
// the CO_Consorcios row, `unidades` its functional units with the owner's
// name (Propietario) and, for units imported from a spreadsheet, the owner's
// external code (codExternoPropietario) and importada = 1. Both read by
// :idConsorcio and :idEmpresa. Sets their queries and how they are written:
// by key, a modification naming the original values of the columns it
// changes, so that a row another desk changed meanwhile is not overwritten.
void PrepararDatosConsorcio(Dataset &consorcio, Dataset &unidades);

// Saves the consortium row and the changes of its units in one transaction
// and returns the consortium's key (`idConsorcio` 0 or less: a new one).
// Stamps the row for the context's user and agency with `decimalesCoef` and
// the name trimmed, and the units added or changed the same way; the units
// added take the consortium's key; an imported
// unit without owner gets the agency's person with the owner's external code,
// created when missing, in that same transaction (a failed save leaves it
// without owner again, so a retry looks it up afresh). Needs the right to
// add (new) or modify in the consortia module; ErrorConcurrencia when
// another desk changed or deleted a row meanwhile. The datasets keep their
// changes when it fails. A save whose key (`grabacion`) an earlier attempt
// recorded writes nothing and returns the consortium written then
// (GrabacionUnica); one that follows an attempt of unknown outcome that had
// been stored with another content writes the change over what that attempt
// wrote (the consortium it inserted and its units are modified, checked
// against what it wrote).
int GuardarConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &consorcio, Dataset &unidades, int idConsorcio,
                     int decimalesCoef, GrabacionUnica &grabacion);
