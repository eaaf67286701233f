#pragma once
#include "cash_sales/engine/CierresCaja.h"

#include <optional>

class Conexion;
class Dataset;
struct ContextoDeTrabajo;

// What a cash book window needs of its cash data, whichever cash it keeps
// (the agency's general cash or the consortium cash): the movement rows of
// the last processing, their split into incomes and expenses, the closings
// and the side-by-side print set. Processing the movements takes each cash's
// own filter, so it stays with the window that builds that filter.
class IDatosLibroCaja
{
public:
    virtual ~IDatosLibroCaja() = default;

    virtual Conexion &Con() const = 0;
    // The connection to work on (the main one when null).
    virtual void SetConexion(Conexion *conexion) = 0;
    // The rows of the last processing.
    virtual Dataset *Movimientos() const = 0;
    // The incomes and the expenses of those rows (Fecha, Hora, Detalle,
    // Total, Usuario, idMovimiento, TipoMovimiento).
    virtual Dataset *Ingresos() const = 0;
    virtual Dataset *Egresos() const = 0;
    // The agency's closings, newest number first.
    virtual Dataset *Cierres() const = 0;

    // Rows below 0 go to the expenses, every other one to the incomes.
    virtual void SepararMovimientos() = 0;
    virtual void RefrescarCierres(const ContextoDeTrabajo &ctx) = 0;
    // The agency's last closing of this cash as it is now; none when it has none.
    virtual std::optional<CierresCaja::DatosCierre> UltimoCierre(const ContextoDeTrabajo &ctx) const = 0;

    // The closing of the current row of Cierres(); none when the list is
    // closed, empty or has no current row.
    std::optional<CierresCaja::DatosCierre> CierreActual() const;
};
