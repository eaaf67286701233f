#pragma once
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QStringList>

class Conexion;
class TAlquiler;

// The operations on a contract's state and terms that the payments console
// offers: a programmed rescission and its cancellation, finishing and
// re-enabling the contract, a change of owner or tenant and a new
// commission. Each one checks the right again and runs in one transaction;
// refusals throw ErrorVardelia with the text to show.

// ---- rescission
struct DatosRescision {
    QDate fecha;
    QString motivo;
    int nroPago = 0; // the payment in which the rescission takes effect
    int mes = 0;     // the month it corresponds to, 0 January to 11 December
    int anio = 0;
};

// What the rescission window proposes for a date: the whole days to the
// contract's end, the payment number (whole months of 30.4375 days from the
// first day of the start month, plus one) and the date's month and year;
// never a month already paid: below proximoNroPago (the contract's next
// payment number), that payment and its month.
struct PropuestaRescision {
    int diasDeDiferencia = 0;
    int nroPago = 0;
    int mes = 0; // 0 to 11
    int anio = 0;
};
PropuestaRescision ProponerRescision(const QDate &inicioContrato, const QDate &finContrato, const QDate &fecha,
                                     int proximoNroPago = 1);

// The calendar month of payment nroPago: the start month is payment 1.
QDate MesDelPago(const QDate &inicioContrato, int nroPago);

// The date the rescission window starts on: today, or, when today's month
// is already paid, the first day of the first month not paid (the month of
// proximoNroPago).
QDate FechaInicialRescision(const QDate &inicioContrato, int proximoNroPago, const QDate &hoy);

// The validation lines of a rescission ("- " lines, empty when it can be
// saved): from the next payment number on, before the contract's length,
// and dated inside the month of its payment.
QStringList MotivosParaNoRescindir(const QDate &inicioContrato, int duracionContrato, int proximoNroPago,
                                   const DatosRescision &d);

// Stores the rescission of a running contract after checking it again
// against the payments stored now. A contract keeps one rescission.
void ProgramarRescision(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const DatosRescision &d);
// Deletes the rescission with its lines.
void CancelarRescision(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);

// ---- state
// "Cambiar estado de Activo a Finalizado": the running contract ends now
// (not cancelled), its property text and owner's name are frozen on it and
// the property becomes Disponible.
void FinalizarContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);
// "Habilitar Contrato": an ended contract runs again (not cancelled, not
// archived; its cancellation date and reason stay) and its property becomes
// Alquilado. Refused while the property has another running contract.
void HabilitarContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);

// ---- persons
// The contract's collected rents not handed to the owner yet, one line each
// ("Contrato N, pago nro P (mes/año)"), of every contract of the property:
// changing the owner moves them to the new one.
QStringList RentasSinEntregarDelInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);
// Changes the property's owner (idNuevoPropietario > 0; every contract of
// the property) and/or this contract's tenant (idNuevoInquilino > 0).
void CambiarPersonasContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int idNuevoPropietario,
                             int idNuevoInquilino);

// ---- commission
// rent x percent / 100, rounded to two decimals.
Importe MontoComision(const Importe &alquiler, const Importe &porcentaje);
// amount x 100 / rent with `decimales` decimals (halves away from zero);
// false with a rent of 0.
bool PorcentajeComision(const Importe &monto, const Importe &alquiler, int decimales, Importe &porcentaje);
// Writes both percentages on the contract and on the rent operation of its
// property (the sale operation keeps its own).
void ActualizarComisionContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const Importe &porcComision,
                                const Importe &porcFacturable);
