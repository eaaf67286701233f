/*
 * Checks fixed-point amounts whose raw integer counts ten-thousandths: arithmetic, rounding modes,
 * range limits, conversions to and from text, double and QVariant, and two functions that keep
 * rounded parts in step with a total. Most tests walk a table of decimal strings that I() turns
 * into amounts, so results are compared exactly and not through floating point. Operations with
 * one result per rounding mode go through VerificarModos, and refusals through EsperarError, which
 * compares the exact message. I() itself rests on DesdeTexto, so a fault in parsing can surface in
 * tests of other operations.
 */
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "plataforma/ImportesDePrueba.h"

#include <QDate>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using M = ModoRedondeo;

// As an amount this is 922337203685477.5807. The lowest valid raw value is -kMax and not the int64
// minimum: the range is symmetric, so negation and Abs cannot leave it.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

const char *Nombre(M modo)
{
    switch (modo) {
    case M::MitadPar: return "MitadPar";
    case M::MitadLejosDeCero: return "MitadLejosDeCero";
    case M::HaciaCero: return "HaciaCero";
    }
    // Reached only by a value that is none of the three enumerators; the function still needs a
    // return there.
    return "?";
}

// A binary operation with one expected result per rounding mode.
struct CasoBinario {
    // Fields are text that I() must be able to parse, because it throws on anything else.
    const char *a;
    const char *b;
    const char *mitadPar;
    const char *mitadLejos;
    const char *haciaCero;
};

// Runs one row under the three modes, handing each mode to `op`, so the same loop serves products,
// percentages and divisions. `operacion` goes only into the trace text and has no effect on the
// check.
void VerificarModos(const CasoBinario &c, const char *operacion,
                    const std::function<Importe(const Importe &, const Importe &, M)> &op)
{
    const std::pair<M, const char *> esperados[] = {
        {M::MitadPar, c.mitadPar}, {M::MitadLejosDeCero, c.mitadLejos}, {M::HaciaCero, c.haciaCero}};
    for (const auto &[modo, esperado] : esperados) {
        // The trace lasts until the end of the iteration, so a failure names its operands and
        // mode, and the loop still goes on to the other modes.
        SCOPED_TRACE(std::string(c.a) + operacion + c.b + " " + Nombre(modo));
        EXPECT_EQ(op(I(c.a), I(c.b), modo), I(esperado));
    }
}

TEST(Importe, SumaYRestaSonExactas)
{
    struct Caso { const char *a, *b, *suma, *resta; };
    // The last row adds up to exactly the top of the range, the largest sum that must not throw.
    const Caso casos[] = {
        {"0.1", "0.2", "0.3", "-0.1"},
        {"0.0001", "-0.0001", "0", "0.0002"},
        {"999999999.99", "0.01", "1000000000", "999999999.98"},
        {"-1234.5678", "1234.5678", "0", "-2469.1356"},
        {"922337203685477.5806", "0.0001", "922337203685477.5807", "922337203685477.5805"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.a) + " , " + c.b);
        EXPECT_EQ(I(c.a) + I(c.b), I(c.suma));
        EXPECT_EQ(I(c.a) - I(c.b), I(c.resta));
        // The compound operators get their own check: adding b and then taking it away must bring
        // back a to the last digit.
        Importe acumulado = I(c.a);
        acumulado += I(c.b);
        EXPECT_EQ(acumulado, I(c.suma));
        acumulado -= I(c.b);
        EXPECT_EQ(acumulado, I(c.a));
    }

    // Ten additions of 0.1 are exactly 1, unlike with floating point.
    Importe total;
    for (int i = 0; i < 10; ++i)
        total += I("0.1");
    EXPECT_EQ(total, Importe::DesdeEntero(1));
    // A whole factor cannot create digits beyond the fourth decimal, so this product takes no
    // rounding mode.
    EXPECT_EQ(I("12.5").MultiplicarEntero(-3), I("-37.5"));
}

