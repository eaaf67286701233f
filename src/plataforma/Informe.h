#pragma once
#include "plataforma/InformeCodigoBarras.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class Dataset;

// The report layer: one banded layout model for every print of the system
// (receipts, vouchers, data sheets, lists).
//
// A report (Informe) has a page (size, orientation, margins in mm) and bands:
// page header, title, column header, group headers and footers by a field,
// detail (once per row of a data source), summary and page footer. Bands hold
// elements placed in mm relative to the band (x from the left margin, y from
// the band's top): labels, fields, memos, images, lines, boxes and bar codes.
//
// Maquetar() lays the report out into pages of placed elements (kind, text,
// rectangle in mm from the page's top-left corner). Those pages are what
// InformeDibujo draws on a printer, a PDF file or an image, and what the
// preview (VistaPrevia) shows; tests check texts and positions on them.
//
// Laying out:
//  - Page header on every page (on the first only when
//    encabezadoEnPrimeraPagina), the title once on the first page after it,
//    the column header on every page after those (after the title, it waits
//    for the band that follows, so that it never ends a page alone).
//  - Then, per row: the footers of the groups that end, the headers of the
//    groups that start, the detail band. After the last row, the footers of
//    the open groups and the summary.
//  - The title and the bands of the body never run into the page footer: a
//    band that does not fit below what the page holds goes whole to the next
//    page. A band taller than the room of an empty page is split across
//    pages: memos between lines, rules and tall frames in two, any other
//    element goes whole to the next page (one taller than any page, pictures
//    say, is shrunk to the room of its page). Nothing is dropped.
//  - The page footer at the bottom of every page (of the last one only when
//    pieEnUltimaPagina).
//  - A report without a data source prints its detail band once (single
//    record forms such as vouchers).
//  - Memos wrap their text to their width and grow downwards; the band grows
//    by the same amount and the elements below the memo move down. A memo
//    aligned to the vertical centre is centred in its box while it fits; a
//    longer one starts where one line would and keeps as much room under
//    its last line (a list's row of several lines).

// ------------------------------------------------------------ data sources

// Rows for the detail band.
class FuenteInforme
{
public:
    virtual ~FuenteInforme() = default;
    virtual int CantidadFilas() const = 0;
    // The value of a field in a row (rows counted from 0).
    virtual QVariant Valor(int fila, const QString &campo) const = 0;
};

// The rows of a Dataset, read without moving its current row. The dataset
// must outlive the report.
class FuenteDataset : public FuenteInforme
{
public:
    explicit FuenteDataset(const Dataset &ds) : m_ds(ds) {}
    int CantidadFilas() const override;
    QVariant Valor(int fila, const QString &campo) const override;

private:
    const Dataset &m_ds;
};

// Rows given by a callback.
class FuenteFuncion : public FuenteInforme
{
public:
    using Funcion = std::function<QVariant(int fila, const QString &campo)>;
    FuenteFuncion(int cantidad, Funcion f) : m_cantidad(cantidad), m_f(std::move(f)) {}
    int CantidadFilas() const override { return m_cantidad; }
    QVariant Valor(int fila, const QString &campo) const override { return m_f(fila, campo); }

private:
    int m_cantidad;
    Funcion m_f;
};

// ------------------------------------------------------------ elements

enum class TipoBanda {
    EncabezadoPagina,
    Titulo,
    EncabezadoColumnas,
    EncabezadoGrupo,
    Detalle,
    PieGrupo,
    Resumen,
    PiePagina,
};

enum class TipoElemento { Etiqueta, Campo, Memo, Imagen, Linea, Recuadro, CodigoBarras };

enum class FormaRecuadro { Rectangulo, RectanguloRedondeado, Elipse };

// Values the layout fills in: page number, page count, both as
// "Página X de Y", the moment the report was laid out.
enum class DatoSistema { Ninguno, NumeroPagina, TotalPaginas, PaginaDeTotal, FechaHora, Fecha };

// Totals over the rows of the band's scope: the group for a group footer,
// the rows printed on the page for a page footer, all rows otherwise.
// A sum of amounts is the sum of the rows as they are printed: each amount
// rounded to the decimals it prints with (two unless the total says other,
// halves away from zero) before it is added, never the stored four-decimal
// amounts added and rounded once. Values typed as Importe add so by
// themselves; a field read from a money column (the stored amount × 10 000,
// a whole number) adds so when its total says it is money
// (ElementoInforme::SumaDeImportes).
enum class Agregado { Ninguno, Suma, Cuenta, Minimo, Maximo };

