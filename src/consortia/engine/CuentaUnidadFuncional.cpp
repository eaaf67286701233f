/*
 * Reads the debits of functional units with their payment totals, computes from them the account
 * at a date, and changes whether a debit bears interest. Data goes from LeerDebitosUnidades to
 * CalcularCuentaUnidad, which gets each line's interest from InteresDeLinea and, through it,
 * InteresConsorcio. Debits must arrive oldest first, because each line's balance is carried into
 * the next, and the query's ORDER BY provides that. Computed balances are not stored, so each
 * request reads and calculates again. CambiarCalculoIntereses writes the flag and capital that the
 * next calculation will use.
 */
#include "consortia/engine/CuentaUnidadFuncional.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "consortia/engine/ContextoConsorcios.h"

#include <QSqlQuery>
#include <iterator>
#include <limits>

namespace {

QString noDefinido()
{
    return QStringLiteral("No Definido");
}

} // namespace

// A dash means that days were not counted, as on a settled line or in an account kept by months; 0
// means they were counted and none has run yet.
QString LineaCuentaUnidad::TextoDias() const
{
    return diasAdeudados < 0 ? QStringLiteral(" - ") : QString::number(diasAdeudados);
}

QString LineaCuentaUnidad::TextoMeses() const
{
    return mesesAdeudados < 0 ? QStringLiteral(" - ") : QString::number(mesesAdeudados);
}

// Needs both the flag and a valid date, the same pair InteresDeLinea requires before it uses the
// second rate.
QString LineaCuentaUnidad::DescSegundoVto() const
{
    return aplicaSegundoVto && segundoVto.isValid() ? segundoVto.toString(QStringLiteral("dd/MM/yyyy")) : noDefinido();
}

QString LineaCuentaUnidad::DescInteresVto2() const
{
    return aplicaSegundoVto ? FormatearImporte(interesSegundoVto, 2) : noDefinido();
}

Importe InteresConsorcio(const Importe &capital, const Importe &tasa, int periodos)
{
    if (periodos <= 0 || capital.EsCero() || tasa.EsCero())
        return {};
    // crudo(capital) x crudo(rate) x periods / 100 is the interest times 10^10;
    // in cents that is the product divided by 10^8.
    const __int128 producto = __int128(capital.Crudo()) * __int128(tasa.Crudo()) * __int128(periodos);
    // Raw amounts are the value times 10,000. A capital of -1000.00 at 3 percent for 2 periods
    // gives -10,000,000 x 30,000 x 2 = -600,000,000,000, which divided by this is -6,000 cents, or
    // -60.00.
    const __int128 divisor = 100000000;
    // The sign is set aside because C++ division truncates toward zero and leaves a negative
    // remainder, which would break the rounding test below.
    const bool negativo = producto < 0;
    const __int128 absoluto = negativo ? -producto : producto;
    __int128 centavos = absoluto / divisor;
    // A remainder of half a cent or more rounds up in absolute value: 0.50 at 1 percent for one
    // period is 50,000,000, so the quotient is 0 and the result 0.01; a capital of -0.50 gives
    // -0.01.
    if ((absoluto % divisor) * 2 >= divisor)
        ++centavos;
    if (negativo)
        centavos = -centavos;
    // The limit is the largest 64-bit value divided by 100 because the cents are multiplied by 100
    // on return to become a raw amount.
    const __int128 limite = __int128(std::numeric_limits<qint64>::max() / 100);
    if (centavos > limite || centavos < -limite)
        throw ErrorVardelia(QStringLiteral("Importe fuera de rango"));
    return Importe::DesdeCrudo(qint64(centavos) * 100);
}

InteresALaFecha InteresDeLinea(const LineaCuentaUnidad &l, const QDate &fecha, bool porDia)
{
    InteresALaFecha r;
    // The comparison is strict, so the second due date itself still pays the first rate. Take a
    // base of -1000.00, due dates on the 10th and 20th, and daily rates of 0.1 and 0.2 percent:
    // the 20th owes 10 days at 0.1, or -10.00, and the 25th owes all 15 days at 0.2, or -30.00.
    const bool segundo = l.aplicaSegundoVto && l.segundoVto.isValid() && fecha > l.segundoVto;
    r.tasa = segundo ? l.interesSegundoVto : l.interesPrimerVto;
    // On or before either date the periods stay at 0 and so does the interest, though the rate is
    // still returned for display.
    if (fecha > l.primerVto && fecha > l.fechaCalIntereses)
        r.periodos = porDia ? int(l.fechaCalIntereses.daysTo(fecha)) : CantidadDeMeses(fecha, l.fechaCalIntereses);
    // Only a debt bears interest: a base in the owner's favour earns none.
    if (l.baseCalIntereses < Importe())
        r.intereses = InteresConsorcio(l.baseCalIntereses, r.tasa, r.periodos);
    return r;
}

