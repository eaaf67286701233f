#include "plataforma/ui/Aplicacion.h"

#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QThread>

namespace {
AplicacionVardelia::Aviso &aviso()
{
    static AplicacionVardelia::Aviso a;
    return a;
}

void avisar(const std::exception *error)
{
    if (aviso())
        aviso()(error);
    else
        ReportarErrorNoAtendido(error);
}

// The lost connections the windows' thread had met when the event it is
// handling began; -1 outside any event.
qint64 perdidasAlEmpezarElEvento = -1;

class EventoEnCurso
{
public:
    EventoEnCurso() : m_previo(perdidasAlEmpezarElEvento)
    {
        perdidasAlEmpezarElEvento = ErrorConexionPerdida::Encontradas();
    }
    ~EventoEnCurso() { perdidasAlEmpezarElEvento = m_previo; }
    EventoEnCurso(const EventoEnCurso &) = delete;
    EventoEnCurso &operator=(const EventoEnCurso &) = delete;

private:
    qint64 m_previo;
};
}

bool LaOperacionEnCursoPerdioLaConexion()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && perdidasAlEmpezarElEvento >= 0
           && ErrorConexionPerdida::Encontradas() > perdidasAlEmpezarElEvento;
}

AplicacionVardelia::AplicacionVardelia(int &argc, char **argv) : QApplication(argc, argv) {}

void AplicacionVardelia::FijarAviso(Aviso a)
{
    aviso() = std::move(a);
}

bool AplicacionVardelia::notify(QObject *receptor, QEvent *evento)
{
    // Only the windows' thread reports; an error on another thread goes on
    // as before (the work there has its own catch).
    if (QThread::currentThread() != thread())
        return QApplication::notify(receptor, evento);
    const EventoEnCurso enCurso;
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &e) {
        avisar(&e);
    } catch (...) {
        avisar(nullptr);
    }
    return false;
}

void ReportarErrorNoAtendido(const std::exception *error)
{
    if (error && AvisarConexionPerdida(*error, QStringLiteral("la acción no se completó")))
        return;
    if (error)
        MostrarErrorInesperado(QStringLiteral("realizar la acción"), *error);
    else
        MostrarErrorInesperado(QStringLiteral("realizar la acción"), QStringLiteral("Error desconocido."));
}
