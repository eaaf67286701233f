#pragma once
#include "FrameWork/functions/FuncionesFecha.h"
#include "plataforma/Conexion.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/RegistrosCompartidos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of a contract's payments console that need no window: what it
// refuses, deleting a payment, settling one payment to the owner, and the
// texts it sends.

// What the console's refusals look at in one row of the payments grid.
struct FilaDePagoConsola {
    int idPago = 0;
    int nroPago = 0;
    int nroPagoHasta = 0;        // 0: one month
    bool pagadoPorInquilino = true;
    bool pagadoAlPropietario = false;
    Importe saldoUsadoCtaCte;
    bool enCajaCerrada = false;
    Importe saldo;               // balance with late fee at today
};

// The refusals of the payments console, one line each (empty: allowed).
// `filas` is the grid, latest payment first.
QStringList MotivosParaNoGenerarNuevoPago(const QList<FilaDePagoConsola> &filas);
QStringList MotivosParaNoAsentarPagoInquilino(const QList<FilaDePagoConsola> &filas, int nroPago);
// Deleting one payment: only the last one, not handed to the owner, not in a
// closed cash. nroSiguiente is the number a new payment would take.
QStringList MotivosParaNoEliminarPago(const FilaDePagoConsola &fila, int nroSiguiente);

// Deletes one tenant payment in one transaction, children first: its
// contract expenses, programmed concepts and advances become pending again,
// the credit movement it wrote goes (the credit returns to the tenant), then
// its lines, vouchers, payments on account (with their cash rows) and the
// header. Refused (ErrorVardelia) when the payment or one of its payments on
// account is inside a cash closing or it was handed to the owner.
void EliminarPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago);

// The months of a tenant payment as the console names them:
// TextoMesesDelPago (FrameWork/functions/FuncionesFecha.h).

// The WhatsApp texts of the console: the tenant's debt, and the owner's
// settlement ready to be collected.
QString MensajeDeudaWhatsApp(const QString &nombre, const QString &deuda, const QString &inmueble,
                             const QString &empresa);
QString MensajeLiquidacionDisponibleWhatsApp(const QString &nombre, const QString &inmueble, const QString &empresa);
