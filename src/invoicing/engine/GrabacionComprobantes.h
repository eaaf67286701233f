#pragma once
#include "invoicing/engine/DatosFactura.h"
#include "shell/domain/RegistrosCompartidos.h"

#include <QDate>
#include <QList>
#include <QString>

class Conexion;
class Dataset;
class GrabacionUnica;
struct ContextoDeTrabajo;

// Points of sale, voucher numbers and the storing of vouchers, on a given
// connection and always within the current agency.
//
// Numbering: each point of sale keeps the next number per voucher kind and
// letter. A voucher takes its number inside the transaction that stores it,
// with the point of sale's row locked (FOR UPDATE on PostgreSQL, the write
// transaction on SQLite), so two desks storing vouchers of one point of sale
// at once get consecutive numbers. The counter then moves to
// max(counter, number + 1) in that same transaction for a point of sale that
// does not authorise electronically, and in the transaction that stores the
// authorisation for one that does; a counter the user moved forward by hand
// is never moved back.
namespace Facturacion {

struct DatosSucursal {
    int idSucursal = 0;
    int nroPuntoVenta = 0;
    QString descripcion;
    bool facturaE = false;     // vouchers are authorised by the tax authority
    bool enProduccion = false; // production services (false: testing)
    QString certificado;       // file names in the certificate folder
    QString clavePriv;
    QString cuit;              // "XX-XXXXXXXX-X"
};

// The point of sale of the work context's agency; ErrorVardelia when there is
// none with that id.
DatosSucursal LeerSucursal(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal);
#ifdef VARDELIA_SESION
// The same for the session's agency.
DatosSucursal LeerSucursal(Conexion &c, int idSucursal);
#endif

// The next number of the kind and letter as the editor shows it before
// storing ("0003-00000127"; an empty counter gives eight zeros). Reads
// without locking: the number stored may be a later one.
QString CargarProximoNumero(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal, const QString &tipo,
                            const QString &letra);
#ifdef VARDELIA_SESION
// The same for the session's agency.
QString CargarProximoNumero(Conexion &c, int idSucursal, const QString &tipo, const QString &letra);
#endif

// Moves the counter of the kind and letter to max(counter, numero + 1).
// Must run inside the caller's transaction (the one that stores the voucher
// or its authorisation); ErrorVardelia when the point of sale is not the
// work context's agency's.
void GrabarProximoNumero(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal, const QString &tipo,
                         const QString &letra, qint64 numero);

// The highest voucher number stored for the kind and letter on that point of
// sale and service (0 when none).
qint64 UltimoNumeroGuardado(Conexion &c, int idSucursal, bool enProduccion, const QString &tipo, const QString &letra,
                            int nroPuntoVenta);

// The date of the last voucher of the kind and letter that the tax
// authority authorised on that point of sale and service (its own date, the
// latest of them), as stored for the work context's agency; null when none.
QDate FechaUltimoAutorizado(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal, bool enProduccion,
                            const QString &tipo, const QString &letra);

// Stores a new voucher with its lines in one transaction (joining the
// caller's) for the work context's agency and user: checks the right to add
// in the cash module, refuses a voucher whose lines or amounts are not the
// engine's (ValidarComprobante: neto, iva, neto2, iva2, exento and total
// must be CalcularTotales' of the lines, each line's rate the one its prices
// carry) with ErrorVardelia listing them, locks the point of
// sale, takes the number from the counter of enc.tipo and enc.letra (a
// counter below 1 gives 1), refuses a number already used on that point of
// sale and service, writes the header (audit stamp of a new row, CUIT and
// the checked amounts) and the lines, and
// for a point of sale without electronic authorisation advances the counter.
// A voucher of an electronic point of sale is stored pending ('P') under
// the counter's number or, when vouchers of its kind already hold it, the
// next free one; its counter is left for the authorisation, which gives the
// final number. Fills enc.idFactura, enc.nro,
// enc.nroPuntoVenta and enc.enProduccion; throws on any failure, leaving
// nothing stored. The editor's key is required: a save whose key an earlier
// attempt recorded writes nothing, fills them from the voucher written then
// and grabacion.YaHecha() tells it (GrabacionUnica). A save changed after an
// attempt of unknown outcome that had been stored writes the change over the
// voucher that attempt wrote (grabacion.CambioAplicado()), never a second
// one: its header and lines replaced, its number kept while its point of
// sale, kind and letter stay (a pending electronic one takes the next free
// number of another series; one numbered by its point of sale cannot move
// to another series: ErrorVardelia). A voucher that went to the tax
// authority since, from another desk, is not changed (ErrorConcurrencia,
// saying whether it was authorised or sent).
void GrabarComprobante(Conexion &c, const ContextoDeTrabajo &ctx, TDatosEncFac &enc, const QList<TItemFactura> &items,
                       GrabacionUnica &grabacion);

// The voucher's header and lines as stored (the current agency's);
// ErrorVardelia when there is no such voucher.
struct ComprobanteGuardado {
    TDatosEncFac enc;
    QList<TItemFactura> items;
    QString estadoAFIP; // "P", "A", "R", or empty for a non-electronic point of sale
};
ComprobanteGuardado LeerComprobante(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura);
#ifdef VARDELIA_SESION
// The same for the session's agency.
ComprobanteGuardado LeerComprobante(Conexion &c, int idFactura);
#endif

// The voucher a credit note refers to (its nroCompAsoc: "B-0001-00000012"),
// as stored for the work context's agency on the point of sale and service
// given (a credit note never refers to another credit note; of an invoice
// and a note holding the same number, the invoice): its kind, date and
// authorisation state. `guardado` false when no such voucher is stored;
// the authority is then told it is an invoice of the referred letter.
struct ComprobanteAsociado {
    bool guardado = false;
    QString tipo = QStringLiteral("FA");
    QDate fecha;
    QString estadoAFIP;
};
ComprobanteAsociado LeerComprobanteAsociado(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal,
                                            bool enProduccion, const QString &nroCompAsoc);

// Deletes the voucher (the work context's agency's) with its lines, inside the
// caller's transaction or one of its own, after clearing the links other
// rows hold to it, so that what they invoiced can be invoiced again: tenant
// payments (idFacturacion, idReciboElectronico), owner payments
// (idFacturacion, unless it names a fee invoice of that payment) and
// contract expenses. ErrorConcurrencia when the voucher is no longer there.
// Callers check what may be deleted.
void BorrarComprobante(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura);

// The numbers of the point of sale's vouchers still pending authorisation
// by the tax authority (state "P"), in order.
QStringList ComprobantesPendientes(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal);

// The check of a change of the point of sale's service, inside the
// transaction that stores it (the point of sale's row is read locked):
// moving from testing to production is refused, with ErrorVardelia naming
// them, while the point of sale has vouchers pending authorisation, since
// each is settled with the service it was sent to. ErrorConcurrencia when
// the point of sale is no longer there.
void ComprobarCambioDeAmbiente(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal, bool enProduccion);

// The point of sale's editor row (parameters :idSucursal and :idEmpresa) and
// how it is written: a change writes only the edited columns with their
// original values in the condition; the database assigns a new one's key.
void PrepararSucursal(Dataset &q);
// Stores the point of sale being edited in `q` (prepared as above; a new one
// when `nueva`) with the audit stamp of the work context, in one
// transaction, with the add or modify right of the cash module asked again
// first; a change of service is checked there (ComprobarCambioDeAmbiente).
// Returns the point of sale's key. A save whose key an earlier attempt
// recorded writes nothing, returns the point of sale written then and
// grabacion.YaHecha() tells it (GrabacionUnica); one changed after an
// attempt of unknown outcome that had been stored writes the change over
// the point of sale that attempt wrote (Dataset::Reanudar).
int GuardarSucursal(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &q, bool nueva, int idSucursal,
                    GrabacionUnica &grabacion);
// Some voucher was issued on the point of sale.
bool TieneFacturas(Conexion &c, int idSucursal);
// Deletes the work context's point of sale in one transaction with the
// delete right of the cash module asked again; ErrorConcurrencia when another
// desk deleted it, ErrorClaveForanea when a voucher names it.
void EliminarSucursal(Conexion &c, const ContextoDeTrabajo &ctx, int idSucursal);

// The voucher list's delete: a voucher issued against the testing services,
// whatever its state, in one transaction (BorrarComprobante). Checks the
// right to delete in the cash module; refuses a production voucher with
// "No se puede eliminar un comprobante aprobado por afip CAE: " + its CAE.
void EliminarComprobantePrueba(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura);
}
