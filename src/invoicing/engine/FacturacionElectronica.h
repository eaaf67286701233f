#pragma once
#include "invoicing/engine/DatosFactura.h"
#include "plataforma/Importe.h"
#include "plataforma/afip/ClienteAFIP.h"

#include <QDate>
#include <QString>
#include <functional>

class Conexion;
struct ContextoDeTrabajo;

// Authorisation of stored vouchers by the tax authority (WSAA + WSFEv1): the
// codes and formats the services use, the values sent for one voucher, the
// access-ticket cache and the one entry point ObtenerCAE.
namespace FacturacionElectronica {

// ------------------------------------------------------------ pure helpers

// Voucher type code: FA 1/6/11, ND 2/7/12, NC 3/8/13, RC 4/9/15 for letters
// A/B/C (any letter other than A and B takes the C code); 255 for any other
// kind.
int TipoComprobanteAFIP(const QString &tipo, const QString &letra);
// Two decimals, "." as separator, halves away from zero.
QString ImporteAFIP(const Importe &importe);
// yyyymmdd.
QString FechaAFIP(const QDate &fecha);
// From yyyymmdd; an empty or bad text gives the null date.
QDate FechaDesdeAFIP(const QString &texto);
// Appends the check digit of the voucher bar code: with the digits numbered
// from 1 at the left, s1 the sum of those at odd positions and s2 at even
// ones, t = (3 s1 + s2) mod 10; the digit is 0 when t is 0, else 10 - t.
void AgregarDigitoVerificador(QString &digitos);
// The 40 digits: issuer CUIT (11), type code (2), point of sale (4), CAE
// (14), CAE due date (yyyymmdd), check digit. Empty when a part does not fit
// its width (a point of sale above 9999, a type code above 99, a CAE of
// more than 14 digits) or there is no due date: such a voucher prints
// without bar code (its QR code carries the same data).
QString CodigoDeBarrasComprobante(const QString &cuitEmisor, int tipoComprobante, int puntoVenta,
                                  const QString &cae, const QDate &vencimientoCae);
// The bar code an authorised voucher prints: the one stored with it when it
// has 40 digits, otherwise the one computed from its data (empty when none
// fits).
QString CodigoDeBarrasDelComprobante(const TDatosEncFac &enc, const QString &cuitEmisor);
// The service's code of the client's VAT condition: RI 1, EX 4, CF 5, RM 6,
// NC 7 (0 for an unknown one).
int CondicionIVAReceptor(const QString &idCondIva);

// The class of a voucher letter: "A", "B", or "C" for any other letter (the
// type codes of TipoComprobanteAFIP).
QString ClaseComprobanteAFIP(const QString &letra);
// Whether a voucher class admits the receiver's VAT condition (the service's
// code), as the authority's table of conditions gives them: class A the
// conditions 1, 6, 13 and 16; class B 4, 5, 7, 8, 9, 10 and 15; class C all.
bool CondicionAdmitidaEnClase(int condicionIvaReceptor, const QString &letra);

// What the authority refuses, with its own words, checked before a voucher
// is sent (empty when it passes):
//  - the voucher's date, for goods (concept 1, the one every voucher is sent
//    with), from five days before to five days after the day it is sent;
//  - a date before the one of the last voucher authorised of its type and
//    point of sale (the authority numbers them in date order);
//  - a receiver's VAT condition (idCondIva, "RM") that the voucher's class
//    does not admit (an unknown condition is the service's own refusal);
//  - a credit note's voucher that the authority does not hold.
constexpr int DiasDePlazoAFIP = 5;
QString MotivoFechaFueraDePlazoAFIP(const QDate &fecha, const QDate &envio);
QString MotivoFechaAnteriorAlUltimoAFIP(const QDate &fecha, const QDate &fechaUltimo);
QString MotivoCondicionNoAdmitidaAFIP(const QString &idCondIva, const QString &letra);
QString MotivoAsociadoInexistenteAFIP(const QString &nroCompAsoc);

// The values sent for one voucher.
struct TDatosFacElectronica {
    int tipoComprobante = 0;
    int puntoVenta = 0;
    qint64 numero = 0;
    int tipoDocumento = 99;
    int concepto = 1;
    QString nroDocumento;
    QString fechaComprobante; // yyyymmdd: the voucher's own date
    QString importeTotal;
    QString importeNeto;
    QString importeIVA;
    QString importeExento;
    QString importeTributos;
    QString alicuotaTributo;
    QString moneda;
    QString cotizacion;
    int condicionIvaReceptor = 0;
    // A credit note's voucher (type, point of sale, number; date when known)
    // and a debit note's period.
    int asociadoTipo = 0;
    int asociadoPuntoVenta = 0;
    qint64 asociadoNumero = 0;
    QString asociadoFecha;
    QString periodoDesde;
    QString periodoHasta;
};

// The values of a stored voucher:
//  - document: 80 and the CUIT's digits when the client is not a final
//    consumer ("CF") or has a valid CUIT other than 00-00000000-0; otherwise
//    96 and the DNI's digits padded to 11 when the total reaches
//    `umbralDni` and a DNI was typed; otherwise 99 and "00000000000";
//  - the voucher's own date; concept 1; currency "PES" at "1.000";
//  - a credit note refers to the voucher of its nroCompAsoc (an invoice of
//    the same letter unless `tipoAsociado` says otherwise); a debit note to
//    the period from the first day of its date's month to its date.
TDatosFacElectronica ArmarDatosFacElectronica(const TDatosEncFac &enc, const Importe &umbralDni,
                                              int tipoAsociado = 0, const QDate &fechaAsociado = {});

// The data of the QR code the tax authority asks on printed vouchers.
struct DatosQR {
    QDate fecha;
    QString cuitEmisor;   // digits
    int puntoVenta = 0;
    int tipoComprobante = 0;
    qint64 numero = 0;
    Importe importe;
    QString moneda = QStringLiteral("PES");
    Importe cotizacion = Importe::DesdeEntero(1);
    int tipoDocumento = 99;
    QString nroDocumento; // digits; "0" when the receiver is not identified
    QString cae;
};
// The QR data of an authorised voucher: the document as the authorisation
// sends it (ArmarDatosFacElectronica), the issuer's CUIT as given.
DatosQR DatosQRComprobante(const TDatosEncFac &enc, const QString &cuitEmisor, const Importe &umbralDni);
// The JSON of the QR code, version 1, one line, keys in the authority's
// order: ver, fecha (yyyy-mm-dd), cuit, ptoVta, tipoCmp, nroCmp, importe,
// moneda, ctz, tipoDocRec, nroDocRec, tipoCodAut ("E": a CAE), codAut.
QString JsonQR(const DatosQR &d);
// The text of the QR code: the authority's address followed by "?p=" and
// the JSON in base64.
QString DireccionQR(const DatosQR &d, const QString &urlBase);

// ------------------------------------------------------------- settings

// Installation settings, section [AFIP] of the installation file:
//   UrlWSAAProduccion, UrlWSAAHomologacion, UrlWSFEv1Produccion,
//   UrlWSFEv1Homologacion  the services' addresses (the authority's by default;
//                          a trailing "?WSDL" is ignored);
//   SegundosConexion (10), SegundosLlamada (60), SegundosLogin (90);
//   ArchivoCA              trusted authorities (PEM); empty: the system's store;
//   CifradosAFIP           cipher list used only for the authority's own hosts
//                          (afip.gov.ar, afip.gob.ar, arca.gob.ar), default
//                          "DEFAULT@SECLEVEL=1"; never for other hosts;
//   UmbralDNIConsumidorFinal (1000.00) the total from which a final consumer
//                          with a DNI is identified by it;
//   UrlQR                  the address the QR code of printed vouchers
//                          points to (the authority's by default).
struct ConfiguracionAFIP {
    QString urlWsaaProduccion = QStringLiteral("https://wsaa.afip.gov.ar/ws/services/LoginCms");
    QString urlWsaaHomologacion = QStringLiteral("https://wsaahomo.afip.gov.ar/ws/services/LoginCms");
    QString urlWsfeProduccion = QStringLiteral("https://servicios1.afip.gov.ar/wsfev1/service.asmx?WSDL");
    QString urlWsfeHomologacion = QStringLiteral("https://wswhomo.afip.gov.ar/wsfev1/service.asmx?WSDL");
    OpcionesAFIP opciones;
    QString cifradosAutoridad = QStringLiteral("DEFAULT@SECLEVEL=1");
    Importe umbralDni = Importe::DesdeEntero(1000);
    QString urlQR = QStringLiteral("https://www.afip.gob.ar/fe/qr/");

