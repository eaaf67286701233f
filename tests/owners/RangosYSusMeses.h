#pragma once
// A contract with the four kinds of fixed expenses an owner's figures tell
// apart, and its months paid one at a time or several at once ("Pagar
// varios meses") through the payment engine: what the tests of a range
// against its months build on.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"

#include "owners/engine/LiquidacionPropietario.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <functional>

struct CasoDeRango {
    // The fixed expenses of the property, 20 000, 10 000, 6 000 and 4 000 a month.
    enum Gastos : unsigned {
        DelPropietario = 1, // handed to the owner with the rent
        EntregadoPago = 2,  // the agency pays it and hands the voucher over
        DeLaInmobiliaria = 4,
        SoloEnComision = 8, // the tenant pays it and it counts in the commission
        Todos = 15,
        // 2 000 a month without kind, passed to the owner's invoice
        // ("Trasladar monto"): a line without kind is never the owner's,
        // the agency keeps it.
        SinTipoAFactura = 16,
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

    // What the case adds besides the fixed expenses (Extra flags).
    enum Extra : unsigned {
        // Lines of no single month, charged with the range's second month
        // (with the months alone, in that month): a contract expense of
        // 7 000 (no kind), a concept of 9 000 that goes to the owner
        // ("Trasladar monto") and the owner's "Impuesto" raised by hand by
        // 6 000.
        SinMes = 1,
        // With its third month: a concept of 3 000 delivered paid ("Se
        // entrega pagado", without kind) and the tenant's advance of 5 000.
        ConceptoEntregado = 2,
        // Both contracts guaranteed; the range is not paid by the tenant but
        // composed in guaranteed mode ("varios meses") and paid to the owner
        // from the owners' side, which stores it.
        Garantizado = 4,
        // The agency's price adjustments on: a rent step that does not begin
        // on the 1st charges the difference of the days before the contract
        // day (of kind "H", in the commission).
        AjustesDePrecios = 8,
        // The owner's "Impuesto" raised by hand by 6 000 on the range (with
        // the months alone, in the range's first month).
        ImpuestoAManoPrimerMes = 16,
    };
    unsigned extras = 0;
    // Paid late: the late fee a day (% of the rent, from the 11th of the
    // due month), the day every payment is made and the late fee of the
    // range's months worked by hand. Without them the contract charges
    // 0,2 % a day and everything is paid on the 5th of its first month.
    const char *moraDiaria = nullptr;
    QDate cobro = {};
    const char *moraRango = "";

