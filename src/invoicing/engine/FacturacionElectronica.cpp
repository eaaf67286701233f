/*
 * Turns stored vouchers into authorised ones by asking the tax authority for a CAE, and decides
 * when a test voucher can be deleted. ObtenerCAE runs autorizar, which opens a SesionComprobante
 * (files, access ticket, lock, client), compares numbers with the authority, checks the voucher,
 * commits it as pending and sent, and only then sends it. The row's estadoAFIP and fechaEnvioAFIP
 * are the shared record of progress: P with a send date means the outcome is unknown, and a later
 * attempt compares it with the authority before sending again. The pure helpers at the top build
 * codes, dates, bar codes and QR data.
 */
#include "invoicing/engine/FacturacionElectronica.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "invoicing/engine/BloqueoAFIP.h"
#include "invoicing/engine/CalculosFactura.h"
#include "invoicing/engine/CertificadosAFIP.h"
#include "invoicing/engine/GrabacionComprobantes.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "plataforma/afip/FirmaCMS.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <memory>

namespace FacturacionElectronica {

// ------------------------------------------------------------ pure helpers

int TipoComprobanteAFIP(const QString &tipo, const QString &letra)
{
    const QString t = tipo.trimmed().toUpper();
    const QString l = letra.trimmed().toUpper();
    // Rows follow fila (FA, ND, NC, RC) and columns follow columna (A, B, any other letter). "NC"
    // with "B" is row 2, column 1, so 8; "FA" with a blank letter falls in the last column, so 11.
    static const int Codigos[4][3] = {{1, 6, 11}, {2, 7, 12}, {3, 8, 13}, {4, 9, 15}};
    const int columna = l == QLatin1String("A") ? 0 : (l == QLatin1String("B") ? 1 : 2);
    const int fila = t == QLatin1String("FA")   ? 0
                     : t == QLatin1String("ND") ? 1
                     : t == QLatin1String("NC") ? 2
                     : t == QLatin1String("RC") ? 3
                                                : -1;
    // 255 marks an unknown voucher type. CodigoDeBarrasComprobante accepts two digits at most, so
    // such a type gets no bar code.
    return fila < 0 ? 255 : Codigos[fila][columna];
}

// Amounts are sent, and compared in coincide, as this two-decimal text. A half cent moves away
// from zero: 0.125 becomes 0.13.
QString ImporteAFIP(const Importe &importe)
{
    return importe.ATexto(2, ModoRedondeo::MitadLejosDeCero);
}

QString FechaAFIP(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("yyyyMMdd"));
}

// Reads the yyyyMMdd form that FechaAFIP writes: "20240315" is 15 March 2024. Another length gives
// a null date, and so do letters, because toInt turns them into 0 and no month or day is 0.
QDate FechaDesdeAFIP(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.size() != 8)
        return {};
    return QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
}

// Appends the check digit in place. Positions count from 1 at the left, odd ones weigh 3 and even
// ones 1. For "12345" the odd sum is 9 and the even sum 6; 3 * 9 + 6 = 33, whose last digit is 3,
// so 7 is appended. A character that is not a digit adds nothing but still takes up its position.
void AgregarDigitoVerificador(QString &digitos)
{
    int impares = 0;
    int pares = 0;
    for (int i = 0; i < digitos.size(); ++i) {
        const int d = digitos.at(i).digitValue();
        if (d < 0)
            continue;
        if ((i + 1) % 2 == 1)
            impares += d;
        else
            pares += d;
    }
    const int t = (3 * impares + pares) % 10;
    digitos += QString::number(t == 0 ? 0 : 10 - t);
}

QString CodigoDeBarrasComprobante(const QString &cuitEmisor, int tipoComprobante, int puntoVenta,
                                  const QString &cae, const QDate &vencimientoCae)
{
    const QString cuit = SoloDigitos(cuitEmisor);
    const QString digitosCae = SoloDigitos(cae);
    // Every part has its fixed width: one that does not fit gives no code
    // rather than one of another length.
    if (cuit.size() > 11 || tipoComprobante < 0 || tipoComprobante > 99 || puntoVenta < 0 || puntoVenta > 9999
        || digitosCae.size() > 14 || !vencimientoCae.isValid() || vencimientoCae.year() > 9999)
        return {};
    // Widths are 11 + 2 + 4 + 14 + 8 = 39, and the check digit makes 40, the length
    // CodigoDeBarrasDelComprobante expects of a stored code. A short CUIT or CAE is filled with
    // zeros on the left, so an empty one does not stop the code from being built.
    QString d = cuit.rightJustified(11, QLatin1Char('0')) + NumeroConCeros(2, tipoComprobante)
                + NumeroConCeros(4, puntoVenta) + digitosCae.rightJustified(14, QLatin1Char('0'))
                + FechaAFIP(vencimientoCae);
    AgregarDigitoVerificador(d);
    return d;
}

QString CodigoDeBarrasDelComprobante(const TDatosEncFac &enc, const QString &cuitEmisor)
{
    // The stored code wins when it has its 40 digits, so a reprint shows what was saved with the
    // authorisation even if the issuer's CUIT has changed since. Otherwise the code is worked out
    // again from the header and its CAE.
    const QString guardado = SoloDigitos(enc.codBarra);
    if (guardado.size() == 40)
        return guardado;
    return CodigoDeBarrasComprobante(cuitEmisor, TipoComprobanteAFIP(enc.tipo, enc.letra), enc.nroPuntoVenta,
                                     enc.datosCAE.CAE, enc.datosCAE.vencimientoCAE);
}

// Translates the program's VAT condition letters into the authority's code. 0 means the condition
// is not in the list; MotivoCondicionNoAdmitidaAFIP raises no objection for it and leaves the
// answer to the authority.
int CondicionIVAReceptor(const QString &idCondIva)
{
    const QString c = idCondIva.trimmed().toUpper();
    if (c == QLatin1String("RI"))
        return 1;
    if (c == QLatin1String("EX"))
        return 4;
    if (c == QLatin1String("CF"))
        return 5;
    if (c == QLatin1String("RM"))
        return 6;
    if (c == QLatin1String("NC"))
        return 7;
    return 0;
}

// An empty result means the date is accepted. Both ends of the window count as inside it, and
// DiasDePlazoAFIP is applied equally before and after the sending day. A voucher without a valid
// date gets a reason, with "(sin fecha)" in place of the date.
QString MotivoFechaFueraDePlazoAFIP(const QDate &fecha, const QDate &envio)
{
    if (fecha.isValid() && envio.isValid() && fecha >= envio.addDays(-DiasDePlazoAFIP)
        && fecha <= envio.addDays(DiasDePlazoAFIP))
        return {};
    return QStringLiteral("La fecha del comprobante %1 no la acepta AFIP (10016: Campo CbteFch Debe estar comprendido "
                          "en el rango N-5 y N+5 siendo N la fecha de envio del pedido de autorizacion para 1 - "
                          "Productos).")
        .arg(fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("(sin fecha)"));
}

QString MotivoFechaAnteriorAlUltimoAFIP(const QDate &fecha, const QDate &fechaUltimo)
{
    // Without a known last date there is nothing to compare, so no objection is raised. The same
    // day as the last voucher is accepted; only an earlier date, or none, gives a reason.
    if (!fechaUltimo.isValid() || (fecha.isValid() && fecha >= fechaUltimo))
        return {};
    return QStringLiteral("La fecha del comprobante %1 no la acepta AFIP (10016: El numero o fecha del comprobante no "
                          "se corresponde con el proximo a autorizar. Consultar metodo FECompUltimoAutorizado): el "
                          "último comprobante autorizado de ese tipo y punto de venta es del %2.")
        .arg(fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("(sin fecha)"),
             fechaUltimo.toString(QStringLiteral("dd/MM/yyyy")));
}

// Any letter other than A or B, a blank included, counts as class C. This matches the last column
// of the table in TipoComprobanteAFIP.
QString ClaseComprobanteAFIP(const QString &letra)
{
    const QString l = letra.trimmed().toUpper();
    return l == QLatin1String("A") || l == QLatin1String("B") ? l : QStringLiteral("C");
}

bool CondicionAdmitidaEnClase(int condicionIvaReceptor, const QString &letra)
{
    // The receiver condition codes each class admits. Class C has no list because the function
    // admits every condition there.
    static const QList<int> claseA = {1, 6, 13, 16};
    static const QList<int> claseB = {4, 5, 7, 8, 9, 10, 15};
    const QString clase = ClaseComprobanteAFIP(letra);
    if (clase == QLatin1String("A"))
        return claseA.contains(condicionIvaReceptor);
    if (clase == QLatin1String("B"))
        return claseB.contains(condicionIvaReceptor);
    return true;
}

QString MotivoCondicionNoAdmitidaAFIP(const QString &idCondIva, const QString &letra)
{
    // RI is code 1, which class A admits and class B does not, so RI on a B voucher returns the
    // reason. CF is code 5 and behaves the other way round. On class C nothing is refused.
    const int condicion = CondicionIVAReceptor(idCondIva);
    if (condicion == 0 || CondicionAdmitidaEnClase(condicion, letra))
        return {};
    const QString clase = ClaseComprobanteAFIP(letra);
    return QStringLiteral("La condición frente al IVA del cliente (%1) no la acepta AFIP en un comprobante clase %2 "
                          "(10243: Condicion frente al IVA del receptor %3 no permitida para comprobantes clase %2).")
        .arg(idCondIva.trimmed().toUpper(), clase)
        .arg(condicion);
}

QString MotivoAsociadoInexistenteAFIP(const QString &nroCompAsoc)
{
    return QStringLiteral("El comprobante asociado %1 no existe en AFIP (10041: Si el punto de venta del comprobante "
                          "asociado (campo <PtoVta> de <CbtesAsoc>) es electrónico, el número de comprobante debe obrar "
                          "en las bases del organismo para el punto de venta y tipo de comprobante informado).")
        .arg(nroCompAsoc.trimmed());
}

