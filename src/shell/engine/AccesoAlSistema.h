#pragma once
#include "FrameWork/functions/Usuario.h"
#include "shell/domain/CatalogoMenu.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Conexion;
struct ContextoDeTrabajo;

// The name under which this program finds its own row of Modulos_Exe (and so
// its menu catalogue and the menu rights): the installation setting
// [Instalacion] NombreModuloExe, "vardelia" by default. It is a setting, not
// the executable's file name, so that a renamed binary (or the test program)
// keeps the same rights.
QString NombreModuloPrograma();

// The agency that keeps the menu catalogue shared by every agency: the
// installation setting [Instalacion] EmpresaCatalogoMenu, 1 by default (the
// first agency of a standard installation). Only its group-1 users may
// synchronise the catalogue.
int EmpresaCatalogoMenu();

// The data of the login: the user's credentials, the login record, the
// allowed computers, the menu rights of the groups and the menu catalogue.
namespace AccesoAlSistema {

// What the credentials given at the login are.
struct ResultadoCredenciales {
    // The active user (estado other than 'B') whose alias matches and whose
    // stored hash matches the password, with the rights of its group as its
    // agency set them (GruposEmpresa) or, when it did not, the group's shared
    // ones.
    std::optional<TUsuario> usuario;
    // The alias and password are right but the agency's administrator
    // disabled the user (estado 'B'). Only said after a right password, so
    // that the answer tells nothing about accounts to whoever does not know
    // the password.
    bool desactivado = false;
};

// Checks an alias (without regard to case) and a password (trimmed). An
// unknown alias costs the same check as a wrong password, so that the time
// taken does not tell which aliases exist. Database errors propagate.
ResultadoCredenciales ValidarCredenciales(Conexion &c, const QString &alias, const QString &password);

// Installation settings only ([Miradorium] of the installation file): a
// user's own settings file cannot switch these checks off.
bool RegistraLogins();
bool ControlaMac();

// Records the work context's user's login (date, time and this computer's
// network-adapter address) when the installation records logins.
void RegistrarLogin(Conexion &c, const ContextoDeTrabajo &ctx);

// True when the agency lists no computers or lists `mac` (blanks around the
// address and the case of its letters do not matter).
bool ComputadoraPermitida(Conexion &c, int idEmpresa, const QString &mac);

// Key of the program's Modulos_Exe row; -1 when there is none.
int IdModuloExe(Conexion &c, const QString &nombreExe);

// The program's menu items (names in lower case) with whether the group may
// use them in the agency: the agency's own grants when it set the group
// (GruposEmpresa), else the group's shared grants; names differing only in
// case: a grant on any of them counts.
QHash<QString, bool> AccesosDelGrupo(Conexion &c, int idGrupo, int idEmpresa, const QString &nombreExe);

// Whether the user may synchronise the catalogue: group 1 of the agency that
// keeps it.
bool PuedeActualizarMenu(const TUsuario &usuario);

// Writes the catalogue from a menu tree in one transaction (joining the
// caller's): removes the rows (and grants) of items no longer in the menu,
// numbers the items depth-first from 1 under the root "Menu Principal" (0),
// updates the rows that exist and inserts the new ones granted to group 1.
// Separators and whatever hangs below them get no row. Throws on error
// (nothing written).
void EscribirCatalogo(Conexion &c, const QString &nombreExe, const QList<NodoMenu> &menu);
// Adds to the catalogue the entries of a menu tree that it does not hold yet
// (by name, without regard to case), numbered after the existing ones and
// granted to group 1, without changing the rows it holds; an empty catalogue
// is written whole. Any agency may run it: it only completes the shared
// catalogue with the running program's own entries. One transaction (joining
// the caller's).
void AgregarItemsFaltantes(Conexion &c, const QString &nombreExe, const QList<NodoMenu> &menu);
// The same for the work context's user, refused (ErrorVardelia) unless
// PuedeActualizarMenu.
void ActualizarCatalogo(Conexion &c, const ContextoDeTrabajo &ctx, const QString &nombreExe,
                        const QList<NodoMenu> &menu);

}
