// The date-dependent money rules of a tenant payment, on contracts built in
// memory: late fee, proration, due dates, fixed expenses of a month, cents.
#include "collections/rules/ReglasDeCobro.h"

#include "plataforma/Importe.h"
#include "plataforma/ImportesDePrueba.h"
#include "shell/domain/ClassAlquiler.h"

#include <gtest/gtest.h>

namespace {
// A contract of 1000 a month due on the 10th, 2 % a day of late fee.
TAlquiler Contrato(QDate inicio = QDate(2024, 1, 1), int diaVto = 10)
{
    TAlquiler a;
    a.idAlquiler = 1;
    a.fecha = inicio;
    a.fechaPrimerVto = QDate(inicio.year(), inicio.month(), 1).addMonths(1).addDays(diaVto - 1);
    a.diaVto = diaVto;
    a.duracionContrato = 24;
    a.Operacion.precio = I("1000");
    a.porcMoraDiario = I("2");
    a.fechaProxVto = QDate(2024, 3, 10);
    return a;
}

TGastoFijo Gasto(const char *descripcion, const char *monto, std::initializer_list<int> meses)
{
    TGastoFijo g;
    g.descripcion = QString::fromLatin1(descripcion);
    g.monto = I(monto);
    bool *flags[] = {&g.aplicaEnero,   &g.aplicaFebrero, &g.aplicaMarzo,      &g.aplicaAbril,
                     &g.aplicaMayo,    &g.aplicaJunio,   &g.aplicaJulio,      &g.aplicaAgosto,
                     &g.aplicaSeptiembre, &g.aplicaOctubre, &g.aplicaNoviembre, &g.aplicaDiciembre};
    for (int m : meses)
        *flags[m - 1] = true;
    return g;
}
}

// Late fee of a payment being entered (due date March 10): days from the
// late-fee start day of the due month up to the payment date, both counted,
// never before the start day.
TEST(ReglasDeCobro, MoraDelPagoPorDiasDesdeElInicioDeLaMora)
{
    struct Caso {
        int diaInicialMora;
        int tipoMora;
        const char *porc;
        const char *importe;
        QDate fechaPago;
        int dias;
        const char *mora;
    } casos[] = {
        {1, 0, "2", "0", QDate(2024, 3, 11), 11, "220"},  // due on the 10th, paid on the 11th
        {10, 0, "2", "0", QDate(2024, 3, 11), 2, "40"},   // late fee from the 10th
        {10, 0, "2", "0", QDate(2024, 3, 10), 1, "0"},    // from the due day, paid on it: none
        {1, 0, "2", "0", QDate(2024, 3, 10), 10, "0"},    // on the due date: none
        {1, 0, "2", "0", QDate(2024, 3, 9), 9, "0"},      // before it: none
        {15, 0, "2", "0", QDate(2024, 3, 12), 0, "0"},    // after the due date, before the start day
        {15, 0, "2", "0", QDate(2024, 3, 16), 2, "40"},
        {1, 1, "0", "50", QDate(2024, 3, 11), 11, "550"}, // fixed amount a day, whatever the rent
        {1, 0, "2", "0", QDate(2024, 4, 10), 41, "820"},  // a month later
    };
    for (const Caso &c : casos) {
        TAlquiler a = Contrato();
        a.diaInicialCalculoMora = c.diaInicialMora;
        a.tipoMora = c.tipoMora;
        a.porcMoraDiario = I(c.porc);
        a.importeMoraDiario = I(c.importe);
        const ReglasDeCobro r(a, {});
        const QString caso = c.fechaPago.toString(Qt::ISODate) + " inicio " + QString::number(c.diaInicialMora);
        EXPECT_EQ(r.DiasDeAtrasoAl(c.fechaPago), c.dias) << caso.toStdString();
        EXPECT_EQ(r.CalcularMoraDelPago(5, Importe(), c.fechaPago), I(c.mora)) << caso.toStdString();
    }
}

TEST(ReglasDeCobro, MoraSobreElAlquilerMenosElSaldoUsado)
{
    TAlquiler a = Contrato();
    const ReglasDeCobro r(a, {});
    // 2 % of 800 for 5 days is 80 (due on the 5th, late fee from the 6th).
    a.diaInicialCalculoMora = 6;
    a.fechaProxVto = QDate(2024, 3, 5);
    EXPECT_EQ(r.CalcularMoraDelPago(5, I("200"), QDate(2024, 3, 10)), I("80"));
    // Credit above the rent leaves no fee (never a negative one).
    EXPECT_EQ(r.CalcularMoraDelPago(5, I("1500"), QDate(2024, 3, 10)), I("0"));
    // The first month's fee is on its prorated rent: start on the 16th of
    // April (30 days) leaves half the rent.
    TAlquiler b = Contrato(QDate(2024, 4, 16));
    b.fechaProxVto = QDate(2024, 5, 10);
    const ReglasDeCobro rb(b, {});
    EXPECT_EQ(rb.CalcularMoraDelPago(1, Importe(), QDate(2024, 5, 11)), I("110")); // 500 x 2 % x 11
}

