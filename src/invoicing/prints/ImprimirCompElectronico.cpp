/*
 * Lays out the electronic voucher once, at construction, as named elements in the report's bands,
 * and later fills those elements from a stored voucher. CargarComprobante reads the voucher and
 * then its point of sale, and from them writes the heading, client, lines, totals and
 * authorisation block; the header data, the authorisation state and the QR text stay in members
 * for later calls such as NombreArchivo. Layout and filling meet through the element and column
 * names, so a name changed on one side must change on the other. MostrarTercero is a separate call
 * that reveals a block built hidden.
 */
#include "invoicing/prints/ImprimirCompElectronico.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "invoicing/engine/CalculosFactura.h"
#include "invoicing/engine/FacturacionElectronica.h"
#include "invoicing/engine/GrabacionComprobantes.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/ImpresionGenericaFormatos.h"

#include <QSqlQuery>

namespace {

// A line of the print: what the client reads.
struct LineaImpresa {
    // The four fields answer to the column names given to the detail band's fields: the data
    // source set in CargarComprobante compares those names as text, so a new column needs a field
    // here, one in the band and a branch there.
    int cantidad = 0;
    QString descripcion;
    // Both amounts are stored as they will be read, net or with VAT according to the voucher's
    // letter, so the print does no arithmetic on them.
    Importe unitario;
    Importe importe;
};

} // namespace

TFImprimirCompElectronico::TFImprimirCompElectronico()
{
    construir();
}

TFImprimirCompElectronico::~TFImprimirCompElectronico() = default;

