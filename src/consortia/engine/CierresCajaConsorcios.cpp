/*
 * Keeps the cash closings of the consortium cash book: proposes, makes, approves, reopens and
 * deletes them, and lets a payment add or remove one movement while a closing is pending. A
 * closing is a header row plus a detail copied from the movements stamped with its id, and its
 * totals are rewritten from that detail when it changes. The writing operations take the company's
 * closings lock first and check the state after it. Cerrar, Aprobar, Desaprobar and EliminarUltimo
 * run their own transaction, while the two movement functions need the caller's.
 */
#include "consortia/engine/CierresCajaConsorcios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "consortia/engine/MovimientosCajaConsorcios.h"
#include "consortia/engine/DerechosConsorcios.h"
#include "consortia/engine/OrdenesDePago.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

namespace CierresCajaConsorcios {

// Both hooks may be empty. GanchoCierre runs in Cerrar after the checks and before the header is
// inserted; GanchoMovimientoACierre runs between the check of the pending state and the stamp.
// Each is called with the lock held, and an exception thrown from one leaves before anything is
// confirmed.
std::function<void()> GanchoCierre;
std::function<void()> GanchoMovimientoACierre;

namespace {

// Shared by UltimoCierre and LeerCierre, whose rows leerCierre reads: a column that function comes
// to need has to be added here.
const QString ColumnasCierre = QStringLiteral(
    "idCierre, nro, fechaIni, horaIni, fechaFin, horaFin, saldoAnt, totalIngresos, totalEgresos, saldo, aprobado");

DatosCierre leerCierre(const QSqlQuery &q)
{
    DatosCierre d;
    // The general cash book's reader fills the base part only; the cast keeps the assignment to
    // that part, and aprobado, which exists just in the derived type, is read separately.
    static_cast<CierresCaja::DatosCierre &>(d) = CierresCaja::LeerFilaCierre(q);
    d.aprobado = LeerBooleano(q.value(QStringLiteral("aprobado")), false);
    return d;
}

// The refusal lines as one error text (without the leading "- ").
[[noreturn]] void rechazar(const QStringList &lineas)
{
    QStringList texto;
    for (const QString &l : lineas)
        texto << (l.startsWith(QStringLiteral("- ")) ? l.mid(2) : l);
    throw ErrorVardelia(texto.join(QLatin1Char('\n')));
}

QStringList lineasUltimo(const QString &accion, const std::optional<DatosCierre> &ultimo)
{
    // With no closing at all the second line ends at the colon. Both lines carry the "- " of the
    // dialogs' lists, which rechazar takes off when the refusal becomes an exception.
    return {QStringLiteral("- Solo puede %1 el último cierre generado.").arg(accion),
            QStringLiteral("- El último nro de cierre generado es:") +
                (ultimo ? QStringLiteral(" %1").arg(ultimo->nro) : QString())};
}

// The closing's totals, as the sums of its detail rows.
void escribirTotales(Conexion &c, int idEmpresa, int idCierre)
{
    const MovimientosCaja::Totales t = MovimientosCaja::TotalesDeMovimientos(
        c, QStringLiteral("SELECT total AS Total FROM CierresDeCajaConsorciosDet WHERE idCierre = :idCierre"),
        {{QStringLiteral("idCierre"), idCierre}});
    // The totals are computed afresh rather than adjusted by the difference, so repeating the call
    // over the same detail writes the same figures.
    c.ModificarUna(QStringLiteral("UPDATE CierresDeCajaConsorcios SET totalIngresos = :ingresos, "
                                  "totalEgresos = :egresos, saldo = :saldo WHERE idCierre = :idCierre "
                                  "AND idEmpresa = :idEmpresa"),
                   {{QStringLiteral("ingresos"), t.ingresos.AVariant()},
                    {QStringLiteral("egresos"), t.egresos.AVariant()},
                    {QStringLiteral("saldo"), t.Saldo().AVariant()},
                    {QStringLiteral("idCierre"), idCierre},
                    {QStringLiteral("idEmpresa"), idEmpresa}});
}

// The closing's detail holds its approved payment orders, and only those:
// an order approved since leaves its row there, one sent back to pending
// takes it out; the totals are written again as the sums of the detail.
// Two statements whatever the number of orders: the detail's key (closing,
// kind, movement) finds each row at once.
void actualizarOrdenesEnDetalle(Conexion &c, int idEmpresa, int idCierre)
{
    const Parametros p{{QStringLiteral("idCierre"), idCierre},
                       {QStringLiteral("idEmpresa"), idEmpresa},
                       {QStringLiteral("tipo"), int(MovimientosCajaConsorcios::OrdenDePago)}};
    // If the detail holds orders 4, 5 and 6 and 5 went back to pending, the subquery gives 4 and 6
    // and only the row of 5 goes. The tipo condition protects other movements that happen to have
    // the same id.
    const int quitadas = c.Modificar(
        QStringLiteral("DELETE FROM CierresDeCajaConsorciosDet WHERE idCierre = :idCierre AND tipoMovimiento = :tipo "
                       "AND idMovimiento NOT IN (SELECT O.idOrden FROM CO_OrdenesDePago O WHERE O.idCierre = :idCierre "
                       "AND O.idEmpresa = :idEmpresa AND O.idEstado = 2)"),
        p);
    MovimientosCajaConsorcios::Filtro ordenes = MovimientosCajaConsorcios::FiltroDeCierre(idCierre);
    // Settlements and the other cash entries are left out: they were copied when the closing was
    // made or when the movement joined it, and approving or reopening does not alter them.
    ordenes.incluirLiquidaciones = false;
    ordenes.incluirES = false;
    const int nuevas = MovimientosCajaConsorcios::CopiarADetalle(c, idCierre, ordenes, idEmpresa, true);
    // With no row taken out or added the sums cannot have changed, so the header is left
    // untouched.
    if (quitadas > 0 || nuevas > 0)
        escribirTotales(c, idEmpresa, idCierre);
}

void marcarAprobado(Conexion &c, int idEmpresa, int idCierre, bool aprobado)
{
    // The previous state is part of the condition: to approve, the row must still hold 0 or null,
    // and to reopen, 1. If it no longer does, no row matches and the call ends in the message
    // about another desk.
    c.ModificarUna(QStringLiteral("UPDATE CierresDeCajaConsorcios SET aprobado = :nuevo, fechaMod = :hoy "
                                  "WHERE idCierre = :idCierre AND idEmpresa = :idEmpresa "
                                  "AND COALESCE(aprobado, 0) = :anterior"),
                   {{QStringLiteral("nuevo"), aprobado ? 1 : 0},
                    {QStringLiteral("anterior"), aprobado ? 0 : 1},
                    {QStringLiteral("hoy"), Reloj::Hoy()},
                    {QStringLiteral("idCierre"), idCierre},
                    {QStringLiteral("idEmpresa"), idEmpresa}},
                   QStringLiteral("El cierre de caja fue modificado desde otro puesto. Vuelva a abrir la lista de cierres."));
}

// The ids (and numbers) of the closing's payment orders in a state.
QList<QPair<int, int>> ordenesDelCierre(Conexion &c, int idEmpresa, int idCierre, int idEstado)
{
    // The rows are gathered into a list before returning, so Desaprobar can change the state of
    // the orders while it walks them without disturbing the query that found them. An order
    // without a number is listed as 0.
    QList<QPair<int, int>> r;
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idOrden, nroOrden FROM CO_OrdenesDePago WHERE idCierre = :idCierre "
                                            "AND idEmpresa = :idEmpresa AND idEstado = :idEstado ORDER BY idOrden"),
                             {{QStringLiteral("idCierre"), idCierre},
                              {QStringLiteral("idEmpresa"), idEmpresa},
                              {QStringLiteral("idEstado"), idEstado}});
    while (q.next())
        r.append({q.value(0).toInt(), LeerEntero(q.value(1), 0)});
    return r;
}

