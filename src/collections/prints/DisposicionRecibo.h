#pragma once
#include "plataforma/Importe.h"
#include "plataforma/Informe.h"

#include <QString>
#include <functional>
#include <vector>

// Layout pieces shared by the receipt layouts that place their rows on a
// fixed grid (two copies on one sheet, stubs, a small page): the concept
// rows, the rule for rows that do not fit, and the page that holds the
// original and the duplicate of one receipt.

// One row of a receipt's concept list: a description and, unless it is a
// text row (a message, an observation), an amount. `lineas` is the room it
// takes in text lines (a message takes two).
struct FilaRecibo {
    QString descripcion;
    bool conMonto = false;
    Importe monto;
    int lineas = 1;
    int codigo = 0; // ordering code of the layouts that sort their rows
    // A text printed whole (the observations: the note of a month charged
    // at two rents and what the user typed), never left out with the rows
    // that do not fit.
    bool entera = false;
    // The size the layout prints the text in when it had to make it smaller
    // to print it whole in its space; 0: the layout's own.
    double puntos = 0;
};

FilaRecibo FilaConMonto(const QString &descripcion, const Importe &monto, int codigo = 0);
FilaRecibo FilaDeTexto(const QString &descripcion, int lineas = 1);
// A text row printed whole (FilaRecibo::entera).
FilaRecibo FilaEntera(const QString &descripcion);

// The sum of the rows' amounts (text rows count nothing).
Importe SumaFilas(const std::vector<FilaRecibo> &filas);

// The rows that fit in `lineasDisponibles` text lines. When they do not all
// fit, one line holds one row `resto` with the sum of the rows it replaces,
// in the place of the first of them, so the printed rows still add up to the
// same total (text rows among them are not printed). A row printed whole is
// kept in its place whatever else is left out, its lines taken first (the
// layout makes its text smaller when even those do not fit). Fewer than one
// line keeps nothing.
std::vector<FilaRecibo> FilasQueCaben(const std::vector<FilaRecibo> &filas, int lineasDisponibles,
                                      const QString &resto = QStringLiteral("Otros conceptos"));

// Draws one copy of a receipt from `y0` (mm in the band); `sufijo` is ""
// for the original and "2" for the duplicate, to name its elements apart.
using DibujoCopia = std::function<void(Banda &banda, double y0, const QString &sufijo)>;

// The original and the duplicate of one receipt on one sheet: each half is
// `altoMitad` mm high, marked "** ORIGINAL **" / "** DUPLICADO **" at its
// foot (elements QRLCopia / QRLCopia2), a cut line of dashes (QRLCorte)
// between them. Returns the band's height.
double DibujarOriginalYDuplicado(Banda &banda, double ancho, double altoMitad, const DibujoCopia &copia);