    // By hand, the range's months (those before it left out): what the
    // owner is handed, the agency's commission and what the tenant pays
    // ("" not worked by hand).
    struct CifrasAMano {
        const char *entregado = "", *comision = "", *pagado = "";
    };
    CifrasAMano aMano = {};
};

// A case with its figures worked by hand.
inline CasoDeRango ConCifrasAMano(CasoDeRango c, const char *entregado, const char *comision, const char *pagado)
{
    c.aMano = {entregado, comision, pagado};
    return c;
}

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
        gasto(CasoDeRango::SinTipoAFactura, "Expensas extraordinarias", "2000", QVariant(), 0, 1, 0);
        if (c.nroRescision > 0)
            Rescision(a, c.nroRescision, c.rescision);
        return a;
    }

    // A change the clerk makes to the lines the payment engine proposed,
    // before the payment is posted.
    using Retoque = std::function<void(TFDMPagoAlquiler &)>;

    // The next month of the contract alone, as the payment engine proposes
    // and posts it on `fecha` (after `retoque`).
    int CobrarUnMes(int idAlquiler, const QDate &fecha, const Retoque &retoque = {})
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(fecha);
        if (retoque) {
            retoque(dm);
            p.total = dm.CalcularTotales(p.nroPago, 0, Importe());
        }
        return dm.AsentarPago(DatosDeAsiento(p), UnaClave()).idPago;
    }

    // The next months up to payment `hasta` as one payment ("Pagar varios
    // meses"), the late fee of its months as the window asks it, after
    // `retoque`.
    int CobrarVariosMeses(int idAlquiler, int hasta, const QDate &fecha, const Retoque &retoque = {})
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(fecha);
        const TFDMPagoAlquiler::PropuestaDePago r = dm.ArmarLineasDelPeriodo(p.nroPago, p.mes, p.anio, hasta);
        dm.ActualizarMora(p.nroPago, p.mes, p.anio, hasta, Importe(), fecha);
        if (retoque)
            retoque(dm);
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

    // The lines of no single month of the case (CasoDeRango::SinMes,
    // ConceptoEntregado) on contract idAlquiler, for the months after the
    // range's first one.
    void LineasSinMes(int idAlquiler, const CasoDeRango &c)
    {
        const QDate primero(c.inicio.year(), c.inicio.month(), 1);
        const QDate segundo = primero.addMonths(c.desde);
        const QDate tercero = primero.addMonths(c.desde + 1);
        if (c.extras & CasoDeRango::SinMes) {
            GastoDeContrato(idAlquiler, "Sellado", "7000", c.desde + 1);
            Concepto(idAlquiler, "Reintegro de arreglos", "9000", segundo.month(), segundo.year(), 1);
        }
        if (c.extras & CasoDeRango::ConceptoEntregado) {
            const int id = Concepto(idAlquiler, "Boleta de gas", "3000", tercero.month(), tercero.year());
            con().Modificar("UPDATE ConceptosProgramadosInquilinos SET entregaPagoAlProp = 1 WHERE idConcepto = :c",
                            {{"c", id}});
            Adelanto(idAlquiler, "5000", tercero.month(), tercero.year());
        }
    }

    // The owner's "Impuesto inmobiliario" line raised by hand by 6 000.
    static void SubirImpuesto(TFDMPagoAlquiler &dm)
    {
        ASSERT_TRUE(dm.qPagoDet.Localizar("descripcion", "Impuesto inmobiliario"));
        const Importe monto = LeerImporte(dm.qPagoDet.Valor("monto"));
        dm.ModificarLinea("Impuesto inmobiliario", false, false, false, true, monto + I("6000"));
    }

    // Months nroPago (the contract's next one) to `hasta` of a guaranteed
    // contract as the payment entry composes them in guaranteed mode with
    // "Pagar varios meses" on `fecha`: the copy the owners' side pays.
    PagoInquilino CopiaGarantizadaDeVariosMeses(int idAlquiler, int hasta, const QDate &fecha)
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        dm.SetCobraMora(false);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(fecha);
        const TFDMPagoAlquiler::PropuestaDePago r = dm.ArmarLineasDelPeriodo(p.nroPago, p.mes, p.anio, hasta);
        TFDMPagoAlquiler::DatosAsiento d = DatosDeAsiento(p);
        d.multiple = true;
        d.nroPagoHasta = hasta;
        const QDate ultimo = QDate(p.anio, p.mes, 1).addMonths(hasta - p.nroPago);
        d.mesHasta = ultimo.month();
        d.anioHasta = ultimo.year();
        d.fechaProxVto = r.fechaProxVto;
        d.rescisionEfectivizada = r.rescisionEfectivizada;
        d.total = dm.CalcularTotales(p.nroPago, hasta, Importe());
        d.pagoGarantizado = true;
        const TFDMPagoAlquiler::ResultadoPagoGarantizado g = dm.GrabarCopiaGarantizada(d);
        EXPECT_TRUE(g.hecho) << g.mensajes.join('\n').toStdString();
        return PagoDesdeCopiaGarantizada(con(), dm.CDSAlqGarantizado, dm.CDSAlqGarantizadoDet,
                                         &dm.CDSAlqGarantizadoDetMes);
    }

    // The settlement of tenant payment idPagoInquilino in one invoice to a
    // registered taxpayer, generated and posted on `fecha`: its key.
    int Liquidar(int idPagoInquilino, const QDate &fecha)
    {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos({idPagoInquilino});
        TLiquidacionPropietario::DatosGeneracion g;
        g.idPropietario = propietario;
        g.idCondIVA = "RI";
        g.fecha = fecha;
        l.Generar(g);
        TLiquidacionPropietario::DatosAsiento d;
        d.fecha = fecha;
        return l.Asentar(d, UnaClave());
    }
};
