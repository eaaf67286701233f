/*
 * Ends a PostgreSQL session at a chosen moment, or closes a database to new connections, so that
 * tests can meet a lost connection. Each cutter's constructor starts a thread with its own
 * connection and returns once that thread is in place or has failed. The thread then polls the
 * server until the session is seen waiting, and terminates it. Esperar() joins the thread before
 * handing over the result. ServidorSinAdmitir works apart from them: it closes the database when
 * built and opens it again at the latest when destroyed.
 */
#include "apoyo/CorteDeSesion.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace CorteDeSesion {

// The number names the server process behind this connection, so it has to be read again after a
// reconnection.
qint64 Sesion(Conexion &c)
{
    return c.Escalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
}

void Terminar(Conexion &otra, qint64 pid)
{
    // With a timeout the call returns once the process has ended: the
    // desk's end of the connection has then been closed.
    EXPECT_TRUE(otra.Escalar(QStringLiteral("SELECT pg_terminate_backend(:pid, 10000)"), {{"pid", pid}}).toBool())
        << "session " << pid << " did not end";
}

namespace {
// Reads `esperando` (a question about session :sesion) on the cutting
// connection every 10 ms, 30 s at most; once it is true, runs `antes` and
// ends the session. True when it ended it.
bool cortarCuando(Conexion &c, qint64 sesion, const QString &esperando, const std::function<void()> &antes = {})
{
    const Parametros p{{"sesion", sesion}};
    QDeadlineTimer limite(30000);
    while (!limite.hasExpired()) {
        if (c.Escalar(esperando, p).toBool()) {
            // Runs while the session is still waiting, since its locks vanish from the server's
            // views once it ends.
            if (antes)
                antes();
            Terminar(c, sesion);
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}
}

CorteAlEscribir::CorteAlEscribir(const PerfilConexion &perfil, const QString &usuario, qint64 sesion,
                                 const QString &tabla)
{
    // The arguments are captured by copy because the thread goes on after the constructor has
    // returned.
    m_hilo = std::thread([this, perfil, usuario, sesion, tabla] {
        bool listo = false;
        try {
            Conexion c(QStringLiteral("Corte"));
            c.Abrir(perfil, usuario);
            Transaccion t(c);
            // A table name cannot be a bound parameter; it goes into the statement's text, so it
            // must be a plain identifier.
            if (!EsIdentificadorSQL(tabla))
                throw ErrorVardelia("not a table: " + tabla);
            // This mode lets plain reads through and blocks writes, so the session stops at its
            // first write to this table. The lock lasts as long as the transaction `t`, which
            // stays open until the cut is over.
            c.Modificar(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(tabla));
            m_listo.release();
            listo = true;
            // The lock manager as it is now (not a snapshot of this transaction).
            m_resultado.cortada =
                cortarCuando(c, sesion, QStringLiteral("SELECT pg_backend_pid() = ANY(pg_blocking_pids(:sesion))"), [&] {
                    // PostgreSQL gives a transaction its id when it first changes or locks rows. A
                    // session that inserted into another table before blocking here counts 1, so
                    // `escribio` is true; one blocked at its very first write counts 0.
                    m_resultado.escribio =
                        c.Escalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = :sesion AND "
                                                 "locktype = 'transactionid' AND granted"),
                                  {{"sesion", sesion}})
                            .toInt()
                        > 0;
                });
        } catch (const std::exception &e) {
            m_resultado.error = TextoDeError(e);
        }
        // When the setup failed, the constructor is still waiting and must be let go; the flag
        // keeps it to one release per acquire.
        if (!listo)
            m_listo.release();
    });
    m_listo.acquire();
}

CorteAlEscribir::~CorteAlEscribir()
{
    // Destroying a thread that was not joined would end the program. If the session never blocks,
    // this can last until the polling gives up.
    Esperar();
}

CorteAlEscribir::Resultado CorteAlEscribir::Esperar()
{
    if (m_hilo.joinable())
        m_hilo.join();
    return m_resultado;
}

CorteAlConfirmar::CorteAlConfirmar(const PerfilConexion &perfil, const QString &usuario, qint64 sesion,
                                   Espera espera)
{
    m_hilo = std::thread([this, perfil, usuario, sesion, espera] {
        bool listo = false;
        try {
            Conexion c(QStringLiteral("CorteAlConfirmar"));
            c.Abrir(perfil, usuario);
            // An advisory lock taken this way belongs to the session, not to a transaction, so it
            // holds without one until this connection closes.
            if (espera == Espera::Cerrojo)
                c.Escalar(QStringLiteral("SELECT pg_advisory_lock(:clave)"), {{"clave", ClaveDelCerrojo}});
            m_listo.release();
            listo = true;
            // Each reading outside a transaction: the server's activity as
            // it is now, not a snapshot.
            m_resultado.cortada = cortarCuando(
                c, sesion,
                espera == Espera::Cerrojo ? QStringLiteral("SELECT pg_backend_pid() = ANY(pg_blocking_pids(:sesion))")
                                          : QStringLiteral("SELECT COUNT(*) > 0 FROM pg_stat_activity"
                                                           " WHERE pid = :sesion AND wait_event = 'SyncRep'"));
        } catch (const std::exception &e) {
            m_resultado.error = TextoDeError(e);
        }
        if (!listo)
            m_listo.release();
    });
    m_listo.acquire();
}

CorteAlConfirmar::~CorteAlConfirmar()
{
    Esperar();
}

CorteAlConfirmar::Resultado CorteAlConfirmar::Esperar()
{
    if (m_hilo.joinable())
        m_hilo.join();
    return m_resultado;
}

bool ServidorConReplicaSincronica(Conexion &c)
{
    // With no standby named, commits do not wait for one, so the SyncRep wait would not appear and
    // the cut would time out.
    const bool hay = !c.Escalar(QStringLiteral("SHOW synchronous_standby_names")).toString().trimmed().isEmpty();
    EXPECT_TRUE(hay) << "the test server names no synchronous standby: start it with scripts/postgres-prueba.sh";
    return hay;
}

ServidorSinAdmitir::ServidorSinAdmitir(const PerfilConexion &perfil, const QString &usuario)
    : m_mantenimiento(std::make_unique<Conexion>(QStringLiteral("SinAdmitir"))), m_base(perfil.baseDatos)
{
    EXPECT_TRUE(EsIdentificadorSQL(m_base)) << m_base.toStdString();
    PerfilConexion servidor = perfil;
    // PostgreSQL refuses to close the database one is connected to, and a connection elsewhere is
    // still there to open it again.
    servidor.baseDatos = QStringLiteral("postgres");
    m_mantenimiento->Abrir(servidor, usuario);
    permitir(false);
}

ServidorSinAdmitir::~ServidorSinAdmitir()
{
    // An exception leaving a destructor would end the program, so it becomes a test failure
    // instead.
    try {
        Admitir();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
}

void ServidorSinAdmitir::Admitir()
{
    // Makes a second call harmless, such as the destructor's after a test has already reopened the
    // database.
    if (!m_cerrado)
        return;
    m_cerrado = false;
    permitir(true);
}

void ServidorSinAdmitir::permitir(bool si)
{
    m_mantenimiento->Modificar(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                                   .arg(m_base, si ? QStringLiteral("true") : QStringLiteral("false")));
}

}
