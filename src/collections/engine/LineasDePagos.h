#pragma once
#include "collections/rules/ComposicionDelPeriodo.h"

#include <QString>

class Conexion;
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

// The select of each month's lines of the payments that meet `filtro` (the
// lines of a month of a range, or of a prorated month paid alone, as the
// posting kept them, PagosAlquilerDetMes): idPagoAlquiler, nroPago, monto,
// idGastoFijoGenerico, codigo, entregaPagoAlProp, trasladaMontoAFactura,
// incluirEnComision, in the order stored.
QString SqlLineasPorMesDePagos(const QString &filtro);
// A row of SqlLineasPorMesDePagos: the key of its payment, and its month's line.
struct LineaPorMesLeida {
    int idPago = 0;
    LineaDeUnMes mes;
};
// The month's line at the current row of a query of SqlLineasPorMesDePagos.
LineaPorMesLeida LeerLineaPorMes(const QSqlQuery &q);
// The select of each month's late fee of the payments of several months that
// meet `filtro` (PagosAlquilerMoraMes): idPagoAlquiler, nroPago, montoMora,
// each payment's months in order.
QString SqlMorasPorMesDePagos(const QString &filtro);

// Each month of stored tenant payment idPago of several months as a payment
// of that month alone charged it (CifrasDeLosMesesDelPago), its lines in the
// order stored, from its months' lines and late fees as its posting kept
// them; empty for one month and for a range stored before they were kept.
// `reglas` are its contract's.
QList<CifrasDeUnMes> CifrasDeLosMesesGuardados(Conexion &c, int idEmpresa, const ReglasDeCobro &reglas, int idPago);
