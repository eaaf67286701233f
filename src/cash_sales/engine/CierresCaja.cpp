/*
 * Makes, renumbers and deletes the agency's cash closings, keeping them a chain in which each new
 * one starts at the end and balance of the one before. The proposal and validation functions only
 * read, without a lock, so their answers can be out of date by the time the user confirms. The two
 * writing functions therefore open a transaction, lock the agency and check again before they
 * change anything. A new closing is inserted first, its id is then stamped on the movements, and
 * its totals are computed from that stamp, so those steps cannot change places.
 */
#include "cash_sales/engine/CierresCaja.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"

namespace CierresCaja {

// The caller must have moved the query to a row. Columns are found by name, and one left out of
// the SELECT gives an invalid value rather than an error, so a new field needs its column in every
// query read through here.
DatosCierre LeerFilaCierre(const QSqlQuery &q)
{
    DatosCierre d;
    d.idCierre = LeerEntero(q.value("idCierre"), 0);
    d.nro = LeerEntero(q.value("nro"), 0);
    d.fechaIni = LeerFecha(q.value("fechaIni"));
    d.horaIni = LeerTexto(q.value("horaIni"));
    d.fechaFin = LeerFecha(q.value("fechaFin"));
    d.horaFin = LeerTexto(q.value("horaFin"));
    d.saldoAnt = LeerImporte(q.value("saldoAnt"));
    d.totalIngresos = LeerImporte(q.value("totalIngresos"));
    d.totalEgresos = LeerImporte(q.value("totalEgresos"));
    d.saldo = LeerImporte(q.value("saldo"));
    return d;
}

// Call it inside a transaction and before reading the last closing: otherwise two desks could both
// read number 7 and both insert 8. The lock is on the agency's row because that row exists even
// when there is no closing yet.
void BloquearCierres(Conexion &c, int idEmpresa)
{
    c.EjecutarBloqueando(QStringLiteral("SELECT idEmpresa FROM Empresa WHERE idEmpresa = :idEmpresa"),
                         {{"idEmpresa", idEmpresa}});
}

// Written as a dialog line; code that throws it as an error cuts the leading "- " with mid(2).
QString LineaNumeroMayorA(int nro)
{
    return QStringLiteral("- El número de cierre debe ser mayor a: %1").arg(nro);
}

// Stored as the start of the first closing and compared with later to recognise it, so another
// value here would no longer match the closings already recorded.
QDate FechaInicial()
{
    return QDate(1899, 12, 30);
}

bool EsInicioDeLaSerie(const QDate &fechaIni)
{
    return !fechaIni.isValid() || fechaIni == FechaInicial();
}

// The time is also decided by the date, since "00:00" alone could be the real start of a later
// closing.
QString SqlInicioDelCierre(const QString &alias)
{
    return QStringLiteral("CASE WHEN %1.fechaIni = :inicioSerie THEN NULL ELSE %1.fechaIni END AS fechaIni, "
                          "CASE WHEN %1.fechaIni = :inicioSerie THEN NULL ELSE %1.horaIni END AS horaIni")
        .arg(alias);
}

// With 12 seen, a last id of 15 means a closing was made, and 11 or 0 means that 12 was deleted.
// If 12 was deleted and 13 made since, the message is that of a new closing. With none seen and
// none now, both are 0 and it passes.
void ExigirMismoUltimoCierre(int idVisto, int idUltimo, int nroUltimo, const QString &desdeCuando)
{
    if (idUltimo == idVisto)
        return;
    const QString cuando = desdeCuando.isEmpty() ? QStringLiteral("mientras se preparaba este cierre") : desdeCuando;
    const QString despues = QStringLiteral(" No se cerró nada: la caja se vuelve a cargar para que revise sus "
                                           "movimientos antes de cerrarla.");
    if (idUltimo > idVisto)
        throw ErrorCierresCambiados(QStringLiteral("Otro puesto hizo el cierre de caja nro %1 %2: los movimientos que "
                                                   "se mostraban pueden haber quedado en ese cierre.")
                                        .arg(nroUltimo)
                                        .arg(cuando)
                                    + despues);
    throw ErrorCierresCambiados(QStringLiteral("Otro puesto eliminó el último cierre de caja %1.").arg(cuando) + despues);
}

namespace {

// The columns LeerFilaCierre reads, shared by the two helpers below.
const char *const ColumnasCierre = "idCierre, nro, fechaIni, horaIni, fechaFin, horaFin, saldoAnt, totalIngresos, "
                                   "totalEgresos, saldo";

// The agency's closing `idCierre`, as stored.
DatosCierre leerCierre(Conexion &c, int idEmpresa, int idCierre)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT %1 FROM CierresDeCaja WHERE idCierre = :idCierre "
                                            "AND idEmpresa = :idEmpresa")
                                 .arg(QLatin1String(ColumnasCierre)),
                             {{"idCierre", idCierre}, {"idEmpresa", idEmpresa}});
    // The id was known to the caller, so finding no row means the closing has been deleted since.
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El cierre de caja ya hecho fue eliminado desde otro puesto."));
    const DatosCierre d = LeerFilaCierre(q);
    q.finish();
    return d;
}

