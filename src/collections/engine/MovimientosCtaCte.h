#pragma once
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class Conexion;
class GrabacionUnica;

// A person's current account: money in the person's favour (tipo "E") or
// against the person (any other tipo) that is not itself a tenant or owner
// payment. A person's own account is the set of its movements without
// consortium; a functional unit's account is the set of that consortium and
// unit. The balance of a set is the sum of the amounts in favour less the
// others. The account is held per person: every row carries idAlquiler -1.
//
// The movement writer below is the one writer of MovimientosCtaCte. It shows
// nothing: the movement window calls it under its own save-once key; the
// postings of payments and settlements write their movements inside their
// own transaction, under their own key.

struct MovimientoCtaCte {
    QChar modo = 'A';             // "A" new, "M" modify
    int idMovimiento = 0;         // the movement to modify; the new key after a save
    QChar tipo = 'E';             // "E" in favour, "S" against
    int idPersona = 0;
    int idConsorcio = 0;          // 0: the person's own account
    int idUnidadFuncional = 0;
    QDate fecha;
    QString concepto;
    Importe monto;                // above 0; the sign comes from tipo
    bool depositadoEnBanco = false;
    QString codTransBanco;        // kept only when deposited
    // Receipt number: a new person movement takes the agency's next tenant
    // number when asked; a new consortium movement (not from a consortium
    // settlement) takes one when the agency numbers consortium receipts. A
    // preset nroRecibo (the credit used by a tenant payment carries the
    // payment's number) is kept and no number is taken.
    bool generarNroRecibo = true;
    QString nroRecibo;
    int idPagoAlquiler = 0;       // the tenant payment that used this credit
    int idLiquidacionCO = 0;      // the consortium settlement that wrote it
    // An entry or exit in the cash book with the same money (never for a
    // consortium movement), of the chosen collecting entity (0: the agency).
    bool generarCaja = false;
    int idRecaudadora = 0;

    bool EsConsorcio() const { return idConsorcio > 0; }
};

// The problems that stop a save, one line each beginning with "- ".
QStringList ValidarMovimiento(const MovimientoCtaCte &m);

// The movement window's save: validates and writes the movement, its
// receipt number and its cash rows in one transaction (joining the caller's
// when one is open, so that the caller's rollback undoes everything, counter
// included), and records `grabacion`'s key with them. Returns the validation
// problems without writing anything when there are any (the key refused,
// GrabacionUnica::Rehusar). A movement inside a
// closed cash is never modified (ErrorVardelia). Database errors throw. A
// save whose key an earlier attempt recorded writes nothing: `m` takes the
// key and receipt number of the movement written then and
// grabacion.YaHecha() tells it (GrabacionUnica). A save whose content
// changed since an earlier attempt of unknown outcome that had been stored
// modifies the movement that attempt wrote (grabacion.CambioAplicado()): its
// receipt number is kept (one is taken only when it had none and one is
// asked for now) and its cash rows are written again; refused, writing
// nothing, when one of them is in a cash closing.
QStringList GrabarMovimiento(Conexion &c, const ContextoDeTrabajo &ctx, MovimientoCtaCte &m,
                             GrabacionUnica &grabacion);
// The same inside the transaction of an operation that writes the movement
// as one of its parts (the credit a tenant payment uses, a guaranteed month
// paid to the owner): that operation's key covers it. Refused outside a
// transaction (ErrorBaseDatos).
QStringList GrabarMovimientoDeOperacion(Conexion &c, const ContextoDeTrabajo &ctx, MovimientoCtaCte &m);

// Why a movement cannot be modified / deleted from the current account (it
// came from a tenant payment or a consortium settlement, it or one of its
// cash rows is in a cash closing, or, to modify, it wrote a cash row); empty
// when it can.
QString MotivoParaNoModificar(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento);
QString MotivoParaNoEliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento);

// Deletes the movement with its cash rows in one transaction; refuses (with
// ErrorVardelia and the refusal's text) what MotivoParaNoEliminar refuses.
void EliminarMovimiento(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento);
// Tests only: runs inside EliminarMovimiento once the movement was checked,
// before anything is deleted.
extern std::function<void()> GanchoEliminarMovimiento;
// Inside the caller's transaction: deletes the cash rows of the movements
// `condicion` selects from MovimientosCtaCte M (its parameters in `p`), only
// while no cash closing holds them; a row a closing took meanwhile refuses
// the whole delete (ErrorConcurrencia `mensaje`).
void BorrarFilasDeCajaDeMovimientos(Conexion &c, const QString &condicion, const Parametros &p,
                                    const QString &mensaje);

// The balance of a person's account (idConsorcio 0) or of a functional unit
// (idConsorcio and idUnidadFuncional), of the movements dated before `fecha`
// or, with hastaInclusive, up to and including it. An invalid date counts
// every movement.
Importe SaldoCtaCte(Conexion &c, const ContextoDeTrabajo &ctx, int idPersona, int idConsorcio, int idUnidadFuncional,
                    const QDate &fecha, bool hastaInclusive);
// The person's own balance over all its own movements: the credit a tenant
// can use in a payment.
Importe SaldoCtaCtePersona(Conexion &c, const ContextoDeTrabajo &ctx, int idPersona);
