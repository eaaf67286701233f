#pragma once
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Conexion;
class Dataset;
class TAlquiler;
struct ContextoDeTrabajo;

// Business routines that many windows share. Every routine that reads or
// writes the database takes, as its last argument, the connection to work on
// (the program's main connection when none) and reads the rows of the
// current agency.

// ------------------------------------------------------- names and look-ups
// A value that is not found gives the empty text (0 or false).

// 1 "Pesos", 2 "Dólares", any other id its Nombre in Monedas.
QString NombreMoneda(int idMoneda, Conexion *c = nullptr);
// "......" for -1; otherwise the currency name of the contract.
QString MonedaDeAlquiler(int idAlquiler, Conexion *c = nullptr);
// NombreLocalidad, NombreProvincia and DescripcionCondicionIva are the
// framework's (FrameWork/AccesoDatos.h): the agency record reads them too.
bool CondicionIvaFacturaElectronica(const QString &idCondIva, Conexion *c = nullptr);
// The agency has a collecting entity that is the tax body.
bool ExisteEnteFiscal(int idEmpresa, Conexion *c = nullptr);
bool AlquilerActivo(int idAlquiler, Conexion *c = nullptr);
// The running contract of the property; 0 when it has none.
int AlquilerActivoDeInmueble(int idInmueble, Conexion *c = nullptr);
// The property type of the contract's property; 0 when not found.
int TipoInmuebleDeAlquiler(int idAlquiler, Conexion *c = nullptr);
QString CodigoGastoFijoGenerico(int idGastoFijoGenerico, Conexion *c = nullptr);
// The kind with that code; a code without row throws ErrorVardelia.
int IdGastoFijoGenerico(const QString &codigo, Conexion *c = nullptr);
// How many payments on account the tenant payment has (callers test > 0).
int CantidadPagosACuenta(int idPagoAlquiler, Conexion *c = nullptr);
// The settlement of an owner payment; 0 when it has none.
int IdLiquidacionDePago(int idPago, Conexion *c = nullptr);
// The owner settlement lies inside a cash closing.
bool IdCierreDeLiquidacion(int idLiquidacion, Conexion *c = nullptr);

// --------------------------------------------------- days of a property type
// diaVtoImpresion (5 when Null) for print, else diaVto (10 when Null).
int DiaVencimiento(int idTipo, bool paraImpresion, Conexion *c = nullptr);
int DiaVencimientoPropietario(int idTipo, Conexion *c = nullptr);  // 10 when Null
int DiaInicialCalculoMora(int idTipo, Conexion *c = nullptr);      // 1 when Null
bool AplicaTopeFacturable(int idTipo, Conexion *c = nullptr);       // false when Null
// The same for a given agency / the work context's agency (engines).
int DiaVencimiento(Conexion &c, int idEmpresa, int idTipo, bool paraImpresion);
int DiaVencimiento(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo, bool paraImpresion);
int DiaVencimientoPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo);
int DiaInicialCalculoMora(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo);
bool AplicaTopeFacturable(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo);

// ------------------------------------- sums over a stored tenant payment
// Lines of PagosAlquilerDet of the payment; each sum is 0 without lines.
// Codes of generic kinds with a fixed meaning: "F" proportional discount,
// "B" building expenses, "H" difference caused by a price adjustment.

// Lines handed over to the owner.
Importe TotalGastosEntregadosAlPropietario(int idPagoAlquiler, Conexion *c = nullptr);
// Lines on which the agency's commission is also taken.
Importe TotalGastosEnComision(int idPagoAlquiler, Conexion *c = nullptr);
// Lines without generic kind.
Importe TotalGastosNoGenericos(int idPagoAlquiler, Conexion *c = nullptr);
// Lines with a generic kind other than "F", neither handed over nor invoiced.
Importe TotalGastosATrasladarATicket(int idPagoAlquiler, Conexion *c = nullptr);
// Lines of kind "H" not handed over (flags compared as stored: a Null flag
// leaves the line out) and invoiced / not invoiced.
Importe TotalGastosCodigoHFacturados(int idPagoAlquiler, Conexion *c = nullptr);
Importe TotalGastosCodigoHNoFacturados(int idPagoAlquiler, Conexion *c = nullptr);
Importe TotalGastosCodigoH(int idPagoAlquiler, Conexion *c = nullptr);
// Lines with a kind other than "F", "B" and "H", not handed over.
Importe TotalGastosGenericosNoEntregados(int idPago, Conexion *c = nullptr);
// The lines of stored payment idPago that the prorated sums of an owner's
// rent take (those sums prorate them by the collection rules), each with the
// start date of its contract, in the order of the lines: those with a kind
// other than "F" and "H", neither handed over nor invoiced / with a kind
// other than "F", "B" and "H", not handed over.
struct LineaProrrateable {
    QDate inicioContrato;
    Importe monto;
    int idAlquiler = 0;
};
QList<LineaProrrateable> LineasGenericasATrasladar(int idPago, Conexion *c = nullptr);
QList<LineaProrrateable> LineasGenericasNoEntregadas(int idPago, Conexion *c = nullptr);
// The start date of contract idAlquiler of the agency; throws ErrorVardelia
// when there is none.
QDate FechaInicioDeContrato(int idAlquiler, Conexion *c = nullptr);