// Builds every element the other methods look up by name, so it has to run before any of them; the
// constructor sees to that. Texts that depend on the voucher start empty, and blocks that only
// some vouchers carry start hidden.
void TFImprimirCompElectronico::construir()
{
    // The inherited heading is not printed; the footer keeps the page number.
    for (ElementoInforme *e : {qrlEmpresa, QRSysData1, QRLabel1, QRLineaTitulo, QRImageLogo, QRLEmpresaFooter})
        e->Visible(false);
    // Hiding the inherited elements does not change the band's height, so it is set to 0 as well;
    // otherwise the voucher would start below an empty strip.
    QRBand1.alto = 0;
    QRBandPie.bordes.arriba = false;
    QRBandPie.alto = 5;
    // The page number gets a box 30 wide ending at the right edge of the usable width: with a
    // width of 190 it starts at 160.
    QRPagina->rect = QRectF(QuickRep1.AnchoUtil() - 30, 0, 30, 4);

    // Adds a label with the report's font and returns it by reference, so that calls can go on to
    // align, shrink or hide it. Only labels that are filled, shown or moved by name later need
    // `nombre`; fixed captions leave it out.
    auto etiqueta = [](Banda &b, const QRectF &r, const QString &texto, double puntos, bool negrita = false,
                       const QString &nombre = {}) -> ElementoInforme & {
        ElementoInforme &e = b.Etiqueta(r, texto);
        e.Fuente(FamiliaInforme(), puntos, negrita);
        if (!nombre.isEmpty())
            e.Nombre(nombre);
        return e;
    };

    // ---------------------------------------------------------- heading
    Banda &h = QuickRep1.EncabezadoPagina();
    // Ends just under the client's box, which reaches 54 + 28 = 82. The third party's block is
    // built below this height, and MostrarTercero raises the height to make room for it.
    h.alto = 84;
    h.Recuadro({0, 0, 190, 52});
    // The letter box is centred on the heading: 87 + 16 / 2 = 95, half of 190. The vertical line
    // that splits issuer from voucher data therefore runs at x 95, starting at the box's lower
    // edge, 15.
    h.Recuadro({87, 0, 16, 15}).estilo.relleno = Qt::white;
    etiqueta(h, {87, 0, 16, 11}, QString(), 26, true, QStringLiteral("LLetra")).Centro();
    etiqueta(h, {87, 10, 16, 4}, QString(), 6, false, QStringLiteral("LCodigoTipo")).Centro();
    h.Linea({95, 15}, {95, 52});

    // The logo and the agency's name below occupy the same area. CargarLogo shows one and hides
    // the other, so they never print on top of each other.
    h.Imagen({3, 3, 82, 20}, QImage()).Nombre(QStringLiteral("QRImageLogoComprobante")).Visible(false);
    etiqueta(h, {3, 5, 82, 9}, QString(), 14, true, QStringLiteral("LEmpresa")).Cursiva();
    etiqueta(h, {3, 27, 88, 4}, QStringLiteral("Domicilio Comercial:"), 8, true);
    // The width of 88 is the same one CargarComprobante passes when it wraps the fiscal address,
    // using this label's font. Changing the width or the font of either address label alone would
    // make the wrapped text miss its box.
    etiqueta(h, {3, 31, 88, 4}, QString(), 8, false, QStringLiteral("LDomicilio1"));
    etiqueta(h, {3, 35, 88, 4}, QString(), 8, false, QStringLiteral("LDomicilio2"));
    etiqueta(h, {3, 42, 38, 4}, QStringLiteral("Condición frente al IVA:"), 8, true);
    etiqueta(h, {41, 42, 50, 4}, QString(), 8, false, QStringLiteral("LCondicionIva"));

    etiqueta(h, {105, 2, 83, 9}, QString(), 16, true, QStringLiteral("LTipo"));
    etiqueta(h, {105, 13, 14, 5}, QStringLiteral("Nro:"), 10, true);
    etiqueta(h, {119, 13, 69, 5}, QString(), 11, true, QStringLiteral("LNro"));
    etiqueta(h, {105, 19, 14, 5}, QStringLiteral("Fecha:"), 10, true);
    etiqueta(h, {119, 19, 69, 5}, QString(), 10, false, QStringLiteral("LFecha"));
    // A credit note names the voucher it credits.
    etiqueta(h, {105, 25, 34, 4}, QStringLiteral("Comprobante asociado:"), 8, true, QStringLiteral("LRotuloAsociado"))
        .Visible(false);
    etiqueta(h, {139, 25, 49, 4}, QString(), 8, false, QStringLiteral("LAsociado")).Visible(false);
    etiqueta(h, {105, 31, 30, 4}, QStringLiteral("CUIT:"), 8, true);
    etiqueta(h, {135, 31, 53, 4}, QString(), 8, false, QStringLiteral("LCuitEmisor"));
    etiqueta(h, {105, 36, 30, 4}, QStringLiteral("Ingresos Brutos:"), 8, true);
    etiqueta(h, {135, 36, 53, 4}, QString(), 8, false, QStringLiteral("LIIBB"));
    etiqueta(h, {105, 41, 45, 4}, QStringLiteral("Fecha inicio de actividades:"), 8, true);
    etiqueta(h, {150, 41, 38, 4}, QString(), 8, false, QStringLiteral("LInicioAct"));

    // The client's block: its texts take a smaller font to stay in their boxes.
    h.Recuadro({0, 54, 190, 28});
    etiqueta(h, {3, 56, 37, 5}, QStringLiteral("Nombre / Razón social:"), 9, true);
    etiqueta(h, {40, 56, 88, 5}, QString(), 9, false, QStringLiteral("LCliNombre")).Encoger();
    etiqueta(h, {130, 56, 12, 5}, QStringLiteral("CUIT:"), 9, true, QStringLiteral("LRotuloCliCuit"));
    etiqueta(h, {142, 56, 46, 5}, QString(), 9, false, QStringLiteral("LCliCuit")).Encoger();
    etiqueta(h, {3, 62, 37, 5}, QStringLiteral("Domicilio:"), 9, true);
    etiqueta(h, {40, 62, 88, 5}, QString(), 9, false, QStringLiteral("LCliDomicilio")).Encoger();
    etiqueta(h, {130, 62, 20, 5}, QStringLiteral("TELEFONO:"), 9, true);
    etiqueta(h, {150, 62, 38, 5}, QString(), 9, false, QStringLiteral("LCliTelefono")).Encoger();
    etiqueta(h, {3, 68, 37, 5}, QStringLiteral("Localidad:"), 9, true);
    etiqueta(h, {40, 68, 88, 5}, QString(), 9, false, QStringLiteral("LCliLocalidad")).Encoger();
    etiqueta(h, {130, 68, 20, 5}, QStringLiteral("Provincia:"), 9, true);
    etiqueta(h, {150, 68, 38, 5}, QString(), 9, false, QStringLiteral("LCliProvincia")).Encoger();
    etiqueta(h, {3, 74, 37, 5}, QStringLiteral("IVA:"), 9, true);
    etiqueta(h, {40, 74, 88, 5}, QString(), 9, false, QStringLiteral("LCliIva")).Encoger();

    // The third party's block, shown by MostrarTercero.
    h.Linea({0, 85}, {190, 85}).Nombre(QStringLiteral("QRLineaTercero")).Visible(false);
    etiqueta(h, {3, 87, 184, 5}, QStringLiteral("RG 4004-E Alquiler de inmuebles con destino casa habitación"), 9,
             true, QStringLiteral("LTerceroTitulo"))
        .Visible(false);
    etiqueta(h, {3, 93, 20, 5}, QStringLiteral("Locador/es:"), 9, true, QStringLiteral("LTerceroRotulo"))
        .Visible(false);
    etiqueta(h, {23, 93, 105, 5}, QString(), 9, false, QStringLiteral("LTerceroNombre")).Visible(false);
    etiqueta(h, {130, 93, 12, 5}, QStringLiteral("CUIT:"), 9, true, QStringLiteral("LTerceroRotuloCuit"))
        .Visible(false);
    etiqueta(h, {142, 93, 46, 5}, QString(), 9, false, QStringLiteral("LTerceroCuit")).Visible(false);
    etiqueta(h, {3, 99, 184, 5}, QStringLiteral("Facturación a través de intermediarios"), 9, false,
             QStringLiteral("LTerceroPie"))
        .Cursiva()
        .Visible(false);

    // ---------------------------------------------------------- lines
    Banda &ch = QuickRep1.EncabezadoColumnas();
    ch.alto = 7;
    // The captions share their left edges with the detail fields below, and the two amount columns
    // their widths too, so that right-aligned captions and figures end at the same place: 125 + 30
    // = 155 and 157 + 31 = 188.
    ch.Recuadro({0, 0, 190, 6}).estilo.relleno = QColor(230, 230, 230);
    etiqueta(ch, {1, 0, 14, 6}, QStringLiteral("CANT."), 9, true).Centro();
    etiqueta(ch, {17, 0, 100, 6}, QStringLiteral("DESCRIPCION"), 9, true);
    etiqueta(ch, {125, 0, 30, 6}, QStringLiteral("UNITARIO"), 9, true).Derecha();
    etiqueta(ch, {157, 0, 31, 6}, QStringLiteral("IMPORTE"), 9, true).Derecha();

    Banda &d = QuickRep1.Detalle();
    d.alto = 5;
    d.Campo({1, 0, 14, 5}, QStringLiteral("cantidad")).Fuente(FamiliaInforme(), 9).Centro();
    // The description is a memo field, unlike the other columns, and its box starts half a unit
    // lower and is a unit shorter than the row.
    d.MemoCampo({17, 0.5, 106, 4}, QStringLiteral("descripcion")).Fuente(FamiliaInforme(), 9);
    d.Campo({125, 0, 30, 5}, QStringLiteral("unitario"), FormatearDineroDeColumna)
        .Fuente(FamiliaInforme(), 9)
        .Derecha();
    d.Campo({157, 0, 31, 5}, QStringLiteral("importe"), FormatearDineroDeColumna).Fuente(FamiliaInforme(), 9).Derecha();

    // ---------------------------------------------------------- totals
    // One VAT row per rate (an A voucher's); everything under them moves up
    // as many rows as the voucher leaves empty (UbicarTotales).
    Banda &r = QuickRep1.Resumen();
    r.alto = 93;
    r.Linea({0, 1}, {190, 1});
    etiqueta(r, {3, 3, 80, 5}, QStringLiteral("DETALLE DE VALORES"), 10, true);
    // The three arrays run in parallel, one entry per row of totals. Rows are 5 apart, except the
    // last, which sits 6 below the one before it and is set larger and bold.
    const double yTotales[] = {3, 8, 13, 18, 23, 29};
    const char *rotulos[] = {"Subtotal:", "Descuentos:", "IVA:", "IVA:", "IIBB:", "TOTAL:"};
    const char *nombres[] = {"LSubtotal", "LDescuento", "LIva", "LIva2", "LIIBBTotal", "LTotal"};
    for (int i = 0; i < 6; ++i) {
        const bool total = i == 5;
        // The caption's name comes from the amount's name without its leading "L": "LIva2" gives
        // "LRotulo" + "Iva2" = "LRotuloIva2". CargarComprobante spells out the VAT pairs in full,
        // so this pattern has to hold.
        etiqueta(r, {100, yTotales[i], 30, 5}, QString::fromUtf8(rotulos[i]), total ? 11 : 9, true,
                 QStringLiteral("LRotulo") + QString::fromLatin1(nombres[i]).mid(1))
            .Derecha();
        etiqueta(r, {147, yTotales[i], 41, 5}, QString(), total ? 11 : 9, total, QString::fromLatin1(nombres[i]))
            .Derecha();
    }
    etiqueta(r, {130, 8, 20, 5}, QString(), 9, false, QStringLiteral("LPorcDescuento")).Derecha();
    r.Memo({3, 36, 185, 5}, QString()).Nombre(QStringLiteral("LSonPesos")).Fuente(FamiliaInforme(), 9, true);
    etiqueta(r, {3, 43, 30, 5}, QStringLiteral("Observaciones:"), 9, true);
    r.Memo({33, 43.5, 155, 4}, QString()).Nombre(QStringLiteral("LObservaciones")).Fuente(FamiliaInforme(), 9);

    // The authorisation block.
    r.Recuadro({0, 51, 190, 40});
    r.CodigoBarras({3, 53, 36, 36}, Simbologia::QR, QString(), false).Nombre(QStringLiteral("QRCodigoQR"));
    etiqueta(r, {44, 54, 144, 6}, QStringLiteral("Comprobante Autorizado por AFIP"), 11, true,
             QStringLiteral("LAutorizacion"));
    etiqueta(r, {44, 62, 22, 5}, QStringLiteral("CAE Nro:"), 10, true, QStringLiteral("LRotuloCAE"));
    etiqueta(r, {66, 62, 80, 5}, QString(), 10, false, QStringLiteral("LCAE"));
    etiqueta(r, {44, 68, 22, 5}, QStringLiteral("Vto CAE:"), 10, true, QStringLiteral("LRotuloVtoCAE"));
    etiqueta(r, {66, 68, 80, 5}, QString(), 10, false, QStringLiteral("LVtoCAE"));
    ElementoInforme &barras = r.CodigoBarras({44, 75, 144, 14}, Simbologia::Code39, QString(), true);
    barras.Nombre(QStringLiteral("QRCodigoBarras"));
    barras.Fuente(FamiliaInforme(), 8);

    // What lies under the first VAT row, which moves up into the place of
    // the VAT rows the voucher does not show (UbicarTotales).
    m_pasoTotales = yTotales[3] - yTotales[2];
    m_altoResumen = r.alto;
    // This must come after the last element of the band is added, since an element created later
    // would not be in the list and would stay put while its neighbours move. The comparison is
    // strict: the first VAT row, at 13, and the discount percentage, at 8, stay where they are,
    // while the second VAT row, at 18, is included.
    for (ElementoInforme &e : r.elementos)
        if (e.rect.top() > yTotales[2])
            m_bajoElIva.push_back({&e, e.rect.top()});
}

