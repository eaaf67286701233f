#include "plataforma/ServidorFtpPrueba.h"
#include "properties/ApoyoPublicacionImagenes.h"
#include "properties/ApoyoInmueblesMotor.h"

#include "properties/engine/ImagenesInmueble.h"
#include "properties/engine/PublicacionImagenes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using ApoyoPublicacionImagenes::Archivo;
using ApoyoPublicacionImagenes::Cuenta;

using PublicacionImagenes::Imagen;

class PublicacionImagenesBD : public BaseInmueblesMotorBD
{
};

// Every picture goes to its property's folder under the agency's folder; a
// synchronised property picture is not sent again, a missing file is
// skipped and a path outside the images folder is never read.
TEST_F(PublicacionImagenesBD, SubeCadaImagenASuCarpeta)
{
    ServidorFtpPrueba servidor;
    Archivo("DE1", "frente.jpg", "uno");
    Archivo("CA7", "patio.jpg", "dos");
    Archivo("CA7", "vieja.jpg", "tres");
    QTemporaryDir fuera;
    QFile ajeno(QDir(fuera.path()).filePath("secreto.jpg"));
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.write("no");
    ajeno.close();
    const QList<Imagen> imagenes = {
        {1, 10, "DE1 ", "frente.jpg", false},
        {1, 11, "CA7", "patio.jpg", false},
        {1, 12, "CA7", "vieja.jpg", true},
        {1, 13, "CA7", "no-esta.jpg", false},
        {2, 14, "CA7", ajeno.fileName(), true},
        {1, 15, "DE1", "../CA7/patio.jpg", false},
    };
    QList<int> avance;
    const auto r = PublicacionImagenes::Subir(Cuenta(servidor.Puerto()), Ctx(), imagenes, {},
                                              [&](int n) { avance << n; });
    EXPECT_FALSE(r.fallo) << r.error.TextoCompleto().toStdString();
    EXPECT_EQ(r.procesadas, 6);
    EXPECT_EQ(avance, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.subidas, (QList<int>{10, 11}));
    EXPECT_EQ(r.otrasSubidas, 0);
    const QString base = QStringLiteral("/public_html/Vardelia/ImagenesEmpresas/%1/").arg(idEmpresa);
    const auto archivos = servidor.Archivos();
    EXPECT_EQ(archivos.keys(), (QStringList{base + "CA7/patio.jpg", base + "DE1/frente.jpg"}));
    EXPECT_EQ(archivos.value(base + "DE1/frente.jpg"), "uno");
}

// A server that takes the login but never the data: the upload is cut by the
// watchdog and the run stops after that row.
TEST_F(PublicacionImagenesBD, SinAvanceCortaLaCorrida)
{
    ServidorFtpPrueba mudo(true);
    Archivo("DE1", "a.jpg", "uno");
    Archivo("DE1", "b.jpg", "dos");
    OpcionesFtp op;
    op.msSinAvance = 300;
    const auto r = PublicacionImagenes::Subir(Cuenta(mudo.Puerto()), Ctx(),
                                              {{1, 1, "DE1", "a.jpg", false}, {1, 2, "DE1", "b.jpg", false}}, op);
    EXPECT_TRUE(r.fallo);
    EXPECT_TRUE(r.error.sinAvance);
    EXPECT_EQ(r.procesadas, 1);
    EXPECT_TRUE(r.subidas.isEmpty());
}

} // namespace
