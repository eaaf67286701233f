/*
 * Does exact decimal arithmetic on amounts held as one signed 64-bit count of ten-thousandths (the
 * crudo), so that 12.5 is 125000. Arithmetic widens to 128 bits, rounds at most once in
 * DividirRedondeando, and passes EnRango before Construir makes the result, so an amount that does
 * not fit throws instead of wrapping. Text and doubles are both reduced to a string of decimal
 * digits and a power of ten, which CrudoDesdeDigitos rounds. The two list functions at the end
 * round or split amounts and then hand out the leftover units, so that the parts agree with a
 * total.
 */
#include "plataforma/Importe.h"
#include "plataforma/Errores.h"

#include <QDebug>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using Entero128 = __int128;
using Natural128 = unsigned __int128;

// The range is symmetric: the most negative int64 is left out.
constexpr qint64 kMaximo = std::numeric_limits<qint64>::max();

[[noreturn]] void FueraDeRango(const QString &detalle = {})
{
    throw ErrorVardelia(QStringLiteral("Importe fuera de rango"), detalle);
}

// The detail text is only built when the value does not fit.
template<typename Detalle>
qint64 EnRango(Entero128 valor, Detalle detalle)
{
    // The lower bound is negated in 128 bits and leaves out the most negative int64, so negating
    // an accepted crudo cannot overflow.
    if (valor > kMaximo || valor < -Entero128(kMaximo))
        FueraDeRango(detalle());
    return static_cast<qint64>(valor);
}

void VerificarDecimales(int decimales)
{
    if (decimales < 0)
        throw ErrorVardelia(QStringLiteral("Cantidad de decimales no válida"),
                            QString::number(decimales));
}

// n / d rounded to a whole number with the given mode. d is not zero.
Entero128 DividirRedondeando(Entero128 n, Entero128 d, ModoRedondeo modo)
{
    // Changing both signs keeps the quotient and leaves d positive, which the comparisons with
    // dobleResto below rely on.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Entero128 cociente = n / d;  // cut towards zero
    Entero128 resto = n % d;     // same sign as n
    if (resto == 0 || modo == ModoRedondeo::HaciaCero)
        return cociente;
    // Comparing twice the remainder with d finds the half without fractions, also for an odd d.
    const Entero128 dobleResto = 2 * (resto < 0 ? -resto : resto);
    // The sign comes from n because the quotient may already be 0: -7 / 10 is cut to 0 and must
    // still round to -1.
    const int signo = n < 0 ? -1 : 1;
    bool alejar = false;
    switch (modo) {
    case ModoRedondeo::MitadLejosDeCero:
        alejar = dobleResto >= d;
        break;
    case ModoRedondeo::MitadPar:
        // An exact half goes to the even neighbour: -25 / 10 is cut to -2 with remainder -5, twice
        // which equals d, and -2 is even, so it stays; MitadLejosDeCero would give -3.
        alejar = dobleResto > d || (dobleResto == d && cociente % 2 != 0);
        break;
    case ModoRedondeo::HaciaCero:
        break;
    }
    return alejar ? cociente + signo : cociente;
}

