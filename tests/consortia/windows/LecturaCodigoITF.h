#pragma once
#include <QImage>
#include <QString>

#define ZX_USE_UTF8
#include <ReadBarcode.h>

// The first Interleaved 2 of 5 bar code found in a drawn page, as its digits;
// empty when none is read. Drawing and reading need the window test program.
inline QString LeerCodigoITF(const QImage &imagen)
{
    const QImage gris = imagen.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints pistas;
    pistas.setFormats(ZXing::BarcodeFormat::ITF);
    pistas.setTryHarder(true);
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(gris.constBits(), gris.width(), gris.height(), ZXing::ImageFormat::Lum,
                         int(gris.bytesPerLine())),
        pistas);
    return r.isValid() ? QString::fromStdString(r.text()) : QString();
}
