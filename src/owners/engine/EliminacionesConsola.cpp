/*
 * Deletes tenant payments and whole contracts together with the owner-side records tied to them. A
 * tenant payment leads to its owner payment, and that one to a fee invoice and a settlement, which
 * both go before the payment itself. Deleting one payment is the shared step: the bulk deletion
 * runs it per row and collects the errors, while the contract deletion runs it inside its own
 * transaction and lets the first error stop everything. Removing a settlement can remove further
 * payments, so both loops walk a list read beforehand and check that each row still exists.
 */
#include "owners/engine/EliminacionesConsola.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "collections/engine/ReglasConsola.h"
#include "owners/engine/FacturacionHonorarios.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSqlQuery>

namespace {
// Also the answer for a contract of another agency, because the lookup filters by idEmpresa.
const char *const kNoExisteContrato = "El contrato no existe o fue eliminado desde otro puesto.";

// The payments of the contract, latest first (the order of the console).
QList<int> pagosDelContrato(Conexion &c, int idEmpresa, int idAlquiler)
{
    QList<int> pagos;
    // Payments are limited to the agency through their contract, so an idAlquiler of another
    // agency gives an empty list. Equal payment numbers are ordered by date and then by key.
    QSqlQuery q = c.Ejecutar("SELECT P.idPago FROM PagosAlquilerEnc P WHERE P.idAlquiler = :a AND P.idAlquiler IN "
                             "(SELECT A.idAlquiler FROM Alquileres A WHERE A.idEmpresa = :e) "
                             "ORDER BY P.nroPago DESC, P.fecha DESC, P.idPago DESC",
                             {{"a", idAlquiler}, {"e", idEmpresa}});
    while (q.next())
        pagos << q.value(0).toInt();
    return pagos;
}
}

int FacturaDePagoAPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idPagoAPropietario)
{
    // MIN over no detail lines is NULL, which becomes 0; callers therefore test for a key above
    // zero.
    return LeerEntero(c.Escalar("SELECT MIN(D.idFactura) FROM FacturasPropietariosDet D "
                                "INNER JOIN FacturasPropietariosEnc F ON (F.idFactura = D.idFactura) "
                                "WHERE D.idPagoAPropietario = :p AND F.idEmpresa = :e",
                                {{"p", idPagoAPropietario}, {"e", ctx.idEmpresa}}),
                      0);
}

int LiquidacionDePagoAPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idPagoAPropietario)
{
    return LeerEntero(c.Escalar("SELECT idLiquidacion FROM PagosAlquilerPropEnc WHERE idPago = :p AND idEmpresa = :e",
                                {{"p", idPagoAPropietario}, {"e", ctx.idEmpresa}}),
                      0);
}

QList<int> EliminarPagoConSuLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idPago)
{
    // Checked before the transaction opens, so a user without the right changes nothing.
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Baja);
    const int idEmpresa = ctx.idEmpresa;
    Transaccion t(c);
    // Null for a payment not yet handed to the owner; the owner side is then skipped and just the
    // payment is deleted.
    const QVariant idPagoProp = c.Escalar("SELECT P.idPagoApropietario FROM PagosAlquilerEnc P INNER JOIN Alquileres A "
                                          "ON (A.idAlquiler = P.idAlquiler) WHERE P.idPago = :p AND A.idEmpresa = :e",
                                          {{"p", idPago}, {"e", idEmpresa}});
    QList<int> terminados;
    if (!idPagoProp.isNull()) {
        // The invoice goes before the settlement because its detail lines refer to the owner
        // payment that the settlement posted.
        const int idFactura = FacturaDePagoAPropietario(c, ctx, idPagoProp.toInt());
        if (idFactura > 0)
            EliminarFacturaHonorarios(c, ctx, idFactura);
        // An owner payment without a settlement stops the deletion here. The invoice may already
        // be deleted at this point, but the transaction is not confirmed, so it stays too.
        const int idLiquidacion = LiquidacionDePagoAPropietario(c, ctx, idPagoProp.toInt());
        if (idLiquidacion <= 0)
            throw ErrorVardelia(QStringLiteral("El pago fue entregado al propietario fuera de una liquidación, y un "
                                               "pago al propietario hecho aparte no se puede eliminar."));
        terminados = EliminarLiquidacionPropietario(c, ctx, idLiquidacion);
    }
    // A guaranteed month the settlement had stored is gone with it.
    if (LeerEntero(c.Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), 0) > 0)
        EliminarPagoDeAlquiler(c, ctx, idPago);
    t.Confirmar();
    return terminados;
}

ResultadoEliminarPagos EliminarTodosLosPagos(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler,
                                             const std::function<void(int, int)> &progreso)
{
    // Checked once up front: inside the loop a missing right would be caught and reported again
    // for each payment.
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Baja);
    ResultadoEliminarPagos r;
    const QList<int> pagos = pagosDelContrato(c, ctx.idEmpresa, idAlquiler);
    int hechos = 0;
    // With payments 3, 2 and 1, if deleting 3 also removes 2 with its settlement, row 2 is
    // skipped: eliminados ends at 2 while the progress still runs to 3 of 3.
    for (int idPago : pagos) {
        // A settlement deleted for an earlier row may have taken this one.
        if (LeerEntero(c.Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), 0) > 0) {
            try {
                // Several payments can report the same ended contract, so a key is added just
                // once.
                for (int id : EliminarPagoConSuLiquidacion(c, ctx, idPago))
                    if (!r.contratosTerminados.contains(id))
                        r.contratosTerminados << id;
                ++r.eliminados;
            } catch (const std::exception &e) {
                // The failed attempt left the payment in place, so its number can still be read
                // for the message.
                const QVariant nro = c.Escalar("SELECT nroPago FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}});
                r.errores << QStringLiteral("Pago nro %1: ").arg(LeerEntero(nro, 0)) + TextoDeError(e);
            }
        }
        // Runs for skipped and failed rows as well, so the count reaches the total.
        if (progreso)
            progreso(++hechos, pagos.size());
    }
    return r;
}

