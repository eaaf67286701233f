/*
 * Runs an HTTPS server on its own thread. The Servidor constructor returns once the thread has
 * tried to bind its port, so a test creates the object and then gives UrlWsaa and UrlWsfe to the
 * client. A connection goes from atender, which collects the bytes, to responder, which parses
 * them, and on to procesar, which answers itself or hands over to login or solicitar. Tickets
 * stored by login are what procesar checks later, and vouchers stored by solicitar drive the
 * queries and the next request. The test's thread and the server thread share that state under
 * m_mutex, which responder holds while procesar runs.
 */
#pragma once
// A fake of the tax authority's two services for the tests, on 127.0.0.1
// over TLS with certificates made here (a test authority, a server
// certificate for IP 127.0.0.1). The authentication service checks the CMS
// signature against the taxpayer certificate it was given, answers a ticket
// lasting 12 hours and "coe.alreadyAuthenticated" while one is in force; the
// invoice service checks the ticket (error 600 with the real texts: the
// token's dates for an expired one, the hash for an unknown one, "No
// apareció CUIT en lista de relaciones" for a CUIT the certificate does not
// represent), keeps the last number per point of sale and type, refuses what
// the real one refuses (number out of sequence, total that is not the sum of
// its parts, no receiver VAT condition or one the voucher's class does not
// admit, a credit note without its voucher or with one it does not hold, a
// date out of N-5 to N+5 or before the last voucher's of its type),
// and records every request. It can delay or drop the reply to an operation
// after reading (and processing) the request.
#include "invoicing/ApoyoCertificados.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"
#include "plataforma/afip/ClienteAFIP.h"

#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QXmlStreamWriter>

#include <memory>
#include <openssl/cms.h>
#include <openssl/x509v3.h>

namespace AfipFalso {

// A test authority and a server certificate for 127.0.0.1, made once.
struct CertificadosServidor {
    // Signs servidor, so a client has to be given this one as a trusted authority before the
    // handshake can succeed.
    QByteArray ca;       // PEM
    QByteArray servidor; // PEM
    // Private key of servidor; the keys of the two authorities are not kept, so nothing more can
    // be signed with them later.
    QByteArray clave;    // PEM
    QByteArray otraCa;   // an authority the client must not trust
};

// The caller owns the key and must release it with EVP_PKEY_free.
inline EVP_PKEY *nuevaClave()
{
    return EVP_RSA_gen(2048);
}

// Builds and signs an X.509 certificate that the caller must release with X509_free. With emisor
// and claveEmisor null the certificate is self-signed: its own name becomes the issuer and its own
// key signs it. esCa picks the serial number and the set of extensions.
inline X509 *nuevoCertificado(EVP_PKEY *clave, const char *cn, X509 *emisor, EVP_PKEY *claveEmisor, bool esCa)
{
    X509 *c = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the one that allows the extensions
    // added below.
    X509_set_version(c, 2);
    // An issuer's serial numbers must differ: the authority's own self-signed certificate takes 1
    // and the one it signs takes 2. A second certificate from the same authority would need
    // another number.
    ASN1_INTEGER_set(X509_get_serialNumber(c), esCa ? 1 : 2);
    // Starts an hour in the past, so that the certificate is already valid when it is used right
    // after being made.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 3600L * 24 * 365);
    X509_set_pubkey(c, clave);
    // Points inside the certificate, so it is not freed here, and the entry added next changes the
    // certificate directly.
    X509_NAME *n = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(cn), -1, -1, 0);
    // Has to come after the CN is added, because a self-signed certificate copies n as its issuer
    // name.
    X509_set_issuer_name(c, emisor ? X509_get_subject_name(emisor) : n);
    X509V3_CTX ctx;
    // Gives the extension parser the issuer and subject certificates; for a self-signed one both
    // are c.
    X509V3_set_ctx(&ctx, emisor ? emisor : c, c, nullptr, nullptr, 0);
    auto extension = [&](int nid, const char *valor) {
        X509_EXTENSION *e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
        // X509_add_ext stores a copy, so the extension made above still has to be freed here.
        X509_add_ext(c, e, -1);
        X509_EXTENSION_free(e);
    };
    // An authority may sign other certificates and revocation lists; without CA:TRUE a client
    // would reject the chain from the server certificate up to it.
    if (esCa) {
        extension(NID_basic_constraints, "critical,CA:TRUE");
        extension(NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        extension(NID_basic_constraints, "CA:FALSE");
        // The client connects to an address and not to a host name, so the address has to be here
        // as an IP entry for the peer name check to match.
        extension(NID_subject_alt_name, "IP:127.0.0.1");
        extension(NID_ext_key_usage, "serverAuth");
    }
    // Must remain the last change to the certificate: the signature covers the name, dates, key
    // and extensions, and altering one afterwards would invalidate it.
    X509_sign(c, claveEmisor ? claveEmisor : clave, EVP_sha256());
    return c;
}

// Writes the certificate as PEM text through a memory BIO; the certificate still belongs to the
// caller.
inline QByteArray pem(X509 *c)
{
    BIO *b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, c);
    const QByteArray r = ApoyoCertificados::leerBio(b);
    BIO_free(b);
    return r;
}

