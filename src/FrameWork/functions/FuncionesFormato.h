#pragma once
#include "plataforma/Importe.h"

#include <QChar>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <concepts>

// Program-wide routines that turn amounts, numbers and identifiers into the
// texts printed on receipts, invoices, settlements and screens, and that check
// the CUIT and e-mail addresses. Dates are in FuncionesFecha.h.
//
// Every text is written in the Spanish (Argentina) number format whatever the
// machine's locale says: "." between thousands, "," before the decimals.

// The locale of the system's number format (for edits and spin boxes that
// read or show numbers). Dates are written with FormatearFecha, not with it.
QLocale LocaleArgentina();

// ---- Amounts

// The amount with the mask "#,##0" followed by "." and `decimales` zeros when
// `decimales` is above 0: FormatearImporte(1234.5, 2) is "1.234,50" and
// FormatearImporte(1234.5, 0) is "1.235". Halves round away from zero; an
// amount that rounds to zero is written without a sign ("0,00", not "-0,00").
// A negative count of decimals is taken as 0.
QString FormatearImporte(const Importe &importe, int decimales);
// The integer with the mask "#,##0": 1234567 is "1.234.567".
QString FormatearEntero(qint64 n);
// An amount as money is shown: FormatearImporte(importe, 2).
QString FormatearDinero(const Importe &importe);
// A money column's value (as LeerImporte reads it) as money is shown; Null
// gives "0,00". Fits a report field's format.
QString FormatearDineroDeColumna(const QVariant &valor);
// The same, but Null gives the empty text.
QString FormatearDineroOVacio(const QVariant &valor);

// The amount rounded to two decimals, halves away from zero: 2.3456 gives
// 2.35, -2.3456 gives -2.35, 1.005 gives 1.01.
Importe RedondearImporte(const Importe &importe);

// x rounded to `decimales` decimals, halves away from zero (a negative count
// rounds to tens, hundreds...). The rounding works on the exact decimal value,
// never on a binary product: 1.005 gives 1.01 and 2.675 gives 2.68.
// An amount has four decimals, so 4 or more leave it as it is.
Importe RedondearDecimales(int decimales, const Importe &x);
// The same on a floating value from outside the money type: the value is taken
// as the shortest decimal that reads back as the same double (2.675 is 2.675,
// not 2.67499999...) and that decimal is rounded; the result is the double
// nearest to the rounded decimal. NaN and infinities are returned unchanged.
double RedondearDecimales(int decimales, double x);

// ---- Amounts as they are shown
//
// A screen, a print or a spreadsheet shows an amount with two decimals (a
// column may ask for others), halves away from zero, while the amount itself
// keeps four. A total, a subtotal or a balance written under rows is the sum
// of the rows as they are shown above it, never the stored amounts added and
// rounded once: 0,3333 + 0,3333 + 0,3333 shows three rows of 0,33 and a
// total of 0,99, not 1,00.

// The amount as it is shown with `decimales` decimals (RedondearDecimales).
Importe ImporteComoSeMuestra(const Importe &importe, int decimales = 2);

// Adds amounts as they are shown: each one is rounded as shown before it is
// added, so that the total is the sum of the rows written above it. Every
// total a window, a print or an export writes under rows of amounts is made
// with it (over a dataset's column: TotalColumna).
class SumaComoSeMuestra
{
public:
    explicit SumaComoSeMuestra(int decimales = 2) : m_decimales(decimales) {}
    SumaComoSeMuestra &operator+=(const Importe &importe)
    {
        m_total += ImporteComoSeMuestra(importe, m_decimales);
        return *this;
    }
    SumaComoSeMuestra &operator-=(const Importe &importe)
    {
        m_total -= ImporteComoSeMuestra(importe, m_decimales);
        return *this;
    }
    // The sum of the amounts added, each as shown.
    const Importe &Total() const { return m_total; }
    int Decimales() const { return m_decimales; }

private:
    int m_decimales;
    Importe m_total;
};

// ---- Amounts in words (receipts, invoices, payment orders, promissory notes)
//
// The words are lower case, without accents, and every word is followed by a
// blank, so the text ends in a blank: 21 000 is "veintiun mil ", 1 000 is
// "un mil ", 1 000 000 "un millon ", 101 "ciento uno ".
// The largest amount in words is 999 999 999.99 (the largest amount the edits
// accept); anything larger throws ErrorVardelia.

// The integer part in words after rounding to two decimals (halves away from
// zero), then " con " and the two cent digits with "/100" when there are cents:
// 100.50 is "cien  con 50/100" (two blanks before "con"), 0.50 is
// " con 50/100", 0 is the empty text. A negative amount has no words for its
// integer part (as EnteroEnLetras); its cents are written as those of the
// absolute value: callers write the absolute value and show the sign
// themselves.
QString ImporteEnLetras(const Importe &importe);