// The agency's closing before number `nro`; none when it is the first.
std::optional<DatosCierre> cierreAnterior(Conexion &c, int idEmpresa, int nro)
{
    // Numbers may skip, so the previous closing is searched for and not taken as nro - 1: with 5
    // and 9 stored, the one before 9 is 5.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT %1 FROM CierresDeCaja WHERE idEmpresa = :idEmpresa AND nro < :nro "
                                            "ORDER BY nro DESC LIMIT 1")
                                 .arg(QLatin1String(ColumnasCierre)),
                             {{"idEmpresa", idEmpresa}, {"nro", nro}});
    if (!q.next())
        return std::nullopt;
    return LeerFilaCierre(q);
}

}

std::optional<DatosCierre> UltimoCierre(Conexion &c, int idEmpresa)
{
    // The highest number decides, not the id or the date. Without BloquearCierres the answer can
    // change right after it is read.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idCierre, nro, fechaIni, horaIni, fechaFin, horaFin, saldoAnt, "
                                            "totalIngresos, totalEgresos, saldo FROM CierresDeCaja "
                                            "WHERE idEmpresa = :idEmpresa ORDER BY nro DESC LIMIT 1"),
                             {{"idEmpresa", idEmpresa}});
    if (!q.next())
        return std::nullopt;
    return LeerFilaCierre(q);
}

DatosCierre Proponer(Conexion &c, int idEmpresa, const Importe &ingresos, const Importe &egresos)
{
    DatosCierre d;
    const auto ultimo = UltimoCierre(c, idEmpresa);
    ProponerTras(d, ultimo ? &*ultimo : nullptr, ingresos, egresos);
    return d;
}

// After closing 4, which ended 31/5 at 18:30 with a balance of 1200, it proposes number 5 starting
// 31/5 at 18:30 with 1200 as previous balance. Before the first closing the previous balance and
// the totals are not assigned, so `d` must come in fresh for them to be zero.
void ProponerTras(DatosCierre &d, const DatosCierre *ultimo, const Importe &ingresos, const Importe &egresos)
{
    if (ultimo) {
        d.nro = ultimo->nro + 1;
        d.fechaIni = ultimo->fechaFin;
        d.horaIni = ultimo->horaFin;
        d.saldoAnt = ultimo->saldo;
    } else {
        d.nro = 0;
        d.fechaIni = FechaInicial();
        d.horaIni = QStringLiteral("00:00");
    }
    d.fechaFin = Reloj::Hoy();
    d.horaFin = HoraActual();
    // The first closing initialises the cash: zero totals, whatever it shows.
    if (ultimo) {
        d.totalIngresos = ingresos;
        d.totalEgresos = egresos;
        // The two are added, so exits must come in negative: 500 and -200 give 300. The previous
        // balance takes no part in this sum.
        d.saldo = ingresos + egresos;
    }
}

// With 7 as the last number, "8" and " 12 " pass and "7" is refused. "12a", "-1" and a number too
// large for an int get the same line as an empty text. With no closing yet, 0 is accepted.
QStringList Validar(const QString &numero, const std::optional<DatosCierre> &ultimo)
{
    QStringList lineas;
    const QString texto = numero.trimmed();
    if (texto.isEmpty()) {
        lineas << QStringLiteral("- Debe indicar número de cierre.");
        return lineas;
    }
    bool ok = false;
    const int nro = texto.toInt(&ok);
    if (!ok || nro < 0)
        lineas << QStringLiteral("- Debe indicar número de cierre.");
    else if (ultimo && nro <= ultimo->nro)
        lineas << LineaNumeroMayorA(ultimo->nro);
    return lineas;
}

