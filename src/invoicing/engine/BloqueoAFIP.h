#pragma once
#include <QString>

#include <memory>

class Conexion;
class QLockFile;

// A lock by name shared by every desk of the database, held across
// transactions (a voucher is committed as pending while its lock is held):
// a session advisory lock on PostgreSQL, a lock file beside the database on
// SQLite. The constructor waits for it up to `msEspera` and throws
// ErrorVardelia when it cannot be had; the destructor releases it.
class BloqueoAFIP
{
public:
    BloqueoAFIP(Conexion &c, const QString &nombre, int msEspera = 180000);
    ~BloqueoAFIP();
    BloqueoAFIP(const BloqueoAFIP &) = delete;
    BloqueoAFIP &operator=(const BloqueoAFIP &) = delete;

private:
    Conexion &m_con;
    qint64 m_clave = 0;
    bool m_postgres = false;
    std::unique_ptr<QLockFile> m_archivo;
};
