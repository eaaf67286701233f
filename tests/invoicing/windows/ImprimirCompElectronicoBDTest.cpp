#include "invoicing/ApoyoFacturacion.h"
#include "apoyo/EntradasDelPerfil.h"

#include "apoyo/ValoresLargos.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include <QLabel>
#include "invoicing/windows/FacturaABM.h"
#include "invoicing/engine/FacturacionElectronica.h"
#include "invoicing/prints/ImprimirCompElectronico.h"
#include "plataforma/ApoyoCorreo.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/Secretos.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "plataforma/ServidorSmtpPrueba.h"
#include "shell/kit/SendMail.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "shell/interface/RegistroShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#define ZX_USE_UTF8
#include <ReadBarcode.h>

using namespace FacturacionElectronica;

namespace {

const char *CaeDePrueba = "74123456789012";

// Answers "Guardar" with the path the test chose.
class GuardarEn : public ServicioArchivos
{
public:
    explicit GuardarEn(QString ruta) : m_ruta(std::move(ruta)) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &propuesto, const QString &,
                              const QString &) override
    {
        propuestos << propuesto;
        return m_ruta;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }
    static inline QStringList propuestos;

private:
    QString m_ruta;
};

class ImpresionFacturaBD : public BaseFacturacion
{
protected:
    void SetUp() override
    {
        BaseFacturacion::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        sucursal = Sucursal(4, true);
        DatosSucursal(sucursal, "901-123456-7", "01/03/2015", "Av. Colón 1234, Córdoba");
    }

    void DatosSucursal(int id, const char *iibb, const char *inicio, const char *domicilio)
    {
        con().Modificar("UPDATE Sucursales SET IIBB = :i, InicioAct = :a, DomicilioFiscal = :d WHERE idSucursal = :s",
                        {{"i", iibb}, {"a", inicio}, {"d", domicilio}, {"s", id}});
    }

    // A voucher of the RI client, stored on the point of sale and, when
    // `estado` is "A", authorised with a CAE and its bar code.
    TDatosEncFac Comprobante(int idSucursal, const QString &tipo, const QString &letra,
                             const QList<TItemFactura> &lineas, const QString &estado = QStringLiteral("A"),
                             const Importe &porcDesc = Importe())
    {
        const TPersona cliente = Cliente("20-12345678-6", "RI", "Ana Pérez");
        TDatosEncFac e = Encabezado(idSucursal, tipo, letra);
        e.idCliente = cliente.idPersona;
        e.nombreCliente = cliente.Nombre;
        e.cuitCliente = "20-12345678-6";
        e.idCondIvaCliente = "RI";
        e.domicilioCliente = "Calle 7 1234";
        e.telefonoCliente = "4444-5555";
        e.idPais = 1;
        e.idProvincia = 1;
        e.idLocalidad = 73;
        e.obs = "Honorarios de junio";
        e.porcDesc = porcDesc;
        e = Grabar(e, lineas);
        const QDate vence(2024, 6, 15);
        const QString codigo = CodigoDeBarrasComprobante("30712345671", TipoComprobanteAFIP(tipo, letra),
                                                         e.nroPuntoVenta, CaeDePrueba, vence);
        if (estado == QLatin1String("A"))
            con().Modificar("UPDATE FacturasEnc SET CAE = :c, vencCae = :v, codBarra = :b, estadoAFIP = 'A'"
                            " WHERE idFactura = :f",
                            {{"c", CaeDePrueba}, {"v", vence}, {"b", codigo}, {"f", e.idFactura}});
        else if (!estado.isEmpty())
            con().Modificar("UPDATE FacturasEnc SET estadoAFIP = :e WHERE idFactura = :f",
                            {{"e", estado}, {"f", e.idFactura}});
        e.codBarra = codigo;
        return e;
    }

    static QList<TItemFactura> DosAlicuotas(const QString &letra)
    {
        return {Facturacion::CalcularItem("001", "Honorarios", 2, Importe::DesdeEntero(121), Importe::DesdeEntero(21),
                                          letra),
                Facturacion::CalcularItem("002", "Sellado", 1, Importe::DesdeTexto("110.50"),
                                          Importe::DesdeTexto("10.5"), letra)};
    }

    PaginaMaquetada Pagina(TFImprimirCompElectronico &f)
    {
        const PaginasInforme paginas = f.Maquetar();
        EXPECT_EQ(paginas.size(), 1u);
        return paginas.empty() ? PaginaMaquetada() : paginas.front();
    }

    static QString Texto(const PaginaMaquetada &p, const char *nombre)
    {
        const ElementoMaquetado *e = p.Buscar(QString::fromLatin1(nombre));
        return e ? e->texto : QStringLiteral("<no está>");
    }

    int sucursal = 0;
};

