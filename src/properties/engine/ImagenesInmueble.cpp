/*
 * Turns property codes and picture names into paths and web addresses, and carries pictures
 * between files, bytes and JPEG. The code and the name pass NombreValido before a path or address
 * is built from them, and a refusal comes back as an empty string, which GuardarJpeg answers with
 * ErrorArchivo when it receives one as its folder. Both readers and the writer go through
 * aColor24, so pictures enter and leave in the same opaque form. The second namespace builds links
 * from installation settings.
 */
#include "properties/engine/ImagenesInmueble.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QUrl>

namespace {

// Longest base name kept: with "-NNN" and ".jpeg" it still fits the name
// columns (100 characters).
constexpr int LargoMaximoBase = 60;

QImage aColor24(QImage imagen)
{
    if (imagen.isNull())
        return imagen;
    // JPEG holds no transparency, so an image with an alpha channel is painted over white first;
    // without one, a plain format conversion is enough.
    if (imagen.hasAlphaChannel()) {
        QImage fondo(imagen.size(), QImage::Format_RGB888);
        fondo.fill(Qt::white);
        QPainter p(&fondo);
        p.drawImage(0, 0, imagen);
        p.end();
        return fondo;
    }
    return imagen.convertToFormat(QImage::Format_RGB888);
}

// Reads from the device when there is one, otherwise from the named file. The error text is set
// only on failure, and only if the caller passed a place for it.
QImage leerConfiguracion(QIODevice *dispositivo, const QString &archivo, QString *error)
{
    QImageReader lector;
    if (dispositivo)
        lector.setDevice(dispositivo);
    else
        lector.setFileName(archivo);
    // Must be set before read, which is when the orientation stored in the file is applied.
    lector.setAutoTransform(true);
    const QImage imagen = lector.read();
    if (imagen.isNull() && error)
        *error = lector.errorString();
    return aColor24(imagen);
}

// With base "casa" and extension ".jpg", n = 1 gives "casa.jpg" and n = 3 gives "casa-3.jpg".
QString conNumero(const QString &base, const QString &extension, int n)
{
    return n <= 1 ? base + extension : QStringLiteral("%1-%2%3").arg(base).arg(n).arg(extension);
}

} // namespace

namespace ImagenesInmueble {

QString CarpetaImagenes(const ContextoDeTrabajo &ctx)
{
    return QDir::cleanPath(CarpetaInstalacion(ctx.parametros.rutaInstalacion) + QStringLiteral("Imagenes"));
}

QString CarpetaDeInmueble(const ContextoDeTrabajo &ctx, const QString &codigo)
{
    // Trimmed before the check because NombreValido refuses a name with blanks around it, and
    // codes may carry padding.
    const QString c = codigo.trimmed();
    if (!NombreValido(c))
        return {};
    return Carpetas::RutaSegura(CarpetaImagenes(ctx), c);
}

// RutaSegura is used here only as a test: the path it builds under "/" is discarded, and an empty
// one means the name is refused.
bool NombreValido(const QString &nombre)
{
    // A stored name is taken as it is: blanks around it are part of no name
    // this system writes, so they are refused too.
    return !nombre.isEmpty() && nombre == nombre.trimmed() && !Carpetas::RutaSegura(QStringLiteral("/"), nombre).isEmpty();
}

QString ArchivoDeImagen(const ContextoDeTrabajo &ctx, const QString &codigo, const QString &nombre)
{
    const QString carpeta = CarpetaDeInmueble(ctx, codigo);
    if (carpeta.isEmpty() || !NombreValido(nombre))
        return {};
    return Carpetas::RutaSegura(carpeta, nombre);
}

QString DireccionWeb(int idEmpresa, const QString &codigo, const QString &nombre)
{
    const QString base = UrlImagenesEmpresas();
    const QString c = codigo.trimmed();
    if (base.isEmpty() || !NombreValido(c) || !NombreValido(nombre))
        return {};
    // No separator is put between base and the agency's id, so base has to end with its own. A
    // code "CA 42" travels as "CA%2042".
    return base + QString::number(idEmpresa) + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(c))
           + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(nombre));
}

QImage LeerImagen(const QString &archivo)
{
    QString error;
    // Checked first so that a missing file, or a path that is a folder, gets its own message
    // instead of the reader's.
    if (!QFileInfo(archivo).isFile())
        throw ErrorArchivo(QStringLiteral("No se encontró el archivo %1.").arg(archivo));
    const QImage imagen = leerConfiguracion(nullptr, archivo, &error);
    if (imagen.isNull())
        throw ErrorArchivo(error.isEmpty() ? QStringLiteral("El archivo no es una imagen.") : error);
    return imagen;
}

QImage LeerImagenDeDatos(const QByteArray &datos)
{
    QBuffer buffer;
    // The bytes go in before open, since QBuffer ignores setData while it is open.
    buffer.setData(datos);
    buffer.open(QIODevice::ReadOnly);
    return leerConfiguracion(&buffer, {}, nullptr);
}

