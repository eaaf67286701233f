/*
 * Records, changes and deletes the payments of a consortium unit's debit, and reads them back for
 * listings. Debts are negative amounts and payments positive; each payment row stores the balance
 * it leaves, and that balance is the capital the next payment starts from, so payments form a
 * chain ordered by key. A partial and a total payment share one path: validate, read the debit
 * again inside the transaction, compare it with what the caller saw, then write the payment, its
 * reverse cash exit, its closing and the receipt series together. Deletion takes back the last
 * link of the chain. Both take the debit before the agency's closings, and that order must be kept
 * to avoid deadlocks.
 */
#include "consortia/engine/PagosUnidadFuncional.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "cash_sales/engine/CierresCaja.h"
#include "consortia/engine/CierresCajaConsorcios.h"
#include "consortia/engine/MovimientosCajaConsorcios.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "consortia/engine/ContextoConsorcios.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSqlQuery>

namespace {

// Shared by the two checks in registrar that find the debit's payments or capital different from
// what the caller read; the user has to reload the account because the debt shown is out of date.
QString textoPagoOtroPuesto()
{
    return QStringLiteral("Desde otro puesto se registró o eliminó un pago de este movimiento mientras tanto. Vuelva a abrir "
                          "la cuenta de la unidad y revise los pagos antes de registrar uno nuevo.");
}

} // namespace

// ------------------------------------------------------------------ reading

std::vector<PagoDeMovimiento> LeerPagosDeMovimiento(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento)
{
    // Newest first by key, the same order by which leerDebito finds the last payment and Eliminar
    // decides which one may go. The first row is therefore the end of the chain, whatever its
    // date: a payment dated earlier but entered later still comes first.
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT idPagoMovimiento, idMovimiento, fecha, hora, monto, intereses, total, baseCalInteres,"
                       " saldo, nroRecibo, depositadoEnBanco, codTransBanco, idCierre, excluirDeCaja"
                       " FROM CO_PagosMovimiento WHERE idMovimiento = :id AND idEmpresa = :idEmpresa"
                       " ORDER BY idPagoMovimiento DESC"),
        {{QStringLiteral("id"), idMovimiento}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    std::vector<PagoDeMovimiento> r;
    while (q.next()) {
        PagoDeMovimiento p;
        p.idPagoMovimiento = q.value(0).toInt();
        p.idMovimiento = q.value(1).toInt();
        p.fecha = LeerFecha(q.value(2));
        p.hora = LeerTexto(q.value(3));
        p.monto = LeerImporte(q.value(4));
        p.intereses = LeerImporte(q.value(5));
        p.total = LeerImporte(q.value(6));
        p.baseCalInteres = LeerImporte(q.value(7));
        p.saldo = LeerImporte(q.value(8));
        p.nroRecibo = LeerTexto(q.value(9));
        p.depositadoEnBanco = LeerBooleano(q.value(10), false);
        p.codTransBanco = LeerTexto(q.value(11));
        // A NULL stamp is read as 0, so 0 means that the payment is in no closing.
        p.idCierre = LeerEntero(q.value(12), 0);
        p.excluirDeCaja = LeerBooleano(q.value(13), false);
        r.push_back(p);
    }
    return r;
}

// A closing whose aprobado is NULL counts as pending, just like one with 0; the COALESCE is needed
// because a plain comparison with 0 would drop the NULL rows.
std::vector<CierrePendiente> CierresPendientesConsorcios(Conexion &c, const ContextoDeTrabajo &ctx)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idCierre, nro FROM CierresDeCajaConsorcios"
                                            " WHERE idEmpresa = :idEmpresa AND COALESCE(aprobado, 0) = 0"
                                            " ORDER BY nro"),
                             {{QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    std::vector<CierrePendiente> r;
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toInt()});
    return r;
}

