#include "plataforma/Informe.h"

#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>

// ------------------------------------------------------------ measuring

namespace {

// Texts are measured at a fixed, high resolution without hinting, so that the
// lines of a memo are the same on the screen, the printer and the PDF.
constexpr double DpiReferencia = 1200.0;
constexpr double PxPorMmReferencia = DpiReferencia / 25.4;

const QImage &dispositivoReferencia()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int ppm = qRound(DpiReferencia / 0.0254);
        i.setDotsPerMeterX(ppm);
        i.setDotsPerMeterY(ppm);
        return i;
    }();
    return img;
}

} // namespace

QFont FuenteTexto::AQFont() const
{
    QFont f(familia);
    f.setPointSizeF(puntos > 0 ? puntos : 10);
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setUnderline(subrayado);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QStringList EnvolverTexto(const QString &texto, const FuenteTexto &fuente, double anchoMm, double *altoLinea)
{
    const QFont f = fuente.AQFont();
    const QFontMetricsF fm(f, &dispositivoReferencia());
    if (altoLinea)
        *altoLinea = fm.lineSpacing() / PxPorMmReferencia;
    const double anchoPx = std::max(1.0, anchoMm * PxPorMmReferencia);

    QStringList lineas;
    QString normal = texto;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    const QStringList parrafos = normal.split(QChar('\n'));
    for (const QString &parrafo : parrafos) {
        if (parrafo.isEmpty()) {
            lineas << QString();
            continue;
        }
        QTextLayout layout(parrafo, f, &dispositivoReferencia());
        QTextOption op;
        op.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(op);
        layout.beginLayout();
        for (;;) {
            QTextLine l = layout.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(anchoPx);
            // A line's trailing blanks are not printed.
            QString s = parrafo.mid(l.textStart(), l.textLength());
            while (!s.isEmpty() && s.back().isSpace())
                s.chop(1);
            lineas << s;
        }
        layout.endLayout();
    }
    return lineas;
}

double AnchoTexto(const QString &texto, const FuenteTexto &fuente)
{
    const QFontMetricsF fm(fuente.AQFont(), &dispositivoReferencia());
    return fm.horizontalAdvance(texto) / PxPorMmReferencia;
}

// ------------------------------------------------------------ sources

int FuenteDataset::CantidadFilas() const
{
    return m_ds.Abierto() ? m_ds.CantidadFilas() : 0;
}

QVariant FuenteDataset::Valor(int fila, const QString &campo) const
{
    return m_ds.Valor(fila, campo);
}

QVariant ContextoInforme::Valor(const QString &campo) const
{
    if (!fuente || fila < 0 || campo.isEmpty())
        return {};
    return fuente->Valor(fila, campo);
}

namespace {

QString importeEnTexto(const Importe &imp)
{
    // Spanish (Argentina) form with two decimals: "-1.234,50".
    QString t = imp.ATexto(2);
    const bool negativo = t.startsWith('-');
    if (negativo)
        t.remove(0, 1);
    const int punto = t.indexOf('.');
    QString entero = punto < 0 ? t : t.left(punto);
    const QString dec = punto < 0 ? QString() : t.mid(punto + 1);
    for (int i = int(entero.size()) - 3; i > 0; i -= 3)
        entero.insert(i, '.');
    return (negativo ? "-" : "") + entero + (dec.isEmpty() ? QString() : "," + dec);
}

} // namespace

QString FormatoPorDefecto(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale(QLocale::Spanish, QLocale::Argentina).toString(v.toDouble(), 'f', 2);
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Importe>())
        return importeEnTexto(v.value<Importe>());
    return v.toString();
}

// ------------------------------------------------------------ elements and bands

ElementoInforme &ElementoInforme::Fuente(const QString &familia, double puntos, bool negrita, bool cursiva)
{
    estilo.fuente.familia = familia;
    estilo.fuente.puntos = puntos;
    estilo.fuente.negrita = negrita;
    estilo.fuente.cursiva = cursiva;
    return *this;
}

ElementoInforme &Banda::Agregar(const ElementoInforme &e)
{
    elementos.push_back(e);
    return elementos.back();
}

ElementoInforme &Banda::Etiqueta(const QRectF &rect, const QString &texto)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Etiqueta;
    e.rect = rect;
    e.texto = texto;
    return Agregar(e);
}

ElementoInforme &Banda::Campo(const QRectF &rect, const QString &campo, FormatoValor formato)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Campo;
    e.rect = rect;
    e.campo = campo;
    e.formato = std::move(formato);
    return Agregar(e);
}

ElementoInforme &Banda::Calculado(const QRectF &rect, ExpresionValor expresion, FormatoValor formato)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Campo;
    e.rect = rect;
    e.expresion = std::move(expresion);
    e.formato = std::move(formato);
    return Agregar(e);
}