TEST(Importe, LosResultadosFueraDeRangoLanzanError)
{
    const Importe maximo = Importe::DesdeCrudo(kMax);
    const Importe minimo = Importe::DesdeCrudo(-kMax);
    // The actions are stored here and run later inside EsperarError; the captured limits outlive
    // them. Rounding can leave the range too: the maximum goes up to 922337203685478, whose raw
    // value 9223372036854780000 is above kMax. In the 1e12 row both raw values are 1e16 and their
    // product 1e32 is far wider than 64 bits, so the overflow must be noticed before the result is
    // narrowed.
    const std::pair<const char *, std::function<void()>> casos[] = {
        {"max + 0.0001", [&] { (void)(maximo + I("0.0001")); }},
        {"min - 0.0001", [&] { (void)(minimo - I("0.0001")); }},
        {"max - (-1)", [&] { (void)(maximo - I("-1")); }},
        {"+= past the top", [&] { Importe x = maximo; x += I("0.0001"); }},
        {"-= past the bottom", [&] { Importe x = minimo; x -= I("0.0001"); }},
        {"max * 2", [&] { (void)maximo.MultiplicarEntero(2); }},
        {"1e12 * 1e12", [&] { (void)I("1000000000000").Multiplicar(I("1000000000000")); }},
        {"max / 0.5", [&] { (void)maximo.Dividir(I("0.5")); }},
        {"max * 100.0001 %", [&] { (void)maximo.Porcentaje(I("100.0001")); }},
        {"max rounded to units", [&] { (void)maximo.Redondear(0, M::MitadPar); }},
        {"crudo int64 min", [] { (void)Importe::DesdeCrudo(std::numeric_limits<qint64>::min()); }},
        {"DesdeEntero 922337203685478", [] { (void)Importe::DesdeEntero(922337203685478); }},
        {"DesdeTexto too large", [] { (void)I("922337203685477.5808"); }},
    };
    for (const auto &[nombre, accion] : casos) {
        SCOPED_TRACE(nombre);
        EsperarError(accion, QStringLiteral("Importe fuera de rango"));
    }
    // The limits themselves are valid and negate safely.
    EXPECT_EQ(-maximo, minimo);
    EXPECT_EQ(minimo.Abs(), maximo);
    // The largest whole number that fits: its raw value is 5807 below kMax, and one unit more is
    // refused in the table above.
    EXPECT_EQ(Importe::DesdeEntero(922337203685477).Crudo(), 9223372036854770000);
}

TEST(Importe, MultiplicarRedondeaUnaVezConElModo)
{
    // The first row traced in raw values: 10001 × 5000 / 10000 = 5000.5, an exact half. Half to
    // even stays at 5000, half away from zero goes to 5001 and towards zero cuts to 5000. With
    // 1.0003 the half is 5001.5 and the even neighbour is 5002, so the two half modes agree. Rows
    // with negative operands show that the modes work on the magnitude, and the last rows that
    // exact products are the same in all modes.
    const CasoBinario casos[] = {
        // a, b, half to even, half away from zero, towards zero
        {"1.0001", "0.5", "0.5", "0.5001", "0.5"},        // 0.50005
        {"-1.0001", "0.5", "-0.5", "-0.5001", "-0.5"},    // -0.50005
        {"1.0003", "0.5", "0.5002", "0.5002", "0.5001"},  // 0.50015
        {"1.0003", "-0.5", "-0.5002", "-0.5002", "-0.5001"},
        {"1234.5678", "1.0001", "1234.6913", "1234.6913", "1234.6912"}, // 1234.69125678
        {"0.0001", "0.0001", "0", "0", "0"},
        {"-3", "-2.5", "7.5", "7.5", "7.5"},
        {"12345678.9", "1.1", "13580246.79", "13580246.79", "13580246.79"},
        {"1000000", "1000000", "1000000000000", "1000000000000", "1000000000000"},
    };
    for (const auto &c : casos)
        VerificarModos(c, " * ", [](const Importe &a, const Importe &b, M m) { return a.Multiplicar(b, m); });
    EXPECT_EQ(I("1.0001").Multiplicar(I("0.5")), I("0.5")); // default: half to even
}

