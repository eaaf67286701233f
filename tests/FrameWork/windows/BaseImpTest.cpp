/*
 * Lays out report pages in memory and looks up their elements by name to check text, image and
 * position. The fixture fixes the clock, sets the current company and saves a logo in the data
 * folder, and the report takes its heading and footer from these. The company's logo path has to
 * be set before the report is built, because the logo is settled by the time the constructor ends.
 */
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Reloj.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

class BaseImpTest : public CarpetaDePrueba
{
protected:
    void SetUp() override
    {
        CarpetaDePrueba::SetUp();
        // The issue date is printed from this clock, so it must be fixed for the text to be known:
        // 3 February comes out as 03/02/2024.
        Reloj::Fijar(QDateTime(QDate(2024, 2, 3), QTime(8, 5, 0)));
        auto e = std::make_shared<TEmpresa>();
        e->idEmpresa = 3;
        e->Nombre = "Propiedades Norte";
        e->email = "info@norte.com.ar";
        EmpresaActual = e;
        Carpetas::Asegurar(Carpetas::Datos());
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        ASSERT_TRUE(logo.save(QDir(Carpetas::Datos()).filePath("logo.png")));
    }
};

} // namespace

TEST_F(BaseImpTest, EncabezadoYPieConLosDatosDeLaEmpresa)
{
    EmpresaActual->rutaLogo = "logo.png";
    TQBaseImpInformes imp;
    imp.SetTitulo("Listado de contratos");
    imp.SetRangoFechas(QDate(2024, 1, 1), QDate(2024, 1, 31));
    imp.AgregarColumna(0, 50, "Contrato", "c");
    // The source gives three rows and ignores the column name, so the cells read C-1, C-2 and C-3.
    imp.QuickRep1.SetFuente(3, [](int fila, const QString &) { return QVariant(QString("C-%1").arg(fila + 1)); });
    const PaginasInforme paginas = imp.Maquetar();
    // The page is taken by index below, so the test must stop here if there is none.
    ASSERT_EQ(paginas.size(), 1u);
    const PaginaMaquetada &p = paginas[0];
    EXPECT_EQ(p.Buscar("qrlEmpresa")->texto, "Propiedades Norte");
    EXPECT_EQ(p.Buscar("QRSysData1")->texto, "Fecha de Emisión: 03/02/2024 08:05:00");
    EXPECT_EQ(p.Buscar("QRLabel1")->texto, "Listado de contratos");
    EXPECT_EQ(p.Buscar("qrlFechaDesde")->texto, "01/01/2024");
    EXPECT_EQ(p.Buscar("qrlFechaHasta")->texto, "31/01/2024");
    EXPECT_EQ(p.Buscar("QRLEmpresaFooter")->texto, "Propiedades Norte - info@norte.com.ar");
    // The search gives null for an element that was not laid out, so this stops the test before
    // the image is read.
    ASSERT_NE(p.Buscar("QRImageLogo"), nullptr);
    EXPECT_FALSE(p.Buscar("QRImageLogo")->imagen.isNull());
    EXPECT_EQ(p.Textos().filter("C-").size(), 3);
    // A4 with 10 mm margins: the heading starts at the margin.
    EXPECT_NEAR(p.tamano.width(), 210, 0.5);
    EXPECT_NEAR(p.Buscar("qrlEmpresa")->rect.left(), 10, 0.01);
    EXPECT_NEAR(p.Buscar("qrlEmpresa")->rect.top(), 10, 0.01);
}

TEST_F(BaseImpTest, ElLogoSoloDeLaCarpetaDeDatos)
{
    // A file outside the data folder is never read, even when it is there.
    QImage afuera(10, 10, QImage::Format_RGB32);
    afuera.fill(Qt::red);
    // The file must really be there: otherwise the logo would be missing for lack of a file and
    // the folder rule would go untested.
    ASSERT_TRUE(afuera.save(QDir(Carpetas::Datos()).filePath("../logo.png")));
    for (const char *ruta : {"../logo.png", "no-existe.png", ""}) {
        EmpresaActual->rutaLogo = ruta;
        TQBaseImp imp;
        // Looked at before the layout: the image is already hidden once the report is built, and
        // then it takes no place on the page.
        EXPECT_FALSE(imp.QRImageLogo->visible) << ruta;
        EXPECT_EQ(imp.Maquetar()[0].Buscar("QRImageLogo"), nullptr) << ruta;
    }
}
