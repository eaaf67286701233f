/*
 * Moves a contract's due day and late-fee start day, and carries the next due date along in the
 * same step. The days are checked first, before the transaction opens; inside it the contract row
 * is read, the next due date is found, and then the contract and the one row holding that date are
 * written. That row is a payment when a paid one has a stored date, else the contract itself. The
 * result tells the caller which date moved, from what to what, and on which payment.
 */
#include "collections/engine/DiaDeVencimiento.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "collections/rules/ReglasDeCobro.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

QStringList ValidarDiasDeVencimiento(const TAlquiler &alquiler, int diaVto, int diaInicioMora)
{
    QStringList r;
    // A 31 passes only when the contract as loaded already has it: with alquiler.diaVto at 31 a
    // new 31 is kept, with 10 it adds an error line.
    const int maximo = alquiler.diaVto == 31 ? 31 : 30;
    if (diaVto < 1 || diaVto > maximo)
        r << QStringLiteral("- El día de vencimiento debe estar entre 1 y 30.");
    // Not an else of the check above: two bad days give two lines, which CambiarDiasDeVencimiento
    // joins into one error. This day stops at 30 even for a contract due on the 31st.
    if (diaInicioMora < 1 || diaInicioMora > 30)
        r << QStringLiteral("- El día inicial para el cálculo de mora debe estar entre 1 y 30.");
    return r;
}

CambioDiaVto CambiarDiasDeVencimiento(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler, int diaVto,
                                      int diaInicioMora)
{
    const QStringList errores = ValidarDiasDeVencimiento(alquiler, diaVto, diaInicioMora);
    if (!errores.isEmpty())
        throw ErrorVardelia(errores.join('\n'));
    const Parametros contrato{{"idAlquiler", alquiler.idAlquiler}, {"idEmpresa", ctx.idEmpresa}};
    CambioDiaVto r;
    Transaccion t(c);
    QSqlQuery fila = c.EjecutarBloqueando("SELECT fechaPrimerVto FROM Alquileres "
                                          "WHERE idAlquiler = :idAlquiler AND idEmpresa = :idEmpresa",
                                          contrato);
    if (!fila.next())
        throw ErrorVardelia(QStringLiteral("El contrato no existe o pertenece a otra empresa."));
    // The first due date is the starting value; it stands unless a paid payment with a valid date
    // replaces it below.
    r.proxVtoAnterior = LeerFecha(fila.value(0));
    // The next due date is the one stored on the paid payment with the
    // highest number (the latest one written when two share the number).
    QSqlQuery ultimo = c.Ejecutar("SELECT idPago, fechaProxVto FROM PagosAlquilerEnc "
                                  "WHERE idAlquiler = :idAlquiler AND pagado = 1 "
                                  "ORDER BY nroPago DESC, idPago DESC LIMIT 1",
                                  {{"idAlquiler", alquiler.idAlquiler}});
    if (ultimo.next() && LeerFecha(ultimo.value(1)).isValid()) {
        r.idPagoMovido = ultimo.value(0).toInt();
        r.proxVtoAnterior = LeerFecha(ultimo.value(1));
    }
    // Only the day changes: 10 February 2023 moved to day 30 becomes 28 February 2023. With no
    // valid earlier date proxVtoNueva stays invalid and just the two days are stored.
    if (r.proxVtoAnterior.isValid())
        r.proxVtoNueva = FechaEnMes(r.proxVtoAnterior.year(), r.proxVtoAnterior.month(), diaVto);

    Parametros p = contrato;
    p.Set("diaVto", diaVto);
    p.Set("diaInicialCalculoMora", diaInicioMora);
    c.ModificarUna("UPDATE Alquileres SET diaVto = :diaVto, diaInicialCalculoMora = :diaInicialCalculoMora "
                   "WHERE idAlquiler = :idAlquiler AND idEmpresa = :idEmpresa",
                   p, "Este contrato fue eliminado desde otro puesto. Vuelva a abrirlo.");
    if (r.idPagoMovido > 0)
        c.ModificarUna("UPDATE PagosAlquilerEnc SET fechaProxVto = :fecha WHERE idPago = :idPago",
                       {{"fecha", r.proxVtoNueva}, {"idPago", r.idPagoMovido}},
                       "El último pago de este contrato fue eliminado desde otro puesto. Vuelva a abrirlo.");
    else if (r.proxVtoNueva.isValid())
        // Without payments the first due date is the next one: it moves too,
        // so that the late fee of the first payment counts from the new day.
        c.Modificar("UPDATE Alquileres SET fechaPrimerVto = :fecha WHERE idAlquiler = :idAlquiler "
                    "AND idEmpresa = :idEmpresa",
                    {{"fecha", r.proxVtoNueva}, {"idAlquiler", alquiler.idAlquiler}, {"idEmpresa", ctx.idEmpresa}});
    // Confirmed after the last write, so an error thrown by any of them leaves before the days and
    // the date are confirmed.
    t.Confirmar();
    return r;
}
