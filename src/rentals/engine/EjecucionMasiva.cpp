/*
 * Runs the items as a chain of zero-delay timers: siguiente() takes one item, itemTerminado()
 * closes it and queues the next, and terminar() ends the chain. m_hechos serves both as the
 * progress and as the next index, and m_hilo is set only while a worker part is pending.
 */
#include "rentals/engine/EjecucionMasiva.h"

#include <QThread>
#include <QTimer>

EjecucionMasiva::EjecucionMasiva(int cantidad, Paso paso, Continuacion continuacion, QObject *parent)
    : QObject(parent), m_cantidad(qMax(0, cantidad)), m_paso(std::move(paso)), m_continuacion(std::move(continuacion))
{
}

EjecucionMasiva::~EjecucionMasiva()
{
    // The flag goes up before the wait, so a worker that polls it can leave early instead of
    // holding up the destructor.
    m_cancelar = true;
    if (m_hilo) {
        m_hilo->wait();
        delete m_hilo;
    }
}

void EjecucionMasiva::Iniciar()
{
    if (m_enCurso)
        return;
    m_enCurso = true;
    m_hechos = 0;
    m_cancelar = false;
    QTimer::singleShot(0, this, &EjecucionMasiva::siguiente);
}

void EjecucionMasiva::Cancelar()
{
    if (m_enCurso)
        m_cancelar = true;
}

void EjecucionMasiva::siguiente()
{
    if (m_cancelar || m_hechos >= m_cantidad) {
        terminar();
        return;
    }
    const int indice = m_hechos;
    // The steps report their own failures; one that escapes ends the item
    // (an exception must never cross the event loop).
    TrabajoEnHilo trabajo;
    try {
        if (m_paso)
            trabajo = m_paso(indice);
    } catch (...) {
        // Without a worker part the item goes straight to itemTerminado(), so its continuation
        // still runs and the item counts as done.
        trabajo = {};
    }
    if (!trabajo) {
        itemTerminado(indice);
        return;
    }
    m_hilo = QThread::create(std::move(trabajo));
    connect(m_hilo, &QThread::finished, this, [this, indice] {
        m_hilo->deleteLater();
        m_hilo = nullptr;
        itemTerminado(indice);
    });
    m_hilo->start();
}

void EjecucionMasiva::itemTerminado(int indice)
{
    try {
        if (m_continuacion)
            m_continuacion(indice);
    } catch (...) {
    }
    ++m_hechos;
    emit Avance(m_hechos, m_cantidad);
    QTimer::singleShot(0, this, &EjecucionMasiva::siguiente);
}

void EjecucionMasiva::terminar()
{
    m_enCurso = false;
    emit Terminada(m_cancelar.load());
}