ElementoInforme &Banda::Total(const QRectF &rect, const QString &campo, Agregado agregado, FormatoValor formato)
{
    ElementoInforme &e = Campo(rect, campo, std::move(formato));
    e.agregado = agregado;
    e.estilo.alineacion = Qt::AlignRight | Qt::AlignVCenter;
    return e;
}

ElementoInforme &Banda::Memo(const QRectF &rect, const QString &texto)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Memo;
    e.rect = rect;
    e.texto = texto;
    e.estilo.alineacion = Qt::AlignLeft | Qt::AlignTop;
    return Agregar(e);
}

ElementoInforme &Banda::MemoCampo(const QRectF &rect, const QString &campo)
{
    ElementoInforme &e = Memo(rect, QString());
    e.campo = campo;
    return e;
}

ElementoInforme &Banda::Imagen(const QRectF &rect, const QImage &imagen)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Imagen;
    e.rect = rect;
    e.imagen = imagen;
    return Agregar(e);
}

ElementoInforme &Banda::Linea(const QPointF &desde, const QPointF &hasta)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Linea;
    e.rect = QRectF(desde, hasta);
    return Agregar(e);
}

ElementoInforme &Banda::Recuadro(const QRectF &rect, FormaRecuadro forma)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Recuadro;
    e.rect = rect;
    e.estilo.forma = forma;
    return Agregar(e);
}

ElementoInforme &Banda::CodigoBarras(const QRectF &rect, Simbologia simbologia, const QString &datos, bool textoLegible)
{
    ElementoInforme e;
    e.tipo = TipoElemento::CodigoBarras;
    e.rect = rect;
    e.texto = datos;
    e.estilo.simbologia = simbologia;
    e.estilo.textoLegible = textoLegible;
    e.estilo.alineacion = Qt::AlignHCenter | Qt::AlignBottom;
    e.estilo.fuente.puntos = 8;
    return Agregar(e);
}

ElementoInforme &Banda::CodigoBarrasCampo(const QRectF &rect, Simbologia simbologia, const QString &campo,
                                          bool textoLegible)
{
    ElementoInforme &e = CodigoBarras(rect, simbologia, QString(), textoLegible);
    e.campo = campo;
    return e;
}

ElementoInforme &Banda::Sistema(const QRectF &rect, DatoSistema dato, const QString &plantilla)
{
    ElementoInforme e;
    e.tipo = TipoElemento::Etiqueta;
    e.rect = rect;
    e.dato = dato;
    e.texto = plantilla;
    if (e.texto.isEmpty())
        e.texto = dato == DatoSistema::PaginaDeTotal ? QStringLiteral("Página %1 de %2") : QStringLiteral("%1");
    return Agregar(e);
}

ElementoInforme *Banda::Elemento(const QString &nombre)
{
    for (auto &e : elementos)
        if (e.nombre == nombre)
            return &e;
    return nullptr;
}

// ------------------------------------------------------------ laid-out pages

QStringList PaginaMaquetada::Textos() const
{
    QStringList r;
    for (const auto &e : elementos)
        if (e.tipo == TipoElemento::Etiqueta || e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Memo)
            r << e.texto;
    return r;
}

const ElementoMaquetado *PaginaMaquetada::Buscar(const QString &nombre) const
{
    for (const auto &e : elementos)
        if (e.nombre == nombre)
            return &e;
    return nullptr;
}

std::vector<const ElementoMaquetado *> PaginaMaquetada::DeBanda(TipoBanda banda) const
{
    std::vector<const ElementoMaquetado *> r;
    for (const auto &e : elementos)
        if (e.banda == banda)
            r.push_back(&e);
    return r;
}

// ------------------------------------------------------------ the report

Informe::Informe() = default;
Informe::~Informe() = default;

void Informe::SetDataset(const Dataset &ds)
{
    m_fuente = std::make_shared<FuenteDataset>(ds);
}

void Informe::SetFuente(int cantidadFilas, FuenteFuncion::Funcion f)
{
    m_fuente = std::make_shared<FuenteFuncion>(cantidadFilas, std::move(f));
}

GrupoInforme &Informe::AgregarGrupo(const QString &campo)
{
    m_grupos.emplace_back();
    m_grupos.back().campo = campo;
    return m_grupos.back();
}

GrupoInforme &Informe::AgregarGrupo(ExpresionValor clave)
{
    m_grupos.emplace_back();
    m_grupos.back().clave = std::move(clave);
    return m_grupos.back();
}

ElementoInforme *Informe::Elemento(const QString &nombre)
{
    for (Banda *b : {&m_encabezadoPagina, &m_titulo, &m_encabezadoColumnas, &m_detalle, &m_resumen, &m_piePagina})
        if (auto *e = b->Elemento(nombre))
            return e;
    for (auto &g : m_grupos) {
        if (auto *e = g.encabezado.Elemento(nombre))
            return e;
        if (auto *e = g.pie.Elemento(nombre))
            return e;
    }
    return nullptr;
}

