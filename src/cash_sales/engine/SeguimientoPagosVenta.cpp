/*
 * Follows the payments of one sale: its instalments, the payments on account made on them and the
 * price adjustments that spread a new value over those still pending. Inicializar loads the sale
 * and its instalment list, and most writes start from the row values that list holds. A write
 * checks rights, opens a transaction and, except for EliminarPagoACuenta, passes its lambda to
 * GrabacionUnica. Values read earlier go into the WHERE clauses or are compared under a lock, so a
 * change from another desk raises an error. Writes do not reload the datasets; the caller must
 * open them again.
 */
#include "cash_sales/engine/SeguimientoPagosVenta.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSet>
#include <QSqlQuery>

namespace SeguimientoVentas {

// The balance left after a payment: with 1000 owed, 50 of late interest and 300 paid, it gives
// 750.
Importe SaldoUnificado(const Importe &saldo, const Importe &mora, const Importe &aCuenta)
{
    return saldo + mora - aCuenta;
}

// A resulting balance of exactly 0 is accepted, as it is a payment in full. Paying 1100 on 1000
// plus 50 of late interest leaves -50 and is refused. Both lines can come back together.
QStringList ValidarPagoACuenta(const Importe &aCuenta, const Importe &saldoUnificado)
{
    QStringList e;
    if (saldoUnificado < Importe())
        e << QStringLiteral("- El Saldo no puede ser negativo.");
    if (aCuenta <= Importe())
        e << QStringLiteral("- El monto a cuenta debe ser mayor que cero.");
    return e;
}

// The percentage is added to the base, so 1000 with 10 gives 1100 and 1000 with -10 gives 900.
Importe ValorFinalAjuste(const Importe &base, const Importe &porcentaje)
{
    return base + base.Porcentaje(porcentaje);
}

// The parts add up to the value exactly, because the last one takes the rounding difference: 100
// in 3 gives 33.33, 33.33 and 33.34, while 200 in 3 gives 66.67, 66.67 and 66.66. The same value
// and count give the same parts, which ConfirmarAjustePrecio relies on to undo an earlier split.
std::vector<Importe> RepartirEnCuotas(const Importe &valor, int cantidad)
{
    std::vector<Importe> partes;
    // Without instalments there is nothing to divide by and no last part to correct, so the result
    // is empty.
    if (cantidad <= 0)
        return partes;
    const Importe parte = valor.DividirEntero(cantidad).Redondear(2, ModoRedondeo::MitadLejosDeCero);
    partes.assign(size_t(cantidad), parte);
    // Computed by subtraction and not by rounding; rounding it as well could leave the sum a few
    // cents off.
    partes.back() = valor - parte.MultiplicarEntero(cantidad - 1);
    return partes;
}

// A payment date wins over the due date, so an instalment paid late shows its date and not
// "Vencido". One that falls due today, or has no due date, is still "Pendiente".
QString TextoFechaPago(const QDate &fechaPago, const QDate &fechaVto, const QDate &hoy)
{
    if (fechaPago.isValid())
        return fechaPago.toString(QStringLiteral("dd/MM/yyyy"));
    if (fechaVto.isValid() && fechaVto < hoy)
        return QStringLiteral("Vencido");
    return QStringLiteral("Pendiente");
}

}

using namespace SeguimientoVentas;

namespace {

// Shared by the conditional updates, which can tell that the row no longer matches but not which
// column changed.
QString otroPago()
{
    return QStringLiteral("Desde otro puesto se registró un pago de esta cuota o se la modificó mientras usted "
                          "trabajaba en ella. Vuelva a abrir el seguimiento de pagos y reintente.");
}

// The sale's instalment, scoped to the agency through its sale.
const char *const kCuotaDeLaEmpresa = "idVenta IN (SELECT V.idVenta FROM Ventas V WHERE V.idEmpresa = :e)";
// ... without payments on account (which count from its amount and payment).
const char *const kSinPagosACuenta = " AND NOT EXISTS (SELECT 1 FROM PagosACuentaDePagoVenta P "
                                     "WHERE P.idPagoVenta = FormasDePagoVentas.idFormaDePago)";

// A receipt number an instalment stores (`columna` nroRecibo or
// nroReciboProp), as the save that took it wrote it.
QString numeroDeLaCuota(Conexion &c, int idEmpresa, int idFormaDePago, const char *columna)
{
    // The column name is placed into the SQL text, as a name cannot be bound as a parameter;
    // callers must pass a fixed column name, not a value from outside.
    return LeerTexto(c.Escalar(QStringLiteral("SELECT %1 FROM FormasDePagoVentas WHERE idFormaDePago = :id AND ")
                                       .arg(QLatin1String(columna))
                                   + QLatin1String(kCuotaDeLaEmpresa),
                               {{"id", idFormaDePago}, {"e", idEmpresa}}));
}

// Adds to `where` the condition that `columna` still holds `original` (Null
// included), binding it as :O_<columna>.
void exigirOriginal(QString &where, Parametros &p, const QString &columna, const QVariant &original)
{
    // SQL does not treat "= NULL" as true, so a Null original needs its own condition; otherwise
    // an untouched row would look changed.
    if (original.isNull()) {
        where += QStringLiteral(" AND %1 IS NULL").arg(columna);
    } else {
        where += QStringLiteral(" AND %1 = :O_%1").arg(columna);
        // The prefix keeps the original value apart from the new value of the same column, which
        // is bound in the same statement under a short name.
        p.Set(QStringLiteral("O_") + columna, original);
    }
}

// For taking payments and settling with a receipt: these ask that the context is not read only,
// without asking for one of the user's add, modify or delete rights.
void exigirNoSoloLectura(const ContextoDeTrabajo &ctx)
{
    if (ctx.soloLectura)
        throw ErrorVardelia(Derechos::TextoSoloLectura());
}

// Asks for the given right on the sales module, besides refusing a read-only context.
void exigir(const ContextoDeTrabajo &ctx, Derechos::Accion accion)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, accion);
}

QVariant fechaNula(const QDate &d)
{
    return FechaONulo(d);
}

// Reads the balance from the same view the instalment list joins, so a figure taken from the list
// can be compared with it directly.
Importe leerSaldo(Conexion &c, int idEmpresa, int idFormaDePago)
{
    return LeerImporte(c.Escalar("SELECT S.saldo FROM V_SaldosPagosVenta S WHERE S.idFormaDePago = :f "
                                 "AND S.idVenta IN (SELECT V.idVenta FROM Ventas V WHERE V.idEmpresa = :e)",
                                 {{"f", idFormaDePago}, {"e", idEmpresa}}));
}

// The instalment's balance as V_SaldosPagosVenta gives it, leaving out its
// payment on account `idDetalle`: the balance that payment was made on.
Importe saldoSinPagoACuenta(Conexion &c, int idEmpresa, int idFormaDePago, int idDetalle)
{
    // The initial payment is taken off the amount, then the other payments on account add their
    // late interest and take off what they paid. With an amount of 1000, 200 paid at first and one
    // other payment of 300 with 50 of interest, the result is 1000 - 200 + 50 - 300 = 550. The
    // outer COALESCE covers an instalment with no other payment.
    const Importe saldo = LeerImporte(
        c.Escalar("SELECT CAST(F.monto - COALESCE(F.pagado, 0) + COALESCE((SELECT SUM(P.moraAlafecha) - "
                  "SUM(P.aCuenta) FROM PagosACuentaDePagoVenta P WHERE P.idPagoVenta = F.idFormaDePago "
                  "AND P.idDetalle <> :d), 0) AS BIGINT) FROM FormasDePagoVentas F WHERE F.idFormaDePago = :f "
                  "AND F.idVenta IN (SELECT V.idVenta FROM Ventas V WHERE V.idEmpresa = :e)",
                  {{"f", idFormaDePago}, {"d", idDetalle}, {"e", idEmpresa}}));
    // An overpaid instalment counts as having no balance, not a negative one.
    return saldo > Importe() ? saldo : Importe();
}

