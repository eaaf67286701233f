/*
 * Turns the rent, fixed expenses, extra lines, credit and late fee of a rental contract into the
 * amounts of a payment, its receipt and its commission. The free functions work on plain figures:
 * lines are totalled first, and those totals feed the tests of what a receipt covers. Limits are
 * compared after rounding to cents, so that what the user sees decides. ReglasDeCobro works on one
 * contract plus the data read for it, and its methods build on each other: prorations feed the
 * month's amount, the month's rent feeds the late fee, and due dates share one clamped day.
 */
#include "collections/rules/ReglasDeCobro.h"

#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "FrameWork/functions/FuncionesFormato.h"

#include <algorithm>
#include <optional>
#include <vector>

// The single rounding used for amounts shown or compared: 0.005 becomes 0.01 and -0.005 becomes
// -0.01, so a charge and its reversal round alike.
Importe ACentavos(const Importe &monto)
{
    return monto.Redondear(2, ModoRedondeo::MitadLejosDeCero);
}

// A remainder such as 0.004 rounds to zero and does not count as a balance; 0.005 does.
bool HaySaldo(const Importe &saldo)
{
    return ACentavos(saldo) > Importe();
}

// Both sides are rounded first, so 100.004 does not exceed 100.00.
bool SuperaA(const Importe &monto, const Importe &limite)
{
    return ACentavos(monto) > ACentavos(limite);
}

// Receiving 99.996 pays a total of 100.00, because both are equal at cents.
bool PagaElTotal(const Importe &recibido, const Importe &total)
{
    return !SuperaA(total, recibido);
}

// The day is brought into the month instead of giving an invalid date: day 31 in February 2024
// gives the 29th, and day 0 gives the 1st.
QDate FechaEnMes(int anio, int mes, int dia)
{
    return QDate(anio, mes, std::clamp(dia, 1, DiasDelMes(mes, anio)));
}

// Counts both ends: from the 10th to the 10th is 1 day, to the 12th is 3. An end before the start
// gives 0, not a negative count.
int DiasDesde(const QDate &desde, const QDate &hasta)
{
    return int(std::max<qint64>(0, desde.daysTo(hasta) + 1));
}

// ---------------------------------------------------------------- proration

Importe Prorratear(bool diaCompleto, const QDate &fecha, const Importe &importe)
{
    // The result is the discount for the days before fecha, with fecha itself included only when
    // diaCompleto is set. For 3000 starting on the 16th of a 30-day month without that day, it is
    // 3000 * 15 / 30 = 1500; starting on the 1st it is 0.
    const int dias = DiasDelMes(fecha.month(), fecha.year());
    const int d = diaCompleto ? fecha.day() : fecha.day() - 1;
    // Multiplying before dividing leaves a single rounding; a daily price rounded first would
    // carry its error into each day.
    return importe.MultiplicarEntero(d).DividirEntero(dias, ModoRedondeo::MitadPar);
}

// Discounts the days after fecha, so the last day is still charged. Ending on the 20th of a 30-day
// month, 3000 gives 3000 * 10 / 30 = 1000; ending on the last day gives 0.
Importe ProrratearFinContrato(const QDate &fecha, const Importe &importe)
{
    const int dias = DiasDelMes(fecha.month(), fecha.year());
    return importe.MultiplicarEntero(dias - fecha.day()).DividirEntero(dias, ModoRedondeo::MitadPar);
}

Importe ProrratearRescision(const QDate &fecha, const Importe &importe)
{
    return ProrratearFinContrato(fecha, importe);
}

// The cases replace one another instead of adding up: the end of the contract wins over the first
// month, and the rescission wins over both. Zero means that the cap applies in full.
Importe ProrrateoDelTope(const Importe &tope, int nroPago, const QDate &inicio, const QDate &finEnElMes,
                         int nroPagoRescision, const QDate &fechaRescision)
{
    Importe resultado;
    if (nroPago == 1 && inicio.isValid())
        resultado = Prorratear(false, inicio, tope);
    if (finEnElMes.isValid())
        resultado = ProrratearFinContrato(finEnElMes, tope);
    if (nroPagoRescision > 0 && nroPago == nroPagoRescision && fechaRescision.isValid())
        resultado = ProrratearRescision(fechaRescision, tope);
    return resultado;
}

