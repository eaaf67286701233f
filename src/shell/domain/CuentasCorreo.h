#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/Correo.h"

#include <QStringList>
#include <functional>

struct ContextoDeTrabajo;

// An SMTP account as the program sends through it, with the origin of its
// settings.
struct CuentaCorreo {
    CuentaSMTP cuenta;       // server, port, user, deciphered password, TLS mode
    QString remitente;       // the sender's address (the account's user)
};

// The stored form of an SMTP password back in the clear: a sealed text
// ("v1:...", the current form) is opened with the installation key, any other
// non-empty text is the old running-key cipher. Throws ErrorVardelia when a
// sealed text cannot be opened.
QString AbrirClaveSMTP(const QString &guardada);

// Where a stored password lives: its table and column, and the condition (with
// its parameters) that names its one row. Identifiers written in code only.
struct UbicacionClave {
    QString tabla;
    QString columna;
    QString condicion;
    Parametros parametros;
};
// AbrirClaveSMTP, and a password still kept with the old cipher is sealed in
// place the first time it is read (only while it still holds that text, never
// inside the caller's transaction nor when the work context may not write
// the user's own records, as in read-only mode; a failed sealing is left for
// the next read).
QString AbrirClaveGuardada(Conexion &c, const QString &guardada, const UbicacionClave &donde,
                           const ContextoDeTrabajo &ctx);

// The SMTP account of the work context's agency, read from its Parametros row
// when called. Throws ErrorVardelia when it cannot be read.
CuentaCorreo CuentaSMTPAgencia(Conexion &c, const ContextoDeTrabajo &ctx);
// The agency's account for a send it starts itself: false, with the reason in
// error, when it cannot be read or has no server or sender set.
bool CuentaSMTPAgenciaParaEnviar(Conexion &c, const ContextoDeTrabajo &ctx, CuentaCorreo &cuenta, QString &error);
// The installation's relay account, read from ParametrosSistema when called
// (never copied into an agency's row). The work context decides, as above,
// whether a password kept with the old cipher is sealed in place.
CuentaCorreo CuentaSMTPSistema(Conexion &c, const ContextoDeTrabajo &ctx);

// The "Probar" of the agency's mail settings: connects to the account's
// server on the account's own port (whatever it is set to), switches to TLS
// as a send would, logs in and leaves. "Conectado!" on success, otherwise
// "No Conectado:" followed by the reason (never the password).
QString ProbarConexionSMTP(const CuentaSMTP &cuenta, const OpcionesCorreo &opciones = {});

// Starts the desktop's mail composer with a recipient, subject, body and
// attachment. Replaced in tests; under the offscreen platform the default
// starts nothing and answers false.
namespace ClienteCorreo {
// The program run for a composer with attachments ("xdg-email") and its
// arguments; true when it was started.
using Lanzador = std::function<bool(const QString &programa, const QStringList &argumentos)>;
void Reemplazar(Lanzador lanzador); // an empty function restores the default
bool Lanzar(const QString &programa, const QStringList &argumentos);
}
