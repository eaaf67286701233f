#include "FrameWork/VarGlobales_Framework.h"
#include "plataforma/Errores.h"
#include "plataforma/ServiciosUI.h"
#include "shell/ModuloDatos.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vardelia");
    QApplication::setOrganizationName("Vardelia");

    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    try {
        if (!DM->DataModuleCreate())
            return 1;
    } catch (const ErrorVardelia &e) {
        MostrarError("No se pudo conectar con la base de datos.\n\nDetalle técnico: " + e.TextoCompleto());
        return 1;
    }

    QMainWindow ventana;
    ventana.setWindowTitle("Vardelia");
    ventana.resize(1024, 700);
    auto *estado = new QLabel(ConexionActual);
    ventana.statusBar()->addPermanentWidget(estado);
    ventana.show();
    const int r = app.exec();
    DM = nullptr;
    return r;
}