// Places the totals for `filasIva` visible VAT rows, from 0 to FilasIvaPosibles. With one row the
// shift is (2 - 1) * 5 = 5, so the total goes from 29 to 24 and the band from 93 to 88; with none
// the shift is 10 and the IIBB row takes the first VAT row's place, 23 - 10 = 13. The hidden
// second VAT row moves along, which does no harm.
void TFImprimirCompElectronico::UbicarTotales(int filasIva)
{
    const double subir = (FilasIvaPosibles - filasIva) * m_pasoTotales;
    // Each position is worked out from the top as built, so calling this again with another count
    // does not add up shifts. moveTop keeps the element's height.
    for (const auto &[elemento, arriba] : m_bajoElIva)
        elemento->rect.moveTop(arriba - subir);
    QuickRep1.Resumen().alto = m_altoResumen - subir;
}

// The comparison ignores case and surrounding blanks. Every code other than the three tested, an
// empty one included, gives "FACTURA".
QString TFImprimirCompElectronico::TituloTipo(const QString &tipo)
{
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("NC"))
        return QStringLiteral("Nota de Crédito");
    if (t == QLatin1String("ND"))
        return QStringLiteral("Nota de Débito");
    if (t == QLatin1String("RC"))
        return QStringLiteral("Recibo");
    return QStringLiteral("FACTURA");
}