// An authorised A invoice: heading from its point of sale, client, lines
// at net prices, totals with the VAT of both rates, amount in words, CAE
// block and the bar code's digits.
TEST_F(ImpresionFacturaBD, FacturaAutorizada)
{
    const TDatosEncFac e = Comprobante(sucursal, "FA", "A", DosAlicuotas("A"));
    TFImprimirCompElectronico f;
    f.CargarComprobante(con(), e.idFactura);
    ASSERT_TRUE(f.Autorizado());
    const PaginaMaquetada p = Pagina(f);

    EXPECT_EQ(Texto(p, "LTipo"), "FACTURA");
    EXPECT_EQ(Texto(p, "LLetra"), "A");
    EXPECT_EQ(Texto(p, "LCodigoTipo"), "COD. 01");
    EXPECT_EQ(Texto(p, "LNro"), "0004-00000001");
    EXPECT_EQ(Texto(p, "LFecha"), "05/06/2024");
    EXPECT_EQ(Texto(p, "LCuitEmisor"), "30-71234567-1");
    EXPECT_EQ(Texto(p, "LIIBB"), "901-123456-7");
    EXPECT_EQ(Texto(p, "LInicioAct"), "01/03/2015");
    EXPECT_EQ(Texto(p, "LDomicilio1"), QStringLiteral("Av. Colón 1234, Córdoba"));
    EXPECT_EQ(Texto(p, "LCondicionIva"), DescripcionCondicionIva("RI", &con()));
    EXPECT_EQ(Texto(p, "LEmpresa"), QStringLiteral("Inmobiliaria Núñez")); // no logo
    EXPECT_EQ(Texto(p, "LCliNombre"), QStringLiteral("Ana Pérez"));
    EXPECT_EQ(Texto(p, "LCliCuit"), "20-12345678-6");
    EXPECT_EQ(Texto(p, "LCliIva"), "Responsable Inscripto");
    EXPECT_EQ(Texto(p, "LCliTelefono"), "4444-5555");
    EXPECT_FALSE(Texto(p, "LCliLocalidad").isEmpty());

    // Lines: 2 x 100.00 at 21 % and 1 x 100.00 at 10.5 %.
    QStringList lineas;
    for (const ElementoMaquetado *el : p.DeBanda(TipoBanda::Detalle))
        lineas << el->texto;
    EXPECT_EQ(lineas, (QStringList{"2", "Honorarios", "100,00", "200,00", "1", "Sellado", "100,00", "100,00"}));
    EXPECT_EQ(Texto(p, "LSubtotal"), "300,00");
    EXPECT_EQ(Texto(p, "LPorcDescuento"), "0,00%");
    EXPECT_EQ(Texto(p, "LDescuento"), "0,00");
    // One VAT row per rate, adding up to the VAT stored: 42,00 + 10,50.
    EXPECT_EQ(Texto(p, "LRotuloIva"), "IVA 21,00%:");
    EXPECT_EQ(Texto(p, "LIva"), "42,00");
    EXPECT_EQ(Texto(p, "LRotuloIva2"), "IVA 10,50%:");
    EXPECT_EQ(Texto(p, "LIva2"), "10,50");
    EXPECT_EQ(Texto(p, "LIIBBTotal"), "0,00");
    EXPECT_EQ(Texto(p, "LTotal"), "352,50");
    EXPECT_EQ(Texto(p, "LSonPesos"), QStringLiteral("Son Pesos trescientos cincuenta y dos con cincuenta cvos."));
    EXPECT_EQ(Texto(p, "LObservaciones"), "Honorarios de junio");

    EXPECT_EQ(Texto(p, "LAutorizacion"), "Comprobante Autorizado por AFIP");
    EXPECT_EQ(Texto(p, "LCAE"), CaeDePrueba);
    EXPECT_EQ(Texto(p, "LVtoCAE"), "15/06/2024");
    const ElementoMaquetado *barras = p.Buscar("QRCodigoBarras");
    ASSERT_NE(barras, nullptr);
    EXPECT_EQ(barras->texto, e.codBarra);
    EXPECT_EQ(barras->texto.size(), 40);
    ASSERT_TRUE(barras->barras);
    EXPECT_EQ(barras->barras->simbologia, Simbologia::Code39);
    EXPECT_TRUE(barras->estilo.textoLegible); // the digits under the bars
    const ElementoMaquetado *qr = p.Buscar("QRCodigoQR");
    ASSERT_NE(qr, nullptr);
    ASSERT_TRUE(qr->barras);
    EXPECT_TRUE(qr->texto.startsWith("https://www.afip.gob.ar/fe/qr/?p="));

    EXPECT_EQ(f.NombreArchivo(), "Factura_20-12345678-6_0004-00000001");
}

// An authorised voucher with the longest values its boxes hold (a long
// client and address, descriptions of a hundred characters, eight-digit
// amounts, long notes) prints no text into another, across a line or out
// of its box; the client's name and address wrap. So does a B voucher,
// whose totals have no VAT row.
TEST_F(ImpresionFacturaBD, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    using namespace ValoresLargos;
    const QString descripcion = QStringLiteral("Honorarios por la administración del alquiler de septiembre de "
                                               "2024 y gastos de gestión del contrato");
    QList<CasoImpresion> casos;
    for (const char *letra : {"A", "B"}) {
        const TDatosEncFac e = Comprobante(
            sucursal, "FA", letra,
            {Facturacion::CalcularItem("001", descripcion, 99, Importe::DesdeTexto("124701.80"),
                                       Importe::DesdeEntero(21), letra),
             Facturacion::CalcularItem("002", descripcion, 99, Importe::DesdeTexto("124701.80"),
                                       Importe::DesdeTexto("10.5"), letra)});
        con().Modificar("UPDATE FacturasEnc SET NombreCliente = :n, DomicilioCliente = :d, TelefonoCliente = :t,"
                        " Obs = :o WHERE idFactura = :f",
                        {{"n", QStringLiteral("Consorcio de Propietarios Edificio Avenida Presidente Perón 12345")},
                         {"d", kDireccion + " - " + kLocalidad},
                         {"t", kTelefonos},
                         {"o", kVariasLineas},
                         {"f", e.idFactura}});
        const int id = e.idFactura;
        casos.append({letra[0] == 'A' ? "Factura A" : "Factura B", [this, id] {
                          TFImprimirCompElectronico f;
                          f.CargarComprobante(con(), id);
                          return f.Maquetar();
                      }});
    }
    Revisar(casos);
}

