/*
 * Builds the texts that name the month or months a payment covers; one test decides whether it is
 * a range, and numbers, month names and years all follow it.
 */
#include "collections/rules/TextosDelPeriodo.h"

#include "FrameWork/functions/FuncionesFecha.h"

QString NumerosDelPago(int nroMes, int nroMesHasta)
{
    return nroMesHasta > nroMes ? QString::number(nroMes) + QLatin1String(" ... ") + QString::number(nroMesHasta)
                                : QString::number(nroMes);
}

TextosDelPeriodoPago TextosDelPeriodoDelPago(int nroMes, int nroMesHasta, int mes, int anio, int mesHasta,
                                             int anioHasta)
{
    const bool rango = mesHasta > 0 && nroMesHasta > nroMes;
    // Without a range both end values are cleared; within one, a missing end year means the
    // starting year.
    if (!rango)
        mesHasta = anioHasta = 0;
    else if (anioHasta <= 0)
        anioHasta = anio;
    const QLatin1String entre(" ... ");
    TextosDelPeriodoPago t;
    t.periodo = TextoDeMeses(mes, mesHasta, anio, anioHasta, &NombreMes, QStringLiteral(" de "));
    t.meses = TextoDeMeses(mes, mesHasta, anio, anioHasta, &NombreMes, QStringLiteral(" "));
    // The 0 drops an end number that came without an end month: 3 and 5 with mesHasta 0 give "3".
    t.numeros = NumerosDelPago(nroMes, rango ? nroMesHasta : 0);
    t.nombresMeses = rango ? NombreMes(mes) + entre + NombreMes(mesHasta) : NombreMes(mes);
    t.anios = rango && anioHasta != anio ? QString::number(anio) + entre + QString::number(anioHasta)
                                         : QString::number(anio);
    return t;
}