CuentaUnidad CalcularCuentaUnidad(const std::vector<DebitoUnidad> &debitos, const QDate &fecha, bool porDia)
{
    CuentaUnidad cuenta;
    // Balance of the previous line. With a first debit of -1000.00 plus -30.00 interest, the
    // second starts from -1030.00; if its own base is -500.00 without interest, it ends at
    // -1530.00.
    Importe arrastre;
    std::vector<LineaCuentaUnidad> ascendentes;
    ascendentes.reserve(debitos.size());
    for (const DebitoUnidad &d : debitos) {
        LineaCuentaUnidad l;
        l.idMovimiento = d.idMovimiento;
        l.idLiquidacion = d.idLiquidacion;
        l.idUnidadFuncional = d.idUnidadFuncional;
        l.fecha = d.fecha;
        l.concepto = d.concepto;
        l.primerVto = d.primerVto;
        l.segundoVto = d.segundoVto;
        l.interesPrimerVto = d.interes;
        l.interesSegundoVto = d.interesVto2;
        l.aplicaSegundoVto = d.aplicaVto2;
        // The flag alone is not enough: a debit without an interest capital is treated as bearing
        // none.
        l.calcularIntereses = d.calculaIntereses && d.montoCalculoInteres.has_value();
        l.totalExpensas = d.montoCalculoInteres.value_or(d.monto);
        l.tienePagosParciales = d.cantidadPagos > 0;
        l.idUltimoPago = d.idUltimoPago;
        if (l.tienePagosParciales) {
            l.baseCalIntereses = d.baseUltimoPago;
            // Interest starts at the later date: with a due date on the 10th, a payment on the 5th
            // leaves the start at the 10th and one on the 18th moves it to the 18th.
            l.fechaCalIntereses = d.fechaUltimoPago > d.primerVto ? d.fechaUltimoPago : d.primerVto;
        } else {
            l.baseCalIntereses = d.montoCalculoInteres.value_or(d.montoSinMora);
            l.fechaCalIntereses = d.primerVto;
        }
        l.deudas = arrastre;
        l.pagos = d.pagado;
        l.saldoPagos = d.saldoUltimoPago;
        l.saldado = d.saldado;
        // A line that computes no interest at the date shows its first rate.
        l.tasaAplicada = l.interesPrimerVto;

        // Besides owing nothing itself, a settled debit cuts the chain: its zero balance is
        // carried on, so older debt does not reach the lines after it.
        if (d.saldado) {
            l.saldo = Importe();
            l.intereses = Importe();
        } else {
            if (l.calcularIntereses) {
                // InteresDeLinea reads the base, the dates and the rates from the line, so they
                // must all be filled before this call.
                const InteresALaFecha i = InteresDeLinea(l, fecha, porDia);
                l.tasaAplicada = i.tasa;
                if (porDia)
                    l.diasAdeudados = i.periodos;
                else
                    l.mesesAdeudados = i.periodos;
                l.intereses = i.intereses;
            }
            // With payments, the line starts from the balance the last one left, and the base
            // serves only for the interest: -400.00 left, -1030.00 carried and -8.00 of interest
            // give -1438.00.
            l.saldo = (l.tienePagosParciales ? l.saldoPagos : l.baseCalIntereses) + l.deudas + l.intereses;
        }
        arrastre = l.saldo;
        cuenta.totalIntereses += l.intereses;
        cuenta.capitalAdeudado += l.baseCalIntereses;
        ascendentes.push_back(std::move(l));
    }
    // The last balance already contains what the earlier ones carried, so adding the balances up
    // would count old debt more than once.
    cuenta.saldo = ascendentes.empty() ? Importe() : ascendentes.back().saldo;
    cuenta.lineas.assign(ascendentes.rbegin(), ascendentes.rend());
    return cuenta;
}

