/*
 * Turns a text into a bar code held as fractions of the symbol's size. GenerarCodigoBarras refuses
 * empty data, picks the zint settings for the symbology, encodes the bytes into zint's vector form
 * and copies the rectangles, scaled to 0..1, into a SimboloBarras. Failures end in an
 * ErrorVardelia whose message carries the name from NombreSimbologia.
 */
#include "plataforma/InformeCodigoBarras.h"

#include "plataforma/Errores.h"

#include <memory>
#include <zint.h>

QString NombreSimbologia(Simbologia s)
{
    switch (s) {
    case Simbologia::Code39:
        return QStringLiteral("Code 39");
    case Simbologia::Entrelazado2de5:
        return QStringLiteral("Interleaved 2 de 5");
    case Simbologia::QR:
        return QStringLiteral("QR");
    }
    return {};
}

SimboloBarras GenerarCodigoBarras(Simbologia simbologia, const QString &datos)
{
    const QString nombre = NombreSimbologia(simbologia);
    if (datos.isEmpty())
        throw ErrorVardelia(QStringLiteral("No hay datos para el código de barras %1.").arg(nombre));

    // The deleter frees the symbol and its vector data on every exit, the throws below included,
    // so what the result needs is copied out before returning.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s)
        throw ErrorVardelia(QStringLiteral("No se pudo generar el código de barras %1.").arg(nombre),
                            QStringLiteral("Sin memoria"));
    switch (simbologia) {
    case Simbologia::Code39:
        s->symbology = BARCODE_CODE39;
        break;
    case Simbologia::Entrelazado2de5:
        s->symbology = BARCODE_C25INTER;
        break;
    case Simbologia::QR:
        s->symbology = BARCODE_QRCODE;
        s->option_1 = 2; // error correction level M
        break;
    }
    s->show_hrt = 0;
    s->input_mode = DATA_MODE;
    // Makes zint report warnings as errors, so a doubtful symbol comes back at ZINT_ERROR or above
    // and is refused below.
    s->warn_level = WARN_FAIL_ALL;

    // Anything outside Latin-1 cannot be in the linear symbologies; it goes
    // as '?' bytes only to be refused by the encoder with its own message.
    const QByteArray bytes = EsMatricial(simbologia) ? datos.toUtf8() : datos.toLatin1();
    const int r = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                    int(bytes.size()), 0);
    if (r >= ZINT_ERROR || !s->vector)
        throw ErrorVardelia(QStringLiteral("El código de barras %1 no admite el dato \"%2\".").arg(nombre, datos),
                            QString::fromLatin1(s->errtxt));

    SimboloBarras sim;
    sim.simbologia = simbologia;
    sim.datos = datos;
    sim.textoZint = QString::fromUtf8(reinterpret_cast<const char *>(s->text));
    sim.modulos = s->width;
    const double ancho = s->vector->width;
    const double alto = s->vector->height;
    if (ancho <= 0 || alto <= 0)
        throw ErrorVardelia(QStringLiteral("No se pudo generar el código de barras %1.").arg(nombre));
    // A rectangle at x 20, 4 wide, in a symbol 200 wide is kept as x 0.1 and width 0.02; the check
    // above keeps zero out of the divisors.
    for (const zint_vector_rect *q = s->vector->rectangles; q; q = q->next)
        sim.barras.emplace_back(q->x / ancho, q->y / alto, q->width / ancho, q->height / alto);
    return sim;
}