// Free fonts from Debian: Liberation Sans stands in for Arial, DejaVu for the
// rest. This is the family of the reports' texts unless an element asks for
// another.
inline QString FamiliaInforme()
{
    return QStringLiteral("Liberation Sans");
}

struct FuenteTexto {
    QString familia = FamiliaInforme();
    double puntos = 10;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    QFont AQFont() const;
};

// Where an element's value comes from while laying out one band.
struct ContextoInforme {
    const FuenteInforme *fuente = nullptr;
    int fila = -1;   // current row, -1 when there is none
    int pagina = 1;  // page being laid out (the total is not known yet)
    // The field's value in the current row (null without a row).
    QVariant Valor(const QString &campo) const;
};

using FormatoValor = std::function<QString(const QVariant &)>;
using ExpresionValor = std::function<QVariant(const ContextoInforme &)>;

// The default text of a value: empty for null, dates as dd/MM/yyyy, date-times
// as dd/MM/yyyy HH:mm:ss, amounts with two decimals, the rest as QVariant
// gives it.
QString FormatoPorDefecto(const QVariant &v);

struct EstiloElemento {
    FuenteTexto fuente;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
    QColor fondo;                // invalid: transparent
    bool recortar = true;        // one-line texts are cut at their rectangle
    bool encoger = false;        // a one-line text too wide for its box takes a smaller font (down to 6 pt)
    double grosor = 0.25;        // lines and frames, mm
    Qt::PenStyle estiloLinea = Qt::SolidLine;
    FormaRecuadro forma = FormaRecuadro::Rectangulo;
    QColor relleno;              // boxes; invalid: not filled
    bool mantenerProporcion = true; // images keep their aspect, centred
    Simbologia simbologia = Simbologia::Code39;
    bool textoLegible = true;    // bar codes: the data printed under the bars
};

struct ElementoInforme {
    TipoElemento tipo = TipoElemento::Etiqueta;
    QString nombre;        // lets callers find and change it (Informe::Elemento)
    QRectF rect;           // mm, relative to the band; a line goes from topLeft to bottomRight
    QString texto;         // labels, memos, bar codes with fixed data; template for DatoSistema ("%1", "%2")
    QString campo;         // field of the data source
    ExpresionValor expresion; // computed value (instead of campo)
    FormatoValor formato;  // value -> text (FormatoPorDefecto when empty)
    Agregado agregado = Agregado::Ninguno;
    // A sum of money: the decimals each row prints with (-1: Importe values
    // with two, whole numbers as whole numbers).
    int decimalesImporte = -1;
    DatoSistema dato = DatoSistema::Ninguno;
    QImage imagen;
    bool visible = true;
    EstiloElemento estilo;

