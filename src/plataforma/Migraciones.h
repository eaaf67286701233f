#pragma once
#include <QString>
#include <functional>
#include <vector>

class Conexion;

// Numbered schema scripts, embedded in the program (":/esquema/NNNN_nombre.sql"),
// applied at connect, each once and in its own transaction, and recorded in the
// table VersionEsquema. One text serves both engines: the type words @PK@,
// @MONEY@, @FLAG@, @DATE@, @DATETIME@, @FLOAT@ and @BLOB@ are replaced per engine.
// What a script cannot say in the SQL both engines run (an amount shared by
// largest remainder) is a step in C++ over portable queries, run after the
// script in its transaction; the script says what the step does. A step
// follows a business rule, which lives above this layer: the shell's engines
// give each script its step and apply the program's schema
// (shell/engine/EsquemaDelPrograma.h: Migraciones::Disponibles, Aplicar).
namespace Migraciones {

struct Migracion {
    int version = 0;
    QString nombre;
    QString texto;
    std::function<void(Conexion &)> paso; // empty: the script alone
};

// The scripts this program carries, in order, without their steps in C++
// (to apply them, Migraciones::Aplicar of EsquemaDelPrograma).
std::vector<Migracion> Guiones();
int UltimaVersion();
// The script with the type words replaced for the connection's engine.
QString Traducir(const QString &texto, bool postgres);
// Version recorded in the database (0 for a new one).
int VersionActual(Conexion &c);
// Applies every script of `lista` not recorded yet, in order, each with its
// step. Throws ErrorBaseDatos when the database is newer than the program,
// or when a script fails (that script is rolled back).
//
// What is recorded is read first, without any lock: a database that is up to
// date is left alone, so a start never waits for another desk's write. Only
// when something is missing is the write lock taken (and what is missing read
// again under it, another desk may have applied it meanwhile).
//
// On SQLite the columns also get the rules PostgreSQL enforces by their
// declared types (InstalarReglasDeColumnas), kept up to date the same way.
// The system's database functions are installed only with the program's
// own scripts (`instalarFunciones`; tests use their own lists).
void AplicarLista(Conexion &c, const std::vector<Migracion> &lista, bool instalarFunciones = false);

// SQLite: the checks PostgreSQL makes by a column's declared type, installed as
// two triggers per table (insert; update of a changed value) generated from
// every table's columns, so that a table created by any script gets them:
// VARCHAR(n) / CHAR(n) refuse a longer text; SMALLINT, INTEGER and BIGINT
// refuse what is not an integer and a number they cannot hold; REAL, FLOAT,
// DOUBLE PRECISION and NUMERIC refuse what is not a number; DATE and
// TIMESTAMP refuse what is not a valid date or date and time. The triggers
// call the checks registered on every connection (FuncionesBase); the refusal
// reads like PostgreSQL's (see Conexion). Idempotent: triggers already up to
// date are left alone. Nothing on PostgreSQL. Must run inside a transaction.
void InstalarReglasDeColumnas(Conexion &c);
// True when InstalarReglasDeColumnas would change nothing (reads only).
bool ReglasDeColumnasAlDia(Conexion &c);
}