// Gives -1 when there are no payments, the same value the instalment list puts in
// ultimoPagoACuenta, so the two can be compared without a special case.
int leerUltimoPagoACuenta(Conexion &c, int idFormaDePago)
{
    return LeerEntero(c.Escalar("SELECT MAX(idDetalle) FROM PagosACuentaDePagoVenta WHERE idPagoVenta = :f",
                                {{"f", idFormaDePago}}),
                      -1);
}

// Locks the instalment of the agency until the transaction ends; its payment
// date (invalid when unpaid). Throws when it is no longer there.
QDate bloquearCuota(Conexion &c, int idEmpresa, int idFormaDePago)
{
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT fechaPago FROM FormasDePagoVentas WHERE idFormaDePago = :f AND ")
            + QLatin1String(kCuotaDeLaEmpresa),
        {{"f", idFormaDePago}, {"e", idEmpresa}});
    // The agency is part of the condition, so an instalment of another agency ends here too.
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("La cuota fue eliminada desde otro puesto. Vuelva a abrir el "
                                               "seguimiento de pagos."));
    // The date must be taken before finish(), which discards the result. The row lock belongs to
    // the transaction and outlasts the query.
    const QDate fecha = LeerFecha(q.value(0));
    q.finish();
    return fecha;
}

}

// ==================================================================== module

TFDMSeguimientoDePagosVenta::TFDMSeguimientoDePagosVenta(const ContextoDeTrabajo &contexto, Conexion *conexion,
                                                         QObject *parent)
    : QObject(parent), m_contexto(contexto), m_conexion(conexion)
{
    // The constructor just prepares the queries; the Abrir methods set the parameters and run
    // them. The buyer is joined with INNER JOIN, so a sale whose buyer has no row in Personas is
    // not found, whereas the currencies may be missing.
    qVenta = new Dataset(this);
    qVenta->SetSQL(
        "SELECT V.idVenta, V.fecha AS Fecha, V.descripcionInternaInmueble, V.montoTotalVenta AS Monto, V.idMoneda, "
        "MV.Nombre AS MonedaVenta, V.idComprador, P.Nombre AS Comprador, "
        "CASE WHEN V.idEscriturizacion IS NULL THEN 'Pendiente de Escriturización' ELSE 'Finalizada' END AS estado, "
        "V.seniaReserva, V.idMonedaSenia, COALESCE(MS.Nombre, '') AS MonedaSenia, V.idInmueble, "
        "V.propietarioAlaFecha AS propietarioALaFecha, V.idAsesorVenta, V.idEscriturizacion, "
        "COALESCE(V.cancelado, 0) AS cancelado "
        "FROM Ventas V INNER JOIN Personas P ON P.idPersona = V.idComprador "
        "LEFT JOIN Monedas MV ON MV.idMoneda = V.idMoneda LEFT JOIN Monedas MS ON MS.idMoneda = V.idMonedaSenia "
        "WHERE V.idVenta = :idVenta AND V.idEmpresa = :idEmpresa");

    // Payments on account are summed in a grouped subquery before the join, so several payments do
    // not repeat the instalment's row. TotalPagado is the initial payment plus that sum: 200 and
    // payments of 300 and 100 give 600. NuevoMonto starts at 0 and is filled by AsignarNuevoMonto
    // for the preview. Instalments without a due date come first, and the id settles ties, which
    // keeps the order in which adjustment shares are given out stable.
    qFormasDePago = new Dataset(this);
    qFormasDePago->SetSQL(
        "SELECT F.idFormaDePago, F.idVenta, F.descripcion, F.fechaVto, F.fechaPago, F.interesMoraDiario, "
        "F.tipoInteres, F.monto, F.pagado, F.idMoneda, M.Nombre AS Moneda, F.honorariosInmo, F.nroRecibo, "
        "F.liquidado, F.nroReciboProp, F.idAsesorVenta, "
        "COALESCE(F.pagado, 0) + COALESCE(C.pagos, 0) AS TotalPagado, COALESCE(S.saldo, 0) AS saldo, "
        "COALESCE(C.ultimo, -1) AS ultimoPagoACuenta, CAST(0 AS BIGINT) AS NuevoMonto, "
        "CAST('' AS VARCHAR(1)) AS flag "
        "FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
        "LEFT JOIN Monedas M ON M.idMoneda = F.idMoneda "
        "LEFT JOIN V_SaldosPagosVenta S ON S.idFormaDePago = F.idFormaDePago "
        "LEFT JOIN (SELECT idPagoVenta, CAST(SUM(aCuenta) AS BIGINT) AS pagos, MAX(idDetalle) AS ultimo "
        "FROM PagosACuentaDePagoVenta GROUP BY idPagoVenta) C ON C.idPagoVenta = F.idFormaDePago "
        "WHERE F.idVenta = :idVenta AND V.idEmpresa = :idEmpresa "
        "ORDER BY CASE WHEN F.fechaVto IS NULL THEN 0 ELSE 1 END, F.fechaVto, F.idFormaDePago");
    // Worked out from the row and today's date, so an unpaid instalment turns to "Vencido" without
    // any change in the database.
    qFormasDePago->AgregarCampoCalculado("DisplayFechaPago", [](const Dataset &q) {
        return QVariant(TextoFechaPago(LeerFecha(q.Valor("fechaPago")), LeerFecha(q.Valor("fechaVto")),
                                       Reloj::Hoy()));
    });

    // Payments have no link to the sale of their own here, so the agency is checked through the
    // instalment and its sale. Ordering by id leaves the last payment, the one that may be
    // deleted, at the end.
    qPagosACuenta = new Dataset(this);
    qPagosACuenta->SetSQL(
        "SELECT C.idDetalle, C.idPagoVenta, C.fecha, C.hora, C.saldoAlafecha, C.moraAlafecha, C.aCuenta, "
        "C.saldoUnificado, C.nroRecibo, C.depositadoEnBanco, C.idAsesorVenta, C.porcComisionAsesor "
        "FROM PagosACuentaDePagoVenta C INNER JOIN FormasDePagoVentas F ON F.idFormaDePago = C.idPagoVenta "
        "INNER JOIN Ventas V ON V.idVenta = F.idVenta "
        "WHERE C.idPagoVenta = :idPagoVenta AND V.idEmpresa = :idEmpresa ORDER BY C.idDetalle");

    // The user is joined with LEFT JOIN, so an adjustment stays in the list even when its user is
    // not found.
    qAjustesPrecios = new Dataset(this);
    qAjustesPrecios->SetSQL(
        "SELECT A.idAjuste, A.idVenta, A.fecha, A.saldoAlaFecha, A.saldoGenerado, U.Nombre AS usuario "
        "FROM AjustesPrecioVenta A INNER JOIN Ventas V ON V.idVenta = A.idVenta "
        "LEFT JOIN Usuarios U ON U.idUsuario = A.idUsuario "
        "WHERE A.idVenta = :idVenta AND V.idEmpresa = :idEmpresa ORDER BY A.fecha, A.idAjuste");

    qAjustePrecio = new Dataset(this);
    qAjustePrecio->SetSQL(
        "SELECT A.idAjuste, A.idVenta, A.fecha, A.saldoAlaFecha, A.idMonedaRef, A.cotizacionRef, A.saldoGenerado, "
        "A.obs FROM AjustesPrecioVenta A INNER JOIN Ventas V ON V.idVenta = A.idVenta "
        "WHERE A.idAjuste = :idAjuste AND V.idEmpresa = :idEmpresa");

    // The order by idDetalle is the order in which the steps were stored; PrecioActual takes the
    // last row as the current price, so it must be kept.
    qAjustePrecioDet = new Dataset(this);
    qAjustePrecioDet->SetSQL(
        "SELECT D.idDetalle, D.idAjuste, D.descripcion, D.valorBase, D.ajuste, D.valorFinal "
        "FROM AjustesPrecioVentaDet D INNER JOIN AjustesPrecioVenta A ON A.idAjuste = D.idAjuste "
        "INNER JOIN Ventas V ON V.idVenta = A.idVenta "
        "WHERE D.idAjuste = :idAjuste AND V.idEmpresa = :idEmpresa ORDER BY D.idDetalle");

    qMonedas = new Dataset(this);
    qMonedas->SetSQL("SELECT idMoneda, Nombre FROM Monedas ORDER BY Nombre");
}

