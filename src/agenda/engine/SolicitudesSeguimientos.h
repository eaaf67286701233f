#pragma once
#include <QDate>

class Conexion;
class Dataset;
struct ContextoDeTrabajo;

// The reminders of the client requests' follow-ups.
//
// A follow-up with a reminder every n days (diasRecordatorio n > 0) of an
// active request is due on each day d on which the whole days from its date to
// d are a multiple of n, its own day included; a follow-up dated after d is not
// due. It is shown to the user who attended it. The days are counted here,
// with the day given by the caller (the program's clock), never by the
// database.

// Whether a follow-up dated `fecha` with a reminder every `dias` days is due on `dia`.
bool SeguimientoVence(const QDate &fecha, int dias, const QDate &dia);

// The due follow-ups of the context's user, of the agency's active requests,
// on `hoy`, into `destino` (its rows replaced, filled without a query), by
// date: idSeguimiento, idSolicitud, fecha, detalle, idInmueble, idUsuario,
// idEstado, respuesta, diasRecordatorio, descripcion (the state), Nombre (the
// user), Solicitante (the applicant's name), Inmueble ("( " + code + " )" +
// address; empty without a property) and RecordandoCada ("n días").
void CargarAlarmasSeguimientos(Dataset &destino, Conexion &c, const ContextoDeTrabajo &ctx, const QDate &hoy);

// Turns the reminder of a follow-up of the agency off (diasRecordatorio := 0),
// after asking the rights module for the right to modify requests. The row
// must still have the reminder `diasRecordatorio` it was read with, otherwise
// nothing changes and ErrorConcurrencia says another desk changed it.
void DesactivarAlarmaSeguimiento(Conexion &c, const ContextoDeTrabajo &ctx, int idSeguimiento, int diasRecordatorio);
