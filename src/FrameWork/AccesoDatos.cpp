/*
 * Reads the agency from the global UsuarioActual on each call, so that must be set beforehand.
 */
#include "FrameWork/AccesoDatos.h"

#include "FrameWork/VarGlobales_Framework.h"
#include "plataforma/Dataset.h"

void AsignarIdEmpresa(Dataset &q)
{
    q.SetParametro("idEmpresa", UsuarioActual.idEmpresa);
}

void AsignarIdEmpresa(Parametros &p)
{
    p.Set("idEmpresa", UsuarioActual.idEmpresa);
}
