#include "consortia/engine/CuentaUnidadFuncional.h"

#include "plataforma/ImportesDePrueba.h"

#include <gtest/gtest.h>

namespace {

// A debit of a settlement of March 2025: capital -1 000, due on the 10th.
DebitoUnidad debito(int id, const char *capital = "-1000", QDate primerVto = QDate(2025, 3, 10))
{
    DebitoUnidad d;
    d.idMovimiento = id;
    d.idUnidadFuncional = 1;
    d.fecha = primerVto.addDays(-9);
    d.concepto = QStringLiteral("Liquidación %1").arg(id);
    d.montoCalculoInteres = I(capital);
    d.monto = I(capital);
    d.montoSinMora = I(capital);
    d.primerVto = primerVto;
    d.interes = I("3");
    d.interesVto2 = I("5");
    return d;
}

void pago(DebitoUnidad &d, const QDate &fecha, const char *base, const char *saldo, const char *total)
{
    d.cantidadPagos += 1;
    d.fechaUltimoPago = fecha;
    d.baseUltimoPago = I(base);
    d.saldoUltimoPago = I(saldo);
    d.pagado += I(total);
}

} // namespace

TEST(CuentaUnidadFuncional, InteresDeUnDebitoSegunLaFecha)
{
    struct Caso {
        const char *nombre;
        QDate fecha;
        bool porDia;
        const char *tasa;
        QDate segundoVto;
        const char *intereses;
        int periodos;
        const char *tasaAplicada; // the "% interés" shown
    };
    const Caso casos[] = {
        {"el día del vencimiento", QDate(2025, 3, 10), false, "3", {}, "0", 0, "3"},
        {"un día después: un mes empezado", QDate(2025, 3, 11), false, "3", {}, "-30", 1, "3"},
        {"un mes justo", QDate(2025, 4, 10), false, "3", {}, "-30", 1, "3"},
        {"un mes y un día", QDate(2025, 4, 11), false, "3", {}, "-60", 2, "3"},
        {"por día, 15 días", QDate(2025, 3, 25), true, "0.1", {}, "-15", 15, "0.1"},
        {"pasado el 2do vto, su tasa para todo", QDate(2025, 3, 25), false, "3", QDate(2025, 3, 20), "-50", 1, "5"},
        {"antes del 2do vto", QDate(2025, 3, 20), false, "3", QDate(2025, 3, 20), "-30", 1, "3"},
        // The interest is exact, rounded once to cents: 0.033 % for 1 day on
        // 1 000 is 0.33.
        {"tasa diaria con tres decimales", QDate(2025, 3, 11), true, "0.033", {}, "-0.33", 1, "0.033"},
    };
    for (const Caso &c : casos) {
        DebitoUnidad d = debito(1);
        d.interes = I(c.tasa);
        if (c.segundoVto.isValid()) {
            d.aplicaVto2 = true;
            d.segundoVto = c.segundoVto;
        }
        const CuentaUnidad cuenta = CalcularCuentaUnidad({d}, c.fecha, c.porDia);
        ASSERT_EQ(cuenta.lineas.size(), 1u) << c.nombre;
        const LineaCuentaUnidad &l = cuenta.lineas[0];
        EXPECT_EQ(l.intereses, I(c.intereses)) << c.nombre;
        EXPECT_EQ(l.tasaAplicada, I(c.tasaAplicada)) << c.nombre;
        EXPECT_EQ(c.porDia ? l.diasAdeudados : l.mesesAdeudados, c.periodos) << c.nombre;
        EXPECT_EQ(c.porDia ? l.TextoMeses() : l.TextoDias(), " - ") << c.nombre;
        EXPECT_EQ(l.saldo, I("-1000") + I(c.intereses)) << c.nombre;
        EXPECT_EQ(cuenta.saldo, l.saldo) << c.nombre;
        EXPECT_EQ(cuenta.capitalAdeudado, I("-1000")) << c.nombre;
    }
}

