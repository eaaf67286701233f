/*
 * Checks the formatting helpers: amounts in words and digits, decimal rounding, text padding and
 * cutting, the painting of a grid's current row, CUIT numbers and e-mail addresses. Most tests
 * walk a table of inputs and exact expected results, so a blank, a sign or a rounding tie that
 * changes breaks a row. Amounts are written as text and turned into decimal values by I(), which
 * keeps binary fractions out of the inputs. The CUIT message tests put a recording message service
 * in place first, then read from a shared list what the user would have been shown.
 */
#include "FrameWork/functions/FuncionesFormato.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Errores.h"
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/ui/ServiciosUI.h"
#include "FrameWork/windows/EstiloVisual.h"
#include "FrameWork/windows/ValidacionesVentana.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// ---------------------------------------------------------------------------
// Amounts in words

TEST(FormatoEnLetrasTest, EnteroPorMagnitudYGenero)
{
    struct Caso { qint64 n; const char *letras; };
    // The words keep a trailing blank, and "uno" loses its last letter before "mil" and
    // "millones". 121121 shows both forms: the thousands group 121 gives "ciento veintiun mil "
    // and the remainder 121 gives "ciento veintiuno ". A group of zero adds nothing, so 1000100
    // goes straight from "un millon " to "cien ". Zero and negative numbers give an empty text,
    // down to the smallest qint64.
    const Caso casos[] = {
        {1, "uno "},
        {7, "siete "},
        {10, "diez "},
        {11, "once "},
        {15, "quince "},
        {16, "dieciseis "},
        {19, "diecinueve "},
        {20, "veinte "},
        {21, "veintiuno "},
        {22, "veintidos "},
        {30, "treinta "},
        {31, "treinta y uno "},
        {99, "noventa y nueve "},
        {100, "cien "},
        {101, "ciento uno "},
        {110, "ciento diez "},
        {121, "ciento veintiuno "},
        {500, "quinientos "},
        {999, "novecientos noventa y nueve "},
        {1000, "un mil "},
        {1001, "un mil uno "},
        {1021, "un mil veintiuno "},
        {2000, "dos mil "},
        {11000, "once mil "},
        {16000, "dieciseis mil "},
        {21000, "veintiun mil "},
        {31000, "treinta y un mil "},
        {100000, "cien mil "},
        {101000, "ciento un mil "},
        {121121, "ciento veintiun mil ciento veintiuno "},
        {1000000, "un millon "},
        {1000100, "un millon cien "},
        {2000001, "dos millones uno "},
        {2500000, "dos millones quinientos mil "},
        {21000000, "veintiun millones "},
        {99999999, "noventa y nueve millones novecientos noventa y nueve mil novecientos noventa y nueve "},
        {100000000, "cien millones "},
        {101000000, "ciento un millones "},
        {120000000, "ciento veinte millones "},
        {999999999, "novecientos noventa y nueve millones novecientos noventa y nueve mil "
                    "novecientos noventa y nueve "},
        {0, ""},
        {-5, ""},
        {std::numeric_limits<qint64>::min(), ""},
    };
    // Streaming the input after the check names the failing row, since the rows share one
    // assertion.
    for (const Caso &c : casos)
        EXPECT_EQ(EnteroEnLetras(c.n), QString::fromLatin1(c.letras)) << c.n;
}

TEST(FormatoEnLetrasTest, EnteroDeImporteYDeDoubleTomaLaParteEntera)
{
    // The fraction is cut, not rounded: 12.99 stays at twelve. 0.99 therefore becomes 0, which has
    // no words, and a negative amount has none either.
    EXPECT_EQ(EnteroEnLetras(I("12.99")), "doce ");
    EXPECT_EQ(EnteroEnLetras(I("-12.99")), "");
    EXPECT_EQ(EnteroEnLetras(I("0.99")), "");
    // A double is read as the decimal it stands for: 99999999.99 is not
    // pushed up to 100 000 000.
    EXPECT_EQ(EnteroEnLetras(99999999.99),
              "noventa y nueve millones novecientos noventa y nueve mil novecientos noventa y nueve ");
    EXPECT_EQ(EnteroEnLetras(21000.0), "veintiun mil ");
}

