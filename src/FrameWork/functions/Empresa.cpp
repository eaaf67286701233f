/*
 * Loads an agency from a database row and adds what is derived from it. The table in
 * columnasEmpresa drives both the reading in CargarDesdeQuery and the list given by
 * ColumnasLeidasDeEmpresa, so the two cannot drift apart. The row is read first, because the
 * logo's address and the names looked up afterwards depend on the codes and the path it fills.
 */
#include "FrameWork/functions/Empresa.h"

#include "FrameWork/functions/ColumnasDeRegistro.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"

namespace {

const QList<ColumnaDeRegistro<TEmpresa>> &columnasEmpresa()
{
    using E = TEmpresa;
    // Built on the first call and then shared. LeerColumnas writes these defaults over the fields
    // when there is no row, so they must agree with the initial values in TEmpresa, such as -1 for
    // idProvincia.
    static const QList<ColumnaDeRegistro<E>> columnas = {
        Columna("idEmpresa", &E::idEmpresa, 0),
        Columna("Nombre", &E::Nombre, QString()),
        Columna("CUIT", &E::CUIT, QString()),
        Columna("codPostal", &E::codPostal, QString()),
        Columna("telefonos", &E::telefonos, QString()),
        Columna("fax", &E::fax, QString()),
        Columna("email", &E::email, QString()),
        Columna("idcondIva", &E::idCondIva, QString()),
        Columna("rutalogo", &E::rutaLogo, QString()),
        Columna("direccion", &E::direccion, QString()),
        Columna("horarios", &E::horarios, QString()),
        Columna("dias", &E::dias, QString()),
        Columna("web", &E::web, QString()),
        Columna("ingBrutos", &E::ingBrutos, QString()),
        Columna("inicioActividad", &E::inicioActividad, QString()),
        Columna("legajoMunicipal", &E::legajoMunicipal, QString()),
        Columna("idProvincia", &E::idProvincia, -1),
        Columna("idPais", &E::idPais, -1),
        Columna("idLocalidad", &E::idLocalidad, -1),
        Columna("mostrarBienvenida", &E::mostrarBienvenida, false),
        Columna("facturaIva", &E::facturaIva, false),
        Columna("verOrientacionConsumidor", &E::verOrientacionConsumidor, false),
        Columna("porcIva", &E::porcIva, Importe()),
    };
    return columnas;
}

// The connection the names are looked up on: the dataset's own, else the
// main one; none when the program is not connected (the names stay empty).
Conexion *conexionDeNombres(const Dataset &q)
{
    // A connection that exists but is closed is passed over as well.
    if (Conexion *c = q.ConexionActual(); c && c->Conectada())
        return c;
    if (Conexion *c = ConexionPrincipal(); c && c->Conectada())
        return c;
    return nullptr;
}
}

QString DireccionWebLogo(const QString &base, int idEmpresa, const QString &rutaLogo)
{
    const QString ruta = rutaLogo.trimmed();
    // Either separator may end the folder part, so the later one counts: "C:\fotos\logo.png" gives
    // "logo.png". With neither, both searches give -1 and the whole text is kept.
    const int corte = std::max(ruta.lastIndexOf('/'), ruta.lastIndexOf('\\'));
    const QString archivo = ruta.mid(corte + 1);
    // A path that ends in a separator has no file name and gives an empty address.
    if (base.isEmpty() || archivo.isEmpty())
        return {};
    // Nothing is put between base and number, so base must bring its own final slash: "x/" with
    // agency 3 gives "x/3/Logo/logo.png".
    return base + QString::number(idEmpresa) + "/Logo/" + archivo;
}

QStringList ColumnasLeidasDeEmpresa()
{
    QStringList r;
    for (const auto &c : columnasEmpresa())
        r << c.columna;
    return r;
}

void TEmpresa::CargarDesdeQuery(const Dataset &q)
{
    LeerColumnas(*this, q, columnasEmpresa());
    // The table does not cover pais or the three names, so they are cleared by hand; otherwise a
    // reload without a connection would keep those of the previous agency.
    pais.clear();
    rutaLogoWeb = DireccionWebLogo(UrlImagenesEmpresas(), idEmpresa, rutaLogo);
    provincia.clear();
    localidad.clear();
    condicionIva.clear();
    if (Conexion *c = conexionDeNombres(q)) {
        provincia = NombreProvincia(idProvincia, c);
        localidad = NombreLocalidad(idLocalidad, c);
        condicionIva = DescripcionCondicionIva(idCondIva, c);
    }
}
