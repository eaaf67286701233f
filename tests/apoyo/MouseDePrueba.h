#pragma once
// The mouse as a user moves it over a shown window: a click at the right end
// of a field's text, clicks through the window, and a notch of the wheel over
// a widget.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace MouseDePrueba {

// The line edit that shows a field's text (the field itself, or the edit
// inside a spin box or a date).
inline QLineEdit *LineaDe(QWidget *campo)
{
    if (auto *le = qobject_cast<QLineEdit *>(campo))
        return le;
    return campo->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

// A click at the right end of the field's text, where a click usually lands
// after the figures.
inline void ClicAlFinal(QWidget *campo)
{
    QLineEdit *le = LineaDe(campo);
    QTest::mouseClick(le, Qt::LeftButton, Qt::NoModifier, QPoint(le->width() - 3, le->height() / 2));
}

// A click and a double-click as the window system gives them: through the
// window (which gets the press before the widget under the pointer), at
// `punto` of `w`; the application makes the double-click of the second
// press. Each is well apart in time from any click before it.
inline void ClicPorLaVentana(QWidget *w, QPoint punto)
{
    QWindow *ventana = w->window()->windowHandle();
    QTest::mouseClick(ventana, Qt::LeftButton, {}, ventana->mapFromGlobal(w->mapToGlobal(punto)), 2000);
}
inline void DobleClicPorLaVentana(QWidget *w, QPoint punto)
{
    QWindow *ventana = w->window()->windowHandle();
    QTest::mouseDClick(ventana, Qt::LeftButton, {}, ventana->mapFromGlobal(w->mapToGlobal(punto)), 2000);
}

// One notch of the wheel (delta 120 up, -120 down) over the middle of
// `sobre`, as the window system gives it: to the widget under the pointer,
// spontaneous, so that the application treats it as the mouse's (the wheel
// may give a widget the focus, and goes up to the parents that take it).
inline void GirarRuedaSobre(QWidget *sobre, int delta)
{
    QWidget *ventana = sobre->window();
    const QPoint enVentana = sobre->mapTo(ventana, sobre->rect().center());
    QWidget *destino = ventana->childAt(enVentana);
    if (!destino)
        destino = ventana;
    const QPointF local = destino->mapFrom(ventana, enVentana);
    QWheelEvent rueda(local, destino->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&rueda);
    qApp->notify(destino, &rueda);
}

} // namespace MouseDePrueba