// Writes the amount without its sign, so a negative total reads the same as its positive. Without
// cents the " con ... cvos." part is left out entirely.
QString TFImprimirCompElectronico::TotalEnLetras(const Importe &total)
{
    // Rounding comes before the split, so that the integer part and the cents are taken from one
    // and the same amount.
    const Importe redondeado = RedondearImporte(total.Abs());
    // The raw value carries four decimals: 1234.50 is 12345000, divided by 100 gives 123450, and
    // the remainder by 100 is the 50 cents.
    const qint64 centavos = (redondeado.Crudo() / 100) % 100;
    QString texto = EnteroEnLetras(redondeado);
    if (centavos != 0)
        texto += QStringLiteral(" con ") + EnteroEnLetras(centavos) + QStringLiteral(" cvos.");
    return texto.simplified();
}

// Uses the installation's own settings; the overload below takes them from the caller. They matter
// for the DNI threshold and for the base address of the QR text.
void TFImprimirCompElectronico::CargarComprobante(Conexion &c, int idFactura)
{
    CargarComprobante(c, idFactura, FacturacionElectronica::ConfiguracionAFIP::DesdeInstalacion());
}

void TFImprimirCompElectronico::CargarComprobante(Conexion &c, int idFactura,
                                                  const FacturacionElectronica::ConfiguracionAFIP &configuracion)
{
    // Everything after this reads m_enc, so the voucher has to be loaded first. The lines stay in
    // the local `g`, and what is printed of them is copied further down.
    const Facturacion::ComprobanteGuardado g = Facturacion::LeerComprobante(c, idFactura);
    m_enc = g.enc;
    m_estadoAFIP = g.estadoAFIP;
    QuickRep1.titulo = TituloTipo(m_enc.tipo) + QLatin1Char(' ') + m_enc.nro;

    // The point of sale by the voucher's own key (two points of sale may
    // share a number).
    Parametros p{{QStringLiteral("idSucursal"), m_enc.idSucursal}};
    // Supplies the :idEmpresa that the query below also asks for, which keeps the lookup within
    // the current agency.
    AsignarIdEmpresa(p);
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT InicioAct, IIBB, DomicilioFiscal, CUITSuc, mostrarLogo, FacturaE"
                                            " FROM Sucursales WHERE idSucursal = :idSucursal"
                                            " AND idEmpresa = :idEmpresa"),
                             p);
    QString cuitEmisor;
    // This value stands when the point of sale has no row. In that case the issuer's CUIT, the
    // address, IIBB and start date are not filled from it, and m_mostrarLogo keeps its value.
    bool facturaE = true;
    if (q.next()) {
        QuickRep1.Elemento(QStringLiteral("LInicioAct"))->texto = LeerTexto(q.value(0)).trimmed();
        QuickRep1.Elemento(QStringLiteral("LIIBB"))->texto = LeerTexto(q.value(1)).trimmed();
        // simplified() turns line breaks and repeated blanks into single blanks, so the text wraps
        // by width alone. Only the first two lines have a label; value() gives an empty text when
        // there are fewer, and a third line would not be printed.
        const QStringList domicilio = EnvolverTexto(LeerTexto(q.value(2)).simplified(),
                                                    QuickRep1.Elemento(QStringLiteral("LDomicilio1"))->estilo.fuente,
                                                    88);
        QuickRep1.Elemento(QStringLiteral("LDomicilio1"))->texto = domicilio.value(0);
        QuickRep1.Elemento(QStringLiteral("LDomicilio2"))->texto = domicilio.value(1);
        cuitEmisor = LeerTexto(q.value(3)).trimmed();
        m_mostrarLogo = LeerBooleano(q.value(4), true);
        facturaE = LeerBooleano(q.value(5), true);
    }
    // Releases the result set before the same connection is used for the reads that follow.
    q.finish();
    QuickRep1.Elemento(QStringLiteral("LCuitEmisor"))->texto = cuitEmisor;
    // Has to follow the point of sale's query, because the heading decides on the logo from
    // m_mostrarLogo.
    CargarEncabezado(c);
    if (m_enc.tipo.trimmed().toUpper() == QLatin1String("NC") && !m_enc.nroCompAsoc.trimmed().isEmpty()) {
        // The voucher keeps only the number of the one it credits, so the associated voucher is
        // looked up for its type, within the same point of sale and the same production or test
        // setting.
        const Facturacion::ComprobanteAsociado asociado = Facturacion::LeerComprobanteAsociado(
            c, ContextoDeTrabajo::Actual(), m_enc.idSucursal, m_enc.enProduccion, m_enc.nroCompAsoc);
        QuickRep1.Elemento(QStringLiteral("LAsociado"))->texto =
            Facturacion::NombreComprobante(asociado.tipo, m_enc.nroCompAsoc);
        QuickRep1.Elemento(QStringLiteral("LRotuloAsociado"))->Visible(true);
        QuickRep1.Elemento(QStringLiteral("LAsociado"))->Visible(true);
    }

    // Client.
    const QString condicion = m_enc.idCondIvaCliente.trimmed().toUpper();
    QuickRep1.Elemento(QStringLiteral("LCliNombre"))->texto = m_enc.nombreCliente.trimmed();
    // A final consumer identified by the DNI sent to the authority prints it.
    const FacturacionElectronica::TDatosFacElectronica enviado =
        FacturacionElectronica::ArmarDatosFacElectronica(m_enc, configuracion.umbralDni);
    const bool conDni = enviado.tipoDocumento == 96; // the DNI
    QuickRep1.Elemento(QStringLiteral("LRotuloCliCuit"))->texto =
        conDni ? QStringLiteral("DNI:") : QStringLiteral("CUIT:");
    QuickRep1.Elemento(QStringLiteral("LCliCuit"))->texto = conDni ? SoloDigitos(m_enc.dniCliente) : m_enc.cuitCliente;
    QuickRep1.Elemento(QStringLiteral("LCliDomicilio"))->texto = m_enc.domicilioCliente.trimmed();
    QuickRep1.Elemento(QStringLiteral("LCliTelefono"))->texto = m_enc.telefonoCliente.trimmed();
    // An id of 0 or less means none was chosen; the name is left blank without looking it up. The
    // province below follows the same rule.
    QuickRep1.Elemento(QStringLiteral("LCliLocalidad"))->texto =
        m_enc.idLocalidad > 0 ? NombreLocalidad(m_enc.idLocalidad, &c) : QString();
    QuickRep1.Elemento(QStringLiteral("LCliProvincia"))->texto =
        m_enc.idProvincia > 0 ? NombreProvincia(m_enc.idProvincia, &c) : QString();
    QuickRep1.Elemento(QStringLiteral("LCliIva"))->texto =
        condicion == QLatin1String("RI")   ? QStringLiteral("Responsable Inscripto")
        : condicion == QLatin1String("RM") ? QStringLiteral("Responsable Monotributo")
                                           : QStringLiteral("Consumidor Final");

    // Lines. Letter "A" shows net prices and the VAT apart; any other letter
    // shows the price the client pays.
    auto lineas = std::make_shared<std::vector<LineaImpresa>>();
    for (const TItemFactura &it : g.items) {
        LineaImpresa l;
        l.cantidad = it.cantidad;
        l.descripcion = it.descripcion.trimmed();
        l.unitario = Facturacion::UnitarioMostrado(it, m_enc.letra);
        l.importe = Facturacion::ImporteMostrado(it, m_enc.letra);
        lineas->push_back(l);
    }
    // The report calls this with a row from 0 to the count given and the name of a column. A name
    // it does not know yields an invalid QVariant, which prints no value.
    QuickRep1.SetFuente(int(lineas->size()), [lineas](int fila, const QString &campo) -> QVariant {
        const LineaImpresa &l = lineas->at(size_t(fila));
        if (campo == QLatin1String("cantidad"))
            return l.cantidad;
        if (campo == QLatin1String("descripcion"))
            return l.descripcion;
        if (campo == QLatin1String("unitario"))
            return l.unitario.AVariant();
        if (campo == QLatin1String("importe"))
            return l.importe.AVariant();
        return {};
    });

    // Totals: the amounts stored and sent to the authority, shown as the
    // editor shows them (the VAT apart only for letter "A").
    const Facturacion::TotalesFactura::Mostrados t =
        Facturacion::TotalesGuardados(m_enc, g.items).Mostrar(m_enc.letra);
    QuickRep1.Elemento(QStringLiteral("LSubtotal"))->texto = FormatearDinero(t.subtotal);
    QuickRep1.Elemento(QStringLiteral("LPorcDescuento"))->texto = FormatearDinero(t.porcDesc) + QStringLiteral("%");
    QuickRep1.Elemento(QStringLiteral("LDescuento"))->texto = FormatearDinero(t.descuento);
    // The layout has two VAT rows, so at most two entries are shown. The explicit type is needed
    // because qMin takes both arguments as one type and size() is not an int.
    const int filasIva = int(qMin<qsizetype>(t.iva.size(), FilasIvaPosibles));
    const char *filas[][2] = {{"LRotuloIva", "LIva"}, {"LRotuloIva2", "LIva2"}};
    // Goes through both rows, not just those in use, so an unused row is hidden and emptied. For a
    // voucher with a single VAT entry, row 0 gets its title and amount and row 1 disappears.
    for (int i = 0; i < FilasIvaPosibles; ++i) {
        const bool hay = i < filasIva;
        ElementoInforme *rotulo = QuickRep1.Elemento(QString::fromLatin1(filas[i][0]));
        ElementoInforme *importe = QuickRep1.Elemento(QString::fromLatin1(filas[i][1]));
        rotulo->Visible(hay);
        importe->Visible(hay);
        rotulo->texto = hay ? t.iva.at(i).titulo + QLatin1Char(':') : QString();
        importe->texto = hay ? FormatearDinero(t.iva.at(i).importe) : QString();
    }
    // Needs the same count that decided which rows are visible; a different one would leave a gap
    // or put the rows below on top of a visible VAT row.
    UbicarTotales(filasIva);
    QuickRep1.Elemento(QStringLiteral("LIIBBTotal"))->texto = FormatearDinero(t.percepciones);
    QuickRep1.Elemento(QStringLiteral("LTotal"))->texto = FormatearDinero(t.total);
    QuickRep1.Elemento(QStringLiteral("LSonPesos"))->texto = QStringLiteral("Son Pesos ") + TotalEnLetras(m_enc.total);
    QuickRep1.Elemento(QStringLiteral("LObservaciones"))->texto = m_enc.obs.trimmed();

    // Authorisation: only an authorised voucher prints its CAE, bar code
    // and QR code.
    m_autorizado = !m_enc.datosCAE.CAE.isEmpty()
                   && (m_estadoAFIP == QLatin1String("A") || (m_estadoAFIP.isEmpty() && facturaE));
    const bool pendiente = m_estadoAFIP == QLatin1String("P") || m_estadoAFIP == QLatin1String("R");
    ElementoInforme *titulo = QuickRep1.Elemento(QStringLiteral("LAutorizacion"));
    // Three outcomes: authorised, pending for states "P" and "R", and otherwise an empty title, as
    // for a voucher with no state and no CAE.
    titulo->texto = m_autorizado ? QStringLiteral("Comprobante Autorizado por AFIP")
                    : pendiente  ? QStringLiteral("Comprobante pendiente de autorización")
                                 : QString();
    QuickRep1.Elemento(QStringLiteral("LCAE"))->texto = m_autorizado ? m_enc.datosCAE.CAE : QString();
    QuickRep1.Elemento(QStringLiteral("LVtoCAE"))->texto =
        m_autorizado ? FormatearFecha(m_enc.datosCAE.vencimientoCAE) : QString();
    QuickRep1.Elemento(QStringLiteral("QRCodigoBarras"))->texto =
        m_autorizado ? FacturacionElectronica::CodigoDeBarrasDelComprobante(m_enc, cuitEmisor) : QString();
    // Kept in a member as well as in the element, so that TextoQR returns exactly the text that is
    // printed.
    m_textoQR = m_autorizado ? FacturacionElectronica::DireccionQR(
                                   FacturacionElectronica::DatosQRComprobante(m_enc, cuitEmisor, configuracion.umbralDni),
                                   configuracion.urlQR)
                             : QString();
    QuickRep1.Elemento(QStringLiteral("QRCodigoQR"))->texto = m_textoQR;
}

