// The agenda's management reports on both engines: the owner ranking by
// person and currency with fees rounded from the stored integers, and the
// balances of current accounts outside consortia.
#include "agenda/DatosAgenda.h"

#include "FrameWork/functions/FiltroBusqueda.h"
#include "agenda/engine/InformesAgenda.h"

#include <QSqlQuery>

// Checks the administration fee and two reports against rows inserted straight into the payment
// and current-account tables. The fee's rounding is settled on its own first; the ranking then
// adds such fees up by owner and currency, and its result feeds the totals per currency. A payment
// has to be inserted before its part payment, which needs the id returned. Amounts start as
// decimal text, so the expected sums are exact.
class InformesAgendaBD : public BaseAgendaBD
{
protected:
    // Returns the new payment's id from the INSERT itself, for ACuenta to refer to. The percentage
    // goes through the same conversion as the amount.
    int Cobro(int contrato, const QDate &fecha, const char *monto, const char *porcentaje, int moneda)
    {
        return con()
            .Escalar("INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, montoAlquilerCobrado, porcComisionInmo, "
                     "idMoneda, idEmpresa) VALUES (:a, :f, :m, :p, :mo, :e) RETURNING idPago",
                     {{"a", contrato},
                      {"f", fecha},
                      {"m", Dinero(monto)},
                      {"p", Dinero(porcentaje)},
                      {"mo", moneda},
                      {"e", idEmpresa}})
            .toInt();
    }
    // The amount includes the late fee. No percentage or currency is stored here: the ranking
    // takes both from the payment it belongs to.
    void ACuenta(int pago, const char *monto, const char *mora)
    {
        con().Modificar("INSERT INTO PagosACuentaDePagoAlquiler (idPagoAlquiler, fecha, aCuenta, moraAlaFecha, "
                        "idEmpresa) VALUES (:p, :f, :a, :m, :e)",
                        {{"p", pago}, {"f", hoy}, {"a", Dinero(monto)}, {"m", Dinero(mora)}, {"e", idEmpresa}});
    }
};

TEST(HonorarioAdministracion, RedondeaUnidadesDesdeLosEnteros)
{
    const auto h = [](const char *base, const char *mora, const char *porc) {
        return HonorarioAdministracion(Dinero(base), Dinero(mora), Dinero(porc)).ATexto(0);
    };
    EXPECT_EQ(h("1000", "0", "7.5"), "75");
    EXPECT_EQ(h("1010", "0", "7.5"), "76");   // 75.75
    EXPECT_EQ(h("1006", "0", "7.5"), "75");   // 75.45
    // (1010 - 10) × 7.5 % = 75; with the late fee left in it would be 75.75 and round to 76.
    EXPECT_EQ(h("1010", "10", "7.5"), "75");  // the late fee is not commissioned
    // Rounding to four decimals first would give 150.5000, and then 151.
    EXPECT_EQ(h("1003.3333", "0", "15"), "150"); // 150.499995: never rounded twice
    EXPECT_EQ(h("1010", "0", "5"), "51");     // 50.5, half away from zero
    EXPECT_EQ(h("-1010", "0", "5"), "-51");
    // A NULL base gives an empty amount, not an error.
    EXPECT_EQ(HonorarioAdministracion(QVariant(), Dinero("0"), Dinero("5")), Importe());
}

