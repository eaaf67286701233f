#pragma once
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"

#include <QString>
#include <QVariant>
#include <exception>

// Small helpers shared by the consortium units.

// The text of a caught error for the user: message and technical detail of
// the system's own errors, what() of any other.
inline QString TextoDeError(const std::exception &e)
{
    if (const auto *v = dynamic_cast<const ErrorVardelia *>(&e))
        return v->TextoCompleto();
    return QString::fromLocal8Bit(e.what());
}

// An amount as a bound value or a dataset cell.
inline QVariant Dinero(const Importe &i)
{
    return QVariant::fromValue(i);
}
