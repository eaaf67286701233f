/*
 * Plays the server side of an FTP upload and keeps what arrived in memory, so a test can compare
 * it afterwards. atender() cuts the control connection into lines, and responder() logs and
 * answers each one. STOR names the target while the bytes come over a second connection, opened
 * after EPSV or PASV; terminarStor() joins the two. Sesion holds one connection's state; files,
 * folders and the command log are shared by all connections and guarded by m_mutex.
 */
#pragma once
#include "apoyo/ServidorPrueba.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>

#include <memory>


// A small FTP server on 127.0.0.1: USER/PASS for one account, PWD, CWD and
// MKD over an in-memory tree, TYPE, EPSV/PASV, STOR and QUIT; it refuses
// AUTH (no TLS). A mute server accepts connections and never answers.
class ServidorFtpPrueba : public ServidorPrueba
{
public:
    explicit ServidorFtpPrueba(bool mudo = false) : m_mudo(mudo) { Iniciar(); }
    ~ServidorFtpPrueba() override { Detener(); }

    QMap<QString, QByteArray> Archivos() const
    {
        QMutexLocker b(&m_mutex);
        return m_archivos;
    }
    QSet<QString> CarpetasCreadas() const
    {
        QMutexLocker b(&m_mutex);
        return m_carpetas;
    }
    QList<QByteArray> Comandos() const
    {
        QMutexLocker b(&m_mutex);
        return m_comandos;
    }

private:
    struct Sesion
    {
        QByteArray pendiente;
        QString actual = "/";
        bool dentro = false;
        QByteArray usuario;
        QTcpServer *pasivo = nullptr;
        QTcpSocket *datos = nullptr;
        QByteArray recibido;
        bool datosCerrados = false;
        QString destino;
    };

    // Resolves a path against the current folder: "b" gives "/b" from "/" and "/a/b" from "/a". An
    // absolute path ignores the folder and loses one trailing slash, so "/a/" matches the "/a"
    // that MKD stored.
    static QString unir(const QString &actual, const QString &p)
    {
        if (p.startsWith('/'))
            return p.size() > 1 && p.endsWith('/') ? p.chopped(1) : p;
        return actual == "/" ? "/" + p : actual + "/" + p;
    }

    // Called both by STOR and by the closing of the data connection, since either may be handled
    // first; the call that finds both done stores the file.
    void terminarStor(QTcpSocket *s, const std::shared_ptr<Sesion> &se)
    {
        if (se->destino.isEmpty() || !se->datosCerrados)
            return;
        {
            // Stored before the 226 is written, so a client that has read the 226 finds its file
            // in Archivos(). A second upload to the same path replaces the first.
            QMutexLocker b(&m_mutex);
            m_archivos[se->destino] = se->recibido;
        }
        // An empty destination marks that no upload is waiting, and the emptied buffer keeps these
        // bytes out of the next file.
        se->destino.clear();
        se->recibido.clear();
        se->datos = nullptr;
        s->write("226 Transferencia completa\r\n");
    }

    void atender(QTcpSocket *s) override
    {
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        if (m_mudo)
            return;
        auto se = std::make_shared<Sesion>();
        s->write("220 prueba FTP\r\n");
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, se] {
            se->pendiente.append(s->readAll());
            // One read may bring half a line or several: whole lines are answered in order and the
            // rest waits in pendiente.
            for (;;) {
                const qsizetype fin = se->pendiente.indexOf("\r\n");
                if (fin < 0)
                    return;
                const QByteArray linea = se->pendiente.left(fin);
                se->pendiente.remove(0, fin + 2);
                responder(s, se, linea);
            }
        });
    }

    void responder(QTcpSocket *s, const std::shared_ptr<Sesion> &se, const QByteArray &linea)
    {
        {
            QMutexLocker b(&m_mutex);
            m_comandos.append(linea.startsWith("PASS") ? QByteArray("PASS ***") : linea);
        }
        const qsizetype esp = linea.indexOf(' ');
        const QByteArray cmd = (esp < 0 ? linea : linea.left(esp)).toUpper();
        // Everything after the first space, so a file name with spaces stays whole.
        const QString arg = esp < 0 ? QString() : QString::fromUtf8(linea.mid(esp + 1));
        if (cmd == "USER") {
            se->usuario = arg.toUtf8();
            s->write("331 Clave\r\n");
        } else if (cmd == "PASS") {
            // Set anew by each PASS: a wrong one also ends an earlier login.
            se->dentro = se->usuario == "agencia" && arg == "secreta";
            s->write(se->dentro ? "230 Adentro\r\n" : "530 Rechazado\r\n");
        } else if (!se->dentro) {
            s->write("530 Ingrese primero\r\n");
        } else if (cmd == "PWD") {
            s->write(("257 \"" + se->actual + "\"\r\n").toUtf8());
        } else if (cmd == "CWD") {
            const QString d = unir(se->actual, arg);
            QMutexLocker b(&m_mutex);
            // The root exists without any MKD.
            if (d == "/" || m_carpetas.contains(d)) {
                se->actual = d;
                s->write("250 Ok\r\n");
            } else {
                s->write("550 No existe\r\n");
            }
        } else if (cmd == "MKD") {
            const QString d = unir(se->actual, arg);
            QMutexLocker b(&m_mutex);
            m_carpetas.insert(d);
            s->write(("257 \"" + d + "\" creada\r\n").toUtf8());
        } else if (cmd == "TYPE") {
            s->write("200 Ok\r\n");
        } else if (cmd == "EPSV" || cmd == "PASV") {
            // Each EPSV or PASV gets a fresh listener. It is a child of the control socket, so the
            // last one goes away with the connection.
            delete se->pasivo;
            se->pasivo = new QTcpServer(s);
            // Port 0 lets the system pick a free one; serverPort() knows it only after listen().
            se->pasivo->listen(QHostAddress::LocalHost, 0);
            QObject::connect(se->pasivo, &QTcpServer::newConnection, s, [this, s, se] {
                QTcpSocket *d = se->pasivo->nextPendingConnection();
                if (!d)
                    return;
                se->datos = d;
                se->datosCerrados = false;
                QObject::connect(d, &QTcpSocket::readyRead, s, [se, d] { se->recibido.append(d->readAll()); });
                QObject::connect(d, &QTcpSocket::disconnected, s, [this, s, se, d] {
                    // The closing marks the end of the file, so the bytes still unread are taken
                    // before terminarStor() can store it.
                    se->recibido.append(d->readAll());
                    se->datosCerrados = true;
                    d->deleteLater();
                    terminarStor(s, se);
                });
            });
            const quint16 p = se->pasivo->serverPort();
            if (cmd == "EPSV")
                s->write(QByteArray("229 Pasivo (|||") + QByteArray::number(p) + "|)\r\n");
            else
                s->write(QByteArray("227 Pasivo (127,0,0,1,") + QByteArray::number(p / 256) + "," +
                         QByteArray::number(p % 256) + ")\r\n");
        } else if (cmd == "STOR") {
            se->destino = unir(se->actual, arg);
            s->write("150 Enviando\r\n");
            terminarStor(s, se);
        } else if (cmd == "QUIT") {
            s->write("221 Chau\r\n");
            // Closes only after the pending 221 has been sent.
            s->disconnectFromHost();
        } else {
            s->write("500 No entiendo\r\n");
        }
    }

    bool m_mudo;
    // Mutable so that the const getters can lock it.
    mutable QMutex m_mutex;
    QMap<QString, QByteArray> m_archivos;
    QSet<QString> m_carpetas;
    QList<QByteArray> m_comandos;
};