// Fills the heading from m_enc and the current agency. Without a current agency the name and the
// VAT condition stay blank and no logo is looked for.
void TFImprimirCompElectronico::CargarEncabezado(Conexion &c)
{
    QuickRep1.Elemento(QStringLiteral("LTipo"))->texto = TituloTipo(m_enc.tipo);
    // The box takes the letter from the first character of the number, whereas the code under it
    // is worked out from `tipo` and `letra`.
    QuickRep1.Elemento(QStringLiteral("LLetra"))->texto = m_enc.nro.left(1);
    const int codigo = FacturacionElectronica::TipoComprobanteAFIP(m_enc.tipo, m_enc.letra);
    // Pads the code to at least two digits: 6 prints as "COD. 06", and a code of three digits is
    // left whole.
    QuickRep1.Elemento(QStringLiteral("LCodigoTipo"))->texto =
        QStringLiteral("COD. ") + QString::number(codigo).rightJustified(2, QLatin1Char('0'));
    // Skips the letter and the character after it and takes up to 13 more: "B-0003-00000125" would
    // print "0003-00000125". NombreArchivo cuts the number the same way.
    QuickRep1.Elemento(QStringLiteral("LNro"))->texto = m_enc.nro.mid(2, 13);
    QuickRep1.Elemento(QStringLiteral("LFecha"))->texto = FormatearFecha(m_enc.fecha);
    QuickRep1.Elemento(QStringLiteral("LCondicionIva"))->texto =
        EmpresaActual ? DescripcionCondicionIva(EmpresaActual->idCondIva, &c) : QString();
    QuickRep1.Elemento(QStringLiteral("LEmpresa"))->texto = EmpresaActual ? EmpresaActual->Nombre : QString();
    if (m_mostrarLogo && EmpresaActual)
        CargarLogo(EmpresaActual->rutaLogo, EmpresaActual->rutaLogoWeb);
    else
        CargarLogo(QString(), QString());
}