// A point of sale above 9999 does not fit the bar code: the voucher prints
// its CAE and QR code without bars, also when a code of the wrong length was
// stored with it.
TEST_F(ImpresionFacturaBD, PuntoDeVentaDeCincoCifras)
{
    const TDatosEncFac e = Comprobante(sucursal, "FA", "A", DosAlicuotas("A"));
    con().Modificar("UPDATE Sucursales SET NroPuntoVenta = 12345 WHERE idSucursal = :s", {{"s", sucursal}});
    con().Modificar("UPDATE FacturasEnc SET codBarra = :b WHERE idFactura = :f",
                    {{"b", QString("30712345671" "01" "12345") + CaeDePrueba + "202406150"}, {"f", e.idFactura}});
    TFImprimirCompElectronico f;
    f.CargarComprobante(con(), e.idFactura);
    ASSERT_TRUE(f.Autorizado());
    EXPECT_EQ(f.Encabezado().nroPuntoVenta, 12345);
    const PaginaMaquetada p = Pagina(f);
    EXPECT_EQ(Texto(p, "LCAE"), CaeDePrueba);
    const ElementoMaquetado *barras = p.Buscar("QRCodigoBarras");
    ASSERT_NE(barras, nullptr);
    EXPECT_TRUE(barras->texto.isEmpty()) << barras->texto.toStdString();
    EXPECT_FALSE(barras->barras);
    const ElementoMaquetado *qr = p.Buscar("QRCodigoQR");
    ASSERT_NE(qr, nullptr);
    ASSERT_TRUE(qr->barras);
    EXPECT_TRUE(qr->texto.startsWith("https://www.afip.gob.ar/fe/qr/?p="));
    const QByteArray json = QByteArray::fromBase64(f.TextoQR().section(QStringLiteral("?p="), 1).toLatin1());
    EXPECT_TRUE(json.contains("\"ptoVta\":12345")) << json.toStdString();
}

// A B credit note: its caption and letter, lines at the price the client
// pays, no VAT shown, and the discount that takes the subtotal to the total.
TEST_F(ImpresionFacturaBD, NotaDeCreditoB)
{
    const QList<TItemFactura> lineas = {Facturacion::CalcularItem("001", "Honorarios", 2, Importe::DesdeEntero(121),
                                                                  Importe::DesdeEntero(21), "B")};
    const TDatosEncFac e = Comprobante(sucursal, "NC", "B", lineas, "A", Importe::DesdeEntero(10));
    TFImprimirCompElectronico f;
    f.CargarComprobante(con(), e.idFactura);
    const PaginaMaquetada p = Pagina(f);
    EXPECT_EQ(Texto(p, "LTipo"), QStringLiteral("Nota de Crédito"));
    EXPECT_EQ(Texto(p, "LLetra"), "B");
    EXPECT_EQ(Texto(p, "LCodigoTipo"), "COD. 08");
    EXPECT_EQ(Texto(p, "LNro"), "0004-00000001");
    QStringList detalle;
    for (const ElementoMaquetado *el : p.DeBanda(TipoBanda::Detalle))
        detalle << el->texto;
    EXPECT_EQ(detalle, (QStringList{"2", "Honorarios", "121,00", "242,00"}));
    EXPECT_EQ(Texto(p, "LSubtotal"), "242,00");
    EXPECT_EQ(Texto(p, "LPorcDescuento"), "10,00%");
    EXPECT_EQ(Texto(p, "LDescuento"), "24,20");
    // The prices include the VAT: no VAT line, rather than a false zero.
    EXPECT_EQ(Texto(p, "LIva"), "<no está>");
    EXPECT_EQ(Texto(p, "LRotuloIva"), "<no está>");
    EXPECT_EQ(Texto(p, "LTotal"), "217,80");
}

// A credit note names the voucher it credits, by its kind as stored (an
// invoice when it is not stored here, as the authority is told), its letter
// and its number; other vouchers print no such line.
TEST_F(ImpresionFacturaBD, NotaDeCreditoNombraLoQueAcredita)
{
    const TDatosEncFac factura = Comprobante(sucursal, "FA", "B", DosAlicuotas("B"));
    const TDatosEncFac debito = Comprobante(sucursal, "ND", "B", DosAlicuotas("B"));
    con().Modificar("UPDATE FacturasEnc SET nro = 'B-0004-00000002' WHERE idFactura = :f", {{"f", debito.idFactura}});
    const struct {
        const char *asociado, *impreso;
    } casos[] = {{"B-0004-00000001", "Factura B 0004-00000001"},
                 {"B-0004-00000002", "Nota de Débito B 0004-00000002"},
                 {"B-0003-00000077", "Factura B 0003-00000077"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.asociado);
        const TDatosEncFac nc = Comprobante(sucursal, "NC", "B", DosAlicuotas("B"));
        con().Modificar("UPDATE FacturasEnc SET nroCompAsoc = :a WHERE idFactura = :f",
                        {{"a", c.asociado}, {"f", nc.idFactura}});
        TFImprimirCompElectronico f;
        f.CargarComprobante(con(), nc.idFactura);
        const PaginaMaquetada p = Pagina(f);
        EXPECT_EQ(Texto(p, "LRotuloAsociado"), "Comprobante asociado:");
        EXPECT_EQ(Texto(p, "LAsociado"), QString::fromUtf8(c.impreso));
        const QStringList choques = ChoquesInforme::EnPagina(p, ValoresLargos::Libres());
        EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);
    }
    TFImprimirCompElectronico f;
    f.CargarComprobante(con(), factura.idFactura);
    EXPECT_EQ(Pagina(f).Buscar("LAsociado"), nullptr);
}

