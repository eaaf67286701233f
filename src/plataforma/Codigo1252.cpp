/*
 * Converts text to and from Windows-1252 through one 32-entry table for the bytes 0x80 to 0x9F;
 * the other bytes equal their Unicode code points.
 */
#include "plataforma/Codigo1252.h"

namespace {
// The 0x80-0x9F row of the page; zero marks the positions it leaves unused.
constexpr char16_t fila80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}

QByteArray TextoACodigo1252(const QString &texto)
{
    QByteArray r;
    // Whole code points are compared, so a character stored as a surrogate pair gives one "?" and
    // not two.
    const QList<uint> puntos = texto.toUcs4();
    r.reserve(puntos.size());
    for (const uint cp : puntos) {
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            r.append(char(cp));
            continue;
        }
        char c = '?';
        for (int i = 0; i < 32; ++i)
            if (fila80[i] != 0 && fila80[i] == cp) {
                // The index is the distance from 0x80: U+201A stands at index 2 and becomes byte
                // 0x82.
                c = char(0x80 + i);
                break;
            }
        r.append(c);
    }
    return r;
}

QString TextoDesdeCodigo1252(const QByteArray &bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (u < 0x80 || u >= 0xA0)
            r.append(QChar(u));
        else
            r.append(fila80[u - 0x80] != 0 ? QChar(fila80[u - 0x80]) : QChar(QChar::ReplacementCharacter));
    }
    return r;
}
