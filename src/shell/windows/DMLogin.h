#pragma once
#include "shell/domain/CatalogoMenu.h"
#include "shell/engine/AccesoAlSistema.h"

#include <QObject>
#include <QString>

class Conexion;
class QWidget;

// The login's data module: validates the user (the data part is the shell
// engine's AccesoAlSistema), fills UsuarioActual, reads the
// installation's modes, records the login, checks the allowed computers and
// applies the menu rights of the user's group. It also keeps the menu
// catalogue in step with the program's menu.
// The refusal of a user whom the agency's administrator disabled.
QString TextoUsuarioDesactivado();

class TDM_Login : public QObject
{
    Q_OBJECT
public:
    // On the main connection (DM->DBTarvo).
    explicit TDM_Login(QObject *parent = nullptr);
    TDM_Login(Conexion &conexion, QObject *parent = nullptr);

    // The program's Modulos_Exe name, taken when the module is created.
    QString NombreExe;

    // True when the alias (compared without regard to case) names an active
    // user whose stored hash matches the password (trimmed), the computer is
    // allowed and the maintenance notice (when shown) was accepted. Then
    // UsuarioActual is filled and SoloLectura set. Any other outcome shows its
    // message, leaves UsuarioActual empty and SoloLectura off, and answers
    // false. Database errors propagate (and leave the user record empty).
    bool ValidarUsuario(const QString &alias, const QString &password);
    // The user chose to wait in the maintenance notice: the program must end.
    bool TerminarPrograma() const { return m_terminar; }

    // Reads the system modes and sets SoloLectura from modoSoloLectura; with
    // conectToDefault on records the login, otherwise shows the maintenance
    // notice (no login recorded). False when the user chose to wait.
    bool VerificarMantenimiento();
    // Inserts the LoginInfo row when the installation records logins.
    void RegistrarLogin();
    // True when the agency lists no computers or lists this computer's
    // network-adapter address; otherwise shows the refusal and answers false.
    bool ComputadoraPermitida();

    // Installation settings only ([Miradorium] of the installation file): a
    // user's own settings file cannot switch these checks off.
    static bool RegistraLogins();
    static bool ControlaMac();

    // Sets the visibility of every item of the menu (a QMenuBar or a QMenu,
    // walked recursively) from the rights of the user's group: group 1 sees
    // everything; any other group sees the items granted to it for this
    // program, matched by name without regard to case; an item the catalogue
    // does not name is hidden. The user keeps the entries he reaches
    // (TUsuario::entradasDelMenu), which other windows' actions follow.
    void AplicarAccesos(QWidget *menu);

    // Key of this program's Modulos_Exe row; -1 when there is none.
    int IdModuloExe();

    // Whether the current user may synchronise the catalogue.
    static bool PuedeActualizarMenu();
    // Synchronises the catalogue with the live menu, shows the outcome and
    // applies the rights again. Refused (with a message) to anyone but group 1
    // of the agency that keeps the catalogue. True when it was written.
    bool ActualizarMenu(QWidget *menu);
    // Writes the catalogue from a menu tree in one transaction: removes the
    // rows (and grants) of items no longer in the menu, numbers the items
    // depth-first from 1 under the root "Menu Principal" (0), updates the rows
    // that exist and inserts the new ones granted to group 1. Separators and
    // whatever hangs below them get no row. Throws on error (nothing written).
    void EscribirCatalogo(const QList<NodoMenu> &menu);

private:
    Conexion &con();

    Conexion *m_con = nullptr;
    bool m_terminar = false;
};
