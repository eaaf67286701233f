#pragma once
#include "shell/domain/ContextoDeTrabajo.h"

#include <QStringList>

class Conexion;

// The receipt messages of the work context's agency that a tenant receipt
// prints: active ones for every tenant (-1) or for this tenant, and for every
// property type (-1) or for this type, in the order they were written.
QStringList MensajesReciboInquilino(Conexion &c, const ContextoDeTrabajo &ctx, int idInquilino, int idTipoInmueble);
// The same for an owner receipt; `conTipo` false leaves the property type
// out (the owner's messages of every type).
QStringList MensajesReciboPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario,
                                      int idTipoInmueble, bool conTipo = true);
