/*
 * Copies listed pictures to the web space and records which ones got there. Subir takes each
 * picture in turn, has ArchivoLocal resolve its stored name to a real file, and sends that file to
 * the path RutaRemota builds. It works without a connection and hands back the outcome in
 * Resultado. Marcar is the separate database step, fed with the ids gathered in `subidas`.
 */
#include "properties/engine/PublicacionImagenes.h"

#include "plataforma/Conexion.h"
#include "properties/engine/ImagenesInmueble.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDir>
#include <QFileInfo>

namespace PublicacionImagenes {

// The texts go in through a single arg call, so a "%3" inside a code is not filled in. Agency 7,
// code " A12 " and "/tmp/foto.jpg" end in "7/A12/foto.jpg".
QString RutaRemota(int idEmpresa, const QString &codigo, const QString &archivo)
{
    return QStringLiteral("/public_html/Vardelia/ImagenesEmpresas/%1/%2/%3")
        .arg(idEmpresa)
        .arg(codigo.trimmed(), QFileInfo(archivo).fileName());
}

QString ArchivoLocal(const ContextoDeTrabajo &ctx, const Imagen &imagen)
{
    const QString ruta = imagen.ruta.trimmed();
    if (ruta.isEmpty())
        return {};
    // A bare name is a file of the property's folder; any other path must
    // still lead inside the images folder.
    const QString candidato = ImagenesInmueble::NombreValido(ruta)
                                  ? ImagenesInmueble::ArchivoDeImagen(ctx, imagen.codigo, ruta)
                                  : QDir::cleanPath(ruta);
    if (candidato.isEmpty())
        return {};
    const QFileInfo archivo(candidato);
    const QString real = archivo.canonicalFilePath();
    const QString carpeta = QFileInfo(ImagenesInmueble::CarpetaImagenes(ctx)).canonicalFilePath();
    // A canonical path is empty when the file or folder does not exist. The added slash keeps a
    // folder ending in "/7" from accepting files under "/70".
    if (real.isEmpty() || carpeta.isEmpty() || !archivo.isFile() || !real.startsWith(carpeta + QLatin1Char('/')))
        return {};
    return real;
}

Resultado Subir(const CuentaFtp &cuenta, const ContextoDeTrabajo &ctx, const QList<Imagen> &imagenes,
                const OpcionesFtp &opciones,
                const std::function<void(int procesadas)> &alProcesar)
{
    Resultado r;
    for (const Imagen &imagen : imagenes) {
        if (opciones.cancelar && opciones.cancelar()) {
            r.cancelado = true;
            break;
        }
        // Counted before the skip is decided, so progress also advances over pictures that are not
        // sent.
        ++r.procesadas;
        const QString local = ArchivoLocal(ctx, imagen);
        const bool subir = !local.isEmpty() && (imagen.origen != 1 || !imagen.sincronizada);
        if (subir) {
            const ResultadoFtp subida =
                SubirArchivoFtp(cuenta, local, RutaRemota(ctx.idEmpresa, imagen.codigo, local), opciones);
            // Cancelling during a transfer leaves before `alProcesar`, whereas a failed upload
            // still reports its row and stops below.
            if (subida.cancelado) {
                r.cancelado = true;
                break;
            }
            if (!subida.subido) {
                r.fallo = true;
                r.error = subida;
            } else if (imagen.origen == 1) {
                r.subidas << imagen.idImagen;
            } else {
                ++r.otrasSubidas;
            }
        }
        if (alProcesar)
            alProcesar(r.procesadas);
        if (r.fallo)
            break;
    }
    return r;
}

void Marcar(Conexion &c, const ContextoDeTrabajo &ctx, const QList<int> &idImagenes)
{
    // An empty list opens no transaction. After a failed or cancelled run, `subidas` still holds
    // the pictures sent before it stopped.
    if (idImagenes.isEmpty())
        return;
    Transaccion t(c);
    for (int id : idImagenes)
        c.Modificar(QStringLiteral("UPDATE Imagenes SET sincronizada = 1 WHERE idImagen = :idImagen"
                                   " AND idEmpresa = :idEmpresa"),
                    {{"idImagen", id}, {"idEmpresa", ctx.idEmpresa}});
    t.Confirmar();
}
}

