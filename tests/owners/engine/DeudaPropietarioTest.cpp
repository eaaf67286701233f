// The debt to an owner computed over payments already read, without a
// database: which contract months are owed, paid or covered by a range, and
// what each owed month pays the owner, to the cent.
#include "owners/engine/DeudaPropietario.h"
#include "plataforma/Errores.h"
#include "plataforma/ImportesDePrueba.h"
#include "shell/domain/ClassAlquiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tenant payment of a six-month contract from 1 January 2024: rent 1000,
// commission 5 % plus 100 a month, 2.5 % billable.
struct Pago {
    int nroPago;
    int nroPagoHasta = 0;
    const char *total = "1000";
    bool entregado = false; // an owner payment took it
};

PagoInquilino PagoDelMes(int nroPago, int nroPagoHasta, const char *total)
{
    PagoInquilino p;
    p.idPago = 100 + nroPago;
    p.idAlquiler = 1;
    p.nroPago = nroPago;
    p.nroPagoHasta = nroPagoHasta;
    p.nroMesPagado = nroPago;
    p.anioPagado = 2024;
    if (nroPagoHasta) {
        p.nroMesPagadoHasta = nroPagoHasta;
        p.anioPagadoHasta = 2024;
    }
    p.total = I(total);
    p.montoAlquiler = I("1000");
    p.montoAlquilerConDesctos = I("1000");
    p.porcComisionInmo = I("5");
    p.porcComisionFacturable = I("2.5");
    p.ajusteComision = I("100");
    return p;
}

TAlquiler Contrato(bool garantizado)
{
    TAlquiler a;
    a.idAlquiler = 1;
    a.fecha = QDate(2024, 1, 1);
    a.duracionContrato = 6;
    a.diaVto = 10;
    a.Operacion.precio = I("1000");
    a.AlquilerGarantizado = garantizado;
    return a;
}

struct CasoDeuda {
    const char *nombre;
    std::vector<Pago> pagos;
    bool garantizado = false;
    int nroPagoRescision = 0;
    bool iva = false;            // the agency invoices VAT at 21 %
    const char *conceptos = "0"; // the owner's programmed concepts of February
    // expected: the owed months as "month=amount", the months handed over
    // and the total
    const char *adeudados;
    const char *pagados = "";
    const char *total;
};

const CasoDeuda kCasosDeuda[] = {
    {.nombre = "nada adeudado", .adeudados = "", .total = "0"},
    {.nombre = "todo entregado al propietario",
     .pagos = {{1, 0, "1000", true}, {2, 0, "1000", true}},
     .adeudados = "",
     .pagados = "1,2",
     .total = "0"},
    // Month 3 was paid in part: the owner gets what was paid less the whole
    // month's commission.
    {.nombre = "parcialmente pagado",
     .pagos = {{1, 0, "1000", true}, {2}, {3, 0, "600"}},
     .adeudados = "2=850.00;3=450.00",
     .pagados = "1",
     .total = "1300"},
    // A range counts once in its first month and covers the others.
    {.nombre = "rango en su primer mes", .pagos = {{3, 4, "2000"}}, .adeudados = "3=1700.00", .total = "1700"},
    // The month's concepts are added and the VAT of the billable commission
    // (21 % of 25 + 100) is taken off: 1000 + 200 - 150 - 26.25.
    {.nombre = "comision con iva y conceptos",
     .pagos = {{2}},
     .iva = true,
     .conceptos = "200",
     .adeudados = "2=1023.75",
     .total = "1023.75"},
    // Guaranteed: every month whose owner due day (the 10th) passed by
    // 15 March is owed without tenant payment, up to the rescission.
    {.nombre = "garantizado sin pagos",
     .garantizado = true,
     .adeudados = "1=850.00;2=850.00;3=850.00",
     .total = "2550"},
    {.nombre = "garantizado hasta la rescision",
     .pagos = {{1, 0, "1000", true}},
     .garantizado = true,
     .nroPagoRescision = 2,
     .adeudados = "2=850.00",
     .pagados = "1",
     .total = "850"},
};

