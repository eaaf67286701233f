#pragma once
#include "FrameWork/Componentes/DatasetModelo.h"

#include <QList>
#include <QString>

// The grid columns the cash windows share.

// One side of an incomes-against-expenses view (fields Fecha, Hora, Detalle,
// Total, Usuario), the detail captioned `titulo` ("Ingreso", "Egreso").
QList<ColumnaModelo> ColumnasLadoCaja(const QString &titulo, int anchoDetalle = 300);
// A list of closings: "Nro", "Fecha inicio", "Hora inicio", "Fecha fin",
// "Hora fin", "Saldo anterior", "Total Ingresos", "Total Egresos", "Saldo",
// "Usuario", "Fecha Alta" (the internal key is not shown).
QList<ColumnaModelo> ColumnasCierresCaja();
