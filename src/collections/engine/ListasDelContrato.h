#pragma once
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Conexion;
class GrabacionUnica;

// The small lists a contract keeps besides its payments, and the counters of
// the receipt series, as their windows save them: rent advances, programmed
// concepts (tenant and owner), the messages printed on receipts and the last
// receipt numbers of a series. The windows show and edit; every write is
// here, one transaction each, after asking the rights module again for the
// context's user.

// ---- rent advances
// Money a tenant hands over before a month is due, recorded for that month
// and applied by its payment as a negative line.
struct AdelantoAlquiler {
    int idAlquiler = 0;
    QDate fecha;
    QString descripcion;
    Importe monto;
    int mes = 0;
    int anio = 0;
    bool depositadoEnBanco = false;
};
// The problems that stop an advance: an empty concept, an amount of zero or
// less. One line each, beginning with "- ".
QStringList ValidarAdelanto(const AdelantoAlquiler &a);
// Writes the advance in one transaction (joining the caller's) for a contract
// of the context's agency; returns its key. Throws ErrorVardelia with the
// problems when it is not valid, or when the user may not add.
//
// Each save below records `grabacion`'s key in its transaction: a save whose
// key an earlier attempt recorded writes nothing and grabacion.YaHecha()
// tells it (GrabacionUnica); GrabarAdelanto then returns the advance written
// then.
int GrabarAdelanto(Conexion &c, const ContextoDeTrabajo &ctx, const AdelantoAlquiler &a, GrabacionUnica &grabacion);
// Makes `lista` the list of a contract's advances, which deletes only: an
// advance applied to a payment, or inside a cash closing, meanwhile is not
// deleted (the delete also carries the values the list read).
void PrepararListaAdelantos(Dataset &lista);
// Applies the deletions pending in the list (a dataset prepared with
// PrepararListaAdelantos) in one transaction.
void AplicarCambiosAdelantos(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &adelantos, GrabacionUnica &grabacion);

// ---- programmed concepts
// The table of the tenant's (ConceptosProgramadosInquilinos) or the owner's
// (ConceptosProgramadosPropietarios) concepts.
QString TablaConceptosProgramados(bool inquilino);
// Makes `lista` the list of the tenant's or the owner's concepts: a concept
// another desk applied meanwhile is neither changed nor deleted.
void PrepararListaConceptosProgramados(Dataset &lista, bool inquilino);
// What "Aplicar cambios" of a contract's concepts writes, in one
// transaction: the list's inserts, changes and deletes (a dataset prepared
// with PrepararListaConceptosProgramados; the rights to add, modify or delete asked
// for what is pending, deletes as `huboBajas` says), an exit in the cash
// book for each row in `cajas` (by the row's bookmark: the collecting
// entity, 0 the agency's), linked to its concept, and the deletion of the
// cash rows in `cajasABorrar` still outside any closing.
struct CambiosConceptos {
    bool inquilino = true;
    QString titulo; // the contract's title, the start of the cash concept
    bool huboBajas = false;
    QHash<Dataset::Marcador, int> cajas;
    QList<int> cajasABorrar;
};
void AplicarCambiosConceptos(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &conceptos,
                             const CambiosConceptos &cambios, GrabacionUnica &grabacion);

// ---- receipt messages
// Makes `lista` the list of messages on receipts (MensajesEnRecibos), which
// the list's window saves in one transaction.
void PrepararListaMensajesDeRecibos(Dataset &lista);

// ---- receipt numbers by hand
// The last numbers issued of the two series (tenant receipts and owner
// settlements) of the agency or of a collecting entity; Null switches a
// series off.
struct NumerosDeRecibos {
    QVariant sucursalInq;
    QVariant reciboInq;
    QVariant sucursalProp;
    QVariant reciboProp;
};
// The highest number issued with the branch in the series' receipts (tenant
// receipts: payments, payments on account and current-account movements;
// owner: owner payments), 0 when none.
qint64 UltimoNumeroEmitido(Conexion &c, const ContextoDeTrabajo &ctx, bool inquilinos, int sucursal, int idRecaudadora);
// Writes the four counters of the agency's row of parameters (idRecaudadora
// 0, idParametro its key) or of the collecting entity, in one transaction,
// only while they still hold what the window read (`leidos`): a receipt
// issued meanwhile, or another desk's change, refuses the save
// (ErrorConcurrencia). The right to change the agency's settings is
// required. Keyed as the saves above: an attempt whose key an earlier one
// recorded writes nothing, where the counters it wrote would refuse it.
void GrabarNumerosDeRecibos(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora, int idParametro,
                            const NumerosDeRecibos &nuevos, const NumerosDeRecibos &leidos,
                            GrabacionUnica &grabacion);