QSizeF Informe::TamanoPaginaMm() const
{
    const QSizeF s = tamanoPagina.size(QPageSize::Millimeter);
    return orientacion == QPageLayout::Landscape ? s.transposed() : s;
}

double Informe::AnchoUtil() const
{
    return TamanoPaginaMm().width() - margenes.left() - margenes.right();
}

// ------------------------------------------------------------ layout

// The layout's own helpers. A named namespace, not an anonymous one: the
// layout class (a friend of Informe, so at namespace scope) holds them.
namespace maquetado {

struct Rango {
    int desde = 0;
    int hasta = 0; // exclusive
};

// Exact sums: whole numbers in 64 bits, amounts as Importe, each amount as
// it prints (`decimalesImporte`, see Agregado) before it is added; a
// floating value turns the sum into a double.
class Sumador
{
public:
    // `decimalesImporte`: the decimals the amounts print with; -1 for
    // Importe values with two and whole numbers as whole numbers.
    explicit Sumador(int decimalesImporte = -1) : m_decimales(decimalesImporte) {}

    void Sumar(const QVariant &v)
    {
        if (v.isNull() || !v.isValid())
            return;
        const int t = v.typeId();
        const bool entero = t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt ||
                            t == QMetaType::Short || t == QMetaType::UShort || t == QMetaType::Long ||
                            t == QMetaType::ULong || t == QMetaType::Bool || t == QMetaType::ULongLong;
        if (t == qMetaTypeId<Importe>() || (entero && m_decimales >= 0 && t != QMetaType::Bool)) {
            const Importe importe = comoSeImprime(t == qMetaTypeId<Importe>() ? v.value<Importe>()
                                                                              : Importe::DesdeCrudo(v.toLongLong()));
            if (m_clase == Clase::Real) {
                m_real += importe.ADouble();
                return;
            }
            if (m_clase == Clase::Entero)
                m_importe = Importe::DesdeEntero(m_entero);
            m_clase = Clase::Importe;
            m_importe += importe;
            return;
        }
        if (entero) {
            const qint64 n = v.toLongLong();
            if (m_clase == Clase::Entero)
                m_entero += n;
            else if (m_clase == Clase::Importe)
                m_importe += Importe::DesdeEntero(n);
            else
                m_real += double(n);
            return;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return;
        if (m_clase == Clase::Entero)
            m_real = double(m_entero);
        else if (m_clase == Clase::Importe)
            m_real = m_importe.ADouble();
        m_clase = Clase::Real;
        m_real += d;
    }
    QVariant Resultado() const
    {
        switch (m_clase) {
        case Clase::Entero:
            return QVariant(m_entero);
        case Clase::Importe:
            return QVariant::fromValue(m_importe);
        case Clase::Real:
            return QVariant(m_real);
        }
        return {};
    }

private:
    // The amount as it prints: rounded to the decimals, halves away from zero.
    Importe comoSeImprime(const Importe &importe) const
    {
        const int decimales = m_decimales < 0 ? 2 : m_decimales;
        return decimales >= Importe::Decimales ? importe : importe.Redondear(decimales, ModoRedondeo::MitadLejosDeCero);
    }

    enum class Clase { Entero, Importe, Real };
    int m_decimales = -1;
    Clase m_clase = Clase::Entero;
    qint64 m_entero = 0;
    Importe m_importe;
    double m_real = 0;
};

struct BandaResuelta {
    double alto = 0;
    std::vector<ElementoMaquetado> elementos; // y relative to the band's top, x on the page
};

} // namespace maquetado

class MaquetadorInforme
{
    using Rango = maquetado::Rango;
    using Sumador = maquetado::Sumador;
    using BandaResuelta = maquetado::BandaResuelta;

public:
    explicit MaquetadorInforme(const Informe &inf) : m_inf(inf)
    {
        m_pagina = m_inf.TamanoPaginaMm();
        m_izquierda = m_inf.margenes.left();
        m_ancho = m_inf.AnchoUtil();
        m_arriba = m_inf.margenes.top();
        m_abajo = m_pagina.height() - m_inf.margenes.bottom();
        if (m_ancho <= 0 || m_abajo - m_arriba <= 0)
            throw ErrorVardelia(QStringLiteral("Los márgenes del informe no dejan lugar para imprimir en la página."));
        m_momento = Reloj::Ahora();
    }

