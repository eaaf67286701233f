#pragma once
#include "plataforma/Importe.h"
#include "shell/domain/ClassAtributoDinamicoDeSolicitud.h"

#include <QList>
#include <memory>

// The property filter shared by the property lists, the price list, the
// sales list, the property search and the property list print: a plain value
// record copied whole (the attribute list is a shared reference). The value
// meaning "any" of each id is -1 (-2, "none", for the alternative types).
// InicializarFiltroInmuebles (Funciones_Proyecto) fills the empty filter.
struct TFiltroInmuebles {
    using ListaAtributos = QList<TAtributoDinamicoDeSolicitud>;

    int idTipo = -1;
    int idTipo2 = -2;
    int idTipo3 = -2;
    int idPais = -1;
    int idProvincia = -1;
    int idLocalidad = -1;
    int idBarrio = -1;
    int idPropietario = -1;
    int idOperacion = -1; // -2: any kind of sale
    int idEstado = -1;
    int idMoneda = -1;
    int cantDormitorios = -1;
    // Dynamic-attribute conditions (used by the property search).
    std::shared_ptr<ListaAtributos> Atributos = std::make_shared<ListaAtributos>();
    // Required amenities, in this order.
    bool TieneCocina = false;
    bool TieneLavadero = false;
    bool TieneComedor = false;
    bool TieneTerraza = false;
    bool TieneJardin = false;
    bool TieneGaraje = false;
    bool TieneArmario = false;
    bool TieneCalefaccion = false;
    bool TieneMuebles = false;
    bool TieneLuz = false;
    bool TieneAgua = false;
    bool TieneGas = false;
    bool TieneAire = false;
    bool TieneTelefono = false;
    bool TieneCable = false;
    bool TieneAsfalto = false;
    bool TieneCloaca = false;
    bool soloAPublicarEnWeb = false;
    bool rangoDePrecios = false;
    bool archivado = false;
    bool destacado = false;
    bool aptoBanco = false;
    Importe precioDesde;
    Importe precioHasta;
};

// The empty property filter: every id to its value meaning any (-1; -2 for
// idTipo2 and idTipo3), every flag false, both prices 0, a new empty list of
// attribute conditions.
void InicializarFiltroInmuebles(TFiltroInmuebles &filtro);
