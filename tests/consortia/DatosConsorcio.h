#pragma once
// The consortium fixture of the window tests: the rows of
// BaseConsorcioMotorBD, with what the windows show recorded.
#include "apoyo/ServiciosGrabados.h"
#include "consortia/DatosConsorcioMotor.h"

using BaseConsorcioBD = ConServiciosGrabados<BaseConsorcioMotorBD>;
