#pragma once
#include <QString>

// Why a connection to a PostgreSQL server failed, told apart without reading
// the texts of the server (they come in the server's language) nor those of
// the client library (in the computer's): by the network's answer, by the
// error code the server sends, and by whether the server asked for a
// password that was not given.
enum class CausaConexion {
    Desconocida,         // none of the ones below: the server's text says what it is
    SinClave,            // the server asks for a password and none was given
    ClaveInvalida,       // the server refused the password (also for an account it does not know,
                         // which it does not tell apart on purpose)
    CuentaRechazada,     // the account does not exist, or pg_hba.conf has no line that lets it in
                         // from this computer
    BaseInexistente,     // the server has no database of that name
    ServidorRechaza,     // the computer answers, but nothing listens at that port
    ServidorNoResponde,  // no answer in time: switched off, another network, a firewall
    ServidorDesconocido, // the server's name is not known on the network
};

// The port a profile without one reaches: PGPORT when set, else 5432.
int PuertoPostgresEfectivo(int puerto);

// Tries the server again, once, to tell why the connection failed: first a
// plain TCP connection to the address and port (when the server is reached
// by network), then, when something listens there, a connection of the
// client library whose error carries the server's code. The password is only
// handed to the library, never kept or shown.
CausaConexion DiagnosticarConexionPostgres(const QString &servidor, int puerto, const QString &base,
                                           const QString &usuario, const QString &clave);

// Whether the server lets a new session of the account into the database
// now: a connection of the client library opened and closed, given up after
// `esperaMs`. For any thread; the password is only handed to the library.
bool ServidorAdmiteSesion(const QString &servidor, int puerto, const QString &base, const QString &usuario,
                          const QString &clave, int esperaMs);