std::map<int, std::vector<DebitoUnidad>> LeerDebitosUnidades(Conexion &c, int idEmpresa, int idConsorcio,
                                                              int idUnidadFuncional)
{
    QSqlQuery q = c.Ejecutar(ConsultaDebitosUnidades(), {{QStringLiteral("idEmpresa"), idEmpresa},
                                   {QStringLiteral("idConsorcio"), idConsorcio},
                                   {QStringLiteral("idUnidadFuncional"), idUnidadFuncional}});
    std::map<int, std::vector<DebitoUnidad>> r;
    // The rows come unit after unit: each unit's debits are gathered apart
    // and kept at their count, one allocation per unit.
    std::vector<DebitoUnidad> deLaUnidad;
    const auto guardar = [&] {
        if (deLaUnidad.empty())
            return;
        // The rows of a unit arrive together thanks to the query's order, and appending to the
        // map's entry keeps them in creation order.
        std::vector<DebitoUnidad> &destino = r[deLaUnidad.front().idUnidadFuncional];
        destino.reserve(destino.size() + deLaUnidad.size());
        std::move(deLaUnidad.begin(), deLaUnidad.end(), std::back_inserter(destino));
        deLaUnidad.clear();
    };
    while (q.next()) {
        DebitoUnidad d;
        // Values are read by position, so these indexes must follow the SELECT list of
        // ConsultaDebitosUnidades; a column inserted there shifts all those after it.
        d.idMovimiento = q.value(0).toInt();
        d.idLiquidacion = q.value(1).toInt();
        d.idUnidadFuncional = q.value(2).toInt();
        d.fecha = LeerFecha(q.value(3));
        d.concepto = LeerTexto(q.value(4));
        d.monto = LeerImporte(q.value(5));
        d.montoSinMora = LeerImporte(q.value(6));
        // Null stays distinct from zero: without a value the calculation falls back to
        // montoSinMora for the base and charges no interest.
        if (!q.value(7).isNull())
            d.montoCalculoInteres = LeerImporte(q.value(7));
        d.calculaIntereses = LeerBooleano(q.value(8), true);
        d.primerVto = LeerFecha(q.value(9));
        d.segundoVto = LeerFecha(q.value(10));
        d.interes = LeerImporte(q.value(11));
        d.interesVto2 = LeerImporte(q.value(12));
        d.aplicaVto2 = LeerBooleano(q.value(13), false);
        d.saldado = LeerBooleano(q.value(14), false);
        d.cantidadPagos = LeerEntero(q.value(15), 0);
        d.pagado = LeerImporte(q.value(16));
        d.baseUltimoPago = LeerImporte(q.value(17));
        d.fechaUltimoPago = LeerFecha(q.value(18));
        d.saldoUltimoPago = LeerImporte(q.value(19));
        d.idUltimoPago = LeerEntero(q.value(20), 0);
        if (!deLaUnidad.empty() && deLaUnidad.front().idUnidadFuncional != d.idUnidadFuncional)
            guardar();
        deLaUnidad.push_back(std::move(d));
    }
    // No further row comes to trigger the last unit's flush, so it is done here; with no rows at
    // all it does nothing.
    guardar();
    return r;
}

// A value of -1 switches off the consortium or unit filter. Grouping the payments first gives at
// most one row per debit, so the joins cannot repeat a debit, and the LEFT JOINs keep those
// without payments. Ordering by unit and then by movement is required by both the grouping in
// LeerDebitosUnidades and the carried balance.
QString ConsultaDebitosUnidades()
{
    // The payments are summed per debit and the last one (highest key) joined
    // for its base, date and balance.
    return QStringLiteral(
        "SELECT M.idMovimiento, M.idLiquidacion, M.idUnidadFuncional, M.fecha, M.concepto, M.monto,"
        " M.montoSinMora, M.montoCalculoInteres, M.calculaIntereses, M.primerVto, M.segundoVto, M.interes,"
        " M.interesVto2, M.aplicaVto2, M.saldado, COALESCE(PA.cantidad, 0) AS cantidadPagos,"
        " COALESCE(PA.pagado, 0) AS Pagado, UP.baseCalInteres AS BaseCalIntereses,"
        " UP.fecha AS FechaCalIntereses, UP.saldo AS SaldoPagos, PA.ultimo AS idUltimoPago"
        " FROM CO_Movimientos M"
        " INNER JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = M.idUnidadFuncional)"
        " LEFT JOIN (SELECT P.idMovimiento, COUNT(*) AS cantidad, SUM(P.total) AS pagado,"
        "            MAX(P.idPagoMovimiento) AS ultimo"
        "            FROM CO_PagosMovimiento P WHERE P.idEmpresa = :idEmpresa GROUP BY P.idMovimiento) PA"
        "   ON (PA.idMovimiento = M.idMovimiento)"
        " LEFT JOIN CO_PagosMovimiento UP ON (UP.idPagoMovimiento = PA.ultimo)"
        " WHERE M.idEmpresa = :idEmpresa AND U.idEmpresa = :idEmpresa"
        " AND (:idConsorcio = -1 OR U.idConsorcio = :idConsorcio)"
        " AND (:idUnidadFuncional = -1 OR M.idUnidadFuncional = :idUnidadFuncional)"
        " ORDER BY M.idUnidadFuncional, M.idMovimiento");
}

bool ConsorcioCalculaPorDia(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio)
{
    return LeerBooleano(c.Escalar(QStringLiteral("SELECT calcularInteresPorDia FROM CO_Consorcios"
                                                 " WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa"),
                                  {{QStringLiteral("idConsorcio"), idConsorcio},
                                   {QStringLiteral("idEmpresa"), ctx.idEmpresa}}),
                        false);
}

