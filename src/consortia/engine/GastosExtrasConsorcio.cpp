/*
 * Adds, changes and deletes the extra movements of a consortium, leaving alone the rows a cash
 * closing stamped. Adding and changing take one path: rights, data check, transaction, then a row
 * description from filaGasto that GrabacionUnica has written through a callback. The "no closing
 * yet" condition travels inside the writing statements themselves, so a closing made just before
 * the write makes it miss. A single delete treats such a miss as an error, while the delete of a
 * list skips it and counts the rest.
 */
#include "consortia/engine/GastosExtrasConsorcio.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "cash_sales/engine/CierresCaja.h"
#include "consortia/engine/DerechosConsorcios.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace GastosExtrasConsorcio {

namespace {

// One text for several causes: a guarded statement that touches no row cannot tell a stamped
// movement from one changed or deleted elsewhere.
QString textoCerrado()
{
    return QStringLiteral("El movimiento pertenece a un cierre de caja o fue modificado desde otro puesto. "
                          "Vuelva a abrir la lista de movimientos.");
}

// Turns the lines of Validar into one exception. The first two characters of each line are cut
// because they are the "- " mark, so a line added to Validar without it would lose two letters of
// its text.
void exigirValido(const DatosGastoExtra &d)
{
    const QStringList problemas = Validar(d);
    if (problemas.isEmpty())
        return;
    QStringList lineas;
    for (const QString &l : problemas)
        lineas << l.mid(2);
    throw ErrorVardelia(lineas.join(QLatin1Char('\n')));
}

// The movement's row: what an insert and a change of it write, and while
// what it may be changed (no closing stamped it).
ColumnasDeFila filaGasto(const ContextoDeTrabajo &ctx, const DatosGastoExtra &d)
{
    const QDate hoy = Reloj::Hoy();
    ColumnasDeFila f(QStringLiteral("CO_GastosExtrasConsorcio"), QStringLiteral("idGastoExtra"));
    f.Valor(QStringLiteral("fecha"), d.fecha)
        .Valor(QStringLiteral("hora"), HoraActual())
        .Valor(QStringLiteral("descripcion"), d.descripcion.trimmed())
        .Valor(QStringLiteral("monto"), d.monto.AVariant())
        .Valor(QStringLiteral("idUsuario"), ctx.usuario.idUsuario)
        .Registro(ctx.idEmpresa, hoy)
        .Donde(QStringLiteral("idEmpresa = :idEmpresa AND idCierre IS NULL"),
               {{QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    return f;
}

} // namespace

Importe MontoMinimo()
{
    return Importe::DesdeEntero(-999999);
}

Importe MontoMaximo()
{
    return Importe::DesdeEntero(999999999);
}

// Gathers the problems of the three fields instead of stopping at the first. The description is
// measured trimmed because filaGasto stores it trimmed: 100 letters and a trailing blank pass.
QStringList Validar(const DatosGastoExtra &d)
{
    QStringList r;
    const QString texto = d.descripcion.trimmed();
    if (texto.isEmpty())
        r << QStringLiteral("- Por favor indique el concepto del movimiento.");
    else if (texto.size() > LargoDescripcion)
        r << QStringLiteral("- El concepto del movimiento no puede superar los %1 caracteres.").arg(LargoDescripcion);
    if (!d.fecha.isValid())
        r << QStringLiteral("- Por favor indique la fecha del movimiento.");
    // Both ends are accepted. The message spells the limits out, so it must change together with
    // MontoMinimo and MontoMaximo.
    if (d.monto < MontoMinimo() || d.monto > MontoMaximo())
        r << QStringLiteral("- El monto debe estar entre -999.999 y 999.999.999.");
    return r;
}

// Counts the row while it is still open, so zero covers a stamped movement, a missing one and one
// of another agency. The answer can be outdated at once, which is why the writes below repeat the
// condition.
bool Cerrado(Conexion &c, int idEmpresa, int idGastoExtra)
{
    return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE idGastoExtra = :id "
                                    "AND idEmpresa = :idEmpresa AND idCierre IS NULL"),
                     {{QStringLiteral("id"), idGastoExtra}, {QStringLiteral("idEmpresa"), idEmpresa}})
               .toInt()
           == 0;
}

int Agregar(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const DatosGastoExtra &d,
            GrabacionUnica &grabacion)
{
    ExigirAltaConsorcios(ctx);
    exigirValido(d);
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been stored
    // goes to the movement that attempt wrote, found as it left it.
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // A change lands on a movement that already has its consortium, so the agency's ownership
        // of the consortium is checked for a new row alone.
        if (destino.Nuevo()
            && c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_Consorcios WHERE idConsorcio = :c AND idEmpresa = :e"),
                         {{QStringLiteral("c"), idConsorcio}, {QStringLiteral("e"), ctx.idEmpresa}})
                       .toInt()
                   == 0)
            throw ErrorVardelia(QStringLiteral("No se encontró el consorcio %1.").arg(idConsorcio));
        return filaGasto(ctx, d)
            .AlAgregar(QStringLiteral("idConsorcio"), idConsorcio)
            .Escribir(c, destino, textoCerrado());
    };
    const qint64 id = GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion, {.tipo = QStringLiteral("CO_GastosExtrasConsorcio"), .escribir = escribirEn});
    t.Confirmar();
    return int(id);
}

