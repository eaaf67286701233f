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