int ConsorcioDeUnidad(Conexion &c, const ContextoDeTrabajo &ctx, int idUnidadFuncional)
{
    return LeerEntero(c.Escalar(QStringLiteral("SELECT idConsorcio FROM CO_UnidadFuncional"
                                               " WHERE idUnidadFuncional = :id AND idEmpresa = :idEmpresa"),
                                {{QStringLiteral("id"), idUnidadFuncional}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}}),
                      0);
}

CuentaUnidad CuentaDeUnidad(Conexion &c, const ContextoDeTrabajo &ctx, int idUnidadFuncional, const QDate &fecha)
{
    const int idConsorcio = ConsorcioDeUnidad(c, ctx, idUnidadFuncional);
    // A unit not found in the agency yields an empty account with balance 0, not an error.
    if (idConsorcio <= 0)
        return {};
    auto debitos = LeerDebitosUnidades(c, ctx.idEmpresa, idConsorcio, idUnidadFuncional);
    // The map's operator[] creates an empty list for a unit without debits, so its account comes
    // out at zero.
    return CalcularCuentaUnidad(debitos[idUnidadFuncional], fecha, ConsorcioCalculaPorDia(c, ctx, idConsorcio));
}

std::map<int, CuentaUnidad> CuentasDeConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio,
                                               const QDate &fecha)
{
    const bool porDia = ConsorcioCalculaPorDia(c, ctx, idConsorcio);
    std::map<int, CuentaUnidad> r;
    // Passing -1 reads all the units in one query, and the day or month setting is read once
    // before the loop because it belongs to the consortium.
    for (const auto &[unidad, debitos] : LeerDebitosUnidades(c, ctx.idEmpresa, idConsorcio, -1))
        r[unidad] = CalcularCuentaUnidad(debitos, fecha, porDia);
    return r;
}

// This and the two functions below each read and compute the whole account; a caller that needs
// several of the figures can call CuentaDeUnidad once.
Importe SaldoUnidadFuncional(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha, int idUnidadFuncional)
{
    return CuentaDeUnidad(c, ctx, idUnidadFuncional, fecha).saldo;
}

Importe InteresesUnidadFuncional(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha,
                                 int idUnidadFuncional)
{
    return CuentaDeUnidad(c, ctx, idUnidadFuncional, fecha).totalIntereses;
}

Importe SaldoSinMoraUnidadFuncional(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha,
                                    int idUnidadFuncional)
{
    // Interest is negative like the debt, so subtracting it removes it: -1030.00 less -30.00 is
    // -1000.00.
    return CuentaDeUnidad(c, ctx, idUnidadFuncional, fecha).SaldoSinMora();
}

void CambiarCalculoIntereses(Conexion &c, const ContextoDeTrabajo &ctx, int idMovimiento, bool calculaba, bool calcula,
                             const Importe &capital, GrabacionUnica &grabacion)
{
    ExigirEscrituraConsorcios(ctx, Derechos::Accion::Modificacion);
    Transaccion t(c);
    // Written while the debit still computes interest as the account showed;
    // after an attempt of unknown outcome on this debit that had been stored,
    // the flag is the one that attempt wrote (found as it left it), not the
    // one the account showed.
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        ColumnasDeFila debito(QStringLiteral("CO_Movimientos"), QStringLiteral("idMovimiento"));
        debito.AlModificar(QStringLiteral("calculaIntereses"), calcula ? 1 : 0);
        // The capital it is computed on, when it is computed; kept otherwise.
        if (calcula)
            debito.AlModificar(QStringLiteral("montoCalculoInteres"), Dinero(capital));
        // The agency and unsettled conditions are kept apart from the check on the flag because
        // only the latter is dropped when writing over a stored attempt. A null flag counts as 1
        // there, matching the default used when the debits are read.
        return debito.AlModificar(QStringLiteral("fechaMod"), Reloj::Hoy())
            .AlModificar(QStringLiteral("idUsuario"), ctx.usuario.idUsuario)
            .AlModificar(QStringLiteral("estado"), QStringLiteral("M"))
            .Donde(QStringLiteral("idEmpresa = :idEmpresa AND saldado = 0"),
                   {{QStringLiteral("idEmpresa"), ctx.idEmpresa}})
            .ComoSeLeyo(QStringLiteral("COALESCE(calculaIntereses, 1) = :calculaba"),
                        {{QStringLiteral("calculaba"), calculaba ? 1 : 0}})
            .Escribir(c, destino,
                      QStringLiteral("El movimiento fue modificado o saldado desde otro puesto mientras tanto. Vuelva "
                                     "a abrir la cuenta de la unidad."));
    };
    GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("CO_Movimientos"), .idRegistro = idMovimiento, .escribir = escribirEn});
    t.Confirmar();
}
