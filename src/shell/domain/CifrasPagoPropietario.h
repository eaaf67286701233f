#pragma once
#include "plataforma/Importe.h"

#include <QString>

// The figures of an owner payment (PagosAlquilerPropEnc). Its two writers
// store `total` with different meanings: the owner payment editor stores
// what was handed to the owner (rents and items less the fees withheld); a
// settlement stores the amount of its invoice, with the invoice's items
// (deductions) in its own lines, or with a free detail the typed total that
// already holds them. The fees withheld are `honorariosRetenidos` (a row
// without them reads `honorariosInmo`, the billable fees its invoices take:
// the same figure for the editor, the commission on the whole rent for a
// settlement of a property type that caps the billable one). A settlement
// of a property type that does not apply the billable cap pays the rent
// above the cap outside the invoice ("Complemento" incomes): its owner
// payment records in `complemento` what it paid so with the invoice's rents
// (0 for every other payment). Every reader of a stored payment takes its
// figures from here, so the payments of either writer, old ones included,
// read alike in the editor, the receipts, the cash books and the lists.
struct CifrasPagoPropietario {
    Importe total;       // rents and items, with the complement
    Importe honorarios;  // the fees withheld
    Importe pagar;       // handed to the owner: total - fees
    Importe complemento; // of total: the rent above the cap paid outside the invoice
    // What was invoiced: the total without the complement.
    Importe Facturado() const { return total - complemento; }
};

// The figures as an owner payment's window shows them and its receipts print
// them, in cents that add up, as the money changed hands: the total (the
// rents and items, as the tenants' payments are counted) and what was
// handed to the owner each as every other list shows them (rounded half
// away from zero, as the display masks), and the fees withheld what the
// agency kept of it, the total less what was paid, within a cent of its
// own; the rows printed above the total are spread to it (RedondearConSuma).
// The fees may come already in cents (as an edit field holds them). When
// they are not withheld (billed electronically: handed over = total) each
// figure is only rounded. The complement is kept as it is.
CifrasPagoPropietario CifrasEnCentavos(const CifrasPagoPropietario &cifras);

// The fees an owner payment bills (`facturados`, its honorariosInmo), in
// cents, as the fee invoices list, total and print them: when they are the
// fees it withheld (`retenidos`, of its `total` with the complement), the
// cents its window, its receipts and "Caja Alquileres" show, the total less
// what was paid (CifrasEnCentavos); otherwise (billed apart without being
// withheld, or a settlement's billable fees under a cap, which are not what
// it withheld) rounded on their own, the only figure of them shown.
Importe HonorariosFacturadosEnCentavos(const Importe &total, const Importe &retenidos, const Importe &facturados);

// The figures of a settlement's invoice: the amount invoiced with the
// invoice's items (a free detail's typed total already holds them), the
// fees the settlement withheld for it and the complement it paid with it.
CifrasPagoPropietario CifrasDeFacturaDeLiquidacion(const Importe &facturado, const Importe &items,
                                                  const Importe &retenidos, const Importe &complemento,
                                                  bool detalleLibre);

// The figures of a stored owner payment from its columns (`idLiquidacion`
// above 0: a settlement wrote it; `retenidos` the fees withheld as
// SqlHonorariosRetenidos reads them) and the sum of its item lines.
CifrasPagoPropietario CifrasPagoPropietarioGuardado(const Importe &total, const Importe &retenidos,
                                                   const Importe &complemento, const Importe &items,
                                                   int idLiquidacion, bool detalleLibre);

// The same figures as SQL expressions over the payment row `alias` (a table
// alias of PagosAlquilerPropEnc given by code), for the queries that list
// stored payments: the fees withheld, the complement, its total (rents and
// items, with the complement), what it handed to the owner, and what it
// invoiced (the total without the complement, which the fee invoices list).
QString SqlHonorariosRetenidos(const QString &alias);
QString SqlComplementoPagoPropietario(const QString &alias);
QString SqlTotalPagoPropietario(const QString &alias);
QString SqlTotalFacturadoPagoPropietario(const QString &alias);
// Whether the payment's fees are invoiced, as an SQL condition: by the
// agency's fee invoice (idFacturaPropietario), by an electronic voucher
// (idFacturacion), or by a fee invoice of a previous version, which marked
// idFacturacion with the invoice's key.
QString SqlHonorariosFacturados(const QString &alias);
// The electronic voucher that invoiced the payment's fees, Null when none:
// idFacturacion, unless it is the mark a previous version's fee invoice left
// there (the invoice lists the payment under that key).
QString SqlFacturaElectronicaDeHonorarios(const QString &alias);
// What a settlement handed the owner with one of its owner payments besides
// the payment's own rows (its invoice, items and complement, less the fees
// withheld): the expenses transferred apart with the payment's rents, its
// invoice's "Total Gastos trasladados" (the figure each rent stored,
// RentasPagoPropietario.gastosTrasladados). 0 for an owner payment of the
// editor, which hands over none apart.
QString SqlGastosTrasladadosDeLiquidacion(const QString &alias);
// What the payment handed to the owner: total - fees withheld, plus the
// expenses its settlement transferred with it apart
// (SqlGastosTrasladadosDeLiquidacion). The rental cash book's "Entregado".
QString SqlEntregadoPagoPropietario(const QString &alias);
