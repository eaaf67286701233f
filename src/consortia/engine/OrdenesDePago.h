#pragma once
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// Payment orders of the consortia (CO_OrdenesDePago) and their suppliers.
//
// An order is numbered within its consortium (the consortium's counter
// NroOrden, advanced under its row's lock inside the save), written for one
// consortium and optionally one supplier, and stays "Pendiente" until it is
// approved. Approval turns it into one consortium expense (CO_Egresos, the
// order's total in the column of its kind) so that the next settlement
// charges it to the units; an order has at most one expense (a conditional
// state change plus a unique key on CO_Egresos.idOrdenDePago), also when the
// list and a closing's approval, or two desks, approve it at once. An
// approved order goes back to pending, or is annulled, while its expense is
// not settled.
//
// Locks: an approved order, or one stamped by a consortium cash closing, is
// neither modified nor deleted (a stamped row is frozen: an annulment, which
// zeroes its amount, is refused too); the consortium of a stored order never
// changes; an order whose expense was settled is not deleted. Deleting an
// order deletes its unsettled expense with it; reopening an annulled order
// (saving it again) deletes its zeroed expense.
//
// Every write is one transaction and asks the rights module (consortia
// module) for the context's user first.
namespace OrdenesDePago {

enum Estado { Pendiente = 1, Aprobada = 2, Anulada = 3 };

// "Pendiente", "Aprobada", "Anulada".
QString TextoEstado(int idEstado);
// 0 "Comunes", 1 "Extraordinarias", 2 "Fondo", 3 "Otros".
QString TextoTipoGasto(int idTipoGasto);
const QStringList &TiposDeGasto();

struct DatosOrden {
    int idOrden = 0;      // 0 for a new order
    int idConsorcio = 0;
    int idProveedor = 0;  // 0 without supplier
    int nroOrden = 0;     // assigned when a new order is saved
    QDate fecha;
    QString nroFactura;
    int idTipoGasto = 0;
    QString concepto;
    Importe total;
    int idEstado = Pendiente;
};

// What the list's rules look at.
struct EstadoOrden {
    bool existe = false;
    int idEstado = 0;
    bool cerrada = false;         // stamped by a consortium cash closing
    bool tieneGasto = false;
    bool gastoLiquidado = false;  // an expense of the order is in a settlement
};
EstadoOrden LeerEstadoOrden(Conexion &c, int idEmpresa, int idOrden);
DatosOrden LeerOrden(Conexion &c, int idEmpresa, int idOrden);

// The context menu's rules.
bool SePuedeAprobar(const EstadoOrden &e);
bool SePuedeMarcarPendiente(const EstadoOrden &e);
bool SePuedeAnular(const EstadoOrden &e);
// The refusal of modify and delete ("" when allowed).
QString MotivoNoModificar(const EstadoOrden &e);
QString MotivoNoEliminar(const EstadoOrden &e);

// The number a new order of the consortium would take now (0 when the
// consortium is not the agency's).
int NumeroPropuesto(Conexion &c, int idEmpresa, int idConsorcio);

// The validation lines ("- ...") of an order to save.
QStringList Validar(const DatosOrden &d);

// Saves the order in one transaction. A new one takes the consortium's next
// number (advancing its counter under lock) and starts pending; a stored one
// keeps its consortium and number, is refused when approved or stamped
// meanwhile, and goes back to pending (an annulled one drops its zeroed,
// unsettled expense). `original`, for a stored order: the order as the
// caller read it; refused (ErrorConcurrencia) when another desk changed it
// meanwhile. Returns the order as stored. A save whose key (`grabacion`) an
// earlier attempt recorded writes nothing and returns the order written then
// (GrabacionUnica). One that follows an attempt of unknown outcome that had
// been stored with another content modifies the order that attempt wrote,
// checked as it left it: a new order keeps the number it took (its
// consortium changed since, it moves there with that one's next number, and
// the first consortium's counter steps back while that number is still its
// last).
DatosOrden Guardar(Conexion &c, const ContextoDeTrabajo &ctx, const DatosOrden &d, const DatosOrden *original,
                   GrabacionUnica &grabacion);
// Deletes a pending or annulled, unstamped order with its unsettled expense.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden);

// The description of an order's expense: number, " - ", supplier, " - ",
// concept when the number is above 0, else the concept alone; cut to 255.
QString ConceptoDelGasto(int nroOrden, const QString &proveedor, const QString &concepto);

// Approves the order from the list (the consortium supervisor's right when
// the agency keeps excluded movements); ErrorConcurrencia when it is no
// longer pending. Holds the agency's closings first, as a closing does, so
// that it runs wholly before or after a closing, its approval or its
// disapproval (never in a deadlock with one). Like Guardar, MarcarPendiente
// and Anular, an approval whose key (`grabacion`) an earlier attempt
// recorded writes nothing (GrabacionUnica); after an attempt of unknown
// outcome of another action on the same order that had been stored, each of
// the three applies to the state that attempt left, with its own checks.
void Aprobar(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden, GrabacionUnica &grabacion);
// Inside the caller's transaction: approves the order when it is still
// pending (state 1 -> 2 and its expense); false, writing nothing, when it is
// not. Used by the list's approval and by a closing's approval. An order
// stamped by a closing that is already approved (which approves its orders
// only as it is approved) leaves it: approved, it is open money that the
// next closing takes, so that it is in exactly one closing.
bool AprobarSiPendiente(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden);
// Inside the caller's transaction, holding the agency's closings: approves
// every pending order that the pending closing `idCierre` stamped, as
// AprobarSiPendiente approves one (state 1 -> 2 and the same expense), in
// two statements whatever their number (their expenses, then their state).
// Returns how many; ErrorConcurrencia when the two statements did not find
// the same orders.
int AprobarPendientesDelCierre(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre);
// Back to pending: its unsettled expense is deleted; refused when settled.
void MarcarPendiente(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden, GrabacionUnica &grabacion);
// Inside the caller's transaction: an approved order whose expense no
// settlement used goes back to pending, its expense deleted; false, writing
// nothing, when the order is not approved or its expense was settled. Used
// by MarcarPendiente and by a closing's disapproval.
bool DevolverAPendienteSiLibre(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden);
// Annuls an approved, unstamped order: it and its unsettled expense keep
// amount 0 and " - Anulada" at the end of their concept. Reopened (saved
// again) and approved once more, the order loses that mark, so its concept,
// its new expense and its cash row read as those of an active order.
void Anular(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden, GrabacionUnica &grabacion);

// Tests only: runs inside an approval between reading the order's state and
// writing the approval.
extern std::function<void()> GanchoAprobacion;

// ---- suppliers (Proveedores)
// Saves one of the agency's suppliers in one transaction and returns its key:
// a new one when idProveedor is 0 or less (right to add), otherwise the name
// changes only while the stored one is still `nombreOriginal` (right to
// modify; ErrorConcurrencia when another desk changed or deleted it). The
// name, trimmed, is mandatory and at most 100 characters. A save whose key
// (`grabacion`) an earlier attempt recorded writes nothing and returns the
// supplier written then (GrabacionUnica); one that follows an attempt of
// unknown outcome that had been stored with another name writes the name
// over the supplier that attempt wrote (no second supplier, no check of
// `nombreOriginal`, which that attempt changed).
int GuardarProveedor(Conexion &c, const ContextoDeTrabajo &ctx, int idProveedor, const QString &nombreOriginal,
                     const QString &nombre, GrabacionUnica &grabacion);
// Deletes one of the agency's suppliers (right to delete); a supplier that a
// payment order names is refused by its foreign key (ErrorClaveForanea);
// ErrorConcurrencia when another desk deleted it.
void EliminarProveedor(Conexion &c, const ContextoDeTrabajo &ctx, int idProveedor);

}