TEST(Importe, PorcentajeRedondeaUnaVezConElModo)
{
    // The result is a × p / 100 rounded a single time. 3.5 % of 999999999.99 is 34999999.99965, a
    // half in the fifth decimal: the kept digit 6 is even, so half to even leaves 0.9996 at the
    // end where half away gives 0.9997. In the last row the maximum at 100 % must come back whole,
    // although the raw product before dividing does not fit in 64 bits.
    const CasoBinario casos[] = {
        {"1000", "21", "210", "210", "210"},
        {"0.0001", "50", "0", "0.0001", "0"},             // 0.00005
        {"-0.0001", "50", "0", "-0.0001", "0"},
        {"0.0003", "50", "0.0002", "0.0002", "0.0001"},   // 0.00015
        {"-0.0003", "50", "-0.0002", "-0.0002", "-0.0001"},
        // 0.000050005: rounding a × p first (0.0050005 → 0.005) and then
        // dividing by 100 would give the half 0.00005 and, half to even, 0.
        {"1.0001", "0.005", "0.0001", "0.0001", "0"},
        {"999999999.99", "100", "999999999.99", "999999999.99", "999999999.99"},
        {"999999999.99", "21", "209999999.9979", "209999999.9979", "209999999.9979"},
        {"999999999.99", "3.5", "34999999.9996", "34999999.9997", "34999999.9996"}, // ...99965
        {"999999999.99", "0.0001", "1000", "1000", "999.9999"},                    // 999.99999999
        {"-999999999.99", "-21", "209999999.9979", "209999999.9979", "209999999.9979"},
        {"922337203685477.5807", "100", "922337203685477.5807", "922337203685477.5807",
         "922337203685477.5807"},
    };
    for (const auto &c : casos)
        VerificarModos(c, " % ", [](const Importe &a, const Importe &p, M m) { return a.Porcentaje(p, m); });
    EXPECT_EQ(I("0.0001").Porcentaje(I("50")), Importe()); // default: half to even
}

TEST(Importe, DividirRedondeaUnaVezConElModo)
{
    // Thirds never fall on a half, so in 2 / 3 only the mode towards zero differs. 0.0025 / -10 is
    // raw -2.5: half to even gives -2, half away from zero -3, towards zero -2. Dividing the
    // maximum by 1 must return it, even though scaling its raw value by 10000 before the division
    // exceeds 64 bits.
    const CasoBinario casos[] = {
        {"1", "3", "0.3333", "0.3333", "0.3333"},
        {"2", "3", "0.6667", "0.6667", "0.6666"},
        {"-2", "3", "-0.6667", "-0.6667", "-0.6666"},
        {"2", "-3", "-0.6667", "-0.6667", "-0.6666"},
        {"0.0005", "10", "0", "0.0001", "0"},             // 0.00005
        {"0.0015", "10", "0.0002", "0.0002", "0.0001"},   // 0.00015
        {"0.0025", "-10", "-0.0002", "-0.0003", "-0.0002"},
        {"100", "0.0001", "1000000", "1000000", "1000000"},
        {"922337203685477.5807", "1", "922337203685477.5807", "922337203685477.5807",
         "922337203685477.5807"},
    };
    for (const auto &c : casos)
        VerificarModos(c, " / ", [](const Importe &a, const Importe &b, M m) { return a.Dividir(b, m); });

    struct CasoEntero { const char *a; qint64 divisor; const char *mitadPar, *mitadLejos, *haciaCero; };
    // An integer divisor applies straight to the raw value: -0.0003 / 2 is raw -1.5, which becomes
    // -2, -2 and -1 under the three modes. The last divisor has no positive counterpart in qint64,
    // so its sign cannot be removed by negating it in 64 bits.
    const CasoEntero enteros[] = {
        {"100", 3, "33.3333", "33.3333", "33.3333"},
        {"0.0001", 2, "0", "0.0001", "0"},
        {"-0.0003", 2, "-0.0002", "-0.0002", "-0.0001"},
        {"1000", -8, "-125", "-125", "-125"},
        // the crudo divided by -2^63 is -0.99999…: a divisor wider than any amount
        {"922337203685477.5807", std::numeric_limits<qint64>::min(), "-0.0001", "-0.0001", "0"},
    };
    for (const auto &c : enteros) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::to_string(c.divisor));
        EXPECT_EQ(I(c.a).DividirEntero(c.divisor, M::MitadPar), I(c.mitadPar));
        EXPECT_EQ(I(c.a).DividirEntero(c.divisor, M::MitadLejosDeCero), I(c.mitadLejos));
        EXPECT_EQ(I(c.a).DividirEntero(c.divisor, M::HaciaCero), I(c.haciaCero));
    }
}

TEST(Importe, DividirPorCeroLanzaError)
{
    EsperarError([] { (void)I("10").Dividir(Importe()); }, QStringLiteral("División por cero"));
    EsperarError([] { (void)I("10").DividirEntero(0); }, QStringLiteral("División por cero"));
    // Zero over zero is refused as well; a zero dividend does not turn the result into zero.
    EsperarError([] { (void)Importe().Dividir(I("0")); }, QStringLiteral("División por cero"));
}

