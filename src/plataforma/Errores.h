#pragma once
#include <QString>
#include <stdexcept>

// Error raised by the system's own layers. The text is meant for the user
// (Spanish); `detalle` may carry the technical text of the failing layer.
class ErrorVardelia : public std::runtime_error
{
public:
    explicit ErrorVardelia(const QString &mensaje, const QString &detalle = {})
        : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje), m_detalle(detalle) {}
    const QString &Mensaje() const { return m_mensaje; }
    const QString &Detalle() const { return m_detalle; }
    // Message and technical detail in one text.
    QString TextoCompleto() const
    {
        return m_detalle.isEmpty() ? m_mensaje : m_mensaje + "\n" + m_detalle;
    }

private:
    QString m_mensaje;
    QString m_detalle;
};

// A database statement failed (connection, syntax, constraint...).
class ErrorBaseDatos : public ErrorVardelia
{
public:
    using ErrorVardelia::ErrorVardelia;
};

// A file could not be read or written.
class ErrorArchivo : public ErrorVardelia
{
public:
    using ErrorVardelia::ErrorVardelia;
};
