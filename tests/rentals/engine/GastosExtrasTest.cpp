/*
 * Checks the percentage adjustment of an amount against a table of exact decimal cases: increases,
 * decreases, a cut of 100 % that leaves zero, a change of 0 %, and results rounded at the fourth
 * decimal.
 */
#include "plataforma/ImportesDePrueba.h"
#include "rentals/engine/GastosExtras.h"

#include <gtest/gtest.h>

namespace {

TEST(GastosExtras, MontoAjustadoRedondeaACuatroDecimales)
{
    const struct {
        const char *monto, *porcentaje, *esperado;
    } casos[] = {
        {"1000", "10", "1100"},
        {"1000", "-100", "0"},
        {"1000", "-10", "900"},
        {"33.33", "3", "34.3299"},     // 0.9999 exactly
        {"0.0003", "50", "0.0005"},    // 0.00015 rounds away from zero
        {"-0.0003", "50", "-0.0005"},
        {"1234.5678", "0", "1234.5678"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(GastosExtras::MontoAjustado(I(c.monto), I(c.porcentaje)), I(c.esperado)) << c.monto << " " << c.porcentaje;
}

} // namespace