DatosCierre Cerrar(Conexion &c, int idEmpresa, int idUsuario, int nro, const QDate &fechaFin, const QString &horaFin,
                   GrabacionUnica &grabacion, std::optional<int> idUltimoVisto)
{
    // Opened before the lock, which lasts as long as this transaction. Each refusal below is
    // thrown before Confirmar is reached.
    Transaccion t(c);
    DatosCierre d;
    // Has two routes: renumbering the closing an earlier attempt left, or making a new one. Both
    // leave the result in `d` and return the closing's id to Grabar.
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        BloquearCierres(c, idEmpresa);
        if (destino.cambio) {
            // The closing an attempt of unknown outcome made (the movements it
            // stamped, its totals), with the number typed since.
            const int idCierre = int(destino.id);
            const DatosCierre hecho = leerCierre(c, idEmpresa, idCierre);
            // Only the last closing may take another number, because a later one was already
            // numbered and started from it.
            const auto ultimo = UltimoCierre(c, idEmpresa);
            if (ultimo && ultimo->idCierre != idCierre)
                throw ErrorCierresCambiados(QStringLiteral("Otro puesto hizo el cierre de caja nro %1 después del cierre "
                                                           "nro %2: no se cambió el número del cierre.")
                                                .arg(ultimo->nro)
                                                .arg(hecho.nro));
            // Looked up by the stored number, not the one typed now. If the closing was made as 6
            // after 5, typing 8 passes and typing 5 is refused.
            const auto anterior = cierreAnterior(c, idEmpresa, hecho.nro);
            if (!anterior && hecho.nro == 0 && nro != 0)
                throw ErrorVardelia(QStringLiteral("El cierre de caja nro 0 inicializa la caja: su número no se puede "
                                                   "cambiar."));
            if (anterior && nro <= anterior->nro)
                throw ErrorVardelia(LineaNumeroMayorA(anterior->nro).mid(2));
            // Matters when there is no previous closing to compare with.
            if (nro < 0)
                throw ErrorVardelia(QStringLiteral("Debe indicar número de cierre."));
            // Only the number and the end change. The start, the previous balance, the totals and
            // the stamped movements stay as the earlier attempt left them.
            c.ModificarUna(QStringLiteral("UPDATE CierresDeCaja SET nro = :nro, fechaFin = :fechaFin, horaFin = :horaFin "
                                          "WHERE idCierre = :idCierre AND idEmpresa = :idEmpresa"),
                           {{"nro", nro},
                            {"fechaFin", fechaFin},
                            {"horaFin", horaFin},
                            {"idCierre", idCierre},
                            {"idEmpresa", idEmpresa}});
            // Read again so that the caller gets the new number and end together with the totals
            // kept.
            d = leerCierre(c, idEmpresa, idCierre);
            return idCierre;
        }
        // Checked again here: another desk may have closed since the dialog opened.
        const auto ultimo = UltimoCierre(c, idEmpresa);
        // Comes before the number check so that the user learns the real reason. If the dialog
        // proposed 8 and another desk has just made 8, the number check alone would only ask for a
        // number greater than 8.
        if (idUltimoVisto)
            ExigirMismoUltimoCierre(*idUltimoVisto, ultimo ? ultimo->idCierre : 0, ultimo ? ultimo->nro : 0);
        if (ultimo && nro <= ultimo->nro)
            throw ErrorVardelia(LineaNumeroMayorA(ultimo->nro).mid(2));
        if (nro < 0)
            throw ErrorVardelia(QStringLiteral("Debe indicar número de cierre."));

        // The start and the previous balance are taken from the last closing as read under the
        // lock, not from the dialog's proposal, so the new closing joins exactly onto the stored
        // one.
        d.nro = nro;
        d.fechaIni = ultimo ? ultimo->fechaFin : FechaInicial();
        d.horaIni = ultimo ? ultimo->horaFin : QStringLiteral("00:00");
        d.fechaFin = fechaFin;
        d.horaFin = horaFin;
        d.saldoAnt = ultimo ? ultimo->saldo : Importe();
        // The totals go in as 0 because they depend on the stamped rows, and stamping needs the id
        // this INSERT returns.
        d.idCierre = c.Escalar(QStringLiteral("INSERT INTO CierresDeCaja (nro, fechaIni, horaIni, fechaFin, horaFin, "
                                              "saldoAnt, totalIngresos, totalEgresos, saldo, idEmpresa, idUsuario, "
                                              "fechaAlta, estado) VALUES (:nro, :fechaIni, :horaIni, :fechaFin, :horaFin, "
                                              ":saldoAnt, 0, 0, 0, :idEmpresa, :idUsuario, :fechaAlta, 'A') "
                                              "RETURNING idCierre"),
                               {{"nro", nro},
                                {"fechaIni", d.fechaIni},
                                {"horaIni", d.horaIni},
                                {"fechaFin", d.fechaFin},
                                {"horaFin", d.horaFin},
                                {"saldoAnt", d.saldoAnt.AVariant()},
                                {"idEmpresa", idEmpresa},
                                {"idUsuario", idUsuario},
                                {"fechaAlta", Reloj::Hoy()}})
                          .toInt();

        MovimientosCaja::Sellar(c, d.idCierre, idEmpresa);
        if (!ultimo && nro == 0) {
            // The first closing, number 0, initialises the cash: every open
            // movement is stamped, with zero totals.
            return d.idCierre;
        }
        // The totals are those of the rows just stamped, read with the same
        // definitions as the closing detail.
        const MovimientosCaja::Totales totales =
            MovimientosCaja::CalcularTotales(c, MovimientosCaja::FiltroDeCierre(d.idCierre), idEmpresa);
        d.totalIngresos = totales.ingresos;
        d.totalEgresos = totales.egresos;
        d.saldo = totales.Saldo();
        // Replaces the zeros of the INSERT. `d` already holds the same amounts, so what is
        // returned matches the row.
        c.ModificarUna(QStringLiteral("UPDATE CierresDeCaja SET totalIngresos = :ingresos, totalEgresos = :egresos, "
                                      "saldo = :saldo WHERE idCierre = :idCierre AND idEmpresa = :idEmpresa"),
                       {{"ingresos", d.totalIngresos.AVariant()},
                        {"egresos", d.totalEgresos.AVariant()},
                        {"saldo", d.saldo.AVariant()},
                        {"idCierre", d.idCierre},
                        {"idEmpresa", idEmpresa}});
        return d.idCierre;
    };
    // Runs inside the transaction opened above. When the closing turns out to be already made, `d`
    // has to be filled from the stored row instead. That happens before Confirmar, so a closing
    // deleted meanwhile ends in an error and not in an empty result.
    GrabacionUnica::Grabar(c, idEmpresa, grabacion, {.tipo = QStringLiteral("CierresDeCaja"), .escribir = escribir});
    // Made by the attempt whose confirmation was lost: that closing.
    if (grabacion.YaHecha())
        d = leerCierre(c, idEmpresa, int(grabacion.IdPrevio()));
    t.Confirmar();
    return d;
}

