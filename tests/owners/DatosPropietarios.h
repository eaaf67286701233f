#pragma once
// Rows the tests of owner payments build on: an owner with contracts and
// collected tenant payments, the owner receipt series, collecting entities.
#include "collections/DatosDeCobro.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "owners/engine/DMPagoAPropietario.h"
#include "shell/domain/ContextoDeTrabajo.h"

class BasePropietariosBD : public BaseCobranzasBD
{
protected:
    void SetUp() override
    {
        BaseCobranzasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        propietario = Persona("Dueño Pérez");
    }

    // The agency as the windows read it (EmpresaActual); returned for the
    // settings a test adds.
    std::shared_ptr<TEmpresa> AgenciaActual()
    {
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        EmpresaActual = empresa;
        return empresa;
    }

    // A contract of the owner on a new property with a rent of `monto`.
    int ContratoDe(const QString &codigo, const char *monto = "1000", bool garantizado = false,
                   const char *tope = "0")
    {
        DatosInmueble di;
        di.codigo = codigo;
        di.direccion = "Calle " + codigo;
        const int inm = Inmueble(propietario, di);
        OperacionAlquiler(inm, monto, tope);
        DatosContrato dc;
        dc.monto = monto;
        dc.tope = tope;
        dc.fecha = QDate(2024, 1, 1);
        dc.fechaPrimerVto = QDate(2024, 1, 10);
        const int id = Contrato(inm, Persona("Inquilino " + codigo), dc);
        if (garantizado)
            con().Modificar("UPDATE Alquileres SET AlquilerGarantizado = 1 WHERE idAlquiler = :a", {{"a", id}});
        return id;
    }

    // A collected payment of month `mes` of 2024 (contract month `mes`).
    int Cobrado(int idAlquiler, int mes, const char *total = "1000")
    {
        DatosPago d;
        d.nroPago = mes;
        d.mes = mes;
        d.fecha = QDate(2024, mes, 10);
        d.fechaProxVto = QDate(2024, mes, 10).addMonths(1);
        d.total = total;
        d.aCuenta = total;
        const int id = PagoCompleto(idAlquiler, d);
        con().Modificar("UPDATE PagosAlquilerEnc SET montoAlquilerConDesctos = montoAlquiler, porcComisionInmo = :c, "
                        "porcComisionFacturable = :cf, ajusteComision = 0 WHERE idPago = :p",
                        {{"c", Dinero("5")}, {"cf", Dinero("2.5")}, {"p", id}});
        return id;
    }

    void SerieAgencia(QVariant sucursal, QVariant ultimo)
    {
        con().Modificar("UPDATE Parametros SET NumSucursalProp = :s, NumReciboProp = :n WHERE idEmpresa = :e",
                        {{"s", sucursal}, {"n", ultimo}, {"e", idEmpresa}});
    }

    int Entidad(QVariant sucursal, QVariant ultimo)
    {
        return con()
            .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, NumSucursalProp, NumReciboProp, idEmpresa) "
                     "VALUES ('Cobranzas Sur', :s, :n, :e) RETURNING idRecaudadora",
                     {{"s", sucursal}, {"n", ultimo}, {"e", idEmpresa}})
            .toInt();
    }

    // The month the agency guarantees, composed by the tenant payment engine
    // the way the entry's guaranteed mode does.
    PagoInquilino CopiaGarantizada(int idAlquiler)
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        dm.SetModo('A');
        dm.SetCobraMora(false);
        dm.AbrirEncabezado(0);
        dm.AbrirDetalle(0);
        dm.PrepararRegistro('A', dm.qPagoEnc);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 7, 5));
        TFDMPagoAlquiler::DatosPagoGarantizado d;
        d.idAlquiler = idAlquiler;
        d.nroPago = p.nroPagoActual;
        d.total = p.total;
        d.mesPagado = p.mes;
        d.anioPagado = p.anio;
        d.fecha = p.fechaPago;
        d.fechaProxVto = p.fechaProxVto;
        dm.ArmarPagoGarantizado(d);
        dm.CopiarDetalleAGarantizado();
        return PagoDesdeCopiaGarantizada(con(), dm.CDSAlqGarantizado, dm.CDSAlqGarantizadoDet);
    }

    QVariant Valor(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p); }

    TDMPagoAPropietario::DatosAsiento Asiento(int mes = 0)
    {
        TDMPagoAPropietario::DatosAsiento d;
        d.fecha = QDate(2024, 7, 5);
        d.mes = mes;
        d.anio = mes ? 2024 : 0;
        d.idPropietario = propietario;
        d.idCondIVA = "RI";
        return d;
    }

    int propietario = 0;
};