// The client's document: a final consumer with a DNI and a total of
// 1 000,00 (the threshold) is identified by it to the authority and prints
// "DNI:" with its digits; at 999,99 it is sent without a document but still
// prints its DNI, never the placeholder CUIT; one with neither prints no
// number; a registered client prints its CUIT.
TEST_F(ImpresionFacturaBD, DocumentoDelClienteComoSeEnvio)
{
    const struct {
        const char *condicion, *cuit, *dni, *precio, *rotulo, *documento;
    } casos[] = {{"CF", "00-00000000-0", "20.123.456", "1000", "DNI:", "20123456"},
                 {"CF", "00-00000000-0", "20.123.456", "999.99", "DNI:", "20123456"},
                 {"CF", "00-00000000-0", "", "999.99", "CUIT:", ""},
                 {"RI", "20-12345678-6", "20.123.456", "1000", "CUIT:", "20-12345678-6"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.condicion) + " " + c.dni + " " + c.precio);
        TDatosEncFac e = Encabezado(sucursal, "FA", c.condicion == std::string("RI") ? "A" : "B");
        e.idCondIvaCliente = c.condicion;
        e.cuitCliente = c.cuit;
        e.dniCliente = c.dni;
        e = Grabar(e, {Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeTexto(c.precio), Importe(),
                                                 e.letra)});
        FacturacionElectronica::ConfiguracionAFIP configuracion;
        ASSERT_EQ(configuracion.umbralDni, Importe::DesdeEntero(1000));
        TFImprimirCompElectronico f;
        f.CargarComprobante(con(), e.idFactura, configuracion);
        const PaginaMaquetada p = Pagina(f);
        EXPECT_EQ(Texto(p, "LRotuloCliCuit"), c.rotulo);
        EXPECT_EQ(Texto(p, "LCliCuit"), c.documento);
    }
}

// The totals read one row under the other. An A voucher keeps its six rows
// (Subtotal, Descuentos, a VAT row per rate, IIBB, TOTAL) as they are; a B
// or C voucher, without VAT lines, leaves no empty row where they would be:
// IIBB comes right under Descuentos, and TOTAL and everything below it (the
// amount in words, the notes, the authorisation block) move up with it,
// keeping their distances. Nothing runs into anything else.
TEST_F(ImpresionFacturaBD, SinRenglonDeIvaLosTotalesNoDejanHueco)
{
    auto arriba = [](const PaginaMaquetada &p, const char *nombre) {
        const ElementoMaquetado *e = p.Buscar(QString::fromLatin1(nombre));
        EXPECT_NE(e, nullptr) << nombre;
        return e ? e->rect.top() : -1000.0;
    };
    const TDatosEncFac a = Comprobante(sucursal, "FA", "A", DosAlicuotas("A"));
    TFImprimirCompElectronico fa;
    fa.CargarComprobante(con(), a.idFactura);
    const PaginaMaquetada pa = Pagina(fa);
    const double paso = arriba(pa, "LRotuloDescuento") - arriba(pa, "LRotuloSubtotal");
    ASSERT_GT(paso, 3.0);
    EXPECT_DOUBLE_EQ(arriba(pa, "LRotuloIva") - arriba(pa, "LRotuloDescuento"), paso);
    EXPECT_DOUBLE_EQ(arriba(pa, "LRotuloIva2") - arriba(pa, "LRotuloIva"), paso);
    EXPECT_DOUBLE_EQ(arriba(pa, "LRotuloIIBBTotal") - arriba(pa, "LRotuloIva2"), paso);
    const double antesDelTotal = arriba(pa, "LRotuloTotal") - arriba(pa, "LRotuloIIBBTotal");
    EXPECT_LE(antesDelTotal, paso + 1.5);
    for (const char *n : {"LSubtotal", "LDescuento", "LIva", "LIva2", "LIIBBTotal", "LTotal"})
        EXPECT_DOUBLE_EQ(arriba(pa, n), arriba(pa, (QByteArray("LRotulo") + (n + 1)).constData())) << n;
    const char *debajo[] = {"LSonPesos", "LObservaciones", "LAutorizacion", "LCAE", "LVtoCAE", "QRCodigoQR",
                            "QRCodigoBarras"};

    const struct {
        const char *tipo, *letra;
    } casos[] = {{"FA", "B"}, {"FA", "C"}, {"NC", "B"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.letra);
        // Class C states no VAT: its lines carry none.
        const QList<TItemFactura> lineas =
            std::string(c.letra) == "C"
                ? QList<TItemFactura>{Facturacion::CalcularItem("001", "Honorarios", 2, Importe::DesdeEntero(121),
                                                                Importe(), "C"),
                                      Facturacion::CalcularItem("002", "Sellado", 1, Importe::DesdeTexto("110.50"),
                                                                Importe(), "C")}
                : DosAlicuotas(c.letra);
        const TDatosEncFac e = Comprobante(sucursal, c.tipo, c.letra, lineas);
        TFImprimirCompElectronico f;
        f.CargarComprobante(con(), e.idFactura);
        const PaginaMaquetada p = Pagina(f);
        for (const char *n : {"LRotuloIva", "LIva", "LRotuloIva2", "LIva2"})
            EXPECT_EQ(p.Buscar(n), nullptr) << n;
        EXPECT_DOUBLE_EQ(arriba(p, "LRotuloSubtotal"), arriba(pa, "LRotuloSubtotal"));
        EXPECT_DOUBLE_EQ(arriba(p, "LRotuloDescuento") - arriba(p, "LRotuloSubtotal"), paso);
        EXPECT_DOUBLE_EQ(arriba(p, "LRotuloIIBBTotal") - arriba(p, "LRotuloDescuento"), paso) << "an empty row";
        EXPECT_DOUBLE_EQ(arriba(p, "LRotuloTotal") - arriba(p, "LRotuloIIBBTotal"), antesDelTotal);
        for (const char *n : {"LSubtotal", "LDescuento", "LIIBBTotal", "LTotal"})
            EXPECT_DOUBLE_EQ(arriba(p, n), arriba(p, (QByteArray("LRotulo") + (n + 1)).constData())) << n;
        for (const char *n : debajo)
            EXPECT_DOUBLE_EQ(arriba(p, n) - arriba(p, "LRotuloTotal"), arriba(pa, n) - arriba(pa, "LRotuloTotal"))
                << n;
        const QStringList choques = ChoquesInforme::EnPagina(p, ValoresLargos::Libres());
        EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);
    }
}

