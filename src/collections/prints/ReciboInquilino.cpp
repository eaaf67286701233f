/*
 * Turns a stored rent payment into the tenant's receipt and takes it to the printer, a preview, a
 * PDF, a mail or an electronic voucher. ArmarReciboInquilino picks the layout and hands over to
 * armarGenerico or armarFormato. Both read the header, load the contract, replace the header's
 * rent with that of every month covered, and only then convert the amounts to cents and fill the
 * layout. The public functions that print, save, send or issue catch the errors of that work and
 * report them, returning an empty or zero result when nothing was produced. The voucher items come
 * from the same header and lines, so they carry the receipt's cents.
 */
#include "collections/prints/ReciboInquilino.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/LineasDePagos.h"
#include "collections/rules/LecturaDelPeriodo.h"
#include "collections/rules/ComposicionDelPeriodo.h"
#include "collections/rules/ReglasDeCobro.h"
#include "collections/prints/ImpresionPagoInqFormatos.h"
#include "collections/engine/MensajesEnRecibos.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/ImpresionGenericaFormatos.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "shell/interface/RegistroShell.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"

#include <QDir>
#include <algorithm>
#include <iterator>
#include <optional>
#include <QPrinter>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

// The stored header of a payment, as the receipt prints it.
struct EncabezadoPago {
    int idAlquiler = 0;
    QDate fecha;
    int nroPago = 0;
    // Zero, like mesHasta and anioHasta, when the payment covers a single month.
    int nroPagoHasta = 0;
    int mes = 0;
    int anio = 0;
    int mesHasta = 0;
    int anioHasta = 0;
    Importe montoMora;
    Importe total;
    // The amount received for the payment, which may be less than total.
    Importe aCuenta;
    // The first month's rent as stored, until sumarAlquilerDelPago replaces it with the rent of
    // every month covered.
    Importe montoAlquiler;
    // Zero when none was stored with the payment; topeDelPago then asks the contract.
    Importe topeFacturable;
    Importe saldoUsadoCtaCte;
    Importe redondeoMeses;
    // Of a payment of several months, each month as it alone charged it.
    QList<CifrasDeUnMes> meses;
    QString obs;
    bool hayObs = false;
    QString numRecibo;
    // The lines layout words currency 1 as pesos and names any other currency.
    int idMoneda = 1;
    bool depositadoEnBanco = false;
};

// Reads one payment of the working company, and throws when there is none, so callers never go on
// with an empty header.
EncabezadoPago leerEncabezado(Conexion &c, int idPago)
{
    Parametros p{{"idPago", idPago}};
    // The company goes into the filter, so a payment id of another company is treated as not
    // existing.
    AsignarIdEmpresa(p);
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT idAlquiler, fecha, nroPago, nroPagoHasta, nroMesPagado, AnioPagado, nroMesPagadoHasta, "
                       "AnioPagadoHasta, montoMora, total, aCuenta, montoAlquiler, topeFacturable, saldoUsadoCtaCte, "
                       "obs, numRecibo, idMoneda, depositadoEnBanco, redondeoMeses FROM PagosAlquilerEnc "
                       "WHERE idPago = :idPago AND idEmpresa = :idEmpresa"),
        p);
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("El pago no existe o fue eliminado."));
    EncabezadoPago e;
    // Values are read by position, so these indexes must follow the order of the SELECT. A new
    // column is best added at the end, as redondeoMeses is at 18.
    e.idAlquiler = LeerEntero(q.value(0), 0);
    e.fecha = LeerFecha(q.value(1));
    e.nroPago = LeerEntero(q.value(2), 0);
    e.nroPagoHasta = LeerEntero(q.value(3), 0);
    e.mes = LeerEntero(q.value(4), 0);
    e.anio = LeerEntero(q.value(5), 0);
    e.mesHasta = LeerEntero(q.value(6), 0);
    e.anioHasta = LeerEntero(q.value(7), 0);
    e.montoMora = LeerImporte(q.value(8));
    e.total = LeerImporte(q.value(9));
    e.aCuenta = LeerImporte(q.value(10));
    e.montoAlquiler = LeerImporte(q.value(11));
    e.topeFacturable = LeerImporte(q.value(12));
    e.saldoUsadoCtaCte = LeerImporte(q.value(13));
    // Whether the column was null is kept apart from its text, because the receipts ask for both
    // before printing observations.
    e.hayObs = !q.value(14).isNull();
    e.obs = LeerTexto(q.value(14));
    e.numRecibo = LeerTexto(q.value(15));
    e.idMoneda = LeerEntero(q.value(16), 1);
    e.depositadoEnBanco = LeerBooleano(q.value(17), false);
    e.redondeoMeses = LeerImporte(q.value(18));
    return e;
}

bool esRango(const EncabezadoPago &e)
{
    // All three end fields must be set. A header with nroPagoHasta 8 but no mesHasta is treated as
    // a payment of one month.
    return e.nroPagoHasta > 0 && e.mesHasta > 0 && e.anioHasta > 0;
}

// A payment of several months carries the sum of their rents (each month at
// its own rent) where the receipt prints the rent; the stored header keeps
// its first month's. Its months as each alone charged them go with it, for
// its rows in cents.
void sumarAlquilerDelPago(Conexion &c, int idPago, EncabezadoPago &e, const TAlquiler &alquiler)
{
    // Only a range needs the separate months; for one month the list stays empty.
    if (esRango(e))
        e.meses = CifrasDeLosMesesGuardados(
            c, EmpresaDeTrabajo(), ReglasDeCobro(alquiler, CargarDatosDeCobro(c, ContextoDeTrabajo::Actual(), alquiler)),
            idPago);
    // The stored rent goes in as the first month's and the sum comes out in the same field. This
    // must therefore run once per header: a second call would pass the sum as if it were one
    // month's rent.
    e.montoAlquiler = CalcularAlquilerDelPago(alquiler, e.nroPago, esRango(e) ? e.nroPagoHasta : 0, e.mes, e.anio,
                                              e.montoAlquiler)
                          .alquiler;
}

// The billable cap a receipt of a type that applies it prints in place of
// the payment's rent: the first month's as stored with the payment (the
// contract's for month n when none was stored), every later month of
// several at the cap of its own rent step.
Importe topeDelPago(const EncabezadoPago &e, const TAlquiler &alquiler, int n)
{
    // A stored cap above zero wins over the contract's, so a receipt printed again later keeps the
    // cap of its payment.
    const Importe primerMes = e.topeFacturable > Importe() ? e.topeFacturable : alquiler.TopeFacturableDelMes(n);
    return TopeFacturableDelPago(alquiler, e.nroPago, esRango(e) ? e.nroPagoHasta : 0, primerMes);
}

// The last month a payment covers, as (contract month, month, year): the
// adjustment notice speaks of the month after it. n is the payment's own
// contract month.
struct UltimoMesDelPago {
    int n = 0;
    int mes = 0;
    int anio = 0;
};
// Counts on from n by the length of the range. With n 5 and payments 5 to 8 the last contract
// month is 5 + 3 = 8. The max keeps an end number below the first from moving the month backwards.
UltimoMesDelPago ultimoMesDelPago(const EncabezadoPago &e, int n)
{
    if (!esRango(e))
        return {n, e.mes, e.anio};
    return {n + std::max(0, e.nroPagoHasta - e.nroPago), e.mesHasta, e.anioHasta};
}

// The contract month a payment's rent, cap and notices are of: the
// contract's last month number in the month the contract ends, else the
// payment's number.
int nroMesDelRecibo(const EncabezadoPago &e, const TAlquiler &alquiler, const TFDMPagoAlquiler &dm)
{
    // A contract without a positive duration has no last month number to use, so it falls back to
    // the payment's number.
    return dm.EsUltimoMesDelContrato(e.mes, e.anio) && alquiler.duracionContrato > 0 ? alquiler.duracionContrato
                                                                                    : e.nroPago;
}

// The texts that name the months of a stored payment, n being its own
// contract month.
TextosDelPeriodoPago textosDelPago(const EncabezadoPago &e, int n)
{
    if (!esRango(e))
        return TextosDelPeriodoDelPago(n, 0, e.mes, e.anio, 0, 0);
    // The end number is counted from n and not taken from nroPagoHasta, so both ends of the text
    // use the same numbering.
    return TextosDelPeriodoDelPago(n, ultimoMesDelPago(e, n).n, e.mes, e.anio, e.mesHasta, e.anioHasta);
}

