/*
 * Checks reports from their description to the printed page. A test describes bands and elements
 * on an Informe, gives it rows from a Dataset or a function, and calls Maquetar, which returns
 * pages of placed elements that are looked up by name and compared by text and position in
 * millimetres. The same pages are then written to PDF, sent to a printer or drawn as images, so
 * layout and drawing are tested apart. Most listings share armarListado and the fixture's 60 rows,
 * and the fixture sets the clock so that printed dates are known. Unless a test changes them,
 * pages are A4 with 10 mm margins.
 */
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "plataforma/Informe.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/VistaPrevia.h"

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QFontInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Tolerance for comparing computed positions, so floating-point rounding does not fail a test.
constexpr double Eps = 1e-6;

// 60 rows in three zones of 20; importe of row i is i + 1.50.
void llenarCobros(Dataset &ds)
{
    ds.DefinirCampos({"nombre", "zona", "importe", "cuotas"});
    QList<QVariantList> filas;
    // DesdeCrudo takes ten-thousandths: row 0 passes 15000 for 1.50 and row 59 passes 605000 for
    // 60.50. i / 20 yields 0, 1 or 2, hence zones A, B and C in unbroken runs. Names are padded to
    // two digits, as in Inquilino 01.
    for (int i = 0; i < 60; ++i) {
        const QString zona = QStringLiteral("Zona %1").arg(QChar('A' + i / 20));
        filas << QVariantList{QStringLiteral("Inquilino %1").arg(i + 1, 2, 10, QChar('0')), zona,
                              QVariant::fromValue(Importe::DesdeCrudo((i + 1) * 10000 + 5000)), i % 12 + 1};
    }
    ds.CargarFilas(filas);
}

// Prints with a decimal point and no thousands mark, as in 1020.00, so Importe::DesdeTexto can
// read the text back; the default format would give 1.020,00.
QString importe2(const QVariant &v)
{
    return Importe::DesdeVariant(v).ATexto(2);
}

// The list print of the system: heading, title, framed column header, groups
// with totals, detail, summary and page footer with "Página X de Y".
void armarListado(Informe &inf)
{
    // The heights set in this function are the numbers behind the positions expected later: page
    // header 15, title 20, column header 8, group header and footer 8 each, detail 6, summary 10
    // and page footer 10.
    inf.titulo = "Listado de Cobros";
    auto &enc = inf.EncabezadoPagina();
    enc.alto = 15;
    enc.Etiqueta({0, 0, 120, 8}, "Inmobiliaria Prueba").Nombre("qrlEmpresa").Fuente("Liberation Sans", 14, true, true);
    enc.Sistema({120, 0, 70, 6}, DatoSistema::FechaHora, "Fecha de Emisión: %1").Nombre("fecha").Derecha();

    auto &tit = inf.Titulo();
    tit.alto = 20;
    tit.Etiqueta({0, 2, 190, 8}, "Listado de Cobros").Nombre("QRLabel1").Puntos(12).Negrita();
    tit.Linea({0, 11}, {190, 11});

    auto &col = inf.EncabezadoColumnas();
    col.alto = 8;
    col.bordes = BordesBanda::Todos();
    col.Etiqueta({2, 0, 100, 8}, "Inquilino").Negrita();
    col.Etiqueta({120, 0, 60, 8}, "Importe").Negrita().Derecha();

    // A group needs its rows together. llenarCobros supplies them by zone, so each zone gets one
    // header and one footer.
    auto &g = inf.AgregarGrupo("zona");
    g.encabezado.alto = 8;
    g.encabezado.Campo({2, 0, 100, 8}, "zona").Nombre("zona").Negrita();
    g.pie.alto = 8;
    g.pie.Etiqueta({2, 0, 100, 8}, "Total zona");
    // The same kind of total covers a different span according to its band: here the rows of the
    // group, in the summary the whole report, and in the page footer the rows printed on that
    // page.
    g.pie.Total({120, 0, 60, 8}, "importe", Agregado::Suma, importe2).Nombre("totalZona");

    auto &det = inf.Detalle();
    det.alto = 6;
    det.bordes = BordesBanda::Laterales();
    det.Campo({2, 0, 100, 6}, "nombre").Nombre("nombre");
    det.Campo({120, 0, 60, 6}, "importe", importe2).Nombre("importe").Derecha();

    auto &res = inf.Resumen();
    res.alto = 10;
    res.bordes = BordesBanda::Todos();
    res.Etiqueta({2, 0, 60, 10}, "Total general");
    // No format function is passed, so this total uses the default Spanish form, unlike the group
    // totals.
    res.Total({120, 0, 60, 10}, "importe", Agregado::Suma).Nombre("totalGeneral");
    // With an empty field name the count is of rows. With a named field it is of values that are
    // not null.
    res.Total({70, 0, 40, 10}, QString(), Agregado::Cuenta).Nombre("cantidad");

    auto &pie = inf.PiePagina();
    pie.alto = 10;
    // The text includes the number of pages, which is known only once the whole report has been
    // laid out.
    pie.Sistema({0, 2, 100, 6}, DatoSistema::PaginaDeTotal).Nombre("pagina");
    pie.Total({120, 2, 60, 6}, "nombre", Agregado::Cuenta).Nombre("filasPagina");
}

// Returns every element with that name, since an element of a repeated band appears once for each
// time the band is printed. The pointers refer into the page, so the page must outlive them.
std::vector<const ElementoMaquetado *> conNombre(const PaginaMaquetada &p, const QString &nombre)
{
    std::vector<const ElementoMaquetado *> r;
    for (const auto &e : p.elementos)
        if (e.nombre == nombre)
            r.push_back(&e);
    return r;
}

// Gives each test a folder of its own, the 60 rows and a set clock. The clock is shared by the
// whole program, so TearDown must release it.
class InformeTest : public CarpetaDePrueba
{
protected:
    void SetUp() override
    {
        CarpetaDePrueba::SetUp();
        // The listing prints the current date and time in its header; this value makes that text
        // 05/03/2024 14:30:00.
        Reloj::Fijar(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
        llenarCobros(ds);
    }
    void TearDown() override
    {
        // A null date replaces the one set above, so it does not stay in force for the tests that
        // follow.
        Reloj::Fijar(QDateTime());
        CarpetaDePrueba::TearDown();
    }
    Dataset ds;
};

} // namespace

