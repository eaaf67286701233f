/*
 * Adds, changes, deletes and reads the expenses of a consortium, copies the concepts of its last
 * settlement and splits an expense among the units by coefficient. Every write checks the user's
 * right first and then works in a transaction, so an exception before Confirmar leaves nothing
 * half written. An expense can have a mirror row in ENTRADA_SALIDA, tied by idEgresoCO, that
 * changes and goes with it. The state of an expense is read to give the user reasons, and the
 * statements on its row repeat the main conditions in their WHERE. Adding, changing and copying go
 * through GrabacionUnica, which tells the writing function whether to insert or to write over an
 * earlier attempt.
 */
#include "consortia/engine/EgresosConsorcio.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "cash_sales/engine/CierresCaja.h"
#include "consortia/engine/DerechosConsorcios.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"

#include <QSqlQuery>

namespace {

// The message for an expense that stopped being free between the reading and the write, shared by
// the guarded statements of the change, the deletion and the split.
QString mensajeCambio()
{
    return QStringLiteral("El gasto fue liquidado, cerrado en caja o modificado desde otro puesto. "
                          "Vuelva a abrir la lista de gastos.");
}

// The cut comes after the prefix is added, so the whole text stays within 255 characters. The
// prefix takes 34, which leaves room for the first 221 of a concept that may itself have 255.
QString conceptoEspejo(const QString &concepto)
{
    return (QStringLiteral("Mov inverso por Gasto CO manual - ") + concepto).left(255);
}

// Values of the mirror row, shared by its INSERT and its UPDATE. The sign of the total goes into
// the letter and the amount is stored without it: a total of 1500 gives E and 1500, one of -200
// gives S and 200, and zero counts as E. The UPDATE does not set idRecaudadora, so a change keeps
// the one the row was inserted with.
Parametros datosEspejo(const ContextoDeTrabajo &ctx, int idEgreso, const DatosEgresoConsorcio &d, const QString &hora)
{
    const Importe total = d.Total();
    // Zero or a negative id means that none is configured, and the column is then written as null.
    const int entidad = ctx.parametros.idRecaudadoraMovInversos;
    return {{QStringLiteral("fecha"), d.fecha},
            {QStringLiteral("hora"), hora},
            {QStringLiteral("movimiento"), total < Importe() ? QStringLiteral("S") : QStringLiteral("E")},
            {QStringLiteral("concepto"), conceptoEspejo(d.concepto.trimmed())},
            {QStringLiteral("monto"), Dinero(total.Abs())},
            {QStringLiteral("idRecaudadora"), entidad > 0 ? QVariant(entidad) : QVariant()},
            {QStringLiteral("idEgreso"), idEgreso},
            {QStringLiteral("hoy"), Reloj::Hoy()},
            {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
            {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
}

// A mirror row a cash closing stamped freezes its expense.
bool espejoCerrado(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso)
{
    // Either stamp is enough, idCierre or idCierreCO. An expense without a mirror row counts zero
    // and is not held by this check.
    return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idEgresoCO = :id"
                                    " AND idEmpresa = :idEmpresa AND (idCierre IS NOT NULL OR idCierreCO IS NOT NULL)"),
                     {{QStringLiteral("id"), idEgreso}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}})
               .toInt()
           > 0;
}

// Deletes the mirror row, the split by unit and the expense, in that order. It opens no
// transaction of its own: the caller must hold one, because the expense's conditions are checked
// by the last statement, when the other rows are already gone.
void borrarLibre(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso)
{
    const Parametros p{{QStringLiteral("id"), idEgreso}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    // Checked before deleting, since the DELETE below skips stamped rows without complaint and the
    // expense would go while its closed cash row stayed.
    if (espejoCerrado(c, ctx, idEgreso))
        throw ErrorConcurrencia(mensajeCambio());
    c.Modificar(QStringLiteral("DELETE FROM ENTRADA_SALIDA WHERE idEgresoCO = :id AND idEmpresa = :idEmpresa"
                               " AND idCierre IS NULL AND idCierreCO IS NULL"),
                p);
    c.Modificar(QStringLiteral("DELETE FROM CO_Egresos_UnidadFuncional WHERE idEgreso = :id AND idEmpresa = :idEmpresa"),
                p);
    c.ModificarUna(QStringLiteral("DELETE FROM CO_Egresos WHERE idEgreso = :id AND idEmpresa = :idEmpresa"
                                  " AND idLiquidacion IS NULL AND idOrdenDePago IS NULL AND idCierre IS NULL"),
                   p, mensajeCambio());
}

} // namespace

// Gathers what can freeze an expense, for the reasons below and for the writes that test it
// directly. An expense that does not exist, or belongs to another agency, throws instead of coming
// back as a free one.
EstadoEgreso LeerEstadoEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idLiquidacion, idOrdenDePago, idCierre, especificaUFs"
                                            " FROM CO_Egresos WHERE idEgreso = :id AND idEmpresa = :idEmpresa"),
                             {{QStringLiteral("id"), idEgreso}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El gasto ya no existe: fue eliminado desde otro puesto."));
    EstadoEgreso e;
    // The link columns are read only for being null or not: any value means that a settlement or a
    // payment order holds the expense.
    e.liquidado = !q.value(0).isNull();
    e.deOrdenDePago = !q.value(1).isNull();
    // Closed by its own stamp or by its mirror row's; the second query runs only when the first
    // stamp is missing.
    e.cerrado = !q.value(2).isNull() || espejoCerrado(c, ctx, idEgreso);
    e.especificaUFs = LeerBooleano(q.value(3), false);
    return e;
}

