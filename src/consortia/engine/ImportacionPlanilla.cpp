/*
 * Turns spreadsheet cells into amounts and locations, or into the problem lines shown to the user.
 * Rows and columns come in counted from 0 and go out as a spreadsheet shows them. Nothing here
 * throws or keeps state: a refusal is returned as text, so an import can gather the problems of
 * the whole sheet before it decides.
 */
#include "consortia/engine/ImportacionPlanilla.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/LectorPlanilla.h"

#include <QStringList>
#include <cmath>

// Letters have no zero digit, hence the n - 1 before each remainder and division. Column 27 gives
// n = 28: 27 % 26 is 1, "B"; then n = 27 / 26 = 1, "A"; the result is "AB".
QString LetraColumna(int columna)
{
    QString letras;
    for (int n = columna + 1; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(u'A' + (n - 1) % 26));
    return letras;
}

QString ProblemaDeCelda(int fila, int columna, const QString &nombreColumna, const QString &motivo)
{
    return QStringLiteral("- Fila %1, columna %2 (%3): %4.").arg(fila + 1).arg(LetraColumna(columna), nombreColumna,
                                                                          motivo);
}

QString ColumnaFaltante(int columna, const QString &nombreColumna)
{
    return QStringLiteral("- La planilla no tiene la columna %1 (%2).").arg(LetraColumna(columna), nombreColumna);
}

QString TextoDemasiadoLargo(int fila, int columna, const QString &nombreColumna, const QString &texto, int maximo)
{
    if (texto.size() <= maximo)
        return {};
    return ProblemaDeCelda(fila, columna, nombreColumna,
                           QStringLiteral("tiene %1 caracteres y el máximo es %2").arg(texto.size()).arg(maximo));
}

// Needs two rows or more, since the last is taken off to follow the "y": rows 2, 6 and 8 give "3,
// 7" and "9".
QString FilasRepetidas(const QList<int> &filas, int columna, const QString &nombreColumna, const QString &motivo)
{
    QStringList numeros;
    for (const int f : filas)
        numeros << QString::number(f + 1);
    const QString ultima = numeros.takeLast();
    return QStringLiteral("- Filas %1 y %2, columna %3 (%4): %5.")
        .arg(numeros.join(QStringLiteral(", ")), ultima, LetraColumna(columna), nombreColumna, motivo);
}

QString UbicacionDePlanilla(const HojaPlanilla &hoja, int fila, int columna)
{
    QString r = hoja.Celda(fila, columna).ComoTexto();
    const QString depto = hoja.Celda(fila, columna + 1).ComoTexto();
    const QString numero = hoja.Celda(fila, columna + 2).ComoTexto();
    // A separator goes in only when some text precedes it, so a missing first part leaves no
    // leading dash.
    if (!depto.isEmpty())
        r += (r.isEmpty() ? QString() : QStringLiteral(" - ")) + depto;
    if (!numero.isEmpty())
        r += (r.isEmpty() ? QString() : QStringLiteral(" ")) + numero;
    return r;
}

QString MotivoCeldaSinValor(const CeldaPlanilla &celda, const QString &falta)
{
    if (!celda.formulaSinValor)
        return falta;
    return QStringLiteral("tiene una fórmula sin valor calculado (guarde la planilla desde un programa que calcule "
                          "sus fórmulas, o escriba el valor)");
}

NumeroDeCelda LeerNumeroDeCelda(const CeldaPlanilla &celda, const Importe &maximo)
{
    NumeroDeCelda r;
    // Tested before EsVacia so that a formula without its value is reported, not taken for a blank
    // cell.
    if (celda.formulaSinValor) {
        r.motivo = MotivoCeldaSinValor(celda, QString());
        return r;
    }
    if (celda.EsVacia()) {
        r.vacia = true;
        return r;
    }
    const QString escrito = celda.ComoTexto();
    bool ok = false;
    if (celda.tipo == CeldaPlanilla::Tipo::Numero) {
        ok = std::isfinite(celda.numero);
        // Far above any maximum: not turned into an amount at all.
        if (ok && std::fabs(celda.numero) >= 1e14) {
            r.motivo = QStringLiteral("el valor %1 supera el máximo de %2").arg(escrito, FormatearImporte(maximo, 2));
            return r;
        }
        if (ok)
            r.valor = Importe::DesdeDouble(celda.numero, ModoRedondeo::MitadLejosDeCero);
    } else {
        // "1.234,50" (Spanish, with thousands) or "1234.50".
        QString t = celda.texto.trimmed();
        // Dots are thousands marks only beside a comma: "1.234,50" becomes "1234,50", while
        // "1234.50" keeps its dot and is not read as 123450.
        if (t.contains(QLatin1Char(',')))
            t.remove(QLatin1Char('.'));
        r.valor = Importe::DesdeTexto(t, &ok);
    }
    if (!ok) {
        // An unreadable cell gives zero, but a negative or excessive one keeps its value next to
        // the reason, so callers must look at motivo before using valor.
        r.valor = Importe();
        r.motivo = QStringLiteral("el valor \"%1\" no es un número").arg(escrito);
    } else if (r.valor < Importe()) {
        r.motivo = QStringLiteral("el valor %1 es negativo").arg(FormatearImporte(r.valor, 2));
    } else if (r.valor > maximo) {
        r.motivo = QStringLiteral("el valor %1 supera el máximo de %2").arg(FormatearImporte(r.valor, 2),
                                                                  FormatearImporte(maximo, 2));
    }
    return r;
}
