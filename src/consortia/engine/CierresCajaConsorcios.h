#pragma once
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/MovimientosCaja.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Conexion;
class GrabacionUnica;
class Dataset;
struct ContextoDeTrabajo;

// Numbered closings of the consortium cash (CierresDeCajaConsorcios), a
// series apart from the general cash's closings.
//
// A closing, in one transaction, stamps every open movement of the six
// consortium sources (MovimientosCajaConsorcios), copies exactly the rows it
// stamped into its detail (CierresDeCajaConsorciosDet) and records their
// totals: a movement another desk posts while the dialog is open is stamped,
// listed and counted, and the header always equals the detail (but for the
// first closing, below). The number
// and "no closing pending approval" are checked again inside the
// transaction (closings of one agency run one at a time; the number is
// unique per agency).
//
// A closing starts pending ("Pendiente"); the first one of an agency is
// number 0, starts the series on 30/12/1899 and is approved at once: it
// initialises the cash, stamping every open movement (copied into its
// detail) with zero totals, so that closing 1 starts from a previous balance
// of 0; being approved at once, it leaves the pending payment orders open
// (approved later, they go into the closing of that period). A closing
// stamps the payment orders in any state but lists and
// counts only the approved ones; approving it approves the pending orders it
// stamped (each becomes its consortium expense) and they join its detail
// and totals; disapproving the last closing (never number 0) sends them
// back to pending, deletes their unsettled expenses and takes them out of
// its detail and totals.
// Only the last closing can be deleted, and only while pending (number 0
// also when approved): its rows open again and its detail goes with it.
// No statement touches a general closing's stamps.
//
// Every write asks the rights module for the context's user (consortia
// module: add for a closing, modify for approving and disapproving, delete
// for deleting).
namespace CierresCajaConsorcios {

struct DatosCierre : CierresCaja::DatosCierre {
    bool aprobado = false;
};

// The agency's closing with the highest number; none when it has none.
std::optional<DatosCierre> UltimoCierre(Conexion &c, int idEmpresa);
std::optional<DatosCierre> LeerCierre(Conexion &c, int idEmpresa, int idCierre);
// True while a closing of the agency waits for approval.
bool HayCierrePendiente(Conexion &c, int idEmpresa);

// What the dialog proposes: number 0 from 30/12/1899 00:00 with zero totals
// for the first closing, else the last + 1 from the end of the last one with
// the totals the cash book showed; the end is today and now; the previous
// balance is the last closing's.
DatosCierre Proponer(Conexion &c, int idEmpresa, const MovimientosCaja::Totales &mostrados);
// The validation lines of a number typed in the dialog (empty when valid).
QStringList Validar(const QString &numero, const std::optional<DatosCierre> &ultimo);

// Makes closing `nro` ending at the given day and time (see above).
// ErrorVardelia when the number is not greater than the last one, or a
// closing is pending; with `idUltimoVisto` (the last closing the dialog's
// proposal followed, 0 for none), CierresCaja::ErrorCierresCambiados first
// when another desk made or deleted a closing since then. Returns the
// closing as stored. A closing whose key (`grabacion`) an earlier attempt
// recorded writes nothing and returns the closing made then
// (GrabacionUnica). One that follows an attempt of unknown outcome that had
// been stored with another number renumbers the closing that attempt made
// (still the last one, its number above the one before it); another end
// is refused in words, as the change of a closing that is no longer the
// last.
DatosCierre Cerrar(Conexion &c, const ContextoDeTrabajo &ctx, int nro, const QDate &fechaFin, const QString &horaFin,
                   GrabacionUnica &grabacion, std::optional<int> idUltimoVisto = std::nullopt);

// The refusal lines of each action on a closing ("- ..."); empty when allowed.
QStringList ProblemasParaAprobar(Conexion &c, int idEmpresa, int idCierre);
QStringList ProblemasParaDesaprobar(Conexion &c, int idEmpresa, int idCierre);
QStringList ProblemasParaEliminar(Conexion &c, int idEmpresa, int idCierre);

// Approves the closing and its pending payment orders in one transaction
// (orders approved meanwhile stay as they are); returns the result text.
// ErrorVardelia (nothing written) when it may not be approved.
QString Aprobar(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre);
// Disapproves the last, approved closing: its approved orders go back to
// pending with their unsettled expenses deleted; an order whose expense a
// settlement already used stays approved (named in the result text).
QString Desaprobar(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre);
// Deletes the last closing; returns the number of rows opened again.
int EliminarUltimo(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre);

// Puts one open movement (a source of MovimientosCajaConsorcios and its id)
// into a pending closing inside the caller's transaction, under the lock of
// the agency's closings: stamps it, copies it into the closing's detail with
// the source's own texts and writes the closing's totals again as the sums
// of its detail. ErrorVardelia when the closing is not pending;
// ErrorConcurrencia when it is gone or the movement is not open. The one way
// into a closing for the payments recorded directly into one.
void AgregarMovimientoACierre(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre, int tipo, int idMovimiento);
// The reverse, for a payment recorded into a pending closing and changed
// since: the movement's stamp cleared, its detail row deleted and the
// closing's totals written again, under the same lock. ErrorVardelia when the
// closing was approved; ErrorConcurrencia when it is gone or the movement is
// not in it.
void QuitarMovimientoDeCierre(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre, int tipo, int idMovimiento);

// The agency's closings, newest number first: the closing's columns, the
// user's name as Usuario and CierreAprobado ("Aprobado" / "Pendiente").
void AbrirCierres(Dataset &destino, Conexion &c, int idEmpresa);
// The stored detail of a closing (columns Fecha, Hora, Movimiento, Detalle,
// Total, Usuario, IdMovimiento, TipoMovimeinto, excluirDeCaja), in date and
// time order: with verMovsTipo 0 the formal rows, 1 the excluded ones, -1 all.
void AbrirDetalle(Dataset &destino, Conexion &c, int idEmpresa, int idCierre, int verMovsTipo);

// Tests only: runs inside a closing once the number and the pending closings
// were checked again, before anything is written.
extern std::function<void()> GanchoCierre;
// Tests only: runs inside AgregarMovimientoACierre once the closing was found
// pending, before the movement is stamped.
extern std::function<void()> GanchoMovimientoACierre;

}
