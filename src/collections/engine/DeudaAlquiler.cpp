/*
 * Works out what each rental contract owes at a date: unpaid months with late fees, paid months
 * with a remaining balance, and contract expenses. Loading and calculating are separate:
 * CargarContratosParaDeuda fills ContratoParaDeuda objects with a few bulk queries, and
 * CalcularDeuda then works on them in memory without the database. Loading ends by setting each
 * contract's next due date from its payments, and the calculation starts from that date, so the
 * payments must be read first. DeudaDeAlquileres and AlquileresConDeuda chain both steps for many
 * contracts, and the totals add the resulting lists.
 */
#include "collections/engine/DeudaAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "collections/rules/ComposicionDelPeriodo.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

// ------------------------------------------------------------------ balances

Importe PagoRegistrado::SaldoSinMora() const
{
    // The balance stored with the latest payment on account replaces the subtraction, it is not
    // combined with it. With total 1000 and aCuenta 300 the balance is 700; once a payment on
    // account has stored 450, it is 450.
    return tienePagosACuenta ? saldoUltimoPagoACuenta : total - aCuenta;
}

// A payment is a range only when nroPagoHasta is above nroPago. A range recomputes its dates from
// the contract, while a single payment derives its due date from the stored fechaProxVto.
QDate PagoRegistrado::VencimientoDelUltimoMes(const ReglasDeCobro &reglas) const
{
    if (nroPagoHasta > nroPago)
        return CalcularAlquilerDelPago(reglas.Alquiler(), nroPago, nroPagoHasta, nroMesPagado, anioPagado)
            .fechaVtoUltimoMes;
    return reglas.VencimientoDelMesPagado(fechaProxVto);
}

// For a range the stored fechaProxVto is ignored and the date is recomputed. It takes the contract
// rather than the charging rules, so calcularProxVto can call it while loading.
QDate PagoRegistrado::ProxVto(const TAlquiler &alquiler) const
{
    if (nroPagoHasta > nroPago)
        return CalcularAlquilerDelPago(alquiler, nroPago, nroPagoHasta, nroMesPagado, anioPagado).fechaProxVto;
    return fechaProxVto;
}

// Unpaid and paid records take different paths. An unpaid one is charged month by month from its
// due dates, while a paid one is charged on its remaining balance, counting from its last payment.
// For an unpaid range from March to May, fechaVto is May's due date but diasMora counts from
// March's.
SaldoDePago CalcularSaldoDePago(const ReglasDeCobro &reglas, const PagoRegistrado &pago, const QDate &fechaCalculo)
{
    SaldoDePago s;
    // A balance is owed in cents, as the next payment on account takes it.
    s.sinMora = ACentavos(pago.SaldoSinMora());
    const QDate vto = pago.VencimientoDelUltimoMes(reglas);
    s.fechaVto = vto;
    if (!pago.pagado) {
        // A month the tenant has not paid yet (the owner was paid it as
        // guaranteed rent) owes what the tenant's payment of it charges: the
        // late fee of the month from its own due date, as the debt and the
        // payment entry charge it, whatever the date the payment was stored.
        // A range owes each of its months' fees, each on its own rent and
        // due date, as the debt owes them one by one; its days are those of
        // its first month, the longest overdue.
        if (s.sinMora > Importe()) {
            // The month and year must be usable because the first due date is computed from them.
            // A range without them is charged as a single month, with 0 passed as its end and the
            // due date found above.
            const bool rango = pago.nroPagoHasta > pago.nroPago && pago.nroMesPagado >= 1
                               && pago.nroMesPagado <= 12 && pago.anioPagado > 0;
            const QDate primerVto =
                rango ? reglas.Alquiler().VencimientoDelMesTras(pago.nroMesPagado, pago.anioPagado, 0) : vto;
            s.mora = MoraDeLosMeses(reglas, pago.nroPago, rango ? pago.nroPagoHasta : 0, pago.nroMesPagado,
                                    pago.anioPagado, primerVto, Importe(), fechaCalculo);
            // On the due date itself no days are counted; they start the day after.
            if (fechaCalculo > primerVto)
                s.diasMora = reglas.DiasDeMoraSinPagos(primerVto, fechaCalculo);
        }
        return s;
    }
    // The fee is charged on the balance already rounded to cents, so what is shown as owed and
    // what produces the fee are the same amount.
    s.mora = reglas.CalcularMoraEntreFechas(s.sinMora, pago.FechaUltimoPago(), vto, fechaCalculo);
    if (fechaCalculo > vto && s.sinMora > Importe())
        s.diasMora = reglas.DiasDeMora(pago.FechaUltimoPago(), vto, fechaCalculo);
    return s;
}

