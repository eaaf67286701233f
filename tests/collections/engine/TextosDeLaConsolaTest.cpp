#include "collections/engine/ReglasConsola.h"

#include <gtest/gtest.h>

namespace {

FilaDePagoConsola Fila(int nro, bool pagadoPorInquilino, const char *saldo)
{
    FilaDePagoConsola f;
    f.nroPago = nro;
    f.pagadoPorInquilino = pagadoPorInquilino;
    f.saldo = Importe::DesdeTexto(QString::fromLatin1(saldo));
    return f;
}

// The refusals of the payments console tell where to click, in words
// spelled right.
TEST(TextosDeLaConsola, LosRechazosDicenDondeHacerClic)
{
    EXPECT_EQ(MotivosParaNoGenerarNuevoPago({Fila(2, true, "0"), Fila(1, true, "10")}).value(1),
              QStringLiteral("La forma de hacerlo es haciendo clic derecho sobre el mes con saldo e ingresar a Pagos a "
                             "Cuenta del Inquilino."));
    EXPECT_EQ(MotivosParaNoGenerarNuevoPago({Fila(2, false, "0"), Fila(1, true, "0")}).value(1),
              QStringLiteral("La forma de hacerlo es haciendo clic derecho sobre el mes e ingresar a Asentar pago del "
                             "inquilino."));
    EXPECT_EQ(MotivosParaNoAsentarPagoInquilino({Fila(3, false, "0"), Fila(2, false, "0")}, 3).value(1),
              QStringLiteral("La forma de hacerlo es haciendo clic derecho sobre el mes e ingresar a Asentar pago del "
                             "inquilino."));
}

// The months of a payment as the console shows them: a range that ends in
// another year names both years.
TEST(TextosDeLaConsola, MesesDelPagoConSusAnios)
{
    struct Caso {
        int mes, mesHasta, anio, anioHasta;
        const char *columna, *conAnio;
    } casos[] = {
        {5, 0, 2027, 0, "Mayo", "Mayo 2027"},
        {5, 8, 2027, 2027, "Mayo a Agosto", "Mayo a Agosto 2027"},
        {5, 4, 2027, 2028, "Mayo 2027 a Abril 2028", "Mayo 2027 a Abril 2028"},
        {12, 1, 2026, 2027, "Diciembre 2026 a Enero 2027", "Diciembre 2026 a Enero 2027"},
        {5, 8, 2027, 0, "Mayo a Agosto", "Mayo a Agosto 2027"}, // a range stored without its last year
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(TextoMesesDelPago(c.mes, c.mesHasta, c.anio, c.anioHasta, false), QString::fromUtf8(c.columna));
        EXPECT_EQ(TextoMesesDelPago(c.mes, c.mesHasta, c.anio, c.anioHasta, true), QString::fromUtf8(c.conAnio));
    }
}

} // namespace