// The local static is built on the first call, which generates three RSA keys, and later calls
// from either thread return the same object. C++ makes that first initialisation thread-safe, so
// the server thread and a test may both arrive here first.
inline const CertificadosServidor &Certificados()
{
    static const CertificadosServidor c = [] {
        CertificadosServidor r;
        EVP_PKEY *claveCa = nuevaClave();
        X509 *ca = nuevoCertificado(claveCa, "Autoridad de prueba", nullptr, nullptr, true);
        EVP_PKEY *claveServidor = nuevaClave();
        X509 *servidor = nuevoCertificado(claveServidor, "127.0.0.1", ca, claveCa, false);
        EVP_PKEY *claveOtra = nuevaClave();
        // Self-signed and unrelated to the server certificate: a client that trusts only this one
        // must fail the handshake.
        X509 *otra = nuevoCertificado(claveOtra, "Otra autoridad", nullptr, nullptr, true);
        r.ca = pem(ca);
        r.servidor = pem(servidor);
        r.otraCa = pem(otra);
        BIO *b = BIO_new(BIO_s_mem());
        // The null cipher writes the key without a passphrase, so run() can load it into QSslKey
        // without giving one.
        PEM_write_bio_PrivateKey(b, claveServidor, nullptr, nullptr, 0, nullptr, nullptr);
        r.clave = ApoyoCertificados::leerBio(b);
        BIO_free(b);
        for (X509 *x : {ca, servidor, otra})
            X509_free(x);
        // Certificates hold their own reference to their public key, so the order of these two
        // loops does not matter. By now what is needed has been copied out as PEM.
        for (EVP_PKEY *k : {claveCa, claveServidor, claveOtra})
            EVP_PKEY_free(k);
        return r;
    }();
    return c;
}

// The taxpayer's certificate and key, made once.
inline const ApoyoCertificados::Par &Contribuyente()
{
    static const ApoyoCertificados::Par p = ApoyoCertificados::Crear(QStringLiteral("Agencia de prueba"));
    return p;
}

// One request as it arrived. It is recorded before it is processed, so refused, cut and unknown
// operations appear here too.
struct Pedido {
    // Name of the first element inside the SOAP Body; empty when the request has no such element.
    QString operacion; // "loginCms", "FECAESolicitar", ...
    // The HTTP body without its headers, byte for byte, so a test can look at exactly what the
    // client sent.
    QByteArray cuerpo;
};

// What the service remembers of an authorised voucher. The texts are kept as the request gave
// them, so FECompConsultar returns the same amount and date format that the client sent.
struct Autorizado {
    QString cae, fchVto, cbteFch, impTotal, docNro;
    int docTipo = 0;
};

class Servidor : public QThread
{
public:
    // Loads the certificate before start(), so the server thread finds it in place, and then
    // blocks on m_listo until run() has tried to listen. After that Puerto() and both URLs are
    // fixed for the life of the object. A port of 0 means that listening failed.
    explicit Servidor(const QByteArray &certificadoContribuyente = Contribuyente().certificado)
    {
        // The BIO reads straight from the QByteArray without copying it, so the array must outlive
        // BIO_free; the parsed certificate is independent of it.
        BIO *b = BIO_new_mem_buf(certificadoContribuyente.constData(), int(certificadoContribuyente.size()));
        m_contribuyente = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        start();
        m_listo.acquire();
    }
    ~Servidor() override
    {
        // Stops the event loop and waits for run() to return before freeing the certificate, since
        // login uses it on the server thread.
        quit();
        wait();
        X509_free(m_contribuyente);
    }

    // Read without the lock: it is written once, before the semaphore that the constructor waits
    // for is released.
    quint16 Puerto() const { return m_puerto; }
    QString UrlWsaa() const { return QStringLiteral("https://127.0.0.1:%1/ws/services/LoginCms").arg(m_puerto); }
    QString UrlWsfe() const { return QStringLiteral("https://127.0.0.1:%1/wsfev1/service.asmx?WSDL").arg(m_puerto); }