// The amount (negativo ? -1 : 1) × digitos × 10^exponente as a crudo, rounded
// to four decimals with `modo`, working on the decimal digits themselves so
// that no precision is lost however many there are. False when out of range.
bool CrudoDesdeDigitos(bool negativo, std::string_view digitos, long exponente,
                       ModoRedondeo modo, qint64 *crudo)
{
    // Power of ten still to apply once the amount is counted in ten-thousandths; when negative,
    // that many digits at the end are dropped.
    const long desplazamiento = exponente + Importe::Decimales;
    const long largo = static_cast<long>(digitos.size());
    const long sobrantes = desplazamiento < 0 ? -desplazamiento : 0;

    Natural128 valor = 0;
    bool alejar = false;
    // When equal, no digit is kept but the first one dropped can still round up: 0.00005 as digit
    // 5 and exponent -5 becomes crudo 1 when halves go away from zero.
    if (sobrantes <= largo) {
        const long conservados = largo - sobrantes;
        for (long i = 0; i < conservados; ++i) {
            valor = valor * 10 + static_cast<unsigned>(digitos[i] - '0');
            // Checked at each digit, so valor is never above the maximum before the next
            // multiplication and a very long text cannot overflow the 128 bits.
            if (valor > static_cast<Natural128>(kMaximo))
                return false;
        }
        if (sobrantes > 0) {
            const int primero = digitos[conservados] - '0';
            bool restoNoCero = false;
            // Any non-zero digit after the first one dropped puts the value above the half, which
            // MitadPar must tell from an exact tie.
            for (long i = conservados + 1; i < largo; ++i)
                restoNoCero = restoNoCero || digitos[i] != '0';
            switch (modo) {
            case ModoRedondeo::MitadLejosDeCero:
                alejar = primero >= 5;
                break;
            case ModoRedondeo::MitadPar:
                alejar = primero > 5 || (primero == 5 && (restoNoCero || valor % 2 != 0));
                break;
            case ModoRedondeo::HaciaCero:
                break;
            }
        }
    }
    // else: every digit lies below the fifth decimal's half, so the value is 0.

    if (alejar)
        ++valor;
    // Stopping at 0 keeps a zero with a huge exponent from looping for nothing; any other value
    // leaves through the range check after a few steps.
    for (long i = 0; i < desplazamiento && valor != 0; ++i) {
        valor *= 10;
        if (valor > static_cast<Natural128>(kMaximo))
            return false;
    }
    // Rounding up may have just passed the maximum, and the loop above does not run when digits
    // were dropped.
    if (valor > static_cast<Natural128>(kMaximo))
        return false;
    *crudo = negativo ? -static_cast<qint64>(valor) : static_cast<qint64>(valor);
    return true;
}

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

Importe Importe::DesdeCrudo(qint64 crudo)
{
    // The one int64 outside the symmetric range; every other value is accepted as it stands.
    if (crudo == std::numeric_limits<qint64>::min())
        FueraDeRango(QString::number(crudo));
    return Construir(crudo);
}

Importe Importe::DesdeEntero(qint64 unidades)
{
    return Construir(EnRango(Entero128(unidades) * Escala, [&] { return QString::number(unidades); }));
}

// Accepts an optional sign in first place, ASCII digits and one separator, point or comma. There
// is no thousands grouping: "1.234" is 1.234 and "1.234,5" is refused, while ".5" and "5." are
// accepted. With `ok` given, a failure sets it to false and returns a default amount; without it,
// a failure throws, with different messages for bad text and for an amount out of range.
Importe Importe::DesdeTexto(const QString &texto, bool *ok)
{
    const QString limpio = texto.trimmed();
    bool negativo = false;
    bool conSeparador = false;
    std::string digitos;
    long decimales = 0;
    bool valido = !limpio.isEmpty();
    for (qsizetype i = 0; valido && i < limpio.size(); ++i) {
        const QChar c = limpio.at(i);
        if (EsDigito(c)) {
            digitos.push_back(static_cast<char>(c.unicode()));
            if (conSeparador)
                ++decimales;
        } else if (i == 0 && (c == u'-' || c == u'+')) {
            negativo = c == u'-';
        } else if (!conSeparador && (c == u'.' || c == u',')) {
            conSeparador = true;
        } else {
            valido = false;
        }
    }
    // A sign or a separator alone reaches this point without digits and is refused.
    valido = valido && !digitos.empty();

    qint64 crudo = 0;
    // The digits are gathered without the separator, so the count of decimals goes in as a
    // negative exponent: "12,5" is 125 with exponent -1.
    bool enRango = valido
        && CrudoDesdeDigitos(negativo, digitos, -decimales, ModoRedondeo::MitadLejosDeCero, &crudo);
    if (ok)
        *ok = enRango;
    if (enRango)
        return Construir(crudo);
    if (!ok) {
        const QString detalle = QStringLiteral("\"%1\"").arg(texto);
        if (valido)
            FueraDeRango(detalle);
        throw ErrorVardelia(QStringLiteral("Importe no válido"), detalle);
    }
    return {};
}

