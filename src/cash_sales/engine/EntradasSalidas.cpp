/*
 * Writes, changes and deletes the cash movements and guards the rows that a closing has stamped.
 * There are two ways in: the editor uses Grabar and Eliminar, which ask the rights, while code
 * that owns a linked source uses Insertar, VinculadaCerrada and EliminarVinculadas, which do not.
 * New rows of both go through Insertar, so its checks of kind and amount apply to each. The stamp
 * conditions are repeated in the UPDATE and DELETE statements themselves, so a row closed after an
 * earlier check is still left alone.
 */
#include "cash_sales/engine/EntradasSalidas.h"

#include "plataforma/GrabacionUnica.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

#include <QStringList>

namespace EntradasSalidas {

namespace {

// A column name cannot be bound as a parameter, so it is put into the SQL text; this list is what
// limits it to the four link columns. The spelling returned is the list's own, not the caller's:
// "idpagoco" gives "idPagoCO". Any other name throws.
QString columnaVinculo(const QString &columna)
{
    static const QStringList validas{"idMovCtaCte", "idPagoCO", "idEgresoCO", "idGastoFijoEmpresa"};
    for (const QString &v : validas)
        if (v.compare(columna, Qt::CaseInsensitive) == 0)
            return v;
    throw ErrorVardelia(QStringLiteral("No se pudo realizar la operación."),
                        QStringLiteral("\"%1\" no es un vínculo de las entradas y salidas de caja.").arg(columna));
}
}

void Movimiento::SetImporteConSigno(const Importe &importe)
{
    // The sign moves into the kind: -25.50 becomes 'S' with 25.50, and 25.50 becomes 'E' with
    // 25.50.
    movimiento = importe.Signo() < 0 ? QChar('S') : QChar('E');
    monto = importe.Abs();
}

QString CortarConcepto(const QString &concepto)
{
    return concepto.left(LargoConcepto);
}

int Insertar(Conexion &c, const Movimiento &m, int idEmpresa, int idUsuario)
{
    // The fields of Movimiento can be set directly, without SetImporteConSigno, so the pair of
    // kind and amount is checked again here.
    if (m.movimiento != QChar('E') && m.movimiento != QChar('S'))
        throw ErrorVardelia(QStringLiteral("Un movimiento de caja es una entrada (E) o una salida (S)."));
    // The kind alone carries the direction; 'S' with -100 would state it twice and contradict
    // itself.
    if (m.monto.Signo() < 0)
        throw ErrorVardelia(QStringLiteral("El monto de un movimiento de caja no puede ser negativo."));
    // RETURNING makes the INSERT give back the new id, so no second query is needed. The closing
    // columns are not in the list because stamping a row is not this function's work.
    return c
        .Escalar(QStringLiteral("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idRecaudadora, "
                                "idGastoFijoEmpresa, idMovCtaCte, idPagoCO, idEgresoCO, excluirDeCaja, fechaAlta, "
                                "idUsuario, idEmpresa, estado) VALUES (:Fecha, :Hora, :Movimiento, :Concepto, :Monto, "
                                ":idRecaudadora, :idGastoFijoEmpresa, :idMovCtaCte, :idPagoCO, :idEgresoCO, "
                                ":excluirDeCaja, :fechaAlta, :idUsuario, :idEmpresa, 'A') RETURNING idEntradaSalida"),
                 {{"Fecha", m.fecha},
                  {"Hora", m.hora},
                  {"Movimiento", QString(m.movimiento)},
                  {"Concepto", CortarConcepto(m.concepto)},
                  {"Monto", m.monto.AVariant()},
                  {"idRecaudadora", m.idRecaudadora},
                  {"idGastoFijoEmpresa", m.idGastoFijoEmpresa},
                  {"idMovCtaCte", m.idMovCtaCte},
                  {"idPagoCO", m.idPagoCO},
                  {"idEgresoCO", m.idEgresoCO},
                  {"excluirDeCaja", m.excluirDeCaja},
                  {"fechaAlta", Reloj::Hoy()},
                  {"idUsuario", idUsuario},
                  {"idEmpresa", idEmpresa}})
        .toInt();
}

QString MensajeCajaCerrada(QChar movimiento, bool eliminar)
{
    const bool salida = movimiento == QChar('S');
    return QStringLiteral("No puede %1 la %2, la misma pertenece a una caja cerrada.")
        .arg(eliminar ? QStringLiteral("eliminar") : QStringLiteral("modificar"),
             salida ? QStringLiteral("Salida") : QStringLiteral("Entrada"));
}

// One stamp of either kind is enough to answer true. The answer holds for the moment of the count;
// EliminarVinculadas makes its own test on the rows it locks.
bool VinculadaCerrada(Conexion &c, const QString &columna, int idOrigen, int idEmpresa)
{
    const QString col = columnaVinculo(columna);
    return c
               .Escalar(QStringLiteral("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE %1 = :id AND idEmpresa = :idEmpresa "
                                       "AND (idCierre IS NOT NULL OR idCierreCO IS NOT NULL)")
                            .arg(col),
                        {{"id", idOrigen}, {"idEmpresa", idEmpresa}})
               .toInt() > 0;
}

int EliminarVinculadas(Conexion &c, const QString &columna, int idOrigen, int idEmpresa)
{
    const QString col = columnaVinculo(columna);
    Transaccion t(c);
    // The rows are locked first so that they stay as checked until the delete. They are read by
    // position below (1 is Movimiento, 2 and 3 the closing stamps), so the order of the SELECT
    // must not change alone.
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT idEntradaSalida, Movimiento, idCierre, idCierreCO FROM ENTRADA_SALIDA "
                       "WHERE %1 = :id AND idEmpresa = :idEmpresa")
            .arg(col),
        {{"id", idOrigen}, {"idEmpresa", idEmpresa}});
    int filas = 0;
    while (q.next()) {
        // A single closed row refuses the whole group, before anything is deleted. The message
        // names the kind of the first closed row met.
        if (!q.value(2).isNull() || !q.value(3).isNull())
            throw ErrorVardelia(MensajeCajaCerrada(q.value(1).toString() == QStringLiteral("S") ? QChar('S') : QChar('E'), true));
        ++filas;
    }
    const int borradas = c.Modificar(QStringLiteral("DELETE FROM ENTRADA_SALIDA WHERE %1 = :id AND idEmpresa = :idEmpresa "
                                                    "AND idCierre IS NULL AND idCierreCO IS NULL")
                                         .arg(col),
                                     {{"id", idOrigen}, {"idEmpresa", idEmpresa}});
    // Both counts must agree: if 3 open rows were read and 2 deleted, the throw comes before
    // Confirmar. A source with no linked rows gives 0 and 0 and is no error.
    if (borradas != filas)
        throw ErrorConcurrencia();
    t.Confirmar();
    return borradas;
}

