#include "collections/prints/ImpresionPagoInqFormatos.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"

#include <cmath>

namespace {

ElementoInforme &etiquetaEn(Banda &b, const QRectF &r, const QString &t, double puntos, bool negrita = false,
                            const QString &nombre = {})
{
    ElementoInforme &e = b.Etiqueta(r, t);
    e.Fuente(FamiliaInforme(), puntos, negrita);
    e.Alinear(Qt::AlignLeft | Qt::AlignVCenter);
    if (!nombre.isEmpty())
        e.Nombre(nombre);
    return e;
}

// A text broken into at most `maxLineas` lines of the width; the first
// line carries the name, the last one is cut when the text is longer.
double textoEnLineas(Banda &b, double x, double y, double ancho, double alto, const QString &t, double puntos,
                     int maxLineas, const QString &nombre, bool visible = true)
{
    FuenteTexto f;
    f.familia = FamiliaInforme();
    f.puntos = puntos;
    QStringList lineas = EnvolverTexto(t, f, ancho);
    if (lineas.isEmpty())
        lineas << QString();
    if (lineas.size() > maxLineas)
        lineas = lineas.mid(0, maxLineas);
    for (int i = 0; i < lineas.size(); ++i) {
        ElementoInforme &e = etiquetaEn(b, {x, y + i * alto, ancho, alto}, lineas[i], puntos);
        e.Visible(visible);
        if (i == 0 && !nombre.isEmpty()) {
            e.Nombre(nombre);
            e.texto = lineas.size() == 1 ? t : lineas[0];
        }
    }
    return y + lineas.size() * alto;
}

int lineasDe(const std::vector<FilaRecibo> &filas)
{
    int n = 0;
    for (const FilaRecibo &f : filas)
        n += std::max(1, f.lineas);
    return n;
}

// The lines a text takes `ancho` mm wide.
int lineasDelTexto(const QString &t, double puntos, double ancho)
{
    FuenteTexto f;
    f.familia = FamiliaInforme();
    f.puntos = puntos;
    return std::max(1, int(EnvolverTexto(t, f, ancho).size()));
}

// The rows of a list whose descriptions are `ancho` mm wide that fit in
// `caben` lines of 4 mm (FilasQueCaben): a text row takes the lines its text
// needs, and a row printed whole (the observations) is kept whatever else is
// summed away, in smaller type, down to 5 points, when at `puntos` its lines
// leave no room for it.
std::vector<FilaRecibo> filasDeLaLista(std::vector<FilaRecibo> filas, int caben, double ancho, double puntos)
{
    for (FilaRecibo &f : filas)
        if (!f.conMonto)
            f.lineas = std::max(f.lineas, lineasDelTexto(f.descripcion, puntos, ancho));
    std::vector<FilaRecibo> r = FilasQueCaben(filas, caben);
    for (double p = puntos - 0.5; lineasDe(r) > caben && p >= 5; p -= 0.5)
        for (FilaRecibo &f : r)
            if (f.entera) {
                f.puntos = p;
                f.lineas = std::max(1, int(std::ceil(lineasDelTexto(f.descripcion, p, ancho) * p / puntos - 1e-9)));
            }
    return r;
}

} // namespace

TFImpresionPagoInqFormato::TFImpresionPagoInqFormato(FormatoReciboInq formato, const ReciboInqModelo &modelo)
    : m_formato(formato), m_modelo(modelo)
{
    // Base labels the layouts print elsewhere stay hidden.
    for (ElementoInforme *e : {QRLSenior, QRLDomicilio, QRLLocalidad, QRLCuit, QRLDia, QRLMes, QRLAnio})
        e->Nombre(e->nombre + QStringLiteral("Base"));
    SetEncabezado(m_modelo.inquilino, m_modelo.domicilio, m_modelo.fecha, m_modelo.localidad, m_modelo.cuit,
                  QString(), QString());
    QuickRep1.marcoPagina = m_modelo.marcoPagina;
    QuickRep1.titulo = QStringLiteral("Recibo de pago alquiler");

    switch (formato) {
    case FormatoReciboInq::FF:
        dibujarTablaDeLineas();
        return;
    case FormatoReciboInq::FG:
        dibujarTalones();
        return;
    case FormatoReciboInq::GenericoA5:
        dibujarA5();
        return;
    case FormatoReciboInq::OficioDoble:
        QuickRep1.tamanoPagina = QPageSize(QSizeF(210, 340), QPageSize::Millimeter, QStringLiteral("210 x 340 mm"),
                                           QPageSize::ExactMatch);
        break;
    default:
        break;
    }
    // The receipt keeps clear of the page frame: drawn 3 mm narrower, then
    // moved 1.5 mm to the right.
    m_ancho = QuickRep1.AnchoUtil() - 3;
    const size_t desde = QRBand1.elementos.size();
    const double H = QuickRep1.TamanoPaginaMm().height() - QuickRep1.margenes.top() - QuickRep1.margenes.bottom();
    if (formato == FormatoReciboInq::Generico2) {
        QuickRep1.marcoPagina = false; // the compact receipt has no page frame
        dibujarMitad(QRBand1, 0, QString(), H);
    } else {
        const double mitad = std::floor(H) / 2 - 0.5;
        DibujarOriginalYDuplicado(QRBand1, m_ancho, mitad, [this, mitad](Banda &b, double y0, const QString &suf) {
            dibujarMitad(b, y0, suf, mitad);
        });
        QuickRep1.Elemento(QStringLiteral("QRLCorte"))->Visible(m_modelo.verCorte);
    }
    for (size_t i = desde; i < QRBand1.elementos.size(); ++i)
        QRBand1.elementos[i].rect.translate(1.5, 0);
}

