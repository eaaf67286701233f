/*
 * Copies pictures into the data folder, resolves stored logo names to full paths and gathers what
 * publishing a logo by FTP needs. The logo copy is the general picture copy with a fixed prefix,
 * and the generated file name it returns is what the path resolver later turns back into a full
 * path. Nothing here writes to the agency row or uploads.
 */
#include "shell/engine/ArchivosEmpresa.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/CuentasCorreo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSqlQuery>
#include <QStringList>

namespace {
const QStringList ExtensionesLogo{"png", "jpg", "jpeg", "bmp", "gif"};
}

QString CopiarLogoEmpresa(const QString &origen, int idEmpresa)
{
    return CopiarImagenADatos(origen, QStringLiteral("logo_empresa_%1").arg(idEmpresa), QStringLiteral("el logo"));
}

// Checks the file, copies it under a temporary name and renames it at the end, so an interrupted
// copy never carries the name that is returned.
QString CopiarImagenADatos(const QString &origen, const QString &prefijo, const QString &queEs)
{
    const QFileInfo info(origen);
    const QString ext = info.suffix().toLower();
    if (!info.isFile() || !ExtensionesLogo.contains(ext))
        throw ErrorArchivo("El archivo elegido no es una imagen válida (png, jpg, bmp o gif).");
    // Reading the size from the header is cheap; the whole picture is decoded only when its reader
    // gives no size. Both must fail for the file to be refused, so a renamed text file does not
    // pass on its extension.
    if (QImageReader(origen).size().isEmpty() && QImage(origen).isNull())
        throw ErrorArchivo("El archivo elegido no es una imagen válida (png, jpg, bmp o gif).");
    const QString carpeta = Carpetas::Datos();
    if (!Carpetas::Asegurar(carpeta))
        throw ErrorArchivo("No se pudo crear la carpeta de datos.");
    const QString nombre = QStringLiteral("%1_%2.%3")
                               .arg(prefijo)
                               .arg(Reloj::Ahora().toString("yyyyMMddHHmmsszzz"))
                               .arg(ext);
    const QString noCopiado = QStringLiteral("No se pudo copiar ") + queEs + QStringLiteral(".");
    const QString destino = Carpetas::RutaSegura(carpeta, nombre);
    if (destino.isEmpty())
        throw ErrorArchivo(noCopiado);
    const QString temporal = destino + ".tmp";
    // QFile::copy does not overwrite, so a temporary left behind by an earlier failure would make
    // this one fail. The same holds for the rename and the destination below.
    QFile::remove(temporal);
    if (!QFile::copy(origen, temporal))
        throw ErrorArchivo(noCopiado);
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        throw ErrorArchivo(noCopiado);
    }
    return nombre;
}

QString RutaArchivoLogo(const QString &guardado)
{
    const QString ruta = guardado.trimmed();
    if (ruta.isEmpty())
        return {};
    return QDir::isAbsolutePath(ruta) ? ruta : Carpetas::RutaSegura(Carpetas::Datos(), ruta);
}

CuentaFtp CuentaFtpAgencia(Conexion &c, const ContextoDeTrabajo &ctx)
{
    const int idEmpresa = ctx.idEmpresa;
    QSqlQuery q = c.Ejecutar("select ftpHost, ftpUser, ftpPassword from Parametros where idEmpresa = :idEmpresa",
                             {{"idEmpresa", idEmpresa}});
    CuentaFtp cuenta;
    if (!q.next())
        return cuenta;
    cuenta.servidor = LeerTexto(q.value(0)).trimmed();
    cuenta.usuario = LeerTexto(q.value(1)).trimmed();
    const QString guardada = LeerTexto(q.value(2));
    // Ends the read before the connection is passed on to open the password.
    q.finish();
    cuenta.clave = AbrirClaveGuardada(c, guardada,
                                      {QStringLiteral("Parametros"), QStringLiteral("ftpPassword"),
                                       QStringLiteral("idEmpresa = :idEmpresa"), {{"idEmpresa", idEmpresa}}},
                                      ctx);
    return cuenta;
}

// Only the last part of the local path is used: agency 7 with "/datos/logo.png" gives
// "/public_html/Vardelia/ImagenesEmpresas/7/Logo/logo.png".
QString RutaRemotaLogo(int idEmpresa, const QString &archivoLocal)
{
    return QStringLiteral("/public_html/Vardelia/ImagenesEmpresas/%1/Logo/%2")
        .arg(idEmpresa)
        .arg(QFileInfo(archivoLocal).fileName());
}
