#include "invoicing/engine/FacturacionElectronica.h"

#include "plataforma/ImportesDePrueba.h"
#include "plataforma/Reloj.h"
#include "plataforma/afip/ClienteAFIP.h"

#include <gtest/gtest.h>

using namespace FacturacionElectronica;

namespace {
TDatosEncFac EncabezadoDeFactura(const char *condicion, const char *cuit, const char *dni, const char *total)
{
    TDatosEncFac e;
    e.tipo = "FA";
    e.letra = "B";
    e.nro = "B-0003-00000127";
    e.nroPuntoVenta = 3;
    e.fecha = QDate(2024, 6, 5);
    e.idCondIvaCliente = QString::fromLatin1(condicion);
    e.cuitCliente = QString::fromLatin1(cuit);
    e.dniCliente = QString::fromLatin1(dni);
    e.total = I(total);
    e.exento = I(total);
    return e;
}
}

TEST(FacturacionElectronica, CodigosDeComprobante)
{
    struct Caso {
        const char *tipo, *letra;
        int codigo;
    };
    const Caso casos[] = {{"FA", "A", 1},  {"FA", "B", 6},  {"FA", "C", 11}, {"ND", "A", 2},  {"ND", "B", 7},
                          {"ND", "C", 12}, {"NC", "A", 3},  {"NC", "B", 8},  {"NC", "C", 13}, {"RC", "A", 4},
                          {"RC", "B", 9},  {"RC", "C", 15}, {"FA", " ", 11}, {"XX", "A", 255}};
    for (const Caso &c : casos)
        EXPECT_EQ(TipoComprobanteAFIP(c.tipo, c.letra), c.codigo) << c.tipo << c.letra;
    for (const auto &[condicion, codigo] : std::initializer_list<std::pair<const char *, int>>{
             {"RI", 1}, {"EX", 4}, {"CF", 5}, {"RM", 6}, {"NC", 7}, {"ZZ", 0}})
        EXPECT_EQ(CondicionIVAReceptor(condicion), codigo) << condicion;
}

// The receiver conditions each class admits, by the authority's table of
// conditions (A: 1, 6, 13, 16; B: 4, 5, 7, 8, 9, 10, 15; C: all), and the
// authority's words for the one it does not admit.
TEST(FacturacionElectronica, CondicionDelReceptorPorClase)
{
    const QList<int> claseA = {1, 6, 13, 16};
    const QList<int> claseB = {4, 5, 7, 8, 9, 10, 15};
    for (int condicion = 1; condicion <= 16; ++condicion) {
        EXPECT_EQ(CondicionAdmitidaEnClase(condicion, "A"), claseA.contains(condicion)) << condicion;
        EXPECT_EQ(CondicionAdmitidaEnClase(condicion, "B"), claseB.contains(condicion)) << condicion;
        EXPECT_TRUE(CondicionAdmitidaEnClase(condicion, "C")) << condicion;
        EXPECT_TRUE(CondicionAdmitidaEnClase(condicion, " ")) << condicion; // sent as class C
    }

    struct Caso {
        const char *condicion, *letra, *palabras;
    };
    const Caso casos[] = {
        {"RM", "B", "10243: Condicion frente al IVA del receptor 6 no permitida para comprobantes clase B"},
        {"RI", "B", "10243: Condicion frente al IVA del receptor 1 no permitida para comprobantes clase B"},
        {"CF", "A", "10243: Condicion frente al IVA del receptor 5 no permitida para comprobantes clase A"},
        {"EX", "a", "10243: Condicion frente al IVA del receptor 4 no permitida para comprobantes clase A"},
        {"RM", "A", nullptr}, {"RI", "A", nullptr}, {"CF", "B", nullptr}, {"NC", "B", nullptr},
        {"RM", "C", nullptr}, {"ZZ", "B", nullptr}, // an unknown condition is the service's own refusal
    };
    for (const Caso &c : casos) {
        const QString motivo = MotivoCondicionNoAdmitidaAFIP(c.condicion, c.letra);
        if (!c.palabras) {
            EXPECT_TRUE(motivo.isEmpty()) << c.condicion << c.letra << motivo.toStdString();
            continue;
        }
        EXPECT_TRUE(motivo.startsWith("La condición frente al IVA del cliente")) << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QLatin1String(c.palabras))) << motivo.toStdString();
    }
}