// The late fee of a balance between dates: from the latest payment when it
// came after the due date, else from the late-fee start of the due month;
// never on the due date itself, even when the late fee starts on or before
// the due day.
TEST(ReglasDeCobro, MoraEntreFechas)
{
    const QDate vto(2024, 3, 10);
    struct Caso {
        int diaInicialMora;
        const char *saldo;
        QDate fechaPago;
        QDate fechaCalculo;
        int dias;
        const char *mora;
    } casos[] = {
        {11, "500", QDate(2024, 3, 1), QDate(2024, 3, 10), 0, "0"},    // not after the due date
        {10, "500", QDate(2024, 3, 1), QDate(2024, 3, 10), 1, "0"},    // from the due day: on it, none
        {1, "500", QDate(2024, 3, 1), QDate(2024, 3, 10), 10, "0"},    // from the 1st: on the due date, none
        {11, "500", QDate(2024, 3, 1), QDate(2024, 3, 20), 10, "100"}, // March 11 to 20
        {10, "500", QDate(2024, 3, 1), QDate(2024, 3, 11), 2, "20"},   // the 10th and 11th
        {11, "500", QDate(2024, 3, 15), QDate(2024, 3, 20), 5, "50"},  // from the later payment
        {11, "500", QDate(2024, 3, 25), QDate(2024, 3, 20), 0, "0"},   // a payment dated after the date
        {11, "0", QDate(2024, 3, 1), QDate(2024, 3, 20), 10, "0"},
        {11, "-100", QDate(2024, 3, 1), QDate(2024, 3, 20), 10, "0"},  // a credit accrues nothing
    };
    for (const Caso &c : casos) {
        TAlquiler a = Contrato();
        a.diaInicialCalculoMora = c.diaInicialMora;
        const ReglasDeCobro r(a, {});
        const std::string caso = std::string(c.saldo) + " inicio " + std::to_string(c.diaInicialMora) + " al "
                                 + c.fechaCalculo.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.DiasDeMora(c.fechaPago, vto, c.fechaCalculo), c.dias) << caso;
        EXPECT_EQ(r.CalcularMoraEntreFechas(I(c.saldo), c.fechaPago, vto, c.fechaCalculo), I(c.mora)) << caso;
    }
}

// Proration: one rounding per formula, so a start on the 16th of a 30-day
// month leaves exactly half the rent.
TEST(ReglasDeCobro, ProrrateoDelPrimerMesFinYRescision)
{
    struct Caso {
        QDate inicio;
        const char *renta;
        const char *descuento;
        int dias;
    } casos[] = {
        {QDate(2024, 4, 16), "1000", "500", 15},        // 30-day month
        {QDate(2024, 1, 1), "1000", "0", 0},             // no line on the 1st
        {QDate(2024, 2, 29), "1000", "965.5172", 28},    // leap February: 1000 x 28 / 29
        {QDate(2023, 2, 28), "1000", "964.2857", 27},    // 1000 x 27 / 28
        {QDate(2024, 3, 16), "1000", "483.8710", 15},    // 1000 x 15 / 31
        {QDate(2024, 3, 17), "0.0031", "0.0016", 16},    // 0.0016 exactly: one rounding, not 0.0001 x 16
    };
    for (const Caso &c : casos) {
        TAlquiler a = Contrato(c.inicio);
        a.Operacion.precio = I(c.renta);
        const ReglasDeCobro r(a, {});
        const QList<ReglasDeCobro::Prorrateo> p = r.ProrrateosDelMes(1, c.inicio.month(), c.inicio.year());
        const QString caso = c.inicio.toString(Qt::ISODate);
        if (I(c.descuento).EsCero()) {
            EXPECT_TRUE(p.isEmpty()) << caso.toStdString();
        } else {
            ASSERT_EQ(p.size(), 1) << caso.toStdString();
            EXPECT_EQ(p[0].monto, I(c.descuento)) << caso.toStdString();
            EXPECT_EQ(p[0].descripcion, QString("Descuento por proporcional en %1 días").arg(c.dias));
        }
        EXPECT_EQ(r.MontoAlquilerConDescuentos(1, c.inicio.month(), c.inicio, c.inicio.year()),
                  I(c.renta) - I(c.descuento))
            << caso.toStdString();
    }

    // A contract of 12 months from March 16, 2024 ends on March 15, 2025:
    // its last month drops the 16 days after the end; a rescission on the
    // 20th of a 30-day month drops 10 days; both on the rent plus the fixed
    // expenses of the month.
    TAlquiler a = Contrato(QDate(2024, 3, 16));
    a.duracionContrato = 12;
    a.Inmueble.GastosFijos = {Gasto("Expensas", "310", {3, 6})};
    DatosDeCobro d;
    d.nroPagoRescision = 4;
    d.fechaRescision = QDate(2024, 6, 20);
    const ReglasDeCobro r(a, d);
    EXPECT_TRUE(r.EsUltimoMesDelContrato(3, 2025));
    const QList<ReglasDeCobro::Prorrateo> fin = r.ProrrateosDelMes(12, 3, 2025);
    ASSERT_EQ(fin.size(), 1);
    EXPECT_EQ(fin[0].descripcion, QString("Descuento por proporcional fin de contrato"));
    EXPECT_EQ(fin[0].monto, I("676.1290")); // 1310 x 16 / 31
    EXPECT_EQ(r.MontoAlquilerConDescuentos(12, 3, a.FechaFinContrato(true), 2025), I("483.8710"));
    const QList<ReglasDeCobro::Prorrateo> resc = r.ProrrateosDelMes(4, 6, 2024);
    ASSERT_EQ(resc.size(), 1);
    EXPECT_EQ(resc[0].tipo, ReglasDeCobro::TipoProrrateo::Rescision);
    EXPECT_EQ(resc[0].monto, I("436.6667")); // 1310 x 10 / 30
    a.sinLimite = true;
    EXPECT_FALSE(r.EsUltimoMesDelContrato(3, 2025));
}

