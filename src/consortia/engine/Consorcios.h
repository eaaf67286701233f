#pragma once
#include "shell/domain/ContextoDeTrabajo.h"

#include <QString>

class Conexion;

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
