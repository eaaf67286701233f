#pragma once
#include <QString>

// The program's version: the project's version in the build
// (CMakeLists.txt, project(... VERSION ...)), the one place it is set, as
// "mayor.menor.revisión" ("0.1.0"). Shown by "Acerca de Vardelia" and
// carried by the program's requests to the tax authority.
QString VersionDelPrograma();