// Follows the same precedence as ProrrateoDelTope. Starting on April 16 charges 30 - 16 + 1 = 15
// days, and ending on the 20th charges 20. The value 0 stands for no partial month, which is why a
// start on the 1st leaves it at 0.
int DiasCobradosDelMes(int nroPago, const QDate &inicio, const QDate &finEnElMes, int nroPagoRescision,
                       const QDate &fechaRescision)
{
    int dias = 0;
    if (nroPago == 1 && inicio.isValid() && inicio.day() != 1)
        dias = DiasDelMes(inicio.month(), inicio.year()) - inicio.day() + 1;
    if (finEnElMes.isValid())
        dias = finEnElMes.day();
    if (nroPagoRescision > 0 && nroPago == nroPagoRescision && fechaRescision.isValid())
        dias = fechaRescision.day();
    return dias;
}

// -------------------------------------------------------------- line totals

TotalesDeCobro TotalizarLineas(const QList<LineaDeCobro> &lineas)
{
    // For lines of 500, -200, -100 as an advance and -300 as a proportional, lineas is -100,
    // cargos 500, descuentos 300, descuentosSinAdelantos 200, adelantos 100 and proporcionales
    // 300.
    TotalesDeCobro t;
    for (const LineaDeCobro &l : lineas) {
        t.lineas += l.monto;
        if (l.monto > Importe())
            t.cargos += l.monto;
        // Proportional discounts are kept apart because they reduce the rent first; counting them
        // here too would subtract them twice in AlquilerCobrado.
        if (l.monto < Importe() && !l.proporcional) {
            t.descuentos += l.monto.Abs();
            if (!l.adelanto)
                t.descuentosSinAdelantos += l.monto.Abs();
        }
        if (l.adelanto)
            t.adelantos += l.monto.Abs();
        // Subtracting turns the negative line into a positive discount figure.
        if (l.proporcional)
            t.proporcionales -= l.monto;
    }
    return t;
}

// The lines come with their sign, so discounts among them already lower the total.
Importe TotalDelPago(const Importe &alquiler, const Importe &saldoUsado, const Importe &lineas, const Importe &mora)
{
    return alquiler - saldoUsado + lineas + mora;
}

// A proportional can also cover fixed expenses and so be larger than the rent. Only that excess
// lowers the other charges: 1200 against a rent of 1000 leaves 200, and 900 leaves 0.
Importe DescuentoProporcionalSobreCargos(const TotalesDeCobro &t, const Importe &alquiler)
{
    return std::max(Importe(), t.proporcionales - alquiler);
}

// What must be covered is everything except the rent. With charges of 500, discounts of 200,
// advances of 100, no excess and a late fee of 50, receipt and credit together must reach 250.
bool CubreGastosExtras(const TotalesDeCobro &t, const Importe &alquiler, const Importe &mora,
                       const Importe &recibido, const Importe &credito)
{
    return !SuperaA(t.cargos - t.descuentosSinAdelantos - t.adelantos - DescuentoProporcionalSobreCargos(t, alquiler) +
                        mora,
                    recibido + credito);
}

// The rent is what remains once the other charges and the late fee are paid. Receiving 1000 with
// charges of 500, discounts of 300 and a late fee of 50 leaves 750. The result is negative when
// the money does not reach the extras.
Importe AlquilerCobrado(const TotalesDeCobro &t, const Importe &alquiler, const Importe &mora,
                        const Importe &recibido, const Importe &credito)
{
    return recibido + credito - t.cargos + t.descuentos + DescuentoProporcionalSobreCargos(t, alquiler) - mora;
}

// When both match at cents the exact total is stored, so paying 100.00 of 100.004 leaves no
// residue of 0.004.
Importe ImporteRecibidoAGrabar(const Importe &recibido, const Importe &total)
{
    return ACentavos(recibido) == ACentavos(total) ? total : recibido;
}

