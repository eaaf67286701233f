#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <iosfwd>
#include <optional>
#include <vector>

class QDebug;

// How a result with more decimals than wanted is brought back.
enum class ModoRedondeo {
    MitadPar,         // halves go to the even neighbour (results computed in memory)
    MitadLejosDeCero, // halves go away from zero (display masks, rounding for receipts)
    HaciaCero         // the extra decimals are dropped (integer part of a value)
};

// An amount of money, a rate or a percentage: a signed fixed-point number with
// four decimals, kept as the amount times 10 000 in an int64 ("crudo"). The
// same integer is what the database stores in its money columns.
//
// Addition and subtraction are exact. Products and quotients go through a
// 128-bit intermediate and are rounded to four decimals once, with an explicit
// mode (half to even unless told otherwise). A result that does not fit throws
// ErrorVardelia("Importe fuera de rango") instead of wrapping around.
// The range is symmetric: ±922 337 203 685 477.5807 (the most negative int64 is
// not a valid amount, so negating or taking Abs() never fails).
//
// No floating point is used in the arithmetic: DesdeDouble() is only for values
// that come from outside (spreadsheet cells) and ADouble() only for display or
// export.
class Importe
{
public:
    static constexpr qint64 Escala = 10000; // crudo of 1.0000
    static constexpr int Decimales = 4;

    Importe() = default; // zero

    // The stored integer (amount × 10 000).
    static Importe DesdeCrudo(qint64 crudo);
    qint64 Crudo() const { return m_crudo; }

    // A whole number of units: DesdeEntero(5) is 5.0000.
    static Importe DesdeEntero(qint64 unidades);

    // Plain decimal text in C form: optional sign, digits, optionally "." or ","
    // as decimal separator and more digits ("-1234.5678", "1234,5", ".5").
    // Blanks around the text are ignored; thousands separators, exponents and
    // anything else are refused. Decimals beyond the fourth are rounded half
    // away from zero ("0.00005" reads as 0.0001), as an amount typed by hand is
    // expected to be.
    // With `ok`, a bad or out-of-range text sets *ok to false and gives zero;
    // without it, the same text throws ErrorVardelia.
    static Importe DesdeTexto(const QString &texto, bool *ok = nullptr);

    // Plain C form with four decimals: "-1234.5000".
    QString ATexto() const;
    // Plain C form with the given number of decimals (no point for 0), rounded
    // with `modo`; by default half away from zero, like the display masks.
    // More than four decimals are padded with zeros.
    QString ATexto(int decimales, ModoRedondeo modo = ModoRedondeo::MitadLejosDeCero) const;

    // A floating value from outside the system (a spreadsheet cell). The value
    // is taken as the shortest decimal that reads back as the same double
    // (2.675 is 2.675, not 2.67499999…) and then rounded to four decimals.
    // NaN, infinities and values out of range throw ErrorVardelia.
    static Importe DesdeDouble(double valor, ModoRedondeo modo);
    // Only for display and export: never compute with it.
    double ADouble() const;

    // Integer part (units), cut towards zero: -12.9 gives -12.
    qint64 ParteEntera() const { return m_crudo / Escala; }

    // Exact arithmetic.
    Importe operator+(const Importe &otro) const;
    Importe operator-(const Importe &otro) const;
    Importe operator-() const { return Construir(-m_crudo); }
    Importe &operator+=(const Importe &otro) { return *this = *this + otro; }
    Importe &operator-=(const Importe &otro) { return *this = *this - otro; }
    Importe MultiplicarEntero(qint64 factor) const;