// Unpaid records count as taken numbers here, unlike in CalcularDeuda, which skips them and can
// still list their months as owed.
int ContratoParaDeuda::ProximoNroPago() const
{
    CoberturaDePagos cobertura;
    for (const PagoRegistrado &p : pagos)
        cobertura.Agregar(p.nroPago, p.nroPagoHasta);
    return cobertura.ProximoNroPago();
}

// Each total adds its months as the debt's lists show them, in cents.
Importe DeudaDeAlquiler::TotalMora() const
{
    // Adding the rounded amounts can differ from rounding the sum: three fees of 10.004 give 30.00
    // here, not 30.01. Only the months in meses are added; the late fees of paid months with a
    // balance are inside their own saldo.
    SumaComoSeMuestra t;
    for (const MesAdeudado &m : meses)
        t += m.montoMora;
    return t.Total();
}

Importe DeudaDeAlquiler::TotalMeses() const
{
    // What paying them charges: each month in cents, as a payment of it alone
    // asks it and a payment of several months charges its months.
    SumaComoSeMuestra t;
    for (const MesAdeudado &m : meses)
        t += m.total;
    return t.Total();
}

Importe DeudaDeAlquiler::TotalMesesConSaldo() const
{
    // Each saldo already includes its late fee, so adding the mora of these months to this total
    // would charge it twice.
    SumaComoSeMuestra t;
    for (const MesConSaldo &m : mesesConSaldo)
        t += m.saldo;
    return t.Total();
}

Importe DeudaDeAlquiler::Total() const
{
    // The first two terms are already sums of cents, so only the contract expenses still need
    // rounding before they are added.
    return TotalMeses() + TotalMesesConSaldo() + ImporteComoSeMuestra(gastosDeContrato);
}

// --------------------------------------------------------------------- loading

