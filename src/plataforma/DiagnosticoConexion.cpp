#include "plataforma/DiagnosticoConexion.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpSocket>

#include <libpq-fe.h>
#include <poll.h>

#include <memory>
#include <optional>

namespace {

constexpr int EsperaRedMs = 3000;
constexpr int EsperaServidorMs = 10000;

// What the network says of the address and port: nothing when something
// listens there (or the server is reached through a local socket, which the
// client library tries itself).
std::optional<CausaConexion> causaDeLaRed(const QString &servidor, int puerto)
{
    if (servidor.isEmpty() || servidor.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QTcpSocket s;
    s.connectToHost(servidor, quint16(puerto));
    if (s.waitForConnected(EsperaRedMs)) {
        s.abort();
        return std::nullopt;
    }
    switch (s.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return CausaConexion::ServidorRechaza;
    case QAbstractSocket::HostNotFoundError:
        return CausaConexion::ServidorDesconocido;
    default:
        return CausaConexion::ServidorNoResponde;
    }
}

struct CerrarPg {
    void operator()(PGconn *c) const { PQfinish(c); }
};

// The server's error code ("28P01") in a message of the client library in
// its verbose form ("... failed: FATAL:  28P01: ..."). A code holds a digit,
// which tells it from a severity of five letters ("FATAL", "ERROR").
QString codigoDelServidor(const char *mensaje)
{
    static const QRegularExpression codigo(QStringLiteral(R"(:\s+((?=[A-Z]*[0-9])[0-9A-Z]{5}):\s)"));
    const QRegularExpressionMatch m = codigo.match(QString::fromUtf8(mensaje));
    return m.hasMatch() ? m.captured(1) : QString();
}

// A connection of the client library to the server, started and followed
// until it is made, refused or `esperaMs` have passed; null when it could not
// even be started.
std::unique_ptr<PGconn, CerrarPg> conectarPg(const QString &servidor, int puerto, const QString &base,
                                             const QString &usuario, const QString &clave, int esperaMs,
                                             bool *sinRespuesta)
{
    const QByteArray host = servidor.toUtf8();
    const QByteArray port = QByteArray::number(puerto);
    const QByteArray dbname = base.toUtf8();
    const QByteArray user = usuario.toUtf8();
    const QByteArray password = clave.toUtf8();
    const char *claves[] = {"host", "port", "dbname", "user", "password", "application_name", nullptr};
    const char *valores[] = {host.isEmpty() ? nullptr : host.constData(),
                             port.constData(),
                             dbname.constData(),
                             user.isEmpty() ? nullptr : user.constData(),
                             password.isEmpty() ? nullptr : password.constData(),
                             "Vardelia",
                             nullptr};
    std::unique_ptr<PGconn, CerrarPg> c(PQconnectStartParams(claves, valores, 0));
    if (!c)
        return c;
    // The verbose form carries the server's error code in the message.
    PQsetErrorVerbosity(c.get(), PQERRORS_VERBOSE);
    QDeadlineTimer limite(esperaMs);
    PostgresPollingStatusType estado = PGRES_POLLING_WRITING;
    while (PQstatus(c.get()) != CONNECTION_BAD && estado != PGRES_POLLING_OK && estado != PGRES_POLLING_FAILED) {
        pollfd p{PQsocket(c.get()), short(estado == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (p.fd < 0 || ::poll(&p, 1, int(limite.remainingTime())) <= 0) {
            *sinRespuesta = true;
            return c;
        }
        estado = PQconnectPoll(c.get());
    }
    return c;
}

CausaConexion causaDelServidor(const QString &servidor, int puerto, const QString &base, const QString &usuario,
                               const QString &clave)
{
    bool sinRespuesta = false;
    const auto c = conectarPg(servidor, puerto, base, usuario, clave, EsperaServidorMs, &sinRespuesta);
    if (!c)
        return CausaConexion::Desconocida;
    if (sinRespuesta)
        return CausaConexion::ServidorNoResponde;
    if (PQstatus(c.get()) == CONNECTION_OK)
        return CausaConexion::Desconocida; // it connects now: nothing to tell
    if (PQconnectionNeedsPassword(c.get()))
        return CausaConexion::SinClave;
    const QString codigo = codigoDelServidor(PQerrorMessage(c.get()));
    if (codigo == QLatin1String("28P01"))
        return CausaConexion::ClaveInvalida;
    if (codigo == QLatin1String("28000"))
        return CausaConexion::CuentaRechazada;
    if (codigo == QLatin1String("3D000"))
        return CausaConexion::BaseInexistente;
    return CausaConexion::Desconocida;
}

} // namespace

int PuertoPostgresEfectivo(int puerto)
{
    if (puerto > 0)
        return puerto;
    const int entorno = qEnvironmentVariableIntValue("PGPORT");
    return entorno > 0 ? entorno : 5432;
}

CausaConexion DiagnosticarConexionPostgres(const QString &servidor, int puerto, const QString &base,
                                           const QString &usuario, const QString &clave)
{
    const int efectivo = PuertoPostgresEfectivo(puerto);
    if (const std::optional<CausaConexion> red = causaDeLaRed(servidor, efectivo))
        return *red;
    return causaDelServidor(servidor, efectivo, base, usuario, clave);
}

bool ServidorAdmiteSesion(const QString &servidor, int puerto, const QString &base, const QString &usuario,
                          const QString &clave, int esperaMs)
{
    bool sinRespuesta = false;
    const auto c = conectarPg(servidor, PuertoPostgresEfectivo(puerto), base, usuario, clave, esperaMs, &sinRespuesta);
    return c && !sinRespuesta && PQstatus(c.get()) == CONNECTION_OK;
}
