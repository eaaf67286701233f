/*
 * Builds three property list prints on the common list layout. Two are landscape and print the
 * rows of a dataset they are given, while the third is portrait and reads its own rows from a
 * filter. The helpers at the top adapt the inherited title and foot and lay the columns from left
 * to right, so the constructors are mainly tables of widths, titles and fields. The third needs
 * Preparar before it is printed: its constructor only sets the statement, and Preparar binds the
 * filter and opens it.
 */
#include "properties/prints/ImpresionesInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Importe.h"
#include "properties/engine/OperacionesInmueble.h"

namespace {

// Prices with two decimals; nothing for a property without a price.
const FormatoValor Precio = [](const QVariant &v) {
    // Null comes from the outer join when a property has no operation. A price of zero is not
    // treated as missing and goes on to the formatter.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QString();
    return FormatearImporte(Importe::DesdeVariant(v), 2);
};

// Yes/no flags as "Si" / "No"; nothing when unknown.
const FormatoValor SiONo = [](const QVariant &v) {
    // The null test comes first because toInt() gives 0 for a null, which would print an unknown
    // flag as "No".
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QString();
    return v.toInt() != 0 ? QStringLiteral("Si") : QStringLiteral("No");
};

// Turns a print laid out on A4 portrait into landscape: the elements on the
// right half of the title band move right by the extra width, the title,
// its line and the page foot stretch across.
void Apaisar(TQBaseImp &p)
{
    // The width must be read before the orientation changes, as the difference is what everything
    // moves by. A4 measures 210 by 297 mm, so with the same side margins the extra is 87.
    const double antes = p.QuickRep1.AnchoUtil();
    p.QuickRep1.orientacion = QPageLayout::Landscape;
    const double extra = p.QuickRep1.AnchoUtil() - antes;
    // The order of the tests matters: a line is stretched wherever it starts, then what starts
    // past the old middle is moved, and the agency's name is widened only if it was not moved.
    // Other elements on the left half stay where they are.
    for (ElementoInforme &e : p.QRBand1.elementos) {
        if (e.tipo == TipoElemento::Linea)
            e.rect.setRight(e.rect.right() + extra);
        else if (e.rect.left() > antes / 2)
            e.rect.translate(extra, 0);
        else if (&e == p.qrlEmpresa)
            e.rect.setWidth(e.rect.width() + extra);
    }
    p.QRLEmpresaFooter->rect.setWidth(p.QRLEmpresaFooter->rect.width() + extra);
    p.QRPagina->rect.translate(extra, 0);
}

// The period of the list prints is not printed.
void SinPeriodo(TQBaseImpInformes &p)
{
    // The four elements are hidden, not removed, so the base class's pointers to them stay valid.
    for (ElementoInforme *e : {p.QRLabelPeriodo, p.qrlFechaDesde, p.QRLabelSeparador, p.qrlFechaHasta})
        e->Visible(false);
}

// The agency's name, phones and e-mail, those that are there, joined by " | ".
QString PieEmpresa()
{
    // Without a current agency the foot text is empty.
    if (!EmpresaActual)
        return {};
    // Blank parts are skipped so that no separator is left hanging: a name and an e-mail without
    // phones give "name | e-mail", with a single bar.
    QStringList partes;
    for (const QString &s : QStringList{EmpresaActual->Nombre, EmpresaActual->telefonos, EmpresaActual->email})
        if (!s.trimmed().isEmpty())
            partes << s.trimmed();
    return partes.join(QStringLiteral(" | "));
}

// Leaves the page foot blank: both of its texts are hidden and the band loses its borders. The
// band itself stays.
void SinPie(TQBaseImp &p)
{
    p.QRLEmpresaFooter->Visible(false);
    p.QRPagina->Visible(false);
    p.QRBandPie.bordes = {};
}

// Columns laid from the left, each `ancho` mm.
struct ColumnaImpresa {
    double ancho;
    const char *titulo;
    const char *campo;
    // Left empty ({}) for a column that needs no formatting of its own.
    FormatoValor formato;
    bool derecha;
};

// Each column starts where the one before it ends, so the order in the list is the order on paper
// and changing one width shifts all that follow. With widths 20, 26 and 32 the columns start at 0,
// 20 and 46. Nothing here checks that the sum fits the page.
void agregarColumnas(TQBaseImpInformes &p, std::initializer_list<ColumnaImpresa> columnas)
{
    double x = 0;
    for (const ColumnaImpresa &c : columnas) {
        // Titles carry accents and are decoded as UTF-8; field names are plain ASCII, for which
        // Latin-1 is enough.
        p.AgregarColumna(x, c.ancho, QString::fromUtf8(c.titulo), QString::fromLatin1(c.campo), c.formato, c.derecha);
        x += c.ancho;
    }
}

} // namespace

