#pragma once
// The fixture of the invoicing window tests: the one of the engine tests
// with the message and address services recorded.
#include "apoyo/ServiciosGrabados.h"
#include "invoicing/ApoyoFacturacionMotor.h"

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
