#pragma once
#include "FrameWork/functions/Derechos.h"
#include "shell/domain/CatalogoMenu.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Conexion;
class ContenidoDeGrabacion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The users of an agency and what its user groups may do, kept by the
// agency's administrators (group 1): adding a user, changing a user's group,
// disabling and enabling a user (nothing of a user is ever deleted), and the
// agency's own rights and menu entries of each group. Every change asks the
// write check of the agency's settings (Derechos::ModuloGeneral, refused in
// read-only mode) and, inside its transaction, that the acting user is still
// an active administrator of the agency (another desk may have changed him
// meanwhile). The agency always keeps at least one active administrator.
namespace UsuariosEmpresa {

// The refusals shown by the windows as well.
QString TextoSoloAdministradores();
QString TextoUltimoAdministrador();

// True when the context's user may change users and rights: an
// administrator, outside read-only mode (what windows ask to enable actions).
bool PuedeAdministrar(const ContextoDeTrabajo &ctx);

struct Grupo {
    int idGrupo = 0;
    QString nombre;
};
// Every user group of the database, by id.
QList<Grupo> Grupos(Conexion &c);

struct DatosUsuarioNuevo {
    QString nombre;
    QString email; // the login name
    int idGrupo = 0;
    // The program makes a temporary password, which the user must change at
    // the first login; otherwise the password typed twice.
    bool claveTemporal = false;
    QString clave;
    QString confirmacion;
};

// The problems of the data, one line each beginning with "- " (empty: none).
// The e-mail must be valid and no user of any agency may have it already (the
// login finds users by it alone).
QStringList ValidarNuevo(Conexion &c, const DatosUsuarioNuevo &d);
// A password as a save stores it: salted anew at each attempt, so a content
// holds only its digest (AgregarAlContenido), which tells two passwords apart.
struct ClaveAGrabar {
    QString texto;
};
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const ClaveAGrabar &clave);
// What adding the user stores, as AgregarUsuario writes it: the name and
// e-mail trimmed, the group, whether the password is temporary, and the
// password typed (none when the program makes a temporary one; the
// confirmation is not stored).
struct UsuarioAGrabar {
    QString nombre;
    QString email;
    int idGrupo = 0;
    bool claveTemporal = false;
    ClaveAGrabar clave;
};
UsuarioAGrabar LoQueSeGraba(const DatosUsuarioNuevo &d);
// The content of a save-once key (ContenidoDe) for adding the user:
// LoQueSeGraba whole.
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const DatosUsuarioNuevo &d);

struct UsuarioCreado {
    int idUsuario = 0;
    // The temporary password made by the program (to be handed to the user
    // once; only its hash is stored); empty when the password was typed.
    QString claveTemporal;
};
// Adds the user to the context's agency in one transaction: the trimmed
// password's salted hash, state active. Throws ErrorVardelia with the
// validation lines, the rights' refusal or a database error; nothing is
// written then. A save whose key an earlier attempt recorded adds nothing
// and grabacion.YaHecha() tells it: it answers the user added then, with a
// new temporary password in place of the one whose answer was lost when one
// was asked for (GrabacionUnica).
UsuarioCreado AgregarUsuario(Conexion &c, const ContextoDeTrabajo &ctx, const DatosUsuarioNuevo &d,
                             GrabacionUnica &grabacion);

// Moves a user of the agency from the group read to another. Refused when
// another desk changed the user's group meanwhile, and when the agency would
// be left without an active administrator.
void CambiarGrupo(Conexion &c, const ContextoDeTrabajo &ctx, int idUsuario, int grupoLeido, int grupoNuevo);
// A disabled user cannot log in; his records stay as they are. An
// administrator cannot disable himself, nor the agency's last active
// administrator.
void Desactivar(Conexion &c, const ContextoDeTrabajo &ctx, int idUsuario);
void Activar(Conexion &c, const ContextoDeTrabajo &ctx, int idUsuario);

// What a group may do in an agency.
struct PermisosDeGrupo {
    int idGrupo = 0;
    // The agency set the group (GruposEmpresa); otherwise these are the
    // group's shared rights and grants, which its users have until then.
    bool propios = false;
    // Each right of DerechosDeGrupo() by its column.
    QHash<QString, bool> derechos;
    // The menu entries granted (names in lower case).
    QSet<QString> items;

    friend bool operator==(const PermisosDeGrupo &, const PermisosDeGrupo &) = default;
};
PermisosDeGrupo LeerPermisos(Conexion &c, int idEmpresa, int idGrupo, const QString &nombreExe);
// The group's users would see no menu entry of the agency (only the
// session's own): the administrators are told so when they give a user that
// profile. Never for the administrators' group.
bool PerfilSinEntradasDeMenu(Conexion &c, int idEmpresa, int idGrupo, const QString &nombreExe);
QString TextoPerfilSinEntradasDeMenu(const QString &perfil);

// Writes the agency's own rights and menu entries of a group in one
// transaction, changing only what differs from `leidos` (what the window
// read) and refused when another desk changed them meanwhile. The menu
// entries of `menu` that the catalogue does not hold yet are added to it
// first. The administrators' group is never set: it sees and may do
// everything. A save whose key an earlier attempt recorded writes nothing
// and grabacion.YaHecha() tells it (GrabacionUnica).
void GuardarPermisos(Conexion &c, const ContextoDeTrabajo &ctx, const QString &nombreExe,
                     const QList<NodoMenu> &menu, const PermisosDeGrupo &leidos, const PermisosDeGrupo &nuevos,
                     GrabacionUnica &grabacion);

}
