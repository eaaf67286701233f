/*
 * Gathers the session's globals into one context object; when there is no current company, the
 * context's company keeps its default value.
 */
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/functions/Empresa.h"
#include "shell/domain/ContextoDeTrabajo.h"

ContextoDeTrabajo ContextoDeTrabajo::Actual()
{
    ContextoDeTrabajo c;
    c.usuario = UsuarioActual;
    c.idEmpresa = UsuarioActual.idEmpresa;
    if (EmpresaActual)
        c.empresa = *EmpresaActual;
    c.parametros = ParametrosEmpresa;
    c.soloLectura = SoloLectura;
    return c;
}
