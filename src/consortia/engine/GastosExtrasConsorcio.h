#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The extra money movements of a consortium (CO_GastosExtrasConsorcio):
// money that comes in (positive) or goes out (negative) outside the
// settlement. A movement stamped by a consortium cash closing is frozen until
// the closing is deleted: every change and delete is written "... and the
// stamp is still empty" and must touch exactly one row. Every write is one
// transaction and asks the rights module first.
namespace GastosExtrasConsorcio {

struct DatosGastoExtra {
    QDate fecha;
    QString descripcion;
    Importe monto;
};

// The editor's range and length.
constexpr int LargoDescripcion = 100;
Importe MontoMinimo();
Importe MontoMaximo();

// The validation lines ("- ...") of a movement to save.
QStringList Validar(const DatosGastoExtra &d);

// True when a closing stamped the movement (or it no longer exists).
bool Cerrado(Conexion &c, int idEmpresa, int idGastoExtra);

// Both writes: one whose key (`grabacion`) an earlier attempt recorded
// writes nothing (GrabacionUnica); Agregar then returns the movement written
// then. One that follows an attempt of unknown outcome that had been stored
// with another content writes the change over the movement that attempt
// wrote (Agregar adds no second one; Modificar checks it as that attempt
// left it, not as the editor read it).
int Agregar(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const DatosGastoExtra &d,
            GrabacionUnica &grabacion);
// `original`: the movement as the caller read it; refused
// (ErrorConcurrencia) when another desk changed it meanwhile.
void Modificar(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoExtra, const DatosGastoExtra &original,
               const DatosGastoExtra &d, GrabacionUnica &grabacion);
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoExtra);
// Deletes, in one transaction, those of the movements that no closing
// stamped (the stamped ones stay, without a message); returns how many.
int EliminarLibres(Conexion &c, const ContextoDeTrabajo &ctx, const std::vector<int> &idsGastosExtras);

}