std::optional<DatosCierre> cierreExistente(Conexion &c, int idEmpresa, int idCierre)
{
    // A closing of another company is also reported as gone, since LeerCierre filters by company.
    // Callers may dereference the result without testing it.
    auto cierre = LeerCierre(c, idEmpresa, idCierre);
    if (!cierre)
        throw ErrorConcurrencia(QStringLiteral("El cierre de caja ya no existe: fue eliminado desde otro puesto."));
    return cierre;
}

} // namespace

std::optional<DatosCierre> UltimoCierre(Conexion &c, int idEmpresa)
{
    // The last closing is the one with the highest number, not the latest id or date. Cerrar keeps
    // this meaningful by demanding a number above the existing ones.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT ") + ColumnasCierre +
                                 QStringLiteral(" FROM CierresDeCajaConsorcios WHERE idEmpresa = :idEmpresa "
                                                "ORDER BY nro DESC LIMIT 1"),
                             {{QStringLiteral("idEmpresa"), idEmpresa}});
    if (!q.next())
        return std::nullopt;
    return leerCierre(q);
}

std::optional<DatosCierre> LeerCierre(Conexion &c, int idEmpresa, int idCierre)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT ") + ColumnasCierre +
                                 QStringLiteral(" FROM CierresDeCajaConsorcios WHERE idCierre = :idCierre "
                                                "AND idEmpresa = :idEmpresa"),
                             {{QStringLiteral("idCierre"), idCierre}, {QStringLiteral("idEmpresa"), idEmpresa}});
    if (!q.next())
        return std::nullopt;
    return leerCierre(q);
}