TDatosFacElectronica ArmarDatosFacElectronica(const TDatosEncFac &enc, const Importe &umbralDni, int tipoAsociado,
                                              const QDate &fechaAsociado)
{
    // Builds everything sent about a voucher from its stored header, with no database or network
    // access. The two optional arguments describe the voucher a credit note refers to; when they
    // are left out the type is assumed below and the date stays empty.
    TDatosFacElectronica d;
    d.tipoComprobante = TipoComprobanteAFIP(enc.tipo, enc.letra);
    d.numero = Facturacion::NumeroDeComprobante(enc.nro);
    d.puntoVenta = enc.nroPuntoVenta;
    d.fechaComprobante = FechaAFIP(enc.fecha);

    const QString cuit = SoloDigitos(enc.cuitCliente);
    // An eleven-digit CUIT counts only if it is not all zeros and passes VerificarCUIT. It matters
    // for final consumers alone: with other conditions type 80 is chosen whatever the CUIT looks
    // like.
    const bool cuitValido = cuit.size() == 11 && cuit != QLatin1String("00000000000")
                            && VerificarCUIT(FormatearCUIT(cuit)).EsValido();
    const QString dni = SoloDigitos(enc.dniCliente);
    if (enc.idCondIvaCliente.trimmed().toUpper() != QLatin1String("CF") || cuitValido) {
        d.tipoDocumento = 80;
        // Three cases: 80 with the CUIT, 96 with the DNI, 99 with zeros. A final consumer without
        // a valid CUIT, with a total of 1500, a threshold of 1000 and DNI 12345678 gets 96 and
        // "00012345678". With a total of 900 the same client gets 99, and the DNI is not sent.
        d.nroDocumento = cuit.isEmpty() ? QStringLiteral("0") : cuit;
    } else if (enc.total >= umbralDni && !dni.isEmpty()) {
        d.tipoDocumento = 96;
        d.nroDocumento = dni.rightJustified(11, QLatin1Char('0'));
    } else {
        d.tipoDocumento = 99;
        d.nroDocumento = QStringLiteral("00000000000");
    }
    d.concepto = 1;
    d.importeTotal = ImporteAFIP(enc.total);
    // The sum is rounded once, after adding. prepararFactura sends neto and neto2 again as
    // separate VAT entries, because each has its own rate.
    d.importeNeto = ImporteAFIP(enc.neto + enc.neto2);
    d.importeExento = ImporteAFIP(enc.exento);
    d.importeIVA = ImporteAFIP(enc.iva + enc.iva2);
    d.importeTributos = ImporteAFIP(enc.percepciones);
    d.alicuotaTributo = ImporteAFIP(enc.alicuotaPercepcion);
    d.moneda = QStringLiteral("PES");
    d.cotizacion = QStringLiteral("1.000");
    d.condicionIvaReceptor = CondicionIVAReceptor(enc.idCondIvaCliente);

    const QString tipo = enc.tipo.trimmed().toUpper();
    if (tipo == QLatin1String("NC") && !enc.nroCompAsoc.trimmed().isEmpty()) {
        const QString asoc = enc.nroCompAsoc.trimmed().toUpper();
        // Without the type of the stored voucher, an invoice of the same letter is assumed:
        // "B-0003-00000127" starts with B, so FA and B give 6.
        d.asociadoTipo = tipoAsociado > 0 ? tipoAsociado : TipoComprobanteAFIP(QStringLiteral("FA"), asoc.left(1));
        d.asociadoPuntoVenta = Facturacion::PuntoVentaDeComprobante(asoc);
        d.asociadoNumero = Facturacion::NumeroDeComprobante(asoc);
        if (fechaAsociado.isValid())
            d.asociadoFecha = FechaAFIP(fechaAsociado);
    } else if (tipo == QLatin1String("ND") && enc.fecha.isValid()) {
        // A debit note names a period instead of a voucher: from the first day of its month to its
        // own date. One dated 17 May 2024 gets 20240501 to 20240517.
        d.periodoDesde = FechaAFIP(QDate(enc.fecha.year(), enc.fecha.month(), 1));
        d.periodoHasta = FechaAFIP(enc.fecha);
    }
    return d;
}

// Goes through ArmarDatosFacElectronica so that the QR code shows the same voucher type and
// receiver document as the authorisation request. Pass the same umbralDni, or a final consumer's
// document may differ between the two.
DatosQR DatosQRComprobante(const TDatosEncFac &enc, const QString &cuitEmisor, const Importe &umbralDni)
{
    const TDatosFacElectronica f = ArmarDatosFacElectronica(enc, umbralDni);
    DatosQR d;
    d.fecha = enc.fecha;
    d.cuitEmisor = SoloDigitos(cuitEmisor);
    d.puntoVenta = f.puntoVenta;
    d.tipoComprobante = f.tipoComprobante;
    d.numero = f.numero;
    d.importe = enc.total;
    d.moneda = enc.moneda.trimmed().isEmpty() ? QStringLiteral("PES") : enc.moneda.trimmed();
    d.cotizacion = enc.cotizacion;
    d.tipoDocumento = f.tipoDocumento;
    d.nroDocumento = f.nroDocumento;
    d.cae = enc.datosCAE.CAE.trimmed();
    return d;
}

QString JsonQR(const DatosQR &d)
{
    // Written by hand so that the amounts stay exact decimals and the keys
    // keep their order.
    auto numero = [](const QString &digitos) {
        // JSON numbers cannot start with a zero, so "00012345678" becomes 12345678. Text without
        // digits gives 0, which keeps the JSON well formed.
        QString n = SoloDigitos(digitos);
        while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
            n.remove(0, 1);
        return n.isEmpty() ? QStringLiteral("0") : n;
    };
    auto cadena = [](const QString &t) {
        // Only ASCII letters and digits pass, so the quoted text needs no escaping.
        QString r;
        for (const QChar c : t)
            if (c.isLetterOrNumber() && c.unicode() < 128)
                r += c;
        return QLatin1Char('"') + r + QLatin1Char('"');
    };
    // A whole rate is written without decimals: "1.00" becomes 1, while "1.50" stays as it is.
    QString cotizacion = ImporteAFIP(d.cotizacion);
    if (cotizacion.endsWith(QLatin1String(".00")))
        cotizacion.chop(3);
    // The single arg call with all the values replaces every marker in one pass. Chained calls
    // could take a "%1" inside a value for a marker.
    return QStringLiteral("{\"ver\":1,\"fecha\":\"%1\",\"cuit\":%2,\"ptoVta\":%3,\"tipoCmp\":%4,\"nroCmp\":%5,"
                          "\"importe\":%6,\"moneda\":%7,\"ctz\":%8,\"tipoDocRec\":%9,\"nroDocRec\":%10,"
                          "\"tipoCodAut\":\"E\",\"codAut\":%11}")
        .arg(d.fecha.toString(QStringLiteral("yyyy-MM-dd")), numero(d.cuitEmisor), QString::number(d.puntoVenta),
             QString::number(d.tipoComprobante), QString::number(d.numero), ImporteAFIP(d.importe), cadena(d.moneda),
             cotizacion, QString::number(d.tipoDocumento), numero(d.nroDocumento), numero(d.cae));
}

// The JSON is plain ASCII by the time it is encoded, and base64 is too, so fromLatin1 loses
// nothing.
QString DireccionQR(const DatosQR &d, const QString &urlBase)
{
    return urlBase.trimmed() + QStringLiteral("?p=") + QString::fromLatin1(JsonQR(d).toUtf8().toBase64());
}

// ------------------------------------------------------------- settings

ConfiguracionAFIP ConfiguracionAFIP::DesdeInstalacion()
{
    // The new object starts with the defaults of its own members, and each one is passed as the
    // default of its setting. A missing or unusable entry therefore leaves the built-in value in
    // place.
    ConfiguracionAFIP c;
    const QString s = QStringLiteral("AFIP");
    auto texto = [&](const char *clave, const QString &defecto) {
        // A key that is present but blank counts as missing. ArchivoCA and CifradosAFIP are read
        // without this helper, so there a blank value stays blank.
        const QString v = LeerIniInstalacion(s, QLatin1String(clave), defecto).trimmed();
        return v.isEmpty() ? defecto : v;
    };
    auto segundos = [&](const char *clave, int defecto) {
        // Settings are in seconds and the options in milliseconds: "10" becomes 10000. Zero, a
        // negative number or text falls back to the default.
        bool ok = false;
        const int v = LeerIniInstalacion(s, QLatin1String(clave), QString::number(defecto)).trimmed().toInt(&ok);
        return (ok && v > 0 ? v : defecto) * 1000;
    };
    c.urlWsaaProduccion = texto("UrlWSAAProduccion", c.urlWsaaProduccion);
    c.urlWsaaHomologacion = texto("UrlWSAAHomologacion", c.urlWsaaHomologacion);
    c.urlWsfeProduccion = texto("UrlWSFEv1Produccion", c.urlWsfeProduccion);
    c.urlWsfeHomologacion = texto("UrlWSFEv1Homologacion", c.urlWsfeHomologacion);
    c.opciones.msConexion = segundos("SegundosConexion", 10);
    c.opciones.msLlamada = segundos("SegundosLlamada", 60);
    c.opciones.msLogin = segundos("SegundosLogin", 90);
    c.opciones.archivoCA = LeerIniInstalacion(s, QStringLiteral("ArchivoCA"), QString()).trimmed();
    c.cifradosAutoridad = LeerIniInstalacion(s, QStringLiteral("CifradosAFIP"), c.cifradosAutoridad).trimmed();
    // A threshold that cannot be read or is negative is ignored. Zero is accepted and makes every
    // total reach it, so any DNI present is sent.
    bool ok = false;
    const Importe umbral =
        Importe::DesdeTexto(LeerIniInstalacion(s, QStringLiteral("UmbralDNIConsumidorFinal"), QStringLiteral("1000.00")),
                            &ok);
    if (ok && umbral >= Importe())
        c.umbralDni = umbral;
    c.urlQR = texto("UrlQR", c.urlQR);
    return c;
}

OpcionesAFIP ConfiguracionAFIP::OpcionesPara(const QString &url) const
{
    // Works on a copy, so the configuration itself keeps the options without ciphers. The special
    // cipher list is given only to the authority's own hosts; for any other address the field is
    // emptied.
    OpcionesAFIP o = opciones;
    const QString host = QUrl(url.trimmed()).host().toLower();
    bool autoridad = false;
    for (const char *dominio : {"afip.gov.ar", "afip.gob.ar", "arca.gob.ar"}) {
        const QString d = QLatin1String(dominio);
        // The added dot makes the comparison respect label borders: subdomains match, while a
        // longer name that merely ends in the same letters does not.
        if (host == d || host.endsWith(QLatin1Char('.') + d))
            autoridad = true;
    }
    o.cifrados = autoridad ? cifradosAutoridad : QString();
    return o;
}

// ----------------------------------------------------------- authorisation

