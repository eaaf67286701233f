#include "plataforma/ContenidoDeGrabacion.h"

// A value is its length, a colon and its text; a null is a lone '~'; a list
// or record is its mark and size, a colon, its values and a ';'. The length
// before each text keeps any character a text holds from reading as a mark.

void ContenidoDeGrabacion::AgregarTexto(const QString &texto)
{
    m_texto += QString::number(texto.size());
    m_texto += QLatin1Char(':');
    m_texto += texto;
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
