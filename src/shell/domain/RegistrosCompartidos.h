#pragma once
#include "plataforma/Importe.h"

#include <QString>

// Records that subsystems hand to each other.

// The period of an owner payment or a settlement: mesHasta and anioHasta are
// 0 when it is one month.
struct TPeriodoMeses {
    int mes = 0;
    int anio = 0;
    int mesHasta = 0;
    int anioHasta = 0;
};

// One voucher line, as callers hand it to the voucher editor. PcioUnit is the
// unit price printed (the net one for letter "A", the one with VAT
// otherwise), netoUnit the unit price without VAT, PcioConIVA the unit price
// with VAT and Importe the line amount (cantidad x netoUnit). PorcIVA is 0,
// 10.5 or 21 (percent). A line without VAT to state carries PorcIVA 0 and the
// same amount in the four prices.
struct TItemFactura {
    QString codigo;
    QString descripcion;
    int cantidad = 0;
    ::Importe PorcIVA;
    ::Importe PcioUnit;
    ::Importe netoUnit;
    ::Importe PcioConIVA;
    ::Importe Importe;
};