// Builds the SQL text and runs nothing: the caller binds :idLiquidacion and :idEmpresa. The agency
// is tested on both the payment and its movement.
QString ConsultaPagosDeLiquidacion()
{
    // The texts come from the consortium cash's definition of a unit payment,
    // so that the list, the cash book and a closing's detail say the same.
    const MovimientosCajaConsorcios::TipoMovimiento *m =
        MovimientosCajaConsorcios::BuscarTipo(MovimientosCajaConsorcios::PagoUnidad);
    // Estado follows the stamp alone, so a payment in a closing not yet approved already reads
    // "Cerrado". The alias MV used in the WHERE must come from m->uniones, so a change to that
    // definition has to keep it. The closing and the user are LEFT JOINs so that open payments,
    // which have no closing, stay in the list with a NULL nro.
    return QStringLiteral("SELECT CASE WHEN CO_PagosMovimiento.idCierre IS NULL THEN 'Abierto' ELSE 'Cerrado' END"
                          " AS Estado, CC.nro, CO_PagosMovimiento.fecha AS Fecha, CO_PagosMovimiento.hora AS Hora, ")
           + m->movimiento + QStringLiteral(" AS Movimiento, ") + m->detalle
           + QStringLiteral(" AS Detalle, CO_PagosMovimiento.total,"
                            " CASE WHEN CO_PagosMovimiento.depositadoEnBanco = 1 THEN 'Sí' ELSE 'No' END AS Banco,"
                            " CO_PagosMovimiento.codTransBanco AS CodTransbanco, US.Nombre AS Usuario,"
                            " CO_PagosMovimiento.idPagoMovimiento AS IdMovimiento, ")
           + QString::number(m->codigo)
           + QStringLiteral(" AS TipoMovimeinto, CO_PagosMovimiento.idCierre FROM CO_PagosMovimiento ") + m->uniones
           + QStringLiteral(" LEFT JOIN CierresDeCajaConsorcios CC ON (CC.idCierre = CO_PagosMovimiento.idCierre)"
                            " LEFT JOIN Usuarios US ON (US.idUsuario = CO_PagosMovimiento.idUsuario)"
                            " WHERE MV.idLiquidacion = :idLiquidacion AND CO_PagosMovimiento.idEmpresa = :idEmpresa"
                            " AND MV.idEmpresa = :idEmpresa"
                            " ORDER BY CO_PagosMovimiento.fecha, CO_PagosMovimiento.idPagoMovimiento");
}

// --------------------------------------------------------------- checks

QStringList ValidarPagoParcial(const Importe &monto, const Importe &interesTipeado, const Importe &saldo)
{
    // Collects every problem instead of stopping at the first, so that the user sees them all at
    // once; an empty list means the payment is acceptable.
    QStringList r;
    if (monto <= Importe())
        r << QStringLiteral("- Por favor indique el monto a pagar");
    // The interest arrives here with the sign the user types, negative for a charge, while
    // DatosPagoUnidad holds it as zero or positive; registrar therefore passes it negated.
    if (interesTipeado > Importe())
        r << QStringLiteral("- Los intereses deben cargarse con signo negativo (Ej: -1000)");
    // The balance is the negative debt plus the payment, so a real partial payment leaves it below
    // zero. With a debt of -10500, paying 4000 leaves -6500 and passes; paying 10500 leaves 0 and
    // is refused, because only the total path marks the debit as settled.
    if (saldo >= Importe())
        r << QStringLiteral("- No puede registrar un pago parcial con monto mayor o igual a la deuda. Si desea asentar "
                            "la totalidad del pago, por favor ingrese a la opción asentar pago total.");
    return r;
}

QString ValidarNroReciboCerrado(const QString &nroRecibo)
{
    // Trimmed before comparing, so a number of blanks counts as empty and the placeholder is
    // caught even with spaces around it.
    const QString n = nroRecibo.trimmed();
    if (n.isEmpty() || n == QLatin1String(NroReciboSinDefinir))
        return QStringLiteral("Nro Recibo incorrecto: ") + n;
    return {};
}

// ------------------------------------------------------------ recording

struct PagosUnidadFuncional::Debito {
    int idMovimiento = 0;
    // Set by a total payment; while it is true registrar accepts no further payment of the debit.
    bool saldado = false;
    // Reached through the movement's unit; needed to pick the receipt series when each consortium
    // has its own.
    int idConsorcio = 0;
    // 0 when the debit has no payment, or none before the limit given to leerDebito.
    int idUltimoPago = 0;
    Importe base; // the capital on which interest runs now
};