void Modificar(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoExtra, const DatosGastoExtra &original,
               const DatosGastoExtra &d, GrabacionUnica &grabacion)
{
    ExigirModificacionConsorcios(ctx);
    exigirValido(d);
    Transaccion t(c);
    // Written while the movement still holds what the editor read; after an
    // attempt of unknown outcome that had been stored it holds what that
    // attempt wrote (found as it left it), not what the editor read.
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // The values the editor read become part of the condition: read at 500 and saved at 700 by
        // another desk, the row no longer matches and the change is refused. COALESCE lets a NULL
        // amount match a zero.
        return filaGasto(ctx, d)
            .ComoSeLeyo(QStringLiteral("fecha = :fechaOriginal AND descripcion = :descripcionOriginal"
                                       " AND COALESCE(monto, 0) = :montoOriginal"),
                        {{QStringLiteral("fechaOriginal"), original.fecha},
                         {QStringLiteral("descripcionOriginal"), original.descripcion},
                         {QStringLiteral("montoOriginal"), original.monto.AVariant()}})
            .Escribir(c, destino, textoCerrado());
    };
    GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("CO_GastosExtrasConsorcio"), .idRegistro = idGastoExtra, .escribir = escribirEn});
    t.Confirmar();
}

void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoExtra)
{
    ExigirBajaConsorcios(ctx);
    Transaccion t(c);
    // ModificarUna insists on one row, so a stamped or vanished movement ends in the message and
    // not in a silent success.
    c.ModificarUna(QStringLiteral("DELETE FROM CO_GastosExtrasConsorcio WHERE idGastoExtra = :id "
                                  "AND idEmpresa = :idEmpresa AND idCierre IS NULL"),
                   {{QStringLiteral("id"), idGastoExtra}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}},
                   textoCerrado());
    t.Confirmar();
}

int EliminarLibres(Conexion &c, const ContextoDeTrabajo &ctx, const std::vector<int> &idsGastosExtras)
{
    ExigirBajaConsorcios(ctx);
    Transaccion t(c);
    // Rows taken in the list's order, not the closing's: under the closings' lock.
    CierresCaja::BloquearCierres(c, ctx.idEmpresa);
    int borrados = 0;
    // Each delete adds 0 or 1: for ids 4, 5 and 6 with 5 stamped the result is 2. An id given
    // twice counts once, since its second delete finds nothing.
    for (int id : idsGastosExtras)
        borrados += c.Modificar(QStringLiteral("DELETE FROM CO_GastosExtrasConsorcio WHERE idGastoExtra = :id "
                                               "AND idEmpresa = :idEmpresa AND idCierre IS NULL"),
                                {{QStringLiteral("id"), id}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    t.Confirmar();
    return borrados;
}

}
