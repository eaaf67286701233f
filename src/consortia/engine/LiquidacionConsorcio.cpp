/*
 * Builds the monthly settlement of a consortium, posts it to the database, reads it back and
 * deletes it. Preparar loads the settings and the pending expenses into the object, GenerarLineas
 * or a spreadsheet turns them into one line per unit, the adjusting methods edit those lines and
 * Asentar writes everything in one transaction. As time passes between preparing and posting,
 * Asentar checks under a lock that the expenses, splits and credits still match what the object
 * holds. Leer fills the same members from a posted settlement, so the later steps work on either.
 * Deleting and posting a change again undo the earlier posting through one shared function.
 */
#include "consortia/engine/LiquidacionConsorcio.h"

#include "plataforma/ContenidoDeGrabacion.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "consortia/engine/CodigoBarrasConsorcio.h"
#include "consortia/engine/ContextoConsorcios.h"
#include "consortia/engine/DerechosConsorcios.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/ImportacionPlanilla.h"
#include "consortia/engine/SaldoLiquidacion.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"
#include "plataforma/LectorPlanilla.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <map>

namespace {

// Shared by the checks of Asentar that find the expenses or their splits different from what the
// lines were built with; the remedy is the same for each of them.
QString mensajeRegenerar()
{
    return QStringLiteral("Los gastos del período cambiaron desde que se generó la liquidación (se modificaron, "
                          "eliminaron, agregaron o liquidaron desde otro puesto). Vuelva a generar la liquidación.");
}

// The order by expense and unit is part of the result: Asentar compares this list with the one
// read earlier, element by element, and the same rows in another order would look like a change.
// Splits of excluded expenses come too; GenerarLineas leaves them out.
std::vector<RepartoDeEgreso> leerRepartos(Conexion &c, int idEmpresa, int idConsorcio, const QDate &desde, const QDate &hasta,
                                          int idLiquidacion)
{
    // The split rows of the expenses split by unit that the settlement takes:
    // the unsettled ones of the period (idLiquidacion -1) or its own.
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT EU.idEgreso, EU.idUnidadFuncional, EU.montoComunes, EU.montoExtra, EU.montoFondo,"
                       " EU.montoOtros FROM CO_Egresos_UnidadFuncional EU"
                       " INNER JOIN CO_Egresos E ON (E.idEgreso = EU.idEgreso)"
                       " WHERE E.idConsorcio = :idConsorcio AND E.idEmpresa = :idEmpresa"
                       " AND COALESCE(E.especificaUFs, 0) = 1"
                       " AND ((:idLiquidacion = -1 AND E.idLiquidacion IS NULL AND E.fecha BETWEEN :desde AND :hasta)"
                       "   OR (:idLiquidacion <> -1 AND E.idLiquidacion = :idLiquidacion))"
                       " ORDER BY EU.idEgreso, EU.idUnidadFuncional"),
        {{QStringLiteral("idConsorcio"), idConsorcio},
         {QStringLiteral("idEmpresa"), idEmpresa},
         {QStringLiteral("idLiquidacion"), idLiquidacion},
         {QStringLiteral("desde"), desde},
         {QStringLiteral("hasta"), hasta}});
    std::vector<RepartoDeEgreso> r;
    while (q.next()) {
        RepartoDeEgreso e;
        e.idEgreso = q.value(0).toInt();
        e.idUnidadFuncional = q.value(1).toInt();
        e.comunes = LeerImporte(q.value(2));
        e.extra = LeerImporte(q.value(3));
        e.fondo = LeerImporte(q.value(4));
        e.otros = LeerImporte(q.value(5));
        r.push_back(e);
    }
    return r;
}

// The current-account balance of every unit of the consortium: entries add,
// every other kind subtracts, whoever the person.
std::map<int, Importe> saldosCtaCte(Conexion &c, int idEmpresa, int idConsorcio)
{
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT M.idUnidadFuncional, SUM(CASE WHEN M.tipo = 'E' THEN M.monto ELSE -M.monto END)"
                       " FROM MovimientosCtaCte M"
                       " INNER JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = M.idUnidadFuncional)"
                       " WHERE U.idConsorcio = :idConsorcio AND U.idEmpresa = :idEmpresa AND M.idEmpresa = :idEmpresa"
                       " GROUP BY M.idUnidadFuncional"),
        {{QStringLiteral("idConsorcio"), idConsorcio}, {QStringLiteral("idEmpresa"), idEmpresa}});
    // A unit without movements gets no entry, which callers take as no credit. Entries of 500 and
    // other movements of 120 leave 380 in favour of the unit.
    std::map<int, Importe> r;
    while (q.next())
        r[q.value(0).toInt()] = LeerImporte(q.value(1));
    return r;
}

} // namespace

// Reads the settings a settlement depends on, limited to the agency of the context, so the id of
// another agency's consortium counts as not found. The second arguments of the readers are the
// values used when a column holds none, such as due days 10 and 15.
ConsorcioLiquidable LeerConsorcioLiquidable(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio)
{
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT nombre, direccion, primerVto, segundoVto, interesVto, interesVto2, aplicaVto2,"
                       " calcularInteresPorDia, generarCodBarra, decimalesCoef, ordenGastos, plantillaNotas,"
                       " fontNameNotas, fontSizeNotas, margenSupImpCobros FROM CO_Consorcios"
                       " WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa"),
        {{QStringLiteral("idConsorcio"), idConsorcio}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el consorcio %1.").arg(idConsorcio));
    ConsorcioLiquidable r;
    r.idConsorcio = idConsorcio;
    r.nombre = LeerTexto(q.value(0));
    r.direccion = LeerTexto(q.value(1));
    r.diaPrimerVto = LeerEntero(q.value(2), 10);
    r.diaSegundoVto = LeerEntero(q.value(3), 15);
    r.interesVto = LeerImporte(q.value(4));
    r.interesVto2 = LeerImporte(q.value(5));
    r.aplicaVto2 = LeerBooleano(q.value(6), false);
    r.porDia = LeerBooleano(q.value(7), false);
    r.generarCodBarra = LeerBooleano(q.value(8), false);
    r.decimalesCoef = LeerEntero(q.value(9), 2);
    r.ordenGastos = LeerEntero(q.value(10), 0);
    r.plantillaNotas = LeerTexto(q.value(11));
    r.fontNameNotas = LeerTexto(q.value(12), QStringLiteral("MS Sans Serif"));
    r.fontSizeNotas = LeerEntero(q.value(13), 8);
    r.margenSupImpCobros = LeerEntero(q.value(14), 1);
    return r;
}

// Upper limit for the amount of one spreadsheet line; LeerLineasDePlanilla hands it to the cell
// reader, which accepts the limit itself and refuses anything above it.
Importe ImporteMaximoLiquidacion()
{
    return Importe::DesdeEntero(999999999);
}

// Halves go away from zero, so 10.125 gives 10.13 and -10.125 gives -10.13. Being symmetric, it
// yields the same cents whether a sign is flipped before or after rounding, which matters for the
// debts GenerarLineas takes with their sign changed.
Importe CentavosLiquidacion(const Importe &importe)
{
    return importe.Redondear(2, ModoRedondeo::MitadLejosDeCero);
}

// Brings the day into the month instead of failing: 31 in April gives the 30th and 0 gives the
// 1st. A month or year that makes no date returns a null date.
QDate DiaDelMes(int anio, int mes, int dia)
{
    const QDate primero(anio, mes, 1);
    if (!primero.isValid())
        return {};
    return QDate(anio, mes, qBound(1, dia, primero.daysInMonth()));
}

// Proposes dates that meet the order Preparar demands: the first due date not before the
// settlement's, the second not before the first. With due days 10 and 12 and a settlement dated
// the 15th, both move to the 15th. An impossible month leaves both dates null.
VencimientosLiquidacion VencimientosPropuestos(int diaPrimerVto, bool aplicaVto2, int diaSegundoVto, int mes,
                                               int anio, const QDate &fecha)
{
    VencimientosLiquidacion r;
    const QDate inicio(anio, mes, 1);
    if (!inicio.isValid())
        return r;
    // A first due day the month does not have (31 in April) falls on the 10th.
    r.primero = QDate(anio, mes, diaPrimerVto >= 1 && diaPrimerVto <= inicio.daysInMonth() ? diaPrimerVto : 10);
    if (fecha.isValid() && r.primero < fecha)
        r.primero = fecha;
    // Unlike the first due day, a second one the month lacks is brought to the month's last day by
    // DiaDelMes: 31 in April proposes the 30th, not the 10th.
    if (aplicaVto2)
        r.segundo = std::max(DiaDelMes(anio, mes, diaSegundoVto), r.primero);
    return r;
}

QString LiquidacionConsorcio::PeriodoLiquidacion() const
{
    return QStringLiteral("Correspondiente al mes de ") + NombreMes(mes) + QStringLiteral(" de ")
           + QString::number(anio);
}

QString LiquidacionConsorcio::ConceptoMovimiento() const
{
    return QStringLiteral("Liquidación ") + NombreMes(mes) + QStringLiteral(" de ") + QString::number(anio);
}

// `salvo` is left out of the count so that a settlement being written again is not taken for its
// own duplicate; Asentar passes the id it is about to overwrite.
bool LiquidacionConsorcio::YaLiquidado(Conexion &c, int idConsorcio, int mes, int anio, int salvo) const
{
    return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_Liquidaciones WHERE idConsorcio = :idConsorcio"
                                    " AND mes = :mes AND anio = :anio AND idEmpresa = :idEmpresa"
                                    " AND idLiquidacion <> :salvo"),
                     {{QStringLiteral("idConsorcio"), idConsorcio},
                      {QStringLiteral("mes"), mes},
                      {QStringLiteral("anio"), anio},
                      {QStringLiteral("idEmpresa"), m_ctx.idEmpresa},
                      {QStringLiteral("salvo"), salvo}})
               .toInt()
           > 0;
}