// In a month where a rent step starts, the days before the contract day are
// charged at the previous rent; the contract day of a 31st start is the
// month's last day.
TEST(ReglasDeCobro, DiferenciaDelMesDeAjuste)
{
    TAlquiler a = Contrato(QDate(2024, 1, 31));
    TAjuste paso;
    paso.NroMesDesde = 4;
    paso.NroMesHasta = 24;
    paso.monto = I("300");
    a.Ajustes = {paso};
    const ReglasDeCobro r(a, {});
    EXPECT_EQ(r.DiaDelContratoEn(4, 2024), QDate(2024, 4, 30));
    EXPECT_EQ(r.DiaDelContratoEn(2, 2024), QDate(2024, 2, 29));
    // April: 29 days at 1000 instead of 1300: 1000 x 29 / 30 - 1300 x 29 / 30.
    EXPECT_EQ(r.DiferenciaPorAjusteDelMes(4, false, I("1300"), QDate(2024, 4, 5)), I("-290"));
    // A contract that starts on the 1st has no days before its day.
    TAlquiler b = Contrato(QDate(2024, 1, 1));
    b.Ajustes = {paso};
    EXPECT_EQ(ReglasDeCobro(b, {}).DiferenciaPorAjusteDelMes(4, false, I("1300"), QDate(2024, 4, 5)), I("0"));
    // With the day split on, the rent with discounts of the month charges the
    // previous rent before the contract day.
    DatosDeCobro d;
    d.activarCalculosAjusteDePrecios = true;
    const ReglasDeCobro conAjuste(a, d);
    EXPECT_EQ(conAjuste.MontoAlquilerConDescuentos(4, 4, a.fecha, 2024), I("1300") - I("1256.6667") + I("966.6667"));
}

// A late payment of the month a rent step starts, in a contract that starts
// on the 16th: the late fee is on the new rent plus the difference of the 15
// days before the 16th at the previous rent, those days prorated in the
// month of the payment date. Rent 100 000, 120 000 from payment 4 (August
// 2026), due on the 20th, late fee 0,5 % a day from the 21st.
TEST(ReglasDeCobro, MoraDelMesDeAjusteEnUnContratoQueEmpiezaAMitadDeMes)
{
    TAlquiler a = Contrato(QDate(2026, 5, 16), 20);
    a.Operacion.precio = I("100000");
    a.porcMoraDiario = I("0.5");
    a.diaInicialCalculoMora = 21;
    TAjuste paso;
    paso.NroMesDesde = 4;
    paso.NroMesHasta = 24;
    paso.monto = I("20000");
    a.Ajustes = {paso};
    a.fechaProxVto = QDate(2026, 8, 20);
    struct Caso {
        QDate fecha;
        const char *base;
        const char *mora;
    } casos[] = {
        // 120 000 + 100 000 x 15 / 31 - 120 000 x 15 / 31 = 120 000 + 48 387,0968
        // - 58 064,5161; 5 days (21 to 25): 110 322,5807 x 0,5 % x 5.
        {QDate(2026, 8, 25), "110322.5807", "2758.0645"},
        // In September (30 days): 120 000 + 50 000 - 60 000; 21 days (August 21
        // to September 10): 110 000 x 0,5 % x 21.
        {QDate(2026, 9, 10), "110000", "11550"},
    };
    for (const bool ajusteEnDias : {false, true}) { // the fee carries the difference either way
        DatosDeCobro d;
        d.activarCalculosAjusteDePrecios = ajusteEnDias;
        const ReglasDeCobro r(a, d);
        for (const Caso &c : casos) {
            const std::string caso = c.fecha.toString(Qt::ISODate).toStdString() + (ajusteEnDias ? " con" : " sin");
            EXPECT_EQ(r.CalcularMoraDelMes(4, a.fechaProxVto, Importe(), c.fecha).base, I(c.base)) << caso;
            EXPECT_EQ(r.CalcularMoraDelPago(4, Importe(), c.fecha), I(c.mora)) << caso;
        }
    }
}

