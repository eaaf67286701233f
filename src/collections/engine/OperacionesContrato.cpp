/*
 * Carries out the changes of a contract's state, terms and persons, and does the arithmetic their
 * windows need. The writing operations share one path: check the right, open a transaction, lock
 * the contract's row, check the stored state again, write, and confirm last. The lock comes before
 * those checks so that two operations on one contract run one after the other, and the second sees
 * what the first stored. The date and commission calculations touch no database, so a window and
 * the save can use the same rule.
 */
#include "collections/engine/OperacionesContrato.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/domain/MesesCubiertos.h"

#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>

namespace {
// What the operations need from the locked row: idInmueble leads to the property whose state,
// owner or rent operation changes with the contract, and activo is the state read under the lock,
// not the one a window displayed earlier.
struct Contrato {
    int idInmueble = 0;
    bool activo = false;
};

// The contract's row of the agency, locked until the transaction ends.
Contrato contratoBloqueado(Conexion &c, int idEmpresa, int idAlquiler)
{
    // The agency is part of the condition, so a contract of another agency gets the same refusal
    // as a deleted one. Later statements that filter by idAlquiler alone rely on this check having
    // run first.
    QSqlQuery q = c.EjecutarBloqueando("SELECT idInmueble, activo FROM Alquileres WHERE idAlquiler = :a AND "
                                       "idEmpresa = :e",
                                       {{"a", idAlquiler}, {"e", idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("El contrato no existe o fue eliminado desde otro puesto."));
    Contrato r;
    r.idInmueble = q.value(0).toInt();
    r.activo = LeerEntero(q.value(1), 0) != 0;
    return r;
}
}

// ------------------------------------------------------------------ rescission

PropuestaRescision ProponerRescision(const QDate &inicioContrato, const QDate &finContrato, const QDate &fecha,
                                     int proximoNroPago)
{
    // Example: a contract starting 15 January 2024 and a date of 10 March 2024. From 1 January
    // there are 69 days, 690000 / 304375 gives 2 whole months, and the payment proposed is 3, with
    // mes 2 (March counted from 0).
    PropuestaRescision p;
    if (finContrato.isValid())
        p.diasDeDiferencia = static_cast<int>(std::abs(fecha.daysTo(finContrato)));
    const QDate primerDia(inicioContrato.year(), inicioContrato.month(), 1);
    // The distance is taken without sign, so a date before the start month still yields a payment
    // number of 1 or more. The 64-bit type also keeps the product by 10000 below from overflowing.
    const qint64 dias = std::abs(primerDia.daysTo(fecha));
    // Whole months of 30.4375 days, without floating point.
    p.nroPago = static_cast<int>(dias * 10000 / 304375) + 1;
    p.mes = fecha.month() - 1;
    p.anio = fecha.year();
    // A month already paid cannot be rescinded: the first one not paid.
    if (p.nroPago < proximoNroPago) {
        // Number, month and year move together so that they describe the same payment. With a
        // start in March 2024 and next payment 5, the proposal becomes payment 5, mes 6 (July),
        // 2024. The days to the contract's end stay those of the date asked for.
        const QDate mes = MesDelPago(inicioContrato, proximoNroPago);
        p.nroPago = proximoNroPago;
        p.mes = mes.month() - 1;
        p.anio = mes.year();
    }
    return p;
}

QDate FechaInicialRescision(const QDate &inicioContrato, int proximoNroPago, const QDate &hoy)
{
    // With today 10 May and the next payment belonging to June, the result is 1 June; if the next
    // payment is April's, the later date is today.
    return std::max(hoy, MesDelPago(inicioContrato, proximoNroPago));
}

QDate MesDelPago(const QDate &inicioContrato, int nroPago)
{
    // Counting from day 1 keeps short months from clipping the result: a contract starting 31
    // January has payment 2 on 1 February. Callers compare only month and year or use the date as
    // the start of that month.
    return QDate(inicioContrato.year(), inicioContrato.month(), 1).addMonths(nroPago - 1);
}

QStringList MotivosParaNoRescindir(const QDate &inicioContrato, int duracionContrato, int proximoNroPago,
                                   const DatosRescision &d)
{
    // Every rule is tested and its line added, so the user sees all the problems at once. The
    // accepted numbers run from proximoNroPago to duracionContrato - 1: with next payment 6 and a
    // length of 24, from 6 to 23. When the next payment has reached the length, no number passes.
    QStringList motivos;
    if (d.nroPago < proximoNroPago)
        motivos << QStringLiteral("- La rescisión del contrato se puede hacer efectiva a partir del nro de pago: %1")
                       .arg(proximoNroPago);
    if (d.nroPago >= duracionContrato)
        motivos << QStringLiteral("- El nro de pago de rescisión debe ser menor a :%1").arg(duracionContrato);
    // The month of the payment is the one prorated at the rescission date.
    const QDate mes = MesDelPago(inicioContrato, d.nroPago);
    if (!d.fecha.isValid() || d.fecha.year() != mes.year() || d.fecha.month() != mes.month())
        motivos << QStringLiteral("- La fecha de rescisión debe caer en el mes del pago nro %1: %2 de %3.")
                       .arg(d.nroPago)
                       .arg(NombreMes(mes.month()))
                       .arg(mes.year());
    return motivos;
}

void ProgramarRescision(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const DatosRescision &d)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Modificacion);
    // The month is stored counted from 0, unlike QDate's 1 to 12. This needs no stored data, so it
    // is refused before a transaction is opened.
    if (d.mes < 0 || d.mes > 11)
        throw ErrorVardelia(QStringLiteral("El mes de la rescisión no es válido."));
    Transaccion t(c);
    const Contrato contrato = contratoBloqueado(c, ctx.idEmpresa, idAlquiler);
    if (!contrato.activo)
        throw ErrorVardelia(QStringLiteral("El contrato ya no está vigente."));
    // Counted under the contract's lock: a second station programming the same contract waits
    // there and then finds the first one's row.
    if (LeerEntero(c.Escalar("SELECT COUNT(*) FROM RescisionesAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}}),
                   0) > 0)
        throw ErrorVardelia(QStringLiteral("El contrato ya tiene una rescisión programada."));
    // The row was found and locked above, so next() has a row to stand on. Start date and length
    // are read again here, and the next payment number computed now, because a payment may have
    // been collected while the window was open.
    QSqlQuery q = c.Ejecutar("SELECT fecha, duracionContrato FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}});
    q.next();
    const QStringList motivos =
        MotivosParaNoRescindir(LeerFecha(q.value(0)), LeerEntero(q.value(1), 0),
                               ProximoNroPagoDelContrato(c, ctx.idEmpresa, idAlquiler, false), d);
    // The values were already used as arguments above; the result is released before the insert
    // goes through the same connection.
    q.finish();
    if (!motivos.isEmpty())
        throw ErrorVardelia(motivos.join(QLatin1Char('\n')));
    c.Modificar("INSERT INTO RescisionesAlquilerEnc (idAlquiler, fecha, motivo, nroPago, mes, anio) "
                "VALUES (:a, :f, :m, :n, :mes, :anio)",
                {{"a", idAlquiler}, {"f", d.fecha}, {"m", d.motivo.left(100)}, {"n", d.nroPago}, {"mes", d.mes},
                 {"anio", d.anio}});
    t.Confirmar();
}

void CancelarRescision(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Modificacion);
    Transaccion t(c);
    // Called for the lock and the agency check; the result is ignored because an ended contract
    // may also have its rescission cancelled.
    contratoBloqueado(c, ctx.idEmpresa, idAlquiler);
    const Parametros p{{"a", idAlquiler}};
    // The lines go first because they are found through their header; with the header deleted, the
    // subquery would select nothing and they would remain.
    c.Modificar("DELETE FROM RescisionesAlquilerDet WHERE idRescision IN (SELECT idRescision FROM "
                "RescisionesAlquilerEnc WHERE idAlquiler = :a)",
                p);
    c.ModificarUna("DELETE FROM RescisionesAlquilerEnc WHERE idAlquiler = :a", p,
                   QStringLiteral("El contrato ya no tiene rescisión programada: ya fue cancelada."));
    t.Confirmar();
}

// ------------------------------------------------------------------ state

void FinalizarContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Modificacion);
    Transaccion t(c);
    const Contrato contrato = contratoBloqueado(c, ctx.idEmpresa, idAlquiler);
    if (!contrato.activo)
        throw ErrorVardelia(QStringLiteral("El contrato ya no está vigente."));
    // The address and owner are read from the property as it stands now and copied to the
    // contract, cut to 255 and 100 characters, so that later changes to the property do not alter
    // what the ended contract shows.
    TInmueble inmueble(&c, ctx.idEmpresa);
    inmueble.Cargar(contrato.idInmueble);
    c.ModificarUna("UPDATE Alquileres SET cancelado = 0, activo = 0, descInternaInmueble = :d, "
                   "NombrePropietario = :n WHERE idAlquiler = :a AND idEmpresa = :e AND activo = 1",
                   {{"d", inmueble.GetDireccionCompleta().left(255)},
                    {"n", inmueble.GetPropietario().Nombre.left(100)},
                    {"a", idAlquiler},
                    {"e", ctx.idEmpresa}});
    // Written in the same transaction as the contract, so a property is not left Alquilado by a
    // contract that has ended.
    CambiarEstadoInmueble(c, ctx.idEmpresa, contrato.idInmueble, EstadosInmueble.Disponible);
    t.Confirmar();
}

void HabilitarContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Modificacion);
    Transaccion t(c);
    const Contrato contrato = contratoBloqueado(c, ctx.idEmpresa, idAlquiler);
    if (contrato.activo)
        throw ErrorVardelia(QStringLiteral("El contrato ya está activo."));
    // Two running contracts on one property would both collect its rent.
    if (LeerEntero(c.Escalar("SELECT COUNT(*) FROM Alquileres WHERE idInmueble = :i AND idEmpresa = :e AND "
                             "activo = 1 AND idAlquiler <> :a",
                             {{"i", contrato.idInmueble}, {"e", ctx.idEmpresa}, {"a", idAlquiler}}),
                   0) > 0)
        throw ErrorVardelia(QStringLiteral("El inmueble tiene otro contrato de alquiler activo; no se puede "
                                           "habilitar este contrato."));
    c.ModificarUna("UPDATE Alquileres SET activo = 1, archivado = 0, cancelado = 0 WHERE idAlquiler = :a AND "
                   "idEmpresa = :e",
                   {{"a", idAlquiler}, {"e", ctx.idEmpresa}});
    CambiarEstadoInmueble(c, ctx.idEmpresa, contrato.idInmueble, EstadosInmueble.Alquilado);
    t.Confirmar();
}

// ------------------------------------------------------------------ persons

