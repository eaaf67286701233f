#pragma once
#include <QString>

// Where the system keeps its files.
//  - Instalacion: installation settings (vardelia.ini), the alias file and the
//    installation key. Beside the executable, or /etc/vardelia when present.
//  - Usuario: per-user settings (vardelia.ini) and the per-user key.
//  - Datos: the embedded database, receipts, data sheets, images.
//  - Programa: read-only program data (skin colours, sounds), beside the executable.
// The environment variable VARDELIA_RAIZ moves all of them under one folder
// (instalacion/, usuario/, datos/), which is what the tests use.
namespace Carpetas {
QString Instalacion();
QString Usuario();
QString Datos();
QString Programa();

// Full paths of the well-known files.
QString ArchivoIniInstalacion();   // <Instalacion>/vardelia.ini
QString ArchivoIniUsuario();       // <Usuario>/vardelia.ini
QString ArchivoAlias();            // <Instalacion>/alias.ini
QString ArchivoLauncher();         // <Programa>/Launcher.ini
QString ArchivoClaveInstalacion(); // <Instalacion>/clave-instalacion.key
QString ArchivoClaveUsuario();     // <Usuario>/clave-usuario.key
QString BaseEmbebida();            // <Datos>/vardelia.db

// Creates the folder when missing; true when it exists afterwards.
bool Asegurar(const QString &carpeta);

// Joins a stored file name to a root folder, refusing names that could leave it
// (separators, "..", empty). Returns an empty string when refused.
QString RutaSegura(const QString &raiz, const QString &nombreArchivo);

// A generated file name that every file system accepts: separators, control
// characters and \ : * ? " < > | become '_', blanks around it and leading dots
// are dropped; `porDefecto` when nothing is left.
QString NombreArchivoLimpio(const QString &nombre, const QString &porDefecto = QStringLiteral("Archivo"));
}
