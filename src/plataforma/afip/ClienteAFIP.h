#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QXmlStreamWriter;

// Our own client of the tax authority's two web services: the authentication
// service (WSAA, "loginCms") and the electronic-invoice service (WSFEv1). The
// SOAP envelopes are written with Qt's XML writer (every value escaped) and
// read with its XML reader; nothing is fetched from the services'
// descriptions. Calls go over HTTPS through the system's HTTP layer with the
// certificate checks on; they block the calling thread, so they belong on a
// worker thread. Nothing here touches the database or a window, and nothing
// is logged: the caller decides what to show, and never shows the token, the
// sign, the signed request or the login reply.
//
// The member names follow the services' usual client components
// (CreateTRA, SignTRA, LoginCMS, CompUltimoAutorizado, CAESolicitar ...).

struct OpcionesAFIP {
    int msConexion = 10000; // establishing the connection
    int msLlamada = 60000;  // a whole call to the invoice service
    int msLogin = 90000;    // a whole login
    qint64 tamanoMaximo = 2 * 1024 * 1024; // larger replies are refused
    QString archivoCA;      // PEM file of trusted authorities; empty: the system's store
    QString cifrados;       // OpenSSL cipher list for these calls; empty: the default
};

// How a call ended, as far as the service is concerned.
enum class DesenlaceAFIP {
    Correcto, // a readable reply arrived
    Fallido,  // certainly not processed: not sent, refused by TLS, or a SOAP fault
    Incierto  // the request went out and no readable reply came back
};

// A parsed XML element: local name (no prefix), its text and its children.
struct NodoXml {
    QString nombre;
    QString texto;
    QList<NodoXml> hijos;
    // The first descendant with that local name (depth first); nullptr when none.
    const NodoXml *Buscar(const QString &nombre) const;
    // Every descendant with that local name.
    QList<const NodoXml *> BuscarTodos(const QString &nombre) const;
    // The trimmed text of the first descendant with that name; empty when none.
    QString Texto(const QString &nombre) const;
};
// False (and the reason) for a text that is not well-formed XML.
bool LeerXml(const QByteArray &xml, NodoXml &raiz, QString *error = nullptr);

// The authentication service.
class ClienteWSAA
{
public:
    explicit ClienteWSAA(const OpcionesAFIP &opciones = {});

    QString version() const;
    QString InstallDir() const;

    // The access request (loginTicketRequest 1.0) for the service: uniqueId the
    // current second, valid from `segundos` before now to `segundos` after it,
    // times in Argentina's offset (-03:00), from the system's clock.
    QByteArray CreateTRA(const QString &servicio, int segundos) const;
    // The request signed as CMS with the certificate and key files, in base64.
    // Throws ErrorVardelia (unreadable files, key of another certificate).
    QByteArray SignTRA(const QByteArray &tra, const QString &rutaCertificado, const QString &rutaClave) const;
    // Keeps the service address; false (with Excepcion) when it is not https.
    bool Conectar(const QString &cache, const QString &url, const QString &proxy);
    // Asks for the access ticket. True with Token, Sign and Expiracion filled;
    // false with Excepcion ("faultcode: faultstring" of a fault, or what
    // happened to the transfer, in Spanish; the network library's own text
    // goes to Traceback); YaAutenticado tells the fault that a ticket for this
    // certificate is still in force; SinConexion that the service could not
    // be reached at all.
    bool LoginCMS(const QByteArray &firmado);

    QString Excepcion;
    QString Traceback;
    QString Token;
    QString Sign;
    QDateTime Expiracion;
    bool YaAutenticado = false;
    bool SinConexion = false;

    // The envelope of a login and the reading of its reply (tests).
    static QByteArray SobreLogin(const QByteArray &firmado);
    static bool LeerRespuestaLogin(const QByteArray &respuesta, QString &token, QString &sign, QDateTime &expiracion,
                                   QString &excepcion, bool &yaAutenticado);

private:
    OpcionesAFIP m_opciones;
    QString m_url;
};

// What the invoice service has recorded for one voucher (FECompConsultar).
struct ComprobanteAFIP {
    bool encontrado = false;
    QString CodAutorizacion; // the CAE
    QString FchVto;          // CAE due date, yyyymmdd
    QString CbteFch;         // voucher date, yyyymmdd
    QString ImpTotal;        // as the service writes it
    int DocTipo = 0;
    QString DocNro;
    QString Resultado;
};

// The electronic-invoice service.
class ClienteWSFEv1
{
public:
    explicit ClienteWSFEv1(const OpcionesAFIP &opciones = {});

    QString version() const;
    QString InstallDir() const;

    // The credentials of every call: the access ticket and the issuer's CUIT
    // (11 digits).
    QString Token;
    QString Sign;
    QString Cuit;

