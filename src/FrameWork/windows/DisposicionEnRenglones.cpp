/*
 * Arranges widgets in lines that wrap at the available width. Measuring and placing share one
 * routine, disponer: heightForWidth runs it without moving anything and setGeometry runs it to
 * place the items, so the height announced and the lines drawn agree. Items are kept in the order
 * added, and m_primeroAlFinal marks the index from which they belong at the right end.
 */
#include "FrameWork/windows/DisposicionEnRenglones.h"

#include <QWidget>

#include <algorithm>

DisposicionEnRenglones::DisposicionEnRenglones(QWidget *padre, int separacion, int interlineado)
    : QLayout(padre), m_separacion(separacion), m_interlineado(interlineado)
{
}

// takeAt gives null once the list is empty, which ends the loop. Deleting an item does not delete
// its widget, which belongs to its parent.
DisposicionEnRenglones::~DisposicionEnRenglones()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void DisposicionEnRenglones::AgregarAlFinal(QWidget *widget)
{
    // The index is taken before addWidget, which appends through addItem: with three items already
    // there, the mark becomes 3. Later calls leave it alone, so everything from that index on
    // stands at the end.
    if (m_primeroAlFinal < 0)
        m_primeroAlFinal = int(m_items.size());
    addWidget(widget);
}

void DisposicionEnRenglones::addItem(QLayoutItem *item)
{
    m_items << item;
}

int DisposicionEnRenglones::count() const
{
    return int(m_items.size());
}

QLayoutItem *DisposicionEnRenglones::itemAt(int indice) const
{
    return m_items.value(indice);
}

QLayoutItem *DisposicionEnRenglones::takeAt(int indice)
{
    if (indice < 0 || indice >= m_items.size())
        return nullptr;
    // Keeps the mark on the same item. With the mark at 3, taking item 1 moves it to 2. Taking
    // item 3 itself clears the mark if it was the last; otherwise the next item slides into index
    // 3 and inherits it.
    if (m_primeroAlFinal > indice)
        --m_primeroAlFinal;
    else if (m_primeroAlFinal == indice && indice == m_items.size() - 1)
        m_primeroAlFinal = -1;
    return m_items.takeAt(indice);
}

Qt::Orientations DisposicionEnRenglones::expandingDirections() const
{
    return {};
}

bool DisposicionEnRenglones::hasHeightForWidth() const
{
    return true;
}

int DisposicionEnRenglones::heightForWidth(int ancho) const
{
    return disponer(QRect(0, 0, ancho, 0), false);
}

QSize DisposicionEnRenglones::minimumSize() const
{
    // As narrow as its widest item: the rest goes to new lines.
    QSize minimo;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            minimo = minimo.expandedTo(item->minimumSize().expandedTo(item->sizeHint().boundedTo(item->maximumSize())));
    const QMargins m = contentsMargins();
    minimo += QSize(m.left() + m.right(), m.top() + m.bottom());
    // The height is the one needed at the narrowest width, where the items wrap the most.
    return QSize(minimo.width(), heightForWidth(minimo.width()));
}

QSize DisposicionEnRenglones::sizeHint() const
{
    // Every item in one line.
    int ancho = 0;
    int alto = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        ancho += (ancho > 0 ? m_separacion : 0) + item->sizeHint().width();
        alto = std::max(alto, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(ancho + m.left() + m.right(), alto + m.top() + m.bottom());
}

void DisposicionEnRenglones::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    disponer(rect, true);
}

int DisposicionEnRenglones::disponer(const QRect &rect, bool colocar) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Lugar {
        QLayoutItem *item;
        QSize tamano;
        bool alFinal;
    };
    QList<Lugar> linea;
    int y = area.y();
    int ancho = 0;
    const auto cerrarLinea = [&] {
        if (linea.isEmpty())
            return;
        int alto = 0;
        for (const Lugar &l : linea)
            alto = std::max(alto, l.tamano.height());
        if (colocar) {
            // What stands at the end takes the room left over in a line it
            // shares; in a line of its own it starts at the left, in sight
            // however wide the lines above are.
            int x = area.x();
            // When the line starts with an end item there is nothing to push away from, so the
            // shift counts as already done.
            bool corrido = linea.first().alFinal;
            for (const Lugar &l : linea) {
                // Only the first end item of the line is shifted; the rest follow it. In an area
                // 400 wide with 300 used, it moves 100 to the right.
                if (l.alFinal && !corrido) {
                    x += std::max(0, area.width() - ancho);
                    corrido = true;
                }
                l.item->setGeometry(QRect(QPoint(x, y + (alto - l.tamano.height()) / 2), l.tamano));
                x += l.tamano.width() + m_separacion;
            }
        }
        y += alto + m_interlineado;
        linea.clear();
        ancho = 0;
    };
    for (int i = 0; i < m_items.size(); ++i) {
        QLayoutItem *item = m_items[i];
        if (item->isEmpty())
            continue;
        QSize tamano = item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
        // An item wider than the area is narrowed to it, but not below its own minimum. With an
        // area of 200, a hint of 300 and a minimum of 80 give 200; a minimum of 250 gives 250 and
        // sticks out.
        tamano.setWidth(std::min(tamano.width(), std::max(area.width(), item->minimumSize().width())));
        // With an area of 100, a gap of 6 and widths 40, 40 and 30, the line grows to 40, then 86;
        // the third would need 122, so it opens a new line. An item alone in its line is accepted
        // at any width.
        const int necesita = (linea.isEmpty() ? 0 : ancho + m_separacion) + tamano.width();
        if (!linea.isEmpty() && necesita > area.width())
            cerrarLinea();
        ancho = (linea.isEmpty() ? 0 : ancho + m_separacion) + tamano.width();
        linea << Lugar{item, tamano, m_primeroAlFinal >= 0 && i >= m_primeroAlFinal};
    }
    cerrarLinea();
    // Each closed line adds the line gap below it, so the last one is taken off: two lines of 20
    // with a gap of 2 give 44 - 2 = 42. Without visible items the height is just the margins.
    const int alto = y > area.y() ? y - area.y() - m_interlineado : 0;
    const QMargins m = contentsMargins();
    return alto + m.top() + m.bottom();
}
