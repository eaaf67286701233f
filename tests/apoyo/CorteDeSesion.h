#pragma once
// A desk's server session ended from another connection, as a restart of
// the server or an administrator ends it, and a server that does not let
// new sessions in yet (PostgreSQL only).
#include "plataforma/Alias.h"

#include <QString>
#include <QtGlobal>

#include <QSemaphore>

#include <atomic>
#include <memory>
#include <thread>

class Conexion;

namespace CorteDeSesion {
// The server process of the connection's session.
qint64 Sesion(Conexion &c);
// Ends session `pid` through `otra` and waits until its process is gone.
void Terminar(Conexion &otra, qint64 pid);

// A save cut halfway, as a restart of the server cuts it: another
// connection of its own thread holds `tabla` locked against writers (reads
// go on) from the constructor on; when the desk's session `sesion` waits
// there, inside its transaction, the session is ended and the lock let go.
// The desk's operation runs on the test's thread once the constructor has
// returned; Esperar() then tells whether the cut happened (30 s at most).
class CorteAlEscribir
{
public:
    CorteAlEscribir(const PerfilConexion &perfil, const QString &usuario, qint64 sesion, const QString &tabla);
    ~CorteAlEscribir();
    CorteAlEscribir(const CorteAlEscribir &) = delete;
    CorteAlEscribir &operator=(const CorteAlEscribir &) = delete;
    struct Resultado {
        bool cortada = false;  // the session was ended while it waited for the table
        bool escribio = false; // it had written already in that transaction
        QString error;         // what the holding connection threw
    };
    Resultado Esperar();

private:
    std::thread m_hilo;
    QSemaphore m_listo;
    Resultado m_resultado;
};

// A confirmation cut while the server stays up: the desk's COMMIT waits,
// and while it waits its session `sesion` is ended from another connection
// of its own thread. What it waits for:
// - Cerrojo: the advisory lock ClaveDelCerrojo, held by that connection from
//   the constructor on, which a deferred trigger of the test takes when the
//   transaction commits: the session ends before anything is written, and
//   the server's last word (57P01) reaches the desk;
// - Replica: a synchronous standby that never answers (the test server
//   names one, see scripts/postgres-prueba.sh), in a session that turned
//   synchronous_commit on: the transaction is written, and the session ends
//   without a word, no answer and no error code reaching the desk.
// The desk's operation runs on the test's thread once the constructor has
// returned; Esperar() then tells whether the cut happened (30 s at most).
class CorteAlConfirmar
{
public:
    enum class Espera { Cerrojo, Replica };
    static constexpr qint64 ClaveDelCerrojo = 7301;
    CorteAlConfirmar(const PerfilConexion &perfil, const QString &usuario, qint64 sesion, Espera espera);
    ~CorteAlConfirmar();
    CorteAlConfirmar(const CorteAlConfirmar &) = delete;
    CorteAlConfirmar &operator=(const CorteAlConfirmar &) = delete;
    struct Resultado {
        bool cortada = false; // the session was ended while its COMMIT waited
        QString error;        // what the cutting connection threw
    };
    Resultado Esperar();

private:
    std::thread m_hilo;
    QSemaphore m_listo;
    Resultado m_resultado;
};

// The test server makes a COMMIT wait for a synchronous standby (Replica
// above); false, with a failure added, on a server that does not.
bool ServidorConReplicaSincronica(Conexion &c);

// While it lives, the server lets no new session into the profile's
// database (sessions already open go on).
class ServidorSinAdmitir
{
public:
    ServidorSinAdmitir(const PerfilConexion &perfil, const QString &usuario);
    ~ServidorSinAdmitir();
    ServidorSinAdmitir(const ServidorSinAdmitir &) = delete;
    ServidorSinAdmitir &operator=(const ServidorSinAdmitir &) = delete;
    // Lets sessions in again before the end.
    void Admitir();

private:
    void permitir(bool si);
    std::unique_ptr<Conexion> m_mantenimiento; // on the server's own database: a database cannot close itself
    QString m_base;
    bool m_cerrado = true;
};
}