bool HayCierrePendiente(Conexion &c, int idEmpresa)
{
    // A null aprobado counts as pending, in line with the false default of leerCierre and the
    // condition of marcarAprobado.
    return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CierresDeCajaConsorcios WHERE idEmpresa = :idEmpresa "
                                    "AND COALESCE(aprobado, 0) = 0"),
                     {{QStringLiteral("idEmpresa"), idEmpresa}})
               .toInt()
           > 0;
}

// Only reads and fills a proposal for the dialog: neither the number nor the period is reserved,
// which is why Cerrar checks again under the lock. With no previous closing, ProponerTras receives
// a null pointer.
DatosCierre Proponer(Conexion &c, int idEmpresa, const MovimientosCaja::Totales &mostrados)
{
    DatosCierre d;
    const auto ultimo = UltimoCierre(c, idEmpresa);
    CierresCaja::ProponerTras(d, ultimo ? &*ultimo : nullptr, mostrados.ingresos, mostrados.egresos);
    return d;
}

QStringList Validar(const QString &numero, const std::optional<DatosCierre> &ultimo)
{
    // The general check works on the base type, so the copy drops aprobado; an empty optional
    // stays empty and means there is no closing yet.
    std::optional<CierresCaja::DatosCierre> general;
    if (ultimo)
        general = *ultimo;
    return CierresCaja::Validar(numero, general);
}

