#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/interface/RegistroShell.h"

#include <QStringList>

class Conexion;
class QCheckBox;
class QLabel;

// Installation settings ([Instalacion]) of the maker's first-steps videos.
namespace VideosVardelia {
// The video of step 1..4 (VideoPaso1..VideoPaso4), empty when not set.
QString Paso(int paso);
// The maker's video library (VideotecaVardelia).
QString Videoteca();
}

// The welcome window with the first-steps videos. Its check box decides
// whether it shows at every entry; each click is stored at once.
class TFBienvenida : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFBienvenida(QWidget *parent = nullptr);

    void SetConexion(Conexion *c) { m_conexion = c; }

    // Opens the video of a step (1..4), 0 the video library.
    void VerVideo(int paso);
    // Stores the check box's state in the current agency and its row.
    void GuardarMostrar(bool mostrar);

    // The agency asks for the window at entry.
    static bool DebeMostrarse();
    // Shows the window modally when the agency asks for it. True when shown.
    static bool MostrarSiCorresponde(QWidget *padre);

    QList<QLabel *> LPasos;        // "Paso 1" ... headings
    QList<QLabel *> LVerVideo;     // "ver el video" links, one per step
    QLabel *LVideoteca = nullptr;  // "ingresar a la videoteca de vardelia"
    QCheckBox *CBMostrar = nullptr;

private:
    Conexion *m_conexion = nullptr;
};
