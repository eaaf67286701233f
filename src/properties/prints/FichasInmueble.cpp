/*
 * Turns a property's data into printable pages: the property sheet in two formats, its picture
 * annex, and the appraisal report in two formats. The entry functions pick the class from the
 * agency's configured format, call its Preparar, and return the pages from Maquetar, so Preparar
 * must run first. Preparar reads the data into a member, then fills the report's bands with labels
 * and pictures at positions computed from a running vertical offset. Pictures come from local
 * files or from the web, loaded in parallel. The agency's own details come from the global
 * EmpresaActual, which may be null.
 */
#include "properties/prints/FichasInmueble.h"

#include "shell/domain/ContextoDeTrabajo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "plataforma/Red.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/engine/MDInmuebles.h"
#include "shell/domain/AccesoProyecto.h"

#include <QFileInfo>
#include <QImageReader>
#include <future>

// ------------------------------------------------------------------ pictures

std::vector<QImage> ImagenesParaImpresion(const QString &codigo, const QStringList &nombres)
{
    // One slot per name, all null to begin with, so that the result at index i belongs to the name
    // at index i. Callers rely on this and read fixed positions such as at(0) and at(1) without
    // checking the size.
    std::vector<QImage> imagenes(size_t(nombres.size()));
    // Each download carries the index of its slot, because skipped names and local files make this
    // list shorter than `nombres`.
    std::vector<std::pair<size_t, std::future<QImage>>> descargas;
    const int empresa = EmpresaDeTrabajo();
    for (int i = 0; i < nombres.size(); ++i) {
        const QString archivo = ImagenesInmueble::ArchivoDeImagen(ContextoDeTrabajo::Actual(), codigo, nombres.at(i));
        if (archivo.isEmpty())
            continue;
        // A file on disk settles the matter: even if it cannot be decoded the slot stays null and
        // no download is tried.
        if (QFileInfo(archivo).isFile()) {
            QImageReader lector(archivo);
            // Applies the orientation stored in the picture's metadata; without it, photos taken
            // with a turned camera would print sideways.
            lector.setAutoTransform(true);
            imagenes[size_t(i)] = lector.read();
            continue;
        }
        // The address is worked out here, before the thread starts, so the task needs just its own
        // copy of the string and shares no state with this function.
        const QString url = ImagenesInmueble::DireccionWeb(empresa, codigo, nombres.at(i));
        if (url.isEmpty())
            continue;
        // All the missing pictures travel at once, each on a thread of its own.
        descargas.emplace_back(size_t(i), std::async(std::launch::async, [url] {
                                   OpcionesHttp opciones;
                                   // Both limits are in milliseconds, 4 seconds to connect and 10
                                   // in all, because the print waits for these downloads.
                                   opciones.msConexion = 4000;
                                   opciones.msTotal = 10000;
                                   QByteArray datos;
                                   // Any status but 200 becomes a null picture, so a failed
                                   // download leaves an empty box on the sheet and does not stop
                                   // the print.
                                   if (DescargarImagen(url, datos, opciones) != 200)
                                       return QImage();
                                   return ImagenesInmueble::LeerImagenDeDatos(datos);
                               }));
    }
    // get() waits for each task in turn. Since they all run at the same time, the total wait is
    // about that of the slowest one, not the sum. An exception thrown inside a task would come out
    // here.
    for (auto &d : descargas)
        imagenes[d.first] = d.second.get();
    return imagenes;
}

// ---------------------------------------------------------------- the data

namespace {

// Reads a column as trimmed text. A null gives an empty string, so later isEmpty() tests treat
// null, empty and blank columns alike.
QString textoDe(const Dataset &q, const char *campo)
{
    return q.Valor(QLatin1String(campo)).toString().trimmed();
}

// The agency's name, phones and e-mail, those that are there, joined by " | ".
QString pieEmpresa()
{
    // With no current agency the foot is empty. With one, blank parts are left out together with
    // their separator: an agency without phones prints name | e-mail, not two bars in a row.
    if (!EmpresaActual)
        return {};
    QStringList partes;
    for (const QString &s : QStringList{EmpresaActual->Nombre, EmpresaActual->telefonos, EmpresaActual->email})
        if (!s.trimmed().isEmpty())
            partes << s.trimmed();
    return partes.join(QStringLiteral(" | "));
}

QString telefonosEmpresa()
{
    return EmpresaActual ? EmpresaActual->telefonos.trimmed() : QString();
}

// Formats an amount with two decimals. A null means that no price was entered and prints as blank,
// which keeps it apart from a real price of zero.
QString precio(const QVariant &v)
{
    if (v.isNull())
        return {};
    return FormatearImporte(Importe::DesdeVariant(v), 2);
}

// The feature pairs, those with a caption, in two columns from `y`; returns
// the height used. An empty value prints "-".
double paresCaracteristicas(Banda &b, double y, double ancho, const QVariantList &rotulos, const QVariantList &valores)
{
    // Counts the pairs printed, while `i` counts the pairs received. Position follows `n`, so a
    // blank caption leaves no hole; the element names follow `i`, so they keep the number of the
    // original feature.
    int n = 0;
    const double col = ancho / 2;
    // At most 30 captions are looked at, blank ones included.
    for (int i = 0; i < 30 && i < rotulos.size(); ++i) {
        const QString rotulo = rotulos.at(i).toString();
        if (rotulo.trimmed().isEmpty())
            continue;
        // `valores` may be shorter than `rotulos`; the index is checked before the value is read,
        // and a missing value prints like an empty one.
        const QString valor = i < valores.size() && !valores.at(i).isNull() && !valores.at(i).toString().isEmpty()
                                  ? valores.at(i).toString()
                                  : QStringLiteral("-");
        // Even `n` goes to the left column and odd `n` to the right. The integer division below
        // moves down a row every two pairs: n = 3 lands in the right column at y + 5.
        const double x = (n % 2) * col;
        const double yy = y + (n / 2) * 5;
        b.Etiqueta({x, yy, 45, 5}, rotulo).Nombre(QStringLiteral("QRLAtributoCaption%1").arg(i)).Negrita().Puntos(9);
        // The value starts after the 45 of the caption and stops 2 short of the column's end, so
        // neighbouring columns do not touch.
        b.Etiqueta({x + 45, yy, col - 47, 5}, valor).Nombre(QStringLiteral("QRLAtributoValue%1").arg(i)).Puntos(9);
        ++n;
    }
    // Rounds up to whole rows: 5 pairs take (6 / 2) * 5 = 15, and no pairs take 0.
    return ((n + 1) / 2) * 5.0;
}

// A picture box: the picture, or the empty-picture text in its place.
void cuadroImagen(Banda &b, const QRectF &r, const QImage &imagen, const QString &nombre, const QString &vacio)
{
    // The frame is drawn in both cases. The picture goes 0.5 inside it on each side so that it
    // does not cover the line.
    b.Recuadro(r).Grosor(0.2);
    if (!imagen.isNull())
        b.Imagen(r.adjusted(0.5, 0.5, -0.5, -0.5), imagen).Nombre(nombre);
    else
        b.Etiqueta(r, vacio).Nombre(nombre + QStringLiteral("Vacia")).Centro();
}

// Opens a statement of one property of the current agency (parameters
// :idInmueble and :idEmpresa).
void abrirDelInmueble(Dataset &q, const QString &sql, int idInmueble, Conexion &c)
{
    q.SetSQL(sql);
    q.SetParametro(QStringLiteral("idInmueble"), idInmueble);
    // The agency is part of the condition in the statements opened here, so an id that belongs to
    // another agency finds no rows.
    q.SetParametro(QStringLiteral("idEmpresa"), EmpresaDeTrabajo());
    q.Abrir(c);
}

// The stored names of the property's public pictures, at most `maximo`.
QStringList imagenesPublicas(int idInmueble, Conexion &c, int maximo)
{
    Dataset q;
    abrirDelInmueble(q, QStringLiteral("SELECT ruta FROM Imagenes WHERE idInmueble = :idInmueble"
                                       " AND idEmpresa = :idEmpresa AND publicarEnWeb = 1 ORDER BY idImagen"),
                     idInmueble, c);
    QStringList nombres;
    // The limit is applied while reading, not in the statement. With the order by idImagen, the
    // names kept are those with the lowest ids.
    for (int i = 0; i < q.CantidadFilas() && nombres.size() < maximo; ++i)
        nombres << q.Valor(i, QStringLiteral("ruta")).toString();
    return nombres;
}

// The town as the sheets print it: "(" + postal code + ") " + name, or the
// name alone when the property has no postal code; empty without a town.
QString textoLocalidad(const QString &codPostal, const QString &localidad)
{
    // "5000" and "Córdoba" give "(5000) Córdoba". A postal code without a town prints nothing,
    // since the town is what gets returned.
    if (localidad.isEmpty() || codPostal.isEmpty())
        return localidad;
    return QLatin1Char('(') + codPostal + QStringLiteral(") ") + localidad;
}

} // namespace

