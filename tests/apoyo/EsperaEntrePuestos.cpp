/*
 * Two halves meet here: a watched connection leaves traces of its lock waits, and the desk holding
 * the lock polls for them. On SQLite the trace is a time stamp that the busy handler writes into a
 * shared atomic; on PostgreSQL it is a process id kept under a mutex and looked up in the server's
 * lock table. A Vigilancia refers to its EsperaEntrePuestos, which must therefore outlive it.
 */
#include "apoyo/EsperaEntrePuestos.h"

#include "plataforma/Conexion.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

namespace {
qint64 ahoraMs()
{
    return QDeadlineTimer::current().deadline();
}

// The driver's own wait for a busy SQLite database.
constexpr int EsperaDelDriverMs = 5000;
// Longer than EsperaAlOtroMs, so that a desk blocked meanwhile is still retrying when the holder
// gives up at 30 s.
constexpr int EsperaVigiladaMs = 60000;
constexpr int EsperaAlOtroMs = 30000;
}

EsperaEntrePuestos::Vigilancia::Vigilancia(EsperaEntrePuestos &espera, Conexion &c) : m_espera(espera)
{
    if (c.MotorActual() == Motor::PostgreSQL) {
        m_pid = c.Escalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        std::lock_guard<std::mutex> l(m_espera.m_guarda);
        m_espera.m_pids.append(m_pid);
        return;
    }
    if (c.MotorActual() != Motor::SQLite)
        return;
    const QVariant h = c.Base().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        return;
    // The variant holds the pointer itself, so data() is the address of a sqlite3*.
    m_sqlite = *static_cast<sqlite3 *const *>(h.data());
    if (m_sqlite)
        sqlite3_busy_handler(static_cast<sqlite3 *>(m_sqlite), &Vigilancia::ocupada, this);
}

EsperaEntrePuestos::Vigilancia::~Vigilancia()
{
    if (m_pid) {
        std::lock_guard<std::mutex> l(m_espera.m_guarda);
        m_espera.m_pids.removeOne(m_pid);
    }
    // SQLite keeps one busy handler per connection: setting the timeout replaces ocupada, which
    // would otherwise be called with a destroyed object.
    if (m_sqlite)
        sqlite3_busy_timeout(static_cast<sqlite3 *>(m_sqlite), EsperaDelDriverMs);
}

int EsperaEntrePuestos::Vigilancia::ocupada(void *dato, int veces)
{
    auto *v = static_cast<Vigilancia *>(dato);
    const qint64 ahora = ahoraMs();
    // SQLite passes the number of earlier calls for the same lock, so 0 starts a new wait and its
    // minute.
    if (veces == 0)
        v->m_desde = ahora;
    v->m_espera.m_ultimaEspera = ahora;
    // Zero stops the retries and the statement fails as busy; nonzero makes SQLite try again.
    if (ahora - v->m_desde > EsperaVigiladaMs)
        return 0;
    sqlite3_sleep(2);
    return 1;
}

QList<qint64> EsperaEntrePuestos::pidsVigilados() const
{
    std::lock_guard<std::mutex> l(m_guarda);
    return m_pids;
}

EsperaEntrePuestos::Encuentro EsperaEntrePuestos::EsperarAlOtro(Conexion &propia,
                                                                const std::function<bool()> &termino)
{
    const qint64 inicio = ahoraMs();
    QElapsedTimer reloj;
    reloj.start();
    const bool postgres = propia.MotorActual() == Motor::PostgreSQL;
    const qint64 propio = postgres ? propia.Escalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
    // The lock manager is read as it is now (pg_locks is not a snapshot of
    // the transaction, unlike pg_stat_activity): a lock the other desk's
    // process asked for and did not get because this desk's holds it.
    const auto esperaElOtro = [&] {
        QList<qint64> otros = pidsVigilados();
        // If only this desk's own connection is watched, the list becomes empty and any blocked
        // process counts.
        otros.removeAll(propio);
        if (otros.isEmpty())
            return propia
                       .Escalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted"
                                               " AND pg_backend_pid() = ANY (pg_blocking_pids(pid))"))
                       .toInt()
                   > 0;
        for (const qint64 otro : otros)
            if (propia
                    .Escalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND pid = :otro"
                                            " AND pg_backend_pid() = ANY (pg_blocking_pids(pid))"),
                             {{QStringLiteral("otro"), otro}})
                    .toInt()
                > 0)
                return true;
        return false;
    };
    while (reloj.elapsed() < EsperaAlOtroMs) {
        // A wait begun earlier counts through its next retry: with inicio 1000, a call at 999 does
        // not count, but one at 1001 does.
        const bool espera = postgres ? esperaElOtro() : m_ultimaEspera.load() >= inicio;
        if (espera) {
            ++m_esperas;
            return Encuentro::Espero;
        }
        // Looked at after the wait, so a wait seen in the same turn wins over the other desk's
        // end.
        if (termino && termino())
            return Encuentro::Termino;
        QThread::msleep(2);
    }
    return Encuentro::Nada;
}

void PrintTo(EsperaEntrePuestos::Encuentro e, std::ostream *os)
{
    switch (e) {
    case EsperaEntrePuestos::Encuentro::Espero:
        *os << "Espero";
        return;
    case EsperaEntrePuestos::Encuentro::Termino:
        *os << "Termino";
        return;
    case EsperaEntrePuestos::Encuentro::Nada:
        *os << "Nada";
        return;
    }
}
