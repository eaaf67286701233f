/*
 * Keeps the current-account movements of tenants and consortium units together with the cash rows
 * that hang from them through idMovCtaCte. GrabarMovimiento is the keyed entry for a save and
 * passes the writing to GrabarMovimientoDeOperacion, which also serves operations that already
 * have a transaction open. Deletion locks the movement, asks for the reasons against it, and
 * removes the cash rows before the movement. Closings are respected in the statements themselves,
 * through the empty stamps idCierre and idCierreCO. The balances are summed from the movements
 * each time they are asked for.
 */
#include "collections/engine/MovimientosCtaCte.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSqlQuery>

namespace {

// The end of several messages; each place that uses it puts its own beginning before it.
const QString kCajaCerrada = QStringLiteral("pertenece a una caja cerrada");

// The cash book keeps texts of 255 characters.
QString conceptoDeCaja(const QString &texto)
{
    return texto.left(255);
}

// The row is tied to the movement by m.idMovimiento, so a new movement must be inserted and its
// key known before this is called. The direction goes in `movimiento` and the amount without sign.
// The mark that keeps a row out of the cash is 1 or null, never 0.
void agregarFilaDeCaja(Conexion &c, const ContextoDeTrabajo &ctx, const MovimientoCtaCte &m, QChar movimiento,
                       const QString &concepto, const QVariant &idRecaudadora, bool excluirDeCaja)
{
    c.Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idRecaudadora, idMovCtaCte, "
                "excluirDeCaja, fechaAlta, idUsuario, idEmpresa, estado) VALUES (:fecha, :hora, :mov, :concepto, "
                ":monto, :recaudadora, :idMov, :excluir, :hoy, :usuario, :empresa, 'A')",
                {{"fecha", m.fecha},
                 {"hora", HoraActual()},
                 {"mov", QString(movimiento)},
                 {"concepto", conceptoDeCaja(concepto)},
                 {"monto", QVariant::fromValue(m.monto.Abs())},
                 {"recaudadora", idRecaudadora},
                 {"idMov", m.idMovimiento},
                 {"excluir", excluirDeCaja ? QVariant(1) : QVariant()},
                 {"hoy", Reloj::Hoy()},
                 {"usuario", ctx.usuario.idUsuario},
                 {"empresa", ctx.idEmpresa}});
}

// The receipt number a new movement takes (empty: none), advancing the
// series inside the open transaction only when a number is issued.
QString numerar(Conexion &c, const ContextoDeTrabajo &ctx, const MovimientoCtaCte &m)
{
    // A modification, or a movement that already brings a number, keeps what it has and moves no
    // series.
    if (m.modo != 'A' || !m.nroRecibo.isEmpty())
        return m.nroRecibo;
    if (m.EsConsorcio()) {
        // A consortium movement that comes from a settlement takes no number, nor does any when
        // the agency does not number consortium receipts.
        if (m.idLiquidacionCO > 0 || !ctx.parametros.generarNroReciboConsorcios)
            return {};
        // When there is no series for each consortium, the movement goes on to the tenant series
        // at the end, the same one that tenant movements use.
        if (ctx.parametros.nroReciboPorConsorcio) {
            const QString n = SiguienteNumeroReciboConsorcio(c, ctx.idEmpresa, m.idConsorcio);
            if (!n.isEmpty())
                IncrementarNumeroReciboConsorcio(c, ctx.idEmpresa, m.idConsorcio);
            return n;
        }
    } else if (!m.generarNroRecibo) {
        return {};
    }
    const QString n = SiguienteNumeroReciboInquilino(c, ctx.idEmpresa);
    // An empty number means the series has none to give, so the counter is left where it is.
    if (!n.isEmpty())
        IncrementarNumeroReciboInquilino(c, ctx.idEmpresa);
    return n;
}

struct EstadoMovimiento {
    bool existe = false;
    bool dependencias = false; // from a tenant payment or a consortium settlement
    bool cerrado = false;      // the movement or one of its cash rows is in a closing
    bool generoCaja = false;
};

