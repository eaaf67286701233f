#pragma once
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"

#include <QString>
#include <QVariant>

// Small helpers shared by the consortium units (the text of a caught
// error is TextoDeError of Errores.h).

// An amount as a bound value or a dataset cell.
inline QVariant Dinero(const Importe &i)
{
    return QVariant::fromValue(i);
}