TEST(Importe, RedondearADecimales)
{
    struct Caso { const char *valor; int decimales; const char *mitadPar, *mitadLejos, *haciaCero; };
    // The even rule looks at the last digit kept: 2.665 stays at 2.66 because 6 is even, while
    // 2.675 goes to 2.68 because 7 is odd. Asking for four decimals or more changes nothing, since
    // an amount has no further digits. Near the bottom of the range, -922337203685477.5797 to
    // three decimals carries into the next digit and gives .580, still inside the limits.
    const Caso casos[] = {
        {"1234.5", 0, "1234", "1235", "1234"},
        {"1235.5", 0, "1236", "1236", "1235"},
        {"-2.5", 0, "-2", "-3", "-2"},
        {"-3.5", 0, "-4", "-4", "-3"},
        {"-1.9999", 0, "-2", "-2", "-1"},
        {"2.675", 2, "2.68", "2.68", "2.67"},
        {"2.665", 2, "2.66", "2.67", "2.66"},
        {"-2.665", 2, "-2.66", "-2.67", "-2.66"},
        {"2.3456", 2, "2.35", "2.35", "2.34"},
        {"-2.3456", 2, "-2.35", "-2.35", "-2.34"},
        {"2.3449", 2, "2.34", "2.34", "2.34"},   // one step: never 2.345 → 2.35
        {"0.0049", 2, "0", "0", "0"},
        {"0.0050", 2, "0", "0.01", "0"},
        {"1.9999", 2, "2", "2", "1.99"},
        {"7.1234", 4, "7.1234", "7.1234", "7.1234"},
        {"7.1234", 6, "7.1234", "7.1234", "7.1234"},
        {"-922337203685477.5797", 3, "-922337203685477.58", "-922337203685477.58",
         "-922337203685477.579"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " a " + std::to_string(c.decimales));
        EXPECT_EQ(I(c.valor).Redondear(c.decimales, M::MitadPar), I(c.mitadPar));
        EXPECT_EQ(I(c.valor).Redondear(c.decimales, M::MitadLejosDeCero), I(c.mitadLejos));
        EXPECT_EQ(I(c.valor).Redondear(c.decimales, M::HaciaCero), I(c.haciaCero));
    }
    // Only a negative count is refused here; the table above accepts 6.
    EsperarError([] { (void)I("1").Redondear(-1, M::MitadPar); },
                 QStringLiteral("Cantidad de decimales no válida"));
}

TEST(Importe, DesdeTextoAceptaLaFormaDecimalSimple)
{
    struct Caso { const char *texto; qint64 crudo; };
    // Point and comma both serve as the decimal mark, and digits may be missing on one side of it.
    // Rounding looks at the original digits once: 1.2345499999 is raw 12345.499999 and gives
    // 12345, while rounding digit by digit from the right would reach 12346. Leading zeros do not
    // count towards the range, and the range is judged after rounding, so 922337203685477.58074
    // still falls on kMax.
    const Caso casos[] = {
        {"-1234.5678", -12345678},
        {"1234,5", 12345000},
        {"  12.3 ", 123000},
        {"+7", 70000},
        {".5", 5000},
        {"5.", 50000},
        {"007", 70000},
        {"-0", 0},
        {"0.00005", 1},          // fifth decimal: half away from zero
        {"-0.00005", -1},
        {"0.000049999", 0},
        {"1.23455", 12346},
        {"1.2345499999", 12345},
        {"0.000000000000000000000000001", 0},
        {"00000000000000000000000001", 10000},
        {"922337203685477.5807", kMax},
        {"-922337203685477.5807", -kMax},
        {"922337203685477.58074", kMax},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // Starts as false so that the check below proves DesdeTexto set it.
        bool ok = false;
        EXPECT_EQ(Importe::DesdeTexto(QString::fromLatin1(c.texto), &ok).Crudo(), c.crudo);
        EXPECT_TRUE(ok);
    }
}

