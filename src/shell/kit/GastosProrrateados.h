#pragma once
#include "plataforma/Importe.h"

class Conexion;
class Dataset;

// Sums of the lines of a tenant payment prorated by their contract, for the
// current agency on `c` (the program's main connection when none). The lines
// are read by the project functions; the proration is the collection rules'.

// Lines with a kind other than "F" and "H", neither handed over nor
// invoiced, each prorated by the contract's start date: with modo 1 the part
// of the month from the start day on, with any other modo the part before it.
Importe TotalGastosGenericosProrrateados(int idPago, int modo, Conexion *c = nullptr);
// Lines with a kind other than "F", "B" and "H", not handed over: with modo 1
// as above; with any other modo the part of the month up to the contract's
// end (its rescission date, else FechaFinContrato(true)), that day included.
Importe TotalGastosGenericosPorContrato(int idPago, int modo, Conexion *c = nullptr);

// The same over lines being edited (see MontosATrasladarCDS): the rows not
// handed over with a kind other than "F", "B" and "H" / with a kind other
// than "F" and "H", neither handed over nor invoiced, prorated by the start
// date of contract idAlquiler as TotalGastosGenericosProrrateados.
Importe TotalGastosATrasladarCDS(Dataset &cds, int idAlquiler, int idPagoAlquiler, int modo, Conexion *c = nullptr);
Importe TotalGastosNoFacturadosCDS(Dataset &cds, int idAlquiler, int idPagoAlquiler, int modo,
                                   Conexion *c = nullptr);

// The prorated part of the billable cap of instalment nroPago of a contract
// (ProrrateoDelTope): the part before the start day for the first
// instalment, the part after the end when the contract ends in (mes, anio),
// the part after the rescission day for the rescission's instalment; the
// last rule that applies wins; 0 when none does.
Importe ProporcionalDelPago(int nroPago, int mes, int anio, int idAlquiler, Conexion *c = nullptr);
