#pragma once
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "shell/domain/ContextoDeTrabajo.h"

// The write checks of the consortium engines: the rights module asked for
// the work context's user and read-only mode, for the consortia module.
inline void ExigirAltaConsorcios(const ContextoDeTrabajo &ctx)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Consorcios, Derechos::Accion::Alta);
}

inline void ExigirModificacionConsorcios(const ContextoDeTrabajo &ctx)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Consorcios,
                              Derechos::Accion::Modificacion);
}

inline void ExigirBajaConsorcios(const ContextoDeTrabajo &ctx)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Consorcios, Derechos::Accion::Baja);
}
