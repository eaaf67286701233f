/*
 * Gathers the session's globals into one copy. Without a current agency, empresa stays
 * default-built while idEmpresa still comes from the user.
 */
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