// Makes the closing, or completes the one left by an earlier attempt with the same grabacion, and
// returns it as stored. idUltimoVisto is the last closing the dialog showed, 0 if there was none;
// left empty, that comparison is skipped. The caller keeps grabacion between attempts, since it is
// what recognises a repeat.
DatosCierre Cerrar(Conexion &c, const ContextoDeTrabajo &ctx, int nro, const QDate &fechaFin, const QString &horaFin,
                   GrabacionUnica &grabacion, std::optional<int> idUltimoVisto)
{
    ExigirAltaConsorcios(ctx);
    if (nro < 0)
        throw ErrorVardelia(QStringLiteral("Debe indicar número de cierre."));
    const int empresa = ctx.idEmpresa;
    Transaccion t(c);
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // Taken before the first read, so the last closing and the pending state found below still
        // hold when the new row is written.
        CierresCaja::BloquearCierres(c, empresa);
        if (destino.cambio) {
            // The closing the attempt of unknown outcome made, found as it left
            // it (Grabar): what the dialog changed since is its number.
            const int idCierre = int(destino.id);
            const auto hecho = cierreExistente(c, empresa, idCierre);
            const auto ultimo = UltimoCierre(c, empresa);
            // A later closing would already have taken its end and its balance as a starting
            // point, so nothing may be changed here any more.
            if (!ultimo || ultimo->idCierre != idCierre)
                throw ErrorVardelia(QStringLiteral("No se grabó el cambio: el cierre de caja nro %1 ya había quedado "
                                                   "registrado y ya no es el último.")
                                        .arg(hecho->nro));
            // The stored period decided which movements were stamped. Another end would need a new
            // stamping, which this branch does not do, so a different date or time is refused and
            // only the number can change.
            if (hecho->fechaFin != fechaFin || hecho->horaFin != horaFin)
                throw ErrorVardelia(QStringLiteral("No se grabó el cambio: el cierre de caja nro %1 ya había quedado "
                                                   "registrado hasta el %2 a las %3.")
                                        .arg(hecho->nro)
                                        .arg(FormatearFecha(hecho->fechaFin), hecho->horaFin));
            if (hecho->nro != nro) {
                // The closing itself is left out of the maximum. With others up to 7 and this one
                // stored as 9, changing it to 8 is valid; counting its own 9 would refuse it.
                const QVariant anterior = c.Escalar(QStringLiteral("SELECT MAX(nro) FROM CierresDeCajaConsorcios "
                                                                   "WHERE idEmpresa = :idEmpresa AND idCierre <> :idCierre"),
                                                    {{QStringLiteral("idEmpresa"), empresa},
                                                     {QStringLiteral("idCierre"), idCierre}});
                // The first closing, which starts the series approved, is number 0.
                if (anterior.isNull())
                    throw ErrorVardelia(QStringLiteral("No se grabó el cambio: el cierre de caja que inicia la serie ya "
                                                       "había quedado registrado con el nro 0."));
                if (nro <= anterior.toInt())
                    throw ErrorVardelia(CierresCaja::LineaNumeroMayorA(anterior.toInt()).mid(2));
                c.ModificarUna(QStringLiteral("UPDATE CierresDeCajaConsorcios SET nro = :nro, fechaMod = :hoy "
                                              "WHERE idCierre = :idCierre AND idEmpresa = :idEmpresa"),
                               {{QStringLiteral("nro"), nro},
                                {QStringLiteral("hoy"), Reloj::Hoy()},
                                {QStringLiteral("idCierre"), idCierre},
                                {QStringLiteral("idEmpresa"), empresa}});
            }
            return idCierre;
        }
        // Checked again here: another desk may have closed since the dialog opened.
        const auto ultimo = UltimoCierre(c, empresa);
        // Stops a closing whose proposed figures were based on a last closing that has since been
        // replaced or deleted.
        if (idUltimoVisto)
            CierresCaja::ExigirMismoUltimoCierre(*idUltimoVisto, ultimo ? ultimo->idCierre : 0, ultimo ? ultimo->nro : 0);
        // Gaps are allowed, repeats and steps back are not: after number 12, both 11 and 12 are
        // refused, while 13 and 20 pass.
        if (ultimo && nro <= ultimo->nro)
            throw ErrorVardelia(CierresCaja::LineaNumeroMayorA(ultimo->nro).mid(2));
        // Together with Desaprobar, which accepts only the last closing, this keeps a pending
        // closing at the end of the series, so its balance is not yet the start of another.
        if (HayCierrePendiente(c, empresa))
            throw ErrorVardelia(QStringLiteral("No se puede realizar cierres de caja ya que tiene un cierre de caja "
                                               "pendiente de aprobación."));
        if (GanchoCierre)
            GanchoCierre();

        DatosCierre d;
        d.nro = nro;
        // Each period starts at the exact end of the previous one: if that closed on the 31st at
        // 18:30, this one starts on the 31st at 18:30. The first starts at FechaInicial, at 00:00,
        // with a zero balance.
        d.fechaIni = ultimo ? ultimo->fechaFin : CierresCaja::FechaInicial();
        d.horaIni = ultimo ? ultimo->horaFin : QStringLiteral("00:00");
        d.fechaFin = fechaFin;
        d.horaFin = horaFin;
        d.saldoAnt = ultimo ? ultimo->saldo : Importe();
        // The first closing starts the series approved.
        d.aprobado = !ultimo && nro == 0;
        // The id is needed at once for the stamps and the detail, hence RETURNING. The totals go
        // in as 0 and are written once the detail exists. Being first is not enough to be
        // approved: a first closing numbered 5 is stored as pending and does get its totals.
        d.idCierre = c.Escalar(QStringLiteral("INSERT INTO CierresDeCajaConsorcios (nro, fechaIni, horaIni, fechaFin, "
                                              "horaFin, saldoAnt, totalIngresos, totalEgresos, saldo, aprobado, idEmpresa, "
                                              "idUsuario, fechaAlta, estado) VALUES (:nro, :fechaIni, :horaIni, :fechaFin, "
                                              ":horaFin, :saldoAnt, 0, 0, 0, :aprobado, :idEmpresa, :idUsuario, :fechaAlta, "
                                              "'A') RETURNING idCierre"),
                               {{QStringLiteral("nro"), nro},
                                {QStringLiteral("fechaIni"), d.fechaIni},
                                {QStringLiteral("horaIni"), d.horaIni},
                                {QStringLiteral("fechaFin"), d.fechaFin},
                                {QStringLiteral("horaFin"), d.horaFin},
                                {QStringLiteral("saldoAnt"), d.saldoAnt.AVariant()},
                                {QStringLiteral("aprobado"), d.aprobado ? 1 : 0},
                                {QStringLiteral("idEmpresa"), empresa},
                                {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
                                {QStringLiteral("fechaAlta"), Reloj::Hoy()}})
                          .toInt();

        // The rows are stamped first and then read back by their stamp: what the
        // detail copies and the totals count is exactly what was stamped, also
        // when another desk posts or changes a movement meanwhile (a stamped row
        // is frozen for every writer). The first closing, number 0, initialises
        // the cash: it stamps every open movement and copies them, with zero
        // totals.
        // A closing approved as it is made never runs the approval that takes
        // its pending payment orders: they stay open, and the closing of the
        // period in which they are approved takes them.
        MovimientosCajaConsorcios::Sellar(c, d.idCierre, empresa, !d.aprobado);
        // Depends on the stamps just set, because the filter picks the movements by this closing's
        // id.
        MovimientosCajaConsorcios::CopiarADetalle(c, d.idCierre, MovimientosCajaConsorcios::FiltroDeCierre(d.idCierre),
                                                  empresa);
        if (!d.aprobado)
            escribirTotales(c, empresa, d.idCierre);
        return d.idCierre;
    };
    const qint64 id = GrabacionUnica::Grabar(
        c, empresa, grabacion, {.tipo = QStringLiteral("CierresDeCajaConsorcios"), .escribir = escribirEn});
    if (grabacion.YaHecha()) {
        // Made by the attempt whose confirmation was lost: that closing.
        const auto hecho = LeerCierre(c, empresa, int(grabacion.IdPrevio()));
        if (!hecho)
            throw ErrorConcurrencia(QStringLiteral("El cierre de caja ya hecho fue eliminado desde otro puesto."));
        t.Confirmar();
        return *hecho;
    }
    // Read back before confirming because the totals were written after the header, so the values
    // held while inserting are not the final ones.
    const auto guardado = LeerCierre(c, empresa, int(id));
    t.Confirmar();
    return *guardado;
}