namespace {

// Reads the columns of a statement's rows by position, looked up once by name
// (kept by the address of the name: the callers pass literals).
class Filas
{
public:
    // The statement runs on construction, and a row can be read only after Siguiente has returned
    // true.
    Filas(Conexion &c, const QString &sql, const Parametros &p) : m_q(c.Ejecutar(sql, p)) {}
    bool Siguiente() { return m_q.next(); }
    // The hash compares pointers, not text. A name built in a reused buffer would find the index
    // of whatever name was first looked up at that address, so only strings that keep their
    // address and content may be passed.
    QVariant V(const char *campo)
    {
        auto it = m_indices.constFind(campo);
        // The record is built only on the first use of a name, not for each row. A name the query
        // does not return is kept as -1, and Qt then gives an invalid QVariant for it.
        if (it == m_indices.constEnd())
            it = m_indices.insert(campo, m_q.record().indexOf(QString::fromLatin1(campo)));
        return m_q.value(*it);
    }
    int Entero(const char *campo, int defecto = 0) { return LeerEntero(V(campo), defecto); }
    Importe Dinero(const char *campo) { return LeerImporte(V(campo)); }
    QDate Fecha(const char *campo) { return LeerFecha(V(campo)); }
    bool Booleano(const char *campo, bool defecto = false) { return LeerBooleano(V(campo), defecto); }
    QString Texto(const char *campo) { return LeerTexto(V(campo)); }
    // A value the contract must have.
    QVariant Requerido(const char *campo, int idAlquiler)
    {
        const QVariant v = V(campo);
        // The exception leaves CargarContratosParaDeuda, so one contract without a required value
        // ends the whole load instead of giving a debt worked out from zeros.
        if (v.isNull())
            throw ErrorVardelia(QString("Falta el dato obligatorio \"%1\" del contrato de alquiler %2.")
                                    .arg(QString::fromLatin1(campo))
                                    .arg(idAlquiler));
        return v;
    }

private:
    QSqlQuery m_q;
    QHash<const char *, int> m_indices;
};

// The text is appended to a WHERE clause that names Alquileres as A. It mentions :idAlquiler only
// for an id above 0, and the caller must bind the parameter under that same condition.
QString condicionContrato(int idAlquiler, bool soloVigentes)
{
    QString r = idAlquiler > 0 ? QStringLiteral(" AND A.idAlquiler = :idAlquiler") : QString();
    if (soloVigentes)
        r += QStringLiteral(" AND A.activo = 1 AND COALESCE(A.cancelado, 0) = 0");
    return r;
}

// Packs year and month into one sortable number: March 2024 gives 202403. Storing and looking up
// pending concepts must both use it.
int claveMes(int anio, int mes)
{
    return anio * 100 + mes;
}

void leerContrato(Filas &f, ContratoParaDeuda &c)
{
    TAlquiler &a = c.alquiler;
    a.idAlquiler = f.Entero("idAlquiler");
    // Read before the required columns so that their error message can name the contract.
    const int id = a.idAlquiler;
    a.cantMesesDeposito = f.Entero("cantMesesDeposito");
    a.duracionContrato = LeerEntero(f.Requerido("duracionContrato", id), 0);
    a.idRecaudadora = f.Entero("idRecaudadora", -1);
    a.diaVto = LeerEntero(f.Requerido("diaVto", id), 0);
    // Falls back to the tenant's due day, so diaVto has to be read first.
    a.diaVtoPropietario = f.Entero("diaVtoPropietario", a.diaVto);
    a.numCarpeta = f.Entero("numCarpeta");
    // The rescission comes from a left join, so its columns are null for a contract without one.
    a.idRescision = f.Entero("idRescision", -1);
    a.diaInicialCalculoMora = f.Entero("diaInicialCalculoMora", 1);
    a.tipoMora = f.Entero("tipoMora");
    a.fecha = LeerFecha(f.Requerido("fecha", id));
    a.fechaPrimerVto = LeerFecha(f.Requerido("fechaPrimerVto", id));
    a.fechaCancelacion = f.Fecha("fechaCancelacion");
    a.porcMoraDiario = f.Dinero("porcMoraDiario");
    a.importeMoraDiario = f.Dinero("importeMoraDiario");
    a.activo = f.Booleano("activo", true);
    a.sinLimite = f.Booleano("sinLimite");
    a.cancelado = f.Booleano("cancelado");
    a.facturacionElectronicaInq = f.Booleano("FacturacionElectronicaInq");
    a.descInternaInmueble = f.Texto("descInternaInmueble");
    a.nombrePropietario = f.Texto("NombrePropietario");
    a.Operacion.precio = LeerImporte(f.Requerido("montoAlquiler", id));
    a.Operacion.idMoneda = LeerEntero(f.Requerido("idMoneda", id), 0);
    a.Operacion.moneda = f.Texto("moneda");
    a.Operacion.porcComisionInmo = LeerImporte(f.Requerido("porcComisionInmo", id));
    a.Operacion.porcComisionFacturable = f.Dinero("porcComisionFacturable");
    a.Operacion.topeFacturable = f.Dinero("topeFacturable");
    a.Operacion.ajuste = f.Dinero("ajusteComision");
    a.Operacion.idOperacion = 1;
    a.AlquilerGarantizado = f.Booleano("AlquilerGarantizado");
    a.Inmueble.idInmueble = f.Entero("idInmueble");
    a.Operacion.idInmueble = a.Inmueble.idInmueble;
    a.Inmueble.idTipoInmueble = f.Entero("idTipoInmueble");
    a.Inquilino.idPersona = f.Entero("idInquilino");
    // A provisional value: calcularProxVto replaces it once the payments are loaded, and keeps
    // this date when there is no paid payment.
    a.fechaProxVto = a.fechaPrimerVto;
    c.datos.aplicaTope = f.Booleano("aplicaTope");
    c.datos.nroPagoRescision = f.Entero("nroPagoRescision");
    c.datos.fechaRescision = f.Fecha("fechaRescision");
}

// Ordered by calendar month, so month m is at index m - 1. The pointers stay the same from row to
// row, as the index lookup of Filas needs.
const char *const kColumnasMes[] = {"aplicaEnero",      "aplicaFebrero", "aplicaMarzo",     "aplicaAbril",
                                    "aplicaMayo",       "aplicaJunio",   "aplicaJulio",     "aplicaAgosto",
                                    "aplicaSeptiembre", "aplicaOctubre", "aplicaNoviembre", "aplicaDiciembre"};

// The next due date of a contract: the one stored on its paid payment with
// the highest number (the latest one among equal numbers), else its first.
void calcularProxVto(ContratoParaDeuda &c)
{
    const PagoRegistrado *ultimo = nullptr;
    // With paid payments 4 (id 10), 5 (id 12) and 5 (id 15), the one with id 15 is chosen. An
    // unpaid record never moves the due date forward.
    for (const PagoRegistrado &p : c.pagos)
        if (p.pagado && (!ultimo || p.nroPago > ultimo->nroPago
                         || (p.nroPago == ultimo->nroPago && p.idPago > ultimo->idPago)))
            ultimo = &p;
    const QDate prox = ultimo ? ultimo->ProxVto(c.alquiler) : QDate();
    // A payment without a valid next due date also falls back to the first due date, so later
    // comparisons do not start from an invalid date.
    c.alquiler.fechaProxVto = prox.isValid() ? prox : c.alquiler.fechaPrimerVto;
}

} // namespace