// The commission of every month the payment covers (n its own contract month).
Importe comisionDelPago(const EncabezadoPago &e, const TAlquiler &alquiler, int n, bool aplicaTope)
{
    // Takes both numbers: n is the contract month, while nroPago and nroPagoHasta tell how many
    // months are covered. A zero end means a single month.
    return ComisionDelPago(alquiler, n, e.nroPago, esRango(e) ? e.nroPagoHasta : 0, aplicaTope);
}

QString palabras(const QString &moneda, const Importe &monto)
{
    // The trailing dots and underscores fill the rest of the line after the amount in words.
    return moneda + QLatin1Char(' ') + ImporteEnLetras(monto).trimmed() + QStringLiteral(" . _____");
}

// The payment's figures as stored: its rent of every month, every line, late
// fee, credit used and total.
CifrasDeUnPago cifrasDelPago(const EncabezadoPago &e, const std::vector<LineaPagoRecibo> &lineas)
{
    // The lines are added in the order they were read. Later loops pair each amount with its
    // description by index, so that order must not change.
    CifrasDeUnPago c;
    c.alquiler = e.montoAlquiler;
    for (const LineaPagoRecibo &l : lineas)
        c.lineas.append(l.monto);
    c.mora = e.montoMora;
    c.credito = e.saldoUsadoCtaCte;
    c.redondeoMeses = e.redondeoMeses;
    c.total = e.total;
    c.meses = e.meses;
    return c;
}

// What a receipt that lists the payment's lines prints, in cents
// (ReciboEnCentavosDelPago): `sinImprimibles` leaves the lines kept off the
// receipt unlisted; under the billable cap, `conTope` and the payment's cap
// `tope`.
ReciboEnCentavos reciboEnCentavos(const EncabezadoPago &e, const std::vector<LineaPagoRecibo> &lineas,
                                  bool sinImprimibles, const ReciboConTope *conTope = nullptr,
                                  const Importe &tope = Importe())
{
    // One flag per line, in the same order. A line whose imprimible is true is the one kept off:
    // with sinImprimibles, flags false, true, false give listed, unlisted, listed. Without
    // sinImprimibles every line is listed.
    std::vector<bool> listada;
    for (const LineaPagoRecibo &l : lineas)
        listada.push_back(!(sinImprimibles && l.imprimible));
    return ReciboEnCentavosDelPago(cifrasDelPago(e, lineas), lineas, listada, conTope, tope);
}

// Builds the generic receipt by calling the setters of TFImpresionPagoInqGenerico, where
// armarFormato fills a model instead. The amounts are settled first, with the billable cap if the
// property's type applies it, and the setters then receive finished figures.
std::unique_ptr<TFImpresionPagoInqBase> armarGenerico(Conexion &c, const OpcionesReciboInquilino &o)
{
    EncabezadoPago e = leerEncabezado(c, o.idPago);
    TAlquiler alquiler(&c, EmpresaDeTrabajo());
    alquiler.Cargar(e.idAlquiler);
    sumarAlquilerDelPago(c, o.idPago, e, alquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &c);
    // Has to come before nroMesDelRecibo and dm.Reglas(), which work on this contract without
    // being handed it. dm holds a pointer to alquiler, which is declared first and so outlives it.
    dm.SetAlquiler(&alquiler);
    dm.SetModo('D');

    QDate fecha = e.fecha;
    // A receipt for a payment on account carries that partial's date, not the payment's.
    if (o.idPagoACuenta > 0) {
        // Matching the parent payment as well stops a partial of another payment from being
        // printed under this one.
        Parametros p{{"d", o.idPagoACuenta}, {"p", o.idPago}};
        const QVariant f =
            c.Escalar(QStringLiteral("SELECT fecha FROM PagosACuentaDePagoAlquiler WHERE idDetalle = :d "
                                     "AND idPagoAlquiler = :p"),
                      p);
        if (f.isNull())
            throw ErrorVardelia(QStringLiteral("El pago a cuenta no existe o fue eliminado."));
        fecha = LeerFecha(f);
    }

    const TPersona &inq = alquiler.Inquilino;
    const QString moneda = NombreMoneda(e.idMoneda, &c);
    // Worked out once and used for the period, the cap, the commission and the adjustment notice,
    // so all of them speak of the same contract month.
    const int n = nroMesDelRecibo(e, alquiler, dm);
    // The amounts it prints, in cents: the lines kept off the receipt are
    // not listed, and their amount is left out of the total.
    const std::vector<LineaPagoRecibo> lineas = LeerLineasPagoRecibo(c, o.idPago);
    const bool aplicaTope = AplicaTopeFacturable(alquiler.Inmueble.idTipoInmueble, &c);
    // Stays empty for a type without a cap, and reciboEnCentavos then gets a null pointer and
    // makes the ordinary receipt.
    std::optional<ReciboConTope> conTope;
    Importe tope;
    if (aplicaTope) {
        // The cap's proration and the rent's of every month the listed
        // lines discount (ReciboConTopeDelPago).
        std::vector<LineaPagoRecibo> listadas;
        // The cap is worked out on the lines the tenant sees, so those kept off the receipt do not
        // count, neither as charges nor as proportional discounts.
        std::copy_if(lineas.begin(), lineas.end(), std::back_inserter(listadas),
                     [](const LineaPagoRecibo &l) { return !l.imprimible; });
        const ProrrateosConTope prorrateos = ProrrateosConTopeDelPago(
            dm.Reglas(), e.nroPago, esRango(e) ? e.nroPagoHasta : 0, e.mes, e.anio,
            int(std::count_if(listadas.begin(), listadas.end(), [](const LineaPagoRecibo &l) { return l.esF; })));
        // Prepared before the cents are worked out, because both the cap and the receipt under it
        // enter that calculation.
        tope = topeDelPago(e, alquiler, n);
        conTope = CalcularReciboConTope(tope, prorrateos.tope, prorrateos.alquiler,
                                        LineasDeCobroDelRecibo(listadas, true), e.montoMora, e.saldoUsadoCtaCte);
    }
    const ReciboEnCentavos centavos = reciboEnCentavos(e, lineas, true, conTope ? &*conTope : nullptr, tope);
    // With 1,000.00 received and 50.00 in lines kept off the receipt, the amount printed is
    // 950.00, which agrees with the rows listed.
    const Importe cobrado = ACentavos(e.aCuenta) - centavos.sinListar;

    auto r = std::make_unique<TFImpresionPagoInqGenerico>(&c);
    r->SetEncabezado(inq.Nombre, inq.Direccion, fecha, NombreLocalidad(inq.idLocalidad, &c), inq.CUIT, QString(),
                     e.numRecibo);
    // Credit taken from the current account means the money received covers only the rest of the
    // rent, so the concept says so.
    const QString concepto =
        e.saldoUsadoCtaCte > Importe() ? QStringLiteral("SALDO ALQUILER") : QStringLiteral("ALQUILER");
    r->SetDatosPago(palabras(moneda, cobrado), concepto, textosDelPago(e, n).periodo, alquiler.GetNombrePropietario());
    // A payment on account prints its own figures; otherwise the receipt shows the amount
    // collected and what is still owed today, late fee included.
    if (o.idPagoACuenta > 0) {
        r->SetPagoACuenta(o.idPagoACuenta, moneda);
    } else {
        r->SetTotalRecibo(cobrado);
        r->SetSaldoPendiente(SaldoConMoraDeUnPagoDeAlquiler(c, ContextoDeTrabajo::Actual(), o.idPago, Reloj::Hoy()));
    }
    r->SetFilasDeLineas(centavos.filas);
    // The rent goes in as text already in cents. The callback refers to locals of this function,
    // so it can be called only until the function returns.
    r->SetDetalle(o.idPago, alquiler, n, e.mes, e.anio, e.nroPago, esRango(e) ? e.nroPagoHasta : 0,
                  FormatearImporte(centavos.pago.alquiler, 2),
                  [&](bool aplicaTope) { return comisionDelPago(e, alquiler, n, aplicaTope); });
    // The test uses the stored fee, while the printed figure is the one in cents, which fits the
    // other rows.
    if (e.montoMora > Importe())
        r->AgregarMora(FormatearImporte(centavos.mora, 2));
    if (ParametrosEmpresa.permiteGastoFijoPorcetaje)
        r->AgregarComprobantesEntregados(o.idPago);
    // For a capped type the rent and the totals set above are replaced with the cap's, so this
    // block must follow them.
    if (r->AplicaTope()) {
        r->SetAlquiler(centavos.alquiler);
        const Importe t = centavos.total;
        if (o.idPagoACuenta > 0) {
            r->SetPagoACuentaConTope(o.idPagoACuenta, t, moneda);
        } else {
            QString conceptoTope = QStringLiteral("ALQUILER");
            Importe monto = t;
            // The received amount is printed only when it covers neither the payment's total nor
            // the capped one. With a total of 1,000.00 and a capped total of 800.00, receiving
            // 600.00 prints 600.00 as PAGO A CUENTA, while receiving 1,000.00 prints 800.00 as
            // ALQUILER.
            if (!PagaElTotal(e.aCuenta, e.total) && !PagaElTotal(e.aCuenta, t)) {
                monto = ACentavos(e.aCuenta);
                conceptoTope = QStringLiteral("PAGO A CUENTA");
            }
            r->SetTotales(FormatearImporte(monto, 2), palabras(moneda, monto), conceptoTope);
        }
    }
    r->MostrarFormaDePago(e.depositadoEnBanco);
    // Needs the caller's option and a text that is more than blanks.
    if (o.imprimirObservaciones && e.hayObs && !e.obs.trimmed().isEmpty())
        r->AgregarObservaciones(e.obs);
    // The notice looks past the last month covered. For a payment of months 5 to 8 it starts from
    // 8, not 5.
    const UltimoMesDelPago ultimo = ultimoMesDelPago(e, n);
    r->AgregarAvisoAjuste(ultimo.n, ultimo.mes, alquiler, ultimo.anio);
    if (ParametrosEmpresa.cambiarLetraRecibo)
        r->SetLetraRecibo(o.letra);
    // Runs after every other setter, so the company's variants act on a receipt that is already
    // filled.
    r->AplicarVariantesEmpresa();
    return r;
}

