#pragma once
#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

// Reading back what the test SMTP server received.
namespace ApoyoCorreo {

// The value of a header of the message (the first one with that name), or
// an empty text.
inline QByteArray Encabezado(const QByteArray &datos, const QByteArray &nombre)
{
    const QByteArray cabecera = datos.left(datos.indexOf("\r\n\r\n"));
    for (const QByteArray &linea : cabecera.split('\n')) {
        const QByteArray l = linea.trimmed();
        if (l.toLower().startsWith(nombre.toLower() + ':'))
            return l.mid(nombre.size() + 1).trimmed();
    }
    return {};
}

// A header value with its RFC 2047 words decoded.
inline QString Decodificar(const QByteArray &valor)
{
    static const QRegularExpression palabra(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="),
                                            QRegularExpression::CaseInsensitiveOption);
    QString texto = QString::fromUtf8(valor);
    // Blanks between two encoded words are not part of the text.
    texto.replace(QRegularExpression(QStringLiteral("\\?=\\s+=\\?")), QStringLiteral("?==?"));
    QString r;
    qsizetype desde = 0;
    auto it = palabra.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        r += texto.mid(desde, m.capturedStart() - desde);
        r += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        desde = m.capturedEnd();
    }
    r += texto.mid(desde);
    return r;
}

struct Parte {
    QByteArray encabezados;
    QByteArray cuerpo;
};

// The parts of a multipart message.
inline QList<Parte> Partes(const QByteArray &datos)
{
    QList<Parte> r;
    const QByteArray tipo = Encabezado(datos, "Content-Type");
    const qsizetype i = tipo.indexOf("boundary=");
    if (i < 0)
        return r;
    QByteArray limite = tipo.mid(i + 9);
    if (limite.startsWith('"'))
        limite = limite.mid(1, limite.indexOf('"', 1) - 1);
    const QByteArray separador = "--" + limite;
    qsizetype desde = datos.indexOf(separador);
    while (desde >= 0) {
        desde += separador.size();
        if (datos.mid(desde, 2) == "--")
            break;
        const qsizetype hasta = datos.indexOf(separador, desde);
        if (hasta < 0)
            break;
        const QByteArray parte = datos.mid(desde, hasta - desde);
        const qsizetype corte = parte.indexOf("\r\n\r\n");
        r.append({parte.left(corte).trimmed(), parte.mid(corte + 4)});
        desde = hasta;
    }
    return r;
}

// The quoted-printable text of a part, decoded.
inline QByteArray DecodificarQP(const QByteArray &texto)
{
    QByteArray r;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == '=' && i + 2 < texto.size()) {
            if (texto.mid(i + 1, 2) == "\r\n") {
                i += 2;
                continue;
            }
            r += char(texto.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            r += texto[i];
        }
    }
    return r;
}
}
