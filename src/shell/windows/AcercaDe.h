#pragma once
#include "shell/interface/RegistroShell.h"
#include <QDialog>

class QLabel;

// The about box: where the program is connected, the versions of the
// database and of the program, this computer's network address and the build
// date, with links to the maker's web site and support mail. A click
// anywhere else closes it.
class TFAcercaDe : public QDialog
{
    Q_OBJECT
public:
    explicit TFAcercaDe(QWidget *parent = nullptr);

    // Fills the texts (done again each time the box is shown).
    void CargarDatos();
    // The build date as shown ("Compilación: " + dd/MM/yyyy).
    static QString TextoCompilacion();
    // The version of the schema the program keeps the main database at,
    // "No detectada" without one (shown when no update recorded its own).
    static QString VersionDeLaBase();
    // The version shown as the executable's: the one an updater recorded
    // in "Launcher.ini" when it did, else the program's own
    // (VersionDelPrograma), never "0.0.0.0".
    static QString VersionEjecutable();

    QLabel *LServidor = nullptr;
    QLabel *LVersionBD = nullptr;
    QLabel *LVersionExe = nullptr;
    QLabel *LMac = nullptr;
    QLabel *LCompilacion = nullptr;
    QLabel *LWeb = nullptr;   // the maker's web site
    QLabel *LMail = nullptr;  // support mail

    void WebClick();
    void MailClick();

protected:
    void showEvent(QShowEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
};
