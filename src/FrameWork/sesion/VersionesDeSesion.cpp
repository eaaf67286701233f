/*
 * Session values (the agency and user ids in UsuarioActual, SoloLectura, ParametrosEmpresa, the
 * current ContextoDeTrabajo) are filled in here for windows that do not pass them, and the work
 * then goes to overloads that take them as arguments. They are read again at every call, so a
 * change of user or agency counts from the next call on. Both forms share a name and only the
 * argument list tells them apart, so a call that lost its added arguments could end up calling
 * itself. The session globals must be loaded before anything here is used.
 */
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "invoicing/engine/GrabacionComprobantes.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"

// The session's forms of routines whose engine form takes the agency, the
// user or the work context from its caller: they read the logged-in session
// and are for the windows only.

// ------------------------------------------------------------ agency scoping

void AsignarIdEmpresa(Dataset &q)
{
    // The name is fixed here, so a query has to call its agency parameter idEmpresa to be scoped
    // this way.
    q.SetParametro("idEmpresa", UsuarioActual.idEmpresa);
}

void AsignarIdEmpresa(Parametros &p)
{
    p.Set("idEmpresa", UsuarioActual.idEmpresa);
}

// Works on its by-value argument and returns it, so the agency can be added inside the expression
// that builds the parameters; AsignarIdEmpresa takes a reference and needs a named variable.
Parametros ConEmpresa(Parametros p)
{
    AsignarIdEmpresa(p);
    return p;
}

void CompletarAuditoria(Dataset &q, QChar modo)
{
    CompletarAuditoria(q, modo, UsuarioActual.idUsuario, UsuarioActual.idEmpresa);
}

int MaxIdUsuario(Conexion &c, const QString &campo, const QString &tabla)
{
    return MaxIdUsuario(c, campo, tabla, UsuarioActual.idUsuario);
}

// Adds only the connection; the form above then adds the user, which keeps the choice of user in
// one place.
int MaxIdUsuario(const QString &campo, const QString &tabla)
{
    return MaxIdUsuario(ConexionDeTrabajo(nullptr), campo, tabla);
}

// ------------------------------------------------------------------- rights

bool PermiteAlta(int modulo) { return Derechos::Permite(UsuarioActual, modulo, Derechos::Accion::Alta); }

// The user's rights alone decide here: SoloLectura is not passed on, so a yes does not say that
// the session may write. Derechos::PuedeEliminar asks with the flag included.
bool PermiteBaja(int modulo) { return Derechos::Permite(UsuarioActual, modulo, Derechos::Accion::Baja); }

bool PermiteModificacion(int modulo) { return Derechos::Permite(UsuarioActual, modulo, Derechos::Accion::Modificacion); }

namespace Derechos {

bool EsSoloLectura() { return SoloLectura; }

bool Permite(int modulo, Accion accion) { return Permite(UsuarioActual, modulo, accion); }

bool VeEntradaDelMenu(const QString &nombre) { return VeEntradaDelMenu(UsuarioActual, nombre); }

bool PuedeAbrir(AperturaDelMenu apertura) { return PuedeAbrir(UsuarioActual, apertura); }

bool PuedeEnviarMail() { return PuedeEnviarMail(UsuarioActual); }

bool PuedeEnviarWhatsApp() { return PuedeEnviarWhatsApp(UsuarioActual); }

bool PuedeEscribir(int modulo, Accion accion) { return PuedeEscribir(UsuarioActual, SoloLectura, modulo, accion); }

// Goes through the two-argument PuedeEscribir, which brings in SoloLectura as well as the user;
// calling Permite instead would leave the read-only flag out.
bool PuedeAgregar(int modulo) { return PuedeEscribir(modulo, Accion::Alta); }

bool PuedeModificar(int modulo) { return PuedeEscribir(modulo, Accion::Modificacion); }

bool PuedeEliminar(int modulo) { return PuedeEscribir(modulo, Accion::Baja); }

// Takes the same inputs as PuedeEscribir but returns nothing, so a caller has no result to test.
void ExigirEscritura(int modulo, Accion accion) { ExigirEscritura(UsuarioActual, SoloLectura, modulo, accion); }

void ExigirAlta(int modulo) { ExigirEscritura(modulo, Accion::Alta); }

void ExigirModificacion(int modulo) { ExigirEscritura(modulo, Accion::Modificacion); }

void ExigirBaja(int modulo) { ExigirEscritura(modulo, Accion::Baja); }

}

