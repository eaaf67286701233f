#pragma once
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class Conexion;
class GrabacionUnica;

// The agency's own invoices of its fees to an owner: one invoice gathers the
// owner payments of one owner, one property and one currency whose fees are
// not invoiced yet, up to a date, and totals their fees (honorariosInmo, each
// in cents as the payment's receipt shows it: HonorariosFacturadosEnCentavos).
// Each covered owner payment is stamped with the invoice (idFacturaPropietario;
// a fee is invoiced when that or the electronic voucher idFacturacion is set,
// where a previous version's fee invoice left its own key) and listed in
// FacturasPropietariosDet.
//
// Invoice numbers are unique per agency and branch: the save takes the
// number under the agency's lock, inside its own transaction.

// One property of the owner with its latest contract.
struct InmuebleAFacturar {
    int idInmueble = 0;
    int idAlquiler = 0;
    QDate fechaInicio;
    QString inmueble;  // "( " + code + ") " + type + " En " + address
    QString inquilino; // the contract's tenant
};

// One owner payment whose fees can be invoiced (or were, in an invoice).
struct ReciboAFacturar {
    int idPago = 0;
    QDate fecha;
    QString numRecibo;
    QString mesPagado; // "Marzo 2024"
    Importe total;     // rents and items
    int idMoneda = 1;
    QString moneda;
    // The fees it bills in cents, the figure its receipts and the cash books
    // show of them (HonorariosFacturadosEnCentavos): what the invoice lists,
    // adds up and prints.
    Importe honorarios;
};

// What the editor saves.
struct DatosFacturaHonorarios {
    QDate fecha;
    QDate facturarHasta;
    int idPropietario = 0;
    int idInmueble = 0;
    int idMoneda = 1;
    int sucursal = 1;
    qint64 numero = 0;
    // The number is the one proposed and not typed over: when another desk
    // took it meanwhile the next free one is used instead.
    bool numeroPropuesto = true;
    // The owner payments the user saw; the save refuses when the invoiceable
    // ones changed since.
    QList<int> recibos;
};

struct FacturaHonorariosGrabada {
    int idFactura = 0;
    qint64 numero = 0;
    Importe total;
};

// The header of a stored invoice (detail view and print).
struct FacturaHonorarios {
    int idFactura = 0;
    QDate fecha;
    int idPropietario = 0;
    int idInmueble = 0;
    int idMoneda = 1;
    Importe total;
    int sucursal = 1;
    qint64 numero = 0;
};

// The owner's properties (of the current agency), each with its latest
// contract, by property code.
QList<InmuebleAFacturar> InmueblesAFacturar(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario);
// The property of a stored invoice with the tenant of its running contract
// (or of its latest one).
InmuebleAFacturar InmuebleFacturado(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);

// The owner payments of the owner in the currency, dated on or before
// `hasta`, whose fees are not invoiced, that took at least one tenant
// payment of a contract of the property that is not cancelled; each once,
// by date.
QList<ReciboAFacturar> RecibosAFacturar(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario, int idInmueble,
                                        int idMoneda, const QDate &hasta);
// The owner payments an invoice covers, by date.
QList<ReciboAFacturar> RecibosFacturados(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura);
// The invoice's total: the sum of its owner payments' fees as listed, in
// cents (what it stores, shows, prints and says in words).
Importe TotalHonorarios(const QList<ReciboAFacturar> &recibos);
// The totals of the agency's invoices dated from `desde` to `hasta`, by
// invoice key, each the sum of its owner payments' fees in cents as its
// detail lists them: an invoice of a previous version, which stored its
// fees added to the last decimal, shows the total of its rows as shown.
QHash<int, Importe> TotalesDeFacturasHonorarios(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &desde,
                                                const QDate &hasta);

// The agency's largest invoice number + 1 (1 with none).
qint64 ProponerNumeroFacturaHonorarios(Conexion &c, const ContextoDeTrabajo &ctx);
// "0001-00000058".
QString ComprobanteFacturaHonorarios(int sucursal, qint64 numero);

// The problems that stop a save, one line each ("- Debe indicar ...").
QStringList ValidarFacturaHonorarios(const DatosFacturaHonorarios &d, bool hayInmuebles);

// Saves the invoice in one transaction: header, detail rows and the stamp of
// every owner payment. Refuses (ErrorVardelia / ErrorConcurrencia, nothing
// written) a typed number that exists, owner payments that another desk
// invoiced or that changed since they were listed, and an empty invoice.
// `grabacion`'s key (required: the editor makes it before its first attempt)
// is recorded with the invoice: a save whose key an earlier attempt recorded
// writes nothing and checks nothing against the owner payments, answers the
// invoice written then and grabacion.YaHecha() tells it (GrabacionUnica).
// One changed after an attempt of unknown outcome that had been stored
// changes the invoice that attempt wrote (grabacion.CambioAplicado()): the
// owner payments it invoiced are released and the invoice written over it,
// keeping its key and, unless another was typed, its number; the owner
// payments the editor listed are checked but for those it had invoiced,
// which its list may no longer hold (and an empty list is then no refusal).
FacturaHonorariosGrabada GrabarFacturaHonorarios(Conexion &c, const ContextoDeTrabajo &ctx,
                                                 const DatosFacturaHonorarios &d, GrabacionUnica &grabacion);

// The stored invoice of the current agency; ErrorVardelia when it is gone.
FacturaHonorarios LeerFacturaHonorarios(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura);

// Deletes the invoice in one transaction: its owner payments become
// invoiceable again (only those it covers; an electronic voucher's stamp
// stays).
void EliminarFacturaHonorarios(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura);
// What deleting an invoice undoes before its header goes, and what a change
// of an invoice an earlier attempt wrote undoes before writing it again: its
// owner payments released and its lines deleted. Answers the owner payments
// released.
QSet<int> DeshacerFacturaHonorarios(Conexion &c, int idEmpresa, int idFactura);
