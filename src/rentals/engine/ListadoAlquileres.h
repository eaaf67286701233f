#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

class Conexion;
class Dataset;
struct ContextoDeTrabajo;

// The filter of the contract list, kept by the list and edited by its filter
// dialog (the debt per contract uses it too).
struct TFiltroAlquileres {
    int idPropietario = -1;            // owner, -1 all
    int idInquilino = -1;              // tenant, -1 all
    int idRecaudadora = -1;            // collecting entity, -1 all, -2 the agency itself (no entity)
    int cantMesesAvisoVtoContrato = -1; // only contracts ending within that many months; -1 off
    bool activo = false;               // only running contracts
    bool facturacionesPendiente = false; // only contracts with payments not yet settled to the owner
    bool garantizadosPendiente = false;  // only contracts with unpaid (guaranteed) payments
    bool vencidos = false;             // only contracts with debt
    bool archivado = false;            // archived contracts included
};

// The filter the list starts with, from the main window's presets: the months
// before a contract's end (-1: none) and only contracts with debt.
TFiltroAlquileres FiltroAlquileresInicial(int mesesVtoContratos, bool conDeuda);

// ---- the list's queries
//
// One row per contract of the current agency, with:
//   ProxVto            the next due date (that of the paid payment with the
//                      largest number, else the first due date);
//   DescripcionInterna, Propietario  live for a running contract, the texts
//                      frozen at its end otherwise;
//   VencimientoContrato the contract's last day (f_getFechaFinContrato);
//   idRescision, fechaRescicion, nroPagoRescicion  of its rescission;
//   Saldo              what is still owed on its paid payments
//                      (f_saldoDeUnAlquiler, the payment engine's balance);
// and the calculated fields Estado, DisplayfechaVto, DisplayFechaFinContrato
// and DisplayDuracionContrato. The search marker takes the search condition;
// the filter's values are bound by AsignarFiltroAlquileres. Without
// `conSaldo` Saldo is Null (a reader that computes the debts itself spares a
// balance per contract; the filter of contracts in debt then goes by the due
// date alone).
namespace ListadoAlquileres {
QString Sql(bool conSaldo = true);
// The search columns (fields of the query) and their captions.
QStringList CamposBusqueda();
QStringList DescripcionesBusqueda();
// The search column of a stored layout expression ("Pinq.Nombre"); empty when
// the list has no such column.
QString CampoDeExpresion(const QString &expresion);

// Binds the filter, today and the work context's agency (the dataset must
// hold Sql()).
void AsignarFiltro(Dataset &q, const ContextoDeTrabajo &ctx, const TFiltroAlquileres &filtro, const QDate &hoy);
// The calculated fields of the list (today is read when they are computed).
void AgregarCamposCalculados(Dataset &q);

// A listed contract is in debt when it is running and its next due date has
// passed, or something is still owed on its payments.
bool ConDeuda(const Dataset &q, int fila, const QDate &hoy);

// The banner of the months filter:
// " ALQUILERES QUE FINALIZAN EN LOS PROXIMOS " N " MESES.".
QString TextoMeses(int meses);

// The payments of one contract (":idAlquiler"; 0 every contract of the
// agency, by contract), newest number first; the
// filter's two pending flags restrict them as they restrict the list.
QString SqlPagos();
void AsignarPagos(Dataset &q, const ContextoDeTrabajo &ctx, int idAlquiler, const TFiltroAlquileres &filtro);
// Adds the calculated fields PagadoAlProp and saldo; `saldos` (by idPago,
// balance with late fee at today) is read when they are computed and must
// outlive the dataset's use.
void AgregarCamposPagos(Dataset &q, const QHash<int, Importe> *saldos);
// The balances at `fecha`, with late fee, of the payments of one contract
// (0: of every contract of the agency), by idPago.
QHash<int, Importe> SaldosDePagos(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const QDate &fecha);
}

// ---- writes of the list (each one transaction, rights asked again; those
// given a work context act for its agency and user)

// "Archivar contrato": only an ended contract; throws ErrorVardelia with
// "No se puede archivar un contrato activo." for a running one.
void ArchivarContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);
// "Cancelar contrato": ends a running contract at `fecha` with the reason,
// freezes the property text and the owner's name on it and makes the
// property available. Throws when the contract is no longer running.
void CancelarContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const QDate &fecha, const QString &motivo);
// "Controlar y corregir el estado de los inmuebles", for one contract: the
// property of a running contract becomes Alquilado. False when the contract
// is not running (nothing written).
bool CorregirEstadoInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);
// "Archivar los contratos finalizados", for one contract: archives it when it
// has ended. False when it is running (nothing written).
bool ArchivarSiFinalizado(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);
// The contract has payments recorded.
bool TienePagos(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);