// An A voucher prints the net, VAT and total sent to the authority, which
// add up: 3 x 100 with VAT and 1 x 50 at 10,5 %; the lines' nets in cents
// (3 x 82,64 = 247,92 and 45,25) add up to 293,17, the net sent is
// 300 / 1,21 = 247,93 plus 50 / 1,105 = 45,25, that is 293,18, with VAT
// 52,07 + 4,75 = 56,82 and total 350,00. The editor showed the same.
TEST_F(ImpresionFacturaBD, FacturaAImprimeLoEnviado)
{
    const QList<TItemFactura> lineas = {
        Facturacion::CalcularItem("001", "Honorarios", 3, Importe::DesdeEntero(100), Importe::DesdeEntero(21), "A"),
        Facturacion::CalcularItem("002", "Sellado", 1, Importe::DesdeEntero(50), Importe::DesdeTexto("10.5"), "A")};
    const TDatosEncFac e = Comprobante(sucursal, "FA", "A", lineas);
    TFImprimirCompElectronico f;
    f.CargarComprobante(con(), e.idFactura);
    const PaginaMaquetada p = Pagina(f);
    EXPECT_EQ(Texto(p, "LSubtotal"), "293,18");
    EXPECT_EQ(Texto(p, "LDescuento"), "0,00");
    EXPECT_EQ(Texto(p, "LRotuloIva"), "IVA 21,00%:");
    EXPECT_EQ(Texto(p, "LIva"), "52,07");
    EXPECT_EQ(Texto(p, "LRotuloIva2"), "IVA 10,50%:");
    EXPECT_EQ(Texto(p, "LIva2"), "4,75");
    EXPECT_EQ(Texto(p, "LTotal"), "350,00");

    // What was sent for it: the same figures.
    const TDatosFacElectronica enviado =
        ArmarDatosFacElectronica(Facturacion::LeerComprobante(con(), e.idFactura).enc, Importe::DesdeEntero(1000));
    EXPECT_EQ(enviado.importeNeto, "293.18");
    EXPECT_EQ(enviado.importeIVA, "56.82");
    EXPECT_EQ(enviado.importeTotal, "350.00");
    auto importeDe = [](const PaginaMaquetada &pagina, const char *nombre) {
        return Importe::DesdeTexto(Texto(pagina, nombre).remove('.').replace(',', '.'));
    };
    EXPECT_EQ(importeDe(p, "LIva") + importeDe(p, "LIva2"), Importe::DesdeTexto(enviado.importeIVA));
    EXPECT_EQ(importeDe(p, "LSubtotal") + importeDe(p, "LIva") + importeDe(p, "LIva2"),
              Importe::DesdeTexto(enviado.importeTotal));

    // A voucher stored by an earlier version with the lines' nets as its net
    // (247,92) and the rest of the prices as VAT (300 - 247,92 = 52,08)
    // prints what it stored, not a net computed again from its lines
    // (247,93): subtotal 247,92 + 45,25 = 293,17 and the same total.
    const TDatosEncFac anterior = Comprobante(sucursal, "FA", "A", lineas);
    con().Modificar("UPDATE FacturasEnc SET neto = :n, iva = :i WHERE idFactura = :f",
                    {{"n", Importe::DesdeTexto("247.92").AVariant()},
                     {"i", Importe::DesdeTexto("52.08").AVariant()},
                     {"f", anterior.idFactura}});
    TFImprimirCompElectronico viejo;
    viejo.CargarComprobante(con(), anterior.idFactura);
    const PaginaMaquetada pv = Pagina(viejo);
    EXPECT_EQ(Texto(pv, "LSubtotal"), "293,17");
    EXPECT_EQ(Texto(pv, "LIva"), "52,08");
    EXPECT_EQ(Texto(pv, "LIva2"), "4,75");
    EXPECT_EQ(Texto(pv, "LTotal"), "350,00");

    // With a discount: 10 % off, the net sent after it.
    const TDatosEncFac d = Comprobante(sucursal, "FA", "A", lineas, "A", Importe::DesdeEntero(10));
    TFImprimirCompElectronico g;
    g.CargarComprobante(con(), d.idFactura);
    const PaginaMaquetada q = Pagina(g);
    const TDatosEncFac guardado = Facturacion::LeerComprobante(con(), d.idFactura).enc;
    auto importe = [&](const char *nombre) {
        return Importe::DesdeTexto(Texto(q, nombre).remove('.').replace(',', '.'));
    };
    EXPECT_EQ(importe("LDescuento"), Importe::DesdeTexto("29.32")); // (247,92 + 45,25) x 10 %
    EXPECT_EQ(importe("LSubtotal") - importe("LDescuento"), guardado.neto + guardado.neto2 + guardado.exento);
    EXPECT_EQ(importe("LIva") + importe("LIva2"), guardado.iva + guardado.iva2);
    EXPECT_EQ(importe("LSubtotal") - importe("LDescuento") + importe("LIva") + importe("LIva2"), importe("LTotal"));
    EXPECT_EQ(importe("LTotal"), guardado.total);
}

