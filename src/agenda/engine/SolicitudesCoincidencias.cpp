/*
 * Matches properties with the client requests that want them, in both directions. A property, read
 * from the database or taken from a filter, becomes an InmuebleParaSolicitudes;
 * CondicionSolicitudCoincide turns that into one SQL condition over the requests, which
 * SolicitudesCoincidentes uses to list them and SolicitudCoincide to test a single one.
 * FiltroInmueblesDeSolicitud goes the other way and makes a property filter from a request.
 * Features travel as 17 flags whose position links three parallel lists. In a request -1 means any
 * value, and -2 no alternative type.
 */
#include "agenda/engine/SolicitudesCoincidencias.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "properties/engine/OperacionesInmueble.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassTipoDeAtributo.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

namespace SolicitudesCoincidenciasInterno {

// A request's wanted text, made a LIKE pattern in SQL: trimmed, normalised,
// its "\", "%" and "_" escaped and between "%" signs.
QString patronDeColumna(const QString &columna)
{
    // The backslash is escaped first; done last, it would double the ones just added before "%"
    // and "_". A wanted "50%" becomes "%50\%%", which finds a literal percent sign. COALESCE keeps
    // a Null text from making the whole pattern Null. Apart from %1, the percent signs are
    // followed by a quote, so arg leaves them alone.
    return QStringLiteral("'%' || REPLACE(REPLACE(REPLACE(TRIM(normalizar(COALESCE(%1, ''))), '\\', '\\\\'),"
                          " '%', '\\%'), '_', '\\_') || '%'")
        .arg(columna);
}

} // namespace SolicitudesCoincidenciasInterno

// The order is a contract with the two lists below: index k must mean the same feature in all
// three, so an entry is added, moved or removed in all of them at once.
const std::array<const char *, 17> &ColumnasComodidadesSolicitud()
{
    static const std::array<const char *, 17> columnas = {
        "cocina", "lavadero", "comedor", "terraza", "jardin", "garaje",  "armario", "calefaccion", "muebles",
        "luz",    "agua",     "gas",     "aire",    "telefono", "cable", "asfalto", "cloaca"};
    return columnas;
}

// Same positions as the requests' columns, though the names may differ: position 5 is "garaje" in
// a request and "cochera" in a property.
const std::array<const char *, 17> &ColumnasComodidadesInmueble()
{
    static const std::array<const char *, 17> columnas = {
        "cocina", "lavadero", "comedor", "terraza", "jardin", "cochera", "armario", "calefaccion", "muebles",
        "luz",    "agua",     "gas",     "aire",    "telefono", "cable", "asfalto", "cloaca"};
    return columnas;
}

// Pointers to members let the loops copy the flags by index, both from a filter to a property and
// from a request to a filter.
const std::array<bool TFiltroInmuebles::*, 17> &ComodidadesDeFiltro()
{
    using F = TFiltroInmuebles;
    static const std::array<bool F::*, 17> campos = {
        &F::TieneCocina, &F::TieneLavadero, &F::TieneComedor,  &F::TieneTerraza, &F::TieneJardin, &F::TieneGaraje,
        &F::TieneArmario, &F::TieneCalefaccion, &F::TieneMuebles, &F::TieneLuz,  &F::TieneAgua,   &F::TieneGas,
        &F::TieneAire,   &F::TieneTelefono, &F::TieneCable,    &F::TieneAsfalto, &F::TieneCloaca};
    return campos;
}

// The filter's own operation, currency and price are not read: a property can have several offers,
// so they come in the second argument. Without an attribute list the property has no attributes,
// and it then fails the requests that want a compared one.
InmuebleParaSolicitudes InmuebleParaSolicitudes::DesdeFiltro(const TFiltroInmuebles &filtro,
                                                             const QList<OfertaDeInmueble> &ofertas)
{
    InmuebleParaSolicitudes i;
    i.idTipo = filtro.idTipo;
    i.idPais = filtro.idPais;
    i.idProvincia = filtro.idProvincia;
    i.idLocalidad = filtro.idLocalidad;
    i.cantDormitorios = filtro.cantDormitorios;
    for (size_t k = 0; k < i.comodidades.size(); ++k)
        i.comodidades[k] = filtro.*(ComodidadesDeFiltro()[k]);
    i.ofertas = ofertas;
    if (filtro.Atributos)
        i.atributos = *filtro.Atributos;
    return i;
}