// Follows the complete listing over its pages: where each band starts, which bands repeat, that
// the 60 rows come out once and in order, and that totals cover the right rows.
TEST_F(InformeTest, ListadoEnVariasPaginas)
{
    Informe inf;
    armarListado(inf);
    inf.SetDataset(ds);
    // Layout has to walk through all the rows, so the cursor is put on an arbitrary one to show
    // that it is given back where it was.
    ds.IrA(7);
    const PaginasInforme paginas = inf.Maquetar();
    EXPECT_EQ(ds.FilaActual(), 7) << "laying out does not move the dataset";

    const int total = int(paginas.size());
    // The body needs 60 × 6 for details, 3 × 16 for groups and 10 for the summary, 418 mm in all.
    // The first page offers 297 - 20 - 15 - 20 - 8 - 10 = 224 mm, so one page cannot hold it.
    ASSERT_GE(total, 2);
    QStringList nombres;
    int filasContadas = 0;
    for (const auto &p : paginas) {
        SCOPED_TRACE(p.numero);
        EXPECT_EQ(p.total, total);
        EXPECT_NEAR(p.tamano.width(), 210, 0.5);
        EXPECT_NEAR(p.tamano.height(), 297, 0.5);

        // Page header and footer on every page; the title on the first only.
        const auto *emp = p.Buscar("qrlEmpresa");
        ASSERT_NE(emp, nullptr);
        EXPECT_EQ(emp->texto, "Inmobiliaria Prueba");
        EXPECT_NEAR(emp->rect.top(), 10, Eps);
        EXPECT_NEAR(emp->rect.left(), 10, Eps);
        EXPECT_EQ(p.Buscar("fecha")->texto, "Fecha de Emisión: 05/03/2024 14:30:00");
        // Compares two conditions, so it fails both when the title is missing from page 1 and when
        // it is repeated on a later page.
        EXPECT_EQ(p.Buscar("QRLabel1") != nullptr, p.numero == 1);
        const auto *pag = p.Buscar("pagina");
        ASSERT_NE(pag, nullptr);
        EXPECT_EQ(pag->texto, QString("Página %1 de %2").arg(p.numero).arg(total));
        // The page height less the bottom margin and the footer's height gives 277 mm, and the
        // element sits 2 mm inside the band, at 279.
        EXPECT_NEAR(pag->rect.top(), 297 - 10 - 10 + 2, Eps) << "footer at the bottom margin";
        EXPECT_EQ(p.Textos().count("Inquilino"), 1) << "column header on every page";

        // Details sit between the column header and the page footer.
        const double inicio = p.numero == 1 ? 10 + 15 + 20 + 8 : 10 + 15 + 8;
        // The body starts at 53 mm on the first page and at 33 on the others, where there is no
        // title.
        for (const auto *e : p.DeBanda(TipoBanda::Detalle)) {
            EXPECT_GE(e->rect.top(), inicio - Eps);
            // The larger of top and bottom is taken because a rectangle with a negative height has
            // its bottom above its top.
            EXPECT_LE(std::max(e->rect.top(), e->rect.bottom()), 297 - 10 - 10 + Eps);
        }
        const auto filas = conNombre(p, "nombre");
        for (const auto *e : filas)
            nombres << e->texto;
        // The page footer counts the rows printed on its page.
        EXPECT_EQ(p.Buscar("filasPagina")->texto, QString::number(filas.size()));
        filasContadas += int(filas.size());
        // The body starts right under the column header.
        double primeraDelCuerpo = 1e9;
        // A page may open with a group header, a detail or a footer, depending on where the
        // previous one ended, so the smallest top among the body bands is compared.
        for (TipoBanda b : {TipoBanda::Detalle, TipoBanda::EncabezadoGrupo, TipoBanda::PieGrupo, TipoBanda::Resumen})
            for (const auto *e : p.DeBanda(b))
                primeraDelCuerpo = std::min(primeraDelCuerpo, e->rect.top());
        EXPECT_NEAR(primeraDelCuerpo, inicio, Eps);
    }
    EXPECT_EQ(filasContadas, 60);

    // Every row once, in order, split over the pages.
    ASSERT_EQ(nombres.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(nombres[i], QString("Inquilino %1").arg(i + 1, 2, 10, QChar('0')));
    EXPECT_FALSE(conNombre(paginas.back(), "nombre").empty());
    EXPECT_FALSE(conNombre(paginas.front(), "nombre").empty());

    // First row: right under the first group header, at the band's x.
    const auto *primera = conNombre(paginas.front(), "nombre").front();
    // Margin 10, page header 15, title 20, column header 8 and group header 8 put the first row at
    // 61 mm.
    EXPECT_NEAR(primera->rect.top(), 10 + 15 + 20 + 8 + 8, Eps);
    EXPECT_NEAR(primera->rect.left(), 12, Eps);
    EXPECT_NEAR(primera->rect.height(), 6, Eps);
    EXPECT_EQ(primera->fila, 0);

    // Group headers and footers with their totals, in order.
    QStringList zonas, totales;
    for (const auto &p : paginas) {
        for (const auto *e : conNombre(p, "zona"))
            zonas << e->texto;
        for (const auto *e : conNombre(p, "totalZona"))
            totales << e->texto;
    }
    EXPECT_EQ(zonas, QStringList({"Zona A", "Zona B", "Zona C"}));
    // Zone A adds 1.50 to 20.50: 210 for the whole parts plus 20 halves, which makes 220.00. Zones
    // B and C give 610 + 10 and 1010 + 10.
    EXPECT_EQ(totales, QStringList({"220.00", "620.00", "1020.00"}));

    // Summary on the last page only, after the last group footer; amounts
    // are added exactly and shown in the default Spanish form.
    for (int i = 0; i + 1 < total; ++i)
        EXPECT_EQ(paginas[size_t(i)].Buscar("totalGeneral"), nullptr);
    const auto &ultima = paginas.back();
    const auto *tg = ultima.Buscar("totalGeneral");
    ASSERT_NE(tg, nullptr);
    // The three zones add up to 220 + 620 + 1020 = 1860, printed here with the Spanish marks.
    EXPECT_EQ(tg->texto, "1.860,00");
    EXPECT_EQ(ultima.Buscar("cantidad")->texto, "60");
    EXPECT_GT(tg->rect.top(), conNombre(ultima, "totalZona").back()->rect.top());
}

// Each option drops its band from one page only: the header from the first and the footer from the
// last. The remaining pages must keep theirs.
TEST_F(InformeTest, OpcionesDeEncabezadoYPie)
{
    Informe inf;
    armarListado(inf);
    inf.SetDataset(ds);
    inf.encabezadoEnPrimeraPagina = false;
    inf.pieEnUltimaPagina = false;
    const PaginasInforme paginas = inf.Maquetar();
    ASSERT_GE(paginas.size(), 2u);
    EXPECT_EQ(paginas.front().Buscar("qrlEmpresa"), nullptr);
    // The space of the missing header is given up, not left blank: the title band starts at the 10
    // mm margin and its label 2 mm lower.
    EXPECT_NEAR(paginas.front().Buscar("QRLabel1")->rect.top(), 10 + 2, Eps) << "title at the top margin";
    EXPECT_NE(paginas[1].Buscar("qrlEmpresa"), nullptr);
    EXPECT_NE(paginas.front().Buscar("pagina"), nullptr);
    EXPECT_EQ(paginas.back().Buscar("pagina"), nullptr);
}

// With no rows there is no group to open, so neither group header nor detail is printed, but the
// page still gets its summary and its number.
TEST_F(InformeTest, SinFilasSoloEncabezadosYResumen)
{
    Informe inf;
    armarListado(inf);
    Dataset vacio;
    vacio.DefinirCampos({"nombre", "zona", "importe", "cuotas"});
    inf.SetDataset(vacio);
    const PaginasInforme paginas = inf.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const auto &p = paginas.front();
    EXPECT_TRUE(conNombre(p, "nombre").empty());
    EXPECT_TRUE(conNombre(p, "zona").empty());
    // No amount was added, so the sum prints as a plain 0 and not as 0,00.
    EXPECT_EQ(p.Buscar("totalGeneral")->texto, "0");
    EXPECT_EQ(p.Buscar("cantidad")->texto, "0");
    EXPECT_EQ(p.Buscar("pagina")->texto, "Página 1 de 1");
}

TEST_F(InformeTest, SinFuenteElDetalleSaleUnaVezYLosElementosSeCambianPorNombre)
{
    // A voucher: one record, elements changed by name, hidden ones left out.
    Informe inf;
    inf.marcoPagina = true;
    auto &det = inf.Detalle();
    det.alto = 120;
    det.Etiqueta({0, 0, 80, 8}, "RECIBO").Nombre("titulo");
    det.Etiqueta({0, 10, 80, 8}, "").Nombre("QRLNroRecibo").Visible(false);
    det.Recuadro({90, 0, 20, 20});
    det.Etiqueta({90, 0, 20, 20}, "X").Centro().Puntos(28);
    // Elemento returns a pointer to the element in the band, so a text can be replaced after the
    // report has been built and before it is laid out. An unknown name gives a null pointer, as
    // the next line checks.
    inf.Elemento("titulo")->texto = "COMPROBANTE";
    EXPECT_EQ(inf.Elemento("no-existe"), nullptr);

    const PaginasInforme paginas = inf.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const auto &p = paginas.front();
    // The list holds the texts that will be printed: the replaced title and the X, without the
    // hidden label.
    EXPECT_EQ(p.Textos(), QStringList({"COMPROBANTE", "X"}));
    EXPECT_EQ(p.Buscar("QRLNroRecibo"), nullptr);
    const auto *titulo = p.Buscar("titulo");
    EXPECT_NEAR(titulo->rect.top(), 10, Eps);
    // The page frame around the printable area.
    int marcos = 0;
    // The voucher has a 20 × 20 box of its own, so the frame is recognised by its size: 210 - 20
    // by 297 - 20, that is 190 × 277.
    for (const auto &e : p.elementos)
        if (e.tipo == TipoElemento::Recuadro && qAbs(e.rect.width() - 190) < Eps && qAbs(e.rect.height() - 277) < Eps)
            ++marcos;
    EXPECT_EQ(marcos, 1);
}

TEST_F(InformeTest, FuentePorFuncionYCalculados)
{
    Informe inf;
    // The report asks this function for a value by row index and field name. Any name other than n
    // gets a null, which is how the field vacio is made empty in every row.
    inf.SetFuente(5, [](int fila, const QString &campo) -> QVariant {
        if (campo == "n")
            return fila * 10;
        return QVariant();
    });
    auto &det = inf.Detalle();
    det.alto = 5;
    det.Campo({0, 0, 30, 5}, "n").Nombre("n");
    // A calculated element reads other fields of the row being printed through the context, so row
    // 3, where n is 30, prints 31.
    det.Calculado({40, 0, 30, 5}, [](const ContextoInforme &c) { return c.Valor("n").toInt() + 1; }).Nombre("mas1");
    det.Campo({80, 0, 30, 5}, "vacio").Nombre("vacio");
    auto &res = inf.Resumen();
    res.alto = 5;
    res.Total({0, 0, 30, 5}, "n", Agregado::Suma).Nombre("suma");
    res.Total({40, 0, 30, 5}, "n", Agregado::Maximo).Nombre("max");
    res.Total({80, 0, 30, 5}, "n", Agregado::Minimo).Nombre("min");
    res.Total({120, 0, 30, 5}, "vacio", Agregado::Cuenta).Nombre("cuentaNulos");

    const PaginasInforme paginas = inf.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    QStringList n, mas1;
    for (const auto *e : conNombre(paginas[0], "n"))
        n << e->texto;
    for (const auto *e : conNombre(paginas[0], "mas1"))
        mas1 << e->texto;
    EXPECT_EQ(n, QStringList({"0", "10", "20", "30", "40"}));
    EXPECT_EQ(mas1, QStringList({"1", "11", "21", "31", "41"}));
    EXPECT_EQ(conNombre(paginas[0], "vacio").front()->texto, "");
    // The rows give 0, 10, 20, 30 and 40. The minimum of 0 must come from the first row, so a zero
    // may not be passed over as if it were missing.
    EXPECT_EQ(paginas[0].Buscar("suma")->texto, "100");
    EXPECT_EQ(paginas[0].Buscar("max")->texto, "40");
    EXPECT_EQ(paginas[0].Buscar("min")->texto, "0");
    EXPECT_EQ(paginas[0].Buscar("cuentaNulos")->texto, "0") << "null values are not counted";
}

TEST_F(InformeTest, FormatoPorDefecto)
{
    EXPECT_EQ(FormatoPorDefecto(QVariant()), "");
    EXPECT_EQ(FormatoPorDefecto(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(FormatoPorDefecto(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "05/03/2024 07:08:09");
    // A half cent is rounded away from zero, for negative amounts as well: -1234567.555 becomes
    // -1.234.567,56.
    EXPECT_EQ(FormatoPorDefecto(QVariant::fromValue(Importe::DesdeTexto("-1234567.555"))), "-1.234.567,56");
    EXPECT_EQ(FormatoPorDefecto(QVariant::fromValue(Importe::DesdeTexto("12"))), "12,00");
    EXPECT_EQ(FormatoPorDefecto(1234.5), "1.234,50");
    EXPECT_EQ(FormatoPorDefecto(QString("texto")), "texto");
}

// Row 1 alone has a long text, so rows 0 and 2 show that growth belongs to a single printing of
// the band and does not carry over to the next.
TEST_F(InformeTest, MemoCreceYEmpujaLoDeAbajo)
{
    const QString largo = "El inquilino abonó la cuota de marzo con un cheque del Banco Nación que "
                          "fue depositado el día siguiente en la cuenta de la inmobiliaria.";
    Informe inf;
    inf.SetFuente(3, [&](int fila, const QString &campo) -> QVariant {
        if (campo == "obs")
            return fila == 1 ? largo : QStringLiteral("Corto");
        return QVariant();
    });
    auto &det = inf.Detalle();
    det.alto = 10;
    // The memo takes 5 mm, one label starts just below it at 6 and another stands beside it at 0.
    // Only the one below may move when the memo grows.
    det.MemoCampo({0, 0, 40, 5}, "obs").Nombre("obs");
    det.Etiqueta({0, 6, 40, 4}, "debajo").Nombre("debajo");
    det.Etiqueta({50, 0, 40, 5}, "al lado").Nombre("lado");

    const PaginasInforme paginas = inf.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const auto memos = conNombre(paginas[0], "obs");
    const auto debajo = conNombre(paginas[0], "debajo");
    const auto lado = conNombre(paginas[0], "lado");
    ASSERT_EQ(memos.size(), 3u);

    // A short text keeps the band's height.
    EXPECT_EQ(memos[0]->lineas, QStringList({"Corto"}));
    EXPECT_NEAR(memos[0]->rect.height(), 5, Eps);
    EXPECT_NEAR(debajo[0]->rect.top(), 10 + 6, Eps);

    // The long one wraps at its width and grows; what is below moves down,
    // what is beside it stays, and the next row starts after the grown band.
    const auto *m = memos[1];
    // More than two lines are required so that the text surely outgrows its 5 mm box; otherwise
    // the checks on growth would prove nothing.
    ASSERT_GT(m->lineas.size(), 2);
    EXPECT_EQ(m->lineas.join(' '), largo) << "wrapped at blanks, no text lost";
    // Measures each line with the element's own font against the 40 mm box, with a small allowance
    // for rounding.
    for (const QString &l : m->lineas)
        EXPECT_LE(AnchoTexto(l, m->estilo.fuente), 40 + 0.01) << l.toStdString();
    // Growth is the height of the lines less the 5 mm already there. Ten lines of 4 mm, for
    // instance, would need 40 and push the rest down by 35.
    const double crecimiento = m->lineas.size() * m->altoLinea - 5;
    EXPECT_GT(crecimiento, 0);
    EXPECT_NEAR(m->rect.top(), 20, Eps);
    EXPECT_NEAR(m->rect.height(), 5 + crecimiento, Eps);
    EXPECT_NEAR(debajo[1]->rect.top(), 20 + 6 + crecimiento, Eps);
    EXPECT_NEAR(lado[1]->rect.top(), 20, Eps);
    // Row 1 starts at 20 mm and its band is 10 mm plus the growth, so row 2 begins right after it.
    EXPECT_NEAR(memos[2]->rect.top(), 20 + 10 + crecimiento, Eps);
}

namespace {

// Where the page footer starts on an A4 page with 10 mm margins and a
// footer 10 mm high.
constexpr double kLimitePie = 297 - 10 - 10;

// Every element of the body (title, headers, details, footers, summary)
// ends above the page footer.
void nadaSobreElPie(const PaginasInforme &paginas)
{
    // The page header and footer are left out: the footer belongs below the limit, and the check
    // concerns only what flows between them.
    for (const auto &p : paginas)
        for (const auto &e : p.elementos)
            if (e.banda != TipoBanda::PiePagina && e.banda != TipoBanda::EncabezadoPagina)
                EXPECT_LE(std::max(e.rect.top(), e.rect.bottom()), kLimitePie + Eps)
                    << "page " << p.numero << ": " << e.nombre.toStdString() << " \"" << e.texto.toStdString()
                    << "\" runs into the footer";
}

// The texts of the elements with that name, page after page, memos by line.
QStringList textosDe(const PaginasInforme &paginas, const QString &nombre)
{
    // A memo split over pages gives the lines of each part in turn, so the result can be compared
    // with the original list to find lines lost, repeated or out of order.
    QStringList r;
    for (const auto &p : paginas)
        for (const auto *e : conNombre(p, nombre))
            r << (e->tipo == TipoElemento::Memo ? e->lineas : QStringList{e->texto});
    return r;
}

} // namespace

// A print whose title fills most of the first page (a property with its
// data) followed by blocks of several lines (comparables): the block that
// does not fit under the title goes whole to the next page, its column
// header with it; nothing is drawn over the footer and nothing is lost.
TEST_F(InformeTest, BandaQueNoCabeVaEnteraALaPaginaSiguiente)
{
    // A page has 267 mm for the body, and the column header with one block needs 8 + 35 = 43.
    // After 200 mm of title, 67 are left and one block fits; after 230, 37 are left and it does
    // not; after 250, the header alone would fit in the 17 left; after 262, not even that.
    for (const double altoTitulo : {200.0, 230.0, 250.0, 262.0}) {
        SCOPED_TRACE(altoTitulo);
        Informe inf;
        auto &tit = inf.Titulo();
        tit.alto = altoTitulo;
        tit.Etiqueta({0, 0, 100, 6}, "Ubicación del inmueble").Nombre("tituloArriba");
        tit.Etiqueta({0, altoTitulo - 6, 100, 6}, "Firma y sello").Nombre("tituloAbajo");
        auto &col = inf.EncabezadoColumnas();
        col.alto = 8;
        col.Etiqueta({0, 1, 100, 6}, "INMUEBLES COMPARABLES").Nombre("columnas");
        const QStringList campos = {"Ubicación", "Localidad", "Valor", "Fuente", "Teléfono", "Link"};
        inf.SetFuente(3, [&](int fila, const QString &campo) -> QVariant {
            return QString("%1 %2").arg(campo).arg(fila + 1);
        });
        auto &det = inf.Detalle();
        // Six lines of 5 mm start at 1, so the last one ends at 31, inside the 35 mm band.
        for (int i = 0; i < campos.size(); ++i)
            det.Campo({0, 1 + 5.0 * i, 100, 5}, campos[i]).Nombre(campos[i]);
        det.alto = 35;
        det.bordes.abajo = true;
        inf.PiePagina().alto = 10;
        inf.PiePagina().bordes.arriba = true;
        inf.PiePagina().Sistema({0, 2, 100, 6}, DatoSistema::PaginaDeTotal).Nombre("pagina");

        const PaginasInforme paginas = inf.Maquetar();
        nadaSobreElPie(paginas);
        // Every line of every block once, in order, a block never split.
        for (const QString &campo : campos)
            EXPECT_EQ(textosDe(paginas, campo), QStringList({campo + " 1", campo + " 2", campo + " 3"}));
        // Ubicación is the first line of a block and Link the last. Equal numbers of both on a
        // page mean that no block was cut there.
        for (const auto &p : paginas)
            EXPECT_EQ(conNombre(p, "Ubicación").size(), conNombre(p, "Link").size())
                << "page " << p.numero << " splits a block";
        EXPECT_EQ(textosDe(paginas, "tituloArriba").size(), 1);
        EXPECT_EQ(textosDe(paginas, "tituloAbajo").size(), 1);
        // The column header comes with the first block, never alone at the
        // foot of a page.
        for (const auto &p : paginas) {
            // A page without a column header is passed over; a page that has one must also have a
            // block, and the header must stand above it.
            const auto encabezados = conNombre(p, "columnas");
            if (encabezados.empty())
                continue;
            const auto ubicaciones = conNombre(p, "Ubicación");
            ASSERT_FALSE(ubicaciones.empty()) << "page " << p.numero << " ends with the column header alone";
            EXPECT_LT(encabezados.front()->rect.top(), ubicaciones.front()->rect.top());
        }
    }
}

TEST_F(InformeTest, BandaMasAltaQueLaPaginaSeParteSinPerderNada)
{
    // A memo of 200 lines with a label under it and a picture taller than a
    // page: the memo goes on over the pages, line after line, the label
    // after it; the picture is shrunk to one page; nothing runs into the
    // footer.
    QStringList renglones;
    for (int i = 1; i <= 200; ++i)
        renglones << QString("Renglón %1").arg(i);
    QImage foto(100, 400, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    // The same contents go first into the title and then into the detail, since both kinds of band
    // have to be able to continue on another page.
    for (const TipoBanda banda : {TipoBanda::Titulo, TipoBanda::Detalle}) {
        SCOPED_TRACE(int(banda));
        Informe inf;
        Banda &b = banda == TipoBanda::Titulo ? inf.Titulo() : inf.Detalle();
        inf.Titulo().alto = std::max(inf.Titulo().alto, 20.0);
        inf.Titulo().Etiqueta({0, 0, 100, 6}, "Informe").Nombre("titulo");
        // In the title band the first 10 mm are left for the Informe label, which would otherwise
        // share its place with the test's own elements.
        const double y0 = banda == TipoBanda::Titulo ? 10 : 0;
        b.alto = y0 + 20;
        b.bordes = BordesBanda::Laterales();
        b.Etiqueta({0, y0, 50, 5}, "antes").Nombre("antes");
        // The lines are joined with carriage return and line feed, while the expected list has
        // neither, so a stray carriage return left in the text would show as a difference.
        b.Memo({0, y0 + 5, 100, 5}, renglones.join("\r\n")).Nombre("memo");
        b.Etiqueta({0, y0 + 10, 50, 5}, "fin").Nombre("fin");
        // The picture's box is 400 mm high, more than the 267 a page offers, so moving it to a
        // fresh page is not enough and it has to be reduced.
        b.Imagen({0, y0 + 15, 100, 400}, foto).Nombre("foto");
        // The last element ends at y0 + 15 + 400, so the band is given that height once its
        // contents are known.
        b.alto = y0 + 415;
        inf.PiePagina().alto = 10;
        inf.PiePagina().Etiqueta({0, 0, 50, 10}, "pie").Nombre("pie");

        const PaginasInforme paginas = inf.Maquetar();
        ASSERT_GE(paginas.size(), 4u);
        nadaSobreElPie(paginas);
        EXPECT_EQ(textosDe(paginas, "memo"), renglones) << "every line once, in order";
        EXPECT_EQ(textosDe(paginas, "antes"), QStringList{"antes"});
        EXPECT_EQ(textosDe(paginas, "fin"), QStringList{"fin"});
        // "fin" follows the memo's last line.
        const PaginaMaquetada *conFin = nullptr;
        // The count above has shown that the label is printed once, so this finds the one page
        // that holds it.
        for (const auto &p : paginas)
            if (p.Buscar("fin"))
                conFin = &p;
        ASSERT_NE(conFin, nullptr);
        const auto memos = conNombre(*conFin, "memo");
        ASSERT_FALSE(memos.empty());
        // The memo's last line has to be on the same page as the label that follows it, and above
        // it.
        EXPECT_EQ(memos.back()->lineas.back(), "Renglón 200");
        EXPECT_GE(conFin->Buscar("fin")->rect.top(), memos.back()->rect.bottom() - Eps);
        // Each page's part of the memo fits its rectangle.
        for (const auto &p : paginas)
            for (const auto *m : conNombre(p, "memo"))
                EXPECT_LE(m->lineas.size() * m->altoLinea, m->rect.height() + Eps);
        // The picture: once, after "fin", shrunk to the room of its page.
        int fotos = 0;
        // The picture may share the page where the label ended or go to a later one. The lower
        // bound of 200 mm rejects one squeezed into whatever little room was left.
        for (const auto &p : paginas)
            for (const auto *f : conNombre(p, "foto")) {
                ++fotos;
                EXPECT_GT(f->rect.height(), 200);
                EXPECT_GE(p.numero, conFin->numero);
                if (p.numero == conFin->numero)
                    EXPECT_GE(f->rect.top(), conFin->Buscar("fin")->rect.bottom() - Eps);
            }
        EXPECT_EQ(fotos, 1);
        for (const auto &p : paginas)
            EXPECT_NE(p.Buscar("pie"), nullptr);
        // The side rules go on with the band on every page.
        for (size_t i = 1; i < paginas.size(); ++i) {
            int reglas = 0;
            for (const auto *e : paginas[i].DeBanda(banda))
                reglas += e->tipo == TipoElemento::Linea;
            EXPECT_EQ(reglas, 2) << "page " << i + 1;
        }
    }
}

// A one-line text cut at its box prints only what shows: the PDF holds no
// hidden rest under the next column.
TEST_F(InformeTest, TextoCortadoNoDejaTextoOcultoEnElPdf)
{
    // Three texts share a line: one has a second line its box cannot show, one fits, and one is
    // right-aligned and too wide for its 30 mm.
    Informe inf;
    inf.Detalle().alto = 6;
    inf.Detalle().Etiqueta({0, 0, 30, 6}, "Presupuesto de pintura\ncon materiales incluidos").Nombre("detalle");
    inf.Detalle().Etiqueta({32, 0, 30, 6}, "1.500,00").Nombre("egreso").Derecha();
    inf.Detalle().Etiqueta({70, 0, 30, 6}, "Avenida Presidente Perón 12345").Nombre("derecha").Derecha();
    QPdfDocument pdf;
    QBuffer buffer;
    buffer.setData(GenerarPdf(inf.Maquetar()));
    buffer.open(QIODevice::ReadOnly);
    pdf.load(&buffer);
    ASSERT_EQ(pdf.pageCount(), 1);
    // Reads the text back from the PDF itself, because a clipped drawing would look right on paper
    // and still hold the hidden words. simplified evens out the blanks so the searches do not
    // depend on spacing.
    const QString texto = pdf.getAllText(0).text().simplified();
    EXPECT_TRUE(texto.contains("Presupuesto")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("incluidos")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("1.500,00")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("12345")) << "a right-aligned text shows its end: " << texto.toStdString();
    EXPECT_FALSE(texto.contains("Avenida")) << texto.toStdString();
    // The laid-out element keeps the whole text (the layout checks see it).
    EXPECT_EQ(inf.Maquetar()[0].Buscar("detalle")->texto, "Presupuesto de pintura\ncon materiales incluidos");
}

// Side margins of 110 mm add up to 220, more than the 210 mm width of the page, so no printable
// area is left and layout must refuse.
TEST_F(InformeTest, MargenesSinLugarSeRechazan)
{
    Informe inf;
    inf.margenes = QMarginsF(110, 10, 110, 10);
    EXPECT_THROW(inf.Maquetar(), ErrorVardelia);
}

TEST_F(InformeTest, ApaisadoYFuentesLibres)
{
    Informe inf;
    inf.orientacion = QPageLayout::Landscape;
    inf.Detalle().Etiqueta({0, 0, 50, 5}, "x");
    const auto paginas = inf.Maquetar();
    EXPECT_NEAR(paginas[0].tamano.width(), 297, 0.5);
    EXPECT_NEAR(paginas[0].tamano.height(), 210, 0.5);
    // The usable width follows the orientation: 297 less two margins of 10 mm.
    EXPECT_NEAR(inf.AnchoUtil(), 277, 0.5);

    for (const char *familia : {"Liberation Sans", "DejaVu Sans"}) {
        FuenteTexto f;
        f.familia = familia;
        // QFontInfo tells which font is really used after any substitution, whereas QFont would
        // only repeat the family asked for. Another font would alter text widths, and with them
        // the wrapping.
        EXPECT_EQ(QFontInfo(f.AQFont()).family(), QString(familia)) << "font package missing: " << familia;
    }
}

// ------------------------------------------------------------ bar codes

TEST(InformeCodigoBarrasTest, SimbologiasYDatos)
{
    // The consortium payment code: 56 digits of Interleaved 2 of 5. Start (2
    // bars), 5 bars per pair of digits, stop (2 bars); 18 modules per pair.
    const QString codigo56 = QString("12345") + "0007" + "0012" + QString(31, '0') + "0123456789" + "47";
    // The parts have 5, 4, 4, 31, 10 and 2 digits. The length must be even, since this symbology
    // encodes digits in pairs.
    ASSERT_EQ(codigo56.size(), 56);
    const SimboloBarras i25 = GenerarCodigoBarras(Simbologia::Entrelazado2de5, codigo56);
    EXPECT_EQ(i25.datos, codigo56);
    // Start and stop add 2 bars each to 28 pairs of 5, which makes 144 bars. In modules the symbol
    // is 4 + 504 + 5 = 513 wide.
    EXPECT_EQ(i25.barras.size(), 2u + 28u * 5u + 2u);
    EXPECT_EQ(i25.modulos, 4 + 28 * 18 + 5);

    // The electronic voucher code: Code 39, 5 bars per character with the
    // start and stop characters.
    const QString cae = "3071234567801000374123456789012320240315";
    const SimboloBarras c39 = GenerarCodigoBarras(Simbologia::Code39, cae);
    // The 40 characters and the two asterisks around them take 5 bars each, 210 in total.
    EXPECT_EQ(c39.barras.size(), size_t(5 * (cae.size() + 2)));
    EXPECT_EQ(c39.textoZint, "*" + cae + "*");

    for (const SimboloBarras *s : {&i25, &c39})
        for (const QRectF &b : s->barras) {
            EXPECT_GE(b.left(), -Eps);
            EXPECT_LE(b.right(), 1 + Eps);
            EXPECT_GT(b.width(), 0);
        }
}

TEST(InformeCodigoBarrasTest, DatosInvalidosSeRechazanConMensajeClaro)
{
    struct Caso {
        Simbologia s;
        QString datos;
        QString nombre;
    };
    // Covers a letter and a blank among digits, two characters outside the Code 39 set, and a text
    // that is valid character by character but too long for a symbol.
    const std::vector<Caso> casos = {
        {Simbologia::Entrelazado2de5, "12A4", "Interleaved 2 de 5"},
        {Simbologia::Entrelazado2de5, "12 34", "Interleaved 2 de 5"},
        {Simbologia::Code39, "AB@C", "Code 39"},
        {Simbologia::Code39, "AÑO", "Code 39"},
        {Simbologia::Code39, QString(200, 'A'), "Code 39"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.datos.toStdString());
        try {
            GenerarCodigoBarras(c.s, c.datos);
            ADD_FAILURE() << "accepted";
        } catch (const ErrorVardelia &e) {
            // The message must name both the symbology and the refused data, so the user can tell
            // which value to correct.
            EXPECT_TRUE(e.Mensaje().contains(c.nombre)) << e.Mensaje().toStdString();
            EXPECT_TRUE(e.Mensaje().contains(c.datos)) << e.Mensaje().toStdString();
            EXPECT_FALSE(e.Detalle().isEmpty());
        }
    }
    // The empty text is tested apart from the list because a search for an empty string succeeds
    // in any message and would check nothing.
    EXPECT_THROW(GenerarCodigoBarras(Simbologia::Code39, ""), ErrorVardelia);
}

TEST_F(InformeTest, CodigoDeBarrasEnElInforme)
{
    const QString codigo = "1234500070012" + QString(31, '0') + "0123456789" + "47";
    Informe inf;
    inf.SetFuente(3, [&](int fila, const QString &) -> QVariant {
        // Row 0 has a valid code of 56 digits, row 1 a null and row 2 data the symbology cannot
        // encode.
        return fila == 0 ? QVariant(codigo) : fila == 1 ? QVariant() : QVariant("12A4");
    });
    inf.Detalle().alto = 20;
    inf.Detalle().CodigoBarrasCampo({10, 0, 150, 18}, Simbologia::Entrelazado2de5, "codBarra").Nombre("barras");
    // Row 2 holds letters: the layout stops with the encoder's refusal.
    try {
        // Encoding takes place during layout, so bad data is reported before anything is drawn or
        // saved.
        inf.Maquetar();
        ADD_FAILURE() << "bad data accepted";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.Mensaje().contains("12A4")) << e.Mensaje().toStdString();
    }

    // A new source replaces the one with the bad row and the same bands are laid out again, which
    // also shows that the refused layout left the report usable.
    inf.SetFuente(2, [&](int fila, const QString &) -> QVariant { return fila == 0 ? QVariant(codigo) : QVariant(); });
    const auto paginas = inf.Maquetar();
    const auto barras = conNombre(paginas[0], "barras");
    ASSERT_EQ(barras.size(), 2u);
    EXPECT_EQ(barras[0]->tipo, TipoElemento::CodigoBarras);
    EXPECT_EQ(barras[0]->texto, codigo);
    ASSERT_TRUE(barras[0]->barras);
    EXPECT_EQ(barras[0]->barras->simbologia, Simbologia::Entrelazado2de5);
    EXPECT_EQ(barras[0]->barras->datos, codigo);
    EXPECT_TRUE(barras[0]->estilo.textoLegible);
    // A null code still yields its element, but with no symbol attached, so code that draws it has
    // to test the pointer first.
    EXPECT_FALSE(barras[1]->barras) << "no data, no bars (a voucher without its code)";

    // Drawn: across the bars, one dark run per bar.
    const QImage img = RenderizarPagina(paginas[0], 300);
    // Pixels per millimetre at 300 dpi, about 11.8. With 513 modules in 150 mm, a module is at
    // most about 3.5 pixels wide, enough to tell neighbouring bars apart.
    const double k = 300 / 25.4;
    // The scan line runs 5 mm below the top of an 18 mm element, through the bars and clear of the
    // readable digits.
    const int y = qRound((barras[0]->rect.top() + 5) * k);
    int corridas = 0;
    bool oscuro = false;
    for (int x = 0; x < img.width(); ++x) {
        const bool o = qGray(img.pixel(x, y)) < 128;
        // A run is counted only on the step from light to dark, so a bar several pixels wide
        // counts once. The total must equal the 144 bars of the symbol.
        if (o && !oscuro)
            ++corridas;
        oscuro = o;
    }
    EXPECT_EQ(corridas, int(barras[0]->barras->barras.size()));
}

TEST_F(InformeTest, CodigoDeBarrasSinTextoLegible)
{
    Informe inf;
    inf.Detalle().alto = 20;
    // The last argument turns off the readable text under the bars. The seven characters plus
    // start and stop give 9 × 5 = 45 bars.
    inf.Detalle().CodigoBarras({0, 0, 100, 15}, Simbologia::Code39, "FA-0003", false).Nombre("c");
    const auto paginas = inf.Maquetar();
    const auto *c = paginas[0].Buscar("c");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->estilo.textoLegible);
    EXPECT_EQ(c->barras->simbologia, Simbologia::Code39);
    EXPECT_EQ(c->barras->barras.size(), 5u * 9u);
}

// ------------------------------------------------------------ drawing and PDF

namespace {
// Counts the page objects in the raw bytes of a PDF. The lookahead keeps /Type /Pages, the node
// that groups the pages, from being counted, and Latin-1 turns every byte into one character, so
// binary parts do no harm.
int paginasPdf(const QByteArray &pdf)
{
    static const QRegularExpression re(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int n = 0;
    auto it = re.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// A file that cannot be opened gives an empty array, which then fails the caller's check of the
// contents or the page count.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
} // namespace

TEST_F(InformeTest, PdfConSusPaginas)
{
    Informe inf;
    armarListado(inf);
    inf.SetDataset(ds);
    const auto paginas = inf.Maquetar();
    const QString ruta = QDir(Raiz()).filePath("listado.pdf");
    // The number returned is that of the pages written; the file is then read back to confirm it
    // independently.
    EXPECT_EQ(GuardarPdf(ruta, paginas, inf.titulo), int(paginas.size()));
    const QByteArray pdf = leer(ruta);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(paginasPdf(pdf), int(paginas.size()));
    EXPECT_EQ(paginasPdf(GenerarPdf(paginas)), int(paginas.size()));

    // Saved again over the old file: replaced whole, no temporary left.
    Informe corto;
    corto.Detalle().Etiqueta({0, 0, 50, 5}, "una página");
    EXPECT_EQ(GuardarPdf(ruta, corto.Maquetar()), 1);
    EXPECT_EQ(paginasPdf(leer(ruta)), 1);
    // The second save must leave listado.pdf as the only file in the test's folder.
    EXPECT_EQ(QDir(Raiz()).entryList({"*"}, QDir::Files).size(), 1);
}

TEST_F(InformeTest, PdfQueNoSePuedeGrabar)
{
    Informe inf;
    inf.Detalle().Etiqueta({0, 0, 50, 5}, "x");
    const auto paginas = inf.Maquetar();
    // The folder is missing and must not be created by the attempt. An empty path and an empty
    // list of pages are refused with the same kind of error.
    EXPECT_THROW(GuardarPdf(QDir(Raiz()).filePath("no-existe/x.pdf"), paginas), ErrorArchivo);
    EXPECT_FALSE(QFileInfo::exists(QDir(Raiz()).filePath("no-existe")));
    EXPECT_THROW(GuardarPdf("", paginas), ErrorArchivo);
    EXPECT_THROW(GuardarPdf(QDir(Raiz()).filePath("vacio.pdf"), {}), ErrorArchivo);
}

TEST_F(InformeTest, ImpresoraYApaisado)
{
    // The printer path, with a printer that writes a PDF file.
    Informe inf;
    armarListado(inf);
    // Only the report is told to be landscape; the printer is not. The wide sheet in the file
    // therefore shows that ImprimirPaginas takes the page size from the pages.
    inf.orientacion = QPageLayout::Landscape;
    inf.SetDataset(ds);
    const auto paginas = inf.Maquetar();
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    const QString ruta = QDir(Raiz()).filePath("impreso.pdf");
    impresora.setOutputFileName(ruta);
    ImprimirPaginas(impresora, paginas, "Listado");
    const QByteArray pdf = leer(ruta);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(paginasPdf(pdf), int(paginas.size()));
    // Landscape A4: the media box is wider than tall.
    static const QRegularExpression caja(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const auto m = caja.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    // The box is in points, 72 to the inch: 297 / 25.4 × 72 is about 842 and 210 / 25.4 × 72 about
    // 595.
    EXPECT_NEAR(m.captured(1).toDouble(), 842, 1);
    EXPECT_NEAR(m.captured(2).toDouble(), 595, 1);
}

TEST_F(InformeTest, ImagenesPorPagina)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    Informe inf;
    armarListado(inf);
    inf.Titulo().Imagen({150, 0, 40, 20}, logo).Nombre("logo");
    inf.SetDataset(ds);
    const auto paginas = inf.Maquetar();
    const auto imagenes = RenderizarPaginas(paginas, 50);
    ASSERT_EQ(imagenes.size(), paginas.size());
    for (const QImage &img : imagenes) {
        EXPECT_FALSE(img.isNull());
        // At 50 dpi an A4 page measures about 413 × 585 pixels; one pixel of difference is allowed
        // for rounding.
        EXPECT_NEAR(img.width(), 210 / 25.4 * 50, 1);
        EXPECT_NEAR(img.height(), 297 / 25.4 * 50, 1);
        int oscuros = 0;
        // Every second pixel in each direction is enough to tell a drawn page from a blank one.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                oscuros += qGray(img.pixel(x, y)) < 128;
        EXPECT_GT(oscuros, 100) << "something drawn";
    }
    // The logo is drawn where it was placed, keeping its aspect (centred).
    const QImage grande = RenderizarPagina(paginas[0], 100);
    const auto *logoEl = paginas[0].Buscar("logo");
    ASSERT_NE(logoEl, nullptr);
    // Turns millimetres into pixels at 100 dpi. The logo's centre lies at 180 × 35 mm, near pixel
    // 709 × 138, and must be plain red.
    const QPointF centro = logoEl->rect.center() * (100 / 25.4);
    EXPECT_EQ(QColor(grande.pixel(centro.toPoint())), QColor(Qt::red));
}

namespace {

// The sum of a column of amounts printed with two decimals, as "1234.56".
Importe SumaImpresa(const PaginasInforme &paginas, const QString &nombre)
{
    // Adds the texts as printed and not the source values, so it gives what a reader would get by
    // adding the column. The texts must come from importe2, whose form DesdeTexto can read.
    Importe suma;
    for (const PaginaMaquetada &p : paginas)
        for (const auto *e : conNombre(p, nombre))
            suma += Importe::DesdeTexto(e->texto);
    return suma;
}

}

// A total of amounts is the sum of the rows as printed: amounts stored with
// four decimals (three rows of 0,3333, a half cent) print rounded one by
// one, and the group footers and the summary add what was printed, whether
// the values are amounts or a money column's stored whole numbers.
TEST_F(InformeTest, LaSumaDeImportesEsLaDeLasFilasImpresas)
{
    // In the first two cases the rows print 0.33 three times, 0.01, -0.01 and 0.67, which add up
    // to 1.66, while the exact 1.6666 would print as 1.67. In the third, 1000.01 three times and
    // 364301.07 make 367301.10, where the exact sum would print 367301.08.
    struct Caso {
        const char *nombre;
        bool crudos; // the money column's stored whole numbers (amount × 10 000)
        QList<qint64> montos;
        const char *total;
    } casos[] = {
        {"importes de cuatro decimales", false, {3333, 3333, 3333, 50, -50, 6667}, "1.66"},
        {"columna de dinero", true, {3333, 3333, 3333, 50, -50, 6667}, "1.66"},
        {"medios centavos y un rango", true, {10000050, 10000050, 10000050, 3643010652}, "367301.10"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<QVariant> valores;
        // The same number goes in either as a plain integer, as a money column stores it, or
        // wrapped as an Importe.
        for (qint64 m : c.montos)
            valores << (c.crudos ? QVariant(m) : QVariant::fromValue(Importe::DesdeCrudo(m)));
        Informe inf;
        inf.SetFuente(int(valores.size()), [valores](int fila, const QString &campo) -> QVariant {
            if (campo == "grupo")
                return fila % 2;
            return valores.at(fila);
        });
        auto &g = inf.AgregarGrupo("grupo");
        g.pie.alto = 6;
        auto &totalGrupo = g.pie.Total({120, 0, 60, 6}, "monto", Agregado::Suma, importe2).Nombre("totalGrupo");
        auto &det = inf.Detalle();
        det.alto = 6;
        det.Campo({120, 0, 60, 6}, "monto", importe2).Nombre("monto");
        auto &res = inf.Resumen();
        res.alto = 6;
        auto &total = res.Total({120, 0, 60, 6}, "monto", Agregado::Suma, importe2).Nombre("total");
        // A plain integer does not show that it is an amount, so both totals have to be told to
        // add it as money, rounded row by row.
        if (c.crudos) {
            totalGrupo.SumaDeImportes();
            total.SumaDeImportes();
        }
        const PaginasInforme paginas = inf.Maquetar();
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_EQ(paginas[0].Buscar("total")->texto, c.total);
        EXPECT_EQ(Importe::DesdeTexto(c.total), SumaImpresa(paginas, "monto"));
        // The group footers must add up to the printed rows as well, so no rounding difference
        // appears between the levels of the report.
        EXPECT_EQ(SumaImpresa(paginas, "totalGrupo"), SumaImpresa(paginas, "monto"));
    }
}
