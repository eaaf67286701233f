// "Saldo del consorcio" and the extra money movements of a consortium.
#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/ApoyoCajaConsorcios.h"

#include "consortia/engine/GastosExtrasConsorcio.h"
#include "consortia/engine/SaldoConsorcio.h"
#include "plataforma/Errores.h"

namespace {

// Passed to Calcular as today's date, so the expected totals don't depend on the day the tests
// run.
const QDate HoySaldo(2025, 3, 5);

class SaldoConsorcioBD : public BaseCajaConsorciosBD
{
protected:
    // Marks an expense as settled in both places: the settlement id on the expense itself and a
    // row in the link table. An expense linked this way no longer counts among the unsettled ones,
    // as the 800 in ElDiaDespuesDeUnaLiquidacion shows.
    void VincularEgreso(int idLiquidacion, int idEgreso)
    {
        con().Modificar("UPDATE CO_Egresos SET idLiquidacion = :l WHERE idEgreso = :g", {{"l", idLiquidacion}, {"g", idEgreso}});
        con().Modificar("INSERT INTO CO_EgresosLiquidacion (idLiquidacion, idEgreso, idEmpresa) VALUES (:l, :g, :e)",
                        {{"l", idLiquidacion}, {"g", idEgreso}, {"e", idEmpresa}});
    }
};

// Without settlements: this month's incomes less its unsettled expenses
// (the reserve fund left out) plus its extra movements, today included,
// tomorrow not.
TEST_F(SaldoConsorcioBD, SinLiquidaciones)
{
    // Together with the 20 dated today this gives the 320 of income; the upper limit of the range
    // includes today.
    CtaCte("E", "300", consorcio, QDate(2025, 3, 4));
    CtaCte("E", "20", consorcio, HoySaldo);
    CtaCte("E", "999", consorcio, QDate(2025, 2, 27)); // last month
    CtaCte("S", "50", consorcio, QDate(2025, 3, 4));   // not an income
    EgresoCO("800", "200");                            // only the fund is left out
    EgresoCO("0", "400");                              // a fund-only expense adds 0
    EgresoCO("90", "0", QVariant(), QDate(2025, 3, 6)); // tomorrow
    GastoExtra("150");
    GastoExtra("-40");

    const auto s = SaldoConsorcio::Calcular(con(), ContextoDeTrabajo::Actual(), consorcio, HoySaldo);
    EXPECT_FALSE(s.ultima.encontrada);
    EXPECT_TRUE(s.TextoUltimaLiquidacion().isEmpty());
    // With no settlement to start from, the range opens on the first day of today's month, which
    // is what drops the 999 of 27 February.
    EXPECT_EQ(s.desdeMovimientos, QDate(2025, 3, 1));
    EXPECT_EQ(s.totalIngresos, Pesos("320"));
    EXPECT_EQ(s.totalEgresos, Pesos("800"));
    EXPECT_EQ(s.totalExtras, Pesos("110"));
    EXPECT_EQ(s.ultima.saldo, Importe());
    // 0 from the missing settlement + 320 - 800 + 110 = -370; a negative balance is a valid
    // result.
    EXPECT_EQ(s.SaldoALaFecha(), Pesos("-370"));
}

// The day after a settlement whose expense period ends yesterday: what the
// settlement's balance already counts is not counted again.
TEST_F(SaldoConsorcioBD, ElDiaDespuesDeUnaLiquidacion)
{
    const int pagoEnPeriodo = PagoUnidad("5000", QDate(2025, 3, 3)); // makes the February settlement of the debit
    Q_UNUSED(pagoEnPeriodo);
    // The period closes on 4 March, the day before HoySaldo, so the movements dated 2 to 4 March
    // belong to the settlement and those dated the 5th come after it. The 1000 goes straight into
    // the settlement's balance.
    const int liq = Liquidacion(3, 2025, QDate(2025, 2, 1), QDate(2025, 3, 4), "1000");
    // Only the 800 lowers the settlement's balance; the 200 for the reserve fund stays out here
    // too.
    VincularEgreso(liq, EgresoCO("800", "200", QVariant(), QDate(2025, 3, 2)));
    GastoExtra("150", QDate(2025, 3, 4));
    CtaCte("E", "300", consorcio, QDate(2025, 3, 4));
    // After the settlement.
    PagoUnidad("250", HoySaldo);
    GastoExtra("-30", HoySaldo);
    EgresoCO("60", "0", QVariant(), HoySaldo);

    const auto s = SaldoConsorcio::Calcular(con(), ContextoDeTrabajo::Actual(), consorcio, HoySaldo);
    ASSERT_TRUE(s.ultima.encontrada);
    // The settlement: 5000 + 300 - 800 + 150 + 1000.
    EXPECT_EQ(s.ultima.saldo, Pesos("5650"));
    EXPECT_EQ(s.TextoUltimaLiquidacion(),
              "Correspondiente al mes de Marzo de 2025 ( Gastos desde: 01/02/2025 - Hasta: 04/03/2025 )");
    // The range now opens the day after the settlement's period ends, not on the 1st. Starting on
    // the 1st would count the 5000, the 300 and the 150 twice.
    EXPECT_EQ(s.desdeMovimientos, HoySaldo);
    EXPECT_EQ(s.totalIngresos, Pesos("250"));
    EXPECT_EQ(s.totalExtras, Pesos("-30"));
    // The 800 is also dated this month, but its link to the settlement keeps it out.
    EXPECT_EQ(s.totalEgresos, Pesos("60")); // unsettled this month
    // 5650 + 250 - 30 - 60 = 5810.
    EXPECT_EQ(s.SaldoALaFecha(), Pesos("5810"));

    // The lists the window shows add up to the same totals.
    auto suma = [&](const SaldoConsorcio::Consulta &q) {
        // Starts at zero, so a list without rows adds up to zero.
        Importe t;
        // A query that has just run stands before its first row, so next() in the condition both
        // reaches that row and moves on to the following ones. Each list must name its amount
        // column Total.
        for (QSqlQuery r = con().Ejecutar(q.sql, q.parametros); r.next();)
            t += Importe::DesdeVariant(r.value("Total"));
        return t;
    };
    EXPECT_EQ(suma(SaldoConsorcio::ConsultaIngresos(s, idEmpresa, consorcio)), s.totalIngresos);
    EXPECT_EQ(suma(SaldoConsorcio::ConsultaExtras(s, idEmpresa, consorcio)), s.totalExtras);
    EXPECT_EQ(suma(SaldoConsorcio::ConsultaEgresos(s, idEmpresa, consorcio, 0)), s.totalEgresos);
}

TEST_F(SaldoConsorcioBD, MovimientosExtras)
{
    using namespace GastosExtrasConsorcio;
    // A concept made only of spaces counts as missing, and it is the only error reported.
    EXPECT_EQ(Validar({QDate(2025, 3, 5), "  ", Pesos("10")}),
              QStringList{"- Por favor indique el concepto del movimiento."});
    EXPECT_FALSE(Validar({QDate(2025, 3, 5), QString(101, 'x'), Pesos("10")}).isEmpty());
    // The limit also holds for negative amounts: -1000000 is refused, while -999999 passes.
    EXPECT_FALSE(Validar({QDate(2025, 3, 5), "Multa", Pesos("-1000000")}).isEmpty());
    EXPECT_TRUE(Validar({QDate(2025, 3, 5), "Multa", Pesos("-999999")}).isEmpty());
    // Agregar refuses invalid data by throwing, so a caller that skips Validar still can't store
    // it.
    EXPECT_THROW(Agregar(con(), ctx, consorcio, {QDate(2025, 3, 5), "", Pesos("10")}, UnaClave()), ErrorVardelia);

    const DatosGastoExtra multa{QDate(2025, 3, 5), "Multa", Pesos("-500")};
    const int a = Agregar(con(), ctx, consorcio, multa, UnaClave());
    const int b = Agregar(con(), ctx, consorcio, {QDate(2025, 3, 4), "Alquiler de cochera", Pesos("800")}, UnaClave());
    const int c = Agregar(con(), ctx, consorcio, {QDate(2025, 3, 3), "Donación", Pesos("100")}, UnaClave());
    // Modificar takes the values the user started from as well as the new ones. From here on multa
    // no longer matches the stored row, which is why reusing it below is refused as stale.
    Modificar(con(), ctx, a, multa, {QDate(2025, 3, 5), "Multa por ruidos", Pesos("-550")}, UnaClave());
    // Another desk's version is stale.
    EXPECT_THROW(Modificar(con(), ctx, a, multa, {QDate(2025, 3, 5), "Multa", Pesos("-1")}, UnaClave()),
                 ErrorConcurrencia);
    // Still -550, so the refused change to -1 wrote nothing.
    EXPECT_EQ(Importe::DesdeVariant(
                  con().Escalar("SELECT monto FROM CO_GastosExtrasConsorcio WHERE idGastoExtra = :i", {{"i", a}})),
              Pesos("-550"));

    // "Delete all" keeps the stamped movement, in one go.
    con().Modificar("INSERT INTO CierresDeCajaConsorcios (nro, aprobado, idEmpresa) VALUES (0, 1, :e)",
                    {{"e", idEmpresa}});
    // MAX(idCierre) picks up the closing just inserted; only b is stamped with it.
    con().Modificar("UPDATE CO_GastosExtrasConsorcio SET idCierre = (SELECT MAX(idCierre) FROM "
                    "CierresDeCajaConsorcios) WHERE idGastoExtra = :i",
                    {{"i", b}});
    EXPECT_TRUE(Cerrado(con(), idEmpresa, b));
    EXPECT_FALSE(Cerrado(con(), idEmpresa, c));
    // A copy, so ctx keeps its permission to delete for the calls that follow.
    ContextoDeTrabajo sinBaja = ctx;
    sinBaja.usuario.permiteBaja = false;
    EXPECT_THROW(EliminarLibres(con(), sinBaja, {a, b, c}), ErrorVardelia);
    // a and c go and b stays, hence 2. It also shows that the refused call above had deleted
    // nothing.
    EXPECT_EQ(EliminarLibres(con(), ctx, {a, b, c}), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_GastosExtrasConsorcio"), 1);
    // Deleting a single stamped movement throws, whereas EliminarLibres just skips it.
    EXPECT_THROW(Eliminar(con(), ctx, b), ErrorConcurrencia);

    ContextoDeTrabajo lectura = ctx;
    lectura.soloLectura = true;
    EXPECT_THROW(Agregar(con(), lectura, consorcio, multa, UnaClave()), ErrorVardelia);
}

} // namespace
