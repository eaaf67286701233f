#pragma once
#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// A test server on 127.0.0.1 with its own thread and event loop, so that
// blocking clients can be tested from the test's thread. A derived server
// answers each connection in `atender` (called in the server's thread), calls
// Iniciar() at the end of its constructor and Detener() in its destructor.
class ServidorPrueba : public QThread
{
public:
    ~ServidorPrueba() override { Detener(); }

    quint16 Puerto() const { return m_puerto; }

protected:
    // Starts the thread and waits until the server listens.
    void Iniciar()
    {
        start();
        m_listo.acquire();
    }
    void Detener()
    {
        if (isRunning()) {
            quit();
            wait();
        }
    }
    virtual void atender(QTcpSocket *s) = 0;

    void run() override
    {
        QTcpServer servidor;
        if (servidor.listen(QHostAddress::LocalHost, 0)) {
            m_puerto = servidor.serverPort();
            QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [this, &servidor] {
                while (QTcpSocket *s = servidor.nextPendingConnection())
                    atender(s);
            });
        }
        m_listo.release();
        if (m_puerto != 0)
            exec();
    }

private:
    QSemaphore m_listo;
    quint16 m_puerto = 0;
};