TEST_F(ImpresionFacturaBD, TotalEnLetras)
{
    const struct {
        const char *total;
        QString letras;
    } casos[] = {
        {"150", EnteroEnLetras(qint64(150)).simplified()},
        {"150.25", EnteroEnLetras(qint64(150)).simplified() + " con " + EnteroEnLetras(qint64(25)).simplified()
                       + " cvos."},
        {"0.5", "con cincuenta cvos."},
        {"1000000", EnteroEnLetras(qint64(1000000)).simplified()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TFImprimirCompElectronico::TotalEnLetras(Importe::DesdeTexto(c.total)), c.letras) << c.total;
}

// A voucher not authorised never prints as authorised; a point of sale
// without electronic authorisation prints the block empty.
TEST_F(ImpresionFacturaBD, SinAutorizarNoSeImprimeComoAutorizado)
{
    for (const char *estado : {"P", "R"}) {
        const TDatosEncFac e = Comprobante(sucursal, "FA", "A", DosAlicuotas("A"), estado);
        con().Modificar("UPDATE FacturasEnc SET CAE = :c WHERE idFactura = :f", {{"c", CaeDePrueba}, {"f", e.idFactura}});
        TFImprimirCompElectronico f;
        f.CargarComprobante(con(), e.idFactura);
        EXPECT_FALSE(f.Autorizado()) << estado;
        const PaginaMaquetada p = Pagina(f);
        EXPECT_EQ(Texto(p, "LAutorizacion"), QStringLiteral("Comprobante pendiente de autorización")) << estado;
        EXPECT_EQ(Texto(p, "LCAE"), "") << estado;
        EXPECT_EQ(Texto(p, "LVtoCAE"), "") << estado;
        EXPECT_FALSE(p.Buscar("QRCodigoBarras")->barras) << estado;
        EXPECT_FALSE(p.Buscar("QRCodigoQR")->barras) << estado;
        EXPECT_TRUE(f.TextoQR().isEmpty());
        con().Modificar("DELETE FROM FacturasDet");
        con().Modificar("DELETE FROM FacturasEnc");
    }

    const int comun = Sucursal(7, false);
    const TDatosEncFac e = Comprobante(comun, "FA", "A", DosAlicuotas("A"), QString());
    ASSERT_TRUE(con().Escalar("SELECT estadoAFIP FROM FacturasEnc WHERE idFactura = :f", {{"f", e.idFactura}}).isNull());
    TFImprimirCompElectronico f;
    f.CargarComprobante(con(), e.idFactura);
    const PaginaMaquetada p = Pagina(f);
    EXPECT_EQ(Texto(p, "LAutorizacion"), "");
    EXPECT_FALSE(p.Buscar("QRCodigoBarras")->barras);
}

// Two points of sale with the same number (testing and production): the
// heading comes from the voucher's own.
TEST_F(ImpresionFacturaBD, PuntoDeVentaPorSuClave)
{
    const int produccion = Sucursal(4, true, true, 1, "Producción");
    DatosSucursal(produccion, "999-999999-9", "02/02/2020", "Otra calle 1");
    const TDatosEncFac e = Comprobante(produccion, "FA", "A", DosAlicuotas("A"));
    TFImprimirCompElectronico f;
    f.CargarComprobante(con(), e.idFactura);
    const PaginaMaquetada p = Pagina(f);
    EXPECT_EQ(Texto(p, "LIIBB"), "999-999999-9");
    EXPECT_EQ(Texto(p, "LDomicilio1"), "Otra calle 1");
}

// The logo replaces the agency's name unless the point of sale says not to
// show it; the third party's block grows the heading.
TEST_F(ImpresionFacturaBD, LogoYTercero)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    Carpetas::Asegurar(Carpetas::Datos());
    ASSERT_TRUE(logo.save(QDir(Carpetas::Datos()).filePath("logo.png")));
    EmpresaActual->rutaLogo = "logo.png";
    EmpresaActual->rutaLogoWeb = "http://127.0.0.1:9/logo.jpg"; // never asked for while the file is there
    const TDatosEncFac e = Comprobante(sucursal, "FA", "A", DosAlicuotas("A"));
    {
        TFImprimirCompElectronico f;
        f.CargarComprobante(con(), e.idFactura);
        const PaginaMaquetada p = Pagina(f);
        EXPECT_EQ(p.Buscar("LEmpresa"), nullptr);
        ASSERT_NE(p.Buscar("QRImageLogoComprobante"), nullptr);
        EXPECT_EQ(p.Buscar("LTerceroNombre"), nullptr);
    }
    con().Modificar("UPDATE Sucursales SET mostrarLogo = 0 WHERE idSucursal = :s", {{"s", sucursal}});
    TFImprimirCompElectronico f;
    f.CargarComprobante(con(), e.idFactura);
    const double alto = Pagina(f).DeBanda(TipoBanda::EncabezadoColumnas).front()->rect.top();
    f.MostrarTercero("27111111115", QStringLiteral("Luis Dueño"));
    const PaginaMaquetada p = Pagina(f);
    EXPECT_EQ(Texto(p, "LEmpresa"), QStringLiteral("Inmobiliaria Núñez"));
    EXPECT_EQ(p.Buscar("QRImageLogoComprobante"), nullptr);
    EXPECT_EQ(Texto(p, "LTerceroNombre"), QStringLiteral("Luis Dueño"));
    EXPECT_EQ(Texto(p, "LTerceroCuit"), "27-11111111-5");
    EXPECT_TRUE(p.Textos().contains(QStringLiteral("RG 4004-E Alquiler de inmuebles con destino casa habitación")));
    EXPECT_TRUE(p.Textos().contains(QStringLiteral("Facturación a través de intermediarios")));
    EXPECT_GT(p.DeBanda(TipoBanda::EncabezadoColumnas).front()->rect.top(), alto + 20);
    EmpresaActual->rutaLogo.clear();
    EmpresaActual->rutaLogoWeb.clear();
}

