#pragma once
#include <QString>
#include <memory>

class QWidget;
class TEmpresa;

// The logged-in user.
struct TUsuario {
    int idUsuario = 0;
    int idGrupo = 0;
    int idEmpresa = 0;
    QString Nombre;
    QString Alias;
    QString Password; // only the stored hash, never the typed password
    QString Grupo;
    bool permiteAlta = false;
    bool permiteModificacion = false;
    bool permiteBaja = false;
    int sizeFontGrids = 8;
    int sizeTitleGrids = 8;
    bool fontBoldGrids = false;
};

// Program-wide values of the user's work. They belong to the main thread.
extern std::shared_ptr<TEmpresa> EmpresaActual;
extern TUsuario UsuarioActual;
extern QString TituloSistema;
extern QString NombreSkin;
extern QString ConexionActual;

// The main window (nullptr before it exists, and in tests).
void SetFormMenuPrincipal(QWidget *menu);
QWidget *GetFormMenuPrincipal();

// Puts every global of this unit back to its start value (tests, logout).
void ReiniciarVariablesFramework();
