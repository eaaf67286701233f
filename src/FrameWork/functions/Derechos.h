#pragma once
#include <QString>

struct TUsuario;
struct ContextoDeTrabajo;
enum class AperturaDelMenu;

// Rights of the logged-in user. The Permite* functions answer by module code
// (ModulosSistema) from the user's rights and group; the Puede* functions also
// refuse everything while the program runs read-only. Windows ask Puede* to
// enable their actions, and every save and delete path asks the one write
// check (Derechos::ExigirEscritura, or its short forms ExigirAlta,
// ExigirModificacion and ExigirBaja) again before writing.
#ifdef VARDELIA_SESION
bool PermiteAlta(int modulo);
bool PermiteBaja(int modulo);
bool PermiteModificacion(int modulo);
#endif

namespace Derechos {
// Groups fixed by the system: 1 sees and may do everything, 8 may add cash entries.
constexpr int GrupoAdministrador = 1;
constexpr int GrupoCaja = 8;

// Module codes of the writes that belong to no business module (ModulosSistema
// leaves 0 and the negative codes free):
// - ModuloGeneral: the agency's settings and the catalogues every agency
//   shares (countries, provinces, localities, neighbourhoods): the user's
//   own add / modify / delete rights;
// - ModuloPropio: what the program records of the user's own choices (the
//   welcome window's "always show", the date of the last backup, the grid
//   font): any user may, but never while the program runs read-only.
constexpr int ModuloGeneral = 0;
constexpr int ModuloPropio = -1;

enum class Accion { Alta, Modificacion, Baja };

// The refusal of every write while the program runs read-only.
QString TextoSoloLectura();

#ifdef VARDELIA_SESION
bool EsSoloLectura();
#endif
// The user's right alone (Permite*), by action.
#ifdef VARDELIA_SESION
bool Permite(int modulo, Accion accion);
#endif
// The same for a given user (an engine's work context).
bool Permite(const TUsuario &usuario, int modulo, Accion accion);
// The right and the read-only mode: what windows ask to enable an action.
#ifdef VARDELIA_SESION
bool PuedeEscribir(int modulo, Accion accion);
bool PuedeAgregar(int modulo);
bool PuedeModificar(int modulo);
bool PuedeEliminar(int modulo);
#endif

// The one write check: throws ErrorVardelia with TextoSoloLectura() in
// read-only mode, or with "Su usuario no tiene permiso para ..." when the
// user lacks the right.
#ifdef VARDELIA_SESION
void ExigirEscritura(int modulo, Accion accion);
#endif
// The same check for a given user and read-only mode (an engine's work
// context, ContextoDeTrabajo: its usuario and soloLectura).
void ExigirEscritura(const TUsuario &usuario, bool soloLectura, int modulo, Accion accion);
#ifdef VARDELIA_SESION
void ExigirAlta(int modulo);
void ExigirModificacion(int modulo);
void ExigirBaja(int modulo);
#endif
// The write check for an engine's work context (its usuario and soloLectura).
void ExigirEscritura(const ContextoDeTrabajo &ctx, int modulo, Accion accion);
void ExigirAlta(const ContextoDeTrabajo &ctx, int modulo);
void ExigirModificacion(const ContextoDeTrabajo &ctx, int modulo);
void ExigirBaja(const ContextoDeTrabajo &ctx, int modulo);

// The main menu shows the user the entry `nombre` (its item name, in any
// case): every entry to the administrators' group, to any other user those
// his profile shows. An action of a window that opens what an entry opens
// follows the entry's right.
bool VeEntradaDelMenu(const TUsuario &usuario, const QString &nombre);
#ifdef VARDELIA_SESION
bool VeEntradaDelMenu(const QString &nombre);
#endif
// Whether the user may open, from another window, what the main menu's
// entries open (EntradasQueAbren): while he sees any one of those entries.
bool PuedeAbrir(const TUsuario &usuario, AperturaDelMenu apertura);
#ifdef VARDELIA_SESION
bool PuedeAbrir(AperturaDelMenu apertura);
#endif

// Whether the user may send mail, or WhatsApp messages: while his profile
// shows him the main menu's "Enviar Mail", or "Enviar WhatsApp" (the entries
// that open the senders, PuedeAbrir). The one answer for both sides: the mail
// and WhatsApp senders and the mass notices ask it themselves when they open
// or run, whoever opened them, and every action that leads to one of them is
// enabled by it. The senders' support mode (messages to the maker's support)
// and the system's own mails (password recovery) are not the user's sends and
// do not ask it.
bool PuedeEnviarMail(const TUsuario &usuario);
bool PuedeEnviarWhatsApp(const TUsuario &usuario);
#ifdef VARDELIA_SESION
bool PuedeEnviarMail();
bool PuedeEnviarWhatsApp();
#endif
// The refusals: "Su usuario no tiene permiso para enviar mails." and
// "Su usuario no tiene permiso para enviar mensajes de WhatsApp.".
QString TextoSinPermisoMail();
QString TextoSinPermisoWhatsApp();

// The same answers for a given user and mode instead of the logged-in
// session's: engines pass those of the work context they were given.
bool Permite(const TUsuario &usuario, int modulo, Accion accion);
bool PuedeEscribir(const TUsuario &usuario, bool soloLectura, int modulo, Accion accion);
void ExigirEscritura(const TUsuario &usuario, bool soloLectura, int modulo, Accion accion);
}
