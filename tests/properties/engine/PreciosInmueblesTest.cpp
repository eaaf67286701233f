#include "plataforma/ImportesDePrueba.h"
#include "properties/engine/PreciosInmuebles.h"

#include <gtest/gtest.h>

namespace {

// One step of the mass adjustment: the delta is the percentage of the base
// rounded to four decimals (halves away from zero); the final price takes it
// exactly and the shown adjustment in whole units.
TEST(PreciosInmuebles, AplicarPorcentajeRedondeaComoCorresponde)
{
    struct Caso {
        const char *actual, *ajuste, *final, *porcentaje;
        bool sobreFinal;
        const char *ajusteEsperado, *finalEsperado;
    };
    const Caso casos[] = {
        {"100000", "0", "100000", "-10", false, "-10000", "90000"},
        {"100000", "-10000", "90000", "-10", false, "-20000", "80000"},  // on the current price: the same delta again
        {"100000", "-10000", "90000", "-10", true, "-19000", "81000"},   // on the final price: compounds
        {"10.10", "0", "10.10", "5", false, "1", "10.605"},               // 0.505 shows as 1
        {"33333.3333", "0", "33333.3333", "7.5", false, "2500", "35833.3333"}, // 2499.99999975 -> 2500.0000
        {"0.0001", "0", "0.0001", "50", false, "0", "0.0002"},            // 0.00005 rounds away from zero
        {"-0.0001", "0", "-0.0001", "50", false, "0", "-0.0002"},
        {"1234.56", "0", "1234.56", "0", false, "0", "1234.56"},
    };
    for (const Caso &c : casos) {
        PreciosInmuebles::Ajuste a{I(c.actual), I(c.ajuste), I(c.final)};
        PreciosInmuebles::AplicarPorcentaje(a, I(c.porcentaje), c.sobreFinal);
        EXPECT_EQ(a.ajuste, I(c.ajusteEsperado)) << c.actual << " " << c.porcentaje;
        EXPECT_EQ(a.final, I(c.finalEsperado)) << c.actual << " " << c.porcentaje;
        EXPECT_EQ(a.actual, I(c.actual));
    }
}

TEST(PreciosInmuebles, DireccionConPisoYDepartamento)
{
    EXPECT_EQ(PreciosInmuebles::Direccion("Calle 7", "1234", "", "B"), "Calle 7");
    EXPECT_EQ(PreciosInmuebles::Direccion("Calle 7", "12345", "103", "Bxyz"), "Calle 7 - Nro:123 Piso:10 Dto:Bxy");
    EXPECT_EQ(PreciosInmuebles::Direccion("Calle 7", QVariant(), "3", QVariant()), "Calle 7 - Nro: Piso:3 Dto:");
}

} // namespace
