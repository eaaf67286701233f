#pragma once
// Amounts in the tests: written as plain decimal text, and the check of an
// operation that must refuse one.
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

// An amount written as plain decimal text: I("1234.50").
inline Importe I(const char *texto)
{
    return Importe::DesdeTexto(QString::fromLatin1(texto));
}

// An amount read back from its text as the prints write it ("1.234,50").
inline Importe Leido(const QString &texto)
{
    return Importe::DesdeTexto(QString(texto).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
}

// Runs `accion` and checks that it throws ErrorVardelia with `mensaje`.
inline void EsperarError(const std::function<void()> &accion, const QString &mensaje)
{
    try {
        accion();
        ADD_FAILURE() << "no error was thrown, expected: " << mensaje.toStdString();
    } catch (const ErrorVardelia &e) {
        EXPECT_EQ(e.Mensaje(), mensaje);
    }
}
