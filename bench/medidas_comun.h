#pragma once
#include <QString>
#include <functional>

class Conexion;

// Milliseconds `f` takes.
double MedirMs(const std::function<void()> &f);

// Opens on `con` a new embedded database file `archivo` in `carpeta` (profile
// `nombre`), applies the schema and returns the agency it starts with.
int AbrirBaseDeMedidas(Conexion &con, const QString &nombre, const QString &carpeta, const QString &archivo);
