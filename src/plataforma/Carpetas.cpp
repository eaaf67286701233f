/*
 * Works out the folders and files that hold settings, keys and data, and checks or cleans file
 * names. The root variable is read anew on each call and, when set, moves the installation, user
 * and data folders. The Archivo functions build on the folder functions, so they follow the same
 * choice. Paths are only computed here; Asegurar is what creates a folder.
 */
#include "plataforma/Carpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace {
QString raiz()
{
    return qEnvironmentVariable("VARDELIA_RAIZ");
}

QString carpetaEjecutable()
{
    // applicationDirPath needs the application object, so before one exists the current folder
    // stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString home()
{
    return QDir::homePath();
}
}

namespace Carpetas {

QString Instalacion()
{
    if (!raiz().isEmpty())
        return QDir(raiz()).filePath("instalacion");
    if (QFileInfo::exists("/etc/vardelia/vardelia.ini"))
        return "/etc/vardelia";
    return carpetaEjecutable();
}

QString Usuario()
{
    if (!raiz().isEmpty())
        return QDir(raiz()).filePath("usuario");
    QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (xdg.isEmpty())
        xdg = QDir(home()).filePath(".config");
    return QDir(xdg).filePath("vardelia");
}

QString Datos()
{
    if (!raiz().isEmpty())
        return QDir(raiz()).filePath("datos");
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir(home()).filePath(".local/share");
    return QDir(xdg).filePath("vardelia");
}

QString Programa()
{
    return carpetaEjecutable();
}

QString ArchivoIniInstalacion() { return QDir(Instalacion()).filePath("vardelia.ini"); }
QString ArchivoIniUsuario() { return QDir(Usuario()).filePath("vardelia.ini"); }
QString ArchivoAlias() { return QDir(Instalacion()).filePath("alias.ini"); }
QString ArchivoLauncher()
{
    // The root does not move the program folder, so with a root set the launcher file is taken
    // from its instalacion folder instead.
    if (!raiz().isEmpty())
        return QDir(Instalacion()).filePath("Launcher.ini");
    return QDir(Programa()).filePath("Launcher.ini");
}
QString ArchivoClaveInstalacion() { return QDir(Instalacion()).filePath("clave-instalacion.key"); }
QString ArchivoClaveUsuario() { return QDir(Usuario()).filePath("clave-usuario.key"); }
QString BaseEmbebida() { return QDir(Datos()).filePath("vardelia.db"); }

bool Asegurar(const QString &carpeta)
{
    return QDir().mkpath(carpeta);
}

QString RutaSegura(const QString &raizCarpeta, const QString &nombreArchivo)
{
    const QString n = nombreArchivo.trimmed();
    // The blanks are gone by now, so " .. " is refused like "..". A backslash is refused on Linux
    // too.
    if (n.isEmpty() || n == "." || n == ".." || n.contains('/') || n.contains('\\')
        || n.contains(QChar(0)))
        return {};
    return QDir(raizCarpeta).filePath(n);
}

QString NombreArchivoLimpio(const QString &nombre, const QString &porDefecto)
{
    QString r;
    for (const QChar c : nombre) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            r += '_';
        else
            r += c;
    }
    r = r.trimmed();
    // The blanks go first and the dots after: "  ..a:b" ends as "a_b".
    while (r.startsWith('.'))
        r.remove(0, 1);
    return r.isEmpty() ? porDefecto : r;
}
}
