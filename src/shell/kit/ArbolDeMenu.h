#pragma once
#include "shell/domain/CatalogoMenu.h"

class QWidget;

// The tree of a live menu (a QMenuBar or a QMenu): each action with its
// object name and text; a submenu's children come from its QMenu.
QList<NodoMenu> ArbolDeMenu(const QWidget *menu);