// An empty list means the closing can be approved. Being the last is not asked for here, unlike
// when reopening or deleting.
QStringList ProblemasParaAprobar(Conexion &c, int idEmpresa, int idCierre)
{
    const auto cierre = cierreExistente(c, idEmpresa, idCierre);
    if (cierre->aprobado)
        return {QStringLiteral("- No es posible aprobar un cierre aprobado.")};
    return {};
}

QStringList ProblemasParaDesaprobar(Conexion &c, int idEmpresa, int idCierre)
{
    const auto cierre = cierreExistente(c, idEmpresa, idCierre);
    QStringList r;
    if (!cierre->aprobado)
        r << QStringLiteral("- No es posible desaprobar un cierre pendiente de aprobación.");
    else if (cierre->nro == 0)
        r << QStringLiteral("- No es posible desaprobar el cierre nro 0.");
    // Checked whatever the first test gave, so the user sees every reason at once: reopening
    // closing 0 when closing 1 exists gives the line about number 0 and the two about the last
    // closing.
    const auto ultimo = UltimoCierre(c, idEmpresa);
    if (!ultimo || ultimo->idCierre != idCierre)
        r << lineasUltimo(QStringLiteral("desaprobar"), ultimo);
    return r;
}

QStringList ProblemasParaEliminar(Conexion &c, int idEmpresa, int idCierre)
{
    const auto cierre = cierreExistente(c, idEmpresa, idCierre);
    QStringList r;
    // Number 0 is exempt because it is approved from the start and cannot be reopened; otherwise
    // it could not be deleted even as the only closing. An approved closing 3 has to be reopened
    // first.
    if (cierre->aprobado && cierre->nro != 0)
        r << QStringLiteral("- No es posible eliminar un cierre aprobado.");
    const auto ultimo = UltimoCierre(c, idEmpresa);
    if (!ultimo || ultimo->idCierre != idCierre)
        r << lineasUltimo(QStringLiteral("eliminar"), ultimo);
    return r;
}

