#pragma once
// An error that escapes a window's event handler: the program reports it to
// the user and goes on; the window test program fails the test that caused
// it, as it did before the program caught them.
#include "plataforma/Errores.h"
#include "plataforma/ui/Aplicacion.h"

#include <gtest/gtest.h>

inline void FallarSiUnErrorEscapaDeUnEvento()
{
    AplicacionVardelia::FijarAviso([](const std::exception *e) {
        ADD_FAILURE() << "an error escaped an event handler: "
                      << (e ? TextoDeError(*e).toStdString() : std::string("(not a std::exception)"));
    });
}
