#include "shell/program/Arranque.h"
#include "shell/program/ConsolaClaves.h"
#include "plataforma/ui/Aplicacion.h"

#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // The installation's secrets, always on standard input (shell/ConsolaClaves.h):
    // "--clave-base" the database password, "--exportar-clave" and
    // "--importar-clave" the installation key shared by the desks of one database.
    if (argc == 2 && std::string(argv[1]) == "--clave-base") {
        QCoreApplication app(argc, argv);
        return ConsolaClaves::GuardarClaveBase(std::cin, std::cout, std::cerr);
    }
    if (argc == 2 && std::string(argv[1]) == "--exportar-clave") {
        QCoreApplication app(argc, argv);
        return ConsolaClaves::ExportarClave(std::cout, std::cerr, ::isatty(STDOUT_FILENO));
    }
    if (argc == 2 && std::string(argv[1]) == "--importar-clave") {
        QCoreApplication app(argc, argv);
        return ConsolaClaves::ImportarClave(std::cin, std::cout, std::cerr);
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
    AplicacionVardelia app(argc, argv);
    Arranque::PrepararAplicacion(app);
    return Arranque::Ejecutar(app);
}