// Compares ids, not numbers. It takes no lock, so a window can call it to warn early, while
// EliminarUltimo repeats it under the lock. With no closing at all it also refuses, and the number
// in the second line stays blank.
QStringList ProblemasParaEliminar(Conexion &c, int idEmpresa, int idCierre)
{
    const auto ultimo = UltimoCierre(c, idEmpresa);
    if (ultimo && ultimo->idCierre == idCierre)
        return {};
    QStringList lineas;
    lineas << QStringLiteral("- Solo puede eliminar el último cierre generado.");
    lineas << QStringLiteral("- El último nro de cierre generado es:") +
                  (ultimo ? QStringLiteral(" %1").arg(ultimo->nro) : QString());
    return lineas;
}

int EliminarUltimo(Conexion &c, int idEmpresa, int idCierre)
{
    Transaccion t(c);
    BloquearCierres(c, idEmpresa);
    const QStringList problemas = ProblemasParaEliminar(c, idEmpresa, idCierre);
    if (!problemas.isEmpty()) {
        QStringList texto;
        // The lines come with "- " for a dialog list; the error shows them plain, one per row.
        for (const QString &l : problemas)
            texto << l.mid(2);
        throw ErrorVardelia(texto.join('\n'));
    }
    // The movements are opened while the closing still exists, so none is left carrying the id of
    // a deleted one. The closing before it then becomes the last again: after deleting 8, the next
    // proposal follows 7 and is 8 once more.
    const int filas = MovimientosCaja::QuitarSello(c, idCierre, idEmpresa);
    c.ModificarUna(QStringLiteral("DELETE FROM CierresDeCaja WHERE idCierre = :idCierre AND idEmpresa = :idEmpresa"),
                   {{"idCierre", idCierre}, {"idEmpresa", idEmpresa}});
    t.Confirmar();
    return filas;
}

}
