#pragma once
#include <QList>
#include <QSet>
#include <QString>

class Dataset;

// The logged-in user.
struct TUsuario {
    int idUsuario = 0;
    int idGrupo = 0;
    int idEmpresa = 0;
    QString Nombre;
    QString Alias;
    QString Password; // only the stored hash, never the typed password
    QString Grupo;
    bool permiteAlta = false;
    bool permiteModificacion = false;
    bool permiteBaja = false;
    int sizeFontGrids = 8;
    int sizeTitleGrids = 8;
    bool fontBoldGrids = false;
    // Rights of the user's group (columns of Grupos, off when Null).
    bool supervisorConsorcios = false;        // approves consortium movements
    bool verBalanceCaja = false;              // sees the cash book's balance
    bool verBalanceUnidadesDeNegocio = false; // sees the balance by business unit
    bool vistaCajaRestringida = false;        // sees the accounts menu reduced
    // The password was made by the program (a temporary one): the user must
    // choose his own before working.
    bool cambiarClave = false;
    // The main-menu entries the user's profile shows him (item names in lower
    // case, each under menus that show too), as the login applied them.
    QSet<QString> entradasDelMenu;

    // Copies the row of the login query (the user's Usuarios row joined with
    // its Grupos row) into the record: the columns of the same names, with
    // sizeFontGrids and sizeTitleGrids 8, and the Booleans false, when Null.
    void CargarDesdeQuery(const Dataset &q);
};

// The rights a group holds, one per column of Grupos (and of an agency's own
// setting of a group, GruposEmpresa): the column, the user's field it fills at
// login and its caption in the rights window. The administrators' group
// holds every one.
struct DerechoDeGrupo {
    const char *columna;
    bool TUsuario::*campo;
    const char *caption;
};
const QList<DerechoDeGrupo> &DerechosDeGrupo();
