#pragma once
#include "plataforma/Alias.h"
#include "shell/domain/ContextoDeTrabajo.h"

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
    int CantAlquileresConDueda = 0;   // running contracts in debt (AlquilerConDeuda)
    int Morosos = 0;                  // tenants of those contracts
    int CantSolicitudes = 0;          // active client requests
    int CantImgNoSincronizadas = 0;   // pictures not uploaded to the web space
    int ContratosAVencer = 0;         // contracts ending within the agency's notice months
    int CantPagosVencidos = 0;        // unpaid sale instalments past their due date
};
Q_DECLARE_METATYPE(TDatosDashboard)

// The start-screen counters of the context's agency and user, computed with
// portable queries on `c`. A counter over a table this database does not have
// (sales, consortia, agenda, requests, pictures) is 0. Database errors
// propagate.
TDatosDashboard f_getDatosDashboard(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha);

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
    // `ctx` is a copy of the session's work context taken on the main thread.
    TTDatosDashboard(const AccesoDashboard &acceso, const ContextoDeTrabajo &ctx, const QDate &fecha,
                     QObject *parent = nullptr);

signals:
    void DatosListos(const TDatosDashboard &datos);
    void Fallo(const QString &mensaje);

protected:
    void run() override;

private:
    AccesoDashboard m_acceso;
    ContextoDeTrabajo m_ctx;
    QDate m_fecha;
};