// Collects every reason, not just the first, so that the user sees them together; an empty list
// means the change may go on. Being a supervisor lifts only the payment order's reason: a settled
// expense from an order still gives one reason to a supervisor and two to anyone else.
QStringList MotivosNoModificar(const EstadoEgreso &e, bool supervisor)
{
    QStringList r;
    if (e.liquidado)
        r << QStringLiteral("- No se puede modificar un gasto ya liquidado.");
    if (e.deOrdenDePago && !supervisor)
        r << QStringLiteral("- No se puede modificar un gasto que proviene de una orden de pago.");
    if (e.cerrado)
        r << QStringLiteral("- No se puede modificar un gasto que pertenece a un cierre de caja.");
    if (e.especificaUFs)
        r << QStringLiteral("- No se puede modificar un gasto con especificación de Unidades Funcionales.");
    return r;
}

// Stricter than a change about payment orders, which stop a supervisor too, and looser about the
// split by unit, which is no obstacle because borrarLibre deletes its rows.
QStringList MotivosNoEliminar(const EstadoEgreso &e)
{
    QStringList r;
    if (e.liquidado)
        r << QStringLiteral("- No se puede eliminar un gasto ya liquidado.");
    if (e.deOrdenDePago)
        r << QStringLiteral("- No se puede eliminar un gasto que proviene de una orden de pago.");
    if (e.cerrado)
        r << QStringLiteral("- No se puede eliminar un gasto que pertenece a una cierre de caja.");
    return r;
}

// The concept is measured trimmed, as filaEgreso stores it, so blanks around it do not count
// towards the 255. The amounts are not checked: a zero or negative total is accepted.
QStringList ValidarEgreso(const DatosEgresoConsorcio &d)
{
    QStringList r;
    if (d.concepto.trimmed().isEmpty())
        r << QStringLiteral("- Por favor indique el concepto del gasto.");
    if (d.concepto.trimmed().size() > 255)
        r << QStringLiteral("- El concepto del gasto no puede superar los 255 caracteres.");
    if (!d.fecha.isValid())
        r << QStringLiteral("- Por favor indique la fecha del gasto.");
    return r;
}

