/*
 * Lists, totals, validates, saves and deletes the agency's fixed expenses. Their payments are rows
 * of ENTRADA_SALIDA linked by idGastoFijoEmpresa, and the date of the latest one decides, through
 * EstaVencido, what is overdue both in the list and in the totals. PrepararLista only sets up the
 * dataset: :idEmpresa must still be bound and the list opened before its rows are read.
 * PrepararGuardado likewise writes nothing itself; it stamps the current row and sets the
 * statements for a save inside the caller's transaction.
 */
#include "cash_sales/engine/GastosFijosEmpresa.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace GastosFijosEmpresa {

// The CASE in PrepararLista repeats this mapping in SQL, so both must change together; any value
// other than 1 or 2 reads as yearly in both.
QString TextoPeriodicidad(int periodicidad)
{
    switch (periodicidad) {
    case 1:
        return QStringLiteral("Mensual");
    case 2:
        return QStringLiteral("Trimestral");
    default:
        return QStringLiteral("Anual");
    }
}

bool EstaVencido(const QDate &ultimoPago, const QVariant &diaVto, const QDate &hoy)
{
    // Once there is a payment only its month and year count, not the due day: paid on 31 March,
    // the expense shows as overdue from 1 April. The year is compared too, so March of last year
    // does not pass for this March.
    if (ultimoPago.isValid())
        return ultimoPago.year() != hoy.year() || ultimoPago.month() != hoy.month();
    if (diaVto.isNull())
        return false;
    // For an expense never paid, the due day itself is still in time: with day 10 the result is
    // false on the 10th and true on the 11th.
    return hoy.day() > diaVto.toInt();
}

void PrepararLista(Dataset &lista)
{
    // The subquery reduces the payments to one row per expense; joining ENTRADA_SALIDA directly
    // would repeat an expense for each payment and inflate the totals. The LEFT JOINs keep
    // expenses without an entity or without payments.
    lista.SetSQL(QStringLiteral(
        "SELECT G.idGastoFijo, G.descripcion, G.monto, G.periodicidad, G.diaVto, G.idRecaudadora, G.cancelado,\n"
        "       G.fechaAlta, G.fechaMod, G.idUsuario, G.idEmpresa, G.estado,\n"
        "       CAST(R.Nombre AS VARCHAR(100)) AS Recaudadora,\n"
        "       CASE G.periodicidad WHEN 1 THEN 'Mensual' WHEN 2 THEN 'Trimestral' ELSE 'Anual' END\n"
        "           AS DescPeriocididad,\n"
        "       '' AS IconVencido, P.UltimoPago\n"
        "FROM GastosFijosEmpresa G\n"
        "LEFT JOIN EntidadesRecaudadoras R ON R.idRecaudadora = G.idRecaudadora\n"
        "LEFT JOIN (SELECT idGastoFijoEmpresa, MAX(Fecha) AS UltimoPago FROM ENTRADA_SALIDA\n"
        "           WHERE idEmpresa = :idEmpresa AND idGastoFijoEmpresa IS NOT NULL\n"
        "           GROUP BY idGastoFijoEmpresa) P ON P.idGastoFijoEmpresa = G.idGastoFijo\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND (G.idEmpresa = :idEmpresa)\n"
        "  AND (:verCancelados = 1 OR COALESCE(G.cancelado, 0) = 0)\n"
        "ORDER BY G.descripcion"));
    // Cancelled expenses start hidden; setting 1 shows them as well. A NULL in cancelado counts as
    // not cancelled.
    lista.SetParametro(QStringLiteral("verCancelados"), 0);
    lista.AgregarCampoCalculado(QStringLiteral("Vencido"), [](const Dataset &d) {
        return EstaVencido(LeerFecha(d.Valor(QStringLiteral("UltimoPago"))), d.Valor(QStringLiteral("diaVto")),
                           Reloj::Hoy());
    });
}

Totales CalcularTotales(const Dataset &lista)
{
    Totales t;
    if (!lista.Abierto())
        return t;
    // Read once, so all rows are judged by the same day even if midnight passes during the loop.
    const QDate hoy = Reloj::Hoy();
    // Each row as the list shows it.
    SumaComoSeMuestra total, deuda;
    for (int i = 0; i < lista.CantidadFilas(); ++i) {
        const Importe monto = LeerImporte(lista.Valor(i, QStringLiteral("monto")));
        total += monto;
        // Applies the same rule as the Vencido column. With 100 overdue and 50 paid this month,
        // the total is 150 and the debt 100.
        if (EstaVencido(LeerFecha(lista.Valor(i, QStringLiteral("UltimoPago"))), lista.Valor(i, QStringLiteral("diaVto")),
                        hoy))
            deuda += monto;
    }
    t.total = total.Total();
    t.deuda = deuda.Total();
    return t;
}

