/*
 * Talks SOAP with the tax authority's two services: one that exchanges a signed request for an
 * access ticket, and one that authorises and looks up electronic vouchers. ClienteWSAA goes from
 * CreateTRA to SignTRA to LoginCMS, which leaves Token, Sign and Expiracion. ClienteWSFEv1 needs
 * that token and sign, the Cuit and an address from Conectar; a voucher is then prepared with
 * CrearFactura, completed by the Agregar methods and sent by CAESolicitar. Its operations build
 * their envelope with sobre, send it with llamar and read the reply as a NodoXml tree. Failures
 * are reported through return values and the public result fields, which the next call overwrites.
 */
#include "plataforma/afip/ClienteAFIP.h"

#include "plataforma/Errores.h"
#include "plataforma/Red.h"
#include "plataforma/Reloj.h"
#include "plataforma/VersionPrograma.h"
#include "plataforma/afip/FirmaCMS.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString NsSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString NsWsaa = QStringLiteral("http://wsaa.view.sua.dvadac.desein.afip.gov");
const QString NsFe = QStringLiteral("http://ar.gov.afip.dif.FEV1/");

// Argentina keeps one offset all year.
constexpr int OffsetArgentina = -3 * 3600;

QString textoVersion()
{
    return QStringLiteral("Vardelia ") + VersionDelPrograma();
}

bool esHttps(const QString &url)
{
    const QUrl u(url.trimmed());
    return u.isValid() && !u.host().isEmpty() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// The address of a service: the description's suffix ("?WSDL") is dropped.
QString sinDescripcion(const QString &url)
{
    QString u = url.trimmed();
    const int i = u.indexOf(QLatin1Char('?'));
    return i < 0 ? u : u.left(i);
}

// The total time is a parameter because the login and the voucher calls have different limits. The
// action is written between quotes, so the empty action of the login still gives a valid
// SOAPAction header.
OpcionesHttp opcionesHttp(const OpcionesAFIP &o, int msTotal, const QByteArray &accion)
{
    OpcionesHttp h;
    h.msConexion = o.msConexion;
    h.msTotal = msTotal;
    h.tamanoMaximo = o.tamanoMaximo;
    // A redirect is not followed, so the ticket and the voucher go only to the address that
    // Conectar accepted.
    h.redireccionesMaximas = 0;
    h.verificarCertificado = true;
    h.archivoCA = o.archivoCA;
    h.cifrados = o.cifrados;
    h.cabeceras << "SOAPAction: \"" + accion + "\"";
    return h;
}

// What happened to a failed transfer, in Spanish (the network library's own
// text goes to the trace).
QString textoTransferencia(const RespuestaHttp &r)
{
    // The order goes from the most specific cause to the most general. The last text is reached
    // only by a complete transfer whose body could not be used, for example an HTTP 502 with an
    // HTML page.
    if (r.sinConexion)
        return QStringLiteral("No se pudo conectar con el servicio.");
    if (r.tiempoAgotado)
        return QStringLiteral("Se agotó el tiempo de espera de la respuesta del servicio.");
    if (r.excedida)
        return QStringLiteral("La respuesta del servicio es demasiado grande.");
    if (!r.completa)
        return QStringLiteral("La comunicación con el servicio se interrumpió sin una respuesta.");
    return QStringLiteral("El servicio respondió con el estado HTTP %1 sin un mensaje legible.").arg(r.estado);
}

// The SOAP fault of a reply: "faultcode: faultstring"; empty when none.
QString fallaSoap(const NodoXml &raiz)
{
    // LeerXml keeps local names, so this finds the fault whatever prefix the server uses. The ": "
    // is added even when both parts are missing, so a fault never gives the empty text that means
    // there was none.
    const NodoXml *falla = raiz.Buscar(QStringLiteral("Fault"));
    if (!falla)
        return {};
    return falla->Texto(QStringLiteral("faultcode")) + QStringLiteral(": ") + falla->Texto(QStringLiteral("faultstring"));
}

// The request text with the contents of Token and Sign removed.
QString sinCredenciales(const QByteArray &xml)
{
    // Both patterns accept a tag with or without a prefix and keep the tags themselves:
    // "<ar:Token>abc</ar:Token>" becomes "<ar:Token></ar:Token>". Stopping at the next "<" is
    // enough because the XML writer escapes that character inside values.
    QString t = QString::fromUtf8(xml);
    static const QRegularExpression token(QStringLiteral("(<(?:\\w+:)?Token>)[^<]*(</(?:\\w+:)?Token>)"));
    static const QRegularExpression sign(QStringLiteral("(<(?:\\w+:)?Sign>)[^<]*(</(?:\\w+:)?Sign>)"));
    t.replace(token, QStringLiteral("\\1\\2"));
    t.replace(sign, QStringLiteral("\\1\\2"));
    return t;
}

// The empty text, a sign or a decimal point makes it false; "0" and leading zeros pass. The value
// is not converted, so its length is not limited here.
bool esNumeroAfip(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^\\d+$"));
    return re.match(t).hasMatch();
}

// Takes a dot and one to six decimals: "100", "-12.5" and "0.123456" pass, while "1,50", ".5" and
// "1." do not. Amounts stay as text up to the request, so no rounding happens on the way.
bool importeValido(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^-?\\d+(\\.\\d{1,6})?$"));
    return re.match(t).hasMatch();
}

// The empty text counts as valid because several dates are optional; callers that need a date test
// for emptiness themselves. "20240230" has eight digits but is refused, since that day does not
// exist.
bool fechaAfipValida(const QString &t)
{
    return t.isEmpty()
           || (t.size() == 8 && esNumeroAfip(t) && QDate::fromString(t, QStringLiteral("yyyyMMdd")).isValid());
}

void elemento(QXmlStreamWriter &w, const QString &nombre, const QString &valor)
{
    w.writeTextElement(NsFe, nombre, valor);
}
}