namespace {

// Used in three places that must agree: the ticket request, the key of the cached row and the name
// of the ticket lock.
const QString Servicio = QStringLiteral("wsfe");

// A failure of the attempt: `incierta` when the voucher may have reached
// the authority, `sinConexion` when the authority's services could not be
// reached at all.
class FallaAFIP : public ErrorVardelia
{
public:
    // intentar reads these flags to choose the final state. incierta is looked at first, so a lost
    // connection after something may have gone out ends as uncertain and not as unconnected. With
    // both false the attempt ends as refused.
    explicit FallaAFIP(const QString &mensaje, bool incierta = false, bool sinConexion = false)
        : ErrorVardelia(mensaje), m_incierta(incierta), m_sinConexion(sinConexion)
    {
    }
    bool Incierta() const { return m_incierta; }
    bool SinConexion() const { return m_sinConexion; }

private:
    bool m_incierta;
    bool m_sinConexion;
};

// The voucher service's answer to a query of a voucher it does not hold.
constexpr int CodigoSinDatosAFIP = 602;

const QString MensajeSinConexionAFIP = QStringLiteral("No hay conexión con el servicio de AFIP. Verifique la conexión de "
                                                  "esta computadora a la red y a Internet.");

// Times are stored as UTC text in the form that leerUtc reads back, so desks with different time
// zones compare the same instant.
QVariant ahoraUtc()
{
    return Reloj::Ahora().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The database driver may return a date-time or a text. From a text only the first 19 characters
// count: "2024-03-15T10:20:30.500" is read as "2024-03-15 10:20:30". Null or unreadable values
// give a null date.
QDateTime leerUtc(const QVariant &v)
{
    if (v.isNull())
        return {};
    QDateTime d = v.metaType() == QMetaType::fromType<QDateTime>()
                      ? v.toDateTime()
                      : QDateTime::fromString(v.toString().left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        return {};
    // Relabels the value as UTC without shifting the clock time, because the column already holds
    // UTC. Converting it here would move each expiry by the local offset.
    d.setTimeSpec(Qt::UTC);
    return d;
}

// ---- the access-ticket cache

// The authentication service issues one ticket per certificate, service and
// environment, whichever CUIT it then represents (delegations): the cache is
// keyed so. Its rows are written with an empty cuit; rows keyed by CUIT,
// written by earlier versions, are still read (they hold a ticket of the
// same certificate).
struct ClaveTicket {
    bool produccion = false;
    // The certificate's fingerprint, as FirmaCMS::LeerCertificado gives it. Two points of sale
    // using the same certificate therefore share one ticket, even if their files have different
    // names.
    QString huella;
    Parametros Parametros_() const
    {
        return {{QStringLiteral("servicio"), Servicio},
                {QStringLiteral("produccion"), produccion ? 1 : 0},
                {QStringLiteral("certificado"), huella}};
    }
    QString Nombre() const
    {
        // Built from the same three values as the row's key, so desks that would ask for the same
        // ticket wait for each other and others do not.
        return QStringLiteral("ticket|%1|%2|%3").arg(Servicio, produccion ? QStringLiteral("P") : QStringLiteral("H"),
                                                    huella);
    }
};

struct Ticket {
    QString token;
    QString sign;
    QDateTime expiracion; // UTC
    // When a ticket was last asked for, whether or not an answer arrived. obtenerTicket uses it to
    // tell by when a lost ticket must have expired.
    QDateTime ultimoPedido; // UTC
    // Used until it really expires: the authentication service refuses a new
    // ticket while this one is in force.
    bool Vigente() const
    {
        return !token.isEmpty() && !sign.isEmpty() && expiracion.isValid() && Reloj::Ahora().toUTC() < expiracion;
    }
};

// Says nothing about cuit, so reading covers all the certificate's rows. The functions that write
// add their own condition on cuit.
const QString CondicionTicket =
    QStringLiteral(" WHERE servicio = :servicio AND produccion = :produccion AND certificado = :certificado");

// The ticket of the certificate that expires last, and the last time one was
// asked for.
Ticket leerTicket(Conexion &c, const ClaveTicket &k)
{
    // The result can combine two rows: the request time is the latest of any row, while token,
    // sign and expiry come together from the row that expires last. The time is taken before the
    // secrets are opened, so a row whose ticket cannot be used still counts as a request.
    Ticket t;
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT token, sign, expiracion, ultimoPedido FROM TicketsAccesoAFIP")
                                 + CondicionTicket,
                             k.Parametros_());
    while (q.next()) {
        const QDateTime pedido = leerUtc(q.value(3));
        if (pedido.isValid() && (!t.ultimoPedido.isValid() || pedido > t.ultimoPedido))
            t.ultimoPedido = pedido;
        Ticket fila;
        fila.expiracion = leerUtc(q.value(2));
        try {
            fila.token = AbrirSecreto(LeerTexto(q.value(0)));
            fila.sign = AbrirSecreto(LeerTexto(q.value(1)));
        } catch (const ErrorVardelia &) {
            // Sealed under another installation's key: as if there were none.
            continue;
        }
        // A row with only a request time, as anotarPedido leaves it when the certificate is new,
        // holds no ticket and is passed over.
        if (fila.token.isEmpty() || fila.sign.isEmpty() || !fila.expiracion.isValid())
            continue;
        if (t.token.isEmpty() || fila.expiracion > t.expiracion) {
            t.token = fila.token;
            t.sign = fila.sign;
            t.expiracion = fila.expiracion;
        }
    }
    return t;
}

// Writes the certificate's row with the given values (inserting it when new).
void escribirTicket(Conexion &c, const ClaveTicket &k, const QString &asignaciones, Parametros valores)
{
    // valores ends up with both the new values and the key, since the UPDATE names both. When no
    // row matches, one is inserted with its key alone and the same UPDATE runs again, so
    // asignaciones is the only place that lists the columns to change.
    valores.Unir(k.Parametros_());
    const QString condicion = CondicionTicket + QStringLiteral(" AND cuit = ''");
    Transaccion t(c);
    if (c.Modificar(QStringLiteral("UPDATE TicketsAccesoAFIP SET ") + asignaciones + condicion, valores) == 0) {
        c.Modificar(QStringLiteral("INSERT INTO TicketsAccesoAFIP (cuit, servicio, produccion, certificado)"
                                   " VALUES ('', :servicio, :produccion, :certificado)"),
                    k.Parametros_());
        c.Modificar(QStringLiteral("UPDATE TicketsAccesoAFIP SET ") + asignaciones + condicion, valores);
    }
    t.Confirmar();
}

// A new ticket replaces every one the certificate had.
void guardarTicket(Conexion &c, const ClaveTicket &k, const QString &token, const QString &sign,
                   const QDateTime &expiracion)
{
    // Clearing the other rows and writing the new ticket belong to one transaction, so no reader
    // finds the certificate without either. escribirTicket opens a Transaccion of its own inside
    // this one. Only the secrets and expiry are cleared; the rows keep their request time.
    Transaccion t(c);
    c.Modificar(QStringLiteral("UPDATE TicketsAccesoAFIP SET token = NULL, sign = NULL, expiracion = NULL")
                    + CondicionTicket + QStringLiteral(" AND cuit <> ''"),
                k.Parametros_());
    escribirTicket(c, k, QStringLiteral("token = :token, sign = :sign, expiracion = :expiracion"),
                   {{QStringLiteral("token"), SellarSecreto(token)},
                    {QStringLiteral("sign"), SellarSecreto(sign)},
                    {QStringLiteral("expiracion"), expiracion.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    t.Confirmar();
}

// Touches the request time alone: a ticket already stored in the row stays there, and
// obtenerTicket may still fall back on it.
void anotarPedido(Conexion &c, const ClaveTicket &k)
{
    escribirTicket(c, k, QStringLiteral("ultimoPedido = :ahora"), {{QStringLiteral("ahora"), ahoraUtc()}});
}

QString textoFecha(const QDateTime &utc)
{
    return utc.toLocalTime().toString(QStringLiteral("dd/MM/yyyy 'a las' HH:mm"));
}

// Here clave is the key of the ticket cache, not the private key, whose file is rutaClave. Both
// files are needed only when a new ticket has to be signed for.
struct Credenciales {
    QString rutaCertificado;
    QString rutaClave;
    ClaveTicket clave;
};

// The access ticket of the certificate: the cached one until it expires,
// otherwise a new one asked under the ticket lock. `rechazado` is a token
// the invoice service refused as expired: a new one is asked once (unless
// another desk already replaced it). When the authentication service answers
// that a ticket of the certificate is still in force, the cached one is that
// ticket and is used.
Ticket obtenerTicket(Conexion &c, const ConfiguracionAFIP &cfg, const Credenciales &cr, bool produccion,
                     const FuncionLog &log, const QString &rechazado = {})
{
    // First look without the lock, so the usual case of a ticket in force costs one query. After a
    // refusal this shortcut is skipped, because the stored ticket may be the refused one.
    Ticket t = leerTicket(c, cr.clave);
    if (rechazado.isEmpty() && t.Vigente()) {
        log(QStringLiteral("Ticket de acceso vigente hasta el ") + textoFecha(t.expiracion), 1);
        return t;
    }
    BloqueoAFIP bloqueo(c, cr.clave.Nombre());
    // Read again under the lock: another desk may have stored a new ticket while this one waited.
    // Without it, both would ask, and the service refuses a second ticket while one is in force.
    t = leerTicket(c, cr.clave);
    if (t.Vigente() && t.token != rechazado) {
        log(QStringLiteral("Ticket de acceso vigente hasta el ") + textoFecha(t.expiracion), 1);
        return t;
    }
    // Kept aside for the messages below, since anotarPedido is about to replace the stored time
    // with the present one.
    const QDateTime pedidoAnterior = t.ultimoPedido;

    log(QStringLiteral("Creando WSAA"), 0);
    ClienteWSAA wsaa(cfg.OpcionesPara(produccion ? cfg.urlWsaaProduccion : cfg.urlWsaaHomologacion));
    log(QStringLiteral("WSAA creado - Version:") + wsaa.version() + QStringLiteral(" Path:") + wsaa.InstallDir(), 1);
    log(QStringLiteral("WSAA - Creando TRA"), 1);
    const QByteArray tra = wsaa.CreateTRA(Servicio, 2400);
    log(QStringLiteral("WSAA - TRA Creado"), 1);
    log(QStringLiteral("WSAA - Firmando TRA"), 1);
    const QByteArray firmado = wsaa.SignTRA(tra, cr.rutaCertificado, cr.rutaClave);
    log(QStringLiteral("WSAA - TRA Firmado"), 1);
    const QString url = produccion ? cfg.urlWsaaProduccion : cfg.urlWsaaHomologacion;
    log(QStringLiteral("WSAA - Conectando a ") + url, 0);
    // A failure here comes before anotarPedido, so the last request time is not moved by an
    // attempt that asked for nothing.
    if (!wsaa.Conectar(QString(), url, QString()))
        throw FallaAFIP(wsaa.Excepcion);
    log(QStringLiteral("WSAA - Obteniendo Ticket de Acceso"), 0);
    // When the ticket was asked for is kept before asking, so that a ticket
    // issued but never received can be told to expire at most 12 hours later.
    anotarPedido(c, cr.clave);
    if (!wsaa.LoginCMS(firmado)) {
        log(QStringLiteral("ERROR: ") + wsaa.Excepcion, 0);
        if (!wsaa.Traceback.isEmpty())
            log(QStringLiteral("WSAA - ") + wsaa.Traceback, 1);
        // The service says a ticket is in force, so asking again is useless. The choices are to
        // use the stored one, or to tell the user when the unknown one will have expired.
        if (wsaa.YaAutenticado) {
            // The ticket in force is the cached one (the clocks differ), unless
            // the invoice service has just refused that one as expired.
            if (!t.token.isEmpty() && !t.sign.isEmpty() && t.token != rechazado) {
                log(QStringLiteral("WSAA informa un ticket de acceso vigente: se usa el guardado"), 0);
                return t;
            }
            // The ticket in force was issued at the latest when a ticket was
            // last asked for (a reply that never arrived) and lasts 12 hours.
            const QDateTime vence = pedidoAnterior.isValid() ? pedidoAnterior.addSecs(12 * 3600) : QDateTime();
            const QString hasta =
                (vence.isValid() ? QStringLiteral("vence a más tardar el ") + textoFecha(vence)
                                 : QStringLiteral("vence a más tardar 12 horas después de haber sido emitido"))
                + QStringLiteral("; a partir de entonces podrá autorizar comprobantes con este punto de venta.");
            if (!t.token.isEmpty() && t.token == rechazado) {
                // No ticket was asked for in the last 12 hours: the one in
                // force is the stored one, expired by the invoice service's
                // clock and not yet by the authentication service's.
                if (!vence.isValid() || vence <= Reloj::Ahora())
                    throw FallaAFIP(QStringLiteral("AFIP informa que el ticket de acceso de este certificado venció, "
                                                   "pero su servicio de autenticación todavía no emite uno nuevo. "
                                                   "Vuelva a intentar en unos minutos."));
                throw FallaAFIP(QStringLiteral("AFIP informa que el ticket de acceso guardado para este certificado "
                                               "venció, y su servicio de autenticación no emite uno nuevo porque da "
                                               "por vigente el último que se le pidió, perdido por una comunicación "
                                               "interrumpida o emitido para otra instalación. Ese ticket ")
                                + hasta);
            }
            throw FallaAFIP(QStringLiteral("AFIP informa que ya hay un ticket de acceso vigente para este certificado, "
                                           "emitido para otra instalación o perdido por una comunicación "
                                           "interrumpida. Ese ticket ")
                            + hasta);
        }
        // Tested only after YaAutenticado, and raised as not uncertain: only a ticket was being
        // asked for, no voucher was on its way.
        if (wsaa.SinConexion)
            throw FallaAFIP(MensajeSinConexionAFIP, false, true);
        throw FallaAFIP(QStringLiteral("Error al Autenticar: ") + wsaa.Excepcion);
    }
    // Stored while the ticket lock is still held, so a waiting desk finds it in its second read.
    guardarTicket(c, cr.clave, wsaa.Token, wsaa.Sign, wsaa.Expiracion);
    // Only labels are logged for the token and the sign; their values are credentials and stay out
    // of these lines.
    log(QStringLiteral("WSAA - Token: "), 1);
    log(QStringLiteral("WSAA - Sing: "), 1);
    log(QStringLiteral("Autenticacion exitosa"), 0);
    Ticket nuevo;
    nuevo.token = wsaa.Token;
    nuevo.sign = wsaa.Sign;
    // Turned into UTC because Vigente compares it with a UTC time.
    nuevo.expiracion = wsaa.Expiracion.toUTC();
    return nuevo;
}

// ---- the voucher's row

struct EstadoFila {
    QString nro;
    QString estado;
    // True when fechaEnvioAFIP is not null, which is the mark that the voucher may have reached
    // the authority. marcarEnviado sets it; liberarNumero and anotarRespuesta clear it when the
    // number was not used.
    bool enviado = false;
    // What it was last sent with (empty for a voucher sent by an earlier
    // version, or never sent).
    QString certificado;
    QString clavePriv;
    QString cuit;
};

// AsignarIdEmpresa adds the company that the statements on FacturasEnc compare with :idEmpresa, so
// an id of another company matches no row.
Parametros claveFactura(const ContextoDeTrabajo &ctx, int idFactura)
{
    Parametros p{{QStringLiteral("idFactura"), idFactura}};
    AsignarIdEmpresa(p, ctx);
    return p;
}

EstadoFila leerFila(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT nro, estadoAFIP, fechaEnvioAFIP, certificadoAFIP, clavePrivAFIP,"
                                            " cuitAFIP FROM FacturasEnc"
                                            " WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"),
                             claveFactura(ctx, idFactura));
    if (!q.next())
        throw FallaAFIP(QStringLiteral("No se encontró el comprobante."));
    EstadoFila f;
    f.nro = LeerTexto(q.value(0)).trimmed();
    f.estado = LeerTexto(q.value(1)).trimmed();
    f.enviado = !q.value(2).isNull();
    f.certificado = LeerTexto(q.value(3)).trimmed();
    f.clavePriv = LeerTexto(q.value(4)).trimmed();
    f.cuit = LeerTexto(q.value(5)).trimmed();
    return f;
}

// Makes room for `nro` on the voucher `idFactura`: another voucher holding
// that number locally while it never reached the authority (pending and
// never sent, or refused) moves to the first free number; one that may
// have reached it stops the attempt.
void liberarNumero(Conexion &c, const ContextoDeTrabajo &ctx, const TDatosEncFac &enc, const QString &nro)
{
    // Search and renumbering share one transaction, and the row is read with EjecutarBloqueando,
    // so its state cannot change between the test and the UPDATE.
    Transaccion t(c);
    QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT idFactura, estadoAFIP, fechaEnvioAFIP FROM FacturasEnc"
                                                      " WHERE idSucursal = :idSucursal AND EnProduccion = :produccion"
                                                      " AND tipo = :tipo AND nro = :nro AND idFactura <> :idFactura"),
                                       {{QStringLiteral("idSucursal"), enc.idSucursal},
                                        {QStringLiteral("produccion"), enc.enProduccion ? 1 : 0},
                                        {QStringLiteral("tipo"), enc.tipo},
                                        {QStringLiteral("nro"), nro},
                                        {QStringLiteral("idFactura"), enc.idFactura}});
    if (!q.next()) {
        t.Confirmar();
        return;
    }
    const int otro = q.value(0).toInt();
    const QString estado = LeerTexto(q.value(1)).trimmed();
    const bool enviado = !q.value(2).isNull();
    // Closes the result before further statements run on the same connection.
    q.finish();
    // Only a refused voucher, or a pending one that was never sent, can give up its number. Moving
    // one that was sent would break the link with what the authority may have recorded under that
    // number.
    if (!(estado == QLatin1String("R") || (estado == QLatin1String("P") && !enviado)))
        throw FallaAFIP(QStringLiteral("El número %1 lo tiene otro comprobante enviado a AFIP cuyo resultado no se "
                                       "confirmó. Verifique ese comprobante antes de autorizar otro.")
                            .arg(nro));
    const qint64 ultimo = Facturacion::UltimoNumeroGuardado(c, enc.idSucursal, enc.enProduccion, enc.tipo, enc.letra,
                                                            enc.nroPuntoVenta);
    // The new number lies above both the last one stored and the wanted one. With 126 stored last
    // and 127 wanted, the other voucher moves to 128; taking only the last stored plus one would
    // give it 127 again.
    const QString libre = Facturacion::NumeroComprobante(
        enc.letra, enc.nroPuntoVenta, qMax(ultimo, Facturacion::NumeroDeComprobante(nro)) + 1);
    // The send time is cleared along with the move, because nothing was ever sent under the new
    // number.
    c.ModificarUna(QStringLiteral("UPDATE FacturasEnc SET nro = :nro, fechaEnvioAFIP = NULL"
                                  " WHERE idFactura = :otro AND idEmpresa = :idEmpresa"),
                   {{QStringLiteral("nro"), libre}, {QStringLiteral("otro"), otro},
                    {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    t.Confirmar();
}

// The files and CUIT a voucher is sent with.
struct EnvioAFIP {
    QString certificado; // file names in the certificate folder
    QString clavePriv;
    QString cuit;        // digits
};

void marcarEnviado(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura, const QString &nro,
                   const QByteArray &pedido, const EnvioAFIP &envio)
{
    // Has to be committed before the request goes out. If the program stops while waiting, the row
    // already says P with a send time and the number, certificate and CUIT used, which is what a
    // later attempt needs to look the voucher up.
    Parametros p = claveFactura(ctx, idFactura);
    p.Set(QStringLiteral("nro"), nro);
    p.Set(QStringLiteral("ahora"), ahoraUtc());
    p.Set(QStringLiteral("pedido"), QString::fromUtf8(pedido));
    p.Set(QStringLiteral("certificado"), envio.certificado);
    p.Set(QStringLiteral("clave"), envio.clavePriv);
    p.Set(QStringLiteral("cuit"), envio.cuit);
    Transaccion t(c);
    // The condition on estadoAFIP keeps a voucher authorised by another desk meanwhile from being
    // set back to pending; the attempt then stops before sending. A refused voucher becomes
    // pending again here.
    c.ModificarUna(QStringLiteral("UPDATE FacturasEnc SET nro = :nro, estadoAFIP = 'P', fechaEnvioAFIP = :ahora,"
                                  " pedidoAFIP = :pedido, certificadoAFIP = :certificado, clavePrivAFIP = :clave,"
                                  " cuitAFIP = :cuit WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"
                                  " AND estadoAFIP IN ('P', 'R')"),
                   p, QStringLiteral("El comprobante ya no está pendiente de autorización."));
    t.Confirmar();
}

// Best effort: the state and what the authority answered.
void anotarRespuesta(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura, const QString &estado,
                     const QString &respuesta, bool enviado)
{
    // Failures are swallowed because the callers go on to throw the reason of the attempt, which
    // matters more. If the write is lost after sending, the row stays as marcarEnviado left it,
    // pending and sent, so the next attempt checks with the authority.
    try {
        Parametros p = claveFactura(ctx, idFactura);
        p.Set(QStringLiteral("estado"), estado);
        p.Set(QStringLiteral("respuesta"), respuesta.left(200000));
        Transaccion t(c);
        // With enviado false the send time is cleared, and later attempts treat the voucher as one
        // that never went out. An authorised row is left untouched by the condition on the state.
        c.Modificar(QStringLiteral("UPDATE FacturasEnc SET estadoAFIP = :estado, respuestaAFIP = :respuesta")
                        + (enviado ? QString() : QStringLiteral(", fechaEnvioAFIP = NULL"))
                        + QStringLiteral(" WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"
                                         " AND estadoAFIP IN ('P', 'R')"),
                    p);
        t.Confirmar();
    } catch (const std::exception &) {
    }
}

// CAE, due date, bar code, number, state and counter in one transaction,
// tried a few times.
void grabarAutorizacion(Conexion &c, const ContextoDeTrabajo &ctx, TDatosEncFac &enc, qint64 numero, const QString &cae, const QDate &vence,
                        const QString &codBarra, const QString &respuesta)
{
    const QString nro = Facturacion::NumeroComprobante(enc.letra, enc.nroPuntoVenta, numero);
    QString ultimoError;
    // Three tries with 200 ms between them, since by now the authority has given its number and a
    // passing database error should not lose it. Each try opens a new transaction.
    for (int intento = 0; intento < 3; ++intento) {
        try {
            Parametros p = claveFactura(ctx, enc.idFactura);
            p.Set(QStringLiteral("nro"), nro);
            p.Set(QStringLiteral("cae"), cae);
            p.Set(QStringLiteral("vence"), vence);
            p.Set(QStringLiteral("codBarra"), codBarra);
            p.Set(QStringLiteral("respuesta"), respuesta.left(200000));
            Transaccion t(c);
            // The condition estadoAFIP <> 'A' keeps an authorisation already stored from being
            // overwritten.
            c.ModificarUna(QStringLiteral("UPDATE FacturasEnc SET nro = :nro, CAE = :cae, vencCae = :vence,"
                                          " codBarra = :codBarra, estadoAFIP = 'A', respuestaAFIP = :respuesta"
                                          " WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"
                                          " AND estadoAFIP <> 'A'"),
                           p);
            Facturacion::GrabarProximoNumero(c, ctx, enc.idSucursal, enc.tipo, enc.letra, numero);
            t.Confirmar();
            // The caller's header changes only after the commit, so a failed try leaves it as it
            // was.
            enc.nro = nro;
            enc.datosCAE.CAE = cae;
            enc.datosCAE.vencimientoCAE = vence;
            enc.datosCAE.resultado = QStringLiteral("A");
            enc.codBarra = codBarra;
            enc.nroAutorizado = QString::number(numero);
            enc.aprobado = true;
            return;
        } catch (const ErrorVardelia &e) {
            ultimoError = e.TextoCompleto();
            QThread::msleep(200);
        }
    }
    // Raised as uncertain although the CAE is known: the row is still pending and sent, and the
    // next attempt finds the voucher at the authority and stores the CAE through
    // adoptarAutorizacion.
    throw FallaAFIP(QStringLiteral("AFIP autorizó el comprobante %1 (CAE %2) pero no se pudo guardar la autorización: "
                                   "el comprobante queda pendiente y se completará al reintentar.\n")
                        .arg(nro, cae)
                        + ultimoError,
                    true);
}

// Compares as numbers because the two sides pad differently: "00012345678" and "12345678" are the
// same document. Text that is no number counts as 0.
bool mismoDocumento(const QString &a, const QString &b)
{
    return a.toLongLong() == b.toLongLong();
}

// What the authority recorded is this voucher.
bool coincide(const ComprobanteAFIP &r, const TDatosFacElectronica &d)
{
    // The recorded total is parsed and written again with ImporteAFIP, so "121" and "121.00" are
    // equal. Type, point of sale and number are not compared, since they were the keys of the
    // query. Total, document and date must all agree, because the number may have been used by a
    // different voucher.
    bool ok = false;
    const Importe total = Importe::DesdeTexto(r.ImpTotal, &ok);
    return r.encontrado && !r.CodAutorizacion.isEmpty() && ok && ImporteAFIP(total) == d.importeTotal
           && r.DocTipo == d.tipoDocumento && mismoDocumento(r.DocNro, d.nroDocumento)
           && r.CbteFch == d.fechaComprobante;
}

void prepararFactura(ClienteWSFEv1 &fe, const TDatosEncFac &enc, const TDatosFacElectronica &d,
                     const QString &cuitEmisor, const FuncionLog &log)
{
    // Starts the request that the calls below add to, so it has to come first. The number is
    // passed twice because the request covers a range, here of a single voucher. d must be
    // complete by now: its number, and the date of the associated voucher that
    // comprobarAntesDeEnviar may fill in.
    if (!fe.CrearFactura(d.concepto, d.tipoDocumento, d.nroDocumento, d.tipoComprobante, d.puntoVenta, d.numero,
                         d.numero, d.importeTotal, QStringLiteral("0.00"), d.importeNeto, d.importeIVA,
                         d.importeTributos, d.importeExento, d.fechaComprobante, QString(), QString(), QString(),
                         d.moneda, d.cotizacion)) {
        log(QStringLiteral("WSFEv1 Error al crear la Factura"), 0);
        throw FallaAFIP(QStringLiteral("Los datos del comprobante no son válidos para AFIP."));
    }
    log(QStringLiteral("WSFEv1 Factura creada"), 1);
    fe.SetCondicionIVAReceptor(d.condicionIvaReceptor);
    if (d.asociadoNumero > 0
        && !fe.AgregarCbteAsoc(d.asociadoTipo, d.asociadoPuntoVenta, d.asociadoNumero, cuitEmisor, d.asociadoFecha))
        throw FallaAFIP(QStringLiteral("El comprobante asociado de la nota de crédito no es válido."));
    if (!d.periodoDesde.isEmpty() && !fe.AgregarPeriodoAsoc(d.periodoDesde, d.periodoHasta))
        throw FallaAFIP(QStringLiteral("El período asociado de la nota de débito no es válido."));
    bool ok = true;
    // Compared as text because ImporteAFIP has already rounded it: a perception of 0.004 is "0.00"
    // and adds no entry.
    if (d.importeTributos != QLatin1String("0.00")) {
        ok = fe.AgregarTributo(2, QStringLiteral("Percepciones Ingresos Brutos"), d.importeNeto, d.alicuotaTributo,
                               d.importeTributos);
        log(ok ? QStringLiteral("WSFEv1 Percep. de IIBB. Agregadas")
               : QStringLiteral("WSFEv1 Error al agregar las Percep. de IIBB."),
            ok ? 1 : 0);
    }
    if (ok && !enc.neto.EsCero() && !enc.iva.EsCero()) {
        // Each rate has its own entry, 5 for 21% and 4 for 10.5%. A neto of 1000 with iva 210 adds
        // (5, "1000.00", "210.00"); a neto2 of 200 with iva2 21 adds (4, "200.00", "21.00"). Once
        // one entry fails, ok skips the rest and the check below stops the attempt.
        ok = fe.AgregarIva(5, ImporteAFIP(enc.neto), ImporteAFIP(enc.iva));
        log(ok ? QStringLiteral("WSFEv1 IVA agregado") : QStringLiteral("WSFEv1 Error al agregar el IVA 21%"), ok ? 1 : 0);
    }
    if (ok && !enc.neto2.EsCero()) {
        ok = fe.AgregarIva(4, ImporteAFIP(enc.neto2), ImporteAFIP(enc.iva2));
        log(ok ? QStringLiteral("WSFEv1 IVA agregado") : QStringLiteral("WSFEv1 Error al agregar el IVA 10,5%"),
            ok ? 1 : 0);
    }
    if (!ok)
        throw FallaAFIP(QStringLiteral("No se pudieron agregar los importes del comprobante."));
    if (enc.terceros) {
        // A voucher issued for a third party carries three optional fields: a flag, the third
        // party's CUIT in digits and the name. They are added in this order.
        const QList<QPair<QString, QString>> opcionales = {{QStringLiteral("17"), QStringLiteral("1")},
                                                          {QStringLiteral("1801"), SoloDigitos(enc.cuitTercero)},
                                                          {QStringLiteral("1802"), enc.nombreTercero}};
        for (const auto &[id, valor] : opcionales) {
            if (!fe.AgregarOpcional(id, valor)) {
                log(QStringLiteral("WSFEv1 Error RG 4004-E ") + id, 0);
                break;
            }
            log(QStringLiteral("WSFEv1 RG 4004-E ") + id, 1);
        }
    }
}

// A stored voucher of an electronic point of sale, ready to be sent to (or
// looked up with) the authority: its own service (production or testing)
// and, once sent, the certificate, key and CUIT it was sent with (the point
// of sale may have changed them since, moved to production with another
// certificate); what it is sent as; the access ticket; the lock of its
// issuer, point of sale, type and service, held while the object lives; and
// the voucher service's client, connected.
class SesionComprobante
{
public:
    SesionComprobante(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura, const ConfiguracionAFIP &cfg,
                      const FuncionLog &log, const TDatosEncFac &enc)
        : produccion(enc.enProduccion), m_c(c), m_cfg(cfg), m_log(log)
    {
        // The order of steps matters: the files decide the certificate, the certificate decides
        // the ticket, and the ticket and CUIT are needed to connect. Any failure throws, so an
        // existing object has its ticket, lock and client.
        const Facturacion::DatosSucursal suc = Facturacion::LeerSucursal(c, ctx, enc.idSucursal);
        if (!suc.facturaE)
            throw FallaAFIP(QStringLiteral("El punto de venta del comprobante no autoriza comprobantes en AFIP."));
        const EstadoFila previa = leerFila(c, ctx, idFactura);
        envio = {suc.certificado, suc.clavePriv, SoloDigitos(suc.cuit)};
        // Both conditions are needed: a voucher can be marked as sent without a stored
        // certificate, and then the point of sale's present files are the only ones to try.
        const bool conLoEnviado = previa.enviado && !previa.certificado.isEmpty();
        if (conLoEnviado) {
            envio = {previa.certificado, previa.clavePriv, previa.cuit};
            log(QStringLiteral("Se verifica con el certificado \"%1\" con que se envió el comprobante")
                    .arg(envio.certificado),
                1);
        }
        const QString deQuien = conLoEnviado ? QStringLiteral("con que se envió el comprobante")
                                             : QStringLiteral("del punto de venta");
        // Ruta gives an empty path for a name it does not accept, so the checks below test for an
        // empty path as well as for a missing file.
        m_cr.rutaCertificado = CertificadosAFIP::Ruta(envio.certificado);
        m_cr.rutaClave = CertificadosAFIP::Ruta(envio.clavePriv);
        if (m_cr.rutaCertificado.isEmpty() || !QFileInfo::exists(m_cr.rutaCertificado))
            throw FallaAFIP(QStringLiteral("No se encuentra el certificado \"%1\" %2 en la carpeta de certificados.%3")
                                .arg(envio.certificado, deQuien,
                                     conLoEnviado ? QString()
                                                  : QStringLiteral(" Vuelva a elegirlo en el punto de venta.")));
        if (m_cr.rutaClave.isEmpty() || !QFileInfo::exists(m_cr.rutaClave))
            throw FallaAFIP(QStringLiteral("No se encuentra la clave privada \"%1\" %2 en la carpeta de certificados.%3")
                                .arg(envio.clavePriv, deQuien,
                                     conLoEnviado ? QString()
                                                  : QStringLiteral(" Vuelva a elegirla en el punto de venta.")));
        cuit = envio.cuit;
        m_cr.clave.produccion = produccion;
        m_cr.clave.huella = FirmaCMS::LeerCertificado(m_cr.rutaCertificado).huella;

        // The voucher referred to by a credit note: its type, date and state
        // when it is ours.
        int tipoAsociado = 0;
        QDate fechaAsociado;
        if (enc.tipo == QLatin1String("NC") && !enc.nroCompAsoc.isEmpty()) {
            const Facturacion::ComprobanteAsociado a =
                Facturacion::LeerComprobanteAsociado(c, ctx, enc.idSucursal, produccion, enc.nroCompAsoc);
            if (a.guardado) {
                // The type comes from the stored voucher, which need not be an invoice, and the
                // letter from the first character of the number.
                tipoAsociado = TipoComprobanteAFIP(a.tipo, enc.nroCompAsoc.left(1));
                fechaAsociado = a.fecha;
                // Lets comprobarAntesDeEnviar skip its query for a voucher whose authorisation is
                // already stored here.
                asociadoAutorizado = a.estadoAFIP == QLatin1String("A");
            }
        }
        d = ArmarDatosFacElectronica(enc, cfg.umbralDni, tipoAsociado, fechaAsociado);

        // The ticket lock is released when this call returns, before the voucher lock is taken.
        // RenovarTicket later takes the ticket lock while the voucher lock is held, so code
        // holding the ticket lock must not ask for a voucher lock, or two desks could wait for
        // each other.
        ticket = obtenerTicket(c, cfg, m_cr, produccion, log);
        // Reading the last number, sending the next and storing the result happen under this lock.
        // Without it two desks could both read 126 and both send 127.
        m_bloqueo = std::make_unique<BloqueoAFIP>(
            c, QStringLiteral("comprobante|%1|%2|%3|%4")
                   .arg(cuit)
                   .arg(d.puntoVenta)
                   .arg(d.tipoComprobante)
                   .arg(produccion ? QStringLiteral("P") : QStringLiteral("H")));
        m_urlFe = produccion ? cfg.urlWsfeProduccion : cfg.urlWsfeHomologacion;
        fe = std::make_unique<ClienteWSFEv1>(cfg.OpcionesPara(m_urlFe));
        Conectar();
        // Connected only once the service has answered: its status call is
        // the first one that reaches it.
        if (fe->Dummy()) {
            log(QStringLiteral("WSFEv1 conectado"), 0);
            log(QStringLiteral("WSFEv1 appserver status: ") + fe->AppServerStatus, 1);
            log(QStringLiteral("WSFEv1 dbserver status: ") + fe->DbServerStatus, 1);
            log(QStringLiteral("WSFEv1 authserver status: ") + fe->AuthServerStatus, 1);
        } else {
            // A failed status call does not stop the session. Both callers ask for the last
            // authorised number next, and UltimoAutorizado raises the failure if the service still
            // does not answer.
            log(QStringLiteral("WSFEv1 Dummy Error: ") + fe->Excepcion, 1);
            if (fe->SinConexion)
                log(QStringLiteral("WSFEv1 error al conectar"), 0);
        }
    }

    // Hands the present ticket and CUIT to the client, so it runs at the start and again after
    // each renewal. It needs fe, ticket, cuit and m_urlFe to be set.
    void Conectar()
    {
        m_log(QStringLiteral("Creando WSFEv1"), 1);
        m_log(QStringLiteral("WSFEv1 creado - Version:") + fe->version() + QStringLiteral(" Path:") + fe->InstallDir(),
              1);
        fe->Token = ticket.token;
        fe->Sign = ticket.sign;
        fe->Cuit = cuit;
        m_log(QStringLiteral("WSFEv1 conectando con ") + m_urlFe, 0);
        if (!fe->Conectar(QString(), m_urlFe, QString())) {
            m_log(QStringLiteral("WSFEv1 error al conectar"), 0);
            throw FallaAFIP(fe->Excepcion);
        }
    }

    // The ticket the service has just refused as expired is replaced (once)
    // and the client connected again.
    void RenovarTicket()
    {
        m_log(QStringLiteral("WSFEv1 informa que el ticket de acceso venció: se pide uno nuevo"), 0);
        // Passing the refused token keeps obtenerTicket from returning that same ticket out of the
        // cache, where it may still look in force by this computer's clock.
        ticket = obtenerTicket(m_c, m_cfg, m_cr, produccion, m_log, ticket.token);
        Conectar();
    }

    // What failed in a call that got no readable answer: the technical detail
    // to the log, the user told plainly when the service was not reachable.
    FallaAFIP FallaDeLlamada(const QString &texto, bool incierta) const
    {
        // Returns the failure for the caller to throw. incierta is the caller's decision, because
        // only it knows whether a voucher may be waiting for an outcome. The service's own message
        // is preferred to the client's exception text.
        if (!fe->Traceback.isEmpty())
            m_log(QStringLiteral("WSFEv1 ") + fe->Traceback, 1);
        if (fe->SinConexion)
            return FallaAFIP(MensajeSinConexionAFIP, incierta, true);
        return FallaAFIP(texto + (fe->ErrMsg.isEmpty() ? fe->Excepcion : fe->ErrMsg), incierta);
    }

    // The last number the authority authorised for the voucher's type and
    // point of sale; a failure stops the attempt.
    qint64 UltimoAutorizado()
    {
        // Empty text means the call failed, while "0" is a real answer, so the text is tested
        // before it becomes a number. An expired ticket is renewed and the question asked once
        // more; a second failure throws.
        QString texto = fe->CompUltimoAutorizado(d.tipoComprobante, d.puntoVenta);
        if (texto.isEmpty() && fe->TicketVencido()) {
            RenovarTicket();
            texto = fe->CompUltimoAutorizado(d.tipoComprobante, d.puntoVenta);
        }
        if (texto.isEmpty())
            throw FallaDeLlamada(QStringLiteral("No se pudo consultar en AFIP el último número autorizado: "), false);
        m_log(QStringLiteral("WSFEv1 último comprobante autorizado: ") + texto, 1);
        return texto.toLongLong();
    }

    // Whether the authority holds this voucher under `numero` (one it
    // authorised, not above `ultimo`): it holds it when what it recorded
    // there is this voucher (its CAE is then in fe->Consultado); it does not
    // when it recorded another voucher there or answers that it has nothing;
    // any other answer leaves it unknown.
    enum class EnAFIP { LoTiene, NoLoTiene, NoSeSabe };
    EnAFIP Consultar(qint64 numero)
    {
        // Leaves the queried number in d, so autorizar sets d.numero again before it prepares the
        // request.
        d.numero = numero;
        const QString cae = fe->CompConsultar(d.tipoComprobante, d.puntoVenta, numero);
        // A CAE under that number is not enough: coincide must also recognise the voucher, or
        // another voucher's CAE would be stored in this one.
        if (!cae.isEmpty() && coincide(fe->Consultado, d))
            return EnAFIP::LoTiene;
        // An answer that did not arrive properly proves nothing, not even that the voucher is
        // absent.
        if (fe->Desenlace != DesenlaceAFIP::Correcto)
            return EnAFIP::NoSeSabe;
        if (fe->Consultado.encontrado && !fe->Consultado.CodAutorizacion.isEmpty())
            return EnAFIP::NoLoTiene;
        // Only the single code 602 counts as a clear "nothing there". With any other code, or more
        // than one, the result stays unknown, so callers neither send again nor delete on a
        // doubtful answer.
        return fe->CodigosError == QList<int>{CodigoSinDatosAFIP} ? EnAFIP::NoLoTiene : EnAFIP::NoSeSabe;
    }

    bool produccion = false;
    // The names and CUIT in use, which marcarEnviado stores with the voucher when it is sent.
    EnvioAFIP envio;
    QString cuit;                    // digits
    TDatosFacElectronica d;
    bool asociadoAutorizado = false; // a credit note's voucher is ours and authorised
    Ticket ticket;
    std::unique_ptr<ClienteWSFEv1> fe;

private:
    // Connection, configuration and log are held by reference, so a session must not outlive the
    // arguments it was built with.
    Conexion &m_c;
    const ConfiguracionAFIP &m_cfg;
    const FuncionLog &m_log;
    Credenciales m_cr;
    QString m_urlFe;
    std::unique_ptr<BloqueoAFIP> m_bloqueo;
};

// Stores the authorisation of the voucher the authority holds under
// `numero` (its CAE and due date as fe->Consultado gives them).
void adoptarAutorizacion(Conexion &c, const ContextoDeTrabajo &ctx, SesionComprobante &s, TDatosEncFac &enc,
                         qint64 numero, const FuncionLog &log)
{
    // Call it straight after Consultar returns LoTiene: every further query changes
    // fe->Consultado, from which the CAE and due date are read.
    const QString cae = s.fe->Consultado.CodAutorizacion;
    const QDate vence = FechaDesdeAFIP(s.fe->Consultado.FchVto);
    log(QStringLiteral("WSFEv1 el comprobante ya estaba autorizado. CAE: ") + cae, 0);
    grabarAutorizacion(c, ctx, enc, numero, cae, vence,
                       CodigoDeBarrasComprobante(s.cuit, s.d.tipoComprobante, s.d.puntoVenta, cae, vence),
                       s.fe->XmlResponse);
}

// The date of the last voucher the authority authorised of the voucher's
// type and point of sale (number `ultimo`): as the authority recorded it, or,
// when it does not answer, as stored here; null when none is known.
QDate fechaDelUltimoAutorizado(Conexion &c, const ContextoDeTrabajo &ctx, SesionComprobante &s,
                               const TDatosEncFac &enc, qint64 ultimo, const FuncionLog &log)
{
    // Zero means the authority has authorised nothing yet of this type and point of sale. The null
    // date then makes MotivoFechaAnteriorAlUltimoAFIP raise no objection.
    if (ultimo <= 0)
        return {};
    const QString cae = s.fe->CompConsultar(s.d.tipoComprobante, s.d.puntoVenta, ultimo);
    const QDate enAfip = cae.isEmpty() ? QDate() : FechaDesdeAFIP(s.fe->Consultado.CbteFch);
    if (enAfip.isValid())
        return enAfip;
    log(QStringLiteral("WSFEv1 no informó la fecha del comprobante Nº %1: se toma la guardada").arg(ultimo), 1);
    return Facturacion::FechaUltimoAutorizado(c, ctx, enc.idSucursal, enc.enProduccion, enc.tipo, enc.letra);
}

// What the authority would refuse, checked before anything is sent: the
// receiver's VAT condition in the voucher's class, the voucher's date out of
// its window or before the last one authorised (`ultimo`) of its type, and a
// credit note whose voucher the authority does not hold. A voucher refused
// here is marked refused (it was never sent).
void comprobarAntesDeEnviar(Conexion &c, const ContextoDeTrabajo &ctx, SesionComprobante &s, const TDatosEncFac &enc,
                            qint64 ultimo, const FuncionLog &log)
{
    // Stores the reason with enviado false, which clears the send time, and then throws; it does
    // not return, so the checks below need no exits of their own.
    auto rechazar = [&](const QString &motivo) {
        anotarRespuesta(c, ctx, enc.idFactura, QStringLiteral("R"), motivo, false);
        throw FallaAFIP(QStringLiteral("AFIP no autorizaría el comprobante, no se envió: ") + motivo);
    };
    // The condition and the date window need no query, so they come first and the calls to the
    // authority are made only for a voucher that passes them.
    const QString condicion = MotivoCondicionNoAdmitidaAFIP(enc.idCondIvaCliente, enc.letra);
    if (!condicion.isEmpty())
        rechazar(condicion);
    const QString fecha = MotivoFechaFueraDePlazoAFIP(enc.fecha, Reloj::Hoy());
    if (!fecha.isEmpty())
        rechazar(fecha);
    const QString anterior =
        MotivoFechaAnteriorAlUltimoAFIP(enc.fecha, fechaDelUltimoAutorizado(c, ctx, s, enc, ultimo, log));
    if (!anterior.isEmpty())
        rechazar(anterior);
    // Nothing to look up: either the voucher refers to no other, or the one it refers to is stored
    // here as authorised.
    if (s.d.asociadoNumero <= 0 || s.asociadoAutorizado)
        return;
    log(QStringLiteral("WSFEv1 verificando el comprobante asociado %1").arg(enc.nroCompAsoc), 0);
    const QString cae = s.fe->CompConsultar(s.d.asociadoTipo, s.d.asociadoPuntoVenta, s.d.asociadoNumero);
    if (!cae.isEmpty()) {
        // The associated voucher is not stored here with a date, so the date the authority
        // recorded is used. prepararFactura must therefore run after this function.
        if (s.d.asociadoFecha.isEmpty())
            s.d.asociadoFecha = s.fe->Consultado.CbteFch;
        return;
    }
    // Only the plain "no data" answer marks the voucher as refused. Any other failure throws
    // without changing the row, so the voucher can simply be tried again.
    if (s.fe->Desenlace == DesenlaceAFIP::Correcto && s.fe->CodigosError == QList<int>{CodigoSinDatosAFIP})
        rechazar(MotivoAsociadoInexistenteAFIP(enc.nroCompAsoc));
    throw s.FallaDeLlamada(QStringLiteral("No se pudo verificar en AFIP el comprobante asociado: "), false);
}

// The whole attempt; throws FallaAFIP.
ResultadoAutorizacion autorizar(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura, const ConfiguracionAFIP &cfg,
                               const FuncionLog &log)
{
    ResultadoAutorizacion r;
    Derechos::ExigirAlta(ctx, ModulosSistema.Caja);
    const Facturacion::ComprobanteGuardado guardado = Facturacion::LeerComprobante(c, ctx, idFactura);
    r.enc = guardado.enc;
    // Asking again for an authorised voucher is harmless: it returns the stored header without
    // contacting the authority.
    if (guardado.estadoAFIP == QLatin1String("A")) {
        r.estado = EstadoAutorizacion::Autorizado;
        return r;
    }
    if (guardado.estadoAFIP.isEmpty())
        throw FallaAFIP(QStringLiteral("El punto de venta del comprobante no autoriza comprobantes en AFIP."));
    SesionComprobante s(c, ctx, idFactura, cfg, log, r.enc);
    // References into the session, so changes made by Consultar or comprobarAntesDeEnviar are seen
    // here and the reverse.
    TDatosFacElectronica &d = s.d;
    ClienteWSFEv1 &fe = *s.fe;
    const qint64 ultimo = s.UltimoAutorizado();

    // Read again now that the voucher lock is held: another desk may have sent or renumbered the
    // voucher since LeerComprobante.
    const EstadoFila fila = leerFila(c, ctx, idFactura);
    // The voucher was sent with another certificate or CUIT than this session uses, so its queries
    // would go out under the wrong identity. The failure is uncertain, and a new attempt opens a
    // session with the stored files.
    if (fila.enviado && !fila.certificado.isEmpty()
        && (fila.certificado != s.envio.certificado || fila.cuit != s.envio.cuit))
        throw FallaAFIP(QStringLiteral("El comprobante se envió a AFIP desde otro puesto mientras tanto: vuelva a "
                                       "verificarlo."),
                        true);
    r.enc.nro = fila.nro;
    qint64 numero = Facturacion::NumeroDeComprobante(fila.nro);
    // A sent voucher numbered above the authority's last one was not authorised, so it needs no
    // query and goes to the branch below. At or below it, the number was used, by this voucher or
    // by another.
    if (fila.enviado && numero <= ultimo) {
        // Sent before without a known outcome: does the authority hold it?
        log(QStringLiteral("WSFEv1 verificando el comprobante enviado Nº %1").arg(numero), 0);
        const SesionComprobante::EnAFIP enAfip = s.Consultar(numero);
        if (enAfip == SesionComprobante::EnAFIP::LoTiene) {
            adoptarAutorizacion(c, ctx, s, r.enc, numero, log);
            r.estado = EstadoAutorizacion::Autorizado;
            return r;
        }
        if (enAfip == SesionComprobante::EnAFIP::NoSeSabe)
            throw s.FallaDeLlamada(QStringLiteral("No se pudo verificar en AFIP el comprobante enviado: "), true);
        log(QStringLiteral("WSFEv1 el número %1 corresponde a otro comprobante: se usa el siguiente").arg(numero), 0);
        numero = ultimo + 1;
    } else if (numero != ultimo + 1) {
        // The authority accepts only the number after its last one. With 126 authorised last and
        // 130 stored here, the voucher is sent as 127.
        log(QStringLiteral("ERROR - LOS NUMEROS SON DISTINTOS"), 0);
        log(QStringLiteral("ERROR WSFEv1 Prox Nº: %1 <> Nº Comp: %2").arg(ultimo + 1).arg(numero), 0);
        numero = ultimo + 1;
    }
    d.numero = numero;
    // From here to marcarEnviado the order matters: the checks may complete d, the request is
    // built from d, the number is freed, and then the row takes that number together with the text
    // of the request.
    comprobarAntesDeEnviar(c, ctx, s, r.enc, ultimo, log);
    const QString nro = Facturacion::NumeroComprobante(r.enc.letra, r.enc.nroPuntoVenta, numero);
    prepararFactura(fe, r.enc, d, s.cuit, log);
    liberarNumero(c, ctx, r.enc, nro);
    // Committed as pending with its number and the send time before sending.
    marcarEnviado(c, ctx, idFactura, nro, fe.PedidoCAE(), s.envio);
    r.enc.nro = nro;

    log(QStringLiteral("WSFEv1 Solicitando CAE..."), 0);
    QString cae = fe.CAESolicitar();
    if (fe.Desenlace == DesenlaceAFIP::Correcto && fe.TicketVencido()) {
        // The ticket expired between the query and the voucher: refused for
        // its credentials, nothing processed; sent again with a new one.
        s.RenovarTicket();
        // The request prepared above goes out again with the new ticket, under the number already
        // committed in the row.
        cae = fe.CAESolicitar();
    }
    log(QStringLiteral("WSFEv1 Resultado CAE: ") + fe.Resultado, 0);
    log(QStringLiteral("WSFEv1 CAE: ") + fe.cae, 0);
    log(QStringLiteral("WSFEv1 Vto. CAE: ") + fe.Vencimiento, 0);
    log(QStringLiteral("WSFEv1 Obs.: ") + fe.obs, 0);
    log(QStringLiteral("WSFEv1 Nº de comprobante: ") + fe.CbteNro, 0);
    if (!fe.Eventos.isEmpty())
        log(QStringLiteral("WSFEv1 Eventos: ") + fe.Eventos, 0);

    // All three are required: a proper answer, an approval and a CAE. An approval without a CAE is
    // handled with the failures below.
    if (fe.Desenlace == DesenlaceAFIP::Correcto && fe.Resultado == QLatin1String("A") && !cae.isEmpty()) {
        const QDate vence = FechaDesdeAFIP(fe.Vencimiento);
        grabarAutorizacion(c, ctx, r.enc, numero, cae, vence,
                           CodigoDeBarrasComprobante(s.cuit, d.tipoComprobante, d.puntoVenta, cae, vence),
                           fe.XmlResponse);
        r.estado = EstadoAutorizacion::Autorizado;
        // The cross-check is advisory: an authorised voucher is never removed.
        const QString comprobado = fe.CompConsultar(d.tipoComprobante, d.puntoVenta, numero);
        // The authorisation is already stored at this point, so a difference, or a query that
        // fails and returns no CAE, only reaches the log.
        if (comprobado != cae)
            log(QStringLiteral("El CAE de la factura no concuerdan con el recuperado en la AFIP!: ") + cae
                    + QStringLiteral(" vs ") + comprobado,
                0);
        else
            log(QStringLiteral("Factura Aprobada. Comprobacion de CAE Ok."), 0);
        return r;
    }
    log(QStringLiteral("ErrMsg: ") + fe.ErrMsg, 0);
    log(QStringLiteral("XMLRequest: ") + fe.XmlRequest, 0);
    log(QStringLiteral("XMLResponse: ") + fe.XmlResponse, 0);
    log(QStringLiteral("Excepcion: ") + fe.Excepcion, 0);
    log(QStringLiteral("Traceback: ") + fe.Traceback, 1);
    if (fe.Desenlace == DesenlaceAFIP::Incierto) {
        // The row keeps its send time and stays pending, so the next attempt compares the number
        // with the authority before anything is sent.
        anotarRespuesta(c, ctx, idFactura, QStringLiteral("P"), fe.XmlResponse + fe.Excepcion, true);
        throw FallaAFIP(QStringLiteral("No se pudo saber si AFIP autorizó el comprobante %1: ").arg(nro) + fe.Excepcion,
                        true);
    }
    if (fe.SinConexion) {
        // Nothing went out: it stays pending, unsent, to retry.
        anotarRespuesta(c, ctx, idFactura, QStringLiteral("P"), fe.Excepcion, false);
        throw FallaAFIP(MensajeSinConexionAFIP, false, true);
    }
    // A refusal, a fault, or a request that never went out: certainly not
    // authorised, nothing consumed at the authority.
    anotarRespuesta(c, ctx, idFactura, QStringLiteral("R"), fe.XmlResponse.isEmpty() ? fe.Excepcion : fe.XmlResponse,
                    fe.Desenlace == DesenlaceAFIP::Correcto);
    // Observations and errors are joined, as in "obs | error", and the client's exception is used
    // only when both are empty, so the user sees the authority's own words first.
    QString motivo = fe.obs;
    if (!fe.ErrMsg.isEmpty())
        motivo += (motivo.isEmpty() ? QString() : QStringLiteral(" | ")) + fe.ErrMsg;
    if (motivo.isEmpty())
        motivo = fe.Excepcion;
    throw FallaAFIP(QStringLiteral("AFIP no autorizó el comprobante: ") + motivo);
}
}

namespace {
// Runs `intento`: any failure ends in `r` with its state and reason, logged
// as the attempt's last line.
void intentar(ResultadoAutorizacion &r, const FuncionLog &log, const std::function<void()> &intento)
{
    // FallaAFIP is caught first because it is also a std::exception and only it carries the flags.
    // For any other exception r.estado keeps the value it had, and only the reason is filled in.
    try {
        intento();
    } catch (const FallaAFIP &e) {
        r.estado = e.Incierta()      ? EstadoAutorizacion::Incierto
                   : e.SinConexion() ? EstadoAutorizacion::SinConexion
                                     : EstadoAutorizacion::Rechazado;
        r.motivo = e.Mensaje();
        log(QStringLiteral("ERROR FATAL: ") + r.motivo, 0);
    } catch (const std::exception &e) {
        r.motivo = TextoDeError(e);
        log(QStringLiteral("ERROR FATAL: ") + r.motivo, 0);
    }
}
}

ResultadoAutorizacion ObtenerCAE(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura,
                                 const ConfiguracionAFIP &configuracion, const FuncionLog &logExterno)
{
    // Wraps the caller's function so that the code below can log without testing whether one was
    // given.
    const FuncionLog log = [&](const QString &texto, int nivel) {
        if (logExterno)
            logExterno(texto, nivel);
    };
    ResultadoAutorizacion r;
    // When autorizar throws, the assignment does not happen and r has no header yet; that is why
    // the voucher is read again at the end.
    intentar(r, log, [&] { r = autorizar(c, ctx, idFactura, configuracion, log); });
    if (r.estado != EstadoAutorizacion::Autorizado) {
        // Whatever failed, a voucher that went out and whose outcome is not
        // known stays uncertain: only a query to the authority settles it.
        try {
            const EstadoFila fila = leerFila(c, ctx, idFactura);
            // Covers failures that did not carry the uncertain flag themselves, for example a
            // database error after marcarEnviado had committed. The row, not the exception, says
            // that the voucher went out.
            if (fila.estado == QLatin1String("P") && fila.enviado && r.estado != EstadoAutorizacion::Incierto) {
                r.estado = EstadoAutorizacion::Incierto;
                r.motivo += QStringLiteral(" El comprobante ya se había enviado a AFIP: queda pendiente y se "
                                           "verificará en AFIP al reintentar.");
            }
        } catch (...) {
        }
        // Reached with SinConexion only if the test above did not turn the result into Incierto.
        if (r.estado == EstadoAutorizacion::SinConexion)
            r.motivo += QStringLiteral(" El comprobante quedó guardado sin enviar y puede reintentar su autorización.");
    }
    try {
        // Returns the header as it is now stored, with the number the attempt may have changed. If
        // this read fails, r keeps the header it had and the outcome is still returned.
        const Facturacion::ComprobanteGuardado g = Facturacion::LeerComprobante(c, ctx, idFactura);
        const bool aprobado = r.estado == EstadoAutorizacion::Autorizado;
        r.enc = g.enc;
        r.enc.aprobado = aprobado;
    } catch (...) {
    }
    return r;
}

namespace {
// Deletes the pending voucher the authority does not hold, once more checked
// in the delete's transaction: still pending under the number looked up.
void borrarPendienteDePrueba(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura, const QString &nro)
{
    // The query to the authority happened outside this transaction, so state and number are
    // compared again here. If another desk renumbered, authorised or removed the voucher
    // meanwhile, the answer no longer applies to the row and nothing is deleted.
    Transaccion t(c);
    QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT estadoAFIP, nro FROM FacturasEnc"
                                                      " WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"),
                                       claveFactura(ctx, idFactura));
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El comprobante ya no existe: fue eliminado desde otro puesto."));
    const bool igual = LeerTexto(q.value(0)).trimmed() == QLatin1String("P") && LeerTexto(q.value(1)).trimmed() == nro;
    q.finish();
    if (!igual)
        throw ErrorConcurrencia(QStringLiteral("El comprobante cambió en otro puesto mientras se consultaba en AFIP: "
                                               "vuelva a abrir el listado."));
    Facturacion::EliminarComprobantePrueba(c, ctx, idFactura);
    t.Confirmar();
}
}

ResultadoAutorizacion EliminarComprobanteDePrueba(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura,
                                                  const ConfiguracionAFIP &configuracion, const FuncionLog &logExterno)
{
    const FuncionLog log = [&](const QString &texto, int nivel) {
        if (logExterno)
            logExterno(texto, nivel);
    };
    ResultadoAutorizacion r;
    intentar(r, log, [&] {
        Derechos::ExigirBaja(ctx, ModulosSistema.Caja);
        const Facturacion::ComprobanteGuardado guardado = Facturacion::LeerComprobante(c, ctx, idFactura);
        r.enc = guardado.enc;
        // Only a pending voucher of the testing service is worth a query. The rest go straight to
        // EliminarComprobantePrueba, and eliminado is set only once that call has returned.
        if (guardado.estadoAFIP != QLatin1String("P") || guardado.enc.enProduccion) {
            Facturacion::EliminarComprobantePrueba(c, ctx, idFactura);
            r.eliminado = true;
            return;
        }
        SesionComprobante s(c, ctx, idFactura, configuracion, log, r.enc);
        const qint64 ultimo = s.UltimoAutorizado();
        // Read again under the session's lock, so the number looked up is the one the voucher has
        // now and not the one read before waiting.
        const EstadoFila fila = leerFila(c, ctx, idFactura);
        if (fila.estado != QLatin1String("P"))
            throw FallaAFIP(QStringLiteral("El comprobante cambió en otro puesto mientras se consultaba en AFIP: "
                                           "vuelva a abrir el listado."));
        r.enc.nro = fila.nro;
        const qint64 numero = Facturacion::NumeroDeComprobante(fila.nro);
        log(QStringLiteral("WSFEv1 verificando el comprobante %1 antes de eliminarlo").arg(fila.nro), 0);
        // The authority numbers strictly in sequence: a number above its last
        // one is not among its vouchers.
        if (numero <= ultimo) {
            const SesionComprobante::EnAFIP enAfip = s.Consultar(numero);
            if (enAfip == SesionComprobante::EnAFIP::LoTiene) {
                // The authority does hold the voucher, so it is completed instead of deleted.
                // grabarAutorizacion also fills r.enc, from which the message below takes the
                // number and the CAE.
                adoptarAutorizacion(c, ctx, s, r.enc, numero, log);
                r.estado = EstadoAutorizacion::Autorizado;
                r.motivo = QStringLiteral("AFIP tiene autorizado el comprobante %1 (CAE %2): se registró su "
                                          "autorización y no se eliminó.")
                               .arg(r.enc.nro, r.enc.datosCAE.CAE);
                log(r.motivo, 0);
                return;
            }
            // Without a clear answer the voucher stays. Deleting it could leave an authorised
            // voucher at the authority with no record here.
            if (enAfip == SesionComprobante::EnAFIP::NoSeSabe)
                throw s.FallaDeLlamada(QStringLiteral("No se pudo consultar en AFIP el comprobante: "), true);
        }
        log(QStringLiteral("AFIP no tiene el comprobante %1: se elimina").arg(fila.nro), 0);
        // Receives the very number that was looked up, which it compares with the row before
        // deleting.
        borrarPendienteDePrueba(c, ctx, idFactura, fila.nro);
        r.eliminado = true;
    });
    return r;
}

bool EliminarComprobanteGrabado(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura, QString *motivo)
{
    // Decides from the stored state alone, without asking the authority. Reports failures through
    // the return value and motivo, so no std::exception reaches the caller.
    try {
        Parametros p = claveFactura(ctx, idFactura);
        Transaccion t(c);
        // State and send time are read with EjecutarBloqueando in the same transaction as the
        // delete, so another desk cannot mark the voucher as sent between the test and
        // BorrarComprobante.
        QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT estadoAFIP, fechaEnvioAFIP FROM FacturasEnc"
                                                          " WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"),
                                           p);
        if (!q.next())
            throw ErrorVardelia(QStringLiteral("No se encontró el comprobante."));
        const QString estado = LeerTexto(q.value(0)).trimmed();
        const bool enviado = !q.value(1).isNull();
        q.finish();
        if (estado == QLatin1String("A"))
            throw ErrorVardelia(QStringLiteral("El comprobante está autorizado por AFIP y no se puede borrar."));
        // A pending voucher that was never sent, or a refused one, passes this test and can be
        // deleted. A sent one has to be settled first through ObtenerCAE.
        if (estado == QLatin1String("P") && enviado)
            throw ErrorVardelia(QStringLiteral("El comprobante se envió a AFIP y no se sabe si fue autorizado: queda "
                                               "pendiente de verificación."));
        Facturacion::BorrarComprobante(c, ctx, idFactura);
        t.Confirmar();
        return true;
    } catch (const std::exception &e) {
        // motivo may be null when the caller does not need the reason.
        if (motivo)
            *motivo = TextoDeError(e);
        return false;
    }
}
}