    // Chainable settings.
    ElementoInforme &Nombre(const QString &n) { nombre = n; return *this; }
    ElementoInforme &Fuente(const QString &familia, double puntos, bool negrita = false, bool cursiva = false);
    ElementoInforme &Puntos(double p) { estilo.fuente.puntos = p; return *this; }
    ElementoInforme &Negrita(bool b = true) { estilo.fuente.negrita = b; return *this; }
    ElementoInforme &Cursiva(bool b = true) { estilo.fuente.cursiva = b; return *this; }
    ElementoInforme &Subrayado(bool b = true) { estilo.fuente.subrayado = b; return *this; }
    ElementoInforme &Alinear(Qt::Alignment a) { estilo.alineacion = a; return *this; }
    ElementoInforme &Derecha() { estilo.alineacion = Qt::AlignRight | Qt::AlignVCenter; return *this; }
    ElementoInforme &Centro() { estilo.alineacion = Qt::AlignCenter; return *this; }
    ElementoInforme &Formato(FormatoValor f) { formato = std::move(f); return *this; }
    // A total of a money field (amounts × 10 000 or Importe): each row as it
    // prints with `decimales` decimals is added.
    ElementoInforme &SumaDeImportes(int decimales = 2)
    {
        decimalesImporte = decimales;
        return *this;
    }
    ElementoInforme &Visible(bool v) { visible = v; return *this; }
    ElementoInforme &Grosor(double mm) { estilo.grosor = mm; return *this; }
    ElementoInforme &Trazo(Qt::PenStyle s) { estilo.estiloLinea = s; return *this; }
    // A label or field whose text wraps in its box instead of being cut
    // (names, addresses, descriptions, column titles): a memo centred like a
    // one-line text while it fits, that grows its band when it does not.
    // A one-line text of a fixed form that takes a smaller font, down to
    // 6 points, when it is wider than its box.
    ElementoInforme &Encoger()
    {
        estilo.encoger = true;
        return *this;
    }
    ElementoInforme &Envolver()
    {
        tipo = TipoElemento::Memo;
        estilo.alineacion = (estilo.alineacion & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        return *this;
    }
};

struct BordesBanda {
    bool arriba = false;
    bool abajo = false;
    bool izquierda = false;
    bool derecha = false;
    static BordesBanda Todos() { return {true, true, true, true}; }
    static BordesBanda Laterales() { return {false, false, true, true}; }
};

class Banda
{
public:
    explicit Banda(TipoBanda tipo = TipoBanda::Detalle) : tipo(tipo) {}

    TipoBanda tipo;
    double alto = 0;           // mm; a band with no height and no elements is absent
    BordesBanda bordes;        // lines on the band's edges, across the printable width
    double grosorBorde = 0.25; // mm
    bool visible = true;
    // Called before the band is placed; false skips it for that row.
    std::function<bool(const ContextoInforme &)> imprimir;
    // Stable references: adding elements never moves the earlier ones.
    std::deque<ElementoInforme> elementos;

    bool Activa() const { return visible && (alto > 0 || !elementos.empty()); }

    ElementoInforme &Agregar(const ElementoInforme &e);
    ElementoInforme &Etiqueta(const QRectF &rect, const QString &texto);
    // The value of a field of the current row.
    ElementoInforme &Campo(const QRectF &rect, const QString &campo, FormatoValor formato = {});
    // A value computed from the current row.
    ElementoInforme &Calculado(const QRectF &rect, ExpresionValor expresion, FormatoValor formato = {});
    // A total of a field over the band's scope.
    ElementoInforme &Total(const QRectF &rect, const QString &campo, Agregado agregado, FormatoValor formato = {});
    // A word-wrapped text that grows downwards; fixed text or a field.
    ElementoInforme &Memo(const QRectF &rect, const QString &texto);
    ElementoInforme &MemoCampo(const QRectF &rect, const QString &campo);
    ElementoInforme &Imagen(const QRectF &rect, const QImage &imagen);
    ElementoInforme &Linea(const QPointF &desde, const QPointF &hasta);
    ElementoInforme &Recuadro(const QRectF &rect, FormaRecuadro forma = FormaRecuadro::Rectangulo);
    // A bar code with fixed data, or from a field with CodigoBarrasCampo.
    ElementoInforme &CodigoBarras(const QRectF &rect, Simbologia simbologia, const QString &datos,
                                  bool textoLegible = true);
    ElementoInforme &CodigoBarrasCampo(const QRectF &rect, Simbologia simbologia, const QString &campo,
                                       bool textoLegible = true);
    // Page number ("%1"), page count ("%1"), "Página %1 de %2", the date and
    // time of the report ("%1"). An empty template uses those defaults.
    ElementoInforme &Sistema(const QRectF &rect, DatoSistema dato, const QString &plantilla = {});

