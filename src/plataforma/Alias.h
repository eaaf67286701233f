#pragma once
#include <QMap>
#include <QString>
#include <optional>

// Named connection profiles ("aliases") kept in the alias file, one section per
// alias:
//   [Vardelia]
//   DRIVER=SQLITE            (SQLITE or POSTGRES)
//   DATABASE NAME=/path/vardelia.db    (SQLite: file; PostgreSQL: database)
//   SERVER NAME=10.0.0.5     (PostgreSQL only)
//   PORT=5432                (PostgreSQL only, optional)
//   USER NAME=...            (optional; the installation's database account wins)
// Other keys (parameters of engines we do not use) are kept and ignored.
enum class Motor { SQLite, PostgreSQL };

struct PerfilConexion {
    QString nombre;
    Motor motor = Motor::SQLite;
    QString baseDatos;
    QString servidor;
    int puerto = 0;
    QString usuario;
    bool crearSiFalta = false; // only the embedded default database is created
};

namespace Alias {
// Names of the aliases in the file, as written.
QStringList Listar();
// True when a section with exactly this name (case-sensitive) exists.
bool Existe(const QString &nombre);
// Reads the profile; nullopt when the alias is missing. Throws ErrorVardelia
// when the section names an unknown driver.
std::optional<PerfilConexion> Leer(const QString &nombre);
// Adds the alias section with the given parameters (key, value) in order.
void Registrar(const QString &nombre, const QList<QPair<QString, QString>> &parametros);
// The embedded database used when the primary alias is not in the file.
PerfilConexion PerfilEmbebido(const QString &nombre);
}
