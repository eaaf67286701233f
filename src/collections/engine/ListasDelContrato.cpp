/*
 * Saves what a contract keeps beside its payments and the counters of the receipt series. The
 * Preparar functions give a Dataset the statements it will run, with conditions that leave out
 * advances and programmed concepts already applied to a payment. The advances, concepts and
 * counters then follow one path: ask for the right, open a Transaccion, hand a writing lambda to
 * GrabacionUnica::Grabar together with the caller's key, and confirm last, so that an exception on
 * the way skips the confirmation. UltimoNumeroEmitido only reads.
 */
#include "collections/engine/ListasDelContrato.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"

#include <QSqlQuery>

#include <functional>
#include <optional>

#include <algorithm>

// ------------------------------------------------------------------ advances

QStringList ValidarAdelanto(const AdelantoAlquiler &a)
{
    // Both checks run, so a blank concept with an amount of 0 gives two lines; an empty list means
    // the advance can be written.
    QStringList r;
    if (a.descripcion.trimmed().isEmpty())
        r << QStringLiteral("- Falta indicar el concepto.");
    if (a.monto <= Importe())
        r << QStringLiteral("- El monto del adelanto debe ser mayor a cero.");
    return r;
}

// Validation and the right come before the transaction, so a refused advance touches no table. The
// key returned is the one Grabar gives back, which can be that of the row an earlier attempt with
// the same key wrote.
int GrabarAdelanto(Conexion &c, const ContextoDeTrabajo &ctx, const AdelantoAlquiler &a, GrabacionUnica &grabacion)
{
    const QStringList problemas = ValidarAdelanto(a);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join('\n'));
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Alta);
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been stored
    // goes to the advance that attempt wrote, while no payment applied it and
    // no cash closing took it. A new one is written only for a contract of
    // the agency.
    const auto escribir = [&](const GrabacionUnica::Destino &d) -> qint64 {
        // Asked only for a new row, since an insert has no WHERE to tie the contract to the
        // agency. A change is held to contract and agency by the Donde condition below. A contract
        // of another agency gives null here and is reported as not found.
        if (d.Nuevo() && c.Escalar("SELECT idAlquiler FROM Alquileres WHERE idAlquiler = :a AND idEmpresa = :e",
                                   {{"a", a.idAlquiler}, {"e", ctx.idEmpresa}})
                             .isNull())
            throw ErrorVardelia(QString("No se encontró el contrato de alquiler %1.").arg(a.idAlquiler));
        const QDate hoy = Reloj::Hoy();
        ColumnasDeFila fila(QStringLiteral("AdelantosAlquiler"), QStringLiteral("idAdelanto"));
        // The concept is trimmed before it is cut to 50 characters, so leading blanks do not take
        // up the room. The estado is 'A' on a new row and 'M' on a changed one, and the contract
        // and the agency are given only when adding, so a change cannot move the advance
        // elsewhere.
        fila.Valor("fecha", a.fecha)
            .Valor("descripcion", a.descripcion.trimmed().left(50))
            .Valor("monto", QVariant::fromValue(a.monto))
            .Valor("mes", a.mes)
            .Valor("anio", a.anio)
            .Valor("depositadoEnBanco", a.depositadoEnBanco)
            .Valor("idUsuario", ctx.usuario.idUsuario)
            .AlAgregar("idAlquiler", a.idAlquiler)
            .AlAgregar("idMovimientoES", QVariant())
            .AlAgregar("idEmpresa", ctx.idEmpresa)
            .AlAgregar("fechaAlta", hoy)
            .AlAgregar("fechaMod", QVariant())
            .AlAgregar("estado", "A")
            .AlModificar("fechaMod", hoy)
            .AlModificar("estado", "M")
            .Donde("idAlquiler = :a AND idEmpresa = :e AND idPagoAplicado IS NULL AND idCierre IS NULL",
                   {{"a", a.idAlquiler}, {"e", ctx.idEmpresa}});
        // The message is for a change whose condition above no longer finds the row, because a
        // payment applied the advance or a closing took it.
        return fila.Escribir(c, d,
                             QStringLiteral("No se grabó el cambio: el adelanto ya fue aplicado a un pago o pertenece "
                                            "a una caja cerrada."));
    };
    const int id = int(GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion, {.tipo = QStringLiteral("AdelantosAlquiler"), .escribir = escribir}));
    t.Confirmar();
    return id;
}

