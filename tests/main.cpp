#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/windows/FormBase.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/program/RegistroSistema.h"

#include <QApplication>
#include <gtest/gtest.h>

// The window test program: a widget application on the offscreen platform
// (unless the environment names another), with every window registered.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Users created by the tests hash their passwords at the cheapest cost; the
    // test of the hash itself sets the program's cost.
    FijarCostoDeHash(CostoDeHash::MinimoDePrueba);
    // As the program does: read-only fields look read-only.
    InstalarAparienciaSoloLectura();
    FijarPreparacionDePrueba({[] { RegistrarVentanasDelSistema(); }, [] {
                                  SetFormMenuPrincipal(nullptr);
                                  RestablecerServiciosUI();
                              },
                              [] { RestablecerServiciosUI(); }});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
