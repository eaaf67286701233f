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

// ---- Scroll bars
//
// Every scroll bar draws its handle darker than its groove, so that the part
// of the bar that stands out is the one that shows where the view is. (The
// plain style draws a light handle on a grey groove, which reads the other
// way round: a list's bar at its start seemed to show its end.) Installed
// once for the application, over the style the platform chose.
void InstalarEstiloDelPrograma();
