#pragma once
#include "shell/domain/ClassPersona.h"

#include <QString>
#include <optional>

class Conexion;
struct ContextoDeTrabajo;

// The agency's person with that id among every person (kind "ALL"), the
// owners ("PROP") or, for any other kind, the tenants; read on `c`, the
// person bound to it. Nothing when the agency has no such person.
std::optional<TPersona> BuscarPersonaPorId(Conexion &c, const ContextoDeTrabajo &contexto, int idPersona,
                                           const QString &tipo);