// ---------------------------------------------------------------- the other layouts

// The owner of the contract's property: name and CUIT.
QString cuitPropietario(Conexion &c, const TAlquiler &a)
{
    // Only the CUIT comes back; armarFormato puts it in parentheses after the owner's name.
    Parametros p{{"id", a.Inmueble.idPropietario}};
    AsignarIdEmpresa(p);
    return LeerTexto(c.Escalar(QStringLiteral("SELECT CUIT FROM Personas WHERE idPersona = :id AND idEmpresa = :idEmpresa"), p));
}

// The agency's (or collecting entity's) letterhead as the generic family prints it.
void membreteGenerico(Conexion &c, const TAlquiler &a, bool conRecaudadora, ReciboInqModelo &m)
{
    // Starts from the company's letterhead. EncabezadoRecaudadora gets the same struct to fill and
    // reports whether the collecting entity's data was used.
    EncabezadoComprobante e = EncabezadoEmpresaActual();
    bool recaudadora = false;
    // A layout has to ask for the collecting entity, and the contract must have one.
    if (conRecaudadora && a.idRecaudadora > 0)
        recaudadora = EncabezadoRecaudadora(c, a.idRecaudadora, e);
    m.nombreEmpresa = e.nombre;
    m.datosEmpresaA = e.lineaA;
    m.datosEmpresaB = e.lineaB;
    m.ivaEmpresa = e.condicionIva;
    // The label goes in together with the value, so a company without the datum does not print a
    // bare label.
    m.cuitEmpresa = TextoSiHay(QStringLiteral("C.U.I.T : "), e.cuit);
    m.ingBrutos = TextoSiHay(QStringLiteral("Ing. Brutos : "), e.ingBrutos);
    m.inicioActividades = TextoSiHay(QStringLiteral("Inicio de actividades : "), e.inicioActividades);
    // The municipal file number belongs to the company, so it is left out under a collecting
    // entity's letterhead. It is added to the start of activities line, and so needs that line to
    // exist.
    if (!recaudadora && !m.inicioActividades.isEmpty() && EmpresaActual &&
        !EmpresaActual->legajoMunicipal.trimmed().isEmpty())
        m.inicioActividades += QStringLiteral("  -  Leg. Munic. ") + EmpresaActual->legajoMunicipal.trimmed();
    if (!e.rutaLogo.trimmed().isEmpty())
        m.logo = LeerLogoComprobante(e.rutaLogo, e.rutaLogoWeb);
    // The telephones are the current company's even when the letterhead above them is the
    // collecting entity's.
    if (EmpresaActual)
        m.telefonosEmpresa = EmpresaActual->telefonos;
}