namespace {

// The rows of one payment spread to its total, a payment of several months
// taken whole.
CifrasDeUnPago enCentavosEnteras(const CifrasDeUnPago &c)
{
    CifrasDeUnPago r = c;
    r.mora = ACentavos(c.mora);
    r.credito = ACentavos(c.credito);
    r.redondeoMeses = ACentavos(c.redondeoMeses);
    r.total = ACentavos(c.total);
    // Position 0 holds the rent and line i sits at i + 1; the code that reads the rounded rows
    // back depends on that shift.
    std::vector<Importe> filas;
    filas.reserve(size_t(c.lineas.size()) + 1);
    filas.push_back(c.alquiler);
    Importe suma = c.alquiler;
    for (const Importe &l : c.lineas) {
        filas.push_back(l);
        suma += l;
    }
    // The rows take the total shown when the stored total is their sum (with
    // the late fee, the credit and the months' cents) at cents; otherwise
    // their own sum.
    const Importe resto = r.total - r.mora + r.credito;
    const bool suTotal = ACentavos(suma + c.mora - c.credito + c.redondeoMeses) == r.total;
    // Rounding each row alone could miss the total: 100.004 and 50.004 give 150.00, while their
    // sum 150.008 shows as 150.01. The rows are therefore rounded together against a target sum.
    const std::vector<Importe> centavos = RedondearConSuma(filas, 2, suTotal ? resto : suma);
    r.alquiler = centavos.front();
    for (qsizetype i = 0; i < r.lineas.size(); ++i)
        r.lineas[i] = centavos[size_t(i) + 1];
    return r;
}

// A payment of several months as the sums of its months' rows, each month
// as a payment of it alone shows them; what no month holds (its rent or
// lines beyond the months', the late fee when it is not the months' fees)
// spread to what the total leaves. Nothing when the months do not give its
// total.
std::optional<CifrasDeUnPago> enCentavosPorMeses(const CifrasDeUnPago &c)
{
    const qsizetype n = c.lineas.size();
    Importe moras;
    // Each month must bring one figure per line of the payment, since lines are matched by
    // position. A different count gives up here, and the caller then rounds the payment whole.
    for (const CifrasDeUnMes &m : c.meses) {
        if (m.lineas.size() != n)
            return std::nullopt;
        moras += m.mora;
    }
    // A late fee typed by hand over the months' is the payment's whole.
    const bool morasDeLosMeses = moras == c.mora;
    CifrasDeUnPago r = c;
    r.alquiler = Importe();
    // Starts with n zero amounts, to which each month adds its own rounded figures.
    r.lineas = QList<Importe>(n);
    r.mora = Importe();
    r.credito = ACentavos(c.credito);
    r.redondeoMeses = ACentavos(c.redondeoMeses);
    r.total = ACentavos(c.total);
    // What the months do not hold: the rent first, then each line.
    std::vector<Importe> resto;
    // Same layout as the rows of enCentavosEnteras: rent at 0, line i at i + 1. It starts with the
    // payment's exact figures and loses those of each month, so it ends with what no month
    // accounts for.
    resto.reserve(size_t(n) + 1);
    resto.push_back(c.alquiler);
    for (const Importe &l : c.lineas)
        resto.push_back(l);
    Importe totalDeLosMeses;
    for (const CifrasDeUnMes &m : c.meses) {
        CifrasDeUnPago mes;
        mes.alquiler = m.alquiler;
        // Positions of the lines that have an amount in this month. Leaving out the zero ones
        // keeps a rounding cent from landing on a line the month does not have.
        QList<qsizetype> suyas;
        for (qsizetype i = 0; i < n; ++i)
            if (!m.lineas.at(i).EsCero()) {
                suyas << i;
                mes.lineas << m.lineas.at(i);
            }
        mes.mora = morasDeLosMeses ? m.mora : Importe();
        // The month's total is built from its own exact rows, so enCentavosEnteras finds it equal
        // to their sum and spreads that total.
        mes.total = mes.alquiler + mes.mora;
        for (const Importe &l : mes.lineas)
            mes.total += l;
        const CifrasDeUnPago centavos = enCentavosEnteras(mes);
        r.alquiler += centavos.alquiler;
        // The exact figure is taken off, not the rounded one; the rounding difference is already
        // inside the month's cents.
        resto[0] -= m.alquiler;
        for (qsizetype k = 0; k < suyas.size(); ++k) {
            // k counts the month's own lines, and suyas takes it back to the position in the
            // payment.
            r.lineas[suyas.at(k)] += centavos.lineas.at(k);
            resto[size_t(suyas.at(k)) + 1] -= mes.lineas.at(k);
        }
        r.mora += centavos.mora;
        totalDeLosMeses += centavos.total;
    }
    // A fee that is not the sum of the months' fees was left out of each month, so it enters once
    // here, rounded whole.
    const Importe moraSinMes = morasDeLosMeses ? Importe() : ACentavos(c.mora);
    r.mora += moraSinMes;
    // Credit is added back because the total is already net of it, while the rows are not.
    const Importe objetivo = r.total - totalDeLosMeses - moraSinMes + r.credito;
    Importe sumaResto;
    for (const Importe &x : resto)
        sumaResto += x;
    // A total the months' figures do not reach by rounding what they leave
    // is not theirs (a payment stored before its months were charged in
    // cents, a figure changed by hand).
    if ((objetivo - sumaResto).Abs() >= Importe::DesdeTexto(QStringLiteral("0.01")))
        return std::nullopt;
    // Reached only when target and remainder differ by less than a cent. Three months of 100.004
    // round to 300.00: a stored total of 300.00 leaves a target of 0 and is accepted, while 300.01
    // leaves 0.01 and was refused above.
    const std::vector<Importe> centavos = RedondearConSuma(resto, 2, objetivo);
    r.alquiler += centavos.front();
    for (qsizetype i = 0; i < n; ++i)
        r.lineas[i] += centavos[size_t(i) + 1];
    return r;
}

}

