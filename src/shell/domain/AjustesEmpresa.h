#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The agency's settings that switch features and details on, edited on the
// administrators' page of the parameters window ("Administración"), grouped
// by subsystem. One entry per setting: the table and column it is kept in,
// its group, its caption and the kind of control that edits it. A setting
// the program reads is added to the loader (VarGlobales_Proyecto) and, when
// no other page of the window edits it, here.
struct AjusteEmpresa {
    enum class Tipo {
        Bandera,     // a check box (0 / 1)
        Entero,      // a number between minimo and maximo
        Texto,       // a text of up to maximo characters
        Opciones,    // one of `opciones` (the value stored, its caption)
        Recaudadora, // one of the agency's collecting entities, or none (-1)
    };
    QString tabla; // "Parametros" or "Empresa"
    QString columna;
    QString grupo;
    QString caption;
    Tipo tipo = Tipo::Bandera;
    int minimo = 0;
    int maximo = 0;
    QList<QPair<int, QString>> opciones;
};

// Every setting of the administrators' page, in the order shown, the groups
// in the order of GruposDeAjustes().
const QList<AjusteEmpresa> &AjustesDeAdministracion();
const QStringList &GruposDeAjustes();
// The columns of one table among them.
QStringList ColumnasDeAjustes(const QString &tabla);