// Reads the debit as it stood before payment `antesDe`, or as it stands now when that is 0. With
// payments 10 and 15, 0 gives 15 as the last one and its balance as capital, while 15 gives
// payment 10 and its balance; that lets a changed payment be checked against the capital it was
// first computed on.
PagosUnidadFuncional::Debito PagosUnidadFuncional::leerDebito(int idMovimiento, int antesDe)
{
    const Parametros p{{QStringLiteral("id"), idMovimiento}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}};
    QSqlQuery q = m_c.Ejecutar(QStringLiteral("SELECT M.saldado, M.montoCalculoInteres, M.montoSinMora,"
                                              " U.idConsorcio FROM CO_Movimientos M"
                                              " INNER JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = M.idUnidadFuncional)"
                                              " INNER JOIN CO_Consorcios C ON (C.idConsorcio = U.idConsorcio)"
                                              " WHERE M.idMovimiento = :id AND M.idEmpresa = :idEmpresa"),
                               p);
    // The inner joins make a movement without its unit or consortium look the same as a deleted
    // one: both end here.
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("No se encontró el movimiento de la unidad: fue eliminado desde otro puesto."));
    Debito d;
    d.idMovimiento = idMovimiento;
    d.saldado = LeerBooleano(q.value(0), false);
    // Kept as a raw value because NULL and zero differ below: NULL falls back to montoSinMora,
    // whereas a stored 0 is used as the capital.
    const QVariant capital = q.value(1);
    const Importe sinMora = LeerImporte(q.value(2));
    d.idConsorcio = q.value(3).toInt();
    Parametros pu = p;
    pu.Set(QStringLiteral("antesDe"), antesDe);
    // The base comes from the latest payment by key, not by date, because each row's
    // baseCalInteres was computed from the row written before it.
    QSqlQuery u = m_c.Ejecutar(QStringLiteral("SELECT idPagoMovimiento, baseCalInteres FROM CO_PagosMovimiento"
                                              " WHERE idMovimiento = :id AND idEmpresa = :idEmpresa"
                                              " AND (:antesDe = 0 OR idPagoMovimiento < :antesDe)"
                                              " ORDER BY idPagoMovimiento DESC LIMIT 1"),
                               pu);
    if (u.next()) {
        d.idUltimoPago = u.value(0).toInt();
        d.base = LeerImporte(u.value(1));
    } else {
        // No earlier payment: the capital is the debit's own, montoCalculoInteres when it is
        // filled in and otherwise the amount without late charges.
        d.base = capital.isNull() ? sinMora : LeerImporte(capital);
    }
    return d;
}

// Requires the payment to leave some debt and checks that the caller saw the debit's latest
// payment; the debit stays unsettled.
PagoUnidadRegistrado PagosUnidadFuncional::RegistrarParcial(const DatosPagoUnidad &d, GrabacionUnica &grabacion)
{
    return registrar(d, false, grabacion);
}

// Requires the payment to equal the whole debt and stamps the debit as settled; the conditional
// update of that stamp lets just one of two simultaneous total payments through.
PagoUnidadRegistrado PagosUnidadFuncional::RegistrarTotal(const DatosPagoUnidad &d, GrabacionUnica &grabacion)
{
    return registrar(d, true, grabacion);
}