// The split by months is tried first; when there are no months, or they do not explain the total,
// the payment is rounded as a whole.
CifrasDeUnPago CifrasDeUnPagoEnCentavos(const CifrasDeUnPago &c)
{
    if (!c.meses.isEmpty())
        if (const std::optional<CifrasDeUnPago> r = enCentavosPorMeses(c))
            return *r;
    return enCentavosEnteras(c);
}

// Difference between charging each month in cents and rounding the sum once. Three months of
// 100.004 give 300.00 against 300.01, so the result is -0.01. A single month cannot differ, hence
// the early return.
Importe CentavosDeLosMeses(const QList<Importe> &importesDeLosMeses)
{
    if (importesDeLosMeses.size() < 2)
        return {};
    Importe exacto, enCentavos;
    for (const Importe &m : importesDeLosMeses) {
        exacto += m;
        enCentavos += ACentavos(m);
    }
    return enCentavos - ACentavos(exacto);
}

// An empty list means the amount is accepted. Zero may be received only when the total itself is
// zero at cents, as when credit covers it.
QStringList MotivosContraImporteRecibido(const Importe &recibido, const Importe &total)
{
    QStringList m;
    if (HaySaldo(total) && !HaySaldo(recibido))
        m << QStringLiteral("- El pago a cuenta debe ser mayor a cero");
    if (SuperaA(recibido, total))
        m << QStringLiteral("- El pago a cuenta debe ser menor o igual a: ") + FormatearImporte(total, 2);
    return m;
}

// Credit is limited to what there is to pay: 500 against 300 applies 300. A negative total or a
// negative credit applies nothing.
Importe CreditoAplicable(const Importe &credito, const Importe &totalSinCredito)
{
    return std::max(Importe(), std::min(credito, totalSinCredito));
}

// ------------------------------------------- receipts under the billable cap

Importe DescuentoProporcionalSobreTope(const Importe &prorrateoTope, const Importe &descuentoProporcional,
                                       const Importe &prorrateoAlquiler)
{
    // The cap has its own proration, and the part of the discount beyond the rent's proration
    // belongs to other charges and is added in full. With 400 for the cap, a discount of 600 and
    // 500 for the rent, the result is 400 + 100 = 500.
    return prorrateoTope + std::max(Importe(), descuentoProporcional - prorrateoAlquiler);
}

// The cap takes the place of the rent. With a cap of 800, the discount of 500 from those figures,
// another line of 200 and credit of 50, the receipt is 800 - 500 + 200 - 50 = 450.
ReciboConTope CalcularReciboConTope(const Importe &tope, const Importe &prorrateoTope,
                                    const Importe &prorrateoAlquiler, const QList<LineaDeCobro> &lineas,
                                    const Importe &mora, const Importe &creditoUsado)
{
    ReciboConTope r;
    Importe proporcionales;
    for (const LineaDeCobro &l : lineas) {
        if (l.proporcional)
            proporcionales -= l.monto;
        else
            r.otrasLineas += l.monto;
    }
    r.descuentoProporcional = DescuentoProporcionalSobreTope(prorrateoTope, proporcionales, prorrateoAlquiler);
    r.total = tope - r.descuentoProporcional + r.otrasLineas + mora - creditoUsado;
    return r;
}

