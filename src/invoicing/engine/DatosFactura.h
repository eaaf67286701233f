#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>

// What the tax authority answered for one voucher.
struct TDatosCAE {
    QString CAE;
    QDate vencimientoCAE;
    QString resultado;     // "A" approved, "R" refused
    QString observaciones;
};

// The voucher header as the editor builds it for storing and for the
// authorisation, and as the authorisation returns it with the CAE, its due
// date, the authorised number and the bar-code digits. The fields up to
// cotizacion are the voucher's; the ones after it say where and how it is
// stored.
struct TDatosEncFac {
    int idFactura = 0;
    QString tipo;          // "FA", "NC", "ND", "RC"
    QString nro;           // B-0003-00000127, set when stored
    TDatosCAE datosCAE;
    QString nroAutorizado; // the number the tax authority reports
    bool aprobado = false;
    bool terceros = false;
    int nroPuntoVenta = 0;
    QString letra;         // one character; a blank when the client's condition has none
    QDate fecha;
    Importe neto;
    Importe neto2;
    Importe iva;
    Importe iva2;
    Importe descuento;
    Importe porcDesc;
    Importe exento;
    Importe total;
    Importe pagos;
    Importe alicuotaPercepcion;
    Importe percepciones;
    QString nombreCliente;
    QString idCondIvaCliente;
    QString cuitCliente;   // as shown ("XX-XXXXXXXX-X")
    QString codBarra;
    QString dniCliente;
    QString cuitTercero;   // digits only
    QString nombreTercero;
    QString domicilioCliente;
    int idCliente = 0;     // 0: final consumer
    QString formaDePago = QStringLiteral("CE");
    QString obs;
    QString nroCompAsoc;   // the voucher a credit note refers to; empty otherwise
    QString moneda = QStringLiteral("PES");
    Importe cotizacion = Importe::DesdeEntero(1);

    // Where it is stored.
    int idSucursal = 0;
    bool enProduccion = false;
    QString telefonoCliente;
    int idPais = 0;        // 0: none
    int idProvincia = 0;
    int idLocalidad = 0;
};