TFDMSeguimientoDePagosVenta::~TFDMSeguimientoDePagosVenta() = default;

Conexion &TFDMSeguimientoDePagosVenta::Con() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Lets a test step in at the points where a number has been read or the rows are locked; without a
// hook set it does nothing.
void TFDMSeguimientoDePagosVenta::gancho(Paso p) const
{
    if (GanchoPrueba)
        GanchoPrueba(p);
}

// Guards the methods that work on the selected instalment: an empty list, or one without a current
// row, raises an error instead of giving id 0.
int TFDMSeguimientoDePagosVenta::idActual() const
{
    if (qFormasDePago->Vacio() || qFormasDePago->FilaActual() < 0)
        throw ErrorVardelia(QStringLiteral("La venta no tiene cuotas."));
    return LeerEntero(qFormasDePago->Valor("idFormaDePago"), 0);
}

// The sale id is set first because both queries take it from the member, and the sale is opened
// first so that an unknown one raises before its instalments are read.
void TFDMSeguimientoDePagosVenta::Inicializar(int idVenta)
{
    m_idVenta = idVenta;
    AbrirVenta();
    AbrirFormasDePago();
}

// A sale of another agency yields no row either, and so gets the same message as one that does not
// exist.
void TFDMSeguimientoDePagosVenta::AbrirVenta()
{
    qVenta->SetParametro("idVenta", m_idVenta);
    qVenta->SetParametro("idEmpresa", m_contexto.idEmpresa);
    qVenta->Abrir(Con());
    if (qVenta->Vacio())
        throw ErrorVardelia(QStringLiteral("No se encontró la venta indicada."));
}

// Can be called again to refresh the list after a write. A sale without instalments is no error
// here; HayFormasDePago tells.
void TFDMSeguimientoDePagosVenta::AbrirFormasDePago()
{
    qFormasDePago->SetParametro("idVenta", m_idVenta);
    qFormasDePago->SetParametro("idEmpresa", m_contexto.idEmpresa);
    qFormasDePago->Abrir(Con());
}

bool TFDMSeguimientoDePagosVenta::HayFormasDePago() const
{
    return qFormasDePago->Abierto() && !qFormasDePago->Vacio();
}

// Asks the database at the time of the call, so it can differ from the saldo column of a list read
// earlier.
Importe TFDMSeguimientoDePagosVenta::SaldoDePagoVenta(int idFormaDePago) const
{
    return leerSaldo(Con(), m_contexto.idEmpresa, idFormaDePago);
}

CuotasVenta::Cuota TFDMSeguimientoDePagosVenta::CuotaActual() const
{
    const Dataset &q = *qFormasDePago;
    CuotasVenta::Cuota c;
    // Called before the other fields are read, because it raises when there is no selected row.
    c.idFormaDePago = idActual();
    c.descripcion = LeerTexto(q.Valor("descripcion"));
    c.fechaVto = LeerFecha(q.Valor("fechaVto"));
    c.fechaPago = LeerFecha(q.Valor("fechaPago"));
    c.interesMoraDiario = LeerImporte(q.Valor("interesMoraDiario"));
    c.tipoInteres = LeerEntero(q.Valor("tipoInteres"), CuotasVenta::Porcentaje);
    c.monto = LeerImporte(q.Valor("monto"));
    c.pagado = LeerImporte(q.Valor("pagado"));
    c.idMoneda = LeerEntero(q.Valor("idMoneda"), 0);
    c.moneda = LeerTexto(q.Valor("Moneda"));
    c.honorariosInmo = LeerImporte(q.Valor("honorariosInmo"));
    return c;
}

// The sum of the instalment amounts plus the reservation deposit of the sale: instalments of 400
// and 500 with a deposit of 100 give 1000. Both datasets must be open.
Importe TFDMSeguimientoDePagosVenta::TotalVenta() const
{
    return TotalColumna(*qFormasDePago, QStringLiteral("monto")) + ImporteComoSeMuestra(LeerImporte(qVenta->Valor("seniaReserva")));
}

// The column it adds already includes the payments on account, so these must not be added again.
Importe TFDMSeguimientoDePagosVenta::TotalPagado() const
{
    return TotalColumna(*qFormasDePago, QStringLiteral("TotalPagado"));
}

Importe TFDMSeguimientoDePagosVenta::TotalSaldo() const
{
    return TotalColumna(*qFormasDePago, QStringLiteral("saldo"));
}

// ------------------------------------------------------------- instalments

