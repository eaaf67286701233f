/*
 * Turns a stored tenant payment into a receipt that can be printed, previewed, saved or mailed,
 * and also builds the WhatsApp due-date notice and the electronic voucher for a payment. Printing,
 * saving and mailing go through ArmarReciboInquilino, which reads the stored header, loads the
 * contract it names and fills the report object in a fixed sequence. The public actions catch
 * errors while gathering data and report them in a message window, returning zero or an empty
 * string. The voucher path reads the same header but hands its lines to a registered dialog, then
 * writes the resulting key back to the payment.
 */
#include "collections/recibos/ReciboInquilino.h"

#include "FrameWork/AccesoDatos.h"
#include "FrameWork/Empresa.h"
#include "FrameWork/FuncionesFecha.h"
#include "FrameWork/FuncionesFormato.h"
#include "FrameWork/VarGlobales_Framework.h"
#include "FrameWork/VarGlobales_Proyecto.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/Reloj.h"
#include "plataforma/ServiciosUI.h"
#include "plataforma/VistaPrevia.h"
#include "shell/ClassAlquiler.h"
#include "shell/Funciones_Proyecto.h"
#include "shell/MensajesShell.h"
#include "shell/VentanasRegistradas.h"
#include "shell/SendMail.h"
#include "shell/SendWhatsApp.h"

#include <QDir>
#include <QPrinter>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

// The stored header of a payment, as the receipt prints it.
struct EncabezadoPago {
    int idAlquiler = 0;
    QDate fecha;
    int nroPago = 0;
    // Zero for a payment of a single month. Together with mesHasta and anioHasta it marks a range,
    // see esRango.
    int nroPagoHasta = 0;
    int mes = 0;
    int anio = 0;
    int mesHasta = 0;
    int anioHasta = 0;
    Importe montoMora;
    Importe total;
    Importe aCuenta;
    Importe montoAlquiler;
    // Zero means no cap was stored with the payment; armarGenerico then asks the contract for the
    // cap of the month.
    Importe topeFacturable;
    Importe saldoUsadoCtaCte;
    QString obs;
    // Kept apart from obs so that a null column can be told from a stored text.
    bool hayObs = false;
    QString numRecibo;
    int idMoneda = 1;
    bool depositadoEnBanco = false;
};

// Reads the payment only if it belongs to the current agency, and throws otherwise, so callers
// never go on with an empty header. Every public action on a payment relies on this check before
// touching the contract or producing a file.
EncabezadoPago leerEncabezado(Conexion &c, int idPago)
{
    Parametros p{{"idPago", idPago}};
    AsignarIdEmpresa(p);
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT idAlquiler, fecha, nroPago, nroPagoHasta, nroMesPagado, AnioPagado, nroMesPagadoHasta, "
                       "AnioPagadoHasta, montoMora, total, aCuenta, montoAlquiler, topeFacturable, saldoUsadoCtaCte, "
                       "obs, numRecibo, idMoneda, depositadoEnBanco FROM PagosAlquilerEnc "
                       "WHERE idPago = :idPago AND idEmpresa = :idEmpresa"),
        p);
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("El pago no existe o fue eliminado."));
    EncabezadoPago e;
    // Values are taken by position, so the order of these reads must match the column list of the
    // SELECT. A column added in the middle shifts all the indexes after it.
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
    e.hayObs = !q.value(14).isNull();
    e.obs = LeerTexto(q.value(14));
    e.numRecibo = LeerTexto(q.value(15));
    // A payment without a stored currency counts as currency 1, the same default the struct
    // carries.
    e.idMoneda = LeerEntero(q.value(16), 1);
    e.depositadoEnBanco = LeerBooleano(q.value(17), false);
    return e;
}

// All three end fields must be positive. A header with only some of them filled is treated as a
// single month, so no text is ever built from a month or year of zero.
bool esRango(const EncabezadoPago &e)
{
    return e.nroPagoHasta > 0 && e.mesHasta > 0 && e.anioHasta > 0;
}

