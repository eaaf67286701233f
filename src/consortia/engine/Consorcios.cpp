/*
 * Deletes a consortium, sets up the two datasets its editor works on, and saves them back.
 * PrepararDatosConsorcio has to run before GuardarConsorcio, because the save applies the write
 * statements set there and reads importada and codExternoPropietario, which exist only in the
 * units' query. Both writing functions check the user's rights before they open a transaction, and
 * every refusal leaves by exception before Confirmar. GuardarConsorcio also changes the datasets
 * in memory, which no database rollback undoes, so it takes back by hand the owners it resolved.
 */
#include "consortia/engine/Consorcios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "consortia/engine/ContextoConsorcios.h"
#include "consortia/engine/UnidadesConsorcio.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

#include <QPointer>

#include <vector>

QString TextoConsorcioConRelaciones()
{
    return QStringLiteral("No se puede eliminar el consorcio ya que tiene gastos o liquidaciones relacionadas.");
}

void EliminarConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio)
{
    ExigirEscrituraConsorcios(ctx, Derechos::Accion::Baja);
    const Parametros p{{QStringLiteral("id"), idConsorcio}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    Transaccion t(c);
    // The consortium is held while its relations are counted.
    if (!c.EjecutarBloqueando(QStringLiteral("SELECT idConsorcio FROM CO_Consorcios"
                                             " WHERE idConsorcio = :id AND idEmpresa = :idEmpresa"),
                              p)
             .next())
        throw ErrorConcurrencia(QStringLiteral("El consorcio ya no existe: fue eliminado desde otro puesto."));
    // The three counts are added into one number: 2 expenses, 0 settlements and 1 extra expense
    // give 3 and refuse the deletion. They filter by consortium only, since the locking query
    // above has already tied the id to the agency.
    const int relacionados =
        c.Escalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM CO_Egresos WHERE idConsorcio = :id)"
                                 " + (SELECT COUNT(*) FROM CO_Liquidaciones WHERE idConsorcio = :id)"
                                 " + (SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE idConsorcio = :id)"),
                  p)
            .toInt();
    if (relacionados > 0)
        throw ErrorVardelia(TextoConsorcioConRelaciones());
    // The units go before the row they point to. If a foreign key refuses either delete, the
    // exception skips Confirmar, so the units are not lost on their own.
    c.Modificar(QStringLiteral("DELETE FROM CO_UnidadFuncional WHERE idConsorcio = :id AND idEmpresa = :idEmpresa"), p);
    c.ModificarUna(QStringLiteral("DELETE FROM CO_Consorcios WHERE idConsorcio = :id AND idEmpresa = :idEmpresa"), p);
    t.Confirmar();
}

void PrepararDatosConsorcio(Dataset &consorcio, Dataset &unidades)
{
    consorcio.SetSQL(QStringLiteral("SELECT * FROM CO_Consorcios WHERE idConsorcio = :idConsorcio"
                                    " AND idEmpresa = :idEmpresa"));
    consorcio.SetSentencias(SentenciasDeTabla(QStringLiteral("CO_Consorcios"), QStringLiteral("idConsorcio")));
    // The LEFT JOIN keeps units without an owner. Rows read from the database start with a null
    // external code and importada = 0, so only rows filled in memory can ask the save to resolve
    // an owner.
    unidades.SetSQL(QStringLiteral(
        "SELECT U.idUnidadFuncional, U.idConsorcio, U.numero, U.ubicacion, U.idPropietario, U.coeficiente,"
        " U.codExterno, U.fechaAlta, U.fechaMod, U.idUsuario, U.idEmpresa, U.estado, P.Nombre AS Propietario,"
        " CAST(NULL AS VARCHAR(50)) AS codExternoPropietario, 0 AS importada"
        " FROM CO_UnidadFuncional U LEFT JOIN Personas P ON (P.idPersona = U.idPropietario)"
        " WHERE U.idConsorcio = :idConsorcio AND U.idEmpresa = :idEmpresa ORDER BY U.numero"));
    // The columns are listed because the query also returns the person's name and two computed
    // columns that must not be written to CO_UnidadFuncional. A new column that users can edit has
    // to be added both here and to the query.
    unidades.SetSentencias(SentenciasDeTabla(
        QStringLiteral("CO_UnidadFuncional"), QStringLiteral("idUnidadFuncional"),
        {QStringLiteral("idConsorcio"), QStringLiteral("numero"), QStringLiteral("ubicacion"),
         QStringLiteral("idPropietario"), QStringLiteral("coeficiente"), QStringLiteral("codExterno"),
         QStringLiteral("fechaAlta"), QStringLiteral("fechaMod"), QStringLiteral("idUsuario"),
         QStringLiteral("idEmpresa"), QStringLiteral("estado")}));
}

namespace {

// The owners of the units `filas` resolved by a save that was not stored,
// left unresolved again.
void desresolver(Dataset &unidades, const std::vector<int> &filas)
{
    // The entries are row positions, so they name the same units only while no row is added,
    // removed or reordered. importada is left alone, which lets the next save find the row again,
    // and clearing the same row twice does no harm.
    for (int i : filas) {
        unidades.IrA(i);
        unidades.SetValor(QStringLiteral("idPropietario"), QVariant());
        unidades.Publicar();
    }
}

} // namespace

int GuardarConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &consorcio, Dataset &unidades, int idConsorcio,
                     int decimalesCoef, GrabacionUnica &grabacion)
{
    const bool nuevo = idConsorcio <= 0;
    ExigirEscrituraConsorcios(ctx, nuevo ? Derechos::Accion::Alta : Derechos::Accion::Modificacion);
    // Editar and SetValor act on the current row, so there must be one before anything is changed.
    if (!consorcio.Abierto() || consorcio.FilaActual() < 0)
        throw ErrorVardelia(QStringLiteral("No se pudieron leer los datos del consorcio."));
    // These changes are made before the transaction and stay in the dataset if the save fails; a
    // retry stamps the row again.
    consorcio.Editar();
    consorcio.SetValor(QStringLiteral("decimalesCoef"), decimalesCoef);
    consorcio.SetValor(QStringLiteral("nombre"), LeerTexto(consorcio, QStringLiteral("nombre")).trimmed());
    CompletarAuditoria(consorcio, nuevo ? QLatin1Char('A') : QLatin1Char('M'), ctx.usuario.idUsuario, ctx.idEmpresa);
    consorcio.Publicar();

    // Owners of imported units are resolved inside the save; a failed save
    // leaves them unresolved again.
    std::vector<int> resueltas;
    // resueltas is declared outside the try so that the handler can still read it. The transaction
    // object is inside, so it is already destroyed when the handler runs.
    try {
        Transaccion t(c);
        // A change made after an attempt of unknown outcome that had been
        // stored is written over what that attempt wrote: the consortium it
        // inserted is modified, its units too, checked against what it wrote.
        const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
            const bool cambio = destino.cambio;
            // The consortium is written before its units because a new one has no key until then,
            // and the units need it.
            consorcio.AplicarActualizaciones(c);
            // When writing over a stored attempt that inserted the consortium, idConsorcio can
            // still be 0, so the key comes from destino and not from the parameter.
            const int id = destino.Nuevo() ? LeerEntero(consorcio, QStringLiteral("idConsorcio"), 0) : int(destino.id);
            if (id <= 0)
                throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el código del consorcio grabado."));
            PosicionGuardada posicion(unidades);
            for (int i = 0; i < unidades.CantidadFilas(); ++i) {
                const EstadoFila estado = unidades.EstadoDeFila(i);
                // Untouched units are skipped, so they keep their earlier user and modification
                // stamp.
                if (estado == EstadoFila::SinCambios)
                    continue;
                unidades.IrA(i);
                unidades.Editar();
                CompletarAuditoria(unidades, estado == EstadoFila::Insertada ? QLatin1Char('A') : QLatin1Char('M'),
                                   ctx.usuario.idUsuario, ctx.idEmpresa);
                if (estado != EstadoFila::Insertada) {
                    // An imported unit whose owner the stored attempt resolved
                    // (the failure took it back in the window) keeps that owner.
                    if (cambio && unidades.EsNulo(QStringLiteral("idPropietario"))
                        && LeerEntero(unidades, QStringLiteral("importada"), 0) == 1)
                        unidades.SetValor(QStringLiteral("idPropietario"),
                                          unidades.ValorOriginal(QStringLiteral("idPropietario")));
                    unidades.Publicar();
                    continue;
                }
                unidades.SetValor(QStringLiteral("idConsorcio"), id);
                // Only an imported unit with no owner is looked up. A unit added by hand without
                // one stays without one, and an owner already set is kept.
                if (unidades.EsNulo(QStringLiteral("idPropietario"))
                    && LeerEntero(unidades, QStringLiteral("importada"), 0) == 1) {
                    unidades.SetValor(QStringLiteral("idPropietario"),
                                      PropietarioPorCodigo(c, ctx, LeerTexto(unidades, QStringLiteral("codExternoPropietario")),
                                                           LeerTexto(unidades, QStringLiteral("Propietario"))));
                    // Recorded only once the owner is set: if rows 0 and 3 are resolved and the
                    // lookup for row 5 throws, the list holds 0 and 3, exactly the rows to clear.
                    resueltas.push_back(i);
                }
                unidades.Publicar();
            }
            // Applied after the loop, when each added unit already carries the consortium's key
            // and its owner.
            unidades.AplicarActualizaciones(c);
            return id;
        };
        const int id = int(GrabacionUnica::Grabar(
            c, ctx.idEmpresa, grabacion,
            {.tipo = QStringLiteral("CO_Consorcios"),
             .idRegistro = nuevo ? 0 : idConsorcio,
             .escribir = escribir,
             .reanudar = {&consorcio},
             .reanudarListas = {&unidades}}));
        // The save's transaction may be held beyond this one: its rollback
        // leaves them unresolved too.
        QPointer<Dataset> lista(&unidades);
        // The callback may run after this function has returned, so it holds its own copy of the
        // positions and a QPointer, which turns null if the dataset is destroyed first.
        c.AlRevertir([lista, resueltas] {
            if (lista)
                desresolver(*lista, resueltas);
        });
        t.Confirmar();
        return id;
    } catch (...) {
        // Covers a failure inside this function, while the callback above covers a later rollback.
        // Rethrowing unchanged keeps the exception's type for the caller.
        desresolver(unidades, resueltas);
        throw;
    }
}
