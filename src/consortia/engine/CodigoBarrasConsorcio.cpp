/*
 * Builds the digit strings of the open and closed payment codes and turns such a string into the
 * bytes a bar-code font draws. Both builders check the collector data and the unit's numbers
 * first, join fixed-width fields into a 54-digit body and let conDigitos append the two check
 * digits. The closed one takes its due-date amounts from CalcularImportesVencimientos, which in
 * turn prices each block through ImporteAlVencimiento. Nothing is shared between calls: refusals
 * travel back as text in the result.
 */
#include "consortia/engine/CodigoBarrasConsorcio.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "consortia/engine/CuentaUnidadFuncional.h"

namespace {

// Pads but never cuts: a number wider than ancho comes back longer and would shift every later
// field, so callers check ranges or the resulting size.
QString relleno(qint64 n, int ancho)
{
    return QString::number(n).rightJustified(ancho, QLatin1Char('0'));
}

// 5 March 2024 gives "240305".
QString fechaAAMMDD(const QDate &d)
{
    return relleno(d.year() % 100, 2) + relleno(d.month(), 2) + relleno(d.day(), 2);
}

QDate ultimoDiaDelMes(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// The second digit is computed over the body with the first digit already appended, so the order
// matters.
QString conDigitos(const QString &cuerpo)
{
    const int d1 = DigitoVerificadorConsorcio(cuerpo);
    const QString con1 = cuerpo + QString::number(d1);
    return con1 + QString::number(DigitoVerificadorConsorcio(con1));
}

// The common part of both codes: the numbers of the agency and the payer.
QString validarComun(const QString &codEnte, const QString &convenio, int idConsorcio, int numero)
{
    if (!ValidarDatosRecaudacion(codEnte, convenio).isEmpty())
        return QStringLiteral("los datos del ente recaudador no están configurados");
    if (idConsorcio < 0 || idConsorcio > 9999)
        return QStringLiteral("el código del consorcio (%1) tiene más de 4 dígitos").arg(idConsorcio);
    if (numero < 0 || numero > 9999)
        return QStringLiteral("el número de la unidad (%1) tiene más de 4 dígitos").arg(numero);
    return {};
}

} // namespace

Importe ImporteAlVencimiento(const Importe &capital, const Importe &mora, const Importe &tasa, int periodos)
{
    // Without positive capital only the interest drops out; mora is still added.
    const Importe interes = capital > Importe() ? InteresConsorcio(capital, tasa, periodos) : Importe();
    return capital + interes + mora;
}

int DigitoVerificadorConsorcio(const QString &digitos)
{
    static const int pesos[] = {3, 5, 7, 9};
    int suma = 0;
    for (int i = 0; i < digitos.size(); ++i) {
        // A character that is not a digit adds nothing but still uses up its position's weight.
        // For "12345" the sum is 1 + 6 + 15 + 28 + 45 = 95, half of it is 47, and the check digit
        // is 7.
        const int d = digitos.at(i).digitValue();
        const int peso = i == 0 ? 1 : pesos[(i - 1) % 4];
        suma += (d < 0 ? 0 : d) * peso;
    }
    return (suma / 2) % 10;
}

QString ImporteEnCentavos(const Importe &importe, int ancho)
{
    // Rounding comes before the integer division, which would otherwise just cut off fractions of
    // a cent. 123.45 gives "0012345"; with seven digits the largest amount that fits is 99999.99.
    const qint64 centavos = importe.Redondear(2, ModoRedondeo::MitadLejosDeCero).Abs().Crudo() / 100;
    const QString t = relleno(centavos, ancho);
    return t.size() > ancho ? QString() : t;
}

QStringList ValidarDatosRecaudacion(const QString &codEnte, const QString &convenio)
{
    QStringList r;
    if (codEnte.size() != 5 || !TodoDigitos(codEnte))
        r << QStringLiteral("- El código de ente recaudador de consorcios debe tener 5 dígitos.");
    if (convenio.size() != 10 || !TodoDigitos(convenio))
        r << QStringLiteral("- El número de convenio de recaudación de consorcios debe tener 10 dígitos.");
    return r;
}

QString DigitosUnidad(int idConsorcio, int numero)
{
    if (idConsorcio < 0 || idConsorcio > 9999 || numero < 0 || numero > 9999)
        return {};
    return relleno(idConsorcio, 4) + relleno(numero, 4);
}

ResultadoCodigo ArmarCodigoDeBarras(const QString &codEnte, const QString &convenio, int idConsorcio, int numero)
{
    ResultadoCodigo r;
    r.motivo = validarComun(codEnte, convenio, idConsorcio, numero);
    if (!r.motivo.isEmpty())
        return r;
    // The 31 zeros stand in for the date, total and both blocks (6 + 7 + 9 + 9), keeping the
    // agreement number at the same position as in the closed code.
    r.codigo = conDigitos(codEnte + DigitosUnidad(idConsorcio, numero) + QString(31, QLatin1Char('0')) + convenio);
    return r;
}

ImportesVencimientos CalcularImportesVencimientos(const DatosCodigoCerrado &d)
{
    ImportesVencimientos v;
    if (!d.primerVto.isValid())
        return v;
    // With due dates 10 and 20 March, dias2 is 10 and dias3 is 11, so per day block 3 charges 21
    // days. Without a second date block 2 runs to 31 March: dias2 is 21 and dias3 is 0.
    const QDate fin = ultimoDiaDelMes(d.primerVto);
    v.finBloque2 = d.segundoVto.isValid() ? d.segundoVto : fin;
    v.dias2 = qAbs(d.primerVto.daysTo(v.finBloque2));
    v.dias3 = qAbs(v.finBloque2.daysTo(fin));
    v.hay2 = d.interesVto > Importe();
    v.bloque2 = v.hay2 && d.segundoVto.isValid();
    if (v.hay2)
        v.monto2 = ImporteAlVencimiento(d.capital, d.mora, d.interesVto, d.porDia ? int(v.dias2) : 1);
    v.hay3 = d.segundoVto.isValid() && d.aplicaVto2 && d.interesVto2 > Importe();
    if (v.hay3)
        v.monto3 = ImporteAlVencimiento(d.capital, d.mora, d.interesVto2, d.porDia ? int(v.dias2 + v.dias3) : 1);
    return v;
}

ResultadoCodigo ArmarCodigoDeBarrasConImportes(const DatosCodigoCerrado &d)
{
    ResultadoCodigo r;
    // Tested before the collector data, so a line with nothing to pay reports no reason even when
    // that data is not configured.
    if (d.total <= Importe())
        return r;
    r.motivo = validarComun(d.codEnte, d.convenio, d.idConsorcio, d.numero);
    if (!r.motivo.isEmpty())
        return r;
    if (!d.primerVto.isValid()) {
        r.motivo = QStringLiteral("falta la fecha del primer vencimiento");
        return r;
    }
    const QString total = ImporteEnCentavos(d.total);
    if (total.isEmpty()) {
        r.motivo = QStringLiteral("el total no entra en 7 dígitos");
        return r;
    }
    const ImportesVencimientos v = CalcularImportesVencimientos(d);
    // An absent block keeps its nine zeros so the fields after it stay in place.
    QString bloque2 = QStringLiteral("00") + QString(7, QLatin1Char('0'));
    if (v.bloque2) {
        const QString monto = ImporteEnCentavos(v.monto2);
        // A count of 100 days or more would widen the two-digit field, so it refuses the whole
        // code.
        if (v.dias2 > 99 || monto.isEmpty()) {
            r.motivo = v.dias2 > 99 ? QStringLiteral("los días al segundo vencimiento no entran en 2 dígitos")
                                    : QStringLiteral("el importe al segundo vencimiento no entra en 7 dígitos");
            return r;
        }
        bloque2 = relleno(v.dias2, 2) + monto;
    }
    QString bloque3 = QStringLiteral("00") + QString(7, QLatin1Char('0'));
    if (v.hay3) {
        const QString monto = ImporteEnCentavos(v.monto3);
        if (v.dias3 > 99 || monto.isEmpty()) {
            r.motivo = v.dias3 > 99 ? QStringLiteral("los días al fin de mes no entran en 2 dígitos")
                                    : QStringLiteral("el importe luego del segundo vencimiento no entra en 7 dígitos");
            return r;
        }
        bloque3 = relleno(v.dias3, 2) + monto;
    }
    r.codigo = conDigitos(d.codEnte + DigitosUnidad(d.idConsorcio, d.numero) + fechaAAMMDD(d.primerVto) + total
                          + bloque2 + bloque3 + d.convenio);
    return r;
}

QByteArray TextoCodigoDeBarras(const QString &digitos)
{
    QString d;
    for (QChar c : digitos.trimmed())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    if (d.size() % 2 != 0)
        d += QLatin1Char('0');
    QByteArray r;
    r.append(char(203));
    for (int i = 0; i < d.size(); i += 2) {
        const int v = d.mid(i, 2).toInt();
        // "07" becomes byte 40, "93" becomes 126 and "94" jumps to 197. Pairs end at 202, so none
        // can be taken for the start or stop character.
        r.append(char(v < 94 ? v + 33 : v + 103));
    }
    r.append(char(204));
    r.append(' ');
    return r;
}
