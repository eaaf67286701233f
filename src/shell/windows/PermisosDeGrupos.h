#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/engine/UsuariosEmpresa.h"

#include <QHash>

class Conexion;
class QCheckBox;
class QLabel;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Perfiles y permisos": what each user group may do in the agency (the
// rights of the group: add, modify and delete records, consortium
// supervision, the cash balances, the reduced accounts view) and which menu
// entries its users see. The agency's administrators change them ("Guardar"
// keeps the window open, for the next group); every other user only looks.
// The administrators' group is shown as it is: it sees and may do
// everything. A group the agency never set shows the group's shared rights,
// which its users have until the agency saves its own.
class TFPermisosDeGrupos : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFPermisosDeGrupos(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // Loads the groups (when not yet loaded) and shows one; changes not saved
    // of the group shown are asked about first. False when it was not shown.
    bool ElegirGrupo(int idGrupo);
    int GrupoElegido() const { return m_leidos.idGrupo; }
    // The rights and entries as the window shows them now.
    UsuariosEmpresa::PermisosDeGrupo PermisosEditados() const;
    bool HayCambios() const;
    // Saves the group shown; true when saved (or nothing changed).
    bool Guardar();
    // Closing over changes not saved asks its own question (reject), which
    // offers to save them: Esc and "Cerrar" ask nothing before it. After a
    // save nothing is left to ask about.
    bool HayCambiosSinGuardar() const override { return false; }

    QListWidget *LGrupos = nullptr;
    QLabel *LEstado = nullptr;
    QHash<QString, QCheckBox *> CBDerechos; // by the right's column
    QTreeWidget *TMenu = nullptr;
    // The entry of the menu tree by its name (lower case).
    QTreeWidgetItem *ItemDelMenu(const QString &nombre) const;

public slots:
    // "Guardar".
    void AAceptarExecute() override;

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    void cargarGrupos();
    // Guardar, saying `hecho` once the group's rights are saved now.
    bool guardar(const QString &hecho);
    void mostrar(const UsuariosEmpresa::PermisosDeGrupo &p);
    void habilitar();
    // Selects the group's row of the list without asking anything.
    void marcarGrupo(int idGrupo);

    Conexion *m_conexion = nullptr;
    UsuariosEmpresa::PermisosDeGrupo m_leidos;
    // Kept while a save's outcome is unknown: a repeat is not taken for another desk's change.
    GrabacionUnica m_grabacion;
    QHash<QString, QTreeWidgetItem *> m_items;
    bool m_cargado = false;
    bool m_cambiandoGrupo = false;
};