    PaginasInforme Ejecutar()
    {
        const FuenteInforme *fuente = m_inf.m_fuente.get();
        const int n = fuente ? fuente->CantidadFilas() : 0;
        const int grupos = int(m_inf.m_grupos.size());
        const int primera = fuente && n > 0 ? 0 : -1;

        // The title flows like the body: it may be taller than the first page.
        // The column header follows it, just before the first band after it.
        m_enTitulo = true;
        abrirPagina(primera);
        colocarEnCuerpo(m_inf.m_titulo, primera, {0, 0});
        m_enTitulo = false;
        m_encabezadoPendiente = m_inf.m_encabezadoColumnas.Activa();

        if (!fuente) {
            colocarEnCuerpo(m_inf.m_detalle, -1, {});
        } else {
            auto claveAnterior = std::vector<QVariant>(size_t(grupos));
            auto inicio = std::vector<int>(size_t(grupos), 0);
            for (int fila = 0; fila < n; ++fila) {
                auto clave = std::vector<QVariant>(size_t(grupos));
                int nivel = grupos;
                for (int g = 0; g < grupos; ++g) {
                    clave[size_t(g)] = claveGrupo(g, fila);
                    if (nivel == grupos && (fila == 0 || clave[size_t(g)] != claveAnterior[size_t(g)]))
                        nivel = g;
                }
                if (fila > 0)
                    for (int g = grupos - 1; g >= nivel; --g)
                        colocarEnCuerpo(m_inf.m_grupos[size_t(g)].pie, fila - 1, {inicio[size_t(g)], fila});
                for (int g = nivel; g < grupos; ++g) {
                    inicio[size_t(g)] = fila;
                    colocarEnCuerpo(m_inf.m_grupos[size_t(g)].encabezado, fila, {fila, fila + 1});
                }
                if (colocarEnCuerpo(m_inf.m_detalle, fila, {fila, fila + 1})) {
                    if (m_filasPagina.desde < 0)
                        m_filasPagina.desde = fila;
                    m_filasPagina.hasta = fila + 1;
                }
                claveAnterior = std::move(clave);
            }
            if (n > 0)
                for (int g = grupos - 1; g >= 0; --g)
                    colocarEnCuerpo(m_inf.m_grupos[size_t(g)].pie, n - 1, {inicio[size_t(g)], n});
        }
        colocarEnCuerpo(m_inf.m_resumen, fuente && n > 0 ? n - 1 : -1, {0, n});
        colocarEncabezadoPendiente(n > 0 ? n - 1 : -1);
        cerrarPagina(true);

        // Page numbers, now that the count is known.
        const int total = int(m_paginas.size());
        for (auto &p : m_paginas) {
            p.total = total;
            for (auto &e : p.elementos) {
                if (e.dato == DatoSistema::TotalPaginas)
                    e.texto = QString(e.plantilla).replace(QStringLiteral("%1"), QString::number(total));
                else if (e.dato == DatoSistema::PaginaDeTotal)
                    e.texto = QString(e.plantilla)
                                  .replace(QStringLiteral("%1"), QString::number(p.numero))
                                  .replace(QStringLiteral("%2"), QString::number(total));
            }
        }
        return std::move(m_paginas);
    }

private:
    QVariant claveGrupo(int g, int fila) const
    {
        const GrupoInforme &gr = m_inf.m_grupos[size_t(g)];
        const ContextoInforme ctx = contexto(fila);
        return gr.clave ? gr.clave(ctx) : ctx.Valor(gr.campo);
    }

    ContextoInforme contexto(int fila) const
    {
        ContextoInforme c;
        c.fuente = m_inf.m_fuente.get();
        c.fila = fila;
        c.pagina = int(m_paginas.size());
        return c;
    }

    QVariant valorDe(const ElementoInforme &e, const ContextoInforme &ctx) const
    {
        if (e.expresion)
            return e.expresion(ctx);
        return ctx.Valor(e.campo);
    }

    QVariant agregado(const ElementoInforme &e, Rango r) const
    {
        const bool porFila = e.campo.isEmpty() && !e.expresion;
        Sumador suma(e.decimalesImporte);
        int cuenta = 0;
        QVariant extremo;
        for (int f = std::max(0, r.desde); f < r.hasta; ++f) {
            if (porFila) {
                ++cuenta;
                continue;
            }
            const QVariant v = valorDe(e, contexto(f));
            if (v.isNull() || !v.isValid())
                continue;
            ++cuenta;
            switch (e.agregado) {
            case Agregado::Suma:
                suma.Sumar(v);
                break;
            case Agregado::Minimo:
            case Agregado::Maximo: {
                if (!extremo.isValid()) {
                    extremo = v;
                    break;
                }
                const auto orden = QVariant::compare(v, extremo);
                if ((e.agregado == Agregado::Minimo && orden == QPartialOrdering::Less)
                    || (e.agregado == Agregado::Maximo && orden == QPartialOrdering::Greater))
                    extremo = v;
                break;
            }
            default:
                break;
            }
        }
        switch (e.agregado) {
        case Agregado::Suma:
            return suma.Resultado();
        case Agregado::Cuenta:
            return QVariant(qint64(cuenta));
        case Agregado::Minimo:
        case Agregado::Maximo:
            return extremo;
        case Agregado::Ninguno:
            break;
        }
        return {};
    }