EstadoMovimiento estadoDe(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento)
{
    // Everything starts as false, so a movement that is not found, or belongs to another agency,
    // comes back with existe false.
    EstadoMovimiento e;
    QSqlQuery q =
        c.Ejecutar("SELECT M.idPagoAlquiler, M.idLiquidacionCO, M.idCierre, M.idCierreCO, "
                   "(SELECT COUNT(*) FROM ENTRADA_SALIDA ES WHERE ES.idMovCtaCte = M.idMovimiento) AS filasCaja, "
                   "(SELECT COUNT(*) FROM ENTRADA_SALIDA ES WHERE ES.idMovCtaCte = M.idMovimiento "
                   "AND (ES.idCierre IS NOT NULL OR ES.idCierreCO IS NOT NULL)) AS filasCerradas "
                   "FROM MovimientosCtaCte M WHERE M.idMovimiento = :id AND M.idEmpresa = :empresa",
                   {{"id", idMovimiento}, {"empresa", ctx.idEmpresa}});
    if (!q.next())
        return e;
    e.existe = true;
    e.dependencias = !q.value(0).isNull() || !q.value(1).isNull();
    // Closed if either stamp of the movement is set or at least one of its cash rows is stamped.
    // With two cash rows and one of them closed, both cerrado and generoCaja come out true.
    e.cerrado = !q.value(2).isNull() || !q.value(3).isNull() || q.value(5).toInt() > 0;
    e.generoCaja = q.value(4).toInt() > 0;
    return e;
}

} // namespace

QStringList ValidarMovimiento(const MovimientoCtaCte &m)
{
    QStringList r;
    if (m.idPersona <= 0)
        r << QStringLiteral("- Debe indicar el inquilino.");
    if (m.tipo != 'E' && m.tipo != 'S')
        r << QStringLiteral("- Debe indicar el tipo de movimiento.");
    if (m.concepto.trimmed().isEmpty())
        r << QStringLiteral("- Debe indicar el concepto de movimiento.");
    // The amount has to be above zero because the direction is held in `tipo`: SaldoCtaCte adds
    // 'E' and subtracts the rest, and a negative amount would turn that round.
    if (m.monto <= Importe())
        r << QStringLiteral("- Debe indicar el monto del movimiento.");
    return r;
}