// Takes back the side effects of payment `idPago` (closing stamps, reverse exits and, for a total,
// the settled mark) but leaves its row in place, which registrar then overwrites. Returns the
// receipt number and closing the payment had, since registrar needs them to decide whether the
// number can be kept. The caller must already hold the debit's lock.
PagosUnidadFuncional::PagoDeshecho PagosUnidadFuncional::deshacer(int idPago, int idMovimiento, bool total)
{
    const QString noSeGrabo = QStringLiteral("No se grabó el cambio: ");
    const Parametros p{{QStringLiteral("id"), idPago}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}};
    QSqlQuery q = m_c.Ejecutar(QStringLiteral("SELECT idMovimiento, nroRecibo, idCierre FROM CO_PagosMovimiento"
                                              " WHERE idPagoMovimiento = :id AND idEmpresa = :idEmpresa"),
                               p);
    // The payment that the earlier attempt wrote has been deleted since, so there is no row left
    // to change.
    if (!q.next())
        throw ErrorConcurrencia(GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
    PagoDeshecho r;
    r.nroRecibo = LeerTexto(q.value(1));
    r.idCierre = LeerEntero(q.value(2), 0);
    // Worked out before q.finish(), after which the row's values can no longer be read.
    const bool otroDebito = q.value(0).toInt() != idMovimiento;
    q.finish();
    if (otroDebito)
        throw ErrorVardelia(noSeGrabo + QStringLiteral("el pago que había quedado registrado es de otro movimiento."));
    // The agency's closings are held after the debit, as a payment's
    // deletion holds them.
    CierresCaja::BloquearCierres(m_c, m_ctx.idEmpresa);
    const int ultimo = LeerEntero(m_c.Escalar(QStringLiteral("SELECT MAX(idPagoMovimiento) FROM CO_PagosMovimiento"
                                                             " WHERE idMovimiento = :id AND idEmpresa = :idEmpresa"),
                                              {{QStringLiteral("id"), idMovimiento},
                                               {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}}),
                                  0);
    // A later payment took its capital from this one's balance, so changing this one would leave
    // that later row computed on an amount that no longer exists. The same rule guards Eliminar.
    if (ultimo != idPago)
        throw ErrorVardelia(noSeGrabo + QStringLiteral("después del pago que había quedado registrado se registró otro "
                                                       "pago del movimiento."));
    // Its reverse cash exit, if it has one: free, or in the closing the
    // payment itself went into.
    QSqlQuery e = m_c.Ejecutar(QStringLiteral("SELECT idEntradaSalida, idCierre, idCierreCO FROM ENTRADA_SALIDA"
                                              " WHERE idPagoCO = :id AND idEmpresa = :idEmpresa"),
                               p);
    // The exits are gathered first and changed afterwards, so that nothing is altered until each
    // of them has passed the check below.
    QList<QPair<int, int>> espejos; // each exit and its consortium closing
    while (e.next()) {
        const int cierreCO = LeerEntero(e.value(2), 0);
        // A stamp in idCierre always blocks; one in idCierreCO blocks unless it is the payment's
        // own closing. With the payment in closing 7, an exit in 7 or in none is accepted and one
        // in 8 is refused.
        if (!e.value(1).isNull() || (cierreCO > 0 && cierreCO != r.idCierre))
            throw ErrorVardelia(noSeGrabo + QStringLiteral("el movimiento de caja del pago que había quedado "
                                                           "registrado pertenece a una caja cerrada."));
        espejos.append({e.value(0).toInt(), cierreCO});
    }
    e.finish();
    // A payment recorded into a pending closing leaves it, with its exit.
    namespace MCC = MovimientosCajaConsorcios;
    // The exits leave their closing before they are deleted: the DELETE below accepts only rows
    // without either stamp, and the closing's detail and totals must stop counting them.
    for (const auto &[idEspejo, cierre] : espejos)
        if (cierre > 0)
            CierresCajaConsorcios::QuitarMovimientoDeCierre(m_c, m_ctx, cierre, MCC::EntradaSalida, idEspejo);
    // Also needed for the later write: registrar's UPDATE of the payment requires idCierre to be
    // NULL, and fails if the payment is still stamped.
    if (r.idCierre > 0)
        CierresCajaConsorcios::QuitarMovimientoDeCierre(m_c, m_ctx, r.idCierre, MCC::PagoUnidad, idPago);
    for (const auto &espejo : espejos)
        m_c.ModificarUna(QStringLiteral("DELETE FROM ENTRADA_SALIDA WHERE idEntradaSalida = :id AND idEmpresa = :idEmpresa"
                                        " AND idCierre IS NULL AND idCierreCO IS NULL"),
                         {{QStringLiteral("id"), espejo.first}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}},
                         noSeGrabo + QStringLiteral("el movimiento de caja del pago fue cerrado desde otro puesto."));
    // The debit it settled is open again until the payment settles it anew.
    if (total)
        m_c.Modificar(QStringLiteral("UPDATE CO_Movimientos SET saldado = 0 WHERE idMovimiento = :id"
                                     " AND idEmpresa = :idEmpresa AND saldado = 1"),
                      {{QStringLiteral("id"), idMovimiento}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}});
    return r;
}