    BandaResuelta resolver(const Banda &b, int fila, Rango r)
    {
        BandaResuelta res;
        const ContextoInforme ctx = contexto(fila);

        // How a memo grows: from the bottom of its box, by this much.
        struct Crecimiento {
            double inferiorOriginal;
            double corrimiento;
            bool estirar; // its rectangle grows too (not yet as tall as its lines)
        };
        std::vector<size_t> memos;
        std::vector<Crecimiento> crec;

        for (const ElementoInforme &e : b.elementos) {
            if (!e.visible)
                continue;
            ElementoMaquetado m;
            m.tipo = e.tipo;
            m.banda = b.tipo;
            m.nombre = e.nombre;
            m.rect = e.rect.translated(m_izquierda, 0);
            m.fila = fila;
            m.estilo = e.estilo;
            m.imagen = e.imagen;
            m.dato = e.dato;
            m.plantilla = e.texto;

            auto texto = [&](const QVariant &v) { return e.formato ? e.formato(v) : FormatoPorDefecto(v); };
            const bool deDatos = !e.campo.isEmpty() || e.expresion || e.agregado != Agregado::Ninguno;
            switch (e.tipo) {
            case TipoElemento::Etiqueta:
                switch (e.dato) {
                case DatoSistema::Ninguno:
                    m.texto = e.texto;
                    break;
                case DatoSistema::NumeroPagina:
                    m.texto = QString(e.texto).replace(QStringLiteral("%1"), QString::number(ctx.pagina));
                    break;
                case DatoSistema::PaginaDeTotal:
                    // Until the count is known: the number alone.
                    m.texto = QString(e.texto).replace(QStringLiteral("%1"), QString::number(ctx.pagina));
                    break;
                case DatoSistema::TotalPaginas:
                    break;
                case DatoSistema::FechaHora:
                    m.texto = QString(e.texto).replace(QStringLiteral("%1"),
                                                       m_momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
                    break;
                case DatoSistema::Fecha:
                    m.texto = QString(e.texto).replace(QStringLiteral("%1"),
                                                       m_momento.date().toString(QStringLiteral("dd/MM/yyyy")));
                    break;
                }
                break;
            case TipoElemento::Campo:
                m.texto = texto(e.agregado != Agregado::Ninguno ? agregado(e, r) : valorDe(e, ctx));
                break;
            case TipoElemento::Memo:
                m.texto = deDatos ? texto(e.agregado != Agregado::Ninguno ? agregado(e, r) : valorDe(e, ctx)) : e.texto;
                m.lineas = EnvolverTexto(m.texto, e.estilo.fuente, e.rect.width(), &m.altoLinea);
                {
                    const double necesario = m.lineas.size() * m.altoLinea;
                    const double caja = m.rect.height();
                    Crecimiento c{m.rect.bottom(), std::max(0.0, necesario - caja), true};
                    if (e.estilo.alineacion & Qt::AlignVCenter) {
                        // Centred like a one-line text: while it fits its box,
                        // in the middle; a longer one starts where one line
                        // would and keeps the same room under its last line.
                        const double margen = necesario <= caja ? (caja - necesario) / 2
                                                                : std::max(0.0, (caja - m.altoLinea) / 2);
                        m.rect = QRectF(m.rect.left(), m.rect.top() + margen, m.rect.width(), necesario);
                        c.corrimiento = std::max(0.0, necesario + 2 * margen - caja);
                        c.estirar = false;
                    }
                    crec.push_back(c);
                }
                memos.push_back(res.elementos.size());
                break;
            case TipoElemento::CodigoBarras: {
                m.texto = deDatos ? valorDe(e, ctx).toString() : e.texto;
                m.texto = m.texto.trimmed();
                if (!m.texto.isEmpty())
                    m.barras = std::make_shared<const SimboloBarras>(GenerarCodigoBarras(e.estilo.simbologia, m.texto));
                break;
            }
            case TipoElemento::Imagen:
            case TipoElemento::Linea:
            case TipoElemento::Recuadro:
                m.texto = e.texto;
                break;
            }
            if (m.estilo.encoger && (m.tipo == TipoElemento::Etiqueta || m.tipo == TipoElemento::Campo))
                while (m.estilo.fuente.puntos > PuntosMinimos
                       && AnchoTexto(m.texto, m.estilo.fuente) > m.rect.width())
                    m.estilo.fuente.puntos = std::max(PuntosMinimos, m.estilo.fuente.puntos - 0.5);
            res.elementos.push_back(std::move(m));
        }

        // Memos grow; what lies below a memo moves down with it.
        double crecimientoBanda = 0;
        if (!memos.empty()) {
            // Each element moves by the largest growth of the memos above it
            // (memos above a memo add up through that memo's own move).
            std::vector<size_t> orden(res.elementos.size());
            for (size_t i = 0; i < orden.size(); ++i)
                orden[i] = i;
            std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) {
                return res.elementos[a].rect.top() < res.elementos[b].rect.top();
            });
            std::vector<double> movido(res.elementos.size(), 0);
            for (size_t k = 0; k < orden.size(); ++k) {
                const size_t i = orden[k];
                const double tope = std::min(res.elementos[i].rect.top(), res.elementos[i].rect.bottom());
                double mov = 0;
                for (size_t j = 0; j < memos.size(); ++j)
                    if (memos[j] != i && crec[j].inferiorOriginal <= tope + 1e-6)
                        mov = std::max(mov, movido[memos[j]] + crec[j].corrimiento);
                movido[i] = mov;
            }
            for (size_t j = 0; j < memos.size(); ++j) {
                ElementoMaquetado &m = res.elementos[memos[j]];
                if (crec[j].estirar)
                    m.rect.setHeight(m.rect.height() + crec[j].corrimiento);
                crecimientoBanda = std::max(crecimientoBanda, movido[memos[j]] + crec[j].corrimiento);
            }
            for (size_t i = 0; i < res.elementos.size(); ++i)
                res.elementos[i].rect.translate(0, movido[i]);
        }
        res.alto = b.alto + crecimientoBanda;

