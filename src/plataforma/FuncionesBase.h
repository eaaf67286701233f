#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class Conexion;

// Database functions of the system that are one query each. Each is written
// once (its body uses $1, $2... for its arguments) and installed on both
// engines: as a SQL function on PostgreSQL and as a function registered on
// every SQLite connection that runs the same query. The first column of the
// first row is the result (NULL when there is no row).
struct FuncionSQL {
    QString nombre;
    QStringList argumentos;   // PostgreSQL types of the arguments, in order
    QString tipoResultado;    // PostgreSQL type of the result
    QString cuerpo;           // one SELECT
};

namespace FuncionesBase {
const std::vector<FuncionSQL> &Catalogo();
// SQLite: registers the catalogue and the Unicode lower()/upper() on the
// connection. PostgreSQL: nothing (see InstalarEnServidor).
void InstalarEnConexion(Conexion &c);
// PostgreSQL: creates or replaces each function whose body changed. Runs after
// the migrations, inside the caller's transaction.
void InstalarEnServidor(Conexion &c);
}