// The lowest id decides, not the month. With no settlement at all MIN gives NULL, read as -1,
// which equals the -1 Preparar passes for one not yet posted; once any exists, its id differs from
// -1 and the new one is no longer the first.
bool LiquidacionConsorcio::EsPrimeraLiquidacion(Conexion &c, int idConsorcio, int idLiquidacion) const
{
    const int menor = LeerEntero(c.Escalar(QStringLiteral("SELECT MIN(idLiquidacion) FROM CO_Liquidaciones"
                                                          " WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa"),
                                           {{QStringLiteral("idConsorcio"), idConsorcio},
                                            {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}}),
                                 -1);
    return menor == idLiquidacion;
}

// Refills the expenses and the four totals from the members already set, so consortium, period and
// settlement id must be in place before the call. Pending expenses are found by date and by having
// no settlement; posted ones through the link table, whatever their date.
void LiquidacionConsorcio::leerEgresos(Conexion &c, bool pendientes, bool ordenar)
{
    QString sql = pendientes
                      ? QStringLiteral("SELECT E.idEgreso, E.fecha, E.concepto, E.montoComunes, E.montoExtra,"
                                       " E.montoFondo, E.montoOtros, E.excluido, E.especificaUFs FROM CO_Egresos E"
                                       " WHERE E.idConsorcio = :idConsorcio AND E.idEmpresa = :idEmpresa"
                                       " AND E.fecha BETWEEN :desde AND :hasta AND E.idLiquidacion IS NULL")
                      : QStringLiteral("SELECT E.idEgreso, E.fecha, E.concepto, E.montoComunes, E.montoExtra,"
                                       " E.montoFondo, E.montoOtros, E.excluido, E.especificaUFs"
                                       " FROM CO_EgresosLiquidacion EL INNER JOIN CO_Egresos E ON (E.idEgreso = EL.idEgreso)"
                                       " WHERE EL.idLiquidacion = :idLiquidacion AND EL.idEmpresa = :idEmpresa");
    // The id closes both orders so that expenses with the same concept or date come out in the
    // same sequence on every read.
    if (ordenar && consorcio.ordenGastos != 0)
        sql += QStringLiteral(" ORDER BY E.concepto, E.idEgreso");
    else
        sql += QStringLiteral(" ORDER BY E.fecha DESC, E.idEgreso");
    QSqlQuery q = c.Ejecutar(sql, {{QStringLiteral("idConsorcio"), idConsorcio},
                                   {QStringLiteral("idEmpresa"), m_ctx.idEmpresa},
                                   {QStringLiteral("desde"), fecInicioGastos},
                                   {QStringLiteral("hasta"), fecFinGastos},
                                   {QStringLiteral("idLiquidacion"), idLiquidacion}});
    egresos.clear();
    totalComunes = totalExtra = totalFondo = totalOtros = Importe();
    while (q.next()) {
        EgresoDeLiquidacion e;
        e.idEgreso = q.value(0).toInt();
        e.fecha = LeerFecha(q.value(1));
        e.concepto = LeerTexto(q.value(2));
        e.comunes = LeerImporte(q.value(3));
        e.extra = LeerImporte(q.value(4));
        e.fondo = LeerImporte(q.value(5));
        e.otros = LeerImporte(q.value(6));
        e.excluido = LeerBooleano(q.value(7), false);
        e.especificaUFs = LeerBooleano(q.value(8), false);
        // Excluded expenses and those split by unit stay out of the totals, which are spread by
        // coefficient, but remain in the list because Asentar links and stamps them as well. With
        // common amounts of 1000 normal, 300 excluded and 200 split, totalComunes is 1000 and the
        // list has three entries.
        if (!e.excluido && !e.especificaUFs) {
            totalComunes += e.comunes;
            totalExtra += e.extra;
            totalFondo += e.fondo;
            totalOtros += e.otros;
        }
        egresos.push_back(std::move(e));
    }
}

// Starts a new settlement: checks the dates, refuses a month already settled, and loads what
// GenerarLineas needs. It writes nothing to the database and leaves no lines, so these must be
// generated or taken from a spreadsheet afterwards.
void LiquidacionConsorcio::Preparar(Conexion &c, int idConsorcio_, int mes_, int anio_, const QDate &fecha_,
                                    const QDate &desde, const QDate &hasta, const QDate &primerVto_,
                                    const QDate &segundoVto_, bool ordenar)
{
    // The second due date is not asked for here because whether it is needed depends on a setting
    // of the consortium, read further down.
    if (mes_ < 1 || mes_ > 12 || !fecha_.isValid() || !desde.isValid() || !hasta.isValid() || !primerVto_.isValid())
        throw ErrorVardelia(QStringLiteral("Faltan datos para generar la liquidación (mes, fechas o vencimiento)."));
    if (desde > hasta)
        throw ErrorVardelia(QStringLiteral("El período de gastos termina antes de empezar."));
    // A due date before the settlement's own date would charge interest on
    // the day the settlement is issued.
    if (primerVto_ < fecha_)
        throw ErrorVardelia(QStringLiteral("La fecha de vencimiento no puede ser anterior a la fecha de la liquidación."));
    consorcio = LeerConsorcioLiquidable(c, m_ctx, idConsorcio_);
    // An early refusal that spares the user the work. It does not hold the month: another desk may
    // still post it, so Asentar asks again once it has the consortium locked.
    if (YaLiquidado(c, idConsorcio_, mes_, anio_))
        throw ErrorVardelia(QStringLiteral("El consorcio ya tiene una liquidación del mes de %1 de %2.")
                                .arg(NombreMes(mes_))
                                .arg(anio_));
    // -1 marks a settlement that is not posted; Asentar refuses to post one whose id is above
    // zero.
    idLiquidacion = -1;
    idConsorcio = idConsorcio_;
    mes = mes_;
    anio = anio_;
    fecha = fecha_;
    fecInicioGastos = desde;
    fecFinGastos = hasta;
    primerVto = primerVto_;
    interesVto = consorcio.interesVto;
    interesVto2 = consorcio.interesVto2;
    aplicaVto2 = consorcio.aplicaVto2;
    // Without a second due date none is stored.
    segundoVto = aplicaVto2 ? segundoVto_ : QDate();
    if (aplicaVto2 && !segundoVto.isValid())
        throw ErrorVardelia(QStringLiteral("Falta la fecha del segundo vencimiento."));
    // Equal dates are accepted, as VencimientosPropuestos can propose the same day for both.
    if (aplicaVto2 && segundoVto < primerVto)
        throw ErrorVardelia(
            QStringLiteral("La fecha del segundo vencimiento no puede ser anterior a la del primer vencimiento."));
    // Must follow the assignments above: leerEgresos takes the consortium, the period and the
    // order of expenses from the members, not from parameters.
    leerEgresos(c, true, ordenar);
    repartos = leerRepartos(c, m_ctx.idEmpresa, idConsorcio, desde, hasta, -1);
    primera = EsPrimeraLiquidacion(c, idConsorcio, -1);
    // Balance of the month before, kept apart from the lines; Asentar stores it with the heading.
    saldoAnterior = SaldoMesAnterior(c, m_ctx, idConsorcio, mes, anio).saldo;
    notas = consorcio.plantillaNotas;
    lineas.clear();
}

