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
// The body of catalogue function `nombre` as a scalar subquery to write into
// a query, its arguments ($1, $2...) replaced by the expressions given: a list
// pays for the expression alone, without a call per row. Only for bodies
// whose aliases cannot clash with the query's (f_getFechaFinContrato).
QString EnLaConsulta(const QString &nombre, const QStringList &argumentos);
// SQLite: registers the catalogue, the Unicode lower()/upper(), normalizar(),
// vardelia_huella_fila(tabla, clave, id) (the print of a row, for the keyed
// save's record of the row it wrote: the hexadecimal MD5 of every column's
// kind and value, Null for no row) and the column
// rules' checks on the connection. PostgreSQL: nothing (see InstalarEnServidor).
//
// The column rules (Migraciones::InstalarReglasDeColumnas) are triggers that
// call vardelia_reglas(reglas, NEW.a, NEW.b, ...) on insert and
// vardelia_reglas_cambio(reglas, NEW.a, OLD.a, NEW.b, OLD.b, ...) on update
// (only changed values are checked). `reglas` is "Tabla;a:R;b:R..." with one
// rule R per column, in the order of the values: "L<n>" a text of at most n
// characters, "I16" / "I32" / "I64" an integer of that size, "N" a number,
// "D" a date (an optional time may follow), "T" a date and time. A value that
// breaks its rule fails the statement with "vardelia:<regla>:<Tabla.col>:<límite>"
// (regla: largo, rango, tipo, fecha), which Conexion turns into the same
// message PostgreSQL's refusal gets.
void InstalarEnConexion(Conexion &c);
// SQLite: lets go of the statements the catalogue keeps prepared on the
// connection (the next call prepares them again); called before it closes.
void LiberarDeConexion(Conexion &c);
// PostgreSQL: creates or replaces each function whose body changed. Runs after
// the migrations, inside the caller's transaction.
void InstalarEnServidor(Conexion &c);
// PostgreSQL: true when every function is installed with its current body
// (reads only). True on SQLite.
bool ServidorAlDia(Conexion &c);

// normalizar(texto), on both engines: the text in lower case without accents
// ("Pérez Ñandú" gives "perez nandu"; Null stays Null). Searches compare
// normalised texts, so that "perez" finds "Pérez", and lists order by it.
// This is the same function in C++.
QString Normalizar(const QString &texto);
}