        // Frame lines on the band's edges.
        auto borde = [&](QPointF a, QPointF z) {
            ElementoMaquetado m;
            m.tipo = TipoElemento::Linea;
            m.banda = b.tipo;
            m.fila = fila;
            m.rect = QRectF(a, z);
            m.estilo.grosor = b.grosorBorde;
            res.elementos.push_back(m);
        };
        const double x0 = m_izquierda, x1 = m_izquierda + m_ancho;
        if (b.bordes.arriba)
            borde({x0, 0}, {x1, 0});
        if (b.bordes.abajo)
            borde({x0, res.alto}, {x1, res.alto});
        if (b.bordes.izquierda)
            borde({x0, 0}, {x0, res.alto});
        if (b.bordes.derecha)
            borde({x1, 0}, {x1, res.alto});
        return res;
    }

    // Places a resolved band at y on the current page; cut at `limite`.
    void colocar(BandaResuelta &&br, double y, double limite)
    {
        PaginaMaquetada &p = m_paginas.back();
        for (auto &m : br.elementos) {
            m.rect.translate(0, y);
            const double tope = std::min(m.rect.top(), m.rect.bottom());
            if (tope > limite + 1e-6)
                continue;
            if (m.rect.bottom() > limite) {
                if (m.tipo == TipoElemento::Memo && m.altoLinea > 0) {
                    const int caben = std::max(0, int((limite - m.rect.top()) / m.altoLinea + 1e-6));
                    while (m.lineas.size() > caben)
                        m.lineas.removeLast();
                }
                m.rect.setBottom(limite);
            }
            p.elementos.push_back(std::move(m));
        }
    }

    // Bands that never break the page (headers and footers).
    double colocarFijo(const Banda &b, int fila, Rango r, double y)
    {
        if (!b.Activa())
            return y;
        const ContextoInforme ctx = contexto(fila);
        if (b.imprimir && !b.imprimir(ctx))
            return y;
        BandaResuelta br = resolver(b, fila, r);
        const double alto = br.alto;
        colocar(std::move(br), y, m_pagina.height());
        return y + alto;
    }

    // True while nothing of the body has been placed on the current page.
    bool cuerpoVacio() const { return m_y <= m_inicioCuerpo + 1e-6; }

    // Closes the page and opens the next one.
    void saltarPagina(int fila)
    {
        cerrarPagina(false);
        abrirPagina(fila);
    }

    // The column header that follows the title, when nothing came after it
    // yet: placed before the next band of the body (or alone at the end).
    void colocarEncabezadoPendiente(int fila)
    {
        if (!m_encabezadoPendiente)
            return;
        m_encabezadoPendiente = false;
        BandaResuelta enc = resolver(m_inf.m_encabezadoColumnas, fila, {0, 0});
        if (m_y + enc.alto > m_limite + 1e-6 && !cuerpoVacio()) {
            saltarPagina(fila); // the new page carries it at its top
            return;
        }
        const bool vacio = cuerpoVacio();
        const double alto = enc.alto;
        colocar(std::move(enc), m_y, m_limite);
        m_y = std::min(m_y + alto, m_limite);
        if (vacio)
            m_inicioCuerpo = m_y;
    }