void PrepararListaAdelantos(Dataset &lista)
{
    SentenciasActualizacion s;
    s.tabla = QStringLiteral("AdelantosAlquiler");
    s.campoClave = QStringLiteral("idAdelanto");
    // :OLD_idAdelanto comes from the row the list read. :idEmpresa is not taken from the row:
    // AplicarCambiosAdelantos puts it among the update parameters, so a list prepared here has to
    // be saved through that function or given the parameter in another way.
    s.borrar = QStringLiteral("DELETE FROM AdelantosAlquiler WHERE idAdelanto = :OLD_idAdelanto AND idEmpresa = "
                              ":idEmpresa AND idPagoAplicado IS NULL AND idCierre IS NULL");
    lista.SetSentencias(s);
}

void AplicarCambiosAdelantos(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &adelantos, GrabacionUnica &grabacion)
{
    // With nothing pending it leaves before asking for the right or opening a transaction, and the
    // caller's key is not used.
    if (!adelantos.HayCambios())
        return;
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Baja);
    // Has to be set before AplicarActualizaciones runs, because the delete statement of the list
    // names :idEmpresa.
    adelantos.ParametrosActualizacion().Set(QStringLiteral("idEmpresa"), ctx.idEmpresa);
    Transaccion t(c);
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        adelantos.AplicarActualizaciones(c);
        // A list may delete several advances, so there is no single key to return.
        return 0;
    };
    // After an attempt of unknown outcome that had been stored, what it
    // deleted is gone: the list deletes what was deleted since.
    GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("AdelantosAlquiler"), .escribir = escribir, .reanudarListas = {&adelantos}});
    t.Confirmar();
}

// -------------------------------------------------------- programmed concepts

QString TablaConceptosProgramados(bool inquilino)
{
    return inquilino ? QStringLiteral("ConceptosProgramadosInquilinos")
                     : QStringLiteral("ConceptosProgramadosPropietarios");
}

void PrepararListaConceptosProgramados(Dataset &lista, bool inquilino)
{
    const QString tabla = TablaConceptosProgramados(inquilino);
    // idAlquiler is among the columns but not among the assignments below: a concept gets its
    // contract when it is inserted, and a later update cannot move it to another one.
    QStringList columnas{"idAlquiler", "descripcion", "monto", "mes", "anio", "incluirEnCaja", "idRecaudadora"};
    QString asignaciones = "descripcion = :descripcion, monto = :monto, mes = :mes, anio = :anio, "
                           "incluirEnCaja = :incluirEnCaja, idRecaudadora = :idRecaudadora";
    // These three columns are named only for the tenant's table. The column list and the
    // assignments have to grow together: a column added to just one of them would be missing
    // either from the inserts or from the updates.
    if (inquilino) {
        columnas << "entregaPagoAlProp"
                 << "trasladaMontoAFactura"
                 << "incluirEnComision";
        asignaciones += ", entregaPagoAlProp = :entregaPagoAlProp, trasladaMontoAFactura = :trasladaMontoAFactura, "
                        "incluirEnComision = :incluirEnComision";
    }
    SentenciasActualizacion s;
    s.tabla = tabla;
    s.campoClave = QStringLiteral("idConcepto");
    s.columnas = columnas;
    // The shared condition on the agency is appended after the test on idPagoAplicado. The
    // statements in this code that end with it take the agency as :idEmpresa, so that parameter
    // must be supplied whenever one of them runs.
    s.modificar = QString("UPDATE %1 SET %2 WHERE idConcepto = :OLD_idConcepto AND idPagoAplicado IS NULL%3")
                      .arg(tabla, asignaciones, QLatin1String(kAlquilerDeLaEmpresa));
    s.borrar = QString("DELETE FROM %1 WHERE idConcepto = :OLD_idConcepto AND idPagoAplicado IS NULL%2")
                   .arg(tabla, QLatin1String(kAlquilerDeLaEmpresa));
    lista.SetSentencias(s);
}