void TFDMSeguimientoDePagosVenta::ModificarFormaDePago(const CuotasVenta::Cuota &v, GrabacionUnica &grabacion)
{
    // Changes the selected instalment while it is unpaid; filling in a valid payment date also
    // records its initial payment, without taking a receipt number. Rights and data are checked
    // before the transaction opens.
    exigir(m_contexto, Derechos::Accion::Modificacion);
    const QStringList errores = CuotasVenta::ValidarCuota(v.descripcion, v.monto, v.idMoneda);
    if (!errores.isEmpty())
        throw ErrorVardelia(errores.join(QLatin1Char('\n')));
    Conexion &c = Con();
    const Dataset &q = *qFormasDePago;
    // Read once, outside the lambda, so that the save key and the update refer to the same
    // instalment.
    const int id = idActual();
    Transaccion t(c);
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // After a change of unknown outcome that had been stored, the instalment
        // is as that change left it (its payment too, when it typed one): the
        // values the list read are not its own any more.
        const bool cambio = destino.cambio;
        // An early answer based on the list; the condition "fechaPago IS NULL" below makes the
        // same demand of the stored row.
        if (!cambio && !LeerFecha(q.Valor("fechaPago")).isNull())
            throw ErrorVardelia(QStringLiteral("No es posible modificar una cuota con pagos imputados"));

        // Without a valid payment date the amount paid is stored as 0, whatever was typed, so an
        // unpaid instalment does not carry a paid amount. The description is cut to 100
        // characters.
        Parametros p{{"d", v.descripcion.left(100)},
                     {"mon", v.idMoneda},
                     {"m", v.monto.AVariant()},
                     {"pag", v.fechaPago.isValid() ? v.pagado.AVariant() : Importe().AVariant()},
                     {"int", v.interesMoraDiario.AVariant()},
                     {"ti", v.tipoInteres},
                     {"h", v.honorariosInmo.AVariant()},
                     {"vto", fechaNula(v.fechaVto)},
                     {"fp", fechaNula(v.fechaPago)},
                     {"hoy", Reloj::Hoy()},
                     {"u", m_contexto.usuario.idUsuario},
                     {"id", id},
                     {"e", m_contexto.idEmpresa}};
        QString where = QStringLiteral("idFormaDePago = :id AND ") + QLatin1String(kCuotaDeLaEmpresa);
        // The list's values cannot be required here, as the earlier attempt has already replaced
        // them. What is required is that no payment on account has been made since.
        if (cambio) {
            where += QLatin1String(kSinPagosACuenta);
        } else {
            where += QStringLiteral(" AND fechaPago IS NULL");
            // Each column must still hold what the list showed, so an edit from another desk makes
            // the update match no row instead of being overwritten.
            for (const char *col : {"descripcion", "idMoneda", "monto", "pagado", "interesMoraDiario", "tipoInteres",
                                    "honorariosInmo", "fechaVto"})
                exigirOriginal(where, p, QLatin1String(col), q.Valor(QLatin1String(col)));
        }
        // No matching row ends in the otroPago message: the conditions cannot tell a changed
        // instalment from a deleted one.
        c.ModificarUna("UPDATE FormasDePagoVentas SET descripcion = :d, idMoneda = :mon, monto = :m, pagado = :pag, "
                       "interesMoraDiario = :int, tipoInteres = :ti, honorariosInmo = :h, fechaVto = :vto, "
                       "fechaPago = :fp, fechaMod = :hoy, idUsuario = :u, estado = 'M' WHERE "
                           + where,
                       p, otroPago());
        return id;
    };
    GrabacionUnica::Grabar(
        c, m_contexto.idEmpresa, grabacion,
        {.tipo = QStringLiteral("FormasDePagoVentas"), .idRegistro = id, .escribir = escribirEn});
    t.Confirmar();
}

// Records the initial payment of the selected instalment and returns its receipt number, which is
// empty when numbering is off. Later payments go through AgregarPagoACuenta. A repeated save
// returns the number taken the first time.
QString TFDMSeguimientoDePagosVenta::GrabarPagoCuota(const CuotasVenta::Cuota &v, GrabacionUnica &grabacion)
{
    exigirNoSoloLectura(m_contexto);
    QStringList errores = CuotasVenta::ValidarCuota(v.descripcion, v.monto, v.idMoneda);
    // The two payment checks add to the instalment's own, so the user sees all the problems in one
    // message.
    if (!v.fechaPago.isValid())
        errores << QStringLiteral("- Falta indicar la fecha de pago.");
    if (v.pagado <= Importe())
        errores << QStringLiteral("- El monto pagado debe ser mayor que cero.");
    if (!errores.isEmpty())
        throw ErrorVardelia(errores.join(QLatin1Char('\n')));
    Conexion &c = Con();
    const Dataset &q = *qFormasDePago;
    const int id = idActual();
    Transaccion t(c);
    QString numero;
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // A change made after a payment of unknown outcome that had been stored
        // is a change of that payment: the instalment as it left it, paid, with
        // the receipt number it took (no second number is taken).
        const bool cambio = destino.cambio;
        // The list already shows a payment date, so the initial payment exists; just a change of a
        // stored attempt may go past this point.
        if (!cambio && !LeerFecha(q.Valor("fechaPago")).isNull())
            throw ErrorVardelia(QStringLiteral("Ya se ha asentado el pago inicial, para cancelar saldos haga clic "
                                               "derecho e ingrese a \"Pagos a cuenta\"."));
        // Without an adviser on the sale this gives 0, and the adviser column is then left out of
        // the update, keeping what the instalment has.
        const int idAsesor = LeerEntero(qVenta->Valor("idAsesorVenta"), 0);
        const bool numerar = m_contexto.parametros.generarNroReciboVentas && !cambio;

        // The counter's row stays locked from here to the commit: a second desk
        // waits and then takes the next number, or finds the instalment paid.
        numero = numerar  ? SiguienteNumeroReciboInquilino(c, m_contexto.idEmpresa)
                 : cambio ? numeroDeLaCuota(c, m_contexto.idEmpresa, id, "nroRecibo")
                          : QString();
        // The counter has been read but not yet advanced, the moment at which a second desk would
        // compete for the same number.
        gancho(Paso::NumeroTomado);
        Parametros p{{"d", v.descripcion.left(100)},
                     {"mon", v.idMoneda},
                     {"m", v.monto.AVariant()},
                     {"pag", v.pagado.AVariant()},
                     {"int", v.interesMoraDiario.AVariant()},
                     {"h", v.honorariosInmo.AVariant()},
                     {"vto", fechaNula(v.fechaVto)},
                     {"fp", v.fechaPago},
                     {"hoy", Reloj::Hoy()},
                     {"u", m_contexto.usuario.idUsuario},
                     {"id", id},
                     {"e", m_contexto.idEmpresa}};
        QString sets = QStringLiteral("descripcion = :d, idMoneda = :mon, monto = :m, pagado = :pag, "
                                      "interesMoraDiario = :int, honorariosInmo = :h, fechaVto = :vto, fechaPago = :fp, "
                                      "fechaMod = :hoy, idUsuario = :u, estado = 'M'");
        // Included just when a new number was asked for; otherwise nroRecibo keeps its stored
        // value, which in a change is the number of the first attempt.
        if (numerar) {
            sets += QStringLiteral(", nroRecibo = :nro");
            p.Set("nro", numero);
        }
        if (idAsesor > 0) {
            sets += QStringLiteral(", idAsesorVenta = :ases");
            p.Set("ases", idAsesor);
        }
        QString where = QStringLiteral("idFormaDePago = :id AND ") + QLatin1String(kCuotaDeLaEmpresa);
        if (cambio) {
            // Still paid, and nothing paid on account since on its balance.
            where += QStringLiteral(" AND fechaPago IS NOT NULL") + QLatin1String(kSinPagosACuenta);
        } else {
            where += QStringLiteral(" AND fechaPago IS NULL");
            // Any column that moved since the list was read stops the payment, so it is not
            // recorded against an amount or due date the user did not see.
            for (const char *col : {"descripcion", "idMoneda", "monto", "pagado", "interesMoraDiario", "honorariosInmo",
                                    "fechaVto"})
                exigirOriginal(where, p, QLatin1String(col), q.Valor(QLatin1String(col)));
        }
        c.ModificarUna("UPDATE FormasDePagoVentas SET " + sets + " WHERE " + where, p, otroPago());
        // The counter advances after the update has succeeded, in the same transaction, so a
        // payment that fails uses up no number. With no number given the counter stays as it was.
        if (numerar && !numero.isEmpty())
            IncrementarNumeroReciboInquilino(c, m_contexto.idEmpresa);
        return id;
    };
    GrabacionUnica::Grabar(
        c, m_contexto.idEmpresa, grabacion,
        {.tipo = QStringLiteral("FormasDePagoVentas"),
         .idRegistro = id,
         .escribir = escribirEn});
    // The lambda did not run in this case, so numero is still empty and the number has to be read
    // from the stored instalment.
    if (grabacion.YaHecha()) {
        // Recorded by the attempt whose confirmation was lost: its number.
        const QString hecho = numeroDeLaCuota(c, m_contexto.idEmpresa, int(grabacion.IdPrevio()), "nroRecibo");
        t.Confirmar();
        return hecho;
    }
    t.Confirmar();
    return numero;
}