// Checks the current row and collects every problem, so the user sees them together; an empty list
// means the row can be saved. An amount of 0 passes, only a missing one is refused.
QStringList Validar(const Dataset &lista)
{
    QStringList lineas;
    if (LeerTexto(lista.Valor(QStringLiteral("descripcion"))).trimmed().isEmpty())
        lineas << QStringLiteral("- Por favor indique la descripción del gasto");
    if (lista.Valor(QStringLiteral("monto")).isNull())
        lineas << QStringLiteral("- Por favor indique el monto del gasto");
    const QVariant dia = lista.Valor(QStringLiteral("diaVto"));
    // The due day is optional: null passes here, and EstaVencido then never reports the expense as
    // overdue while it has no payment.
    if (!dia.isNull() && (dia.toInt() < DiaVtoMinimo || dia.toInt() > DiaVtoMaximo))
        lineas << QStringLiteral("- El día de vencimiento debe estar entre %1 y %2").arg(DiaVtoMinimo).arg(DiaVtoMaximo);
    return lineas;
}

void PrepararGuardado(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &lista, bool esAlta)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Caja,
                              esAlta ? Derechos::Accion::Alta : Derechos::Accion::Modificacion);
    c.ExigirTransaccion(QStringLiteral("grabar un gasto fijo"));
    // Validated before the first SetValor, so a refused save leaves the row without new stamps.
    const QStringList problemas = Validar(lista);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join(QLatin1Char('\n')));
    if (esAlta)
        lista.SetValor(QStringLiteral("fechaAlta"), Reloj::Hoy());
    else
        lista.SetValor(QStringLiteral("fechaMod"), Reloj::Hoy());
    lista.SetValor(QStringLiteral("idUsuario"), ctx.usuario.idUsuario);
    lista.SetValor(QStringLiteral("idEmpresa"), ctx.idEmpresa);
    lista.SetValor(QStringLiteral("estado"), esAlta ? QStringLiteral("A") : QStringLiteral("M"));
    // Only the table's own columns are named. Recaudadora, DescPeriocididad, IconVencido,
    // UltimoPago and Vencido come from joins, expressions or calculation and cannot be written
    // back.
    lista.SetSentencias(SentenciasDeTabla(QStringLiteral("GastosFijosEmpresa"), QStringLiteral("idGastoFijo"),
                                          {QStringLiteral("descripcion"), QStringLiteral("monto"),
                                           QStringLiteral("periodicidad"), QStringLiteral("diaVto"),
                                           QStringLiteral("idRecaudadora"), QStringLiteral("cancelado"),
                                           QStringLiteral("fechaAlta"), QStringLiteral("fechaMod"),
                                           QStringLiteral("idUsuario"), QStringLiteral("idEmpresa"),
                                           QStringLiteral("estado")}));
}

void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoFijo)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Caja, Derechos::Accion::Baja);
    Transaccion t(c);
    c.ModificarUna(QStringLiteral("DELETE FROM GastosFijosEmpresa WHERE idGastoFijo = :id AND idEmpresa = :idEmpresa"),
                   {{"id", idGastoFijo}, {"idEmpresa", ctx.idEmpresa}});
    t.Confirmar();
}

void AbrirHistorial(Dataset &historial, Conexion &c, const ContextoDeTrabajo &ctx, int idGastoFijo)
{
    // Closed first because the SQL and parameters are replaced, which lets one dataset serve one
    // expense after another.
    historial.Cerrar();
    // Newest first; the id settles the order of payments with the same date and time.
    historial.SetSQL(QStringLiteral("SELECT idEntradaSalida, Fecha, Hora, Concepto, Monto FROM ENTRADA_SALIDA\n"
                                    "WHERE idEmpresa = :idEmpresa AND idGastoFijoEmpresa = :id\n"
                                    "ORDER BY Fecha DESC, Hora DESC, idEntradaSalida DESC"));
    historial.SetParametro(QStringLiteral("idEmpresa"), ctx.idEmpresa);
    historial.SetParametro(QStringLiteral("id"), idGastoFijo);
    historial.Abrir(c);
}

}
