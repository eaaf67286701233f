/*
 * Checks how a help code becomes an opened page, with the opened addresses and the messages
 * recorded by the fixture instead of shown. A code is looked up first in the installation settings
 * and then in the Ayuda table, and the address found is opened only if it is a web page. Each
 * outcome has its own result value, and the tests compare it with what was recorded. The last test
 * goes the same way from a dialog's help button.
 */
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBase.h"
#include "apoyo/ServiciosGrabados.h"
#include "shell/kit/ModuloDatos.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Ini.h"

#include <QToolBar>

namespace {

class AyudaBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so without this
        // check the inserts would run with no database ready.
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
        // Code and link travel as bound parameters, so their text needs no quoting.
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
    // A null address means nothing may be opened. Blanks around the code and around the stored
    // link are both dropped. The code with quotes in it is looked up as plain text and finds no
    // row.
    const Caso casos[] = {
        {"PRUVID01", ResultadoAyuda::Abierta, "https://videos.vardelia.com.ar/ver?id=1"},
        {" PRUWEB01 ", ResultadoAyuda::Abierta, "http://www.vardelia.com.ar/ayuda"},
        {"PRUJS01", ResultadoAyuda::DireccionRechazada, nullptr},
        {"PRUARC01", ResultadoAyuda::DireccionRechazada, nullptr},
        {"PRUMAIL1", ResultadoAyuda::DireccionRechazada, nullptr},
        {"PRUVAC01", ResultadoAyuda::SinDireccion, nullptr},
        {"NOEXISTE", ResultadoAyuda::SinDireccion, nullptr},
        {"x' OR '1'='1", ResultadoAyuda::SinDireccion, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        // The records pile up across calls, so they are emptied before each case for the counts
        // below to hold.
        abiertas.clear();
        mensajes.clear();
        EXPECT_EQ(MostrarAyudaPorCodigo(con(), c.codigo), c.resultado);
        if (c.abierta) {
            ASSERT_EQ(abiertas.size(), 1);
            EXPECT_EQ(abiertas[0], QUrl(c.abierta));
            EXPECT_TRUE(mensajes.empty());
        } else {
            // A topic without a web page says so instead of doing nothing.
            EXPECT_TRUE(abiertas.isEmpty());
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_EQ(mensajes[0].texto, "La ayuda de este tema no está disponible.");
        }
    }
}

// The installation settings give help addresses by code, ahead of the table;
// they serve without a database too.
TEST_F(AyudaBD, LaInstalacionDaLasDireccionesDeAyuda)
{
    Carpetas::Asegurar(Carpetas::Instalacion());
    ArchivoIni ini(Carpetas::ArchivoIniInstalacion());
    ini.Escribir("Ayuda", "HELP01", "https://ayuda.inmobiliaria.com.ar/modelos");
    // This code is also in the table with another address; the one given here must win.
    ini.Escribir("Ayuda", "PRUVID01", "https://ayuda.inmobiliaria.com.ar/videos");
    // Addresses from the settings pass the same check as those from the table.
    ini.Escribir("Ayuda", "HELP02", "file:///etc/passwd");
    EXPECT_EQ(MostrarAyudaPorCodigo(con(), "HELP01"), ResultadoAyuda::Abierta);
    EXPECT_EQ(MostrarAyudaPorCodigo(con(), "PRUVID01"), ResultadoAyuda::Abierta);
    EXPECT_EQ(MostrarAyudaPorCodigo(con(), "HELP02"), ResultadoAyuda::DireccionRechazada);
    EXPECT_EQ(abiertas, QList<QUrl>({QUrl("https://ayuda.inmobiliaria.com.ar/modelos"),
                                     QUrl("https://ayuda.inmobiliaria.com.ar/videos")}));
    // With the connection closed, a code found in the settings still opens, so the table is not
    // needed for it.
    con().Cerrar();
    abiertas.clear();
    EXPECT_EQ(MostrarAyudaPorCodigo(con(), "HELP01"), ResultadoAyuda::Abierta);
    EXPECT_EQ(abiertas, QList<QUrl>({QUrl("https://ayuda.inmobiliaria.com.ar/modelos")}));
}

TEST_F(AyudaBD, SiLaConsultaFallaSeInformaElSitioDeVardelia)
{
    // This code is only in the table, so the closed connection turns into a database error, told
    // to the user as information.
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
    // The dialog is given no connection of its own; the global DM is set before it is built.
    DM = &dm;
    TFDialogoBaseMDI d;
    // The dialog is never shown, so isVisible would be false in both states; isHidden tells
    // whether the button itself was hidden.
    EXPECT_TRUE(d.TBAyuda->isHidden());
    d.SetCodigoAyuda("PRUVID01");
    EXPECT_FALSE(d.TBAyuda->isHidden());
    d.AAyuda->trigger();
    // Cleared before the ASSERT, which may leave the test early: dm is a local and the global must
    // not outlive it.
    DM = nullptr;
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0], QUrl("https://videos.vardelia.com.ar/ver?id=1"));
}
}
