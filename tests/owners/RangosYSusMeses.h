#pragma once
// A contract with the four kinds of fixed expenses an owner's figures tell
// apart, and its months paid one at a time or several at once ("Pagar
// varios meses") through the payment engine: what the tests of a range
// against its months build on.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"

#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

struct CasoDeRango {
    // The fixed expenses of the property, 20 000, 10 000, 6 000 and 4 000 a month.
    enum Gastos : unsigned {
        DelPropietario = 1, // handed to the owner with the rent
        EntregadoPago = 2,  // the agency pays it and hands the voucher over
        DeLaInmobiliaria = 4,
        SoloEnComision = 8, // the tenant pays it and it counts in the commission
        Todos = 15,
    };
    const char *nombre;
    QDate inicio; // the contract's start; due on the 10th
    int duracion;
    unsigned gastos;
    bool aplicaTope;     // the property type applies the billable cap
    const char *tope;    // the contract's billable cap ("0": none)
    int escalon;         // a rent step of 20 000 from that payment (0: none)
    int nroRescision;    // the rescission takes effect in that payment on `rescision`
    QDate rescision;
    int pagadosAntes;    // months paid one at a time on both contracts first
    int desde, hasta;    // the range
    // By hand, the settlement of every month paid one at a time: what it
    // pays ("Total a cobrar"), what the range's months are invoiced, the
    // expenses transferred apart ("" not worked by hand).
    const char *liquidacion, *facturadoRango, *trasladados;
    // Paid late: the late fee a day (% of the rent, from the 11th of the
    // due month), the day every payment is made and the late fee of the
    // range's months worked by hand. Without them the contract charges
    // 0,2 % a day and everything is paid on the 5th of its first month.
    const char *moraDiaria = nullptr;
    QDate cobro = {};
    const char *moraRango = "";
};

class BaseRangosBD : public BasePropietariosBD
{
protected:
    void SetUp() override
    {
        BasePropietariosBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        AgenciaActual();
        ParametrosEmpresa.permitirLiquidacionNegativa = false;
    }

    int Generico(const char *codigo)
    {
        return Valor("SELECT idGastoFijoGenerico FROM GastosFijosGenericos WHERE codigo = :c", {{"c", codigo}})
            .toInt();
    }

    int ContratoDelCaso(const QString &codigo, const CasoDeRango &c)
    {
        DatosInmueble di;
        di.codigo = codigo;
        di.direccion = "Calle " + codigo;
        const int inm = Inmueble(propietario, di);
        OperacionAlquiler(inm, "100000", c.tope);
        DatosContrato dc;
        dc.fecha = c.inicio;
        dc.fechaPrimerVto = QDate(c.inicio.year(), c.inicio.month(), 10);
        dc.diaVto = 10;
        dc.diaInicialCalculoMora = 11;
        dc.monto = "100000";
        dc.tope = c.tope;
        dc.duracion = c.duracion;
        if (c.moraDiaria)
            dc.porcMora = c.moraDiaria;
        const int a = Contrato(inm, Persona("Inquilino " + codigo), dc);
        con().Modificar("UPDATE Alquileres SET porcComisionInmo = :c, porcComisionFacturable = :c, "
                        "ajusteComision = 0 WHERE idAlquiler = :a",
                        {{"c", Dinero("5")}, {"a", a}});
        if (c.escalon > 0)
            Ajuste(a, c.escalon, c.duracion + 1, "20000", c.tope);
        auto gasto = [&](unsigned tipo, const char *descripcion, const char *monto, QVariant generico, int entrega,
                         int traslada, int comision) {
            if (!(c.gastos & tipo))
                return;
            DatosGastoFijo g;
            g.descripcion = descripcion;
            g.monto = monto;
            g.idGenerico = generico;
            g.entrega = entrega;
            g.traslada = traslada;
            g.comision = comision;
            GastoFijo(a, g);
        };
        gasto(CasoDeRango::DelPropietario, "Impuesto inmobiliario", "20000", Generico("I"), 0, 1, 0);
        gasto(CasoDeRango::EntregadoPago, "Tasas municipales", "10000", Generico("T"), 1, 0, 0);
        gasto(CasoDeRango::DeLaInmobiliaria, "Gastos de administración", "6000", QVariant(), 0, 0, 0);
        gasto(CasoDeRango::SoloEnComision, "Servicios", "4000", Generico("S"), 0, 0, 1);
        if (c.nroRescision > 0)
            Rescision(a, c.nroRescision, c.rescision);
        return a;
    }

    // The next month of the contract alone, as the payment engine proposes
    // and posts it on `fecha`.
    int CobrarUnMes(int idAlquiler, const QDate &fecha)
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        return dm.AsentarPago(DatosDeAsiento(dm.ProponerPagoNuevo(fecha)), UnaClave()).idPago;
    }

    // The next months up to payment `hasta` as one payment ("Pagar varios
    // meses"), the late fee of its months as the window asks it.
    int CobrarVariosMeses(int idAlquiler, int hasta, const QDate &fecha)
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(fecha);
        const TFDMPagoAlquiler::PropuestaDePago r = dm.ArmarLineasDelPeriodo(p.nroPago, p.mes, p.anio, hasta);
        dm.ActualizarMora(p.nroPago, p.mes, p.anio, hasta, Importe(), fecha);
        TFDMPagoAlquiler::DatosAsiento d = DatosDeAsiento(p);
        d.multiple = true;
        d.nroPagoHasta = hasta;
        const QDate ultimo = QDate(p.anio, p.mes, 1).addMonths(hasta - p.nroPago);
        d.mesHasta = ultimo.month();
        d.anioHasta = ultimo.year();
        d.fechaProxVto = r.fechaProxVto;
        d.rescisionEfectivizada = r.rescisionEfectivizada;
        d.total = dm.CalcularTotales(p.nroPago, hasta, Importe());
        return dm.AsentarPago(d, UnaClave()).idPago;
    }

};