namespace {
// The join of each payment (P) with its latest payment on account (PAC).
// The embedded engine looks each one up by its index at little cost; a
// server runs a correlated subquery as a plan per payment, and reads them
// all at once faster.
QString ultimoPagoACuenta(const Conexion &c)
{
    // Both forms take the highest idDetalle as the latest payment on account and use left joins,
    // so payments without any stay in the result. This form names :idEmpresa inside its subquery
    // too, to group only the payments of that company.
    if (c.MotorActual() == Motor::PostgreSQL)
        return QStringLiteral(
            "LEFT JOIN (SELECT X.idPagoAlquiler, MAX(X.idDetalle) AS idDetalle "
            "FROM PagosACuentaDePagoAlquiler X INNER JOIN PagosAlquilerEnc PX ON (PX.idPago = X.idPagoAlquiler) "
            "INNER JOIN Alquileres AX ON (AX.idAlquiler = PX.idAlquiler) WHERE AX.idEmpresa = :idEmpresa "
            "GROUP BY X.idPagoAlquiler) UPAC ON (UPAC.idPagoAlquiler = P.idPago) "
            "LEFT JOIN PagosACuentaDePagoAlquiler PAC ON (PAC.idDetalle = UPAC.idDetalle) ");
    return QStringLiteral("LEFT JOIN PagosACuentaDePagoAlquiler PAC ON (PAC.idDetalle = (SELECT MAX(X.idDetalle) "
                          "FROM PagosACuentaDePagoAlquiler X WHERE X.idPagoAlquiler = P.idPago)) ");
}
}