// Problems in the data are returned as a list before anything is written, while a failure during
// the writing is thrown. On success `m` comes back with its key, date and receipt number.
QStringList GrabarMovimiento(Conexion &c, const ContextoDeTrabajo &ctx, MovimientoCtaCte &m,
                             GrabacionUnica &grabacion)
{
    const QStringList problemas = ValidarMovimiento(m);
    if (!problemas.isEmpty()) {
        // This way out never reaches Grabar, so `grabacion` is told of the refusal here.
        grabacion.Rehusar();
        return problemas;
    }
    Transaccion t(c);
    // `m` learns what was stored only once it is committed.
    MovimientoCtaCte grabado = m;
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        if (destino.cambio) {
            // A change made after an attempt of unknown outcome that had
            // been stored goes to the movement that attempt wrote, as it left
            // it: a new movement becomes its modification, with the receipt
            // number it took (the series not advanced again) and its cash
            // rows written again from what it holds now.
            grabado.modo = 'M';
            // The id comes from the destination, since a new movement in `m` has no key of its own
            // yet. With modo 'M' set above, GrabarMovimientoDeOperacion updates that row and does
            // not insert another.
            grabado.idMovimiento = int(destino.id);
            const QString numero = LeerTexto(c.Escalar("SELECT nroRecibo FROM MovimientosCtaCte WHERE idMovimiento = "
                                                       ":id AND idEmpresa = :empresa",
                                                       {{"id", grabado.idMovimiento}, {"empresa", ctx.idEmpresa}}));
            if (m.modo == 'A' && numero.isEmpty()) {
                // None taken then, one asked for now.
                MovimientoCtaCte nuevo = m;
                // numerar returns at once any number it is given, so the field is emptied to make
                // it look at the series. The copy still has modo 'A', which numerar also asks for.
                nuevo.nroRecibo.clear();
                const QString n = numerar(c, ctx, nuevo);
                // Stored here because the update in GrabarMovimientoDeOperacion does not write
                // nroRecibo; it reads the column back afterwards and so picks up this number for
                // the cash text.
                if (!n.isEmpty())
                    c.ModificarUna("UPDATE MovimientosCtaCte SET nroRecibo = :nro WHERE idMovimiento = :id "
                                   "AND idEmpresa = :empresa",
                                   {{"nro", n}, {"id", grabado.idMovimiento}, {"empresa", ctx.idEmpresa}});
            }
            // The old cash rows go before the movement is written again, as
            // GrabarMovimientoDeOperacion adds its rows without looking for earlier ones and the
            // movement would end up with two sets.
            BorrarFilasDeCajaDeMovimientos(c, QStringLiteral("M.idMovimiento = :id AND M.idEmpresa = :empresa"),
                                           {{"id", grabado.idMovimiento}, {"empresa", ctx.idEmpresa}},
                                           QStringLiteral("No se grabó el cambio: el movimiento ya ") + kCajaCerrada);
        }
        // Checked above: the movement is valid.
        const QStringList rechazos = GrabarMovimientoDeOperacion(c, ctx, grabado);
        // Thrown and not returned: an exception is what keeps the code from reaching Confirmar
        // after part of the work has been written.
        if (!rechazos.isEmpty())
            throw ErrorVardelia(rechazos.join('\n'));
        return grabado.idMovimiento;
    };
    // An idRegistro of 0 stands for a new movement; otherwise the save is aimed at the existing
    // row.
    const int id = int(GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                                              {.tipo = QStringLiteral("MovimientosCtaCte"),
                                               .idRegistro = m.modo == 'A' ? 0 : m.idMovimiento,
                                               .escribir = escribir}));
    // In this case the lambda did not run, so `grabado` is still a copy of what the caller sent.
    // The key, the number and the date are taken from the stored row so that the caller can show
    // or print them.
    if (grabacion.YaHecha()) {
        // Written by the attempt whose confirmation was lost.
        QSqlQuery q = c.Ejecutar("SELECT nroRecibo, fecha FROM MovimientosCtaCte WHERE idMovimiento = :id "
                                 "AND idEmpresa = :empresa",
                                 {{"id", id}, {"empresa", ctx.idEmpresa}});
        if (!q.next())
            throw ErrorConcurrencia(QStringLiteral("El movimiento ya registrado fue eliminado desde otro puesto."));
        grabado.idMovimiento = id;
        grabado.nroRecibo = LeerTexto(q.value(0));
        grabado.fecha = LeerFecha(q.value(1), m.fecha);
    }
    t.Confirmar();
    // The lambda may have changed modo to 'M' for its own use; the caller gets back the one it
    // sent.
    grabado.modo = m.modo;
    m = grabado;
    return {};
}

