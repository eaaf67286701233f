#pragma once
#include "plataforma/Importe.h"

#include <QDate>

class Conexion;
struct ContextoDeTrabajo;

// The balance of a consortium settlement: what came in during its expense
// period, less the expenses it settled (the reserve fund left out), plus the
// extra movements of the period and the balance it carried from the month
// before:
//   saldo = ingresos - egresos + extras + saldoAnterior
// Incomes are the payments of the consortium's unit debits and the
// consortium's current-account entries ('E'), both dated in the period (ends
// included). One formula for the previous balance of a new settlement, the
// account statement and the consortium's balance.
struct SaldoDeLiquidacion {
    bool encontrada = false;
    int idLiquidacion = 0;
    QDate desde;
    QDate hasta;
    Importe ingresos;
    Importe egresos; // comunes + extra + otros of its expenses (positive when they cost)
    Importe extras;
    Importe saldoAnterior;
    Importe saldo;
};

// The balance of one of the context agency's settlements.
SaldoDeLiquidacion CalcularSaldoLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion);
// The balance of the consortium's settlement of the month before (mes, anio):
// December of the year before for January. Not found (balance 0) when the
// consortium has none.
SaldoDeLiquidacion SaldoMesAnterior(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, int mes, int anio);
