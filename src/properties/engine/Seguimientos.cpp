/*
 * Sets up the datasets that hold the notes of a property or a person, and writes the pending
 * changes of a property's notes. Each Preparar function gives a dataset its query, its own insert,
 * and the table, key and columns for its other statements. Aplicar then asks for the rights the
 * pending rows need and writes them through GrabacionUnica. A person's notes are written by
 * Personas::Guardar instead, in the same transaction as the person.
 */
#include "properties/engine/Seguimientos.h"

#include "FrameWork/functions/Derechos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace Seguimientos {

namespace {
// The columns a note's change may write.
QStringList columnasDeNota()
{
    // The owner's key and `idEmpresa` are left out, so an edit cannot move a note to another
    // property, person or agency.
    return {QStringLiteral("fecha"),    QStringLiteral("detalle"),   QStringLiteral("idEstado"), QStringLiteral("fechaAlta"),
            QStringLiteral("fechaMod"), QStringLiteral("idUsuario"), QStringLiteral("estado")};
}
}

void PrepararDeInmueble(Dataset &q)
{
    // With :soloActivos 0 every state is listed, with 1 only state 1. A state outside 1 to 3 gets
    // a Null caption, and notes of the same date are ordered by key, highest first.
    q.SetSQL(QStringLiteral(
        "select S.*, CASE S.idEstado WHEN 1 THEN 'Activo' WHEN 2 THEN 'Finalizado' WHEN 3 THEN 'Archivado' END"
        " as EstadoSeg from SeguimientosDeInmueble S where S.idInmueble = :idInmueble and S.idEmpresa = :idEmpresa"
        " and ((:soloActivos = 0) or ((:soloActivos = 1) and (S.idEstado = 1)))"
        " order by S.fecha desc, S.idSeguimientoInmueble desc"));
    SentenciasActualizacion s;
    s.insertar = QStringLiteral(
        "INSERT INTO SeguimientosDeInmueble (idInmueble, fecha, detalle, idEstado, fechaAlta, fechaMod, idUsuario,"
        " idEmpresa, estado) VALUES (:idInmueble, :fecha, :detalle, :idEstado, :fechaAlta, :fechaMod, :idUsuario,"
        " :idEmpresa, :estado) RETURNING idSeguimientoInmueble");
    s.tabla = QStringLiteral("SeguimientosDeInmueble");
    s.campoClave = QStringLiteral("idSeguimientoInmueble");
    s.columnas = columnasDeNota();
    q.SetSentencias(s);
}

void PrepararDePersona(Dataset &q)
{
    q.SetSQL(QStringLiteral("Select * From SeguimientosDePersona where idPersona = :idPersona and"
                            " idEmpresa = :idEmpresa order by fecha desc, idSeguimientoPersona desc"));
    SentenciasActualizacion s;
    // The owner has a parameter name of its own because a new person has no key while the notes
    // are typed. Guardar binds it after writing the person and before applying these rows.
    s.insertar = QStringLiteral(
        "INSERT INTO SeguimientosDePersona (idPersona, fecha, detalle, idEstado, fechaAlta, fechaMod, idUsuario,"
        " idEmpresa, estado) VALUES (:idPersonaTitular, :fecha, :detalle, :idEstado, :fechaAlta, :fechaMod,"
        " :idUsuario, :idEmpresa, :estado) RETURNING idSeguimientoPersona");
    s.tabla = QStringLiteral("SeguimientosDePersona");
    s.campoClave = QStringLiteral("idSeguimientoPersona");
    s.columnas = columnasDeNota();
    q.SetSentencias(s);
}

void Aplicar(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &q, int modulo, bool huboBajas,
             GrabacionUnica &grabacion)
{
    bool altas = false, modificaciones = false;
    // Looks only for added and changed rows; deletes are known solely from `huboBajas`, so the
    // caller must set it for the delete right to be asked. Two added notes and one changed ask for
    // the add right once and the modify right once.
    for (int f = 0; f < q.CantidadFilas(); ++f) {
        altas = altas || q.EstadoDeFila(f) == EstadoFila::Insertada;
        modificaciones = modificaciones || q.EstadoDeFila(f) == EstadoFila::Modificada;
    }
    if (altas)
        Derechos::ExigirAlta(ctx, modulo);
    if (modificaciones)
        Derechos::ExigirModificacion(ctx, modulo);
    if (huboBajas)
        Derechos::ExigirBaja(ctx, modulo);
    Transaccion t(c);
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        q.AplicarActualizaciones(c);
        // A batch of notes has no single key to answer, and the result of Grabar is not used here.
        return 0;
    };
    // Changed after an attempt of unknown outcome that had been stored: the
    // notes as it wrote them take the change.
    GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("SeguimientosDeInmueble"), .escribir = escribir, .reanudarListas = {&q}});
    t.Confirmar();
}

}