// "Frente (1).casa.PNG" becomes "Frente _1__casa.jpg": only the last suffix is dropped, and inner
// dots and brackets turn into "_".
QString NombrePropuesto(const QString &archivoElegido)
{
    const QFileInfo info(archivoElegido);
    QString base;
    for (const QChar c : info.completeBaseName()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(' '))
            base += c;
        else
            base += QLatin1Char('_');
    }
    // Runs of blanks shrink to one; the second trim is for a cut that ends just after a blank.
    base = base.simplified().left(LargoMaximoBase).trimmed();
    // Reached by a picked name such as ".jpg", which has nothing before its suffix.
    if (base.isEmpty())
        base = QStringLiteral("imagen");
    const QString extension = info.suffix().compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral(".jpeg")
                                  : QStringLiteral(".jpg");
    return base + extension;
}

QString GuardarJpeg(const QImage &imagen, const QString &carpeta, const QString &nombrePropuesto, int calidad,
                    const QSet<QString> &enUso)
{
    if (imagen.isNull())
        throw ErrorArchivo(QStringLiteral("No hay una imagen para guardar."));
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
        throw ErrorArchivo(QStringLiteral("No se pudo crear la carpeta de imágenes %1.").arg(carpeta));
    if (!NombreValido(nombrePropuesto))
        throw ErrorArchivo(QStringLiteral("El nombre de archivo %1 no es válido.").arg(nombrePropuesto));
    // Kept in lower case because QSet compares exactly: "Foto.jpg" in use must also block
    // "foto.jpg".
    QSet<QString> usados;
    for (const QString &n : enUso)
        usados.insert(n.toLower());
    const QFileInfo propuesto(nombrePropuesto);
    const QString base = propuesto.completeBaseName();
    const QString extension = QLatin1Char('.') + propuesto.suffix();

    // The name is taken by creating the file exclusively, so two pictures
    // written at once never share it.
    QString nombre, destino;
    // With "foto.jpg" in enUso and "foto-2.jpg" already on disk, the first two turns are skipped
    // and the third creates "foto-3.jpg".
    for (int n = 1; n < 10000 && destino.isEmpty(); ++n) {
        const QString candidato = conNumero(base, extension, n);
        if (usados.contains(candidato.toLower()))
            continue;
        const QString ruta = Carpetas::RutaSegura(carpeta, candidato);
        QFile reserva(ruta);
        // NewOnly makes open fail when the file exists. Other failures, such as a folder without
        // write permission, also just move on to the next number and end in the error after the
        // loop.
        if (ruta.isEmpty() || !reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        reserva.close();
        nombre = candidato;
        destino = ruta;
    }
    if (destino.isEmpty())
        throw ErrorArchivo(QStringLiteral("No se pudo reservar un nombre para la imagen en %1.").arg(carpeta));

    // QSaveFile writes to a temporary file and replaces the empty reservation only on commit, so a
    // half-written picture never appears under the final name.
    QSaveFile archivo(destino);
    QString error;
    if (archivo.open(QIODevice::WriteOnly)) {
        QImageWriter escritor(&archivo, "jpeg");
        escritor.setQuality(std::clamp(calidad, 1, 100));
        // commit runs only if the encoder succeeded; otherwise the temporary file is dropped
        // below.
        if (escritor.write(aColor24(imagen)) && archivo.commit())
            return nombre;
        // UnknownError is the writer's state when it has recorded no error, so the cause is then
        // taken from the file.
        error = escritor.error() != QImageWriter::UnknownError ? escritor.errorString() : archivo.errorString();
        archivo.cancelWriting();
    } else {
        error = archivo.errorString();
    }
    // Gives back the name reserved above, which would otherwise stay as an empty file and block
    // later saves.
    QFile::remove(destino);
    throw ErrorArchivo(QStringLiteral("No se pudo guardar la imagen %1.").arg(destino), error);
}

QString FiltroArchivos()
{
    return QStringLiteral("Imágenes JPG (*.jpg *.JPG);;Imágenes JPEG (*.jpeg *.JPEG)");
}

int CalidadJpeg(const ContextoDeTrabajo &ctx)
{
    const int q = ctx.parametros.compresionJPG;
    // Zero or a negative setting counts as not set and gives 25; 40 stays 40 and 150 becomes 100.
    return q <= 0 ? 25 : std::min(q, 100);
}

} // namespace ImagenesInmueble

namespace EnlacesInmueble {

static QString leerConfiguracion(const char *clave, const QString &defecto = {})
{
    return LeerIniInstalacion(QStringLiteral("Instalacion"), QString::fromLatin1(clave), defecto).trimmed();
}

QString ServicioMapas()
{
    QString base = leerConfiguracion("ServicioMapas", QStringLiteral("https://www.google.com"));
    // Trailing slashes go because DireccionMapa appends a path that starts with one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString OfertaWeb()
{
    return leerConfiguracion("OfertaWebVardelia");
}

QString VideoImagenes()
{
    return leerConfiguracion("VideoImagenesVardelia");
}

QString DireccionMapa(const QString &consulta)
{
    const QString base = ServicioMapas();
    if (base.isEmpty())
        return {};
    // The comma is exempt from encoding, so "-34.6037,-58.3816" goes through unchanged, while
    // blanks and accents in an address are encoded.
    return base + QStringLiteral("/maps?q=") + QString::fromLatin1(QUrl::toPercentEncoding(consulta, ","));
}

} // namespace EnlacesInmueble
