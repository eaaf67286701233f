#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The rows of ENTRADA_SALIDA, the cash format every part of the program
// writes its extra money movements in. Rules kept here for every writer:
// - Movimiento is 'E' (money in) or 'S' (money out) and Monto is 0 or
//   positive; a signed amount becomes 'E' or 'S' with its absolute value.
// - Concepto holds at most 255 characters; longer texts are cut.
// - A row stamped by a closing (idCierre, or idCierreCO of the consortium
//   cash) is frozen: it is changed or deleted only "... AND idCierre IS NULL
//   AND idCierreCO IS NULL", checking the count of rows.
// - A row linked to a source of another module (idMovCtaCte, idPagoCO,
//   idEgresoCO) is written and deleted by that module with its source; the
//   entries and exits window does not touch it.
namespace EntradasSalidas {

constexpr int LargoConcepto = 255;

struct Movimiento {
    QDate fecha;
    QString hora;            // "hh:mm"
    QChar movimiento = 'E';  // 'E' or 'S'
    QString concepto;
    Importe monto;           // 0 or positive
    QVariant idRecaudadora;  // Null: the agency itself
    QVariant idGastoFijoEmpresa;
    QVariant idMovCtaCte;
    QVariant idPagoCO;
    QVariant idEgresoCO;
    QVariant excluirDeCaja;

    // 'E' with the amount for 0 or more, 'S' with its absolute value below 0.
    void SetImporteConSigno(const Importe &importe);
};

// The concept cut to LargoConcepto characters.
QString CortarConcepto(const QString &concepto);

// Writes one row with the audit stamp ("A", today) inside the caller's
// transaction (or its own); returns its id. Refuses (ErrorVardelia) a kind
// other than 'E' or 'S' and a negative amount.
int Insertar(Conexion &c, const Movimiento &m, int idEmpresa, int idUsuario);

// Saves a row of the entries and exits editor in one transaction, asking the
// cash module's rights again: a new row when `idEntradaSalida` is 0 or less
// (returns its id), else the change of date, time, concept, amount and entity
// of that row. A change locks the row and refuses it when a closing stamped it
// (MensajeCajaCerrada), when another module's source owns it, or when its
// edited columns (Fecha, Hora, Concepto, Monto, idRecaudadora, as `original`
// holds them) changed since it was read (ErrorConcurrencia). A save whose
// key (`grabacion`) an earlier attempt recorded writes nothing and returns
// the row written then (GrabacionUnica).
int Grabar(Conexion &c, const ContextoDeTrabajo &ctx, const Movimiento &m, int idEntradaSalida,
           const QVariantList &original, GrabacionUnica &grabacion);

// Deletes an entry ('E') or exit ('S') of the editor while it is open and
// belongs to no other module's source; otherwise nothing is deleted and
// ErrorVardelia says another desk closed, changed or deleted it.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idEntradaSalida, QChar movimiento);

// The messages of a refused change, per kind of row ('E' entry, 'S' exit).
QString MensajeCajaCerrada(QChar movimiento, bool eliminar);

// Deletes the rows linked to a source (`columna` one of idMovCtaCte,
// idPagoCO, idEgresoCO, idGastoFijoEmpresa) inside the caller's transaction.
// When any of them lies in a closed cash nothing is deleted and
// ErrorVardelia is raised with the closed-cash message. Returns the rows
// deleted.
int EliminarVinculadas(Conexion &c, const QString &columna, int idOrigen, int idEmpresa);

// True when a row linked to the source lies in a closed cash (the source
// must not be changed or deleted then).
bool VinculadaCerrada(Conexion &c, const QString &columna, int idOrigen, int idEmpresa);

}