TEST(Importe, DesdeTextoRechazaLoQueNoEsUnImporte)
{
    // The text is a QString here because one row holds characters outside Latin-1. `mensaje` is
    // used only by the call without `ok`, where an unreadable text and a number too large are told
    // apart.
    struct Caso { QString texto; const char *mensaje; };
    // Grouping marks are refused in either style, and so are exponents, hexadecimal and currency
    // signs. In the range rows, 922337203685477.58075 is a half in the fifth decimal that rounds
    // away from zero to ...5808, one step above the maximum.
    const Caso casos[] = {
        {"", "Importe no válido"},
        {"   ", "Importe no válido"},
        {"abc", "Importe no válido"},
        {"12abc", "Importe no válido"},
        {"1.2.3", "Importe no válido"},
        {"1,234.5", "Importe no válido"},
        {"1.234,5", "Importe no válido"},
        {"1 000", "Importe no válido"},
        {"-", "Importe no válido"},
        {"+", "Importe no válido"},
        {".", "Importe no válido"},
        {"--1", "Importe no válido"},
        {"1-", "Importe no válido"},
        {"1e5", "Importe no válido"},
        {"0x10", "Importe no válido"},
        {"$10", "Importe no válido"},
        {QString::fromUtf8("\u0661\u0662"), "Importe no válido"}, // digits of another script
        {"99999999999999999999", "Importe fuera de rango"},
        {"922337203685477.58075", "Importe fuera de rango"}, // rounds past the top
        {"-922337203685477.5808", "Importe fuera de rango"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Starts as true so that a false afterwards must come from DesdeTexto. The returned zero
        // is the same as a real zero, so `ok` is all that separates the two.
        bool ok = true;
        EXPECT_EQ(Importe::DesdeTexto(c.texto, &ok), Importe());
        EXPECT_FALSE(ok);
        // Without `ok` the caller gets an error instead of a silent zero.
        EsperarError([&] { (void)Importe::DesdeTexto(c.texto); }, QString::fromUtf8(c.mensaje));
    }
}

TEST(Importe, ATextoEnFormaC)
{
    struct Caso { const char *valor; int decimales; M modo; const char *texto; };
    // The sign follows the rounded value, so -0.004 to two decimals has none, while -0.005 rounds
    // to -0.01 and keeps it. Decimals beyond the fourth are filled with zeros. The maximum to 0
    // decimals is written as 922337203685478, a number that Redondear refuses because it is no
    // longer a valid amount; the text is not bound by that limit.
    const Caso casos[] = {
        {"0", 4, M::MitadLejosDeCero, "0.0000"},
        {"-1234.5", 4, M::MitadLejosDeCero, "-1234.5000"},
        {"-0.0001", 4, M::MitadLejosDeCero, "-0.0001"},
        {"1234.5", 2, M::MitadLejosDeCero, "1234.50"},
        {"1234.5", 0, M::MitadLejosDeCero, "1235"},
        {"1234.5", 0, M::MitadPar, "1234"},
        {"0.005", 2, M::MitadLejosDeCero, "0.01"},
        {"-0.005", 2, M::MitadLejosDeCero, "-0.01"},
        {"-0.004", 2, M::MitadLejosDeCero, "0.00"},   // no "-0.00"
        {"-0.4", 0, M::MitadLejosDeCero, "0"},
        {"1.5", 6, M::MitadLejosDeCero, "1.500000"},
        {"922337203685477.5807", 0, M::MitadLejosDeCero, "922337203685478"},
        {"-922337203685477.5807", 2, M::MitadLejosDeCero, "-922337203685477.58"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " " + std::to_string(c.decimales) + " " + Nombre(c.modo));
        EXPECT_EQ(I(c.valor).ATexto(c.decimales, c.modo), QString::fromLatin1(c.texto));
    }
    EXPECT_EQ(I("-1234.5678").ATexto(), QStringLiteral("-1234.5678"));
    // This default differs from the one of Multiplicar and Porcentaje, which is half to even. A
    // caller that mixes them and leaves out the mode gets different results on halves.
    EXPECT_EQ(I("1234.5").ATexto(0), QStringLiteral("1235")); // default: half away from zero
    // Text written and read back gives the same amount.
    for (const char *t : {"0.0001", "-98765.4321", "922337203685477.5807"})
        EXPECT_EQ(Importe::DesdeTexto(I(t).ATexto()), I(t)) << t;
}

TEST(Importe, DesdeDoubleTomaElDecimalMasCorto)
{
    struct Caso { double valor; M modo; qint64 crudo; };
    // The conversion works on the shortest decimal that identifies the double, not on its binary
    // expansion. 1.00005 has no exact binary form, yet it must behave as an exact half: raw
    // 10000.5 gives 10000 to even and 10001 away from zero. 5e-05 shows that a value whose short
    // form may carry an exponent is read too. 9e14 becomes raw 9e18, just under the limit, while
    // 1e15 would need 1e19.
    const Caso casos[] = {
        {0.1, M::MitadPar, 1000},
        {1234.56, M::MitadPar, 12345600},
        {2.675, M::MitadPar, 26750},           // the double is 2.67499999…; the cell said 2.675
        {-2.675, M::MitadPar, -26750},
        {1.00005, M::MitadPar, 10000},
        {1.00005, M::MitadLejosDeCero, 10001},
        {-1.00005, M::MitadLejosDeCero, -10001},
        {1.00015, M::MitadPar, 10002},
        {5e-05, M::MitadLejosDeCero, 1},
        {1e-300, M::MitadLejosDeCero, 0},
        {-0.0, M::MitadPar, 0},
        {123456789.123456789, M::MitadPar, 1234567891235},
        {9e14, M::MitadPar, 9000000000000000000},
    };
    for (const auto &c : casos) {
        // std::to_string writes six decimals, so very small values appear as zero in the trace;
        // the comparison itself is unaffected.
        SCOPED_TRACE(std::to_string(c.valor) + " " + Nombre(c.modo));
        EXPECT_EQ(Importe::DesdeDouble(c.valor, c.modo).Crudo(), c.crudo);
    }
    EsperarError([] { (void)Importe::DesdeDouble(1e15, M::MitadPar); }, QStringLiteral("Importe fuera de rango"));
    EsperarError([] { (void)Importe::DesdeDouble(-1e300, M::MitadPar); }, QStringLiteral("Importe fuera de rango"));
    // NaN and infinity are reported as not valid and not as out of range, since they hold no
    // finite number to compare with the limits.
    EsperarError([] { (void)Importe::DesdeDouble(std::nan(""), M::MitadPar); }, QStringLiteral("Importe no válido"));
    EsperarError([] { (void)Importe::DesdeDouble(INFINITY, M::MitadPar); }, QStringLiteral("Importe no válido"));
    // Going back to double may not be exact, so this check tolerates a few units in the last
    // place.
    EXPECT_DOUBLE_EQ(I("-1234.5678").ADouble(), -1234.5678);
}

TEST(Importe, VariantDeLaBaseDeDatos)
{
    // The database form is the raw integer: -1234.5 is kept as -12345000.
    const QVariant v = I("-1234.5").AVariant();
    EXPECT_EQ(v.metaType(), QMetaType::fromType<qlonglong>());
    EXPECT_EQ(v.toLongLong(), -12345000);

    struct Caso { const char *nombre; QVariant valor; qint64 crudo; };
    // Numbers and text are read here as raw ten-thousandths, unlike in DesdeTexto: the text
    // "123456789012" is the amount 12345678.9012 and the double 150000.0 is 15. A null or empty
    // variant counts as zero. A variant that already holds an Importe keeps its value, so 3.25
    // gives raw 32500.
    const Caso buenos[] = {
        {"qlonglong", QVariant(qlonglong(123456789012)), 123456789012},
        {"int", QVariant(int(-5)), -5},
        {"uint", QVariant(uint(7)), 7},
        {"text", QVariant(QStringLiteral("123456789012")), 123456789012},
        {"negative text", QVariant(QStringLiteral("-42")), -42},
        {"bytes", QVariant(QByteArray("77")), 77},
        {"whole double", QVariant(150000.0), 150000},
        {"null", QVariant(QMetaType::fromType<qlonglong>()), 0},
        {"empty", QVariant(), 0},
        {"Importe", QVariant::fromValue(I("3.25")), 32500},
        {"text max", QVariant(QStringLiteral("9223372036854775807")), kMax},
    };
    for (const auto &c : buenos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Importe::DesdeVariant(c.valor).Crudo(), c.crudo);
    }

    struct Malo { const char *nombre; QVariant valor; const char *mensaje; };
    // A raw value must be whole, so "12.5" is refused although DesdeTexto would take it, and so is
    // a leading blank that DesdeTexto would trim. Empty text is an error while a null variant is
    // zero. A bool is refused even though QVariant can convert it to a number. The int64 minimum
    // as text fits in qint64 but lies one step below -kMax.
    const Malo malos[] = {
        {"decimal text", QVariant(QStringLiteral("12.5")), "Importe no válido"},
        {"letters", QVariant(QStringLiteral("abc")), "Importe no válido"},
        {"empty text", QVariant(QStringLiteral("")), "Importe no válido"},
        {"sign only", QVariant(QStringLiteral("-")), "Importe no válido"},
        {"blank", QVariant(QStringLiteral(" 12")), "Importe no válido"},
        {"fraction", QVariant(1.5), "Importe no válido"},
        {"bool", QVariant(true), "Importe no válido"},
        {"date", QVariant(QDate(2024, 1, 1)), "Importe no válido"},
        {"text too big", QVariant(QStringLiteral("9223372036854775808")), "Importe fuera de rango"},
        {"text int64 min", QVariant(QStringLiteral("-9223372036854775808")), "Importe fuera de rango"},
        {"unsigned too big", QVariant(qulonglong(9223372036854775808ULL)), "Importe fuera de rango"},
    };
    for (const auto &c : malos) {
        SCOPED_TRACE(c.nombre);
        EsperarError([&] { (void)Importe::DesdeVariant(c.valor); }, QString::fromUtf8(c.mensaje));
    }
}

