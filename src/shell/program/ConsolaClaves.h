#pragma once
#include <QString>
#include <iosfwd>

// The command-line options that handle the installation's secrets. Every
// secret comes on standard input (never as an argument, which would stay in
// the shell's history and in the process list) and is read without echo when
// standard input is a terminal.
namespace ConsolaClaves {

// One line of `entrada`, trimmed. On a terminal (standard input itself) the
// question is shown on standard error and what is typed is not echoed.
QString LeerLineaSecreta(std::istream &entrada, const QString &pregunta);

// "vardelia --clave-base": the database account's password, kept sealed in
// the installation settings (an empty line removes it).
int GuardarClaveBase(std::istream &entrada, std::ostream &salida, std::ostream &errores);

// "vardelia --exportar-clave": writes the installation key, to be imported
// on another desk of the same database. Refused when the output is a
// terminal (the key would stay on the screen): it must go to a file or a pipe.
int ExportarClave(std::ostream &salida, std::ostream &errores, bool salidaEsTerminal);

// "vardelia --importar-clave": reads a key exported by another desk and makes
// it this installation's key; the installation's own sealed settings (the
// database password) are sealed again under it.
int ImportarClave(std::istream &entrada, std::ostream &salida, std::ostream &errores);
}
