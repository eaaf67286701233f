#pragma once
#include "plataforma/Ftp.h"

#include <QList>
#include <QString>
#include <functional>

class Conexion;
struct ContextoDeTrabajo;

// The copy of the agency's property pictures to its web space by FTP, so
// that other computers and the web can show them.
namespace PublicacionImagenes {

// One listed picture: origin 1 a property picture (marked as synchronised
// once uploaded), 2 a comparable's picture, 3 an appraisal's location
// picture (uploaded on every run, never marked).
struct Imagen {
    int origen = 1;
    int idImagen = 0;
    QString codigo;      // the property's code (trimmed for the folder)
    QString ruta;        // the stored name of the picture's file
    bool sincronizada = false;
};

// "/public_html/Vardelia/ImagenesEmpresas/" + agency + "/" + trimmed code + "/" + file name.
QString RutaRemota(int idEmpresa, const QString &codigo, const QString &archivo);
// The picture's file on this computer: only a file that exists inside the
// images folder of the work context's agency, by canonical path (links and
// ".." resolved); empty otherwise.
QString ArchivoLocal(const ContextoDeTrabajo &ctx, const Imagen &imagen);

struct Resultado {
    int procesadas = 0;
    QList<int> subidas;      // idImagen of the property pictures uploaded (to mark)
    int otrasSubidas = 0;    // comparables and locations uploaded
    bool fallo = false;      // an upload failed and the run stopped after it
    bool cancelado = false;
    ResultadoFtp error;      // the failed upload
};

// Uploads the pictures in order, stopping after the first failed upload or
// when `opciones.cancelar` says so, to the folder of the work context's
// agency. A property picture already synchronised,
// and a picture whose file is not on this computer, are skipped.
// `alProcesar(n)` is called after each row. Touches no database and no
// window: it runs on a worker thread.
Resultado Subir(const CuentaFtp &cuenta, const ContextoDeTrabajo &ctx, const QList<Imagen> &imagenes,
                const OpcionesFtp &opciones,
                const std::function<void(int procesadas)> &alProcesar = {});

// Marks the uploaded property pictures of the work context's agency as
// synchronised, in one transaction.
void Marcar(Conexion &c, const ContextoDeTrabajo &ctx, const QList<int> &idImagenes);
}
