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

// Deletes one tenant payment in one transaction: what it wrote beyond its
// header (DeshacerPagoDeAlquiler), then the header. Refused (ErrorVardelia)
// when the payment or one of its payments on account is inside a cash
// closing or it was handed to the owner.
void EliminarPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago);
// Undoes, inside the caller's transaction, what tenant payment idPago wrote
// beyond its header row: its marks (DesmarcarPagoDeAlquiler), the credit
// movement it wrote with its cash rows (the credit returns to the tenant;
// refused, ErrorVardelia, when one of those rows is inside a cash closing),
// then its lines, month rows, vouchers and payments on account. The
// deletion runs it before deleting the header; a save that writes the
// payment's content anew runs it on the payment it takes back.
void DeshacerPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago);
// The marks tenant payment idPago left: its contract expenses, programmed
// concepts and advances become pending again.
void DesmarcarPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago);

// The months of a tenant payment as the console names them:
// TextoMesesDelPago (FrameWork/functions/FuncionesFecha.h).

// The WhatsApp texts of the console: the tenant's debt, and the owner's
// settlement ready to be collected.
QString MensajeDeudaWhatsApp(const QString &nombre, const QString &deuda, const QString &inmueble,
                             const QString &empresa);
QString MensajeLiquidacionDisponibleWhatsApp(const QString &nombre, const QString &inmueble, const QString &empresa);
