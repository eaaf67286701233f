#pragma once
#include <QApplication>

#include <exception>
#include <functional>

// The program's widget application. An error that no window caught while
// it handled an event (a click, a key, a timer, a queued call) is reported
// in words, and the program goes on with the window as the error left it,
// instead of ending: a database that stopped answering in the middle of a
// check ends no one's working day.
class AplicacionVardelia : public QApplication
{
public:
    AplicacionVardelia(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;

    // Who reports such an error (the error; nullptr for one that is not a
    // std::exception). The test program fails the running test instead;
    // nullptr restores ReportarErrorNoAtendido.
    using Aviso = std::function<void(const std::exception *)>;
    static void FijarAviso(Aviso aviso);
};

// Whether the operation the user is doing now (the event the windows' thread
// is handling: a click, a key, a timer, a queued call, with the events it
// sends itself, such as those of a window it shows; the innermost one when a
// modal window runs inside another) has already met a lost connection to the
// server, which the window that met it says. False outside any event and on
// other threads.
bool LaOperacionEnCursoPerdioLaConexion();

// The default report of an error no window caught: a lost connection to the
// server says the action was not completed, with the server's text as the
// technical detail; any other error, the unexpected-error layout.
void ReportarErrorNoAtendido(const std::exception *error);
