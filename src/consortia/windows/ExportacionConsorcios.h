#pragma once
#include "FrameWork/functions/XLSfile.h"

#include <QList>
#include <QStringList>
#include <functional>

class TDBSortGrid;

// The layout of the consortium spreadsheet exports: the heading lines in
// column 1 of rows 1, 2, 3 ..., the titles of the grid's `columnas` in grid
// order (then `titulosExtra`) in row `filaTitulos`, and one row per record
// from the next row: whole numbers as integer cells when 0 to 65535 and as
// number cells otherwise, amounts and real numbers as number cells, texts and
// dates as text cells; Null values are skipped. `extras`, when given, gives
// the texts of the extra columns of a row.
void EscribirPlanillaConsorcioXLS(TXLSfile &xls, const TDBSortGrid &grilla, const QList<int> &columnas,
                                  const QStringList &encabezado, int filaTitulos, TSetOfAtribut atributosTitulos,
                                  const QStringList &titulosExtra = {},
                                  const std::function<QStringList(int fila)> &extras = {});