// An idAlquiler of 0 or less loads all the contracts of the company. The contracts are read first,
// and each later query repeats the same filter and attaches its rows by contract id. The result is
// ordered by idAlquiler.
QList<ContratoParaDeuda> CargarContratosParaDeuda(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler,
                                                  bool activarCalculosAjusteDePrecios, bool soloVigentes)
{
    Parametros p{{"idEmpresa", ctx.idEmpresa}};
    if (idAlquiler > 0)
        p.Set("idAlquiler", idAlquiler);
    const QString condicion = condicionContrato(idAlquiler, soloVigentes);

    QList<ContratoParaDeuda> contratos;
    QHash<int, int> posicion; // idAlquiler -> index in contratos
    {
        // Each reader lives in its own block, so its query is released before the next statement
        // runs.
        Filas f(c,
                "SELECT A.idAlquiler, A.cantMesesDeposito, A.duracionContrato, A.idRecaudadora, A.diaVto, "
                "A.diaVtoPropietario, A.numCarpeta, A.diaInicialCalculoMora, A.tipoMora, A.fecha, A.fechaPrimerVto, "
                "A.fechaCancelacion, A.porcMoraDiario, A.importeMoraDiario, A.activo, A.sinLimite, A.cancelado, "
                "A.FacturacionElectronicaInq, A.descInternaInmueble, A.NombrePropietario, A.montoAlquiler, "
                "A.idMoneda, M.Nombre AS moneda, A.porcComisionInmo, A.porcComisionFacturable, A.topeFacturable, "
                "A.ajusteComision, A.AlquilerGarantizado, A.idInmueble, A.idInquilino, I.idTipoInmueble, "
                "T.aplicaTopeFacturableAlq AS aplicaTope, R.idRescision, R.nroPago AS nroPagoRescision, "
                "R.fecha AS fechaRescision "
                "FROM Alquileres A INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
                "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                "LEFT JOIN Monedas M ON (M.idMoneda = A.idMoneda) "
                "LEFT JOIN RescisionesAlquilerEnc R ON (R.idAlquiler = A.idAlquiler) "
                "WHERE A.idEmpresa = :idEmpresa" + condicion + " ORDER BY A.idAlquiler",
                p);
        while (f.Siguiente()) {
            ContratoParaDeuda cd;
            cd.alquiler.SetEmpresa(ctx.idEmpresa);
            leerContrato(f, cd);
            cd.datos.activarCalculosAjusteDePrecios = activarCalculosAjusteDePrecios;
            // The size before the append is the index the contract will get, so this must come
            // first. Indexes are kept instead of pointers because the list can move its elements
            // while it grows.
            posicion.insert(cd.alquiler.idAlquiler, int(contratos.size()));
            contratos.append(std::move(cd));
        }
    }
    if (contratos.isEmpty())
        return contratos;
    // The pointers it returns are used only after the list has stopped growing. A row whose
    // contract is not in the list gives null and is skipped.
    auto contrato = [&](int id) -> ContratoParaDeuda * {
        const auto it = posicion.constFind(id);
        return it == posicion.constEnd() ? nullptr : &contratos[*it];
    };

    {
        Filas f(c,
                "SELECT AJ.idAlquiler, AJ.NroMesDesde, AJ.NroMesHasta, AJ.monto, AJ.topeFacturable, AJ.totalAlq "
                "FROM AjustesDeAlquiler AJ INNER JOIN Alquileres A ON (A.idAlquiler = AJ.idAlquiler) "
                "WHERE A.idEmpresa = :idEmpresa" + condicion + " ORDER BY AJ.idAlquiler, AJ.idAjuste",
                p);
        while (f.Siguiente())
            if (ContratoParaDeuda *cd = contrato(f.Entero("idAlquiler"))) {
                TAjuste aj;
                aj.NroMesDesde = f.Entero("NroMesDesde");
                aj.NroMesHasta = f.Entero("NroMesHasta");
                aj.monto = f.Dinero("monto");
                aj.topeFacturable = f.Dinero("topeFacturable");
                aj.totalAlq = f.Dinero("totalAlq");
                cd->alquiler.Ajustes.append(aj);
            }
    }
    {
        // Fixed expenses belong to the property, so contracts on the same property each get their
        // own copy of them.
        Filas f(c,
                "SELECT A.idAlquiler, G.descripcion, G.monto, G.porcentaje, G.entregaPagoAlProp, "
                "G.trasladaMontoAFactura, G.incluirEnComision, G.calculaPorcentaje, G.solicitarComprobante, "
                "G.idGastoFijoGenerico, G.aplicaEnero, G.aplicaFebrero, G.aplicaMarzo, G.aplicaAbril, G.aplicaMayo, "
                "G.aplicaJunio, G.aplicaJulio, G.aplicaAgosto, G.aplicaSeptiembre, G.aplicaOctubre, "
                "G.aplicaNoviembre, G.aplicaDiciembre "
                "FROM GastosFijosDeInmueble G INNER JOIN Alquileres A ON (A.idInmueble = G.idInmueble) "
                "WHERE A.idEmpresa = :idEmpresa" + condicion + " ORDER BY A.idAlquiler, G.idGastoFijo",
                p);
        while (f.Siguiente())
            if (ContratoParaDeuda *cd = contrato(f.Entero("idAlquiler"))) {
                TGastoFijo g;
                g.descripcion = f.Texto("descripcion");
                g.monto = f.Dinero("monto");
                g.porcentaje = f.Dinero("porcentaje");
                g.entregaPagoAlProp = f.Booleano("entregaPagoAlProp");
                g.trasladaMontoAFactura = f.Booleano("trasladaMontoAFactura");
                g.incluirEnComision = f.Booleano("incluirEnComision");
                g.calculaPorcentaje = f.Booleano("calculaPorcentaje");
                g.solicitarComprobante = f.Booleano("solicitarComprobante");
                g.idGastoFijoGenerico = f.Entero("idGastoFijoGenerico", -1);
                for (int mes = 1; mes <= 12; ++mes)
                    *g.AplicaEnMes(mes) = f.Booleano(kColumnasMes[mes - 1]);
                cd->alquiler.Inmueble.GastosFijos.append(g);
            }
    }
    {
        Filas f(c,
                "SELECT P.idAlquiler, P.idPago, P.fecha, P.nroPago, P.nroPagoHasta, P.nroMesPagado, P.AnioPagado, "
                "P.nroMesPagadoHasta, P.AnioPagadoHasta, P.fechaProxVto, P.total, P.aCuenta, P.saldoUsadoCtaCte, "
                "P.pagado, PAC.idDetalle AS idPagoACuenta, PAC.fecha AS fechaPagoACuenta, "
                "PAC.saldoUnificado AS saldoPagoACuenta "
                "FROM PagosAlquilerEnc P INNER JOIN Alquileres A ON (A.idAlquiler = P.idAlquiler) " +
                    ultimoPagoACuenta(c) + "WHERE A.idEmpresa = :idEmpresa" + condicion +
                    " ORDER BY P.idAlquiler, P.nroPago, P.idPago",
                p);
        while (f.Siguiente())
            if (ContratoParaDeuda *cd = contrato(f.Entero("idAlquiler"))) {
                PagoRegistrado pg;
                pg.idPago = f.Entero("idPago");
                pg.fecha = f.Fecha("fecha");
                pg.nroPago = f.Entero("nroPago");
                pg.nroPagoHasta = f.Entero("nroPagoHasta");
                pg.nroMesPagado = f.Entero("nroMesPagado");
                pg.anioPagado = f.Entero("AnioPagado");
                pg.nroMesPagadoHasta = f.Entero("nroMesPagadoHasta");
                pg.anioPagadoHasta = f.Entero("AnioPagadoHasta");
                pg.fechaProxVto = f.Fecha("fechaProxVto");
                pg.total = f.Dinero("total");
                pg.aCuenta = f.Dinero("aCuenta");
                pg.saldoUsadoCtaCte = f.Dinero("saldoUsadoCtaCte");
                pg.pagado = f.Booleano("pagado");
                // Decided by the joined row's id, not by its balance: a payment on account that
                // left 0 still counts, and SaldoSinMora then gives 0 instead of going back to
                // total less aCuenta.
                pg.tienePagosACuenta = !f.V("idPagoACuenta").isNull();
                pg.fechaUltimoPagoACuenta = f.Fecha("fechaPagoACuenta");
                pg.saldoUltimoPagoACuenta = f.Dinero("saldoPagoACuenta");
                cd->pagos.append(pg);
            }
    }
    {
        // Only concepts not yet applied to a payment are added, giving one row per contract and
        // month. PostgreSQL widens the sum of a bigint to numeric, and the cast makes it an
        // integer again.
        Filas f(c,
                "SELECT C.idAlquiler, C.anio, C.mes, CAST(SUM(C.monto) AS BIGINT) AS total "
                "FROM ConceptosProgramadosInquilinos C INNER JOIN Alquileres A ON (A.idAlquiler = C.idAlquiler) "
                "WHERE A.idEmpresa = :idEmpresa" + condicion + " AND C.idPagoAplicado IS NULL "
                "GROUP BY C.idAlquiler, C.anio, C.mes",
                p);
        while (f.Siguiente())
            if (ContratoParaDeuda *cd = contrato(f.Entero("idAlquiler")))
                cd->conceptosPendientes.insert(claveMes(f.Entero("anio"), f.Entero("mes")), f.Dinero("total"));
    }
    {
        // A null montoPagado counts as nothing paid: expenses of 500 with null and 300 with 100
        // paid leave 700. The grouping gives one row per contract, so the value is assigned, not
        // added.
        Filas f(c,
                "SELECT G.idAlquiler, CAST(SUM(G.monto - COALESCE(G.montoPagado, 0)) AS BIGINT) AS saldo "
                "FROM GastosNuevoAlquiler G INNER JOIN Alquileres A ON (A.idAlquiler = G.idAlquiler) "
                "WHERE A.idEmpresa = :idEmpresa" + condicion + " AND G.idEmpresa = :idEmpresa "
                "AND G.idTipoGastoContrato <> 7 GROUP BY G.idAlquiler",
                p);
        while (f.Siguiente())
            if (ContratoParaDeuda *cd = contrato(f.Entero("idAlquiler")))
                cd->saldoGastosDeContrato = f.Dinero("saldo");
    }
    // Must run after the payments are read, since it looks for the last paid one.
    for (ContratoParaDeuda &cd : contratos)
        calcularProxVto(cd);
    return contratos;
}