// Common path of both kinds of payment. The checks that need no database come first, outside the
// transaction; those that depend on the debit run inside it, after the locks. The returned receipt
// number is empty when none was assigned.
PagoUnidadRegistrado PagosUnidadFuncional::registrar(const DatosPagoUnidad &d, bool total, GrabacionUnica &grabacion)
{
    ExigirEscrituraConsorcios(m_ctx, Derechos::Accion::Alta);
    if (!d.fecha.isValid())
        throw ErrorVardelia(QStringLiteral("Falta la fecha del pago."));
    // The interest is held as a positive charge and subtracted from the negative capital, so a
    // negative value here would reduce the debt.
    if (d.intereses < Importe())
        throw ErrorVardelia(QStringLiteral("Los intereses cobrados no pueden ser negativos."));
    // What the debit owes after this payment, zero or less. A capital of -10000 with 500 of
    // interest gives a debt of -10500; a partial payment of 4000 leaves -6500, and a total one
    // leaves 0.
    const Importe saldo = total ? Importe() : d.deuda + d.total;
    if (total) {
        if (d.total <= Importe())
            throw ErrorVardelia(QStringLiteral("El total a pagar debe ser mayor a 0."));
    } else {
        const QStringList problemas = ValidarPagoParcial(d.total, -d.intereses, saldo);
        if (!problemas.isEmpty())
            throw ErrorVardelia(QStringLiteral("No se puede registrar el pago parcial."), problemas.join('\n'));
    }
    // A payment going straight into a closing carries a receipt number typed by the user, so it is
    // checked here, before anything is locked.
    if (d.Cerrado()) {
        const QString problema = ValidarNroReciboCerrado(d.nroReciboTipeado);
        if (!problema.isEmpty())
            throw ErrorVardelia(problema);
    }
    const TParametros &par = m_ctx.parametros;
    Transaccion t(m_c);
    // Declared outside the lambda, which fills it by reference, because the result returned at the
    // end needs the number that was assigned.
    QString nro;
    // The whole write, handed to GrabacionUnica::Grabar, which decides whether it runs and whether
    // it targets a new payment or the one an earlier attempt left. It returns the payment's key.
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // A change made after an attempt of unknown outcome that had been stored
        // is a change of the payment that attempt recorded (found as it left it):
        // what it applied is undone here and the payment written again on its
        // own row, with the receipt number it took.
        const bool cambio = destino.cambio;
        // 0 for a new payment, which leerDebito takes as "no limit", so the same call serves both
        // cases.
        const int idCambiado = cambio ? int(destino.id) : 0;
        // A partial payment, or a change, holds the debit until it commits, so
        // that no other payment of it slips in between the check and the write.
        if (!total || cambio)
            m_c.EjecutarBloqueando(QStringLiteral("SELECT idMovimiento FROM CO_Movimientos"
                                                  " WHERE idMovimiento = :id AND idEmpresa = :idEmpresa"),
                                   {{QStringLiteral("id"), d.idMovimiento}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}})
                .finish();
        // Must run before leerDebito: a changed total payment has left the debit marked as
        // settled, and without undoing that mark the check below would refuse the payment because
        // of itself.
        const PagoDeshecho deshecho = cambio ? deshacer(idCambiado, d.idMovimiento, total) : PagoDeshecho();
        // The debit as it stood before that payment.
        const Debito deb = leerDebito(d.idMovimiento, idCambiado);
        if (deb.saldado)
            throw ErrorConcurrencia(QStringLiteral("El movimiento ya fue saldado con un pago total (registrado desde "
                                                   "otro puesto). Vuelva a abrir la cuenta de la unidad."));
        // Comparing keys catches a payment added or removed at another desk even if the amounts
        // happened to agree. A total payment relies on the debt comparison below and on the
        // settled stamp instead.
        if (!total && deb.idUltimoPago != d.idUltimoPago)
            throw ErrorConcurrencia(textoPagoOtroPuesto());
        // The debt is the capital the debit owes now plus the interest charged.
        if (d.deuda != deb.base - d.intereses || (total && d.total != -d.deuda))
            throw ErrorConcurrencia(textoPagoOtroPuesto(),
                                    QStringLiteral("Deuda informada %1, capital %2, intereses %3.")
                                        .arg(FormatearDinero(d.deuda), FormatearDinero(deb.base), FormatearDinero(d.intereses)));
        // Runs between the checks and the first write of the payment, the window in which another
        // desk could act; nothing happens when it is not set.
        if (Gancho)
            Gancho(Paso::DebitoLeido);

        const QDate hoy = Reloj::Hoy();
        // The hour is that of the save, while the date stored is the one the caller gave, so a
        // back-dated payment carries the current time.
        const QString hora = HoraActual();
        if (total)
            // The settled stamp, written only while it is still empty.
            m_c.ModificarUna(QStringLiteral("UPDATE CO_Movimientos SET saldado = 1, fechaMod = :hoy, idUsuario = :idUsuario,"
                                            " estado = 'M' WHERE idMovimiento = :id AND idEmpresa = :idEmpresa"
                                            " AND saldado = 0"),
                             {{QStringLiteral("hoy"), hoy},
                              {QStringLiteral("idUsuario"), m_ctx.usuario.idUsuario},
                              {QStringLiteral("id"), d.idMovimiento},
                              {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}},
                             QStringLiteral("Desde otro puesto ya se registró el pago total de este movimiento. Vuelva a abrir la "
                                            "cuenta de la unidad."));

        // The receipt number: typed for a closed payment (the series does not
        // move), otherwise the next of the chosen series under its lock.
        enum class Serie { Ninguna, Consorcio, Agencia } serie = Serie::Ninguna;
        // serie stays Ninguna for a typed or kept number, and that is what prevents the counter
        // from moving at the end.
        if (d.Cerrado()) {
            nro = d.nroReciboTipeado.trimmed();
        } else if (cambio && deshecho.idCierre == 0 && !deshecho.nroRecibo.isEmpty()) {
            // The number of its series the changed payment took: kept, the
            // series not advanced again.
            nro = deshecho.nroRecibo;
        } else if (par.generarNroReciboConsorcios) {
            // With numbering switched off, nro stays empty: the receipt is stored as NULL and no
            // series advances.
            if (par.nroReciboPorConsorcio) {
                nro = SiguienteNumeroReciboConsorcio(m_c, m_ctx.idEmpresa, deb.idConsorcio);
                serie = Serie::Consorcio;
            } else {
                nro = SiguienteNumeroReciboInquilino(m_c, m_ctx.idEmpresa);
                serie = Serie::Agencia;
            }
        }

        // A deposit is kept out of the formal cash only if the agency handles excluded movements;
        // the same flag then decides whether the reverse exit is written.
        const bool excluido = d.depositado && par.manejaMovimientosExcluidos();
        // Shared by the UPDATE and the INSERT. Here monto holds the negative debt and total the
        // positive amount paid. The remaining balance goes into both saldo and baseCalInteres, and
        // leerDebito reads the latter as the next payment's capital: for a debt of -10500 and 4000
        // paid, monto is -10500, total 4000 and both balances -6500. The bank code is stored only
        // for a deposit, cut to 50 characters.
        const Parametros pago{{QStringLiteral("idMovimiento"), d.idMovimiento},
                         {QStringLiteral("fecha"), d.fecha},
                         {QStringLiteral("hora"), hora},
                         {QStringLiteral("monto"), Dinero(d.deuda)},
                         {QStringLiteral("intereses"), Dinero(d.intereses)},
                         {QStringLiteral("total"), Dinero(d.total)},
                         {QStringLiteral("base"), Dinero(saldo)},
                         {QStringLiteral("saldo"), Dinero(saldo)},
                         {QStringLiteral("nroRecibo"), nro.isEmpty() ? QVariant() : QVariant(nro)},
                         {QStringLiteral("depositado"), d.depositado ? 1 : 0},
                         {QStringLiteral("codTrans"),
                          d.depositado && !d.codTransBanco.trimmed().isEmpty() ? QVariant(d.codTransBanco.trimmed().left(50))
                                                                               : QVariant()},
                         {QStringLiteral("excluido"), excluido ? 1 : 0},
                         {QStringLiteral("hoy"), hoy},
                         {QStringLiteral("idUsuario"), m_ctx.usuario.idUsuario},
                         {QStringLiteral("idEmpresa"), m_ctx.idEmpresa},
                         {QStringLiteral("id"), idCambiado}};
        int idPago = idCambiado;
        // A change keeps the row and its key, so the payment's place in the chain does not move.
        if (cambio)
            m_c.ModificarUna(QStringLiteral("UPDATE CO_PagosMovimiento SET fecha = :fecha, hora = :hora, monto = :monto,"
                                            " intereses = :intereses, total = :total, baseCalInteres = :base,"
                                            " saldo = :saldo, nroRecibo = :nroRecibo, depositadoEnBanco = :depositado,"
                                            " codTransBanco = :codTrans, excluirDeCaja = :excluido, fechaMod = :hoy,"
                                            " idUsuario = :idUsuario, estado = 'M' WHERE idPagoMovimiento = :id"
                                            " AND idEmpresa = :idEmpresa AND idMovimiento = :idMovimiento"
                                            " AND idCierre IS NULL"),
                             pago, GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
        else
            idPago = m_c.Escalar(QStringLiteral("INSERT INTO CO_PagosMovimiento (idMovimiento, fecha, hora, monto,"
                                                " intereses, total, baseCalInteres, saldo, nroRecibo, depositadoEnBanco,"
                                                " codTransBanco, idCierre, excluirDeCaja, fechaAlta, idUsuario, idEmpresa,"
                                                " estado) VALUES (:idMovimiento, :fecha, :hora, :monto, :intereses, :total,"
                                                " :base, :saldo, :nroRecibo, :depositado, :codTrans, NULL, :excluido, :hoy,"
                                                " :idUsuario, :idEmpresa, 'A') RETURNING idPagoMovimiento"),
                                 pago)
                         .toInt();
        if (idPago <= 0)
            throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el código del pago grabado."));

        // The reverse cash exit of a deposit kept out of the formal cash.
        int idEspejo = 0;
        // The exit has the same date, hour and amount as the payment, so the two offset each
        // other. The link in idPagoCO must be written: deshacer and Eliminar find the exit through
        // it. On a change this is a fresh row, since deshacer deleted the former one.
        if (excluido) {
            // Zero or less means that no entity is configured, and is stored as NULL.
            const int entidad = par.idRecaudadoraMovInversos;
            idEspejo =
                m_c.Escalar(QStringLiteral("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto,"
                                           " idRecaudadora, idPagoCO, idCierreCO, excluirDeCaja, fechaAlta, idUsuario,"
                                           " idEmpresa, estado) VALUES (:fecha, :hora, 'S', :concepto, :monto, :entidad,"
                                           " :idPago, NULL, 1, :hoy, :idUsuario, :idEmpresa, 'A') RETURNING idEntradaSalida"),
                            {{QStringLiteral("fecha"), d.fecha},
                             {QStringLiteral("hora"), hora},
                             {QStringLiteral("concepto"), (QStringLiteral("Mov inverso por TB - ") + nro).left(255)},
                             {QStringLiteral("monto"), Dinero(d.total)},
                             {QStringLiteral("entidad"), entidad > 0 ? QVariant(entidad) : QVariant()},
                             {QStringLiteral("idPago"), idPago},
                             {QStringLiteral("hoy"), hoy},
                             {QStringLiteral("idUsuario"), m_ctx.usuario.idUsuario},
                             {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}})
                    .toInt();
        }

        // A closed payment joins its closing the one way every movement does:
        // stamped, copied into the detail and counted in the totals through the
        // consortium cash's own definition. Its reverse exit joins it too when
        // that exit is consortium cash (its entity is exclusive to consortia).
        if (d.Cerrado()) {
            namespace MCC = MovimientosCajaConsorcios;
            // Both rows are inserted or updated with no stamp, and the stamp is left to this call.
            // The payment goes in before its exit, the order in which Eliminar expects closings to
            // stamp them.
            CierresCajaConsorcios::AgregarMovimientoACierre(m_c, m_ctx, d.idCierre, MCC::PagoUnidad, idPago);
            if (idEspejo > 0 && MCC::EsMovimientoDeCaja(m_c, m_ctx.idEmpresa, MCC::EntradaSalida, idEspejo))
                CierresCajaConsorcios::AgregarMovimientoACierre(m_c, m_ctx, d.idCierre, MCC::EntradaSalida, idEspejo);
        }

        // The counter advances in the same transaction that stores the number, so a payment that
        // fails does not use one up.
        if (!nro.isEmpty()) {
            if (serie == Serie::Consorcio)
                IncrementarNumeroReciboConsorcio(m_c, m_ctx.idEmpresa, deb.idConsorcio);
            else if (serie == Serie::Agencia)
                IncrementarNumeroReciboInquilino(m_c, m_ctx.idEmpresa);
        }
        return idPago;
    };
    // An exception thrown in the lambda leaves registrar before Confirmar is reached.
    const qint64 id = GrabacionUnica::Grabar(
        m_c, m_ctx.idEmpresa, grabacion, {.tipo = QStringLiteral("CO_PagosMovimiento"), .escribir = escribirEn});
    if (grabacion.YaHecha()) {
        // Recorded by the attempt whose confirmation was lost: that payment,
        // before any check that would take it for another desk's.
        PagoUnidadRegistrado hecho{int(grabacion.IdPrevio()), {}};
        // Nothing was written this time, so nro is empty; the number is read from the stored row
        // to give the caller the receipt that was really issued.
        hecho.nroRecibo = LeerTexto(m_c.Escalar(
            QStringLiteral("SELECT nroRecibo FROM CO_PagosMovimiento"
                           " WHERE idPagoMovimiento = :id AND idEmpresa = :idEmpresa"),
            {{QStringLiteral("id"), hecho.idPagoMovimiento}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}}));
        t.Confirmar();
        return hecho;
    }
    t.Confirmar();
    return {int(id), nro};
}

