// A month the agency guarantees, as the debt to the owner composes it and as
// the tenant payment engine composes it for the same month: the same payment,
// line by line, and the owner's debt values it at the figure worked out by
// hand.
#include "owners/DatosPropietarios.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "owners/engine/DeudaPropietario.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <string>

namespace {

class MesGarantizadoBD : public BasePropietariosBD
{
protected:
    void SetUp() override
    {
        BasePropietariosBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // April carries its building expenses, a contract expense, a
        // programmed concept onto the owner's invoice, the tenant's advance
        // and the discount of the 15 days before the start.
        idAlquiler = ContratoGarantizadoDesdeAbril();
        GastoFijo(idAlquiler, {});
        GastoDeContrato(idAlquiler, "Sellado", "150", 1);
        Concepto(idAlquiler, "Pintura", "200", 4, 2024, 1);
        Adelanto(idAlquiler, "100", 4, 2024);
        Reloj::Fijar(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    }

    TAlquiler Contrato()
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        return a;
    }

    static std::string Lineas(const PagoInquilino &p)
    {
        QStringList t;
        for (const LineaPagoInquilino &l : p.lineas)
            t << l.descripcion + "=" + FormatearImporte(l.monto, 2) + (l.codigo.isEmpty() ? "" : "[" + l.codigo + "]");
        return t.join("; ").toStdString();
    }

    // Every field of the payment and of its lines.
    static std::string Todo(const PagoInquilino &p)
    {
        QStringList t;
        const auto fecha = [](const QDate &f) { return f.toString(Qt::ISODate); };
        const auto importe = [](const Importe &i) { return FormatearImporte(i, 4); };
        t << QString::number(p.idPago) << QString::number(p.idAlquiler) << fecha(p.fecha) << fecha(p.fechaProxVto)
          << QString::number(p.nroPago) << QString::number(p.nroPagoHasta) << QString::number(p.nroMesPagado)
          << QString::number(p.anioPagado) << QString::number(p.nroMesPagadoHasta)
          << QString::number(p.anioPagadoHasta) << importe(p.total) << importe(p.saldoUsadoCtaCte)
          << importe(p.montoMora) << importe(p.montoAlquiler) << importe(p.montoAlquilerConDesctos)
          << importe(p.porcComisionInmo) << importe(p.porcComisionFacturable) << importe(p.ajusteComision)
          << importe(p.topeFacturable) << QString::number(p.idMoneda) << p.numRecibo << p.obs
          << QString::number(p.pagado) << QString::number(p.efectivizaRescision);
        for (const LineaPagoInquilino &l : p.lineas)
            t << "[" + l.descripcion << importe(l.monto) << QString::number(l.idGastoFijoGenerico) << l.codigo
              << QString::number(l.entregaPagoAlProp) << QString::number(l.trasladaMontoAFactura)
              << QString::number(l.incluirEnComision) << QString::number(l.imprimible)
              << QString::number(l.idGastoContrato) << QString::number(l.idConceptoProgramado)
              << QString::number(l.idAdelanto) + "]";
        return t.join('|').toStdString();
    }

    int idAlquiler = 0;
};

TEST_F(MesGarantizadoBD, LaDeudaDelPropietarioComponeLoQueComponeElMotorDePagos)
{
    // The agency invoices its fees with 21 % VAT.
    ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    ctx.empresa.facturaIva = true;
    ctx.empresa.porcIva = I("21");
    TAlquiler a = Contrato();
    TFDMPagoAlquiler dm(ctx, &con());
    dm.SetAlquiler(&a);
    ASSERT_TRUE(dm.ComponerPagoGarantizado(1, 4, 2024, Reloj::Hoy()).hecho);
    const PagoInquilino motor = PagoDesdeCopiaGarantizada(con(), dm.CDSAlqGarantizado, dm.CDSAlqGarantizadoDet);

    TAlquiler b = Contrato();
    const PagoInquilino propio = ComponerMesGarantizado(con(), ctx, b, 1, 4, 2024);
    // 15 of April's 30 days fall before the start: 15/30 of the rent and
    // the building expenses (1000 + 300) is discounted.
    EXPECT_EQ(Lineas(propio), "Expensas=300,00[B]; Sellado=150,00; Pintura=200,00[H]; "
                              "Descuento por proporcional en 15 días=-650,00[F]");
    EXPECT_EQ(propio.total, I("1000"));
    EXPECT_EQ(propio.montoAlquilerConDesctos, I("500"));
    EXPECT_EQ(Todo(propio), Todo(motor));

    // What the owner gets for April, by hand: the prorated rent 500 and the
    // concept onto his invoice 200 (the building expenses are paid by the
    // agency, the contract expense is its own) = 700; commission 100 fixed
    // + 5 % of 500 = 125; billable 100 + 2.5 % of 500 = 112.50, its VAT
    // 21 % = 23.625. A settlement of April alone pays him
    // 700 - 125 - 23.625 = 551.375.
    const RentaPropietario renta = CalcularRentaPropietario(propio, b, CargarDatosDeCobro(con(), ctx, b));
    EXPECT_EQ(renta.entregado, I("700"));
    EXPECT_EQ(renta.facturado, I("700"));
    EXPECT_EQ(renta.comision, I("125"));
    EXPECT_EQ(renta.comisionFacturable, I("112.5"));
    const Importe esperado = I("551.375");
    TDeudaPropietario deuda(ctx, &con());
    deuda.Calcular(b);
    ASSERT_FALSE(deuda.Meses().isEmpty());
    const MesDeudaPropietario &abril = deuda.Meses().first();
    EXPECT_TRUE(abril.mostrar && abril.calculable) << abril.motivo.toStdString();
    EXPECT_EQ(abril.total, esperado);
    const DeudaPropietarioDeContrato todas = CalcularDeudasAPropietarios(con(), ctx, idAlquiler).value(idAlquiler);
    ASSERT_FALSE(todas.meses.isEmpty());
    EXPECT_EQ(todas.meses.first().total, esperado);

    // Composing wrote nothing and applied nothing.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ConceptosProgramadosInquilinos WHERE idPagoAplicado IS NOT NULL").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE idPagoCobrado IS NOT NULL").toInt(), 0);
}

// Whether a stored payment already covers one of the months asked for: one
// of several months covers up to its last; one month covers itself, also
// when its stored end is below it.
TEST_F(MesGarantizadoBD, UnPagoCubreLosMesesQueAbarca)
{
    Cobrado(idAlquiler, 2);
    const int varios = Cobrado(idAlquiler, 4);
    const int final = Cobrado(idAlquiler, 9);
    con().Modificar("UPDATE PagosAlquilerEnc SET nroPagoHasta = 6, nroMesPagadoHasta = 6, AnioPagadoHasta = 2024 "
                    "WHERE idPago = :p",
                    {{"p", varios}});
    con().Modificar("UPDATE PagosAlquilerEnc SET nroPagoHasta = 8 WHERE idPago = :p", {{"p", final}});
    struct Caso {
        int desde, hasta;
        bool cubierto;
    };
    const Caso casos[] = {
        {1, 0, false}, {2, 0, true}, {3, 0, false}, {4, 0, true}, {5, 0, true}, {6, 0, true},
        {7, 0, false}, {7, 8, false}, {3, 3, false}, {1, 3, true}, {6, 7, true}, {9, 0, true},
    };
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.desde) + " a " + std::to_string(c.hasta));
        EXPECT_EQ(ExistePagoDeMeses(con(), ctx, idAlquiler, c.desde, c.hasta), c.cubierto);
    }
}

} // namespace
