#pragma once
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QString>
#include <cstring>

// Reads back the cells of the spreadsheets the exports write (records of
// the early worksheet format), for the tests. Texts are decoded in the code
// page the file declares (its CODEPAGE record) and never guessed: without one,
// every byte outside ASCII reads as U+FFFD.
struct CeldaXLS {
    quint16 registro = 0; // 2 INTEGER, 3 NUMBER, 4 LABEL
    quint8 atributo3 = 0; // third attribute byte (borders and alignment)
    double numero = 0;
    QString texto;
};

class LectorXLS
{
public:
    bool Leer(const QString &ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray b = f.readAll();
        int i = 0;
        auto w = [&](int p) { return quint16(quint8(b[p]) | (quint8(b[p + 1]) << 8)); };
        while (i + 4 <= b.size()) {
            const quint16 rec = w(i);
            const quint16 largo = w(i + 2);
            const int d = i + 4;
            if (rec == 0x0002 || rec == 0x0003 || rec == 0x0004) {
                CeldaXLS c;
                c.registro = rec;
                const int fila = w(d) + 1;
                const int col = w(d + 2) + 1;
                c.atributo3 = quint8(b[d + 6]);
                if (rec == 0x0002) {
                    c.numero = w(d + 7);
                } else if (rec == 0x0003) {
                    double v;
                    std::memcpy(&v, b.constData() + d + 7, 8);
                    c.numero = v;
                } else {
                    const int n = quint8(b[d + 7]);
                    c.texto = Decodificar(b.mid(d + 8, n));
                }
                celdas.insert({col, fila}, c);
            }
            if (rec == 0x0042 && largo >= 2)
                codigoDePagina = w(d);
            if (rec == 0x000A)
                break;
            i = d + largo;
        }
        return true;
    }
    bool Hay(int columna, int fila) const { return celdas.contains({columna, fila}); }
    CeldaXLS Celda(int columna, int fila) const { return celdas.value({columna, fila}); }
    QString Texto(int columna, int fila) const { return celdas.value({columna, fila}).texto; }

    QMap<QPair<int, int>, CeldaXLS> celdas; // (column, row) from 1
    quint16 codigoDePagina = 0;             // 0: the file declares none

private:
    QString Decodificar(const QByteArray &bytes) const
    {
        // Windows-1252: Latin-1 but for the 0x80-0x9F row (0: unused).
        static const char16_t fila80[32] = {
            u'€', 0,     u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0,     u'Ž', 0,
            0,     u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0,     u'ž', u'Ÿ'};
        QString r;
        for (const char ch : bytes) {
            const quint8 c = quint8(ch);
            if (c < 0x80)
                r += QChar(c);
            else if (codigoDePagina != 1252)
                r += QChar(QChar::ReplacementCharacter);
            else if (c < 0xA0)
                r += fila80[c - 0x80] ? QChar(fila80[c - 0x80]) : QChar(QChar::ReplacementCharacter);
            else
                r += QChar(c);
        }
        return r;
    }
};