TFImpresionPagoInqFormato::~TFImpresionPagoInqFormato() = default;

// ------------------------------------------------------------ rows

double TFImpresionPagoInqFormato::dibujarFilas(Banda &b, double x, double y, double ancho, double anchoMonto,
                                               const QString &suf, const std::vector<FilaRecibo> &filas,
                                               double puntos, const QString &nombreDesc, const QString &nombreMonto)
{
    const double alto = 4;
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaRecibo &f = filas[i];
        const QString idx = QStringLiteral("[%1]").arg(i);
        // A text made smaller to print whole takes lines as much shorter.
        const double pf = f.puntos > 0 ? f.puntos : puntos;
        const double altoLinea = alto * pf / puntos;
        const int maxLineas = std::max(1, int(std::floor(std::max(1, f.lineas) * alto / altoLinea + 1e-9)));
        const double fin = textoEnLineas(b, x, y, ancho - anchoMonto - 2, altoLinea, f.descripcion, pf, maxLineas,
                                         nombreDesc + suf + idx);
        if (f.conMonto)
            etiquetaEn(b, {x + ancho - anchoMonto, y, anchoMonto, alto}, FormatearDinero(f.monto), puntos, false,
                       nombreMonto + suf + idx)
                .Derecha();
        y = std::max(fin, y + alto * std::max(1, f.lineas));
    }
    return y;
}

// ------------------------------------------------------------ the generic family (10, 11, 12, 13)

