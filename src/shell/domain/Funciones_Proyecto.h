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

// Business routines that many windows and engines share. A routine that
// reads or writes the database takes the connection to work on (as its last
// argument, the program's main connection when none) and the agency whose
// rows it reads, or reads rows that belong to no agency. The forms that read
// the logged-in agency are the session's (FrameWork/sesion/VersionesDeSesion.h).

// ------------------------------------------------------- names and look-ups
// A value that is not found gives the empty text (0 or false).

// 1 "Pesos", 2 "Dólares", any other id its Nombre in Monedas.
QString NombreMoneda(int idMoneda, Conexion *c = nullptr);
// NombreLocalidad, NombreProvincia and DescripcionCondicionIva are the
// framework's (FrameWork/AccesoDatos.h): the agency record reads them too.
bool CondicionIvaFacturaElectronica(const QString &idCondIva, Conexion *c = nullptr);
// The agency has a collecting entity that is the tax body.
bool ExisteEnteFiscal(int idEmpresa, Conexion *c = nullptr);
QString CodigoGastoFijoGenerico(int idGastoFijoGenerico, Conexion *c = nullptr);
// The kind with that code; a code without row throws ErrorVardelia.
int IdGastoFijoGenerico(const QString &codigo, Conexion *c = nullptr);

// --------------------------------------------------- days of a property type
// Of the agency given / the work context's agency: diaVtoImpresion (5 when
// Null) for print, else diaVto (10 when Null); diaVtoProp (10 when Null);
// diaInicialCalculoMora (1 when Null); aplicaTopeFacturableAlq (false when
// Null).
int DiaVencimiento(Conexion &c, int idEmpresa, int idTipo, bool paraImpresion);
int DiaVencimiento(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo, bool paraImpresion);
int DiaVencimientoPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo);
int DiaInicialCalculoMora(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo);
bool AplicaTopeFacturable(Conexion &c, const ContextoDeTrabajo &ctx, int idTipo);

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
// The installation folder rutaInstalacion (the agency's parameter) when it
// exists, otherwise the user's data folder; always ending in "/". Images, PDF
// copies and exports are placed under it.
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

// The tenant / owner series of the agency `idEmpresa` (Parametros, read
// afresh); empty when the agency has no row or the branch or the counter is
// -1 or Null.
QString SiguienteNumeroReciboInquilino(Conexion &c, int idEmpresa);
QString SiguienteNumeroReciboPropietario(Conexion &c, int idEmpresa);
// The tenant / owner series of a collecting entity of the agency
// `idEmpresa`; empty as above.
QString SiguienteNumeroReciboEntidad(Conexion &c, int idEmpresa, int idRecaudadora);
QString SiguienteNumeroReciboPropietarioEntidad(Conexion &c, int idEmpresa, int idRecaudadora);
// The receipt series of a consortium of the agency `idEmpresa` (branch 1 and
// counter 0 when Null); a consortium that does not exist throws ErrorVardelia.
QString SiguienteNumeroReciboConsorcio(Conexion &c, int idEmpresa, int idConsorcio);
// The next payment-order number of a consortium of the agency `idEmpresa`
// (counter 0 when Null); a consortium that does not exist throws ErrorVardelia.
int SiguienteNumeroOrdenConsorcio(Conexion &c, int idEmpresa, int idConsorcio);

// Advance the counters (a Null agency or entity counter stays Null). The
// agency and entity increments run, when they run on the main connection,
// what the session set with AlCambiarParametrosEnLaConexionPrincipal (it
// reloads its copy of the agency's parameters).
void IncrementarNumeroReciboInquilino(Conexion &c, int idEmpresa);
void IncrementarNumeroReciboPropietario(Conexion &c, int idEmpresa);
void IncrementarNumeroReciboEntidad(Conexion &c, int idEmpresa, int idRecaudadora);
void IncrementarNumeroReciboPropietarioEntidad(Conexion &c, int idEmpresa, int idRecaudadora);
// Also stores the default branch 1 when none was set.
void IncrementarNumeroReciboConsorcio(Conexion &c, int idEmpresa, int idConsorcio);
void IncrementarNumeroOrdenConsorcio(Conexion &c, int idEmpresa, int idConsorcio);

// --------------------------------------------------------- property updates
// Sets the state (a code of EstadosInmueble) of a property of the agency
// `idEmpresa` and takes it out of the archive / sets its owner; a property
// that is not found throws ErrorVardelia.
void CambiarEstadoInmueble(Conexion &c, int idEmpresa, int idInmueble, int idEstado);
void CambiarPropietarioInmueble(Conexion &c, int idEmpresa, int idInmueble, int idPropietario);
void CambiarEstadoInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble, int idEstado);

// How many times fechaFinal (the later date) can be moved back one calendar
// month while it is still after fechaInicial; each step starts from the date
// the previous one reached (March 31, February 28/29, January 28...). 0 when
// fechaFinal is not after fechaInicial.
int CantidadDeMeses(const QDate &fechaFinal, const QDate &fechaInicial);
