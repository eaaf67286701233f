#pragma once
#include <QByteArray>
#include <QString>

// Texts in the Windows-1252 code page, a byte per character, as the early
// spreadsheet format keeps them (the exports write it, the reader reads it):
// Latin-1 but for the 0x80-0x9F row, which the page fills with the euro sign,
// quotes, dashes and a few letters, leaving five positions unused.

// The text's bytes in the page ("?" for a character the page lacks).
QByteArray TextoACodigo1252(const QString &texto);
// The text of bytes in the page (U+FFFD for an unused position).
QString TextoDesdeCodigo1252(const QByteArray &bytes);
