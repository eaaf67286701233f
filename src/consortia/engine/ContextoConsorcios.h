#pragma once
#include "FrameWork/functions/Derechos.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QString>

// The rights of the consortia module answered from the caller's work
// context (the user's add / modify / delete rights, and nothing while the
// session is read only), for the consortium engines that receive it.
bool PuedeEscribirConsorcios(const ContextoDeTrabajo &ctx, Derechos::Accion accion);
// Throws ErrorVardelia with the read-only text or "Su usuario no tiene
// permiso para ..." when the write is not allowed.
void ExigirEscrituraConsorcios(const ContextoDeTrabajo &ctx, Derechos::Accion accion);
