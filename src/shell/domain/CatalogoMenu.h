#pragma once
#include <QList>
#include <QString>


// One entry of a menu as the rights see it: its component name (the key under
// which Menu_Items and Grupos_Menu_Items keep it), its caption, and the entries
// below it. A separator has a name (so that the catalogue keeps it) but no
// rights of its own. The session's own entries (changing one's password,
// closing the session, leaving, and the menu that holds them) are shown to
// every user whatever his profile grants, so that nobody is left without a
// way out.
struct NodoMenu {
    QString nombre;
    QString caption;
    bool separador = false;
    QList<NodoMenu> hijos;
    bool deLaSesion = false;
};

// The main menu of the program as it is built: every entry with its stored
// name. The names are data shared with the database (rights are granted by
// name), so they keep their historical spelling, typos included.
const QList<NodoMenu> &CatalogoMenuPrincipal();

// Whether the entry of that stored name (any case) is one of the session's
// own entries of the main menu.
bool EsEntradaDeLaSesion(const QString &nombre);

