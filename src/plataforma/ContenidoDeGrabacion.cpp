#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"

#include <QDataStream>

// A value is its length, a colon and its text; bytes are '#', the count of
// their hex digits, a colon and the digits; a null is a lone '~'; a list
// or record is its mark and size, a colon, its values and a ';'. The length
// before each text keeps any character a text holds from reading as a mark.

void ContenidoDeGrabacion::AgregarTexto(const QString &texto)
{
    m_texto += QString::number(texto.size());
    m_texto += QLatin1Char(':');
    m_texto += texto;
}

void ContenidoDeGrabacion::AgregarBytes(const QByteArray &bytes)
{
    const QByteArray hex = bytes.toHex();
    m_texto += QLatin1Char('#');
    m_texto += QString::number(hex.size());
    m_texto += QLatin1Char(':');
    m_texto += QString::fromLatin1(hex);
}

void ContenidoDeGrabacion::AgregarVarianteSinTexto(const QVariant &valor)
{
    QByteArray bytes;
    QDataStream flujo(&bytes, QIODevice::WriteOnly);
    if (!valor.metaType().hasRegisteredDataStreamOperators() || !valor.metaType().save(flujo, valor.constData()))
        throw ErrorVardelia(QStringLiteral("No se pudo preparar la grabación: un valor de tipo %1 no tiene texto.")
                                .arg(QString::fromLatin1(valor.metaType().name())));
    AgregarTexto(QString::fromLatin1(valor.metaType().name()));
    AgregarBytes(bytes);
}

void ContenidoDeGrabacion::AgregarNulo()
{
    m_texto += QLatin1Char('~');
}

void ContenidoDeGrabacion::Abrir(QChar marca, qsizetype cantidad)
{
    m_texto += marca;
    m_texto += QString::number(cantidad);
    m_texto += QLatin1Char(':');
}

void ContenidoDeGrabacion::Cerrar()
{
    m_texto += QLatin1Char(';');
}