void TFImpresionPagoInqFormato::dibujarMitad(Banda &b, double y0, const QString &suf, double alto)
{
    const ReciboInqModelo &m = m_modelo;
    const double W = m_ancho;
    const double p = m_puntos;
    const double xd = W - 62; // the right-hand block
    auto n = [&suf](const char *nombre) { return QLatin1String(nombre) + suf; };
    auto vis = [](ElementoInforme &e, bool v) -> ElementoInforme & { return e.Visible(v); };

    // ---- letterhead
    const bool membrete = m.verMembrete;
    ElementoInforme &logo = b.Imagen({2, y0 + 1, 80, 12}, m.logo).Nombre(n("QRILogo"));
    logo.estilo.mantenerProporcion = false;
    vis(logo, membrete && !m.logo.isNull());
    vis(etiquetaEn(b, {0, y0 + 2, 86, 7}, m.nombreEmpresa, 12, true, n("QRLNombreEmpresa")).Centro(),
        membrete && m.logo.isNull() && !m.nombreEmpresa.isEmpty());
    vis(etiquetaEn(b, {0, y0 + 13.5, 86, 3}, m.datosEmpresaA, 6, false, n("QRLDatosEmpresaA")).Centro(), membrete);
    vis(etiquetaEn(b, {0, y0 + 16.5, 86, 3}, m.datosEmpresaB, 6, false, n("QRLDatosEmpresaB")).Centro(), membrete);
    vis(etiquetaEn(b, {0, y0 + 19.5, 86, 4}, m.ivaEmpresa, 7, true, n("QRLIvaEmpresa")).Centro(), membrete);
    vis(b.Linea({W / 2, y0 + 15}, {W / 2, y0 + 24}).Nombre(n("QRShapeVertical")), membrete && m.verIdentificacion);
    const bool ident = m.verIdentificacion && membrete;
    vis(b.Recuadro({(W - 14) / 2, y0, 14, 11}).Nombre(n("QRShapeLetra")), ident);
    vis(etiquetaEn(b, {(W - 14) / 2, y0, 14, 11}, m.letra, 20, true, n("QRLetraRecibo")).Centro(), ident);
    vis(etiquetaEn(b, {(W - 44) / 2, y0 + 11.5, 44, 3}, QStringLiteral("DOCUMENTO NO VALIDO COMO FACTURA"), 5.5, false,
                   n("QRLeyendaRecibo"))
            .Centro(),
        ident && m.verLeyendaLetra);
    vis(etiquetaEn(b, {xd, y0, 62, 7}, QStringLiteral("RECIBO"), 16, true, n("QRLTituloRecibo")), ident);
    vis(etiquetaEn(b, {xd, y0 + 7, 62, 4.5}, m.nroRecibo, 10, false, n("QRLNroRecibo")), ident);
    etiquetaEn(b, {xd, y0 + 11.5, 62, 4}, FormatearFecha(m.fecha), m.verMembrete ? 8 : 12, false, n("QRLFecha"));
    vis(etiquetaEn(b, {xd, y0 + 15.5, 62, 3}, m.cuitEmpresa, 7, false, n("QRLCuitEmpresa")),
        membrete && !m.cuitEmpresa.isEmpty());
    vis(etiquetaEn(b, {xd, y0 + 18.5, 62, 3}, m.ingBrutos, 7, false, n("QRLIngBrutos")),
        membrete && !m.ingBrutos.isEmpty());
    if (membrete || m.propietarioPreimpreso.isEmpty())
        vis(etiquetaEn(b, {xd, y0 + 21.5, 62, 3}, m.inicioActividades, 6, false, n("QRLInicioActividades")),
            membrete && !m.inicioActividades.isEmpty());
    else
        etiquetaEn(b, {xd, y0 + 20.5, 62, 4.5}, m.propietarioPreimpreso, 10, false, n("QRLInicioActividades"));
    vis(b.Linea({0, y0 + 25}, {W, y0 + 25}).Grosor(0.6).Nombre(n("QRShapeLetrero")), membrete);
    vis(etiquetaEn(b, {0, y0 + 25.5, W, 3.5}, m.leyendaCobro, 6.5, true, n("QRLLeyendaCobro")).Centro(),
        membrete && m.verLeyendaCobro && !m.leyendaCobro.isEmpty());

    // ---- tenant
    const double yt = y0 + 29.5;
    etiquetaEn(b, {0, yt, 18, 4}, QStringLiteral("Cliente:"), p, true);
    etiquetaEn(b, {18, yt, xd - 20, 4}, m.inquilino, m.inquilinoDestacado ? 12 : p, m.inquilinoDestacado,
               n("QRLSenior"));
    etiquetaEn(b, {xd, yt, 16, 4}, QStringLiteral("C.U.I.T:"), p, true);
    etiquetaEn(b, {xd + 16, yt, 46, 4}, m.cuit, p, false, n("QRLCuit"));
    etiquetaEn(b, {0, yt + 4, 18, 4}, QStringLiteral("Dirección:"), p, true);
    etiquetaEn(b, {18, yt + 4, xd - 20, 4}, m.domicilio, p, false, n("QRLDomicilio"));
    vis(etiquetaEn(b, {xd, yt + 4, 16, 4}, QStringLiteral("I.V.A:"), p, true, n("QRLTituloIVA")), m.verIva);
    vis(etiquetaEn(b, {xd + 16, yt + 4, 46, 4}, m.ivaInquilino, p, false, n("QRLIVA")), m.verIva);
    etiquetaEn(b, {0, yt + 8, 18, 4}, QStringLiteral("Localidad:"), p, true);
    etiquetaEn(b, {18, yt + 8, xd - 20, 4}, m.localidad, p, false, n("QRLLocalidad"));
    b.Linea({0, yt + 12.5}, {W, yt + 12.5}).Grosor(0.6);

    // ---- body
    const double yc = y0 + 43;
    const bool fa = m_formato == FormatoReciboInq::DobleFA;
    etiquetaEn(b, {0, yc, 18, 4}, QStringLiteral("Contrato"), p, true);
    etiquetaEn(b, {20, yc, 11, 4}, QStringLiteral("Inicio:"), p, true);
    etiquetaEn(b, {31, yc, 22, 4}, m.inicioContrato, p, false, n("QRLIniContrato"));
    etiquetaEn(b, {55, yc, 8, 4}, QStringLiteral("Fin:"), p, true);
    etiquetaEn(b, {63, yc, 22, 4}, m.finContrato, p, false, n("QRLFinContrato"));
    vis(etiquetaEn(b, {88, yc, 10, 4}, QStringLiteral("Pago:"), p, true, n("QRLTituloPago")), !m.pago.isEmpty());
    vis(etiquetaEn(b, {98, yc, 22, 4}, m.pago, p, false, n("QRLPago")), !m.pago.isEmpty());
    vis(etiquetaEn(b, {122, yc, 16, 4}, fa ? QStringLiteral("Nro Cta:") : QStringLiteral("Carpeta:"), p, true,
                   n("QRLTituloCarpeta")),
        !m.carpeta.isEmpty());
    vis(etiquetaEn(b, {138, yc, W - 138, 4}, m.carpeta, p, false, n("QRLCarpeta")), !m.carpeta.isEmpty());
    etiquetaEn(b, {0, yc + 4, 30, 4}, QStringLiteral("En concepto de :"), p, true);
    etiquetaEn(b, {30, yc + 4, W - 30, 4}, m.concepto, p, false, n("QRConcepto"));
    const QString tituloInmueble = (fa || m_formato == FormatoReciboInq::Generico2)
                                       ? QStringLiteral("Propiedades calle:")
                                       : QStringLiteral("Dirección inmueble:");
    etiquetaEn(b, {0, yc + 8, 32, 4}, tituloInmueble, p, true);
    etiquetaEn(b, {32, yc + 8, W - 32, 4}, m.inmueble, p, false, n("QRLDireccion"));
    vis(etiquetaEn(b, {0, yc + 12, 32, 4}, QStringLiteral("Propietario:"), p, true, n("QRLTituloPropietario")),
        m.verPropietario);
    vis(etiquetaEn(b, {32, yc + 12, W - 32, 4}, m.propietario, p, false, n("QRLPropietario")), m.verPropietario);
    etiquetaEn(b, {0, yc + 16, 45, 4}, QStringLiteral("Correspondiente al mes de :"), p, true);
    etiquetaEn(b, {45, yc + 16, W - 45 - 62, 4}, m.periodo, p, false, n("QRperiodo"));
    etiquetaEn(b, {W - 60, yc + 16, 25, 4}, m.textoAlquiler, p, true, n("QRLTextAlquiler"));
    etiquetaEn(b, {W - 35, yc + 16, 35, 4}, FormatearDinero(m.alquiler), p, false, n("QRAlq")).Derecha();
    vis(etiquetaEn(b, {0, yc + 20, 40, 4}, QStringLiteral("Otros conceptos:"), p, true, n("QRLDescOtros")),
        m.verTituloOtros);
    vis(b.Linea({0, yc + 24.5}, {W, yc + 24.5}).Nombre(n("QRSOtrosCon")), m.verTituloOtros);

    // ---- the list and the footer
    const double yl = yc + 25;
    const double alturaPie = 33;
    const int lineasDiseno = 8; // the footer's design place leaves room for eight lines
    if (m_formato == FormatoReciboInq::Generico2) {
        // The compact receipt: the list grows and pushes the footer down;
        // what does not fit on the page is summed into its last row.
        const int caben = int((alto - (yl - y0) - alturaPie - 4) / 4);
        m_filasImpresas = filasDeLaLista(m.filas, caben, W - 42, p);
        const double fin = dibujarFilas(b, 0, yl, W, 40, suf, m_filasImpresas, p,
                                        QStringLiteral("QROtrosConceptosDesc"), QStringLiteral("QROtrosConceptosMonto"));
        const bool empujado = lineasDe(m_filasImpresas) >= lineasDiseno;
        const double yp = empujado ? fin : yl + lineasDiseno * 4;
        const double finPie = dibujarPieMitad(b, yp, suf);
        vis(b.Linea({0, finPie + 2.5}, {W, finPie + 2.5}).Nombre(QStringLiteral("QRLCorte")).Trazo(Qt::DashLine),
            m.verCorte && !empujado);
        b.alto = finPie + 4;
        return;
    }
    // A half: the rows that fit above its footer and copy mark, the last
    // one clear of the footer's rule.
    const int caben = int((alto - (yl - y0) - alturaPie - 5 - 1) / 4);
    const std::vector<FilaRecibo> filas = filasDeLaLista(m.filas, caben, W - 42, p);
    if (suf.isEmpty())
        m_filasImpresas = filas;
    dibujarFilas(b, 0, yl, W, 40, suf, filas, p, QStringLiteral("QROtrosConceptosDesc"),
                 QStringLiteral("QROtrosConceptosMonto"));
    dibujarPieMitad(b, y0 + alto - 5 - alturaPie, suf);
}

