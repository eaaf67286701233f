#pragma once
#include "FrameWork/windows/BaseImpInformes.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariantList>
#include <QString>

class Dataset;

// The prints of the cash books. Each one reads its rows from a data set of
// the cash data module (TFDMCaja) of the window that opens it, receives its
// texts through one set-up call, and computes nothing: the totals arrive as
// the texts the window shows. Amounts print with two decimals.

// The text of an amount column (amount × 10 000) with two decimals; empty
// for an empty cell.
QString TextoImporteCaja(const QVariant &valor);

// "Movimientos de Caja": one line per movement ("Fecha", "Hora",
// "Movimiento", "Detalle", "Total") and "Total:" in the summary.
class TFImpresionAllMovimientosCaja : public TQBaseImpInformes
{
public:
    // The movement rows of the general cash (qAllMovimientos).
    explicit TFImpresionAllMovimientosCaja(const Dataset &movimientos);
    // The consortium cash's movement rows instead.
    void UsarMovimientosConsorcios(const Dataset &movimientos);
    void SetTotal(const QString &texto);

    ElementoInforme *QRLTotal = nullptr;
};

// "Movimientos de Caja ": incomes and expenses side by side
// (CDS_AllMovs_Impresion), with "Total Ingresos:", "Total Egresos:" and
// "Saldo:".
class TFImpresionAllMovsCajaVistaIngresosEgresos : public TQBaseImpInformes
{
public:
    explicit TFImpresionAllMovsCajaVistaIngresosEgresos(const Dataset &impresion);
    void SetTotales(const QString &ingresos, const QString &egresos, const QString &total);

    ElementoInforme *QRLIngresos = nullptr;
    ElementoInforme *QRLEgresos = nullptr;
    ElementoInforme *QRLTotal = nullptr;
};

// "Movimientos del cierre nro: " + number, side by side
// (CDS_AllMovs_Impresion_Cierre); the period shows the start and end of the
// closing ("date - time") and the summary the previous balance and totals.
class TFImpresionAllMovsCierreCaja : public TQBaseImpInformes
{
public:
    explicit TFImpresionAllMovsCierreCaja(const Dataset &impresion);
    void SetDatos(const QString &inicio, const QString &fin, const QString &saldo, const QString &egresos,
                  const QString &ingresos, const QString &saldoAnterior, const QString &numero);

    ElementoInforme *QRLSaldoAnterior = nullptr;
    ElementoInforme *QRLIngresos = nullptr;
    ElementoInforme *QRLEgresos = nullptr;
    ElementoInforme *QRLSaldo = nullptr;
};

// "Detalle de " + concept: the detail of one concept of the profit balance
// (fecha, concepto, total) with "Total:".
class TFImpresionDetalleBalance : public TQBaseImpInformes
{
public:
    TFImpresionDetalleBalance();
    void SetDatos(const QString &concepto, const QString &total, const Dataset &detalle);
    // The balance did not consider dates: no period in the heading.
    void SinPeriodo();

    ElementoInforme *QRLTotal = nullptr;
};

// "Balance de caja": the incomes ("Ingresos") and then the expenses
// ("Egresos") of the profit balance, each row "Concepto" and "Total"
// (fields concepto and total), then the totals.
class TFImpresionBalanceCajaAlq : public TQBaseImp
{
public:
    TFImpresionBalanceCajaAlq(const Dataset &entradas, const Dataset &salidas);
    void SetDatos(const QString &periodo, const QString &totalEntradas, const QString &totalSalidas,
                  const QString &total, bool incluyeDepositos);
};

// "Balance de caja" by business unit (CDS_Balance_UN).
class TFImpresionBalanceCajaUN : public TQBaseImp
{
public:
    explicit TFImpresionBalanceCajaUN(const Dataset &balance);
    void SetDatos(const QString &periodo, const QString &ingresos, bool incluyeDepositos, const QString &margen,
                  const QString &egresos);
};

// "Detalle de movimientos ": the movements by business unit (CDS_AllMovs_UN).
class TFImpresionAllMovimientosUN : public TQBaseImpInformes
{
public:
    explicit TFImpresionAllMovimientosUN(const Dataset &movimientos);
};

// "Resumen mensual" by business unit (CDS_Mensual_UN), totals in the footer.
class TFImpresionResumenMensualUN : public TQBaseImpInformes
{
public:
    explicit TFImpresionResumenMensualUN(const Dataset &mensual);
    void SetTotales(const QString &ingresos, const QString &egresos, const QString &margen);
};

// "Resumen de Caja Ventas": the collections of the sales cash report
// ("Fecha", "Descripción Pago", "Descripción Inmueble", "Monto", "Moneda",
// "Honorarios"), the collecting entity under the period, and "TOTAL
// RECAUDACIÓN" with the total per currency in the summary.
class TFImpresionCajaVentas : public TQBaseImpInformes
{
public:
    explicit TFImpresionCajaVentas(const Dataset &pagos);
    void SetRecaudadora(const QString &nombre);
    // One line per currency (Moneda, Total).
    void SetTotales(const QList<QVariantList> &totales);

    ElementoInforme *QRLRecaudadora = nullptr;
};

// "Resumen de Caja Alquileres": one line per tenant collection ("Fecha",
// "Descripción", "Inmueble", "Inquilino", "Monto", "Moneda"), the collecting
// entity under the period, and in the summary one block per total list
// (its title, then one line per currency).
class TFImpresionCajaAlquileres : public TQBaseImpInformes
{
public:
    explicit TFImpresionCajaAlquileres(const Dataset &cobros);
    void SetRecaudadora(const QString &nombre);
    // Each block: a title and its lines (Moneda, Total).
    void SetResumen(const QList<QPair<QString, QList<QVariantList>>> &bloques);

    ElementoInforme *QRLRecaudadora = nullptr;
};