// Fills a ReciboInqModelo for every layout but the generic one. The common data goes in first. The
// lines table and the stub then finish and return in their own blocks, while the generic family
// and the A5 receipt share the rest. In that shared part later steps overwrite earlier ones, first
// the balances, then the cap, then the company's variants, so their order decides what is printed.
std::unique_ptr<TFImpresionPagoInqBase> armarFormato(Conexion &c, const OpcionesReciboInquilino &o,
                                                     FormatoReciboInq f)
{
    using F = FormatoReciboInq;
    const TParametros &P = ParametrosEmpresa;
    EncabezadoPago e = leerEncabezado(c, o.idPago);
    TAlquiler alquiler(&c, EmpresaDeTrabajo());
    alquiler.Cargar(e.idAlquiler);
    sumarAlquilerDelPago(c, o.idPago, e, alquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &c);
    dm.SetAlquiler(&alquiler);
    dm.SetModo('D');

    PagoACuentaLeido pa;
    const bool enCuenta = o.idPagoACuenta > 0;
    if (enCuenta) {
        pa = LeerPagoACuentaRecibo(c, o.idPagoACuenta);
        // Besides existing, the partial must belong to the payment asked for, or its date and
        // amount would appear on another payment's receipt.
        if (!pa.existe || pa.idPago != o.idPago)
            throw ErrorVardelia(QStringLiteral("El pago a cuenta no existe o fue eliminado."));
    }
    // Read once, so that the date in the balance labels and the date the balances are worked out
    // for are the same.
    const QDate hoy = Reloj::Hoy();
    const QString alDia = FormatearFecha(hoy);
    const TPersona &inq = alquiler.Inquilino;
    const QString moneda = NombreMoneda(e.idMoneda, &c);
    // The layouts that leave out the lines kept off the receipt. The lines table, the stub and the
    // A5 receipt list them all.
    const bool familia = f == F::GenericoDoble || f == F::DobleFA || f == F::Generico2 || f == F::OficioDoble;
    const std::vector<LineaPagoRecibo> lineas = LeerLineasPagoRecibo(c, o.idPago);
    // Every amount in cents, by the payment's rule (the rows add up to the
    // total). The generic family leaves the lines kept off the receipt out,
    // and their amount out of the total; the other layouts print every line.
    const ReciboEnCentavos centavos = reciboEnCentavos(e, lineas, familia);
    // A reference into centavos, which therefore has to stay alive as long as pago is used.
    const CifrasDeUnPago &pago = centavos.pago;
    const Importe recibido = ACentavos(e.aCuenta);
    // Differs from recibido just by the amount of the unlisted lines.
    const Importe cobrado = recibido - centavos.sinListar;
    const int n = nroMesDelRecibo(e, alquiler, dm);
    const TextosDelPeriodoPago textos = textosDelPago(e, n);
    const bool aplicaTope = AplicaTopeFacturable(alquiler.Inmueble.idTipoInmueble, &c);
    // The payment's cap: each month's, summed over the months it covers.
    const Importe tope = topeDelPago(e, alquiler, n);

    ReciboInqModelo m;
    // For a payment on account, the date and the receipt number are the partial's own.
    m.fecha = enCuenta ? pa.fecha : e.fecha;
    m.nroRecibo = enCuenta ? pa.nroRecibo : e.numRecibo;
    m.inquilino = inq.Nombre;
    m.cuit = inq.CUIT;
    m.domicilio = inq.Direccion;
    m.localidad = NombreLocalidad(inq.idLocalidad, &c);
    m.provincia = NombreProvincia(inq.idProvincia, &c);
    m.ivaInquilino = DescripcionCondicionIva(inq.idCondIVA, &c);
    m.inicioContrato = FormatearFecha(alquiler.fecha);
    // Only the double A4 replaces the end date with dashes for a contract without limit.
    m.finContrato = f == F::GenericoDoble && alquiler.sinLimite ? QStringLiteral(" -- ")
                                                                 : FormatearFecha(alquiler.FechaFinContrato(true));
    m.concepto = e.saldoUsadoCtaCte > Importe() ? QStringLiteral("SALDO ALQUILER") : QStringLiteral("ALQUILER");
    m.inmueble = alquiler.Inmueble.direccion;
    // The number and the apartment are added together with the floor, so a property without a
    // floor shows its plain address.
    if ((f == F::GenericoDoble || f == F::Generico2 || f == F::OficioDoble) &&
        !alquiler.Inmueble.piso.trimmed().isEmpty())
        m.inmueble += QStringLiteral(" - Nro:") + alquiler.Inmueble.numero + QStringLiteral(" Piso:") +
                      alquiler.Inmueble.piso + QStringLiteral(" Dto:") + alquiler.Inmueble.dpto;
    m.propietario = alquiler.GetNombrePropietario();
    // A first choice; the company's variants at the end can still hide the owner.
    m.verPropietario = f == F::DobleFA || f == F::GenericoA5 || P.verPropImpInquilino;
    m.periodo = textos.periodo;
    // Starting values from the whole payment. The blocks below replace them for payments on
    // account and for capped types.
    m.alquiler = pago.alquiler;
    m.montoEnLetras = palabras(moneda, cobrado);
    m.total = cobrado;
    m.leyendaCobro = LeyendaCobroTerceros;

    // ---- the lines table (7)
    if (f == F::FF) {
        // This layout does not ask for the collecting entity's letterhead.
        membreteGenerico(c, alquiler, false, m);
        const bool pesos = e.idMoneda == 1;
        m.textoRecibimos = pesos ? QStringLiteral("Recibí la cantidad de pesos")
                                 : QStringLiteral("Recibí la cantidad de ") + moneda.toLower();
        m.textoSonPesos = pesos ? QStringLiteral("Son pesos:") : QStringLiteral("Son ") + moneda.toLower() + QLatin1Char(':');
        // The currency is named in the sentence before the amount here, so the words go without
        // it, unlike those made by palabras.
        const QString letras = ImporteEnLetras(recibido).trimmed() + QStringLiteral(" . _____");
        m.montoEnLetras = m.montoEnLetrasRecibi = letras;
        // Without a positive duration there is no total to count against, and the text stays
        // empty. With one it reads like "Mes 5 de 24".
        if (alquiler.duracionContrato > 0)
            m.mesDe = QStringLiteral("Mes %1 de %2").arg(textos.numeros).arg(alquiler.duracionContrato);
        const QString textoAlq =
            QStringLiteral("Alquiler mes de ") + m.periodo + QLatin1Char(' ') + alquiler.Inmueble.GetDireccionCompleta();
        // Must be the first row, since a capped type replaces it through filas.front() below.
        m.filas.push_back(FilaConMonto(textoAlq, pago.alquiler, 0));
        // The payment's lines sort after every code of the layout's own rows.
        int orden = 100;
        for (qsizetype i = 0; i < pago.lineas.size(); ++i)
            m.filas.push_back(FilaConMonto(lineas[size_t(i)].descripcion, pago.lineas[i], orden++));
        // Code 70 places the late fee before the payment's lines once the rows are sorted, though
        // it is added after them.
        if (e.montoMora > Importe())
            m.filas.push_back(FilaConMonto(QStringLiteral("Mora"), pago.mora, 70));
        m.total = recibido;
        if (enCuenta) {
            m.total = ACentavos(pa.aCuenta);
            m.montoEnLetrasRecibi = moneda + QLatin1Char(' ') + ImporteEnLetras(pa.aCuenta).trimmed();
            // The balance and late fee are those the partial recorded for its own date, added up
            // before going to cents. The row with code 50 gives today's balance instead.
            m.filas.push_back(
                FilaConMonto(QStringLiteral("Saldo alquiler"), ACentavos(pa.saldoAlaFecha + pa.moraAlaFecha), 30));
            m.filas.push_back(FilaConMonto(QStringLiteral("PAGO A CUENTA"), -ACentavos(pa.aCuenta), 40));
            m.filas.push_back(FilaConMonto(
                QStringLiteral("saldo al ") + alDia,
                ACentavos(SaldoConMoraDeUnPagoDeAlquiler(c, ContextoDeTrabajo::Actual(), o.idPago, hoy)), 50));
        } else {
            const Importe saldo = SaldoConMoraDeUnPagoDeAlquiler(c, ContextoDeTrabajo::Actual(), o.idPago, hoy);
            // Without a pending balance the rows end with the charges. With one, the amount
            // received is shown as a negative row, followed by what is still owed.
            if (HaySaldo(saldo)) {
                m.filas.push_back(FilaConMonto(QStringLiteral("PAGO A CUENTA"), -recibido, 80));
                m.filas.push_back(FilaConMonto(QStringLiteral("saldo al ") + alDia, ACentavos(saldo), 90));
            }
        }
        if (aplicaTope) {
            const Importe topeImpreso = ACentavos(tope);
            // The rent is split without changing the sum: a rent of 1,000.00 with a cap of 700.00
            // prints 700.00 as rent and 300.00 as Otros Conceptos.
            m.filas.front() = FilaConMonto(textoAlq, topeImpreso, 0);
            m.filas.push_back(FilaConMonto(QStringLiteral("Otros Conceptos"), pago.alquiler - topeImpreso, 1));
            if (enCuenta)
                m.montoEnLetras = m.montoEnLetrasRecibi = ImporteEnLetras(pa.aCuenta).trimmed();
            // Needed because Otros Conceptos, code 1, was added last and belongs right after the
            // rent, code 0. Rows are sorted only in the capped case; otherwise they keep the order
            // in which they were added.
            std::stable_sort(m.filas.begin(), m.filas.end(),
                             [](const FilaRecibo &a, const FilaRecibo &b) { return a.codigo < b.codigo; });
        }
        return std::make_unique<TFImpresionPagoInqFormato>(f, m);
    }

    // ---- the stubs (8)
    if (f == F::FG) {
        m.nombreEmpresa = EmpresaActual ? EmpresaActual->Nombre : QString();
        if (EmpresaActual)
            m.datosEmpresaA = UnirPartes({LineaDireccionYTelefonos(EmpresaActual->direccion, EmpresaActual->telefonos,
                                                                   QStringLiteral("tel: ")),
                                          NombreLocalidad(EmpresaActual->idLocalidad, &c)});
        // The stub carries the moment it is made, apart from the payment's date.
        m.emision = Reloj::Ahora();
        m.cuota = textos.numeros;
        m.carpeta = QString::number(alquiler.numCarpeta);
        m.vencimiento = FormatearFecha(alquiler.FechaFinContrato(true));
        m.totalEncabezado = recibido;
        const Importe topeImpreso = ACentavos(tope);
        // The stub's first row shows the cap in place of the rent. The difference goes to the
        // promissory note text below, not to a row.
        const Importe r = aplicaTope ? topeImpreso : pago.alquiler;
        m.filas.push_back(FilaConMonto(
            QStringLiteral("Alq. [") + textos.meses + QStringLiteral("] en: ") + alquiler.Inmueble.direccion, r));
        for (qsizetype i = 0; i < pago.lineas.size(); ++i)
            m.filas.push_back(FilaConMonto(lineas[size_t(i)].descripcion, pago.lineas[i]));
        if (e.montoMora > Importe())
            m.filas.push_back(FilaConMonto(QStringLiteral("Mora"), pago.mora));
        // Takes the amount paid, the balance, and the balance with late fee. When the last one
        // leaves nothing owed it adds no rows. Otherwise it adds both rows and hides the total,
        // because the sum would then mix charges with the payment and the balance.
        auto pagoYSaldo = [&](const Importe &a, const Importe &s, const Importe &sm) {
            if (!HaySaldo(sm))
                return;
            m.filas.push_back(FilaConMonto(QStringLiteral("PAGO A CUENTA"), -ACentavos(a)));
            m.filas.push_back(FilaConMonto(QStringLiteral("Saldo (") + FormatearImporte(s, 2) +
                                               QStringLiteral(") | Saldo + mora al ") + alDia,
                                           ACentavos(sm)));
            m.verTotal = false;
        };
        if (aplicaTope) {
            if (enCuenta) {
                m.filas.clear();
                m.totalEncabezado = ACentavos(pa.aCuenta);
            } else {
                const Importe t = SumaFilas(m.filas);
                // Under the cap, what was received is compared with the rows just listed and not
                // with the stored total. Rows of 800.00 with 500.00 received leave a balance of
                // 300.00, and that figure serves for both amounts because no late fee is
                // recalculated here.
                if (!PagaElTotal(recibido, t)) {
                    pagoYSaldo(recibido, t - recibido, t - recibido);
                    m.verTotalEncabezado = false;
                }
            }
            const Importe d = pago.alquiler - topeImpreso;
            // Printed only when the rent exceeds the cap. With a rent of 1,000.00 and a cap of
            // 700.00 the note is for 300.00 and the text ends in 700.00 + 300.00 = 1,000.00.
            if (d > Importe())
                m.pagare = QStringLiteral("Se adjunta pagaré por: ") + FormatearImporte(d, 2) + QStringLiteral("  Alq ") +
                           FormatearImporte(topeImpreso, 2) + QStringLiteral(" + Pagaré ") + FormatearImporte(d, 2) +
                           QStringLiteral(" = ") + FormatearImporte(topeImpreso + d, 2);
        } else if (enCuenta) {
            // The rows go from the charges to the balance before the partial, the partial and
            // today's balance, so their sum is not a total to show.
            m.verTotal = false;
            m.totalEncabezado = ACentavos(pa.aCuenta);
            m.fecha = pa.fecha;
            // This is the balance at the partial's own date with its late fee, while the last row
            // asks for the balance again at today.
            m.filas.push_back(
                FilaConMonto(QStringLiteral("Saldo alquiler"), ACentavos(pa.saldoAlaFecha + pa.moraAlaFecha)));
            m.filas.push_back(FilaConMonto(QStringLiteral("PAGO A CUENTA"), -ACentavos(pa.aCuenta)));
            m.filas.push_back(
                FilaConMonto(QStringLiteral("Saldo (") + FormatearImporte(pa.saldoUnificado, 2) +
                                 QStringLiteral(") | Saldo + mora al ") + alDia,
                             ACentavos(SaldoConMoraDeUnPagoDeAlquiler(c, ContextoDeTrabajo::Actual(), o.idPago, hoy))));
        } else {
            // Here the two balances can differ: one is plain and the other adds the late fee up to
            // today. The second decides whether the rows appear.
            pagoYSaldo(e.aCuenta, SaldoDeUnPagoDeAlquiler(c, ContextoDeTrabajo::Actual(), o.idPago),
                       SaldoConMoraDeUnPagoDeAlquiler(c, ContextoDeTrabajo::Actual(), o.idPago, hoy));
        }
        // The footer totals sum every concept, those summed into the sixth row too.
        m.total = SumaFilas(m.filas);
        if (aplicaTope && m.verTotalEncabezado)
            m.totalEncabezado = m.total;
        return std::make_unique<TFImpresionPagoInqFormato>(f, m);
    }

    // ---- the generic family (10 to 13) and the A5 receipt (9)
    // 9 and 11 print the balances of a payment on account as they are, and
    // take a payment as partial by its amount alone.
    const bool montoPropio = f == F::DobleFA || f == F::GenericoA5;
    // Every row that belongs under the heading of other concepts goes through here, so the heading
    // shows only if there is something below it. The messages for the tenant are added directly
    // and do not bring it up.
    auto agregarTitulada = [&m](const FilaRecibo &fila) {
        m.filas.push_back(fila);
        m.verTituloOtros = true;
    };
    // The lines listed (the generic family leaves out those kept off the
    // receipt). Under the billable cap the total is the cap's (ReciboConTope);
    // the double A4 takes the cap's proration only when the payment has a
    // proportional discount.
    std::vector<LineaPagoRecibo> listadas;
    // Keeps the same lines as reciboEnCentavos does with familia, so the cap is worked out on the
    // rows that will be printed.
    for (const LineaPagoRecibo &l : lineas)
        if (!(familia && l.imprimible))
            listadas.push_back(l);
    ReciboConTope conTope;
    if (aplicaTope) {
        const int proporcionales =
            int(std::count_if(lineas.begin(), lineas.end(), [](const LineaPagoRecibo &l) { return l.esF; }));
        const bool conProrrateo = f != F::GenericoDoble || proporcionales > 0;
        const ProrrateosConTope prorrateos =
            ProrrateosConTopeDelPago(dm.Reglas(), e.nroPago, esRango(e) ? e.nroPagoHasta : 0, e.mes, e.anio,
                                     proporcionales);
        // A zero stands for no proration of the cap. The rent's proration is passed in either
        // case.
        conTope = CalcularReciboConTope(tope, conProrrateo ? prorrateos.tope : Importe(), prorrateos.alquiler,
                                        LineasDeCobroDelRecibo(listadas, aplicaTope), e.montoMora, e.saldoUsadoCtaCte);
    }
    // The rows as printed, in cents: under the cap, the cap and the discount
    // on it take what the other rows leave of the receipt's total.
    const ReciboEnCentavos lista =
        aplicaTope ? reciboEnCentavos(e, lineas, familia, &conTope, tope) : centavos;
    // Kept as lambdas because the layouts differ in whether the late fee goes before or after the
    // lines. Both take their figures from lista, which is the capped calculation when a cap
    // applies and the plain one otherwise.
    auto agregarLineas = [&]() {
        for (const FilaDeLinea &fila : lista.filas)
            agregarTitulada(FilaConMonto(fila.descripcion, fila.monto));
    };
    auto agregarMora = [&]() {
        if (e.montoMora > Importe())
            agregarTitulada(FilaConMonto(QStringLiteral("Mora"), lista.mora));
    };

    // The A5 receipt prints just the company's name, telephones and logo, and leaves the rest of
    // the letterhead empty.
    if (f == F::GenericoA5) {
        if (EmpresaActual) {
            m.nombreEmpresa = EmpresaActual->Nombre;
            m.telefonosEmpresa = EmpresaActual->telefonos;
            // Only a file on this computer; no download.
            if (!EmpresaActual->rutaLogo.trimmed().isEmpty())
                m.logo = LeerLogoComprobante(EmpresaActual->rutaLogo, QString());
        }
    } else if (f == F::DobleFA) {
        // Reduced letterhead: the logo (no name), address, locality, CUIT and IVA.
        if (EmpresaActual) {
            // Addresses and tax condition come from the prepared letterhead; the logo and CUIT
            // come straight from the company, so a collecting entity does not appear in this
            // layout.
            const EncabezadoComprobante em = EncabezadoEmpresaActual();
            if (!EmpresaActual->rutaLogo.trimmed().isEmpty())
                m.logo = LeerLogoComprobante(EmpresaActual->rutaLogo, EmpresaActual->rutaLogoWeb);
            m.datosEmpresaA = em.lineaA;
            m.datosEmpresaB = em.lineaB;
            m.cuitEmpresa = QStringLiteral("C.U.I.T I Ing. Brutos: ") + EmpresaActual->CUIT;
            m.ivaEmpresa = em.condicionIva;
        }
    } else {
        membreteGenerico(c, alquiler, true, m);
    }

    // Balances.
    if (enCuenta) {
        // The partial replaces the total, concept and words set from the whole payment. Its saved
        // balance and late fee give the amount owed before it, and a fresh calculation gives what
        // is owed today.
        m.total = pa.aCuenta;
        m.concepto = QStringLiteral("PAGO A CUENTA");
        m.montoEnLetras = moneda + QLatin1Char(' ') + ImporteEnLetras(pa.aCuenta).trimmed();
        const Importe b = pa.saldoAlaFecha + pa.moraAlaFecha;
        const Importe s = SaldoConMoraDeUnPagoDeAlquiler(c, ContextoDeTrabajo::Actual(), o.idPago, hoy);
        // 9 and 11 print the balances as they are; the others print a debt negative.
        m.saldoAlquiler = montoPropio || b <= Importe() ? b : -b;
        // A debt of 300.00 prints as 300.00 in layouts 9 and 11 and as -300.00 in the others. Zero
        // or a negative balance keeps its sign in all of them.
        m.saldo = montoPropio || s <= Importe() ? s : -s;
        m.textoSaldo = montoPropio ? QStringLiteral("saldo al ") + alDia : QStringLiteral("Saldo al ") + alDia + QLatin1Char(':');
        m.verSaldoAlquiler = m.verSaldo = true;
    } else {
        const Importe s = SaldoConMoraDeUnPagoDeAlquiler(c, ContextoDeTrabajo::Actual(), o.idPago, hoy);
        // The double A4 asks for the pending balance only when the payment was partial.
        if (HaySaldo(s) && (f != F::GenericoDoble || !PagaElTotal(e.aCuenta, e.total))) {
            // An amount still owed turns the concept into a payment on account, even though the
            // receipt is for the payment itself. Under a cap, the block below hides this balance
            // and sets the concept again.
            m.verSaldo = true;
            m.textoSaldo = QStringLiteral("saldo al ") + alDia;
            m.saldo = s;
            m.concepto = QStringLiteral("PAGO A CUENTA");
        }
    }

    // Contract data and the concept list.
    if (f == F::GenericoDoble) {
        // The double A4 leaves the folder blank when there is none; the layout below prints the
        // number whatever it is.
        if (alquiler.numCarpeta > 0)
            m.carpeta = QString::number(alquiler.numCarpeta);
        // Prints like "5 / 24". A contract without limit, or without a duration, shows just the
        // number.
        m.pago = alquiler.sinLimite || alquiler.duracionContrato <= 0
                     ? textos.numeros
                     : textos.numeros + QStringLiteral(" / ") + QString::number(alquiler.duracionContrato);
    } else if (f == F::DobleFA) {
        m.carpeta = QString::number(alquiler.numCarpeta);
    }
    // The double A4 and the double legal layout print the late fee above the lines, the others
    // below. One of the two tests adds it, never both.
    const bool moraPrimero = f == F::GenericoDoble || f == F::OficioDoble;
    if (moraPrimero)
        agregarMora();
    agregarLineas();
    // Placed between the lines and a late fee that goes last. The two layouts excluded carry no
    // messages.
    if (f != F::DobleFA && f != F::GenericoA5)
        for (const QString &msj : MensajesReciboInquilino(c, ContextoDeTrabajo::Actual(), inq.idPersona, alquiler.Inmueble.idTipoInmueble))
            m.filas.push_back(FilaDeTexto(msj, 2));
    if (!moraPrimero)
        agregarMora();
    // Leaves the double A4, the second generic and the double legal layout, and only for companies
    // that allow percentage expenses.
    if (P.permiteGastoFijoPorcetaje && familia && f != F::DobleFA)
        for (const QString &cmp : ComprobantesEntregadosRecibo(c, o.idPago, f == F::GenericoDoble))
            agregarTitulada(FilaDeTexto(cmp));

    // The billable cap.
    bool ocultarLista = false; // a payment on account of a capped type prints no rows
    // Comes after the balances because it overwrites the concept, total, words and visibility they
    // set.
    if (aplicaTope) {
        m.alquiler = lista.alquiler;
        const Importe t = lista.total;
        if (enCuenta) {
            // The partial is measured against the capped total. With a capped total of 800.00, a
            // partial of 500.00 prints 500.00 as PAGO A CUENTA, and one of 900.00 prints 800.00 as
            // ALQUILER.
            const bool parcial = !PagaElTotal(pa.aCuenta, t);
            const Importe monto = parcial ? pa.aCuenta : t;
            m.concepto = parcial ? QStringLiteral("PAGO A CUENTA") : QStringLiteral("ALQUILER");
            m.total = monto;
            m.montoEnLetras = moneda + QLatin1Char(' ') + ImporteEnLetras(monto).trimmed();
            // The balances were worked out on the full rent, so they would not agree with a
            // receipt that shows the capped amounts.
            m.verSaldo = m.verSaldoAlquiler = false;
            ocultarLista = true;
        } else {
            Importe monto = t;
            m.concepto = QStringLiteral("ALQUILER");
            // With a total of 1,000.00 and a capped total of 800.00, receiving 900.00 prints
            // 800.00 as ALQUILER, since the cap is covered. Receiving 600.00 prints 600.00 as PAGO
            // A CUENTA. Layouts 9 and 11 skip the comparison with the stored total.
            if ((montoPropio || !PagaElTotal(e.aCuenta, e.total)) && !PagaElTotal(e.aCuenta, t)) {
                monto = recibido;
                m.concepto = QStringLiteral("PAGO A CUENTA");
            }
            m.total = monto;
            m.montoEnLetras = palabras(moneda, monto);
            m.verSaldo = m.verSaldoAlquiler = false;
        }
    }

    // The A5 receipt ends here, so the payment form, observations, notices and company variants
    // below do not reach it. It therefore clears its own rows for a capped payment on account.
    if (f == F::GenericoA5) {
        if (ocultarLista) {
            m.filas.clear();
            m.verTituloOtros = false;
        }
        return std::make_unique<TFImpresionPagoInqFormato>(f, m);
    }

    // Payment form box.
    if (P.reciboInqFormaDePago) {
        // Splits the amount handed over, the partial's if there is one, by the commission of every
        // month covered.
        const DivisionDelCobro d =
            DividirCobro(enCuenta ? pa.aCuenta : cobrado, comisionDelPago(e, alquiler, n, aplicaTope));
        m.efectivo = FormatearImporte(d.efectivo, 2);
        m.deposito = FormatearImporte(d.deposito, 2);
        // The split is always filled in when the company uses it, but shown only for a payment
        // deposited in the bank.
        m.verFormaPago = e.depositadoEnBanco;
    }
    // Layout 11 takes no observations, adjustment notice, letter or consumer guidance.
    if (f != F::DobleFA) {
        if (o.imprimirObservaciones && e.hayObs && !e.obs.trimmed().isEmpty())
            agregarTitulada(FilaEntera(e.obs));
        // The second generic layout announces the adjustment in every case, the double A4 only
        // without a cap, and the double legal layout not at all.
        const bool aviso = f == F::Generico2 || (f == F::GenericoDoble && !aplicaTope);
        const UltimoMesDelPago ultimo = ultimoMesDelPago(e, n);
        // No notice is given when the last month covered ends the contract, as no rent follows it.
        // For a payment of months 5 to 8 the question is whether an adjustment starts in month 9,
        // and the rent quoted is that of month 9.
        if (aviso && !TFImpresionPagoInqGenerico::EsMesFinDeContrato(ultimo.mes, ultimo.anio, alquiler) &&
            alquiler.AjusteComienzaEnMes(ultimo.n + 1))
            agregarTitulada(FilaDeTexto(QStringLiteral("El prox. mes el importe de alquiler se ajustará a: ") +
                                        FormatearImporte(alquiler.MontoAlquilerDelMes(ultimo.n + 1), 2)));
        // Sets the letter the caller chose, with the legend for X alone. The letter B variants
        // below overwrite both, so they have to come later.
        if (P.cambiarLetraRecibo) {
            m.letra = o.letra;
            m.verLeyendaLetra = o.letra == QLatin1String("X");
        }
        if (f != F::OficioDoble && EmpresaActual && EmpresaActual->verOrientacionConsumidor) {
            m.verOrientacion = true;
            m.orientacion = QStringLiteral("Orientación al consumidor Provincia de Buenos Aires ") +
                            P.telefonoOrientacionConsumidor;
        }
    }

    // A payment on account of a capped type prints no rows, nor their heading.
    if (ocultarLista) {
        // Done after the last row is added, so the observations and notices go as well.
        m.filas.clear();
        m.verTituloOtros = false;
    }

    // The agency's variants each layout honours.
    if (f == F::Generico2) {
        // Each layout honours only the variants listed in its own branch, so a setting that works
        // in one may have no effect in another.
        if (P.reciboInqLetraB) {
            m.letra = QStringLiteral("B");
            m.verLeyendaLetra = false;
        }
        if (P.reciboInqPreimpreso) {
            // On preprinted paper the letterhead, signature and cut line are already there or not
            // wanted, so they are not drawn.
            m.verMembrete = false;
            // The owner goes into a field of its own for this paper; hiding verPropietario just
            // below does not clear it.
            m.propietarioPreimpreso = alquiler.GetNombrePropietario();
            m.verFirma = false;
            m.verCorte = false;
            m.textoRecibimos = QStringLiteral("Recibí(mos)");
        }
        if (P.reciboInqOcultarPropietario)
            m.verPropietario = false;
    } else if (f == F::GenericoDoble) {
        // Added to the name itself, so hiding the owner below hides the CUIT along with it.
        if (P.reciboInqCuitPropietario)
            m.propietario += QStringLiteral(" ( ") + cuitPropietario(c, alquiler) + QStringLiteral(" )");
        if (P.reciboInqOcultarLeyendaTerceros)
            m.verLeyendaCobro = false;
        if (P.reciboInqLetraB) {
            m.letra = QStringLiteral("B");
            m.verLeyendaLetra = false;
        }
        m.inquilinoDestacado = P.reciboInqInquilinoDestacado;
        if (P.reciboInqOcultarPropietario)
            m.verPropietario = false;
        // Changes the wording of the legend only. Whether it is shown was settled by
        // verLeyendaCobro above.
        if (P.reciboInqLeyendaPropietario)
            m.leyendaCobro = LeyendaCobroPropietario;
    } else if (f == F::OficioDoble) {
        // Unlike the second generic layout, this one also drops the page frame, and it leaves the
        // signature and the text of receipt as they are.
        if (P.reciboInqPreimpreso) {
            m.verMembrete = false;
            m.verCorte = false;
            m.marcoPagina = false;
        }
        if (P.reciboInqSinIdentificacion)
            m.verIdentificacion = false;
        if (P.reciboInqOcultarLeyendaTerceros)
            m.verLeyendaCobro = false;
        m.inquilinoDestacado = P.reciboInqInquilinoDestacado;
        if (P.reciboInqOcultarPropietario)
            m.verPropietario = false;
    }
    return std::make_unique<TFImpresionPagoInqFormato>(f, m);
}

} // namespace