// Fills the object from three sources: the main row, the picture rows, and the operations and
// features opened by TDM_Inmuebles. Returns false, with nothing changed, when the property is not
// found in the current agency. Call it on a fresh object: the operations and features are
// appended, and a photo or map already set is kept.
bool DatosFicha::Leer(int id, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    Dataset q;
    // The type is an inner join, so a property whose type has no row counts as not found. State,
    // province, town and neighbourhood are outer joins and simply come back empty.
    abrirDelInmueble(q, QStringLiteral(
        "SELECT I.idInmueble, I.codigo, I.direccion, I.numero, I.piso, I.dpto, I.calle, I.descripcion, I.titulo,"
        " I.idEstado, TI.Nombre AS TipoInmueble, E.descripcion AS Estado, PV.Nombre AS Provincia,"
        " I.codPostal, L.Nombre AS Localidad, B.Nombre AS barrio\n"
        "FROM Inmuebles I\n"
        "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
        "LEFT OUTER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
        "LEFT OUTER JOIN Provincias PV ON (PV.idProvincia = I.idProvincia)\n"
        "LEFT OUTER JOIN Localidades L ON (L.idLocalidad = I.idLocalidad)\n"
        "LEFT OUTER JOIN Barrios B ON (B.idBarrio = I.idBarrio)\n"
        "WHERE I.idInmueble = :idInmueble AND I.idEmpresa = :idEmpresa"), id, c);
    if (q.Vacio())
        return false;
    idInmueble = id;
    codigo = textoDe(q, "codigo");
    tipo = textoDe(q, "TipoInmueble");
    direccion = textoDe(q, "direccion");
    numero = textoDe(q, "numero");
    piso = textoDe(q, "piso");
    dpto = textoDe(q, "dpto");
    calle = textoDe(q, "calle");
    barrio = textoDe(q, "barrio");
    localidad = textoLocalidad(textoDe(q, "codPostal"), textoDe(q, "Localidad"));
    provincia = textoDe(q, "Provincia");
    descripcion = q.Valor(QStringLiteral("descripcion")).toString().trimmed();
    titulo = textoDe(q, "titulo");
    estado = textoDe(q, "Estado");
    // A null state becomes 0 here.
    idEstado = q.Valor(QStringLiteral("idEstado")).toInt();

    // One main photo and one map, the first of each (never a row twice).
    Dataset imagenes;
    abrirDelInmueble(imagenes, QStringLiteral("SELECT ruta, fotoPrincipal, mapa FROM Imagenes WHERE idInmueble = :idInmueble"
                                   " AND idEmpresa = :idEmpresa ORDER BY idImagen"), id, c);
    for (int i = 0; i < imagenes.CantidadFilas(); ++i) {
        const QString ruta = imagenes.Valor(i, QStringLiteral("ruta")).toString();
        // The test on isEmpty() is what keeps the first match. The same row may serve as both
        // photo and map, since the two checks are independent. A marked row with an empty path
        // leaves the field empty, and a later marked row can still fill it.
        if (fotoPrincipal.isEmpty() && LeerBooleano(imagenes.Valor(i, QStringLiteral("fotoPrincipal")), false))
            fotoPrincipal = ruta;
        if (mapa.isEmpty() && LeerBooleano(imagenes.Valor(i, QStringLiteral("mapa")), false))
            mapa = ruta;
    }

    TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
    // The module is given this same connection before its queries are opened, so that all the data
    // of the sheet is read through one connection.
    dm.SetConexion(&c);
    dm.AbrirSubRegistros(id, true, false);
    for (int i = 0; i < dm.qOperaciones.CantidadFilas(); ++i) {
        Operacion o;
        o.idOperacion = dm.qOperaciones.Valor(i, QStringLiteral("idOperacion")).toInt();
        o.operacion = dm.qOperaciones.Valor(i, QStringLiteral("operacion")).toString().trimmed();
        o.moneda = dm.qOperaciones.Valor(i, QStringLiteral("Moneda")).toString().trimmed();
        // Kept as a variant so that a missing price stays null until precio() formats it; a number
        // would turn it into zero.
        o.precio = dm.qOperaciones.Valor(i, QStringLiteral("precio"));
        o.aptoBanco = LeerBooleano(dm.qOperaciones.Valor(i, QStringLiteral("aptoBanco")), false);
        operaciones.push_back(o);
    }
    for (int i = 0; i < dm.qAtributosDinamicos.CantidadFilas(); ++i)
        atributos.push_back({dm.qAtributosDinamicos.Valor(i, QStringLiteral("descAtributo")).toString(),
                             dm.qAtributosDinamicos.Valor(i, QStringLiteral("Valor")).toString(),
                             dm.qAtributosDinamicos.Valor(i, QStringLiteral("descValor")).toString()});
    return true;
}