    // Bands of the body: a band that does not fit below what the page holds
    // goes whole to the next page; one taller than a whole page is split
    // across pages. True when placed.
    bool colocarEnCuerpo(const Banda &b, int fila, Rango r)
    {
        if (!b.Activa())
            return false;
        if (b.imprimir && !b.imprimir(contexto(fila)))
            return false;
        BandaResuelta br = resolver(b, fila, r);
        double encabezado = 0;
        if (m_encabezadoPendiente)
            encabezado = resolver(m_inf.m_encabezadoColumnas, fila, {0, 0}).alto;
        if (m_y + encabezado + br.alto > m_limite + 1e-6 && !cuerpoVacio()) {
            m_encabezadoPendiente = false;
            saltarPagina(fila);
            // Page numbers may have changed with the page.
            br = resolver(b, fila, r);
        }
        colocarEncabezadoPendiente(fila);
        colocarPartida(std::move(br), fila);
        return true;
    }

    // Places a band from the current position, continuing on new pages
    // while it does not fit.
    void colocarPartida(BandaResuelta br, int fila)
    {
        for (;;) {
            const double lugar = m_limite - m_y;
            if (br.alto <= lugar + 1e-6) {
                const double alto = br.alto;
                colocar(std::move(br), m_y, m_limite);
                m_y = std::min(m_y + alto, m_limite);
                return;
            }
            if (lugar < AltoMinimoParaPartir) {
                // The headers fill the page: no page has room for it.
                colocar(std::move(br), m_y, m_limite);
                m_y = m_limite;
                return;
            }
            // Here the page holds nothing of the body yet (a band that does
            // not fit below other bands has moved to a new page already).
            // The cut keeps a little room above the page footer.
            BandaResuelta resto = partir(br, lugar - HolguraCorte, m_limite - m_inicioCuerpo);
            colocar(std::move(br), m_y, m_limite);
            m_y = m_limite;
            if (!conContenido(resto))
                return;
            saltarPagina(fila);
            br = std::move(resto);
        }
    }

    // Elements that carry something to read or see (not only rules).
    static bool conContenido(const BandaResuelta &br)
    {
        for (const auto &m : br.elementos)
            if (m.tipo != TipoElemento::Linea)
                return true;
        return false;
    }

    // Splits a band at `corte` mm from its top: `br` keeps what is printed
    // above the cut, the result holds the rest, moved up to start at 0.
    // Memos are cut between lines, rules and frames are cut in two; any other
    // element that crosses the cut moves the cut up to its top, so it goes
    // whole to the rest. `maximo` is the room of an empty page: an element
    // taller than that can never be whole on a page, so near the top of one
    // it is fitted above the cut (pictures and bar codes shrink, keeping
    // their shape; a text that tall is cut).
    BandaResuelta partir(BandaResuelta &br, double corte, double maximo)
    {
        auto arriba = [](const ElementoMaquetado &m) { return std::min(m.rect.top(), m.rect.bottom()); };
        auto abajo = [](const ElementoMaquetado &m) { return std::max(m.rect.top(), m.rect.bottom()); };
        auto cruza = [&](const ElementoMaquetado &m, double c) { return arriba(m) < c - 1e-6 && abajo(m) > c + 1e-6; };
        // Boxes that fit well on a page stay whole; taller ones are frames.
        auto divisible = [&](const ElementoMaquetado &m) {
            if (m.tipo == TipoElemento::Linea)
                return true;
            if (m.tipo == TipoElemento::Recuadro)
                return abajo(m) - arriba(m) > maximo / 3;
            return false;
        };
        auto lineasQueCaben = [](const ElementoMaquetado &m, double c) {
            return m.altoLinea > 0 ? int((c - m.rect.top()) / m.altoLinea + 1e-6) : 0;
        };

        double c = corte;
        for (bool cambio = true; cambio;) {
            cambio = false;
            for (const auto &m : br.elementos) {
                if (!cruza(m, c) || divisible(m))
                    continue;
                // Taller than any page and near the top already: fitted here
                // (a memo goes on over the pages instead).
                if (m.tipo != TipoElemento::Memo && abajo(m) - arriba(m) > maximo + 1e-6 && arriba(m) < maximo / 10)
                    continue;
                // A memo is cut after its last line above the cut.
                const int k = m.tipo == TipoElemento::Memo ? lineasQueCaben(m, c) : 0;
                const double nuevo = k > 0 ? m.rect.top() + k * m.altoLinea : arriba(m);
                if (nuevo < c - 1e-6) {
                    c = nuevo;
                    cambio = true;
                }
            }
        }

        BandaResuelta resto;
        resto.alto = std::max(0.0, br.alto - c);
        std::vector<ElementoMaquetado> quedan;
        for (auto &m : br.elementos) {
            if (abajo(m) <= c + 1e-6) {
                quedan.push_back(std::move(m));
                continue;
            }
            if (arriba(m) >= c - 1e-6) {
                m.rect.translate(0, -c);
                resto.elementos.push_back(std::move(m));
                continue;
            }
            // It crosses the cut.
            ElementoMaquetado sigue = m;
            bool continua = true;
            switch (m.tipo) {
            case TipoElemento::Linea: {
                const QLineF l(m.rect.topLeft(), m.rect.bottomRight());
                const double t = (c - l.y1()) / (l.y2() - l.y1());
                const QPointF p = l.pointAt(t);
                const QPointF &alto = l.y1() < l.y2() ? l.p1() : l.p2();
                const QPointF &bajo = l.y1() < l.y2() ? l.p2() : l.p1();
                m.rect = QRectF(alto, p);
                sigue.rect = QRectF(p - QPointF(0, c), bajo - QPointF(0, c));
                break;
            }
            case TipoElemento::Memo: {
                // The cut lies on a line's edge (see above), or the memo is
                // taller than any page.
                const int k = std::max(0, lineasQueCaben(m, c));
                m.lineas = m.lineas.mid(0, k);
                sigue.lineas = sigue.lineas.mid(k);
                m.rect.setBottom(c);
                sigue.rect = QRectF(m.rect.left(), 0, m.rect.width(), std::max(0.0, abajo(sigue) - c));
                break;
            }
            case TipoElemento::Recuadro: {
                const QRectF r = m.rect.normalized();
                m.rect = QRectF(r.left(), r.top(), r.width(), c - r.top());
                sigue.rect = QRectF(r.left(), 0, r.width(), r.bottom() - c);
                break;
            }
            default:
                // Taller than any page: fitted above the cut.
                m.rect.setBottom(c);
                continua = false;
                break;
            }
            quedan.push_back(std::move(m));
            if (continua && !(sigue.tipo == TipoElemento::Memo && sigue.lineas.isEmpty()))
                resto.elementos.push_back(std::move(sigue));
        }
        br.elementos = std::move(quedan);
        br.alto = c;
        return resto;
    }

