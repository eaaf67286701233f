/*
 * Converts numbers between doubles, C-form decimals ("-1234.5") and Spanish text ("-1.234,5").
 * Past DecimalCorto the work is done on strings of digits, so rounding and reading bring in no
 * binary error. The readers return false for a text they refuse and leave the output as it was.
 * LeerNumeroPegado settles what the dots mean and then hands the text to LeerDecimalEs, which
 * takes a single dot as the decimal separator.
 */
#include "FrameWork/Componentes/FormatoNumerico.h"

#include "FrameWork/functions/FuncionesFormato.h"

#include <QLocale>
#include <cmath>

namespace {

// Splits a C-form decimal into sign, integer digits and decimal digits.
void partir(const QString &decimal, bool &negativo, QString &entera, QString &fraccion)
{
    // Leading zeros go but one digit stays: "-007.50" gives negative, "7" and "50", and ".5" gives
    // "0" and "5".
    QString t = decimal.trimmed();
    negativo = t.startsWith('-');
    if (negativo || t.startsWith('+'))
        t.remove(0, 1);
    const int punto = t.indexOf('.');
    entera = punto < 0 ? t : t.left(punto);
    fraccion = punto < 0 ? QString() : t.mid(punto + 1);
    int inicio = 0;
    while (inicio < entera.size() - 1 && entera[inicio] == '0')
        ++inicio;
    entera = entera.mid(inicio);
    if (entera.isEmpty())
        entera = "0";
}

// "1.234.567" -> "1234567" when the dots separate groups of three digits.
bool quitarMiles(const QString &t, QString *salida)
{
    // The first group has one to three digits and the others exactly three, so "1.23" and
    // "1234.567" are refused. The output is written last, which lets a caller pass one string as
    // both input and output.
    const QStringList grupos = t.split('.');
    if (grupos.isEmpty() || grupos[0].isEmpty() || grupos[0].size() > 3 || !TodoDigitos(grupos[0]))
        return false;
    for (int i = 1; i < grupos.size(); ++i)
        if (grupos[i].size() != 3 || !TodoDigitos(grupos[i]))
            return false;
    *salida = grupos.join(QString());
    return true;
}

}

QString DecimalCorto(double valor)
{
    // Infinity and NaN have no decimal form, so they become "0".
    if (!std::isfinite(valor))
        return "0";
    // The fewest digits that read back as the same double, without an exponent: 0.1 gives "0.1".
    QString t = QString::number(valor, 'f', QLocale::FloatingPointShortest);
    if (t == "-0")
        t = "0";
    return t;
}