double TFImpresionPagoInqFormato::dibujarPieMitad(Banda &b, double y, const QString &suf)
{
    const ReciboInqModelo &m = m_modelo;
    const double W = m_ancho;
    const double p = m_puntos;
    const double xr = W - 80;
    auto n = [&suf](const char *nombre) { return QLatin1String(nombre) + suf; };

    b.Linea({0, y}, {W, y}).Nombre(n("QRSPie"));
    // Payment form box.
    const bool fp = m.verFormaPago;
    b.Recuadro({0, y + 1, 64, 13}).Nombre(n("QRShapeFormaPago")).Visible(fp);
    etiquetaEn(b, {2, y + 1.5, 60, 4}, QStringLiteral("Forma de pago"), p, true, n("QRLFormaPago")).Visible(fp);
    etiquetaEn(b, {2, y + 5.5, 20, 4}, QStringLiteral("Efectivo:"), p, false, n("QRLEfectivoFP")).Visible(fp);
    etiquetaEn(b, {22, y + 5.5, 40, 4}, m.efectivo, p, true, n("QRLTotalEfectivoFP")).Derecha().Visible(fp);
    etiquetaEn(b, {2, y + 9.5, 20, 4}, QStringLiteral("Depósito:"), p, false, n("QRLDepositoFP")).Visible(fp);
    etiquetaEn(b, {22, y + 9.5, 40, 4}, m.deposito, p, true, n("QRLTotalDepositoFP")).Derecha().Visible(fp);

    etiquetaEn(b, {xr, y + 1, 40, 4}, QStringLiteral("Saldo Alquiler:"), p, false, n("QRLTextsaldoAlquiler"))
        .Visible(m.verSaldoAlquiler);
    etiquetaEn(b, {xr + 40, y + 1, 40, 4}, FormatearDinero(m.saldoAlquiler), p, false, n("QRLSaldoAlquiler"))
        .Derecha()
        .Visible(m.verSaldoAlquiler);
    etiquetaEn(b, {xr, y + 5, 40, 5}, m.textoTotal, p + 1, true, n("QRLTextTotalRecibo")).Visible(m.verTotal);
    etiquetaEn(b, {xr + 40, y + 5, 40, 5}, FormatearDinero(m.total), p + 2, true, n("QRLtotalRecibo"))
        .Derecha()
        .Visible(m.verTotal);
    etiquetaEn(b, {xr, y + 10, 40, 4}, m.textoSaldo, p, false, n("QRLTextSaldo")).Visible(m.verSaldo);
    etiquetaEn(b, {xr + 40, y + 10, 40, 4}, FormatearDinero(m.saldo), p, false, n("QRLSaldo"))
        .Derecha()
        .Visible(m.verSaldo);
    etiquetaEn(b, {xr, y + 15, 80, 3}, QStringLiteral(".........................................................."), p,
               false, n("QRLLineaFirma"))
        .Centro()
        .Visible(m.verFirma);
    etiquetaEn(b, {xr, y + 18, 80, 3.5}, QStringLiteral("Firma y aclaración"), p - 1, false, n("QRLFirma"))
        .Centro()
        .Visible(m.verFirma);
    etiquetaEn(b, {0, y + 22, 38, 4}, m.textoRecibimos, p, true, n("QRLRecibimos"));
    const double fin =
        textoEnLineas(b, 38, y + 22, W - 38, 4, m.montoEnLetras, p, 2, n("QRLMontoEnLetras"));
    etiquetaEn(b, {0, y + 30, W, 3}, m.orientacion, 6.5, false, n("QRLOrientacionConsumidor"))
        .Visible(m.verOrientacion);
    return std::max(fin, y + 33);
}