// For operations that write a movement as one part of their work: the caller must have a
// transaction open. Problems in the data are returned with nothing written, and it is up to the
// caller to stop its operation, as GrabarMovimiento does by throwing.
QStringList GrabarMovimientoDeOperacion(Conexion &c, const ContextoDeTrabajo &ctx, MovimientoCtaCte &m)
{
    c.ExigirTransaccion(QStringLiteral("grabar un movimiento de cuenta corriente"));
    const QStringList problemas = ValidarMovimiento(m);
    if (!problemas.isEmpty())
        return problemas;
    // A movement without a valid date takes today's, and `m` is given that date at the end.
    const QDate fecha = m.fecha.isValid() ? m.fecha : Reloj::Hoy();
    // Only a bank deposit can be kept out of the cash, and only if the agency's setting asks for
    // it.
    const bool excluir = m.depositadoEnBanco && ctx.parametros.excluirDepositosBancariosDeCaja;
    const QString concepto = m.concepto.trimmed().left(255);
    // The transfer code is kept only for a bank deposit; otherwise it is empty and stored as null,
    // so unticking the deposit on a change also clears an old code.
    const QString codigo = m.depositadoEnBanco ? m.codTransBanco.trimmed().left(50) : QString();

    Transaccion t(c);
    MovimientoCtaCte grabado = m;
    grabado.fecha = fecha;
    if (m.modo == 'A') {
        // The number is taken inside the transaction of the insert, so the advance of the series
        // and the movement that uses it are confirmed together.
        grabado.nroRecibo = numerar(c, ctx, m);
        // The unit is passed as 0 outside a consortium and so stored as null. SaldoCtaCte depends
        // on this, as it finds the plain account of a person by testing that both the consortium
        // and the unit are null.
        grabado.idMovimiento =
            c.Escalar("INSERT INTO MovimientosCtaCte (tipo, idPersona, idAlquiler, idConsorcio, idUnidadFuncional, "
                      "nroRecibo, fecha, hora, depositadoEnBanco, codTransBanco, concepto, monto, idPagoAlquiler, "
                      "idMoneda, idLiquidacionCO, excluirDeCaja, fechaAlta, idUsuario, idEmpresa, estado) VALUES "
                      "(:tipo, :persona, -1, :consorcio, :unidad, :nro, :fecha, :hora, :banco, :codigo, :concepto, "
                      ":monto, :pago, 1, :liquidacion, :excluir, :hoy, :usuario, :empresa, 'A') RETURNING idMovimiento",
                      {{"tipo", QString(m.tipo)},
                       {"persona", m.idPersona},
                       {"consorcio", IdONulo(m.idConsorcio)},
                       {"unidad", IdONulo(m.EsConsorcio() ? m.idUnidadFuncional : 0)},
                       {"nro", grabado.nroRecibo.isEmpty() ? QVariant() : QVariant(grabado.nroRecibo)},
                       {"fecha", fecha},
                       {"hora", HoraActual()},
                       {"banco", m.depositadoEnBanco},
                       {"codigo", codigo.isEmpty() ? QVariant() : QVariant(codigo)},
                       {"concepto", concepto},
                       {"monto", QVariant::fromValue(m.monto)},
                       {"pago", IdONulo(m.idPagoAlquiler)},
                       {"liquidacion", IdONulo(m.idLiquidacionCO)},
                       {"excluir", excluir ? QVariant(1) : QVariant()},
                       {"hoy", Reloj::Hoy()},
                       {"usuario", ctx.usuario.idUsuario},
                       {"empresa", ctx.idEmpresa}})
                .toInt();
    } else {
        // A movement inside a closed cash stays as it was.
        c.ModificarUna("UPDATE MovimientosCtaCte SET tipo = :tipo, fecha = :fecha, hora = :hora, "
                       "depositadoEnBanco = :banco, codTransBanco = :codigo, concepto = :concepto, monto = :monto, "
                       "excluirDeCaja = :excluir, fechaMod = :hoy, idUsuario = :usuario, estado = 'M' "
                       "WHERE idMovimiento = :id AND idEmpresa = :empresa AND idCierre IS NULL AND idCierreCO IS NULL",
                       {{"tipo", QString(m.tipo)},
                        {"fecha", fecha},
                        {"hora", HoraActual()},
                        {"banco", m.depositadoEnBanco},
                        {"codigo", codigo.isEmpty() ? QVariant() : QVariant(codigo)},
                        {"concepto", concepto},
                        {"monto", QVariant::fromValue(m.monto)},
                        {"excluir", excluir ? QVariant(1) : QVariant()},
                        {"hoy", Reloj::Hoy()},
                        {"usuario", ctx.usuario.idUsuario},
                        {"id", m.idMovimiento},
                        {"empresa", ctx.idEmpresa}},
                       QStringLiteral("No puede modificar el movimiento ya que ") + kCajaCerrada);
        // A modification keeps the number the row had, so it is read back here: the texts of the
        // cash rows below and the caller's `m` both use it.
        grabado.nroRecibo = LeerTexto(c.Escalar("SELECT nroRecibo FROM MovimientosCtaCte WHERE idMovimiento = :id",
                                                {{"id", m.idMovimiento}}));
    }
    grabado.concepto = concepto;
    // A consortium deposit kept out of the cash gets a row 'S' marked as excluded, under the
    // entity set for bank deposits, whatever the movement's own type. This does not depend on
    // generarCaja. The next condition asks for the opposite of EsConsorcio, so one movement never
    // gets both rows.
    if (grabado.EsConsorcio() && m.depositadoEnBanco && ctx.parametros.excluirDepositosBancariosDeCaja)
        agregarFilaDeCaja(c, ctx, grabado, 'S', "Mov inverso por TB - " + grabado.nroRecibo,
                          IdONulo(ctx.parametros.idRecaudadoraDepositosBancarios), true);
    // The cash text starts with the receipt number when there is one: number 0001-00000045 and
    // concept "Agua" give "0001-00000045 - CC: Agua", and without a number "CC: Agua".
    // agregarFilaDeCaja cuts it to its limit.
    if (m.generarCaja && !grabado.EsConsorcio())
        agregarFilaDeCaja(c, ctx, grabado, m.tipo == 'E' ? 'E' : 'S',
                          grabado.nroRecibo.isEmpty() ? "CC: " + concepto : grabado.nroRecibo + " - CC: " + concepto,
                          IdONulo(m.idRecaudadora), false);
    t.Confirmar();
    // Only the key, the date and the number go back to the caller; the concept in `m` stays as it
    // was typed, not trimmed.
    m.idMovimiento = grabado.idMovimiento;
    m.fecha = fecha;
    m.nroRecibo = grabado.nroRecibo;
    return {};
}

