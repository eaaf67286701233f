#pragma once
#include "FrameWork/functions/FiltroBusqueda.h"
#include "plataforma/Importe.h"
#include "properties/engine/FiltroInmuebles.h"
#include "shell/domain/ClassAtributoDinamicoDeSolicitud.h"

#include <QList>
#include <QString>
#include <array>

class Conexion;
class Dataset;
struct ContextoDeTrabajo;

// Which client requests a property satisfies, and which properties satisfy a
// request: one rule, read from either side.
//
// A request matches a property when
//  - the request is active and belongs to the agency;
//  - its type is any (-1), or the property's type is its type or one of its
//    two alternatives;
//  - its country, province and town are each any (-1) or the property's;
//  - its bedrooms are any (empty or 0) or the property's;
//  - the property has every feature the request asks for;
//  - the property offers an operation that meets, at once, the request's
//    operation (any, that one, or -2 any kind of sale), its currency (any, or
//    that one) and, when the request gives a price range, the range (both
//    ends included);
//  - the property meets every dynamic attribute the request wants: a text is
//    found in the property's text of that attribute (case and accents
//    ignored), a whole number and a yes/no are equal; amounts and ranges
//    ask nothing (as the property search does). A request that wants no
//    attribute is never excluded by the property's attributes.
// What the property does not say yet excludes nobody: a property without
// bedrooms (empty or 0) or offered for nothing (its operations not entered,
// as while a new property is being loaded) meets any request's bedrooms, or
// operation, currency and price. (The property search of a request goes by
// the stored bedrooms and offers: there such a property shows only for a
// request that asks for none of them.)
// Every value travels bound; only column names written here reach the SQL
// text.

// One operation a property is offered for, with its price and currency.
struct OfertaDeInmueble {
    int idOperacion = -1;
    int idMoneda = -1;
    Importe precio;
};

// The features of a request and of a property, in the order of the request's
// columns (cocina ... cloaca); the property keeps the garage as "cochera".
const std::array<const char *, 17> &ColumnasComodidadesSolicitud();
const std::array<const char *, 17> &ColumnasComodidadesInmueble();
// The feature flags of a property filter, in the same order.
const std::array<bool TFiltroInmuebles::*, 17> &ComodidadesDeFiltro();

// What the matching reads of a property: the one stored, or the one being
// edited (not saved yet).
struct InmuebleParaSolicitudes {
    int idTipo = -1;
    int idPais = -1;
    int idProvincia = -1;
    int idLocalidad = -1;
    int cantDormitorios = -1; // -1 unknown
    std::array<bool, 17> comodidades{};
    QList<OfertaDeInmueble> ofertas;
    // The property's attribute values (definition with its kind, and value).
    QList<TAtributoDinamicoDeSolicitud> atributos;

    // From the filter the property editor builds of its property (type,
    // place, bedrooms, features and attributes) and its offers.
    static InmuebleParaSolicitudes DesdeFiltro(const TFiltroInmuebles &filtro, const QList<OfertaDeInmueble> &ofertas);
};

// The attribute values of every row of a dataset with the value columns of
// the attribute tables (idAtributoDinamico, valorTexto, valorNumerico,
// valorImporte, valorBoolean and the ranges), with their definitions read on
// `c`: the property editor's rows or a request's.
QList<TAtributoDinamicoDeSolicitud> ValoresDeAtributos(const Dataset &filas, Conexion &c);
// The same for one row.
TAtributoDinamicoDeSolicitud ValorDeAtributoEnFila(const Dataset &filas, int fila, Conexion &c);

// The stored property of the agency (ErrorVardelia when it is not one of
// the agency's).
InmuebleParaSolicitudes LeerInmuebleParaSolicitudes(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);

// The condition, over the request table under `alias`, that the property
// satisfies; it says the agency (":idEmpresa", bound) and the request being
// active. The parameters it binds are named "sc..." (and idEmpresa).
CondicionSql CondicionSolicitudCoincide(const InmuebleParaSolicitudes &inmueble, const QString &alias,
                                        const ContextoDeTrabajo &ctx);

// The ids of the agency's active requests the property satisfies, newest
// first.
QList<int> SolicitudesCoincidentes(Conexion &c, const ContextoDeTrabajo &ctx, const InmuebleParaSolicitudes &inmueble);
// Whether one request satisfies the property's data (the same rule).
bool SolicitudCoincide(Conexion &c, const ContextoDeTrabajo &ctx, int idSolicitud,
                       const InmuebleParaSolicitudes &inmueble);

// The property filter that lists the properties satisfying a request, from
// the request's row (columns of SL_Solicitudes) and its wanted attributes
// (rows of SL_AtributosDinamicosDeSolicitud; every row when `atributos` is
// null): type and alternatives, place, operation, currency, bedrooms (any
// when empty or 0), the features, the price range when it is given, the
// attributes, the available state and any owner. The attribute definitions
// are read on `c`.
TFiltroInmuebles FiltroInmueblesDeSolicitud(const Dataset &solicitud, const Dataset *atributos, Conexion &c);