class DeudaPropietarioLeida : public ::testing::TestWithParam<CasoDeuda>
{
};

TEST_P(DeudaPropietarioLeida, Calcula)
{
    const CasoDeuda &c = GetParam();
    ContextoDeTrabajo ctx;
    ctx.idEmpresa = 1;
    ctx.empresa.facturaIva = c.iva;
    ctx.empresa.porcIva = I("21");
    const TAlquiler alquiler = Contrato(c.garantizado);
    DatosDeCobro datos;
    datos.nroPagoRescision = c.nroPagoRescision;
    QList<PagoInquilinoLeido> pagos;
    for (const Pago &p : c.pagos) {
        PagoInquilinoLeido l;
        l.pago = PagoDelMes(p.nroPago, p.nroPagoHasta, p.total);
        l.datos.idPagoApropietario = p.entregado ? 7 : 0;
        pagos.append(l);
    }
    const QHash<int, Importe> conceptos{{2024 * 12 + 2, I(c.conceptos)}};
    // A guaranteed month without payment is composed as the tenant would
    // pay it; the late fee of a month nobody paid is not taken off the owner.
    auto componer = [](int nroPago, int, int) {
        PagoInquilino p = PagoDelMes(nroPago, 0, "1000");
        p.montoMora = I("50");
        p.idPago = -1;
        return p;
    };

    TDeudaPropietario deuda(ctx);
    deuda.CalcularLeido(alquiler, datos, pagos, conceptos, QDate(2024, 3, 15), componer);

    ASSERT_EQ(deuda.Meses().size(), 6);
    std::string adeudados, pagados;
    Importe suma;
    for (const MesDeudaPropietario &m : deuda.Meses()) {
        EXPECT_EQ(m.nroMes, m.nroPago);
        EXPECT_TRUE(m.calculable) << m.motivo.toStdString();
        if (m.mostrar) {
            adeudados += (adeudados.empty() ? "" : ";") + std::to_string(m.nroPago) + "=" +
                          m.total.ATexto(2).toStdString();
            suma += m.total;
        }
        if (m.pagado)
            pagados += (pagados.empty() ? "" : ",") + std::to_string(m.nroPago);
        EXPECT_FALSE(m.pagado && m.mostrar);
    }
    EXPECT_EQ(adeudados, c.adeudados);
    EXPECT_EQ(pagados, c.pagados);
    EXPECT_EQ(deuda.Total(), I(c.total));
    EXPECT_EQ(suma, deuda.Total());
}

INSTANTIATE_TEST_SUITE_P(DeudaPropietario, DeudaPropietarioLeida, ::testing::ValuesIn(kCasosDeuda),
                         [](const ::testing::TestParamInfo<CasoDeuda> &info) {
                             std::string n = info.param.nombre;
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// A guaranteed month that cannot be composed is still shown, marked not
// valued with the reason, and left out of the total.
TEST(DeudaPropietario, MesGarantizadoSinValorQuedaFueraDelTotal)
{
    ContextoDeTrabajo ctx;
    ctx.idEmpresa = 1;
    TDeudaPropietario deuda(ctx);
    deuda.CalcularLeido(Contrato(true), DatosDeCobro(), {}, {}, QDate(2024, 2, 15), [](int nroPago, int, int) {
        if (nroPago == 2)
            throw ErrorVardelia(QStringLiteral("Sin precio para el mes"));
        return PagoDelMes(nroPago, 0, "1000");
    });
    ASSERT_EQ(deuda.Meses().size(), 6);
    EXPECT_TRUE(deuda.Meses()[1].mostrar);
    EXPECT_FALSE(deuda.Meses()[1].calculable);
    EXPECT_EQ(deuda.Meses()[1].motivo, "Sin precio para el mes");
    EXPECT_EQ(deuda.Total(), I("850"));
}

} // namespace