TEST(FormatoEnLetrasTest, ImporteConCentavos)
{
    struct Caso { const char *importe; const char *letras; };
    // The amount is rounded to two decimals before it is split, so 0.995 becomes 1.00 and yields
    // "uno " with no cents. The integer words end in a blank and the cents begin with one, which
    // is why two blanks stand before "con". When the integer part is zero only the cents text is
    // left, with its leading blank.
    const Caso casos[] = {
        {"0", ""},
        {"0.50", " con 50/100"},
        {"0.004", ""},                 // rounds to zero
        {"0.995", "uno "},             // rounds up to 1.00: no cents left
        {"1", "uno "},
        {"1.005", "uno  con 01/100"},  // half away from zero
        {"12.05", "doce  con 05/100"},
        {"12.5", "doce  con 50/100"},  // one decimal digit d counts as d0
        {"100.50", "cien  con 50/100"},
        {"21000", "veintiun mil "},
        {"1000000.01", "un millon  con 01/100"},
        {"999999999.99", "novecientos noventa y nueve millones novecientos noventa y nueve mil "
                         "novecientos noventa y nueve  con 99/100"},
        {"999999999.994", "novecientos noventa y nueve millones novecientos noventa y nueve mil "
                          "novecientos noventa y nueve  con 99/100"},
        // A negative amount has no words for its integer part.
        {"-12.50", " con 50/100"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ImporteEnLetras(I(c.importe)), QString::fromLatin1(c.letras)) << c.importe;
}

TEST(FormatoEnLetrasTest, CentavosDelImporteRedondeado)
{
    struct Caso { const char *importe; const char *centavos; };
    // Here the cents come without the " con " prefix and without the sign. 12.345 rounds to 12.35
    // and gives "35/100", while 7.999 rounds to 8.00 and gives an empty text, not "00/100".
    const Caso casos[] = {
        {"12", ""}, {"12.345", "35/100"}, {"3.1", "10/100"}, {"0.01", "01/100"},
        {"-0.5", "50/100"}, {"7.999", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CentavosEnLetras(I(c.importe)), QString::fromLatin1(c.centavos)) << c.importe;
}

TEST(FormatoEnLetrasTest, MasAllaDelMaximoEsUnError)
{
    const QString mensaje = "El importe es demasiado grande para escribirlo en letras (el máximo es 999.999.999,99).";
    // The cast makes the argument a qint64, so the integer form is tested here and the amount form
    // on the next line. Both must fail with the same message.
    EsperarError([] { EnteroEnLetras(qint64(1000000000)); }, mensaje);
    EsperarError([] { EnteroEnLetras(I("1000000000")); }, mensaje);
    EsperarError([] { ImporteEnLetras(I("1000000000")); }, mensaje);
    // The limit applies to the rounded amount: this value is refused, while 999999999.994 in
    // ImporteConCentavos still rounds down to the maximum and is accepted.
    EsperarError([] { ImporteEnLetras(I("999999999.995")); }, mensaje);  // rounds to 1 000 000 000
    // The largest raw value has to reach the same error, without rounding making it wrap around to
    // a small or negative amount.
    EsperarError([] { ImporteEnLetras(Importe::DesdeCrudo(std::numeric_limits<qint64>::max())); }, mensaje);
    // NaN has no integer part to write. Just the exception type is checked here, not its message.
    EXPECT_THROW(EnteroEnLetras(std::nan("")), ErrorVardelia);
}

// ---------------------------------------------------------------------------
// Amounts and numbers

TEST(FormatoImporteTest, MascaraConRedondeoLejosDeCero)
{
    struct Caso { const char *importe; int decimales; const char *texto; };
    // Ties move away from zero on both sides: 1234.5 gives 1.235 and -1234.5 gives -1.235.
    // Rounding happens once on the full value, so 1234.4999 stays at 1.234. A carry can open a new
    // thousands group, as when 999999.995 becomes 1.000.000,00. Extra decimals are filled with
    // zeros, and -1 decimals gives the same text as 0 for a whole amount.
    const Caso casos[] = {
        {"1234.5", 2, "1.234,50"},
        {"1234.5", 0, "1.235"},
        {"-1234.5", 0, "-1.235"},
        {"1234.4999", 0, "1.234"},
        {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},
        {"2.675", 2, "2,68"},
        {"-2.675", 2, "-2,68"},
        {"0", 2, "0,00"},
        {"-0.004", 2, "0,00"},  // a zero result carries no sign
        {"-0.005", 2, "-0,01"},
        {"999", 0, "999"},
        {"1000", 0, "1.000"},
        {"999999.995", 2, "1.000.000,00"},
        {"-1234567.891", 2, "-1.234.567,89"},
        {"12.3456", 4, "12,3456"},
        {"1.5", 6, "1,500000"},
        {"100", -1, "100"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatearImporte(I(c.importe), c.decimales), QString::fromLatin1(c.texto))
            << c.importe << " / " << c.decimales;
}

TEST(FormatoImporteTest, NoDependeDelIdiomaDeLaMaquina)
{
    // A default-constructed QLocale copies the current default. That default is shared by the
    // whole process, so it is saved here and put back before the checks; otherwise later tests
    // would run with US separators.
    const QLocale anterior;
    // US English swaps the two separators, so code that relied on the default locale would give
    // 1,234,567.50 and fail.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString importe = FormatearImporte(I("1234567.5"), 2);
    const QString entero = FormatearEntero(1234567);
    QLocale::setDefault(anterior);
    EXPECT_EQ(importe, "1.234.567,50");
    EXPECT_EQ(entero, "1.234.567");

    const QLocale ar = LocaleArgentina();
    EXPECT_EQ(ar.groupSeparator(), ".");
    EXPECT_EQ(ar.decimalPoint(), ",");
    EXPECT_EQ(ar.toString(1234.5, 'f', 2), "1.234,50");
}

TEST(FormatoImporteTest, Entero)
{
    struct Caso { qint64 n; const char *texto; };
    // The smallest qint64 has no positive counterpart in the same type: its magnitude is one more
    // than the maximum. A formatter that negates first and then groups the digits would overflow
    // on that row.
    const Caso casos[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {-1234567, "-1.234.567"}, {100000, "100.000"},
        {std::numeric_limits<qint64>::max(), "9.223.372.036.854.775.807"},
        {std::numeric_limits<qint64>::min(), "-9.223.372.036.854.775.808"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatearEntero(c.n), QString::fromLatin1(c.texto)) << c.n;
}

TEST(FormatoRedondeoTest, ImporteADosDecimales)
{
    struct Caso { const char *importe; const char *esperado; };
    // Always two decimals, with ties away from zero. 2.6749 goes down to 2.67 because the third
    // decimal is 4; rounding first to three decimals would give 2.675 and then 2.68.
    const Caso casos[] = {
        {"2.3456", "2.35"}, {"-2.3456", "-2.35"}, {"1.005", "1.01"}, {"-1.005", "-1.01"},
        {"2.675", "2.68"},  {"2.6749", "2.67"},   {"7", "7"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RedondearImporte(I(c.importe)), I(c.esperado)) << c.importe;
}

TEST(FormatoRedondeoTest, DecimalesSobreElValorDecimalExacto)
{
    struct Caso { int decimales; double x; double esperado; };
    // Results are compared without tolerance, so the function must return the very double that the
    // expected literal denotes. 0.49999999999999994 catches the add-a-half method, whose sum
    // rounds up to 1.0 in binary. Negative decimals round to tens or hundreds: 125 with -1 is 12.5
    // tens, which becomes 13 tens, or 130. 1e20 has no decimals to lose and must come back
    // unchanged.
    const Caso casos[] = {
        {2, 1.005, 1.01},      // 1.00499999999999989... as a binary product
        {2, 2.675, 2.68},
        {2, -2.675, -2.68},
        {0, 2.5, 3.0},
        {0, -2.5, -3.0},
        {0, 0.49999999999999994, 0.0},
        {2, 0.125, 0.13},
        {2, 9.995, 10.0},
        {2, 0.005, 0.01},
        {2, 0.001, 0.0},
        {3, 1.0005, 1.001},
        {3, 1.00049, 1.0},     // no double rounding through four decimals
        {2, 1.5, 1.5},
        {10, 1.23456789012345, 1.2345678901},
        {-1, 125.0, 130.0},
        {-1, 124.9, 120.0},
        {-2, -150.0, -200.0},
        {2, 1e20, 1e20},
        {2, 123456789.125, 123456789.13},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RedondearDecimales(c.decimales, c.x), c.esperado) << c.decimales << " / " << c.x;
    // NaN never compares equal, even to itself, so it needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(RedondearDecimales(2, std::nan(""))));
    EXPECT_EQ(RedondearDecimales(2, HUGE_VAL), HUGE_VAL);
    // The largest double is about 17.98 units of 1e307. Rounded to 18 units it would be 1.8e308,
    // which is beyond the range of a double, so the result is infinity.
    EXPECT_EQ(RedondearDecimales(-307, std::numeric_limits<double>::max()), HUGE_VAL);
}

TEST(FormatoRedondeoTest, DecimalesDeUnImporte)
{
    struct Caso { int decimales; const char *x; const char *esperado; };
    // The same rules hold for the decimal type. Asking for more decimals than the value has leaves
    // it alone, and 149.9999 rounds to 100 because it is below the tie at 150. With -20 the
    // rounding unit is far larger than the amount, so the result is zero.
    const Caso casos[] = {
        {2, "1.005", "1.01"},   {2, "2.675", "2.68"},   {0, "-2.5", "-3"},    {3, "1.0005", "1.001"},
        {6, "1.2345", "1.2345"}, {-1, "125", "130"},    {-1, "-125", "-130"}, {-1, "124.9999", "120"},
        {-2, "149.9999", "100"}, {-2, "-150", "-200"},  {-20, "123456", "0"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RedondearDecimales(c.decimales, I(c.x)), I(c.esperado)) << c.decimales << " / " << c.x;
}

// ---------------------------------------------------------------------------
// Numbers and texts

TEST(FormatoTextosTest, RellenosYRecortes)
{
    // A count of zero or less gives an empty text, so callers may pass a computed difference
    // without checking its sign.
    EXPECT_EQ(ReplicarCaracter(u'*', 3), "***");
    EXPECT_EQ(ReplicarCaracter(u'*', 0), "");
    EXPECT_EQ(ReplicarCaracter(u'*', -2), "");

    // The width comes first and the number second. It is a minimum that includes the minus sign:
    // -12 in four places gets a single zero.
    EXPECT_EQ(NumeroConCeros(4, 12), "0012");
    EXPECT_EQ(NumeroConCeros(2, 12345), "12345");  // never cut
    EXPECT_EQ(NumeroConCeros(8, 0), "00000000");
    EXPECT_EQ(NumeroConCeros(4, -12), "-012");
    EXPECT_EQ(NumeroConCeros(0, 7), "7");

    // In the text versions the text comes first and the width last. Text already wider than asked
    // comes back whole, also when the width is negative.
    EXPECT_EQ(CompletarConCeros("123", 8), "00000123");
    EXPECT_EQ(CompletarConCeros("123456789", 8), "123456789");
    EXPECT_EQ(CompletarConCeros("", 3), "000");
    EXPECT_EQ(CompletarIzquierdaCon("7", u' ', 3), "  7");
    EXPECT_EQ(CompletarIzquierdaCon("abc", u'x', -1), "abc");

    // Takes characters from the end. Asking for more than there are returns the whole text, and
    // zero or a negative count returns an empty one.
    EXPECT_EQ(Derecha("0001-00001234", 8), "00001234");
    EXPECT_EQ(Derecha("abc", 5), "abc");
    EXPECT_EQ(Derecha("abc", 0), "");
    EXPECT_EQ(Derecha("abc", -1), "");
}

TEST(FormatoTextosTest, DigitosSeparadoresYBlancos)
{
    EXPECT_EQ(SoloDigitos("20-12345678-6"), "20123456786");
    // The Arabic digit at the end counts as a digit for Unicode-aware tests such as
    // QChar::isDigit, so this row fails if the filter is changed to use them.
    EXPECT_EQ(SoloDigitos("Tel: (0341) 15-555 ½ ٣"), "034115555");  // ASCII digits only
    EXPECT_EQ(SoloDigitos(""), "");

    // QuitarSeparadores edits its argument in place, so the test needs a variable. Dashes and
    // slashes go, but the blank between the two numbers stays.
    QString texto = "20-12345678-6 05/03/2024";
    QuitarSeparadores(texto);
    EXPECT_EQ(texto, "20123456786 05032024");

    EXPECT_TRUE(TieneTexto(" a "));
    EXPECT_TRUE(TieneTexto("0"));
    EXPECT_FALSE(TieneTexto(""));
    EXPECT_FALSE(TieneTexto(" \t\r\n "));
    // A control character and a no-break space count as blank too, so a text made of just these is
    // treated as empty.
    EXPECT_FALSE(TieneTexto(QString(QChar(0x01)) + QChar(0x00A0)));
}

TEST(FormatoTextosTest, Abreviar)
{
    EXPECT_EQ(AbreviarTexto("0123456789", 10), "0123456789");
    // The limit counts the characters kept, not the length of the result. Nine kept plus the four
    // of " ..." make thirteen, longer than the original ten.
    EXPECT_EQ(AbreviarTexto("0123456789", 9), "012345678 ...");
    EXPECT_EQ(AbreviarTexto("abc", 0), " ...");
    EXPECT_EQ(AbreviarTexto("", 0), "");
    // A character outside the basic plane is not split in half.
    const QString conEmoji = QStringLiteral("ab\U0001F600cd");
    // The emoji takes two UTF-16 units, at positions 2 and 3. A limit of 3 would fall between
    // them, so the cut moves back to 2; a limit of 4 takes in both.
    EXPECT_EQ(AbreviarTexto(conEmoji, 3), "ab ...");
    EXPECT_EQ(AbreviarTexto(conEmoji, 4), QStringLiteral("ab\U0001F600 ..."));
}

TEST(FormatoTextosTest, AbreviarEtiquetaDejaElTextoCompletoEnElTooltip)
{
    QLabel larga("Propietario con un nombre muy largo");
    // "Propietario" has exactly 11 letters, so the cut falls at the end of the word.
    AbreviarEtiqueta(&larga, 11);
    EXPECT_EQ(larga.text(), "Propietario ...");
    EXPECT_EQ(larga.toolTip(), "Propietario con un nombre muy largo");

    // A text exactly as long as the limit is not shortened, and the label gets no tooltip because
    // nothing is hidden.
    QLabel corta("Corto");
    AbreviarEtiqueta(&corta, 5);
    EXPECT_EQ(corta.text(), "Corto");
    EXPECT_TRUE(corta.toolTip().isEmpty());

    AbreviarEtiqueta(nullptr, 5);  // no label, nothing to do
}

// ---------------------------------------------------------------------------
// The grids' current row

TEST(FormatoFilaActualTest, PintaSoloLaFilaActualEnPlataYNegrita)
{
    QStandardItemModel modelo(3, 2);
    // The model takes ownership of the items handed to setItem, so they need no delete.
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c)
            modelo.setItem(f, c, new QStandardItem(QString("%1-%2").arg(f).arg(c)));
    QTableView vista;
    vista.setModel(&modelo);
    // Makes row 1 the current one. The index is in column 0, while the painting check further down
    // uses column 1 of the same row.
    vista.setCurrentIndex(modelo.index(1, 0));

    QImage imagen(40, 20, QImage::Format_ARGB32);
    imagen.fill(Qt::white);
    QPainter painter(&imagen);
    QStyleOptionViewItem opcion;
    opcion.initFrom(&vista);
    opcion.rect = QRect(0, 0, 40, 20);
    opcion.state |= QStyle::State_Selected;  // the selection colour does not win

    // The return value tells the caller whether the cell was painted. For the rows above and below
    // the current one it is false, and the image must still be white.
    EXPECT_FALSE(PintarFilaActual(&painter, opcion, modelo.index(0, 1), &vista));
    EXPECT_FALSE(PintarFilaActual(&painter, opcion, modelo.index(2, 0), &vista));
    EXPECT_EQ(imagen.pixelColor(1, 1), QColor(Qt::white));  // nothing drawn

    EXPECT_TRUE(PintarFilaActual(&painter, opcion, modelo.index(1, 1), &vista));  // another column, same row
    // Painting is ended before the pixel is read. The point is close to the bottom right corner,
    // away from the start of the short cell text, so it shows that the background fills the whole
    // cell.
    painter.end();
    EXPECT_EQ(imagen.pixelColor(38, 18), QColor(192, 192, 192));

    QStyleOptionViewItem estilo;
    AplicarEstiloFilaActual(estilo);
    EXPECT_TRUE(estilo.font.bold());
    EXPECT_EQ(estilo.backgroundBrush.color(), QColor(192, 192, 192));
    // Selected cells draw their text with HighlightedText and others with Text. Both are checked
    // as black, one in the active and one in the inactive group, so the row stays readable on
    // silver with or without focus.
    EXPECT_EQ(estilo.palette.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::black));
    EXPECT_EQ(estilo.palette.color(QPalette::Inactive, QPalette::Text), QColor(Qt::black));
}

// ---------------------------------------------------------------------------
// CUIT

class MensajesDeFormato : public ServicioMensajes
{
public:
    struct Mensaje { Tipo tipo; QString texto; };
    // Keeps a bare pointer and does not own the list, which must stay alive for as long as
    // messages can arrive.
    explicit MensajesDeFormato(QList<Mensaje> *destino) : m_destino(destino) {}
    int Mostrar(Tipo tipo, const QString &texto, const QString &) override
    {
        m_destino->append({tipo, texto});
        return Aceptar;
    }

private:
    QList<Mensaje> *m_destino;
};

using Estado = ResultadoCUIT::Estado;

TEST(FormatoCUITTest, VerificacionSinMensajes)
{
    struct Caso { const char *cuit; Estado estado; int esperado; };
    // Length is checked first, on all 13 characters, and then the digits, which must number
    // eleven; the expected digit is -1 when either check fails. For 20-12345678 the weights 5, 4,
    // 3, 2, 7, 6, 5, 4, 3, 2 give the sum 148. 1480 mod 11 is 6, so the ending 6 is valid and 5 is
    // reported with 6 as the expected digit.
    const Caso casos[] = {
        {"20-12345678-6", Estado::Valido, 6},
        {"20-12345678-5", Estado::DigitoVerificador, 6},
        {"27-31234567-1", Estado::Valido, 1},
        {"20-40000000-0", Estado::Valido, 0},              // s mod 11 = 0: (s·10) mod 11 = 0
        {"20-15000000-0", Estado::Valido, 0},              // (s·10) mod 11 = 10, taken as 0
        {"20-15000000-1", Estado::DigitoVerificador, 0},
        {"20123456786", Estado::LongitudIncorrecta, -1},   // the digits alone, without dashes
        {"20-12345678-6 ", Estado::LongitudIncorrecta, -1},
        {"", Estado::LongitudIncorrecta, -1},
        {"20-1234567A-6", Estado::DigitosIncorrectos, -1}, // only ten digits
        {"ab-cdefghij-k", Estado::DigitosIncorrectos, -1},
        {"2012345678612", Estado::DigitosIncorrectos, -1}, // thirteen digits are no CUIT either
        {"20-1234-5678-6", Estado::LongitudIncorrecta, -1},
    };
    for (const Caso &c : casos) {
        const ResultadoCUIT r = VerificarCUIT(QString::fromLatin1(c.cuit));
        EXPECT_EQ(r.estado, c.estado) << c.cuit;
        EXPECT_EQ(r.digitoEsperado, c.esperado) << c.cuit;
        EXPECT_EQ(r.EsValido(), c.estado == Estado::Valido) << c.cuit;
    }
    // Takes exactly the ten digits before the check digit, without dashes. A shorter text or one
    // with a letter gives -1, which cannot be mistaken for a real digit.
    EXPECT_EQ(DigitoVerificadorCUIT("2012345678"), 6);
    EXPECT_EQ(DigitoVerificadorCUIT("201234567"), -1);
    EXPECT_EQ(DigitoVerificadorCUIT("20123456x8"), -1);
}

// Fixture for tests that need to see the user's messages. The recorder is installed after the base
// class has done its own setup and before the test body runs.
class FormatoValidarCUITTest : public CarpetaDePrueba
{
protected:
    void SetUp() override
    {
        CarpetaDePrueba::SetUp();
        ServicioMensajes::Reemplazar(std::make_unique<MensajesDeFormato>(&mensajes));
    }
    // GoogleTest builds a new fixture object for each test, so the list starts out empty.
    QList<MensajesDeFormato::Mensaje> mensajes;
};

TEST_F(FormatoValidarCUITTest, MensajesDelUsuario)
{
    // ValidarCUIT has three outcomes: true without a message, false after telling the user, or an
    // exception when the digits themselves are wrong.
    EXPECT_TRUE(ValidarCUIT("20-12345678-6"));
    EXPECT_TRUE(mensajes.isEmpty());

    EXPECT_FALSE(ValidarCUIT("20-12345678-5"));
    // ASSERT stops the test here if the count is wrong, so the index on the next line never
    // reaches into an empty list.
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0].texto, "Error en el número de CUIT. El dígito verificador debería ser: 6");

    // Emptied between steps so that the next count covers a single call.
    mensajes.clear();
    EXPECT_FALSE(ValidarCUIT("20123456786"));
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0].tipo, ServicioMensajes::Tipo::Informacion);
    EXPECT_EQ(mensajes[0].texto, "La longitud del CUIT es incorrecta. Debe ser de 13 caracteres.");

    mensajes.clear();
    EsperarError([] { ValidarCUIT("20-1234567A-6"); }, "¡Error en el número de C.U.I.T.!");
    EXPECT_TRUE(mensajes.isEmpty());  // the caller shows the error
}