QString CortadoParaCorreo(const QString &texto)
{
    // A text of 45 characters passes unchanged. One of 46 keeps its first 45 and gains the four of
    // " ...", so the result can reach 49.
    return texto.size() > 45 ? texto.left(45) + QStringLiteral(" ...") : texto;
}

std::unique_ptr<TFImpresionPagoInqBase> ArmarReciboInquilino(Conexion &c, const OpcionesReciboInquilino &o,
                                                             bool paraMail)
{
    // The layout depends on the company's setting and on whether the receipt is for mail, so a
    // mailed receipt may differ from the printed one.
    const FormatoReciboInq f = FormatoReciboInquilino(ParametrosEmpresa.idFormatoImpPagoInq, paraMail);
    if (f == FormatoReciboInq::Generico)
        return armarGenerico(c, o);
    return armarFormato(c, o, f);
}

// Returns the number of print jobs sent, not whether the receipt was shown: a preview without
// extra copies returns 0.
int ImprimirReciboInquilino(const OpcionesReciboInquilino &o, bool conCopias, bool vistaPrevia, QWidget *padre,
                            Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    std::unique_ptr<TFImpresionPagoInqBase> r;
    PaginasInforme paginas;
    try {
        r = ArmarReciboInquilino(c, o);
        // The pages are laid out once and reused for every copy, so all copies are the same.
        paginas = r->Maquetar();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir el recibo"), e);
        return 0;
    }
    // A negative setting counts as no copies.
    int copias = conCopias ? std::max(0, ParametrosEmpresa.CantCopiasReciboInq) : 0;
    // A preview stands in for the first print, so only the extra copies go to the printer after
    // it. With two copies configured, printing sends three and previewing sends two.
    if (vistaPrevia)
        r->Previsualizar(NombreArchivoReciboInquilino(c, o.idPago, false), padre);
    else
        ++copias;
    // Leaves before the printer dialog when a preview asked for no extra copies.
    if (copias == 0)
        return 0;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(r->QuickRep1.titulo);
    if (!ElegirImpresora(impresora, padre))
        return 0;
    int trabajos = 0;
    // A failure stops the remaining copies but keeps the count. If the second of three fails, the
    // error is shown and 1 is returned.
    try {
        for (int i = 0; i < copias; ++i) {
            ImprimirPaginas(impresora, paginas, r->QuickRep1.titulo);
            ++trabajos;
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir el recibo"), e);
    }
    return trabajos;
}

QString NombreArchivoReciboInquilino(Conexion &c, int idPago, bool conNumero)
{
    // Reads the header again, so it throws for a payment that no longer exists.
    const EncabezadoPago e = leerEncabezado(c, idPago);
    QString nombre = QStringLiteral("ReciboInquilino_") + NombreMes(e.mes) + QLatin1Char('_') + QString::number(e.anio);
    // The number tells apart the receipts of the same month. Payment 57 with a blank receipt
    // number ends in "_Pago57".
    if (conNumero)
        nombre += QLatin1Char('_') +
                  (e.numRecibo.trimmed().isEmpty() ? QStringLiteral("Pago") + QString::number(idPago) : e.numRecibo.trimmed());
    return Carpetas::NombreArchivoLimpio(nombre, QStringLiteral("ReciboInquilino"));
}

// Returns the path written, or an empty text when the user cancels or something fails; only a
// failure shows a message.
QString GuardarReciboInquilinoPdf(const OpcionesReciboInquilino &o, QWidget *padre, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    try {
        // The receipt is built before asking for a file, so a payment that cannot be printed fails
        // before the user picks a name.
        std::unique_ptr<TFImpresionPagoInqBase> r = ArmarReciboInquilino(c, o);
        const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QString ruta = ElegirArchivoParaGuardar(
                           QStringLiteral("Guardar"),
                           QDir(carpeta).filePath(NombreArchivoReciboInquilino(c, o.idPago, false) + QStringLiteral(".pdf")),
                           QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), padre)
                           .trimmed();
        if (ruta.isEmpty())
            return {};
        // The test ignores case, so a name ending in ".PDF" does not get a second extension.
        if (!ruta.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            ruta += QStringLiteral(".pdf");
        r->GuardarPdf(ruta);
        return ruta;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("guardar el recibo"), e);
        return {};
    }
}

