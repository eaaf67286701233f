/*
 * Answers whether the logged-in user may add, delete or modify in a module. For the Caja module
 * the user's group decides; for the others the user's own flags do. The Puede* functions add the
 * read-only test and return a bool, while the Exigir* ones go through exigir, which throws
 * instead.
 */
#include "FrameWork/Derechos.h"

#include "FrameWork/VarGlobales_Framework.h"
#include "FrameWork/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"

bool PermiteAlta(int modulo)
{
    if (modulo == ModulosSistema.Caja)
        return UsuarioActual.idGrupo == Derechos::GrupoAdministrador || UsuarioActual.idGrupo == Derechos::GrupoCaja;
    return UsuarioActual.permiteAlta;
}

bool PermiteBaja(int modulo)
{
    if (modulo == ModulosSistema.Caja)
        return UsuarioActual.idGrupo == Derechos::GrupoAdministrador;
    return UsuarioActual.permiteBaja;
}

bool PermiteModificacion(int modulo)
{
    if (modulo == ModulosSistema.Caja)
        return UsuarioActual.idGrupo == Derechos::GrupoAdministrador;
    return UsuarioActual.permiteModificacion;
}

namespace Derechos {

bool EsSoloLectura() { return SoloLectura; }
bool PuedeAgregar(int modulo) { return !SoloLectura && PermiteAlta(modulo); }
bool PuedeModificar(int modulo) { return !SoloLectura && PermiteModificacion(modulo); }
bool PuedeEliminar(int modulo) { return !SoloLectura && PermiteBaja(modulo); }

static void exigir(bool permitido, const char *accion)
{
    // Read-only is tested first, so a user who also lacks the right is told about the mode, not
    // about the permission.
    if (SoloLectura)
        throw ErrorVardelia("El sistema está en modo de solo lectura: no se pueden guardar cambios.");
    if (!permitido)
        throw ErrorVardelia(QString("Su usuario no tiene permiso para %1.").arg(QLatin1String(accion)));
}

void ExigirAlta(int modulo) { exigir(PermiteAlta(modulo), "agregar registros"); }
void ExigirModificacion(int modulo) { exigir(PermiteModificacion(modulo), "modificar registros"); }
void ExigirBaja(int modulo) { exigir(PermiteBaja(modulo), "eliminar registros"); }
}