TEST(FormatoCUITTest, Formatear)
{
    // Dashes are added just to a text of eleven plain digits. Anything else comes back as it was,
    // including eleven characters that end in a letter.
    EXPECT_EQ(FormatearCUIT("20123456786"), "20-12345678-6");
    EXPECT_EQ(FormatearCUIT("20-12345678-6"), "20-12345678-6");  // already written
    EXPECT_EQ(FormatearCUIT("2012345678"), "2012345678");
    EXPECT_EQ(FormatearCUIT("2012345678x"), "2012345678x");
    EXPECT_EQ(FormatearCUIT(""), "");
    // VerificarCUIT refuses bare digits because of their length; formatting them first produces
    // 27-31234567-1, which it accepts.
    EXPECT_TRUE(VerificarCUIT(FormatearCUIT("27312345671")).EsValido());
}

// ---------------------------------------------------------------------------
// E-mail

TEST(FormatoEmailTest, Sintaxis)
{
    // The address is a QString because some rows hold a null character or half a surrogate pair,
    // which a plain C string could not carry.
    struct Caso { QString direccion; bool valido; };
    // The local part is made of pieces joined by single dots, and each piece is either plain or
    // fully quoted, so "a"."b" passes but "a"b does not. Quotes allow a blank, yet never a line
    // break, not even an escaped one. The domain needs at least two labels of ASCII letters,
    // digits and inner dashes. Nothing is trimmed: a trailing line break makes the address
    // invalid.
    const Caso casos[] = {
        {"juan.perez@ejemplo.com", true},
        {"usuario@dominio", false},            // one label only
        {"a@b..com", false},                   // two dots in a row in the domain
        {"\"juan perez\"@ejemplo.com", true},  // quoted local part with a blank
        {"a@b.c", true},
        {"juan+etiqueta@ejemplo.com.ar", true},
        {"juan@mi-dominio.com", true},
        {"juan@mi--dominio.com", true},
        {"juan@x1.com", true},
        {"\"a\\\"b\"@x.com", true},            // escaped quote inside quotes
        {"\"\"@x.com", true},
        {"\"a\".\"b\"@x.com", true},
        {"", false},
        {"juan", false},
        {"@ejemplo.com", false},
        {"juan@", false},
        {"juan@ejemplo.com.", false},
        {"juan@.ejemplo.com", false},
        {"juan..perez@x.com", false},
        {".juan@x.com", false},
        {"juan.@x.com", false},
        {"juan@@x.com", false},
        {"juan@1x.com", false},                // a label starts with a letter
        {"juan@dominio-.com", false},
        {"juan@-dominio.com", false},
        {"juan@dominio_x.com", false},
        {"juan perez@x.com", false},
        {"ju(an@x.com", false},
        {"ju/an@x.com", false},
        {"ju[an]@x.com", false},
        {"\"a\"b@x.com", false},
        {"\"ab@x.com", false},                 // quote never closed
        {"\"a\rb\"@x.com", false},
        {"\"a\nb\"@x.com", false},             // a line break could end a mail header
        {"\"a\\\nb\"@x.com", false},
        {QString("\"a") + QChar(0) + "b\"@x.com", false},
        {"juan@x.com\n", false},
        {"jua\x7Fn@x.com", false},
        // Beyond ASCII: letters in the local part, never in the domain.
        {"josé@ejemplo.com", true},
        {"ñandú@ejemplo.com.ar", true},
        {"juan@ejémplo.com", false},
        {"jua\u00A0n@x.com", false},           // no-break space
        {"ju\u0085an@x.com", false},           // control character
        {"ju\u200Ban@x.com", false},           // zero-width space (format character)
        {QString("ju") + QChar(0xD800) + "an@x.com", false},  // broken UTF-16
        {QStringLiteral("\U0001F600@x.com"), true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EsEmailValido(c.direccion), c.valido) << c.direccion.toStdString();
}

} // namespace
