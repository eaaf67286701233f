#include "apoyo/CorteDeSesion.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace CorteDeSesion {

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

CorteAlEscribir::CorteAlEscribir(const PerfilConexion &perfil, const QString &usuario, qint64 sesion,
                                 const QString &tabla)
{
    m_hilo = std::thread([this, perfil, usuario, sesion, tabla] {
        bool listo = false;
        try {
            Conexion c(QStringLiteral("Corte"));
            c.Abrir(perfil, usuario);
            Transaccion t(c);
            if (!EsIdentificadorSQL(tabla))
                throw ErrorVardelia("not a table: " + tabla);
            c.Modificar(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(tabla));
            m_listo.release();
            listo = true;
            const Parametros p{{"sesion", sesion}};
            QDeadlineTimer limite(30000);
            while (!limite.hasExpired()) {
                // The lock manager as it is now (not a snapshot of this transaction).
                if (c.Escalar(QStringLiteral("SELECT pg_backend_pid() = ANY(pg_blocking_pids(:sesion))"), p).toBool()) {
                    m_resultado.escribio =
                        c.Escalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = :sesion AND "
                                                 "locktype = 'transactionid' AND granted"),
                                  p)
                            .toInt()
                        > 0;
                    Terminar(c, sesion);
                    m_resultado.cortada = true;
                    break;
                }
                QThread::msleep(10);
            }
        } catch (const std::exception &e) {
            m_resultado.error = TextoDeError(e);
        }
        if (!listo)
            m_listo.release();
    });
    m_listo.acquire();
}

CorteAlEscribir::~CorteAlEscribir()
{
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
            const Parametros p{{"sesion", sesion}, {"clave", ClaveDelCerrojo}};
            if (espera == Espera::Cerrojo)
                c.Escalar(QStringLiteral("SELECT pg_advisory_lock(:clave)"), p);
            m_listo.release();
            listo = true;
            // Each reading outside a transaction: the server's activity as
            // it is now, not a snapshot.
            const QString esperando =
                espera == Espera::Cerrojo
                    ? QStringLiteral("SELECT pg_backend_pid() = ANY(pg_blocking_pids(:sesion))")
                    : QStringLiteral("SELECT COUNT(*) > 0 FROM pg_stat_activity WHERE pid = :sesion"
                                     " AND wait_event = 'SyncRep'");
            QDeadlineTimer limite(30000);
            while (!limite.hasExpired()) {
                if (c.Escalar(esperando, p).toBool()) {
                    Terminar(c, sesion);
                    m_resultado.cortada = true;
                    break;
                }
                QThread::msleep(10);
            }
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
    const bool hay = !c.Escalar(QStringLiteral("SHOW synchronous_standby_names")).toString().trimmed().isEmpty();
    EXPECT_TRUE(hay) << "the test server names no synchronous standby: start it with scripts/postgres-prueba.sh";
    return hay;
}

ServidorSinAdmitir::ServidorSinAdmitir(const PerfilConexion &perfil, const QString &usuario)
    : m_mantenimiento(std::make_unique<Conexion>(QStringLiteral("SinAdmitir"))), m_base(perfil.baseDatos)
{
    EXPECT_TRUE(EsIdentificadorSQL(m_base)) << m_base.toStdString();
    PerfilConexion servidor = perfil;
    servidor.baseDatos = QStringLiteral("postgres");
    m_mantenimiento->Abrir(servidor, usuario);
    permitir(false);
}

ServidorSinAdmitir::~ServidorSinAdmitir()
{
    try {
        Admitir();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
}

void ServidorSinAdmitir::Admitir()
{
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