// Settles the selected instalment with the owner when conRecibo is true, and undoes the settlement
// when it is false. Undoing asks for the delete right; settling just needs a context that is not
// read only. Returns the owner's receipt number, empty for an undo or when numbering is off.
QString TFDMSeguimientoDePagosVenta::LiquidarCuota(bool conRecibo, GrabacionUnica &grabacion)
{
    if (conRecibo)
        exigirNoSoloLectura(m_contexto);
    else
        exigir(m_contexto, Derechos::Accion::Baja);
    Conexion &c = Con();
    const Dataset &q = *qFormasDePago;
    const int id = idActual();
    Transaccion t(c);
    QString numero;
    // The action holds nothing but its instalment: an earlier attempt stored
    // on this instalment with another content was another action, and this
    // one is a first save over the instalment as the list shows it now.
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        const bool liquidado = LeerBooleano(q.Valor("liquidado"), false);
        // One comparison covers both directions: settling what is already settled, and undoing
        // what is not. In both the wanted state equals the present one.
        if (conRecibo == liquidado)
            throw ErrorVardelia(conRecibo ? QStringLiteral("La cuota ya fue liquidada al propietario.")
                                          : QStringLiteral("La cuota no fue liquidada al propietario."));
        const bool numerar = conRecibo && m_contexto.parametros.generarNroReciboVentas;

        // An undo leaves the number empty, and the update below stores that empty text, which
        // clears the earlier receipt number.
        numero = numerar ? SiguienteNumeroReciboPropietario(c, m_contexto.idEmpresa) : QString();
        gancho(Paso::NumeroTomado);
        Parametros p{{"liq", conRecibo ? 1 : 0},
                     {"nro", numero},
                     {"hoy", Reloj::Hoy()},
                     {"u", m_contexto.usuario.idUsuario},
                     {"id", id},
                     {"e", m_contexto.idEmpresa}};
        QString where = QStringLiteral("idFormaDePago = :id AND ") + QLatin1String(kCuotaDeLaEmpresa);
        // A Null in liquidado counts as not settled, hence the COALESCE. Undoing also demands the
        // receipt number the list showed, so a settlement undone and made again at another desk
        // under another number is not removed.
        if (conRecibo) {
            where += QStringLiteral(" AND COALESCE(liquidado, 0) = 0");
        } else {
            where += QStringLiteral(" AND liquidado = 1");
            exigirOriginal(where, p, QStringLiteral("nroReciboProp"), q.Valor("nroReciboProp"));
        }
        c.ModificarUna("UPDATE FormasDePagoVentas SET liquidado = :liq, nroReciboProp = :nro, fechaMod = :hoy, "
                       "idUsuario = :u, estado = 'M' WHERE "
                           + where,
                       p,
                       QStringLiteral("La liquidación al propietario de esta cuota cambió desde otro puesto. Vuelva a "
                                      "abrir el seguimiento de pagos."));
        // Advanced after the update has matched its row, so a refused settlement does not consume
        // a number.
        if (!numero.isEmpty())
            IncrementarNumeroReciboPropietario(c, m_contexto.idEmpresa);
        return id;
    };
    GrabacionUnica::Grabar(c, m_contexto.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("FormasDePagoVentas"), .idRegistro = id, .escribir = escribir});
    // Done by the attempt whose confirmation was lost: the number it took.
    if (grabacion.YaHecha() && conRecibo)
        numero = numeroDeLaCuota(c, m_contexto.idEmpresa, int(grabacion.IdPrevio()), "nroReciboProp");
    t.Confirmar();
    return numero;
}

// Takes the instalment back to unpaid: it clears the initial payment, the receipt numbers and the
// owner's settlement, and deletes its payments on account. It works by id and not on the selected
// row, and needs the delete right.
void TFDMSeguimientoDePagosVenta::EliminarPagos(int idFormaDePago, GrabacionUnica &grabacion)
{
    exigir(m_contexto, Derechos::Accion::Baja);
    Conexion &c = Con();
    Transaccion t(c);
    // The action holds nothing but its instalment: an earlier attempt stored
    // on this instalment with another content was another action, and this
    // one is a first save over the instalment as the list shows it now.
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        Dataset &q = *qFormasDePago;
        // Also moves the list to that instalment, so the values read from q below are its own.
        if (!q.Localizar("idFormaDePago", idFormaDePago))
            throw ErrorVardelia(QStringLiteral("La cuota no pertenece a la venta."));
        const int ultimoLeido = LeerEntero(q.Valor("ultimoPagoACuenta"), -1);

        Parametros p{{"hoy", Reloj::Hoy()},
                     {"u", m_contexto.usuario.idUsuario},
                     {"id", idFormaDePago},
                     {"e", m_contexto.idEmpresa}};
        QString where = QStringLiteral("idFormaDePago = :id AND ") + QLatin1String(kCuotaDeLaEmpresa);
        // These are the columns about to be cleared; requiring the values the list showed keeps a
        // payment or settlement recorded meanwhile from being wiped unseen.
        for (const char *col : {"fechaPago", "pagado", "nroRecibo", "liquidado", "nroReciboProp"})
            exigirOriginal(where, p, QLatin1String(col), q.Valor(QLatin1String(col)));
        // Runs before the payments are looked at, because this update is what locks the
        // instalment's row.
        c.ModificarUna("UPDATE FormasDePagoVentas SET fechaPago = NULL, pagado = 0, nroRecibo = '', liquidado = 0, "
                       "nroReciboProp = '', fechaMod = :hoy, idUsuario = :u, estado = 'M' WHERE "
                           + where,
                       p, otroPago());
        // The instalment's row is now locked: no payment on account is added
        // meanwhile, and one added since the list was read stops the removal.
        if (leerUltimoPagoACuenta(c, idFormaDePago) != ultimoLeido)
            throw ErrorConcurrencia(otroPago());
        // Uses Modificar and not ModificarUna, since an instalment may have no payments on account
        // or several.
        c.Modificar("DELETE FROM PagosACuentaDePagoVenta WHERE idPagoVenta = :id", {{"id", idFormaDePago}});
        return idFormaDePago;
    };
    GrabacionUnica::Grabar(c, m_contexto.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("FormasDePagoVentas"), .idRegistro = idFormaDePago, .escribir = escribir});
    t.Confirmar();
}

// --------------------------------------------------------- payments on account

void TFDMSeguimientoDePagosVenta::AbrirPagosACuenta(int idFormaDePago)
{
    // Remembers which instalment the opened payments belong to.
    m_idFormaDePagoACuenta = idFormaDePago;
    qPagosACuenta->SetParametro("idPagoVenta", idFormaDePago);
    qPagosACuenta->SetParametro("idEmpresa", m_contexto.idEmpresa);
    qPagosACuenta->Abrir(Con());
}

