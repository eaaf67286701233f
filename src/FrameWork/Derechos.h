#pragma once

// Rights of the logged-in user. The Permite* functions answer by module code
// (ModulosSistema) from the user's rights and group; the Puede* functions also
// refuse everything while the program runs read-only. Windows ask Puede* to
// enable their actions, and every save and delete path asks again before
// writing.
bool PermiteAlta(int modulo);
bool PermiteBaja(int modulo);
bool PermiteModificacion(int modulo);

namespace Derechos {
// Groups fixed by the system: 1 sees and may do everything, 8 may add cash entries.
constexpr int GrupoAdministrador = 1;
constexpr int GrupoCaja = 8;

bool PuedeAgregar(int modulo);
bool PuedeModificar(int modulo);
bool PuedeEliminar(int modulo);
bool EsSoloLectura();
// Throws ErrorVardelia with a clear message when the action is not allowed.
void ExigirAlta(int modulo);
void ExigirModificacion(int modulo);
void ExigirBaja(int modulo);
}
