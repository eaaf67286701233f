#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

struct OpcionesHttp;

// Program-wide routines that reach outside the database: the settings files,
// the updater's file, the internet check, the computer's adapter address, image
// downloads and the stored-password cipher.
//
// Settings files. The settings file "vardelia.ini" exists twice:
//  - the installation file (Carpetas::ArchivoIniInstalacion()), set up by the
//    administrator, also holding the installation-only settings of section
//    [Instalacion];
//  - the per-user file (Carpetas::ArchivoIniUsuario()), where the program
//    writes what it remembers for the user.
// LeerIni looks in the per-user file, then in the installation file, then
// gives the default; EscribirIni writes the per-user file.

// One key of the settings files, with its section and its default.
struct ClaveIni
{
    const char *seccion;
    const char *clave;
    const char *defecto;
};

namespace ClavesIni {
inline constexpr const char *Miradorium = "Miradorium";
inline constexpr const char *Configuracion = "Configuración";
inline constexpr const char *Instalacion = "Instalacion";
inline constexpr const char *Launcher = "Launcher";

// [Miradorium]
inline constexpr ClaveIni Alias{Miradorium, "Alias", "Vardelia"};
inline constexpr ClaveIni AliasSecundario{Miradorium, "AliasSecundario", "VardeliaAlternativo"};
// The secondary server's address; the installation file gives it for everyone.
inline constexpr ClaveIni IpSecundario{Miradorium, "IpSecundario", ""};
inline constexpr ClaveIni BaseRemota{Miradorium, "BaseRemota", "0"};
inline constexpr ClaveIni RegistraLogins{Miradorium, "registraLogins", "1"};
inline constexpr ClaveIni ControlMac{Miradorium, "controlMac", "1"};
inline constexpr ClaveIni RecordarCuenta{Miradorium, "recordarCuenta", "0"};
inline constexpr ClaveIni UsuarioRecordado{Miradorium, "user", ""};
// Kept only as OcultarTexto gives it, never in the clear.
inline constexpr ClaveIni ClaveRecordada{Miradorium, "pass", ""};
inline constexpr ClaveIni AlertaActiva{Miradorium, "alertaActiva", "0"};
inline constexpr ClaveIni Intervalo{Miradorium, "intervalo", "0"};

// [Configuración]
inline constexpr ClaveIni EmailSubject{Configuracion, "EmailSubject", ""};
inline constexpr ClaveIni LinkFichaInmueble{Configuracion, "LinkFichaInmueble", ""};
inline constexpr ClaveIni WebSite{Configuracion, "WebSite", ""};

// [Launcher] of the updater's file
inline constexpr ClaveIni VersionLauncher{Launcher, "Version", "0.0.0.0"};

// [Instalacion] of the installation file: the password cipher's constants,
// chosen at random the first time they are needed.
inline constexpr ClaveIni CifradoClaveInicial{Instalacion, "CifradoClaveInicial", ""};
inline constexpr ClaveIni CifradoMultiplicador{Instalacion, "CifradoMultiplicador", ""};
inline constexpr ClaveIni CifradoSumando{Instalacion, "CifradoSumando", ""};
}

// The key's value: per-user file, else installation file, else `defecto`.
QString LeerIni(const QString &seccion, const QString &clave, const QString &defecto);
QString LeerIni(const ClaveIni &clave);
// True when the key is written in the per-user or the installation file
// (whatever its value), false when it would take its default.
bool IniTieneClave(const ClaveIni &clave);
// Writes the key into the per-user file, creating its folder, the file and the
// section when missing. Throws ErrorArchivo when the file cannot be written.
void EscribirIni(const QString &seccion, const QString &clave, const QString &valor);
void EscribirIni(const ClaveIni &clave, const QString &valor);

// The installation file only.
QString LeerIniInstalacion(const QString &seccion, const QString &clave, const QString &defecto);
QString LeerIniInstalacion(const ClaveIni &clave);
// Throws ErrorArchivo when the file cannot be written.
void EscribirIniInstalacion(const QString &seccion, const QString &clave, const QString &valor);
void EscribirIniInstalacion(const ClaveIni &clave, const QString &valor);

// The updater's file "Launcher.ini": the empty text when the file does not
// exist, `defecto` when it exists without the key.
QString LeerIniLauncher(const QString &seccion, const QString &clave, const QString &defecto);
// Writes a key of the updater's file. Throws ErrorArchivo when it cannot.
void EscribirIniLauncher(const QString &seccion, const QString &clave, const QString &valor);

// Whether the computer seems to be online. Asks the system's network status
// (from the main thread); when that cannot tell, looks for a working network
// interface other than loopback.
bool HayConexionInternet();
// Tests fix the answer of HayConexionInternet; an empty value asks the system again.
void FijarConexionInternet(std::optional<bool> respuesta);

// The computer's network-adapter address, "AA-BB-CC-DD-EE-FF": the first
// interface by name that is up, not loopback, not virtual, with a non-zero
// six-byte address. The empty text when there is none; "xx-xx-xx-xx-xx-xx" on
// error. Never throws.
QString ObtenerDireccionMAC();

// Downloads a file over http or https and returns the HTTP status; `datos`
// receives the body on status 200 and is left empty otherwise. The address is
// trimmed; without a scheme "http://" is put in front; any other scheme gives
// 0. Any failure (no connection, time limit, body over the size limit) gives 0.
// Blocks the calling thread (15 s at most) without processing events; it may
// be called from a worker thread. Never throws.
int DescargarImagen(const QString &url, QByteArray &datos);
// The same with the transfer's own limits and cancel (OpcionesHttp of
// plataforma/Red.h).
int DescargarImagen(const QString &url, QByteArray &datos, const OpcionesHttp &opciones);

// The reversible running-key cipher of stored passwords. Each character is
// taken as one byte (characters 0..255; any other becomes '?'); texts longer
// than 255 characters are cut to 255. The result has one character per byte.
// The forms without constants use the installation's multiplier and addend.
QString EncriptarClave(const QString &texto, quint16 clave);
QString DesencriptarClave(const QString &texto, quint16 clave);
QString EncriptarClave(const QString &texto, quint16 clave, quint16 multiplicador, quint16 sumando);
QString DesencriptarClave(const QString &texto, quint16 clave, quint16 multiplicador, quint16 sumando);

// The installation's cipher constants, from section [Instalacion] of the
// installation file. A missing one is chosen at random and written there, so
// it stays the same for the installation. Throws ErrorVardelia when a value is
// not a number from 0 to 65535, ErrorArchivo when a new one cannot be saved.
quint16 CifradoClaveInicial();
quint16 CifradoMultiplicador();
quint16 CifradoSumando();
