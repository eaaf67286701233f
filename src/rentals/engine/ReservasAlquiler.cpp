/*
 * Validates, loads, saves, cancels and deletes rent reservations, keeping three things in step:
 * the reservation with its expenses, the state of the reserved property and the deposit's row in
 * the cash book. The writing functions check the user's right, open a transaction, lock the rows
 * they depend on and then write. A property moves between available and reserved as reservations
 * are made, moved to another property, cancelled or deleted. Once a cash closing includes the
 * deposit, saving and deleting are refused. Saving goes through GrabacionUnica, so an attempt
 * repeated after a lost confirmation does not create a second reservation.
 */
#include "rentals/engine/ReservasAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "cash_sales/engine/EntradasSalidas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSqlQuery>

namespace ReservasAlquiler {

namespace {

// Also answers for a reservation of another agency, since the lookups that use it filter by
// idEmpresa.
const QString kNoEncontrada = QStringLiteral("No se encontró la reserva de alquiler. Vuelva a abrir el listado.");

// An id of 0 or less means "none chosen" in memory and NULL in the table; the reads undo this with
// a fallback of 0.
QVariant nulo0(int id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

// The reservation row locked for the transaction: activa, idInmueble,
// idEntradaSalida. Throws when it is not the agency's.
struct Fila {
    bool activa = true;
    int idInmueble = 0;
    int idEntradaSalida = 0;
};

// Modification, cancellation and deletion start here, so two desks working on one reservation wait
// for each other. They lock the property afterwards, when they need its state; keep that order,
// reservation first, or two transactions could block one another.
Fila bloquear(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva)
{
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT activa, idInmueble, idEntradaSalida FROM ReservasDeAlquiler "
                       "WHERE idReserva = :r AND idEmpresa = :e"),
        {{"r", idReserva}, {"e", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(kNoEncontrada);
    Fila f;
    f.activa = LeerBooleano(q.value(0), true);
    f.idInmueble = LeerEntero(q.value(1), 0);
    f.idEntradaSalida = LeerEntero(q.value(2), 0);
    return f;
}

// Locks the property too, so the state read still holds when the caller changes it. Of two desks
// reserving the same property, the second waits, then reads it as reserved and is refused.
int estadoInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i AND idEmpresa = :e"),
        {{"i", idInmueble}, {"e", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el inmueble de la reserva."));
    return LeerEntero(q.value(0), 0);
}

// A movement counts as closed when either closing column is filled. Without a movement, or when
// the row is not found, the answer is false. No lock is taken, which is why the later writes to
// ENTRADA_SALIDA repeat the condition in their WHERE.
bool cajaCerrada(Conexion &c, const ContextoDeTrabajo &ctx, int idEntradaSalida)
{
    if (idEntradaSalida <= 0)
        return false;
    const QVariant cerrada = c.Escalar(
        QStringLiteral("SELECT 1 FROM ENTRADA_SALIDA WHERE idEntradaSalida = :m AND idEmpresa = :e "
                       "AND (idCierre IS NOT NULL OR idCierreCO IS NOT NULL)"),
        {{"m", idEntradaSalida}, {"e", ctx.idEmpresa}});
    return !cerrada.isNull();
}

// Reserves an available property.
void reservarInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    // Other states are refused, including a property already reserved for rent, so this must not
    // be called again for a reservation that keeps its property.
    if (estadoInmueble(c, ctx, idInmueble) != EstadosInmueble.Disponible)
        throw ErrorVardelia(QStringLiteral("El inmueble no se encuentra disponible para reservar."));
    CambiarEstadoInmueble(c, ctx, idInmueble, EstadosInmueble.ReservadoAlquiler);
}

// Frees a property still reserved for rent (a property rented or sold
// meanwhile keeps its state).
void liberarInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    if (estadoInmueble(c, ctx, idInmueble) == EstadosInmueble.ReservadoAlquiler)
        CambiarEstadoInmueble(c, ctx, idInmueble, EstadosInmueble.Disponible);
}

// Replaces the whole list instead of comparing rows, so detail ids do not survive a save. The
// statements do not check the agency: the caller must already have inserted or locked the
// reservation in the same transaction.
void grabarGastos(Conexion &c, int idReserva, const QVector<Gasto> &gastos)
{
    c.Modificar(QStringLiteral("DELETE FROM ReservasDeAlquilerDet WHERE idReserva = :r"), {{"r", idReserva}});
    for (const Gasto &g : gastos) {
        // The payment date and amount are written only for an expense marked as paid; unmarking
        // one therefore clears both, even if the window still holds the old values.
        c.Modificar(QStringLiteral("INSERT INTO ReservasDeAlquilerDet (idReserva, descripcion, monto, fechaVto, "
                                   "fechaPago, montoPagado, cobrarEnNroPago, idTipoGastoContrato) VALUES (:r, :d, "
                                   ":m, :fv, :fp, :mp, :n, :t)"),
                    {{"r", idReserva},
                     {"d", g.descripcion.left(50)},
                     {"m", g.monto.AVariant()},
                     {"fv", g.fechaVto.isValid() ? QVariant(g.fechaVto) : QVariant()},
                     {"fp", g.pagado && g.fechaPago.isValid() ? QVariant(g.fechaPago) : QVariant()},
                     {"mp", g.pagado ? g.montoPagado.AVariant() : QVariant()},
                     {"n", g.cobrarEnNroPago},
                     {"t", g.idTipo}});
    }
}

}

// Adds the agreed amounts, paid or not, and ignores montoPagado. An empty list gives a default
// Importe, that is, zero.
Importe Total(const QVector<Gasto> &gastos)
{
    Importe total;
    for (const Gasto &g : gastos)
        total = total + g.monto;
    return total;
}

// Gathers the complaints instead of stopping at the first, so the user sees them together; an
// empty list means the reservation can be saved.
QStringList Validar(const Reserva &r, const QString &codigoInmueble)
{
    QStringList lineas;
    // Both are asked for because the typed code may have been erased while the id of the earlier
    // choice remains.
    if (codigoInmueble.trimmed().isEmpty() || r.idInmueble <= 0)
        lineas << QStringLiteral("- Debe indicar el inmueble a reservar.");
    if (r.idPersona <= 0)
        lineas << QStringLiteral("- Debe indicar el inquilino.");
    // A zero deposit is accepted as long as it stays out of the cash book. A deposit of -50 passes
    // this test and is caught by the next one, so a wrong amount gives one line, not two.
    if (r.incluirEnCaja && r.montoReserva.EsCero())
        lineas << QStringLiteral("- Debe indicar el monto de reserva.");
    if (r.montoReserva.Signo() < 0)
        lineas << QStringLiteral("- El monto de reserva no puede ser negativo.");
    return lineas;
}

// Serves both the new cash row and its later update, so the text keeps one pattern when the
// property changes.
QString ConceptoCaja(const QString &direccionCompleta)
{
    return QStringLiteral("Reserva de alquiler - ") + direccionCompleta;
}

// Reads without locking: the result is for showing and editing, and Grabar reads the row again
// under lock before it changes anything. Columns are taken by position, so the select list and the
// indexes must be changed together.
Reserva Cargar(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva)
{
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT fecha, fechaFirmaContrato, idPersona, idMartillero, idInmueble, montoReserva, obs, "
                       "activa, incluirEnCaja, idRecaudadora, idEntradaSalida, idAlquiler FROM ReservasDeAlquiler "
                       "WHERE idReserva = :r AND idEmpresa = :e"),
        {{"r", idReserva}, {"e", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(kNoEncontrada);
    Reserva r;
    r.idReserva = idReserva;
    r.fecha = LeerFecha(q.value(0));
    r.fechaFirmaContrato = LeerFecha(q.value(1));
    r.idPersona = LeerEntero(q.value(2), 0);
    r.idMartillero = LeerEntero(q.value(3), 0);
    r.idInmueble = LeerEntero(q.value(4), 0);
    r.montoReserva = LeerImporte(q.value(5));
    r.obs = LeerTexto(q.value(6));
    r.activa = LeerBooleano(q.value(7), true);
    r.incluirEnCaja = LeerBooleano(q.value(8), false);
    r.idRecaudadora = LeerEntero(q.value(9), 0);
    r.idEntradaSalida = LeerEntero(q.value(10), 0);
    r.idAlquiler = LeerEntero(q.value(11), 0);
    // Needs no agency condition, because the query above has already established whose reservation
    // this is.
    QSqlQuery d = c.Ejecutar(QStringLiteral("SELECT idTipoGastoContrato, descripcion, monto, fechaVto, fechaPago, "
                                            "montoPagado, cobrarEnNroPago FROM ReservasDeAlquilerDet "
                                            "WHERE idReserva = :r ORDER BY idDetalle"),
                             {{"r", idReserva}});
    while (d.next()) {
        Gasto g;
        g.idTipo = LeerEntero(d.value(0), 1);
        g.descripcion = LeerTexto(d.value(1));
        g.monto = LeerImporte(d.value(2));
        g.fechaVto = LeerFecha(d.value(3));
        g.fechaPago = LeerFecha(d.value(4));
        // The table has no paid flag: a payment date is what marks an expense as paid, matching
        // how grabarGastos stores it.
        g.pagado = g.fechaPago.isValid();
        g.montoPagado = LeerImporte(d.value(5));
        g.cobrarEnNroPago = LeerEntero(d.value(6), 0);
        r.gastos.append(g);
    }
    return r;
}

// Inserts or modifies the reservation and answers its id. The closure escribirEn does the writing
// and picks its path from two facts: whether the window holds a new reservation, and whether an
// earlier attempt already stored it.
int Grabar(Conexion &c, const ContextoDeTrabajo &ctx, Reserva &r, const QString &direccionCompleta,
           GrabacionUnica &grabacion)
{
    // r receives its id only on commit, so after a lost confirmation the window's reservation
    // still counts as new, and the same right is asked again.
    const bool nueva = r.idReserva <= 0;
    if (nueva)
        Derechos::ExigirAlta(ctx, ModulosSistema.Alquileres);
    else
        Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    // The id stands in for the typed code, so here the property check rests on the id: 0 gives the
    // text "0", which is not blank, but is refused as an id.
    const QStringList lineas = Validar(r, QString::number(r.idInmueble));
    if (!lineas.isEmpty())
        throw ErrorVardelia(lineas.join(QLatin1Char('\n')));

    const int idEmpresa = ctx.idEmpresa;
    // Read once, so the reservation and its cash row carry the same date even when the save runs
    // across midnight.
    const QDate hoy = Reloj::Hoy();
    Transaccion t(c);
    // Lives outside the closure because its final value is needed after Grabar returns, to be
    // handed to r on commit.
    int idEntradaSalida = r.idEntradaSalida;
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // Changed after an attempt of unknown outcome that had been stored: a
        // new reservation is now the modification of the one it registered
        // (its property reserved, its deposit in the cash book), found as it
        // left it.
        const bool cambio = destino.cambio;
        // Say a first attempt stored reservation 57 and its answer was lost: r.idReserva is still
        // 0, destino.id is 57, and the save goes on to modify 57.
        int idReserva = cambio ? int(destino.id) : r.idReserva;
        // Common to the insert and the update, which each add what they alone need. Optional dates
        // and ids become NULL, and the remarks are cut to 250 characters.
        Parametros p{{"fecha", r.fecha},
                     {"fechaFirmaContrato", r.fechaFirmaContrato.isValid() ? QVariant(r.fechaFirmaContrato) : QVariant()},
                     {"idPersona", r.idPersona},
                     {"idMartillero", nulo0(r.idMartillero)},
                     {"idInmueble", r.idInmueble},
                     {"montoReserva", r.montoReserva.AVariant()},
                     {"obs", r.obs.left(250)},
                     {"hoy", hoy},
                     {"idUsuario", ctx.usuario.idUsuario},
                     {"idEmpresa", idEmpresa}};
        // The deposit's income row, dated today, of the entity chosen.
        const auto nuevaEntrada = [&] {
            EntradasSalidas::Movimiento m;
            m.fecha = hoy;
            m.hora = HoraActual();
            m.movimiento = QChar('E');
            m.concepto = ConceptoCaja(direccionCompleta);
            m.monto = r.montoReserva;
            m.idRecaudadora = nulo0(r.idRecaudadora);
            return EntradasSalidas::Insertar(c, m, idEmpresa, ctx.usuario.idUsuario);
        };
        if (nueva && !cambio) {
            // Comes before the insert, so an unavailable property ends the save before a
            // reservation is written.
            reservarInmueble(c, ctx, r.idInmueble);
            p.Set(QStringLiteral("incluirEnCaja"), r.incluirEnCaja ? 1 : 0);
            // The entity belongs to the cash movement; without one it is stored as NULL, whatever
            // the window shows.
            p.Set(QStringLiteral("idRecaudadora"), r.incluirEnCaja ? nulo0(r.idRecaudadora) : QVariant());
            idReserva = c.Escalar(QStringLiteral("INSERT INTO ReservasDeAlquiler (fecha, fechaFirmaContrato, "
                                                   "idPersona, idMartillero, idInmueble, montoReserva, obs, activa, "
                                                   "incluirEnCaja, idRecaudadora, fechaAlta, idUsuario, idEmpresa, "
                                                   "estado) VALUES (:fecha, :fechaFirmaContrato, :idPersona, "
                                                   ":idMartillero, :idInmueble, :montoReserva, :obs, 1, :incluirEnCaja, "
                                                   ":idRecaudadora, :hoy, :idUsuario, :idEmpresa, 'A') "
                                                   "RETURNING idReserva"),
                                    p)
                              .toInt();
            // The movement's id is unknown when the reservation is inserted, so a second statement
            // links the two.
            if (r.incluirEnCaja) {
                idEntradaSalida = nuevaEntrada();
                c.ModificarUna(QStringLiteral("UPDATE ReservasDeAlquiler SET idEntradaSalida = :m "
                                              "WHERE idReserva = :r AND idEmpresa = :e"),
                               {{"m", idEntradaSalida}, {"r", idReserva}, {"e", idEmpresa}});
            }
        } else {
            // From here on the locked row decides, not r: another desk may have cancelled the
            // reservation or moved it since the window loaded it.
            const Fila f = bloquear(c, ctx, idReserva);
            if (!f.activa)
                throw ErrorVardelia(QStringLiteral("Solo se puede modificar una reserva activa."));
            // Asked before anything is changed, and for the movement the row has now, which may
            // differ from the one in r.
            if (cajaCerrada(c, ctx, f.idEntradaSalida))
                throw ErrorVardelia(kCajaCerrada);
            // An unchanged property is left alone: it is already reserved by this reservation, and
            // reservarInmueble would refuse it. Moving from property 12 to 15 frees 12 if it is
            // still reserved and requires 15 to be available.
            if (f.idInmueble != r.idInmueble) {
                // The reservation moves: the old property is freed, the new one reserved.
                liberarInmueble(c, ctx, f.idInmueble);
                reservarInmueble(c, ctx, r.idInmueble);
            }
            // Added just for the update; the insert gets its key from the database.
            p.Set(QStringLiteral("idReserva"), idReserva);
            c.ModificarUna(QStringLiteral("UPDATE ReservasDeAlquiler SET fecha = :fecha, fechaFirmaContrato = "
                                          ":fechaFirmaContrato, idPersona = :idPersona, idMartillero = :idMartillero, "
                                          "idInmueble = :idInmueble, montoReserva = :montoReserva, obs = :obs, "
                                          "fechaMod = :hoy, idUsuario = :idUsuario, estado = 'M' "
                                          "WHERE idReserva = :idReserva AND idEmpresa = :idEmpresa AND activa = 1"),
                           p);
            idEntradaSalida = f.idEntradaSalida;
            // A new reservation whose deposit was put in the cash book, or left
            // out, by the attempt that registered it follows the window's choice
            // now: the income row is added, or taken out while no closing has
            // it (a modification keeps the choice made when it was added).
            const bool conCaja = nueva ? r.incluirEnCaja : f.idEntradaSalida > 0;
            // With no movement stored and the deposit now wanted, a row is added; with movement 31
            // stored and the deposit no longer wanted, 31 is unlinked and deleted. When choice and
            // row agree, the existing movement is updated below, or there is nothing to do.
            if (nueva && conCaja != (f.idEntradaSalida > 0)) {
                if (conCaja)
                    idEntradaSalida = nuevaEntrada();
                else
                    idEntradaSalida = 0;
                // The link is changed before the movement is deleted, so the reservation does not
                // point to a missing row in between.
                c.ModificarUna(QStringLiteral("UPDATE ReservasDeAlquiler SET incluirEnCaja = :incluir, "
                                              "idRecaudadora = :rec, idEntradaSalida = :m WHERE idReserva = :r "
                                              "AND idEmpresa = :e"),
                               {{"incluir", conCaja ? 1 : 0},
                                {"rec", conCaja ? nulo0(r.idRecaudadora) : QVariant()},
                                {"m", nulo0(idEntradaSalida)},
                                {"r", idReserva},
                                {"e", idEmpresa}});
                if (!conCaja)
                    c.ModificarUna(QStringLiteral("DELETE FROM ENTRADA_SALIDA WHERE idEntradaSalida = :m AND "
                                                  "idEmpresa = :e AND idCierre IS NULL AND idCierreCO IS NULL"),
                                   {{"m", f.idEntradaSalida}, {"e", idEmpresa}}, kCajaCerrada);
            } else if (f.idEntradaSalida > 0) {
                // The deposit's income follows the deposit and the property
                // (and, for a new one, the entity chosen).
                Parametros pm{{"monto", r.montoReserva.AVariant()},
                              {"concepto", EntradasSalidas::CortarConcepto(ConceptoCaja(direccionCompleta))},
                              {"hoy", hoy},
                              {"m", f.idEntradaSalida},
                              {"e", idEmpresa}};
                // Fills the %1 of the update below. It stays empty for a modification, and :rec is
                // bound only along with the text that mentions it, so parameters and statement
                // agree.
                QString entidad;
                if (nueva) {
                    entidad = QStringLiteral("idRecaudadora = :rec, ");
                    pm.Set(QStringLiteral("rec"), nulo0(r.idRecaudadora));
                    c.ModificarUna(QStringLiteral("UPDATE ReservasDeAlquiler SET idRecaudadora = :rec "
                                                  "WHERE idReserva = :r AND idEmpresa = :e"),
                                   {{"rec", nulo0(r.idRecaudadora)}, {"r", idReserva}, {"e", idEmpresa}});
                }
                // If a closing took the movement after cajaCerrada looked, the WHERE matches no
                // row and the save ends with kCajaCerrada instead of altering a closed amount.
                c.ModificarUna(QStringLiteral("UPDATE ENTRADA_SALIDA SET Monto = :monto, Concepto = :concepto, %1"
                                              "fechaMod = :hoy, estado = 'M' WHERE idEntradaSalida = :m "
                                              "AND idEmpresa = :e AND idCierre IS NULL AND idCierreCO IS NULL")
                                   .arg(entidad),
                               pm, kCajaCerrada);
            }
        }
        // Runs last in both paths, once idReserva names a row inserted or locked by this
        // transaction.
        grabarGastos(c, idReserva, r.gastos);
        return idReserva;
    };
    const int id = int(GrabacionUnica::Grabar(c, idEmpresa, grabacion,
                                              {.tipo = QStringLiteral("ReservasDeAlquiler"),
                                               .idRegistro = nueva ? 0 : r.idReserva,
                                               .escribir = escribirEn}));
    // In this case escribirEn wrote nothing, so idEntradaSalida still holds the value the window
    // came with and has to be read from the stored row.
    if (grabacion.YaHecha()) {
        // Stored by the attempt whose confirmation was lost.
        const QVariant caja = c.Escalar(QStringLiteral("SELECT idEntradaSalida FROM ReservasDeAlquiler "
                                                       "WHERE idReserva = :r AND idEmpresa = :e"),
                                        {{"r", id}, {"e", idEmpresa}});
        idEntradaSalida = LeerEntero(caja, 0);
    }
    // The reservation is the one stored only once committed (the save's
    // transaction may be held beyond this one).
    c.AlConfirmar([&r, id, idEntradaSalida] {
        // r is held by reference, so the caller must keep it alive until the outermost commit; the
        // two ids are copied because they are locals of this function.
        r.idReserva = id;
        r.idEntradaSalida = idEntradaSalida;
    });
    t.Confirmar();
    // The id is returned even while an enclosing transaction is still open; r takes it at the
    // commit.
    return id;
}

// An empty answer means no closing holds the deposit; a reservation without a movement, or one not
// found, answers the same. It takes no lock, so it can only inform a window: Grabar and Eliminar
// ask again when they write.
QString MotivoBloqueo(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva)
{
    const QVariant mov =
        c.Escalar(QStringLiteral("SELECT idEntradaSalida FROM ReservasDeAlquiler WHERE idReserva = :r AND idEmpresa = :e"),
                  {{"r", idReserva}, {"e", ctx.idEmpresa}});
    return cajaCerrada(c, ctx, LeerEntero(mov, 0)) ? kCajaCerrada : QString();
}

void Cancelar(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    Transaccion t(c);
    const Fila f = bloquear(c, ctx, idReserva);
    // Already cancelled (a repeat whose first confirmation was lost, or
    // another desk) or turned into a contract: nothing to cancel.
    if (!f.activa)
        throw ErrorVardelia(QStringLiteral("La reserva ya no está activa: ya fue cancelada o pasó a contrato."));
    // Stricter than liberarInmueble, which would skip a property in another state: here the
    // cancellation is refused, so one rented or sold meanwhile is not made available.
    if (estadoInmueble(c, ctx, f.idInmueble) != EstadosInmueble.ReservadoAlquiler)
        throw ErrorVardelia(kNoCancelable);
    // The row stays, marked inactive, and its expenses are kept; this is what lets Eliminar meet a
    // reservation that is no longer active.
    c.ModificarUna(QStringLiteral("UPDATE ReservasDeAlquiler SET activa = 0, fechaMod = :hoy, estado = 'M' "
                                  "WHERE idReserva = :r AND idEmpresa = :e AND activa = 1"),
                   {{"hoy", Reloj::Hoy()}, {"r", idReserva}, {"e", ctx.idEmpresa}});
    // Sets the state directly, since the check above was made under a lock that still holds.
    CambiarEstadoInmueble(c, ctx, f.idInmueble, EstadosInmueble.Disponible);
    t.Confirmar();
}

// Removes the reservation and its expenses for good, and asks the delete right where Cancelar asks
// the modify right.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva)
{
    Derechos::ExigirBaja(ctx, ModulosSistema.Alquileres);
    Transaccion t(c);
    const Fila f = bloquear(c, ctx, idReserva);
    if (cajaCerrada(c, ctx, f.idEntradaSalida))
        throw ErrorVardelia(kCajaCerrada);
    // An active reservation gives its property back if it is still reserved. An inactive one can
    // go only while its property is available: once that property has been rented, for example,
    // the deletion is refused with kNoEliminable.
    if (f.activa)
        liberarInmueble(c, ctx, f.idInmueble);
    else if (estadoInmueble(c, ctx, f.idInmueble) != EstadosInmueble.Disponible)
        throw ErrorVardelia(kNoEliminable);
    // The expenses go before the reservation they refer to. They are matched by reservation alone,
    // which is enough because bloquear has already confirmed the agency.
    c.Modificar(QStringLiteral("DELETE FROM ReservasDeAlquilerDet WHERE idReserva = :r"), {{"r", idReserva}});
    c.ModificarUna(QStringLiteral("DELETE FROM ReservasDeAlquiler WHERE idReserva = :r AND idEmpresa = :e"),
                   {{"r", idReserva}, {"e", ctx.idEmpresa}});
    t.Confirmar();
}

}