TEST(CuentaUnidadFuncional, PagosDeudasYSinInteres)
{
    // A partial payment on 15 March left -600: interest runs on it from then.
    DebitoUnidad d = debito(1);
    pago(d, QDate(2025, 3, 15), "-600", "-600", "400");
    CuentaUnidad c = CalcularCuentaUnidad({d}, QDate(2025, 4, 16), false);
    EXPECT_EQ(c.lineas[0].fechaCalIntereses, QDate(2025, 3, 15));
    // 16 April is in the second month started since 15 March.
    EXPECT_EQ(c.lineas[0].mesesAdeudados, 2);
    EXPECT_EQ(c.lineas[0].intereses, I("-36"));
    EXPECT_EQ(c.saldo, I("-636"));
    EXPECT_EQ(c.lineas[0].pagos, I("400"));
    EXPECT_TRUE(c.lineas[0].tienePagosParciales);

    // Two unpaid debits: the newer shows the older's balance as its debt.
    DebitoUnidad viejo = debito(1);
    DebitoUnidad nuevo = debito(2, "-500", QDate(2025, 4, 10));
    c = CalcularCuentaUnidad({viejo, nuevo}, QDate(2025, 4, 10), false);
    ASSERT_EQ(c.lineas.size(), 2u);
    EXPECT_EQ(c.lineas[0].idMovimiento, 2); // newest first
    EXPECT_EQ(c.lineas[0].deudas, I("-1030"));
    EXPECT_EQ(c.lineas[0].saldo, I("-1530"));
    EXPECT_EQ(c.saldo, I("-1530"));
    EXPECT_EQ(c.totalIntereses, I("-30"));
    EXPECT_EQ(c.capitalAdeudado, I("-1500"));

    // A debit whose interest was switched off runs at rate 0 but still carries
    // its debt to the next one and counts as owed capital.
    viejo.calculaIntereses = false;
    c = CalcularCuentaUnidad({viejo, nuevo}, QDate(2025, 4, 10), false);
    EXPECT_EQ(c.lineas[1].intereses, Importe());
    EXPECT_EQ(c.lineas[1].TextoMeses(), " - ");
    EXPECT_EQ(c.lineas[1].saldo, I("-1000"));
    EXPECT_EQ(c.lineas[0].deudas, I("-1000"));
    EXPECT_EQ(c.saldo, I("-1500"));
    EXPECT_EQ(c.capitalAdeudado, I("-1500"));

    // A settled debit shows 0 and carries 0.
    viejo = debito(1);
    pago(viejo, QDate(2025, 3, 12), "0", "0", "1030");
    viejo.saldado = true;
    c = CalcularCuentaUnidad({viejo, nuevo}, QDate(2025, 4, 10), false);
    EXPECT_EQ(c.lineas[1].saldo, Importe());
    EXPECT_EQ(c.lineas[0].deudas, Importe());
    EXPECT_EQ(c.saldo, I("-500"));

    // A base in the owner's favour earns no interest.
    c = CalcularCuentaUnidad({debito(1, "200")}, QDate(2025, 5, 1), false);
    EXPECT_EQ(c.lineas[0].intereses, Importe());
    EXPECT_EQ(c.saldo, I("200"));

    // Without debits everything is 0.
    c = CalcularCuentaUnidad({}, QDate(2025, 5, 1), true);
    EXPECT_TRUE(c.lineas.empty());
    EXPECT_EQ(c.saldo, Importe());
    EXPECT_EQ(c.totalIntereses, Importe());
    EXPECT_EQ(c.capitalAdeudado, Importe());
}

// capital x rate x periods / 100 in exact fixed point, rounded once to cents
// (halves away from zero), with the capital's sign.
TEST(CuentaUnidadFuncional, InteresExactoRedondeadoUnaVez)
{
    struct Caso {
        const char *capital;
        const char *tasa;
        int periodos;
        const char *interes;
    };
    const Caso casos[] = {
        {"-1000", "3", 2, "-60"},
        {"-80000", "0.125", 1, "-100"},   // not 96: the rate keeps its three decimals
        {"-80000", "0.033", 7, "-184.80"}, // not 184: 0.231 % of 80 000
        {"-1000", "0.033", 1, "-0.33"},
        {"-10", "0.05", 1, "-0.01"},       // 0.005 rounds away from zero
        {"10", "0.05", 1, "0.01"},
        {"-999.99", "2.5", 3, "-75"},      // 74.999 25
        {"-1000", "3", 0, "0"},
        {"0", "3", 5, "0"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(InteresConsorcio(I(c.capital), I(c.tasa), c.periodos), I(c.interes))
            << c.capital << " " << c.tasa << " x " << c.periodos;

    // The account charges it: a month at 0.125 % and 7 days at 0.033 %.
    DebitoUnidad d = debito(1, "-80000");
    d.interes = I("0.125");
    EXPECT_EQ(CalcularCuentaUnidad({d}, QDate(2025, 3, 11), false).lineas[0].intereses, I("-100"));
    d.interes = I("0.033");
    const CuentaUnidad c = CalcularCuentaUnidad({d}, QDate(2025, 3, 17), true);
    EXPECT_EQ(c.lineas[0].intereses, I("-184.80"));
    EXPECT_EQ(c.saldo, I("-80184.80"));
}