// A voucher dated before the last one authorised of its type and point of
// sale: the authority's words, as the other date checks say them.
TEST(FacturacionElectronica, FechaAnteriorAlUltimoAutorizado)
{
    const QDate ultimo(2026, 12, 15);
    EXPECT_TRUE(MotivoFechaAnteriorAlUltimoAFIP(ultimo, ultimo).isEmpty());
    EXPECT_TRUE(MotivoFechaAnteriorAlUltimoAFIP(ultimo.addDays(1), ultimo).isEmpty());
    EXPECT_TRUE(MotivoFechaAnteriorAlUltimoAFIP(QDate(2026, 12, 10), QDate()).isEmpty()); // none authorised yet
    const QString motivo = MotivoFechaAnteriorAlUltimoAFIP(QDate(2026, 12, 10), ultimo);
    EXPECT_EQ(motivo, QStringLiteral("La fecha del comprobante 10/12/2026 no la acepta AFIP (10016: El numero o fecha "
                                     "del comprobante no se corresponde con el proximo a autorizar. Consultar metodo "
                                     "FECompUltimoAutorizado): el último comprobante autorizado de ese tipo y punto "
                                     "de venta es del 15/12/2026."));
}

TEST(FacturacionElectronica, ImportesYFechas)
{
    EXPECT_EQ(ImporteAFIP(I("1210")), "1210.00");
    EXPECT_EQ(ImporteAFIP(I("0.005")), "0.01");
    EXPECT_EQ(ImporteAFIP(I("-12.345")), "-12.35");
    EXPECT_EQ(ImporteAFIP(Importe()), "0.00");
    EXPECT_EQ(FechaAFIP(QDate(2024, 3, 5)), "20240305");
    EXPECT_EQ(FechaDesdeAFIP("20240305"), QDate(2024, 3, 5));
    EXPECT_FALSE(FechaDesdeAFIP("").isValid());
    EXPECT_FALSE(FechaDesdeAFIP("2024").isValid());
}

// The published layout: CUIT, type in 2 digits, point of sale in 4, CAE,
// due date and the check digit of (3 x odd positions + even ones).
TEST(FacturacionElectronica, CodigoDeBarras)
{
    QString d = "01234567890";
    AgregarDigitoVerificador(d);
    // odd positions 0+2+4+6+8+0 = 20, even 1+3+5+7+9 = 25; (60 + 25) mod 10 = 5 -> 5
    EXPECT_EQ(d, "012345678905");
    QString ceros = "0000";
    AgregarDigitoVerificador(ceros);
    EXPECT_EQ(ceros, "00000");

    const QString a = CodigoDeBarrasComprobante("30-71234567-1", 1, 3, "74123456789012", QDate(2024, 6, 15));
    ASSERT_EQ(a.size(), 40);
    EXPECT_EQ(a.left(11), "30712345671");
    EXPECT_EQ(a.mid(11, 2), "01");
    EXPECT_EQ(a.mid(13, 4), "0003");
    EXPECT_EQ(a.mid(17, 14), "74123456789012");
    EXPECT_EQ(a.mid(31, 8), "20240615");
    QString sinDigito = a.left(39);
    AgregarDigitoVerificador(sinDigito);
    EXPECT_EQ(sinDigito, a);
    EXPECT_EQ(CodigoDeBarrasComprobante("30712345671", 11, 3, "74123456789012", QDate(2024, 6, 15)).mid(11, 2), "11");
}