// ------------------------------------------------------------ lines table (7)

void TFImpresionPagoInqFormato::dibujarTablaDeLineas()
{
    const ReciboInqModelo &m = m_modelo;
    QuickRep1.marcoPagina = false;
    const double W = QuickRep1.AnchoUtil();
    Banda &t = QRBand1;
    ElementoInforme &logo = t.Imagen({0, 0, 50, 20}, m.logo).Nombre(QStringLiteral("QRILogo"));
    logo.Visible(!m.logo.isNull());
    // The agency's own letterhead, clear of the letter's box and its legend.
    const double anchoMembrete = W - 62 - 54;
    const double anchoMembreteBajo = W - 76 - 52;
    etiquetaEn(t, {52, 0, anchoMembrete, 7}, m.nombreEmpresa, 13, true, QStringLiteral("QRLNombreEmpresa"));
    etiquetaEn(t, {52, 7, anchoMembrete, 4}, m.datosEmpresaA, 7, false, QStringLiteral("QRLDatosEmpresaA"));
    etiquetaEn(t, {52, 11, anchoMembreteBajo, 4}, m.datosEmpresaB, 7, false, QStringLiteral("QRLDatosEmpresaB"));
    etiquetaEn(t, {52, 15, anchoMembreteBajo, 4}, (m.cuitEmpresa + QStringLiteral("  ") + m.ivaEmpresa).trimmed(), 7,
               false, QStringLiteral("QRLCuitEmpresa"));
    t.Recuadro({W - 62, 0, 12, 12}).Nombre(QStringLiteral("QRShapeLetra"));
    etiquetaEn(t, {W - 62, 0, 12, 12}, QStringLiteral("X"), 20, true, QStringLiteral("QRLetraRecibo")).Centro();
    etiquetaEn(t, {W - 75, 12.5, 38, 3}, QStringLiteral("DOCUMENTO NO VALIDO COMO FACTURA"), 5, false,
               QStringLiteral("QRLeyendaRecibo"))
        .Centro();
    etiquetaEn(t, {W - 44, 0, 44, 7}, QStringLiteral("Recibo"), 16, true, QStringLiteral("QRLTituloRecibo"));
    etiquetaEn(t, {W - 44, 7, 8, 5}, QStringLiteral("N°"), 10, true);
    etiquetaEn(t, {W - 36, 7, 36, 5}, m.nroRecibo, 10, false, QStringLiteral("QRLNroRecibo"));
    etiquetaEn(t, {W - 36, 12, 36, 5}, FormatearFecha(m.fecha), 10, false, QStringLiteral("QRLFecha"));

    struct Renglon {
        const char *titulo;
        QString valor;
        const char *nombre;
    };
    const Renglon renglones[] = {
        {"Señor/es", m.inquilino, "QRLSenior"},   {"Domicilio:", m.domicilio, "QRLDomicilio"},
        {"Localidad:", m.localidad, "QRLLocalidad"}, {"Provincia:", m.provincia, "QRLProvincia"},
        {"I.V.A:", m.ivaInquilino, "QRLIVA"},      {"CUIT:", m.cuit, "QRLCuit"},
    };
    double y = 23;
    for (const Renglon &r : renglones) {
        etiquetaEn(t, {0, y, 25, 5}, QString::fromUtf8(r.titulo), 9, true);
        etiquetaEn(t, {25, y, W - 25, 5}, r.valor, 9, false, QLatin1String(r.nombre));
        t.Linea({0, y + 5.5}, {W, y + 5.5});
        y += 6;
    }
    // Boxes to write on.
    etiquetaEn(t, {0, y + 1, 40, 5}, QStringLiteral("Condiciones de Venta:"), 8, true);
    t.Recuadro({42, y + 2, 3.5, 3.5});
    etiquetaEn(t, {47, y + 1, 20, 5}, QStringLiteral("Contado"), 8);
    t.Recuadro({70, y + 2, 3.5, 3.5});
    etiquetaEn(t, {75, y + 1, 30, 5}, QStringLiteral("Cuenta Corriente"), 8);
    etiquetaEn(t, {110, y + 1, 35, 5}, QStringLiteral("Condiciones de pago:"), 8, true);
    t.Linea({145, y + 5.5}, {W, y + 5.5});
    etiquetaEn(t, {0, y + 7, 15, 5}, QStringLiteral("Remito:"), 8, true);
    t.Linea({15, y + 11.5}, {80, y + 11.5});
    y += 14;
    etiquetaEn(t, {0, y, 52, 5}, m.textoRecibimos, 9, true, QStringLiteral("QRLRecibimos"));
    y = textoEnLineas(t, 52, y, W - 52, 5, m.montoEnLetrasRecibi, 9, 2, QStringLiteral("QRLMontoEnLetrasRecibi"));
    etiquetaEn(t, {0, y + 1, 60, 5}, m.mesDe, 9, true, QStringLiteral("QRLMesDe"));
    y += 7;
    t.Linea({0, y}, {W, y}).Grosor(0.8);
    etiquetaEn(t, {2, y + 0.5, 60, 5}, QStringLiteral("Detalle"), 10, true);
    etiquetaEn(t, {W - 42, y + 0.5, 40, 5}, QStringLiteral("IMPORTE"), 10, true).Derecha();
    t.Linea({0, y + 6}, {W, y + 6}).Grosor(0.8);
    t.alto = y + 7;

    // One row per line of the table.
    m_filasImpresas = m.filas;
    Banda &d = QuickRep1.Detalle();
    d.alto = 5;
    // A long description (the rent's row names its months and the whole
    // address) wraps and its row grows.
    d.Campo({2, 0, W - 46, 5}, QStringLiteral("detalle"))
        .Nombre(QStringLiteral("QRDetalle"))
        .Fuente(FamiliaInforme(), 9)
        .Envolver();
    d.Campo({W - 42, 0, 40, 5}, QStringLiteral("importe"))
        .Nombre(QStringLiteral("QRImporte"))
        .Fuente(FamiliaInforme(), 9)
        .Derecha();
    const std::vector<FilaRecibo> *filas = &m_filasImpresas;
    QuickRep1.SetFuente(int(filas->size()), [filas](int fila, const QString &campo) -> QVariant {
        const FilaRecibo &f = filas->at(size_t(fila));
        if (campo == QLatin1String("detalle"))
            return f.descripcion;
        return f.conMonto ? FormatearDinero(f.monto) : QString();
    });

    Banda &pie = QRBandPie;
    pie.alto = 16;
    pie.bordes = BordesBanda();
    pie.Linea({0, 0.5}, {W, 0.5}).Grosor(0.8);
    etiquetaEn(pie, {0, 2, 24, 5}, m.textoSonPesos, 9, true, QStringLiteral("QRLSonPesos"));
    textoEnLineas(pie, 24, 2, W - 74, 5, m.montoEnLetras, 9, 2, QStringLiteral("QRLMontoEnLetras"));
    etiquetaEn(pie, {W - 48, 2, 18, 5}, QStringLiteral("TOTAL :"), 10, true);
    QRLTotal->rect = {W - 30, 2, 30, 5};
    QRLTotal->Fuente(FamiliaInforme(), 10, true).Derecha().Visible(true);
    SetTotal(m.total);
    pie.Linea({0, 13}, {W, 13}).Grosor(0.8);
}