// Gives -1 when the instalment has no payments on account.
int TFDMSeguimientoDePagosVenta::UltimoPagoACuenta(int idFormaDePago) const
{
    return leerUltimoPagoACuenta(Con(), idFormaDePago);
}

// Adds a payment on account to an instalment whose initial payment is recorded, and returns the
// payment's id. The caller passes the balance the user saw; it is checked again once the
// instalment is locked.
int TFDMSeguimientoDePagosVenta::AgregarPagoACuenta(int idFormaDePago, const PagoACuenta &pago,
                                                    GrabacionUnica &grabacion)
{
    exigirNoSoloLectura(m_contexto);
    // Worked out from the balance the user saw. It is stored unchanged further down, which is
    // right because the save goes on just when that balance equals the current one.
    const Importe unificado = SaldoUnificado(pago.saldoAlaFecha, pago.mora, pago.aCuenta);
    QStringList errores = ValidarPagoACuenta(pago.aCuenta, unificado);
    if (pago.mora < Importe())
        errores << QStringLiteral("- La mora no puede ser negativa.");
    if (!pago.fecha.isValid())
        errores << QStringLiteral("- Falta indicar la fecha de pago.");
    if (!errores.isEmpty())
        throw ErrorVardelia(errores.join(QLatin1Char('\n')));

    Conexion &c = Con();
    Transaccion t(c);
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // The lock makes payments on the same instalment wait for each other, so the balance read
        // next cannot be altered by another desk's payment. An invalid date means there is no
        // initial payment yet.
        if (!bloquearCuota(c, m_contexto.idEmpresa, idFormaDePago).isValid())
            throw ErrorVardelia(QStringLiteral("La cuota no tiene registrado el pago inicial: use \"Asentar Pago\"."));
        gancho(Paso::CuotaBloqueada);
        // A change made after a payment of unknown outcome that had been stored
        // is a change of that payment: the balance it was proposed on is the
        // instalment's without it, and it must still be the last one (a later
        // payment's balance counted on it).
        const bool cambio = destino.cambio;
        const int idPrevio = cambio ? int(destino.id) : 0;
        // If another payment followed, changing this one would leave that payment's stored balance
        // resting on a figure that no longer exists.
        if (cambio && leerUltimoPagoACuenta(c, idFormaDePago) != idPrevio)
            throw ErrorConcurrencia(otroPago());
        // In a change the view already discounts the stored payment. If it paid 300 of 1000, the
        // view gives 700 while the user's form still says 1000, so the payment is left out to
        // compare like with like.
        const Importe saldo = cambio ? saldoSinPagoACuenta(c, m_contexto.idEmpresa, idFormaDePago, idPrevio)
                                     : leerSaldo(c, m_contexto.idEmpresa, idFormaDePago);
        // Compared for equality: even a higher balance is refused, because the late interest and
        // the remaining balance were worked out from the old figure.
        if (saldo != pago.saldoAlaFecha)
            throw ErrorConcurrencia(QStringLiteral("Desde otro puesto se registró un pago de esta cuota mientras "
                                                   "usted ingresaba el suyo: el saldo ahora es %1. Vuelva a ingresar el pago.")
                                        .arg(FormatearDinero(saldo)));
        // Late interest alone cannot be paid on an instalment that has no balance left.
        if (saldo <= Importe())
            throw ErrorVardelia(QStringLiteral("La cuota no tiene saldo pendiente."));
        if (cambio) {
            // The time and the adviser stay as the first attempt stored them.
            c.ModificarUna("UPDATE PagosACuentaDePagoVenta SET fecha = :fecha, saldoAlafecha = :saldo, moraAlafecha = :mora, "
                           "aCuenta = :ac, saldoUnificado = :uni, depositadoEnBanco = :dep, fechaMod = :hoy, "
                           "idUsuario = :u, estado = 'M' WHERE idDetalle = :id AND idPagoVenta = :f",
                           {{"fecha", pago.fecha},
                            {"saldo", saldo.AVariant()},
                            {"mora", pago.mora.AVariant()},
                            {"ac", pago.aCuenta.AVariant()},
                            {"uni", unificado.AVariant()},
                            {"dep", pago.depositadoEnBanco ? 1 : 0},
                            {"hoy", Reloj::Hoy()},
                            {"u", m_contexto.usuario.idUsuario},
                            {"id", idPrevio},
                            {"f", idFormaDePago}});
            return idPrevio;
        }
        // A sale without an adviser stores NULL and not 0.
        const QVariant idAsesor = IdONulo(LeerEntero(qVenta->Valor("idAsesorVenta"), 0));
        const int id = c.Escalar("INSERT INTO PagosACuentaDePagoVenta (idPagoVenta, fecha, hora, saldoAlafecha, "
                                 "moraAlafecha, aCuenta, saldoUnificado, depositadoEnBanco, idAsesorVenta, fechaAlta, "
                                 "idUsuario, idEmpresa, estado) VALUES (:f, :fecha, :hora, :saldo, :mora, :ac, :uni, "
                                 ":dep, :ases, :hoy, :u, :e, 'A') RETURNING idDetalle",
                                 {{"f", idFormaDePago},
                                  {"fecha", pago.fecha},
                                  {"hora", Reloj::Ahora().time().toString(QStringLiteral("HH:mm"))},
                                  {"saldo", saldo.AVariant()},
                                  {"mora", pago.mora.AVariant()},
                                  {"ac", pago.aCuenta.AVariant()},
                                  {"uni", unificado.AVariant()},
                                  {"dep", pago.depositadoEnBanco ? 1 : 0},
                                  {"ases", idAsesor},
                                  {"hoy", Reloj::Hoy()},
                                  {"u", m_contexto.usuario.idUsuario},
                                  {"e", m_contexto.idEmpresa}})
                           .toInt();
        return id;
    };
    // No record id is given, so a payment is new unless the save key leads to an earlier one.
    const qint64 id = GrabacionUnica::Grabar(
        c, m_contexto.idEmpresa, grabacion,
        {.tipo = QStringLiteral("PagosACuentaDePagoVenta"),
         .escribir = escribirEn});
    t.Confirmar();
    return int(id);
}

// Removes just the latest payment, because each payment stores the balance it was made on and
// deleting an earlier one would falsify those after it. It takes no save key: on a repeat the
// payment is no longer the last, and the request is refused.
void TFDMSeguimientoDePagosVenta::EliminarPagoACuenta(int idFormaDePago, int idDetalle)
{
    exigir(m_contexto, Derechos::Accion::Baja);
    Conexion &c = Con();
    Transaccion t(c);
    // Called for its effects, not for the date: it locks the instalment and raises if it is not
    // the agency's. The delete below does not check the agency itself.
    bloquearCuota(c, m_contexto.idEmpresa, idFormaDePago);
    // Read under the lock, so no payment can be added between this check and the delete. Without
    // payments the value is -1 and the request is refused as well.
    if (leerUltimoPagoACuenta(c, idFormaDePago) != idDetalle)
        throw ErrorVardelia(QStringLiteral("Solo puede eliminar el último pago registrado."));
    c.ModificarUna("DELETE FROM PagosACuentaDePagoVenta WHERE idDetalle = :d AND idPagoVenta = :f",
                   {{"d", idDetalle}, {"f", idFormaDePago}});
    t.Confirmar();
}

// ----------------------------------------------------------- price adjustments

