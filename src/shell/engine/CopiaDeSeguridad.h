#pragma once
#include <QDate>
#include <QString>

class Conexion;

// Backups of the database, as the agency's backup option asks when the main
// window closes.
namespace CopiaDeSeguridad {

// The folder for the copies: the agency's rutaBackup when it is an absolute
// folder of this computer that exists or can be created, else "Backups" in
// the data folder.
QString Carpeta(const QString &rutaBackup);

// Writes a consistent copy of an embedded (SQLite) database into the folder,
// named "vardelia-<date>-<time>.db", with VACUUM INTO, and returns its path.
// Throws ErrorVardelia when the folder cannot be created, the engine is not
// SQLite or the copy fails (no partial file is left).
QString Generar(Conexion &c, const QString &carpeta);

// Whether the reminder asks for a backup now: option 1 always, option 2 when
// today is on or after the last backup plus the reminder days (or there was
// none), any other option never.
bool Corresponde(int opcionBackup, const QDate &fechaUltBackup, int diasRecordatorio, const QDate &hoy);
}
