#include "consortia/CodigoDePrueba.h"
#include "plataforma/Informe.h"
#include "plataforma/InformeDibujo.h"

#include <QImage>
#include <gtest/gtest.h>

#define ZX_USE_UTF8
#include <ReadBarcode.h>

// Drawing needs the fonts of a GUI application: this test lives in the window
// test program.
TEST(CodigoBarrasConsorcio, ElCodigoDibujadoSeLeeDeVuelta)
{
    const QString codigo = ArmarCodigoDeBarrasConImportes(CodigoCerradoDeEjemplo()).codigo;
    Informe informe;
    informe.tamanoPagina = QPageSize(QSizeF(200, 40), QPageSize::Millimeter);
    informe.margenes = QMarginsF(5, 5, 5, 5);
    informe.Detalle().alto = 30;
    informe.Detalle().CodigoBarras(QRectF(10, 2, 170, 20), Simbologia::Entrelazado2de5, codigo);
    const PaginasInforme paginas = informe.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const QImage imagen = RenderizarPagina(paginas.front(), 300).convertToFormat(QImage::Format_Grayscale8);

    ZXing::DecodeHints pistas;
    pistas.setFormats(ZXing::BarcodeFormat::ITF);
    pistas.setTryHarder(true);
    const ZXing::Result leido = ZXing::ReadBarcode(
        ZXing::ImageView(imagen.constBits(), imagen.width(), imagen.height(), ZXing::ImageFormat::Lum,
                         int(imagen.bytesPerLine())),
        pistas);
    ASSERT_TRUE(leido.isValid());
    EXPECT_EQ(QString::fromStdString(leido.text()), codigo);
}
