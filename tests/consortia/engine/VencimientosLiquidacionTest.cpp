/*
 * Checks the due dates proposed for a settlement and the rounding of its amounts, using plain
 * values and no database. The dates run through one table of cases, where each row holds the
 * inputs and both expected dates.
 */
#include "consortia/engine/LiquidacionConsorcio.h"

#include <gtest/gtest.h>

// A new settlement proposes the consortium's due days in the month it
// settles, never before its own date; a first due day the month does not
// have falls on the 10th.
TEST(VencimientosLiquidacion, EnElMesLiquidadoYNuncaAntesDeLaFecha)
{
    // mes and anio are the month being settled, and fecha is the settlement's own date. A null
    // segundo means that no second due date is expected.
    struct Caso {
        const char *nombre;
        int mes, anio;
        QDate fecha;
        bool aplicaVto2;
        int dia1, dia2;
        QDate primero, segundo;
    };
    // The two days are treated differently when the month lacks them: in February 2027 a second
    // day 31 becomes the 28th, while a first day 31 becomes the 10th. The settlement's date is
    // applied last, so a first day 31 in April 2027 gives the 10th and then the 12th.
    const Caso casos[] = {
        {"enero liquidado en diciembre", 1, 2027, QDate(2026, 12, 15), false, 10, 15, QDate(2027, 1, 10), QDate()},
        {"con segundo vencimiento", 1, 2027, QDate(2026, 12, 15), true, 10, 20, QDate(2027, 1, 10),
         QDate(2027, 1, 20)},
        {"mes en curso ya pasado el día", 12, 2026, QDate(2026, 12, 15), true, 10, 12, QDate(2026, 12, 15),
         QDate(2026, 12, 15)},
        {"día que el mes no tiene", 2, 2027, QDate(2027, 1, 20), true, 10, 31, QDate(2027, 2, 10),
         QDate(2027, 2, 28)},
        {"primer vencimiento el 31 en febrero: el 10", 2, 2027, QDate(2027, 1, 20), false, 31, 15,
         QDate(2027, 2, 10), QDate()},
        {"el 31 en abril: el 10", 4, 2027, QDate(2027, 3, 20), true, 31, 15, QDate(2027, 4, 10),
         QDate(2027, 4, 15)},
        {"el 30 en un febrero bisiesto: el 10", 2, 2028, QDate(2028, 1, 20), false, 30, 15, QDate(2028, 2, 10),
         QDate()},
        {"el 29 en un febrero bisiesto existe", 2, 2028, QDate(2028, 1, 20), false, 29, 15, QDate(2028, 2, 29),
         QDate()},
        {"el 10 nunca antes de la fecha de la liquidación", 4, 2027, QDate(2027, 4, 12), true, 31, 20,
         QDate(2027, 4, 12), QDate(2027, 4, 20)},
    };
    for (const Caso &c : casos) {
        const VencimientosLiquidacion v = VencimientosPropuestos(c.dia1, c.aplicaVto2, c.dia2, c.mes, c.anio, c.fecha);
        // EXPECT lets the remaining cases run after a failure, and the name tells which row
        // failed.
        EXPECT_EQ(v.primero, c.primero) << c.nombre;
        EXPECT_EQ(v.segundo, c.segundo) << c.nombre;
    }
}

// Settlement amounts are kept in cents as they are shown.
TEST(VencimientosLiquidacion, ImportesEnCentavos)
{
    // Halves round away from zero on both sides, so a charge and its reversal stay equal in size.
    EXPECT_EQ(CentavosLiquidacion(Importe::DesdeTexto("0.015")), Importe::DesdeTexto("0.02"));
    EXPECT_EQ(CentavosLiquidacion(Importe::DesdeTexto("-0.015")), Importe::DesdeTexto("-0.02"));
    EXPECT_EQ(CentavosLiquidacion(Importe::DesdeTexto("66666.6667")), Importe::DesdeTexto("66666.67"));
}