void TFImprimirCompElectronico::CargarLogo(const QString &ruta, const QString &url)
{
    // A blank path means no logo at all: `url` is passed on only together with a path and is not
    // tried by itself.
    const QImage logo = ruta.trimmed().isEmpty() ? QImage() : LeerLogoComprobante(ruta, url);
    ElementoInforme *imagen = QuickRep1.Elemento(QStringLiteral("QRImageLogoComprobante"));
    imagen->imagen = logo;
    imagen->Visible(!logo.isNull());
    QuickRep1.Elemento(QStringLiteral("LEmpresa"))->Visible(logo.isNull());
}

// Reveals the block and fills in its name and CUIT. CargarComprobante touches neither these
// elements nor the heading's height, so this can be called before or after it.
void TFImprimirCompElectronico::MostrarTercero(const QString &cuit, const QString &nombre)
{
    for (const char *n : {"QRLineaTercero", "LTerceroTitulo", "LTerceroRotulo", "LTerceroNombre",
                          "LTerceroRotuloCuit", "LTerceroCuit", "LTerceroPie"})
        QuickRep1.Elemento(QString::fromLatin1(n))->Visible(true);
    QuickRep1.Elemento(QStringLiteral("LTerceroNombre"))->texto = nombre.trimmed();
    QuickRep1.Elemento(QStringLiteral("LTerceroCuit"))->texto = Facturacion::CuitMostrado(cuit.trimmed());
    // Grows the heading from 84 to 106, enough for the last label of the block, which ends at 99 +
    // 5 = 104. The elements alone would fall outside the band.
    QuickRep1.EncabezadoPagina().alto = 106;
}

// Depends on m_enc, so it is meaningful only once a voucher is loaded. The prefix is "Factura_"
// for every type of voucher, credit notes and receipts included.
QString TFImprimirCompElectronico::NombreArchivo() const
{
    return Carpetas::NombreArchivoLimpio(QStringLiteral("Factura_") + m_enc.cuitCliente.trimmed() + QLatin1Char('_')
                                             + m_enc.nro.mid(2, 13),
                                         QStringLiteral("Factura"));
}
