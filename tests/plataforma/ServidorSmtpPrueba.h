/*
 * Takes mail from an SMTP client and keeps it in memory with the login used, for a test to
 * inspect. atender() opens a Sesion per connection; procesar() cuts the incoming bytes into
 * command lines or a whole message, according to the session's Paso, and responder() answers the
 * lines and moves that step on. A mail is built up in the session by MAIL, RCPT and DATA, and
 * joins the shared list when its final dot arrives. The lists and counters are shared by all
 * connections and guarded by m_mutex.
 */
#pragma once
#include "apoyo/ServidorPrueba.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

// One mail as the test server received it.
struct CorreoRecibido
{
    QByteArray remitente;           // MAIL FROM, without the brackets
    QList<QByteArray> destinatarios; // RCPT TO, without the brackets
    QByteArray datos;               // the message (headers and body), dots unstuffed
    QByteArray usuario;             // the login used
    QByteArray mecanismo;           // "LOGIN" or "PLAIN"
};

// A small SMTP server on 127.0.0.1 with its own thread and event loop, so that
// the blocking client can be tested from the test's thread. It speaks EHLO,
// AUTH LOGIN and PLAIN, MAIL FROM, RCPT TO, DATA, RSET, NOOP and QUIT, never
// offers STARTTLS, and takes one account.
class ServidorSmtpPrueba : public ServidorPrueba
{
public:
    ServidorSmtpPrueba(QByteArray usuario = "agencia@ejemplo.com", QByteArray clave = "secreta")
        : m_usuario(std::move(usuario)), m_clave(std::move(clave))
    {
        // Called from this body, when the account is already set and the virtual atender()
        // resolves to this class.
        Iniciar();
    }

    ~ServidorSmtpPrueba() override
    {
        // Called while the mutex and the lists still exist: they are destroyed after this body
        // ends.
        Detener();
    }


    QList<CorreoRecibido> Correos() const
    {
        QMutexLocker bloqueo(&m_mutex);
        return m_correos;
    }
    // Every command line received, in order (AUTH answers included).
    QList<QByteArray> Comandos() const
    {
        QMutexLocker bloqueo(&m_mutex);
        return m_comandos;
    }
    int Conexiones() const
    {
        QMutexLocker bloqueo(&m_mutex);
        return m_conexiones;
    }
    // Successful logins.
    int Ingresos() const
    {
        QMutexLocker bloqueo(&m_mutex);
        return m_ingresos;
    }

private:
    // What the next bytes mean: a command, an answer to an AUTH prompt, or message text.
    enum class Paso { Comando, AuthLoginUsuario, AuthLoginClave, AuthPlain, Datos };
    struct Sesion
    {
        QByteArray pendiente;
        Paso paso = Paso::Comando;
        bool autenticado = false;
        QByteArray usuario;
        QByteArray mecanismo;
        CorreoRecibido correo;
    };