    // this × otro (amount × rate), rounded once to four decimals.
    Importe Multiplicar(const Importe &otro, ModoRedondeo modo = ModoRedondeo::MitadPar) const;
    // this / divisor, rounded once to four decimals. Throws on a zero divisor.
    Importe Dividir(const Importe &divisor, ModoRedondeo modo = ModoRedondeo::MitadPar) const;
    Importe DividirEntero(qint64 divisor, ModoRedondeo modo = ModoRedondeo::MitadPar) const;
    // this × porcentaje / 100, where porcentaje is a percent value (21 for 21 %),
    // rounded once to four decimals.
    Importe Porcentaje(const Importe &porcentaje, ModoRedondeo modo = ModoRedondeo::MitadPar) const;

    // Rounded to `decimales` (0 to 4) in one step; halves of negative amounts
    // are treated like those of positive ones (-2.5 half away gives -3, half to
    // even gives -2). More than four decimals leave the amount as it is; a
    // negative count throws ErrorVardelia (so does ATexto).
    Importe Redondear(int decimales, ModoRedondeo modo) const;

    bool EsCero() const { return m_crudo == 0; }
    Importe Abs() const { return Construir(m_crudo < 0 ? -m_crudo : m_crudo); }
    int Signo() const { return (m_crudo > 0) - (m_crudo < 0); }

    friend bool operator==(const Importe &, const Importe &) = default;
    friend std::strong_ordering operator<=>(const Importe &, const Importe &) = default;

    // Database values: the crudo as a qint64.
    QVariant AVariant() const { return QVariant(m_crudo); }
    // Reads a crudo as a driver returns it: an integer, a text of digits with an
    // optional "-" (SQLite may give text), a double holding a whole number, or
    // an Importe held in a QVariant. A null value reads as zero (an empty money
    // column). Anything else throws ErrorVardelia.
    static Importe DesdeVariant(const QVariant &valor);

private:
    static Importe Construir(qint64 crudo)
    {
        Importe i;
        i.m_crudo = crudo;
        return i;
    }

    qint64 m_crudo = 0;
};

Q_DECLARE_METATYPE(Importe)

// An amount as a bound value or a dataset cell: the Importe itself (AVariant
// gives its crudo instead).
inline QVariant Dinero(const Importe &i)
{
    return QVariant::fromValue(i);
}

// Spreads `total` over parts in proportion to `pesos`, where `entero` is the
// weight of the whole (100 for percentages and coefficients): part i is
// total × pesos[i] / entero to `decimales` decimals (2: cents), and the
// units that cutting leaves go, one each, to the parts with the largest
// remainders (on equal remainders the later part first), so that the parts
// add up to total × (sum of the weights) / entero rounded half away from
// zero, and each part is within one unit of its exact share. When the
// weights make the whole the parts add up to `total` exactly: what `total`
// carries below the last decimal goes to the last part with a weight. A
// negative total gives the parts of its absolute value, negated. This is the
// one routine for every amount divided by weights (a settlement over its
// units' coefficients, the fee division among partners, an expense over the
// business units, a price over its instalments). ErrorVardelia when
// `entero` is 0, `decimales` is not 0 to 4, or a part does not fit.
std::vector<Importe> RepartirImporte(const Importe &total, const std::vector<Importe> &pesos, const Importe &entero,
                                     int decimales = 2);

// Amounts to be printed each to `decimales` decimals (2: cents) so that
// what is printed adds up to their sum printed the same way (or to `suma`,
// when given, printed so: a total the caller prints that the amounts add up
// to but for what lies below the last decimal): each amount rounded half
// away from zero (as the display masks round), then the units that leaves
// between the rounded amounts' sum and that total taken from the amounts
// rounded farthest up, or given to those rounded farthest down, one unit
// each (on equal distance the later amount first). Each amount stays within
// one unit of its own value when the total is their sum. ErrorVardelia when
// `decimales` is not 0 to 4.
std::vector<Importe> RedondearConSuma(const std::vector<Importe> &montos, int decimales = 2,
                                      const std::optional<Importe> &suma = std::nullopt);

// "-1234.5000": test failure messages and logs.
std::ostream &operator<<(std::ostream &os, const Importe &importe);
QDebug operator<<(QDebug dbg, const Importe &importe);
