/*
 * Turns dates, months and payment periods into Spanish text, and does some month arithmetic. The
 * month names come from kMeses through NombreMes, which gives empty text for a number outside 1 to
 * 12, so the longer texts lose that part instead of failing. Column values go through LeerFecha
 * before they are formatted. Periods have two styles: TextoMesesDelPago joins the months with "a",
 * and TextoDeMeses, used by DescripcionPeriodo, with "...".
 */
#include "FrameWork/functions/FuncionesFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Reloj.h"

namespace {

const char *const kMeses[12] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

} // namespace

int AnioDeFecha(const QDate &fecha)
{
    // 0 stands for no date, so callers must not take it for a real year.
    return fecha.isValid() ? fecha.year() : 0;
}

int AnioEntero(const QDate &fecha)
{
    return AnioDeFecha(fecha);
}

QString NombreDiaSemana(const QDate &fecha)
{
    if (!fecha.isValid())
        return QString();
    // QDate counts Monday as 1 and Sunday as 7.
    switch (fecha.dayOfWeek()) {
    case 1: return QStringLiteral("Lunes");
    case 2: return QStringLiteral("Martes");
    case 3: return QStringLiteral("Miercoles");
    case 4: return QStringLiteral("Jueves");
    case 5: return QStringLiteral("Viernes");
    case 6: return QStringLiteral("Sábado");
    case 7: return QStringLiteral("Domingo");
    }
    return QString();
}

QString NombreMes(int mes)
{
    if (mes < 1 || mes > 12)
        return QString();
    // The table starts at 0, so month 1 is entry 0; the check above keeps the index inside it.
    return QLatin1String(kMeses[mes - 1]);
}

QString TextoMesesDelPago(int mes, int mesHasta, int anio, int anioHasta, bool conAnio)
{
    // With conAnio, month 3 of 2024 alone gives "Marzo 2024", and months 3 to 5 give "Marzo a Mayo
    // 2024".
    const QString anioTexto = conAnio ? QStringLiteral(" ") + QString::number(anio) : QString();
    if (mesHasta <= 0)
        return NombreMes(mes) + anioTexto;
    // Decided without looking at conAnio, so both years appear even when it is false: "Noviembre
    // 2023 a Febrero 2024".
    if (anioHasta > 0 && anioHasta != anio)
        return QStringLiteral("%1 %2 a %3 %4").arg(NombreMes(mes)).arg(anio).arg(NombreMes(mesHasta)).arg(anioHasta);
    return NombreMes(mes) + QStringLiteral(" a ") + NombreMes(mesHasta) + anioTexto;
}

QString MesEnLetras(int mes)
{
    if (mes == 6)
        return QStringLiteral("junio");
    return NombreMes(mes);
}

QString FechaLarga(const QDate &fecha)
{
    if (!fecha.isValid())
        return QString();
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(NombreDiaSemana(fecha))
        .arg(fecha.day())
        .arg(NombreMes(fecha.month()))
        .arg(fecha.year());
}

QString HoraActual()
{
    // The clock is read once, so hour and minute belong to the same moment even at the turn of the
    // hour.
    const QTime hora = Reloj::Ahora().time();
    return QStringLiteral("%1:%2").arg(hora.hour(), 2, 10, QChar(u'0')).arg(hora.minute(), 2, 10, QChar(u'0'));
}

QString FormatearFecha(const QDate &fecha)
{
    if (!fecha.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(fecha.day(), 2, 10, QChar(u'0'))
        .arg(fecha.month(), 2, 10, QChar(u'0'))
        .arg(fecha.year(), 4, 10, QChar(u'0'));
}

QString FormatearFechaDeColumna(const QVariant &valor)
{
    return FormatearFecha(LeerFecha(valor));
}

QString FormatearFechaOTexto(const QVariant &valor)
{
    const QDate fecha = LeerFecha(valor);
    // Content that does not read as a date is shown as it is, where FormatearFechaDeColumna would
    // give empty text.
    return fecha.isValid() ? FormatearFecha(fecha) : valor.toString();
}

int IndiceMes(int anio, int mes)
{
    // Numbers the months without a gap between years, so subtracting two indexes counts months:
    // December 2023 is 24287 and January 2024 is 24288.
    return anio * 12 + (mes - 1);
}

QDate MesMas(int mes, int anio, int meses)
{
    // Starting from day 1 keeps addMonths from shortening the day in a brief month. November 2023
    // plus 3 gives 1 February 2024, and a negative count goes back.
    return QDate(anio, mes, 1).addMonths(meses);
}

// The caller chooses the month names through nombre, which is called unchecked and so must not be
// null.
QString TextoDeMeses(int mes, int mesHasta, int anio, int anioHasta, QString (*nombre)(int),
                     const QString &antesDelAnio)
{
    if (mesHasta <= 0)
        return nombre(mes) + antesDelAnio + QString::number(anio);
    // The first year follows the second month, and a different final year goes last: November 2023
    // to February 2024 gives "Noviembre ... Febrero 2023 ... 2024" in DescripcionPeriodo.
    QString texto = nombre(mes) + " ... " + nombre(mesHasta) + antesDelAnio + QString::number(anio);
    if (anioHasta > 0 && anioHasta != anio)
        texto += " ... " + QString::number(anioHasta);
    return texto;
}

QString DescripcionPeriodo(int mes, int mesHasta, int anio, int anioHasta)
{
    return TextoDeMeses(mes, mesHasta, anio, anioHasta, &NombreMes, QStringLiteral(" "));
}
