/*
 * Holds the checks, database work and message texts behind the payments console. The Motivos
 * functions judge only the rows they are given and touch no database, so EliminarPagoDeAlquiler
 * tests the stored payment again under a lock before deleting. Deletion is layered: it calls
 * DeshacerPagoDeAlquiler, which calls DesmarcarPagoDeAlquiler first, and the header goes last. The
 * two inner steps open no transaction of their own, which lets GrabarPagosGenerados reuse
 * DeshacerPagoDeAlquiler inside its own save.
 */
#include "collections/engine/ReglasConsola.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/rules/ReglasDeCobro.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/MesesCubiertos.h"

#include <QSqlQuery>

namespace {
// Shared by both functions that refuse over a pending balance, so that they answer with the same
// words.
const QString kSaldosPendientes =
    QStringLiteral("¡ATENCIÓN! Antes de generar un nuevo pago debe cancelar los saldos pendientes.");
const QString kComoPagosACuenta = QStringLiteral(
    "La forma de hacerlo es haciendo clic derecho sobre el mes con saldo e ingresar a Pagos a Cuenta del Inquilino.");
const QString kComoAsentar = QStringLiteral(
    "La forma de hacerlo es haciendo clic derecho sobre el mes e ingresar a Asentar pago del inquilino.");

// Balances are not netted: one row owing is enough. A guaranteed month the
// tenant has not paid yet owes its whole total, which is paid through
// "Asentar pago del inquilino", not on account.
bool haySaldoPendiente(const QList<FilaDePagoConsola> &filas)
{
    for (const FilaDePagoConsola &f : filas)
        if (f.pagadoPorInquilino && HaySaldo(f.saldo))
            return true;
    return false;
}
}

// Balances are looked at first, so when both problems exist only the balance is reported.
QStringList MotivosParaNoGenerarNuevoPago(const QList<FilaDePagoConsola> &filas)
{
    if (haySaldoPendiente(filas))
        return {kSaldosPendientes, kComoPagosACuenta};
    // Looking at the newest row is enough: guaranteed months are settled lowest number first, so
    // while any is pending the newest still is. This depends on `filas` coming latest first.
    if (!filas.isEmpty() && !filas.first().pagadoPorInquilino)
        return {QStringLiteral("¡ATENCIÓN! Antes de generar un nuevo pago debe asentar los pagos garantizados pendientes."),
                kComoAsentar};
    return {};
}

// Allows only the lowest unsettled number. With 4 and 5 pending, asking for 5 finds 4 and is
// refused, while asking for 4 passes.
QStringList MotivosParaNoAsentarPagoInquilino(const QList<FilaDePagoConsola> &filas, int nroPago)
{
    if (haySaldoPendiente(filas))
        return {kSaldosPendientes, kComoPagosACuenta};
    // Starting value for the minimum. If no row is pending it stays at 9999, differs from the
    // number asked for, and the request is refused.
    int primero = 9999;
    for (const FilaDePagoConsola &f : filas)
        if (!f.pagadoPorInquilino)
            primero = std::min(primero, f.nroPago);
    if (primero != nroPago)
        return {QStringLiteral("¡ATENCIÓN! Antes de generar un nuevo pago debe asentar los pagos garantizados pendientes "
                               "de los meses previos."),
                kComoAsentar};
    return {};
}

// Unlike the two functions above, this one collects every reason that applies instead of stopping
// at the first.
QStringList MotivosParaNoEliminarPago(const FilaDePagoConsola &fila, int nroSiguiente)
{
    QStringList motivos;
    // The payment is the last one when the number after its final month is the next to be given
    // out. One covering 3 to 5 needs nroSiguiente 6; a single month 3, with nroPagoHasta 0, needs
    // 4.
    if (MesesCubiertos::DelPago(fila.nroPago, fila.nroPagoHasta).Siguiente() != nroSiguiente)
        motivos << QStringLiteral("- Solo puede eliminar el último pago registrado.");
    if (fila.pagadoAlPropietario)
        motivos << QStringLiteral("- No se puede eliminar un pago de alquiler cuando este fue pagado al propietario. "
                                  "Antes debe eliminar la liquidación generada al propietario.");
    if (fila.enCajaCerrada)
        motivos << QStringLiteral("- No se puede eliminar un pago de alquiler que pertenece a una caja cerrada.");
    return motivos;
}

// Finds the rows through the payment key stored in them, so it has to know nothing about what was
// charged. A payment that marked nothing simply matches no rows.
void DesmarcarPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago)
{
    const Parametros p = ctx.ConEmpresa({{"idPago", idPago}});
    // An expense also loses its payment date and amount, which describe the payment being undone;
    // the other two tables only drop the link.
    c.Modificar(QString("UPDATE GastosNuevoAlquiler SET idPagoCobrado = NULL, fechaPago = NULL, montoPagado = NULL "
                        "WHERE idPagoCobrado = :idPago%1")
                    .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                p);
    c.Modificar(QString("UPDATE ConceptosProgramadosInquilinos SET idPagoAplicado = NULL "
                        "WHERE idPagoAplicado = :idPago%1")
                    .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                p);
    c.Modificar(QString("UPDATE AdelantosAlquiler SET idPagoAplicado = NULL WHERE idPagoAplicado = :idPago%1")
                    .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                p);
}

void DeshacerPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago)
{
    // The marks are cleared before the closed cash check that may throw, so without a surrounding
    // transaction a refusal would leave the payment half undone.
    c.ExigirTransaccion(QStringLiteral("deshacer lo que grabó un pago de alquiler"));
    DesmarcarPagoDeAlquiler(c, ctx, idPago);
    const Parametros p = ctx.ConEmpresa({{"idPago", idPago}});
    // The credit the payment used goes back to the tenant, cash rows first;
    // a row of a closed cash stops everything.
    const QString delPago = QStringLiteral(" WHERE idPagoAlquiler = :idPago") + QLatin1String(kPagoDeLaEmpresa);
    const QString movimientos = "SELECT idMovimiento FROM MovimientosCtaCte" + delPago;
    if (c.Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idMovCtaCte IN (" + movimientos
                      + ") AND (idCierre IS NOT NULL OR idCierreCO IS NOT NULL)",
                  p)
            .toInt() > 0)
        throw ErrorVardelia(QStringLiteral("No se puede eliminar un pago de alquiler que pertenece a una caja cerrada."));
    // Cash rows are reached only through the credit movements, so they must go while those
    // movements still exist; the loop below deletes the movements.
    c.Modificar("DELETE FROM ENTRADA_SALIDA WHERE idMovCtaCte IN (" + movimientos + ")", p);
    // Then what hangs from the payment: the credit movements, lines, month
    // rows and months' late fees, vouchers and payments on account.
    for (const char *tabla : {"MovimientosCtaCte", "PagosAlquilerDet", "PagosAlquilerDetMes", "PagosAlquilerMoraMes",
                              "ComprobantesPagoAlquiler", "PagosACuentaDePagoAlquiler"})
        c.Modificar("DELETE FROM " + QLatin1String(tabla) + delPago, p);
}

// Rights are checked before the transaction opens. The row is then locked, so the conditions read
// here still hold when the header is deleted.
void EliminarPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Baja);
    const Parametros p{{"idPago", idPago}, {"idEmpresa", ctx.idEmpresa}};
    Transaccion t(c);
    // One query brings the owner settlement, the cash closing and the count of payments on account
    // already closed, read below as values 0, 1 and 2. It also limits the payment to the company,
    // which the final DELETE does not repeat.
    QSqlQuery q = c.EjecutarBloqueando(
        "SELECT P.idPagoApropietario, P.idCierre, (SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler C "
        "WHERE C.idPagoAlquiler = P.idPago AND C.idCierre IS NOT NULL) FROM PagosAlquilerEnc P "
        "WHERE P.idPago = :idPago" + AlquilerDeLaEmpresa(QStringLiteral("P.idAlquiler")),
        p);
    // Gone: deleted already, by this desk's earlier attempt or another desk.
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El pago ya no existe: ya fue eliminado. Vuelva a abrir el contrato."));
    if (!q.value(0).isNull())
        throw ErrorVardelia(QStringLiteral("No se puede eliminar un pago de alquiler cuando este fue pagado al "
                                           "propietario. Antes debe eliminar la liquidación generada al propietario."));
    if (!q.value(1).isNull() || q.value(2).toInt() > 0)
        throw ErrorVardelia(QStringLiteral("No se puede eliminar un pago de alquiler que pertenece a una caja cerrada."));
    // Releases the locking query's result before other statements run on the same connection.
    q.finish();
    DeshacerPagoDeAlquiler(c, ctx, idPago);
    // The header goes last, once nothing refers to it, and the two conditions checked above are
    // repeated so that a settled or closed payment is not matched.
    c.ModificarUna("DELETE FROM PagosAlquilerEnc WHERE idPago = :idPago AND idCierre IS NULL AND idPagoApropietario IS NULL",
                   {{"idPago", idPago}});
    t.Confirmar();
}

// `deuda` arrives as formatted text and is placed right after the peso sign. The parts are joined
// with line breaks, and the QString() entry leaves a blank line before the farewell.
QString MensajeDeudaWhatsApp(const QString &nombre, const QString &deuda, const QString &inmueble,
                             const QString &empresa)
{
    return QStringList{QStringLiteral("Estimado/a ") + nombre + QStringLiteral(", "),
                       QStringLiteral("le recordamos que registra una deuda total de $") + deuda +
                           QStringLiteral(" correspondiente al alquiler de : ") + inmueble + QStringLiteral(". "),
                       QString(), QStringLiteral("Saludos y gracias. "), empresa}
        .join('\n');
}

// Same layout as the debt message, but it states no amount.
QString MensajeLiquidacionDisponibleWhatsApp(const QString &nombre, const QString &inmueble, const QString &empresa)
{
    return QStringList{QStringLiteral("Estimado/a ") + nombre + QStringLiteral(", "),
                       QStringLiteral("cuando guste puede pasar a cobrar su liquidación correspondiente al alquiler "
                                      "de : ") +
                           inmueble + QStringLiteral(". "),
                       QString(), QStringLiteral("Saludos y gracias. "), empresa}
        .join('\n');
}