// ------------------------------------------------------- payments on account

Importe SaldoUnificadoDelPagoACuenta(const Importe &saldo, const Importe &mora, const Importe &aCuenta)
{
    // Goes below zero when the payment exceeds the balance with its late fee;
    // MotivosContraPagoACuenta turns that into a message.
    return saldo + mora - aCuenta;
}

// Takes the balance left after the payment. The two checks are independent, so both messages can
// appear, and an empty list means no objection.
QStringList MotivosContraPagoACuenta(const Importe &aCuenta, const Importe &saldoUnificado)
{
    QStringList m;
    if (ACentavos(saldoUnificado) < Importe())
        m << QStringLiteral("- El Saldo no puede ser negativo.");
    if (!HaySaldo(aCuenta))
        m << QStringLiteral("- El monto a cuenta debe ser mayor que cero.");
    return m;
}

// -------------------------------------------------------------- commissions

Importe CalcularComisionConTope(int cantidad, const Importe &monto, const Importe &tope, const Importe &porcentaje,
                                const Importe &fijo)
{
    if (tope < Importe())
        return {};
    // A cap of 0 means no cap, and a cap above the amount changes nothing. For 1000, a cap of 800
    // gives 800, while 0 or 1200 gives 1000.
    const Importe base = tope > Importe() && tope <= monto ? tope : monto;
    return CalcularComision(cantidad, base, porcentaje, fijo);
}

// The fixed part is charged per unit along with the percentage: 2 units on a base of 1000 at 5
// with 10 fixed give (10 + 50) * 2 = 120.
Importe CalcularComision(int cantidad, const Importe &base, const Importe &porcentaje, const Importe &fijo)
{
    const Importe porUnidad = fijo + base.Porcentaje(porcentaje, ModoRedondeo::MitadPar);
    return porUnidad.MultiplicarEntero(cantidad);
}

Importe ComisionDelMes(const TAlquiler &alquiler, int nroMes, bool aplicaTope)
{
    const Importe base = aplicaTope ? alquiler.TopeFacturableDelMes(nroMes) : alquiler.MontoAlquilerDelMes(nroMes);
    return base.Porcentaje(alquiler.GetPorcComisionInmo());
}

Importe ComisionFacturableNegociada(const Importe &precio, const Importe &tope, bool aplicaTope,
                                    const Importe &porcentaje)
{
    return CalcularComision(1, aplicaTope && precio > tope ? tope : precio, porcentaje, Importe());
}

// The second part is obtained by subtraction, so both add up to the amount collected whatever
// rounding the commission had.
DivisionDelCobro DividirCobro(const Importe &cobrado, const Importe &comision)
{
    return {comision, cobrado - comision};
}

// ---------------------------------------------------------------------- VAT

Importe IvaSobre(const Importe &neto, const Importe &porcIva)
{
    return porcIva > Importe() ? neto.Porcentaje(porcIva) : Importe();
}

Importe IvaIncluidoEn(const Importe &conIva, const Importe &porcIva)
{
    // Takes the tax out of an amount that contains it: 121 at 21 gives 121 - 121 / 1.21 = 21.
    // Without a positive rate there is nothing to extract.
    if (porcIva <= Importe() || conIva.EsCero())
        return {};
    return conIva - conIva.Dividir(Importe::DesdeEntero(1) + porcIva.DividirEntero(100));
}

// ------------------------------------------------------- rules of a contract

ReglasDeCobro::ReglasDeCobro(const TAlquiler &alquiler, const DatosDeCobro &datos)
    : m_alquiler(alquiler), m_datos(datos)
{
}

// Must count days as Prorratear does, since the number is shown in the text beside that discount.
int ReglasDeCobro::DiasAProrratear(bool incluirDia, const QDate &fecha)
{
    return incluirDia ? fecha.day() : fecha.day() - 1;
}

// A contract begun on the 31st falls on April 30 and keeps the 31st in May.
QDate ReglasDeCobro::DiaDelContratoEn(int mes, int anio) const
{
    return FechaEnMes(anio, mes, m_alquiler.fecha.day());
}

