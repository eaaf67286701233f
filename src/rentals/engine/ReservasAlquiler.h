#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// Rental reservations: a future tenant holds a property for a contract, with
// an optional deposit (entered in the cash book as an income when asked) and
// the contract expenses already agreed. Every write runs in one transaction
// that keeps the reservation, its property's state and its cash row in step:
// - a new reservation takes an available property and leaves it reserved;
// - a changed reservation moving to another property frees the old one and
//   reserves the new one; a changed deposit changes its cash row;
// - cancelling frees the property; deleting an open reservation frees it too;
// - a reservation whose cash row lies in a closed cash is neither changed
//   nor deleted.
// The deposit's cash row stays in the cash book when the reservation is
// cancelled or deleted (the money was received; its return is a cash exit).
namespace ReservasAlquiler {

struct Gasto {
    int idTipo = 1;
    QString descripcion;
    Importe monto;          // negative for the deposit discount
    QDate fechaVto;         // invalid: none
    QDate fechaPago;        // invalid: not paid
    Importe montoPagado;
    bool pagado = false;    // montoPagado is stored only when paid
    int cobrarEnNroPago = 0;
};

struct Reserva {
    int idReserva = 0;
    QDate fecha;
    QDate fechaFirmaContrato;
    int idPersona = 0;
    int idMartillero = 0;   // 0: none
    int idInmueble = 0;
    Importe montoReserva;
    QString obs;
    bool activa = true;
    bool incluirEnCaja = false;
    int idRecaudadora = 0;  // 0: the agency itself
    int idEntradaSalida = 0;
    int idAlquiler = 0;
    QVector<Gasto> gastos;
};

// The stored reservation of the work context's agency with its expense lines.
// Throws ErrorVardelia when it does not exist.
Reserva Cargar(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva);

// "Total a pagar:": the sum of the expense lines (the deposit is not in it).
Importe Total(const QVector<Gasto> &gastos);

// The validation lines of the editor ("- Debe indicar ..."); empty when the
// reservation may be saved. `codigoInmueble` is the code typed.
QStringList Validar(const Reserva &r, const QString &codigoInmueble);

// The cash concept of the deposit.
QString ConceptoCaja(const QString &direccionCompleta);

// Saves a new reservation (idReserva 0) or changes an open one; returns its
// id. `direccionCompleta` is the property's address for the cash concept.
// Checks the add or modify right of the rentals module. `r` learns its id
// and its cash row only once they are committed, so that a failed save is
// tried again as the same new reservation. `grabacion`'s key is recorded
// with it: a save whose key an earlier attempt recorded writes nothing
// (where the property that attempt reserved would refuse it), takes the
// reservation written then and grabacion.YaHecha() tells it (GrabacionUnica).
int Grabar(Conexion &c, const ContextoDeTrabajo &ctx, Reserva &r, const QString &direccionCompleta,
           GrabacionUnica &grabacion);

// Why the reservation cannot be changed or deleted (its cash row is in a
// closed cash); empty when it can.
QString MotivoBloqueo(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva);

// Cancels an open reservation whose property is still reserved for rent,
// freeing the property. Checks the modify right.
void Cancelar(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva);

// Deletes a reservation with its lines: an open one frees its property; a
// closed one (cancelled or turned into a contract) only while its property
// is available. Checks the delete right.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva);

// Texts shared with the windows.
inline const QString kNoCancelable =
    QStringLiteral("No se puede cancelar una reserva que tiene su inmueble alquilado");
inline const QString kNoEliminable = QStringLiteral("No se permite eliminar la reserva");
inline const QString kCajaCerrada =
    QStringLiteral("El movimiento de caja de la reserva pertenece a una caja cerrada; "
                   "la reserva no se puede modificar ni eliminar.");

}