// The period: one month ("Marzo de 2024") or a range of months.
QString textoPeriodo(const EncabezadoPago &e)
{
    if (!esRango(e))
        return MesEnLetras(e.mes) + QStringLiteral(" de ") + QString::number(e.anio);
    // Within one year the year is written once, as in "Marzo ... Mayo de 2024". A range from
    // November 2024 to January 2025 falls to the last return and ends in "de 2024 ... 2025".
    if (e.anio == e.anioHasta)
        return MesEnLetras(e.mes) + QStringLiteral(" ... ") + MesEnLetras(e.mesHasta) + QStringLiteral(" de ") +
               QString::number(e.anio);
    return MesEnLetras(e.mes) + QStringLiteral(" ... ") + MesEnLetras(e.mesHasta) + QStringLiteral(" de ") +
           QString::number(e.anio) + QStringLiteral(" ... ") + QString::number(e.anioHasta);
}

// Currency name, amount in words and a closing filler. The words are trimmed so that exactly one
// space separates them from the currency and from the filler.
QString palabras(const QString &moneda, const Importe &monto)
{
    return moneda + QLatin1Char(' ') + ImporteEnLetras(monto).trimmed() + QStringLiteral(" . _____");
}

// Fills the generic receipt. The header is read first because it yields the contract key, and both
// the contract and the payment engine must be ready before any amount is computed.
std::unique_ptr<TFImpresionPagoInqBase> armarGenerico(Conexion &c, const OpcionesReciboInquilino &o)
{
    const EncabezadoPago e = leerEncabezado(c, o.idPago);
    TAlquiler alquiler(&c);
    alquiler.Cargar(e.idAlquiler);
    TFDMPagoAlquiler dm(&c);
    dm.SetAlquiler(&alquiler);
    dm.SetModo('D');

    QDate fecha = e.fecha;
    // A receipt for a payment on account takes its own date. The query has no agency filter, but
    // it ties the detail to idPago, which leerEncabezado has already matched to the current
    // agency. A detail belonging to another payment is therefore refused.
    if (o.idPagoACuenta > 0) {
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
    const Importe imprimibles = dm.TotalGastosImprimibles(o.idPago);
    // The amount collected for the receipt leaves out the printable expenses: with aCuenta at 1000
    // and imprimibles at 100, the words and the total show 900.
    const Importe cobrado = e.aCuenta - imprimibles;

    auto r = std::make_unique<TFImpresionPagoInqGenerico>(&c);
    r->SetEncabezado(inq.Nombre, inq.Direccion, fecha, NombreLocalidad(inq.idLocalidad, &c), inq.CUIT, QString(),
                     e.numRecibo);
    // Any positive current-account balance used by the payment changes the concept from rent to
    // rent balance.
    const QString concepto =
        e.saldoUsadoCtaCte > Importe() ? QStringLiteral("SALDO ALQUILER") : QStringLiteral("ALQUILER");
    r->SetDatosPago(palabras(moneda, cobrado), concepto, textoPeriodo(e), alquiler.GetNombrePropietario());
    // The two branches exclude each other: a payment on account passes its own key and the
    // currency, while the full receipt shows the amount collected and the pending balance. That
    // balance is asked for as of today, not as of the payment date.
    if (o.idPagoACuenta > 0) {
        r->SetPagoACuenta(o.idPagoACuenta, moneda);
    } else {
        r->SetTotalRecibo(cobrado);
        r->SetSaldoPendiente(SaldoConMoraDeUnPagoDeAlquiler(c, o.idPago, Reloj::Hoy()));
    }
    // Number of the contract month used for the detail, the cap and the adjustment notice. In the
    // last month of the contract it is the contract's duration, provided that is positive;
    // otherwise it is the stored payment number. With a duration of 24, the last month gives 24
    // whatever nroPago holds.
    const int n = dm.EsUltimoMesDelContrato(e.mes, e.anio) && alquiler.duracionContrato > 0
                      ? alquiler.duracionContrato
                      : e.nroPago;
    r->SetDetalle(o.idPago, alquiler, n, e.mes, e.anio, FormatearImporte(e.montoAlquiler, 2));
    if (e.montoMora > Importe())
        r->AgregarMora(FormatearImporte(e.montoMora, 2));
    if (ParametrosEmpresa.permiteGastoFijoPorcetaje)
        r->AgregarComprobantesEntregados(o.idPago);
    // With a cap in force the amounts are worked out again from the cap instead of from cobrado.
    if (r->AplicaTope()) {
        // The cap stored with the payment; the contract's when none was.
        const Importe tope = e.topeFacturable > Importe() ? e.topeFacturable : alquiler.TopeFacturableDelMes(n);
        r->SetAlquiler(tope);
        // Example: a cap of 100000, a proration of 10000, other concepts of 5000, discounts of
        // -2000 and a late fee of 1000 give 94000. Discounts are added, so they must come with
        // their own negative sign to lower the total.
        const Importe t = tope - r->ProrrateoTopeFacturable(n, e.mes, alquiler, e.anio) + r->TotalOtrosConceptos() +
                          r->TotalDescuentos() + e.montoMora;
        if (o.idPagoACuenta > 0) {
            r->SetPagoACuentaConTope(o.idPagoACuenta, t, moneda);
        } else {
            QString conceptoTope = QStringLiteral("ALQUILER");
            Importe monto = t;
            // Both conditions are needed to print a partial payment. With a total of 120000,
            // aCuenta at 50000 and t at 94000, the receipt shows 50000 as "PAGO A CUENTA". With
            // aCuenta at 100000 it shows 94000 as "ALQUILER", since the capped figure is never
            // exceeded.
            if (e.total != e.aCuenta && e.aCuenta < t) {
                monto = e.aCuenta;
                conceptoTope = QStringLiteral("PAGO A CUENTA");
            }
            r->SetTotales(FormatearImporte(monto, 2), palabras(moneda, monto), conceptoTope);
        }
    }
    r->MostrarFormaDePago(e.depositadoEnBanco);
    // Observations need the window's option, a stored value and some visible text; a note made
    // only of spaces adds nothing.
    if (o.imprimirObservaciones && e.hayObs && !e.obs.trimmed().isEmpty())
        r->AgregarObservaciones(e.obs);
    r->AgregarAvisoAjuste(n, e.mes, alquiler, e.anio);
    if (ParametrosEmpresa.cambiarLetraRecibo)
        r->SetLetraRecibo(o.letra);
    // Runs last, once every figure and text has been set, so the agency's variants act on a filled
    // receipt.
    r->AplicarVariantesEmpresa();
    return r;
}

// A text of exactly 45 characters is returned unchanged; one of 46 becomes 49, its first 45 plus
// the four of the suffix.
QString cortado(const QString &texto)
{
    return texto.size() > 45 ? texto.left(45) + QStringLiteral(" ...") : texto;
}

} // namespace