// The order of the tests decides which reason is given. A movement whose cash row is in a closing
// also has generoCaja set, and it must get the message about the closing: the advice to delete it
// and enter it again would be of no use, since MotivoParaNoEliminar refuses it too.
QString MotivoParaNoModificar(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento)
{
    const EstadoMovimiento e = estadoDe(c, ctx, idMovimiento);
    if (!e.existe)
        return QStringLiteral("No se encontró el movimiento.");
    if (e.dependencias)
        return QStringLiteral("El movimiento no se puede modificar, posee dependencias.");
    if (e.cerrado)
        return QStringLiteral("No puede modificar el movimiento ya que ") + kCajaCerrada;
    if (e.generoCaja)
        return QStringLiteral(
            "No puede modificar el movimiento ya que generó mov de caja. Intente eliminarlo y volver a cargarlo.");
    return {};
}

// Having cash rows is no obstacle here, unlike for a change, because EliminarMovimiento removes
// them with the movement.
QString MotivoParaNoEliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento)
{
    const EstadoMovimiento e = estadoDe(c, ctx, idMovimiento);
    if (!e.existe)
        return QStringLiteral("No se encontró el movimiento.");
    if (e.dependencias)
        return QStringLiteral("El movimiento no se puede eliminar, posee dependencias.");
    if (e.cerrado)
        return QStringLiteral("No puede eliminar el movimiento ya que ") + kCajaCerrada;
    return {};
}

// Empty unless somebody sets it. EliminarMovimiento calls it after the reasons were checked and
// before the first delete, so whatever it does falls between those two steps, inside the
// transaction.
std::function<void()> GanchoEliminarMovimiento;

// `condicion` is SQL text that refers to the movements by the alias M, and it goes into both the
// count and the delete with the same parameters, so it should be fixed text with its values in
// `p`.
void BorrarFilasDeCajaDeMovimientos(Conexion &c, const QString &condicion, const Parametros &p, const QString &mensaje)
{
    // A closing stamps these rows under no lock of the movement: the delete
    // itself asks for the stamps still empty, and must take every row.
    const QString filas = QStringLiteral("FROM ENTRADA_SALIDA WHERE idMovCtaCte IN (SELECT M.idMovimiento FROM "
                                         "MovimientosCtaCte M WHERE %1)")
                              .arg(condicion);
    // With two linked rows and one stamped by a closing, the delete takes one, 1 differs from 2
    // and the exception stops the operation. With no linked rows both figures are 0 and it goes
    // on.
    const int ligadas = c.Escalar(QStringLiteral("SELECT COUNT(*) ") + filas, p).toInt();
    if (c.Modificar(QStringLiteral("DELETE ") + filas + QStringLiteral(" AND idCierre IS NULL AND idCierreCO IS NULL"),
                    p) != ligadas)
        throw ErrorConcurrencia(mensaje);
}

