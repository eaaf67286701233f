/*
 * Answers whether the context allows a write and throws when it does not, testing the read-only
 * flag first so that such a session gets its own message and not one about permissions.
 */
#include "consortia/engine/ContextoConsorcios.h"

#include "plataforma/Errores.h"

bool PuedeEscribirConsorcios(const ContextoDeTrabajo &ctx, Derechos::Accion accion)
{
    if (ctx.soloLectura)
        return false;
    switch (accion) {
    case Derechos::Accion::Alta:
        return ctx.usuario.permiteAlta;
    case Derechos::Accion::Modificacion:
        return ctx.usuario.permiteModificacion;
    case Derechos::Accion::Baja:
        return ctx.usuario.permiteBaja;
    }
    // Reached only by a value outside the three cases, which is refused.
    return false;
}

void ExigirEscrituraConsorcios(const ContextoDeTrabajo &ctx, Derechos::Accion accion)
{
    if (ctx.soloLectura)
        throw ErrorVardelia(Derechos::TextoSoloLectura());
    if (PuedeEscribirConsorcios(ctx, accion))
        return;
    const char *que = accion == Derechos::Accion::Alta           ? "agregar registros"
                      : accion == Derechos::Accion::Modificacion ? "modificar registros"
                                                                 : "eliminar registros";
    throw ErrorVardelia(QStringLiteral("Su usuario no tiene permiso para %1.").arg(QLatin1String(que)));
}
