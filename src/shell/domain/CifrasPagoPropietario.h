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
// settlement of a property type that caps the billable one). Every reader
// of a stored payment takes its figures from here, so the payments of
// either writer, old ones included, read alike in the editor, the receipts,
// the cash books and the lists.
struct CifrasPagoPropietario {
    Importe total;      // rents and items
    Importe honorarios; // the fees withheld
    Importe pagar;      // handed to the owner: total - fees
};

// The figures of a settlement's invoice: the amount invoiced with the
// invoice's items (a free detail's typed total already holds them) and the
// fees the settlement withheld for it.
CifrasPagoPropietario CifrasDeFacturaDeLiquidacion(const Importe &facturado, const Importe &items,
                                                  const Importe &retenidos, bool detalleLibre);

// The figures of a stored owner payment from its columns (`idLiquidacion`
// above 0: a settlement wrote it; `retenidos` the fees withheld as
// SqlHonorariosRetenidos reads them) and the sum of its item lines.
CifrasPagoPropietario CifrasPagoPropietarioGuardado(const Importe &total, const Importe &retenidos,
                                                   const Importe &items, int idLiquidacion, bool detalleLibre);

// The same figures as SQL expressions over the payment row `alias` (a table
// alias of PagosAlquilerPropEnc given by code), for the queries that list
// stored payments: the fees withheld, its total (rents and items) and what
// it handed to the owner.
QString SqlHonorariosRetenidos(const QString &alias);
QString SqlTotalPagoPropietario(const QString &alias);
QString SqlEntregadoPagoPropietario(const QString &alias);