// The QR code drawn on the page reads back as the authority's address with
// the voucher's data in base64 JSON.
TEST_F(ImpresionFacturaBD, CodigoQRSeLeeDeVuelta)
{
    const TDatosEncFac e = Comprobante(sucursal, "FA", "A", DosAlicuotas("A"));
    TFImprimirCompElectronico f;
    f.CargarComprobante(con(), e.idFactura);
    const PaginaMaquetada p = Pagina(f);
    const QImage imagen = RenderizarPagina(p, 200).convertToFormat(QImage::Format_Grayscale8);

    ZXing::DecodeHints pistas;
    pistas.setFormats(ZXing::BarcodeFormat::QRCode);
    pistas.setTryHarder(true);
    const ZXing::Result leido = ZXing::ReadBarcode(
        ZXing::ImageView(imagen.constBits(), imagen.width(), imagen.height(), ZXing::ImageFormat::Lum,
                         int(imagen.bytesPerLine())),
        pistas);
    ASSERT_TRUE(leido.isValid());
    const QString texto = QString::fromStdString(leido.text());
    EXPECT_EQ(texto, f.TextoQR());
    const QUrl url(texto);
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "www.afip.gob.ar");
    EXPECT_EQ(url.path(), "/fe/qr/");
    const QString p64 = texto.mid(texto.indexOf("?p=") + 3);
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromBase64(p64.toLatin1()), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonObject o = json.object();
    EXPECT_EQ(o.value("ver").toInt(), 1);
    EXPECT_EQ(o.value("fecha").toString(), "2024-06-05");
    EXPECT_EQ(o.value("cuit").toInteger(), 30712345671LL);
    EXPECT_EQ(o.value("ptoVta").toInt(), 4);
    EXPECT_EQ(o.value("tipoCmp").toInt(), 1);
    EXPECT_EQ(o.value("nroCmp").toInt(), 1);
    EXPECT_DOUBLE_EQ(o.value("importe").toDouble(), 352.5);
    EXPECT_EQ(o.value("moneda").toString(), "PES");
    EXPECT_EQ(o.value("ctz").toInt(), 1);
    EXPECT_EQ(o.value("tipoDocRec").toInt(), 80);
    EXPECT_EQ(o.value("nroDocRec").toInteger(), 20123456786LL);
    EXPECT_EQ(o.value("tipoCodAut").toString(), "E");
    EXPECT_EQ(o.value("codAut").toInteger(), 74123456789012LL);
    EXPECT_EQ(o.keys().size(), 13);
}

TEST_F(ImpresionFacturaBD, JsonDelQR)
{
    DatosQR d;
    d.fecha = QDate(2020, 10, 13);
    d.cuitEmisor = "30-00000000-7";
    d.puntoVenta = 10;
    d.tipoComprobante = 1;
    d.numero = 94;
    d.importe = Importe::DesdeTexto("12100");
    d.moneda = "DOL";
    d.cotizacion = Importe::DesdeEntero(65);
    d.tipoDocumento = 80;
    d.nroDocumento = "20000000001";
    d.cae = "70417054367476";
    EXPECT_EQ(JsonQR(d), "{\"ver\":1,\"fecha\":\"2020-10-13\",\"cuit\":30000000007,\"ptoVta\":10,\"tipoCmp\":1,"
                         "\"nroCmp\":94,\"importe\":12100.00,\"moneda\":\"DOL\",\"ctz\":65,\"tipoDocRec\":80,"
                         "\"nroDocRec\":20000000001,\"tipoCodAut\":\"E\",\"codAut\":70417054367476}");
    d.tipoDocumento = 99;
    d.nroDocumento = "00000000000";
    d.cotizacion = Importe::DesdeTexto("1.5");
    EXPECT_TRUE(JsonQR(d).contains("\"ctz\":1.50,\"tipoDocRec\":99,\"nroDocRec\":0,"));
    EXPECT_EQ(DireccionQR(d, "https://www.afip.gob.ar/fe/qr/"),
              "https://www.afip.gob.ar/fe/qr/?p=" + QString::fromLatin1(JsonQR(d).toUtf8().toBase64()));
}

