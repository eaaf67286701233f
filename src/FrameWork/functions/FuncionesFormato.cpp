#include "FrameWork/functions/FuncionesFormato.h"

#include "plataforma/Errores.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr QChar kSeparadorMiles = u'.';
constexpr QChar kSeparadorDecimal = u',';

// Digits of a non-negative whole number with "." between thousands.
QString AgruparMiles(const QString &digitos)
{
    QString resultado;
    resultado.reserve(digitos.size() + digitos.size() / 3);
    const qsizetype largo = digitos.size();
    for (qsizetype i = 0; i < largo; ++i) {
        if (i > 0 && (largo - i) % 3 == 0)
            resultado.append(kSeparadorMiles);
        resultado.append(digitos.at(i));
    }
    return resultado;
}

// The largest whole number written in words.
constexpr qint64 kMaximoEnLetras = 999999999;

[[noreturn]] void DemasiadoGrandeParaLetras(const QString &valor)
{
    throw ErrorVardelia(QStringLiteral("El importe es demasiado grande para escribirlo en letras "
                                       "(el máximo es 999.999.999,99)."),
                        valor);
}

// The words of one group of three digits (0 to 999). The units word of 1 is
// "uno " in the units group and "un " in the thousands and millions groups.
QString GrupoEnLetras(int grupo, bool esGrupoUnidades)
{
    static const char *const unidades[] = {"",      "",      "dos ",  "tres ", "cuatro ",
                                           "cinco ", "seis ", "siete ", "ocho ", "nueve "};
    static const char *const diezAQuince[] = {"diez ", "once ", "doce ", "trece ", "catorce ", "quince "};
    static const char *const decenas[] = {"",         "",          "veinte ", "treinta ", "cuarenta ",
                                          "cincuenta ", "sesenta ", "setenta ", "ochenta ", "noventa "};
    static const char *const centenas[] = {"",              "",              "doscientos ",
                                           "trescientos ",  "cuatrocientos ", "quinientos ",
                                           "seiscientos ",  "setecientos ",  "ochocientos ",
                                           "novecientos "};

    const int u = grupo % 10;
    const int d = (grupo / 10) % 10;
    const int c = grupo / 100;

    // Built from right to left: units, then tens, then hundreds.
    QString texto;
    if (u == 1)
        texto = esGrupoUnidades ? QStringLiteral("uno ") : QStringLiteral("un ");
    else
        texto = QLatin1String(unidades[u]);

    if (d == 1) {
        if (u <= 5)
            texto = QLatin1String(diezAQuince[u]);
        else
            texto = QStringLiteral("dieci") + texto;
    } else if (d >= 2) {
        if (u == 0)
            texto = QLatin1String(decenas[d]);
        else if (d == 2)
            texto = QStringLiteral("veinti") + texto;
        else
            texto = QLatin1String(decenas[d]) + QStringLiteral("y ") + texto;
    }

    if (c == 1)
        texto = (d == 0 && u == 0 ? QStringLiteral("cien ") : QStringLiteral("ciento ")) + texto;
    else if (c >= 2)
        texto = QLatin1String(centenas[c]) + texto;
    return texto;
}

// The two decimals of an amount already rounded to two decimals (0 to 99).
int Centavos(const Importe &redondeado)
{
    const qint64 crudo = redondeado.Crudo() < 0 ? -redondeado.Crudo() : redondeado.Crudo();
    return static_cast<int>((crudo / 100) % 100);
}

// Blanks trimmed by TieneTexto: spaces, control characters and any other
// white space.
bool EsBlanco(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace();
}

qint64 PotenciaDeDiez(int exponente)
{
    qint64 p = 1;
    for (int i = 0; i < exponente; ++i)
        p *= 10;
    return p;
}

} // namespace