namespace {

// After an attempt of unknown outcome that had been stored (Cambio): the
// list takes what it wrote as stored, and the cash exits that attempt wrote
// for its concepts, which the list never read, follow what the list holds
// now: the one of a concept still waiting for its exit is kept (and says
// what the concept says), the others go with their link. Refused in words,
// writing nothing, when one of them is in a cash closing.
void deshacerCajasDelIntento(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &conceptos, const QString &tabla,
                             const CambiosConceptos &cambios, const GrabacionUnica &grabacion,
                             QHash<Dataset::Marcador, int> &cajas, const std::function<QString()> &conceptoDeCaja)
{
    // Has to come before the rows are read, because the loops below use the concept and cash ids
    // as the list holds them after this call.
    conceptos.Reanudar(grabacion.ClaveReanudada());
    // The positions are needed for the deleted rows, which come as plain lists of values without
    // field names. A list that lacks either column has no link to compare, so nothing is undone.
    const int iConcepto = conceptos.IndiceCampo(QStringLiteral("idConcepto"));
    const int iCaja = conceptos.IndiceCampo(QStringLiteral("idEntradaSalida"));
    if (iConcepto < 0 || iCaja < 0)
        return;
    struct Conocido {
        int idConcepto;
        int idCaja;                       // as the list holds it
        std::optional<Dataset::Marcador> fila; // still in the list
    };
    // The rows are gathered first and handled afterwards, since IrAMarca in the second loop moves
    // the list's current row.
    QList<Conocido> conocidos;
    for (int f = 0; f < conceptos.CantidadFilas(); ++f) {
        conceptos.IrA(f);
        conocidos.append({LeerEntero(conceptos.Valor("idConcepto"), 0), LeerEntero(conceptos.Valor("idEntradaSalida"), 0),
                          conceptos.Marca()});
    }
    // A deleted row has no bookmark, so it can never match an entry of `cajas`: an exit found for
    // it goes the way of removal below.
    for (const QVariantList &borrada : conceptos.FilasABorrar())
        conocidos.append({LeerEntero(borrada.value(iConcepto), 0), LeerEntero(borrada.value(iCaja), 0), std::nullopt});
    const QString noCerrada = QStringLiteral("No se grabó el cambio: la salida de caja de un concepto que había "
                                             "quedado registrado ya pertenece a una caja cerrada.");
    for (const Conocido &k : conocidos) {
        // A concept without a key is not in the table yet, so no exit can hang from it.
        if (k.idConcepto <= 0)
            continue;
        // The link as the database has it now, 0 when it is null or the concept is not found.
        const int guardada = LeerEntero(
            c.Escalar(QString("SELECT idEntradaSalida FROM %1 WHERE idConcepto = :id%2")
                          .arg(tabla, QLatin1String(kAlquilerDeLaEmpresa)),
                      {{"id", k.idConcepto}, {"idEmpresa", ctx.idEmpresa}}),
            0);
        // Only a link the list did not know is dealt with. If the list holds 0 and the table 812,
        // exit 812 came from the earlier attempt; if both hold 812, the list already knew it. One
        // that is in cajasABorrar is left to the deletion at the end of the save.
        if (guardada <= 0 || guardada == k.idCaja || cambios.cajasABorrar.contains(guardada))
            continue;
        // The user still wants an exit for this concept, so the stored one is brought up to date
        // in place of writing a second. The list is moved to the row first because conceptoDeCaja
        // and the amount are read from the current row.
        if (k.fila && cajas.contains(*k.fila)) {
            conceptos.IrAMarca(*k.fila);
            c.ModificarUna("UPDATE ENTRADA_SALIDA SET Concepto = :concepto, Monto = :monto, "
                           "idRecaudadora = :recaudadora WHERE idEntradaSalida = :id AND idEmpresa = :empresa "
                           "AND idCierre IS NULL AND idCierreCO IS NULL",
                           {{"concepto", conceptoDeCaja()},
                            {"monto", QVariant::fromValue(LeerImporte(conceptos.Valor("monto")).Abs())},
                            {"recaudadora", cajas.value(*k.fila) > 0 ? QVariant(cajas.value(*k.fila)) : QVariant()},
                            {"id", guardada},
                            {"empresa", ctx.idEmpresa}},
                           noCerrada);
            // Taken out of `cajas` so that the loop of inserts in AplicarCambiosConceptos does not
            // add another exit for the same concept.
            cajas.remove(*k.fila);
            continue;
        }
        // The link is cleared before the cash row goes, so the concept is at no point left naming
        // a row that does not exist.
        c.ModificarUna(QString("UPDATE %1 SET idEntradaSalida = NULL WHERE idConcepto = :id%2")
                           .arg(tabla, QLatin1String(kAlquilerDeLaEmpresa)),
                       {{"id", k.idConcepto}, {"idEmpresa", ctx.idEmpresa}});
        // The delete asks for both closing stamps to be empty; when a closing has taken the row,
        // the save stops with the message prepared above.
        c.ModificarUna("DELETE FROM ENTRADA_SALIDA WHERE idEntradaSalida = :id AND idEmpresa = :empresa "
                       "AND idCierre IS NULL AND idCierreCO IS NULL",
                       {{"id", guardada}, {"empresa", ctx.idEmpresa}}, noCerrada);
    }
}

} // namespace

