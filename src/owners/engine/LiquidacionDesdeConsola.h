#pragma once
#include "plataforma/Conexion.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/RegistrosCompartidos.h"

#include <QDate>

// Settles one tenant payment to the property's owner without any window: one
// invoice over the payment's period, dated `fecha`, with the contract's
// collecting entity (its receipt series). Throws ErrorVardelia when it
// cannot (already settled, nothing to settle, a negative total...).
int LiquidarPagoAlPropietario(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler, int idPago,
                              const TPeriodoMeses &periodo, const QDate &fecha);
