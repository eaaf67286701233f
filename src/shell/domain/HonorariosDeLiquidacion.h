#pragma once
#include "plataforma/Importe.h"

#include <QString>
#include <vector>

class Conexion;

// The fees an owner settlement withholds from each of its invoices (the
// honorariosRetenidos of each owner payment it posts): one rule for the
// posting and for the schema's fill of the payments stored before the
// column existed, so that both give the same figures.

// True for a settlement's fee row: its expense rows described "Honorarios"
// (generated with a trailing blank, added by hand without it), the blanks at
// either end not counting.
bool EsFilaDeHonorarios(const QString &descripcion);
// The same rule as an SQL condition over the expense row `alias` (a table
// alias of EgresosLiquidacion given by code), for the queries that list
// the fee rows set by set.
QString SqlEsFilaDeHonorarios(const QString &alias);

// The settlement's fee rows (their sum, a row changed by hand included; none
// left: nothing) shared among its invoices, in their order, in proportion to
// each invoice's commission with its VAT, to the last decimal an amount
// holds (RepartirImporte): when the commissions add up to the fee rows each
// invoice withholds its own. Invoices without any commission: the first one
// withholds them all.
std::vector<Importe> HonorariosRetenidosPorFactura(const Importe &filasDeHonorarios,
                                                  const std::vector<Importe> &comisiones);

// A settlement's incomes and expenses in cents, as its editor shows them, its
// summary prints them and "Caja Alquileres" lists its fee row: the total is
// the settlement's (incomes less expenses) as shown and the incomes their own
// sum as shown, as the money changed hands (as its owner receipts print
// them, CifrasEnCentavos); the expenses, within a cent of their own sum, are
// the incomes less the total; every row is within a cent of its amount and
// its group's rows add up to the group's figure (RedondearConSuma).
struct LiquidacionEnCentavos {
    std::vector<Importe> ingresos; // one per income row, in order
    std::vector<Importe> egresos;  // one per expense row, in order
    Importe totalIngresos;
    Importe totalEgresos;
    Importe total;
};
// Over the amounts of its income and expense rows, each group in the order
// the settlement stored them.
LiquidacionEnCentavos LiquidacionEnCentavosDeMontos(const std::vector<Importe> &ingresos,
                                                    const std::vector<Importe> &egresos);

namespace Migraciones {

// The step in C++ of the schema's scripts 0180 and 0185 (EsquemaDelPrograma).
// Fills honorariosRetenidos of the owner payments of every settlement of
// several invoices by HonorariosRetenidosPorFactura, over what the
// settlement stored: its fee rows, and each payment's commission, the
// commissions of its rents (RentasPagoPropietario) plus its ivaHonorarios.
// A settlement whose payments do not all keep their rents keeps what they
// hold (their billable fees), unless it has no fee rows left (then nothing
// was withheld); so does one whose payments are a free detail. Only the
// payments whose figure changes are written.
//
// `soloLosQueQuedaronFacturables`: only the settlements that the first fill
// of the column (which gave each invoice its own commission only when the
// commissions added up to the fee rows, and otherwise left the billable
// fees) left with their billable fees: those whose fee rows are not what
// its test asked and whose payments all still hold honorariosInmo. Any
// other payment is left as it is, so that a second run changes nothing.
void LlenarHonorariosRetenidosDeVariasFacturas(Conexion &c, bool soloLosQueQuedaronFacturables);

}
