/*
 * Reads and writes the alarms of one contract through a cached Dataset. PrepararAlarmasDeAlquiler
 * sets the query and the statements, the window edits the rows, and GuardarAlarmasDeAlquiler
 * checks and writes them together. DesactivarAlarmaDeAlquiler goes past the cache and changes a
 * single stored row. Both writers ask for the right first and look up the contract inside their
 * own transaction.
 */
#include "rentals/engine/AlarmasDeAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace {
// Throws unless the contract exists under the context's agency. An id of another agency gives the
// same message as one that does not exist.
void exigirContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    if (c.Escalar(QStringLiteral("select idAlquiler from Alquileres where idAlquiler = :idAlquiler"
                                 " and idEmpresa = :idEmpresa"),
                  {{QStringLiteral("idAlquiler"), idAlquiler}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}})
            .isNull())
        throw ErrorVardelia(QStringLiteral("No se encontró el contrato de alquiler."));
}
}

void PrepararAlarmasDeAlquiler(Dataset &q)
{
    // With :activa = 1 the first half of the condition keeps the active alarms; with 0 the second
    // half is true for any row, so inactive ones come too. Another value returns nothing.
    q.SetSQL(QStringLiteral(
        "Select AA.*, A.descripcion as descAlarmaGenerica From AlarmasDeAlquiler AA"
        " inner join Alarmas A on (AA.idAlarmaGenerica = A.idAlarma)"
        " inner join Alquileres C on (C.idAlquiler = AA.idAlquiler)"
        " where AA.idAlquiler = :idAlquiler and C.idEmpresa = :idEmpresa"
        " and (((:activa = 1) and (AA.activa = 1)) or (:activa = 0))"
        " order by AA.idAlarma"));
    // descAlarmaGenerica comes from the join and is left out of the written columns, which belong
    // to AlarmasDeAlquiler alone.
    SentenciasActualizacion s;
    s.tabla = QStringLiteral("AlarmasDeAlquiler");
    s.campoClave = QStringLiteral("idAlarma");
    s.columnas = {QStringLiteral("idAlquiler"), QStringLiteral("idAlarmaGenerica"), QStringLiteral("descripcion"),
                  QStringLiteral("activa")};
    q.SetSentencias(s);
}

void GuardarAlarmasDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, Dataset &q,
                              GrabacionUnica &grabacion)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    // Posts the row still being edited, so the loop below sees its values and state.
    q.Publicar();
    Transaccion t(c);
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        exigirContrato(c, ctx, idAlquiler);
        for (int i = 0; i < q.CantidadFilas(); ++i) {
            if (q.EstadoDeFila(i) == EstadoFila::SinCambios)
                continue;
            // The row's own contract id is compared with the one just checked; otherwise a row of
            // another contract could be written under this one's permission check.
            if (LeerEntero(q.Valor(i, QStringLiteral("idAlquiler")), 0) != idAlquiler)
                throw ErrorVardelia(QStringLiteral("La alarma no pertenece a este contrato."));
            if (LeerTexto(q.Valor(i, QStringLiteral("descripcion"))).size() > 255)
                throw ErrorVardelia(QStringLiteral("El detalle de la alarma no puede superar los 255 caracteres."));
            if (c.Escalar(QStringLiteral("select idAlarma from Alarmas where idAlarma = :idAlarma and idEmpresa = :idEmpresa"),
                          {{QStringLiteral("idAlarma"), q.Valor(i, QStringLiteral("idAlarmaGenerica"))},
                           {QStringLiteral("idEmpresa"), ctx.idEmpresa}})
                    .isNull())
                throw ErrorVardelia(QStringLiteral("El tipo de alarma no pertenece a la inmobiliaria."));
        }
        // Runs after the loop has passed every changed row, so one bad row stops the save before
        // the first write.
        q.AplicarActualizaciones(c);
        return idAlquiler;
    };
    // Recorded by the contract whose alarms it saved (many rows, each
    // guarded by its own check). Changed after an attempt of unknown outcome
    // that had been stored: the alarms as it wrote them take the change (each
    // row checked against what it wrote, so another desk's change of one is
    // not overwritten).
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("alarmas del contrato"),
                            .idRegistro = idAlquiler,
                            .escribir = escribir,
                            .reanudar = {&q}});
    t.Confirmar();
}

void DesactivarAlarmaDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int idAlarma)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    Transaccion t(c);
    exigirContrato(c, ctx, idAlquiler);
    // Asking for activa = 1 makes a second switch-off match no row, which ends in the message
    // instead of passing unnoticed.
    c.ModificarUna(QStringLiteral("update AlarmasDeAlquiler set activa = 0 where idAlarma = :idAlarma"
                                  " and idAlquiler = :idAlquiler and activa = 1"),
                   {{QStringLiteral("idAlarma"), idAlarma}, {QStringLiteral("idAlquiler"), idAlquiler}},
                   QStringLiteral("La alarma ya no está activa: ya fue desactivada o eliminada. Vuelva a abrirla."));
    t.Confirmar();
}

