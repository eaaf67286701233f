#pragma once
// The fixture of the invoicing window tests: the one of the engine tests
// with the message and address services recorded.
#include "apoyo/EsperarHasta.h"
#include "apoyo/ServiciosGrabados.h"
#include "invoicing/ApoyoFacturacionMotor.h"
#include "invoicing/windows/ObtieneCAE_Electronico.h"
#include "plataforma/ui/ServiciosUI.h"

#include <functional>

namespace ApoyoFacturacion {
// Processes events until the condition holds, up to `ms`; false when it
// still does not (tests only: the program never waits like this).
inline bool Esperar(const std::function<bool()> &condicion, int ms = 30000)
{
    return EsperarHasta(condicion, ms);
}

// Hooks the authorisation window: one attempt on connections from `fabrica`,
// then `despues` (more attempts, what it shows), then it is closed as the
// user would when it did not end OK.
inline void EngancharAutorizacion(const TFObtieneCAE_Electronico::FabricaConexion &fabrica,
                                  const std::function<void(TFObtieneCAE_Electronico &)> &despues = {})
{
    Modal::Enganchar("TFObtieneCAE_Electronico", [fabrica, despues](QDialog &d) {
        auto &v = dynamic_cast<TFObtieneCAE_Electronico &>(d);
        v.SetFabricaConexion(fabrica);
        v.AFacturarExecute();
        EXPECT_TRUE(Esperar([&] { return !v.EnCurso(); })) << "the authorisation window's attempt did not end";
        if (despues)
            despues(v);
        if (v.result() != QDialog::Accepted)
            v.ACerrarVentanaExecute();
        return v.result();
    });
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