// Code A12, type Casa and address Mitre give "(A12) Casa En Mitre". With number 450, floor 3 and
// flat B it goes on " - Nro:450 Piso:3 Dto:B". The floor decides: without one, neither number nor
// flat is added.
QString DatosFicha::DescripcionCompleta() const
{
    QString t = QStringLiteral("(") + codigo + QStringLiteral(") ") + tipo + QStringLiteral(" En ") + direccion;
    if (!piso.isEmpty())
        t += QStringLiteral(" - Nro:") + numero + QStringLiteral(" Piso:") + piso + QStringLiteral(" Dto:") + dpto;
    return t;
}

// Compares ids and not names, so the wording of an operation can change without affecting the
// sheets.
bool DatosFicha::TieneOperacion(int id) const
{
    for (const Operacion &o : operaciones)
        if (o.idOperacion == id)
            return true;
    return false;
}

namespace {

// Turns "not found" into an exception, so that Preparar stops before it has put anything in the
// bands.
void leerOFallar(DatosFicha &d, int id, Conexion *conexion)
{
    if (!d.Leer(id, conexion))
        throw ErrorVardelia(QStringLiteral("No se encontró el inmueble indicado."));
}

} // namespace

// ------------------------------------------------------------ format 1

TFImpresionInmueble::TFImpresionInmueble()
{
    SetTitulo(QStringLiteral("Ficha del inmueble"));
}

// Lays the sheet out from top to bottom. `y` is the next free position in the detail band, and
// every section adds its own height to it, so a section without data takes no room and the ones
// below move up.
void TFImpresionInmueble::Preparar(int idInmueble, const QVariantList &rotulos, const QVariantList &valores,
                                   Conexion *conexion)
{
    leerOFallar(m_datos, idInmueble, conexion);
    const DatosFicha &d = m_datos;
    const double ancho = QuickRep1.AnchoUtil();
    SetTitulo(d.DescripcionCompleta());
    QuickRep1.titulo = QStringLiteral("Ficha del inmueble ") + d.codigo;

    // Header: what the property is available for, and the agency's phones.
    QString disponible;
    // The line stays empty unless the property is in the available state and has at least one
    // operation.
    if (d.idEstado == EstadosInmueble.Disponible && !d.operaciones.empty()) {
        disponible = QStringLiteral("Inmueble disponible para: ");
        for (const auto &o : d.operaciones)
            disponible += o.operacion + QStringLiteral(" - ");
        // Each operation is followed by " - ", so the last dash has to go. "Venta - Alquiler - "
        // loses two characters and becomes "Venta - Alquiler " with a trailing space.
        disponible.chop(2);
    }
    QRBand1.alto = 32;
    QRBand1.Etiqueta({0, 25.5, ancho - 60, 6}, disponible).Nombre(QStringLiteral("QRLOperaciones")).Negrita();
    QRBand1.Etiqueta({ancho - 58, 25.5, 58, 6}, ConRotulo(QStringLiteral("Tel: "), telefonosEmpresa()))
        .Nombre(QStringLiteral("QRLTelefono"))
        .Derecha();

    Banda &b = QuickRep1.Detalle();
    b.Etiqueta({0, 1, 90, 6}, QStringLiteral("Ubicación:")).Negrita().Subrayado();
    const std::pair<const char *, QString> ubicacion[] = {
        {"Dirección:", d.direccion}, {"Número:", d.numero},    {"Piso:", d.piso},          {"Depto:", d.dpto},
        {"Calle:", d.calle},         {"Barrio:", d.barrio},    {"Localidad:", d.localidad}, {"Provincia:", d.provincia},
    };
    // Eight rows of 5 starting at 8 end at 48, and the photo box on the right runs from 8 to 50.
    // The next section starts at 53 to clear both; a ninth row would run into it.
    double y = 8;
    for (const auto &u : ubicacion) {
        b.Etiqueta({0, y, 22, 5}, QString::fromUtf8(u.first)).Negrita().Puntos(9);
        b.Etiqueta({22, y, 70, 5}, u.second).Puntos(9);
        y += 5;
    }
    b.Etiqueta({100, 1, 90, 6}, QStringLiteral("Foto de referencia:")).Negrita().Subrayado();
    // A list of one name gives a vector of one picture, null if it could not be loaded, so at(0)
    // below is valid even without a main photo.
    const std::vector<QImage> fotos = ImagenesParaImpresion(d.codigo, {d.fotoPrincipal});
    cuadroImagen(b, {100, 8, ancho - 100, 42}, fotos.at(0), QStringLiteral("QRImageFoto"), QStringLiteral("X"));

    y = 53;
    y += paresCaracteristicas(b, y, ancho, rotulos, valores) + 2;
    if (!d.descripcion.isEmpty()) {
        b.Etiqueta({0, y, 60, 6}, QStringLiteral("Descripción ampliada:")).Negrita().Subrayado();
        b.Memo({0, y + 6, ancho, 5}, d.descripcion).Nombre(QStringLiteral("QRMDescripcion")).Puntos(9);
        // Covers 6 for the heading, 5 for the memo at its declared height and 2 of space.
        y += 13;
    }
    if (!d.atributos.empty()) {
        b.Etiqueta({0, y, ancho, 6}, QStringLiteral("Otras características del inmueble")).Negrita().Subrayado();
        y += 7;
        for (const auto &a : d.atributos) {
            b.Etiqueta({0, y, 60, 5}, a.descripcion).Puntos(9);
            b.Etiqueta({60, y, 50, 5}, a.valor).Puntos(9);
            b.Etiqueta({110, y, ancho - 110, 5}, a.descValor).Puntos(9);
            y += 5;
        }
        y += 2;
    }
    if (!d.operaciones.empty()) {
        b.Etiqueta({0, y, ancho, 6}, QStringLiteral("Operaciones del inmueble")).Negrita().Subrayado();
        y += 7;
        for (const auto &o : d.operaciones) {
            b.Etiqueta({0, y, 50, 5}, o.operacion).Puntos(9);
            b.Etiqueta({50, y, 35, 5}, precio(o.precio)).Derecha().Puntos(9);
            b.Etiqueta({88, y, 40, 5}, o.moneda).Puntos(9);
            b.Etiqueta({130, y, 40, 5}, o.aptoBanco ? QStringLiteral("Apto Banco") : QString()).Puntos(9);
            y += 5;
        }
    }
    // The height is set last, because it depends on how many optional sections and rows were
    // added.
    b.alto = y + 2;

    QRBandPie.alto = 11;
    QRLEmpresaFooter->texto = pieEmpresa();
    QRBandPie.Etiqueta({0, 6, ancho - 32, 4}, QStringLiteral("Desarrollado por Vardelia, Software para inmobiliarias"))
        .Nombre(QStringLiteral("QRLDesarrollado"))
        .Puntos(7);
}