namespace {

// The expense's row: what an insert and a change of it write, and while what
// it may be changed (no settlement, closing or split by unit holds it and,
// but for a supervisor, it does not come from a payment order).
ColumnasDeFila filaEgreso(const ContextoDeTrabajo &ctx, const DatosEgresoConsorcio &d, const QString &hora)
{
    ColumnasDeFila f(QStringLiteral("CO_Egresos"), QStringLiteral("idEgreso"));
    // The condition at the end repeats in SQL what MotivosNoModificar tests on the expense's own
    // columns, so that a settlement or closing arriving after the state was read leaves no row to
    // change. COALESCE lets a row whose especificaUFs is null count as not split.
    f.Valor(QStringLiteral("fecha"), d.fecha)
        .Valor(QStringLiteral("hora"), hora)
        .Valor(QStringLiteral("concepto"), d.concepto.trimmed())
        .Valor(QStringLiteral("montoComunes"), Dinero(d.comunes))
        .Valor(QStringLiteral("montoExtra"), Dinero(d.extra))
        .Valor(QStringLiteral("montoFondo"), Dinero(d.fondo))
        .Valor(QStringLiteral("montoOtros"), Dinero(d.otros))
        .Valor(QStringLiteral("excluido"), d.excluido ? 1 : 0)
        .Valor(QStringLiteral("idUsuario"), ctx.usuario.idUsuario)
        .AlModificar(QStringLiteral("fechaMod"), Reloj::Hoy())
        .AlModificar(QStringLiteral("estado"), QStringLiteral("M"))
        .Donde(QStringLiteral("idEmpresa = :idEmpresa AND idLiquidacion IS NULL AND idCierre IS NULL"
                              " AND COALESCE(especificaUFs, 0) = 0 AND (:supervisor = 1 OR idOrdenDePago IS NULL)"),
               {{QStringLiteral("idEmpresa"), ctx.idEmpresa},
                {QStringLiteral("supervisor"), ctx.usuario.supervisorConsorcios ? 1 : 0}});
    return f;
}

// Writes `d` over the expense `idEgreso` and its mirror cash row, while it
// may be changed.
void escribirEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso, const DatosEgresoConsorcio &d,
                    const QString &hora)
{
    // Read first to give the user the precise reasons; the guarded change below can only say that
    // something changed meanwhile.
    const QStringList motivos =
        MotivosNoModificar(LeerEstadoEgreso(c, ctx, idEgreso), ctx.usuario.supervisorConsorcios);
    if (!motivos.isEmpty())
        throw ErrorVardelia(motivos.join(QLatin1Char('\n')));
    // The expense goes before its mirror: if it is no longer free, the mirror row must not be
    // touched. Both statements take the same `d` and `hora`, which keeps the two rows in step.
    filaEgreso(ctx, d, hora).Modificar(c, idEgreso, mensajeCambio());
    // The mirror cash row follows its expense.
    c.Modificar(QStringLiteral("UPDATE ENTRADA_SALIDA SET Fecha = :fecha, Hora = :hora, Movimiento = :movimiento,"
                               " Concepto = :concepto, Monto = :monto, fechaMod = :hoy, idUsuario = :idUsuario,"
                               " estado = 'M' WHERE idEgresoCO = :idEgreso AND idEmpresa = :idEmpresa"
                               " AND idCierre IS NULL AND idCierreCO IS NULL"),
                datosEspejo(ctx, idEgreso, d, hora));
}

} // namespace