    void abrirPagina(int fila)
    {
        PaginaMaquetada p;
        p.numero = int(m_paginas.size()) + 1;
        p.tamano = m_pagina;
        p.orientacion = m_inf.orientacion;
        m_paginas.push_back(std::move(p));
        m_filasPagina = {-1, -1};
        m_filaAbrePagina = fila;

        double y = m_arriba;
        if (m_paginas.size() > 1 || m_inf.encabezadoEnPrimeraPagina)
            y = colocarFijo(m_inf.m_encabezadoPagina, fila, {0, 0}, y);
        // While the title is being laid out the column header waits for it.
        if (!m_enTitulo)
            y = colocarFijo(m_inf.m_encabezadoColumnas, fila, {0, 0}, y);
        m_encabezadoPendiente = false;
        m_y = y;
        m_inicioCuerpo = y;
        const Banda &pie = m_inf.m_piePagina;
        m_limite = m_abajo - (pie.Activa() ? pie.alto : 0);
        if (m_limite < m_y)
            m_limite = m_y; // headers fill the page: bodies go on anyway, cut
    }

    void cerrarPagina(bool ultima)
    {
        if (m_inf.marcoPagina) {
            ElementoMaquetado m;
            m.tipo = TipoElemento::Recuadro;
            m.banda = TipoBanda::PiePagina;
            m.rect = QRectF(m_izquierda, m_arriba, m_ancho, m_abajo - m_arriba);
            m_paginas.back().elementos.push_back(m);
        }
        if (ultima && !m_inf.pieEnUltimaPagina)
            return;
        const Banda &pie = m_inf.m_piePagina;
        if (!pie.Activa())
            return;
        const int fila = m_filasPagina.hasta > 0 ? m_filasPagina.hasta - 1 : m_filaAbrePagina;
        const Rango r = m_filasPagina.desde >= 0 ? Rango{m_filasPagina.desde, m_filasPagina.hasta} : Rango{0, 0};
        colocarFijo(pie, fila, r, m_abajo - pie.alto);
    }

    const Informe &m_inf;
    QSizeF m_pagina;
    double m_izquierda = 0, m_ancho = 0, m_arriba = 0, m_abajo = 0;
    QDateTime m_momento;
    PaginasInforme m_paginas;
    double m_y = 0, m_limite = 0, m_inicioCuerpo = 0;
    bool m_enTitulo = false;
    bool m_encabezadoPendiente = false;
    // Less room than this on an empty page (the headers fill it) is not
    // worth splitting a band for.
    static constexpr double AltoMinimoParaPartir = 5.0;
    // Room left between a band cut at the page's end and the page footer.
    static constexpr double HolguraCorte = 1.0;
    // The smallest font a text that shrinks to its box takes.
    static constexpr double PuntosMinimos = 6.0;
    Rango m_filasPagina{-1, -1};
    int m_filaAbrePagina = -1;
};

PaginasInforme Informe::Maquetar() const
{
    return MaquetadorInforme(*this).Ejecutar();
}
