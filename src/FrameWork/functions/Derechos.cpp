/*
 * Decides whether a user may add, modify or delete in a module, and which menu entries he sees.
 * Permite sends each action to one of three file-local rules; PuedeEscribir adds the read-only
 * mode and answers yes or no, while ExigirEscritura throws the reason. The context overload and
 * the short forms end in that same ExigirEscritura, so a change there reaches them too. Menu
 * rights follow a separate path, from PuedeAbrir to VeEntradaDelMenu, and do not depend on the
 * read-only mode.
 */
#include "FrameWork/functions/Derechos.h"

#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Errores.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace {
bool permiteAlta(const TUsuario &u, int modulo)
{
    // The special modules are tested first, so the user's own flag counts only for the rest.
    if (modulo == Derechos::ModuloPropio)
        return true;
    // For cash the flag is ignored: a user of group 8 may add with permiteAlta false, and one of
    // group 5 may not even with it true.
    if (modulo == ModulosSistema.Caja)
        return u.idGrupo == Derechos::GrupoAdministrador || u.idGrupo == Derechos::GrupoCaja;
    return u.permiteAlta;
}

bool permiteBaja(const TUsuario &u, int modulo)
{
    if (modulo == Derechos::ModuloPropio)
        return true;
    // Group 8 is left out here and in permiteModificacion: it may add cash entries but not change
    // or remove them.
    if (modulo == ModulosSistema.Caja)
        return u.idGrupo == Derechos::GrupoAdministrador;
    return u.permiteBaja;
}

bool permiteModificacion(const TUsuario &u, int modulo)
{
    if (modulo == Derechos::ModuloPropio)
        return true;
    if (modulo == ModulosSistema.Caja)
        return u.idGrupo == Derechos::GrupoAdministrador;
    return u.permiteModificacion;
}
}

namespace Derechos {

QString TextoSoloLectura()
{
    return QStringLiteral("El sistema está en modo de solo lectura: no se pueden guardar cambios.");
}

bool Permite(const TUsuario &usuario, int modulo, Accion accion)
{
    switch (accion) {
    case Accion::Alta:
        return permiteAlta(usuario, modulo);
    case Accion::Modificacion:
        return permiteModificacion(usuario, modulo);
    case Accion::Baja:
        return permiteBaja(usuario, modulo);
    }
    // A value outside the enum, possible through a cast, gets no right.
    return false;
}

bool VeEntradaDelMenu(const TUsuario &usuario, const QString &nombre)
{
    // Only the name asked for is lowered, so entradasDelMenu must hold its names in lower case or
    // they never match.
    return usuario.idGrupo == GrupoAdministrador || usuario.entradasDelMenu.contains(nombre.toLower());
}

bool PuedeAbrir(const TUsuario &usuario, AperturaDelMenu apertura)
{
    // One visible entry is enough. If no entry opens the window the answer is false, even for
    // administrators.
    for (const QString &entrada : EntradasQueAbren(apertura))
        if (VeEntradaDelMenu(usuario, entrada))
            return true;
    return false;
}

bool PuedeEnviarMail(const TUsuario &usuario)
{
    return PuedeAbrir(usuario, AperturaDelMenu::Mail);
}

bool PuedeEnviarWhatsApp(const TUsuario &usuario)
{
    return PuedeAbrir(usuario, AperturaDelMenu::WhatsApp);
}

QString TextoSinPermisoMail()
{
    return QStringLiteral("Su usuario no tiene permiso para enviar mails.");
}

QString TextoSinPermisoWhatsApp()
{
    return QStringLiteral("Su usuario no tiene permiso para enviar mensajes de WhatsApp.");
}

bool PuedeEscribir(const TUsuario &usuario, bool soloLectura, int modulo, Accion accion)
{
    return !soloLectura && Permite(usuario, modulo, accion);
}

void ExigirEscritura(const TUsuario &usuario, bool soloLectura, int modulo, Accion accion)
{
    // Tested before the right, so a user who lacks both gets the read-only text. It also stops
    // ModuloPropio, which Permite grants to everybody.
    if (soloLectura)
        throw ErrorVardelia(TextoSoloLectura());
    if (Permite(usuario, modulo, accion))
        return;
    const char *que = accion == Accion::Alta           ? "agregar registros"
                      : accion == Accion::Modificacion ? "modificar registros"
                                                       : "eliminar registros";
    throw ErrorVardelia(QString("Su usuario no tiene permiso para %1.").arg(QLatin1String(que)));
}

void ExigirEscritura(const ContextoDeTrabajo &ctx, int modulo, Accion accion)
{
    ExigirEscritura(ctx.usuario, ctx.soloLectura, modulo, accion);
}

void ExigirAlta(const ContextoDeTrabajo &ctx, int modulo) { ExigirEscritura(ctx, modulo, Accion::Alta); }
void ExigirModificacion(const ContextoDeTrabajo &ctx, int modulo) { ExigirEscritura(ctx, modulo, Accion::Modificacion); }
void ExigirBaja(const ContextoDeTrabajo &ctx, int modulo) { ExigirEscritura(ctx, modulo, Accion::Baja); }
}
