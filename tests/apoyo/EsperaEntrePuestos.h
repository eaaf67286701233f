#pragma once
// Races between two desks without fixed pauses. The desk that holds a lock
// waits, where its test holds it, until the other desk is waiting for that
// lock, instead of sleeping a while and hoping the other got there in time:
// on PostgreSQL a server process is waiting for a lock this desk's process
// holds; on SQLite the other desk's connection, watched here, has called its
// busy handler. The test then checks that the wait did happen, so that a slow
// machine cannot pass a race as two desks working one after the other.
#include <QList>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>

class Conexion;

class EsperaEntrePuestos
{
public:
    // While it lives, the desk's SQLite connection tells each wait for
    // another desk's lock (its busy handler, which keeps retrying for up to a
    // minute); the driver's own timeout comes back at its end. On PostgreSQL
    // the desk's server process is known, so that only its waits count.
    // Made and ended on the thread that uses the connection.
    class Vigilancia
    {
    public:
        Vigilancia(EsperaEntrePuestos &espera, Conexion &c);
        ~Vigilancia();
        Vigilancia(const Vigilancia &) = delete;
        Vigilancia &operator=(const Vigilancia &) = delete;

    private:
        static int ocupada(void *dato, int veces);
        EsperaEntrePuestos &m_espera;
        void *m_sqlite = nullptr;
        qint64 m_desde = 0;
        qint64 m_pid = 0;
    };
    std::unique_ptr<Vigilancia> Vigilar(Conexion &c) { return std::make_unique<Vigilancia>(*this, c); }

    // What the desk holding the lock saw of the other one.
    enum class Encuentro {
        Espero,  // the other desk waited for a lock this desk holds
        Termino, // the other desk ended its work meanwhile, without waiting
        Nada     // neither within 30 s
    };
    // On the desk that holds the lock, through its own connection: returns as
    // soon as another desk waits for a lock it holds, or `termino` (the other
    // desk has ended) holds, or after 30 s. On PostgreSQL the other desk is a
    // watched connection seen blocked by this one's server process (any
    // process, while none is watched); on SQLite, a busy call of a watched
    // connection since this call began.
    Encuentro EsperarAlOtro(Conexion &propia, const std::function<bool()> &termino = {});
    // How many times EsperarAlOtro saw the other desk waiting.
    int Esperas() const { return m_esperas; }

    // How a failed check shows an Encuentro.
    friend void PrintTo(Encuentro e, std::ostream *os);

private:
    QList<qint64> pidsVigilados() const;

    std::atomic<qint64> m_ultimaEspera{0}; // ms of the steady clock of the last busy call seen on SQLite
    std::atomic<int> m_esperas{0};
    mutable std::mutex m_guarda;
    QList<qint64> m_pids; // server processes of the watched PostgreSQL connections
};