    bool Conectar(const QString &cache, const QString &url, const QString &proxy);
    // The service's status (no credentials needed).
    bool Dummy();
    QString AppServerStatus;
    QString DbServerStatus;
    QString AuthServerStatus;

    // The last number authorised for the voucher type and point of sale, as
    // text; empty when the call failed (see Excepcion and ErrMsg).
    QString CompUltimoAutorizado(int tipoComprobante, int puntoVenta);

    // Prepares one voucher in memory (nothing is sent). The three service and
    // payment dates are left out when empty. False when a value is not well
    // formed.
    bool CrearFactura(int concepto, int tipoDocumento, const QString &nroDocumento, int tipoComprobante,
                      int puntoVenta, qint64 cbteDesde, qint64 cbteHasta, const QString &importeTotal,
                      const QString &importeTotConc, const QString &importeNeto, const QString &importeIva,
                      const QString &importeTributos, const QString &importeOpEx, const QString &fechaCbte,
                      const QString &fechaServDesde, const QString &fechaServHasta, const QString &fechaVtoPago,
                      const QString &moneda, const QString &cotizacion);
    // The client's VAT condition code the service requires.
    void SetCondicionIVAReceptor(int id);
    bool AgregarCbteAsoc(int tipo, int puntoVenta, qint64 numero, const QString &cuit, const QString &fecha);
    bool AgregarPeriodoAsoc(const QString &fechaDesde, const QString &fechaHasta);
    bool AgregarTributo(int id, const QString &descripcion, const QString &baseImponible, const QString &alicuota,
                        const QString &importe);
    bool AgregarIva(int id, const QString &baseImponible, const QString &importe);
    bool AgregarOpcional(const QString &id, const QString &valor);
    // The request of the voucher prepared (tests and the voucher's record;
    // the credentials blanked).
    QByteArray PedidoCAE(bool conCredenciales = false) const;

    // Sends the voucher prepared; returns the CAE (empty when none) and fills
    // Resultado, cae, Vencimiento, obs, CbteNro, ErrMsg and Eventos.
    QString CAESolicitar();
    QString Resultado;
    QString cae;
    QString Vencimiento; // yyyymmdd
    QString obs;
    QString CbteNro;

    // The CAE the service recorded for that voucher; empty when none. The
    // rest of what it recorded is in Consultado.
    QString CompConsultar(int tipoComprobante, int puntoVenta, qint64 numero);
    ComprobanteAFIP Consultado;

    // Of the last call: the service's errors ("code: text" joined), its
    // events, the request sent (credentials blanked), the reply, the
    // transfer's (in Spanish) or fault's text, and where it failed (with the
    // network library's own text).
    QString ErrMsg;
    QString Eventos;
    QString XmlRequest;
    QString XmlResponse;
    QString Excepcion;
    QString Traceback;
    QList<int> CodigosError;
    DesenlaceAFIP Desenlace = DesenlaceAFIP::Correcto;
    // The last call could not reach the service at all: nothing was sent.
    bool SinConexion = false;
    // The last call was refused because the access ticket expired (code 600
    // telling the token's or sign's expiry). Code 600 says other things too
    // (the CUIT not among the certificate's relations, a signature that does
    // not verify): those are not cured by a new ticket.
    bool TicketVencido() const { return m_ticketVencido; }

private:
    struct Iva {
        int id;
        QString base, importe;
    };
    struct Tributo {
        int id;
        QString descripcion, base, alicuota, importe;
    };
    struct Opcional {
        QString id, valor;
    };
    struct Asociado {
        int tipo, puntoVenta;
        qint64 numero;
        QString cuit, fecha;
    };
    struct Factura {
        bool creada = false;
        int concepto = 1, tipoDocumento = 99, tipoComprobante = 0, puntoVenta = 0;
        QString nroDocumento;
        qint64 desde = 0, hasta = 0;
        QString total, totConc, neto, iva, tributos, opEx, fecha, servDesde, servHasta, vtoPago, moneda, cotizacion;
        int condicionIva = 0;
        QList<Asociado> asociados;
        QString periodoDesde, periodoHasta;
        QList<Tributo> tributosLista;
        QList<Iva> ivas;
        QList<Opcional> opcionales;
    };

    // Posts the operation's body inside the envelope; true with `raiz` when a
    // readable reply came. Fills the texts and Desenlace.
    bool llamar(const QString &operacion, const QByteArray &cuerpo, NodoXml &raiz);
    QByteArray sobre(const QString &operacion, const std::function<void(QXmlStreamWriter &)> &cuerpo,
                     bool conCredenciales) const;
    void leerErrores(const NodoXml &resultado);

    OpcionesAFIP m_opciones;
    QString m_url;
    Factura m_factura;
    bool m_ticketVencido = false;
};

// Whether the text of an invoice-service error 600 tells that the access
// ticket (its token or sign) expired.
bool TextoDeTicketVencido(const QString &mensaje);