    static ConfiguracionAFIP DesdeInstalacion();
    // The call options for an address: the cipher list only for the
    // authority's hosts.
    OpcionesAFIP OpcionesPara(const QString &url) const;
};

// ----------------------------------------------------------- authorisation

// How an authorisation ended.
enum class EstadoAutorizacion {
    Autorizado,  // CAE stored
    Rechazado,   // certainly not authorised (refused, or it failed before anything was sent)
    Incierto,    // sent, outcome unknown: the voucher stays pending and only a query settles it
    SinConexion  // never sent, the authority's services could not be reached: it stays pending, to retry
};

struct ResultadoAutorizacion {
    EstadoAutorizacion estado = EstadoAutorizacion::Rechazado;
    TDatosEncFac enc; // as stored after the attempt (CAE, due date, bar code, number when authorised)
    QString motivo;   // for the user
    bool eliminado = false; // EliminarComprobanteDePrueba deleted the voucher
};

// A progress line: level 0 status, level 1 technical detail. Never called
// with the token, the sign, the signed request or the login reply.
using FuncionLog = std::function<void(const QString &texto, int nivel)>;

// Authorises the stored voucher `idFactura` of an electronic point of sale,
// for the work context's agency (its add right in the cash module first).
// Under a lock per issuer CUIT, point of sale, type and service: asks the
// last number authorised (a failure there stops the attempt), reconciles a
// voucher already sent (adopting its CAE when the authority holds it),
// takes the authority's last + 1 as the number, commits the voucher as
// pending with that number, the send time and the credentials it goes with
// (certificate, key and CUIT), and sends it. An approval is stored in one
// transaction (CAE, due date, bar code, number, state, and the counter moved
// to max(counter, number + 1)); a refusal marks it refused; an outcome that
// cannot be known leaves it pending.
//
// A voucher already sent is checked with the service (production or
// testing) and the credentials it was sent with, whatever its point of sale
// holds now; any failure on it leaves it Incierto (only a query settles
// it). A voucher that could not reach the authority's services ends
// SinConexion, with a message that says so. The access ticket of a
// certificate is kept per certificate, service and environment and used
// until it expires. Runs on any thread with a connection of its own; never
// throws.
ResultadoAutorizacion ObtenerCAE(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura,
                                 const ConfiguracionAFIP &configuracion, const FuncionLog &log);

// The voucher list's delete of a voucher issued against the testing
// services, with the delete right of the cash module; a production voucher is
// refused (Facturacion::EliminarComprobantePrueba). A voucher still pending
// authorisation may be held by the authority (its reply lost): it is looked
// up first, under the lock of its point of sale and type, with the service
// and credentials it was sent with, as ObtenerCAE does. When the authority
// holds it, its authorisation is stored (CAE, due date, bar code, number,
// counter) and it is not deleted (estado Autorizado); it is deleted only when
// the authority confirms that it does not hold it (its number is above the
// last one authorised, or the authority recorded another voucher there);
// when that cannot be known (no connection, no answer) nothing is deleted and
// `motivo` says why. `eliminado` tells whether it was deleted. Runs on any
// thread with a connection of its own; never throws.
ResultadoAutorizacion EliminarComprobanteDePrueba(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura,
                                                  const ConfiguracionAFIP &configuracion, const FuncionLog &log);

// Removes a voucher that certainly was not authorised (refused, or never
// sent), lines and header in one transaction. Refuses (false, with the
// reason) an authorised voucher or one sent without a known outcome.
bool EliminarComprobanteGrabado(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura, QString *motivo = nullptr);
}