// Makes one line per unit in four layers: its share of the common totals by coefficient, its own
// part of the expenses split by unit, the debt and interest its account holds at `hoy`, and
// finally the credit used. The order matters, because the credit is limited by the amounts set
// before it. Calling it again starts from empty lines and discards manual adjustments.
void LiquidacionConsorcio::GenerarLineas(Conexion &c, const QDate &hoy, const std::function<void(int, int)> &progreso)
{
    lineas.clear();
    // Each unit's own share of the expenses split by unit (not excluded).
    std::map<int, EgresoDeLiquidacion> propios;
    if (m_ctx.parametros.permiteEspecificarUFs) {
        // The split rows do not say whether their expense is excluded, so the flag is looked up by
        // expense id.
        std::map<int, bool> excluidos;
        for (const EgresoDeLiquidacion &e : egresos)
            excluidos[e.idEgreso] = e.excluido;
        for (const RepartoDeEgreso &r : repartos) {
            if (excluidos[r.idEgreso])
                continue;
            // The first share of a unit creates its entry and later ones add to it: 100 from one
            // expense and 50.50 from another make 150.50. The expense type serves here as a holder
            // of four amounts; its other fields are not used.
            EgresoDeLiquidacion &p = propios[r.idUnidadFuncional];
            p.comunes += r.comunes;
            p.extra += r.extra;
            p.fondo += r.fondo;
            p.otros += r.otros;
        }
    }
    std::map<int, CuentaUnidad> cuentas;
    // A first settlement has no earlier debt to carry. The map stays empty, so the lookups below
    // find no account and add neither debt nor interest.
    if (!primera)
        cuentas = CuentasDeConsorcio(c, m_ctx, idConsorcio, hoy);
    std::map<int, Importe> creditos;
    // Without this parameter the map stays empty and no line uses credit.
    if (m_ctx.parametros.verSaldoCtaCteConsorcios)
        creditos = saldosCtaCte(c, m_ctx.idEmpresa, idConsorcio);

    // The left join keeps units without an owner. They get owner id 0, which LineasInvalidas
    // reports before posting, instead of vanishing from the settlement.
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT U.idUnidadFuncional, U.numero, U.ubicacion, U.idPropietario, U.coeficiente,"
                       " P.Nombre, P.email, P.celular FROM CO_UnidadFuncional U"
                       " LEFT JOIN Personas P ON (P.idPersona = U.idPropietario)"
                       " WHERE U.idConsorcio = :idConsorcio AND U.idEmpresa = :idEmpresa ORDER BY U.numero"),
        {{QStringLiteral("idConsorcio"), idConsorcio}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}});
    while (q.next()) {
        LineaLiquidacion l;
        l.idUnidadFuncional = q.value(0).toInt();
        l.numero = q.value(1).toInt();
        l.ubicacion = LeerTexto(q.value(2));
        l.idPropietario = LeerEntero(q.value(3), 0);
        l.coeficiente = LeerImporte(q.value(4));
        l.propietario = LeerTexto(q.value(5));
        l.email = LeerTexto(q.value(6));
        l.celular = LeerTexto(q.value(7));
        lineas.push_back(l);
    }
    // Each kind is spread over the coefficients in cents: with coefficients
    // that make 100 the units' shares add up to the kind's total.
    std::vector<Importe> coeficientes;
    // The shares come back by position, so the coefficients must follow the order of the lines,
    // and the lines must not be sorted or filtered until the shares are assigned.
    for (const LineaLiquidacion &l : lineas)
        coeficientes.push_back(l.coeficiente);
    const Importe cien = Importe::DesdeEntero(100);
    const std::vector<Importe> comunes = RepartirImporte(totalComunes, coeficientes, cien);
    const std::vector<Importe> extra = RepartirImporte(totalExtra, coeficientes, cien);
    const std::vector<Importe> fondo = RepartirImporte(totalFondo, coeficientes, cien);
    const std::vector<Importe> otros = RepartirImporte(totalOtros, coeficientes, cien);
    const int total = int(lineas.size());
    int hechas = 0;
    for (size_t i = 0; i < lineas.size(); ++i) {
        LineaLiquidacion &l = lineas[i];
        l.comunes = comunes[i];
        l.extra = extra[i];
        l.fondo = fondo[i];
        l.otros = otros[i];
        const auto propio = propios.find(l.idUnidadFuncional);
        if (propio != propios.end()) {
            // Rounded once, after the unit's parts of several expenses were added. Two parts of
            // 10.004 make 20.008 and are charged as 20.01; rounded one by one they would give
            // 20.00.
            l.comunes += CentavosLiquidacion(propio->second.comunes);
            l.extra += CentavosLiquidacion(propio->second.extra);
            l.fondo += CentavosLiquidacion(propio->second.fondo);
            l.otros += CentavosLiquidacion(propio->second.otros);
        }
        const auto cuenta = cuentas.find(l.idUnidadFuncional);
        if (cuenta != cuentas.end()) {
            // Debt is negative in the account and positive in the line, hence the change of sign:
            // -1500 in the account is charged as 1500.
            l.deuda = CentavosLiquidacion(-cuenta->second.capitalAdeudado);
            l.mora = CentavosLiquidacion(-cuenta->second.totalIntereses);
        }
        const Importe corriente = l.CapitalMes() + l.deuda + l.mora;
        const auto credito = creditos.find(l.idUnidadFuncional);
        // Credit pays the month's own capital and nothing of earlier debt or interest. With credit
        // 350.559, capital 300, debt 80 and interest 20, the candidates are 350.55, 400 and 300,
        // and 300 is used. The middle one decides when a negative debt brings the sum below the
        // month's capital. Keeping within the capital also keeps the interest base Asentar stores
        // from changing sign.
        if (credito != creditos.end() && credito->second > Importe() && corriente > Importe()
            && l.CapitalMes() > Importe())
            // Never more credit than the account holds: cents cut, not rounded up.
            l.saldoUsado = std::min({credito->second.Redondear(2, ModoRedondeo::HaciaCero), corriente, l.CapitalMes()});
        // Comes after the shares, debt, interest and credit are set; changing one of them later
        // needs another call, as AjustarLinea does.
        l.RecalcularTotal();
        l.saldo = cuenta != cuentas.end() ? cuenta->second.saldo : Importe();
        if (progreso)
            progreso(++hechas, total);
    }
}

// Gathers what a payment code with amounts needs from the line, the settlement and the agency's
// parameters. The values are those of the moment, so a code built before an adjustment no longer
// matches its line; Asentar therefore builds the codes again.
DatosCodigoCerrado LiquidacionConsorcio::DatosCodigo(const LineaLiquidacion &l) const
{
    DatosCodigoCerrado d;
    d.codEnte = m_ctx.parametros.codEnteRecaudadorCO.trimmed();
    d.convenio = m_ctx.parametros.nroConvenioRecaudacionCO.trimmed();
    d.idConsorcio = idConsorcio;
    d.numero = l.numero;
    d.primerVto = primerVto;
    // The second due date the window and the unit account show: none without
    // the flag, whatever date a row may hold.
    d.segundoVto = TieneSegundoVto() ? segundoVto : QDate();
    d.total = l.total;
    // Capital here is the month's capital plus earlier debt less the credit used, with interest
    // given apart: 300 + 80 - 100 = 280. Asentar stores the same figure, negative, as
    // montoSinMora, so the two formulas must change together.
    d.capital = l.CapitalMes() + l.deuda - l.saldoUsado;
    d.mora = l.mora;
    d.interesVto = interesVto;
    d.interesVto2 = interesVto2;
    d.aplicaVto2 = aplicaVto2;
    d.porDia = consorcio.porDia;
    return d;
}

// Puts a payment code in each line, with amounts when `cerrados` is true and otherwise from the
// collector's data, the consortium and the unit number alone. The result is empty when there is
// nothing to tell; otherwise its first entry is a heading and the rest are details.
QStringList LiquidacionConsorcio::ConstruirCodigos(bool cerrados)
{
    // A consortium that does not use codes keeps whatever its lines hold.
    if (!consorcio.generarCodBarra)
        return {};
    const QString ente = m_ctx.parametros.codEnteRecaudadorCO.trimmed();
    const QString convenio = m_ctx.parametros.nroConvenioRecaudacionCO.trimmed();
    QStringList problemas = ValidarDatosRecaudacion(ente, convenio);
    if (!problemas.isEmpty()) {
        // Without valid collector data no code can be built, so the old ones are cleared instead
        // of staying beside amounts they may not match.
        for (LineaLiquidacion &l : lineas)
            l.codBarra.clear();
        problemas.prepend(QStringLiteral("No se pueden generar los códigos de barras: configure los datos del ente "
                                         "recaudador en los parámetros de la agencia."));
        return problemas;
    }
    for (LineaLiquidacion &l : lineas) {
        ResultadoCodigo r;
        if (cerrados) {
            r = ArmarCodigoDeBarrasConImportes(DatosCodigo(l));
        } else {
            r = ArmarCodigoDeBarras(ente, convenio, idConsorcio, l.numero);
        }
        // Assigned even when there is a reason against it, so a unit whose code fails does not
        // keep an earlier one. The remaining units still get theirs.
        l.codBarra = r.codigo;
        if (!r.motivo.isEmpty())
            problemas << QStringLiteral("- Unidad %1 (%2): %3").arg(l.numero).arg(l.ubicacion, r.motivo);
    }
    if (!problemas.isEmpty())
        problemas.prepend(QStringLiteral("Las siguientes unidades quedan sin código de barras porque su código no "
                                         "entra en los 56 dígitos:"));
    return problemas;
}

// Replaces the four amounts of one line, in cents, and brings its credit and total into line with
// them. Debt and interest stay as generated. An index past the end is ignored.
void LiquidacionConsorcio::AjustarLinea(size_t indice, const Importe &comunes, const Importe &extra,
                                        const Importe &fondo, const Importe &otros)
{
    if (indice >= lineas.size())
        return;
    LineaLiquidacion &l = lineas[indice];
    l.comunes = CentavosLiquidacion(comunes);
    l.extra = CentavosLiquidacion(extra);
    l.fondo = CentavosLiquidacion(fondo);
    l.otros = CentavosLiquidacion(otros);
    // The credit used never goes past the month's capital.
    l.saldoUsado = std::max(Importe(), std::min(l.saldoUsado, l.CapitalMes()));
    // Runs after the credit was limited. A credit of 300 over a capital lowered to 250 becomes
    // 250, and over a negative capital it becomes zero. It does not grow back: raising the capital
    // to 400 afterwards leaves 250 until the lines are generated again.
    l.RecalcularTotal();
}

// Sets the same amount for every unit, whatever its coefficient, in the kinds marked. An unmarked
// kind passes the line's own value, so it stays as it was, while credit and total are worked out
// again by AjustarLinea.
void LiquidacionConsorcio::AjustarTodas(const AjusteMasivo &a)
{
    for (size_t i = 0; i < lineas.size(); ++i) {
        const LineaLiquidacion &l = lineas[i];
        AjustarLinea(i, a.comunes ? a.montoComunes : l.comunes, a.extra ? a.montoExtra : l.extra,
                     a.fondo ? a.montoFondo : l.fondo, a.otros ? a.montoOtros : l.otros);
    }
}

// The pointer leads into the vector of lines: generating, reading or replacing them makes it
// invalid, so it must not be kept across those calls. It is null for a unit without a line.
const LineaLiquidacion *LiquidacionConsorcio::LineaDeUnidad(int idUnidadFuncional) const
{
    for (const LineaLiquidacion &l : lineas)
        if (l.idUnidadFuncional == idUnidadFuncional)
            return &l;
    return nullptr;
}

// A unit without a line counts as zero, so callers cannot tell it from one with nothing to pay;
// LineaDeUnidad can.
Importe LiquidacionConsorcio::CapitalDeUnidad(int idUnidadFuncional) const
{
    const LineaLiquidacion *l = LineaDeUnidad(idUnidadFuncional);
    return l ? l->CapitalMes() : Importe();
}

