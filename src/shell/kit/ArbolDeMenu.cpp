/*
 * Copies a live menu into plain NodoMenu values, depth first and in the order of its actions, so
 * that the tree can be used apart from the widgets.
 */
#include "shell/kit/ArbolDeMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {
QList<NodoMenu> arbolDeAcciones(const QList<QAction *> &acciones)
{
    QList<NodoMenu> nodos;
    for (QAction *a : acciones) {
        NodoMenu n;
        n.nombre = a->objectName();
        n.separador = a->isSeparator();
        // Captions are kept without the mnemonic marks of the widget text.
        n.caption = n.separador ? QStringLiteral("-") : QString(a->text()).remove(QLatin1Char('&'));
        // The recursion ends at actions without a submenu.
        if (QMenu *sub = a->menu())
            n.hijos = arbolDeAcciones(sub->actions());
        nodos.append(n);
    }
    return nodos;
}
}

QList<NodoMenu> ArbolDeMenu(const QWidget *menu)
{
    return menu ? arbolDeAcciones(menu->actions()) : QList<NodoMenu>{};
}
