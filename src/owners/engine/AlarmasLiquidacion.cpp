/*
 * Reads an owner's settlement alarms, picks those that apply to a settled month and saves the
 * edited list. AlarmasActivas filters what AlarmasDelPropietario reads through AlarmaAplica, which
 * touches no database. For editing, PrepararListaAlarmasDeLiquidacion has to give the Dataset its
 * statements before GuardarAlarmasDeLiquidacion writes its pending rows. The save runs inside one
 * transaction and under a GrabacionUnica, which the caller keeps between attempts.
 */
#include "owners/engine/AlarmasLiquidacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <QSqlRecord>

bool AlarmaAplica(const AlarmaLiquidacion &a, int mes, int anio, const QList<int> &alquileres)
{
    if (!a.activa)
        return false;
    // -1 skips the contract test. The test for zero or less comes before the list, so an alarm
    // stored without a contract is refused even if the list held a 0.
    if (a.idAlquiler != -1 && (a.idAlquiler <= 0 || !alquileres.contains(a.idAlquiler)))
        return false;
    // Months are counted on one line so that years compare correctly: 11/2023 gives 24287 and
    // 2/2024 gives 24290. A repeating alarm started in the first applies to the second; a single
    // one does not.
    const int inicio = a.anioInicial * 12 + a.mesInicial;
    const int liquidado = anio * 12 + mes;
    return a.repetir ? inicio <= liquidado : inicio == liquidado;
}

QList<AlarmaLiquidacion> AlarmasDelPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario)
{
    QList<AlarmaLiquidacion> alarmas;
    // The inner joins drop an alarm whose owner or generic alarm row is missing, and the agency is
    // checked on the owner's row.
    QSqlQuery q =
        c.Ejecutar("SELECT AL.idAlarmaLiquidacion, AL.idAlarma, A.descripcion AS alarma, AL.descripcion AS detalle, "
                   "AL.idPropietario, AL.idAlquiler, AL.mesInicial, AL.anioInicial, AL.repetir, AL.activa "
                   "FROM AlarmasDeLiquidacion AL INNER JOIN Personas P ON (P.idPersona = AL.idPropietario) "
                   "INNER JOIN Alarmas A ON (A.idAlarma = AL.idAlarma) "
                   "WHERE AL.idPropietario = :p AND P.idEmpresa = :e ORDER BY A.descripcion, AL.idAlarmaLiquidacion",
                   {{"p", idPropietario}, {"e", ctx.idEmpresa}});
    while (q.next()) {
        const QSqlRecord f = q.record();
        AlarmaLiquidacion a;
        a.idAlarmaLiquidacion = LeerEntero(f.value("idAlarmaLiquidacion"), 0);
        a.idAlarma = LeerEntero(f.value("idAlarma"), 0);
        a.alarma = f.value("alarma").toString().trimmed();
        a.detalle = f.value("detalle").toString();
        a.idPropietario = LeerEntero(f.value("idPropietario"), 0);
        // A NULL contract is read as 0, not as -1, so AlarmaAplica refuses it instead of taking it
        // for every contract.
        a.idAlquiler = LeerEntero(f.value("idAlquiler"), 0);
        a.mesInicial = LeerEntero(f.value("mesInicial"), 0);
        a.anioInicial = LeerEntero(f.value("anioInicial"), 0);
        a.repetir = LeerEntero(f.value("repetir"), 0) != 0;
        a.activa = LeerEntero(f.value("activa"), 0) != 0;
        alarmas << a;
    }
    return alarmas;
}

QList<AlarmaLiquidacion> AlarmasActivas(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario, int mes, int anio,
                                        const QList<int> &alquileres)
{
    QList<AlarmaLiquidacion> activas;
    for (const AlarmaLiquidacion &a : AlarmasDelPropietario(c, ctx, idPropietario))
        if (AlarmaAplica(a, mes, anio, alquileres))
            activas << a;
    return activas;
}

void PrepararListaAlarmasDeLiquidacion(Dataset &lista)
{
    lista.SetSentencias(SentenciasDeTabla(
        QStringLiteral("AlarmasDeLiquidacion"), QStringLiteral("idAlarmaLiquidacion"),
        {"idAlarma", "descripcion", "idPropietario", "idAlquiler", "mesInicial", "anioInicial", "repetir", "activa"}));
}

void GuardarAlarmasDeLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario, Dataset &alarmas,
                                 GrabacionUnica &grabacion)
{
    // Nothing pending: nothing to write (a save whose answer was lost keeps
    // its changes pending until they are committed).
    if (!alarmas.HayCambios())
        return;
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Modificacion);
    // Publicar comes before the rows are examined and applied, so that the checks below see the
    // values that will be written.
    alarmas.Publicar();
    Transaccion t(c);
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        // The owner is looked up under the agency, since the alarm rows carry no agency of their
        // own in the fields written here.
        if (c.Escalar(QStringLiteral("SELECT idPersona FROM Personas WHERE idPersona = :p AND idEmpresa = :e"),
                      {{QStringLiteral("p"), idPropietario}, {QStringLiteral("e"), ctx.idEmpresa}})
                .isNull())
            throw ErrorVardelia(QStringLiteral("No se encontró el propietario."));
        // Changed rows must name this owner; unchanged ones are not looked at. One foreign row
        // throws before the first row is written.
        for (int i = 0; i < alarmas.CantidadFilas(); ++i)
            if (alarmas.EstadoDeFila(i) != EstadoFila::SinCambios
                && LeerEntero(alarmas.Valor(i, QStringLiteral("idPropietario")), 0) != idPropietario)
                throw ErrorVardelia(QStringLiteral("La alarma no pertenece a este propietario."));
        alarmas.AplicarActualizaciones(c);
        return idPropietario;
    };
    // Recorded by the owner whose alarms it saved. Changed after an attempt
    // of unknown outcome that had been stored: the alarms as it wrote them
    // take the change (each row checked against what it wrote).
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("alarmas de liquidación"),
                            .idRegistro = idPropietario,
                            .escribir = escribir,
                            .reanudar = {&alarmas}});
    // Reached when nothing above threw, so a refused row leaves the whole list unsaved.
    t.Confirmar();
}