// Reads a whole sheet without touching the settlement: the result holds either the lines or the
// problems. Units and owners are matched by external code, within the consortium and the agency.
// Problems are gathered over the rows so the user can correct the sheet in one go, and
// TomarLineasDePlanilla puts the lines in place as a separate step.
LiquidacionConsorcio::LineasDePlanilla LiquidacionConsorcio::LeerLineasDePlanilla(Conexion &c,
                                                                               const HojaPlanilla &hoja) const
{
    // The gap after the location is needed: UbicacionDePlanilla joins columns 2, 3 and 4, so the
    // name starts at 5. Positions count from 0, as the cell reader expects.
    enum { ColUnidad = 0, ColPropietario = 1, ColUbicacion = 2, ColNombre = 5, ColImporte = 7 };
    constexpr int kPrimeraFila = 3; // the sheet's row 4
    const QString tUnidad = QStringLiteral("código de la unidad");
    const QString tPropietario = QStringLiteral("código del propietario");
    const QString tImporte = QStringLiteral("importe");
    const int empresa = m_ctx.idEmpresa;
    // The consortium's units by their external code.
    struct UnidadPorCodigo {
        int id = 0;
        int numero = 0;
        QString ubicacion;
    };
    QHash<QString, UnidadPorCodigo> unidades;
    {
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT codExterno, idUnidadFuncional, numero, ubicacion"
                                                " FROM CO_UnidadFuncional"
                                                " WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa"
                                                " AND codExterno IS NOT NULL"),
                                 {{QStringLiteral("idConsorcio"), idConsorcio}, {QStringLiteral("idEmpresa"), empresa}});
        // Stored codes are trimmed because the lookup compares whole texts, and a blank around a
        // stored code would make its unit impossible to find.
        while (q.next())
            unidades.insert(LeerTexto(q.value(0)).trimmed(),
                            {q.value(1).toInt(), q.value(2).toInt(), LeerTexto(q.value(3))});
    }
    struct PersonaPorCodigo {
        int id = -1;
        QString nombre;
    };
    QHash<QString, PersonaPorCodigo> personas;
    // Remembers the owners already asked for, including codes that matched nobody (id -1), so an
    // owner of twenty units, or one wrong code repeated, costs a single query.
    auto propietario = [&](const QString &codigo) {
        const auto p = personas.constFind(codigo);
        if (p != personas.cend())
            return *p;
        PersonaPorCodigo r;
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idPersona, Nombre FROM Personas"
                                                " WHERE idEmpresa = :idEmpresa AND codExterno = :codigo"),
                                 {{QStringLiteral("idEmpresa"), empresa}, {QStringLiteral("codigo"), codigo}});
        if (q.next())
            r = {q.value(0).toInt(), LeerTexto(q.value(1))};
        personas.insert(codigo, r);
        return r;
    };

    QStringList problemas;
    // A missing amount column is told once for the sheet. The check for a blank amount further
    // down asks for the column again so that the same fault is not repeated on each row.
    if (hoja.Columnas() <= ColImporte)
        problemas << ColumnaFaltante(ColImporte, tImporte);
    std::vector<LineaLiquidacion> leidas;
    // An ordered map, so the messages about repeated units come out by code and not in a changing
    // order.
    std::map<QString, QList<int>> filasPorUnidad;
    for (int fila = kPrimeraFila; fila < hoja.Filas(); ++fila) {
        const QString codUnidad = hoja.Celda(fila, ColUnidad).ComoTexto();
        const QString codPropietario = hoja.Celda(fila, ColPropietario).ComoTexto();
        const CeldaPlanilla &celdaTotal = hoja.Celda(fila, ColImporte);
        // A blank row inside the used range is no line.
        bool vacia = true;
        // A formula without its value counts as content: the row is kept and its cell reported,
        // whereas dropping it as blank would lose a unit without a word.
        for (int col = 0; col <= ColImporte; ++col)
            vacia = vacia && hoja.Celda(fila, col).EsVacia() && !hoja.Celda(fila, col).formulaSinValor;
        if (vacia)
            continue;
        LineaLiquidacion l;
        // -1 stands for "not matched". Such a line still joins the list, but the problem recorded
        // with it stops the list from being returned.
        l.idUnidadFuncional = -1;
        l.idPropietario = -1;
        if (codUnidad.isEmpty()) {
            problemas << ProblemaDeCelda(fila, ColUnidad, tUnidad,
                                         MotivoCeldaSinValor(hoja.Celda(fila, ColUnidad),
                                                             QStringLiteral("falta el código de la unidad")));
        } else {
            // Noted before the code is looked up, so a code that is both unknown and repeated is
            // reported for both reasons.
            filasPorUnidad[codUnidad] << fila;
            const auto unidad = unidades.constFind(codUnidad);
            if (unidad == unidades.cend()) {
                problemas << ProblemaDeCelda(fila, ColUnidad, tUnidad,
                                             QStringLiteral("no hay ninguna unidad con el código \"%1\" en el "
                                                            "consorcio")
                                                 .arg(codUnidad));
            } else {
                l.idUnidadFuncional = unidad->id;
                l.numero = unidad->numero;
                l.ubicacion = unidad->ubicacion;
            }
        }
        if (codPropietario.isEmpty()) {
            problemas << ProblemaDeCelda(fila, ColPropietario, tPropietario,
                                         MotivoCeldaSinValor(hoja.Celda(fila, ColPropietario),
                                                             QStringLiteral("falta el código del propietario")));
        } else {
            const PersonaPorCodigo p = propietario(codPropietario);
            if (p.id <= 0)
                problemas << ProblemaDeCelda(fila, ColPropietario, tPropietario,
                                             QStringLiteral("no hay ninguna persona con el código \"%1\"")
                                                 .arg(codPropietario));
            l.idPropietario = p.id;
            l.propietario = p.nombre;
        }
        // The location and the owner's name as the sheet gives them, else the
        // unit's and the person's own.
        const QString ubicacion = UbicacionDePlanilla(hoja, fila, ColUbicacion);
        if (!ubicacion.isEmpty()) {
            // The location is made from three cells, so an overlong one is reported at the first
            // of them.
            const QString largo = TextoDemasiadoLargo(fila, ColUbicacion, QStringLiteral("ubicación"), ubicacion, 50);
            if (!largo.isEmpty())
                problemas << largo;
            l.ubicacion = ubicacion;
        }
        if (!hoja.Celda(fila, ColNombre).EsVacia())
            l.propietario = hoja.Celda(fila, ColNombre).ComoTexto();
        const NumeroDeCelda total = LeerNumeroDeCelda(celdaTotal, ImporteMaximoLiquidacion());
        if (total.vacia && hoja.Columnas() > ColImporte)
            problemas << ProblemaDeCelda(fila, ColImporte, tImporte, QStringLiteral("falta el importe"));
        else if (!total.motivo.isEmpty())
            problemas << ProblemaDeCelda(fila, ColImporte, tImporte, total.motivo);
        // The amount to pay is charged as "Otros": the unit's debit carries it.
        l.otros = CentavosLiquidacion(total.valor);
        l.RecalcularTotal();
        leidas.push_back(l);
    }
    // Rows are noted from 0 and shown from 1: a code found at 3 and 7 is told as rows 4 and 8.
    for (const auto &[codigo, filas] : filasPorUnidad)
        if (filas.size() > 1)
            problemas << FilasRepetidas(filas, ColUnidad, tUnidad,
                                        QStringLiteral("la unidad \"%1\" figura más de una vez").arg(codigo));
    // Blank rows were skipped, so a sheet with headings alone ends here as a problem and not as an
    // empty settlement.
    if (leidas.empty())
        problemas << QStringLiteral("- La planilla no tiene ninguna línea: las unidades se leen desde la fila %1.")
                         .arg(kPrimeraFila + 1);
    LineasDePlanilla r;
    // A single problem withholds every line. Callers must look at `problemas` first, because
    // handing this result to TomarLineasDePlanilla would leave the settlement without lines.
    if (!problemas.isEmpty()) {
        r.problemas = problemas;
        return r;
    }
    // Compares with the lines the settlement holds now, so the units to be dropped can be shown
    // before the sheet replaces them. They are told apart from the problems and do not stop the
    // import.
    QSet<int> enLaPlanilla;
    for (const LineaLiquidacion &l : leidas)
        enLaPlanilla.insert(l.idUnidadFuncional);
    for (const LineaLiquidacion &l : lineas)
        if (!enLaPlanilla.contains(l.idUnidadFuncional))
            r.unidadesFuera << QStringLiteral("- %1 (%2): %3").arg(l.numero).arg(l.ubicacion, l.propietario);
    r.lineas = std::move(leidas);
    return r;
}

void LiquidacionConsorcio::TomarLineasDePlanilla(LineasDePlanilla &&leidas)
{
    // The sheet's lines replace the generated ones (and the credit uses that
    // went with them).
    lineas = std::move(leidas.lineas);
}

// Finds lines that cannot be posted: without a unit, without an owner, or for a unit already seen.
// One line can give two messages, and of two lines for the same unit the second is reported.
// Asentar counts on this uniqueness when it compares each use of credit with the unit's balance.
QStringList LiquidacionConsorcio::LineasInvalidas() const
{
    QStringList r;
    QSet<int> vistas;
    for (const LineaLiquidacion &l : lineas) {
        if (l.idUnidadFuncional <= 0)
            r << QStringLiteral("- %1 (%2): no se encontró la unidad funcional.").arg(l.numero).arg(l.ubicacion);
        else if (vistas.contains(l.idUnidadFuncional))
            r << QStringLiteral("- %1 (%2): la unidad funcional figura más de una vez.").arg(l.numero).arg(l.ubicacion);
        if (l.idPropietario <= 0)
            r << QStringLiteral("- %1 (%2): no se encontró al propietario.").arg(l.numero).arg(l.ubicacion);
        vistas.insert(l.idUnidadFuncional);
    }
    return r;
}

