/*
 * Paints laid-out pages, measured in millimetres, on any QPainter device. DibujarPagina hands each
 * element to the Lienzo method for its type, and Lienzo multiplies by the device's pixels per mm
 * just before drawing. RenderizarPagina supplies an image as the device and EscribirPdf a PDF
 * writer; GenerarPdf and GuardarPdf only choose where the PDF bytes go. The scale passed in and
 * the device's own resolution have to agree, because boxes follow the first and point-sized fonts
 * the second.
 */
#include "plataforma/InformeDibujo.h"

#include "plataforma/Errores.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Borrows the painter for the drawing of one page and holds the scale. Methods that change the
// pen, font, brush, clip or hints do so between save and restore, so no element's settings reach
// the next one.
class Lienzo
{
public:
    Lienzo(QPainter &p, double pxPorMm) : m_p(p), m_k(pxPorMm) {}

    QRectF px(const QRectF &mm) const { return QRectF(mm.x() * m_k, mm.y() * m_k, mm.width() * m_k, mm.height() * m_k); }
    QPointF px(const QPointF &mm) const { return mm * m_k; }
    double px(double mm) const { return mm * m_k; }

    QPen lapiz(const EstiloElemento &e) const
    {
        if (e.grosor <= 0)
            return Qt::NoPen;
        QPen pen(e.color);
        // Thin lines never fall under one device pixel: 0.1 mm at 96 dpi is 0.38 px and is raised
        // to 1, while at 600 dpi it is 2.36 px and stays so.
        pen.setWidthF(std::max(1.0, px(e.grosor)));
        pen.setStyle(e.estiloLinea);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    void texto(const ElementoMaquetado &e)
    {
        const QRectF r = px(e.rect);
        if (e.estilo.fondo.isValid())
            m_p.fillRect(r, e.estilo.fondo);
        if (e.texto.isEmpty())
            return;
        m_p.save();
        m_p.setFont(e.estilo.fuente.AQFont());
        m_p.setPen(e.estilo.color);
        int flags = int(e.estilo.alineacion) | Qt::TextSingleLine;
        QString t = e.texto;
        if (e.estilo.recortar) {
            // Intersecting keeps any clip the painter already has. The text is shortened to the
            // box width as well, so the clip is left with what exceeds the height or overhangs a
            // glyph.
            m_p.setClipRect(r, Qt::IntersectClip);
            t = parteVisible(t, e.estilo.alineacion, r.width());
        } else {
            flags |= Qt::TextDontClip;
        }
        m_p.drawText(r, flags, t);
        m_p.restore();
    }

    // What shows of a one-line text cut at its box, by its alignment (the
    // start, the end or the middle): only that is drawn, so that a PDF holds
    // no hidden text under its neighbours.
    QString parteVisible(QString t, Qt::Alignment a, double anchoPx) const
    {
        // TextSingleLine draws tabs and line breaks as spaces, so they are turned into spaces
        // before measuring to make the width match what is drawn.
        for (QChar &c : t)
            if (c.isSpace())
                c = QLatin1Char(' ');
        // Measures with the painter's current font on its device, so the caller must set the font
        // before calling.
        const QFontMetricsF fm(m_p.font(), m_p.device());
        if (fm.horizontalAdvance(t) <= anchoPx)
            return t;
        // Used only for centred text, where it starts true and the end is cut first: "ABCDE"
        // shrinks to "ABCD", "BCD", "BC" until it fits. A box narrower than any character leaves
        // an empty string.
        bool porDelante = !(a & Qt::AlignRight);
        while (!t.isEmpty() && fm.horizontalAdvance(t) > anchoPx) {
            if (a & Qt::AlignHCenter) {
                // Centred: the middle shows, cut at both ends in turn.
                if (porDelante)
                    t.chop(1);
                else
                    t.remove(0, 1);
                porDelante = !porDelante;
            } else if (a & Qt::AlignRight) {
                t.remove(0, 1);
            } else {
                t.chop(1);
            }
        }
        return t;
    }

    // Draws lines already broken by the layout, without wrapping or clipping them. Each is centred
    // vertically in its own band: with top 10 and altoLinea 4, line index 2 starts at 18 mm. Only
    // the horizontal part of the alignment is used.
    void memo(const ElementoMaquetado &e)
    {
        const QRectF r = px(e.rect);
        if (e.estilo.fondo.isValid())
            m_p.fillRect(r, e.estilo.fondo);
        m_p.save();
        m_p.setFont(e.estilo.fuente.AQFont());
        m_p.setPen(e.estilo.color);
        const int horizontal = int(e.estilo.alineacion & Qt::AlignHorizontal_Mask);
        for (int i = 0; i < e.lineas.size(); ++i) {
            const QRectF lr(e.rect.left(), e.rect.top() + i * e.altoLinea, e.rect.width(), e.altoLinea);
            m_p.drawText(px(lr), horizontal | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, e.lineas[i]);
        }
        m_p.restore();
    }

    void imagen(const ElementoMaquetado &e)
    {
        if (e.imagen.isNull())
            return;
        QRectF destino = px(e.rect);
        if (e.estilo.mantenerProporcion) {
            // The picture is fitted inside the box and centred: 200 x 100 pixels in a 40 x 40 mm
            // box take 40 x 20 mm, with 10 mm free above and below.
            const QSizeF s = QSizeF(e.imagen.size()).scaled(destino.size(), Qt::KeepAspectRatio);
            destino = QRectF(destino.center() - QPointF(s.width() / 2, s.height() / 2), s);
        }
        m_p.save();
        m_p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_p.drawImage(destino, e.imagen);
        m_p.restore();
    }

    // The rectangle serves as two end points and is not normalized, so a negative height gives a
    // line that rises to the right.
    void linea(const ElementoMaquetado &e)
    {
        m_p.save();
        m_p.setPen(lapiz(e.estilo));
        m_p.drawLine(px(e.rect.topLeft()), px(e.rect.bottomRight()));
        m_p.restore();
    }

    void recuadro(const ElementoMaquetado &e)
    {
        const QRectF r = px(e.rect.normalized());
        m_p.save();
        // Straight edges are drawn without smoothing so they stay sharp; only rounded corners and
        // ellipses need it.
        m_p.setRenderHint(QPainter::Antialiasing, e.estilo.forma != FormaRecuadro::Rectangulo);
        m_p.setPen(lapiz(e.estilo));
        m_p.setBrush(e.estilo.relleno.isValid() ? QBrush(e.estilo.relleno) : QBrush(Qt::NoBrush));
        switch (e.estilo.forma) {
        case FormaRecuadro::Rectangulo:
            m_p.drawRect(r);
            break;
        case FormaRecuadro::RectanguloRedondeado:
            m_p.drawRoundedRect(r, px(2.0), px(2.0));
            break;
        case FormaRecuadro::Elipse:
            m_p.drawEllipse(r);
            break;
        }
        m_p.restore();
    }

    void codigoBarras(const ElementoMaquetado &e)
    {
        if (!e.barras)
            return;
        QRectF area = e.rect;
        double altoTexto = 0;
        // The caption takes 1.3 times the font size, up to half the box: 8 points give 3.67 mm,
        // but a box 5 mm high allows 2.5.
        if (e.estilo.textoLegible)
            altoTexto = std::min(area.height() / 2, e.estilo.fuente.puntos * 25.4 / 72.0 * 1.3);
        QRectF barras(area.left(), area.top(), area.width(), area.height() - altoTexto);
        if (EsMatricial(e.barras->simbologia)) {
            // Square modules: the largest square that fits, centred.
            const double lado = std::min(barras.width(), barras.height());
            barras = QRectF(barras.center().x() - lado / 2, barras.top() + (barras.height() - lado) / 2, lado, lado);
        }
        m_p.save();
        // Smoothing would turn bar edges that fall between pixels grey and blur the widths.
        m_p.setRenderHint(QPainter::Antialiasing, false);
        for (const QRectF &b : e.barras->barras) {
            const QRectF mm(barras.left() + b.x() * barras.width(), barras.top() + b.y() * barras.height(),
                            b.width() * barras.width(), b.height() * barras.height());
            m_p.fillRect(px(mm), e.estilo.color);
        }
        if (altoTexto > 0) {
            m_p.setFont(e.estilo.fuente.AQFont());
            m_p.setPen(e.estilo.color);
            // Hangs from the bottom of the bars, not of the box, so under a square symbol shrunk
            // by a narrow box the caption stays next to it.
            const QRectF rt(area.left(), barras.bottom(), area.width(), altoTexto);
            m_p.drawText(px(rt), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         e.texto);
        }
        m_p.restore();
    }

private:
    QPainter &m_p;
    double m_k;
};

QPageLayout disenoDePaginaInterno(const PaginaMaquetada &p)
{
    // The laid-out size already has the orientation applied.
    const QSizeF vertical = p.orientacion == QPageLayout::Landscape ? p.tamano.transposed() : p.tamano;
    // QPageSize takes the upright size and QPageLayout turns it for landscape: 297 x 210 goes in
    // as 210 x 297 and comes out as 297 x 210. Passing it unturned would swap the sides again.
    return QPageLayout(QPageSize(vertical, QPageSize::Millimeter), p.orientacion, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

// Elements are painted in list order, so a later one covers an earlier one where they overlap.
void DibujarPagina(QPainter &p, const PaginaMaquetada &pagina, double pxPorMm)
{
    Lienzo l(p, pxPorMm);
    for (const auto &e : pagina.elementos) {
        switch (e.tipo) {
        case TipoElemento::Etiqueta:
        case TipoElemento::Campo:
            l.texto(e);
            break;
        case TipoElemento::Memo:
            l.memo(e);
            break;
        case TipoElemento::Imagen:
            l.imagen(e);
            break;
        case TipoElemento::Linea:
            l.linea(e);
            break;
        case TipoElemento::Recuadro:
            l.recuadro(e);
            break;
        case TipoElemento::CodigoBarras:
            l.codigoBarras(e);
            break;
        }
    }
}

QImage RenderizarPagina(const PaginaMaquetada &pagina, double dpi)
{
    if (dpi <= 0)
        dpi = 96;
    const double k = dpi / 25.4;
    // A 210 x 297 mm page at 96 dpi gives 794 x 1123 pixels; the minimum of 1 keeps a tiny page
    // from making a null image.
    const QSize tam(std::max(1, qRound(pagina.tamano.width() * k)), std::max(1, qRound(pagina.tamano.height() * k)));
    QImage img(tam, QImage::Format_RGB32);
    // Point-sized fonts are scaled by the image's own resolution, so it is set, before the painter
    // starts, to match k. For 96 dpi it is 3780 dots per metre.
    const int ppm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(ppm);
    img.setDotsPerMeterY(ppm);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    DibujarPagina(p, pagina, k);
    p.end();
    return img;
}

std::vector<QImage> RenderizarPaginas(const PaginasInforme &paginas, double dpi)
{
    std::vector<QImage> r;
    r.reserve(paginas.size());
    for (const auto &p : paginas)
        r.push_back(RenderizarPagina(p, dpi));
    return r;
}

QPageLayout DisenoDePagina(const PaginaMaquetada &pagina)
{
    return disenoDePaginaInterno(pagina);
}

int EscribirPdf(QIODevice &destino, const PaginasInforme &paginas, const QString &titulo)
{
    if (paginas.empty())
        throw ErrorArchivo(QStringLiteral("El informe no tiene páginas para guardar."));
    QPdfWriter w(&destino);
    w.setCreator(QStringLiteral("Vardelia"));
    w.setTitle(titulo);
    w.setResolution(600);
    // Starting the painter opens the first page, so the resolution and this layout must be set
    // before it.
    w.setPageLayout(disenoDePaginaInterno(paginas.front()));
    QPainter p;
    if (!p.begin(&w))
        throw ErrorArchivo(QStringLiteral("No se pudo generar el documento PDF."), destino.errorString());
    const double k = w.resolution() / 25.4;
    for (size_t i = 0; i < paginas.size(); ++i) {
        if (i > 0) {
            // A new layout applies from the next page on, so it goes before newPage; this lets
            // pages of different size or orientation share one document.
            w.setPageLayout(disenoDePaginaInterno(paginas[i]));
            w.newPage();
        }
        DibujarPagina(p, paginas[i], k);
    }
    if (!p.end())
        throw ErrorArchivo(QStringLiteral("No se pudo generar el documento PDF."), destino.errorString());
    return int(paginas.size());
}

QByteArray GenerarPdf(const PaginasInforme &paginas, const QString &titulo)
{
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    EscribirPdf(b, paginas, titulo);
    b.close();
    return datos;
}

int GuardarPdf(const QString &ruta, const PaginasInforme &paginas, const QString &titulo)
{
    if (ruta.trimmed().isEmpty())
        throw ErrorArchivo(QStringLiteral("No se indicó el nombre del archivo PDF."));
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        throw ErrorArchivo(QStringLiteral("No se pudo crear el archivo \"%1\".").arg(ruta), f.errorString());
    int n = 0;
    try {
        // A throw in here cancels the save, so the temporary file is dropped, and the original
        // error goes on to the caller.
        n = EscribirPdf(f, paginas, titulo);
    } catch (...) {
        f.cancelWriting();
        throw;
    }
    // The target is replaced only at this point, so a write error held back until now still leaves
    // the old file in place.
    if (!f.commit())
        throw ErrorArchivo(QStringLiteral("No se pudo grabar el archivo \"%1\".").arg(ruta), f.errorString());
    return n;
}