// ------------------------------------------------------------ the editor

class DetalleImpresionBD : public ImpresionFacturaBD
{
protected:
    void SetUp() override
    {
        ImpresionFacturaBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ParametrosEmpresa.opcionSMTP = 4;
        con().Modificar("UPDATE Parametros SET smtpServer = '127.0.0.1', smtpUser = 'agencia@ejemplo.com',"
                        " smtpPassword = :c, smtpPort = :p, smtpSinTLS = 1 WHERE idEmpresa = :e",
                        {{"c", SellarSecreto("secreta")}, {"p", smtp.Puerto()}, {"e", idEmpresa}});
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        ImpresionFacturaBD::TearDown();
    }

    std::unique_ptr<TFFacturaABM> Detalle(int id)
    {
        auto d = std::make_unique<TFFacturaABM>();
        d->SetConexion(&con());
        d->Inicializar("D", id);
        return d;
    }

    ServidorSmtpPrueba smtp;
};

// "Guardar" proposes the cleaned name in the documents folder and writes
// the PDF where the user says; "Enviar por Mail" writes it under
// <Datos>/Facturas and mails it to the client through the agency's account,
// logged as an invoice.
TEST_F(DetalleImpresionBD, GuardarYEnviarPorMail)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    TDatosEncFac e = Comprobante(sucursal, "FA", "A", DosAlicuotas("A"));
    con().Modificar("UPDATE Personas SET email = 'ana@ejemplo.com' WHERE idPersona = :p", {{"p", e.idCliente}});
    auto d = Detalle(e.idFactura);
    for (QAction *a : {d->AVistaPrevia, d->AImprimir, d->AGuardar, d->AEnviarMail})
        EXPECT_TRUE(a->isVisible() && a->isEnabled()) << a->text().toStdString();

    ASSERT_TRUE(Carpetas::Asegurar(Carpetas::Datos()));
    const QString elegido = QDir(Carpetas::Datos()).filePath("mi factura");
    GuardarEn::propuestos.clear();
    ServicioArchivos::Reemplazar(std::make_unique<GuardarEn>(elegido));
    d->AGuardarExecute();
    ASSERT_EQ(GuardarEn::propuestos.size(), 1);
    EXPECT_EQ(QFileInfo(GuardarEn::propuestos.front()).fileName(), "Factura_20-12345678-6_0004-00000001.pdf");
    EXPECT_EQ(d->UltimoPdf(), elegido + ".pdf");
    QFile pdf(elegido + ".pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));

    QString asunto, cuerpo, destinatario;
    Modal::Enganchar("TFSendMail", [&](QDialog &dlg) {
        auto &m = dynamic_cast<TFSendMail &>(dlg);
        asunto = m.Asunto();
        cuerpo = m.Cuerpo();
        destinatario = m.Destinatario();
        EXPECT_EQ(m.TipoEnvio(), 5);
        EXPECT_EQ(m.MensajeExito(), "Se envió correctamente la factura por mail.");
        EXPECT_EQ(m.Panel3->text(), "Enviar factura por mail");
        OpcionesCorreo o;
        o.msConexion = 5000;
        o.msTotal = 10000;
        m.SetOpcionesCorreo(o);
        m.AEnviarExecute();
        return m.result();
    });
    d->AEnviarMailExecute();
    const QString ruta = QDir(TFFacturaABM::CarpetaFacturas()).filePath("Factura_20-12345678-6_0004-00000001.pdf");
    EXPECT_EQ(d->UltimoPdf(), ruta);
    EXPECT_TRUE(QFileInfo(ruta).isFile());
    EXPECT_EQ(destinatario, "ana@ejemplo.com");
    EXPECT_EQ(asunto, QStringLiteral("Inmobiliaria Núñez | Factura 20-12345678-6_0004-00000001"));
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("Señor/a : Ana Pérez"))) << cuerpo.toStdString();
    EXPECT_TRUE(cuerpo.contains("Total : 352,50"));
    ASSERT_EQ(smtp.Correos().size(), 1);
    const QList<ApoyoCorreo::Parte> partes = ApoyoCorreo::Partes(smtp.Correos().front().datos);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_TRUE(QByteArray::fromBase64(partes[1].cuerpo.trimmed()).startsWith("%PDF"));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM EnviosDeMails WHERE idTipoEnvio = 5").toInt(), 1);
}

// A CUIT with characters a file system refuses gives a clean file name, and
// the PDF stays inside the invoices folder.
TEST_F(DetalleImpresionBD, NombreDeArchivoLimpio)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    TDatosEncFac e = Comprobante(sucursal, "FA", "A", DosAlicuotas("A"));
    con().Modificar("UPDATE FacturasEnc SET CUITCliente = '../a/b:c' WHERE idFactura = :f", {{"f", e.idFactura}});
    Modal::Enganchar("TFSendMail", [](QDialog &) { return int(QDialog::Rejected); });
    auto d = Detalle(e.idFactura);
    d->AEnviarMailExecute();
    EXPECT_EQ(QFileInfo(d->UltimoPdf()).fileName(), "Factura_.._a_b_c_0004-00000001.pdf");
    EXPECT_EQ(QFileInfo(d->UltimoPdf()).absolutePath(), QFileInfo(TFFacturaABM::CarpetaFacturas()).absoluteFilePath());
}
}
