#pragma once
// A test waits for what it checks, never for a fixed time nor a counted
// number of event-loop turns: on a busy machine a timer, a thread, another
// process or the window system may take much longer than on an idle one.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// Lets the event loop run (timers, queued calls, windows being laid out) and
// other threads and processes work until `condicion` holds. False when it
// still does not after `ms`: the caller fails the test, saying what did not
// happen (ASSERT_TRUE(EsperarHasta(...)) << "..."). The limit is generous;
// it is reached only when the awaited thing never comes.
inline bool EsperarHasta(const std::function<bool()> &condicion, int ms = 30000)
{
    const QDeadlineTimer limite(ms);
    while (!condicion()) {
        if (limite.hasExpired())
            return condicion();
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Waits until `espia` has recorded `cuantas` signals in all, those it
// recorded before the wait included: QSignalSpy::wait counts only the
// signals that come while it waits, and so misses one sent before it
// started (a run that finished at once, a thread quicker than the test).
// Create the spy before what emits starts. For a signal of the thread that
// waits (a queued call, a timer, the network); one sent from another thread
// is waited for on the waiting thread's side (a queued connection to an
// object of the waiting thread), never by reading a spy the other thread
// writes. (`Espia` is a QSignalSpy: a template, so that the engine tests,
// which do not link Qt Test, include this header as well.)
template <class Espia> bool EsperarSenales(const Espia &espia, qsizetype cuantas = 1, int ms = 30000)
{
    return EsperarHasta([&] { return espia.size() >= cuantas; }, ms);
}
