#pragma once
#include "consortia/engine/SaldoLiquidacion.h"
#include "plataforma/Conexion.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QString>

// "Saldo del consorcio": a consortium's money as of today, put together as
// the balance of its last settlement plus what came in and the extra
// movements since, minus the expenses not yet settled:
//   saldo a la fecha = ingresos - egresos + extras + saldo de la última liquidación
// Expenses: those of the current month (first day to today) that no
// settlement used (comunes + extra + otros; the reserve fund is left out).
// Incomes (unit payments and the consortium's current-account entries) and
// extra movements: those of the current month, but only from the day after
// the last settlement's expense period when that period reaches into the
// month, since the settlement's balance already counts what is dated in it.
namespace SaldoConsorcio {

struct Saldo {
    QDate hoy;
    QDate desdeEgresos;       // the first day of the month
    QDate desdeMovimientos;   // the start of the incomes and extra movements counted
    SaldoDeLiquidacion ultima; // not found (balance 0) without settlements
    int mesUltima = 0;
    int anioUltima = 0;
    Importe totalEgresos;
    Importe totalIngresos;
    Importe totalExtras;
    Importe SaldoALaFecha() const { return totalIngresos - totalEgresos + totalExtras + ultima.saldo; }
    // "Correspondiente al mes de <mes> de <año> ( Gastos desde: dd/mm/aaaa
    // - Hasta: dd/mm/aaaa )"; empty without settlements.
    QString TextoUltimaLiquidacion() const;
};

// The balance of one of the context agency's consortia at `hoy`.
Saldo Calcular(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const QDate &hoy);

// The three lists (statement and values): the expenses (columns idEgreso,
// fecha, concepto, montoComunes, montoExtra, montoFondo, montoOtros, Total)
// in the consortium's order (`ordenGastos` 0: newest first, else by
// concept); the incomes (Fecha, UnidadFuncional, Propietario, Concepto,
// Monto, Intereses, Total, NroRecibo) by date; the extra movements
// (idGastoExtra, Fecha, Concepto, Total) by date.
struct Consulta {
    QString sql;
    Parametros parametros;
};
Consulta ConsultaEgresos(const Saldo &s, int idEmpresa, int idConsorcio, int ordenGastos);
Consulta ConsultaIngresos(const Saldo &s, int idEmpresa, int idConsorcio);
Consulta ConsultaExtras(const Saldo &s, int idEmpresa, int idConsorcio);

}
