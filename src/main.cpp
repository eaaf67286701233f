#include "FrameWork/Funciones_FrameWork.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Secretos.h"
#include "shell/Arranque.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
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
    // "vardelia --primer-inicio": creates the first agency and its user
    // without a window (server installs); the values come from standard input.
    if (argc == 2 && std::string(argv[1]) == "--primer-inicio") {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName("Vardelia");
        QCoreApplication::setOrganizationName("Vardelia");
        return Arranque::PrimerInicioEnConsola();
    }
    Arranque::PrepararEntorno();
    QApplication app(argc, argv);
    Arranque::PrepararAplicacion(app);
    return Arranque::Ejecutar(app);
}