// Serves property rows and request rows alike, so both queries must give these column names. It
// reads by row number, which leaves the dataset's current row where it was. All the value fields
// are filled whatever the attribute's kind; the matching later picks the one that the kind calls
// for.
TAtributoDinamicoDeSolicitud ValorDeAtributoEnFila(const Dataset &filas, int fila, Conexion &c)
{
    auto valor = [&filas, fila](const char *campo) { return filas.Valor(fila, QLatin1String(campo)); };
    TAtributoDinamicoDeSolicitud a;
    a.SetIdDetalle(LeerEntero(valor("idDetalle"), 0));
    a.SetAtributoDinamico(TAtributoDinamico(LeerEntero(valor("idAtributoDinamico"), 0), &c));
    a.SetDescValor(LeerTexto(valor("descValor")));
    a.SetValorTexto(LeerTexto(valor("valorTexto")));
    a.SetValorNumerico(LeerEntero(valor("valorNumerico"), 0));
    a.SetValorImporte(LeerImporte(valor("valorImporte")));
    a.SetValorBoolean(LeerBooleano(valor("valorBoolean"), false));
    a.SetValorNumericoRangoDesde(LeerEntero(valor("valorNumericoRangoDesde"), 0));
    a.SetValorNumericoRangoHasta(LeerEntero(valor("valorNumericoRangoHasta"), 0));
    a.SetValorImporteRangoDesde(LeerImporte(valor("valorImporteRangoDesde")));
    a.SetValorImporteRangoHasta(LeerImporte(valor("valorImporteRangoHasta")));
    return a;
}

QList<TAtributoDinamicoDeSolicitud> ValoresDeAtributos(const Dataset &filas, Conexion &c)
{
    QList<TAtributoDinamicoDeSolicitud> r;
    for (int fila = 0; fila < filas.CantidadFilas(); ++fila)
        r << ValorDeAtributoEnFila(filas, fila, c);
    return r;
}

