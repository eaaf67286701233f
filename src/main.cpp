#include "FrameWork/Funciones_FrameWork.h"
#include "FrameWork/VarGlobales_Framework.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Secretos.h"
#include "plataforma/Errores.h"
#include "plataforma/ServiciosUI.h"
#include "shell/ModuloDatos.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {
// "vardelia --clave-base": reads the database account's password from standard
// input (never from the command line) and keeps it sealed in the installation
// settings.
int guardarClaveBase()
{
    std::string linea;
    std::getline(std::cin, linea);
    const QString clave = QString::fromStdString(linea).trimmed();
    try {
        Carpetas::Asegurar(Carpetas::Instalacion());
        EscribirIniInstalacion("Instalacion", "ClaveBase", clave.isEmpty() ? QString() : SellarSecreto(clave));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "No se pudo guardar la clave: %s\n", e.what());
        return 1;
    }
    std::fprintf(stdout, "Clave de la base de datos guardada.\n");
    return 0;
}
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::string(argv[1]) == "--clave-base") {
        QCoreApplication app(argc, argv);
        return guardarClaveBase();
    }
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
