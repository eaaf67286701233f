#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Conexion;

// The accounts: the first start of an empty database, the creation of an
// agency with its first user from the login window, the password change and
// the password recovery. These writes happen before or outside a logged-in
// session (the first start and the login window have no user yet; a user
// changes only their own password), so they carry no module right; each is
// one transaction.

// What the first start asks: the agency and its first user, who belongs to
// group 1 (sees every menu entry and holds every right).
struct DatosPrimerInicio {
    QString inmobiliaria;
    QString nombre;
    QString email;
    QString clave;
    QString confirmacion;
};

// First start on an empty database. The schema brings a template agency but
// no user account: until someone creates the first agency and user nobody
// could log in. The program asks for them once, before the login.
namespace PrimerInicio {

// True while the database holds no user account at all.
bool Necesario(Conexion &c);

// The template agency a new agency copies its settings from: installation
// setting [Instalacion] EmpresaPlantilla, 1 by default.
int EmpresaPlantilla();

// The problems of the data, one line each beginning with "- " (empty: none).
QStringList Validar(Conexion &c, const DatosPrimerInicio &d);
// The validation line for an e-mail that is not valid or is already some
// user's login name (compared without regard to case); empty when it can be used.
QString ProblemaConAliasNuevo(Conexion &c, const QString &email);

struct Creados {
    int idEmpresa = 0;
    int idUsuario = 0;
};

// The steps of the creation, also used by the account creation of the login
// window; each runs inside the caller's transaction.
// The Empresa row: the name and e-mail given (trimmed), country, province,
// locality and VAT condition from the template agency. Returns its key.
int InsertarEmpresa(Conexion &c, const DatosPrimerInicio &d);
// The agency's Parametros row from the template's (without its mail and FTP
// credentials), receipt series at branch 1 with no receipt used.
void InsertarParametros(Conexion &c, int idEmpresa);
// The template's property types for the new agency (code counters at 0).
void CopiarTiposDeInmuebles(Conexion &c, int idEmpresa);
// The agency's first user, of the administrators' group: the name as given,
// the e-mail (trimmed) as its alias, the trimmed password's hash; returns its
// key. Inside the caller's transaction.
int InsertarAdministrador(Conexion &c, int idEmpresa, const QString &nombre, const QString &email,
                          const QString &clave);

// In one transaction: the agency (its data from the template agency, the
// name given), its Parametros row (from the template's, without the template's
// mail and FTP credentials), the user of group 1 with the password's salted
// hash and, when this program's menu catalogue is still empty, the catalogue.
// Refuses with ErrorVardelia when a user exists by then or the data do not
// validate; any error leaves nothing written.
Creados Crear(Conexion &c, const DatosPrimerInicio &d);

// The same without a window, for server installs. Reads the agency name, the
// user's name, the e-mail, the password and its confirmation through `leer`
// (prompt, hidden) and writes what happened through `escribir`. Returns the
// program's exit code: 0 created, 1 refused or failed.
int EjecutarEnConsola(Conexion &c, const std::function<QString(const QString &, bool)> &leer,
                      const std::function<void(const QString &)> &escribir);
}

// What the account creation of the login window asks.
struct DatosCuenta {
    QString nombre;       // the person's name
    QString inmobiliaria; // the agency's name
    QVariant idPais;      // Null when nothing is chosen
    QVariant idProvincia;
    QVariant idLocalidad;
    QString email;        // the login name
    QString clave;
};

namespace Cuentas {

// Shortest password accepted (trimmed), as at the first start.
inline constexpr int LargoMinimoClave = 6;
// Columns of Usuarios and Empresa that hold the names.
inline constexpr int LargoMaximoTexto = 50;
// The look-ups of the account creation preselect these; the agency gets them
// when a look-up holds nothing.
inline constexpr int PaisInicial = 1;
inline constexpr int ProvinciaInicial = 1;
inline constexpr int LocalidadInicial = 73;

// Installation setting [Instalacion] PermitirCrearCuenta ("1" by default):
// "0" turns off the creation of accounts from the login window.
bool CreacionDeCuentasPermitida();

// The problems of the data, one line each beginning with "- " (empty: none),
// in the order the window shows them. The e-mail is checked (format, then
// whether any user of any agency already has it as alias, without regard to
// case) only when nothing else is missing.
QStringList ValidarCuenta(Conexion &c, const DatosCuenta &d);

struct CuentaCreada {
    int idEmpresa = 0;
    int idUsuario = 0;
};

// In one transaction: the agency (with the country, province and locality
// chosen), its Parametros row and property types from the template agency,
// and its first user (group 1, the password's salted hash, alias the trimmed
// e-mail). Throws ErrorVardelia when the data do not validate, when the
// installation does not allow new accounts, or on a database error; then
// nothing is written.
CuentaCreada CrearCuenta(Conexion &c, const DatosCuenta &d);

// The problems of a password change for a user, one line each beginning with
// "- " (empty: none): the new password (trimmed) must have at least 6
// characters and match its confirmation, and the current one must match the
// user's stored hash.
QStringList ValidarCambioClave(Conexion &c, int idUsuario, int idEmpresa, const QString &actual,
                               const QString &nueva, const QString &confirmacion);
// Stores the hash of the new password (trimmed) for the user and returns it;
// the user no longer has to change a temporary password.
// Throws ErrorVardelia when the user's row is not there.
QString GuardarClave(Conexion &c, int idUsuario, int idEmpresa, const QString &nueva);


// A new temporary password: 12 characters drawn with the system's secure
// random source from letters and digits that cannot be mistaken for one
// another.
QString ClaveTemporal();

// The contact line of the maker at the foot of the recovery mail
// (installation setting [Instalacion] ContactoRecuperacionClave).
QString ContactoRecuperacion();

// The lines of the recovery mail.
QStringList CuerpoMailRecuperacion(const QString &nombre, const QString &email, const QString &claveTemporal);

// The account for a password recovery: the active user (estado other than
// 'B') whose alias matches the address without regard to case; nothing when
// there is none.
struct UsuarioARecuperar {
    int idUsuario = 0;
    int idEmpresa = 0;
    QString nombre;
    QString alias;
};
std::optional<UsuarioARecuperar> BuscarUsuarioARecuperar(Conexion &c, const QString &email);
// Stores the hash of the temporary password mailed to the user, in one
// transaction; ErrorVardelia when the user's row is not there.
void GuardarClaveTemporal(Conexion &c, const UsuarioARecuperar &usuario, const QString &temporal);
}