// The first entry is the message and the others its details; Asentar splits the list that way, so
// a new case must keep the order. Missing collector data is caught here because Asentar does not
// look at what ConstruirCodigos returns: a code that fails for one unit does not stop the posting
// and is stored as NULL.
QStringList LiquidacionConsorcio::ErroresParaAsentar() const
{
    const QStringList invalidas = LineasInvalidas();
    if (!invalidas.isEmpty())
        return QStringList{QStringLiteral("No se puede asentar la liquidación: hay líneas sin unidad funcional o sin "
                                          "propietario.")}
               + invalidas;
    if (consorcio.generarCodBarra) {
        const QStringList datos = ValidarDatosRecaudacion(m_ctx.parametros.codEnteRecaudadorCO.trimmed(),
                                                          m_ctx.parametros.nroConvenioRecaudacionCO.trimmed());
        if (!datos.isEmpty())
            return QStringList{QStringLiteral("No se puede asentar la liquidación: el consorcio genera códigos de "
                                              "barras de pago y faltan los datos del ente recaudador. Cárguelos en "
                                              "Parámetros (Ventas y Consorcios › Consorcios).")}
                   + datos;
    }
    return {};
}

// "Last" means the highest id of the consortium, not the latest month. The join goes from the
// settlement to its consortium and on to the others of it. An id that does not exist, or belongs
// to another agency, gives NULL, read as 0, and so the answer is false.
bool EsUltimaLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion)
{
    return LeerEntero(c.Escalar(QStringLiteral("SELECT MAX(L2.idLiquidacion) FROM CO_Liquidaciones L"
                                               " INNER JOIN CO_Liquidaciones L2 ON (L2.idConsorcio = L.idConsorcio)"
                                               " WHERE L.idLiquidacion = :id AND L.idEmpresa = :idEmpresa"),
                                {{QStringLiteral("id"), idLiquidacion}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}}),
                      0)
           == idLiquidacion;
}

namespace {

// Whether the current-account movements posting the settlement (:id,
// :idEmpresa in `p`) wrote belong to a closed cash.
bool enCajaCerrada(Conexion &c, const Parametros &p)
{
    // A movement may be stamped in either of two closing columns, and one of them is enough to
    // hold the settlement.
    return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idLiquidacionCO = :id"
                                    " AND idEmpresa = :idEmpresa AND (idCierre IS NOT NULL OR idCierreCO IS NOT NULL)"),
                     p)
               .toInt()
           > 0;
}

// What posting the settlement wrote besides its own row, taken away: its
// expenses released, its credit-use movements, lines, expense links and unit
// debits deleted. Deleting the settlement and posting a change of it again
// both start here.
void borrarLoAsentado(Conexion &c, const Parametros &p)
{
    // Checks nothing itself: payments and closings must have been ruled out by the caller, whose
    // transaction it runs in. Releasing the expenses makes them pending again, which a new posting
    // needs, since it stamps only expenses that have no settlement.
    c.Modificar(QStringLiteral("UPDATE CO_Egresos SET idLiquidacion = NULL WHERE idLiquidacion = :id"
                               " AND idEmpresa = :idEmpresa"),
                p);
    // The balance is a sum over these rows, so deleting the outgoing movements gives each unit its
    // used credit back.
    c.Modificar(QStringLiteral("DELETE FROM MovimientosCtaCte WHERE idLiquidacionCO = :id AND idEmpresa = :idEmpresa"), p);
    c.Modificar(QStringLiteral("DELETE FROM CO_DetalleLiquidacion WHERE idLiquidacion = :id AND idEmpresa = :idEmpresa"),
                p);
    c.Modificar(QStringLiteral("DELETE FROM CO_EgresosLiquidacion WHERE idLiquidacion = :id AND idEmpresa = :idEmpresa"),
                p);
    c.Modificar(QStringLiteral("DELETE FROM CO_Movimientos WHERE idLiquidacion = :id AND idEmpresa = :idEmpresa"), p);
}

} // namespace

// Deletes a posted settlement with everything its posting wrote. The refusals all come before the
// first write: not the last one, payments registered, or movements in a closed cash. The
// consortium is locked ahead of them so that their answers still hold when the deletes run.
void EliminarLiquidacionConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion)
{
    ExigirEscrituraConsorcios(ctx, Derechos::Accion::Baja);
    const Parametros p{{QStringLiteral("id"), idLiquidacion}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    Transaccion t(c);
    // The consortium is held: no settlement or payment of it slips in.
    QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT C.idConsorcio FROM CO_Consorcios C"
                                                      " INNER JOIN CO_Liquidaciones L ON (L.idConsorcio = C.idConsorcio)"
                                                      " WHERE L.idLiquidacion = :id AND L.idEmpresa = :idEmpresa"),
                                       p);
    // The lock goes through the settlement to its consortium, so no row means the settlement is
    // gone.
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("La liquidación ya no existe: fue eliminada desde otro puesto."));
    q.finish();
    // A later settlement carries earlier debts into its lines, so settlements are taken back from
    // the newest.
    if (!EsUltimaLiquidacion(c, ctx, idLiquidacion))
        throw ErrorVardelia(QStringLiteral("No se puede eliminar una liquidación si esta no es la última generada."));
    QSqlQuery pagos = c.Ejecutar(
        QStringLiteral("SELECT U.ubicacion, P.fecha, P.total, P.nroRecibo FROM CO_PagosMovimiento P"
                       " INNER JOIN CO_Movimientos M ON (M.idMovimiento = P.idMovimiento)"
                       " INNER JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = M.idUnidadFuncional)"
                       " WHERE M.idLiquidacion = :id AND M.idEmpresa = :idEmpresa ORDER BY U.numero, P.idPagoMovimiento"),
        p);
    // The payments are listed in full, by unit, because the user has to remove them one by one
    // elsewhere.
    QStringList lista;
    while (pagos.next()) {
        QString l = QStringLiteral("- ") + LeerTexto(pagos.value(0)) + QStringLiteral(": pago del ")
                    + FormatearFecha(LeerFecha(pagos.value(1))) + QStringLiteral(" por ")
                    + FormatearImporte(LeerImporte(pagos.value(2)), 2);
        const QString nro = LeerTexto(pagos.value(3));
        if (!nro.isEmpty())
            l += QStringLiteral(" (recibo ") + nro + QStringLiteral(")");
        lista << l;
    }
    if (!lista.isEmpty())
        throw ErrorVardelia(QStringLiteral("No se puede eliminar la liquidación porque tiene pagos registrados. "
                                           "Elimínelos primero desde el detalle de pagos de cada unidad funcional:"),
                            lista.join(QLatin1Char('\n')));
    if (enCajaCerrada(c, p))
        throw ErrorVardelia(QStringLiteral("No se puede eliminar la liquidación porque sus movimientos de cuenta "
                                           "corriente pertenecen a una caja cerrada."));
    borrarLoAsentado(c, p);
    // The heading goes last, after the rows that refer to it, and must be one row: anything else
    // ends in an error before the commit.
    c.ModificarUna(QStringLiteral("DELETE FROM CO_Liquidaciones WHERE idLiquidacion = :id AND idEmpresa = :idEmpresa"),
                   p);
    t.Confirmar();
}

// Shared by every settlement object and empty unless someone sets it. Asentar calls it after
// stamping each expense, with the transaction still open and the final checks still to come.
std::function<void(int)> LiquidacionConsorcio::GanchoEgresoAsentado;

namespace {

// What posting the settlement `id` wrote besides its own row, undone inside
// the caller's transaction so that a change of it is posted again over that
// row: its expenses released, its credit-use movements, lines, expense links
// and unit debits deleted. Refused in words, writing nothing, while what it
// posted is in use: another settlement of the consortium after it, a payment
// of its debits, a closed cash holding its current-account movements, or a
// debit another desk changed since.
void deshacerAsiento(Conexion &c, const ContextoDeTrabajo &ctx, int id)
{
    const Parametros p{{QStringLiteral("id"), id}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    // Opening of the refusals below, each of which completes the sentence. It tells the user that
    // the first attempt did stand and that only the later change was not saved.
    const QString noSeGrabo =
        QStringLiteral("No se grabó el cambio: la liquidación del consorcio ya había quedado asentada cuando se "
                       "perdió la conexión con el servidor y ");
    if (!EsUltimaLiquidacion(c, ctx, id))
        throw ErrorVardelia(noSeGrabo + QStringLiteral("ya no es la última del consorcio."));
    if (c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_PagosMovimiento P INNER JOIN CO_Movimientos M"
                                 " ON (M.idMovimiento = P.idMovimiento) WHERE M.idLiquidacion = :id"
                                 " AND M.idEmpresa = :idEmpresa"),
                  p)
            .toInt()
        > 0)
        throw ErrorVardelia(noSeGrabo + QStringLiteral("ya tiene pagos registrados."));
    if (enCajaCerrada(c, p))
        throw ErrorVardelia(noSeGrabo + QStringLiteral("sus movimientos de cuenta corriente pertenecen a una caja "
                                                       "cerrada."));
    // The debits are written 'A' and change state with any change since.
    if (c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_Movimientos WHERE idLiquidacion = :id"
                                 " AND idEmpresa = :idEmpresa AND (COALESCE(estado, '') <> 'A' OR saldado <> 0)"),
                  p)
            .toInt()
        > 0)
        throw ErrorConcurrencia(GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
    // Reached when none of the checks refused. The heading row stays, so the new posting updates
    // it and the settlement keeps its id.
    borrarLoAsentado(c, p);
}

} // namespace

