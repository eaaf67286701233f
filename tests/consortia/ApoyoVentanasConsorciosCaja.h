/*
 * Adds the session globals to the cash rows, since window code works with them and not only with
 * the ctx of the base fixture. SetUp fills them once the base has its keys, and TearDown clears
 * the hooks, clock, parameters and agency before the base is taken down. Textos and Dice then
 * search what was recorded.
 */
#pragma once
// The consortium windows on a database with the consortium cash rows of
// ApoyoCajaConsorcios: the clock fixed on 05/03/2025 17:45, a user with
// every right, the message service recorded.
#include "apoyo/ServiciosGrabados.h"
#include "consortia/ApoyoCajaConsorcios.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QDateTime>
#include <memory>

class BaseVentanasCajaConsorciosBD : public ConServiciosGrabados<BaseCajaConsorciosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseCajaConsorciosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(17, 45)));
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        SoloLectura = false;
        ParametrosEmpresa = TParametros();
        // Has to follow the reset above, which would otherwise wipe the flag.
        ParametrosEmpresa.habilitarCierreCajaCO = true;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        EmpresaActual = empresa;
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        Reloj::Fijar(QDateTime());
        ParametrosEmpresa = TParametros();
        SoloLectura = false;
        EmpresaActual.reset();
        ConServiciosGrabados<BaseCajaConsorciosBD>::TearDown();
    }
    // The new recorder writes to the same two lists, so messages recorded earlier are kept.
    void Responder(int r) { ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r)); }
    // Message boxes come first and report lines after them, so the order is not that of
    // appearance.
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        for (const ReporteMensajes &rep : reportes)
            r << rep.lineas;
        return r;
    }
    // Matches any part of a text, case included.
    bool Dice(const QString &parte) const
    {
        for (const QString &t : Textos())
            if (t.contains(parte))
                return true;
        return false;
    }
};