// ------------------------------ the same sums over lines being edited
// `cds` has the columns idPagoAlquiler, monto, entregaPagoAlProp,
// trasladaMontoAFactura and idGastoFijoGenerico (a Null flag counts as false,
// a Null or negative kind as none). Each walks the dataset from its first row
// to its end, counts only the rows of the given payment and leaves the
// dataset at its end.

// The amounts of the rows not handed over with a kind other than "F", "B"
// and "H" / of the rows with a kind other than "F" and "H", neither handed
// over nor invoiced, in the order of the rows.
QList<Importe> MontosATrasladarCDS(Dataset &cds, int idPagoAlquiler, Conexion *c = nullptr);
QList<Importe> MontosNoFacturadosCDS(Dataset &cds, int idPagoAlquiler, Conexion *c = nullptr);
// Rows with a kind other than "F", neither handed over nor invoiced.
Importe TotalGastosSinFCDS(Dataset &cds, int idPagoAlquiler, Conexion *c = nullptr);
// Rows without kind.
Importe TotalGastosGenericosCDS(Dataset &cds, int idPagoAlquiler);
// Rows of kind "H" not handed over, not invoiced / invoiced.
Importe TotalGastosCodigoHNoFacturadosCDS(Dataset &cds, int idPagoAlquiler, Conexion *c = nullptr);
Importe TotalGastosCodigoHFacturadosCDS(Dataset &cds, int idPagoAlquiler, Conexion *c = nullptr);
Importe TotalGastosCodigoHCDS(Dataset &cds, int idPagoAlquiler, Conexion *c = nullptr);

// ---------------------------------------------------------------- months
// The contract's FechaFinContrato(true) falls in that month and year.
bool VenceEnMes(int mes, int anio, const TAlquiler &alquiler);
// 0 when desde is after hasta; otherwise the months between their months,
// plus one when desde's day is smaller than hasta's.
int MesesEntre(const QDate &desde, const QDate &hasta);
// Days of a month (29 for February of a leap year); 1 for a month outside 1-12.
int DiasDelMes(int mes, int anio);
bool EsUltimoDiaDelMes(const QDate &fecha);

// ---------------------------------------------------------------- others
// The property text of owner receipts by the agency's formatoDescInmueble:
// 1 full address + " Alquilado por: " + tenant; 2 type and address; 3 full
// address + " Carpeta: " + folder; 4 as 3 + " Alquilado por: " + tenant; 5 as
// 4 + " - Nro recibo: " + nroRecibo; any other the full address.
QString DescripcionParaRecibo(const TAlquiler &alquiler, int formato, const QString &nroRecibo);
// The agency's installation folder (parameter rutaInstalacion) when it
// exists, otherwise the user's data folder; always ending in "/". Images, PDF
// copies and exports are placed under it.
#if defined(VARDELIA_SESION) || defined(VARDELIA_DOMINIO)
QString CarpetaInstalacion();
#endif
QString CarpetaInstalacion(const QString &rutaInstalacion);

// ----------------------------------------------------- receipt numbering
// A receipt number is the branch padded with "0" to 4 characters, "-", and
// the next number (the counter holds the last one used) padded to 8; never
// cut: branch 1 and counter 41 give "0001-00000042".
//
// Issuing a numbered receipt: inside the transaction that writes it, read the
// next number with the routine whose name begins with Siguiente (the
// counter's row stays locked until the commit: FOR UPDATE on PostgreSQL, the
// write transaction on SQLite), write the receipt with that number (an empty
// text: the series is not set up, the receipt has no number), advance the
// counter with the matching Incrementar routine only when a number was used,
// and commit. A rollback also undoes the advance.
//
// Every Siguiente and Incrementar routine refuses to run outside a transaction
// (ErrorBaseDatos): a number read outside one may be handed out twice. A
// window that only shows the number the next receipt would get reads it in a
// short transaction of its own that it does not commit.
QString NumeroDeRecibo(int sucursal, qint64 ultimoNumero);

// What runs after an agency or entity counter advanced on the main connection
// (nothing until the session sets it).
void AlCambiarParametrosEnLaConexionPrincipal(std::function<void(Conexion &)> recarga);

