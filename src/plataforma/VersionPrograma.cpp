#include "plataforma/VersionPrograma.h"

// Defined for this file alone by the build (CMakeLists.txt), so that a new
// version compiles this file again and nothing else.
#ifndef VARDELIA_VERSION
#error "VARDELIA_VERSION viene de la compilación (CMakeLists.txt)"
#endif

QString VersionDelPrograma()
{
    return QStringLiteral(VARDELIA_VERSION);
}
