/*
 * Writes heading lines, column titles and the rows of a grid into a spreadsheet, whose cells are
 * addressed by column first and row second, both counted from 1.
 */
#include "consortia/windows/ExportacionConsorcios.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/windows/ExportarGrilla.h"

void EscribirPlanillaConsorcioXLS(TXLSfile &xls, const TDBSortGrid &grilla, const QList<int> &columnas,
                                  const QStringList &encabezado, int filaTitulos, TSetOfAtribut atributosTitulos,
                                  const QStringList &titulosExtra, const std::function<QStringList(int fila)> &extras)
{
    const DatasetModelo *modelo = grilla.Modelo();
    // The heading shares column 1 with the first title, so 4 heading lines need `filaTitulos` to
    // be 5 or more.
    for (int i = 0; i < encabezado.size(); ++i)
        xls.AddStrCell(1, i + 1, encabezado[i]);
    for (int i = 0; i < columnas.size(); ++i)
        xls.AddStrCell(i + 1, filaTitulos, TituloColumna(grilla, columnas[i]), atributosTitulos);
    // Extra columns follow those of the grid: with 4 grid columns the first extra one is column 5.
    for (int i = 0; i < titulosExtra.size(); ++i)
        xls.AddStrCell(int(columnas.size()) + i + 1, filaTitulos, titulosExtra[i], atributosTitulos);
    const int filas = modelo->rowCount();
    for (int f = 0; f < filas; ++f) {
        // With titles in row 5, record 0 goes to row 6.
        const int fila = filaTitulos + 1 + f;
        for (int i = 0; i < columnas.size(); ++i) {
            const int c = columnas[i];
            // The value is taken through RolValor and classified together with its column
            // definition, which decides the kind of cell.
            EscribirValorXLS(xls, i + 1, fila,
                             ClasificarValorXLS(modelo->data(modelo->index(f, c), DatasetModelo::RolValor),
                                                modelo->Columna(c)));
        }
        if (extras) {
            const QStringList textos = extras(f);
            for (int i = 0; i < textos.size(); ++i)
                xls.AddStrCell(int(columnas.size()) + i + 1, fila, textos[i]);
        }
    }
}
