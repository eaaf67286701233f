#pragma once
#include "FrameWork/Componentes/DatasetModelo.h"

#include <QString>
#include <QVariant>
#include <functional>

class IndicadorProgreso;
class QWidget;
class TDBSortGrid;
class TXLSfile;

// Shared steps of the spreadsheet exports of the list and report windows.

// The kind of cell a grid value becomes.
enum class ClaseValorXLS {
    Vacio,  // Null, flags, binary data: the cell stays empty
    Entero, // whole numbers
    Numero, // money and real numbers
    Texto,
    Fecha,  // dates and date-times, written as text
};

struct ValorXLS {
    ClaseValorXLS clase = ClaseValorXLS::Vacio;
    qint64 entero = 0;
    double numero = 0;
    QString texto; // Texto and Fecha
};

// Classifies a value by the column's format (Automatico: by the value's own
// type). Money columns (amount × 10 000) give the amount as the grid shows
// it, with the column's `decimales` (ImporteComoSeMuestra), and real-number
// columns their value so rounded: the cells the spreadsheet adds up are the
// rows the window shows, so that its sum is the window's total (an amount is
// stored with four decimals). Dates give the short date "dd/MM/yyyy",
// followed by a blank and the time "HH:mm:ss" when the time is not midnight.
ValorXLS ClasificarValorXLS(const QVariant &valor, FormatoColumna formato, int decimales = 2);
// The same with the format and decimals of a grid's column.
ValorXLS ClasificarValorXLS(const QVariant &valor, const ColumnaModelo &columna);

// The file an export writes: the chosen name without blanks around it, with
// ".xls" added unless its last three characters are "xls" in any case
// ("datos.XLS" stays, "datos" becomes "datos.xls", "datos.txt" becomes
// "datos.txt.xls"). Empty when the name is empty.
QString NombreArchivoXLS(const QString &elegido);

// Asks for the file through the file service, proposing the list's name.
// Empty when cancelled.
QString ElegirArchivoXLS(const QString &nombreListado, QWidget *padre);

// The title of a grid column as the grid shows it.
QString TituloColumna(const TDBSortGrid &grilla, int columna);

// The text of the export's write error.
QString MensajeErrorGrabarXLS(const QString &detalle);

// The grid's visible columns that have a title, in grid order.
QList<int> ColumnasConTitulo(const TDBSortGrid &grilla);

// Writes a classified value into a cell: whole numbers from 0 to 65535 as
// INTEGER cells, any other number a NUMBER cell, texts and dates text cells;
// nothing for an empty value.
void EscribirValorXLS(TXLSfile &xls, int columna, int fila, const ValorXLS &valor);

// The report layout of an export: `titulo` in column 1 of row 1, the titles
// of `columnas` (packed from column 1) in row 3, one row per record from row
// 4. Whole numbers from 0 to 65535 become INTEGER cells, any other number a
// NUMBER cell (amounts as the grid shows them), texts and dates text cells;
// Null values and flags leave the cell empty. `alAvanzar`, when given, is told every row written.
void EscribirInformeXLS(TXLSfile &xls, const TDBSortGrid &grilla, const QList<int> &columnas, const QString &titulo,
                        const std::function<void(int)> &alAvanzar = {});

// Writes the spreadsheet to the file: the error's text when it fails, empty
// when it was written.
QString EscribirArchivoXLS(TXLSfile &xls, const QString &nombre);
// Writes the spreadsheet to the file; a failure is shown as a warning
// (MensajeErrorGrabarXLS) and nothing else happens.
void GrabarArchivoXLS(TXLSfile &xls, const QString &nombre);

// The whole export of one grid of a report window: asks for the file
// (proposing `nombreListado`), writes the report layout with `titulo` over
// the grid's titled columns and saves it, with the wait cursor and the
// dataset's controls disabled, the dataset kept on its row. `progreso`, when
// given, is shown for one step per row meanwhile. Whatever happens, the
// controls, the row and the cursor come back and the progress is hidden
// before a write error is shown. Nothing when the grid has no open dataset
// or the choice is cancelled.
void ExportarGrillaXLS(TDBSortGrid &grilla, const QString &nombreListado, const QString &titulo, QWidget *padre,
                       IndicadorProgreso *progreso = nullptr);
