#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// The system's one HTTP client (libcurl). Calls block the calling thread until
// the transfer ends, so long transfers belong off the main thread; nothing here
// touches Qt objects, so any thread may call it.

struct OpcionesHttp
{
    int msConexion = 15000;                        // limit to establish the connection
    int msTotal = 15000;                           // limit for the whole transfer
    qint64 tamanoMaximo = 20LL * 1024 * 1024;      // larger bodies fail the transfer
    int redireccionesMaximas = 5;                  // redirects followed (http and https only)
    bool verificarCertificado = true;              // TLS peer and host name checks
    // Certificate authorities trusted for the peer: a PEM file; empty: the
    // system's store.
    QString archivoCA;
    // OpenSSL cipher list for this transfer only (for example
    // "DEFAULT@SECLEVEL=1" for a server with a weak key exchange); empty: the
    // library's default. Certificate checks stay as verificarCertificado says.
    QString cifrados;
    // Extra request headers, each "Nombre: valor".
    QList<QByteArray> cabeceras;
    // Called now and then during the transfer; returning true aborts it.
    std::function<bool()> cancelar;
    // Bytes received so far and the expected total (0 when unknown).
    std::function<void(qint64 recibidos, qint64 total)> progreso;
};

struct RespuestaHttp
{
    bool completa = false;      // the transfer ended normally (whatever the status)
    int estado = 0;             // HTTP status of the last response; 0 when none arrived
    QByteArray cuerpo;          // the response body (empty unless completa)
    QString error;              // technical text when not completa
    bool cancelada = false;     // aborted by OpcionesHttp::cancelar
    bool excedida = false;      // the body passed OpcionesHttp::tamanoMaximo
    bool tiempoAgotado = false; // a time limit ended the transfer
    // The server could not be reached at all (its name not resolved, the
    // connection refused, unreachable, or not established in time): nothing
    // was sent.
    bool sinConexion = false;
    // HttpPost: the whole request body was handed to the connection, so the
    // server may have received it even when no answer came back.
    bool pedidoEnviado = false;
};

// GET of an http or https address. Any other scheme, also in a redirect, is
// refused without a request. Never throws.
RespuestaHttp HttpGet(const QString &url, const OpcionesHttp &opciones = {});

// POST of `cuerpo` to an https (or, for loopback tests, http) address, with
// `tipoContenido` as Content-Type; redirects are not followed. Never throws.
RespuestaHttp HttpPost(const QString &url, const QByteArray &cuerpo, const QByteArray &tipoContenido,
                       const OpcionesHttp &opciones = {});