void EliminarMovimiento(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento)
{
    Transaccion t(c);
    const Parametros p{{"id", idMovimiento}, {"empresa", ctx.idEmpresa}};
    // The movement is locked before the reasons are read, so that what they say about its row
    // still holds when it is deleted further down.
    c.EjecutarBloqueando("SELECT idMovimiento FROM MovimientosCtaCte WHERE idMovimiento = :id AND idEmpresa = :empresa",
                         p);
    const QString motivo = MotivoParaNoEliminar(c, ctx, idMovimiento);
    if (!motivo.isEmpty())
        throw ErrorVardelia(motivo);
    if (GanchoEliminarMovimiento)
        GanchoEliminarMovimiento();
    // The cash rows have to go first: they are found through a subquery on MovimientosCtaCte,
    // which would no longer return the movement once it was deleted.
    BorrarFilasDeCajaDeMovimientos(c, QStringLiteral("M.idMovimiento = :id AND M.idEmpresa = :empresa"), p,
                                   QStringLiteral("No puede eliminar el movimiento ya que ") + kCajaCerrada);
    // Repeats in the statement what MotivoParaNoEliminar tested, so the row is deleted only while
    // it has no closing stamp, payment or settlement.
    c.ModificarUna("DELETE FROM MovimientosCtaCte WHERE idMovimiento = :id AND idEmpresa = :empresa "
                   "AND idCierre IS NULL AND idCierreCO IS NULL AND idPagoAlquiler IS NULL AND idLiquidacionCO IS NULL",
                   p);
    t.Confirmar();
}

// Entries add and the other movements subtract: 1000 of type 'E' and 300 of type 'S' leave a
// balance of 700 in the person's favour.
Importe SaldoCtaCte(Conexion &c, const ContextoDeTrabajo &ctx, int idPersona, int idConsorcio, int idUnidadFuncional,
                    const QDate &fecha, bool hastaInclusive)
{
    Parametros p{{"persona", idPersona}, {"empresa", ctx.idEmpresa}};
    QString sql = "SELECT CAST(SUM(CASE WHEN tipo = 'E' THEN monto ELSE -monto END) AS BIGINT) FROM MovimientosCtaCte "
                  "WHERE idPersona = :persona AND idEmpresa = :empresa";
    // With a consortium the balance is that of one unit in it. Without one, only movements that
    // have neither consortium nor unit count, so the two kinds of account are never mixed in one
    // figure.
    if (idConsorcio > 0) {
        sql += " AND idConsorcio = :consorcio AND idUnidadFuncional = :unidad";
        p.Set("consorcio", idConsorcio);
        p.Set("unidad", idUnidadFuncional);
    } else {
        sql += " AND idConsorcio IS NULL AND idUnidadFuncional IS NULL";
    }
    // An invalid date sets no limit. With the 5th as the date, hastaInclusive true counts that
    // day's movements, and false gives the balance the day began with.
    if (fecha.isValid()) {
        sql += hastaInclusive ? " AND fecha <= :fecha" : " AND fecha < :fecha";
        p.Set("fecha", fecha);
    }
    return ImporteEscalar(c, sql, p);
}

Importe SaldoCtaCtePersona(Conexion &c, const ContextoDeTrabajo &ctx, int idPersona)
{
    // The zeros choose the account outside any consortium. As the date is invalid, the last
    // argument has no effect.
    return SaldoCtaCte(c, ctx, idPersona, 0, 0, QDate(), true);
}
