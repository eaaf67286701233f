/*
 * Turns named connection entries of an ini file, one section per alias, into PerfilConexion
 * values, and writes such entries back. Each call opens the file anew, so nothing is cached
 * between calls. The embedded SQLite profile is built without reading that file.
 */
#include "plataforma/Alias.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Ini.h"

namespace Alias {

QStringList Listar()
{
    return ArchivoIni(Carpetas::ArchivoAlias()).Secciones();
}

// The comparison is case-sensitive: "Central" does not match a section called "central".
bool Existe(const QString &nombre)
{
    const QStringList nombres = Listar();
    for (const QString &n : nombres)
        if (n == nombre)
            return true;
    return false;
}

std::optional<PerfilConexion> Leer(const QString &nombre)
{
    // An unknown alias gives an empty optional, whereas a known one with an unsupported driver
    // throws.
    if (!Existe(nombre))
        return std::nullopt;
    ArchivoIni ini(Carpetas::ArchivoAlias());
    PerfilConexion p;
    p.nombre = nombre;
    const QString driver = ini.Leer(nombre, "DRIVER").trimmed().toUpper();
    if (driver == "SQLITE")
        p.motor = Motor::SQLite;
    else if (driver == "POSTGRES" || driver == "POSTGRESQL" || driver == "QPSQL")
        p.motor = Motor::PostgreSQL;
    else
        throw ErrorVardelia(QString("El alias \"%1\" usa el controlador \"%2\", que este sistema no admite.")
                                .arg(nombre, driver));
    p.baseDatos = ini.Leer(nombre, "DATABASE NAME");
    p.servidor = ini.Leer(nombre, "SERVER NAME");
    // toInt gives 0 for text that is not a number, the same as the default.
    p.puerto = ini.Leer(nombre, "PORT", "0").toInt();
    p.usuario = ini.Leer(nombre, "USER NAME");
    return p;
}

void Registrar(const QString &nombre, const QList<QPair<QString, QString>> &parametros)
{
    Carpetas::Asegurar(Carpetas::Instalacion());
    ArchivoIni ini(Carpetas::ArchivoAlias());
    for (const auto &par : parametros)
        ini.Escribir(nombre, par.first, par.second);
}

PerfilConexion PerfilEmbebido(const QString &nombre)
{
    PerfilConexion p;
    p.nombre = nombre;
    p.motor = Motor::SQLite;
    p.baseDatos = Carpetas::BaseEmbebida();
    p.crearSiFalta = true;
    return p;
}
}