// ----------------------------------------------------------------- the debt

QDate FechaDeCalculoDeDeuda(const TAlquiler &alquiler, const QDate &hoy)
{
    // A cancelled contract is measured at its cancellation date, so its late fees stop growing. A
    // cancellation date on a contract that is not cancelled is ignored.
    return alquiler.cancelado && alquiler.fechaCancelacion.isValid() ? alquiler.fechaCancelacion : hoy;
}

// Finds the last month covered, limits how many months can be due, lists those months one after
// another, and then adds the paid months that still have a balance. It relies on the next due date
// set while loading.
DeudaDeAlquiler CalcularDeuda(const ContratoParaDeuda &contrato, const QDate &fechaCalculo)
{
    const TAlquiler &a = contrato.alquiler;
    const ReglasDeCobro reglas(a, contrato.datos);
    DeudaDeAlquiler deuda;
    deuda.idAlquiler = a.idAlquiler;
    deuda.fechaCalculo = fechaCalculo;
    deuda.moneda = a.Operacion.moneda;
    deuda.gastosDeContrato = contrato.saldoGastosDeContrato;

    // The last month paid: the paid payment with the highest number gives the
    // due date and the calendar month that follow; the months covered by any
    // paid payment (ranges included) are not owed again.
    const PagoRegistrado *ultimo = nullptr;
    int cubierto = 0;
    for (const PagoRegistrado &p : contrato.pagos) {
        if (!p.pagado)
            continue;
        // A range covers up to its last number: after a paid range 4 to 6, the next month owed is
        // 7.
        cubierto = std::max(cubierto, p.UltimoNroCubierto());
        if (!ultimo || p.nroPago > ultimo->nroPago || (p.nroPago == ultimo->nroPago && p.idPago > ultimo->idPago))
            ultimo = &p;
    }
    const int sig = cubierto + 1;
    QDate vto = a.GetFechaProxVto();
    int mes;
    int anio;
    if (ultimo) {
        // A range continues from its last calendar month. If it ends in December 2023, the first
        // month added is January 2024.
        mes = ultimo->nroPagoHasta > 0 ? ultimo->nroMesPagadoHasta : ultimo->nroMesPagado;
        anio = ultimo->nroPagoHasta > 0 ? ultimo->anioPagadoHasta : ultimo->anioPagado;
    } else {
        // One month before the start, because agregarMes advances before using the month. A
        // contract from March starts at 2 and lists 3; one from January starts at 0 and lists 1 of
        // the same year.
        mes = a.fecha.month() - 1;
        anio = a.fecha.year();
    }

    // The last payment number due at the date, never past the rescission's
    // payment nor the contract's last payment (one more than its months when
    // it does not end on a month's last day).
    int ultimoDebido = a.CuotasVencidasAl(fechaCalculo) + 1;
    // The contract's own end is consulted only when no rescission payment sets the limit, and a
    // result of 0 or less sets none. With five instalments past due the count is 6, and a
    // rescission at payment 4 lowers it to 4.
    if (contrato.datos.TieneRescision() && contrato.datos.nroPagoRescision > 0)
        ultimoDebido = std::min(ultimoDebido, contrato.datos.nroPagoRescision);
    else if (const int ultimoDelContrato = NroUltimoPagoDelContrato(a); ultimoDelContrato > 0)
        ultimoDebido = std::min(ultimoDebido, ultimoDelContrato);

    // Each call moves the shared month, year and due date one month forward, so calls must follow
    // consecutive payment numbers.
    auto agregarMes = [&](int n) {
        if (++mes > 12) {
            mes = 1;
            ++anio;
        }
        MesAdeudado m;
        m.fechaVto = vto;
        m.nroPago = n;
        m.mes = mes;
        m.anio = anio;
        m.nombreMes = NombreMes(mes);
        // The rent and prorations of the contract's last month are those of
        // its last month number, as the payment entry takes them.
        const int nroMes = reglas.NroMesDeRenta(n, mes, anio);
        m.alquilerSinGastos = a.MontoAlquilerDelMes(nroMes);
        m.alquilerConGastos = m.alquilerSinGastos + reglas.GastosFijosDelMes(nroMes, mes);
        // What "Nuevo Pago" would charge for the month on the date: the same
        // amount (prorations and adjustment difference) and the same late
        // fee, counted from the month's own due date.
        m.montoAlquiler = reglas.ImporteDelMes(nroMes, mes, anio);
        const ReglasDeCobro::MoraDelMes mora = reglas.CalcularMoraDelMes(nroMes, vto, m.saldoCtaCte, fechaCalculo);
        m.saldoAlquiler = mora.base;
        m.diasMora = mora.dias;
        m.montoMora = mora.mora;
        // A month without pending concepts gives an empty amount, which adds nothing to the total.
        m.conceptosProgramados = contrato.conceptosPendientes.value(claveMes(anio, mes));
        m.total = m.montoAlquiler + m.montoMora + m.conceptosProgramados;
        deuda.meses.append(m);
        // Advanced last, since the late fee above needs this month's own due date.
        vto = reglas.CalcularFechaProxVto(vto);
    };

    // The first month not paid is owed only once its due date has passed:
    // the count of months due reads one at any date before the month of the
    // first due date (a contract signed in advance).
    if (ultimoDebido == sig && vto >= fechaCalculo)
        ultimoDebido = sig - 1;
    // Goes back one month for each month listed, as a bound for the extra month below. From 15
    // August, two listed months leave it at 15 June.
    QDate fechaAtras = fechaCalculo;
    int n = sig;
    for (; n <= ultimoDebido; ++n) {
        agregarMes(n);
        fechaAtras = fechaAtras.addMonths(-1);
    }
    // A running contract whose stored next due date has passed owes that
    // month even when its month count says otherwise.
    if (a.activo && a.GetFechaProxVto() < fechaCalculo && vto < fechaAtras
        && !(contrato.datos.TieneRescision() && n > contrato.datos.nroPagoRescision))
        agregarMes(n);

    // Unpaid records are skipped because they cover no month above, so their months can already be
    // listed in full and would count twice.
    for (const PagoRegistrado &p : contrato.pagos) {
        if (!p.pagado || !HaySaldo(p.SaldoSinMora()))
            continue;
        const SaldoDePago s = CalcularSaldoDePago(reglas, p, fechaCalculo);
        MesConSaldo m;
        m.idPago = p.idPago;
        m.fecha = p.FechaUltimoPago();
        m.nroPago = p.nroPago;
        m.nombreMes = NombreMes(p.nroMesPagado);
        // The part settled with saldoUsadoCtaCte counts as collected too: a total of 900 and 100
        // used give 1000.
        m.cobrado = p.total + p.saldoUsadoCtaCte;
        m.saldoSinMora = s.sinMora;
        m.mora = s.mora;
        m.diasMora = s.diasMora;
        m.saldo = s.ConMora();
        deuda.mesesConSaldo.append(m);
    }
    return deuda;
}

