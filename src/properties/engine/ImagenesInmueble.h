#pragma once
#include <QImage>
#include <QSet>
#include <QString>

struct ContextoDeTrabajo;

// Where a property's pictures live and how they are written.
//
// A picture is stored as a file in the property's folder, the installation
// folder's "Imagenes" + "/" + the property's code without its padding blanks;
// the database keeps only the file's name. Names and codes come from data or
// from the user, so a name with a separator or "..", or a code that cannot
// name one folder, is refused: nothing outside the images folder is ever read
// or written. On the agency's web image store the same picture is at the
// store's address + the agency's id + "/" + code + "/" + name.
//
// Pictures are read with Qt's image reader (turned upright as the camera
// marked them), drawn on white in 24-bit colour and written back as JPEG at
// the given quality, through a save file, under a name no other picture of
// the folder or of the property has: a picture never overwrites another.
namespace ImagenesInmueble {

// The folder of every property's pictures, under the installation folder of
// the work context's agency (its rutaInstalacion, CarpetaInstalacion).
QString CarpetaImagenes(const ContextoDeTrabajo &ctx);
// The folder of the property with that code; empty when the code, trimmed,
// is empty or cannot name a folder (separators, "..").
QString CarpetaDeInmueble(const ContextoDeTrabajo &ctx, const QString &codigo);
// Whether a stored picture name is a bare file name (no separators, not "."
// or "..", not empty).
bool NombreValido(const QString &nombre);
// The file of a stored picture name in the property's folder; empty when the
// code or the name is refused.
QString ArchivoDeImagen(const ContextoDeTrabajo &ctx, const QString &codigo, const QString &nombre);
// The picture's address on the web image store (the store's base from the
// installation settings); empty when no store is configured or the code or
// the name is refused. The code and the name travel percent-encoded and keep
// their case.
QString DireccionWeb(int idEmpresa, const QString &codigo, const QString &nombre);

// Reads a picture file, upright and in 24-bit colour (transparency on white).
// Raises ErrorArchivo with the reader's text when it cannot be read.
QImage LeerImagen(const QString &archivo);
// The same from bytes (a download); a null image when they are no picture.
QImage LeerImagenDeDatos(const QByteArray &datos);
// A stored-file name proposed from a picked file's name: its base name with
// the characters a file system or an address may refuse replaced by "_", cut
// to a length that fits the name columns, and the extension ".jpg" (".jpeg"
// is kept when the picked file had it).
QString NombrePropuesto(const QString &archivoElegido);
// Writes the picture as JPEG at `calidad` (1 to 100) into `carpeta`, created
// when missing, under `nombrePropuesto` or, when a file of that name exists or
// the name is in `enUso` (case ignored), the same name followed by "-2", "-3"
// ... The name is taken before writing (created empty, exclusively) and the
// picture is written through a save file. Returns the name written. Raises
// ErrorArchivo when the folder, the name or the file cannot be written;
// nothing is left behind then.
QString GuardarJpeg(const QImage &imagen, const QString &carpeta, const QString &nombrePropuesto, int calidad,
                    const QSet<QString> &enUso = {});
// The file dialog filter of pictures: JPG and JPEG files (either case).
QString FiltroArchivos();
// The agency's JPEG quality for property pictures (compresionJPG, 25 by
// default), kept within 1 .. 100.
int CalidadJpeg(const ContextoDeTrabajo &ctx);

}

// Installation settings of the property editor's web links (section
// [Instalacion] of the installation file):
//   ServicioMapas          the map service the editor opens with "/maps?q="
//                          and the coordinates or the address
//                          (https://www.google.com by default);
//   OfertaWebVardelia      the maker's offer of agency web sites;
//   VideoImagenesVardelia  the maker's help video on loading pictures.
// The maker's property network is PaginasVardelia::Portal().
namespace EnlacesInmueble {
QString ServicioMapas();
QString OfertaWeb();
QString VideoImagenes();
// The map service's address for a query ("-34.6037,-58.3816" or an address),
// the query percent-encoded.
QString DireccionMapa(const QString &consulta);
}
