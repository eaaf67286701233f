#pragma once
#include <QList>
#include <QString>
#include <QStringList>


// What another window opens of what the main menu's entries open, each
// named once. Such an opening follows those entries: it is offered, and
// made, only while the user's profile shows him one of them
// (Derechos::PuedeAbrir).
enum class AperturaDelMenu {
    Parametros,           // the agency's parameters
    Personas,             // a person's card
    Inmuebles,            // a property's card
    Contratos,            // a rental contract's card, or a new contract
    DeudaDelInquilino,    // a contract's debt detail
    AlarmasDeAlquiler,    // a contract's alarms
    PagosAlPropietario,   // an owner payment (and its fee invoice)
    Liquidaciones,        // an owner settlement: made, shown or deleted
    DeudaAlPropietario,   // what the agency owes an owner
    Comprobantes,         // the electronic voucher editor
    Pagares,              // the promissory note generator
    ComprobanteGenerico,  // the generic voucher printer
    WhatsApp,             // the WhatsApp sender
    Mail,                 // the mail sender
    MailOWhatsApp,        // a window that sends by mail or by WhatsApp: either sender
};

// One entry of a menu as the rights see it: its component name (the key under
// which Menu_Items and Grupos_Menu_Items keep it), its caption, and the entries
// below it. A separator has a name (so that the catalogue keeps it) but no
// rights of its own. The session's own entries (changing one's password,
// closing the session, leaving, and the menu that holds them) are shown to
// every user whatever his profile grants, so that nobody is left without a
// way out. An entry also names what it opens that other windows open too
// (a person's card, a contract, the voucher editor...): those windows follow
// its right.
struct NodoMenu {
    QString nombre;
    QString caption;
    bool separador = false;
    QList<NodoMenu> hijos;
    bool deLaSesion = false;
    QList<AperturaDelMenu> abre = {};
};

// The main menu of the program as it is built: every entry with its stored
// name. The names are data shared with the database (rights are granted by
// name), so they keep their historical spelling, typos included.
const QList<NodoMenu> &CatalogoMenuPrincipal();

// Whether the entry of that stored name (any case) is one of the session's
// own entries of the main menu.
bool EsEntradaDeLaSesion(const QString &nombre);

// The main-menu entries (stored names of CatalogoMenuPrincipal) that make
// that opening, as the catalogue marks them: the entry that opens it, or the
// list of its records.
const QStringList &EntradasQueAbren(AperturaDelMenu apertura);