// ------------------------------------------------------------------ XML tree

const NodoXml *NodoXml::Buscar(const QString &n) const
{
    // Goes depth first in document order and does not consider the node itself. A match deep
    // inside the first child therefore wins over a direct child that comes later.
    for (const NodoXml &h : hijos) {
        if (h.nombre == n)
            return &h;
        if (const NodoXml *r = h.Buscar(n))
            return r;
    }
    return nullptr;
}

// Keeps searching inside a node that already matched, so nested matches are returned too, outer
// before inner. The pointers refer into this tree and last only while it is neither changed nor
// destroyed.
QList<const NodoXml *> NodoXml::BuscarTodos(const QString &n) const
{
    QList<const NodoXml *> r;
    for (const NodoXml &h : hijos) {
        if (h.nombre == n)
            r << &h;
        r << h.BuscarTodos(n);
    }
    return r;
}

// Looks at descendants of any depth, so call it on the narrowest node that holds the value. A
// missing element and an empty one both give the empty text.
QString NodoXml::Texto(const QString &n) const
{
    const NodoXml *h = Buscar(n);
    return h ? h->texto.trimmed() : QString();
}

// Builds the tree under a nameless root whose child is the document element, which lets Buscar
// find that element as well. When it returns false the tree may be partly filled and must not be
// used.
bool LeerXml(const QByteArray &xml, NodoXml &raiz, QString *error)
{
    raiz = NodoXml();
    QXmlStreamReader r(xml);
    // The stack holds the path of open elements. Its pointers stay valid while the lists grow,
    // because a node is appended only to the last open element, whose earlier children are already
    // closed and off the stack.
    QList<NodoXml *> pila{&raiz};
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // The root takes one place, so 64 nested elements are accepted and the 65th is
            // refused. The limit also bounds the recursion of Buscar and BuscarTodos.
            if (pila.size() > 64) {
                if (error)
                    *error = QStringLiteral("XML demasiado anidado.");
                return false;
            }
            NodoXml *padre = pila.last();
            padre->hijos.append(NodoXml());
            // name() is the local name without its prefix, so searches do not depend on the
            // prefixes the server chooses.
            padre->hijos.last().nombre = r.name().toString();
            pila.append(&padre->hijos.last());
        } else if (r.isEndElement()) {
            // The root is never removed, so pila.last() has a node to give at every step.
            if (pila.size() > 1)
                pila.removeLast();
        } else if (r.isCharacters()) {
            // Appended, not assigned, because the reader can deliver one element's text in several
            // pieces.
            pila.last()->texto += r.text();
        }
    }
    // A document cut short ends the loop with an error set, so it is refused here even though part
    // of the tree was built.
    if (r.hasError() || raiz.hijos.isEmpty()) {
        if (error)
            *error = r.hasError() ? r.errorString() : QStringLiteral("Respuesta vacía.");
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ WSAA

ClienteWSAA::ClienteWSAA(const OpcionesAFIP &opciones) : m_opciones(opciones) {}

QString ClienteWSAA::version() const
{
    return textoVersion();
}

QString ClienteWSAA::InstallDir() const
{
    return QCoreApplication::applicationDirPath();
}

// Writes the access request for one service. `segundos` counts in both directions from now: with
// 600 at 12:00:00 the request is valid from 11:50:00 to 12:10:00, which tolerates a clock that
// differs a little from the server's.
QByteArray ClienteWSAA::CreateTRA(const QString &servicio, int segundos) const
{
    // The fixed offset makes the times come out in Argentine time with "-03:00" at the end,
    // whatever time zone the computer has.
    const QDateTime ahora = Reloj::Ahora().toUTC().toOffsetFromUtc(OffsetArgentina);
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("loginTicketRequest"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("header"));
    // Seconds since 1970, so two requests made within the same second carry the same identifier.
    w.writeTextElement(QStringLiteral("uniqueId"), QString::number(quint32(ahora.toSecsSinceEpoch())));
    w.writeTextElement(QStringLiteral("generationTime"), ahora.addSecs(-segundos).toString(Qt::ISODate));
    w.writeTextElement(QStringLiteral("expirationTime"), ahora.addSecs(segundos).toString(Qt::ISODate));
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("service"), servicio);
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

// Gives the signature as base64 text, the form in which LoginCMS expects it for the envelope.
QByteArray ClienteWSAA::SignTRA(const QByteArray &tra, const QString &rutaCertificado, const QString &rutaClave) const
{
    return FirmaCMS::Firmar(tra, rutaCertificado, rutaClave).toBase64();
}

// Sends nothing: it checks the address and keeps it for LoginCMS. The first and third arguments
// are ignored, and a refused address leaves the one kept earlier as it was.
bool ClienteWSAA::Conectar(const QString &, const QString &url, const QString &)
{
    Excepcion.clear();
    if (!esHttps(url)) {
        Excepcion = QStringLiteral("La dirección del servicio de autenticación debe ser https: %1").arg(url);
        return false;
    }
    m_url = sinDescripcion(url);
    return true;
}

QByteArray ClienteWSAA::SobreLogin(const QByteArray &firmado)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument(QStringLiteral("1.0"));
    // Namespaces declared before the first element are written on that element, so the whole
    // envelope shares the two prefixes.
    w.writeNamespace(NsSoap, QStringLiteral("soapenv"));
    w.writeNamespace(NsWsaa, QStringLiteral("wsaa"));
    w.writeStartElement(NsSoap, QStringLiteral("Envelope"));
    w.writeEmptyElement(NsSoap, QStringLiteral("Header"));
    w.writeStartElement(NsSoap, QStringLiteral("Body"));
    w.writeStartElement(NsWsaa, QStringLiteral("loginCms"));
    w.writeTextElement(NsWsaa, QStringLiteral("in0"), QString::fromLatin1(firmado));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

// Works only on its arguments, so a stored reply can be read without a connection. The order
// matters: unreadable XML first, then a SOAP fault, then the ticket. `excepcion` is written only
// on failure.
bool ClienteWSAA::LeerRespuestaLogin(const QByteArray &respuesta, QString &token, QString &sign,
                                     QDateTime &expiracion, QString &excepcion, bool &yaAutenticado)
{
    yaAutenticado = false;
    NodoXml raiz;
    QString error;
    if (!LeerXml(respuesta, raiz, &error)) {
        excepcion = QStringLiteral("Respuesta ilegible del servicio de autenticación: ") + error;
        return false;
    }
    const QString falla = fallaSoap(raiz);
    if (!falla.isEmpty()) {
        excepcion = falla;
        // Lets the caller tell this refusal, which says that a ticket was already granted, from
        // the other faults.
        yaAutenticado = falla.contains(QLatin1String("alreadyAuthenticated"), Qt::CaseInsensitive);
        return false;
    }
    // The ticket comes as an XML document written as the text of loginCmsReturn.
    const QString devuelto = raiz.Texto(QStringLiteral("loginCmsReturn"));
    // The first reading turned the escaped "&lt;token&gt;" back into "<token>", so the returned
    // text can be read as a document of its own.
    NodoXml ticket;
    if (devuelto.isEmpty() || !LeerXml(devuelto.toUtf8(), ticket, &error)) {
        excepcion = QStringLiteral("El servicio de autenticación no devolvió un ticket de acceso.");
        return false;
    }
    token = ticket.Texto(QStringLiteral("token"));
    sign = ticket.Texto(QStringLiteral("sign"));
    const QString vence = ticket.Texto(QStringLiteral("expirationTime"));
    expiracion = QDateTime::fromString(vence, Qt::ISODateWithMs);
    if (!expiracion.isValid())
        expiracion = QDateTime::fromString(vence, Qt::ISODate);
    // The three values are needed together. Clearing both texts keeps a caller from using half a
    // ticket.
    if (token.isEmpty() || sign.isEmpty() || !expiracion.isValid()) {
        token.clear();
        sign.clear();
        excepcion = QStringLiteral("El ticket de acceso recibido está incompleto.");
        return false;
    }
    return true;
}

// Clears the previous ticket before anything else, so after a failure Token and Sign are empty and
// do not hold an old login. Needs an address accepted by Conectar.
bool ClienteWSAA::LoginCMS(const QByteArray &firmado)
{
    Excepcion.clear();
    Traceback.clear();
    Token.clear();
    Sign.clear();
    Expiracion = {};
    YaAutenticado = false;
    SinConexion = false;
    if (m_url.isEmpty()) {
        Excepcion = QStringLiteral("No se indicó la dirección del servicio de autenticación.");
        return false;
    }
    const RespuestaHttp r = HttpPost(m_url, SobreLogin(firmado), "text/xml; charset=utf-8",
                                     opcionesHttp(m_opciones, m_opciones.msLogin, ""));
    // Holds the status and the network error only, not the reply, whose text carries the ticket.
    Traceback = QStringLiteral("loginCms: HTTP %1%2").arg(r.estado).arg(r.error.isEmpty() ? QString()
                                                                                           : QStringLiteral(", ") + r.error);
    // The HTTP status is not tested: SOAP 1.1 sends its faults with status 500, and their body has
    // to reach LeerRespuestaLogin for the reason to be shown.
    if (!r.completa || r.cuerpo.isEmpty()) {
        Excepcion = textoTransferencia(r);
        SinConexion = r.sinConexion;
        return false;
    }
    return LeerRespuestaLogin(r.cuerpo, Token, Sign, Expiracion, Excepcion, YaAutenticado);
}

// ------------------------------------------------------------------ WSFEv1

bool TextoDeTicketVencido(const QString &mensaje)
{
    // "ValidacionDeToken: No validaron las fechas del token GenTime, ExpTime,
    // NowUTC: ...", and the plain "expirado" / "vencido" wordings.
    static const QRegularExpression vencido(QStringLiteral("fechas del token|expir|vencid"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Partial words cover several endings: "expir" matches "expirado" and "expiró", "vencid"
    // matches "vencido" and "vencida".
    return vencido.match(mensaje).hasMatch();
}

ClienteWSFEv1::ClienteWSFEv1(const OpcionesAFIP &opciones) : m_opciones(opciones) {}

QString ClienteWSFEv1::version() const
{
    return textoVersion();
}

QString ClienteWSFEv1::InstallDir() const
{
    return QCoreApplication::applicationDirPath();
}

// Only checks and stores the address that llamar will use; no request is made. The first and third
// arguments are ignored.
bool ClienteWSFEv1::Conectar(const QString &, const QString &url, const QString &)
{
    Excepcion.clear();
    if (!esHttps(url)) {
        Excepcion = QStringLiteral("La dirección del servicio de factura electrónica debe ser https: %1").arg(url);
        return false;
    }
    m_url = sinDescripcion(url);
    return true;
}

// Wraps an operation in its envelope, with the Auth block ahead of the operation's own content.
// `cuerpo` writes inside the open operation element and must close what it opens, because the
// closing calls below count on it; it may be empty, as in Dummy. Token, Sign and Cuit are read at
// this moment, so they must be set before.
QByteArray ClienteWSFEv1::sobre(const QString &operacion, const std::function<void(QXmlStreamWriter &)> &cuerpo,
                                bool conCredenciales) const
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeNamespace(NsSoap, QStringLiteral("soap"));
    w.writeNamespace(NsFe, QStringLiteral("ar"));
    w.writeStartElement(NsSoap, QStringLiteral("Envelope"));
    w.writeStartElement(NsSoap, QStringLiteral("Body"));
    w.writeStartElement(NsFe, operacion);
    if (conCredenciales) {
        w.writeStartElement(NsFe, QStringLiteral("Auth"));
        elemento(w, QStringLiteral("Token"), Token);
        elemento(w, QStringLiteral("Sign"), Sign);
        elemento(w, QStringLiteral("Cuit"), Cuit);
        w.writeEndElement();
    }
    if (cuerpo)
        cuerpo(w);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

// Sends one operation and sorts the outcome into Desenlace. A refused connection or a SOAP fault
// gives Fallido, a request sent without a usable reply gives Incierto, and a readable reply gives
// Correcto. Correcto says nothing about errors listed inside the reply; the caller reads those
// with leerErrores. It first clears what the previous call left, and `raiz` is meaningful only
// when it returns true.
bool ClienteWSFEv1::llamar(const QString &operacion, const QByteArray &cuerpo, NodoXml &raiz)
{
    ErrMsg.clear();
    Eventos.clear();
    Excepcion.clear();
    Traceback.clear();
    XmlResponse.clear();
    CodigosError.clear();
    m_ticketVencido = false;
    SinConexion = false;
    // The copy kept for display has no token or signature; what is sent is `cuerpo`, untouched.
    XmlRequest = sinCredenciales(cuerpo);
    Desenlace = DesenlaceAFIP::Fallido;
    if (m_url.isEmpty()) {
        Excepcion = QStringLiteral("No se indicó la dirección del servicio de factura electrónica.");
        Traceback = operacion + QStringLiteral(": sin dirección");
        return false;
    }
    const RespuestaHttp r = HttpPost(m_url, cuerpo, "text/xml; charset=utf-8",
                                     opcionesHttp(m_opciones, m_opciones.msLlamada, (NsFe + operacion).toLatin1()));
    XmlResponse = QString::fromUtf8(r.cuerpo);
    Traceback = QStringLiteral("%1: HTTP %2%3").arg(operacion).arg(r.estado).arg(r.error.isEmpty() ? QString()
                                                                                               : QStringLiteral(", ") + r.error);
    QString error;
    // A reply counts only if it arrived whole, parses and has an element named "Body". The
    // comparison is case sensitive, so a well-formed web page with "body" is not taken for a SOAP
    // reply.
    const bool legible = r.completa && !r.cuerpo.isEmpty() && LeerXml(r.cuerpo, raiz, &error)
                         && (raiz.Buscar(QStringLiteral("Body")) != nullptr);
    if (!legible) {
        Excepcion = textoTransferencia(r);
        if (r.completa && !error.isEmpty())
            Excepcion += QStringLiteral(" ") + error;
        SinConexion = r.sinConexion;
        // Once the request has gone out the service may have acted on it, so a lost reply cannot
        // be reported as a failure: the voucher may already be authorised.
        Desenlace = r.pedidoEnviado ? DesenlaceAFIP::Incierto : DesenlaceAFIP::Fallido;
        return false;
    }
    // A fault is a definite answer, so it is Fallido and not Incierto.
    const QString falla = fallaSoap(raiz);
    if (!falla.isEmpty()) {
        Excepcion = falla;
        Desenlace = DesenlaceAFIP::Fallido;
        return false;
    }
    Desenlace = DesenlaceAFIP::Correcto;
    return true;
}

// Adds to CodigosError and only ever raises m_ticketVencido, so it relies on llamar having reset
// both. Two errors come out as "600: texto | 601: texto" in ErrMsg.
void ClienteWSFEv1::leerErrores(const NodoXml &resultado)
{
    QStringList errores, eventos;
    if (const NodoXml *errs = resultado.Buscar(QStringLiteral("Errors")))
        for (const NodoXml *e : errs->BuscarTodos(QStringLiteral("Err"))) {
            const QString codigo = e->Texto(QStringLiteral("Code"));
            const QString mensaje = e->Texto(QStringLiteral("Msg"));
            // A code that is not a number becomes 0 but is still added, so the list is not empty
            // whenever an error came.
            CodigosError << codigo.toInt();
            // The code alone is not enough: the message must also speak of expiry before the
            // ticket is marked as expired.
            if (codigo.toInt() == 600 && TextoDeTicketVencido(mensaje))
                m_ticketVencido = true;
            errores << codigo + QStringLiteral(": ") + mensaje;
        }
    // Events are notices: they fill Eventos and do not touch CodigosError, so they do not make an
    // operation fail.
    if (const NodoXml *evts = resultado.Buscar(QStringLiteral("Events")))
        for (const NodoXml *e : evts->BuscarTodos(QStringLiteral("Evt")))
            eventos << e->Texto(QStringLiteral("Code")) + QStringLiteral(": ") + e->Texto(QStringLiteral("Msg"));
    ErrMsg = errores.join(QStringLiteral(" | "));
    Eventos = eventos.join(QStringLiteral(" | "));
}

// Sends no credentials, so it works before any login. True means only that the service answered;
// the caller must read the three states to know whether they are good.
bool ClienteWSFEv1::Dummy()
{
    AppServerStatus.clear();
    DbServerStatus.clear();
    AuthServerStatus.clear();
    NodoXml raiz;
    if (!llamar(QStringLiteral("FEDummy"), sobre(QStringLiteral("FEDummy"), {}, false), raiz))
        return false;
    AppServerStatus = raiz.Texto(QStringLiteral("AppServer"));
    DbServerStatus = raiz.Texto(QStringLiteral("DbServer"));
    AuthServerStatus = raiz.Texto(QStringLiteral("AuthServer"));
    return true;
}

// Returns the number as text so that "0", a valid answer, stays distinct from the empty text that
// means failure.
QString ClienteWSFEv1::CompUltimoAutorizado(int tipoComprobante, int puntoVenta)
{
    NodoXml raiz;
    const QByteArray pedido = sobre(QStringLiteral("FECompUltimoAutorizado"),
                                    [&](QXmlStreamWriter &w) {
                                        elemento(w, QStringLiteral("PtoVta"), QString::number(puntoVenta));
                                        elemento(w, QStringLiteral("CbteTipo"), QString::number(tipoComprobante));
                                    },
                                    true);
    if (!llamar(QStringLiteral("FECompUltimoAutorizado"), pedido, raiz))
        return {};
    const NodoXml *resultado = raiz.Buscar(QStringLiteral("FECompUltimoAutorizadoResult"));
    if (!resultado) {
        Excepcion = QStringLiteral("Respuesta sin resultado de FECompUltimoAutorizado.");
        return {};
    }
    leerErrores(*resultado);
    const QString numero = resultado->Texto(QStringLiteral("CbteNro"));
    // With an error reported, the number is discarded even when the reply carries one, so it
    // cannot be taken as the last voucher.
    if (!CodigosError.isEmpty() || !esNumeroAfip(numero))
        return {};
    return numero;
}

// Starts a new voucher and must come before the Agregar calls and SetCondicionIVAReceptor. It
// checks the form of the values, not whether the amounts add up. On false the voucher stays blank
// and not created, so the Agregar methods and CAESolicitar refuse to work on it.
bool ClienteWSFEv1::CrearFactura(int concepto, int tipoDocumento, const QString &nroDocumento, int tipoComprobante,
                                 int puntoVenta, qint64 cbteDesde, qint64 cbteHasta, const QString &importeTotal,
                                 const QString &importeTotConc, const QString &importeNeto, const QString &importeIva,
                                 const QString &importeTributos, const QString &importeOpEx, const QString &fechaCbte,
                                 const QString &fechaServDesde, const QString &fechaServHasta,
                                 const QString &fechaVtoPago, const QString &moneda, const QString &cotizacion)
{
    // Also drops the associated vouchers, taxes and optional data of the previous voucher, which
    // would otherwise travel with this one.
    m_factura = Factura();
    for (const QString &i : {importeTotal, importeTotConc, importeNeto, importeIva, importeTributos, importeOpEx})
        if (!importeValido(i))
            return false;
    // The voucher's date is required, while the service and payment dates may be empty. The range
    // may hold a single number: 5 to 5 passes, 5 to 4 does not.
    if (!esNumeroAfip(nroDocumento) || !fechaAfipValida(fechaCbte) || fechaCbte.isEmpty()
        || !fechaAfipValida(fechaServDesde) || !fechaAfipValida(fechaServHasta) || !fechaAfipValida(fechaVtoPago)
        || cbteDesde <= 0 || cbteHasta < cbteDesde || puntoVenta <= 0 || moneda.trimmed().isEmpty()
        || !importeValido(cotizacion))
        return false;
    Factura &f = m_factura;
    f.concepto = concepto;
    f.tipoDocumento = tipoDocumento;
    f.nroDocumento = nroDocumento;
    f.tipoComprobante = tipoComprobante;
    f.puntoVenta = puntoVenta;
    f.desde = cbteDesde;
    f.hasta = cbteHasta;
    f.total = importeTotal;
    f.totConc = importeTotConc;
    f.neto = importeNeto;
    f.iva = importeIva;
    f.tributos = importeTributos;
    f.opEx = importeOpEx;
    f.fecha = fechaCbte;
    f.servDesde = fechaServDesde;
    f.servHasta = fechaServHasta;
    f.vtoPago = fechaVtoPago;
    f.moneda = moneda.trimmed();
    f.cotizacion = cotizacion;
    // Set last, once the checks have passed; this flag is what the other methods test.
    f.creada = true;
    return true;
}

// CrearFactura resets this value, so it has to be set afterwards. Zero or a negative number leaves
// the element out of the request.
void ClienteWSFEv1::SetCondicionIVAReceptor(int id)
{
    m_factura.condicionIva = id;
}

// The cuit and the date may be empty, and PedidoCAE then omits them; the type, point of sale and
// number must be positive.
bool ClienteWSFEv1::AgregarCbteAsoc(int tipo, int puntoVenta, qint64 numero, const QString &cuit, const QString &fecha)
{
    if (!m_factura.creada || tipo <= 0 || puntoVenta <= 0 || numero <= 0 || !fechaAfipValida(fecha)
        || !(cuit.isEmpty() || esNumeroAfip(cuit)))
        return false;
    m_factura.asociados << Asociado{tipo, puntoVenta, numero, cuit, fecha};
    return true;
}

// There is one period per voucher, so a second call replaces the first. Both dates are required
// together, which lets PedidoCAE test only the first.
bool ClienteWSFEv1::AgregarPeriodoAsoc(const QString &fechaDesde, const QString &fechaHasta)
{
    if (!m_factura.creada || fechaDesde.isEmpty() || fechaHasta.isEmpty() || !fechaAfipValida(fechaDesde)
        || !fechaAfipValida(fechaHasta))
        return false;
    m_factura.periodoDesde = fechaDesde;
    m_factura.periodoHasta = fechaHasta;
    return true;
}

// Adds one line to the detail; the tax total given to CrearFactura is not changed, so the caller
// keeps the two in step.
bool ClienteWSFEv1::AgregarTributo(int id, const QString &descripcion, const QString &baseImponible,
                                   const QString &alicuota, const QString &importe)
{
    if (!m_factura.creada || !importeValido(baseImponible) || !importeValido(alicuota) || !importeValido(importe))
        return false;
    m_factura.tributosLista << Tributo{id, descripcion, baseImponible, alicuota, importe};
    return true;
}

// As with AgregarTributo, the VAT total of CrearFactura is not recalculated. Repeating an id adds
// a second line and does not merge them.
bool ClienteWSFEv1::AgregarIva(int id, const QString &baseImponible, const QString &importe)
{
    if (!m_factura.creada || !importeValido(baseImponible) || !importeValido(importe))
        return false;
    m_factura.ivas << Iva{id, baseImponible, importe};
    return true;
}

// Only the id is required and trimmed; the value is kept as given and may be empty.
bool ClienteWSFEv1::AgregarOpcional(const QString &id, const QString &valor)
{
    if (!m_factura.creada || id.trimmed().isEmpty())
        return false;
    m_factura.opcionales << Opcional{id.trimmed(), valor};
    return true;
}

// Builds the request from the prepared voucher without changing it. Without credentials it has the
// same structure, with Token and Sign emptied but the Cuit still present, so it can be shown or
// stored.
QByteArray ClienteWSFEv1::PedidoCAE(bool conCredenciales) const
{
    const Factura &f = m_factura;
    const QByteArray xml = sobre(
        QStringLiteral("FECAESolicitar"),
        [&](QXmlStreamWriter &w) {
            w.writeStartElement(NsFe, QStringLiteral("FeCAEReq"));
            w.writeStartElement(NsFe, QStringLiteral("FeCabReq"));
            // Counts detail records, not vouchers: one record is written even when CbteDesde and
            // CbteHasta span several numbers.
            elemento(w, QStringLiteral("CantReg"), QStringLiteral("1"));
            elemento(w, QStringLiteral("PtoVta"), QString::number(f.puntoVenta));
            elemento(w, QStringLiteral("CbteTipo"), QString::number(f.tipoComprobante));
            w.writeEndElement();
            w.writeStartElement(NsFe, QStringLiteral("FeDetReq"));
            w.writeStartElement(NsFe, QStringLiteral("FECAEDetRequest"));
            elemento(w, QStringLiteral("Concepto"), QString::number(f.concepto));
            elemento(w, QStringLiteral("DocTipo"), QString::number(f.tipoDocumento));
            elemento(w, QStringLiteral("DocNro"), f.nroDocumento);
            elemento(w, QStringLiteral("CbteDesde"), QString::number(f.desde));
            elemento(w, QStringLiteral("CbteHasta"), QString::number(f.hasta));
            elemento(w, QStringLiteral("CbteFch"), f.fecha);
            // These amounts follow a different order from the parameters of CrearFactura, where
            // VAT and taxes come before the exempt amount; match them by name when changing
            // either.
            elemento(w, QStringLiteral("ImpTotal"), f.total);
            elemento(w, QStringLiteral("ImpTotConc"), f.totConc);
            elemento(w, QStringLiteral("ImpNeto"), f.neto);
            elemento(w, QStringLiteral("ImpOpEx"), f.opEx);
            elemento(w, QStringLiteral("ImpTrib"), f.tributos);
            elemento(w, QStringLiteral("ImpIVA"), f.iva);
            // Optional dates are left out altogether when empty, not sent as empty elements. The
            // lists below follow the same rule: without lines, their container is not written.
            if (!f.servDesde.isEmpty())
                elemento(w, QStringLiteral("FchServDesde"), f.servDesde);
            if (!f.servHasta.isEmpty())
                elemento(w, QStringLiteral("FchServHasta"), f.servHasta);
            if (!f.vtoPago.isEmpty())
                elemento(w, QStringLiteral("FchVtoPago"), f.vtoPago);
            elemento(w, QStringLiteral("MonId"), f.moneda);
            elemento(w, QStringLiteral("MonCotiz"), f.cotizacion);
            if (f.condicionIva > 0)
                elemento(w, QStringLiteral("CondicionIVAReceptorId"), QString::number(f.condicionIva));
            if (!f.asociados.isEmpty()) {
                w.writeStartElement(NsFe, QStringLiteral("CbtesAsoc"));
                for (const Asociado &a : f.asociados) {
                    w.writeStartElement(NsFe, QStringLiteral("CbteAsoc"));
                    elemento(w, QStringLiteral("Tipo"), QString::number(a.tipo));
                    elemento(w, QStringLiteral("PtoVta"), QString::number(a.puntoVenta));
                    elemento(w, QStringLiteral("Nro"), QString::number(a.numero));
                    if (!a.cuit.isEmpty())
                        elemento(w, QStringLiteral("Cuit"), a.cuit);
                    if (!a.fecha.isEmpty())
                        elemento(w, QStringLiteral("CbteFch"), a.fecha);
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            if (!f.tributosLista.isEmpty()) {
                w.writeStartElement(NsFe, QStringLiteral("Tributos"));
                for (const Tributo &t : f.tributosLista) {
                    w.writeStartElement(NsFe, QStringLiteral("Tributo"));
                    elemento(w, QStringLiteral("Id"), QString::number(t.id));
                    elemento(w, QStringLiteral("Desc"), t.descripcion);
                    elemento(w, QStringLiteral("BaseImp"), t.base);
                    elemento(w, QStringLiteral("Alic"), t.alicuota);
                    elemento(w, QStringLiteral("Importe"), t.importe);
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            if (!f.ivas.isEmpty()) {
                w.writeStartElement(NsFe, QStringLiteral("Iva"));
                for (const Iva &i : f.ivas) {
                    w.writeStartElement(NsFe, QStringLiteral("AlicIva"));
                    elemento(w, QStringLiteral("Id"), QString::number(i.id));
                    elemento(w, QStringLiteral("BaseImp"), i.base);
                    elemento(w, QStringLiteral("Importe"), i.importe);
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            if (!f.opcionales.isEmpty()) {
                w.writeStartElement(NsFe, QStringLiteral("Opcionales"));
                for (const Opcional &o : f.opcionales) {
                    w.writeStartElement(NsFe, QStringLiteral("Opcional"));
                    elemento(w, QStringLiteral("Id"), o.id);
                    elemento(w, QStringLiteral("Valor"), o.valor);
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            if (!f.periodoDesde.isEmpty()) {
                w.writeStartElement(NsFe, QStringLiteral("PeriodoAsoc"));
                elemento(w, QStringLiteral("FchDesde"), f.periodoDesde);
                elemento(w, QStringLiteral("FchHasta"), f.periodoHasta);
                w.writeEndElement();
            }
            w.writeEndElement();
            w.writeEndElement();
            w.writeEndElement();
        },
        true);
    return conCredenciales ? xml : sinCredenciales(xml).toUtf8();
}

// Returns the authorisation code, or the empty text when there is none. After an empty return,
// Desenlace separates the cases: Correcto with Resultado other than "A" is the service's own
// refusal, Fallido is a definite failure, and Incierto calls for a look with CompConsultar before
// trying again. The prepared voucher is kept, so calling twice sends the same numbers twice.
QString ClienteWSFEv1::CAESolicitar()
{
    Resultado.clear();
    cae.clear();
    Vencimiento.clear();
    obs.clear();
    CbteNro.clear();
    // Stops before llamar, so nothing is sent for a voucher that CrearFactura refused.
    if (!m_factura.creada) {
        ErrMsg.clear();
        Excepcion = QStringLiteral("No se preparó el comprobante a autorizar.");
        Desenlace = DesenlaceAFIP::Fallido;
        return {};
    }
    NodoXml raiz;
    if (!llamar(QStringLiteral("FECAESolicitar"), PedidoCAE(true), raiz))
        return {};
    const NodoXml *resultado = raiz.Buscar(QStringLiteral("FECAESolicitarResult"));
    if (!resultado) {
        // A reply without the operation's result: the outcome is not known.
        Excepcion = QStringLiteral("Respuesta sin resultado de FECAESolicitar.");
        Desenlace = DesenlaceAFIP::Incierto;
        return {};
    }
    leerErrores(*resultado);
    // The voucher's own record is preferred, because the reply's header can carry a Resultado too;
    // that one serves only when no detail came.
    const NodoXml *detalle = resultado->Buscar(QStringLiteral("FECAEDetResponse"));
    Resultado = detalle ? detalle->Texto(QStringLiteral("Resultado")) : resultado->Texto(QStringLiteral("Resultado"));
    // A reply that gives no verdict is treated as a rejection, so it cannot pass for an approval.
    if (Resultado.isEmpty())
        Resultado = QStringLiteral("R");
    if (detalle) {
        cae = detalle->Texto(QStringLiteral("CAE"));
        Vencimiento = detalle->Texto(QStringLiteral("CAEFchVto"));
        CbteNro = detalle->Texto(QStringLiteral("CbteDesde"));
        QStringList observaciones;
        // Observations can come with an approved voucher too, so they are gathered whatever the
        // result is.
        for (const NodoXml *o : detalle->BuscarTodos(QStringLiteral("Obs")))
            observaciones << o->Texto(QStringLiteral("Code")) + QStringLiteral(": ") + o->Texto(QStringLiteral("Msg"));
        obs = observaciones.join(QStringLiteral(" | "));
    }
    // The code is handed out only for "A". The `cae` field keeps what the reply carried in the
    // other cases as well, so callers should use the returned value or test Resultado.
    return Resultado == QLatin1String("A") ? cae : QString();
}

// Looks up a voucher already sent, for example after an Incierto outcome. Consultado is blanked
// first, so a failed query does not show the previous voucher, and its `encontrado` tells a
// voucher that was found from an empty return for another cause.
QString ClienteWSFEv1::CompConsultar(int tipoComprobante, int puntoVenta, qint64 numero)
{
    Consultado = ComprobanteAFIP();
    NodoXml raiz;
    const QByteArray pedido = sobre(QStringLiteral("FECompConsultar"),
                                    [&](QXmlStreamWriter &w) {
                                        w.writeStartElement(NsFe, QStringLiteral("FeCompConsReq"));
                                        elemento(w, QStringLiteral("CbteTipo"), QString::number(tipoComprobante));
                                        elemento(w, QStringLiteral("CbteNro"), QString::number(numero));
                                        elemento(w, QStringLiteral("PtoVta"), QString::number(puntoVenta));
                                        w.writeEndElement();
                                    },
                                    true);
    if (!llamar(QStringLiteral("FECompConsultar"), pedido, raiz))
        return {};
    const NodoXml *resultado = raiz.Buscar(QStringLiteral("FECompConsultarResult"));
    if (!resultado)
        return {};
    leerErrores(*resultado);
    const NodoXml *get = resultado->Buscar(QStringLiteral("ResultGet"));
    // Without this record there is no voucher to report; errors sent by the service are already in
    // ErrMsg and CodigosError.
    if (!get)
        return {};
    Consultado.encontrado = true;
    Consultado.CodAutorizacion = get->Texto(QStringLiteral("CodAutorizacion"));
    Consultado.FchVto = get->Texto(QStringLiteral("FchVto"));
    Consultado.CbteFch = get->Texto(QStringLiteral("CbteFch"));
    Consultado.ImpTotal = get->Texto(QStringLiteral("ImpTotal"));
    // A missing or non-numeric document type becomes 0.
    Consultado.DocTipo = get->Texto(QStringLiteral("DocTipo")).toInt();
    Consultado.DocNro = get->Texto(QStringLiteral("DocNro"));
    Consultado.Resultado = get->Texto(QStringLiteral("Resultado"));
    return Consultado.CodAutorizacion;
}