// A due day the month lacks is the month's last day, everywhere.
TEST(ReglasDeCobro, VencimientosConDiaQueElMesNoTiene)
{
    const TAlquiler a = Contrato(QDate(2024, 1, 1), 31);
    const ReglasDeCobro r(a, {});
    struct Caso {
        int mes;
        int anio;
        QDate vto;
        QDate proxVto;
    } casos[] = {
        {1, 2024, QDate(2024, 1, 31), QDate(2024, 2, 29)},
        {1, 2023, QDate(2023, 1, 31), QDate(2023, 2, 28)},
        {3, 2024, QDate(2024, 3, 31), QDate(2024, 4, 30)},
        {4, 2024, QDate(2024, 4, 30), QDate(2024, 5, 31)},
        {12, 2024, QDate(2024, 12, 31), QDate(2025, 1, 31)},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(r.VencimientoDelMes(c.mes, c.anio), c.vto) << c.mes;
        EXPECT_EQ(r.CalcularFechaProxVto(c.vto), c.proxVto) << c.mes;
        EXPECT_EQ(r.VencimientoDelMesPagado(c.proxVto), c.vto) << c.mes;
    }
    // A stored date off the contract's due day just moves one month back.
    EXPECT_EQ(r.VencimientoDelMesPagado(QDate(2024, 5, 10)), QDate(2024, 4, 10));
}

// The fixed expenses of a month: those that ask for a voucher are left out;
// a percentage expense is valued on the month's cap when the property type
// applies the cap and the month has one, else on the month's rent.
TEST(ReglasDeCobro, GastosFijosDelMesConPorcentajes)
{
    TAlquiler a = Contrato();
    a.Operacion.topeFacturable = I("50000");
    TGastoFijo porcentaje = Gasto("Tasa", "123", {1, 2});
    porcentaje.calculaPorcentaje = true;
    porcentaje.porcentaje = I("10");
    TGastoFijo comprobante = Gasto("Luz", "700", {1});
    comprobante.solicitarComprobante = true;
    a.Inmueble.GastosFijos = {Gasto("Expensas", "300", {1, 3}), porcentaje, comprobante};
    DatosDeCobro conTope;
    conTope.aplicaTope = true;
    struct Caso {
        const char *tope;
        bool aplicaTope;
        int mes;
        const char *total;
    } casos[] = {
        {"50000", true, 1, "5300"}, // 10 % of the cap of 50000
        {"50000", false, 1, "400"}, // 10 % of the rent of 1000
        {"0", true, 1, "400"},      // no cap: the rent
        {"-5", true, 1, "400"},
        {"50000", true, 2, "5000"},
        {"50000", true, 3, "300"},
        {"50000", true, 4, "0"},
    };
    for (const Caso &c : casos) {
        a.Operacion.topeFacturable = I(c.tope);
        DatosDeCobro d;
        d.aplicaTope = c.aplicaTope;
        EXPECT_EQ(ReglasDeCobro(a, d).GastosFijosDelMes(1, c.mes), I(c.total)) << c.tope << " " << c.mes;
    }
    porcentaje.porcentaje = Importe(); // a percentage of 0 keeps the stored amount
    a.Operacion.topeFacturable = I("50000");
    EXPECT_EQ(ReglasDeCobro(a, conTope).MontoGastoFijo(porcentaje, 1), I("123"));
}

// Balances and limits are compared at cents: a remainder under half a cent
// is no balance.
TEST(ReglasDeCobro, ComparacionesACentavos)
{
    EXPECT_FALSE(HaySaldo(I("0.0040")));
    EXPECT_FALSE(HaySaldo(I("-3")));
    EXPECT_TRUE(HaySaldo(I("0.0050")));
    EXPECT_TRUE(HaySaldo(I("0.01")));
    // 516.13 typed against a composed total of 516.1290 does not exceed it.
    EXPECT_FALSE(SuperaA(I("516.13"), I("516.1290")));
    EXPECT_TRUE(SuperaA(I("516.14"), I("516.1290")));
    // 1 300,00 received pays a total of 1 300,0013 (1 300,00 at cents), not
    // one of 1 300,0050 (1 300,01).
    EXPECT_TRUE(PagaElTotal(I("1300"), I("1300.0013")));
    EXPECT_FALSE(PagaElTotal(I("1300"), I("1300.005")));
    EXPECT_FALSE(PagaElTotal(I("1299.99"), I("1300")));
    EXPECT_EQ(FechaEnMes(2023, 2, 31), QDate(2023, 2, 28));
    EXPECT_EQ(DiasDesde(QDate(2024, 3, 11), QDate(2024, 3, 10)), 0);
    EXPECT_EQ(DiasDesde(QDate(2024, 3, 11), QDate(2024, 3, 11)), 1);
}

// -------------------------------------------------------------- prorating

