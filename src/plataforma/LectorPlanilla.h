#pragma once
#include <QString>
#include <vector>

// Reads the first worksheet of a spreadsheet file as one block of cells, from
// the first cell ("A1") to the last used one: the way the system imports
// lists (functional units of a consortium, settlement lines).
//
// Formats, by the file's extension (without regard to case):
//  - ".xlsx": the Office Open XML workbook (a zip archive); shared strings,
//    inline strings, numbers, Booleans and the cached value of formulas (a
//    formula saved without its value is an empty cell marked as such);
//  - ".xls": the binary workbook of the older versions (BIFF5 and BIFF8), and
//    a bare worksheet of the early format's cells, as the system's own
//    exports write it (numbers, whole numbers and texts);
//  - ".csv" and ".txt": delimited text, with ";", "," or tab as delimiter (the
//    one found in the first line), quotes as in the usual CSV rules, UTF-8
//    (Latin-1 when the file is not valid UTF-8).
// Anything else, a missing file or a damaged one raises ErrorArchivo with a
// Spanish message naming the file.

struct CeldaPlanilla {
    enum class Tipo { Vacia, Texto, Numero };
    Tipo tipo = Tipo::Vacia;
    QString texto;     // a text cell's text (dates and times of .xls as their text)
    double numero = 0; // a number cell's value (Booleans as 1 and 0)
    // An empty cell that holds a formula whose value the file does not carry
    // (a workbook written by a program that does not calculate): the
    // imports say so instead of taking the cell as left blank.
    bool formulaSinValor = false;

    bool EsVacia() const { return tipo == Tipo::Vacia || (tipo == Tipo::Texto && texto.trimmed().isEmpty()); }
    // The cell as text: a text cell trimmed; a whole number without decimals
    // ("101"), any other number in its shortest decimal form with "." ("1.5");
    // the empty text for an empty cell.
    QString ComoTexto() const;
};

class HojaPlanilla
{
public:
    int Filas() const { return int(m_filas.size()); }
    int Columnas() const { return m_columnas; }
    // Row and column counted from 0 (row 0 is the sheet's first row, column
    // 0 its column "A"); an empty cell outside the block.
    const CeldaPlanilla &Celda(int fila, int columna) const;

    // Building (the readers and tests).
    void Poner(int fila, int columna, const CeldaPlanilla &celda);
    // Drops the empty rows and columns at the end (the block ends at the last
    // used cell).
    void Recortar();

private:
    std::vector<std::vector<CeldaPlanilla>> m_filas;
    int m_columnas = 0;
};

// Reads the first worksheet of the file.
HojaPlanilla LeerPlanilla(const QString &ruta);

// The filter of a file dialog that offers the formats above.
QString FiltroArchivosPlanilla();