// ------------------------------------------------------------ format 2

TFImpresionInmuebleF2::TFImpresionInmuebleF2()
{
    SetTitulo(QStringLiteral("Ficha del inmueble"));
}

// Text for the type of operation. A property that is not available shows its state instead of its
// operations. Otherwise ids 1, 2 and 3 are named in this fixed order, whatever order the rows came
// in: with 1 and 2 the result is "Alquiler  Venta ", where the spaces come from the pieces
// themselves.
QString TFImpresionInmuebleF2::TextoOperaciones(const DatosFicha &d)
{
    if (d.idEstado != EstadosInmueble.Disponible)
        return QStringLiteral(" Inmueble ") + d.estado;
    QString t;
    if (d.TieneOperacion(1))
        t += QStringLiteral("Alquiler ");
    if (d.TieneOperacion(2))
        t += QStringLiteral(" Venta ");
    if (d.TieneOperacion(3))
        t += QStringLiteral(" Pre Venta ");
    return t;
}

// Two columns at the top, text on the left and photo and map on the right, then the features and
// the description across the full width. Throws if the property is not found, as format 1 does.
void TFImpresionInmuebleF2::Preparar(int idInmueble, const QVariantList &rotulos, const QVariantList &valores,
                                     Conexion *conexion)
{
    leerOFallar(m_datos, idInmueble, conexion);
    const DatosFicha &d = m_datos;
    const double ancho = QuickRep1.AnchoUtil();
    // The property's own title wins; the composed description is the fallback.
    SetTitulo(d.titulo.isEmpty() ? d.DescripcionCompleta() : d.titulo);
    QuickRep1.titulo = QStringLiteral("Ficha del inmueble ") + d.codigo;
    QRBand1.alto = 32;
    QRBand1.Etiqueta({0, 25.5, 70, 6}, QStringLiteral("Tel. fijo: ") + telefonosEmpresa())
        .Nombre(QStringLiteral("QRLTelefono"));
    QRBand1.Etiqueta({70, 25.5, 70, 6}, EmpresaActual ? EmpresaActual->email : QString())
        .Nombre(QStringLiteral("QRLEmail"))
        .Encoger();
    QRBand1.Etiqueta({ancho - 48, 25.5, 48, 6}, QStringLiteral("Contacto directo")).Derecha().Negrita();

    Banda &b = QuickRep1.Detalle();
    QString ubicacion = d.localidad;
    // The dash is added only between two texts: town and province give "town - province", and a
    // province alone prints without a leading dash.
    if (!d.provincia.isEmpty())
        ubicacion += (ubicacion.isEmpty() ? QString() : QStringLiteral(" - ")) + d.provincia;
    const std::pair<const char *, QString> filas[] = {
        {"Ubicación:", ubicacion},
        {"Barrio:", d.barrio},
        {"Tipo Propiedad:", d.tipo},
        {"Tipo Operación:", TextoOperaciones(d)},
    };
    double y = 1;
    for (const auto &f : filas) {
        b.Etiqueta({0, y, 32, 6}, QString::fromUtf8(f.first)).Negrita();
        b.Etiqueta({32, y, 68, 6}, f.second);
        y += 6;
    }
    y += 2;
    b.Etiqueta({0, y, 60, 6}, QStringLiteral("VALOR")).Negrita().Subrayado();
    y += 6;
    for (const auto &o : d.operaciones) {
        // Only ids 1 and 2 get a price row. A pre-sale, id 3, is named in the operation type above
        // but has no row here.
        if (o.idOperacion != 1 && o.idOperacion != 2)
            continue;
        b.Etiqueta({0, y, 25, 6}, o.idOperacion == 2 ? QStringLiteral("Venta:") : QStringLiteral("Alquiler:")).Negrita();
        b.Etiqueta({25, y, 40, 6}, precio(o.precio)).Derecha();
        b.Etiqueta({67, y, 33, 6}, o.moneda);
        y += 6;
    }
    y += 2;
    b.Etiqueta({0, y, 100, 6}, QStringLiteral("USTED FUE ATENDIDO POR:")).Negrita();
    b.Etiqueta({0, y + 6, 100, 6}, UsuarioActual.Nombre + QStringLiteral(" ") + UsuarioActual.Alias.trimmed());
    b.Etiqueta({0, y + 12, 100, 6}, QStringLiteral("Tel. fijo: ") + telefonosEmpresa());

    // The order of this list fixes the indexes below: 0 is the photo and 1 the map.
    const std::vector<QImage> fotos = ImagenesParaImpresion(d.codigo, {d.fotoPrincipal, d.mapa});
    cuadroImagen(b, {104, 1, ancho - 104, 48}, fotos.at(0), QStringLiteral("QRImageFoto"), QStringLiteral("sin imagen"));
    b.Etiqueta({104, 51, ancho - 104, 6}, QStringLiteral("LOCALIZACION")).Negrita();
    cuadroImagen(b, {104, 57, ancho - 104, 40}, fotos.at(1), QStringLiteral("QRImageMapa"), QStringLiteral("sin datos "));

    // The left column ends about 18 below `y`, after the contact lines, and the map on the right
    // ends at 57 + 40 = 97. The larger of the two decides. With two price rows `y` is 47 here, so
    // 67 loses to 100; only a long list of prices pushes the features further down.
    y = std::max(y + 20, 100.0);
    y += paresCaracteristicas(b, y, ancho, rotulos, valores) + 2;
    b.Etiqueta({0, y, 60, 6}, QStringLiteral("DETALLE AMPLIADO")).Negrita().Subrayado();
    b.Memo({0, y + 6, ancho, 5}, d.descripcion).Nombre(QStringLiteral("QRMDescripcion")).Puntos(9);
    b.alto = y + 13;

    // Foot: the agency's web, and its address with locality and province.
    QRPagina->Visible(false);
    QRBandPie.alto = 11;
    QRLEmpresaFooter->texto = EmpresaActual ? EmpresaActual->web.trimmed() : QString();
    QString domicilio;
    // Gives "address - locality ( province )". The separators are fixed, so they are printed even
    // if one of the parts is blank; without a current agency the whole line is empty.
    if (EmpresaActual)
        domicilio = EmpresaActual->direccion.trimmed() + QStringLiteral(" - ") + EmpresaActual->localidad.trimmed()
                    + QStringLiteral(" ( ") + EmpresaActual->provincia.trimmed() + QStringLiteral(" )");
    QRBandPie.Etiqueta({0, 6, ancho, 4}, domicilio).Nombre(QStringLiteral("QRLDomicilio")).Puntos(8);
}