std::unique_ptr<TFImpresionPagoInqBase> ArmarReciboInquilino(Conexion &c, const OpcionesReciboInquilino &o,
                                                             bool paraMail)
{
    switch (FormatoReciboInquilino(ParametrosEmpresa.idFormatoImpPagoInq, paraMail)) {
    default:
        // The other layouts are not built yet: they print as the generic one.
        return armarGenerico(c, o);
    }
}

// The receipt is built and laid out once, and the same pages serve every copy, so all of them show
// identical figures. A failure at that stage ends the call before a printer is asked for.
int ImprimirReciboInquilino(const OpcionesReciboInquilino &o, bool conCopias, bool vistaPrevia, QWidget *padre,
                            Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    std::unique_ptr<TFImpresionPagoInqBase> r;
    PaginasInforme paginas;
    try {
        r = ArmarReciboInquilino(c, o);
        paginas = r->Maquetar();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir el recibo"), e);
        return 0;
    }
    // A negative setting counts as no copies. With a setting of 2, conCopias sends 3 jobs without
    // the preview and 2 with it, because the preview takes the place of the first print.
    int copias = conCopias ? std::max(0, ParametrosEmpresa.CantCopiasReciboInq) : 0;
    if (vistaPrevia)
        r->Previsualizar(NombreArchivoReciboInquilino(c, o.idPago, false), padre);
    else
        ++copias;
    // A preview without copies ends here, so the user isn't asked for a printer that would not be
    // used.
    if (copias == 0)
        return 0;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(r->QuickRep1.titulo);
    if (!ElegirImpresora(impresora, padre))
        return 0;
    int trabajos = 0;
    try {
        // The counter rises only after a job has gone out. An error on the third of three copies
        // stops the loop, and the call returns 2.
        for (int i = 0; i < copias; ++i) {
            ImprimirPaginas(impresora, paginas, r->QuickRep1.titulo);
            ++trabajos;
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir el recibo"), e);
    }
    return trabajos;
}

// With conNumero a blank receipt number is replaced by the payment key, giving for example an
// ending of "_Pago57". It reads the header again, so it throws just as leerEncabezado does when
// the payment isn't found.
QString NombreArchivoReciboInquilino(Conexion &c, int idPago, bool conNumero)
{
    const EncabezadoPago e = leerEncabezado(c, idPago);
    QString nombre = QStringLiteral("ReciboInquilino_") + NombreMes(e.mes) + QLatin1Char('_') + QString::number(e.anio);
    if (conNumero)
        nombre += QLatin1Char('_') +
                  (e.numRecibo.trimmed().isEmpty() ? QStringLiteral("Pago") + QString::number(idPago) : e.numRecibo.trimmed());
    return Carpetas::NombreArchivoLimpio(nombre, QStringLiteral("ReciboInquilino"));
}

QString GuardarReciboInquilinoPdf(const OpcionesReciboInquilino &o, QWidget *padre, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    try {
        // Built before the user is asked for a path, so a missing payment is reported without
        // first opening the file dialog.
        std::unique_ptr<TFImpresionPagoInqBase> r = ArmarReciboInquilino(c, o);
        const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QString ruta = ElegirArchivoParaGuardar(
                           QStringLiteral("Guardar"),
                           QDir(carpeta).filePath(NombreArchivoReciboInquilino(c, o.idPago, false) + QStringLiteral(".pdf")),
                           QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), padre)
                           .trimmed();
        if (ruta.isEmpty())
            return {};
        // The check ignores case: "recibo.PDF" is kept as it is, while "recibo" becomes
        // "recibo.pdf".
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

// The PDF must exist before the mail window opens, because it is attached by path. The path is
// returned however that window is closed, so a non-empty result means the file was written, not
// that the mail was sent.
QString EnviarReciboInquilinoPorMail(const OpcionesReciboInquilino &o, QWidget *padre, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    QString ruta;
    // Declared outside the try block, like the contract, because the subject and body of the mail
    // still need them after the PDF is written.
    EncabezadoPago e;
    TAlquiler alquiler(&c);
    try {
        e = leerEncabezado(c, o.idPago);
        alquiler.Cargar(e.idAlquiler);
        std::unique_ptr<TFImpresionPagoInqBase> r = ArmarReciboInquilino(c, o, true);
        if (!Carpetas::Asegurar(CarpetaRecibos()))
            throw ErrorArchivo(QStringLiteral("No se pudo crear la carpeta ") + CarpetaRecibos());
        // The name includes the receipt number or payment key here, since all mailed receipts
        // share one folder and the period alone would be the same for tenants paying the same
        // month.
        ruta = Carpetas::RutaSegura(CarpetaRecibos(),
                                    NombreArchivoReciboInquilino(c, o.idPago, true) + QStringLiteral(".pdf"));
        r->GuardarPdf(ruta);
    } catch (const std::exception &error) {
        MostrarErrorInesperado(QStringLiteral("enviar el recibo por mail"), error);
        return {};
    }
    const QString mes = NombreMes(e.mes);
    const QString anio = QString::number(e.anio);
    // With no current agency loaded, the name and address are left empty and the mail can still be
    // prepared.
    const QString nombreEmpresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString mailEmpresa = EmpresaActual ? EmpresaActual->email : QString();
    TFSendMail mail(padre);
    mail.SetConexion(&c);
    mail.SetDatos(alquiler.Inquilino.email.trimmed(),
                  nombreEmpresa + QStringLiteral(" | Recibo de pago alquiler ") + mes + QLatin1Char(' ') + anio,
                  {QStringLiteral("Estimado/a,"),
                   QStringLiteral("Le enviamos como documento adjunto el recibo de pago correspondiente a : "),
                   QString(), QStringLiteral("Señor/a : ") + cortado(alquiler.Inquilino.Nombre),
                   QStringLiteral("Inmueble : ") + cortado(alquiler.GetDescripcionInmueble()),
                   QStringLiteral("Mes : ") + mes, QStringLiteral("Año : ") + anio, QString(), QString(),
                   QStringLiteral("Por favor, si desea escribirnos enviar mails a : ") + mailEmpresa});
    mail.SetTitulo(QStringLiteral("Enviar recibo por mail"));
    mail.SetTipoEnvio(2);
    mail.AdjuntarArchivo(ruta);
    mail.SetMensajeExito(QStringLiteral("Se envió correctamente el recibo de pago por mail."));
    Modal::Ejecutar(mail);
    return ruta;
}

QString EnviarAvisoProxVtoWhatsApp(int idAlquiler, const Importe &total, const Importe &deuda, QWidget *padre,
                                   Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    TAlquiler alquiler(&c);
    try {
        alquiler.Cargar(idAlquiler);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("enviar el aviso por WhatsApp"), e);
        return {};
    }
    QStringList lineas;
    lineas << QStringLiteral("Estimado/a ") + alquiler.Inquilino.Nombre + QStringLiteral(", ");
    lineas << QStringLiteral("le recordamos que su alquiler se encuentra próximo a vencer. Fecha vto: ") +
                  FormatearFecha(alquiler.GetFechaProxVto()) + QStringLiteral(" Total $") + FormatearImporte(total, 2) +
                  QStringLiteral(" correspondiente al alquiler de : ") + cortado(alquiler.GetDescripcionInmueble()) +
                  QStringLiteral(". ");
    // The debt is compared in cents, so a remainder such as 0.004 adds no line. The test is for
    // inequality, so a negative debt does add one.
    if (ACentavos(deuda) != Importe())
        lineas << QStringLiteral("Deudas anteriores registradas: $") + FormatearImporte(deuda, 2) + QStringLiteral(" .");
    // The line holding a single space separates the notice from the closing. The message has six
    // lines with a previous debt and five without.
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

// Everything that can be read from the database is gathered before the editor opens, so a failed
// read leaves no voucher issued. Once the editor returns a key the voucher exists, and the
// remaining steps only link and show it.
int EmitirComprobanteDelPago(int idPago, bool recibo, QWidget *padre, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    // A column name can't be bound as a query parameter, so it is inserted into the SQL text. It
    // must stay one of these two literals and never come from input.
    const char *columna = recibo ? "idReciboElectronico" : "idFacturacion";
    EncabezadoPago e;
    TAlquiler alquiler(&c);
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
        // A null or zero key counts as no voucher yet, and the action may go on.
        if (existente > 0) {
            MostrarInformacion(QStringLiteral("El pago ya tiene su comprobante electrónico (número interno %1).")
                                   .arg(existente));
            return 0;
        }
        alquiler.Cargar(e.idAlquiler);
        // Each item has quantity 1 and the same amount as unit, net, with-tax and total price, so
        // no tax is split out of what the tenant paid.
        auto item = [](const QString &descripcion, const Importe &monto) {
            TItemFactura i;
            i.codigo = QStringLiteral("000");
            i.descripcion = descripcion;
            i.cantidad = 1;
            i.PcioUnit = i.netoUnit = i.PcioConIVA = i.Importe = monto;
            return i;
        };
        // The rent of every month the payment covers, as the receipt adds it up.
        const int meses = esRango(e) ? std::max(1, e.nroPagoHasta - e.nroPago + 1) : 1;
        items << item(QStringLiteral("Alquiler ") + NombreMes(e.mes) + QLatin1Char(' ') + QString::number(e.anio),
                      e.montoAlquiler.MultiplicarEntero(meses));
        // The join to the header is there to apply the agency filter to the lines, and it lets the
        // same parameters serve both queries. Ordering by idDetalle keeps the voucher's lines in a
        // stable order.
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT d.descripcion, d.monto FROM PagosAlquilerDet d "
                                                "JOIN PagosAlquilerEnc e ON e.idPago = d.idPagoAlquiler "
                                                "WHERE d.idPagoAlquiler = :idPago AND e.idEmpresa = :idEmpresa "
                                                "ORDER BY d.idDetalle"),
                                 p);
        while (q.next())
            items << item(LeerTexto(q.value(0)), LeerImporte(q.value(1)));
        if (e.montoMora > Importe())
            items << item(QStringLiteral("Punitorios"), e.montoMora);
    } catch (const std::exception &error) {
        MostrarErrorInesperado(QStringLiteral("emitir el comprobante electrónico"), error);
        return 0;
    }
    if (!ClienteFacturable(alquiler.Inquilino))
        return 0;

    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFFacturaABM), padre));
    auto *editor = dynamic_cast<ITFFacturaABM *>(ventana.get());
    // The cast gives null both when no dialog was created and when the dialog doesn't implement
    // the editor interface; either way nothing is issued.
    if (!editor)
        return 0;
    editor->Inicializar(QStringLiteral("A"), 0);
    editor->SetCliente(alquiler.Inquilino);
    if (recibo)
        editor->SetTipoRecibo();
    // A reference into alquiler, which therefore has to outlive this use. The owner goes in as the
    // third party on whose behalf the tenant is billed.
    const TPersona &duenio = alquiler.Inmueble.Propietario;
    editor->SetTercero(duenio.CUIT, duenio.Nombre);
    // A single refused item abandons the whole voucher before the window is shown, so none is
    // issued with lines left out.
    for (const TItemFactura &i : items)
        if (!editor->AgregarItem(i))
            return 0;
    Modal::Ejecutar(*ventana);
    const int id = editor->GetIdFactura();
    if (id <= 0)
        return 0;
    // The voucher is authorised: its link is stored at once and retried once;
    // when it still fails the user is told the voucher's number so the link
    // can be made by hand, and the action is not offered again on this print.
    for (int intento = 0; intento < 2; ++intento) {
        try {
            TFDMPagoAlquiler dm(&c);
            if (recibo)
                dm.SetReciboElectronico(idPago, id);
            else
                dm.SetPagoFacturado(idPago, id);
            // Leaves the loop after the first successful write; a first failure is passed over
            // silently and only the second is reported.
            break;
        } catch (const std::exception &error) {
            if (intento == 1)
                MostrarErrorInesperado(QStringLiteral("guardar en el pago el comprobante electrónico número interno ") +
                                           QString::number(id),
                                       error);
        }
    }
    // A fresh dialog is created to show the issued voucher by its key. If it can't be created the
    // step is skipped, and the result stays the same.
    std::unique_ptr<QDialog> detalle(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFFacturaABM), padre));
    if (auto *d = dynamic_cast<ITFFacturaABM *>(detalle.get())) {
        d->Inicializar(QStringLiteral("D"), id);
        Modal::Ejecutar(*detalle);
    }
    // Returned even when the link could not be stored, because the voucher has been issued and the
    // caller needs its key.
    return id;
}
