#pragma once
#include <QString>
#include <vector>

class Conexion;

// Numbered schema scripts, embedded in the program (":/esquema/NNNN_nombre.sql"),
// applied at connect, each once and in its own transaction, and recorded in the
// table VersionEsquema. One text serves both engines: the type words @PK@,
// @MONEY@, @FLAG@, @DATE@, @DATETIME@, @FLOAT@ and @BLOB@ are replaced per engine.
namespace Migraciones {

struct Migracion {
    int version = 0;
    QString nombre;
    QString texto;
};

// The scripts this program carries, in order.
std::vector<Migracion> Disponibles();
int UltimaVersion();
// The script with the type words replaced for the connection's engine.
QString Traducir(const QString &texto, bool postgres);
// Version recorded in the database (0 for a new one).
int VersionActual(Conexion &c);
// Applies every script not recorded yet, in order. Throws ErrorBaseDatos when the database is newer
// than the program, or when a script fails (that script is rolled back).
void Aplicar(Conexion &c);
// Applies the given scripts (tests use their own list); the system's database
// functions are installed only with the program's own scripts.
void AplicarLista(Conexion &c, const std::vector<Migracion> &lista, bool instalarFunciones = false);
}