// ------------------------------------------------------------ picture annex

TFImpresionImagenesInmueble::TFImpresionImagenesInmueble()
{
    SetTitulo(QStringLiteral("Imágenes del inmueble"));
}

// Unlike the sheets, this does not throw for an unknown property: it just ends up with no
// pictures. The code comes from the caller and is used for the title and for finding the files.
void TFImpresionImagenesInmueble::Preparar(int idInmueble, const QString &codigo, Conexion *conexion)
{
    // The limit of 16 is tied to the two bands of eight below. A higher one would index past the
    // end of `bandas`.
    const QStringList nombres = imagenesPublicas(idInmueble, ConexionDeTrabajo(conexion), 16);
    // Counts the names found, not the pictures loaded. One that fails to load still gets its
    // numbered frame, left empty.
    m_cantidad = int(nombres.size());
    SetTitulo(QStringLiteral("Imágenes del inmueble ") + codigo.trimmed());
    const std::vector<QImage> imagenes = ImagenesParaImpresion(codigo, nombres);
    // Eight per band: the detail band the first eight, the summary the rest.
    const double ancho = QuickRep1.AnchoUtil();
    // Two columns with a space of 4 between them fill the usable width.
    const double w = (ancho - 4) / 2, h = 56;
    Banda *bandas[] = {&QuickRep1.Detalle(), &QuickRep1.Resumen()};
    for (int i = 0; i < m_cantidad; ++i) {
        Banda &b = *bandas[i / 8];
        const int k = i % 8;
        // With i = 11 the band is the second one and k = 3, which is the right column of the
        // second row: x = w + 4 and y = 58.
        const QRectF r((k % 2) * (w + 4), (k / 2) * (h + 2), w, h);
        b.Recuadro(r).Nombre(QStringLiteral("QRS%1").arg(i + 1)).Grosor(0.2);
        if (!imagenes.at(size_t(i)).isNull())
            b.Imagen(r.adjusted(0.5, 0.5, -0.5, -0.5), imagenes.at(size_t(i))).Nombre(QStringLiteral("QRImage%1").arg(i + 1));
        // Room for four full rows, 4 * 58 = 232, even if the band holds fewer pictures. Being
        // inside the loop, it leaves a band that gets no pictures at its own height.
        b.alto = 4 * (h + 2);
    }
    QuickRep1.Resumen().visible = m_cantidad > 8;
    QRLEmpresaFooter->texto = pieEmpresa();
}

// ------------------------------------------------------------ the sheet

PaginasInforme MaquetarFichaInmueble(int idInmueble, const QString &codigo, const QVariantList &rotulos,
                                     const QVariantList &valores, Conexion *conexion)
{
    // Format 1 is the sheet followed by the picture annex; format 2 is a single report, with no
    // annex.
    switch (ParametrosEmpresa.idFormatoFichaInmueble) {
    case 1: {
        TFImpresionInmueble ficha;
        ficha.Preparar(idInmueble, rotulos, valores, conexion);
        PaginasInforme paginas = ficha.Maquetar();
        TFImpresionImagenesInmueble anexo;
        anexo.Preparar(idInmueble, codigo, conexion);
        // Checked before laying out the annex, so that a property without public pictures adds no
        // pages to the sheet.
        if (anexo.HayImagenes()) {
            PaginasInforme mas = anexo.Maquetar();
            // The annex is a separate report, so its pages are moved to the end of the sheet's to
            // give the caller one sequence.
            paginas.insert(paginas.end(), std::make_move_iterator(mas.begin()), std::make_move_iterator(mas.end()));
        }
        return paginas;
    }
    case 2: {
        TFImpresionInmuebleF2 ficha;
        ficha.Preparar(idInmueble, rotulos, valores, conexion);
        return ficha.Maquetar();
    }
    default:
        // There is no default format: any other setting stops the print with a message for the
        // user.
        throw ErrorVardelia(QStringLiteral("No tiene configurado un formato de impresión de ficha"));
    }
}

