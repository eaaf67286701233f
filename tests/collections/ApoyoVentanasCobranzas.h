#pragma once
// The rental collection windows on a database with the collection rows of
// DatosDeCobro: the message service recorded, a user of the first group who
// may add, modify and delete, and every dialog hook undone at the end.
#include "apoyo/ServiciosGrabados.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/ui/ServiciosUI.h"

class VentanasDeCobroBD : public ConServiciosGrabados<BaseCobranzasBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseCobranzasBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.idGrupo = 1;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        ConServiciosGrabados<BaseCobranzasBD>::TearDown();
    }
};