QString Importe::ATexto() const
{
    // With all four decimals shown the divisor is 1, so nothing is rounded and the mode has no
    // effect.
    return ATexto(Decimales, ModoRedondeo::MitadPar);
}

// For 2.675 with two decimals, potencia is 100 and 26750 / 100 is a tie that MitadPar takes to
// 268, shown as "2.68". Decimals beyond the fourth are filled with zeros.
QString Importe::ATexto(int decimales, ModoRedondeo modo) const
{
    VerificarDecimales(decimales);
    // Rounded in 128 bits, so that even the largest amount can be shown.
    const int mostrados = std::min(decimales, int(Decimales));
    qint64 potencia = 1;
    for (int i = 0; i < mostrados; ++i)
        potencia *= 10;
    const Entero128 valor = DividirRedondeando(m_crudo, Escala / potencia, modo);
    const quint64 absoluto = static_cast<quint64>(valor < 0 ? -valor : valor);
    // The sign is taken from the rounded value, so -0.004 with two decimals gives "0.00" and not
    // "-0.00".
    QString texto = valor < 0 ? QStringLiteral("-") : QString();
    texto += QString::number(absoluto / quint64(potencia));
    if (decimales > 0) {
        texto += u'.';
        // Padded on the left to the decimals shown: a remainder of 5 with two decimals must read
        // "05".
        texto += QStringLiteral("%1").arg(absoluto % quint64(potencia), mostrados, 10, QChar(u'0'));
        if (decimales > mostrados)
            texto += QString(decimales - mostrados, u'0');
    }
    return texto;
}

// Rounds the decimal number a person would read, not the binary value behind it: 2.675 counts as
// an exact half at two decimals although the double lies slightly off it. Infinity and NaN throw.
Importe Importe::DesdeDouble(double valor, ModoRedondeo modo)
{
    if (!std::isfinite(valor))
        throw ErrorVardelia(QStringLiteral("Importe no válido"), QString::number(valor));

    // Shortest text that reads back as the same double, e.g. "-2.675e+00".
    char buffer[64];
    const auto resultado = std::to_chars(buffer, buffer + sizeof buffer, valor,
                                         std::chars_format::scientific);
    const std::string_view texto(buffer, resultado.ptr - buffer);

    bool negativo = false;
    std::string digitos;
    long decimales = 0;
    bool enFraccion = false;
    size_t i = 0;
    if (i < texto.size() && texto[i] == '-') {
        negativo = true;
        ++i;
    }
    for (; i < texto.size() && texto[i] != 'e'; ++i) {
        if (texto[i] == '.') {
            enFraccion = true;
        } else {
            digitos.push_back(texto[i]);
            if (enFraccion)
                ++decimales;
        }
    }
    long exponente = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
    // read.
    if (i < texto.size())
        std::from_chars(texto.data() + i + 1 + (texto[i + 1] == '+'), texto.data() + texto.size(), exponente);

    qint64 crudo = 0;
    // "2.675e+00" gives digits 2675 with three decimals, hence exponent -3 and crudo 26750.
    if (!CrudoDesdeDigitos(negativo, digitos, exponente - decimales, modo, &crudo))
        FueraDeRango(QString::fromLatin1(texto.data(), qsizetype(texto.size())));
    return Construir(crudo);
}

double Importe::ADouble() const
{
    // The result is the nearest double, so large amounts may lose their last decimals; DesdeDouble
    // need not give the same amount back.
    return static_cast<double>(m_crudo) / static_cast<double>(Escala);
}

Importe Importe::operator+(const Importe &otro) const
{
    return Construir(EnRango(Entero128(m_crudo) + otro.m_crudo, [&] { return ATexto() + " + " + otro.ATexto(); }));
}