QStringList RentasSinEntregarDelInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    QStringList lineas;
    // Collected but not handed over means pagado = 1 with no owner payment linked. The month is
    // padded to two digits, giving lines such as "- Contrato 12, pago nro 3 (03/2024)".
    QSqlQuery q = c.Ejecutar("SELECT P.idAlquiler, P.nroPago, P.nroMesPagado, P.AnioPagado FROM PagosAlquilerEnc P "
                             "INNER JOIN Alquileres A ON (A.idAlquiler = P.idAlquiler) "
                             "WHERE A.idInmueble = :i AND A.idEmpresa = :e AND P.pagado = 1 AND "
                             "P.idPagoApropietario IS NULL ORDER BY P.idAlquiler, P.nroPago",
                             {{"i", idInmueble}, {"e", ctx.idEmpresa}});
    while (q.next())
        lineas << QStringLiteral("- Contrato %1, pago nro %2 (%3/%4)")
                      .arg(q.value(0).toInt())
                      .arg(q.value(1).toInt())
                      .arg(q.value(2).toInt(), 2, 10, QLatin1Char('0'))
                      .arg(q.value(3).toInt());
    return lineas;
}

void CambiarPersonasContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int idNuevoPropietario,
                             int idNuevoInquilino)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Modificacion);
    // An id of 0 or less leaves that person as it is; at least one must be given.
    if (idNuevoPropietario <= 0 && idNuevoInquilino <= 0)
        throw ErrorVardelia(QStringLiteral("Por favor indique que quiere modificar."));
    Transaccion t(c);
    const Contrato contrato = contratoBloqueado(c, ctx.idEmpresa, idAlquiler);
    // The person must belong to the same agency as the contract, and is checked just before being
    // written.
    const auto exigirPersona = [&](int idPersona) {
        if (LeerEntero(c.Escalar("SELECT COUNT(*) FROM Personas WHERE idPersona = :p AND idEmpresa = :e",
                                 {{"p", idPersona}, {"e", ctx.idEmpresa}}),
                       0) == 0)
            throw ErrorVardelia(QStringLiteral("La persona elegida no existe o fue eliminada desde otro puesto."));
    };
    // The owner is changed through the property, the tenant on this contract alone. Both share the
    // transaction: if the tenant is refused after the owner was changed, Confirmar is not reached.
    if (idNuevoPropietario > 0) {
        exigirPersona(idNuevoPropietario);
        CambiarPropietarioInmueble(c, ctx.idEmpresa, contrato.idInmueble, idNuevoPropietario);
    }
    if (idNuevoInquilino > 0) {
        exigirPersona(idNuevoInquilino);
        c.ModificarUna("UPDATE Alquileres SET idInquilino = :p WHERE idAlquiler = :a AND idEmpresa = :e",
                       {{"p", idNuevoInquilino}, {"a", idAlquiler}, {"e", ctx.idEmpresa}});
    }
    t.Confirmar();
}