    void atender(QTcpSocket *s) override
    {
        {
            QMutexLocker bloqueo(&m_mutex);
            // Counted before the greeting is written, so a client that has read the 220 is already
            // in Conexiones().
            ++m_conexiones;
        }
        auto sesion = std::make_shared<Sesion>();
        s->write("220 prueba ESMTP listo\r\n");
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, sesion] {
            sesion->pendiente.append(s->readAll());
            procesar(s, *sesion);
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    void anotar(const QByteArray &linea)
    {
        QMutexLocker bloqueo(&m_mutex);
        m_comandos.append(linea);
    }

    // Both AUTH mechanisms end here. The user is kept even when rejected, and a failed attempt
    // also ends an earlier login of the session.
    bool comprobar(Sesion &sesion, const QByteArray &usuario, const QByteArray &clave)
    {
        sesion.usuario = usuario;
        sesion.autenticado = usuario == m_usuario && clave == m_clave;
        if (sesion.autenticado) {
            QMutexLocker bloqueo(&m_mutex);
            ++m_ingresos;
        }
        return sesion.autenticado;
    }

    // Runs until the buffer holds no complete unit, because one read may bring several commands or
    // only part of one. The step is looked at again on every turn: a DATA line changes how the
    // bytes right behind it must be read.
    void procesar(QTcpSocket *s, Sesion &sesion)
    {
        for (;;) {
            if (sesion.paso == Paso::Datos) {
                const qsizetype fin = sesion.pendiente.indexOf("\r\n.\r\n");
                if (fin < 0)
                    return;
                // Keeps the line break before the final dot and drops the rest of the mark: for
                // "Hola\r\n.\r\n" fin is 4, the message takes 6 bytes and 9 leave the buffer.
                QByteArray datos = sesion.pendiente.left(fin + 2);
                sesion.pendiente.remove(0, fin + 5);
                // The client doubles a dot that begins a line, so that it can't pass for the end
                // mark; here "\r\n..x" becomes "\r\n.x" again.
                datos.replace("\r\n..", "\r\n.");
                sesion.correo.datos = datos;
                sesion.correo.usuario = sesion.usuario;
                sesion.correo.mecanismo = sesion.mecanismo;
                {
                    QMutexLocker bloqueo(&m_mutex);
                    // Added before the 250 is written, so a client that has read the answer finds
                    // the mail in Correos().
                    m_correos.append(sesion.correo);
                }
                // A new mail starts empty, but the login stays in the session, so one connection
                // can send several.
                sesion.correo = CorreoRecibido();
                sesion.paso = Paso::Comando;
                s->write("250 2.0.0 Ok: queued\r\n");
                continue;
            }
            const qsizetype fin = sesion.pendiente.indexOf("\r\n");
            if (fin < 0)
                return;
            const QByteArray linea = sesion.pendiente.left(fin);
            sesion.pendiente.remove(0, fin + 2);
            // Message text is taken by the branch above and doesn't reach the log.
            anotar(linea);
            responder(s, sesion, linea);
        }
    }

    static QByteArray entre(const QByteArray &texto)
    {
        const qsizetype a = texto.indexOf('<');
        const qsizetype b = texto.lastIndexOf('>');
        return (a >= 0 && b > a) ? texto.mid(a + 1, b - a - 1) : texto.trimmed();
    }

    void responder(QTcpSocket *s, Sesion &sesion, const QByteArray &linea)
    {
        // During a login the line is an answer, not a command, so the step is looked at before the
        // command word.
        switch (sesion.paso) {
        case Paso::AuthLoginUsuario:
            sesion.usuario = QByteArray::fromBase64(linea);
            sesion.paso = Paso::AuthLoginClave;
            s->write("334 UGFzc3dvcmQ6\r\n");
            return;
        case Paso::AuthLoginClave:
            // Back to commands whatever the result, so a rejected client can try again on the same
            // connection.
            sesion.paso = Paso::Comando;
            s->write(comprobar(sesion, sesion.usuario, QByteArray::fromBase64(linea))
                         ? "235 2.7.0 Authentication successful\r\n"
                         : "535 5.7.8 Error: credenciales rechazadas\r\n");
            return;
        case Paso::AuthPlain: {
            sesion.paso = Paso::Comando;
            // PLAIN packs three fields separated by NUL: "\0user\0password" splits into "", "user"
            // and "password". value() gives an empty field when one is absent, instead of reading
            // out of range.
            const QList<QByteArray> partes = QByteArray::fromBase64(linea).split('\0');
            s->write(comprobar(sesion, partes.value(1), partes.value(2))
                         ? "235 2.7.0 Authentication successful\r\n"
                         : "535 5.7.8 Error: credenciales rechazadas\r\n");
            return;
        }
        default:
            break;
        }
        const QByteArray comando = linea.left(linea.indexOf(' ') < 0 ? linea.size() : linea.indexOf(' ')).toUpper();
        if (comando == "EHLO") {
            // "250-" announces another line and "250 " ends the answer.
            s->write("250-prueba\r\n250-AUTH LOGIN PLAIN\r\n250-8BITMIME\r\n250 SIZE 10485760\r\n");
        } else if (comando == "HELO" || comando == "NOOP" || comando == "RSET") {
            s->write("250 Ok\r\n");
        } else if (comando == "AUTH") {
            // Split from the line as received: base64 is case-sensitive, so only the mechanism is
            // put in capitals.
            const QList<QByteArray> partes = linea.split(' ');
            sesion.mecanismo = partes.value(1).toUpper();
            if (sesion.mecanismo == "LOGIN") {
                // The client may send the user in the AUTH line itself, which saves the first
                // prompt.
                if (partes.size() > 2) {
                    sesion.usuario = QByteArray::fromBase64(partes.value(2));
                    sesion.paso = Paso::AuthLoginClave;
                    s->write("334 UGFzc3dvcmQ6\r\n");
                } else {
                    sesion.paso = Paso::AuthLoginUsuario;
                    s->write("334 VXNlcm5hbWU6\r\n");
                }
            } else if (sesion.mecanismo == "PLAIN") {
                if (partes.size() > 2) {
                    sesion.paso = Paso::AuthPlain;
                    // The credentials came in the AUTH line, so they are passed on as if they were
                    // the next line; both forms share the AuthPlain case.
                    responder(s, sesion, partes.value(2));
                } else {
                    sesion.paso = Paso::AuthPlain;
                    s->write("334 \r\n");
                }
            } else {
                s->write("504 5.5.4 Mecanismo no soportado\r\n");
            }
        } else if (comando == "MAIL") {
            if (!sesion.autenticado) {
                s->write("530 5.7.0 Authentication required\r\n");
                return;
            }
            sesion.correo.remitente = entre(linea);
            s->write("250 2.1.0 Ok\r\n");
        } else if (comando == "RCPT") {
            sesion.correo.destinatarios.append(entre(linea));
            s->write("250 2.1.5 Ok\r\n");
        } else if (comando == "DATA") {
            // From here procesar() looks for the final dot and no longer for command lines.
            sesion.paso = Paso::Datos;
            s->write("354 End data with <CR><LF>.<CR><LF>\r\n");
        } else if (comando == "QUIT") {
            s->write("221 2.0.0 Bye\r\n");
            s->disconnectFromHost();
        } else {
            s->write("502 5.5.2 Error: command not recognized\r\n");
        }
    }

    // The accepted account, not written after construction and so read without the lock.
    QByteArray m_usuario;
    QByteArray m_clave;
    mutable QMutex m_mutex;
    QList<CorreoRecibido> m_correos;
    QList<QByteArray> m_comandos;
    int m_conexiones = 0;
    int m_ingresos = 0;
};
