#pragma once
#include "collections/rules/ComposicionDelPeriodo.h"

#include <QString>

class QSqlQuery;

// One reader of tenant payments' stored lines (PagosAlquilerDet), for the
// owners' figures and for the upgrade that gives ranges their months' lines:
// each line with its kind's code, its flags and the keys of what it charged.

// The select of the lines of the payments that meet `filtro`, in the order
// they were stored. The condition may name the payment (PagosAlquilerEnc
// PAE) and its contract (Alquileres A).
QString SqlLineasDePagos(const QString &filtro);

// A row of SqlLineasDePagos: the key of its payment, and its line.
struct LineaDePagoLeida {
    int idPago = 0;
    LineaDelPeriodo linea;
};
// The line at the current row of a query of SqlLineasDePagos.
LineaDePagoLeida LeerLineaDePago(const QSqlQuery &q);
