#include "apoyo/ChoquesInforme.h"

#include <gtest/gtest.h>

// The check the receipt tests rely on finds a value run into the next
// label, a text sitting on a line, a value cut at its box; a layout with
// room to spare passes.
TEST(ChoquesInforme, EncuentraTextosPegadosCruzadosYCortados)
{
    auto problemas = [](const std::function<void(Banda &)> &armar) {
        Informe r;
        Banda &b = r.Titulo();
        b.alto = 40;
        armar(b);
        return ChoquesInforme::EnPaginas(r.Maquetar(), QRegularExpression("^Libre$"));
    };
    // The CUIT fills its box up to the next label.
    const QStringList pegado = problemas([](Banda &b) {
        b.Etiqueta({0, 0, 24.5, 5}, "20-12345679-8").Nombre("QRLCuit");
        b.Etiqueta({24.5, 0, 12, 5}, "I.V.A:").Negrita();
    });
    ASSERT_EQ(pegado.size(), 1) << ChoquesInforme::Texto(pegado);
    EXPECT_TRUE(pegado[0].contains("toca a")) << ChoquesInforme::Texto(pegado);
    // A mark right over a dashed line.
    const QStringList cruzado = problemas([](Banda &b) {
        b.Etiqueta({0, 10, 190, 4}, "-- ORIGINAL --").Centro().Puntos(7);
        b.Linea({0, 13.5}, {190, 13.5}).Trazo(Qt::DashLine);
    });
    ASSERT_EQ(cruzado.size(), 1) << ChoquesInforme::Texto(cruzado);
    EXPECT_TRUE(cruzado[0].contains("cruza o roza")) << ChoquesInforme::Texto(cruzado);
    // A fixed value cut at its box; a free one may be.
    const QStringList cortado = problemas([](Banda &b) {
        b.Etiqueta({0, 0, 15, 5}, "12.345.678,90").Nombre("Importe");
        b.Etiqueta({0, 20, 15, 5}, "Fernández Ballesteros").Nombre("Libre");
    });
    ASSERT_EQ(cortado.size(), 1) << ChoquesInforme::Texto(cortado);
    EXPECT_TRUE(cortado[0].contains("Importe \"12.345.678,90\" no cabe")) << ChoquesInforme::Texto(cortado);
    // A memo wraps between words only: an amount wider than its column is
    // broken inside; a one-line text with a line break hides its second line.
    const QStringList partido = problemas([](Banda &b) {
        b.Memo({0, 0, 15, 5}, "Total 12.345.678,90").Nombre("Columna");
        b.Etiqueta({0, 20, 80, 5}, "Presupuesto de pintura\ncon materiales").Nombre("Detalle");
    });
    ASSERT_EQ(partido.size(), 2) << ChoquesInforme::Texto(partido);
    EXPECT_TRUE(partido[0].contains("\"12.345.678,90\" mide")) << ChoquesInforme::Texto(partido);
    EXPECT_TRUE(partido[1].contains("Detalle") && partido[1].contains("varias líneas")) << ChoquesInforme::Texto(partido);
    // Room enough: a label, its value, a line under them, a box round a letter.
    EXPECT_TRUE(problemas([](Banda &b) {
                    b.Etiqueta({0, 0, 16, 5}, "C.U.I.T:").Negrita();
                    b.Etiqueta({17, 0, 30, 5}, "20-12345679-8");
                    b.Linea({0, 6}, {190, 6});
                    b.Recuadro({60, 10, 14, 14});
                    b.Etiqueta({60, 10, 14, 14}, "X").Centro().Negrita().Puntos(22);
                }).isEmpty());
}