// ------------------------------------------------------------ stubs (8)

void TFImpresionPagoInqFormato::dibujarTalones()
{
    QuickRep1.marcoPagina = false;
    const double W = QuickRep1.AnchoUtil();
    const double ancho = (W - 6) / 2;
    m_filasImpresas = FilasQueCaben(m_modelo.filas, 6);
    dibujarTalon(QRBand1, 0, ancho, QString(), QStringLiteral("Talón Oficina"));
    dibujarTalon(QRBand1, ancho + 6, ancho, QStringLiteral("2"), QStringLiteral("Talón Inquilino"));
    QRBand1.alto = 100;
}

void TFImpresionPagoInqFormato::dibujarTalon(Banda &b, double x0, double w, const QString &suf, const QString &titulo)
{
    const ReciboInqModelo &m = m_modelo;
    auto n = [&suf](const char *nombre) { return QLatin1String(nombre) + suf; };
    b.Recuadro({x0, 0, w, 98});
    b.Recuadro({x0 + 1, 1, w - 2, 14});
    etiquetaEn(b, {x0 + 2, 1.5, w - 4, 6}, m.nombreEmpresa, 11, true, n("QRLNombreEmpresa")).Centro();
    etiquetaEn(b, {x0 + 2, 8, w - 4, 5}, m.datosEmpresaA, 6.5, false, n("QRLDatosEmpresaA")).Centro();
    etiquetaEn(b, {x0 + 2, 16, w - 4, 4},
               QStringLiteral("Fecha de Emisión: ") + m.emision.toString(QStringLiteral("dd/MM/yyyy HH:mm")), 7, false,
               n("QRLEmision"));
    etiquetaEn(b, {x0 + 2, 21, 16, 4}, QStringLiteral("Recibí de "), 8);
    etiquetaEn(b, {x0 + 18, 21, w - 50, 4}, m.inquilino, 8, true, n("QRLSenior"));
    etiquetaEn(b, {x0 + w - 32, 21, 30, 4}, FormatearDinero(m.totalEncabezado), 8, true, n("QRLTotalEncabezado"))
        .Derecha()
        .Visible(m.verTotalEncabezado);
    etiquetaEn(b, {x0 + 2, 25.5, 32, 4}, QStringLiteral("por cuenta y orden de "), 8);
    etiquetaEn(b, {x0 + 34, 25.5, w - 36, 4}, m.propietario, 8, true, n("QRLPropietario"));
    etiquetaEn(b, {x0 + 2, 30, w - 4, 4}, QStringLiteral("según el siguiente detalle:"), 8);
    // The grid: six rows.
    const double yg = 35;
    b.Recuadro({x0 + 1, yg, w - 2, 37});
    etiquetaEn(b, {x0 + 2, yg, w - 34, 5}, QStringLiteral("Conceptos "), 8, true);
    etiquetaEn(b, {x0 + w - 30, yg, 28, 5}, QStringLiteral("IMPORTE"), 8, true).Derecha();
    b.Linea({x0 + 1, yg + 5}, {x0 + w - 1, yg + 5});
    b.Linea({x0 + w - 31, yg}, {x0 + w - 31, yg + 37});
    for (size_t i = 0; i < m_filasImpresas.size(); ++i) {
        const FilaRecibo &f = m_filasImpresas[i];
        const double y = yg + 5.5 + i * 5;
        const QString idx = QStringLiteral("[%1]").arg(i);
        // Six fixed rows: a concept too long for its row takes a smaller font.
        etiquetaEn(b, {x0 + 2, y, w - 34, 5}, f.descripcion, 7, false, n("QRConcepto") + idx).Encoger();
        if (f.conMonto)
            etiquetaEn(b, {x0 + w - 30, y, 28, 5}, FormatearDinero(f.monto), 7, false, n("QRImporte") + idx).Derecha();
    }
    // Totals and contract data.
    b.Recuadro({x0 + w - 50, 74, 49, 7}).Nombre(n("QRShapeTotal")).Visible(m.verTotal);
    etiquetaEn(b, {x0 + w - 49, 74.5, 15, 6}, QStringLiteral("TOTAL"), 9, true, n("QRLTituloTotal"))
        .Visible(m.verTotal);
    etiquetaEn(b, {x0 + w - 34, 74.5, 32, 6}, FormatearDinero(m.total), 9, true, n("QRLtotalRecibo"))
        .Derecha()
        .Visible(m.verTotal);
    etiquetaEn(b, {x0 + 2, 74.5, 20, 4}, QStringLiteral("Nro Carpeta:"), 8, true);
    etiquetaEn(b, {x0 + 22, 74.5, 20, 4}, m.carpeta, 8, false, n("QRLCarpeta"));
    etiquetaEn(b, {x0 + 2, 79, w - 54, 4},
               m.fecha.isValid()
                   ? QStringLiteral("%1 %2 %3").arg(m.fecha.day()).arg(NombreMes(m.fecha.month())).arg(m.fecha.year())
                   : QString(),
               8, false, n("QRLFechaPago"));
    etiquetaEn(b, {x0 + 2, 84, 18, 4}, QStringLiteral("Cuota Nro."), 8, true);
    etiquetaEn(b, {x0 + 20, 84, 14, 4}, m.cuota, 8, false, n("QRLCuota"));
    etiquetaEn(b, {x0 + 36, 84, 22, 4}, QStringLiteral("Vencimiento"), 8, true);
    etiquetaEn(b, {x0 + 58, 84, w - 60, 4}, m.vencimiento, 8, false, n("QRLVencimiento"));
    // Prepared, not printed.
    etiquetaEn(b, {x0 + 2, 88, w - 4, 4}, m.pagare, 7, false, n("QRLPagare")).Visible(false);
    etiquetaEn(b, {x0, 92, w, 5}, titulo, 9, true, n("QRLTalon")).Centro();
}