TEST(Prorrateo, ProrratearPorDiasDelMes)
{
    struct Caso { bool diaCompleto; QDate fecha; const char *importe; const char *resultado; };
    const Caso casos[] = {
        {false, {2024, 4, 16}, "3000", "1500"},
        {true, {2024, 4, 16}, "3000", "1600"},
        {false, {2024, 4, 1}, "3000", "0"},
        {true, {2024, 2, 29}, "2900", "2900"},           // last day of a leap February
        {false, {2024, 2, 15}, "2900", "1400"},          // 2900 / 29 x 14
        {false, {2023, 2, 15}, "2800", "1400"},          // 2800 / 28 x 14
        {false, {2024, 1, 2}, "1", "0.0323"},            // 1/31 = 0.032258... one rounding
        {true, {2024, 3, 3}, "0.0031", "0.0003"},        // 0.0003 (0.00030 exactly)
        {true, {2024, 4, 1}, "0.0015", "0"},             // 0.00005: half goes to the even 0.0000
        {true, {2024, 4, 3}, "0.0015", "0.0002"},        // 0.00015: half goes to the even 0.0002
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Prorratear(c.diaCompleto, c.fecha, I(c.importe)), I(c.resultado)) << c.fecha.toString().toStdString();
}

TEST(Prorrateo, FinDeContratoYRescisionTomanLosDiasQueFaltan)
{
    EXPECT_EQ(ProrratearFinContrato(QDate(2024, 4, 10), I("3000")), I("2000"));
    EXPECT_EQ(ProrratearFinContrato(QDate(2024, 2, 29), I("2900")), I("0"));
    EXPECT_EQ(ProrratearRescision(QDate(2024, 2, 1), I("2900")), I("2800"));
}

// ------------------------------------------------------------ commissions

TEST(Comisiones, CalcularComisionConTopeTomaElMenorEntreMontoYTope)
{
    struct Caso { int cantidad; const char *monto, *tope, *porcentaje, *fijo, *resultado; };
    const Caso casos[] = {
        {1, "100000", "80000", "5", "0", "4000"},    // cap below the amount
        {1, "100000", "120000", "5", "0", "5000"},   // cap above the amount
        {1, "100000", "100000", "5", "0", "5000"},   // cap equal to the amount
        {1, "100000", "0", "5", "0", "5000"},        // no cap
        {1, "100000", "-10", "5", "0", "0"},         // a cap below 0
        {3, "100000", "80000", "5", "0", "12000"},
        {1, "0", "80000", "5", "250", "250"},        // no amount: the fixed part alone
        {2, "100000", "80000", "5", "250", "8500"},
        {1, "0.0999", "0", "0.5", "0", "0.0005"},    // 0.0004995 rounds to 0.0005
        {1, "0.0050", "0", "1", "0", "0"},           // 0.00005: half to the even 0.0000
        {1, "0.0150", "0", "1", "0", "0.0002"},      // 0.00015: half to the even 0.0002
        {3, "0.0150", "0", "1", "0", "0.0006"},      // the rounded fee times 3
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CalcularComisionConTope(c.cantidad, I(c.monto), I(c.tope), I(c.porcentaje), I(c.fijo)),
                  I(c.resultado))
            << c.monto << " tope " << c.tope;
}

TEST(Comisiones, CalcularComision)
{
    EXPECT_EQ(CalcularComision(1, I("80000"), I("5"), I("0")), I("4000"));
    EXPECT_EQ(CalcularComision(2, I("80000"), I("5"), I("100")), I("8200"));
    EXPECT_EQ(CalcularComision(0, I("80000"), I("5"), I("100")), I("0"));
    EXPECT_EQ(CalcularComision(3, I("0.0150"), I("1"), I("0")), I("0.0006"));
}

// The prorated part of a month's billable cap and the days of the month
// charged: first instalment by the start day, the month the contract ends,
// the rescission's instalment; the last rule that applies wins; a start on
// the 1st or an end on the last day leaves nothing prorated.
TEST(Prorrateo, ProrrateoDelTopeYDiasCobradosSegunElMes)
{
    const QDate inicio(2024, 4, 16);
    struct Caso {
        const char *caso;
        int nroPago;
        QDate inicio, fin;
        int nroRescision;
        QDate rescision;
        const char *prorrateo;
        int dias;
    } casos[] = {
        {"primer mes", 1, inicio, {}, 0, {}, "1500", 15},                       // 15 of 30 days before
        {"primer mes desde el 1", 1, QDate(2024, 4, 1), {}, 0, {}, "0", 0},
        {"otro mes", 2, inicio, {}, 0, {}, "0", 0},
        {"fin de contrato", 12, inicio, QDate(2025, 4, 10), 0, {}, "2000", 10}, // 20 of 30 days after
        {"fin el ultimo dia", 12, inicio, QDate(2025, 4, 30), 0, {}, "0", 30},
        {"rescision", 5, inicio, {}, 5, QDate(2024, 8, 21), "967.7419", 21},   // 10 of 31 days
        {"rescision de otro pago", 4, inicio, {}, 5, QDate(2024, 8, 21), "0", 0},
        {"rescision gana al fin", 12, inicio, QDate(2025, 4, 10), 12, QDate(2025, 4, 25), "500", 25},
        {"rescision gana al primero", 1, inicio, {}, 1, QDate(2024, 4, 28), "200", 28},
        {"sin fecha de inicio", 1, QDate(), {}, 0, {}, "0", 0},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(ProrrateoDelTope(I("3000"), c.nroPago, c.inicio, c.fin, c.nroRescision, c.rescision),
                  I(c.prorrateo))
            << c.caso;
        EXPECT_EQ(DiasCobradosDelMes(c.nroPago, c.inicio, c.fin, c.nroRescision, c.rescision), c.dias) << c.caso;
    }
}

