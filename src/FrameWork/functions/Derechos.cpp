#include "FrameWork/functions/Derechos.h"

#include "FrameWork/functions/VarGlobales_Framework.h"
#include "FrameWork/functions/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"

bool PermiteAlta(int modulo)
{
    if (modulo == Derechos::ModuloPropio)
        return true;
    if (modulo == ModulosSistema.Caja)
        return UsuarioActual.idGrupo == Derechos::GrupoAdministrador || UsuarioActual.idGrupo == Derechos::GrupoCaja;
    return UsuarioActual.permiteAlta;
}

bool PermiteBaja(int modulo)
{
    if (modulo == Derechos::ModuloPropio)
        return true;
    if (modulo == ModulosSistema.Caja)
        return UsuarioActual.idGrupo == Derechos::GrupoAdministrador;
    return UsuarioActual.permiteBaja;
}

bool PermiteModificacion(int modulo)
{
    if (modulo == Derechos::ModuloPropio)
        return true;
    if (modulo == ModulosSistema.Caja)
        return UsuarioActual.idGrupo == Derechos::GrupoAdministrador;
    return UsuarioActual.permiteModificacion;
}

namespace Derechos {

QString TextoSoloLectura()
{
    return QStringLiteral("El sistema está en modo de solo lectura: no se pueden guardar cambios.");
}

bool EsSoloLectura() { return SoloLectura; }

bool Permite(int modulo, Accion accion)
{
    switch (accion) {
    case Accion::Alta:
        return PermiteAlta(modulo);
    case Accion::Modificacion:
        return PermiteModificacion(modulo);
    case Accion::Baja:
        return PermiteBaja(modulo);
    }
    return false;
}

bool PuedeEscribir(int modulo, Accion accion) { return !SoloLectura && Permite(modulo, accion); }
bool PuedeAgregar(int modulo) { return PuedeEscribir(modulo, Accion::Alta); }
bool PuedeModificar(int modulo) { return PuedeEscribir(modulo, Accion::Modificacion); }
bool PuedeEliminar(int modulo) { return PuedeEscribir(modulo, Accion::Baja); }

void ExigirEscritura(int modulo, Accion accion)
{
    if (SoloLectura)
        throw ErrorVardelia(TextoSoloLectura());
    if (Permite(modulo, accion))
        return;
    const char *que = accion == Accion::Alta           ? "agregar registros"
                      : accion == Accion::Modificacion ? "modificar registros"
                                                       : "eliminar registros";
    throw ErrorVardelia(QString("Su usuario no tiene permiso para %1.").arg(QLatin1String(que)));
}

void ExigirAlta(int modulo) { ExigirEscritura(modulo, Accion::Alta); }
void ExigirModificacion(int modulo) { ExigirEscritura(modulo, Accion::Modificacion); }
void ExigirBaja(int modulo) { ExigirEscritura(modulo, Accion::Baja); }
}
