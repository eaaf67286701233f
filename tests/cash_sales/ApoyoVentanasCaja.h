#pragma once
// The windows of the cash books on a database with the cash rows of
// ApoyoCaja, the message service recorded and the clock fixed.
#include "apoyo/ServiciosGrabados.h"
#include "cash_sales/ApoyoCaja.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QDateTime>
#include <memory>

class CajaVentanasBD : public ConServiciosGrabados<BaseCajaBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseCajaBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        EmpresaActual = empresa;
        Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(15, 20)));
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        Reloj::Fijar(QDateTime());
        SoloLectura = false;
        EntradasSalidasConsorcios = false;
        EmpresaActual.reset();
        ConServiciosGrabados<BaseCajaBD>::TearDown();
    }
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        for (const ReporteMensajes &rep : reportes)
            r << rep.lineas;
        return r;
    }
    int Contar(const QString &sql) { return con().Escalar(sql).toInt(); }
};

// The sales windows, which work on the program's main connection, with a
// user who may add, modify and delete.
class VentanasVentasBD : public CajaVentanasBD
{
protected:
    void SetUp() override
    {
        CajaVentanasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.idEmpresa = idEmpresa;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        // The editors work on the program's main connection.
        FijarConexionPrincipal([this] { return &con(); });
    }
    void TearDown() override
    {
        FijarConexionPrincipal({});
        CajaVentanasBD::TearDown();
    }
};
