#pragma once
#include "plataforma/GrabacionUnica.h"

// For the saves of a test that are sent once and never again: an object that
// was never prepared, so it carries no key and the engine records nothing
// (GrabacionUnica). A test that checks a repeat makes its own and prepares it.
inline GrabacionUnica &SinClave()
{
    thread_local GrabacionUnica sinClave;
    return sinClave;
}