QStringList MotivosParaNoEliminarContrato(Conexion &c, int idAlquiler)
{
    // Both checks run, so the user sees both reasons at once. Movements without a payment are
    // tested with IS NULL because NULL NOT IN (...) is never true in SQL and would let them pass
    // unnoticed. The agency is not checked here; the contract deletion does that before calling.
    const Parametros p{{"a", idAlquiler}};
    QStringList motivos;
    if (LeerEntero(c.Escalar("SELECT COUNT(*) FROM AdelantosAlquiler WHERE idAlquiler = :a", p), 0) > 0)
        motivos << QStringLiteral("- El contrato tiene adelantos de alquiler registrados; elimínelos antes de "
                                  "eliminar el contrato.");
    // The movements of the contract's own payments go with them.
    if (LeerEntero(c.Escalar("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idAlquiler = :a AND (idPagoAlquiler IS "
                             "NULL OR idPagoAlquiler NOT IN (SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :a))",
                             p),
                   0) > 0)
        motivos << QStringLiteral("- El contrato tiene movimientos de cuenta corriente; no se puede eliminar.");
    return motivos;
}

void EliminarContratoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Baja);
    const int idEmpresa = ctx.idEmpresa;
    const Parametros pa{{"a", idAlquiler}};
    Transaccion t(c);
    // The contract row is locked before the reasons are evaluated, and the property is read now
    // because the row holding it is deleted at the end.
    QSqlQuery q = c.EjecutarBloqueando("SELECT idInmueble FROM Alquileres WHERE idAlquiler = :a AND idEmpresa = :e",
                                       {{"a", idAlquiler}, {"e", idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QString::fromUtf8(kNoExisteContrato));
    const int idInmueble = q.value(0).toInt();
    q.finish();
    const QStringList motivos = MotivosParaNoEliminarContrato(c, idAlquiler);
    if (!motivos.isEmpty())
        throw ErrorVardelia(motivos.join(QLatin1Char('\n')));

    // Every payment, with the settlements and fee invoices that took it; one
    // that cannot go stops the whole deletion.
    for (int idPago : pagosDelContrato(c, idEmpresa, idAlquiler))
        if (LeerEntero(c.Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), 0) > 0)
            EliminarPagoConSuLiquidacion(c, ctx, idPago);

    CambiarEstadoInmueble(c, idEmpresa, idInmueble, EstadosInmueble.Disponible);

    // Programmed concepts: a cash row still in an open cash goes with its
    // concept; one inside a closed cash stays in the cash book.
    for (const char *tabla : {"ConceptosProgramadosInquilinos", "ConceptosProgramadosPropietarios"}) {
        // Cash rows go before their concepts: the subquery finds them through the concept table
        // and would match nothing once that is emptied. Table names cannot be bound as parameters,
        // so they are inserted from the fixed list above.
        c.Modificar(QStringLiteral("DELETE FROM ENTRADA_SALIDA WHERE idEmpresa = :e AND idCierre IS NULL AND "
                                   "idCierreCO IS NULL AND idEntradaSalida IN (SELECT idEntradaSalida FROM %1 "
                                   "WHERE idAlquiler = :a)")
                        .arg(QLatin1String(tabla)),
                    {{"a", idAlquiler}, {"e", idEmpresa}});
        c.Modificar(QStringLiteral("DELETE FROM %1 WHERE idAlquiler = :a").arg(QLatin1String(tabla)), pa);
    }
    for (const char *tabla : {"GastosNuevoAlquiler", "GarantiasDeAlquiler", "HistorialRenegociaciones",
                              "AlarmasDeAlquiler", "AlarmasDeLiquidacion", "AjustesDeAlquiler"})
        c.Modificar(QStringLiteral("DELETE FROM %1 WHERE idAlquiler = :a").arg(QLatin1String(tabla)), pa);
    // Detail lines are found through their header, so they must go before it.
    c.Modificar("DELETE FROM RescisionesAlquilerDet WHERE idRescision IN (SELECT idRescision FROM "
                "RescisionesAlquilerEnc WHERE idAlquiler = :a)",
                pa);
    c.Modificar("DELETE FROM RescisionesAlquilerEnc WHERE idAlquiler = :a", pa);
    // The reservation that produced the contract loses the link before the
    // contract goes.
    c.Modificar("UPDATE ReservasDeAlquiler SET idAlquiler = NULL WHERE idAlquiler = :a", pa);
    // Last, once the rows that point to the contract have been deleted or unlinked.
    c.ModificarUna("DELETE FROM Alquileres WHERE idAlquiler = :a AND idEmpresa = :e",
                   {{"a", idAlquiler}, {"e", idEmpresa}});
    t.Confirmar();
}
