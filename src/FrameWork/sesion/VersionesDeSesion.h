#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>

class Conexion;

// The forms of the shared business routines (shell/domain/Funciones_Proyecto.h)
// that read the logged-in session: the rows of the session's agency and its
// parameters. They are for the windows; an engine calls the forms that take
// the agency or the work context from its caller. Every routine that reads or
// writes the database takes, as its last argument, the connection to work on
// (the program's main connection when none).

// ----------------------------------------------------- names and look-ups
// A value that is not found gives the empty text (0 or false).

// "......" for -1; otherwise the currency name of the contract.
QString MonedaDeAlquiler(int idAlquiler, Conexion *c = nullptr);
bool AlquilerActivo(int idAlquiler, Conexion *c = nullptr);
// The running contract of the property; 0 when it has none.
int AlquilerActivoDeInmueble(int idInmueble, Conexion *c = nullptr);
// The property type of the contract's property; 0 when not found.
int TipoInmuebleDeAlquiler(int idAlquiler, Conexion *c = nullptr);
// How many payments on account the tenant payment has (callers test > 0).
int CantidadPagosACuenta(int idPagoAlquiler, Conexion *c = nullptr);
// The settlement of an owner payment; 0 when it has none.
int IdLiquidacionDePago(int idPago, Conexion *c = nullptr);
// The owner settlement lies inside a cash closing.
bool IdCierreDeLiquidacion(int idLiquidacion, Conexion *c = nullptr);

// ------------------------------------------------ days of a property type
// diaVtoImpresion (5 when Null) for print, else diaVto (10 when Null).
int DiaVencimiento(int idTipo, bool paraImpresion, Conexion *c = nullptr);
int DiaVencimientoPropietario(int idTipo, Conexion *c = nullptr);  // 10 when Null
int DiaInicialCalculoMora(int idTipo, Conexion *c = nullptr);      // 1 when Null
bool AplicaTopeFacturable(int idTipo, Conexion *c = nullptr);       // false when Null

// ---------------------------------------- sums over a stored tenant payment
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


// ---------------------------------------------------------------- others
// The agency's installation folder (parameter rutaInstalacion) when it
// exists, otherwise the user's data folder; always ending in "/".
QString CarpetaInstalacion();

// ------------------------------------------------------ receipt numbering
// The series and counters of Funciones_Proyecto.h, of the session's agency.
QString SiguienteNumeroReciboInquilino(Conexion *c = nullptr);
QString SiguienteNumeroReciboPropietario(Conexion *c = nullptr);
QString SiguienteNumeroReciboEntidad(int idRecaudadora, Conexion *c = nullptr);
QString SiguienteNumeroReciboPropietarioEntidad(int idRecaudadora, Conexion *c = nullptr);
QString SiguienteNumeroReciboConsorcio(int idConsorcio, Conexion *c = nullptr);
int SiguienteNumeroOrdenConsorcio(int idConsorcio, Conexion *c = nullptr);
void IncrementarNumeroReciboInquilino(Conexion *c = nullptr);
void IncrementarNumeroReciboPropietario(Conexion *c = nullptr);
void IncrementarNumeroReciboEntidad(int idRecaudadora, Conexion *c = nullptr);
void IncrementarNumeroReciboPropietarioEntidad(int idRecaudadora, Conexion *c = nullptr);
void IncrementarNumeroReciboConsorcio(int idConsorcio, Conexion *c = nullptr);
void IncrementarNumeroOrdenConsorcio(int idConsorcio, Conexion *c = nullptr);

// ------------------------------------------------------ property updates
// Sets the property's state (a code of EstadosInmueble) and takes it out of
// the archive / sets its owner.
void CambiarEstadoInmueble(int idInmueble, int idEstado, Conexion *c = nullptr);
void CambiarPropietarioInmueble(int idInmueble, int idPropietario, Conexion *c = nullptr);