void TFDMSeguimientoDePagosVenta::AbrirAjustesPrecios(int idVenta)
{
    qAjustesPrecios->SetParametro("idVenta", idVenta);
    qAjustesPrecios->SetParametro("idEmpresa", m_contexto.idEmpresa);
    qAjustesPrecios->Abrir(Con());
}

void TFDMSeguimientoDePagosVenta::AbrirMonedas()
{
    qMonedas->Abrir(Con());
}

void TFDMSeguimientoDePagosVenta::AbrirAjustePrecio(int idAjuste)
{
    qAjustePrecio->SetParametro("idAjuste", idAjuste);
    qAjustePrecio->SetParametro("idEmpresa", m_contexto.idEmpresa);
    qAjustePrecio->Abrir(Con());
}

// The rows opened here are also the working steps of an adjustment: AgregarPasoAjuste adds to
// them, PrecioActual reads the last one and ConfirmarAjustePrecio stores them.
void TFDMSeguimientoDePagosVenta::AbrirAjustePrecioDet(int idAjuste)
{
    qAjustePrecioDet->SetParametro("idAjuste", idAjuste);
    qAjustePrecioDet->SetParametro("idEmpresa", m_contexto.idEmpresa);
    qAjustePrecioDet->Abrir(Con());
}

// The starting price of a new adjustment: the final value of the sale's latest one, by highest id,
// or the sale's amount when there is none. A sale of 100000 adjusted to 110000 and then to 121000
// starts from 121000.
Importe TFDMSeguimientoDePagosVenta::GetPrecioOrigen() const
{
    const QVariant ultimo =
        Con().Escalar("SELECT A.saldoGenerado FROM AjustesPrecioVenta A WHERE A.idAjuste = "
                      "(SELECT MAX(B.idAjuste) FROM AjustesPrecioVenta B INNER JOIN Ventas V ON V.idVenta = B.idVenta "
                      "WHERE B.idVenta = :v AND V.idEmpresa = :e)",
                      {{"v", m_idVenta}, {"e", m_contexto.idEmpresa}});
    if (!ultimo.isNull())
        return LeerImporte(ultimo);
    return LeerImporte(qVenta->Valor("Monto"));
}

// Steps build on one another: once a first step has taken 1000 to 1100, the next starts from 1100.
// With no steps yet the starting price is used.
Importe TFDMSeguimientoDePagosVenta::PrecioActual() const
{
    const Dataset &d = *qAjustePrecioDet;
    if (d.Abierto() && !d.Vacio())
        return LeerImporte(d.Valor(d.CantidadFilas() - 1, "valorFinal"));
    return GetPrecioOrigen();
}

// Counts from the list as it was read, not from the database; ConfirmarAjustePrecio checks later
// that the same instalments are still pending.
int TFDMSeguimientoDePagosVenta::CantidadCuotasPendientes() const
{
    int n = 0;
    for (int i = 0; i < qFormasDePago->CantidadFilas(); ++i)
        if (LeerImporte(qFormasDePago->Valor(i, "saldo")) > Importe())
            ++n;
    return n;
}

// Fills the preview column and stores nothing in the database. With 1000 to spread and two of
// three instalments pending, those two show 500 each and the third keeps its own amount.
void TFDMSeguimientoDePagosVenta::AsignarNuevoMonto(const Importe &valorFinal)
{
    const int n = CantidadCuotasPendientes();
    // Checked before the split, which would give an empty list of shares.
    if (n == 0)
        throw ErrorVardelia(QStringLiteral("La venta no tiene cuotas con saldo pendiente: no hay cuotas a las que "
                                           "aplicar el ajuste."));
    const std::vector<Importe> partes = RepartirEnCuotas(valorFinal, n);
    Dataset &q = *qFormasDePago;
    // Keeps the attached views from following the cursor through each row of the loop.
    q.DeshabilitarControles();
    size_t k = 0;
    for (bool hay = q.Primero(); hay; hay = q.Siguiente()) {
        const bool pendiente = LeerImporte(q.Valor("saldo")) > Importe();
        // The index stays within the shares because the test for pending is the one used to count
        // them. Shares go out in list order, the last pending instalment getting the rounding
        // difference.
        q.SetValorGuardado("NuevoMonto", (pendiente ? partes[k++] : LeerImporte(q.Valor("monto"))).AVariant());
    }
    q.Primero();
    q.HabilitarControles();
}

// The row waits in the dataset until ConfirmarAjustePrecio writes it. The text is cut to 200
// characters, the same limit used there.
void TFDMSeguimientoDePagosVenta::AgregarPasoAjuste(const QString &concepto, const Importe &base,
                                                    const Importe &porcentaje, const Importe &valorFinal)
{
    Dataset &d = *qAjustePrecioDet;
    d.Agregar();
    d.SetValor("descripcion", concepto.left(200));
    d.SetValor("valorBase", base.AVariant());
    d.SetValor("ajuste", porcentaje.AVariant());
    d.SetValor("valorFinal", valorFinal.AVariant());
    d.Publicar();
}

// Removes the selected step; with no steps or no selected row it does nothing. The values of the
// other steps are not worked out again.
void TFDMSeguimientoDePagosVenta::EliminarPasoAjuste()
{
    Dataset &d = *qAjustePrecioDet;
    if (!d.Vacio() && d.FilaActual() >= 0)
        d.Borrar();
}