Importe Importe::operator-(const Importe &otro) const
{
    return Construir(EnRango(Entero128(m_crudo) - otro.m_crudo, [&] { return ATexto() + " - " + otro.ATexto(); }));
}

Importe Importe::MultiplicarEntero(qint64 factor) const
{
    return Construir(EnRango(Entero128(m_crudo) * factor, [&] { return ATexto() + " * " + QString::number(factor); }));
}

Importe Importe::Multiplicar(const Importe &otro, ModoRedondeo modo) const
{
    const Entero128 producto = Entero128(m_crudo) * otro.m_crudo; // scale 10^8
    return Construir(EnRango(DividirRedondeando(producto, Escala, modo),
                             [&] { return ATexto() + " * " + otro.ATexto(); }));
}

Importe Importe::Dividir(const Importe &divisor, ModoRedondeo modo) const
{
    if (divisor.EsCero())
        throw ErrorVardelia(QStringLiteral("División por cero"), ATexto() + " / 0");
    // The dividend is scaled up first because the two scales cancel out: 1 / 3 is 10000 × 10000 /
    // 30000, rounded to 3333, that is 0.3333.
    return Construir(EnRango(DividirRedondeando(Entero128(m_crudo) * Escala, divisor.m_crudo, modo),
                             [&] { return ATexto() + " / " + divisor.ATexto(); }));
}

Importe Importe::DividirEntero(qint64 divisor, ModoRedondeo modo) const
{
    if (divisor == 0)
        throw ErrorVardelia(QStringLiteral("División por cero"), ATexto() + " / 0");
    return Construir(EnRango(DividirRedondeando(m_crudo, divisor, modo),
                             [&] { return ATexto() + " / " + QString::number(divisor); }));
}

// Multiplies and divides in one step, so that rounding happens once: 21 % of 12.35 is 123500 ×
// 210000 / 1000000 = 25935, that is 2.5935.
Importe Importe::Porcentaje(const Importe &porcentaje, ModoRedondeo modo) const
{
    // crudo × crudo has scale 10^8; dividing by 100 as well leaves scale 10^4.
    const Entero128 producto = Entero128(m_crudo) * porcentaje.m_crudo;
    return Construir(EnRango(DividirRedondeando(producto, Entero128(Escala) * 100, modo),
                             [&] { return ATexto() + " * " + porcentaje.ATexto() + " %"; }));
}

Importe Importe::Redondear(int decimales, ModoRedondeo modo) const
{
    VerificarDecimales(decimales);
    if (decimales >= Decimales)
        return *this;
    qint64 unidad = 1;
    for (int i = decimales; i < Decimales; ++i)
        unidad *= 10;
    const Entero128 cociente = DividirRedondeando(m_crudo, unidad, modo);
    // Rounding away from zero near the limit can leave the range, so the product is made in 128
    // bits and checked.
    return Construir(EnRango(cociente * unidad, [&] { return ATexto(); }));
}

// Numbers and digit strings are taken as a crudo, not as units: an int 5 or a string "5" is
// 0.0005. Null gives a default amount, an Importe comes back as it is, and other types throw.
Importe Importe::DesdeVariant(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    // Declared to return Importe, though it always throws, so that callers can write it as their
    // return statement.
    const auto invalido = [&valor]() -> Importe {
        throw ErrorVardelia(QStringLiteral("Importe no válido"),
                            QStringLiteral("%1: \"%2\"").arg(QString::fromLatin1(valor.typeName()),
                                                             valor.toString()));
    };
    if (valor.metaType() == QMetaType::fromType<Importe>())
        return valor.value<Importe>();

    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return DesdeCrudo(valor.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = valor.toULongLong();
        // Compared while still unsigned: after the cast, a larger value would turn negative.
        if (n > quint64(kMaximo))
            FueraDeRango(QString::number(n));
        return Construir(qint64(n));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Only a whole number that a double holds exactly.
        const double d = valor.toDouble();
        // Above this, neighbouring whole numbers share one double, so the crudo meant could no
        // longer be told.
        constexpr double kExacto = 9007199254740992.0; // 2^53
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > kExacto)
            return invalido();
        return Construir(static_cast<qint64>(d));
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString texto = valor.toString();
        qsizetype inicio = texto.startsWith(u'-') ? 1 : 0;
        if (texto.size() == inicio)
            return invalido();
        // Checked by hand because toLongLong would also let surrounding spaces through; "1.5" and
        // "+5" are refused here too.
        for (qsizetype i = inicio; i < texto.size(); ++i)
            if (!EsDigito(texto.at(i)))
                return invalido();
        bool ok = false;
        const qint64 crudo = texto.toLongLong(&ok);
        if (!ok)
            FueraDeRango(texto);
        return DesdeCrudo(crudo);
    }
    default:
        return invalido();
    }
}