// Posts the settlement and returns its id. Inside one transaction it locks the consortium, checks
// the month again and writes heading, lines, expense links, stamps, debits and credit uses, in
// that order; an exception at any step leaves none of them stored. The work sits in callbacks
// because GrabacionUnica decides whether this is a new posting, a change over an earlier attempt,
// or a repeat with nothing to write.
int LiquidacionConsorcio::Asentar(Conexion &c, const QDate &hoy, GrabacionUnica &grabacion,
                                  const std::function<void()> &paso)
{
    // Progress is optional, so an empty callback is tolerated. It is called after steps 1 to 5;
    // the return tells the end of the last one.
    const auto avanzar = [&paso] {
        if (paso)
            paso();
    };
    ExigirAltaConsorcios(m_ctx);
    // The id is above zero after Leer or after a posting that was committed, so one object cannot
    // be posted twice.
    if (idLiquidacion > 0)
        throw ErrorVardelia(QStringLiteral("La liquidación ya fue asentada."));
    const QStringList errores = ErroresParaAsentar();
    if (!errores.isEmpty())
        throw ErrorVardelia(errores.first(), errores.mid(1).join(QLatin1Char('\n')));
    // The payment codes carry the amounts as they stand now.
    ConstruirCodigos(true);

    const int empresa = m_ctx.idEmpresa;
    const int usuario = m_ctx.usuario.idUsuario;
    Transaccion t(c);
    // Settlements of one consortium are posted one at a time.
    const auto bloquear = [&] {
        // Nothing from the row is used beyond its presence: it serves as the lock.
        // EliminarLiquidacionConsorcio locks the same row, so posting and deleting for one
        // consortium wait for each other.
        QSqlQuery bloqueo = c.EjecutarBloqueando(
            QStringLiteral("SELECT idConsorcio FROM CO_Consorcios WHERE idConsorcio = :idConsorcio"
                           " AND idEmpresa = :idEmpresa"),
            {{QStringLiteral("idConsorcio"), idConsorcio}, {QStringLiteral("idEmpresa"), empresa}});
        if (!bloqueo.next())
            throw ErrorVardelia(QStringLiteral("No se encontró el consorcio %1.").arg(idConsorcio));
    };
    // A change made after an attempt of unknown outcome that had been stored
    // is posted over the settlement that attempt wrote (found as it left it):
    // what hangs from it is undone, as its deletion undoes it, and written
    // again from the changed content, on the same settlement.
    const auto deshacer = [&](qint64 idCambiada) {
        bloquear();
        // The earlier attempt may have been for another consortium, and undoing it would take away
        // the wrong settlement. A settlement that no longer exists reads as 0 and is refused here
        // as well.
        if (LeerEntero(c.Escalar(QStringLiteral("SELECT idConsorcio FROM CO_Liquidaciones WHERE idLiquidacion = :id"
                                                " AND idEmpresa = :idEmpresa"),
                                 {{QStringLiteral("id"), idCambiada}, {QStringLiteral("idEmpresa"), empresa}}),
                       0)
            != idConsorcio)
            throw ErrorVardelia(QStringLiteral("No se grabó el cambio: la liquidación que había quedado asentada es "
                                               "de otro consorcio."));
        deshacerAsiento(c, m_ctx, int(idCambiada));
    };
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        const bool cambio = destino.cambio;
        const int idCambiada = int(destino.id);
        // For a change the lock was already taken by `deshacer`, which has to run before this
        // within the same transaction.
        if (!cambio)
            bloquear();
        // Repeats the check of Preparar, now under the lock. When settlement 40 is written again
        // for the same month, 40 itself is left out of the count.
        if (YaLiquidado(c, idConsorcio, mes, anio, idCambiada))
            throw ErrorVardelia(QStringLiteral("El consorcio ya tiene una liquidación del mes de %1 de %2.")
                                    .arg(NombreMes(mes))
                                    .arg(anio));

        const Parametros auditoria{{QStringLiteral("fechaAlta"), hoy},
                                   {QStringLiteral("idUsuario"), usuario},
                                   {QStringLiteral("idEmpresa"), empresa},
                                   {QStringLiteral("estado"), QStringLiteral("A")}};
        // Adds the common columns (date, user, agency, state) to a row's own values, so the four
        // tables filled by insert below are marked alike.
        auto conAuditoria = [&](Parametros p) {
            p.Unir(auditoria);
            return p;
        };

        // 1. The settlement (the one the changed attempt wrote, written again).
        int id = idCambiada;
        try {
            // One set of values serves the INSERT and the UPDATE. On an update the value named
            // :fechaAlta goes to fechaMod, so the creation date is preserved, and the consortium
            // moves to the condition because a settlement does not change consortium.
            const Parametros cabecera = conAuditoria({{QStringLiteral("fecha"), fecha},
                                                      {QStringLiteral("mes"), mes},
                                                      {QStringLiteral("anio"), anio},
                                                      {QStringLiteral("desde"), fecInicioGastos},
                                                      {QStringLiteral("hasta"), fecFinGastos},
                                                      {QStringLiteral("primerVto"), primerVto},
                                                      {QStringLiteral("segundoVto"), FechaONulo(segundoVto)},
                                                      {QStringLiteral("interesVto"), Dinero(interesVto)},
                                                      {QStringLiteral("interesVto2"), Dinero(interesVto2)},
                                                      {QStringLiteral("aplicaVto2"), aplicaVto2},
                                                      {QStringLiteral("saldoAnterior"), Dinero(saldoAnterior)},
                                                      {QStringLiteral("idConsorcio"), idConsorcio},
                                                      {QStringLiteral("notas"), notas},
                                                      {QStringLiteral("id"), idCambiada}});
            if (cambio)
                c.ModificarUna(QStringLiteral("UPDATE CO_Liquidaciones SET fecha = :fecha, mes = :mes, anio = :anio,"
                                              " fecInicioGastos = :desde, fecFinGastos = :hasta, primerVto = :primerVto,"
                                              " segundoVto = :segundoVto, interesVto = :interesVto,"
                                              " interesVto2 = :interesVto2, aplicaVto2 = :aplicaVto2,"
                                              " saldoAnterior = :saldoAnterior, notas = :notas, fechaMod = :fechaAlta,"
                                              " idUsuario = :idUsuario WHERE idLiquidacion = :id"
                                              " AND idEmpresa = :idEmpresa AND idConsorcio = :idConsorcio"),
                               cabecera, GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
            else
                id = c.Escalar(QStringLiteral(
                                   "INSERT INTO CO_Liquidaciones (fecha, mes, anio, fecInicioGastos, fecFinGastos, primerVto,"
                                   " segundoVto, interesVto, interesVto2, aplicaVto2, saldoAnterior, idConsorcio, notas,"
                                   " fechaAlta, idUsuario, idEmpresa, estado) VALUES (:fecha, :mes, :anio, :desde, :hasta,"
                                   " :primerVto, :segundoVto, :interesVto, :interesVto2, :aplicaVto2, :saldoAnterior,"
                                   " :idConsorcio, :notas, :fechaAlta, :idUsuario, :idEmpresa, :estado)"
                                   " RETURNING idLiquidacion"),
                               cabecera)
                         .toInt();
        } catch (const ErrorClaveDuplicada &e) {
            // Only a second settlement of the month; any other failure (a lost
            // connection among them) is told as it is.
            throw ErrorVardelia(QStringLiteral("Desde otro puesto se generó una liquidación del consorcio para el mismo mes. "
                                               "Vuelva a abrir la lista de liquidaciones."),
                                e.TextoCompleto());
        }
        // The id is written into all the rows that follow, so a missing one must stop the posting
        // here.
        if (id <= 0)
            throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el código de la liquidación grabada."));
        avanzar();

        // 2. The lines, a hundred a statement.
        {
            InsercionPorLotes detalle(c, QStringLiteral("CO_DetalleLiquidacion"),
                                      {"idLiquidacion", "idUnidadFuncional", "numero", "ubicacion", "idPropietario",
                                       "coeficiente", "montoComunes", "montoExtra", "montoFondo", "montoOtros",
                                       "montoDeuda", "montoMora", "saldoUsado", "total", "codBarra", "fechaAlta",
                                       "idUsuario", "idEmpresa", "estado"});
            // The lines are stored as they stand, with number, location and owner copied from the
            // unit, so later changes to the unit do not alter a posted settlement. A line without
            // a code stores NULL instead of an empty text.
            for (const LineaLiquidacion &l : lineas)
                detalle.Agregar(conAuditoria({{QStringLiteral("idLiquidacion"), id},
                                              {QStringLiteral("idUnidadFuncional"), l.idUnidadFuncional},
                                              {QStringLiteral("numero"), l.numero},
                                              {QStringLiteral("ubicacion"), l.ubicacion},
                                              {QStringLiteral("idPropietario"), l.idPropietario},
                                              {QStringLiteral("coeficiente"), Dinero(l.coeficiente)},
                                              {QStringLiteral("montoComunes"), Dinero(l.comunes)},
                                              {QStringLiteral("montoExtra"), Dinero(l.extra)},
                                              {QStringLiteral("montoFondo"), Dinero(l.fondo)},
                                              {QStringLiteral("montoOtros"), Dinero(l.otros)},
                                              {QStringLiteral("montoDeuda"), Dinero(l.deuda)},
                                              {QStringLiteral("montoMora"), Dinero(l.mora)},
                                              {QStringLiteral("saldoUsado"), Dinero(l.saldoUsado)},
                                              {QStringLiteral("total"), Dinero(l.total)},
                                              {QStringLiteral("codBarra"),
                                               l.codBarra.isEmpty() ? QVariant() : QVariant(l.codBarra)}}));
            // Rows go out a hundred at a time, so the remainder has to be sent at the end: with
            // 250 units, the last 50.
            detalle.Terminar();
        }
        avanzar();

        // 3. The expense links.
        {
            InsercionPorLotes vinculos(c, QStringLiteral("CO_EgresosLiquidacion"),
                                       {"idLiquidacion", "idEgreso", "fechaAlta", "idUsuario", "idEmpresa", "estado"});
            // Excluded expenses and those split by unit are linked too, as Leer finds the expenses
            // of the settlement through these links.
            for (const EgresoDeLiquidacion &e : egresos)
                vinculos.Agregar(
                    conAuditoria({{QStringLiteral("idLiquidacion"), id}, {QStringLiteral("idEgreso"), e.idEgreso}}));
            vinculos.Terminar();
        }
        avanzar();

        // 4. Each expense stamped as settled at the amounts and flags the lines
        // were built from.
        for (const EgresoDeLiquidacion &e : egresos) {
            // The condition repeats what Preparar read, so the stamp doubles as a check. An
            // expense read at 1000 and meanwhile saved at 1200, moved out of the period or settled
            // elsewhere matches no row, and the whole posting is refused. COALESCE lets NULL
            // amounts and flags compare as zero.
            c.ModificarUna(
                QStringLiteral("UPDATE CO_Egresos SET idLiquidacion = :idLiquidacion"
                               " WHERE idEgreso = :idEgreso AND idEmpresa = :idEmpresa AND idConsorcio = :idConsorcio"
                               " AND idLiquidacion IS NULL AND fecha BETWEEN :desde AND :hasta"
                               " AND COALESCE(montoComunes, 0) = :comunes AND COALESCE(montoExtra, 0) = :extra"
                               " AND COALESCE(montoFondo, 0) = :fondo AND COALESCE(montoOtros, 0) = :otros"
                               " AND COALESCE(excluido, 0) = :excluido AND COALESCE(especificaUFs, 0) = :especificaUFs"),
                {{QStringLiteral("idLiquidacion"), id},
                 {QStringLiteral("idEgreso"), e.idEgreso},
                 {QStringLiteral("idEmpresa"), empresa},
                 {QStringLiteral("idConsorcio"), idConsorcio},
                 {QStringLiteral("desde"), fecInicioGastos},
                 {QStringLiteral("hasta"), fecFinGastos},
                 {QStringLiteral("comunes"), Dinero(e.comunes)},
                 {QStringLiteral("extra"), Dinero(e.extra)},
                 {QStringLiteral("fondo"), Dinero(e.fondo)},
                 {QStringLiteral("otros"), Dinero(e.otros)},
                 {QStringLiteral("excluido"), e.excluido ? 1 : 0},
                 {QStringLiteral("especificaUFs"), e.especificaUFs ? 1 : 0}},
                mensajeRegenerar());
            if (GanchoEgresoAsentado)
                GanchoEgresoAsentado(e.idEgreso);
        }
        // No expense of the period may have appeared since, and the splits must
        // be the ones the lines were built from.
        if (c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_Egresos WHERE idConsorcio = :idConsorcio"
                                     " AND idEmpresa = :idEmpresa AND idLiquidacion IS NULL"
                                     " AND fecha BETWEEN :desde AND :hasta"),
                      {{QStringLiteral("idConsorcio"), idConsorcio},
                       {QStringLiteral("idEmpresa"), empresa},
                       {QStringLiteral("desde"), fecInicioGastos},
                       {QStringLiteral("hasta"), fecFinGastos}})
                .toInt()
            > 0)
            throw ErrorConcurrencia(mensajeRegenerar());
        // The expenses are stamped by now, so their splits are found by settlement id and no
        // longer by period. This catches what step 4 cannot: a split moved from 60 and 40 to 50
        // and 50 leaves the amounts of the expense as they were.
        if (leerRepartos(c, m_ctx.idEmpresa, idConsorcio, fecInicioGastos, fecFinGastos, id) != repartos)
            throw ErrorConcurrencia(mensajeRegenerar());
        avanzar();

        // 5. One debit per unit in its account, a hundred a statement.
        const QString concepto = ConceptoMovimiento();
        {
            InsercionPorLotes debitos(c, QStringLiteral("CO_Movimientos"),
                                      {"idUnidadFuncional", "idLiquidacion", "fecha", "concepto", "monto", "montoSinMora",
                                       "montoCalculoInteres", "calculaIntereses", "primerVto", "segundoVto", "interes",
                                       "interesVto2", "aplicaVto2", "saldado", "fechaAlta", "idUsuario", "idEmpresa",
                                       "estado"});
            for (const LineaLiquidacion &l : lineas) {
                // Such lines were refused by ErroresParaAsentar; the test keeps a debit from being
                // written without a unit.
                if (l.idUnidadFuncional <= 0)
                    continue;
                // The credit used comes off the month's capital here, so the unit is debited for
                // what remains to be paid.
                const Importe capital = l.CapitalMes() - l.saldoUsado;
                // Debits are negative. With capital 300, credit 100 and debt 80,
                // montoCalculoInteres is -200 and montoSinMora is -280: the interest base leaves
                // the earlier debt out. State 'A' and saldado 0 are what deshacerAsiento later
                // looks for to know that nobody touched the debit.
                debitos.Agregar(conAuditoria({{QStringLiteral("idUnidadFuncional"), l.idUnidadFuncional},
                                              {QStringLiteral("idLiquidacion"), id},
                                              {QStringLiteral("fecha"), fecha},
                                              {QStringLiteral("concepto"), concepto},
                                              {QStringLiteral("monto"), Dinero(-l.total)},
                                              {QStringLiteral("montoSinMora"), Dinero(-(capital + l.deuda))},
                                              {QStringLiteral("montoCalculoInteres"), Dinero(-capital)},
                                              {QStringLiteral("calculaIntereses"), 1},
                                              {QStringLiteral("primerVto"), primerVto},
                                              {QStringLiteral("segundoVto"), FechaONulo(segundoVto)},
                                              {QStringLiteral("interes"), Dinero(interesVto)},
                                              {QStringLiteral("interesVto2"), Dinero(interesVto2)},
                                              {QStringLiteral("aplicaVto2"), aplicaVto2},
                                              {QStringLiteral("saldado"), 0}}));
            }
            debitos.Terminar();
        }
        avanzar();

        // 6. The credit used, as an outgoing movement of each unit's current
        // account. A movement the account would refuse, or a credit that is no
        // longer there, rolls the whole settlement back. The units' credits are
        // read once, under the settlement's lock.
        const QString hora = HoraActual();
        {
            std::map<int, Importe> creditos;
            // A flag and not a test for an empty map, since a consortium may have no balances at
            // all. The read waits for the first line that uses credit, so a settlement without any
            // makes no query.
            bool creditosLeidos = false;
            InsercionPorLotes usos(c, QStringLiteral("MovimientosCtaCte"),
                                   {"tipo", "idPersona", "idAlquiler", "idConsorcio", "idUnidadFuncional", "fecha", "hora",
                                    "depositadoEnBanco", "concepto", "monto", "idMoneda", "idLiquidacionCO", "fechaAlta",
                                    "idUsuario", "idEmpresa", "estado"});
            for (const LineaLiquidacion &l : lineas) {
                if (l.saldoUsado.EsCero())
                    continue;
                const QString conceptoCtaCte =
                    QStringLiteral("Liq. consorcio: ") + l.ubicacion + QStringLiteral(" - ") + PeriodoLiquidacion();
                QStringList problemas;
                if (l.idPropietario <= 0)
                    problemas << QStringLiteral("- Debe indicar el inquilino.");
                // Zero was skipped above, so this catches a negative amount, which as an outgoing
                // movement would add to the balance.
                if (l.saldoUsado <= Importe())
                    problemas << QStringLiteral("- Debe indicar el monto del movimiento.");
                if (!problemas.isEmpty())
                    throw ErrorVardelia(QStringLiteral("No se pudo registrar el uso del saldo a favor de la unidad %1.")
                                            .arg(l.ubicacion),
                                        problemas.join(QLatin1Char('\n')));
                if (!creditosLeidos) {
                    creditos = saldosCtaCte(c, m_ctx.idEmpresa, idConsorcio);
                    creditosLeidos = true;
                }
                const auto credito = creditos.find(l.idUnidadFuncional);
                // Compared with the balance of this moment: if 300 was to be used and another desk
                // spent 200 of it, 100 is left and the posting is refused. The map need not be
                // reduced after each use because a unit has a single line.
                if (credito == creditos.end() || credito->second < l.saldoUsado)
                    throw ErrorConcurrencia(QStringLiteral("El saldo a favor de la unidad %1 cambió desde que se generó la "
                                                           "liquidación. Vuelva a generar la liquidación.")
                                                .arg(l.ubicacion));
                // Type 'S' subtracts in saldosCtaCte, so the unit's credit falls by the amount
                // used. The settlement id in the row is what lets borrarLoAsentado find it and
                // give the credit back.
                usos.Agregar(conAuditoria({{QStringLiteral("tipo"), QStringLiteral("S")},
                                           {QStringLiteral("idPersona"), l.idPropietario},
                                           {QStringLiteral("idAlquiler"), -1},
                                           {QStringLiteral("idConsorcio"), idConsorcio},
                                           {QStringLiteral("idUnidadFuncional"), l.idUnidadFuncional},
                                           {QStringLiteral("fecha"), hoy},
                                           {QStringLiteral("hora"), hora},
                                           {QStringLiteral("depositadoEnBanco"), 0},
                                           {QStringLiteral("concepto"), conceptoCtaCte.left(255)},
                                           {QStringLiteral("monto"), Dinero(l.saldoUsado)},
                                           {QStringLiteral("idMoneda"), 1},
                                           {QStringLiteral("idLiquidacionCO"), id}}));
            }
            usos.Terminar();
        }
        return id;
    };
    const int id = int(GrabacionUnica::Grabar(
        c, empresa, grabacion,
        {.tipo = QStringLiteral("CO_Liquidaciones"), .escribir = escribir, .deshacer = deshacer}));
    // Posted once committed (the save's transaction may be held beyond this
    // one): a posting whose answer is lost can be sent again.
    c.AlConfirmar([this, id] { idLiquidacion = id; });
    // The callback registered above keeps a pointer to this object, which must therefore live
    // until the commit that runs it. If an outer transaction holds that commit back, the id is
    // returned while idLiquidacion still shows the settlement as not posted.
    t.Confirmar();
    return id;
}

