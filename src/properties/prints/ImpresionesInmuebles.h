#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "plataforma/Dataset.h"
#include "properties/engine/FiltroInmuebles.h"

// The property list prints (the property types print is with the types
// window). Two print the rows of the list that opens them
// as they stand (read without moving its current row; the dataset must
// outlive the print; a column the list does not have prints empty); the list
// with descriptions runs its own statement from a property filter.

// Format 1 of the property list: landscape, "Listado de Inmuebles", code,
// state, type, original price, locality, address, currency, operation,
// bedrooms and bank credit; the agency's data and the maker's line at the
// foot of each page.
class TFInmueblesABMImp : public TQBaseImpInformes
{
public:
    explicit TFInmueblesABMImp(const Dataset &inmuebles);
    ElementoInforme *QRLDesarrollado = nullptr; // "Desarrollado por Vardelia, ..."
};

// Format 2 of the property list: landscape, "Listado de Inmuebles", code,
// state, type, price, seller, locality, currency, operation, exclusivity,
// its situation and title; an empty page foot.
class TFInmueblesABMImpF2 : public TQBaseImpInformes
{
public:
    explicit TFInmueblesABMImpF2(const Dataset &inmuebles);
};

// The property list with descriptions: one row per operation offered (a
// property without operations once, without price), the property's
// description under it, ordered by owner; the agency's data and "Página:"
// with the page number at the foot.
class TFListaInmueblesInmToPDF : public TQBaseImpInformes
{
public:
    TFListaInmueblesInmToPDF();
    // Reads the agency's properties the filter selects (type, place, owner,
    // state, operation with -2 for any sale, currency, published only,
    // bedrooms, price range); archived properties only when the filter
    // includes them, as the list does.
    void Preparar(const TFiltroInmuebles &filtro, Conexion *conexion = nullptr);

    Dataset QInmuebles;
};