// Makes a file name from the code. Characters other than letters, digits, "-" and "_" become "_",
// so " A/12 b " with the prefix "Ficha_" gives "Ficha_A_12_b.pdf". Accented letters are kept. The
// prefix is used as it comes, and two codes such as "A/1" and "A_1" end up with the same name.
QString NombrePdfFicha(const QString &codigo, const QString &prefijo)
{
    QString c;
    for (const QChar ch : codigo.trimmed())
        c += (ch.isLetterOrNumber() || ch == QLatin1Char('-') || ch == QLatin1Char('_')) ? ch : QLatin1Char('_');
    return prefijo + c + QStringLiteral(".pdf");
}

// ------------------------------------------------------------ appraisals

bool DatosTasacion::Leer(int id, Conexion *conexion)
{
    // The appraisal builds on the data of the sheet, which also confirms that the property exists
    // in the current agency. Like that data, it needs a fresh object, because the comparables are
    // appended.
    if (!ficha.Leer(id, conexion))
        return false;
    Conexion &c = ConexionDeTrabajo(conexion);
    Dataset q;
    // Requester, appraiser and currency are outer joins, so an appraisal that is still incomplete
    // can be printed with those fields blank.
    abrirDelInmueble(q, QStringLiteral(
        "SELECT I.entreCalles, I.valorTasacion, I.valorRapidoTasacion, I.fechaTasacion, I.obsTasacion,"
        " I.rutaUbicacionTasacion, S.Nombre AS Solicitante, S.email, S.Telefonos, U.Nombre AS Tasador,"
        " M.Nombre AS MonedaTasacion\n"
        "FROM Inmuebles I\n"
        "LEFT OUTER JOIN Personas S ON (S.idPersona = I.idSolicitanteTasacion)\n"
        "LEFT OUTER JOIN Usuarios U ON (U.idUsuario = I.idTasador)\n"
        "LEFT OUTER JOIN Monedas M ON (M.idMoneda = I.idMonedaTasacion)\n"
        "WHERE I.idInmueble = :idInmueble AND I.idEmpresa = :idEmpresa"), id, c);
    if (q.Vacio())
        return false;
    entreCalles = textoDe(q, "entreCalles");
    valor = q.Valor(QStringLiteral("valorTasacion"));
    valorRapido = q.Valor(QStringLiteral("valorRapidoTasacion"));
    fecha = LeerFecha(q.Valor(QStringLiteral("fechaTasacion")), QDate());
    obs = q.Valor(QStringLiteral("obsTasacion")).toString().trimmed();
    ubicacion = textoDe(q, "rutaUbicacionTasacion");
    solicitante = textoDe(q, "Solicitante");
    emailSolicitante = textoDe(q, "email");
    telefonosSolicitante = textoDe(q, "Telefonos");
    tasador = textoDe(q, "Tasador");
    moneda = textoDe(q, "MonedaTasacion");

    Dataset comp;
    abrirDelInmueble(comp, QStringLiteral("SELECT IC.*, L.Nombre AS Localidad FROM InmueblesComparables IC"
                               " LEFT OUTER JOIN Localidades L ON (L.idLocalidad = IC.idLocalidad)"
                               " WHERE IC.idInmueble = :idInmueble AND IC.idEmpresa = :idEmpresa"
                               " ORDER BY IC.idInmuebleComparable"), id, c);
    for (int i = 0; i < comp.CantidadFilas(); ++i) {
        auto v = [&](const char *campo) { return comp.Valor(i, QLatin1String(campo)).toString().trimmed(); };
        // The values are matched by position, and seven of them are strings, so swapping two would
        // compile and print the wrong data. Keep this order in step with the declaration of the
        // comparable.
        comparables.push_back({v("direccion"), v("Localidad"), v("descripcion"), v("nombreFuente"),
                               v("telefonoFuente"), v("linkFuente"), v("rutaImagen"),
                               comp.Valor(i, QStringLiteral("valor"))});
    }
    // Six is the size of the photo annex, which only format 2 prints.
    publicas = imagenesPublicas(id, c, 6);
    return true;
}

TFImpresionTasacion::TFImpresionTasacion()
{
    SetTitulo(QStringLiteral("Informe tasación"));
}

// Differs from format 1 by this flag and the title; the layout itself is shared and asks the flag
// wherever the two formats part.
TFImpresionTasacionF2::TFImpresionTasacionF2()
{
    m_formato2 = true;
    SetTitulo(QStringLiteral("Informe tasación F2"));
}