// The agency's tenant / owner series (Parametros, read afresh); empty when
// the agency has no row or the branch or the counter is -1 or Null.
#if defined(VARDELIA_SESION) || defined(VARDELIA_DOMINIO)
QString SiguienteNumeroReciboInquilino(Conexion *c = nullptr);
QString SiguienteNumeroReciboPropietario(Conexion *c = nullptr);
#endif
// The same series of the agency `idEmpresa` (engines pass their work
// context's agency).
QString SiguienteNumeroReciboInquilino(Conexion &c, int idEmpresa);
QString SiguienteNumeroReciboPropietario(Conexion &c, int idEmpresa);
// The tenant series of a collecting entity; empty as above.
#if defined(VARDELIA_SESION) || defined(VARDELIA_DOMINIO)
QString SiguienteNumeroReciboEntidad(int idRecaudadora, Conexion *c = nullptr);
#endif
// The owner series of a collecting entity; empty as above.
#if defined(VARDELIA_SESION) || defined(VARDELIA_DOMINIO)
QString SiguienteNumeroReciboPropietarioEntidad(int idRecaudadora, Conexion *c = nullptr);
#endif
// The same two series of a collecting entity of the agency `idEmpresa`.
QString SiguienteNumeroReciboEntidad(Conexion &c, int idEmpresa, int idRecaudadora);
QString SiguienteNumeroReciboPropietarioEntidad(Conexion &c, int idEmpresa, int idRecaudadora);
// A consortium's receipt series (branch 1 and counter 0 when Null); empty
// only when the consortium does not exist.
#if defined(VARDELIA_SESION) || defined(VARDELIA_DOMINIO)
QString SiguienteNumeroReciboConsorcio(int idConsorcio, Conexion *c = nullptr);
#endif
// The same series of a consortium of the agency `idEmpresa` (engines pass
// their work context's agency).
QString SiguienteNumeroReciboConsorcio(Conexion &c, int idEmpresa, int idConsorcio);
// A consortium's next payment-order number (counter 0 when Null); 0 when the
// consortium does not exist.
int SiguienteNumeroOrdenConsorcio(int idConsorcio, Conexion *c = nullptr);

// Advance the counters (a Null agency or entity counter stays Null). The
// agency and entity increments run, when they run on the main connection,
// what the session set with AlCambiarParametrosEnLaConexionPrincipal (it
// reloads its copy of the agency's parameters).
#if defined(VARDELIA_SESION) || defined(VARDELIA_DOMINIO)
void IncrementarNumeroReciboInquilino(Conexion *c = nullptr);
void IncrementarNumeroReciboPropietario(Conexion *c = nullptr);
#endif
void IncrementarNumeroReciboInquilino(Conexion &c, int idEmpresa);
void IncrementarNumeroReciboPropietario(Conexion &c, int idEmpresa);
#if defined(VARDELIA_SESION) || defined(VARDELIA_DOMINIO)
void IncrementarNumeroReciboEntidad(int idRecaudadora, Conexion *c = nullptr);
void IncrementarNumeroReciboPropietarioEntidad(int idRecaudadora, Conexion *c = nullptr);
#endif
void IncrementarNumeroReciboEntidad(Conexion &c, int idEmpresa, int idRecaudadora);
void IncrementarNumeroReciboPropietarioEntidad(Conexion &c, int idEmpresa, int idRecaudadora);
// Also stores the default branch 1 when none was set.
#if defined(VARDELIA_SESION) || defined(VARDELIA_DOMINIO)
void IncrementarNumeroReciboConsorcio(int idConsorcio, Conexion *c = nullptr);
#endif
void IncrementarNumeroReciboConsorcio(Conexion &c, int idEmpresa, int idConsorcio);
void IncrementarNumeroOrdenConsorcio(int idConsorcio, Conexion *c = nullptr);

// --------------------------------------------------------- property updates
// Sets the property's state (a code of EstadosInmueble) and takes it out of
// the archive.
void CambiarEstadoInmueble(int idInmueble, int idEstado, Conexion *c = nullptr);
void CambiarPropietarioInmueble(int idInmueble, int idPropietario, Conexion *c = nullptr);
// The same for a property of the agency `idEmpresa` (engines pass their work
// context's agency).
void CambiarEstadoInmueble(Conexion &c, int idEmpresa, int idInmueble, int idEstado);
void CambiarPropietarioInmueble(Conexion &c, int idEmpresa, int idInmueble, int idPropietario);
void CambiarEstadoInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble, int idEstado);

// How many times fechaFinal (the later date) can be moved back one calendar
// month while it is still after fechaInicial; each step starts from the date
// the previous one reached (March 31, February 28/29, January 28...). 0 when
// fechaFinal is not after fechaInicial.
int CantidadDeMeses(const QDate &fechaFinal, const QDate &fechaInicial);
