#pragma once
// The fixture of the invoicing window tests: the one of the engine tests
// with the message and address services recorded.
#include "apoyo/ServiciosGrabados.h"
#include "invoicing/ApoyoFacturacionMotor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace ApoyoFacturacion {
// Processes events until the condition holds, up to `ms` (tests only: the
// program never waits like this).
inline bool Esperar(const std::function<bool()> &condicion, int ms = 20000)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion()) {
        if (reloj.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
}

class BaseFacturacion : public FacturacionDePrueba<ConServiciosGrabados<BaseProyectoBD>>
{
protected:
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        return r;
    }
    QStringList LineasReportes() const
    {
        QStringList r;
        for (const ReporteMensajes &m : reportes)
            r << m.lineas;
        return r;
    }
};
