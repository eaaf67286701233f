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

} // namespace
