#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBase.h"
#include "apoyo/ServiciosGrabados.h"
#include "shell/kit/ModuloDatos.h"

#include <QToolBar>

namespace {

class AyudaBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        EscribirInstalacion("WebVardelia", "https://www.vardelia.com.ar");
        const QList<QPair<QString, QString>> filas = {
            {"PRUVID01", "https://videos.vardelia.com.ar/ver?id=1"},
            {"PRUWEB01", "  http://www.vardelia.com.ar/ayuda  "},
            {"PRUJS01", "javascript:alert(1)"},
            {"PRUARC01", "file:///etc/passwd"},
            {"PRUMAIL1", "mailto:soporte@vardelia.com.ar"},
            {"PRUVAC01", ""},
        };
        for (const auto &f : filas)
            con().Modificar("INSERT INTO Ayuda (codigo, Descripcion, link) VALUES (:c, 'Prueba', :l)",
                            {{"c", f.first}, {"l", f.second}});
    }
};

TEST_F(AyudaBD, SoloSeAbrenPaginasWebDeLaTablaDeAyuda)
{
    struct Caso {
        const char *codigo;
        ResultadoAyuda resultado;
        const char *abierta;
    };
    const Caso casos[] = {
        {"PRUVID01", ResultadoAyuda::Abierta, "https://videos.vardelia.com.ar/ver?id=1"},
        {" PRUWEB01 ", ResultadoAyuda::Abierta, "http://www.vardelia.com.ar/ayuda"},
        {"PRUJS01", ResultadoAyuda::DireccionRechazada, nullptr},
        {"PRUARC01", ResultadoAyuda::DireccionRechazada, nullptr},
        {"PRUMAIL1", ResultadoAyuda::DireccionRechazada, nullptr},
        {"PRUVAC01", ResultadoAyuda::DireccionRechazada, nullptr},
        {"NOEXISTE", ResultadoAyuda::CodigoInexistente, nullptr},
        {"x' OR '1'='1", ResultadoAyuda::CodigoInexistente, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        abiertas.clear();
        EXPECT_EQ(MostrarAyudaPorCodigo(con(), c.codigo), c.resultado);
        if (c.abierta) {
            ASSERT_EQ(abiertas.size(), 1);
            EXPECT_EQ(abiertas[0], QUrl(c.abierta));
        } else {
            EXPECT_TRUE(abiertas.isEmpty());
        }
    }
    // Neither a missing code nor a refused address shows anything.
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(AyudaBD, SiLaConsultaFallaSeInformaElSitioDeVardelia)
{
    con().Cerrar();
    EXPECT_EQ(MostrarAyudaPorCodigo(con(), "PRUVID01"), ResultadoAyuda::ErrorBaseDatos);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].tipo, ServicioMensajes::Tipo::Informacion);
    EXPECT_EQ(mensajes[0].texto, "No fue posible acceder a la ayuda, por favor ingrese a https://www.vardelia.com.ar "
                                 "para más información");
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(AyudaBD, ElBotonAyudaDelDialogoAbreLaPaginaDeSuCodigo)
{
    TDM dm;
    dm.DBTarvo.Abrir(Perfil(), UsuarioPg());
    DM = &dm;
    TFDialogoBaseMDI d;
    EXPECT_TRUE(d.TBAyuda->isHidden());
    d.SetCodigoAyuda("PRUVID01");
    EXPECT_FALSE(d.TBAyuda->isHidden());
    d.AAyuda->trigger();
    DM = nullptr;
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0], QUrl("https://videos.vardelia.com.ar/ver?id=1"));
}
}
