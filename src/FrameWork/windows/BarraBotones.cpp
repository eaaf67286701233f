#include "FrameWork/windows/BarraBotones.h"

#include <QEvent>
#include <QLayout>

TBarraBotones::TBarraBotones(QWidget *padre) : QToolBar(padre)
{
    separarBotones();
}

QSize TBarraBotones::minimumSizeHint() const
{
    // Along the bar, the room of every button; across it, the tool bar's own.
    const QSize todo = sizeHint();
    const QSize minimo = QToolBar::minimumSizeHint();
    return orientation() == Qt::Horizontal ? QSize(todo.width(), minimo.height())
                                           : QSize(minimo.width(), todo.height());
}

bool TBarraBotones::event(QEvent *e)
{
    const bool r = QToolBar::event(e);
    // The tool bar sets its layout's spacing from the style again whenever
    // the style changes (a style sheet set on it or on its window).
    if (e->type() == QEvent::StyleChange)
        separarBotones();
    return r;
}

void TBarraBotones::separarBotones()
{
    if (layout() && layout()->spacing() < Separacion)
        layout()->setSpacing(Separacion);
}