TEST(Importe, ComparacionSignoYParteEntera)
{
    EXPECT_LT(I("-0.0001"), Importe());
    EXPECT_GT(I("10"), I("9.9999"));
    EXPECT_EQ(I("1.50"), I("1.5"));
    EXPECT_NE(I("1.5"), I("-1.5"));
    EXPECT_LE(I("2"), I("2"));

    struct Caso { const char *valor; int signo; const char *abs; qint64 parteEntera; };
    // ParteEntera cuts towards zero: -12.9 gives -12, not -13. For -0.0001 it gives 0, so the sign
    // can be known only through Signo.
    const Caso casos[] = {
        {"-12.9", -1, "12.9", -12},
        {"12.9", 1, "12.9", 12},
        {"0", 0, "0", 0},
        {"-0.0001", -1, "0.0001", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(I(c.valor).Signo(), c.signo);
        EXPECT_EQ(I(c.valor).Abs(), I(c.abs));
        EXPECT_EQ(I(c.valor).ParteEntera(), c.parteEntera);
        // EsCero must agree with Signo, and -0.0001 counts as not zero although its whole part is
        // 0.
        EXPECT_EQ(I(c.valor).EsCero(), c.signo == 0);
    }
    // Keeps failure messages readable: GoogleTest has to find a way to print an amount as text
    // with its four decimals.
    EXPECT_EQ(testing::PrintToString(I("-1234.5")), "-1234.5000");
}

// An amount spread over weights: the parts add up to what they divide when
// the weights make the whole, each within a cent of its exact share, the
// cents left going to the largest remainders (the later part on a tie).
TEST(Importe, RepartirPorPesosSumaElTotal)
{
    // The exact share of a part is total × weight / `entero`. The weights may add up to less than
    // `entero`, so `suma` is stated apart from `total`.
    struct Caso {
        const char *nombre;
        const char *total;
        std::vector<const char *> pesos;
        const char *entero;
        int decimales;
        std::vector<const char *> partes;
        const char *suma;
    };
    // First row traced: the exact shares are 31186.0681, 31186.0681, 18711.828 and 12475.1757. Cut
    // to cents they add up to 93559.11, three cents short, and these go to the three largest
    // remainders, which leaves the last part at 12475.17. In the fees row two cents are left: one
    // goes to 33.34 and the other to the second of the two tied parts. For 1331.0001 the 0.0001
    // left is less than a cent and is added to the last part.
    const Caso casos[] = {
        {"coeficientes de consorcio", "93559.14", {"33.333", "33.333", "20", "13.334"}, "100", 2,
         {"31186.07", "31186.07", "18711.83", "12475.17"}, "93559.14"},
        {"división de honorarios", "187415.92", {"33.33", "33.33", "33.34"}, "100", 2,
         {"62465.72", "62465.73", "62484.47"}, "187415.92"},
        {"partes iguales, el centavo al último", "1000", {"1", "1", "1"}, "3", 2, {"333.33", "333.33", "333.34"},
         "1000"},
        {"dos centavos a las últimas", "2000", {"1", "1", "1"}, "3", 2, {"666.66", "666.67", "666.67"}, "2000"},
        {"un total negativo", "-1000", {"1", "1", "1"}, "3", 2, {"-333.33", "-333.33", "-333.34"}, "-1000"},
        {"lo que baja del centavo va a la última", "1331.0001", {"1", "1"}, "2", 2, {"665.5", "665.5001"},
         "1331.0001"},
        {"centavos sueltos", "0.05", {"25", "25", "25", "25"}, "100", 2, {"0.01", "0.01", "0.01", "0.02"}, "0.05"},
        {"un peso en cero no recibe nada", "10", {"50", "0", "50"}, "100", 2, {"5", "0", "5"}, "10"},
        {"pesos que no llegan al entero dejan la diferencia", "100", {"30", "30", "30"}, "100", 2,
         {"30", "30", "30"}, "90"},
        {"a cuatro decimales", "100", {"1", "1", "1"}, "3", 4, {"33.3333", "33.3333", "33.3334"}, "100"},
        {"sin partes", "100", {}, "100", 2, {}, "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<Importe> pesos;
        for (const char *p : c.pesos)
            pesos.push_back(I(p));
        const std::vector<Importe> partes = RepartirImporte(I(c.total), pesos, I(c.entero), c.decimales);
        // ASSERT stops the test on a different count, because the loop below indexes the expected
        // parts by the size of the result.
        ASSERT_EQ(partes.size(), c.partes.size());
        Importe suma;
        for (size_t i = 0; i < partes.size(); ++i) {
            EXPECT_EQ(partes[i], I(c.partes[i])) << "parte " << i;
            suma += partes[i];
        }
        EXPECT_EQ(suma, I(c.suma));
    }
    EsperarError([] { (void)RepartirImporte(I("100"), {I("1")}, Importe()); },
                 QStringLiteral("No se puede repartir un importe sobre un entero nulo"));
    // Five decimals are an error here, whereas Redondear accepts more than four and leaves the
    // amount unchanged.
    EsperarError([] { (void)RepartirImporte(I("100"), {I("1")}, I("1"), 5); },
                 QStringLiteral("Cantidad de decimales no válida"));
}

// Amounts printed in cents add up to their sum printed: a rent's row and
// its expense prorated by 82 of 31 days (264 516,1290 + 52 903,2258 =
// 317 419,3548) print 264 516,13 + 52 903,22 = 317 419,35, the cent taken
// from the amount rounded farthest up; rows with fees taken off, signs
// mixed, and amounts already in cents stay as they are.
TEST(Importe, RedondearConSumaSumaLoImpreso)
{
    struct Caso {
        const char *nombre;
        std::vector<const char *> montos;
        std::vector<const char *> impresos;
    };
    // Each amount is rounded by itself and the gap to the rounded exact sum is then settled in
    // cents. In the third row the exact sum 3.9161 prints 3.92 but the rounded amounts give 3.93,
    // so 1.005, raised the most, drops to 1. With fees, 77419.35 - 3870.97 is one cent below
    // 73548.39, and the cent goes to 77419.3548, which had lost the most. With mixed signs the two
    // 0.005 tie and the later one gives the cent back.
    const Caso casos[] = {
        {"un centavo de más", {"264516.129", "52903.2258"}, {"264516.13", "52903.22"}},
        // Equal distances: the later amount first.
        {"un centavo de menos", {"0.004", "0.004", "0.004"}, {"0", "0", "0.01"}},
        {"el más redondeado hacia arriba lo devuelve", {"1.005", "1.006", "1.0051", "0.9"},
         {"1", "1.01", "1.01", "0.9"}},
        {"con honorarios restados", {"77419.3548", "-3870.9677"}, {"77419.36", "-3870.97"}},
        {"signos mezclados", {"0.005", "-0.004", "0.005"}, {"0.01", "0", "0"}},
        {"ya en centavos", {"100", "-20.5", "3.25"}, {"100", "-20.5", "3.25"}},
        {"nada", {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<Importe> montos;
        // Adds the amounts before any rounding, so the expected sum does not depend on the
        // function being tested.
        Importe exacto;
        for (const char *m : c.montos) {
            montos.push_back(I(m));
            exacto += I(m);
        }
        const std::vector<Importe> impresos = RedondearConSuma(montos);
        ASSERT_EQ(impresos.size(), c.impresos.size());
        Importe suma;
        for (size_t i = 0; i < impresos.size(); ++i) {
            EXPECT_EQ(impresos[i], I(c.impresos[i])) << "monto " << i;
            // Settling the sum may move an amount away from its nearest cent, as 0.004 printed as
            // 0.01, but by no more than one cent.
            EXPECT_LE((impresos[i] - montos[i]).Abs(), I("0.01"));
            suma += impresos[i];
        }
        // The 2 and the mode must match what RedondearConSuma uses when called with the amounts
        // alone.
        EXPECT_EQ(suma, exacto.Redondear(2, ModoRedondeo::MitadLejosDeCero));
    }
    EsperarError([] { (void)RedondearConSuma({I("1")}, 5); }, QStringLiteral("Cantidad de decimales no válida"));
}

} // namespace