// Loads a posted settlement into the members Preparar and GenerarLineas would fill. The amounts of
// the lines are taken as stored and not worked out again. Due dates and interest come from the
// settlement itself, while the consortium's settings and the owners' contact data are today's.
void LiquidacionConsorcio::Leer(Conexion &c, int id, bool ordenar)
{
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT idConsorcio, fecha, mes, anio, fecInicioGastos, fecFinGastos, primerVto, segundoVto,"
                       " interesVto, interesVto2, aplicaVto2, saldoAnterior, notas FROM CO_Liquidaciones"
                       " WHERE idLiquidacion = :id AND idEmpresa = :idEmpresa"),
        {{QStringLiteral("id"), id}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró la liquidación %1.").arg(id));
    // Set before leerEgresos runs, which selects the posted expenses by this member.
    idLiquidacion = id;
    idConsorcio = q.value(0).toInt();
    fecha = LeerFecha(q.value(1));
    mes = q.value(2).toInt();
    anio = q.value(3).toInt();
    fecInicioGastos = LeerFecha(q.value(4));
    fecFinGastos = LeerFecha(q.value(5));
    primerVto = LeerFecha(q.value(6));
    segundoVto = LeerFecha(q.value(7));
    interesVto = LeerImporte(q.value(8));
    interesVto2 = LeerImporte(q.value(9));
    aplicaVto2 = LeerBooleano(q.value(10), false);
    saldoAnterior = LeerImporte(q.value(11));
    notas = LeerTexto(q.value(12));
    consorcio = LeerConsorcioLiquidable(c, m_ctx, idConsorcio);
    primera = EsPrimeraLiquidacion(c, idConsorcio, id);
    leerEgresos(c, false, ordenar);
    repartos = leerRepartos(c, m_ctx.idEmpresa, idConsorcio, fecInicioGastos, fecFinGastos, id);

    // Accounts as of the settlement's date, needed just for the balance shown in each line; its
    // debt and interest come from the stored row.
    const std::map<int, CuentaUnidad> cuentas = CuentasDeConsorcio(c, m_ctx, idConsorcio, fecha);
    QSqlQuery d = c.Ejecutar(
        QStringLiteral("SELECT DL.idDetalleLiquidacion, DL.idUnidadFuncional, DL.numero, DL.ubicacion,"
                       " DL.idPropietario, DL.coeficiente, DL.montoComunes, DL.montoExtra, DL.montoFondo,"
                       " DL.montoOtros, DL.montoDeuda, DL.montoMora, DL.saldoUsado, DL.total, DL.codBarra,"
                       " P.Nombre, P.email, P.celular FROM CO_DetalleLiquidacion DL"
                       " LEFT JOIN Personas P ON (P.idPersona = DL.idPropietario)"
                       " WHERE DL.idLiquidacion = :id AND DL.idEmpresa = :idEmpresa"
                       " ORDER BY DL.numero, DL.idDetalleLiquidacion"),
        {{QStringLiteral("id"), id}, {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}});
    lineas.clear();
    while (d.next()) {
        LineaLiquidacion l;
        l.idDetalleLiquidacion = d.value(0).toInt();
        // A missing unit or owner becomes -1, the value LineasInvalidas reports.
        l.idUnidadFuncional = LeerEntero(d.value(1), -1);
        l.numero = LeerEntero(d.value(2), 0);
        l.ubicacion = LeerTexto(d.value(3));
        l.idPropietario = LeerEntero(d.value(4), -1);
        l.coeficiente = LeerImporte(d.value(5));
        l.comunes = LeerImporte(d.value(6));
        l.extra = LeerImporte(d.value(7));
        l.fondo = LeerImporte(d.value(8));
        l.otros = LeerImporte(d.value(9));
        l.deuda = LeerImporte(d.value(10));
        l.mora = LeerImporte(d.value(11));
        l.saldoUsado = LeerImporte(d.value(12));
        l.total = LeerImporte(d.value(13));
        l.codBarra = LeerTexto(d.value(14));
        l.propietario = LeerTexto(d.value(15));
        l.email = LeerTexto(d.value(16));
        l.celular = LeerTexto(d.value(17));
        const auto cuenta = cuentas.find(l.idUnidadFuncional);
        l.saldo = cuenta != cuentas.end() ? cuenta->second.saldo : Importe();
        lineas.push_back(l);
    }
}

