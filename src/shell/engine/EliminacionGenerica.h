#pragma once
#include "plataforma/Conexion.h"

#include <QString>

struct ContextoDeTrabajo;

// The generic delete of the list windows: a keyed delete statement the list
// defines, run for its current row.
namespace EliminacionGenerica {

// True when the text is a delete statement (what a list must define before
// its generic delete does anything).
bool EsBorrado(const QString &sql);

// Runs the delete statement with its bound values in one transaction, with
// the delete right of `modulo` asked again for the work context. It must
// delete exactly one row: ErrorConcurrencia when another desk deleted it
// meanwhile, ErrorClaveForanea when another record still names it, and
// ErrorVardelia when the text is not a delete statement.
void Ejecutar(Conexion &c, const ContextoDeTrabajo &ctx, int modulo, const QString &sql, const Parametros &parametros);

}
