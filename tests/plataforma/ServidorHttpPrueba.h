#pragma once
#include "apoyo/ServidorPrueba.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <functional>
#include <memory>

// What the test server answers to one request.
struct RespuestaPrueba
{
    int estado = 200;
    QByteArray cuerpo;
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    bool sinLargo = false;   // no Content-Length: the body ends when the connection closes
    bool noResponder = false; // keep the connection open without answering
};

// A small HTTP server on 127.0.0.1 with its own thread and event loop, so that
// blocking clients can be tested from the test's thread. Each request is
// answered by `manejador` (called in the server's thread) from its path, and
// the connection is closed after the answer.
class ServidorHttpPrueba : public ServidorPrueba
{
public:
    using Manejador = std::function<RespuestaPrueba(const QByteArray &ruta)>;

    explicit ServidorHttpPrueba(Manejador manejador)
        : m_manejador(std::move(manejador))
    {
        Iniciar();
    }

    ~ServidorHttpPrueba() override
    {
        Detener();
    }

    QString Base() const { return QString("http://127.0.0.1:%1").arg(Puerto()); }
    // The paths requested so far, in order.
    QList<QByteArray> Rutas() const
    {
        QMutexLocker bloqueo(&m_mutex);
        return m_rutas;
    }

private:
    void atender(QTcpSocket *s) override
    {
        auto recibido = std::make_shared<QByteArray>();
        auto respondido = std::make_shared<bool>(false);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, recibido, respondido] {
            recibido->append(s->readAll());
            if (*respondido || !recibido->contains("\r\n\r\n"))
                return;
            *respondido = true;
            const QList<QByteArray> partes = recibido->left(recibido->indexOf("\r\n")).split(' ');
            const QByteArray ruta = partes.value(1);
            {
                QMutexLocker bloqueo(&m_mutex);
                m_rutas.append(ruta);
            }
            const RespuestaPrueba r = m_manejador(ruta);
            if (r.noResponder)
                return;
            QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(r.estado) + " Prueba\r\n";
            for (const auto &[nombre, valor] : r.cabeceras)
                cabecera += nombre + ": " + valor + "\r\n";
            if (!r.sinLargo)
                cabecera += "Content-Length: " + QByteArray::number(r.cuerpo.size()) + "\r\n";
            cabecera += "Connection: close\r\n\r\n";
            s->write(cabecera);
            s->write(r.cuerpo);
            s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    Manejador m_manejador;
    mutable QMutex m_mutex;
    QList<QByteArray> m_rutas;
};