void AplicarCambiosConceptos(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &conceptos,
                             const CambiosConceptos &cambios, GrabacionUnica &grabacion)
{
    const int modulo = ModulosSistema.Alquileres;
    // Additions and changes are read from the states of the rows still in the list. Deleted rows
    // are no longer among them, which is why the caller has to tell of deletions through
    // huboBajas.
    bool altas = false, modificaciones = false;
    for (int f = 0; f < conceptos.CantidadFilas(); ++f) {
        altas = altas || conceptos.EstadoDeFila(f) == EstadoFila::Insertada;
        modificaciones = modificaciones || conceptos.EstadoDeFila(f) == EstadoFila::Modificada;
    }
    if (altas)
        ctx.ExigirEscritura(modulo, Derechos::Accion::Alta);
    if (modificaciones)
        ctx.ExigirEscritura(modulo, Derechos::Accion::Modificacion);
    if (cambios.huboBajas)
        ctx.ExigirEscritura(modulo, Derechos::Accion::Baja);
    const QString tabla = TablaConceptosProgramados(cambios.inquilino);
    // Needed by the update and delete statements from PrepararListaConceptosProgramados, which
    // take the agency as a parameter.
    conceptos.ParametrosActualizacion().Set(QStringLiteral("idEmpresa"), ctx.idEmpresa);
    Transaccion t(c);
    // What a concept's cash exit says.
    const auto conceptoDeCaja = [&] {
        // Reads the list's current row, so whoever calls it must first have moved to the concept
        // with IrAMarca. The title comes first, so a long text loses the end of the description.
        return (cambios.titulo + LeerTexto(conceptos.Valor("descripcion")).trimmed()).left(255);
    };
    // A working copy: `cambios` is constant, and undoing an earlier attempt removes the rows whose
    // exit was already settled. The undoing therefore has to act on this copy before the loop of
    // inserts below goes through it.
    QHash<Dataset::Marcador, int> cajas = cambios.cajas;
    const auto deshacer = [&](qint64) {
        deshacerCajasDelIntento(c, ctx, conceptos, tabla, cambios, grabacion, cajas, conceptoDeCaja);
    };
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        // The list is written before the exits because each exit is linked through idConcepto,
        // which a concept just added does not have until it is inserted.
        conceptos.AplicarActualizaciones(c);
        for (auto it = cajas.cbegin(); it != cajas.cend(); ++it) {
            // A bookmark whose row is no longer in the list gets no exit.
            if (!conceptos.IrAMarca(it.key()))
                continue;
            const int idConcepto = LeerEntero(conceptos.Valor("idConcepto"), 0);
            // The direction is in the fixed 'S', so the amount goes in without its sign: a concept
            // of -1500 gives an exit of 1500. An entity of 0 is stored as null, which stands for
            // the agency's own cash.
            const int idCaja =
                c.Escalar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idRecaudadora, "
                          "fechaAlta, idUsuario, idEmpresa, estado) VALUES (:fecha, :hora, 'S', :concepto, :monto, "
                          ":recaudadora, :fecha, :usuario, :empresa, 'A') RETURNING idEntradaSalida",
                          {{"fecha", Reloj::Hoy()},
                           {"hora", HoraActual()},
                           {"concepto", conceptoDeCaja()},
                           {"monto", QVariant::fromValue(LeerImporte(conceptos.Valor("monto")).Abs())},
                           {"recaudadora", it.value() > 0 ? QVariant(it.value()) : QVariant()},
                           {"usuario", ctx.usuario.idUsuario},
                           {"empresa", ctx.idEmpresa}})
                    .toInt();
            // Sets the link and also incluirEnCaja to 1, whatever the list held in that column, so
            // a concept with an exit is marked as included in the cash.
            c.ModificarUna(QString("UPDATE %1 SET idEntradaSalida = :caja, incluirEnCaja = 1 WHERE idConcepto = "
                                   ":idConcepto%2")
                               .arg(tabla, QLatin1String(kAlquilerDeLaEmpresa)),
                           {{"caja", idCaja}, {"idConcepto", idConcepto}, {"idEmpresa", ctx.idEmpresa}});
        }
        // Uses Modificar with no check on the number of rows: an exit that a closing took or that
        // is already gone is passed over and does not stop the save.
        for (int idCaja : cambios.cajasABorrar)
            c.Modificar("DELETE FROM ENTRADA_SALIDA WHERE idEntradaSalida = :id AND idEmpresa = :empresa "
                        "AND idCierre IS NULL AND idCierreCO IS NULL",
                        {{"id", idCaja}, {"empresa", ctx.idEmpresa}});
        return 0;
    };
    // The table's name is the type recorded with the key, so saves of tenant concepts and of owner
    // concepts are told apart.
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion, {.tipo = tabla, .escribir = escribir, .deshacer = deshacer});
    t.Confirmar();
}