// ----------------------------------------------------------- fixed expenses

Importe ReglasDeCobro::MontoGastoFijo(const TGastoFijo &gasto, int nroMes) const
{
    // A percentage expense whose percentage is 0 falls back to its fixed amount.
    if (!gasto.calculaPorcentaje || gasto.porcentaje.EsCero())
        return gasto.monto;
    // A cap of 0 (or below) means the month has no cap: the rent is the base.
    const Importe tope = m_alquiler.TopeFacturableDelMes(nroMes);
    const Importe base = m_datos.aplicaTope && tope > Importe() ? tope : m_alquiler.MontoAlquilerDelMes(nroMes);
    return base.Porcentaje(gasto.porcentaje);
}

// nroMes selects the rent that percentage expenses are based on, while mes decides which expenses
// apply in that calendar month. Those that ask for a receipt are left out of the sum.
Importe ReglasDeCobro::GastosFijosDelMes(int nroMes, int mes) const
{
    Importe total;
    for (const TGastoFijo &g : m_alquiler.Inmueble.GastosFijos)
        if (TInmueble::GastoFijoAplicaEnMes(g, mes) && !g.solicitarComprobante)
            total += MontoGastoFijo(g, nroMes);
    return total;
}

// ------------------------------------------------------------ rent of month

Importe ReglasDeCobro::MontoAlquilerConDescuentos(int nroMes, int mes, const QDate &fechaFin, int anio) const
{
    const QDate a = DiaDelContratoEn(mes, anio);
    const Importe renta = m_alquiler.MontoAlquilerDelMes(nroMes);
    Importe descuento;
    Importe incremento;
    if (nroMes == 1)
        descuento = Prorratear(false, a, renta);
    // When the price changes inside the month, the days before the contract day go at the previous
    // rent. With 1200 now, 900 before and day 16 of a 30-day month: 1200 - 600 + 450 = 1050.
    if (m_datos.activarCalculosAjusteDePrecios && m_alquiler.AjusteComienzaEnMes(nroMes)) {
        descuento = Prorratear(false, a, renta);
        incremento = Prorratear(false, a, m_alquiler.MontoAlquilerDelMes(nroMes - 1));
    }
    // This assignment and the next replace the discount found so far; they do not add to it.
    // fechaFin serves both, so the caller must pass the date of the case that applies.
    if (EsUltimoMesDelContrato(mes, anio))
        descuento = ProrratearFinContrato(fechaFin, renta);
    if (m_datos.TieneRescision() && nroMes == m_datos.nroPagoRescision)
        descuento = ProrratearRescision(fechaFin, renta);
    return renta - descuento + incremento;
}

QList<ReglasDeCobro::Prorrateo> ReglasDeCobro::ProrrateosDelMes(int nroMes, int mes, int anio,
                                                                bool conGastosFijos) const
{
    Importe base = m_alquiler.MontoAlquilerDelMes(nroMes);
    if (conGastosFijos)
        base += GastosFijosDelMes(nroMes, mes);
    QList<Prorrateo> r;
    // Zero discounts are dropped, so a contract that starts on the 1st or ends on the last day of
    // a month produces no entry.
    auto agregar = [&](TipoProrrateo tipo, const QString &texto, const Importe &monto, const QDate &fechaFin) {
        if (monto > Importe())
            r.append({tipo, texto, monto, fechaFin});
    };
    if (nroMes == 1)
        agregar(TipoProrrateo::PrimerMes,
                QString("Descuento por proporcional en %1 días").arg(DiasAProrratear(false, m_alquiler.fecha)),
                Prorratear(false, m_alquiler.fecha, base), m_alquiler.fecha);
    // The cases are not exclusive: a month can carry several entries, in the order first month,
    // end, rescission.
    if (EsUltimoMesDelContrato(mes, anio)) {
        const QDate fin = m_alquiler.FechaFinContrato(true);
        agregar(TipoProrrateo::FinDeContrato, "Descuento por proporcional fin de contrato",
                ProrratearFinContrato(fin, base), fin);
    }
    if (m_datos.TieneRescision() && nroMes == m_datos.nroPagoRescision && m_datos.fechaRescision.isValid())
        agregar(TipoProrrateo::Rescision, "Descuento por proporcional rescisión",
                ProrratearRescision(m_datos.fechaRescision, base), m_datos.fechaRescision);
    return r;
}

