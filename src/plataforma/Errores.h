#pragma once
#include <QString>
#include <functional>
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
    virtual QString TextoCompleto() const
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

// A write refused by a foreign key: a delete of a row that other rows refer
// to, or a row that refers to one that does not exist.
class ErrorClaveForanea : public ErrorBaseDatos
{
public:
    using ErrorBaseDatos::ErrorBaseDatos;
};

// A write refused because its row would repeat a primary or unique key
// another row already holds (two desks adding the same thing at once).
class ErrorClaveDuplicada : public ErrorBaseDatos
{
public:
    using ErrorBaseDatos::ErrorBaseDatos;
};

// Who must know that a write was refused because another desk changed the
// row (a list behind the editor whose save was refused, which then shows the
// row as it is now): while an Escucha lives, every refusal raised on its
// thread calls it. The call comes where the refusal is raised, before the
// refused transaction is undone: what it does on the database waits for the
// event loop.
namespace RechazosDeConcurrencia {
class Escucha
{
public:
    explicit Escucha(std::function<void()> alRechazar);
    ~Escucha();
    Escucha(const Escucha &) = delete;
    Escucha &operator=(const Escucha &) = delete;

private:
    std::function<void()> m_alRechazar;
    friend void Avisar();
};
// Calls every Escucha of this thread (ErrorConcurrencia does it when raised).
void Avisar();
}

// A keyed update or delete, or a stamp written "while it is still empty", did
// not change exactly one row: another desk changed or deleted the row since it
// was read. The save is rolled back and the user's edit kept.
class ErrorConcurrencia : public ErrorBaseDatos
{
public:
    static QString TextoPorDefecto()
    {
        return QStringLiteral("El registro fue modificado o eliminado desde otro puesto después de que se leyó. "
                              "Ciérrelo y vuelva a abrirlo para ver sus datos actuales.");
    }
    explicit ErrorConcurrencia(const QString &mensaje = TextoPorDefecto(), const QString &detalle = {})
        : ErrorBaseDatos(mensaje, detalle)
    {
        RechazosDeConcurrencia::Avisar();
    }
};

// The server's session of a connection ended (the server was restarted or
// stopped, or the session was ended from another one) or the server does not
// answer again yet. What the statement and its transaction wrote was undone
// by the server; nothing is sent again on its own: the user repeats the
// operation, and the connection opens a new session at the next one. The
// detail carries the server's or the client library's text.
//
// Raised by a confirmation (AlConfirmar), the outcome is not known: the
// COMMIT failed without a code that says the server undid the transaction,
// so it may have been written. Most often the session ended while the
// server confirmed; a server that still answers but failed the COMMIT in a
// way that does not say it was undone is told by its own text
// (`sesionPerdida` false).
class ErrorConexionPerdida : public ErrorBaseDatos
{
public:
    explicit ErrorConexionPerdida(const QString &detalle, bool alConfirmar = false, bool sesionPerdida = true)
        : ErrorBaseDatos(alConfirmar ? (sesionPerdida ? TextoAlConfirmar() : TextoSinConfirmacion())
                                     : Texto(QStringLiteral("la operación no se realizó")),
                         detalle),
          m_alConfirmar(alConfirmar)
    {
        if (sesionPerdida)
            ++s_encontradas;
    }
    // How many lost connections this thread has met so far (each one raised
    // counts once): whether an operation met one, from two readings.
    static qint64 Encontradas() { return s_encontradas; }
    bool AlConfirmar() const { return m_alConfirmar; }
    // The server's text is introduced as the technical detail.
    QString TextoCompleto() const override
    {
        return Detalle().isEmpty() ? Mensaje() : Mensaje() + QStringLiteral("\nDetalle técnico: ") + Detalle();
    }
    // "Se perdió la conexión con el servidor: " + what was not done + ".
    // Vuelva a intentarlo."
    static QString Texto(const QString &queNoSeHizo)
    {
        return QStringLiteral("Se perdió la conexión con el servidor: %1. Vuelva a intentarlo.").arg(queNoSeHizo);
    }
    static QString TextoAlConfirmar()
    {
        return QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba la operación: puede haber "
                              "quedado registrada o no. Revise si se registró antes de volver a intentarlo.");
    }
    static QString TextoSinConfirmacion()
    {
        return QStringLiteral("El servidor no confirmó la operación: puede haber quedado registrada o no. Revise si "
                              "se registró antes de volver a intentarlo.");
    }

private:
    bool m_alConfirmar = false;
    static inline thread_local qint64 s_encontradas = 0;
};

// A file could not be read or written.
class ErrorArchivo : public ErrorVardelia
{
public:
    using ErrorVardelia::ErrorVardelia;
};

// A fault of the program itself, neither the user's nor the database's: a
// step used against its own rules (a keyed save that came back from its
// engine without going through its one routine). Whoever meets it lets it
// go on: it reaches the program's report of an error no window caught, and
// the test of that window fails on it.
class ErrorDeProgramacion : public ErrorVardelia
{
public:
    using ErrorVardelia::ErrorVardelia;
};

// The text of a caught error for the user: message and technical detail of
// the system's own errors, what() of any other.
inline QString TextoDeError(const std::exception &e)
{
    if (const auto *v = dynamic_cast<const ErrorVardelia *>(&e))
        return v->TextoCompleto();
    return QString::fromLocal8Bit(e.what());
}