// ------------------------------------------------------------ the agency

int EmpresaDeTrabajo()
{
    return UsuarioActual.idEmpresa;
}

QString CarpetaInstalacion()
{
    // Depends on CargarParametros having filled rutaInstalacion for the current agency.
    return CarpetaInstalacion(ParametrosEmpresa.rutaInstalacion);
}

// -------------------------------------------------------- receipt numbering

QString SiguienteNumeroReciboInquilino(Conexion *cp)
{
    return SiguienteNumeroReciboInquilino(ConexionDeTrabajo(cp), UsuarioActual.idEmpresa);
}

QString SiguienteNumeroReciboPropietario(Conexion *cp)
{
    return SiguienteNumeroReciboPropietario(ConexionDeTrabajo(cp), UsuarioActual.idEmpresa);
}

QString SiguienteNumeroReciboEntidad(int idRecaudadora, Conexion *cp)
{
    // The agency goes before idRecaudadora, and both are int, so swapping them would still
    // compile. For agency 3 and idRecaudadora 8 the call ends in (3, 8).
    return SiguienteNumeroReciboEntidad(ConexionDeTrabajo(cp), EmpresaDeTrabajo(), idRecaudadora);
}

QString SiguienteNumeroReciboPropietarioEntidad(int idRecaudadora, Conexion *cp)
{
    return SiguienteNumeroReciboPropietarioEntidad(ConexionDeTrabajo(cp), EmpresaDeTrabajo(), idRecaudadora);
}

QString SiguienteNumeroReciboConsorcio(int idConsorcio, Conexion *cp)
{
    return SiguienteNumeroReciboConsorcio(ConexionDeTrabajo(cp), EmpresaDeTrabajo(), idConsorcio);
}

void IncrementarNumeroReciboInquilino(Conexion *cp)
{
    // Advancing the counter is a separate call from asking for the number; a caller working in a
    // transaction passes the same cp to both, or one of them would run on another connection.
    IncrementarNumeroReciboInquilino(ConexionDeTrabajo(cp), UsuarioActual.idEmpresa);
}

void IncrementarNumeroReciboPropietario(Conexion *cp)
{
    IncrementarNumeroReciboPropietario(ConexionDeTrabajo(cp), UsuarioActual.idEmpresa);
}

void IncrementarNumeroReciboEntidad(int idRecaudadora, Conexion *cp)
{
    IncrementarNumeroReciboEntidad(ConexionDeTrabajo(cp), EmpresaDeTrabajo(), idRecaudadora);
}

void IncrementarNumeroReciboPropietarioEntidad(int idRecaudadora, Conexion *cp)
{
    IncrementarNumeroReciboPropietarioEntidad(ConexionDeTrabajo(cp), EmpresaDeTrabajo(), idRecaudadora);
}

void IncrementarNumeroReciboConsorcio(int idConsorcio, Conexion *cp)
{
    IncrementarNumeroReciboConsorcio(ConexionDeTrabajo(cp), EmpresaDeTrabajo(), idConsorcio);
}

// ------------------------------------------------------------- invoicing

namespace Facturacion {

// The connection is a reference here, so unlike the receipt functions there is no fallback to the
// main one.
DatosSucursal LeerSucursal(Conexion &c, int idSucursal)
{
    return LeerSucursal(c, ContextoDeTrabajo::Actual(), idSucursal);
}

QString CargarProximoNumero(Conexion &c, int idSucursal, const QString &tipo, const QString &letra)
{
    return CargarProximoNumero(c, ContextoDeTrabajo::Actual(), idSucursal, tipo, letra);
}

ComprobanteGuardado LeerComprobante(Conexion &c, int idFactura)
{
    return LeerComprobante(c, ContextoDeTrabajo::Actual(), idFactura);
}

}
