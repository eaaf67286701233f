#pragma once
#include <QRectF>
#include <QString>
#include <vector>

// Bar codes of the report layer, encoded with libzint.
//
// The symbol is kept as a list of bars whose positions are fractions of the
// symbol's width and height (0..1), so it is drawn at any size on any device.
// A QR code is kept the same way (its dark modules as squares) and is drawn
// square, centred in its rectangle.

enum class Simbologia {
    Code39,          // electronic vouchers (authorisation code)
    Entrelazado2de5, // Interleaved 2 of 5: consortium payment codes
    QR,              // QR code (error correction level M): the tax authority's voucher code
};

// A two-dimensional symbol, drawn square.
inline bool EsMatricial(Simbologia s) { return s == Simbologia::QR; }

struct SimboloBarras {
    Simbologia simbologia = Simbologia::Code39;
    QString datos;        // the data as given
    QString textoZint;    // the symbol's own human-readable text (Code 39 adds the '*' marks)
    int modulos = 0;      // width of the symbol in narrow modules
    std::vector<QRectF> barras; // each bar in fractions of the symbol's width and height
};

// The symbology's name for messages: "Code 39", "Interleaved 2 de 5", "QR".
QString NombreSimbologia(Simbologia s);

// Encodes the data. Raises ErrorVardelia with a Spanish message naming the
// symbology and the data (the encoder's own text as detail) when the data
// cannot be represented: letters in Interleaved 2 of 5, characters outside
// Code 39's set, empty or too long data. Interleaved 2 of 5 with an odd number
// of digits gets a leading zero, as the symbology requires. A QR code holds
// the text's UTF-8 bytes.
SimboloBarras GenerarCodigoBarras(Simbologia simbologia, const QString &datos);
