#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The expenses of a consortium (CO_Egresos) in the four kinds comunes,
// extra, fondo and otros, and their split over the units
// (CO_Egresos_UnidadFuncional). Every write is one transaction and asks the
// rights of the consortia module first.
//
// Lock rules: a settled expense is frozen; one that comes from a payment
// order can be changed only by a consortium supervisor and never deleted
// here; one stamped by a cash closing (or whose mirror cash row a closing
// stamped) is frozen until the closing is deleted; one with a split by units
// keeps its amounts (it can still be deleted, its split with it).
//
// With the agency's excluded movements on, a new expense is kept out of the
// formal cash and mirrored by a reverse cash row (ENTRADA_SALIDA, concept
// "Mov inverso por Gasto CO manual - " + concept, on the agency's entity for
// reverse movements). The mirror is rewritten with its expense and deleted
// with it; its amount is positive and its kind follows the sign ('E' for an
// expense, 'S' for a refund).

struct DatosEgresoConsorcio {
    QDate fecha;
    QString concepto;
    Importe comunes, extra, fondo, otros;
    bool excluido = false;
    Importe Total() const { return comunes + extra + fondo + otros; }
};

// What the lock rules look at.
struct EstadoEgreso {
    bool liquidado = false;
    bool deOrdenDePago = false;
    bool cerrado = false;          // the expense or its mirror row is in a cash closing
    bool especificaUFs = false;
};
EstadoEgreso LeerEstadoEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso);

// The reasons ("- " lines) that refuse changing or deleting the expense;
// empty when allowed. `supervisor`: the user's group supervises consortia.
QStringList MotivosNoModificar(const EstadoEgreso &e, bool supervisor);
QStringList MotivosNoEliminar(const EstadoEgreso &e);

// Problems of the data ("- " lines); empty when it can be saved.
QStringList ValidarEgreso(const DatosEgresoConsorcio &d);

// The writes of the context's user, on the context's agency. An add or a
// change whose key (`grabacion`) an earlier attempt recorded writes nothing
// (GrabacionUnica); AgregarEgreso then returns the expense written then.
// One that follows an attempt of unknown outcome that had been stored with
// another content writes the change over the expense that attempt wrote
// (AgregarEgreso adds no second one).
int AgregarEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const DatosEgresoConsorcio &d,
                  GrabacionUnica &grabacion);
void ModificarEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso, const DatosEgresoConsorcio &d,
                     GrabacionUnica &grabacion);
void EliminarEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso);
// Deletes, in one transaction, those of the expenses that are neither
// settled nor from an order nor closed; returns how many.
int EliminarEgresosLibres(Conexion &c, const ContextoDeTrabajo &ctx, const std::vector<int> &idsEgresos);
// One zero expense dated today per concept of the expenses of the
// consortium's last settlement, in their order; returns how many (0 when
// the consortium has no settlement with expenses). A copy whose key
// (`grabacion`), or an earlier attempt of unknown outcome on the same
// consortium, recorded writes nothing and returns 0 with the key telling it.
int CopiarConceptosUltimaLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const QDate &hoy,
                                     GrabacionUnica &grabacion);

// ---- split over the units

struct RepartoUnidad {
    int idUnidadFuncional = 0;
    int numero = 0;
    QString ubicacion;
    Importe coeficiente;
    Importe comunes, extra, fondo, otros;
};

// A unit's share of an amount: amount x coefficient / 100, four decimals,
// halves to even. Nothing is redistributed: the shares need not add up.
Importe ImporteDeUnidad(const Importe &importe, const Importe &coeficiente);
// One row per unit of the consortium (by number) with its coefficient.
std::vector<RepartoUnidad> GenerarDistribucion(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio,
                                               const DatosEgresoConsorcio &egreso);
// The stored split of the expense (by unit number).
std::vector<RepartoUnidad> LeerDistribucion(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso);
// Writes the split (replacing the stored one) and marks the expense as split.
void AplicarDistribucion(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso,
                         const std::vector<RepartoUnidad> &filas);
// The expense with its amounts as stored (for the split's heading).
DatosEgresoConsorcio LeerEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso);