// A part wider than its place (a point of sale above 9999) gives no code,
// never one of another length; the printed code is the stored one only when
// it has the 40 digits.
TEST(FacturacionElectronica, CodigoDeBarrasFueraDeFormato)
{
    const QDate vence(2024, 6, 15);
    EXPECT_EQ(CodigoDeBarrasComprobante("30712345671", 6, 9999, "74123456789012", vence).size(), 40);
    EXPECT_EQ(CodigoDeBarrasComprobante("30712345671", 6, 10000, "74123456789012", vence), QString());
    EXPECT_EQ(CodigoDeBarrasComprobante("30712345671", 6, 99998, "74123456789012", vence), QString());
    EXPECT_EQ(CodigoDeBarrasComprobante("30712345671", 255, 3, "74123456789012", vence), QString());
    EXPECT_EQ(CodigoDeBarrasComprobante("30712345671", 6, 3, "741234567890123", vence), QString());
    EXPECT_EQ(CodigoDeBarrasComprobante("30712345671", 6, 3, "74123456789012", QDate()), QString());

    TDatosEncFac e;
    e.tipo = "FA";
    e.letra = "B";
    e.nroPuntoVenta = 12345;
    e.datosCAE.CAE = "74123456789012";
    e.datosCAE.vencimientoCAE = vence;
    e.codBarra = "30712345671" "06" "12345" "74123456789012" "20240615" "3"; // 41 digits stored earlier
    EXPECT_EQ(CodigoDeBarrasDelComprobante(e, "30-71234567-1"), QString());
    e.nroPuntoVenta = 3;
    EXPECT_EQ(CodigoDeBarrasDelComprobante(e, "30-71234567-1"),
              CodigoDeBarrasComprobante("30712345671", 6, 3, "74123456789012", vence));
    e.codBarra = CodigoDeBarrasComprobante("30712345671", 6, 3, "74123456789012", vence);
    e.nroPuntoVenta = 0;
    EXPECT_EQ(CodigoDeBarrasDelComprobante(e, "30-71234567-1"), e.codBarra);
}

// The document sent: a registered client by its CUIT; a final consumer by
// the DNI from the threshold on (when one was typed), else without document.
TEST(FacturacionElectronica, DocumentoDelCliente)
{
    struct Caso {
        const char *condicion, *cuit, *dni, *total;
        int tipo;
        const char *nro;
    };
    const Caso casos[] = {
        {"CF", "00-00000000-0", "20.123.456", "999.99", 99, "00000000000"},
        {"CF", "00-00000000-0", "20.123.456", "1000", 96, "00020123456"},
        {"CF", "00-00000000-0", "", "5000", 99, "00000000000"},
        {"CF", "20-12345678-6", "", "10", 80, "20123456786"},
        {"RI", "20-12345678-6", "", "10", 80, "20123456786"},
        {"EX", "20123456786", "", "10", 80, "20123456786"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.condicion) + " " + c.total);
        const TDatosFacElectronica d =
            ArmarDatosFacElectronica(EncabezadoDeFactura(c.condicion, c.cuit, c.dni, c.total), I("1000"));
        EXPECT_EQ(d.tipoDocumento, c.tipo);
        EXPECT_EQ(d.nroDocumento, QString::fromLatin1(c.nro));
    }
}

