#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class Conexion;
class Dataset;
struct ContextoDeTrabajo;

// The agency's own fixed expenses (rent of the office, services...): an
// amount, a periodicity (1 "Mensual", 2 "Trimestral", 3 "Anual") and a due
// day (1 to 30). A payment is an exit of the cash book, a row of
// ENTRADA_SALIDA with Movimiento 'S' linked by idGastoFijoEmpresa; the last
// payment date is the latest Fecha of those rows. Rights are those of the
// cash module.
namespace GastosFijosEmpresa {

constexpr int DiaVtoMinimo = 1;
constexpr int DiaVtoMaximo = 30;

// "Mensual" for 1, "Trimestral" for 2, "Anual" for any other value.
QString TextoPeriodicidad(int periodicidad);

// Whether an expense is overdue on `hoy` (the program's clock):
// - paid before: overdue when its last payment is not in the month and year
//   of `hoy`;
// - never paid (`ultimoPago` invalid): overdue when the day of `hoy` is past
//   `diaVto` (a Null due day never makes it overdue).
// The periodicity and the cancelled flag do not count.
bool EstaVencido(const QDate &ultimoPago, const QVariant &diaVto, const QDate &hoy);

// Sets up the list's dataset: the agency's expenses (:idEmpresa) with their
// entity's name (Recaudadora), the periodicity's text (DescPeriocididad),
// the empty icon column (IconVencido), the last payment (UltimoPago) and the
// calculated flag Vencido (on the program's clock); only those not
// cancelled unless :verCancelados is 1; by description; with the search
// marker. The statements that write it come from PrepararGuardado.
void PrepararLista(Dataset &lista);

// "Total:" (every listed expense) and "Deuda:" (the overdue ones).
struct Totales {
    Importe total;
    Importe deuda;
};
Totales CalcularTotales(const Dataset &lista);

// The validation lines of the list's current row ("- ...").
QStringList Validar(const Dataset &lista);

// Inside the save's transaction, before the list's cached row is written:
// asks the cash module's add or modify right of the work context, validates
// (ErrorVardelia with the lines), stamps the audit columns from the context
// and gives the list the statements of the table (a modification carries
// the original values and must change exactly one row).
void PrepararGuardado(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &lista, bool esAlta);

// Deletes the expense (one transaction, the delete right asked again). An
// expense with payments is refused by the database (ErrorClaveForanea).
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoFijo);

// The payment history: Fecha, Hora, Concepto, Monto of the agency's cash
// rows linked to the expense, newest first.
void AbrirHistorial(Dataset &historial, Conexion &c, const ContextoDeTrabajo &ctx, int idGastoFijo);

}