Importe ReglasDeCobro::AlquilerDelMesConDescuentos(int nroMes, int mes, int anio) const
{
    Importe r = m_alquiler.MontoAlquilerDelMes(nroMes);
    // Each pass computes the whole rent again with that proration's date, so the last entry
    // decides. A month without prorations keeps its plain rent.
    for (const Prorrateo &p : ProrrateosDelMes(nroMes, mes, anio))
        r = MontoAlquilerConDescuentos(nroMes, mes, p.fechaFin, anio);
    return r;
}

Importe ReglasDeCobro::ProrrateoDelAlquiler(int nroMes, int mes, int anio) const
{
    Importe total;
    // Fixed expenses are excluded, which gives the share of the discount that belongs to the rent
    // alone.
    for (const Prorrateo &p : ProrrateosDelMes(nroMes, mes, anio, false))
        total += p.monto;
    return total;
}

// A contract without limit has no last month. The year is compared too, or the same month of
// earlier years would match.
bool ReglasDeCobro::EsUltimoMesDelContrato(int mes, int anio) const
{
    if (m_alquiler.sinLimite)
        return false;
    const QDate fin = m_alquiler.FechaFinContrato(true);
    return fin.month() == mes && fin.year() == anio;
}

// In the calendar month where the contract ends, the rent is that of month duracionContrato,
// whatever the payment number.
int ReglasDeCobro::NroMesDeRenta(int nroPago, int mes, int anio) const
{
    return EsUltimoMesDelContrato(mes, anio) ? m_alquiler.duracionContrato : nroPago;
}

// Corrects the month's amount for the days before the contract day: previous price minus new
// price. With 900 before, 1200 now and day 16 of 30, it is 450 - 600 = -150. When conGastosFijos
// is set, monto has to include the fixed expenses as well, or the difference would count them.
Importe ReglasDeCobro::DiferenciaPorAjusteDelMes(int nroMes, bool conGastosFijos, const Importe &monto,
                                                 const QDate &fecha) const
{
    const QDate b = DiaDelContratoEn(fecha.month(), fecha.year());
    Importe anterior = m_alquiler.MontoAlquilerDelMes(nroMes - 1);
    if (conGastosFijos)
        anterior += GastosFijosDelMes(nroMes, b.month());
    // A contract day of 1 leaves no days at the previous price.
    if (b.day() - 1 < 1)
        return {};
    return Prorratear(false, b, anterior) - Prorratear(false, b, monto);
}

ReglasDeCobro::DiferenciaDeAjuste ReglasDeCobro::DiferenciaCobradaPorAjuste(int nroMes, int mes, int anio) const
{
    DiferenciaDeAjuste d;
    const Importe gf = GastosFijosDelMes(nroMes, mes);
    d.nuevo = m_alquiler.MontoAlquilerDelMes(nroMes) + gf;
    const QDate f = DiaDelContratoEn(mes, anio);
    d.dias = f.day() - 1;
    // The new amount is already filled at this point, while both parts stay at their initial
    // values.
    if (d.dias <= 0) {
        d.dias = 0;
        return d;
    }
    d.parteNueva = Prorratear(false, f, d.nuevo);
    // The same expenses enter both parts, so the difference comes from the rent.
    d.parteAnterior = Prorratear(false, f, m_alquiler.MontoAlquilerDelMes(nroMes - 1) + gf);
    return d;
}

Importe ReglasDeCobro::ImporteDelMes(int nroMes, int mes, int anio) const
{
    Importe importe = m_alquiler.MontoAlquilerDelMes(nroMes) + GastosFijosDelMes(nroMes, mes);
    // Unlike MontoAlquilerConDescuentos, all the month's prorations are subtracted together, and
    // they are computed on rent plus fixed expenses, as the starting amount is.
    for (const Prorrateo &p : ProrrateosDelMes(nroMes, mes, anio))
        importe -= p.monto;
    if (m_datos.activarCalculosAjusteDePrecios && m_alquiler.AjusteComienzaEnMes(nroMes))
        importe += DiferenciaCobradaPorAjuste(nroMes, mes, anio).Monto();
    return importe;
}