// Throws when the property does not exist or belongs to another agency, so a wrong key is not
// mistaken for a property that matches nothing.
InmuebleParaSolicitudes LeerInmuebleParaSolicitudes(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    // The same two values serve the three queries, which is why the offers and attributes queries
    // also name :idEmpresa, checking the agency through Inmuebles.
    const Parametros p{{QStringLiteral("id"), idInmueble}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    QStringList columnas;
    // A feature that is Null counts as lacking. The alias keeps the column's name, by which the
    // flags are read back below.
    for (const char *col : ColumnasComodidadesInmueble())
        columnas << QStringLiteral("COALESCE(%1, 0) AS %1").arg(QLatin1String(col));
    Dataset q;
    AbrirConsulta(q, c,
                  QStringLiteral("SELECT idTipoInmueble, idPais, idProvincia, idLocalidad, cantDormitorios, %1"
                                 " FROM Inmuebles WHERE idInmueble = :id AND idEmpresa = :idEmpresa")
                      .arg(columnas.join(QStringLiteral(", "))),
                  p);
    if (q.Vacio())
        throw ErrorVardelia(QStringLiteral("No se encontró el inmueble %1.").arg(idInmueble));
    InmuebleParaSolicitudes i;
    // A Null type or place becomes -1, which in the condition equals just the requests that accept
    // any. Missing bedrooms also become -1, but there the test is dropped and excludes nobody.
    i.idTipo = LeerEntero(q, QStringLiteral("idTipoInmueble"), -1);
    i.idPais = LeerEntero(q, QStringLiteral("idPais"), -1);
    i.idProvincia = LeerEntero(q, QStringLiteral("idProvincia"), -1);
    i.idLocalidad = LeerEntero(q, QStringLiteral("idLocalidad"), -1);
    i.cantDormitorios = LeerEntero(q, QStringLiteral("cantDormitorios"), -1);
    for (size_t k = 0; k < i.comodidades.size(); ++k)
        i.comodidades[k] = LeerBooleano(q, QLatin1String(ColumnasComodidadesInmueble()[k]), false);

    Dataset ofertas;
    AbrirConsulta(ofertas, c,
                  QStringLiteral("SELECT idOperacion, idMoneda, precio FROM OperacionesDeInmueble"
                                 " WHERE idInmueble = :id AND idInmueble IN (SELECT idInmueble FROM Inmuebles"
                                 " WHERE idEmpresa = :idEmpresa) ORDER BY idOperacion"),
                  p);
    for (ofertas.Primero(); !ofertas.Eof(); ofertas.Siguiente())
        i.ofertas.append({LeerEntero(ofertas, QStringLiteral("idOperacion"), -1),
                          LeerEntero(ofertas, QStringLiteral("idMoneda"), -1),
                          LeerImporte(ofertas, QStringLiteral("precio"))});

    Dataset atributos;
    AbrirConsulta(atributos, c,
                  QStringLiteral("SELECT A.* FROM AtributosDinamicosDeInmueble A WHERE A.idInmueble = :id"
                                 " AND A.idInmueble IN (SELECT idInmueble FROM Inmuebles WHERE idEmpresa = :idEmpresa)"
                                 " ORDER BY A.idDetalle"),
                  p);
    i.atributos = ValoresDeAtributos(atributos, c);
    return i;
}

// Collects parts that must all hold and joins them with AND, filling the parameters alongside. The
// alias is pasted into the text, so it must be the one the caller's FROM gives SL_Solicitudes.
// Apart from :idEmpresa the parameter names begin with "sc"; a query that embeds the condition
// must not use these names for other values.
CondicionSql CondicionSolicitudCoincide(const InmuebleParaSolicitudes &inmueble, const QString &alias,
                                        const ContextoDeTrabajo &ctx)
{
    using namespace SolicitudesCoincidenciasInterno;
    const QString &a = alias;
    Parametros p;
    QStringList partes;
    p.Set(QStringLiteral("idEmpresa"), ctx.idEmpresa);
    partes << QStringLiteral("%1.idEmpresa = :idEmpresa").arg(a) << QStringLiteral("COALESCE(%1.activa, 0) = 1").arg(a);

    p.Set(QStringLiteral("scTipo"), inmueble.idTipo);
    // One match among the three types is enough: a request for type 3 with alternative 5 accepts a
    // property of type 5. Unused alternatives hold -2, not -1, so they do not equal the -1 of a
    // property without a type.
    partes << QStringLiteral("(%1.idTipoInmueble = -1 OR %1.idTipoInmueble = :scTipo OR %1.idTipoInmueble2 = :scTipo"
                             " OR %1.idTipoInmueble3 = :scTipo)")
                  .arg(a);
    const std::pair<const char *, int> lugar[] = {
        {"idPais", inmueble.idPais}, {"idProvincia", inmueble.idProvincia}, {"idLocalidad", inmueble.idLocalidad}};
    // Each level is tested on its own and all three must hold. The parameter takes the column's
    // name, as in :scidPais. A Null in the request satisfies neither comparison, so "any" has to
    // be stored as -1.
    for (const auto &l : lugar) {
        const QString columna = QLatin1String(l.first);
        p.Set(QStringLiteral("sc") + columna, l.second);
        partes << QStringLiteral("(%1.%2 = -1 OR %1.%2 = :sc%2)").arg(a, columna);
    }
    // Bedrooms not given (a property being loaded) exclude nobody.
    if (inmueble.cantDormitorios > 0) {
        // The number must be equal, not a minimum: a request for 3 bedrooms does not match a
        // property with 4. Zero or Null in the request asks for no number.
        p.Set(QStringLiteral("scDormitorios"), inmueble.cantDormitorios);
        partes << QStringLiteral("(COALESCE(%1.cantDormitorios, 0) <= 0 OR %1.cantDormitorios = :scDormitorios)")
                      .arg(a);
    }

    // A feature the property lacks excludes the requests that ask for it.
    for (size_t k = 0; k < inmueble.comodidades.size(); ++k)
        if (!inmueble.comodidades[k])
            partes << QStringLiteral("COALESCE(%1.%2, 0) = 0").arg(a, QLatin1String(ColumnasComodidadesSolicitud()[k]));

    // Operation, currency and price, met together by one offer. A property
    // offered for nothing yet (its operations not entered) is not excluded
    // by them.
    QStringList ofertas;
    int n = 0;
    // Each offer makes one alternative with its own numbered parameters (:scOp1, :scMon1,
    // :scPrecio1, then :scOp2 and so on). Testing the three together matters: with a sale at 90000
    // in currency 2 and a rental at 500 in currency 1, a request for a sale up to 1000 in currency
    // 1 must not match by mixing the two.
    for (const OfertaDeInmueble &o : inmueble.ofertas) {
        ++n;
        const QString op = QStringLiteral("scOp%1").arg(n);
        const QString moneda = QStringLiteral("scMon%1").arg(n);
        const QString precio = QStringLiteral("scPrecio%1").arg(n);
        p.Set(op, o.idOperacion);
        p.Set(moneda, o.idMoneda);
        p.Set(precio, o.precio.AVariant());
        QString operacion = QStringLiteral("%1.idOperacion = -1 OR %1.idOperacion = :%2").arg(a, op);
        // A request may name the group CualquierVenta instead of one operation, so an offer that
        // counts as a sale also meets that code.
        if (OperacionesInmueble::EsVenta(o.idOperacion))
            operacion += QStringLiteral(" OR %1.idOperacion = %2").arg(a).arg(OperacionesInmueble::CualquierVenta);
        // Both ends of the price range are included. Without a range in the request, the price is
        // not looked at.
        ofertas << QStringLiteral("((%2) AND (%1.idMoneda = -1 OR %1.idMoneda = :%3) AND (COALESCE(%1.rangoDePrecios, 0)"
                                  " = 0 OR (%1.precioDesde <= :%4 AND %1.precioHasta >= :%4)))")
                       .arg(a, operacion, moneda, precio);
    }
    if (!ofertas.isEmpty())
        partes << QLatin1Char('(') + ofertas.join(QStringLiteral(" OR ")) + QLatin1Char(')');

    // No wanted attribute (of a kind that is compared) the property does not meet.
    QStringList cumplidos;
    n = 0;
    // Each comparable attribute of the property gives one test saying which wanted row it meets. A
    // skipped kind still uses up a number, which is harmless because the names only have to be
    // unique.
    for (const TAtributoDinamicoDeSolicitud &v : inmueble.atributos) {
        const int tipo = v.GetAtributoDinamico().GetTipoDeAtributo().GetIdTipoAtributo();
        ++n;
        const QString atributo = QStringLiteral("scAtr%1").arg(n);
        const QString valor = QStringLiteral("scVal%1").arg(n);
        QString condicion;
        switch (tipo) {
        case TTipoDeAtributo::Texto:
            // The property's text must contain the wanted one, not the reverse: "piso de parquet"
            // meets a wanted "parquet". Both sides go through normalizar, and the escape character
            // must be the one patronDeColumna writes.
            condicion = QStringLiteral("normalizar(:%1) LIKE %2 ESCAPE '\\'")
                            .arg(valor, patronDeColumna(QStringLiteral("SLW.valorTexto")));
            p.Set(valor, v.GetValorTexto());
            break;
        case TTipoDeAtributo::Numero:
            condicion = QStringLiteral("SLW.valorNumerico = :%1").arg(valor);
            p.Set(valor, v.GetValorNumerico());
            break;
        case TTipoDeAtributo::SiNo:
            // A Null in the request's row reads as No, so it is met by a property whose value is
            // No.
            condicion = QStringLiteral("COALESCE(SLW.valorBoolean, 0) = :%1").arg(valor);
            p.Set(valor, v.GetValorBoolean() ? 1 : 0);
            break;
        default:
            continue; // amounts and ranges are not compared
        }
        // Bound after the switch, so a kind left out by continue leaves no parameter without a
        // place in the text.
        p.Set(atributo, v.GetAtributoDinamico().GetIdAtributoDinamico());
        // The two-argument arg replaces both places in one pass, so percent signs inside the
        // inserted pattern are not taken for place markers.
        cumplidos << QStringLiteral("(SLW.idAtributoDinamico = :%1 AND %2)").arg(atributo, condicion);
    }
    // Works by double negation: the request matches when no wanted row is left unmet. If it wants
    // attributes 7 and 9 and the property meets only 7, row 9 is found and the request is out. The
    // kinds listed here must be those the switch compares; one added only here would exclude the
    // requests that want it, and one added only there would change nothing.
    QString incumplido = QStringLiteral(
                             "NOT EXISTS (SELECT 1 FROM SL_AtributosDinamicosDeSolicitud SLW INNER JOIN AtributosDinamicos"
                             " SLD ON (SLD.idAtributoDinamico = SLW.idAtributoDinamico) WHERE SLW.idSolicitud ="
                             " %1.idSolicitud AND SLD.idTipoAtributo IN (1, 2, 4)")
                             .arg(a);
    // A comparison with a Null value is neither true nor false, and a plain NOT would drop that
    // row as if it were met. The CASE turns it into 0, unmet. When the property has nothing to
    // compare, this part is absent and each wanted row of those kinds counts as unmet.
    if (!cumplidos.isEmpty())
        incumplido += QStringLiteral(" AND (CASE WHEN %1 THEN 1 ELSE 0 END) = 0").arg(cumplidos.join(QStringLiteral(" OR ")));
    partes << incumplido + QLatin1Char(')');

    // The outer parentheses let a caller join the text with other conditions. Text and parameters
    // must travel together.
    return CondicionSql(QLatin1Char('(') + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')'), p);
}

