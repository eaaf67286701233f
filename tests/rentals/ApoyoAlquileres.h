#pragma once
// The fixture of the contract desk's tests: a fresh database with the
// collections' rows at hand, the messages recorded, 5 June 2024, a user with
// every right and the agency "Inmobiliaria Sur" as the current one.
#include "apoyo/ServiciosGrabados.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Reloj.h"

class BaseAlquileresBD : public ConServiciosGrabados<BaseCobranzasBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseCobranzasBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        SoloLectura = false;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = "Inmobiliaria Sur";
        empresa->telefonos = "4444-5555";
        empresa->email = "info@sur.com.ar";
        EmpresaActual = empresa;
    }
};
