#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// Quotes ("presupuestos"): a priced offer to a client, with what is offered,
// the breakdown of the amounts and a total. A quote counted in cash
// (incluirEnCaja) is a receipt of money: the general cash book lists it as an
// income under its collecting entity, a closing stamps it (idCierre), and
// its print is titled "Recibo". A stamped quote is frozen: it is changed or
// deleted only "... AND idCierre IS NULL", checking the count of rows.
// Every read and write is scoped to the work context's agency; writes ask
// the user's own rights (module ModuloPresupuestos) again.
namespace Presupuestos {

// The rights of quotes are the user's own add, modify and delete rights.
int ModuloPresupuestos();

struct Presupuesto {
    int idPresupuesto = -1;
    QDate fecha;
    QVariant idPersona; // the client; Null while none is chosen
    QString detalle;
    QString detalleImportes;
    Importe total;
    bool incluirEnCaja = false;
    QVariant idRecaudadora; // Null: no entity
    QVariant idCierre;      // the closing that stamped it; read only
};

// The validation lines ("- ..."): the client and a total above 0.
QStringList Validar(const Presupuesto &p);

// The agency's quote; raises ErrorVardelia "No se pudieron encontrar los
// datos requeridos!" when there is none.
Presupuesto Cargar(Conexion &c, const ContextoDeTrabajo &ctx, int idPresupuesto);

// Saves the quote in one transaction and returns its id. Without `original`
// it is inserted ('A' audit stamp); with it the stored row is modified ('M'),
// refused when a closing stamped it (MensajeCajaCerrada) and when another
// desk changed or deleted it meanwhile (ErrorConcurrencia). The date is
// stored without its time. A save whose key (`grabacion`) an earlier attempt
// recorded writes nothing and returns the quote written then; one that
// follows an attempt of unknown outcome that had stored another content
// writes the quote over the one that attempt wrote (GrabacionUnica).
int Guardar(Conexion &c, const ContextoDeTrabajo &ctx, const Presupuesto &p, const Presupuesto *original,
            GrabacionUnica &grabacion);

// Deletes the quote in one transaction; refused for a quote a closing
// stamped, and when it is no longer there (ErrorConcurrencia).
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idPresupuesto);

// "No puede modificar el presupuesto, el mismo pertenece a una caja
// cerrada." (or "eliminar"), the message of the cash entries and exits.
QString MensajeCajaCerrada(bool eliminar);

// The list of quotes with their client: idPresupuesto, fecha, Cliente,
// Telefonos, Detalles (the first 300 characters of the detail), total,
// incluirEnCaja, idCierre; with the search marker and :idEmpresa, the
// quote's own agency.
QString ConsultaLista();

// The print layout the agency's choice of tenant receipt layout
// (idFormatoImpPagoInq) gives a quote: 4 the FD layout; 0, 6 and any value
// above 7 the generic one; 1, 2, 3, 5 and 7 none.
enum class Formato { NoDisponible, Generico, FD };
Formato FormatoDeImpresion(int idFormatoImpPagoInq);
// The message of a layout that is not available, naming the setting that
// chooses one.
QString MensajeImpresionNoDisponible();

// The print's title: "Recibo" for a quote counted in cash, otherwise
// "Presupuesto".
QString TituloImpresion(bool incluirEnCaja);

}