// Lists the keys newest first, with the higher key first among requests of the same date. An empty
// list means that nobody is looking for such a property.
QList<int> SolicitudesCoincidentes(Conexion &c, const ContextoDeTrabajo &ctx, const InmuebleParaSolicitudes &inmueble)
{
    const CondicionSql cond = CondicionSolicitudCoincide(inmueble, QStringLiteral("S"), ctx);
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT S.idSolicitud FROM SL_Solicitudes S WHERE ") + cond.texto
                                 + QStringLiteral(" ORDER BY S.fecha DESC, S.idSolicitud DESC"),
                             cond.parametros);
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

// Uses the same condition as the list, so both give the same answer for a request. That includes
// the agency and active tests: an inactive request gives false however well the property fits.
bool SolicitudCoincide(Conexion &c, const ContextoDeTrabajo &ctx, int idSolicitud,
                       const InmuebleParaSolicitudes &inmueble)
{
    CondicionSql cond = CondicionSolicitudCoincide(inmueble, QStringLiteral("S"), ctx);
    cond.parametros.Set(QStringLiteral("scSolicitud"), idSolicitud);
    // The query selects the constant 1, so a Null result can only mean that no row was found.
    return !c.Escalar(QStringLiteral("SELECT 1 FROM SL_Solicitudes S WHERE S.idSolicitud = :scSolicitud AND ")
                          + cond.texto,
                      cond.parametros)
                .isNull();
}