// ------------------------------------------------------------------ commission

Importe MontoComision(const Importe &alquiler, const Importe &porcentaje)
{
    // Example: 5 percent of 250.10 is 12.505, which becomes 12.51.
    return alquiler.Porcentaje(porcentaje).Redondear(2, ModoRedondeo::MitadLejosDeCero);
}

bool PorcentajeComision(const Importe &monto, const Importe &alquiler, int decimales, Importe &porcentaje)
{
    // There is no percentage of a zero rent; porcentaje keeps the value the caller had.
    if (alquiler.EsCero())
        return false;
    // Multiplying first keeps the rounding of the quotient from being magnified by 100. An amount
    // of 50 on a rent of 300 gives 16.67 with two decimals; MontoComision turns that back into
    // 50.01, so the two are not exact inverses. A request outside 0 to 4 decimals is brought to
    // the nearest limit.
    porcentaje = monto.MultiplicarEntero(100)
                     .Dividir(alquiler, ModoRedondeo::MitadLejosDeCero)
                     .Redondear(std::clamp(decimales, 0, 4), ModoRedondeo::MitadLejosDeCero);
    return true;
}

void ActualizarComisionContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const Importe &porcComision,
                                const Importe &porcFacturable)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Modificacion);
    Transaccion t(c);
    const Contrato contrato = contratoBloqueado(c, ctx.idEmpresa, idAlquiler);
    // The two percentages are shared by both updates, each of which adds its own keys to a copy.
    // Contract and rent operation therefore receive the same values in one transaction.
    const Parametros p{{"c", porcComision.AVariant()}, {"f", porcFacturable.AVariant()}};
    // Only the rent operation: a sale operation of the property keeps its own
    // commission.
    Parametros op = p;
    op.Set("i", contrato.idInmueble).Set("o", 1).Set("e", ctx.idEmpresa);
    c.Modificar("UPDATE OperacionesDeInmueble SET porcComisionInmo = :c, porcComisionFacturable = :f "
                "WHERE idInmueble = :i AND idOperacion = :o AND idEmpresa = :e",
                op);
    Parametros al = p;
    al.Set("a", idAlquiler).Set("e", ctx.idEmpresa);
    c.ModificarUna("UPDATE Alquileres SET porcComisionInmo = :c, porcComisionFacturable = :f WHERE idAlquiler = :a "
                   "AND idEmpresa = :e",
                   al);
    t.Confirmar();
}
