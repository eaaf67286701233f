/*
 * Reads, validates, stores and deletes quotes, and supplies the list query, messages and print
 * choices that go with them. Reads share one column list and one row reader, so the row an editor
 * opened and the row locked later can be compared field by field. A save checks rights and data
 * first, then opens a transaction and lets GrabacionUnica decide whether its lambda inserts,
 * updates or is not needed. Updates and deletes lock the row, look at the closing stamp, and
 * repeat that condition in the statement itself. An exception on the way leaves before the
 * transaction is confirmed.
 */
#include "cash_sales/engine/Presupuestos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace Presupuestos {

namespace {

// The order matters: leerPresupuesto reads these columns by position, so a column added or moved
// here must be added or moved there too.
const QString ColumnasPresupuesto = QStringLiteral(
    "idPresupuesto, fecha, idPersona, detalle, detalleImportes, total, incluirEnCaja, idRecaudadora, idCierre");

// Expects a query already placed on a row selected with ColumnasPresupuesto. The client, entity
// and closing stay as QVariant so that Null survives and is not turned into 0.
Presupuesto leerPresupuesto(const QSqlQuery &q)
{
    Presupuesto p;
    p.idPresupuesto = q.value(0).toInt();
    p.fecha = LeerFecha(q.value(1));
    p.idPersona = q.value(2);
    p.detalle = LeerTexto(q.value(3));
    p.detalleImportes = LeerTexto(q.value(4));
    p.total = LeerImporte(q.value(5));
    p.incluirEnCaja = LeerBooleano(q.value(6), false);
    p.idRecaudadora = q.value(7);
    p.idCierre = q.value(8);
    return p;
}

// Two Nulls are equal, and a Null differs from 0; the toInt comparison alone would take Null and 0
// for the same id. It also makes 5 read as one integer type equal to 5 read as another.
bool mismoEntero(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && (a.isNull() || a.toInt() == b.toInt());
}

// The stored row still is the one the user opened.
bool igualAlOriginal(const Presupuesto &guardado, const Presupuesto &original)
{
    // The closing stamp is left out because Guardar looks at it first and answers with its own
    // message. The id is left out because it is the key the row was found by.
    return guardado.fecha == original.fecha && mismoEntero(guardado.idPersona, original.idPersona) &&
           guardado.detalle == original.detalle && guardado.detalleImportes == original.detalleImportes &&
           guardado.total == original.total && guardado.incluirEnCaja == original.incluirEnCaja &&
           mismoEntero(guardado.idRecaudadora, original.idRecaudadora);
}

// Guardar and Eliminar call it inside their transaction, so the row they check is the one they
// then write.
Presupuesto leerBloqueando(Conexion &c, const ContextoDeTrabajo &ctx, int idPresupuesto)
{
    QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT ") + ColumnasPresupuesto +
                                           QStringLiteral(" FROM Presupuestos WHERE idPresupuesto = :id "
                                                          "AND idEmpresa = :idEmpresa"),
                                       {{"id", idPresupuesto}, {"idEmpresa", ctx.idEmpresa}});
    // No row means the quote was deleted since it was opened, or belongs to another agency; both
    // are reported as a concurrency conflict.
    if (!q.next())
        throw ErrorConcurrencia();
    return leerPresupuesto(q);
}

// Turns an empty value into Null, so that a quote without a collecting entity is stored as NULL.
QVariant nuloSiVacio(const QVariant &v)
{
    return EsNuloOVacio(v) ? QVariant() : v;
}
}

int ModuloPresupuestos()
{
    return Derechos::ModuloGeneral;
}

// Gathers every problem instead of stopping at the first; an empty list means the quote can be
// saved. Guardar joins the lines with line breaks into a single message.
QStringList Validar(const Presupuesto &p)
{
    QStringList lineas;
    if (EsNuloOVacio(p.idPersona))
        lineas << QStringLiteral("- Debe indicar el Cliente.");
    // A total of 0 and a negative one give the same line.
    if (p.total.Signo() <= 0)
        lineas << QStringLiteral("- Falta indicar el Total.");
    return lineas;
}

