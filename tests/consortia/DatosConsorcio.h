#pragma once
// The consortium fixture of the window tests: the rows of
// BaseConsorcioMotorBD, with what the windows show recorded.
#include "apoyo/ServiciosGrabados.h"
#include "consortia/DatosConsorcioMotor.h"
#include "consortia/windows/VentanasConsorcios.h"

using BaseConsorcioBD = ConServiciosGrabados<BaseConsorcioMotorBD>;

// The same with the consortium windows registered by name, and lookups of
// what they reported.
class BaseVentanasConsorcioBD : public BaseConsorcioBD
{
protected:
    void SetUp() override
    {
        BaseConsorcioBD::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        RegistrarVentanasConsorcios();
    }

    // A line of a message window containing `texto`.
    bool HayReporteCon(const QString &texto) const
    {
        for (const ReporteMensajes &r : reportes)
            for (const QString &l : r.lineas)
                if (l.contains(texto))
                    return true;
        return false;
    }
    // The same, or a message box containing it.
    bool HayAvisoCon(const QString &texto) const
    {
        if (HayReporteCon(texto))
            return true;
        for (const MensajeGrabado &m : mensajes)
            if (m.texto.contains(texto))
                return true;
        return false;
    }
};