// Stores the adjustment, its steps and the new amounts of the pending instalments in one
// transaction, and returns the adjustment's id. The instalment list and the steps must be open, as
// both are read from their datasets.
int TFDMSeguimientoDePagosVenta::ConfirmarAjustePrecio(const DatosAjuste &datos, GrabacionUnica &grabacion)
{
    exigir(m_contexto, Derechos::Accion::Modificacion);
    if (datos.valorFinal <= Importe())
        throw ErrorVardelia(QStringLiteral("- El valor final del ajuste debe ser mayor que cero."));
    // The pending instalments as the list read them, each with its share of
    // the final value (the same the preview showed).
    struct Pendiente {
        // The instalment to update.
        int id;
        // Kept as the raw value the list read, Null included, because it is used as a condition
        // and to restore the amount.
        QVariant monto;
        Importe nuevo;
    };
    std::vector<Pendiente> pendientes;
    // Kept apart from the vector, as a set, so the comparison with the database does not depend on
    // order.
    QSet<int> idsPendientes;
    const Dataset &q = *qFormasDePago;
    // Splits over the same list, in the same order, as AsignarNuevoMonto, so each instalment gets
    // the amount the preview showed.
    const std::vector<Importe> partes = RepartirEnCuotas(datos.valorFinal, CantidadCuotasPendientes());
    for (int i = 0; i < q.CantidadFilas(); ++i) {
        if (LeerImporte(q.Valor(i, "saldo")) <= Importe())
            continue;
        const int id = LeerEntero(q.Valor(i, "idFormaDePago"), 0);
        // The vector's size before the insertion is the position of the next share, so instalments
        // that are skipped use none up.
        pendientes.push_back({id, q.Valor(i, "monto"), partes[pendientes.size()]});
        idsPendientes.insert(id);
    }
    if (pendientes.empty())
        throw ErrorVardelia(QStringLiteral("La venta no tiene cuotas con saldo pendiente: no hay cuotas a las que "
                                           "aplicar el ajuste."));

    Conexion &c = Con();
    Transaccion t(c);
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // Every instalment of the sale locked: no payment changes which ones are
        // pending until the adjustment is stored.
        QSqlQuery bloqueo = c.EjecutarBloqueando(
            QStringLiteral("SELECT idFormaDePago FROM FormasDePagoVentas WHERE idVenta = :v AND ")
                + QLatin1String(kCuotaDeLaEmpresa),
            {{"v", m_idVenta}, {"e", m_contexto.idEmpresa}});
        bloqueo.finish();
        gancho(Paso::CuotaBloqueada);
        // A change made after an adjustment of unknown outcome that had been
        // stored is a change of that adjustment: what it gave the pending
        // instalments (its final value's shares, as the list read them) is undone
        // first, and the adjustment is applied again as it is now.
        const bool cambio = destino.cambio;
        // 0 when the adjustment is new.
        const int idPrevio = cambio ? int(destino.id) : 0;
        if (cambio) {
            const Importe anterior = LeerImporte(
                c.Escalar("SELECT saldoGenerado FROM AjustesPrecioVenta WHERE idAjuste = :a AND idVenta = :v "
                          "AND idEmpresa = :e",
                          {{"a", idPrevio}, {"v", m_idVenta}, {"e", m_contexto.idEmpresa}}));
            // The split is repeated instead of being read back: an earlier final value of 900 over
            // three pending instalments gave 300 to each. This depends on the list being the one
            // the earlier attempt used.
            const std::vector<Importe> dadas = RepartirEnCuotas(anterior, int(pendientes.size()));
            for (size_t k = 0; k < pendientes.size(); ++k) {
                const Pendiente &f = pendientes[k];
                Parametros p{{"m", f.monto}, {"id", f.id}, {"e", m_contexto.idEmpresa}, {"dada", dadas[k].AVariant()}};
                // Restores the amount from before the adjustment if the instalment still holds the
                // share it was given; any other amount means it was changed since, and the save
                // stops.
                c.ModificarUna(QStringLiteral("UPDATE FormasDePagoVentas SET monto = :m WHERE idFormaDePago = :id "
                                              "AND monto = :dada AND ")
                                   + QLatin1String(kCuotaDeLaEmpresa),
                               p, otroPago());
            }
        }
        // Read after the undo, because the balances must come from the original amounts to be
        // comparable with the list.
        QSet<int> actuales;
        QSqlQuery s = c.Ejecutar("SELECT S.idFormaDePago FROM V_SaldosPagosVenta S INNER JOIN Ventas V ON "
                                 "V.idVenta = S.idVenta WHERE S.idVenta = :v AND V.idEmpresa = :e AND S.saldo > 0",
                                 {{"v", m_idVenta}, {"e", m_contexto.idEmpresa}});
        while (s.next())
            actuales.insert(s.value(0).toInt());
        s.finish();
        // A difference in either direction stops the save: an instalment paid off meanwhile, or
        // one that has become pending, would make the shares wrong.
        if (actuales != idsPendientes)
            throw ErrorConcurrencia(QStringLiteral("Desde otro puesto se registraron pagos o se modificaron las "
                                                   "cuotas de esta venta mientras se preparaba el ajuste. Vuelva a generar el ajuste."));

        // Without a valid date the adjustment takes today's, and without a reference currency it
        // stores NULL. The remarks are cut to 255 characters.
        Parametros ajuste{{"v", m_idVenta},
                          {"f", datos.fecha.isValid() ? datos.fecha : Reloj::Hoy()},
                          {"origen", datos.valorOrigen.AVariant()},
                          {"mon", IdONulo(datos.idMonedaRef)},
                          {"cot", datos.cotizacion.AVariant()},
                          {"final", datos.valorFinal.AVariant()},
                          {"obs", datos.obs.left(255)},
                          {"hoy", Reloj::Hoy()},
                          {"u", m_contexto.usuario.idUsuario},
                          {"e", m_contexto.idEmpresa}};
        int idAjuste = idPrevio;
        if (cambio) {
            ajuste.Set("a", idAjuste);
            c.ModificarUna("UPDATE AjustesPrecioVenta SET fecha = :f, saldoAlaFecha = :origen, idMonedaRef = :mon, "
                           "cotizacionRef = :cot, saldoGenerado = :final, obs = :obs, fechaMod = :hoy, idUsuario = :u, "
                           "estado = 'M' WHERE idAjuste = :a AND idVenta = :v AND idEmpresa = :e",
                           ajuste);
            // The old steps are dropped and the loop below writes the present ones, so an added or
            // removed step needs no matching with the stored rows.
            c.Modificar("DELETE FROM AjustesPrecioVentaDet WHERE idAjuste = :a", {{"a", idAjuste}});
        } else {
            idAjuste = c.Escalar("INSERT INTO AjustesPrecioVenta (idVenta, fecha, saldoAlaFecha, idMonedaRef, "
                                 "cotizacionRef, saldoGenerado, obs, fechaAlta, idUsuario, idEmpresa, estado) "
                                 "VALUES (:v, :f, :origen, :mon, :cot, :final, :obs, :hoy, :u, :e, 'A') "
                                 "RETURNING idAjuste",
                                 ajuste)
                           .toInt();
        }
        const Dataset &d = *qAjustePrecioDet;
        // Written in dataset order, since the steps are read back ordered by idDetalle and the
        // last one counts as the final price.
        for (int i = 0; i < d.CantidadFilas(); ++i)
            c.Modificar("INSERT INTO AjustesPrecioVentaDet (idAjuste, descripcion, valorBase, ajuste, valorFinal, "
                        "fechaAlta, idUsuario, idEmpresa, estado) VALUES (:a, :d, :b, :p, :f, :hoy, :u, :e, 'A')",
                        {{"a", idAjuste},
                         {"d", LeerTexto(d.Valor(i, "descripcion")).left(200)},
                         {"b", LeerImporte(d.Valor(i, "valorBase")).AVariant()},
                         {"p", LeerImporte(d.Valor(i, "ajuste")).AVariant()},
                         {"f", LeerImporte(d.Valor(i, "valorFinal")).AVariant()},
                         {"hoy", Reloj::Hoy()},
                         {"u", m_contexto.usuario.idUsuario},
                         {"e", m_contexto.idEmpresa}});
        for (const Pendiente &f : pendientes) {
            Parametros p{{"m", f.nuevo.AVariant()},
                         {"hoy", Reloj::Hoy()},
                         {"u", m_contexto.usuario.idUsuario},
                         {"id", f.id},
                         {"e", m_contexto.idEmpresa}};
            QString where = QStringLiteral("idFormaDePago = :id AND ") + QLatin1String(kCuotaDeLaEmpresa);
            // The amount the list read is required in a change as well, because the undo above has
            // put it back.
            exigirOriginal(where, p, QStringLiteral("monto"), f.monto);
            c.ModificarUna("UPDATE FormasDePagoVentas SET monto = :m, fechaMod = :hoy, idUsuario = :u, estado = 'M' "
                           "WHERE "
                               + where,
                           p, otroPago());
        }
        return idAjuste;
    };
    // Confirmed after the adjustment, its steps and all the amounts are written; an error in any
    // of them leaves before the confirmation.
    const qint64 id = GrabacionUnica::Grabar(
        c, m_contexto.idEmpresa, grabacion, {.tipo = QStringLiteral("AjustesPrecioVenta"), .escribir = escribirEn});
    t.Confirmar();
    return int(id);
}