QString Aprobar(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre)
{
    ExigirModificacionConsorcios(ctx);
    Transaccion t(c);
    CierresCaja::BloquearCierres(c, ctx.idEmpresa);
    // Repeated under the lock, since what a window checked earlier may no longer be true.
    const QStringList problemas = ProblemasParaAprobar(c, ctx.idEmpresa, idCierre);
    if (!problemas.isEmpty())
        rechazar(problemas);
    // An order approved from its list meanwhile stays as it is. Approved,
    // the closing's orders are money paid out of this closing: they join its
    // detail and its totals.
    OrdenesDePago::AprobarPendientesDelCierre(c, ctx, idCierre);
    // Must follow the approval of the orders: the detail takes approved ones, so run earlier it
    // would miss those approved just now.
    actualizarOrdenesEnDetalle(c, ctx.idEmpresa, idCierre);
    marcarAprobado(c, ctx.idEmpresa, idCierre, true);
    t.Confirmar();
    return QStringLiteral("El cierre de caja fue aprobado correctamente.");
}

QString Desaprobar(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre)
{
    ExigirModificacionConsorcios(ctx);
    Transaccion t(c);
    CierresCaja::BloquearCierres(c, ctx.idEmpresa);
    const QStringList problemas = ProblemasParaDesaprobar(c, ctx.idEmpresa, idCierre);
    if (!problemas.isEmpty())
        rechazar(problemas);
    QStringList liquidadas;
    // The id changes the order and the number is what the user is told. An order that cannot go
    // back is no error: of 10, 11 and 12 with 11 already settled, 10 and 12 become pending, and 11
    // stays approved and is named in the message.
    for (const auto &orden : ordenesDelCierre(c, ctx.idEmpresa, idCierre, OrdenesDePago::Aprobada))
        if (!OrdenesDePago::DevolverAPendienteSiLibre(c, ctx, orden.first))
            liquidadas << QString::number(orden.second);
    // Runs once the loop is over, so the orders sent back leave the detail and the totals while
    // the settled ones keep their rows.
    actualizarOrdenesEnDetalle(c, ctx.idEmpresa, idCierre);
    marcarAprobado(c, ctx.idEmpresa, idCierre, false);
    t.Confirmar();
    QString mensaje = QStringLiteral("El cierre de caja fue desaprobado correctamente.");
    if (!liquidadas.isEmpty())
        mensaje += QStringLiteral("\nSiguen aprobadas, porque su gasto ya fue liquidado, las órdenes de pago nro: ") +
                   liquidadas.join(QStringLiteral(", "));
    return mensaje;
}

