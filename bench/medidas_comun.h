#pragma once
#include <QString>
#include <functional>
#include <vector>

class QSqlQuery;

class Conexion;

// Milliseconds `f` takes.
double MedirMs(const std::function<void()> &f);

// Opens on `con` a new embedded database file `archivo` in `carpeta` (profile
// `nombre`), applies the schema and returns the agency it starts with.
int AbrirBaseDeMedidas(Conexion &con, const QString &nombre, const QString &carpeta, const QString &archivo);

// The median of the times of several runs.
double Mediana(std::vector<double> tiempos);
// Reads every value of every row of the query; returns the rows read.
int LeerTodasLasFilas(QSqlQuery q);