QString CarpetaRecibos()
{
    return QDir(Carpetas::Datos()).filePath(QStringLiteral("Recibos"));
}

// Saves the PDF in the receipts folder and opens the mail window with it attached. A returned path
// means that the file was written, not that the mail was sent, since the window's outcome is not
// looked at.
QString EnviarReciboInquilinoPorMail(const OpcionesReciboInquilino &o, QWidget *padre, Conexion *conexion)
{
    if (!ExigirEnvioPorMail())
        return {};
    Conexion &c = ConexionDeTrabajo(conexion);
    QString ruta;
    // Declared outside the try because the subject and body need them after the file is saved.
    EncabezadoPago e;
    TAlquiler alquiler(&c, EmpresaDeTrabajo());
    try {
        e = leerEncabezado(c, o.idPago);
        alquiler.Cargar(e.idAlquiler);
        // The last argument asks for the mail layout, which may not be the one used on paper.
        std::unique_ptr<TFImpresionPagoInqBase> r = ArmarReciboInquilino(c, o, true);
        // The folder must exist before the PDF is written into it. Failing to create it is
        // reported like any other error.
        if (!Carpetas::Asegurar(CarpetaRecibos()))
            throw ErrorArchivo(QStringLiteral("No se pudo crear la carpeta ") + CarpetaRecibos());
        // The name includes the receipt or payment number, because this folder holds the receipts
        // of all tenants and the month alone would repeat.
        ruta = Carpetas::RutaSegura(CarpetaRecibos(),
                                    NombreArchivoReciboInquilino(c, o.idPago, true) + QStringLiteral(".pdf"));
        r->GuardarPdf(ruta);
    } catch (const std::exception &error) {
        MostrarErrorInesperado(QStringLiteral("enviar el recibo por mail"), error);
        return {};
    }
    const QString mes = NombreMes(e.mes);
    const QString anio = QString::number(e.anio);
    const QString nombreEmpresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString mailEmpresa = EmpresaActual ? EmpresaActual->email : QString();
    TFSendMail mail(padre);
    mail.SetConexion(&c);
    // The address comes from the tenant's record with blanks trimmed. The month and year are those
    // of the payment's first month.
    mail.SetDatos(alquiler.Inquilino.email.trimmed(),
                  nombreEmpresa + QStringLiteral(" | Recibo de pago alquiler ") + mes + QLatin1Char(' ') + anio,
                  {QStringLiteral("Estimado/a,"),
                   QStringLiteral("Le enviamos como documento adjunto el recibo de pago correspondiente a : "),
                   QString(), QStringLiteral("Señor/a : ") + CortadoParaCorreo(alquiler.Inquilino.Nombre),
                   QStringLiteral("Inmueble : ") + CortadoParaCorreo(alquiler.GetDescripcionInmueble()),
                   QStringLiteral("Mes : ") + mes, QStringLiteral("Año : ") + anio, QString(), QString(),
                   QStringLiteral("Por favor, si desea escribirnos enviar mails a : ") + mailEmpresa});
    mail.SetTitulo(QStringLiteral("Enviar recibo por mail"));
    mail.SetTipoEnvio(2);
    mail.AdjuntarArchivo(ruta);
    mail.SetMensajeExito(QStringLiteral("Se envió correctamente el recibo de pago por mail."));
    Modal::Ejecutar(mail);
    return ruta;
}