// Builds the codes of a posted settlement again and stores them in its lines. Memory and database
// move together: if the save fails, the lines return to the codes they had.
QStringList LiquidacionConsorcio::RegenerarCodigos(Conexion &c, bool cerrados)
{
    ExigirModificacionConsorcios(m_ctx);
    if (idLiquidacion <= 0)
        throw ErrorVardelia(QStringLiteral("La liquidación todavía no fue asentada."));
    // Copied first because ConstruirCodigos changes the lines before anything is saved.
    const std::vector<LineaLiquidacion> anteriores = lineas;
    const QStringList problemas = ConstruirCodigos(cerrados);
    // With collector data missing, ConstruirCodigos has just emptied the codes. The old ones are
    // put back and nothing is written, so a gap in the parameters does not erase codes already
    // issued.
    if (!ValidarDatosRecaudacion(m_ctx.parametros.codEnteRecaudadorCO.trimmed(),
                                 m_ctx.parametros.nroConvenioRecaudacionCO.trimmed())
             .isEmpty()) {
        lineas = anteriores;
        return problemas;
    }
    try {
        Transaccion t(c);
        // Rows are found by idDetalleLiquidacion, which Leer fills and Asentar does not, so the
        // settlement must have been read from the database first. A unit whose code could not be
        // built is stored with NULL.
        for (const LineaLiquidacion &l : lineas)
            c.ModificarUna(QStringLiteral("UPDATE CO_DetalleLiquidacion SET codBarra = :codBarra"
                                          " WHERE idDetalleLiquidacion = :id AND idEmpresa = :idEmpresa"),
                           {{QStringLiteral("codBarra"), l.codBarra.isEmpty() ? QVariant() : QVariant(l.codBarra)},
                            {QStringLiteral("id"), l.idDetalleLiquidacion},
                            {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}});
        t.Confirmar();
    } catch (...) {
        // Whatever the failure, the caller still gets it, after the lines are restored.
        lineas = anteriores;
        throw;
    }
    return problemas;
}

// Saves the notes in the settlement and their font in the consortium, so a font chosen here is the
// one its other settlements load too. Both rows are written in one transaction.
void LiquidacionConsorcio::GuardarNotas(Conexion &c, const QString &nuevas, const QString &fuente, int tamano)
{
    ExigirModificacionConsorcios(m_ctx);
    Transaccion t(c);
    // State 'M' marks the heading alone. The unit debits keep their 'A', so editing notes does not
    // look like a changed debit to deshacerAsiento.
    c.ModificarUna(QStringLiteral("UPDATE CO_Liquidaciones SET notas = :notas, fechaMod = :hoy, idUsuario = :idUsuario,"
                                  " estado = 'M' WHERE idLiquidacion = :id AND idEmpresa = :idEmpresa"),
                   {{QStringLiteral("notas"), nuevas},
                    {QStringLiteral("hoy"), Reloj::Hoy()},
                    {QStringLiteral("idUsuario"), m_ctx.usuario.idUsuario},
                    {QStringLiteral("id"), idLiquidacion},
                    {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}});
    c.ModificarUna(QStringLiteral("UPDATE CO_Consorcios SET fontNameNotas = :fontNameNotas,"
                                  " fontSizeNotas = :fontSizeNotas WHERE idConsorcio = :idConsorcio"
                                  " AND idEmpresa = :idEmpresa"),
                   {{QStringLiteral("fontNameNotas"), fuente},
                    {QStringLiteral("fontSizeNotas"), tamano},
                    {QStringLiteral("idConsorcio"), idConsorcio},
                    {QStringLiteral("idEmpresa"), m_ctx.idEmpresa}});
    t.Confirmar();
    // Members change after the commit, so a failed save leaves the object with the texts the
    // database still has.
    notas = nuevas;
    consorcio.fontNameNotas = fuente;
    consorcio.fontSizeNotas = tamano;
}

// Gives GrabacionUnica the content that tells a repeated attempt from a changed one. Ids and
// payment codes are blanked because saving assigns the former and Asentar rebuilds the latter: a
// retry after the codes were filled in must still count as the same settlement. The work is done
// on a copy, so the settlement itself keeps them.
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const LiquidacionConsorcio &l)
{
    DatosLiquidacionConsorcio datos = l;
    datos.idLiquidacion = -1;
    for (LineaLiquidacion &x : datos.lineas) {
        x.idDetalleLiquidacion = 0;
        x.codBarra.clear();
    }
    contenido.Agregar(datos);
}
