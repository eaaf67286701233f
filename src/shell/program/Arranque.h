#pragma once
#include <QString>
#include <functional>

class QApplication;
class QCoreApplication;
class TDM;
class TFSplash;

// The program's start-up sequence: splash window, main data module and
// database, first start, main window with its login, message loop.
namespace Arranque {

// Qt's own texts in Spanish (the right-click menu of text fields, standard
// dialog buttons, shortcut names), from Qt's Spanish translations installed
// with Qt, and the Spanish (Argentina) locale for the month and day names Qt
// writes itself. False when the translations are not installed (Qt's texts
// then stay in English; nothing else changes).
bool InstalarIdioma(QCoreApplication &app);

// Before the application object exists: a desktop in another language gets
// Spanish dates in the texts Qt writes with the computer's conventions.
void PrepararEntorno();

// Names, icon and language of the program, before any window is created.
void PrepararAplicacion(QApplication &app);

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