    // --- what the test can set (any thread)
    // The reply to the next call of the operation waits that long after the
    // request was processed.
    void Retrasar(const QString &operacion, int ms)
    {
        QMutexLocker l(&m_mutex);
        // Applies once, because responder takes the entry out. A second call before the request
        // arrives replaces the first delay instead of adding to it.
        m_retrasos[operacion] = ms;
    }
    // The next call of the operation is processed and its connection closed
    // without a reply.
    void Cortar(const QString &operacion)
    {
        QMutexLocker l(&m_mutex);
        // The operation still has its effect: after a cut FECAESolicitar the voucher may be
        // authorised although the client never saw its CAE, which is the case where it has to ask
        // with FECompConsultar.
        m_cortes.insert(operacion);
    }
    // The next voucher sent is refused with that observation.
    void RechazarProximo(const QString &observacion)
    {
        QMutexLocker l(&m_mutex);
        // Written as "code: text", since solicitar splits it at the first colon: "10000: Prueba"
        // gives Code 10000 and Msg Prueba. An empty text refuses nothing.
        m_rechazo = observacion;
    }
    // Every ticket issued expires now (the invoice service answers 600 for
    // them and the authentication service gives new ones).
    void CaducarTickets()
    {
        QMutexLocker l(&m_mutex);
        caducar();
    }
    // Every ticket issued expires just before the next call of the operation
    // is processed.
    void CaducarAlPedir(const QString &operacion)
    {
        QMutexLocker l(&m_mutex);
        // Consumed by that call. It lets a ticket that was good when the client chose to use it be
        // out of date when the service looks at it.
        m_caducarAlPedir.insert(operacion);
    }
    // The CUITs the certificate represents (its own and those delegated to it).
    void SetCuitsRepresentados(const QStringList &cuits)
    {
        QMutexLocker l(&m_mutex);
        // Replaces the whole list, so the certificate's own CUIT must be included if it is still
        // to be accepted.
        m_cuits = cuits;
    }
    // A ticket issued elsewhere is in force for the certificate.
    void TicketAjeno()
    {
        QMutexLocker l(&m_mutex);
        // The client never receives this token, yet login refuses new tickets while it is in
        // force. CaducarTickets ends it like the others.
        m_tickets[QStringLiteral("AJENO")] = Reloj::Ahora().addSecs(12 * 3600);
    }
    // Sets only the number, without storing a voucher. Unless one was already stored under that
    // number, FECompConsultar answers 602 for it and solicitar has no earlier date to compare
    // with.
    void SetUltimo(int puntoVenta, int tipo, qint64 numero)
    {
        QMutexLocker l(&m_mutex);
        m_ultimos[{puntoVenta, tipo}] = numero;
    }
    // The last voucher of the point of sale and type, authorised elsewhere on
    // that date (the authority then refuses an earlier date).
    void SetUltimo(int puntoVenta, int tipo, qint64 numero, const QDate &fecha)
    {
        QMutexLocker l(&m_mutex);
        // Stores the number and the voucher under the same lock, so a request never sees one
        // without the other. The voucher can then be consulted, or named as the associated one of
        // a credit note.
        m_ultimos[{puntoVenta, tipo}] = numero;
        Autorizado a;
        // Same formula as in solicitar: a 7 followed by 13 digits. Number 1, point of sale 1, type
        // 6 gives 1 + 1000 + 600000 = 601001, hence 70000000601001. Values stay distinct while
        // numbers are below 1000 and points of sale below 100.
        a.cae = QStringLiteral("7%1").arg(numero + 1000L * puntoVenta + 100000L * tipo, 13, 10, QLatin1Char('0'));
        a.fchVto = fecha.addDays(10).toString(QStringLiteral("yyyyMMdd"));
        a.cbteFch = fecha.toString(QStringLiteral("yyyyMMdd"));
        a.impTotal = QStringLiteral("100.00");
        a.docTipo = 99;
        a.docNro = QStringLiteral("0");
        m_autorizados[clave(puntoVenta, tipo, numero)] = a;
    }
    // Gives 0 for a point of sale and type with no vouchers, which makes 1 the first number
    // accepted.
    qint64 Ultimo(int puntoVenta, int tipo) const
    {
        QMutexLocker l(&m_mutex);
        return m_ultimos.value({puntoVenta, tipo}, 0);
    }
    // Returns a copy, so the caller can go through it while the server thread adds more requests.
    QList<Pedido> Pedidos() const
    {
        QMutexLocker l(&m_mutex);
        return m_pedidos;
    }
    // Counts over the copy from Pedidos(), which takes the lock itself. Locking here as well would
    // deadlock, because QMutex is not recursive.
    int Cantidad(const QString &operacion) const
    {
        int n = 0;
        for (const Pedido &p : Pedidos())
            n += p.operacion == operacion;
        return n;
    }
    // Returns an Autorizado with empty texts when there is no such voucher, so an empty cae means
    // it was not authorised.
    Autorizado Comprobante(int puntoVenta, int tipo, qint64 numero) const
    {
        QMutexLocker l(&m_mutex);
        return m_autorizados.value(clave(puntoVenta, tipo, numero));
    }

protected:
    // Runs on the server thread. The QSslServer is created here, and not as a member, so that it
    // and its sockets belong to this thread and their signals are handled by its event loop.
    void run() override
    {
        QSslServer servidor;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate(Certificados().servidor));
        conf.setPrivateKey(QSslKey(Certificados().clave, QSsl::Rsa));
        // The server asks for no client certificate; the taxpayer is identified by the signed CMS
        // in login and by the ticket afterwards.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        servidor.setSslConfiguration(conf);
        // With the server as context the lambda runs on this thread. The loop empties the queue,
        // as more than one connection may be waiting by the time the signal is handled.
        QObject::connect(&servidor, &QTcpServer::pendingConnectionAvailable, &servidor, [this, &servidor] {
            while (QTcpSocket *s = servidor.nextPendingConnection())
                atender(s);
        });
        // Port 0 lets the system choose a free one, so several servers can run at once without
        // clashing.
        if (servidor.listen(QHostAddress::LocalHost, 0))
            m_puerto = servidor.serverPort();
        // Released whether or not listen worked; otherwise the constructor would wait for ever. It
        // must follow the assignment of m_puerto, which the constructor's thread reads as soon as
        // it wakes.
        m_listo.release();
        if (m_puerto)
            exec();
    }

