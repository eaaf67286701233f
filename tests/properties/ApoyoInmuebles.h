#pragma once
// The fixture of the property window tests: the engine tests' fixture
// (ApoyoInmueblesMotor.h) with the main data module's lists (for the
// editor's choice lists) and the messages recorded.
#include "apoyo/ServiciosGrabados.h"
#include "properties/ApoyoInmueblesMotor.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "shell/kit/ModuloDatos.h"

#include <memory>

class BaseInmueblesBD : public ConServiciosGrabados<BaseInmueblesMotorBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseInmueblesMotorBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = dm.get();
    }
    void TearDown() override
    {
        DM = nullptr;
        dm.reset();
        ConServiciosGrabados<BaseInmueblesMotorBD>::TearDown();
    }

    // As the user choosing the row with that text in a list.
    static void Elegir(TDBTarvoLookupComboBox *combo, const QString &texto)
    {
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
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
        for (const ReporteMensajes &rep : reportes)
            r << rep.lineas;
        return r;
    }

    std::unique_ptr<TDM> dm;
};