TFInmueblesABMImp::TFInmueblesABMImp(const Dataset &inmuebles)
{
    SetTitulo(QStringLiteral("Listado de Inmuebles"));
    // Must come before the usable width is read further down, or the foot would be measured for
    // portrait.
    Apaisar(*this);
    SinPeriodo(*this);
    QuickRep1.SetDataset(inmuebles);
    // The widths add up to 277 mm, the long side of A4 less 20. When a column is widened, another
    // has to give up the same amount.
    agregarColumnas(*this, {{20, "Código", "codigo", {}, false},
                            {26, "Estado", "Estado", {}, false},
                            {32, "Tipo de Inmueble", "TipoInmueble", {}, false},
                            {28, "Precio Original", "precio", Precio, true},
                            {34, "Localidad", "Localidad", {}, false},
                            {52, "Dirección", "dir", {}, false},
                            {20, "Moneda", "moneda", {}, false},
                            {25, "Operación", "operacion", {}, false},
                            {15, "Dorms.", "cantDormitorios", {}, true},
                            {25, "Apto Banco", "AptoBanco", SiONo, false}});
    // Already the landscape width, since the page was turned above.
    const double ancho = QuickRep1.AnchoUtil();
    // The band is made high enough for a second line of text, which runs from 6 to 10 mm. That
    // line stops 32 mm short of the right edge.
    QRBandPie.alto = 11;
    QRLEmpresaFooter->texto = PieEmpresa();
    QRLDesarrollado = &QRBandPie.Etiqueta({0, 6, ancho - 32, 4}, QStringLiteral("Desarrollado por Vardelia, Software para inmobiliarias"))
                           .Nombre(QStringLiteral("QRLDesarrollado"));
    QRLDesarrollado->Puntos(7);
}

TFInmueblesABMImpF2::TFInmueblesABMImpF2(const Dataset &inmuebles)
{
    SetTitulo(QStringLiteral("Listado de Inmuebles"));
    Apaisar(*this);
    SinPeriodo(*this);
    // This format has no foot, so no agency text is set for it as the other two do.
    SinPie(*this);
    QuickRep1.SetDataset(inmuebles);
    // Eleven columns share the same 277 mm as format 1, so the common ones are narrower here.
    agregarColumnas(*this, {{18, "Código", "codigo", {}, false},
                            {24, "Estado", "Estado", {}, false},
                            {28, "Tipo de Inmueble", "TipoInmueble", {}, false},
                            {26, "Precio", "precio", Precio, true},
                            {30, "Vendedor", "Vendedor", {}, false},
                            {30, "Localidad", "Localidad", {}, false},
                            {18, "Moneda", "moneda", {}, false},
                            {22, "Operación", "operacion", {}, false},
                            {24, "Exclusividad", "Exclusividad", {}, false},
                            {22, "Situación", "SituacionExc", {}, false},
                            {35, "Título", "titulo", {}, false}});
}

