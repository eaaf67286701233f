#include "FrameWork/functions/Derechos.h"

#include "FrameWork/functions/VarGlobales_Framework.h"
#include "FrameWork/functions/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"

bool PermiteAlta(int modulo)
{
    return Derechos::Permite(UsuarioActual, modulo, Derechos::Accion::Alta);
}

bool PermiteBaja(int modulo)
{
    return Derechos::Permite(UsuarioActual, modulo, Derechos::Accion::Baja);
}

bool PermiteModificacion(int modulo)
{
    return Derechos::Permite(UsuarioActual, modulo, Derechos::Accion::Modificacion);
}

namespace Derechos {

QString TextoSoloLectura()
{
    return QStringLiteral("El sistema está en modo de solo lectura: no se pueden guardar cambios.");
}

bool EsSoloLectura() { return SoloLectura; }

bool Permite(int modulo, Accion accion)
{
    return Permite(UsuarioActual, modulo, accion);
}

bool Permite(const TUsuario &usuario, int modulo, Accion accion)
{
    if (modulo == ModuloPropio)
        return true;
    const bool administrador = usuario.idGrupo == GrupoAdministrador;
    switch (accion) {
    case Accion::Alta:
        if (modulo == ModulosSistema.Caja)
            return administrador || usuario.idGrupo == GrupoCaja;
        return usuario.permiteAlta;
    case Accion::Modificacion:
        if (modulo == ModulosSistema.Caja)
            return administrador;
        return usuario.permiteModificacion;
    case Accion::Baja:
        if (modulo == ModulosSistema.Caja)
            return administrador;
        return usuario.permiteBaja;
    }
    return false;
}

bool PuedeEscribir(int modulo, Accion accion) { return !SoloLectura && Permite(modulo, accion); }
bool PuedeAgregar(int modulo) { return PuedeEscribir(modulo, Accion::Alta); }
bool PuedeModificar(int modulo) { return PuedeEscribir(modulo, Accion::Modificacion); }
bool PuedeEliminar(int modulo) { return PuedeEscribir(modulo, Accion::Baja); }

void ExigirEscritura(int modulo, Accion accion)
{
    ExigirEscritura(UsuarioActual, SoloLectura, modulo, accion);
}

void ExigirEscritura(const TUsuario &usuario, bool soloLectura, int modulo, Accion accion)
{
    if (soloLectura)
        throw ErrorVardelia(TextoSoloLectura());
    if (Permite(usuario, modulo, accion))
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
