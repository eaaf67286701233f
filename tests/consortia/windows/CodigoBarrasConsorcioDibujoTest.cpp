#include "consortia/CodigoDePrueba.h"
#include "plataforma/Informe.h"
#include "plataforma/InformeDibujo.h"

#include "consortia/windows/LecturaCodigoITF.h"

#include <QImage>
#include <gtest/gtest.h>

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
    EXPECT_EQ(LeerCodigoITF(RenderizarPagina(paginas.front(), 300)), codigo);
}