// Rounds each amount, then moves single units until the rounded ones add up to `suma`, or to the
// exact sum when none is given, rounded alike. Three amounts of 0.3333 at two decimals round to
// 0.33 each, 0.99 in all against 1.00, so one unit is missing and the last one becomes 0.34.
std::vector<Importe> RedondearConSuma(const std::vector<Importe> &montos, int decimales,
                                      const std::optional<Importe> &suma)
{
    if (decimales < 0 || decimales > Importe::Decimales)
        throw ErrorVardelia(QStringLiteral("Cantidad de decimales no válida"), QString::number(decimales));
    const size_t n = montos.size();
    std::vector<Importe> r(n);
    Importe exacto, redondeado;
    for (size_t i = 0; i < n; ++i) {
        r[i] = montos[i].Redondear(decimales, ModoRedondeo::MitadLejosDeCero);
        exacto += montos[i];
        redondeado += r[i];
    }
    qint64 unidad = 1;
    for (int i = decimales; i < Importe::Decimales; ++i)
        unidad *= 10;
    // Units to give (above 0) or take (below 0).
    const Importe objetivo = suma ? *suma : exacto;
    // Both sides are whole multiples of the unit, so this division is exact.
    qint64 faltan = (objetivo.Redondear(decimales, ModoRedondeo::MitadLejosDeCero) - redondeado).Crudo() / unidad;
    // An empty list must leave here, whatever `suma` asks: the loop below takes a remainder by n.
    if (faltan == 0 || n == 0)
        return r;
    // What each amount lost by rounding: the largest ones get a unit when
    // some are missing, the smallest give one back when there are too many.
    std::vector<size_t> orden(n);
    for (size_t i = 0; i < n; ++i)
        orden[i] = i;
    const auto perdido = [&](size_t i) { return montos[i].Crudo() - r[i].Crudo(); };
    std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) {
        const qint64 pa = perdido(a), pb = perdido(b);
        if (pa != pb)
            return faltan > 0 ? pa > pb : pa < pb;
        // Among equal losses the later amount comes first, so the adjustment falls at the end of
        // the list.
        return a > b;
    });
    const qint64 paso = faltan > 0 ? unidad : -unidad;
    // Goes round the list again when a given `suma` is more than n units away, so the loop ends
    // only when the total is met.
    for (size_t k = 0; faltan != 0; k = (k + 1) % n) {
        r[orden[k]] = Importe::DesdeCrudo(r[orden[k]].Crudo() + paso);
        faltan += faltan > 0 ? -1 : 1;
    }
    return r;
}