namespace {

// Which module produced a linked row, for the refusal.
QString origenVinculado(const QSqlQuery &q)
{
    // The first link found names the source, and an empty text means that no other module owns the
    // row. idGastoFijoEmpresa is not tested, so the payment of a fixed expense can be changed from
    // the editor. The query passed in must have selected these three columns.
    if (!q.value("idMovCtaCte").isNull())
        return QStringLiteral("un movimiento de cuenta corriente");
    if (!q.value("idPagoCO").isNull())
        return QStringLiteral("un pago de consorcio");
    if (!q.value("idEgresoCO").isNull())
        return QStringLiteral("un gasto de consorcio");
    return {};
}
}

int Grabar(Conexion &c, const ContextoDeTrabajo &ctx, const Movimiento &m, int idEntradaSalida,
           const QVariantList &original, GrabacionUnica &grabacion)
{
    const bool alta = idEntradaSalida <= 0;
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Caja,
                              alta ? Derechos::Accion::Alta : Derechos::Accion::Modificacion);
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been
    // stored goes to the row that attempt wrote, found as it left it.
    const auto escribir = [&](const GrabacionUnica::Destino &d) -> qint64 {
        // The destination decides, not `alta`: a save begun as new may have to go to the row an
        // earlier attempt stored.
        if (d.Nuevo())
            return Insertar(c, m, ctx.idEmpresa, ctx.usuario.idUsuario);
        // Locks the row, so the checks below still hold when the UPDATE runs. The first five
        // columns must keep the order of `original`, since both are compared by index.
        QSqlQuery q = c.EjecutarBloqueando(
            QStringLiteral("SELECT Fecha, Hora, Concepto, Monto, idRecaudadora, idCierre, idCierreCO, idMovCtaCte, "
                           "idPagoCO, idEgresoCO FROM ENTRADA_SALIDA WHERE idEntradaSalida = :id "
                           "AND idEmpresa = :idEmpresa"),
            {{"id", d.id}, {"idEmpresa", ctx.idEmpresa}});
        if (!q.next())
            throw ErrorConcurrencia();
        // The closed and linked cases come before the comparison of columns, so the user is told
        // the precise reason and not just that the row changed.
        if (!q.value("idCierre").isNull() || !q.value("idCierreCO").isNull())
            throw ErrorVardelia(MensajeCajaCerrada(m.movimiento, false));
        const QString origen = origenVinculado(q);
        if (!origen.isEmpty())
            throw ErrorVardelia(
                QStringLiteral("Este movimiento fue generado por %1: modifíquelo desde allí.").arg(origen));
        // Fecha, Hora, Concepto, Monto, idRecaudadora as the editor read them
        // (after a change of what an earlier attempt wrote, that attempt
        // changed them itself).
        for (int i = 0; i < (d.cambio ? 0 : 5); ++i) {
            const QVariant actual = q.value(i), leido = original.value(i);
            // The date is compared as a date because the two values may carry different types and
            // so different texts. The rest are compared as text, with null tested apart: a null
            // Concepto and an empty one both give "", yet count as different.
            const bool distinto = i == 0 ? LeerFecha(actual) != LeerFecha(leido)
                                         : (actual.isNull() != leido.isNull() || actual.toString() != leido.toString());
            if (distinto)
                throw ErrorConcurrencia();
        }
        // Movimiento is not among the columns set: a change never turns an entry into an exit, and
        // m.movimiento only served the message above. The links and fechaAlta also stay as they
        // were.
        c.ModificarUna(QStringLiteral("UPDATE ENTRADA_SALIDA SET Fecha = :Fecha, Hora = :Hora, Concepto = :Concepto, "
                                      "Monto = :Monto, idRecaudadora = :idRecaudadora, fechaMod = :fechaMod, "
                                      "idUsuario = :idUsuario, estado = 'M' WHERE idEntradaSalida = :id "
                                      "AND idEmpresa = :idEmpresa AND idCierre IS NULL AND idCierreCO IS NULL"),
                       {{"Fecha", m.fecha},
                        {"Hora", m.hora},
                        {"Concepto", CortarConcepto(m.concepto)},
                        {"Monto", m.monto.AVariant()},
                        {"idRecaudadora", m.idRecaudadora},
                        {"fechaMod", Reloj::Hoy()},
                        {"idUsuario", ctx.usuario.idUsuario},
                        {"id", d.id},
                        {"idEmpresa", ctx.idEmpresa}});
        return d.id;
    };
    const int id = int(GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                                              {.tipo = QStringLiteral("ENTRADA_SALIDA"),
                                               .idRegistro = alta ? 0 : idEntradaSalida,
                                               .escribir = escribir}));
    // Reached only when no check threw, so a refused change is never confirmed.
    t.Confirmar();
    return id;
}

// `movimiento` only picks the wording of the error; the row is found by id and agency. Test and
// delete are one statement, so no locked read is needed first. A payment of a fixed expense can be
// deleted here, and the list of fixed expenses then falls back to the latest payment left.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idEntradaSalida, QChar movimiento)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Caja, Derechos::Accion::Baja);
    Transaccion t(c);
    // Deleted only while it is still open and belongs to no other module.
    c.ModificarUna(QStringLiteral("DELETE FROM ENTRADA_SALIDA WHERE idEntradaSalida = :id AND idEmpresa = :idEmpresa "
                                  "AND idCierre IS NULL AND idCierreCO IS NULL AND idMovCtaCte IS NULL "
                                  "AND idPagoCO IS NULL AND idEgresoCO IS NULL"),
                   {{"id", idEntradaSalida}, {"idEmpresa", ctx.idEmpresa}},
                   movimiento == QChar('S') ? QStringLiteral("La salida fue cerrada, modificada o eliminada desde otro puesto.")
                                            : QStringLiteral("La entrada fue cerrada, modificada o eliminada desde otro puesto."));
    t.Confirmar();
}

}