// ----------------------------------------------------------- receipt messages

void PrepararListaMensajesDeRecibos(Dataset &lista)
{
    lista.SetSentencias(SentenciasDeTabla(QStringLiteral("MensajesEnRecibos"), QStringLiteral("idMensajeRecibo"),
                             {"mensaje", "idInquilino", "idPropietario", "idTipoInmueble", "activo", "fechaAlta",
                              "fechaMod", "idUsuario", "idEmpresa", "estado"}));
}

// ------------------------------------------------------------ receipt numbers

qint64 UltimoNumeroEmitido(Conexion &c, const ContextoDeTrabajo &ctx, bool inquilinos, int sucursal, int idRecaudadora)
{
    // Branch 3 gives "0003-", five characters, and the mid(5) below relies on that length to reach
    // the number.
    const QString prefijo = CompletarConCeros(QString::number(sucursal), 4) + "-";
    // Null, -1 and 0 all count as the agency's own series; a positive entity is matched exactly.
    const QString serie = idRecaudadora > 0 ? QStringLiteral("A.idRecaudadora = :ent")
                                            : QStringLiteral("COALESCE(A.idRecaudadora, -1) < 1");
    QStringList consultas;
    if (inquilinos) {
        // These two tables are filtered through the contract, which supplies both the agency and
        // the collecting entity.
        consultas << "SELECT P.numRecibo FROM PagosAlquilerEnc P INNER JOIN Alquileres A ON (A.idAlquiler = "
                     "P.idAlquiler) WHERE A.idEmpresa = :e AND " +
                         serie + " AND P.numRecibo LIKE :prefijo"
                  << "SELECT PAC.nroRecibo FROM PagosACuentaDePagoAlquiler PAC INNER JOIN PagosAlquilerEnc P ON "
                     "(P.idPago = PAC.idPagoAlquiler) INNER JOIN Alquileres A ON (A.idAlquiler = P.idAlquiler) "
                     "WHERE A.idEmpresa = :e AND " +
                         serie + " AND PAC.nroRecibo LIKE :prefijo";
        // Movements are not told apart by entity in this query, so they count only for the
        // agency's own series, and those of a consortium are left out.
        if (idRecaudadora <= 0)
            consultas << "SELECT nroRecibo FROM MovimientosCtaCte WHERE idEmpresa = :e AND idConsorcio IS NULL "
                         "AND nroRecibo LIKE :prefijo";
    } else {
        // The owner payments carry the agency and the entity themselves, so the condition is
        // written again without the alias A that `serie` uses.
        consultas << QString("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idEmpresa = :e AND %1 "
                             "AND numRecibo LIKE :prefijo")
                         .arg(idRecaudadora > 0 ? QStringLiteral("idRecaudadora = :ent")
                                                : QStringLiteral("COALESCE(idRecaudadora, -1) < 1"));
    }
    qint64 maximo = 0;
    for (const QString &sql : consultas) {
        Parametros p{{"e", ctx.idEmpresa}, {"prefijo", prefijo + "%"}};
        // :ent is bound only when the condition names it.
        if (idRecaudadora > 0)
            p.Set("ent", idRecaudadora);
        // The maximum is worked out here because the numbers are stored as text, where "0003-99"
        // would sort after "0003-100".
        QSqlQuery q = c.Ejecutar(sql, p);
        while (q.next()) {
            bool ok = false;
            // "0003-00000127" gives 127. A tail that is not a whole number, such as "12A" or
            // nothing at all, leaves ok false and is skipped, so odd numbers do not disturb the
            // maximum.
            const qint64 n = LeerTexto(q.value(0)).trimmed().mid(5).toLongLong(&ok);
            if (ok)
                maximo = std::max(maximo, n);
        }
    }
    return maximo;
}