// Returns the id of the expense, whether inserted now or written by an earlier attempt. The right
// and the data are checked before the transaction opens, so a refusal touches no table.
int AgregarEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const DatosEgresoConsorcio &d,
                  GrabacionUnica &grabacion)
{
    ExigirAltaConsorcios(ctx);
    const QStringList problemas = ValidarEgreso(d);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join(QLatin1Char('\n')));
    // One parameter decides two things that go together: the flag on the expense and whether a
    // mirror cash row is inserted for it.
    const bool excluirDeCaja = ctx.parametros.manejaMovimientosExcluidos();
    // Taken once, so that the expense and its mirror row carry the same hour.
    const QString hora = HoraActual();
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been stored
    // goes to the expense that attempt wrote (and its mirror cash row), found
    // as it left it: no second expense.
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // The earlier expense keeps its consortium, because idConsorcio is written only on
        // insertion.
        if (!destino.Nuevo()) {
            escribirEgreso(c, ctx, int(destino.id), d, hora);
            return destino.id;
        }
        // Makes sure that the consortium belongs to the agency of the context before an expense is
        // hung from it; the id comes from the caller.
        if (c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_Consorcios WHERE idConsorcio = :c AND idEmpresa = :e"),
                      {{QStringLiteral("c"), idConsorcio}, {QStringLiteral("e"), ctx.idEmpresa}})
                .toInt()
            == 0)
            throw ErrorVardelia(QStringLiteral("No se encontró el consorcio %1.").arg(idConsorcio));
        // especificaUFs starts at 0, as the condition for later changes needs, and
        // AplicarDistribucion sets it to 1. excluirDeCaja is left null, not 0, when the agency
        // does not handle excluded movements.
        const int id = int(filaEgreso(ctx, d, hora)
                               .AlAgregar(QStringLiteral("idConsorcio"), idConsorcio)
                               .AlAgregar(QStringLiteral("especificaUFs"), 0)
                               .AlAgregar(QStringLiteral("excluirDeCaja"), excluirDeCaja ? QVariant(1) : QVariant())
                               .AlAgregar(QStringLiteral("fechaAlta"), Reloj::Hoy())
                               .AlAgregar(QStringLiteral("idEmpresa"), ctx.idEmpresa)
                               .AlAgregar(QStringLiteral("estado"), QStringLiteral("A"))
                               .Agregar(c));
        // Without a valid id the mirror row could not be tied to its expense, so the whole write
        // is given up.
        if (id <= 0)
            throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el código del gasto grabado."));
        // The row carries excluirDeCaja = 1 like its expense, and the new id in idEgresoCO, by
        // which later changes and deletions find it.
        if (excluirDeCaja) {
            c.Modificar(QStringLiteral("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idRecaudadora,"
                                       " idEgresoCO, excluirDeCaja, fechaAlta, idUsuario, idEmpresa, estado)"
                                       " VALUES (:fecha, :hora, :movimiento, :concepto, :monto, :idRecaudadora, :idEgreso,"
                                       " 1, :hoy, :idUsuario, :idEmpresa, 'A')"),
                        datosEspejo(ctx, id, d, hora));
        }
        return id;
    };
    const int id = int(GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                                              {.tipo = QStringLiteral("CO_Egresos"), .escribir = escribir}));
    // Confirmed only after Grabar returns, so that the expense, its mirror row and the key of the
    // write are stored together or not at all.
    t.Confirmar();
    return id;
}

// Throws with the list of reasons when the expense is settled, closed, split by unit or, unless
// the user is a supervisor, comes from a payment order.
void ModificarEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso, const DatosEgresoConsorcio &d,
                     GrabacionUnica &grabacion)
{
    ExigirModificacionConsorcios(ctx);
    const QStringList problemas = ValidarEgreso(d);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join(QLatin1Char('\n')));
    const QString hora = HoraActual();
    Transaccion t(c);
    // The change is written as it stands, without the values the editor read:
    // after an attempt of unknown outcome that had been stored too.
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // Writes to the id that Grabar hands over, not to `idEgreso` directly, so the record
        // written and the one returned are the same.
        escribirEgreso(c, ctx, int(destino.id), d, hora);
        return destino.id;
    };
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("CO_Egresos"), .idRegistro = idEgreso, .escribir = escribir});
    t.Confirmar();
}

void EliminarEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso)
{
    ExigirBajaConsorcios(ctx);
    Transaccion t(c);
    // The expense goes with its mirror cash row, which a closing stamps after
    // the expense: the agency's closings are held first, as a closing holds
    // them, so the two never wait for each other.
    CierresCaja::BloquearCierres(c, ctx.idEmpresa);
    // Read once the closings are held, so that a closing cannot stamp the expense between this
    // check and the deletion.
    const QStringList motivos = MotivosNoEliminar(LeerEstadoEgreso(c, ctx, idEgreso));
    if (!motivos.isEmpty())
        throw ErrorVardelia(motivos.join(QLatin1Char('\n')));
    borrarLibre(c, ctx, idEgreso);
    t.Confirmar();
}

// Deletes the expenses that are free and passes over the rest without an error, returning how many
// went: of five ids with one settled and one closed, it returns 3. An id that no longer exists is
// different: reading its state throws and the whole batch is undone, as also happens when the list
// repeats an id already deleted.
int EliminarEgresosLibres(Conexion &c, const ContextoDeTrabajo &ctx, const std::vector<int> &idsEgresos)
{
    ExigirBajaConsorcios(ctx);
    Transaccion t(c);
    // Rows taken in the list's order, not the closing's: under the closings' lock.
    CierresCaja::BloquearCierres(c, ctx.idEmpresa);
    int borrados = 0;
    for (int id : idsEgresos) {
        const EstadoEgreso e = LeerEstadoEgreso(c, ctx, id);
        // The same three conditions as MotivosNoEliminar, tested directly because here they skip
        // the row and need no text.
        if (e.liquidado || e.deOrdenDePago || e.cerrado)
            continue;
        borrarLibre(c, ctx, id);
        ++borrados;
    }
    t.Confirmar();
    return borrados;
}