// The words of a whole number; 0 or a negative value gives the empty text.
QString EnteroEnLetras(qint64 valor);
// The words of the integer part of an amount, cut towards zero (12.99 gives
// "doce ").
QString EnteroEnLetras(const Importe &valor);
// A floating value is read as the exact decimal it stands for (through
// Importe::DesdeDouble) and its integer part is written. NaN, infinities and
// values out of the money range throw ErrorVardelia.
template<std::floating_point T>
QString EnteroEnLetras(T valor)
{
    return EnteroEnLetras(Importe::DesdeDouble(static_cast<double>(valor), ModoRedondeo::HaciaCero));
}

// The two cent digits of the amount rounded to two decimals, followed by
// "/100" ("05/100", "50/100"); the empty text when there are no cents. A
// negative amount gives the cents of its absolute value.
QString CentavosEnLetras(const Importe &importe);

// ---- Numbers and texts

// `cantidad` copies of the character; the empty text for 0 or less.
QString ReplicarCaracter(QChar caracter, int cantidad);
// The number in decimal with zeros in front up to `ancho` characters, never
// cut: (4, 12) is "0012", (2, 12345) is "12345". A negative number keeps its
// sign in front of the zeros and the sign counts in the width: (4, -12) is
// "-012".
QString NumeroConCeros(int ancho, qint64 numero);
// "0" characters in front of the text up to `ancho` characters; never cut.
QString CompletarConCeros(const QString &texto, int ancho);
// The same with any fill character.
QString CompletarIzquierdaCon(const QString &texto, QChar relleno, int ancho);
// The last n characters (the whole text when it is shorter; empty for n <= 0).
QString Derecha(const QString &texto, int n);
// Only the characters "0" to "9" of the text.
QString SoloDigitos(const QString &texto);
// True when every character of the text is "0" to "9" (so also for the empty
// text).
bool TodoDigitos(const QString &texto);
// The dotted placeholder a data label shows while it has nothing to show:
// `cantidad` dots.
QString LineaDePuntos(int cantidad);
// Removes every "-" and "/" from the text.
void QuitarSeparadores(QString &texto);
// True when the text without its leading and trailing blanks (spaces, tabs,
// line breaks and other control characters) is not empty.
bool TieneTexto(const QString &texto);
// The text unchanged when it has at most `largo` characters, otherwise its
// first `largo` characters followed by " ...". A character written with two
// UTF-16 units is never split: the cut falls before it.
QString AbreviarTexto(const QString &texto, int largo);

// ---- Letterheads
// The parts that have text (trimmed), joined by the separator: a letterhead
// never prints a separator beside nothing.
QString UnirPartes(const QStringList &partes, const QString &separador = QStringLiteral(" | "));
// The caption followed by the value (trimmed), or nothing when the value is
// blank ("Tel: " with no phone prints nothing).
QString ConRotulo(const QString &rotulo, const QString &valor);
// An issuer's first letterhead line: "address | Tel: phones", with the parts
// that are there.
QString LineaDireccionYTelefonos(const QString &direccion, const QString &telefonos,
                                 const QString &rotuloTelefono = QStringLiteral("Tel: "));
// Its second line: "(postal code) town | province | hours | days", with the
// parts that are there (the postal code in brackets only when there is one).
QString LineaLocalidadYHorarios(const QString &codPostal, const QString &localidad, const QString &provincia,
                                const QString &horarios = {}, const QString &dias = {});

// ---- Identifiers

// The result of checking a CUIT typed with its dashes ("20-12345678-6").
struct ResultadoCUIT
{
    enum class Estado {
        Valido,
        LongitudIncorrecta,  // the text is not 13 characters long
        DigitosIncorrectos,  // it does not hold exactly 11 digits
        DigitoVerificador    // the eleventh digit is not the check digit
    };
    Estado estado = Estado::LongitudIncorrecta;
    // The check digit the first ten digits call for (-1 when there are not 11 digits).
    int digitoEsperado = -1;
    bool EsValido() const { return estado == Estado::Valido; }
};

// The check without any message. The digits are taken in order; the first ten
// are weighted 5, 4, 3, 2, 7, 6, 5, 4, 3, 2 and added into s; the check digit
// is (s × 10) mod 11, taken as 0 when that gives 10.
ResultadoCUIT VerificarCUIT(const QString &cuit);
// The check digit for ten digits ("2012345678" gives 6); -1 when the text is
// not ten digits.
int DigitoVerificadorCUIT(const QString &diezDigitos);

// 11 digits written "XX-XXXXXXXX-X". Any other text (already written with
// dashes, a wrong count of digits) is returned as it is.
QString FormatearCUIT(const QString &cuit);

// Checks the syntax of an e-mail address: a local part of atoms joined by
// single dots (or quoted text), "@", and a domain of at least two labels;
// a label starts with a letter, holds letters, digits and inner hyphens.
// See the .cpp for how characters beyond ASCII are treated.
bool EsEmailValido(const QString &texto);
