#pragma once
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Conexion.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/CatalogoMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QUrl>
#include <memory>

// Helpers shared by the shell's tests.
namespace ApoyoShell {

// Records every message's text instead of showing it; questions get
// `respuesta`. The addresses are recorded by DireccionesGrabadas
// (apoyo/ServiciosGrabados.h).
class MensajesEnLista : public ServicioMensajes
{
public:
    explicit MensajesEnLista(QStringList *destino, int respuesta = No) : m_destino(destino), m_respuesta(respuesta) {}
    int Mostrar(Tipo tipo, const QString &texto, const QString &) override
    {
        m_destino->append(texto);
        return tipo == Tipo::Pregunta ? m_respuesta : Aceptar;
    }

private:
    QStringList *m_destino;
    int m_respuesta;
};

// The template agency the schema brings.
inline int EmpresaPlantilla(Conexion &c) { return c.Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt(); }

// A new agency with its settings row.
inline int CrearEmpresa(Conexion &c, const QString &nombre)
{
    const int id = c.Escalar("INSERT INTO Empresa (Nombre, EMail, web) VALUES (:n, 'info@agencia.com.ar', '')"
                             " RETURNING idEmpresa",
                             {{"n", nombre}})
                       .toInt();
    c.Modificar("INSERT INTO Parametros (idEmpresa) VALUES (:e)", {{"e", id}});
    return id;
}

// A user with the password's hash.
inline int CrearUsuario(Conexion &c, int idEmpresa, const QString &alias, const QString &clave, int idGrupo,
                        const QString &estado = "A", const QString &nombre = "Ana Pérez")
{
    return c
        .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa, estado)"
                 " VALUES (:n, :a, :p, :g, :e, :s) RETURNING idUsuario",
                 {{"n", nombre}, {"a", alias}, {"p", HashearClave(clave)}, {"g", idGrupo}, {"e", idEmpresa},
                  {"s", estado}})
        .toInt();
}

// A group without rights of its own.
inline void CrearGrupo(Conexion &c, int idGrupo, bool vistaCajaRestringida = false)
{
    c.Modificar("INSERT INTO Grupos (idGrupo, Grupo, permiteAlta, permiteModificacion, permiteBaja,"
                " vistaCajaRestringida) VALUES (:g, 'Operadores', 1, 1, 0, :v)",
                {{"g", idGrupo}, {"v", vistaCajaRestringida ? 1 : 0}});
}

// Grants menu items (the catalogue row is written when missing).
inline void Otorgar(Conexion &c, int idGrupo, const QStringList &items, int idModuloExe = 1)
{
    for (const QString &item : items) {
        if (c.Escalar("SELECT COUNT(*) FROM Menu_Items WHERE idModuloExe = :m AND MenuItemName = :n",
                      {{"m", idModuloExe}, {"n", item}})
                .toInt()
            == 0)
            c.Modificar("INSERT INTO Menu_Items (idModuloExe, MenuItemName, idItem, Caption)"
                        " VALUES (:m, :n, 99, :n)",
                        {{"m", idModuloExe}, {"n", item}});
        c.Modificar("INSERT INTO Grupos_Menu_Items (idGrupo, idModuloExe, MenuItemName) VALUES (:g, :m, :n)",
                    {{"g", idGrupo}, {"m", idModuloExe}, {"n", item}});
    }
}

// A menu bar built from a tree, each action named as its item.
inline void Construir(QWidget *padre, const QList<NodoMenu> &nodos)
{
    for (const NodoMenu &n : nodos) {
        if (n.separador) {
            if (auto *m = qobject_cast<QMenu *>(padre))
                m->addSeparator()->setObjectName(n.nombre);
            continue;
        }
        if (!n.hijos.isEmpty()) {
            auto *sub = new QMenu(n.caption, padre);
            sub->menuAction()->setObjectName(n.nombre);
            if (auto *b = qobject_cast<QMenuBar *>(padre))
                b->addMenu(sub);
            else
                qobject_cast<QMenu *>(padre)->addMenu(sub);
            Construir(sub, n.hijos);
        } else {
            auto *a = new QAction(n.caption, padre);
            a->setObjectName(n.nombre);
            padre->addAction(a);
        }
    }
}

// The action of a menu (walked recursively) by name; nullptr when missing.
inline QAction *Buscar(QWidget *menu, const QString &nombre)
{
    for (QAction *a : menu->actions()) {
        if (a->objectName() == nombre)
            return a;
        if (a->menu())
            if (QAction *h = Buscar(a->menu(), nombre))
                return h;
    }
    return nullptr;
}

// Every item name of a tree (separators left out).
inline QStringList Nombres(const QList<NodoMenu> &nodos)
{
    QStringList r;
    for (const NodoMenu &n : nodos) {
        if (n.separador)
            continue;
        r << n.nombre;
        r << Nombres(n.hijos);
    }
    return r;
}
}