QLocale LocaleArgentina()
{
    QLocale locale(QLocale::Spanish, QLocale::Argentina);
    // Group separators are always written (the default of the locale), and
    // the options are stated here so that no machine setting changes them.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

// ---------------------------------------------------------------------------
// Amounts

QString FormatearImporte(const Importe &importe, int decimales)
{
    if (decimales < 0)
        decimales = 0;
    // Plain C text, rounded half away from zero: "-1234.50".
    QString plano = importe.ATexto(decimales, ModoRedondeo::MitadLejosDeCero);
    bool negativo = plano.startsWith(u'-');
    if (negativo)
        plano.remove(0, 1);
    const qsizetype punto = plano.indexOf(u'.');
    const QString entero = punto < 0 ? plano : plano.left(punto);
    const QString fraccion = punto < 0 ? QString() : plano.mid(punto + 1);

    // An amount that rounds to zero is written without a sign.
    if (negativo) {
        bool todoCero = true;
        for (QChar c : plano)
            if (c != u'0' && c != u'.')
                todoCero = false;
        negativo = !todoCero;
    }

    QString resultado = AgruparMiles(entero);
    if (!fraccion.isEmpty())
        resultado += kSeparadorDecimal + fraccion;
    return negativo ? QStringLiteral("-") + resultado : resultado;
}

QString FormatearEntero(qint64 n)
{
    // The magnitude as unsigned, so that the most negative value works too.
    const quint64 magnitud = n < 0 ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n);
    const QString digitos = AgruparMiles(QString::number(magnitud));
    return n < 0 ? QStringLiteral("-") + digitos : digitos;
}

QString FormatearDinero(const Importe &importe)
{
    return FormatearImporte(importe, 2);
}

QString FormatearDineroDeColumna(const QVariant &valor)
{
    // Importe::DesdeVariant reads Null as zero, as LeerImporte does.
    return FormatearDinero(Importe::DesdeVariant(valor));
}

QString FormatearDineroOVacio(const QVariant &valor)
{
    return valor.isNull() ? QString() : FormatearDinero(Importe::DesdeVariant(valor));
}

Importe RedondearImporte(const Importe &importe)
{
    return importe.Redondear(2, ModoRedondeo::MitadLejosDeCero);
}

Importe RedondearDecimales(int decimales, const Importe &x)
{
    if (decimales >= Importe::Decimales)
        return x;
    if (decimales >= 0)
        return x.Redondear(decimales, ModoRedondeo::MitadLejosDeCero);

    // Tens, hundreds...: work on the stored integer itself.
    const int exponente = Importe::Decimales - decimales;  // 5 for tens
    if (exponente > 18)
        return Importe();  // a unit larger than any amount: everything rounds to 0
    const qint64 unidad = PotenciaDeDiez(exponente);
    const qint64 crudo = x.Crudo();
    qint64 cociente = crudo / unidad;
    const qint64 resto = crudo % unidad;
    const qint64 restoAbs = resto < 0 ? -resto : resto;
    if (restoAbs >= unidad - restoAbs)  // twice the rest reaches the unit: away from zero
        cociente += crudo < 0 ? -1 : 1;
    const __int128 resultado = static_cast<__int128>(cociente) * unidad;
    if (resultado > std::numeric_limits<qint64>::max() || resultado < -std::numeric_limits<qint64>::max())
        throw ErrorVardelia(QStringLiteral("Importe fuera de rango"), x.ATexto());
    return Importe::DesdeCrudo(static_cast<qint64>(resultado));
}

Importe ImporteComoSeMuestra(const Importe &importe, int decimales)
{
    return RedondearDecimales(decimales, importe);
}

