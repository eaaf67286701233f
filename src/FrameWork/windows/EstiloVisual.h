#pragma once

class QAbstractItemView;
class QLabel;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// The look of labels and grid rows shared by every window.

// When the label's text is longer than `largo` characters, the full text
// becomes its tooltip and the label shows AbreviarTexto(text, largo).
// Nothing changes otherwise.
void AbreviarEtiqueta(QLabel *etiqueta, int largo);

// ---- The grids' current row
//
// The cells of a grid's current row are drawn on a silver background with
// black bold text. A grid's item delegate calls PintarFilaActual last, with
// the option it would draw the cell with: when the cell lies on the view's
// current row it is drawn in that style and the result is true; otherwise
// nothing is drawn and the result is false (the delegate draws the cell as
// usual).
bool PintarFilaActual(QPainter *painter, const QStyleOptionViewItem &opcion, const QModelIndex &indice,
                      const QAbstractItemView *vista);

// Gives the option the current-row style (also when the cell is selected).
void AplicarEstiloFilaActual(QStyleOptionViewItem &opcion);
