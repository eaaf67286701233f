#pragma once
#include "plataforma/Conexion.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/RegistrosCompartidos.h"

#include <QDate>

class GrabacionUnica;

// Settles one tenant payment to the property's owner without any window: one
// invoice over the payment's period, dated `fecha`, with the contract's
// collecting entity (its receipt series). Throws ErrorVardelia when it
// cannot (already settled, nothing to settle, a negative total...).
// `grabacion` is the key the caller prepared for this payment before its
// first attempt: when an earlier attempt recorded it (its confirmation was
// lost), nothing is written and the settlement written then is returned
// (GrabacionUnica::YaHecha); when one recorded with other data (the
// payment's date or months changed since), that settlement is settled again
// with the change, under its key and receipt numbers
// (GrabacionUnica::CambioAplicado).
int LiquidarPagoAlPropietario(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler, int idPago,
                              const TPeriodoMeses &periodo, const QDate &fecha, GrabacionUnica &grabacion);