// Opens the WhatsApp window with a reminder of the next due date and returns the text prepared,
// whether or not it was sent. An empty result means that sending was not allowed or the contract
// could not be loaded.
QString EnviarAvisoProxVtoWhatsApp(int idAlquiler, const Importe &total, const Importe &deuda, QWidget *padre,
                                   Conexion *conexion)
{
    if (!ExigirEnvioPorWhatsApp())
        return {};
    Conexion &c = ConexionDeTrabajo(conexion);
    TAlquiler alquiler(&c, EmpresaDeTrabajo());
    try {
        alquiler.Cargar(idAlquiler);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("enviar el aviso por WhatsApp"), e);
        return {};
    }
    QStringList lineas;
    lineas << QStringLiteral("Estimado/a ") + alquiler.Inquilino.Nombre + QStringLiteral(", ");
    lineas << QStringLiteral("le recordamos que su alquiler se encuentra próximo a vencer. Fecha vto: ")
                  + FormatearFecha(alquiler.GetFechaProxVto()) + QStringLiteral(" Total $") + FormatearImporte(total, 2)
                  + QStringLiteral(" correspondiente al alquiler de : ")
                  + CortadoParaCorreo(alquiler.GetDescripcionInmueble()) + QStringLiteral(". ");
    // Compared in cents, so a remainder such as 0.004 does not add a debt line reading 0.00.
    if (ACentavos(deuda) != Importe())
        lineas << QStringLiteral("Deudas anteriores registradas: $") + FormatearImporte(deuda, 2) + QStringLiteral(" .");
    // The single blank makes an empty line before the farewell once the lines are joined.
    lineas << QStringLiteral(" ") << QStringLiteral("Saludos y gracias. ")
           << (EmpresaActual ? EmpresaActual->Nombre : QString());
    const QString mensaje = lineas.join(QLatin1Char('\n'));
    TFSendWhatsApp w(padre);
    w.SetConexion(&c);
    w.SetNombre(alquiler.Inquilino.Nombre);
    w.SetNumero(alquiler.Inquilino.celular);
    w.SetMensaje(mensaje);
    Modal::Ejecutar(w);
    return mensaje;
}