// Reads without locking, so the result may be out of date by the time it is saved; Guardar
// compares it with the locked row for that reason.
Presupuesto Cargar(Conexion &c, const ContextoDeTrabajo &ctx, int idPresupuesto)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT ") + ColumnasPresupuesto +
                                 QStringLiteral(" FROM Presupuestos WHERE idPresupuesto = :id AND idEmpresa = :idEmpresa"),
                             {{"id", idPresupuesto}, {"idEmpresa", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se pudieron encontrar los datos requeridos!"));
    return leerPresupuesto(q);
}

// Rights and validation come before the transaction, so a refused save touches no row. The id
// returned is the one GrabacionUnica gives, which can be that of a quote an earlier attempt wrote.
int Guardar(Conexion &c, const ContextoDeTrabajo &ctx, const Presupuesto &p, const Presupuesto *original,
            GrabacionUnica &grabacion)
{
    const bool alta = original == nullptr;
    const int modulo = ModuloPresupuestos();
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, modulo,
                              alta ? Derechos::Accion::Alta : Derechos::Accion::Modificacion);
    const QStringList problemas = Validar(p);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join(QLatin1Char('\n')));

    // One set of values serves both statements: :hoy goes to fechaAlta in the insert and to
    // fechaMod in the update.
    Parametros valores{{"fecha", p.fecha},
                       {"idPersona", p.idPersona},
                       {"detalle", p.detalle},
                       {"detalleImportes", p.detalleImportes},
                       {"total", p.total.AVariant()},
                       {"incluirEnCaja", p.incluirEnCaja ? 1 : 0},
                       {"idRecaudadora", nuloSiVacio(p.idRecaudadora)},
                       {"hoy", Reloj::Hoy()},
                       {"idUsuario", ctx.usuario.idUsuario},
                       {"idEmpresa", ctx.idEmpresa}};
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been stored
    // goes to the quote that attempt wrote, found as it left it (the values
    // the editor read are not its own any more).
    const auto escribir = [&](const GrabacionUnica::Destino &d) -> qint64 {
        if (d.Nuevo())
            return c.Escalar(QStringLiteral("INSERT INTO Presupuestos (fecha, idPersona, detalle, detalleImportes, "
                                            "total, incluirEnCaja, idRecaudadora, fechaAlta, idUsuario, idEmpresa, "
                                            "estado) VALUES (:fecha, :idPersona, :detalle, :detalleImportes, :total, "
                                            ":incluirEnCaja, :idRecaudadora, :hoy, :idUsuario, :idEmpresa, 'A') "
                                            "RETURNING idPresupuesto"),
                             valores)
                .toInt();
        // The row is locked before it is checked, so the checks below hold until the transaction
        // ends.
        const Presupuesto guardado = leerBloqueando(c, ctx, int(d.id));
        // Tested before the comparison, so that a closed quote gets the message about the closing
        // and not the one about another desk.
        if (!guardado.idCierre.isNull())
            throw ErrorVardelia(MensajeCajaCerrada(false));
        // d.cambio is tested first on purpose: when an add is being changed after an earlier
        // attempt, original is null and must not be dereferenced.
        if (!d.cambio && !igualAlOriginal(guardado, *original))
            throw ErrorConcurrencia();
        valores.Set(QStringLiteral("id"), d.id);
        // The condition on idCierre repeats the check above inside the statement, so the rule does
        // not rest on the earlier read alone.
        c.ModificarUna(QStringLiteral("UPDATE Presupuestos SET fecha = :fecha, idPersona = :idPersona, "
                                      "detalle = :detalle, detalleImportes = :detalleImportes, total = :total, "
                                      "incluirEnCaja = :incluirEnCaja, idRecaudadora = :idRecaudadora, "
                                      "fechaMod = :hoy, idUsuario = :idUsuario, estado = 'M' "
                                      "WHERE idPresupuesto = :id AND idEmpresa = :idEmpresa AND idCierre IS NULL"),
                       valores, MensajeCajaCerrada(false));
        return d.id;
    };
    // An id of 0 tells an add from a change of an existing quote. Grabar works on the same
    // connection, inside the transaction opened above.
    const int id = int(GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                                              {.tipo = QStringLiteral("Presupuestos"),
                                               .idRegistro = alta ? 0 : original->idPresupuesto,
                                               .escribir = escribir}));
    t.Confirmar();
    return id;
}

// Takes no save key: repeating a delete that succeeded finds no row and raises ErrorConcurrencia.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idPresupuesto)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModuloPresupuestos(), Derechos::Accion::Baja);
    Transaccion t(c);
    const Presupuesto guardado = leerBloqueando(c, ctx, idPresupuesto);
    if (!guardado.idCierre.isNull())
        throw ErrorVardelia(MensajeCajaCerrada(true));
    c.ModificarUna(QStringLiteral("DELETE FROM Presupuestos WHERE idPresupuesto = :id AND idEmpresa = :idEmpresa "
                                  "AND idCierre IS NULL"),
                   {{"id", idPresupuesto}, {"idEmpresa", ctx.idEmpresa}}, MensajeCajaCerrada(true));
    t.Confirmar();
}

QString MensajeCajaCerrada(bool eliminar)
{
    return QStringLiteral("No puede %1 el presupuesto, el mismo pertenece a una caja cerrada.")
        .arg(eliminar ? QStringLiteral("eliminar") : QStringLiteral("modificar"));
}

// The marker must be replaced by a complete condition before the query runs, as an AND follows it.
// The LEFT JOIN keeps quotes whose client is not found, and the id orders quotes of the same date,
// newest first.
QString ConsultaLista()
{
    return QStringLiteral("SELECT P.idPresupuesto, P.fecha, C.Nombre AS Cliente, C.Telefonos,\n"
                          "       SUBSTR(COALESCE(P.detalle, ''), 1, 300) AS Detalles, P.total, P.incluirEnCaja,\n"
                          "       P.idCierre\n"
                          "FROM Presupuestos P LEFT JOIN Personas C ON C.idPersona = P.idPersona\n"
                          "WHERE __FILTRO_DE_BUSQUEDA__ AND (P.idEmpresa = :idEmpresa)\n"
                          "ORDER BY P.fecha DESC, P.idPresupuesto DESC");
}

// The cases are tested before the range, so 8 gives the generic layout while 7 and any negative
// value give none.
Formato FormatoDeImpresion(int idFormatoImpPagoInq)
{
    switch (idFormatoImpPagoInq) {
    case 4:
        return Formato::FD;
    case 0:
    case 6:
        return Formato::Generico;
    default:
        return idFormatoImpPagoInq > 7 ? Formato::Generico : Formato::NoDisponible;
    }
}

QString MensajeImpresionNoDisponible()
{
    return QStringLiteral("Impresión no disponible.\n\nEl formato de impresión de los presupuestos lo elige el "
                          "parámetro \"Formato de impresión del pago del inquilino\" (Parámetros de la inmobiliaria, "
                          "Alquileres -> Impresiones).");
}

QString TituloImpresion(bool incluirEnCaja)
{
    return incluirEnCaja ? QStringLiteral("Recibo") : QStringLiteral("Presupuesto");
}

}
