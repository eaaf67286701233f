#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/windows/EstiloVisual.h"
#include "FrameWork/windows/FormBase.h"
#include "apoyo/BaseDePrueba.h"
#include "apoyo/ErroresEnEventos.h"
#include "apoyo/FilasPerdidas.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/program/RegistroSistema.h"

#include <QDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

// The window test program: a widget application on the offscreen platform
// (unless the environment names another), with every window registered.
// The offscreen screen is 1024 × 768, the smallest screen the program is
// made for, so that windows are laid out and placed as they would be there.
int main(int argc, char **argv)
{
    QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    QTemporaryFile pantalla(QDir::tempPath() + QStringLiteral("/vardelia-pantalla-XXXXXX.json"));
    if (plataforma.isEmpty() || plataforma == "offscreen") {
        plataforma = "offscreen";
        if (pantalla.open()) {
            pantalla.write(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1024, "height": 768}]})");
            pantalla.flush();
            plataforma += ":configfile=" + QFile::encodeName(pantalla.fileName());
        }
    }
    qputenv("QT_QPA_PLATFORM", plataforma);
    AplicacionVardelia app(argc, argv);
    FallarSiUnErrorEscapaDeUnEvento();
    // Users created by the tests hash their passwords at the cheapest cost; the
    // test of the hash itself sets the program's cost.
    FijarCostoDeHash(CostoDeHash::MinimoDePrueba);
    // As the program does: read-only fields look read-only, scroll bars
    // show where the view is.
    InstalarAparienciaSoloLectura();
    InstalarEstiloDelPrograma();
    FijarPreparacionDePrueba({[] { RegistrarVentanasDelSistema(); }, [] {
                                  SetFormMenuPrincipal(nullptr);
                                  RestablecerServiciosUI();
                              },
                              [] { RestablecerServiciosUI(); }});
    FallarSiSePierdenFilas();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