// The agency's commission of a month on its cap (when the property type
// applies it) or on its rent, and a receipt split into that commission in
// cash and the rest deposited: the two parts add up to the amount received.
TEST(Comisiones, ComisionDelMesYDivisionDelCobro)
{
    TAlquiler a = Contrato();
    a.Operacion.porcComisionInmo = I("7.5");
    a.Operacion.topeFacturable = I("800");
    EXPECT_EQ(ComisionDelMes(a, 1, false), I("75"));
    EXPECT_EQ(ComisionDelMes(a, 1, true), I("60"));
    a.Operacion.precio = I("1000.0333");
    EXPECT_EQ(ComisionDelMes(a, 1, false), I("75.0025")); // 75.0024975, halves to even at four decimals

    struct Caso {
        const char *cobrado, *comision, *deposito;
    } casos[] = {
        {"1250", "75", "1175"},
        {"1250.01", "75.0025", "1175.0075"},
        {"50", "75", "-25"}, // a partial payment below the commission
        {"0", "0", "0"},
    };
    for (const Caso &c : casos) {
        const DivisionDelCobro d = DividirCobro(I(c.cobrado), I(c.comision));
        EXPECT_EQ(d.efectivo, I(c.comision)) << c.cobrado;
        EXPECT_EQ(d.deposito, I(c.deposito)) << c.cobrado;
        EXPECT_EQ(d.efectivo + d.deposito, I(c.cobrado)) << c.cobrado;
    }
}

