#pragma once
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class Conexion;
class GrabacionUnica;
class TAlquiler;
class TFDMPagoAlquiler;

// The months a tenant paid before the agency managed the contract, stored in
// one go as paid payments so that the next payment number, the debt and the
// owner settlements come out right. Each month is composed with the rules of
// a new payment (fixed expenses of the month, the contract expenses charged
// with its number, proportional discounts of the first month and the
// adjustment difference) but carries no late fee, programmed concepts,
// advances or vouchers, takes no receipt number and is marked `generado`, so
// the cash book never counts it as money received.
class TGeneradorPagosPrevios
{
public:
    // Works on the contract given (the caller keeps it) and on `conexion`
    // (the program's main connection when none).
    TGeneradorPagosPrevios(const ContextoDeTrabajo &ctx, TAlquiler &alquiler, Conexion *conexion = nullptr);
    ~TGeneradorPagosPrevios();

    // One row per generated month: idAlquiler, Fecha, nroPago, nroMespagado,
    // nombreMes, Aniopagado, fechaProxVto, montoAlquiler, montoAjuste,
    // totalGF, totalGastosContrato, descuentoDias (first-month proration),
    // montoAlquilerConDesctos, total, aCuenta, obs, idMoneda, moneda.
    Dataset CDSPagosGenerados;

    // Why payments desde to hasta cannot be generated, one line each: a
    // number at or beyond the contract's length (contracts without limit
    // have none), hasta before desde. One month (desde = hasta) is allowed.
    QStringList Validar(int desde, int hasta) const;

    // Composes payments desde to hasta in memory; (mes, anio) is the month
    // payment `desde` paid and each later one pays the next month. Each
    // payment's dates follow from the month its number pays, as a payment
    // entered month by month would carry them: payment 1 is dated on the
    // contract's start, any other on the due day of its month; its next due
    // date is the due day of the following month (a due day a month lacks
    // is that month's last day). Nothing is written.
    void GenerarPagos(int desde, int hasta, int anio, int mes);
    bool HayPagosGenerados() const { return !m_pagos.empty(); }

    // Writes every generated payment with its lines in one transaction (it
    // joins the caller's when there is one) and marks the contract expenses
    // they charge as paid. Refused (ErrorVardelia), writing nothing, when
    // nothing was generated or the contract already has a payment with one
    // of those numbers or months. Returns the new payments' keys in order.
    // `grabacion`'s key is recorded with them: a save whose key an earlier
    // attempt recorded writes nothing, returns the payments of those numbers
    // and grabacion.YaHecha() tells it (GrabacionUnica). A save whose months
    // changed since an earlier attempt of unknown outcome that had been
    // stored (grabacion.CambioAplicado()) takes back the payments that
    // attempt wrote (their lines and the marks of the contract expenses they
    // charged) and writes the months generated now, so that each month is
    // stored once; refused in words, writing nothing, when one of those
    // payments can no longer be changed (MotivoParaNoModificarPago).
    QList<int> GrabarPagosGenerados(GrabacionUnica &grabacion);

private:
    Conexion &base() const;

    ContextoDeTrabajo m_ctx;
    TAlquiler &m_alquiler;
    Conexion *m_conexion = nullptr;
    // One engine per generated month: its header and lines as they will be
    // written.
    std::vector<std::unique_ptr<TFDMPagoAlquiler>> m_pagos;
    // The payments each save wrote, by its key, while a later save may find
    // it stored with its answer lost.
    QHash<QString, QList<int>> m_escritos;
};
