#pragma once
#include "owners/engine/DMPagoAPropietario.h"
#include "owners/prints/ImpresionPagoPropGenerico.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class Conexion;
struct ContratoDeRenta;


// What the owner payment editor hands to an owner receipt layout: the
// stored payment (or the free detail), the amounts shown in the editor and
// the print options chosen there.
struct DatosImpresionReciboPropietario {
    int idPago = 0;
    bool detalleLibre = false;
    QString textoLibre;
    Importe total;       // rents + items (with the complement)
    Importe honorarios;  // the fees withheld
    Importe pagado;      // handed to the owner
    Importe complemento; // of total: what a settlement paid outside the invoice
    TDatosPropietarioImp propietario;
    int idPropietario = 0;
    QDate fecha;
    QString numRecibo;
    QString idCondIva;
    QString obs;
    QString letra;                // empty: the layout's own ("X")
    bool mostrarHonorarios = false; // a fee row under every rent
    int formatoDescInmueble = 0;  // how a rent's property is described (0 to 5)
    int mes = 0;                  // the month paid (1 to 12) and its year
    int anio = 0;
    bool variosMeses = false;     // the payment covers a range of months
    int idRecaudadora = 0;        // 0: no collecting entity
};

// A voucher the tenant handed in with his payment that goes to the owner.
struct ComprobanteEntregado {
    QString descripcion;
    int mes = 0;
    Importe monto;
};

// An expense transferred to the owner with a rent, as printed on its own.
struct GastoDeRecibo {
    QString descripcion;
    Importe monto;
    bool incluirEnComision = false;
};

// One rent of a stored owner payment split the way the receipts print it.
// The parts always add up to what the payment carries for it: alquiler +
// complemento + the expenses + excluidos == renta.entregado (what the owner
// got: for a settlement's invoice, what it invoiced for the rent and the
// complement it paid with it).
struct RentaDeRecibo {
    PagoInquilino pago;
    RentaPropietario renta;
    const ContratoDeRenta *contrato = nullptr;
    int idTipoInmueble = 0;
    QList<GastoDeRecibo> gastos;      // transferred expenses (not zero), prorated like the rent
    Importe excluidos;                // transferred lines the agency leaves out of the print
    Importe alquiler;                 // the rent's own row, up to the month's billable cap
    Importe complemento;              // the rent above that cap, printed apart
    bool absa = false;                // the voucher of the "A" expense is handed over
    QList<LineaPagoInquilino> entregados; // lines the agency paid: the owner gets the voucher
    QList<ComprobanteEntregado> comprobantes;

    Importe GastosPositivos() const;
    Importe GastosNegativos() const;
    // Proration prefix and month text, with the instalment text when asked.
    QString Periodo(bool conNroPago) const;
};

// A stored owner payment read for printing: its header, its rents split
// into their printed parts, its item lines.
class ReciboPropietarioLeido
{
public:
    ReciboPropietarioLeido();
    ~ReciboPropietarioLeido();
    ReciboPropietarioLeido(const ReciboPropietarioLeido &) = delete;
    ReciboPropietarioLeido &operator=(const ReciboPropietarioLeido &) = delete;

    // `conExcluidos`: the transferred lines marked to be left out of the
    // print are printed all the same (the letterhead layouts do).
    void Leer(Conexion &c, int idPago, bool conExcluidos);

    EncabezadoPagoPropietario encabezado;
    QList<RentaDeRecibo> rentas;
    QList<ItemPagoPropietario> items;
    Importe Excluidos() const;
    Importe Items() const;

private:
    std::unique_ptr<class ContratosDeRentas> m_contratos;
};

// "Se entrega comprobante pago de ", or "Se cobró y se abonó " for the
// agencies that word it so.
QString TextoComprobanteEntregado();

// Rows beyond `maximo` become one last row "Otros (n)" carrying the sum of
// their amounts, so the rows printed still add up.
QList<FilaReciboPropietario> LimitarFilas(const QList<FilaReciboPropietario> &filas, int maximo);