// VAT of the agency's fees: added to fees without it, taken out of fees
// that include it.
TEST(Comisiones, IvaDeLosHonorarios)
{
    struct Caso {
        const char *honorarios, *porcIva, *sobre, *incluido;
    } casos[] = {
        {"1000", "21", "210", "173.5537"},     // 1000 / 1.21 = 826.44628...
        {"1210", "21", "254.1", "210"},
        {"100", "10.5", "10.5", "9.5023"},     // 100 / 1.105 = 90.49773...
        {"1000.005", "21", "210.001", "173.5546"}, // 210.00105: half to even
        {"1000", "0", "0", "0"},               // no VAT
        {"0", "21", "0", "0"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(IvaSobre(I(c.honorarios), I(c.porcIva)), I(c.sobre)) << c.honorarios << " " << c.porcIva;
        EXPECT_EQ(IvaIncluidoEn(I(c.honorarios), I(c.porcIva)), I(c.incluido)) << c.honorarios << " " << c.porcIva;
    }
    EXPECT_EQ(IvaSobre(I("1000"), I("-21")), I("0"));
}

// The totals of a payment's lines: charges, discounts (proportional ones
// are not), advances; the total asked, whether the amount received covers
// the extra charges (at cents) and the rent it leaves.
TEST(ReglasDeCobro, TotalesDeLasLineas)
{
    const QList<LineaDeCobro> lineas = {
        {I("300"), false, false},   // expenses
        {I("-50"), false, false},   // a discount
        {I("-200"), true, false},   // the proportional discount of the first month
        {I("-100"), false, true},   // an advance
    };
    const TotalesDeCobro t = TotalizarLineas(lineas);
    EXPECT_EQ(t.lineas, I("-50"));
    EXPECT_EQ(t.cargos, I("300"));
    EXPECT_EQ(t.descuentos, I("150"));
    EXPECT_EQ(t.adelantos, I("100"));
    EXPECT_EQ(t.descuentosSinAdelantos, I("50"));
    EXPECT_EQ(TotalizarLineas({}).lineas, Importe());

    EXPECT_EQ(t.proporcionales, I("200"));
    EXPECT_EQ(TotalDelPago(I("1000"), I("120"), t.lineas, I("20")), I("850"));
    struct Caso {
        const char *alquiler, *mora, *recibido, *credito;
        bool cubre;
        const char *cobrado;
    } casos[] = {
        {"1000", "0", "150", "0", true, "0"},            // 300 - 50 - 100 exactly
        {"1000", "0", "149.99", "0", false, "-0.01"},
        {"1000", "0", "149.995", "0", true, "-0.005"},   // 149.995 is 150.00 at cents
        {"1000", "20", "150", "0", false, "-20"},
        {"1000", "20", "1000", "0", true, "830"},
        // The tenant's credit used is money received.
        {"1000", "20", "50", "120", true, "0"},
        {"1000", "20", "49.99", "120", false, "-0.01"},
        // A month charged for a few days: the proportional discount of 200
        // prorates a rent of 80 and its expenses, the 120 beyond the rent
        // off the charges. The whole total (80 - 50 + 20 = 50) covers them.
        {"80", "0", "30", "0", true, "0"},
        {"80", "0", "29.99", "0", false, "-0.01"},
        {"80", "20", "50", "0", true, "0"},
        {"80", "20", "30", "20", true, "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.alquiler) + " " + c.mora + " " + c.recibido + " " + c.credito);
        EXPECT_EQ(CubreGastosExtras(t, I(c.alquiler), I(c.mora), I(c.recibido), I(c.credito)), c.cubre);
        EXPECT_EQ(AlquilerCobrado(t, I(c.alquiler), I(c.mora), I(c.recibido), I(c.credito)), I(c.cobrado));
    }
    EXPECT_EQ(DescuentoProporcionalSobreCargos(t, I("1000")), Importe());
    EXPECT_EQ(DescuentoProporcionalSobreCargos(t, I("80")), I("120"));
}

// The invoiced commission of a negotiation: of the cap only when the type
// applies it and the price is above it; a price equal to the cap is the same
// either way.
TEST(Comisiones, ComisionFacturableNegociada)
{
    struct Caso {
        const char *precio, *tope;
        bool aplicaTope;
        const char *resultado;
    } casos[] = {
        {"100000", "80000", true, "8000"},
        {"100000", "80000", false, "10000"},
        {"80000", "80000", true, "8000"},   // the price equals the cap
        {"60000", "80000", true, "6000"},
        {"100000", "0", true, "0"},         // a cap of 0 that applies leaves nothing
        {"0.0150", "0", false, "0.0015"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ComisionFacturableNegociada(I(c.precio), I(c.tope), c.aplicaTope, I("10")), I(c.resultado))
            << c.precio << " " << c.tope;
}

// The late fee of a month nothing paid yet, one rule for the payment entry
// and the debt of a contract: nothing up to the due date, whatever the
// late-fee start day; after it, from the start day of the due month, that day
// counted, on the rent (1000) less the credit used, never below zero.
TEST(ReglasDeCobro, MoraDeUnMesSinPagos)
{
    const QDate vto(2024, 3, 10);
    struct Caso {
        int diaInicialMora;
        const char *credito;
        QDate fecha;
        int dias;
        const char *base;
        const char *mora;
    } casos[] = {
        {11, "0", QDate(2024, 3, 20), 10, "1000", "200"},  // 1000 x 2 % x 10 (11 to 20)
        {11, "0", QDate(2024, 3, 11), 1, "1000", "20"},
        {11, "0", QDate(2024, 3, 10), 0, "1000", "0"},
        {1, "0", QDate(2024, 3, 10), 0, "1000", "0"},      // from the 1st, but on the due date: none
        {1, "0", QDate(2024, 3, 11), 11, "1000", "220"},   // the day after: from the 1st, 1000 x 2 % x 11
        {11, "0", QDate(2024, 2, 20), 0, "1000", "0"},     // before the month
        {11, "500", QDate(2024, 3, 20), 10, "500", "100"}, // on what the credit leaves: 500 x 2 % x 10
        {11, "1500", QDate(2024, 3, 20), 10, "0", "0"},    // credit above the rent: no fee
    };
    for (const Caso &c : casos) {
        TAlquiler a = Contrato(); // its next due date is March 10
        a.diaInicialCalculoMora = c.diaInicialMora;
        const ReglasDeCobro r(a, {});
        const std::string caso = std::string(c.credito) + " inicio " + std::to_string(c.diaInicialMora) + " al " +
                                 c.fecha.toString(Qt::ISODate).toStdString();
        const ReglasDeCobro::MoraDelMes m = r.CalcularMoraDelMes(5, vto, I(c.credito), c.fecha);
        EXPECT_EQ(m.dias, c.dias) << caso;
        EXPECT_EQ(m.base, I(c.base)) << caso;
        EXPECT_EQ(m.mora, I(c.mora)) << caso;
        // The payment entry charges the same for the month it proposes.
        EXPECT_EQ(r.CalcularMoraDelPago(5, I(c.credito), c.fecha), m.mora) << caso;
    }
}

// A receipt of a property type that applies the billable cap prints the cap
// as its rent and, in place of the proportional discount (which prorates the
// rent and the fixed expenses), the cap's proration plus the expenses' share
// of that discount; its total is never above what a month paid in full
// received. Rent 100 000 from May 16, 2026, 120 000 from payment 4, cap
// 90 000 then 110 000, fixed expenses 15 000 a month, 24 months (it ends on
// May 15, 2028), rescinded on October 10, 2026 (payment 6). The proportional
// discount is the one the payment entry composes (ProrrateosDelMes), the
// cap's proration the one of ProrrateoDelTope.
TEST(ReglasDeCobro, ReciboConTopeDescuentaTambienLosGastosProrrateados)
{
    TAlquiler a = Contrato(QDate(2026, 5, 16), 20);
    a.Operacion.precio = I("100000");
    a.Operacion.topeFacturable = I("90000");
    TAjuste paso;
    paso.NroMesDesde = 4;
    paso.NroMesHasta = 24;
    paso.monto = I("20000");
    paso.topeFacturable = I("110000");
    a.Ajustes = {paso};
    a.Inmueble.GastosFijos = {Gasto("Expensas", "15000", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})};
    DatosDeCobro d;
    d.aplicaTope = true;
    d.nroPagoRescision = 6;
    d.fechaRescision = QDate(2026, 10, 10);
    const ReglasDeCobro r(a, d);

    struct Caso {
        const char *caso;
        int nroMes, mes, anio;
        QDate finEnElMes;
        const char *mora;
        const char *proporcional; // the line's discount: (rent + expenses) x days off / days of the month
        const char *delAlquiler;  // the rent's own part of it
        const char *delTope;      // the cap x days off / days of the month
        const char *impreso;      // delTope + proporcional - delAlquiler
        const char *total;        // cap - impreso + expenses + late fee
        const char *recibido;     // rent + expenses - proporcional + late fee
    } casos[] = {
        // 115 000 x 15 / 31 = 55 645,1613; 100 000 x 15 / 31 = 48 387,0968;
        // 90 000 x 15 / 31 = 43 548,3871; paid on December 15, 2026 with a late
        // fee of 53 935,4838. The total was 115 387,0967 before the expenses'
        // share was printed: above the 113 290,3225 received.
        {"primer mes", 1, 5, 2026, {}, "53935.4838", "55645.1613", "48387.0968", "43548.3871", "50806.4516",
         "108129.0322", "113290.3225"},
        // A month without proration.
        {"mes sin prorrateo", 2, 6, 2026, {}, "0", "0", "0", "0", "0", "105000", "115000"},
        // 135 000 x 21 / 31 = 91 451,6129; 120 000 x 21 / 31 = 81 290,3226;
        // 110 000 x 21 / 31 = 74 516,1290; late fee 33 600.
        {"rescision", 6, 10, 2026, {}, "33600", "91451.6129", "81290.3226", "74516.1290", "84677.4193", "73922.5807",
         "77148.3871"},
        // May 2028, 16 days after the end: 135 000 x 16 / 31 = 69 677,4194;
        // 120 000 x 16 / 31 = 61 935,4839; 110 000 x 16 / 31 = 56 774,1935.
        {"fin de contrato", 24, 5, 2028, QDate(2028, 5, 15), "0", "69677.4194", "61935.4839", "56774.1935",
         "64516.1290", "60483.8710", "65322.5806"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        Importe proporcional;
        for (const ReglasDeCobro::Prorrateo &p : r.ProrrateosDelMes(c.nroMes, c.mes, c.anio))
            proporcional += p.monto;
        EXPECT_EQ(proporcional, I(c.proporcional));
        EXPECT_EQ(r.ProrrateoDelAlquiler(c.nroMes, c.mes, c.anio), I(c.delAlquiler));
        const Importe tope = a.TopeFacturableDelMes(c.nroMes);
        const Importe delTope = ProrrateoDelTope(tope, c.nroMes, a.fecha, c.finEnElMes, d.nroPagoRescision,
                                                 c.nroMes == d.nroPagoRescision ? d.fechaRescision : QDate());
        EXPECT_EQ(delTope, I(c.delTope));
        QList<LineaDeCobro> lineas = {{I("15000"), false, false}};
        if (proporcional > Importe())
            lineas.append({-proporcional, true, false});
        const ReciboConTope recibo =
            CalcularReciboConTope(tope, delTope, r.ProrrateoDelAlquiler(c.nroMes, c.mes, c.anio), lineas, I(c.mora),
                                  Importe());
        EXPECT_EQ(recibo.descuentoProporcional, I(c.impreso));
        EXPECT_EQ(recibo.otrasLineas, I("15000"));
        EXPECT_EQ(recibo.total, I(c.total));
        const Importe recibido =
            TotalDelPago(a.MontoAlquilerDelMes(c.nroMes), Importe(), TotalizarLineas(lineas).lineas, I(c.mora));
        EXPECT_EQ(recibido, I(c.recibido));
        EXPECT_LE(recibo.total, recibido);
    }

    // The tenant's credit used is not received with the payment: the total
    // leaves it out (May with 20 000 of credit: 113 290,3225 - 20 000 received).
    const QList<LineaDeCobro> mayo = {{I("15000"), false, false}, {I("-55645.1613"), true, false}};
    const ReciboConTope conCredito =
        CalcularReciboConTope(I("90000"), I("43548.3871"), I("48387.0968"), mayo, I("53935.4838"), I("20000"));
    EXPECT_EQ(conCredito.total, I("88129.0322"));
    // A discount typed by hand below the rent's own proration carries no
    // share of the expenses: the cap's proration alone (a contract from the
    // 11th of a 30-day month, cap 40 000, rent 50 000, a line of -500).
    EXPECT_EQ(DescuentoProporcionalSobreTope(I("13333.3333"), I("500"), I("16666.6667")), I("13333.3333"));
    EXPECT_EQ(DescuentoProporcionalSobreTope(Importe(), Importe(), Importe()), Importe());
}
