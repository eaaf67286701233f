#pragma once
// Rows the shell's tests build on (agencies, users, groups, menu grants),
// without windows: the engine tests use them too.
#include "plataforma/Conexion.h"
#include "plataforma/Secretos.h"
#include "shell/domain/CatalogoMenu.h"

#include <QStringList>

namespace ApoyoShell {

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