// Creates in the consortium one expense for each concept of its last settlement, dated `hoy` and
// with all amounts at zero, to be filled in later. Returns how many were created.
int CopiarConceptosUltimaLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const QDate &hoy,
                                     GrabacionUnica &grabacion)
{
    ExigirAltaConsorcios(ctx);
    const Parametros p{{QStringLiteral("idConsorcio"), idConsorcio}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    Transaccion t(c);
    // Both are filled inside `escribir`. If an earlier attempt had already made the copy they keep
    // these values, so the function confirms and returns 0, unlike the empty copy, which returns 0
    // without confirming.
    int copiados = 0;
    bool nadaQueCopiar = false;
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // The copy has nothing to change: an earlier attempt of the consortium's
        // that had been stored, with another content, made it.
        if (destino.cambio)
            return destino.id;
        // The last settlement is the one with the highest id. A consortium never settled gives a
        // null MAX, which matches no row, and so there is nothing to copy. Concepts that appear
        // twice are copied twice.
        QSqlQuery q = c.Ejecutar(
            QStringLiteral("SELECT E.concepto FROM CO_EgresosLiquidacion EL INNER JOIN CO_Egresos E ON (E.idEgreso = EL.idEgreso)"
                           " WHERE EL.idEmpresa = :idEmpresa AND EL.idLiquidacion = (SELECT MAX(idLiquidacion)"
                           " FROM CO_Liquidaciones WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa)"
                           " ORDER BY EL.idEgresoLiquidacion"),
            p);
        QStringList conceptos;
        while (q.next())
            conceptos << LeerTexto(q.value(0));
        // The query is read to its end and released before the first INSERT, since both use the
        // same connection.
        q.finish();
        for (const QString &concepto : conceptos)
            c.Modificar(QStringLiteral("INSERT INTO CO_Egresos (idConsorcio, fecha, concepto, montoComunes, montoExtra,"
                                       " montoFondo, montoOtros, fechaAlta, idUsuario, idEmpresa, estado)"
                                       " VALUES (:idConsorcio, :hoy, :concepto, 0, 0, 0, 0, :hoy, :idUsuario, :idEmpresa, 'A')"),
                        {{QStringLiteral("idConsorcio"), idConsorcio},
                         {QStringLiteral("hoy"), hoy},
                         {QStringLiteral("concepto"), concepto},
                         {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
                         {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
        copiados = int(conceptos.size());
        nadaQueCopiar = conceptos.isEmpty();
        // Many rows are written and none stands for the copy, so it is recorded under the
        // consortium, the same id given as idRegistro.
        return idConsorcio;
    };
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("copia de conceptos de gastos"),
                            .idRegistro = idConsorcio,
                            .escribir = escribir});
    // A copy that found nothing to copy records nothing either: its
    // transaction, the key included, is rolled back.
    if (nadaQueCopiar)
        return 0;
    t.Confirmar();
    return copiados;
}

// The coefficient is a percentage: 12000 at 2.5 gives 300. An exact tie in the rounding goes to
// the even neighbour, which keeps ties from all pushing the same way.
Importe ImporteDeUnidad(const Importe &importe, const Importe &coeficiente)
{
    return importe.Porcentaje(coeficiente, ModoRedondeo::MitadPar);
}

// Only proposes a split: nothing is stored until AplicarDistribucion receives the rows. It takes
// every unit of the consortium in order of number, with its current coefficient.
std::vector<RepartoUnidad> GenerarDistribucion(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const DatosEgresoConsorcio &egreso)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idUnidadFuncional, numero, ubicacion, coeficiente"
                                            " FROM CO_UnidadFuncional WHERE idConsorcio = :idConsorcio"
                                            " AND idEmpresa = :idEmpresa ORDER BY numero"),
                             {{QStringLiteral("idConsorcio"), idConsorcio},
                              {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    std::vector<RepartoUnidad> r;
    while (q.next()) {
        RepartoUnidad u;
        u.idUnidadFuncional = q.value(0).toInt();
        u.numero = q.value(1).toInt();
        u.ubicacion = LeerTexto(q.value(2));
        u.coeficiente = LeerImporte(q.value(3));
        // The four amounts are worked out and rounded separately, each from its own part of the
        // expense, and no remainder passes from one unit to the next.
        u.comunes = ImporteDeUnidad(egreso.comunes, u.coeficiente);
        u.extra = ImporteDeUnidad(egreso.extra, u.coeficiente);
        u.fondo = ImporteDeUnidad(egreso.fondo, u.coeficiente);
        u.otros = ImporteDeUnidad(egreso.otros, u.coeficiente);
        r.push_back(u);
    }
    return r;
}

// Reads the split as it was stored: coefficient and amounts come from the split's own rows, so a
// later change of the unit's coefficient does not alter them, while number and location are the
// unit's current ones. An expense never split gives an empty list.
std::vector<RepartoUnidad> LeerDistribucion(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso)
{
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT EU.idUnidadFuncional, U.numero, U.ubicacion, EU.coeficiente, EU.montoComunes,"
                       " EU.montoExtra, EU.montoFondo, EU.montoOtros FROM CO_Egresos_UnidadFuncional EU"
                       " INNER JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = EU.idUnidadFuncional)"
                       " WHERE EU.idEgreso = :id AND EU.idEmpresa = :idEmpresa ORDER BY U.numero"),
        {{QStringLiteral("id"), idEgreso}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    std::vector<RepartoUnidad> r;
    while (q.next()) {
        RepartoUnidad u;
        u.idUnidadFuncional = q.value(0).toInt();
        u.numero = q.value(1).toInt();
        u.ubicacion = LeerTexto(q.value(2));
        u.coeficiente = LeerImporte(q.value(3));
        u.comunes = LeerImporte(q.value(4));
        u.extra = LeerImporte(q.value(5));
        u.fondo = LeerImporte(q.value(6));
        u.otros = LeerImporte(q.value(7));
        r.push_back(u);
    }
    return r;
}

// Replaces the whole split of an expense with `filas`, whose amounts are stored as they come,
// without recalculating them. Neither an earlier split nor a payment order prevents it; a
// settlement or a closing does. Afterwards the expense can no longer be changed through
// ModificarEgreso, which refuses one split by unit.
void AplicarDistribucion(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso, const std::vector<RepartoUnidad> &filas)
{
    ExigirModificacionConsorcios(ctx);
    Transaccion t(c);
    const EstadoEgreso e = LeerEstadoEgreso(c, ctx, idEgreso);
    if (e.liquidado)
        throw ErrorVardelia(QStringLiteral("No es posible realizar la operación sobre un gasto liquidado"));
    if (e.cerrado)
        throw ErrorVardelia(QStringLiteral("- No se puede modificar un gasto que pertenece a un cierre de caja."));
    const Parametros clave{{QStringLiteral("id"), idEgreso}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    // The previous rows go first, so that applying a split again replaces it and leaves no unit
    // twice.
    c.Modificar(QStringLiteral("DELETE FROM CO_Egresos_UnidadFuncional WHERE idEgreso = :id AND idEmpresa = :idEmpresa"),
                clave);
    for (const RepartoUnidad &f : filas)
        c.Modificar(QStringLiteral("INSERT INTO CO_Egresos_UnidadFuncional (idEgreso, idUnidadFuncional, coeficiente,"
                                   " montoComunes, montoExtra, montoFondo, montoOtros, fechaAlta, idUsuario, idEmpresa,"
                                   " estado) VALUES (:id, :unidad, :coeficiente, :comunes, :extra, :fondo, :otros, :hoy,"
                                   " :idUsuario, :idEmpresa, 'A')"),
                    {{QStringLiteral("id"), idEgreso},
                     {QStringLiteral("unidad"), f.idUnidadFuncional},
                     {QStringLiteral("coeficiente"), Dinero(f.coeficiente)},
                     {QStringLiteral("comunes"), Dinero(f.comunes)},
                     {QStringLiteral("extra"), Dinero(f.extra)},
                     {QStringLiteral("fondo"), Dinero(f.fondo)},
                     {QStringLiteral("otros"), Dinero(f.otros)},
                     {QStringLiteral("hoy"), Reloj::Hoy()},
                     {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
                     {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    // Marks the expense as split and checks once more that it is free. If it was settled or closed
    // meanwhile, the error undoes the rows replaced above, because the transaction is not yet
    // confirmed.
    c.ModificarUna(QStringLiteral("UPDATE CO_Egresos SET especificaUFs = 1 WHERE idEgreso = :id"
                                  " AND idEmpresa = :idEmpresa AND idLiquidacion IS NULL AND idCierre IS NULL"),
                   clave, mensajeCambio());
    t.Confirmar();
}

// Gives the expense's editable data, with no regard to whether it may be changed; that is
// LeerEstadoEgreso's part.
DatosEgresoConsorcio LeerEgreso(Conexion &c, const ContextoDeTrabajo &ctx, int idEgreso)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT fecha, concepto, montoComunes, montoExtra, montoFondo, montoOtros,"
                                            " excluido FROM CO_Egresos WHERE idEgreso = :id AND idEmpresa = :idEmpresa"),
                             {{QStringLiteral("id"), idEgreso}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    // A missing row throws, as in LeerEstadoEgreso, so that a deleted expense is not taken for one
    // with empty data.
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El gasto ya no existe: fue eliminado desde otro puesto."));
    DatosEgresoConsorcio d;
    d.fecha = LeerFecha(q.value(0));
    d.concepto = LeerTexto(q.value(1));
    d.comunes = LeerImporte(q.value(2));
    d.extra = LeerImporte(q.value(3));
    d.fondo = LeerImporte(q.value(4));
    d.otros = LeerImporte(q.value(5));
    d.excluido = LeerBooleano(q.value(6), false);
    return d;
}