    ElementoInforme *Elemento(const QString &nombre);
};

// A group: rows with equal values of the field (or of the key) in a row.
// Groups nest in the order they were added (the first is the outermost).
struct GrupoInforme {
    QString campo;
    ExpresionValor clave; // instead of campo
    Banda encabezado{TipoBanda::EncabezadoGrupo};
    Banda pie{TipoBanda::PieGrupo};
};

// ------------------------------------------------------------ laid-out pages

struct ElementoMaquetado {
    TipoElemento tipo = TipoElemento::Etiqueta;
    TipoBanda banda = TipoBanda::Detalle;
    QString nombre;
    QString texto;  // the text as printed (bar codes: their data)
    QRectF rect;    // mm from the page's top-left corner
    int fila = -1;  // row of the data source the band was printed for
    QImage imagen;
    EstiloElemento estilo;
    std::shared_ptr<const SimboloBarras> barras; // bar codes with data
    // Memos: the text broken into the lines that are printed, each
    // `altoLinea` mm high from the top of the rectangle.
    QStringList lineas;
    double altoLinea = 0;
    // Page numbers are filled in once the page count is known.
    DatoSistema dato = DatoSistema::Ninguno;
    QString plantilla;
};

struct PaginaMaquetada {
    int numero = 0;
    int total = 0;
    QSizeF tamano; // mm, orientation applied
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    std::vector<ElementoMaquetado> elementos;

    // Texts of the text elements (labels, fields, memos), in placing order.
    QStringList Textos() const;
    // The first element with that name, nullptr when none.
    const ElementoMaquetado *Buscar(const QString &nombre) const;
    // Elements printed by bands of a kind.
    std::vector<const ElementoMaquetado *> DeBanda(TipoBanda banda) const;
};

using PaginasInforme = std::vector<PaginaMaquetada>;

// Breaks a text into the lines that fit a width (mm) in a font, at word
// boundaries (a word longer than the width is broken inside); line breaks in
// the text are kept. `altoLinea` receives the height of one line in mm.
// Measured at a fixed resolution, so every device prints the same lines.
QStringList EnvolverTexto(const QString &texto, const FuenteTexto &fuente, double anchoMm, double *altoLinea = nullptr);
// Width of a one-line text in mm.
double AnchoTexto(const QString &texto, const FuenteTexto &fuente);

// ------------------------------------------------------------ the report

class Informe
{
public:
    Informe();
    ~Informe();
    Informe(const Informe &) = delete;
    Informe &operator=(const Informe &) = delete;

    // Page: A4 portrait with 10 mm margins unless changed.
    QPageSize tamanoPagina{QPageSize::A4};
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    QMarginsF margenes{10, 10, 10, 10}; // mm
    bool encabezadoEnPrimeraPagina = true;
    bool pieEnUltimaPagina = true;
    bool marcoPagina = false; // a frame around the printable area of every page
    QString titulo;           // document title (PDF properties, preview caption)

    // Data source of the detail band; none by default.
    void SetFuente(std::shared_ptr<const FuenteInforme> fuente) { m_fuente = std::move(fuente); }
    void SetDataset(const Dataset &ds);
    void SetFuente(int cantidadFilas, FuenteFuncion::Funcion f);
    const FuenteInforme *Fuente() const { return m_fuente.get(); }

    Banda &EncabezadoPagina() { return m_encabezadoPagina; }
    Banda &Titulo() { return m_titulo; }
    Banda &EncabezadoColumnas() { return m_encabezadoColumnas; }
    Banda &Detalle() { return m_detalle; }
    Banda &Resumen() { return m_resumen; }
    Banda &PiePagina() { return m_piePagina; }
    GrupoInforme &AgregarGrupo(const QString &campo);
    GrupoInforme &AgregarGrupo(ExpresionValor clave);
    int CantidadGrupos() const { return int(m_grupos.size()); }
    GrupoInforme &Grupo(int i) { return m_grupos.at(size_t(i)); }

    // The first element with that name in any band; nullptr when none.
    ElementoInforme *Elemento(const QString &nombre);

    // Page size in mm with the orientation applied, and the printable width.
    QSizeF TamanoPaginaMm() const;
    double AnchoUtil() const;

    // Lays the report out. Raises ErrorVardelia when a bar code cannot encode
    // its data, or when the page leaves no room between its margins.
    PaginasInforme Maquetar() const;

private:
    friend class MaquetadorInforme;
    std::shared_ptr<const FuenteInforme> m_fuente;
    Banda m_encabezadoPagina{TipoBanda::EncabezadoPagina};
    Banda m_titulo{TipoBanda::Titulo};
    Banda m_encabezadoColumnas{TipoBanda::EncabezadoColumnas};
    Banda m_detalle{TipoBanda::Detalle};
    Banda m_resumen{TipoBanda::Resumen};
    Banda m_piePagina{TipoBanda::PiePagina};
    std::deque<GrupoInforme> m_grupos;
};
