#pragma once
#include <QDate>

class Conexion;
struct ContextoDeTrabajo;

// What the program records of the user's own choices. Any user may record
// them, never while the program runs read-only (Derechos::ModuloPropio,
// asked again here); each is one transaction on the row of the work
// context's user or agency.
namespace PreferenciasDeUsuario {

// The grids' font of the work context's user (row of Usuarios of the user in
// the agency); ErrorVardelia when the agency has no such user.
void GuardarFuenteDeGrillas(Conexion &c, const ContextoDeTrabajo &ctx, int tamanioFuente, int tamanioTitulos,
                            bool negrita);
// Whether the welcome window shows at every login, for the work context's
// agency.
void GuardarMostrarBienvenida(Conexion &c, const ContextoDeTrabajo &ctx, bool mostrar);
// The date of the agency's last backup.
void GuardarFechaUltimaCopia(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha);

}
