#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class Conexion;
class Dataset;
struct ContextoDeTrabajo;

// The money of the rentals in a period, each source by its own date: what
// the tenants paid (paid payments and later payments on account of them),
// what the owners were paid (owner payments net of the agency's fees, or
// settlements), the entries and exits of the current accounts, the agency's
// fees, and the totals per currency. Every query is one set-based read of
// the agency's rows.
namespace CajaAlquileres {

struct Filtro {
    int idRecaudadora = -1; // -1: every collecting entity
    QDate desde;
    QDate hasta;
};

// Tenant collections by date: idPago, idAlquiler, fecha, descripcion ("Pago
// nro 4"; a payment of several months whole, "Pagos nro 4 a 6 (Abril a Junio
// 2024)", as the payments console names its months), Inmueble ("( code)
// type En address"), Inquilino, Propietario, ACuenta, Moneda.
void AbrirPagosInquilinos(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f);
// Owner payments: idPago, fecha, numRecibo, Propietario, total, Honorarios,
// Monto (total less the agency's fees, with the expenses a settlement
// transferred with it apart), Moneda; each in cents as the payment's window,
// its receipts and its settlement show them (CifrasEnCentavos): the fees
// are the total less what was paid, so that the row adds up. The rows are
// put in cents once read: read them again through this function, not by
// refreshing the dataset.
void AbrirPagosAPropietarios(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f);
// Owner settlements: idLiquidacion, fecha, Propietario, Monto, Moneda.
void AbrirLiquidaciones(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f);
// Current-account movements of kind `tipo` ('E' or 'S'; exits negated):
// idMovimiento, fecha, concepto, Persona, Monto, Moneda. Movements carry no
// collecting entity: they are listed only for every entity (-1). The
// consortium movements belong to the consortium cash and are left out.
void AbrirMovimientos(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f, const QString &tipo);
// The agency's fees of the owner payments `pagos` (read by
// AbrirPagosAPropietarios) whose fees are above 0, as that list shows them:
// idPago, fecha, Propietario, Honorarios, Moneda, in its order.
void HonorariosDePagos(const Dataset &pagos, Dataset &honorarios);
// The settlements' fee rows (EsFilaDeHonorarios): idLiquidacion,
// idEgresoLiquidacion, fecha, Propietario, Honorarios, Moneda; each fee in
// cents as its settlement's window shows it (LiquidacionEnCentavosDeMontos).
// The rows are put in cents once read: read them again through this
// function, not by refreshing the dataset.
void AbrirHonorariosLiquidaciones(Dataset &d, Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f);

// The net rental cash per currency (Moneda, Total): tenant collections less
// what went to the owners, plus the entries, plus the (already negated)
// exits. A currency missing in a list counts 0 there.
QList<QVariantList> Neto(const QList<QVariantList> &cobros, const QList<QVariantList> &aPropietarios,
                         const QList<QVariantList> &entradas, const QList<QVariantList> &salidas);

}
