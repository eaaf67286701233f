#pragma once
#include <QList>
#include <QString>


// One entry of a menu as the rights see it: its component name (the key under
// which Menu_Items and Grupos_Menu_Items keep it), its caption, and the entries
// below it. A separator has a name (so that the catalogue keeps it) but no
// rights of its own.
struct NodoMenu {
    QString nombre;
    QString caption;
    bool separador = false;
    QList<NodoMenu> hijos;
};

// The main menu of the program as it is built: every entry with its stored
// name. The names are data shared with the database (rights are granted by
// name), so they keep their historical spelling, typos included.
const QList<NodoMenu> &CatalogoMenuPrincipal();

