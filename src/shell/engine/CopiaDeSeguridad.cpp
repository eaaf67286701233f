/*
 * Chooses the backup folder, decides whether a backup is due and writes it as a new SQLite file.
 * The three functions share no state: the caller asks whether it is due and passes the chosen
 * folder on.
 */
#include "shell/engine/CopiaDeSeguridad.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CopiaDeSeguridad {

QString Carpeta(const QString &rutaBackup)
{
    const QString ruta = rutaBackup.trimmed();
    if (!ruta.isEmpty() && QDir::isAbsolutePath(ruta) && Carpetas::Asegurar(ruta))
        return QDir::cleanPath(ruta);
    return QDir(Carpetas::Datos()).filePath("Backups");
}

QString Generar(Conexion &c, const QString &carpeta)
{
    if (c.MotorActual() != Motor::SQLite)
        throw ErrorVardelia("La copia de seguridad desde el programa solo se hace con la base de datos local.");
    if (!Carpetas::Asegurar(carpeta))
        throw ErrorArchivo(QString("No se pudo crear la carpeta de copias de seguridad \"%1\".").arg(carpeta));
    const QString base = "vardelia-" + Reloj::Ahora().toString("yyyyMMdd-HHmmss");
    QString archivo = QDir(carpeta).filePath(base + ".db");
    // VACUUM INTO refuses a file that already has content, so a second copy within the same second
    // ends in "-2.db", a third in "-3.db".
    for (int n = 2; QFileInfo::exists(archivo); ++n)
        archivo = QDir(carpeta).filePath(QString("%1-%2.db").arg(base).arg(n));
    try {
        c.Modificar("VACUUM INTO :archivo", {{"archivo", archivo}});
    } catch (...) {
        // The name was free before the statement ran, so this removes only a partial copy.
        QFile::remove(archivo);
        throw;
    }
    return archivo;
}

bool Corresponde(int opcionBackup, const QDate &fechaUltBackup, int diasRecordatorio, const QDate &hoy)
{
    if (opcionBackup == 1)
        return true;
    // With a last backup on the 10th and 7 days, it is due from the 17th on.
    if (opcionBackup == 2)
        return !fechaUltBackup.isValid() || hoy >= fechaUltBackup.addDays(diasRecordatorio);
    return false;
}
}