private:
    // Every ticket issued expires (under the lock).
    void caducar()
    {
        // The entries stay in the map with a past date instead of being removed: that is how
        // procesar tells an expired ticket, which gets the dates message, from an unknown one,
        // which gets the hash message.
        for (auto it = m_tickets.begin(); it != m_tickets.end(); ++it)
            it.value() = Reloj::Ahora().addSecs(-1);
    }

    // The class of a voucher type: A 1-4, B 6-9, C 11-15.
    static QString Clase(int tipo)
    {
        return tipo <= 5 ? QStringLiteral("A") : tipo <= 10 ? QStringLiteral("B") : QStringLiteral("C");
    }
    // The receiver's VAT conditions each class admits, by the authority's
    // table of conditions.
    static bool CondicionAdmitida(int condicion, int tipo)
    {
        // For example, condition 5 passes for type 6, class B, and is refused for type 1, class A.
        const QString clase = Clase(tipo);
        if (clase == QLatin1String("A"))
            return QList<int>{1, 6, 13, 16}.contains(condicion);
        if (clase == QLatin1String("B"))
            return QList<int>{4, 5, 7, 8, 9, 10, 15}.contains(condicion);
        // For class C no condition is refused here, though solicitar still requires that one be
        // stated.
        return true;
    }

    // Key of m_autorizados, such as "1/6/8" for point of sale 1, type 6, number 8. The slashes
    // keep 1 and 16 apart from 11 and 6.
    static QString clave(int puntoVenta, int tipo, qint64 numero)
    {
        return QStringLiteral("%1/%2/%3").arg(puntoVenta).arg(tipo).arg(numero);
    }

    // Collects one request per connection. TCP may deliver it in several pieces, so the buffer is
    // shared between calls of the lambda and nothing is answered until headers and body are
    // complete.
    void atender(QTcpSocket *s)
    {
        auto recibido = std::make_shared<QByteArray>();
        auto listo = std::make_shared<bool>(false);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, recibido, listo] {
            recibido->append(s->readAll());
            const qsizetype fin = recibido->indexOf("\r\n\r\n");
            // Waits for the blank line that ends the headers. listo stops data arriving after a
            // complete request from being answered a second time.
            if (*listo || fin < 0)
                return;
            qsizetype largo = 0;
            // Header names are not case-sensitive, hence the lower case. "content-length:" is 15
            // characters long, and trimmed() drops the space and the carriage return left by the
            // split. Without that header the length stays 0 and the body is taken as empty.
            for (const QByteArray &linea : recibido->left(fin).split('\n'))
                if (linea.toLower().startsWith("content-length:"))
                    largo = linea.mid(15).trimmed().toLongLong();
            // With headers ending at byte 200 and a length of 50, it waits for 200 + 4 + 50 = 254
            // bytes; the 4 are the blank line's own characters.
            if (recibido->size() < fin + 4 + largo)
                return;
            *listo = true;
            const QByteArray cuerpo = recibido->mid(fin + 4, largo);
            responder(s, cuerpo);
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    // Records and processes the request under the lock, then sends the reply, or drops it, outside
    // the lock. A delay therefore holds back only this reply, and the test can still read or set
    // state while it is pending.
    void responder(QTcpSocket *s, const QByteArray &cuerpo)
    {
        NodoXml raiz;
        LeerXml(cuerpo, raiz);
        const NodoXml *body = raiz.Buscar(QStringLiteral("Body"));
        const QString operacion = body && !body->hijos.isEmpty() ? body->hijos.first().nombre : QString();
        int retraso = 0;
        bool cortar = false;
        QByteArray respuesta;
        int estado = 200;
        {
            QMutexLocker l(&m_mutex);
            m_pedidos << Pedido{operacion, cuerpo};
            // take() and remove() consume what the test set, so each setting affects a single
            // call. They run under the same lock as the processing, so a setting made meanwhile
            // applies to the next call.
            retraso = m_retrasos.take(operacion);
            cortar = m_cortes.remove(operacion);
            // Must come before procesar, so that this very request finds its ticket expired.
            if (m_caducarAlPedir.remove(operacion))
                caducar();
            respuesta = procesar(operacion, body ? &body->hijos.first() : nullptr, estado);
        }
        // The length is counted in bytes of the UTF-8 text, which matters for accented messages.
        // Connection: close matches the disconnect after writing, since a connection serves one
        // request.
        QByteArray http = "HTTP/1.1 " + QByteArray::number(estado) + " OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
                          "Content-Length: " + QByteArray::number(respuesta.size()) + "\r\nConnection: close\r\n\r\n"
                          + respuesta;
        // The client may hang up during the delay and the socket be deleted; the guarded pointer
        // then becomes null and nothing is sent.
        QPointer<QTcpSocket> socket(s);
        auto enviar = [socket, http, cortar] {
            if (!socket)
                return;
            // By now procesar has already changed the state, so only the reply is lost. If a delay
            // was set as well, the connection is closed after it.
            if (cortar) {
                socket->abort();
                return;
            }
            socket->write(http);
            socket->disconnectFromHost();
        };
        // The timer uses the socket as its context, so it runs on the server thread and is dropped
        // if the socket is destroyed first.
        if (retraso > 0)
            QTimer::singleShot(retraso, s, enviar);
        else
            enviar();
    }

    // Writes the SOAP envelope and calls contenido at the point where the Body is open. The
    // callback must close every element it opens, or the two closings below would end the wrong
    // ones.
    static QByteArray sobre(const std::function<void(QXmlStreamWriter &)> &contenido)
    {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        // Declared before the first element so that the envelope gets the soap prefix; for
        // namespaces that are not declared, QXmlStreamWriter makes up a prefix.
        w.writeNamespace(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("soap"));
        w.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Envelope"));
        w.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Body"));
        contenido(w);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
        return xml;
    }

    // Builds only the XML of a SOAP fault; the HTTP status is set by the caller through estado.
    static QByteArray falla(const QString &codigo, const QString &texto)
    {
        return sobre([&](QXmlStreamWriter &w) {
            w.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Fault"));
            w.writeTextElement(QStringLiteral("faultcode"), codigo);
            w.writeTextElement(QStringLiteral("faultstring"), texto);
            w.writeEndElement();
        });
    }

    // The comparison is strict, so a ticket stops being valid at the very second it expires.
    bool ticketValido(const QString &token) const
    {
        return m_tickets.contains(token) && m_tickets.value(token) > Reloj::Ahora();
    }

    // Runs with m_mutex held by responder. estado arrives as 200 and stays so for the invoice
    // operations even when they fail, because their errors travel inside the reply; login faults
    // and unknown operations change it to 500.
    QByteArray procesar(const QString &operacion, const NodoXml *op, int &estado)
    {
        if (operacion == QLatin1String("loginCms"))
            return login(op, estado);
        const QString fe = QStringLiteral("http://ar.gov.afip.dif.FEV1/");
        // Answered before the ticket is looked at, since this status query needs none.
        if (operacion == QLatin1String("FEDummy"))
            return sobre([&](QXmlStreamWriter &w) {
                w.writeStartElement(fe, QStringLiteral("FEDummyResponse"));
                w.writeStartElement(fe, QStringLiteral("FEDummyResult"));
                w.writeTextElement(fe, QStringLiteral("AppServer"), QStringLiteral("OK"));
                w.writeTextElement(fe, QStringLiteral("DbServer"), QStringLiteral("OK"));
                w.writeTextElement(fe, QStringLiteral("AuthServer"), QStringLiteral("OK"));
                w.writeEndElement();
                w.writeEndElement();
            });
        QList<QPair<int, QString>> errores;
        const QString token = op ? op->Texto(QStringLiteral("Token")) : QString();
        const QString cuit = op ? op->Texto(QStringLiteral("Cuit")) : QString();
        // The checks form one chain, so at most one 600 is reported: first an unknown token or a
        // missing signature, then the expiry, then the CUIT. The expired case relies on caducar
        // leaving old tokens in the map.
        if (!m_tickets.contains(token) || !op || op->Texto(QStringLiteral("Sign")).isEmpty())
            errores << qMakePair(600, QStringLiteral("ValidacionDeToken: Error al verificar hash: VerificacionDeHash: "
                                                     "No validó la firma digital."));
        else if (!ticketValido(token))
            errores << qMakePair(600, QStringLiteral("ValidacionDeToken: No validaron las fechas del token GenTime, "
                                                     "ExpTime, NowUTC: %1")
                                          .arg(m_tickets.value(token).toSecsSinceEpoch()));
        else if (!m_cuits.contains(cuit))
            errores << qMakePair(600, QStringLiteral("ValidacionDeToken: No apareció CUIT en lista de relaciones: ")
                                          + cuit);
        // Captures errores by reference, so an error added later, such as the 602 below, is
        // written too. With no errors the Errors element is left out altogether.
        auto conErrores = [&](QXmlStreamWriter &w) {
            if (errores.isEmpty())
                return;
            w.writeStartElement(fe, QStringLiteral("Errors"));
            for (const auto &[codigo, texto] : errores) {
                w.writeStartElement(fe, QStringLiteral("Err"));
                w.writeTextElement(fe, QStringLiteral("Code"), QString::number(codigo));
                w.writeTextElement(fe, QStringLiteral("Msg"), texto);
                w.writeEndElement();
            }
            w.writeEndElement();
        };
        if (operacion == QLatin1String("FECompUltimoAutorizado")) {
            const int pv = op->Texto(QStringLiteral("PtoVta")).toInt();
            const int tipo = op->Texto(QStringLiteral("CbteTipo")).toInt();
            return sobre([&](QXmlStreamWriter &w) {
                w.writeStartElement(fe, QStringLiteral("FECompUltimoAutorizadoResponse"));
                w.writeStartElement(fe, QStringLiteral("FECompUltimoAutorizadoResult"));
                w.writeTextElement(fe, QStringLiteral("PtoVta"), QString::number(pv));
                w.writeTextElement(fe, QStringLiteral("CbteTipo"), QString::number(tipo));
                // With an error the number is sent as 0, so the real last number is not shown to a
                // caller whose ticket failed.
                w.writeTextElement(fe, QStringLiteral("CbteNro"),
                                   QString::number(errores.isEmpty() ? m_ultimos.value({pv, tipo}, 0) : 0));
                conErrores(w);
                w.writeEndElement();
                w.writeEndElement();
            });
        }
        if (operacion == QLatin1String("FECompConsultar")) {
            const int pv = op->Texto(QStringLiteral("PtoVta")).toInt();
            const int tipo = op->Texto(QStringLiteral("CbteTipo")).toInt();
            const qint64 nro = op->Texto(QStringLiteral("CbteNro")).toLongLong();
            const QString k = clave(pv, tipo, nro);
            // Looked up only when the ticket passed, so a 600 is never accompanied by a 602.
            if (errores.isEmpty() && !m_autorizados.contains(k))
                errores << qMakePair(602, QStringLiteral("No existen datos en nuestros registros"));
            const Autorizado a = m_autorizados.value(k);
            return sobre([&](QXmlStreamWriter &w) {
                w.writeStartElement(fe, QStringLiteral("FECompConsultarResponse"));
                w.writeStartElement(fe, QStringLiteral("FECompConsultarResult"));
                if (errores.isEmpty()) {
                    w.writeStartElement(fe, QStringLiteral("ResultGet"));
                    w.writeTextElement(fe, QStringLiteral("DocTipo"), QString::number(a.docTipo));
                    w.writeTextElement(fe, QStringLiteral("DocNro"), a.docNro);
                    w.writeTextElement(fe, QStringLiteral("CbteDesde"), QString::number(nro));
                    w.writeTextElement(fe, QStringLiteral("CbteFch"), a.cbteFch);
                    w.writeTextElement(fe, QStringLiteral("ImpTotal"), a.impTotal);
                    w.writeTextElement(fe, QStringLiteral("Resultado"), QStringLiteral("A"));
                    w.writeTextElement(fe, QStringLiteral("CodAutorizacion"), a.cae);
                    w.writeTextElement(fe, QStringLiteral("FchVto"), a.fchVto);
                    w.writeEndElement();
                }
                conErrores(w);
                w.writeEndElement();
                w.writeEndElement();
            });
        }
        if (operacion == QLatin1String("FECAESolicitar"))
            return solicitar(op, errores, conErrores);
        estado = 500;
        return falla(QStringLiteral("soap:Client"), QStringLiteral("Operación desconocida"));
    }

    // Decides on one voucher, with the lock held. It gathers all the observations instead of
    // stopping at the first, and only with none does it store the voucher and advance the last
    // number. Ticket errors skip the checks and lead to a result of R.
    QByteArray solicitar(const NodoXml *op, QList<QPair<int, QString>> &errores,
                         const std::function<void(QXmlStreamWriter &)> &conErrores)
    {
        const QString fe = QStringLiteral("http://ar.gov.afip.dif.FEV1/");
        const int pv = op->Texto(QStringLiteral("PtoVta")).toInt();
        const int tipo = op->Texto(QStringLiteral("CbteTipo")).toInt();
        const NodoXml *det = op->Buscar(QStringLiteral("FECAEDetRequest"));
        const qint64 desde = det ? det->Texto(QStringLiteral("CbteDesde")).toLongLong() : 0;
        QStringList observaciones;
        if (errores.isEmpty() && det) {
            // Exactly the next number is accepted: with 7 as the last, 8 passes while 7 and 9 are
            // refused. A refused voucher leaves the last number alone, so the same number can be
            // sent again.
            if (desde != m_ultimos.value({pv, tipo}, 0) + 1)
                observaciones << QStringLiteral("10016: El numero o fecha del comprobante no se corresponde con el "
                                                "proximo a autorizar.");
            // Amounts are added as Importe and compared exactly: a net of 100.00 and VAT of 21.00
            // need a total of 121.00, and 121.01 is refused.
            Importe suma;
            for (const char *c : {"ImpTotConc", "ImpNeto", "ImpOpEx", "ImpTrib", "ImpIVA"})
                suma += Importe::DesdeTexto(det->Texto(QLatin1String(c)));
            if (suma != Importe::DesdeTexto(det->Texto(QStringLiteral("ImpTotal"))))
                observaciones << QStringLiteral("10048: El campo 'Importe Total' no es la suma de sus partes.");
            // Classes A and B state their VAT rate by rate: the entries add
            // up to the net and the VAT (class C states none).
            if (Clase(tipo) != QLatin1String("C")) {
                Importe bases, ivas;
                // Without an Iva element both sums stay at zero, which is right only for a voucher
                // whose ImpNeto and ImpIVA are zero as well.
                if (const NodoXml *iva = det->Buscar(QStringLiteral("Iva")))
                    for (const NodoXml *a : iva->BuscarTodos(QStringLiteral("AlicIva"))) {
                        bases += Importe::DesdeTexto(a->Texto(QStringLiteral("BaseImp")));
                        ivas += Importe::DesdeTexto(a->Texto(QStringLiteral("Importe")));
                    }
                if (bases != Importe::DesdeTexto(det->Texto(QStringLiteral("ImpNeto"))))
                    observaciones << QStringLiteral("10023: La suma de las bases imponibles de AlicIva no es ImpNeto.");
                if (ivas != Importe::DesdeTexto(det->Texto(QStringLiteral("ImpIVA"))))
                    observaciones << QStringLiteral("10051: La suma de los importes de AlicIva no es ImpIVA.");
            }
            const QString condicion = det->Texto(QStringLiteral("CondicionIVAReceptorId"));
            // Tested before the table, so a missing condition gets its own code 10242 instead of
            // being read as 0 and reported as not admitted.
            if (condicion.isEmpty())
                observaciones << QStringLiteral("10242: Falta la condición frente al IVA del receptor.");
            else if (!CondicionAdmitida(condicion.toInt(), tipo))
                observaciones << QStringLiteral("10243: Condicion frente al IVA del receptor %1 no permitida para "
                                                "comprobantes clase %2")
                                     .arg(condicion, Clase(tipo));
            // These three are the credit notes of classes A, B and C. Whether the voucher they
            // name exists is checked separately further down.
            if ((tipo == 3 || tipo == 8 || tipo == 13) && !det->Buscar(QStringLiteral("CbtesAsoc")))
                observaciones << QStringLiteral("10197: Falta el comprobante asociado.");
            const QDate fecha = QDate::fromString(det->Texto(QStringLiteral("CbteFch")), QStringLiteral("yyyyMMdd"));
            // Both ends are included: on the 20th, the 15th and the 25th pass and the 14th and the
            // 26th are refused.
            if (fecha.isValid() && (fecha < Reloj::Hoy().addDays(-5) || fecha > Reloj::Hoy().addDays(5)))
                observaciones << QStringLiteral("10016: Campo CbteFch Debe estar comprendido en el rango N-5 y N+5 "
                                                "siendo N la fecha de envio del pedido de autorizacion para 1 - "
                                                "Productos");
            // Vouchers of a type and point of sale go in date order.
            const QDate ultima = QDate::fromString(
                m_autorizados.value(clave(pv, tipo, m_ultimos.value({pv, tipo}, 0))).cbteFch, QStringLiteral("yyyyMMdd"));
            if (fecha.isValid() && ultima.isValid() && fecha < ultima)
                observaciones << QStringLiteral("10016: El numero o fecha del comprobante no se corresponde con el "
                                                "proximo a autorizar. Consultar metodo FECompUltimoAutorizado.");
            if (const NodoXml *asociados = det->Buscar(QStringLiteral("CbtesAsoc")))
                for (const NodoXml *a : asociados->BuscarTodos(QStringLiteral("CbteAsoc")))
                    if (!m_autorizados.contains(clave(a->Texto(QStringLiteral("PtoVta")).toInt(),
                                                      a->Texto(QStringLiteral("Tipo")).toInt(),
                                                      a->Texto(QStringLiteral("Nro")).toLongLong())))
                        observaciones << QStringLiteral("10041: Si el punto de venta del comprobante asociado (campo "
                                                        "<PtoVta> de <CbtesAsoc>) es electrónico, el número de "
                                                        "comprobante debe obrar en las bases del organismo para el "
                                                        "punto de venta y tipo de comprobante informado.");
            // Used up only by a request that passed the ticket checks and carries a voucher; one
            // stopped by error 600 leaves the refusal waiting for the next.
            if (!m_rechazo.isEmpty()) {
                observaciones << m_rechazo;
                m_rechazo.clear();
            }
        }
        const bool aprobado = errores.isEmpty() && det && observaciones.isEmpty();
        Autorizado a;
        if (aprobado) {
            // The number and the voucher are stored together, so the last number authorised here
            // can be consulted even if the reply is cut.
            m_ultimos[{pv, tipo}] = desde;
            a.cae = QStringLiteral("7%1").arg(desde + 1000L * pv + 100000L * tipo, 13, 10, QLatin1Char('0'));
            a.fchVto = Reloj::Hoy().addDays(10).toString(QStringLiteral("yyyyMMdd"));
            // Kept in yyyyMMdd as sent; the next voucher of this type and point of sale is
            // compared against it.
            a.cbteFch = det->Texto(QStringLiteral("CbteFch"));
            a.impTotal = det->Texto(QStringLiteral("ImpTotal"));
            a.docTipo = det->Texto(QStringLiteral("DocTipo")).toInt();
            a.docNro = det->Texto(QStringLiteral("DocNro"));
            m_autorizados[clave(pv, tipo, desde)] = a;
        }
        return sobre([&](QXmlStreamWriter &w) {
            w.writeStartElement(fe, QStringLiteral("FECAESolicitarResponse"));
            w.writeStartElement(fe, QStringLiteral("FECAESolicitarResult"));
            w.writeStartElement(fe, QStringLiteral("FeCabResp"));
            w.writeTextElement(fe, QStringLiteral("Resultado"), aprobado ? QStringLiteral("A") : QStringLiteral("R"));
            w.writeEndElement();
            if (det) {
                w.writeStartElement(fe, QStringLiteral("FeDetResp"));
                w.writeStartElement(fe, QStringLiteral("FECAEDetResponse"));
                w.writeTextElement(fe, QStringLiteral("CbteDesde"), QString::number(desde));
                w.writeTextElement(fe, QStringLiteral("Resultado"), aprobado ? QStringLiteral("A") : QStringLiteral("R"));
                if (!observaciones.isEmpty()) {
                    w.writeStartElement(fe, QStringLiteral("Observaciones"));
                    for (const QString &o : observaciones) {
                        w.writeStartElement(fe, QStringLiteral("Obs"));
                        // Splits at the first colon only: "10048: El campo..." gives Code 10048,
                        // and any later colon remains part of Msg.
                        w.writeTextElement(fe, QStringLiteral("Code"), o.section(QLatin1Char(':'), 0, 0));
                        w.writeTextElement(fe, QStringLiteral("Msg"), o.section(QLatin1Char(':'), 1).trimmed());
                        w.writeEndElement();
                    }
                    w.writeEndElement();
                }
                // On a refusal a was never filled in, so both elements are present but empty.
                w.writeTextElement(fe, QStringLiteral("CAE"), a.cae);
                w.writeTextElement(fe, QStringLiteral("CAEFchVto"), a.fchVto);
                w.writeEndElement();
                w.writeEndElement();
            }
            conErrores(w);
            w.writeEndElement();
            w.writeEndElement();
        });
    }

    // Issues a ticket in three steps: verify the signature, check the request that was signed, and
    // make sure no other ticket is in force. Runs with m_mutex held, so two logins at once cannot
    // both obtain one.
    QByteArray login(const NodoXml *op, int &estado)
    {
        const QByteArray der = QByteArray::fromBase64(op ? op->Texto(QStringLiteral("in0")).toLatin1() : QByteArray());
        const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
        // Returns null when the bytes are not a CMS structure; firmaValida then stays false and
        // the caller gets the signature fault.
        CMS_ContentInfo *cms = d2i_CMS_ContentInfo(nullptr, &p, long(der.size()));
        QByteArray tra;
        bool firmaValida = false;
        if (cms) {
            STACK_OF(X509) *firmantes = sk_X509_new_null();
            // The stack only borrows the certificate. That is why sk_X509_free is used below,
            // which frees the stack and leaves m_contribuyente alive for the next login.
            sk_X509_push(firmantes, m_contribuyente);
            BIO *salida = BIO_new(BIO_s_mem());
            // The signer must be the taxpayer's certificate, and the content attached.
            firmaValida = CMS_verify(cms, firmantes, nullptr, nullptr, salida,
                                     CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY | CMS_NOINTERN)
                          == 1;
            tra = ApoyoCertificados::leerBio(salida);
            BIO_free(salida);
            sk_X509_free(firmantes);
            CMS_ContentInfo_free(cms);
        }
        // Set ahead of the refusals below, which are all sent with 500; it goes back to 200 once a
        // ticket is certain to be issued.
        estado = 500;
        if (!firmaValida)
            return falla(QStringLiteral("ns1:cms.sign.invalid"), QStringLiteral("Firma inválida o algoritmo no soportado"));
        NodoXml pedido;
        // Reads the content recovered from the signed message, and only after the signature was
        // accepted.
        LeerXml(tra, pedido);
        const QDateTime desde = QDateTime::fromString(pedido.Texto(QStringLiteral("generationTime")), Qt::ISODate);
        const QDateTime hasta = QDateTime::fromString(pedido.Texto(QStringLiteral("expirationTime")), Qt::ISODate);
        const QDateTime ahora = Reloj::Ahora();
        // The present moment must lie between the two times, both included: a request made for a
        // later hour is refused like one already expired.
        if (pedido.Texto(QStringLiteral("service")) != QLatin1String("wsfe") || !(desde <= ahora && ahora <= hasta))
            return falla(QStringLiteral("ns1:xml.bad"), QStringLiteral("El TRA no es válido"));
        // One ticket in force is enough to refuse, including that of TicketAjeno. Expired ones
        // remain in the map but do not count.
        for (auto it = m_tickets.cbegin(); it != m_tickets.cend(); ++it)
            if (it.value() > ahora)
                return falla(QStringLiteral("ns1:coe.alreadyAuthenticated"),
                             QStringLiteral("El CEE ya posee un TA valido para el acceso al WSN solicitado"));
        estado = 200;
        ++m_emitidos;
        // The characters after the number need escaping in XML, so a client that does not unescape
        // the token on reading, or escape it again on sending, ends up with one that m_tickets
        // does not hold.
        const QString token = QStringLiteral("TOKEN-%1<&>").arg(m_emitidos);
        const QString sign = QStringLiteral("SIGN-%1").arg(m_emitidos);
        const QDateTime vence = ahora.addSecs(12 * 3600);
        m_tickets[token] = vence;
        QByteArray ticket;
        QXmlStreamWriter t(&ticket);
        t.writeStartDocument();
        t.writeStartElement(QStringLiteral("loginTicketResponse"));
        t.writeStartElement(QStringLiteral("header"));
        // The same instant written with a -03:00 offset: 15:00 UTC appears as 12:00-03:00. A
        // client has to respect the offset to get the right expiry.
        t.writeTextElement(QStringLiteral("expirationTime"),
                           vence.toUTC().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODateWithMs));
        t.writeEndElement();
        t.writeStartElement(QStringLiteral("credentials"));
        t.writeTextElement(QStringLiteral("token"), token);
        t.writeTextElement(QStringLiteral("sign"), sign);
        t.writeEndElement();
        t.writeEndElement();
        t.writeEndDocument();
        return sobre([&](QXmlStreamWriter &w) {
            const QString ns = QStringLiteral("http://wsaa.view.sua.dvadac.desein.afip.gov");
            w.writeStartElement(ns, QStringLiteral("loginCmsResponse"));
            // The ticket is a whole XML document sent as the text of this element, so it is
            // escaped a second time and the client must parse twice: first the envelope, then this
            // text.
            w.writeTextElement(ns, QStringLiteral("loginCmsReturn"), QString::fromUtf8(ticket));
            w.writeEndElement();
        });
    }

    // Guards the members from m_pedidos down. It is mutable so that the const getters can lock it.
    mutable QMutex m_mutex;
    // Starts with no permits; run() releases one and the constructor takes it, once per object.
    QSemaphore m_listo;
    quint16 m_puerto = 0;
    // Owned by this object: read on the server thread by login and freed by the destructor once
    // that thread has ended.
    X509 *m_contribuyente = nullptr;
    QList<Pedido> m_pedidos;
    QMap<QString, int> m_retrasos;
    QSet<QString> m_cortes;
    QSet<QString> m_caducarAlPedir;
    QString m_rechazo;
    // Expiry by token. Entries are never removed, only given a past date.
    QMap<QString, QDateTime> m_tickets;
    QStringList m_cuits{QStringLiteral("30712345671")};
    QMap<QPair<int, int>, qint64> m_ultimos;
    // Keyed by clave(); holds vouchers authorised by solicitar and those placed by SetUltimo with
    // a date.
    QMap<QString, Autorizado> m_autorizados;
    // Never goes back, so a new token cannot repeat one that has expired.
    int m_emitidos = 0;
};
}