int EliminarUltimo(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre)
{
    ExigirBajaConsorcios(ctx);
    Transaccion t(c);
    CierresCaja::BloquearCierres(c, ctx.idEmpresa);
    const QStringList problemas = ProblemasParaEliminar(c, ctx.idEmpresa, idCierre);
    if (!problemas.isEmpty())
        rechazar(problemas);
    // Frees the movements so that a later closing can take them. Without this they would stay
    // stamped with the id of a closing that no longer exists.
    const int filas = MovimientosCajaConsorcios::QuitarSello(c, idCierre, ctx.idEmpresa);
    const Parametros p{{QStringLiteral("idCierre"), idCierre}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    // The detail is filtered by closing alone; that it belongs to this company was established by
    // ProblemasParaEliminar.
    c.Modificar(QStringLiteral("DELETE FROM CierresDeCajaConsorciosDet WHERE idCierre = :idCierre"),
                {{QStringLiteral("idCierre"), idCierre}});
    c.ModificarUna(QStringLiteral("DELETE FROM CierresDeCajaConsorcios WHERE idCierre = :idCierre "
                                  "AND idEmpresa = :idEmpresa"),
                   p);
    t.Confirmar();
    return filas;
}

void AgregarMovimientoACierre(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre, int tipo, int idMovimiento)
{
    ExigirAltaConsorcios(ctx);
    // The stamp, the detail row and the totals have to stand or fall with the payment the caller
    // is writing, so this function confirms nothing itself and refuses to run outside a
    // transaction.
    c.ExigirTransaccion(QStringLiteral("registrar un movimiento en un cierre de caja de consorcios"));
    // Held like every action on the closings, so that an approval or a
    // deletion runs wholly before or after this movement joins.
    CierresCaja::BloquearCierres(c, ctx.idEmpresa);
    const auto cierre = LeerCierre(c, ctx.idEmpresa, idCierre);
    if (!cierre)
        throw ErrorConcurrencia(QStringLiteral("El cierre de caja ya no existe: fue eliminado desde otro puesto."));
    if (cierre->aprobado)
        throw ErrorVardelia(QStringLiteral("El cierre de caja nro %1 ya fue aprobado: solo se pueden registrar "
                                           "movimientos en un cierre de caja pendiente de aprobación.")
                                .arg(cierre->nro));
    if (GanchoMovimientoACierre)
        GanchoMovimientoACierre();
    // The stamp comes first because FiltroDeCierre looks for stamped rows; the movement would not
    // be found otherwise.
    MovimientosCajaConsorcios::SellarMovimiento(c, idCierre, ctx.idEmpresa, tipo, idMovimiento);
    MovimientosCajaConsorcios::Filtro f = MovimientosCajaConsorcios::FiltroDeCierre(idCierre);
    // Narrows the copy to the movement that joins. The plain closing filter would cover all its
    // movements, including those already in the detail.
    f.tipo = tipo;
    f.idMovimiento = idMovimiento;
    MovimientosCajaConsorcios::CopiarADetalle(c, idCierre, f, ctx.idEmpresa);
    escribirTotales(c, ctx.idEmpresa, idCierre);
}

void QuitarMovimientoDeCierre(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre, int tipo, int idMovimiento)
{
    // The right of the payment that put it there and changes it now.
    ExigirAltaConsorcios(ctx);
    c.ExigirTransaccion(QStringLiteral("quitar un movimiento de un cierre de caja de consorcios"));
    CierresCaja::BloquearCierres(c, ctx.idEmpresa);
    const auto cierre = cierreExistente(c, ctx.idEmpresa, idCierre);
    if (cierre->aprobado)
        throw ErrorVardelia(QStringLiteral("El cierre de caja nro %1 ya fue aprobado: sus movimientos no se pueden "
                                           "modificar.")
                                .arg(cierre->nro));
    // Undoes what AgregarMovimientoACierre did: the stamp, the detail row, then the totals. Kind
    // and id go together in both steps, because the id alone does not identify a movement.
    MovimientosCajaConsorcios::QuitarSelloDeMovimiento(c, idCierre, ctx.idEmpresa, tipo, idMovimiento);
    c.Modificar(QStringLiteral("DELETE FROM CierresDeCajaConsorciosDet WHERE idCierre = :idCierre "
                               "AND tipoMovimiento = :tipo AND idMovimiento = :idMovimiento"),
                {{QStringLiteral("idCierre"), idCierre},
                 {QStringLiteral("tipo"), tipo},
                 {QStringLiteral("idMovimiento"), idMovimiento}});
    // Comes after the DELETE, as the sums are read from the rows that remain.
    escribirTotales(c, ctx.idEmpresa, idCierre);
}

void AbrirCierres(Dataset &destino, Conexion &c, int idEmpresa)
{
    // The closings shown stay until the new ones are read. The closing that
    // starts the series shows no start, as in the general cash book.
    destino.SetSQL(
        QStringLiteral("SELECT C.idCierre, C.nro, ") + CierresCaja::SqlInicioDelCierre(QStringLiteral("C")) +
        QStringLiteral(", C.fechaFin, C.horaFin, C.saldoAnt, C.totalIngresos, "
        "C.totalEgresos, C.saldo, C.aprobado, C.fechaAlta, C.idUsuario, COALESCE(U.Nombre, '') AS Usuario, "
        "CASE WHEN C.aprobado = 1 THEN 'Aprobado' ELSE 'Pendiente' END AS CierreAprobado "
        "FROM CierresDeCajaConsorcios C LEFT JOIN Usuarios U ON U.idUsuario = C.idUsuario "
        "WHERE C.idEmpresa = :idEmpresa ORDER BY C.nro DESC"));
    destino.SetParametro(QStringLiteral("idEmpresa"), idEmpresa);
    // This parameter belongs to the fragment SqlInicioDelCierre adds to the query, so it is needed
    // although the text written here does not show it.
    destino.SetParametro(QStringLiteral("inicioSerie"), CierresCaja::FechaInicial());
    destino.Abrir(c);
}

void AbrirDetalle(Dataset &destino, Conexion &c, int idEmpresa, int idCierre, int verMovsTipo)
{
    // Unlike the list of closings, the previous rows go first, so the detail of one closing is not
    // left on view under another if the query fails.
    destino.Cerrar();
    destino.SetSQL(QStringLiteral(
        "SELECT D.fecha AS Fecha, D.hora AS Hora, D.movimiento AS Movimiento, D.detalle AS Detalle, "
        "D.total AS Total, D.usuario AS Usuario, D.idMovimiento AS IdMovimiento, D.tipoMovimiento AS TipoMovimeinto, "
        "COALESCE(D.excluirDeCaja, 0) AS excluirDeCaja FROM CierresDeCajaConsorciosDet D "
        "JOIN CierresDeCajaConsorcios C ON C.idCierre = D.idCierre "
        "WHERE D.idCierre = :idCierre AND C.idEmpresa = :idEmpresa "
        "AND (:verMovsTipo = -1 OR COALESCE(D.excluirDeCaja, 0) = :verMovsTipo)"));
    destino.SetParametro(QStringLiteral("idCierre"), idCierre);
    destino.SetParametro(QStringLiteral("idEmpresa"), idEmpresa);
    // -1 shows every row, 0 those that count in the cash (a null excluirDeCaja included) and 1
    // those excluded from it.
    destino.SetParametro(QStringLiteral("verMovsTipo"), verMovsTipo);
    destino.Abrir(c);
    // The query has no ORDER BY; the order comes from this shared routine, which needs the dataset
    // already open.
    MovimientosCaja::OrdenarMovimientos(destino);
}

}