// Turns the request into the search an operator would fill in by hand, limited to available
// properties of any owner. A missing main type or place reads as -1 and a missing alternative type
// as -2, the same codes that the requests store.
TFiltroInmuebles FiltroInmueblesDeSolicitud(const Dataset &s, const Dataset *atributos, Conexion &c)
{
    TFiltroInmuebles f;
    InicializarFiltroInmuebles(f);
    f.idTipo = LeerEntero(s, QStringLiteral("idTipoInmueble"), -1);
    f.idTipo2 = LeerEntero(s, QStringLiteral("idTipoInmueble2"), -2);
    f.idTipo3 = LeerEntero(s, QStringLiteral("idTipoInmueble3"), -2);
    f.idPais = LeerEntero(s, QStringLiteral("idPais"), -1);
    f.idProvincia = LeerEntero(s, QStringLiteral("idProvincia"), -1);
    f.idLocalidad = LeerEntero(s, QStringLiteral("idLocalidad"), -1);
    f.idPropietario = -1;
    f.idOperacion = LeerEntero(s, QStringLiteral("idOperacion"), -1);
    f.idEstado = EstadosInmueble.Disponible;
    f.idMoneda = LeerEntero(s, QStringLiteral("idMoneda"), -1);
    const int dormitorios = LeerEntero(s, QStringLiteral("cantDormitorios"), 0);
    // A request keeps "no number asked" as 0 or Null, whereas the filter expects -1 for it.
    f.cantDormitorios = dormitorios > 0 ? dormitorios : -1;
    for (size_t k = 0; k < ComodidadesDeFiltro().size(); ++k)
        f.*(ComodidadesDeFiltro()[k]) = LeerBooleano(s, QLatin1String(ColumnasComodidadesSolicitud()[k]), false);
    f.rangoDePrecios = LeerBooleano(s, QStringLiteral("rangoDePrecios"), false);
    // The stored prices count only while the range is on; otherwise the filter keeps its initial
    // ones.
    if (f.rangoDePrecios) {
        f.precioDesde = LeerImporte(s, QStringLiteral("precioDesde"));
        f.precioHasta = LeerImporte(s, QStringLiteral("precioHasta"));
    }
    // Attributes are optional: with a null or closed dataset the filter's list stays as
    // initialised. The list is written through f.Atributos, so the filter must already hold one
    // here.
    if (atributos && atributos->Abierto())
        *f.Atributos = ValoresDeAtributos(*atributos, c);
    return f;
}
