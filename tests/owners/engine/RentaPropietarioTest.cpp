// What an owner gets for a tenant payment: one table over the billable cap
// and the property type's switch, prorated months, ranges, lines in the
// commission, the tenant's credit and the late fee.
#include "owners/engine/RentaPropietario.h"
#include "plataforma/ImportesDePrueba.h"
#include "shell/domain/ClassAlquiler.h"

#include <gtest/gtest.h>

namespace {

struct CasoRenta {
    const char *nombre;
    // contract
    QDate inicio = QDate(2024, 1, 1);
    int duracion = 24;
    const char *tope = "0";
    bool aplicaTope = false;
    // payment
    int nroPago = 2;
    int nroPagoHasta = 0;
    int mes = 2;
    int anio = 2024;
    const char *total = "1000";
    const char *credito = "0";
    const char *mora = "0";
    const char *alquiler = "1000";
    const char *conDescuentos = "1000";
    int escalonDesde = 0; // a rent step of `escalon` from that payment on
    const char *escalon = "0";
    QList<LineaPagoInquilino> lineas;
    // expected
    const char *entregado;
    const char *facturado;
    const char *complemento;
    const char *comision;
    const char *comisionFacturable;
    int meses = 1;
    const char *periodo = "Febrero de 2024";
};

LineaPagoInquilino LineaDePago(const char *monto, const char *codigo, bool entrega, bool traslada, bool comision)
{
    LineaPagoInquilino l;
    l.descripcion = "Gasto";
    l.monto = I(monto);
    l.codigo = QString::fromLatin1(codigo);
    l.idGastoFijoGenerico = l.codigo.isEmpty() ? -1 : 1;
    l.entregaPagoAlProp = entrega;
    l.trasladaMontoAFactura = traslada;
    l.incluirEnComision = comision;
    return l;
}

// Commission 5 %, billable 2.5 %, 100 fixed per month. A property type
// that applies the billable cap caps the billable commission and invoices
// the whole amount; one that does not bills the commission on the whole
// rent and leaves the rent above the cap out of the invoice (complement).
const CasoRenta kCasosRenta[] = {
    // 100 + 2.5 % of 1000 = 125 billable; 1000 - 800 above the cap.
    {.nombre = "tipo sin tope: el excedente es complemento", .tope = "800", .aplicaTope = false,
     .entregado = "1000", .facturado = "800", .complemento = "200", .comision = "150", .comisionFacturable = "125"},
    {.nombre = "tipo sin tope y tope cero", .tope = "0", .aplicaTope = false, .entregado = "1000",
     .facturado = "1000", .complemento = "0", .comision = "150", .comisionFacturable = "125"},
    {.nombre = "tipo sin tope y tope negativo", .tope = "-1", .aplicaTope = false, .entregado = "1000",
     .facturado = "1000", .complemento = "0", .comision = "150", .comisionFacturable = "125"},
    {.nombre = "tipo sin tope y alquiler bajo el tope", .tope = "1200", .aplicaTope = false, .entregado = "1000",
     .facturado = "1000", .complemento = "0", .comision = "150", .comisionFacturable = "125"},
    {.nombre = "tope cero es sin tope", .tope = "0", .aplicaTope = true, .entregado = "1000", .facturado = "1000",
     .complemento = "0", .comision = "150", .comisionFacturable = "125"},
    // 100 + 2.5 % of the cap 800 = 120; the whole 1000 is invoiced.
    {.nombre = "tope debajo del alquiler", .tope = "800", .aplicaTope = true, .entregado = "1000",
     .facturado = "1000", .complemento = "0", .comision = "150", .comisionFacturable = "120"},
    {.nombre = "tope igual al alquiler", .tope = "1000", .aplicaTope = true, .entregado = "1000",
     .facturado = "1000", .complemento = "0", .comision = "150", .comisionFacturable = "125"},
    {.nombre = "tope encima del alquiler", .tope = "1200", .aplicaTope = true, .entregado = "1000",
     .facturado = "1000", .complemento = "0", .comision = "150", .comisionFacturable = "125"},
    {.nombre = "tope negativo no factura comision", .tope = "-1", .aplicaTope = true, .entregado = "1000",
     .facturado = "1000", .complemento = "0", .comision = "150", .comisionFacturable = "0"},
    // Starts on the 17th of a 31-day month: 16 days before it. Rent and cap
    // are prorated alike: 1000 - 516.1290 and 800 - 412.9032. Billable
    // 100 + 2.5 % of the cap 387.0968 = 109.6774; commission 100 + 5 % of
    // 483.871 = 124.1936. The owner is handed what the tenant paid in its
    // cents, 483.87.
    {.nombre = "primer mes prorrateado", .inicio = QDate(2024, 3, 17), .tope = "800", .aplicaTope = true,
     .nroPago = 1, .mes = 3, .total = "483.871", .conDescuentos = "483.871", .entregado = "483.87",
     .facturado = "483.87", .complemento = "0", .comision = "124.1936", .comisionFacturable = "109.6774",
     .periodo = "Marzo de 2024"},
    // The same month of a type without the cap: the invoice's cap is the
    // prorated 387.0968, the rest of the rent 96.7742 is the complement, in
    // cents 96.77, and 483.87 - 96.77 = 387.10 is invoiced; billable 100 +
    // 2.5 % of 483.871 = 112.0968.
    {.nombre = "primer mes prorrateado, tipo sin tope", .inicio = QDate(2024, 3, 17), .tope = "800",
     .aplicaTope = false, .nroPago = 1, .mes = 3, .total = "483.871", .conDescuentos = "483.871",
     .entregado = "483.87", .facturado = "387.10", .complemento = "96.77", .comision = "124.1936",
     .comisionFacturable = "112.0968", .periodo = "Marzo de 2024"},
    // A 12-month contract from March 10, 2024 ends on March 9, 2025: its
    // last month (payment 13) keeps 9 of 31 days, and so does its cap:
    // 700 x 9 / 31 = 203.2258 invoiced, 290.3226 - 203.2258 above it; in
    // cents 290.32, of which 87.10 above the cap and 203.22 invoiced;
    // billable 100 + 2.5 % of 290.3226 = 107.2581.
    {.nombre = "ultimo mes prorrateado, tipo sin tope", .inicio = QDate(2024, 3, 10), .duracion = 12, .tope = "700",
     .aplicaTope = false, .nroPago = 13, .mes = 3, .anio = 2025, .total = "290.3226", .conDescuentos = "290.3226",
     .entregado = "290.32", .facturado = "203.22", .complemento = "87.10", .comision = "114.5161",
     .comisionFacturable = "107.2581", .periodo = "Marzo de 2025"},
    // The same with the type's cap: 100 + 2.5 % of 203.2258 = 105.0806.
    {.nombre = "ultimo mes prorrateado", .inicio = QDate(2024, 3, 10), .duracion = 12, .tope = "700",
     .aplicaTope = true, .nroPago = 13, .mes = 3, .anio = 2025, .total = "290.3226", .conDescuentos = "290.3226",
     .entregado = "290.32", .facturado = "290.32", .complemento = "0", .comision = "114.5161",
     .comisionFacturable = "105.0806", .periodo = "Marzo de 2025"},
    {.nombre = "rango de tres meses", .nroPago = 4, .nroPagoHasta = 6, .mes = 4, .total = "3000",
     .entregado = "3000", .facturado = "3000", .complemento = "0", .comision = "450",
     .comisionFacturable = "375", .meses = 3, .periodo = "Junio ... Abril de 2024"},
    // A step of 200 from payment 5 inside a range of April and May: each
    // month's commission on its own rent, (100 + 5 % of 1000) + (100 + 5 %
    // of 1200) = 150 + 160 = 310; billable (100 + 25) + (100 + 30) = 255.
    {.nombre = "rango con escalon", .nroPago = 4, .nroPagoHasta = 5, .mes = 4, .total = "2200",
     .escalonDesde = 5, .escalon = "200", .entregado = "2200", .facturado = "2200", .complemento = "0",
     .comision = "310", .comisionFacturable = "255", .meses = 2, .periodo = "Mayo ... Abril de 2024"},
    // A line in the commission base (200) of a payment of April and May,
    // with a step of 200 from May, counts once, with the first month:
    // (100 + 5 % of 1200) + (100 + 5 % of 1200) = 320; billable
    // (100 + 2.5 % of 1200) x 2 = 260. Counted with each month it would
    // give 330 and 265.
    {.nombre = "rango con linea en la comision", .nroPago = 4, .nroPagoHasta = 5, .mes = 4, .total = "2400",
     .escalonDesde = 5, .escalon = "200", .lineas = {LineaDePago("200", "X", false, true, true)},
     .entregado = "2400", .facturado = "2400", .complemento = "0", .comision = "320", .comisionFacturable = "260",
     .meses = 2, .periodo = "Mayo ... Abril de 2024"},
    // (100 + 2.5 % of 800) x 3 = 360 billable, all 3000 invoiced.
    {.nombre = "rango con tope", .tope = "800", .aplicaTope = true, .nroPago = 4, .nroPagoHasta = 6, .mes = 4,
     .total = "3000", .entregado = "3000", .facturado = "3000", .complemento = "0", .comision = "450",
     .comisionFacturable = "360", .meses = 3, .periodo = "Junio ... Abril de 2024"},
    // Each of the three months leaves 200 above the invoice's cap.
    {.nombre = "rango, tipo sin tope", .tope = "800", .aplicaTope = false, .nroPago = 4, .nroPagoHasta = 6, .mes = 4,
     .total = "3000", .entregado = "3000", .facturado = "2400", .complemento = "600", .comision = "450",
     .comisionFacturable = "375", .meses = 3, .periodo = "Junio ... Abril de 2024"},
    // A rent of 900 under the cap of 1000 with an expense of 200 that goes
    // with it: the whole 1100 is invoiced, there is no rent above the cap.
    {.nombre = "gastos sobre el tope se facturan", .tope = "1000", .aplicaTope = false, .total = "1100",
     .alquiler = "900", .conDescuentos = "900", .lineas = {LineaDePago("200", "X", false, true, false)},
     .entregado = "1100", .facturado = "1100", .complemento = "0", .comision = "145",
     .comisionFacturable = "122.5"},
    // A line in the commission base (200) raises both commissions; the
    // owner gets it since it is transferred with the rent.
    {.nombre = "linea en la comision", .total = "1200", .lineas = {LineaDePago("200", "X", false, true, true)},
     .entregado = "1200", .facturado = "1200", .complemento = "0", .comision = "160", .comisionFacturable = "130"},
    // The tenant's credit is handed over; the late fee stays with the agency;
    // an expense the agency paid, one of its own and a line without kind do
    // not reach the owner.
    {.nombre = "credito, mora y lineas retenidas", .total = "1450", .credito = "100", .mora = "50",
     .lineas = {LineaDePago("150", "A", true, false, false), LineaDePago("120", "B", false, false, false),
                LineaDePago("130", "", false, false, false)},
     .entregado = "1100", .facturado = "1100", .complemento = "0", .comision = "150", .comisionFacturable = "125"},
};

class RentaPropietarioTabla : public ::testing::TestWithParam<CasoRenta>
{
};

TEST_P(RentaPropietarioTabla, Calcula)
{
    const CasoRenta &c = GetParam();
    TAlquiler a;
    a.idAlquiler = 1;
    a.fecha = c.inicio;
    a.duracionContrato = c.duracion;
    a.Operacion.topeFacturable = I(c.tope);
    a.Operacion.precio = I(c.alquiler);
    if (c.escalonDesde > 0) {
        TAjuste aj;
        aj.NroMesDesde = c.escalonDesde;
        aj.NroMesHasta = c.duracion;
        aj.monto = I(c.escalon);
        aj.topeFacturable = I(c.tope);
        a.Ajustes.append(aj);
    }
    DatosDeCobro d;
    d.aplicaTope = c.aplicaTope;

    PagoInquilino p;
    p.idPago = 10;
    p.idAlquiler = 1;
    p.nroPago = c.nroPago;
    p.nroPagoHasta = c.nroPagoHasta;
    p.nroMesPagado = c.mes;
    p.anioPagado = c.anio;
    if (c.nroPagoHasta) {
        p.nroMesPagadoHasta = c.mes + (c.nroPagoHasta - c.nroPago);
        p.anioPagadoHasta = c.anio;
    }
    p.total = I(c.total);
    p.saldoUsadoCtaCte = I(c.credito);
    p.montoMora = I(c.mora);
    p.montoAlquiler = I(c.alquiler);
    p.montoAlquilerConDesctos = I(c.conDescuentos);
    p.porcComisionInmo = I("5");
    p.porcComisionFacturable = I("2.5");
    p.ajusteComision = I("100");
    p.lineas = c.lineas;

    const RentaPropietario r = CalcularRentaPropietario(p, a, d);
    EXPECT_EQ(r.entregado, I(c.entregado));
    EXPECT_EQ(r.facturado, I(c.facturado));
    EXPECT_EQ(r.complemento, I(c.complemento));
    EXPECT_EQ(r.facturado + r.complemento, r.entregado);
    EXPECT_EQ(r.comision, I(c.comision));
    EXPECT_EQ(r.comisionFacturable, I(c.comisionFacturable));
    EXPECT_EQ(r.meses, c.meses);
    EXPECT_EQ(r.periodo.toStdString(), std::string(c.periodo));
}

INSTANTIATE_TEST_SUITE_P(RentaPropietario, RentaPropietarioTabla, ::testing::ValuesIn(kCasosRenta),
                         [](const ::testing::TestParamInfo<CasoRenta> &info) {
                             std::string n = info.param.nombre;
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Where the owner is handed a tenant payment (the pick list, the owner
// payment's and the settlement's rents) a range reads the later month first:
// instalments 4 to 6, April to June, are "6 ... 4" and "Junio ... Abril"; a
// range over two years names both years, the later first.
TEST(RentaPropietario, TextosDeUnRangoParaElPropietario)
{
    struct Caso {
        const char *nombre;
        int nroPago, nroPagoHasta, mes, anio, mesHasta, anioHasta;
        const char *numeros, *meses, *anios, *periodo;
    };
    const Caso casos[] = {
        {"un mes", 4, 0, 4, 2024, 0, 0, "4", "Abril", "2024", "Abril de 2024"},
        {"abril a junio", 4, 6, 4, 2024, 6, 2024, "6 ... 4", "Junio ... Abril", "2024", "Junio ... Abril de 2024"},
        {"noviembre a enero", 11, 13, 11, 2023, 1, 2024, "13 ... 11", "Enero ... Noviembre", "2024 ... 2023",
         "Enero ... Noviembre de 2024 ... 2023"},
        // A range stored without its last month reads as its first month.
        {"sin mes final", 4, 6, 4, 2024, 0, 0, "4", "Abril", "2024", "Abril de 2024"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        PagoInquilino p;
        p.nroPago = c.nroPago;
        p.nroPagoHasta = c.nroPagoHasta;
        p.nroMesPagado = c.mes;
        p.anioPagado = c.anio;
        p.nroMesPagadoHasta = c.mesHasta;
        p.anioPagadoHasta = c.anioHasta;
        const TextosPagoPropietario t = TextosParaElPropietario(p);
        EXPECT_EQ(t.numeros, c.numeros);
        EXPECT_EQ(t.nombresMeses, c.meses);
        EXPECT_EQ(t.anios, c.anios);
        EXPECT_EQ(t.periodo, c.periodo);
        EXPECT_EQ(PeriodoDePago(p), c.periodo);
    }
}
}