void GrabarNumerosDeRecibos(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora, int idParametro,
                            const NumerosDeRecibos &nuevos, const NumerosDeRecibos &leidos,
                            GrabacionUnica &grabacion)
{
    ctx.ExigirEscritura(Derechos::ModuloGeneral, Derechos::Accion::Modificacion);
    // The counters as the window read them: a receipt issued meanwhile moved
    // one, and the save would hand its number out again. After an attempt
    // of unknown outcome that had been stored they hold what it wrote (found
    // as it left them, or the routine refuses): the change goes over them.
    QStringList condiciones;
    Parametros valoresLeidos;
    // The column names are literals written here, which is why they can go straight into the SQL
    // text; the values are bound as parameters.
    const std::pair<const char *, QVariant> originales[] = {{"NumSucursalInq", leidos.sucursalInq},
                                                            {"NumReciboInq", leidos.reciboInq},
                                                            {"NumSucursalProp", leidos.sucursalProp},
                                                            {"NumReciboProp", leidos.reciboProp}};
    int n = 0;
    for (const auto &[columna, valor] : originales) {
        // In SQL a comparison with = against null is never true, so a series that is switched off
        // has to be tested with IS NULL or its row would never match.
        if (valor.isNull()) {
            condiciones << QString("%1 IS NULL").arg(QLatin1String(columna));
        } else {
            // Only values that are not null take a name. With reciboInq null the conditions use
            // :o1 for NumSucursalInq, :o2 for NumSucursalProp and :o3 for NumReciboProp.
            const QString nombre = QString("o%1").arg(++n);
            condiciones << QString("%1 = :%2").arg(QLatin1String(columna), nombre);
            valoresLeidos.Set(nombre, valor);
        }
    }
    Transaccion t(c);
    const auto escribir = [&](const GrabacionUnica::Destino &d) -> qint64 {
        // Both tables have the same four counter columns, so only the table and its key change.
        // The columns are given just for modifying, as the row of parameters or of the entity must
        // already exist.
        return ColumnasDeFila(idRecaudadora > 0 ? QStringLiteral("EntidadesRecaudadoras") : QStringLiteral("Parametros"),
                              idRecaudadora > 0 ? QStringLiteral("idRecaudadora") : QStringLiteral("idParametro"))
            .AlModificar("NumSucursalInq", nuevos.sucursalInq)
            .AlModificar("NumReciboInq", nuevos.reciboInq)
            .AlModificar("NumSucursalProp", nuevos.sucursalProp)
            .AlModificar("NumReciboProp", nuevos.reciboProp)
            .Donde("idEmpresa = :idEmpresa", {{"idEmpresa", ctx.idEmpresa}})
            .ComoSeLeyo(condiciones.join(" AND "), valoresLeidos)
            .Escribir(c, d);
    };
    // The id of the existing row is passed as idRegistro, so the save is aimed at that row and not
    // at a new one. It has to follow the same test on idRecaudadora as the table name.
    GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = idRecaudadora > 0 ? QStringLiteral("EntidadesRecaudadoras") : QStringLiteral("Parametros"),
         .idRegistro = idRecaudadora > 0 ? idRecaudadora : idParametro,
         .escribir = escribir});
    t.Confirmar();
}