TEST_F(InformesAgendaBD, RankingPorPersonaYMonedaConHomonimos)
{
    // Two owners with the same name, rents in pesos and in dollars.
    const int duenio1 = Persona("García Juan"), duenio2 = Persona("García Juan"), otro = Persona("Zapata Ana");
    const int inquilino = Persona("Inquilino");
    DatosInmueble d1, d2, d3;
    d2.codigo = "DE13";
    d3.codigo = "DE14";
    const int c1 = Contrato(Inmueble(duenio1, d1), inquilino);
    const int c2 = Contrato(Inmueble(duenio2, d2), inquilino);
    const int c3 = Contrato(Inmueble(otro, d3), inquilino);
    Cobro(c1, QDate(2024, 3, 5), "1000", "7.5", 1);           // 75
    const int p = Cobro(c1, QDate(2024, 3, 6), "1010", "7.5", 1); // 76
    ACuenta(p, "500", "100");                                   // (500 - 100) × 7.5 % = 30
    Cobro(c1, QDate(2024, 3, 7), "200", "10", 2);             // 20 dollars
    Cobro(c2, QDate(2024, 3, 8), "3000", "10", 1);            // 300
    Cobro(c3, QDate(2023, 12, 1), "100", "10", 1);            // 10, before the range

    const auto ranking = RankingPropietarios(con(), Contexto(ana), true, QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_EQ(ranking.size(), 3);
    EXPECT_EQ(ranking[0].idPropietario, duenio2);
    EXPECT_EQ(ranking[0].total, Importe::DesdeEntero(300));
    EXPECT_EQ(ranking[1].idPropietario, duenio1);
    EXPECT_EQ(ranking[1].idMoneda, 1);
    // Two payments and one part payment: the part payment counts as an entry of its own.
    EXPECT_EQ(ranking[1].cantidad, 3);
    // 75 + 76 + 30. Each fee is rounded before it is added; the unrounded sum would be 180.75.
    EXPECT_EQ(ranking[1].total, Importe::DesdeEntero(181));
    EXPECT_EQ(ranking[2].idPropietario, duenio1);
    EXPECT_EQ(ranking[2].idMoneda, 2);
    EXPECT_EQ(ranking[2].moneda, "Dólares");
    EXPECT_EQ(ranking[2].total, Importe::DesdeEntero(20));

    const auto totales = TotalesRanking(ranking);
    ASSERT_EQ(totales.size(), 2);
    EXPECT_EQ(totales[0].total, Importe::DesdeEntero(481));
    EXPECT_EQ(totales[0].propietarios, 2);
    // 481 / 2: the average keeps its decimals although the fees are whole units.
    EXPECT_EQ(totales[0].promedio, Importe::DesdeTexto("240.5"));
    EXPECT_EQ(totales[1].total, Importe::DesdeEntero(20));

    // Without the range the whole history counts.
    const auto todo = RankingPropietarios(con(), Contexto(ana), false, QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_EQ(todo.size(), 4);
    // His 10 pesos come after the 20 dollars, so rows are ordered by the bare figure, not grouped
    // by currency.
    EXPECT_EQ(todo[3].idPropietario, otro);
    // Another agency sees nothing.
    ContextoDeTrabajo ajeno = Contexto(ana);
    ajeno.idEmpresa = OtraEmpresa();
    EXPECT_TRUE(RankingPropietarios(con(), ajeno, false, {}, {}).isEmpty());
    EXPECT_TRUE(TotalesRanking({}).isEmpty());
}

TEST_F(InformesAgendaBD, SaldosFueraDeConsorciosDistintosDeCero)
{
    const int a = Persona("Alba"), b = Persona("Beto"), c = Persona("Ciro");
    // Type E adds to the balance and S subtracts. The consortium defaults to a null value, stored
    // as NULL, which places the movement outside consortia.
    const auto mov = [&](int persona, const char *tipo, const char *monto, QVariant consorcio = {}) {
        con().Modificar("INSERT INTO MovimientosCtaCte (tipo, idPersona, idConsorcio, fecha, monto, idEmpresa) "
                        "VALUES (:t, :p, :c, :f, :m, :e)",
                        {{"t", QString::fromLatin1(tipo)},
                         {"p", persona},
                         {"c", consorcio},
                         {"f", hoy},
                         {"m", Dinero(monto)},
                         {"e", idEmpresa}});
    };
    mov(a, "E", "100");
    mov(a, "S", "30");
    mov(b, "E", "50");
    mov(b, "S", "50"); // nets to zero: not listed
    mov(c, "S", "20");
    // The report's SQL carries a marker for a search filter; a condition that is always true lets
    // every person through.
    QSqlQuery q = con().Ejecutar(ReemplazarMarcador(SqlSaldosCtaCte(), "(0=0)"), {{"idEmpresa", idEmpresa}});
    QStringList filas;
    while (q.next())
        filas << q.value("Persona").toString() + "=" + Importe::DesdeCrudo(q.value("Saldo").toLongLong()).ATexto(2);
    EXPECT_EQ(filas, (QStringList{"Alba=70.00", "Ciro=-20.00"}));
}
