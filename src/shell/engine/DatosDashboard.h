#pragma once
#include "plataforma/Alias.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QThread>

class Conexion;

// The counters of the start screen for one agency, user and day.
struct TDatosDashboard {
    int CantPersonas = 0;
    int CantInmuebles = 0;            // properties not archived
    int CantAlquileres = 0;           // active contracts
    int CantVentas = 0;               // sales not cancelled
    int CantEventos = 0;              // the user's pending events of the day
    int CantEventosAnteriores = 0;    // the user's pending events of earlier days
    int CantConsorcios = 0;
    int CantInmueblesDisponibles = 0;
    int CantAlquileresConDueda = 0;   // active contracts whose next due date has passed
    int Morosos = 0;                  // tenants of those contracts
    int CantSolicitudes = 0;          // active client requests
    int CantImgNoSincronizadas = 0;   // pictures not uploaded to the web space
    int ContratosAVencer = 0;         // contracts ending within the agency's notice months
    int CantPagosVencidos = 0;        // unpaid sale instalments past their due date
};
Q_DECLARE_METATYPE(TDatosDashboard)

// True when the table exists in the connected database (any case).
bool ExisteTabla(Conexion &c, const QString &tabla);

// The start-screen counters, computed with portable queries on `c`. A counter
// over a table this database does not have (sales, consortia, agenda,
// requests, pictures) is 0. Database errors propagate.
TDatosDashboard f_getDatosDashboard(Conexion &c, int idEmpresa, int idUsuario, const QDate &fecha);

// How the loader reaches the database: the main connection's profile and
// account. Read on the main thread before the loader starts.
struct AccesoDashboard {
    PerfilConexion perfil;
    QString usuario;
    QString clave;
};

// Loads the counters on a worker thread, on a connection of its own opened
// and closed inside the thread; touches no window and no global. The result
// arrives through DatosListos (queued to the receiver's thread); a failure
// through Fallo, with the message only. The thread deletes itself when done.
class TTDatosDashboard : public QThread
{
    Q_OBJECT
public:
    TTDatosDashboard(const AccesoDashboard &acceso, int idEmpresa, int idUsuario, const QDate &fecha,
                     QObject *parent = nullptr);

signals:
    void DatosListos(const TDatosDashboard &datos);
    void Fallo(const QString &mensaje);

protected:
    void run() override;

private:
    AccesoDashboard m_acceso;
    int m_idEmpresa;
    int m_idUsuario;
    QDate m_fecha;
};