// ------------------------------------------------------------ A5 (9)

void TFImpresionPagoInqFormato::dibujarA5()
{
    const ReciboInqModelo &m = m_modelo;
    QuickRep1.tamanoPagina = QPageSize(QPageSize::A5);
    QuickRep1.margenes.setRight(5);
    QuickRep1.margenes.setBottom(5);
    QuickRep1.marcoPagina = true;
    const double W = QuickRep1.AnchoUtil();
    const double H = QuickRep1.TamanoPaginaMm().height() - QuickRep1.margenes.top() - QuickRep1.margenes.bottom();
    Banda &t = QRBand1;
    ElementoInforme &logo = t.Imagen({1, 1, 28, 18}, m.logo).Nombre(QStringLiteral("QRILogo"));
    logo.Visible(!m.logo.isNull());
    etiquetaEn(t, {31, 1, W - 31 - 36, 7}, m.nombreEmpresa, 14, true, QStringLiteral("QRLNombreEmpresa")).Cursiva();
    etiquetaEn(t, {31, 9, W - 31 - 36, 6}, ConRotulo(QStringLiteral("Tel: "), m.telefonosEmpresa), 12, true,
               QStringLiteral("QRLTelefonos"))
        .Cursiva();
    etiquetaEn(t, {W - 34, 0, 34, 6}, QStringLiteral("Recibo"), 14, true, QStringLiteral("QRLTituloRecibo"));
    t.Recuadro({W - 34, 7, 9, 9}).Nombre(QStringLiteral("QRShapeLetra"));
    etiquetaEn(t, {W - 34, 7, 9, 9}, QStringLiteral("X"), 16, true, QStringLiteral("QRLetraRecibo")).Centro();
    etiquetaEn(t, {W - 24, 9, 24, 4}, QStringLiteral("No válido como factura"), 6, false,
               QStringLiteral("QRLeyendaRecibo"));
    etiquetaEn(t, {W - 34, 17, 10, 4}, QStringLiteral("Fecha"), 8, true);
    etiquetaEn(t, {W - 24, 17, 24, 4}, FormatearFecha(m.fecha), 8, false, QStringLiteral("QRLFecha"));
    struct Renglon {
        const char *titulo;
        QString valor;
        const char *nombre;
    };
    const Renglon renglones[] = {
        {"Señor:", m.inquilino, "QRLSenior"},       {"Domicilio:", m.domicilio, "QRLDomicilio"},
        {"Localidad:", m.localidad, "QRLLocalidad"}, {"Cuit:", m.cuit, "QRLCuit"},
        {"Categoría IVA:", m.ivaInquilino, "QRLIVA"},
    };
    double y = 22;
    for (const Renglon &r : renglones) {
        etiquetaEn(t, {1, y, 24, 4}, QString::fromUtf8(r.titulo), 8, true);
        etiquetaEn(t, {25, y, W - 26, 4}, r.valor, 8, false, QLatin1String(r.nombre));
        y += 4.2;
    }
    t.Linea({0, y + 0.5}, {W, y + 0.5});
    y += 1.5;
    etiquetaEn(t, {1, y, 30, 4}, QStringLiteral("DETALLES:"), 8, true);
    y += 4.5;
    etiquetaEn(t, {1, y, 38, 4}, m.textoRecibimos, 8, true, QStringLiteral("QRLRecibimos"));
    y = textoEnLineas(t, 39, y, W - 40, 4, m.montoEnLetras, 8, 2, QStringLiteral("QRLMontoEnLetras")) + 0.5;
    const Renglon cuerpo[] = {
        {"En concepto de :", m.concepto, "QRConcepto"},
        {"Del inmueble ubicado en :", m.inmueble, "QRLDireccion"},
        {"Correspondiente al mes de :", m.periodo, "QRperiodo"},
        {"Por cuenta y orden de:", m.propietario, "QRLPropietario"},
    };
    for (const Renglon &r : cuerpo) {
        etiquetaEn(t, {1, y, 42, 4}, QString::fromUtf8(r.titulo), 8, true);
        etiquetaEn(t, {43, y, W - 44, 4}, r.valor, 8, false, QLatin1String(r.nombre));
        y += 4.5;
    }
    etiquetaEn(t, {1, y, 30, 4}, m.textoAlquiler, 8, true, QStringLiteral("QRLTextAlquiler"));
    etiquetaEn(t, {W - 41, y, 40, 4}, FormatearDinero(m.alquiler), 8, false, QStringLiteral("QRAlq")).Derecha();
    y += 4.5;
    etiquetaEn(t, {1, y, 40, 4}, QStringLiteral("Otros conceptos:"), 8, true, QStringLiteral("QRLDescOtros"))
        .Visible(m.verTituloOtros);
    y += 4.5;
    const double alturaPie = 27;
    const int caben = int((H - y - alturaPie) / 4);
    m_filasImpresas = FilasQueCaben(m.filas, caben);
    y = dibujarFilas(t, 1, y, W - 2, 40, QString(), m_filasImpresas, 8, QStringLiteral("QROtrosConceptosDesc"),
                     QStringLiteral("QROtrosConceptosMonto"));
    y = std::max(y, H - alturaPie);
    t.Linea({0, y}, {W, y});
    etiquetaEn(t, {1, y + 1, 30, 4}, QStringLiteral("TOTALES:"), 8, true);
    etiquetaEn(t, {W - 81, y + 5, 40, 4}, m.textoSaldo, 8, false, QStringLiteral("QRLTextSaldo")).Visible(m.verSaldo);
    etiquetaEn(t, {W - 41, y + 5, 40, 4}, FormatearDinero(m.saldo), 8, false, QStringLiteral("QRLSaldo"))
        .Derecha()
        .Visible(m.verSaldo);
    etiquetaEn(t, {W - 81, y + 9, 40, 4}, QStringLiteral("Saldo Alquiler:"), 8, false,
               QStringLiteral("QRLTextsaldoAlquiler"))
        .Visible(m.verSaldoAlquiler);
    etiquetaEn(t, {W - 41, y + 9, 40, 4}, FormatearDinero(m.saldoAlquiler), 8, false,
               QStringLiteral("QRLSaldoAlquiler"))
        .Derecha()
        .Visible(m.verSaldoAlquiler);
    etiquetaEn(t, {1, y + 14, 60, 3}, QStringLiteral(".........................................................."), 8)
        .Centro();
    etiquetaEn(t, {1, y + 17, 60, 3.5}, QStringLiteral("Firma y aclaración"), 7, false, QStringLiteral("QRLFirma"))
        .Centro();
    etiquetaEn(t, {W - 61, y + 19, 20, 6}, QStringLiteral("TOTAL :"), 10, true, QStringLiteral("QRLTextTotalRecibo"));
    etiquetaEn(t, {W - 41, y + 19, 40, 6}, FormatearDinero(m.total), 10, true, QStringLiteral("QRLtotalRecibo"))
        .Derecha();
    t.alto = y + alturaPie;
}