// Deletes the last payment of a debit, with its reverse exit, provided that neither is in a
// closing. The debit's capital needs no correction: it is read from the latest payment left, so
// deleting 15 after 10 makes the balance of 10 the base again. The receipt series does not step
// back.
void PagosUnidadFuncional::Eliminar(int idPagoMovimiento)
{
    ExigirEscrituraConsorcios(m_ctx, Derechos::Accion::Baja);
    const Parametros p{{QStringLiteral("id"), idPagoMovimiento}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}};
    Transaccion t(m_c);
    // This first read serves only to learn which debit to lock; the stamp is read after the locks,
    // when a closing can no longer change it.
    QSqlQuery q = m_c.Ejecutar(QStringLiteral("SELECT idMovimiento FROM CO_PagosMovimiento"
                                              " WHERE idPagoMovimiento = :id AND idEmpresa = :idEmpresa"),
                               p);
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El pago ya no existe: fue eliminado desde otro puesto."));
    const int idMovimiento = q.value(0).toInt();
    q.finish();
    const Parametros pm{{QStringLiteral("id"), idMovimiento}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}};
    // Locks in the order a payment takes them: its debit, then the agency's
    // closings (a payment into a pending closing), before any row a closing
    // stamps. The payment goes with its reverse cash row, which a closing
    // stamps after the payment: holding the closings first, as a closing
    // does, the two never wait for each other.
    m_c.EjecutarBloqueando(QStringLiteral("SELECT idMovimiento FROM CO_Movimientos"
                                          " WHERE idMovimiento = :id AND idEmpresa = :idEmpresa"),
                           pm)
        .finish();
    CierresCaja::BloquearCierres(m_c, m_ctx.idEmpresa);
    const QVariant sello = m_c.Escalar(QStringLiteral("SELECT idCierre FROM CO_PagosMovimiento"
                                                      " WHERE idPagoMovimiento = :id AND idEmpresa = :idEmpresa"),
                                       p);
    const bool cerrado = !sello.isNull();
    const int ultimo = LeerEntero(m_c.Escalar(QStringLiteral("SELECT MAX(idPagoMovimiento) FROM CO_PagosMovimiento"
                                                             " WHERE idMovimiento = :id AND idEmpresa = :idEmpresa"),
                                              pm),
                                  0);
    // Also stops a payment that another desk deleted while this one waited for the lock, since its
    // key can no longer be the highest.
    if (ultimo != idPagoMovimiento)
        throw ErrorVardelia(QStringLiteral("No puede eliminar el pago. Antes debe eliminar los pagos previos"));
    if (cerrado)
        throw ErrorVardelia(QStringLiteral("No puede eliminar el pago ya que pertenece a una caja cerrada"));
    // Checked separately from the payment because the exit carries its own stamps: it may belong
    // to a closing in idCierre or idCierreCO while the payment itself is still open.
    if (m_c.Escalar(QStringLiteral("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idPagoCO = :id AND idEmpresa = :idEmpresa"
                                   " AND (idCierre IS NOT NULL OR idCierreCO IS NOT NULL)"),
                    p)
            .toInt()
        > 0)
        throw ErrorVardelia(QStringLiteral("No puede eliminar el pago ya que su movimiento de caja pertenece a una caja "
                                           "cerrada"));
    // Finding no row is normal here, as only excluded deposits have an exit; that is why this is
    // not a ModificarUna, unlike the payment's own deletion.
    m_c.Modificar(QStringLiteral("DELETE FROM ENTRADA_SALIDA WHERE idPagoCO = :id AND idEmpresa = :idEmpresa"
                                 " AND idCierre IS NULL AND idCierreCO IS NULL"),
                  p);
    m_c.ModificarUna(QStringLiteral("DELETE FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id"
                                    " AND idEmpresa = :idEmpresa AND idCierre IS NULL"),
                     p, QStringLiteral("El pago fue cerrado en caja o eliminado desde otro puesto."));
    // The mark is cleared whatever kind of payment was deleted: after a total one the debit must
    // accept payments again, and after a partial one it was already 0. Without this, registrar
    // would keep refusing the debit as settled.
    m_c.ModificarUna(QStringLiteral("UPDATE CO_Movimientos SET saldado = 0, fechaMod = :hoy, idUsuario = :idUsuario,"
                                    " estado = 'M' WHERE idMovimiento = :id AND idEmpresa = :idEmpresa"),
                     {{QStringLiteral("hoy"), Reloj::Hoy()},
                      {QStringLiteral("idUsuario"), m_ctx.usuario.idUsuario},
                      {QStringLiteral("id"), idMovimiento},
                      {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}});
    t.Confirmar();
}
