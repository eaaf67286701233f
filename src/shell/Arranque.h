#pragma once
#include <QString>
#include <functional>

class QApplication;
class TDM;
class TFSplash;

// The program's start-up sequence: splash window, main data module and
// database, first start, main window with its login, message loop.
namespace Arranque {

// Creates the data module's connection. When neither alias connects, or the
// database is remote and the computer has no internet connection, the user
// is told why and the answer is false: the program ends instead of opening a
// login where every query would fail.
bool ConectarBase(TDM &dm);

// On a database without user accounts, asks for the first agency and user
// (window). False when the user cancelled: the program ends.
bool PrimerInicioSiHaceFalta(TDM &dm);

// The whole program with the window system; returns the exit code.
int Ejecutar(QApplication &app);

// "vardelia --primer-inicio": the first agency and user without a window,
// the values read from standard input (never from the command line).
int PrimerInicioEnConsola();
}