// Prints both appraisal formats. The property's data fills the title band, the comparables are
// printed row by row through the detail band, and in format 2 the summary band carries the photos.
// Part of the work is left in callbacks that run during Maquetar, so this object must outlive that
// call.
void TFImpresionTasacion::Preparar(int idInmueble, const QVariantList &rotulos, const QVariantList &valores,
                                   Conexion *conexion)
{
    if (!m_datos.Leer(idInmueble, conexion))
        throw ErrorVardelia(QStringLiteral("No se encontró el inmueble indicado."));
    const DatosTasacion &t = m_datos;
    const DatosFicha &d = t.ficha;
    const double ancho = QuickRep1.AnchoUtil();
    const bool f2 = m_formato2;
    QuickRep1.titulo = QRLabel1->texto + QStringLiteral(" ") + d.codigo;
    // Chooses a heading by format: the first text is for format 1, the second for format 2. The
    // literals hold accented letters, hence the conversion from UTF-8.
    auto seccion = [f2](const char *f1, const char *f2texto) {
        return QString::fromUtf8(f2 ? f2texto : f1);
    };

    // Everything of the property goes in the title band, once; the
    // comparables follow, one block each.
    Banda &b = QRBand1;
    double y = 27;
    // The contact row takes 6, so the rest of format 2 starts at 33 instead of 27.
    if (f2) {
        b.Etiqueta({0, y, 70, 5}, QStringLiteral("Tel. fijo: ") + telefonosEmpresa()).Puntos(9);
        b.Etiqueta({70, y, 70, 5}, EmpresaActual ? EmpresaActual->email : QString()).Puntos(9).Encoger();
        b.Etiqueta({ancho - 48, y, 48, 5}, QStringLiteral("Contacto directo")).Derecha().Negrita().Puntos(9);
        y += 6;
    }
    b.Etiqueta({0, y, 100, 6}, seccion("Ubicación del inmueble:", "LOCALIZACION")).Negrita().Subrayado();
    const std::pair<const char *, QString> ubicacion[] = {
        {"Ubicación:", d.direccion}, {"Número:", d.numero}, {"Entre calle:", t.entreCalles}, {"Y calle:", d.calle},
        {"Piso:", d.piso},           {"Depto:", d.dpto},    {"Barrio:", d.barrio},         {"(CP) Localidad:", d.localidad},
        {"Provincia:", d.provincia},
    };
    // The left column advances on its own, so `y` still marks the top of the pictures beside it.
    double yy = y + 7;
    for (const auto &u : ubicacion) {
        b.Etiqueta({0, yy, 28, 5}, QString::fromUtf8(u.first)).Negrita().Puntos(9);
        b.Etiqueta({28, yy, 68, 5}, u.second).Puntos(9).Encoger();
        yy += 5;
    }
    // Index 0 is the main photo. Index 1 is the box next to it, the map in format 2 and the
    // appraisal's location picture in format 1. Index 2 is the location picture again, which
    // format 2 draws beside the values.
    const std::vector<QImage> fotos =
        ImagenesParaImpresion(d.codigo, {d.fotoPrincipal, f2 ? d.mapa : t.ubicacion, t.ubicacion});
    cuadroImagen(b, {100, y, 43, 36}, fotos.at(0), QStringLiteral("QRImageFoto"), QStringLiteral("sin imagen"));
    cuadroImagen(b, {146, y, ancho - 146, 36}, fotos.at(1), QStringLiteral("QRImageUbicacion"),
                 QStringLiteral("sin datos "));
    // Nine rows bring `yy` to y + 52, past the pictures, which end at y + 36, so the next section
    // starts at y + 54. The other limit matters if the rows are ever reduced.
    y = std::max(yy, y + 38) + 2;
    b.Etiqueta({0, y, 60, 6}, seccion("Clasificación:", "CLASIFICACION")).Negrita().Subrayado();
    b.Etiqueta({62, y, 12, 6}, QStringLiteral("Tipo:")).Negrita();
    b.Etiqueta({74, y, 80, 6}, d.tipo);
    y += 7;
    b.Etiqueta({0, y, 100, 6}, seccion("Datos solicitante:", "DATOS SOLICITANTE")).Negrita().Subrayado();
    y += 6;
    const std::pair<const char *, QString> solicitante[] = {
        {"Nombre:", t.solicitante}, {"Teléfonos:", t.telefonosSolicitante}, {"Email:", t.emailSolicitante}};
    for (const auto &s : solicitante) {
        b.Etiqueta({0, y, 22, 5}, QString::fromUtf8(s.first)).Negrita().Puntos(9);
        b.Etiqueta({22, y, ancho - 22, 5}, s.second).Puntos(9);
        y += 5;
    }
    y += 2;
    b.Etiqueta({0, y, 100, 6}, seccion("Características:", "DESCRIPCION")).Negrita().Subrayado();
    y += 7;
    y += paresCaracteristicas(b, y, ancho, rotulos, valores) + 2;
    b.Etiqueta({0, y, 80, 6}, seccion("Descripción ampliada:", "DETALLE AMPLIADO")).Negrita().Subrayado();
    b.Memo({0, y + 6, ancho, 5}, d.descripcion).Nombre(QStringLiteral("QRMDescripcion")).Puntos(9);
    y += 13;
    b.Etiqueta({0, y, 100, 6}, seccion("Valores:", "INFORME DE TASACION")).Negrita().Subrayado();
    y += 7;
    // A missing amount or an invalid date leaves its value blank, while the caption is still
    // printed.
    const std::pair<const char *, QString> valoresTasacion[] = {
        {"Valor de tasación:", precio(t.valor)},
        {"Valor de rápida realización:", precio(t.valorRapido)},
        {"Moneda:", t.moneda},
        {"Fecha:", t.fecha.isValid() ? t.fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString()},
        {"Tasador:", t.tasador},
    };
    for (const auto &v : valoresTasacion) {
        b.Etiqueta({0, y, 50, 5}, QString::fromUtf8(v.first)).Negrita().Puntos(9);
        b.Etiqueta({50, y, 60, 5}, v.second).Nombre(QString::fromUtf8(v.first)).Puntos(9);
        y += 5;
    }
    // At this point `y` is just below the last value row. The line sits at y - 2 on the right,
    // with the caption for the signature under it, and the picture of format 2 runs from y - 27 to
    // y - 7, clear of the line.
    b.Linea({130, y - 2}, {ancho, y - 2});
    b.Etiqueta({130, y - 1, ancho - 130, 5}, QStringLiteral("Firma y sello")).Centro().Puntos(8);
    if (f2)
        cuadroImagen(b, {ancho - 40, y - 27, 40, 20}, fotos.at(2), QStringLiteral("QRImageUbicacionValores"),
                     QStringLiteral("Sin imagen"));
    y += 5;
    b.Etiqueta({0, y, ancho, 6},
               seccion("Metodología de tasación y consideraciones finales:",
                       "METODOLOGIA DE TASACION Y CONSIDERACIONES FINALES"))
        .Negrita()
        .Subrayado();
    b.Memo({0, y + 6, ancho, 5}, t.obs).Nombre(QStringLiteral("QRMObs")).Puntos(9);
    b.alto = y + 13;

    // One block per comparable.
    const int cantidad = int(t.comparables.size());
    // Only format 1 shows a picture per comparable. They are loaded in the order of the
    // comparables, so one row number serves both lists. They go in a member because the callback
    // below reads them during the layout.
    if (!f2) {
        QStringList nombres;
        for (const auto &cmp : t.comparables)
            nombres << cmp.imagen;
        m_imagenesComparables = ImagenesParaImpresion(d.codigo, nombres);
    }
    // Returns a reader for one column, which takes a row number. It reads from m_datos and not
    // from the local references, since it is called after this method has ended. An unknown column
    // gives an empty value, so a misspelt field name prints blank without an error.
    auto campo = [this](const QString &nombre) {
        return [this, nombre](int fila) -> QVariant {
            const auto &cmp = m_datos.comparables.at(size_t(fila));
            if (nombre == QLatin1String("direccion")) return cmp.direccion;
            if (nombre == QLatin1String("Localidad")) return cmp.localidad;
            if (nombre == QLatin1String("valor")) return precio(cmp.valor);
            if (nombre == QLatin1String("descripcion")) return cmp.descripcion;
            if (nombre == QLatin1String("nombreFuente")) return cmp.nombreFuente;
            if (nombre == QLatin1String("telefonoFuente")) return cmp.telefonoFuente;
            if (nombre == QLatin1String("linkFuente")) return cmp.linkFuente;
            // Rows count from 0, but the number printed on the block starts at 1.
            if (nombre == QLatin1String("numero")) return fila + 1;
            return QVariant();
        };
    };
    QuickRep1.SetFuente(cantidad, [campo](int fila, const QString &c) { return campo(c)(fila); });
    Banda &h = QuickRep1.EncabezadoColumnas();
    h.Etiqueta({0, 1, ancho, 6}, seccion("INMUEBLES COMPARABLES", "UBICACIONES DE COMPARABLES")).Negrita();
    // Without comparables the heading is hidden and takes no height.
    h.alto = cantidad > 0 ? 8 : 0;
    h.visible = cantidad > 0;
    Banda &det = QuickRep1.Detalle();
    double x0 = 0;
    if (f2) {
        det.Etiqueta({0, 1, 40, 5}, QStringLiteral("C O M P A R A B L E")).Negrita().Puntos(8);
        det.Campo({0, 6, 40, 8}, QStringLiteral("numero")).Negrita().Puntos(14);
        x0 = 42;
    } else {
        // Added once with no picture; the callback keeps this pointer and changes the picture for
        // each row. The element must therefore stay at the same place in memory until the layout
        // is done.
        ElementoInforme *imagen = &det.Imagen({ancho - 50, 1, 50, 32}, QImage()).Nombre(QStringLiteral("QRImageComparable"));
        det.imprimir = [this, imagen](const ContextoInforme &c) {
            // A row outside the list gives a null picture, which hides the element, so the
            // previous row's picture is not repeated.
            imagen->imagen = c.fila >= 0 && size_t(c.fila) < m_imagenesComparables.size()
                                 ? m_imagenesComparables.at(size_t(c.fila))
                                 : QImage();
            imagen->visible = !imagen->imagen.isNull();
            return true;
        };
    }
    const std::pair<const char *, const char *> filas[] = {
        {"Ubicación:", "direccion"}, {"Localidad:", "Localidad"}, {"Valor Comparable:", "valor"},
        {"Nombre:", "nombreFuente"}, {"Teléfono:", "telefonoFuente"}, {"Link:", "linkFuente"}};
    double yc = 1;
    // Format 1 leaves 52 free on the right, for the picture's 50 and a space of 2. Format 2 has no
    // picture there but starts at 42, after the number.
    const double anchoTexto = f2 ? ancho - x0 : ancho - 52 - x0;
    for (const auto &f : filas) {
        det.Etiqueta({x0, yc, 32, 5}, QString::fromUtf8(f.first)).Negrita().Puntos(9);
        det.Campo({x0 + 32, yc, anchoTexto - 32, 5}, QLatin1String(f.second)).Puntos(9);
        yc += 5;
    }
    det.Etiqueta({x0, yc, 32, 5}, QStringLiteral("Descripción:")).Negrita().Puntos(9);
    det.MemoCampo({x0 + 32, yc, anchoTexto - 32, 5}, QStringLiteral("descripcion")).Puntos(9);
    // Six rows bring `yc` to 31, so the band is 38 high. The minimum of 35 guarantees room for the
    // picture, which ends at 33, if rows are removed.
    det.alto = std::max(yc + 7, 35.0);
    det.bordes.abajo = true;

    // Format 2: the annex of up to 6 public pictures.
    if (f2 && !t.publicas.isEmpty()) {
        Banda &r = QuickRep1.Resumen();
        r.Etiqueta({0, 2, ancho, 6}, QStringLiteral("ANEXO FOTOS")).Negrita();
        const std::vector<QImage> anexo = ImagenesParaImpresion(d.codigo, t.publicas);
        const double w = (ancho - 4) / 2, hh = 58;
        for (int i = 0; i < int(anexo.size()); ++i) {
            // The first 9 are for the heading. With i = 3 the frame is in the right column of the
            // second row, at y = 9 + 60 = 69.
            const QRectF rr((i % 2) * (w + 4), 9 + (i / 2) * (hh + 2), w, hh);
            r.Recuadro(rr).Nombre(QStringLiteral("QRS_AF_%1").arg(i + 1)).Grosor(0.2);
            if (!anexo.at(size_t(i)).isNull())
                r.Imagen(rr.adjusted(0.5, 0.5, -0.5, -0.5), anexo.at(size_t(i)))
                    .Nombre(QStringLiteral("QRImage_AF_%1").arg(i + 1));
        }
        // Rounds up to whole rows: 5 pictures need 3 rows, 9 + 3 * 60 = 189.
        r.alto = 9 + ((int(anexo.size()) + 1) / 2) * (hh + 2);
    }

    // The foot of format 2 shows the agency's web in place of its name, phones and e-mail, and
    // hides QRPagina.
    if (f2) {
        QRPagina->Visible(false);
        QRLEmpresaFooter->texto = EmpresaActual ? EmpresaActual->web.trimmed() : QString();
    } else {
        QRLEmpresaFooter->texto = pieEmpresa();
    }
}

// Uses the same setting as the property sheet, so an agency has one format for both. Each report
// is a single document: the photos of format 2 are already inside it, and there are no pages to
// append.
PaginasInforme MaquetarTasacion(int idInmueble, const QVariantList &rotulos, const QVariantList &valores,
                                Conexion *conexion)
{
    switch (ParametrosEmpresa.idFormatoFichaInmueble) {
    case 1: {
        TFImpresionTasacion t;
        t.Preparar(idInmueble, rotulos, valores, conexion);
        return t.Maquetar();
    }
    case 2: {
        TFImpresionTasacionF2 t;
        t.Preparar(idInmueble, rotulos, valores, conexion);
        return t.Maquetar();
    }
    default:
        throw ErrorVardelia(QStringLiteral("No tiene configurado un formato de impresión de ficha"));
    }
}