// Each part is total × weight / entero, rounded down to whole units, and the units left go to the
// largest remainders. Splitting 10.00 over weights 1, 1, 1 of 3 at two decimals gives 333 units
// each with equal remainders; one unit is left and the last part takes it: 3.33, 3.33, 3.34. The
// weights need not add up to `entero`; the parts then add up to their own share only.
std::vector<Importe> RepartirImporte(const Importe &total, const std::vector<Importe> &pesos, const Importe &entero,
                                     int decimales)
{
    if (decimales < 0 || decimales > Importe::Decimales)
        throw ErrorVardelia(QStringLiteral("Cantidad de decimales no válida"), QString::number(decimales));
    if (entero.EsCero())
        throw ErrorVardelia(QStringLiteral("No se puede repartir un importe sobre un entero nulo"));
    const size_t n = pesos.size();
    std::vector<Importe> partes(n);
    if (n == 0)
        return partes;
    // Worked on the absolute value of the total and a positive whole; the
    // signs are put back at the end.
    const bool negativo = total.Crudo() < 0;
    const Entero128 a = negativo ? -Entero128(total.Crudo()) : Entero128(total.Crudo());
    const int signoEntero = entero.Crudo() < 0 ? -1 : 1;
    Entero128 unidad = 1; // crudo of one unit of the last decimal kept
    for (int i = decimales; i < Importe::Decimales; ++i)
        unidad *= 10;
    // Part i in units: a × w / (W × unidad), kept as quotient and remainder.
    const Entero128 d = Entero128(entero.Crudo()) * signoEntero * unidad;
    std::vector<Entero128> cocientes(n), restos(n);
    Entero128 sumaCocientes = 0, sumaRestos = 0;
    bool sumaPesosEsEntero = false;
    {
        Entero128 sumaPesos = 0;
        for (size_t i = 0; i < n; ++i) {
            const Entero128 producto = a * (Entero128(pesos[i].Crudo()) * signoEntero);
            Entero128 q = producto / d, r = producto % d;
            // With a negative weight, -1000000000 / 3000000 is cut to -333 with remainder
            // -1000000, and becomes -334 with remainder 2000000.
            if (r < 0) { // floor, so that every remainder is 0 or more
                --q;
                r += d;
            }
            cocientes[i] = q;
            restos[i] = r;
            if (__builtin_add_overflow(sumaCocientes, q, &sumaCocientes) ||
                __builtin_add_overflow(sumaRestos, r, &sumaRestos))
                FueraDeRango(total.ATexto());
            sumaPesos += Entero128(pesos[i].Crudo()) * signoEntero;
        }
        sumaPesosEsEntero = sumaPesos == Entero128(entero.Crudo()) * signoEntero;
    }
    // Units left: the remainders' sum in units, rounded half away from zero
    // (between 0 and n).
    Entero128 sobrantes = sumaRestos / d;
    if (2 * (sumaRestos % d) >= d)
        ++sobrantes;
    std::vector<size_t> orden(n);
    for (size_t i = 0; i < n; ++i)
        orden[i] = i;
    // Largest remainder first, the later position on a tie. A weight of zero has remainder 0 and
    // comes after every positive one, so no unit reaches it.
    std::stable_sort(orden.begin(), orden.end(), [&](size_t x, size_t y) {
        return restos[x] != restos[y] ? restos[x] > restos[y] : x > y;
    });
    for (size_t k = 0; k < n && Entero128(k) < sobrantes; ++k)
        ++cocientes[orden[k]];
    Entero128 suma = 0;
    for (size_t i = 0; i < n; ++i) {
        const Entero128 crudo = cocientes[i] * unidad;
        partes[i] = Importe::DesdeCrudo(EnRango(negativo ? -crudo : crudo, [&] { return total.ATexto(); }));
        suma += crudo;
    }
    // What the total carries below the kept decimals.
    if (sumaPesosEsEntero && suma != a) {
        for (size_t i = n; i-- > 0;)
            if (!pesos[i].EsCero()) {
                const Entero128 resto = negativo ? -(a - suma) : a - suma;
                partes[i] = Importe::DesdeCrudo(
                    EnRango(Entero128(partes[i].Crudo()) + resto, [&] { return total.ATexto(); }));
                break;
            }
    }
    return partes;
}

std::ostream &operator<<(std::ostream &os, const Importe &importe)
{
    return os << importe.ATexto().toStdString();
}

QDebug operator<<(QDebug dbg, const Importe &importe)
{
    // Restores the stream's spacing on return, so nospace() does not affect what the caller writes
    // next.
    QDebugStateSaver guardar(dbg);
    dbg.nospace() << "Importe(" << qUtf8Printable(importe.ATexto()) << ')';
    return dbg;
}
