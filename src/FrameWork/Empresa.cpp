/*
 * Fills the agency from a row, tolerating queries without a nombre column.
 */
#include "FrameWork/Empresa.h"

#include "plataforma/Dataset.h"

void TEmpresa::CargarDesdeQuery(const Dataset &q)
{
    idEmpresa = q.Valor("idEmpresa").toInt();
    nombre = q.TieneCampo("nombre") ? q.Valor("nombre").toString() : QString();
}