// Rounds halves away from zero by looking at the first dropped digit alone, so "2.675" with two
// decimals gives "2.68". Shorter fractions are padded: "1.5" gives "1.50".
QString RedondearDecimal(const QString &decimal, int decimales)
{
    decimales = std::clamp(decimales, 0, 18);
    bool negativo;
    QString entera, fraccion;
    partir(decimal, negativo, entera, fraccion);
    if (fraccion.size() <= decimales) {
        fraccion = fraccion.leftJustified(decimales, '0');
    } else {
        const bool subir = fraccion[decimales] >= '5';
        fraccion = fraccion.left(decimales);
        if (subir) {
            // Adds one unit at the last kept digit, carrying to the left.
            QString digitos = entera + fraccion;
            // With "9.995" and two decimals the kept digits "999" become "000", the carry runs off
            // the left and a "1" is put in front; "1000" is then split into "10" and "00".
            int i = digitos.size() - 1;
            while (i >= 0) {
                if (digitos[i] == '9') {
                    digitos[i] = '0';
                    --i;
                } else {
                    digitos[i] = QChar(digitos[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                digitos.prepend('1');
            entera = digitos.left(digitos.size() - decimales);
            fraccion = digitos.right(decimales);
        }
    }
    // A negative number that rounds to zero loses its sign: "-0.004" with two decimals gives
    // "0.00".
    bool cero = true;
    for (QChar c : entera + fraccion)
        if (c != '0') {
            cero = false;
            break;
        }
    QString r = (negativo && !cero) ? "-" + entera : entera;
    if (decimales > 0)
        r += '.' + fraccion;
    return r;
}

QString DecimalATextoEs(const QString &decimal, bool miles)
{
    bool negativo;
    QString entera, fraccion;
    partir(decimal, negativo, entera, fraccion);
    if (miles) {
        // Goes from right to left so that a dot inserted does not shift the places still to come:
        // "1234567" becomes "1234.567" and then "1.234.567".
        for (int i = entera.size() - 3; i > 0; i -= 3)
            entera.insert(i, '.');
    }
    bool cero = true;
    for (QChar c : entera + fraccion)
        if (c != '0' && c != '.') {
            cero = false;
            break;
        }
    QString r = (negativo && !cero) ? "-" + entera : entera;
    if (!fraccion.isEmpty())
        r += ',' + fraccion;
    return r;
}

bool LeerDecimalEs(const QString &texto, QString *decimal)
{
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith('-')) {
        negativo = true;
        t.remove(0, 1);
    }
    // Nothing typed yet, a lone sign or a lone separator reads as zero.
    if (t.isEmpty() || t == "," || t == ".") {
        *decimal = "0";
        return true;
    }
    QString entera, fraccion;
    const int coma = t.indexOf(',');
    if (coma >= 0) {
        if (t.indexOf(',', coma + 1) >= 0)
            return false;
        entera = t.left(coma);
        fraccion = t.mid(coma + 1);
        // With a comma present the dots can only separate thousands: "1.234,5" gives "1234.5",
        // while "1.23,5" is refused.
        if (entera.contains('.') && !quitarMiles(entera, &entera))
            return false;
    } else if (t.count('.') == 1) {
        // A single dot without a comma is the decimal separator, so "150.000" reads as 150 here;
        // LeerNumeroPegado reads it as 150000.
        const int punto = t.indexOf('.');
        entera = t.left(punto);
        fraccion = t.mid(punto + 1);
    } else if (t.count('.') > 1) {
        if (!quitarMiles(t, &entera))
            return false;
    } else {
        entera = t;
    }
    if (!TodoDigitos(entera) || !TodoDigitos(fraccion) || (entera.isEmpty() && fraccion.isEmpty()))
        return false;
    if (entera.isEmpty())
        entera = "0";
    QString r = (negativo ? "-" : "") + entera;
    if (!fraccion.isEmpty())
        r += '.' + fraccion;
    bool ceroTotal = true;
    for (QChar c : entera + fraccion)
        if (c != '0') {
            ceroTotal = false;
            break;
        }
    if (ceroTotal && negativo)
        r.remove(0, 1);
    *decimal = r;
    return true;
}

bool LeerNumeroPegado(const QString &texto, QString *decimal)
{
    QString t = texto.trimmed();
    const int coma = int(t.indexOf(','));
    const QString entera = coma < 0 ? t : t.left(coma);
    if (entera.contains('.')) {
        const bool negativo = entera.startsWith('-');
        QString sinMiles;
        // The minus is set aside first, since it would otherwise count as a character of the first
        // group, and is put back below.
        if (!quitarMiles(entera.mid(negativo ? 1 : 0), &sinMiles))
            return false;
        t = (negativo ? QStringLiteral("-") : QString()) + sinMiles + (coma < 0 ? QString() : t.mid(coma));
    }
    bool hayDigito = false;
    for (const QChar c : t)
        hayDigito = hayDigito || (c >= '0' && c <= '9');
    // A digit is required because LeerDecimalEs would take an empty text or a lone comma as zero.
    // A dot still left stands after the comma, so "1,234.56" is refused.
    return hayDigito && !t.contains('.') && LeerDecimalEs(t, decimal);
}
