#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

// Uploads over FTP through libcurl.
//
// The connection uses TLS (AUTH TLS) with certificate checks unless the account
// allows plain FTP, in which case TLS is still used when the server offers it.
// Credentials go to libcurl by option, never inside the address.

struct CuentaFtp
{
    QString servidor;          // host name or address, nothing else
    int puerto = 21;
    QString usuario;
    QString clave;             // in the clear, in memory only
    bool permitirSinTLS = false;
};

struct OpcionesFtp
{
    int msConexion = 15000;    // limit to establish the connection
    int msTotal = 300000;      // limit for the whole upload
    // A transfer that sends nothing for this long is aborted (the watchdog).
    int msSinAvance = 5000;
    bool verificarCertificado = true;
    // Called now and then; returning true aborts the upload.
    std::function<bool()> cancelar;
    // Bytes sent so far and the file's size.
    std::function<void(qint64 enviados, qint64 total)> progreso;
};

struct ResultadoFtp
{
    bool subido = false;
    QString error;             // what went wrong, for the user (Spanish)
    QString detalle;           // libcurl's text (never the password)
    bool cancelado = false;
    bool sinAvance = false;    // the watchdog aborted it
    bool fallaConexion = false; // could not connect, log in or secure the connection
    QString TextoCompleto() const { return detalle.isEmpty() ? error : error + " " + detalle; }
};

// Uploads a local file to `rutaRemota`, an absolute "/"-separated path on the
// server (folders that are missing are created). The path is refused when it
// has "..", empty parts, backslashes or control characters; the server when
// it is more than a host name. Never throws.
ResultadoFtp SubirArchivoFtp(const CuentaFtp &cuenta, const QString &archivoLocal, const QString &rutaRemota,
                             const OpcionesFtp &opciones = {});