TEST(FacturacionElectronica, DatosDelComprobante)
{
    TDatosEncFac e = EncabezadoDeFactura("RI", "20-12345678-6", "", "331.5");
    e.letra = "A";
    e.neto = I("100");
    e.iva = I("21");
    e.neto2 = I("100");
    e.iva2 = I("10.5");
    e.exento = I("100");
    const TDatosFacElectronica d = ArmarDatosFacElectronica(e, I("1000"));
    EXPECT_EQ(d.tipoComprobante, 1);
    EXPECT_EQ(d.puntoVenta, 3);
    EXPECT_EQ(d.numero, 127);
    EXPECT_EQ(d.fechaComprobante, "20240605");
    EXPECT_EQ(d.importeTotal, "331.50");
    EXPECT_EQ(d.importeNeto, "200.00");
    EXPECT_EQ(d.importeIVA, "31.50");
    EXPECT_EQ(d.importeExento, "100.00");
    EXPECT_EQ(d.importeTributos, "0.00");
    EXPECT_EQ(d.moneda, "PES");
    EXPECT_EQ(d.cotizacion, "1.000");
    EXPECT_EQ(d.concepto, 1);
    EXPECT_EQ(d.condicionIvaReceptor, 1);

    // A credit note refers to its invoice; a debit note to its month.
    TDatosEncFac nc = e;
    nc.tipo = "NC";
    nc.nroCompAsoc = "A-0003-00000120";
    const TDatosFacElectronica dnc = ArmarDatosFacElectronica(nc, I("1000"), 0, QDate(2024, 5, 31));
    EXPECT_EQ(dnc.tipoComprobante, 3);
    EXPECT_EQ(dnc.asociadoTipo, 1);
    EXPECT_EQ(dnc.asociadoPuntoVenta, 3);
    EXPECT_EQ(dnc.asociadoNumero, 120);
    EXPECT_EQ(dnc.asociadoFecha, "20240531");
    TDatosEncFac nd = e;
    nd.tipo = "ND";
    const TDatosFacElectronica dnd = ArmarDatosFacElectronica(nd, I("1000"));
    EXPECT_EQ(dnd.periodoDesde, "20240601");
    EXPECT_EQ(dnd.periodoHasta, "20240605");
    EXPECT_EQ(dnd.asociadoNumero, 0);
}

// Only the authority's own hosts get the lowered cipher list.
TEST(FacturacionElectronica, CifradosSoloParaLaAutoridad)
{
    ConfiguracionAFIP c;
    EXPECT_EQ(c.OpcionesPara("https://wsaa.afip.gov.ar/ws/services/LoginCms").cifrados, "DEFAULT@SECLEVEL=1");
    EXPECT_EQ(c.OpcionesPara("https://wswhomo.afip.gov.ar/wsfev1/service.asmx?WSDL").cifrados, "DEFAULT@SECLEVEL=1");
    EXPECT_TRUE(c.OpcionesPara("https://127.0.0.1:4433/ws").cifrados.isEmpty());
    EXPECT_TRUE(c.OpcionesPara("https://afip.gov.ar.ejemplo.com/ws").cifrados.isEmpty());
}

// ------------------------------------------------------------ envelopes

TEST(ClienteAFIP, PedidoDeAccesoYSobre)
{
    Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(12, 0), Qt::UTC));
    ClienteWSAA wsaa;
    const QByteArray tra = wsaa.CreateTRA("wsfe", 2400);
    NodoXml raiz;
    ASSERT_TRUE(LeerXml(tra, raiz));
    EXPECT_EQ(raiz.hijos.first().nombre, "loginTicketRequest");
    EXPECT_EQ(raiz.Texto("service"), "wsfe");
    EXPECT_EQ(raiz.Texto("generationTime"), "2024-06-05T08:20:00-03:00");
    EXPECT_EQ(raiz.Texto("expirationTime"), "2024-06-05T09:40:00-03:00");
    EXPECT_EQ(raiz.Texto("uniqueId"), QString::number(QDateTime(QDate(2024, 6, 5), QTime(12, 0), Qt::UTC).toSecsSinceEpoch()));
    Reloj::Fijar({});

    const QByteArray sobre = ClienteWSAA::SobreLogin("QUJD+/=");
    ASSERT_TRUE(LeerXml(sobre, raiz));
    EXPECT_EQ(raiz.Texto("in0"), "QUJD+/=");
    EXPECT_TRUE(sobre.contains("http://wsaa.view.sua.dvadac.desein.afip.gov"));
    EXPECT_FALSE(wsaa.Conectar({}, "http://wsaa.afip.gov.ar/ws/services/LoginCms", {}));
}

