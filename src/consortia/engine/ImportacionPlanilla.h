#pragma once
#include "plataforma/Importe.h"

#include <QList>
#include <QString>

struct CeldaPlanilla;
class HojaPlanilla;

// What the imports of consortium spreadsheets (the units of a consortium,
// the lines of a settlement) share: every cell they cannot take as written
// is told by its row, its column and the reason, one "- " line each, and
// nothing is taken while any is found.

// The column's letter: 0 "A", 1 "B" ... 25 "Z", 26 "AA".
QString LetraColumna(int columna);
// "- Fila 5, columna F (coeficiente): <motivo>." (the row and the column
// counted from 0, shown as the spreadsheet shows them).
QString ProblemaDeCelda(int fila, int columna, const QString &nombreColumna, const QString &motivo);
// "- La planilla no tiene la columna F (coeficiente)."
QString ColumnaFaltante(int columna, const QString &nombreColumna);
// "- Fila 5, columna G (nombre del propietario): tiene 73 caracteres y el
// máximo es 50." when the text is longer than `maximo`; empty otherwise.
QString TextoDemasiadoLargo(int fila, int columna, const QString &nombreColumna, const QString &texto, int maximo);

// "- Filas 3, 7 y 9, columna A (código de la unidad): <motivo>." (rows
// counted from 0), for a value that must not repeat.
QString FilasRepetidas(const QList<int> &filas, int columna, const QString &nombreColumna, const QString &motivo);

// The location of a unit from three columns from `columna` on ("C - D E"),
// with only the parts given: "PB - A 1", "Local 3", "A 1"; empty when the
// three are empty.
QString UbicacionDePlanilla(const HojaPlanilla &hoja, int fila, int columna);

// Why a cell without a value is not taken: `falta` ("falta el importe"),
// or, for a formula saved without its value, that it is one.
QString MotivoCeldaSinValor(const CeldaPlanilla &celda, const QString &falta);

// An amount or a coefficient of a cell: a number cell, or a text that reads
// as a number ("1.234,50", "1234,50", "1234.50"); nothing else ("12a",
// "1e5", "$ 10"). Negative values and values above `maximo` are refused, and
// so is a formula saved without its value (not taken as left blank).
struct NumeroDeCelda {
    bool vacia = false;
    Importe valor;   // with four decimals
    QString motivo;  // why it is not taken; empty when taken (or empty)
};
NumeroDeCelda LeerNumeroDeCelda(const CeldaPlanilla &celda, const Importe &maximo);
