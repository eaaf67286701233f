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

// The operation the windows' thread is doing: the lost connections it had
// met when it began (-1 outside any) and the level of event loops it runs in.
struct Operacion {
    qint64 perdidas = -1;
    int nivel = -1;
};
Operacion operacionEnCurso;

// An event handled is an operation of its own, but for one sent from inside
// the running one while no other event loop has started (a window shown
// sends its polish and show events): that is part of it. An event of a
// modal window's loop is the innermost operation.
class EventoEnCurso
{
public:
    EventoEnCurso() : m_previa(operacionEnCurso)
    {
        const int nivel = QThread::currentThread()->loopLevel();
        if (operacionEnCurso.perdidas < 0 || operacionEnCurso.nivel != nivel)
            operacionEnCurso = {ErrorConexionPerdida::Encontradas(), nivel};
    }
    ~EventoEnCurso() { operacionEnCurso = m_previa; }
    EventoEnCurso(const EventoEnCurso &) = delete;
    EventoEnCurso &operator=(const EventoEnCurso &) = delete;

private:
    Operacion m_previa;
};
}

bool LaOperacionEnCursoPerdioLaConexion()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && operacionEnCurso.perdidas >= 0
           && ErrorConexionPerdida::Encontradas() > operacionEnCurso.perdidas;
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
