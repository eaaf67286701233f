#pragma once
#include "plataforma/Informe.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <string>
#include <utility>

// Checks on a laid-out page that texts do not run into each other: each text
// is measured as it prints (its width in its font, placed in its rectangle by
// its alignment, cut at the rectangle when the element cuts), and
//  - two texts must not overlap, and texts on the same line keep a gap;
//  - no line, and no edge of a box, may cross a text or run right along it;
//  - a text must fit its rectangle, unless its name matches `puedenCortarse`
//    (free texts such as names, which are cut by design): a one-line text
//    its width and its one line (a line break in it would be hidden), a
//    memo each of its words (it wraps between words only).
// The result names each problem; empty when there is none.
namespace ChoquesInforme {

// Horizontal gap two texts on the same line keep (mm).
inline constexpr double kSeparacion = 0.8;
// Vertical overlaps smaller than this do not count (mm).
inline constexpr double kToleranciaVertical = 0.1;
// Room a line or a box's edge leaves above and below a text (mm).
inline constexpr double kHolguraLinea = 0.8;

inline bool EsTexto(const ElementoMaquetado &e)
{
    return (e.tipo == TipoElemento::Etiqueta || e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Memo) &&
           !(e.tipo == TipoElemento::Memo ? e.lineas.join(QString()).trimmed().isEmpty() : e.texto.trimmed().isEmpty());
}

// Font metrics at a fixed resolution, in mm.
struct MedidasFuente {
    double ascenso = 0;
    double descenso = 0;
    double arriba = 0; // the text's glyphs: from their top to their bottom, from the baseline
    double abajo = 0;
};

inline MedidasFuente Medir(const QString &texto, const FuenteTexto &f)
{
    static const QImage referencia = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(1200 / 0.0254));
        i.setDotsPerMeterY(qRound(1200 / 0.0254));
        return i;
    }();
    const double k = 1200 / 25.4;
    const QFontMetricsF fm(f.AQFont(), &referencia);
    const QRectF tinta = fm.tightBoundingRect(texto);
    return {fm.ascent() / k, fm.descent() / k, tinta.top() / k, tinta.bottom() / k};
}

// The vertical extent of a line of text drawn in a box of that height,
// aligned as the element says.
inline std::pair<double, double> VerticalDeLinea(const QString &texto, const FuenteTexto &f, Qt::Alignment a,
                                                 double arriba, double alto)
{
    const MedidasFuente m = Medir(texto, f);
    double base = arriba + (alto - (m.ascenso + m.descenso)) / 2 + m.ascenso;
    if (a & Qt::AlignTop)
        base = arriba + m.ascenso;
    else if (a & Qt::AlignBottom)
        base = arriba + alto - m.descenso;
    return {base + m.arriba, base + m.abajo};
}

inline double Izquierda(const ElementoMaquetado &e, double ancho)
{
    if (e.estilo.alineacion & Qt::AlignRight)
        return e.rect.right() - ancho;
    if (e.estilo.alineacion & Qt::AlignHCenter)
        return e.rect.center().x() - ancho / 2;
    return e.rect.left();
}

// Where the text's ink lies on the page (mm): its width as laid out, the
// height of its glyphs.
inline QRectF Tinta(const ElementoMaquetado &e)
{
    if (e.tipo == TipoElemento::Memo) {
        double ancho = 0;
        double arriba = 1e9;
        double abajo = -1e9;
        for (int i = 0; i < e.lineas.size(); ++i) {
            const QString &l = e.lineas[i];
            if (l.trimmed().isEmpty())
                continue;
            ancho = std::max(ancho, AnchoTexto(l, e.estilo.fuente));
            const auto [a, b] = VerticalDeLinea(l, e.estilo.fuente, Qt::AlignVCenter,
                                                e.rect.top() + i * e.altoLinea, e.altoLinea);
            arriba = std::min(arriba, a);
            abajo = std::max(abajo, b);
        }
        ancho = std::min(ancho, e.rect.width());
        return QRectF(Izquierda(e, ancho), arriba, ancho, abajo - arriba);
    }
    const double ancho = AnchoTexto(e.texto, e.estilo.fuente);
    const auto [arriba, abajo] =
        VerticalDeLinea(e.texto, e.estilo.fuente, e.estilo.alineacion, e.rect.top(), e.rect.height());
    QRectF r(Izquierda(e, ancho), arriba, ancho, abajo - arriba);
    if (e.estilo.recortar)
        r = r.intersected(e.rect);
    return r;
}

inline QString Nombre(const ElementoMaquetado &e)
{
    return QStringLiteral("%1 \"%2\"").arg(e.nombre.isEmpty() ? QStringLiteral("(sin nombre)") : e.nombre,
                                           e.tipo == TipoElemento::Memo ? e.lineas.join(QLatin1Char(' ')) : e.texto);
}

