#include "invoicing/engine/BloqueoAFIP.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QtEndian>

namespace {
// A stable 64-bit key for the name (the same on every desk).
qint64 claveDe(const QString &nombre)
{
    const QByteArray h = QCryptographicHash::hash(nombre.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(h.constData());
}

QString textoEspera()
{
    return QStringLiteral("Otra terminal está autorizando comprobantes de este punto de venta en AFIP. Espere unos "
                          "instantes y vuelva a intentarlo.");
}
}

BloqueoAFIP::BloqueoAFIP(Conexion &c, const QString &nombre, int msEspera) : m_con(c), m_clave(claveDe(nombre))
{
    QDeadlineTimer limite(msEspera);
    m_postgres = c.MotorActual() == Motor::PostgreSQL;
    if (m_postgres) {
        // Outside any transaction the lock belongs to the session, so commits
        // made while it is held do not release it.
        while (!c.Escalar(QStringLiteral("SELECT pg_try_advisory_lock(:clave)"), {{QStringLiteral("clave"), m_clave}})
                    .toBool()) {
            if (limite.hasExpired())
                throw ErrorVardelia(textoEspera());
            QThread::msleep(50);
        }
        // The lock lives in this server session: if the session ends, the
        // work under the lock fails rather than going on in a new session
        // without it.
        c.RetenerSesion();
        return;
    }
    const QString base = QFileInfo(c.Perfil().baseDatos).absoluteFilePath();
    m_archivo = std::make_unique<QLockFile>(base + QStringLiteral(".afip-%1.lock").arg(quint64(m_clave), 16, 16,
                                                                                         QLatin1Char('0')));
    // No time-based staleness: a lock whose process is gone is taken over.
    m_archivo->setStaleLockTime(0);
    while (!m_archivo->tryLock(50)) {
        if (m_archivo->error() == QLockFile::PermissionError || m_archivo->error() == QLockFile::UnknownError)
            throw ErrorVardelia(QStringLiteral("No se pudo crear el bloqueo de autorización junto a la base de datos."));
        if (limite.hasExpired())
            throw ErrorVardelia(textoEspera());
    }
}

BloqueoAFIP::~BloqueoAFIP()
{
    if (m_postgres) {
        try {
            m_con.Escalar(QStringLiteral("SELECT pg_advisory_unlock(:clave)"), {{QStringLiteral("clave"), m_clave}});
        } catch (...) {
            // The session's end releases it anyway.
        }
        m_con.LiberarSesion();
    } else if (m_archivo) {
        m_archivo->unlock();
    }
}