// The login reply carries the ticket as escaped XML; a fault is told apart.
TEST(ClienteAFIP, RespuestaDeLogin)
{
    const QByteArray bien =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
        "<loginCmsResponse><loginCmsReturn>&lt;?xml version=\"1.0\"?&gt;&lt;loginTicketResponse&gt;&lt;header&gt;"
        "&lt;expirationTime&gt;2024-06-05T22:00:00.123-03:00&lt;/expirationTime&gt;&lt;/header&gt;&lt;credentials&gt;"
        "&lt;token&gt;PD94b&amp;amp;&lt;/token&gt;&lt;sign&gt;abc==&lt;/sign&gt;&lt;/credentials&gt;"
        "&lt;/loginTicketResponse&gt;</loginCmsReturn></loginCmsResponse></soapenv:Body></soapenv:Envelope>";
    QString token, sign, excepcion;
    QDateTime vence;
    bool ya = true;
    ASSERT_TRUE(ClienteWSAA::LeerRespuestaLogin(bien, token, sign, vence, excepcion, ya));
    EXPECT_EQ(token, "PD94b&");
    EXPECT_EQ(sign, "abc==");
    EXPECT_EQ(vence.toUTC(), QDateTime(QDate(2024, 6, 6), QTime(1, 0, 0, 123), Qt::UTC));
    EXPECT_FALSE(ya);

    const QByteArray falla = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                             "<soapenv:Body><soapenv:Fault><faultcode>ns1:coe.alreadyAuthenticated</faultcode>"
                             "<faultstring>El CEE ya posee un TA valido</faultstring></soapenv:Fault></soapenv:Body>"
                             "</soapenv:Envelope>";
    EXPECT_FALSE(ClienteWSAA::LeerRespuestaLogin(falla, token, sign, vence, excepcion, ya));
    EXPECT_TRUE(ya);
    EXPECT_EQ(excepcion, "ns1:coe.alreadyAuthenticated: El CEE ya posee un TA valido");
    EXPECT_FALSE(ClienteWSAA::LeerRespuestaLogin("no es xml", token, sign, vence, excepcion, ya));
}

// The voucher request in the schema's order, every value escaped, the
// credentials blanked in what is kept.
TEST(ClienteAFIP, PedidoDeCAE)
{
    ClienteWSFEv1 fe;
    fe.Token = "T<o>k&";
    fe.Sign = "S1gn";
    fe.Cuit = "30712345671";
    ASSERT_FALSE(fe.CrearFactura(1, 80, "2012345678x", 1, 3, 5, 5, "121.00", "0.00", "100.00", "21.00", "0.00",
                                 "0.00", "20240605", "", "", "", "PES", "1.000"));
    ASSERT_TRUE(fe.CrearFactura(1, 80, "20123456786", 1, 3, 5, 5, "121.00", "0.00", "100.00", "21.00", "0.00", "0.00",
                                "20240605", "", "", "", "PES", "1.000"));
    fe.SetCondicionIVAReceptor(1);
    ASSERT_TRUE(fe.AgregarIva(5, "100.00", "21.00"));
    ASSERT_TRUE(fe.AgregarOpcional("1802", "Pérez & Hijos <SA>"));
    const QByteArray conCredenciales = fe.PedidoCAE(true);
    const QByteArray guardado = fe.PedidoCAE(false);
    EXPECT_TRUE(conCredenciales.contains("T&lt;o&gt;k&amp;"));
    EXPECT_FALSE(guardado.contains("T&lt;o&gt;k&amp;"));
    EXPECT_FALSE(guardado.contains("S1gn"));
    EXPECT_TRUE(guardado.contains("Pérez &amp; Hijos &lt;SA&gt;"));

    NodoXml raiz;
    ASSERT_TRUE(LeerXml(conCredenciales, raiz));
    const NodoXml *det = raiz.Buscar("FECAEDetRequest");
    ASSERT_TRUE(det);
    QStringList orden;
    for (const NodoXml &h : det->hijos)
        orden << h.nombre;
    EXPECT_EQ(orden, (QStringList{"Concepto", "DocTipo", "DocNro", "CbteDesde", "CbteHasta", "CbteFch", "ImpTotal",
                                  "ImpTotConc", "ImpNeto", "ImpOpEx", "ImpTrib", "ImpIVA", "MonId", "MonCotiz",
                                  "CondicionIVAReceptorId", "Iva", "Opcionales"}));
    EXPECT_EQ(raiz.Texto("Token"), "T<o>k&");
    EXPECT_EQ(raiz.Texto("PtoVta"), "3");
}
