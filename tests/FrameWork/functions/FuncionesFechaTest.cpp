/*
 * Pins down the Spanish date texts: day and month names, long and short dates, and the current
 * time. The first two tests pass dates in directly, while the last fixes the clock first and reads
 * it back through the functions. Invalid dates and months out of range give an empty text, or 0
 * for a year, instead of an error.
 */
#include "FrameWork/functions/FuncionesFecha.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Reloj.h"

namespace {

TEST(FuncionesFechaTest, NombresDeDiasYMeses)
{
    // 3 to 9 March 2024: Sunday to Saturday.
    const char *const dias[] = {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sábado"};
    // 3 March 2024 is a Sunday, so i walks the week in the order of the array.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(NombreDiaSemana(QDate(2024, 3, 3 + i)), QString::fromUtf8(dias[i])) << i;
    EXPECT_EQ(NombreDiaSemana(QDate()), "");

    const char *const meses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                 "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    for (int mes = 1; mes <= 12; ++mes) {
        EXPECT_EQ(NombreMes(mes), QString::fromLatin1(meses[mes - 1])) << mes;
        // June is the one month MesEnLetras gives in lower case; the other eleven match NombreMes.
        EXPECT_EQ(MesEnLetras(mes), mes == 6 ? QString("junio") : QString::fromLatin1(meses[mes - 1])) << mes;
    }
    for (int fuera : {0, 13, -1}) {
        EXPECT_EQ(NombreMes(fuera), "") << fuera;
        EXPECT_EQ(MesEnLetras(fuera), "") << fuera;
    }
}

TEST(FuncionesFechaTest, TextosDeFechas)
{
    EXPECT_EQ(FechaLarga(QDate(2024, 3, 4)), "Lunes, 4 de Marzo de 2024");
    EXPECT_EQ(FechaLarga(QDate(2023, 12, 31)), "Domingo, 31 de Diciembre de 2023");
    EXPECT_EQ(FechaLarga(QDate(2025, 8, 16)), "Sábado, 16 de Agosto de 2025");
    EXPECT_EQ(FechaLarga(QDate()), "");

    EXPECT_EQ(FormatearFecha(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(FormatearFecha(QDate(2024, 12, 31)), "31/12/2024");
    EXPECT_EQ(FormatearFecha(QDate()), "");

    EXPECT_EQ(AnioDeFecha(QDate(2024, 3, 5)), 2024);
    EXPECT_EQ(AnioEntero(QDate(1999, 12, 31)), 1999);
    EXPECT_EQ(AnioDeFecha(QDate()), 0);
}

// The clock is set per test and freed by the fixture.
class FuncionesFechaRelojTest : public CarpetaDePrueba
{
};

TEST_F(FuncionesFechaRelojTest, HoyYAhoraSalenDelReloj)
{
    struct Caso { QTime hora; const char *texto; };
    // Seconds are cut off, not rounded: 23:59:59.999 stays 23:59 instead of turning into 00:00.
    const Caso casos[] = {
        {QTime(9, 5, 59), "09:05"}, {QTime(0, 0), "00:00"}, {QTime(23, 59, 59, 999), "23:59"}, {QTime(14, 30), "14:30"},
    };
    for (const Caso &c : casos) {
        Reloj::Fijar(QDateTime(QDate(2024, 3, 4), c.hora));
        EXPECT_EQ(HoraActual(), QString::fromLatin1(c.texto));
    }
    // A leap day, checked through both the long and the short form.
    Reloj::Fijar(QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
    EXPECT_EQ(FechaLarga(Reloj::Hoy()), "Jueves, 29 de Febrero de 2024");
    EXPECT_EQ(FormatearFecha(Reloj::Hoy()), "29/02/2024");
}

} // namespace