namespace {

// The voucher items of payment idPago, its header `e` as read and its
// contract `alquiler` loaded.
QList<TItemFactura> itemsDelComprobante(Conexion &c, int idPago, EncabezadoPago e, const TAlquiler &alquiler)
{
    // Each item is one unit with the same amount as unit price, net price, price with IVA and
    // total, so no tax is added on top of what the tenant paid.
    auto item = [](const QString &descripcion, const Importe &monto) {
        TItemFactura i;
        i.codigo = QStringLiteral("000");
        i.descripcion = descripcion;
        i.cantidad = 1;
        i.PcioUnit = i.netoUnit = i.PcioConIVA = i.Importe = monto;
        return i;
    };
    // The rent of every month the payment covers, as the receipt adds it up,
    // each line and the late fee, in cents as the receipts print them.
    sumarAlquilerDelPago(c, idPago, e, alquiler);
    // Every line goes into the voucher, including those kept off the receipt.
    const std::vector<LineaPagoRecibo> lineas = LeerLineasPagoRecibo(c, idPago);
    // Made after the rents are added up, so the cents are shared out over the full rent. The
    // header arrived by value, so the caller's copy keeps its stored rent.
    const CifrasDeUnPago centavos = CifrasDeUnPagoEnCentavos(cifrasDelPago(e, lineas));
    QList<TItemFactura> items;
    items << item(QStringLiteral("Alquiler ") + NombreMes(e.mes) + QLatin1Char(' ') + QString::number(e.anio),
                  centavos.alquiler);
    // Amounts and descriptions are paired by index, both in the order the lines were read.
    for (qsizetype i = 0; i < centavos.lineas.size(); ++i)
        items << item(lineas[size_t(i)].descripcion, centavos.lineas[i]);
    if (e.montoMora > Importe())
        items << item(QStringLiteral("Punitorios"), centavos.mora);
    return items;
}

} // namespace

QList<TItemFactura> ItemsDelComprobanteDelPago(Conexion &c, int idPago)
{
    // Passed on as read; the helper adds up the rents itself, and doing it here too would count on
    // a sum instead of the first month's rent.
    const EncabezadoPago e = leerEncabezado(c, idPago);
    TAlquiler alquiler(&c, EmpresaDeTrabajo());
    alquiler.Cargar(e.idAlquiler);
    return itemsDelComprobante(c, idPago, e, alquiler);
}

// Opens the voucher editor filled with the payment's items and links the voucher issued to the
// payment. Returns its internal number, or 0 when none was issued, the payment already had one or
// the user left.
int EmitirComprobanteDelPago(int idPago, bool recibo, QWidget *padre, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    // A payment keeps its receipt and its invoice in separate columns, so having one does not
    // prevent issuing the other.
    const char *columna = recibo ? "idReciboElectronico" : "idFacturacion";
    EncabezadoPago e;
    TAlquiler alquiler(&c, EmpresaDeTrabajo());
    QList<TItemFactura> items;
    try {
        e = leerEncabezado(c, idPago);
        Parametros p{{"idPago", idPago}};
        AsignarIdEmpresa(p);
        // columna is one of the two names above.
        const int existente = LeerEntero(
            c.Escalar(QStringLiteral("SELECT %1 FROM PagosAlquilerEnc WHERE idPago = :idPago AND idEmpresa = :idEmpresa")
                          .arg(QLatin1String(columna)),
                      p),
            0);
        // Checked before anything is prepared, so the same payment does not get a second voucher
        // of the same kind.
        if (existente > 0) {
            MostrarInformacion(QStringLiteral("El pago ya tiene su comprobante electrónico (número interno %1).")
                                   .arg(existente));
            return 0;
        }
        alquiler.Cargar(e.idAlquiler);
        // Worked out before the window is created, so a failure in the data is reported without
        // opening the editor.
        items = itemsDelComprobante(c, idPago, e, alquiler);
    } catch (const std::exception &error) {
        MostrarErrorInesperado(QStringLiteral("emitir el comprobante electrónico"), error);
        return 0;
    }
    if (!ClienteFacturable(alquiler.Inquilino))
        return 0;

    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFFacturaABM), padre));
    // The window is created by its registered name and used through its interface. If it could not
    // be created or is of another kind, the cast gives null and nothing is issued.
    auto *editor = dynamic_cast<ITFFacturaABM *>(ventana.get());
    if (!editor)
        return 0;
    editor->Inicializar(QStringLiteral("A"), 0);
    // Without a point of sale the editor has said where to add one.
    if (!editor->PuedeEmitir())
        return 0;
    editor->SetCliente(alquiler.Inquilino);
    if (recibo)
        editor->SetTipoRecibo();
    const TPersona &duenio = alquiler.Inmueble.Propietario;
    // The third party of the voucher is the property's owner, on whose behalf the rent is
    // collected.
    editor->SetTercero(duenio.CUIT, duenio.Nombre);
    // One refused item stops everything before the window is shown, so a voucher lacking part of
    // the payment is not offered.
    for (const TItemFactura &i : items)
        if (!editor->AgregarItem(i))
            return 0;
    Modal::Ejecutar(*ventana);
    // Zero or less means the window closed without issuing, so there is nothing to link.
    const int id = editor->GetIdFactura();
    if (id <= 0)
        return 0;
    // The voucher is authorised: its link is stored at once and retried once;
    // when it still fails the user is told the voucher's number so the link
    // can be made by hand, and the action is not offered again on this print.
    for (int intento = 0; intento < 2; ++intento) {
        try {
            // Each attempt uses a new object, so nothing of the failed one is carried over.
            TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &c);
            if (recibo)
                dm.SetReciboElectronico(idPago, id);
            else
                dm.SetPagoFacturado(idPago, id);
            break;
        } catch (const std::exception &error) {
            // The first failure is silent, because the second attempt may still succeed.
            if (intento == 1)
                MostrarErrorInesperado(QStringLiteral("guardar en el pago el comprobante electrónico número interno ") +
                                           QString::number(id),
                                       error);
        }
    }
    // A new window shows the voucher by its number. It opens even when the link could not be
    // stored, since the voucher exists all the same.
    std::unique_ptr<QDialog> detalle(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFFacturaABM), padre));
    if (auto *d = dynamic_cast<ITFFacturaABM *>(detalle.get())) {
        d->Inicializar(QStringLiteral("D"), id);
        Modal::Ejecutar(*detalle);
    }
    // Also returned when linking failed, so the caller knows a voucher was issued and does not
    // offer to issue another.
    return id;
}