// ------------------------------------------------------------------ late fee

int ReglasDeCobro::DiasDeAtrasoAl(const QDate &fecha) const
{
    return DiasDeMoraSinPagos(m_alquiler.GetFechaProxVto(), fecha);
}

// The counting starts on the day the contract gives for that due date and includes both ends; a
// calculation before that day gives 0.
int ReglasDeCobro::DiasDeMoraSinPagos(const QDate &fechaVto, const QDate &fechaCalculo) const
{
    return DiasDesde(m_alquiler.FechaInicioMora(fechaVto), fechaCalculo);
}

ReglasDeCobro::MoraDelMes ReglasDeCobro::CalcularMoraDelMes(int nroMes, const QDate &fechaVto, const Importe &pagado,
                                                            const QDate &fecha) const
{
    MoraDelMes r;
    Importe base = m_alquiler.MontoAlquilerDelMes(nroMes);
    // The first month is charged only from the start date, so the fee is based on that part of the
    // rent.
    if (nroMes == 1)
        base -= Prorratear(false, m_alquiler.fecha, base);
    if (m_alquiler.AjusteComienzaEnMes(nroMes))
        base += DiferenciaPorAjusteDelMes(nroMes, false, base, fecha);
    // Credit that already covers the rent leaves nothing to charge a fee on.
    r.base = std::max(Importe(), base - pagado);
    // Paying on the due date is on time. The base is already set, so a caller can read it even
    // when there are no days or fee.
    if (fecha <= fechaVto)
        return r;
    r.dias = DiasDeMoraSinPagos(fechaVto, fecha);
    r.mora = m_alquiler.CalcularMora(r.dias, r.base);
    return r;
}

Importe ReglasDeCobro::CalcularMoraDelPago(int nroMes, const Importe &pagado, const QDate &fecha) const
{
    return CalcularMoraDelMes(nroMes, m_alquiler.GetFechaProxVto(), pagado, fecha).mora;
}

// After a payment made past the due date, only the days following it count: paid on the 15th and
// calculated on the 20th gives 5. A payment up to the due date does not shorten the count, which
// then runs from the start of the late fee.
int ReglasDeCobro::DiasDeMora(const QDate &fechaPago, const QDate &fechaVto, const QDate &fechaCalculo) const
{
    if (fechaPago > fechaVto)
        return int(std::max<qint64>(0, fechaPago.daysTo(fechaCalculo)));
    return DiasDeMoraSinPagos(fechaVto, fechaCalculo);
}

Importe ReglasDeCobro::CalcularMoraEntreFechas(const Importe &saldo, const QDate &fechaPago, const QDate &fechaVto,
                                               const QDate &fechaCalculo) const
{
    // Nothing accrues up to the due date, nor on a balance that is zero or in favour.
    if (fechaCalculo <= fechaVto || saldo <= Importe())
        return {};
    return m_alquiler.CalcularMora(DiasDeMora(fechaPago, fechaVto, fechaCalculo), saldo);
}

// ----------------------------------------------------------------- due dates

QDate ReglasDeCobro::VencimientoDelMes(int mes, int anio) const
{
    return FechaEnMes(anio, mes, m_alquiler.diaVto);
}

// Only the month of fecha matters. The due day is applied anew to the following month, so a due
// day of 31 gives February 28 in 2023 and returns to the 31st in March.
QDate ReglasDeCobro::CalcularFechaProxVto(const QDate &fecha) const
{
    const QDate siguiente = QDate(fecha.year(), fecha.month(), 1).addMonths(1);
    return VencimientoDelMes(siguiente.month(), siguiente.year());
}

// Goes back from the next due date to that of the month before it, undoing CalcularFechaProxVto
// for dates on the contract's due day.
QDate ReglasDeCobro::VencimientoDelMesPagado(const QDate &fechaProxVto) const
{
    const QDate anterior = fechaProxVto.addMonths(-1);
    // A date stored on the contract's due day keeps following it (a due day
    // of 31 stored as February 28 belongs to January 31); any other date is
    // simply moved one month back.
    if (fechaProxVto == VencimientoDelMes(fechaProxVto.month(), fechaProxVto.year()))
        return VencimientoDelMes(anterior.month(), anterior.year());
    // With a due day of 10, a stored March 15 gives February 15.
    return anterior;
}