// An empty soloAlquileres means all contracts. The filter is applied after loading, so a small set
// still reads every contract the load returns.
QList<DeudaDeAlquiler> DeudaDeAlquileres(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &hoy,
                                         const QSet<int> &soloAlquileres, const std::function<bool(int, int)> &progreso)
{
    const QList<ContratoParaDeuda> contratos =
        CargarContratosParaDeuda(c, ctx, 0, ctx.parametros.activarCalculosAjusteDePrecios);
    // Counted beforehand so that progreso receives the final total from its first call.
    int total = 0;
    for (const ContratoParaDeuda &cd : contratos)
        if (soloAlquileres.isEmpty() || soloAlquileres.contains(cd.alquiler.idAlquiler))
            ++total;
    QList<DeudaDeAlquiler> r;
    r.reserve(total);
    for (const ContratoParaDeuda &cd : contratos) {
        if (!soloAlquileres.isEmpty() && !soloAlquileres.contains(cd.alquiler.idAlquiler))
            continue;
        r.append(CalcularDeuda(cd, FechaDeCalculoDeDeuda(cd.alquiler, hoy)));
        // Called after the contract is added, so the first call reports 1. When it returns false
        // the loop stops, and the caller gets the debts worked out so far, this one included.
        if (progreso && !progreso(int(r.size()), total))
            break;
    }
    return r;
}

bool AlquilerConDeuda(const TAlquiler &alquiler, const Importe &deudaTotal)
{
    // A cancelled or inactive contract is not reported as in debt, whatever balance it still has.
    return alquiler.activo && !alquiler.cancelado && HaySaldo(deudaTotal);
}

// The load leaves out inactive and cancelled contracts in the query itself, which avoids
// calculating debts that AlquilerConDeuda would reject.
QList<AlquilerEnDeuda> AlquileresConDeuda(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &hoy)
{
    QList<AlquilerEnDeuda> r;
    for (const ContratoParaDeuda &cd :
         CargarContratosParaDeuda(c, ctx, 0, ctx.parametros.activarCalculosAjusteDePrecios, true)) {
        const TAlquiler &a = cd.alquiler;
        // The amount compared and returned is the full total, so a contract with only contract
        // expenses pending can also appear.
        const Importe deuda = CalcularDeuda(cd, FechaDeCalculoDeDeuda(a, hoy)).Total();
        if (AlquilerConDeuda(a, deuda))
            r.append({a.idAlquiler, a.Inquilino.idPersona, deuda});
    }
    return r;
}