double RedondearDecimales(int decimales, double x)
{
    if (!std::isfinite(x) || x == 0.0)
        return x;

    // The shortest decimal that reads back as x, as "d.ddddde±XX".
    char texto[64];
    const auto escrito = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::scientific);
    const std::string cientifico(texto, escrito.ptr);

    const bool negativo = cientifico.front() == '-';
    const std::size_t posE = cientifico.find('e');
    std::string digitos;
    for (std::size_t i = negativo ? 1 : 0; i < posE; ++i)
        if (cientifico[i] != '.')
            digitos.push_back(cientifico[i]);
    const long exponenteCientifico = std::stol(cientifico.substr(posE + 1));
    // x = ± digitos × 10^exponente
    const long exponente = exponenteCientifico - static_cast<long>(digitos.size() - 1);

    // Digits below 10^-decimales are dropped, rounding half away from zero.
    const long sobrantes = -exponente - decimales;
    if (sobrantes <= 0)
        return x;  // already has no more decimals than asked
    const long largo = static_cast<long>(digitos.size());
    std::string conservados;
    bool alejar = false;
    if (sobrantes < largo) {
        conservados = digitos.substr(0, static_cast<std::size_t>(largo - sobrantes));
        alejar = digitos[static_cast<std::size_t>(largo - sobrantes)] >= '5';
    } else if (sobrantes == largo) {
        conservados = "0";
        alejar = digitos[0] >= '5';
    } else {
        conservados = "0";  // every digit lies below half of the last kept place
    }
    if (alejar) {
        long i = static_cast<long>(conservados.size()) - 1;
        while (i >= 0 && conservados[static_cast<std::size_t>(i)] == '9') {
            conservados[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            conservados.insert(conservados.begin(), '1');
        else
            ++conservados[static_cast<std::size_t>(i)];
    }

    const std::string resultadoTexto =
        (negativo ? "-" : "") + conservados + "e" + std::to_string(-static_cast<long>(decimales));
    double resultado = 0.0;
    const auto leido = std::from_chars(resultadoTexto.data(), resultadoTexto.data() + resultadoTexto.size(), resultado);
    if (leido.ec == std::errc::result_out_of_range)  // rounded up past the largest double
        return negativo ? -HUGE_VAL : HUGE_VAL;
    return resultado;
}

// ---------------------------------------------------------------------------
// Amounts in words

QString EnteroEnLetras(qint64 valor)
{
    if (valor <= 0)
        return QString();
    if (valor > kMaximoEnLetras)
        DemasiadoGrandeParaLetras(QString::number(valor));

    const int unidades = static_cast<int>(valor % 1000);
    const int miles = static_cast<int>((valor / 1000) % 1000);
    const int millones = static_cast<int>(valor / 1000000);

    QString texto;
    if (millones != 0)
        texto += GrupoEnLetras(millones, false)
                 + (millones == 1 ? QStringLiteral("millon ") : QStringLiteral("millones "));
    if (miles != 0)
        texto += GrupoEnLetras(miles, false) + QStringLiteral("mil ");
    texto += GrupoEnLetras(unidades, true);
    return texto;
}

QString EnteroEnLetras(const Importe &valor)
{
    return EnteroEnLetras(valor.ParteEntera());
}

QString CentavosEnLetras(const Importe &importe)
{
    const int centavos = Centavos(RedondearImporte(importe));
    if (centavos == 0)
        return QString();
    return QStringLiteral("%1/100").arg(centavos, 2, 10, QChar(u'0'));
}

QString ImporteEnLetras(const Importe &importe)
{
    const Importe redondeado = RedondearImporte(importe);
    if (redondeado.ParteEntera() > kMaximoEnLetras)
        DemasiadoGrandeParaLetras(redondeado.ATexto(2));
    QString texto = EnteroEnLetras(redondeado.ParteEntera());
    const QString centavos = CentavosEnLetras(redondeado);
    if (!centavos.isEmpty())
        texto += QStringLiteral(" con ") + centavos;
    return texto;
}

// ---------------------------------------------------------------------------
// Numbers and texts

QString ReplicarCaracter(QChar caracter, int cantidad)
{
    return cantidad <= 0 ? QString() : QString(cantidad, caracter);
}

QString LineaDePuntos(int cantidad)
{
    return ReplicarCaracter(u'.', cantidad);
}

QString NumeroConCeros(int ancho, qint64 numero)
{
    if (numero >= 0)
        return CompletarConCeros(QString::number(numero), ancho);
    const quint64 magnitud = 0 - static_cast<quint64>(numero);
    return QStringLiteral("-") + CompletarConCeros(QString::number(magnitud), ancho - 1);
}

QString CompletarConCeros(const QString &texto, int ancho)
{
    return CompletarIzquierdaCon(texto, u'0', ancho);
}

QString CompletarIzquierdaCon(const QString &texto, QChar relleno, int ancho)
{
    return texto.size() >= ancho ? texto : QString(ancho - texto.size(), relleno) + texto;
}

QString Derecha(const QString &texto, int n)
{
    return n <= 0 ? QString() : texto.right(n);
}

QString SoloDigitos(const QString &texto)
{
    QString resultado;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            resultado.append(c);
    return resultado;
}

bool TodoDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void QuitarSeparadores(QString &texto)
{
    texto.remove(u'-');
    texto.remove(u'/');
}

QString UnirPartes(const QStringList &partes, const QString &separador)
{
    QStringList con;
    for (const QString &p : partes)
        if (TieneTexto(p))
            con << p.trimmed();
    return con.join(separador);
}

QString ConRotulo(const QString &rotulo, const QString &valor)
{
    return TieneTexto(valor) ? rotulo + valor.trimmed() : QString();
}

QString LineaDireccionYTelefonos(const QString &direccion, const QString &telefonos, const QString &rotuloTelefono)
{
    return UnirPartes({direccion, ConRotulo(rotuloTelefono, telefonos)});
}

QString LineaLocalidadYHorarios(const QString &codPostal, const QString &localidad, const QString &provincia,
                                const QString &horarios, const QString &dias)
{
    const QString cp = TieneTexto(codPostal) ? QStringLiteral("(") + codPostal.trimmed() + QStringLiteral(")")
                                             : QString();
    return UnirPartes({UnirPartes({cp, localidad}, QStringLiteral(" ")), provincia, horarios, dias});
}

bool TieneTexto(const QString &texto)
{
    for (QChar c : texto)
        if (!EsBlanco(c))
            return true;
    return false;
}

QString AbreviarTexto(const QString &texto, int largo)
{
    if (largo < 0)
        largo = 0;
    if (texto.size() <= largo)
        return texto;
    qsizetype corte = largo;
    if (corte > 0 && texto.at(corte - 1).isHighSurrogate() && texto.at(corte).isLowSurrogate())
        --corte;
    return texto.left(corte) + QStringLiteral(" ...");
}

// ---------------------------------------------------------------------------
// The grids' current row

// ---------------------------------------------------------------------------
// Identifiers

int DigitoVerificadorCUIT(const QString &diezDigitos)
{
    static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    if (diezDigitos.size() != 10)
        return -1;
    int s = 0;
    for (int i = 0; i < 10; ++i) {
        const QChar c = diezDigitos.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        s += (c.unicode() - u'0') * pesos[i];
    }
    const int digito = (s * 10) % 11;
    return digito == 10 ? 0 : digito;
}

ResultadoCUIT VerificarCUIT(const QString &cuit)
{
    ResultadoCUIT r;
    if (cuit.size() != 13) {
        r.estado = ResultadoCUIT::Estado::LongitudIncorrecta;
        return r;
    }
    // Thirteen characters with more than eleven digits are refused like too
    // few: taking only the first eleven would pass a text that is no CUIT.
    const QString digitos = SoloDigitos(cuit);
    if (digitos.size() != 11) {
        r.estado = ResultadoCUIT::Estado::DigitosIncorrectos;
        return r;
    }
    r.digitoEsperado = DigitoVerificadorCUIT(digitos.left(10));
    r.estado = (digitos.at(10).unicode() - u'0') == r.digitoEsperado ? ResultadoCUIT::Estado::Valido
                                                                    : ResultadoCUIT::Estado::DigitoVerificador;
    return r;
}

QString FormatearCUIT(const QString &cuit)
{
    if (cuit.size() != 11 || SoloDigitos(cuit).size() != 11)
        return cuit;
    return cuit.left(2) + u'-' + cuit.mid(2, 8) + u'-' + cuit.right(1);
}

// ---------------------------------------------------------------------------
// E-mail syntax
//
// The address is read as Unicode code points, not bytes:
//  - local part: an atom character is a printable ASCII character (33 to 126)
//    other than ( ) < > @ , ; : \ / " . [ ], or any character beyond ASCII that
//    is a letter, mark, number, punctuation or symbol (so "josé" and "ñandú"
//    are accepted, as accented letters always were). Spaces of any kind,
//    control characters (including 127 and 128 to 159), format characters,
//    unpaired surrogates and unassigned code points are not.
//  - quoted text and a character after a backslash may hold anything except
//    control characters: a line break or NUL inside an address could end a
//    mail header or command early, so none is accepted (not only the
//    carriage return).
//  - domain: ASCII letters, digits and hyphens only; an international domain
//    must be written in its ASCII (punycode) form.

namespace {

bool EsAtomoLocal(char32_t c)
{
    if (c < 0x80) {
        if (c < 33 || c == 127)
            return false;
        switch (c) {
        case '(': case ')': case '<': case '>': case '@': case ',': case ';':
        case ':': case '\\': case '/': case '"': case '.': case '[': case ']':
            return false;
        default:
            return true;
        }
    }
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

bool EsControl(char32_t c)
{
    return c < 32 || (c >= 127 && c <= 159);
}

bool EsLetraAscii(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool EsDigitoAscii(char32_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool EsEmailValido(const QString &texto)
{
    enum class Estado {
        Inicio,
        Atomo,
        TextoEntreComillas,
        CaracterEntreComillas,
        FinComillas,
        PuntoLocal,
        EsperandoEtiqueta,
        EtiquetaDominio,
        Guion
    };

    Estado estado = Estado::Inicio;
    int puntosDominio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t c = texto.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto.at(i), texto.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return false;  // broken UTF-16
        }
        switch (estado) {
        case Estado::Inicio:
        case Estado::PuntoLocal:
            if (EsAtomoLocal(c))
                estado = Estado::Atomo;
            else if (c == '"')
                estado = Estado::TextoEntreComillas;
            else
                return false;
            break;
        case Estado::Atomo:
            if (c == '@')
                estado = Estado::EsperandoEtiqueta;
            else if (c == '.')
                estado = Estado::PuntoLocal;
            else if (!EsAtomoLocal(c))
                return false;
            break;
        case Estado::TextoEntreComillas:
            if (EsControl(c))
                return false;
            if (c == '"')
                estado = Estado::FinComillas;
            else if (c == '\\')
                estado = Estado::CaracterEntreComillas;
            break;
        case Estado::CaracterEntreComillas:
            if (EsControl(c))
                return false;
            estado = Estado::TextoEntreComillas;
            break;
        case Estado::FinComillas:
            if (c == '@')
                estado = Estado::EsperandoEtiqueta;
            else if (c == '.')
                estado = Estado::PuntoLocal;
            else
                return false;
            break;
        case Estado::EsperandoEtiqueta:
            if (!EsLetraAscii(c))
                return false;
            estado = Estado::EtiquetaDominio;
            break;
        case Estado::EtiquetaDominio:
            if (c == '.') {
                estado = Estado::EsperandoEtiqueta;
                ++puntosDominio;
            } else if (c == '-') {
                estado = Estado::Guion;
            } else if (!EsLetraAscii(c) && !EsDigitoAscii(c)) {
                return false;
            }
            break;
        case Estado::Guion:
            if (EsLetraAscii(c) || EsDigitoAscii(c))
                estado = Estado::EtiquetaDominio;
            else if (c != '-')
                return false;
            break;
        }
    }
    // At least two labels: one dot between them.
    return estado == Estado::EtiquetaDominio && puntosDominio >= 1;
}
