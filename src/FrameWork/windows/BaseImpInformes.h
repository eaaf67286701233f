#pragma once
#include "FrameWork/windows/BaseImp.h"

#include <QDate>

// The base of the list prints: the title band of TQBaseImp with the period
// ("Período:" desde " _ " hasta), a column-header band framed on all four
// sides in bold (QRBand2), a detail band with lines on its left and right
// (QRBand3) and a summary band framed on all four sides (QRBand4).
// Descendants add their column titles, fields and totals to those bands.
class TQBaseImpInformes : public TQBaseImp
{
public:
    TQBaseImpInformes();

    Banda &QRBand2; // column header
    Banda &QRBand3; // detail
    Banda &QRBand4; // summary
    ElementoInforme *QRLabelPeriodo = nullptr; // "Período:"
    ElementoInforme *qrlFechaDesde = nullptr;  // "00/00/0000"
    ElementoInforme *QRLabelSeparador = nullptr; // " _ "
    ElementoInforme *qrlFechaHasta = nullptr;  // "00/00/0000"

    // The period printed in the heading, each date as dd/MM/yyyy.
    void SetRangoFechas(const QDate &desde, const QDate &hasta);

    // Adds one column: its title in the column header (bold) and its field in
    // the detail band, at `x` mm with `ancho` mm; returns the detail field.
    // A title or a text longer than the column wraps and its band grows;
    // right-aligned columns (amounts, numbers) keep to one line.
    ElementoInforme &AgregarColumna(double x, double ancho, const QString &titulo, const QString &campo,
                                    FormatoValor formato = {}, bool derecha = false);
};
