#pragma once
#include "shell/domain/ContextoDeTrabajo.h"

#include <QList>
#include <QStringList>

#include <functional>

class Conexion;

// The deletions the payments console runs besides the deletion of one
// payment: an owner fee invoice, the settlement that handed a payment over,
// every payment of a contract and the contract itself. Each one checks the
// right to delete again and runs in one transaction, children first.

// The agency's fee invoice to the owner that covers this owner payment
// (through the invoice's lines), 0 when none. An electronic voucher in
// PagosAlquilerPropEnc.idFacturacion is not a fee invoice.
int FacturaDePagoAPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idPagoAPropietario);
// The settlement that posted this owner payment, 0 when it was paid apart.
int LiquidacionDePagoAPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idPagoAPropietario);

// A fee invoice to an owner is deleted by EliminarFacturaHonorarios
// (owners/fees/FacturacionHonorarios.h), the same routine its list uses.

// Deletes one tenant payment whatever its place in the list: first the fee
// invoice of the owner payment that handed it over and that settlement
// (which releases every other payment it handed over), then the payment
// itself. A guaranteed month the settlement had stored goes with the
// settlement. Nothing inside a closed cash is deleted (ErrorVardelia).
// Returns the contracts a deleted guaranteed month had ended.
QList<int> EliminarPagoConSuLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idPago);

// "Eliminar todos los pagos del alquiler": every payment of the contract,
// latest first, each in a transaction of its own; a payment that cannot be
// deleted is reported and the others go on.
struct ResultadoEliminarPagos {
    int eliminados = 0;
    QStringList errores;          // one text per payment that stayed
    QList<int> contratosTerminados;
};
ResultadoEliminarPagos EliminarTodosLosPagos(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler,
                                             const std::function<void(int hechos, int total)> &progreso = {});

// Why the contract cannot be deleted ("- " lines, empty when it can): rent
// advances and current-account movements are kept, the contract stays.
QStringList MotivosParaNoEliminarContrato(Conexion &c, int idAlquiler);

// Deletes the contract in one transaction: every payment with its
// settlements and fee invoices, the property back to Disponible, then the
// contract's programmed concepts, expenses, guarantees, renegotiations,
// alarms, rescission and rent steps, the link of the reservation that
// produced it, and the contract. Any failure leaves everything in place.
void EliminarContratoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);