// The segments a line or a box draws.
inline QList<QLineF> Trazos(const ElementoMaquetado &e)
{
    if (e.tipo == TipoElemento::Linea)
        return {QLineF(e.rect.topLeft(), e.rect.bottomRight())};
    if (e.tipo == TipoElemento::Recuadro) {
        const QRectF r = e.rect.normalized();
        return {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())};
    }
    return {};
}

inline bool Cruza(const QLineF &l, const QRectF &r)
{
    if (r.isEmpty())
        return false;
    // Inside a little at the sides, so that a box drawn round a text does not count.
    const QRectF dentro = r.adjusted(0.05, 0, -0.05, 0);
    if (dentro.isEmpty())
        return false;
    if (dentro.contains(l.p1()) || dentro.contains(l.p2()))
        return true;
    const QLineF lados[] = {QLineF(dentro.topLeft(), dentro.topRight()),
                            QLineF(dentro.topRight(), dentro.bottomRight()),
                            QLineF(dentro.bottomRight(), dentro.bottomLeft()),
                            QLineF(dentro.bottomLeft(), dentro.topLeft())};
    for (const QLineF &lado : lados)
        if (l.intersects(lado, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// `separacion`: the gap two texts on the same line keep (a print may ask
// for more than kSeparacion, e.g. between the columns of a table).
inline QStringList EnPagina(const PaginaMaquetada &p, const QRegularExpression &puedenCortarse = {},
                            double separacion = kSeparacion)
{
    QStringList problemas;
    std::vector<const ElementoMaquetado *> textos;
    std::vector<QRectF> tintas;
    for (const ElementoMaquetado &e : p.elementos) {
        if (!EsTexto(e))
            continue;
        textos.push_back(&e);
        tintas.push_back(Tinta(e));
        const bool cortable = puedenCortarse.pattern().isEmpty() ? false : puedenCortarse.match(e.nombre).hasMatch();
        if (cortable)
            continue;
        if (e.tipo != TipoElemento::Memo) {
            const double ancho = AnchoTexto(e.texto, e.estilo.fuente);
            if (ancho > e.rect.width() + 0.01)
                problemas << QStringLiteral("%1 no cabe: mide %2 mm en %3 mm")
                                 .arg(Nombre(e))
                                 .arg(ancho, 0, 'f', 1)
                                 .arg(e.rect.width(), 0, 'f', 1);
            if (e.texto.trimmed().contains(QLatin1Char('\n')) || e.texto.trimmed().contains(QLatin1Char('\r')))
                problemas << QStringLiteral("%1 tiene varias líneas en un texto de una sola").arg(Nombre(e));
        } else {
            static const QRegularExpression blancos(QStringLiteral("\\s+"));
            for (const QString &palabra : e.texto.split(blancos, Qt::SkipEmptyParts)) {
                const double ancho = AnchoTexto(palabra, e.estilo.fuente);
                if (ancho > e.rect.width() + 0.01)
                    problemas << QStringLiteral("%1 no cabe: \"%2\" mide %3 mm en %4 mm")
                                     .arg(Nombre(e), palabra)
                                     .arg(ancho, 0, 'f', 1)
                                     .arg(e.rect.width(), 0, 'f', 1);
            }
        }
    }
    for (size_t i = 0; i < textos.size(); ++i)
        for (size_t j = i + 1; j < textos.size(); ++j) {
            const QRectF a = tintas[i];
            const QRectF b = tintas[j];
            const double solapeVertical = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
            if (solapeVertical <= kToleranciaVertical)
                continue;
            const double hueco = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
            if (hueco < separacion)
                problemas << QStringLiteral("%1 toca a %2").arg(Nombre(*textos[i]), Nombre(*textos[j]));
        }
    for (const ElementoMaquetado &e : p.elementos)
        for (const QLineF &l : Trazos(e))
            for (size_t i = 0; i < textos.size(); ++i)
                if (Cruza(l, tintas[i].adjusted(0, -kHolguraLinea, 0, kHolguraLinea)))
                    problemas << QStringLiteral("la línea %1 (%2,%3 a %4,%5) cruza o roza %6")
                                     .arg(e.nombre.isEmpty() ? QStringLiteral("(sin nombre)") : e.nombre)
                                     .arg(l.x1(), 0, 'f', 1)
                                     .arg(l.y1(), 0, 'f', 1)
                                     .arg(l.x2(), 0, 'f', 1)
                                     .arg(l.y2(), 0, 'f', 1)
                                     .arg(Nombre(*textos[i]));
    problemas.removeDuplicates();
    return problemas;
}

inline QStringList EnPaginas(const PaginasInforme &paginas, const QRegularExpression &puedenCortarse = {},
                             double separacion = kSeparacion)
{
    QStringList problemas;
    for (const PaginaMaquetada &p : paginas)
        for (const QString &s : EnPagina(p, puedenCortarse, separacion))
            problemas << QStringLiteral("página %1: %2").arg(p.numero).arg(s);
    return problemas;
}

// The problems one to a line, for a test's message ("" when there is none).
inline std::string Texto(const QStringList &problemas)
{
    return problemas.join(QLatin1Char('\n')).toStdString();
}

} // namespace ChoquesInforme