TFListaInmueblesInmToPDF::TFListaInmueblesInmToPDF()
{
    SetTitulo(QStringLiteral("Listado de Inmuebles"));
    SinPeriodo(*this);
    // The print is tied to its own dataset, which at this point has neither statement nor rows;
    // Preparar opens it.
    QuickRep1.SetDataset(QInmuebles);
    // The page stays portrait here: the widths add up to 190 mm, the short side of A4 less 20.
    agregarColumnas(*this, {{18, "Código", "codigo", {}, false},
                            {22, "Estado", "Estado", {}, false},
                            {36, "Dirección", "dir", {}, false},
                            {25, "Tipo de Inmueble", "TipoInmueble", {}, false},
                            {25, "Localidad", "Localidad", {}, false},
                            {26, "Precio Original", "precio", Precio, true},
                            {16, "Moneda", "moneda", {}, false},
                            {22, "Operación", "operacion", {}, false}});
    // The description under each row.
    const double ancho = QuickRep1.AnchoUtil();
    // Each row takes two lines: the columns at the top and the description from 6 to 11 mm, so the
    // band needs 12.
    QRBand3.alto = 12;
    QRBand3.Etiqueta({1, 6, 22, 5}, QStringLiteral("Descripción:")).Negrita().Puntos(8);
    QRBand3.MemoCampo({23, 6, ancho - 24, 5}, QStringLiteral("descripcion")).Puntos(8);
    QRLEmpresaFooter->texto = PieEmpresa();
    // The page number takes the place of %1.
    QRPagina->texto = QStringLiteral("Página: %1");
    QRPagina->dato = DatoSistema::NumeroPagina;

    // A value of -1 switches a filter off, and -2 as operation selects the sale operations through
    // the condition put in %1. The joins to the operations give one row for each. A filter on
    // currency, price or operation also drops properties without operations, because comparing
    // their null columns is never true. Both price limits are included. Ordering by owner, code
    // and operation keeps a property's rows in a fixed order.
    QInmuebles.SetSQL(QStringLiteral(
        "SELECT I.idInmueble, I.codigo, TI.Nombre AS TipoInmueble, PV.Nombre AS Provincia, L.Nombre AS Localidad,\n"
        " I.direccion AS dir, P.Nombre AS Propietario, E.descripcion AS Estado, OPI.precio, M.Nombre AS moneda,\n"
        " OP.Operacion AS operacion, I.idEstado, I.descripcion\n"
        "FROM Inmuebles I\n"
        "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
        "INNER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
        "LEFT OUTER JOIN Personas P ON (P.idPersona = I.idPropietario)\n"
        "LEFT OUTER JOIN Provincias PV ON (PV.idProvincia = I.idProvincia)\n"
        "LEFT OUTER JOIN Localidades L ON (L.idLocalidad = I.idLocalidad)\n"
        "LEFT OUTER JOIN OperacionesDeInmueble OPI ON (OPI.idInmueble = I.idInmueble)\n"
        "LEFT OUTER JOIN Operaciones OP ON (OP.idOperacion = OPI.idOperacion)\n"
        "LEFT OUTER JOIN Monedas M ON (M.idMoneda = OPI.idMoneda)\n"
        "WHERE (I.idEmpresa = :idEmpresa) AND ((:archivado = 1) OR (COALESCE(I.archivado, 0) = 0))\n"
        " AND ((:idTipo = -1) OR (I.idTipoInmueble = :idTipo)) AND ((:idPais = -1) OR (I.idPais = :idPais))\n"
        " AND ((:idProvincia = -1) OR (I.idProvincia = :idProvincia))\n"
        " AND ((:idLocalidad = -1) OR (I.idLocalidad = :idLocalidad))\n"
        " AND ((:idPropietario = -1) OR (I.idPropietario = :idPropietario))\n"
        " AND ((:idEstado = -1) OR (I.idEstado = :idEstado)) AND ((:idMoneda = -1) OR (OPI.idMoneda = :idMoneda))\n"
        " AND ((:soloAPublicarEnWeb = 0) OR (I.publicarEnWeb = 1))\n"
        " AND ((:cantDormitorios = -1) OR (I.cantDormitorios = :cantDormitorios))\n"
        " AND ((:rangoDePrecios = 0) OR (OPI.precio >= :precioDesde AND OPI.precio <= :precioHasta))\n"
        " AND ((:idOperacion = -1) OR (OPI.idOperacion = :idOperacion) OR ((:idOperacion = -2) AND %1))\n"
        "ORDER BY P.Nombre, I.codigo, OPI.idOperacion")
                          .arg(OperacionesInmueble::CondicionDeVenta(QStringLiteral("OPI.idOperacion"))));
}

// Binds every parameter of the statement and opens it. It has to run before the print is saved,
// and may be repeated with another filter.
void TFListaInmueblesInmToPDF::Preparar(const TFiltroInmuebles &f, Conexion *conexion)
{
    // Closed first, so that a repeated call reads anew with the new values.
    QInmuebles.Cerrar();
    // The flags are passed as 1 or 0 because the statement compares them with numbers. Each name
    // here must match a parameter of the statement.
    const std::pair<const char *, int> valores[] = {
        {"idTipo", f.idTipo},
        {"idPais", f.idPais},
        {"idProvincia", f.idProvincia},
        {"idLocalidad", f.idLocalidad},
        {"idPropietario", f.idPropietario},
        {"idEstado", f.idEstado},
        {"idOperacion", f.idOperacion},
        {"idMoneda", f.idMoneda},
        {"cantDormitorios", f.cantDormitorios},
        {"soloAPublicarEnWeb", f.soloAPublicarEnWeb ? 1 : 0},
        {"rangoDePrecios", f.rangoDePrecios ? 1 : 0},
        {"archivado", f.archivado ? 1 : 0},
    };
    for (const auto &v : valores)
        QInmuebles.SetParametro(QLatin1String(v.first), v.second);
    // The limits are bound even when no price range is asked for, since the statement names them
    // in any case; rangoDePrecios = 0 makes it ignore them.
    QInmuebles.SetParametro(QStringLiteral("precioDesde"), f.precioDesde.AVariant());
    QInmuebles.SetParametro(QStringLiteral("precioHasta"), f.precioHasta.AVariant());
    // Covers :idEmpresa, the one parameter not set above, which confines the rows to one agency.
    AsignarIdEmpresa(QInmuebles);
    QInmuebles.Abrir(ConexionDeTrabajo(conexion));
}
