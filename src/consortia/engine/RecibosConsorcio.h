#pragma once
#include "consortia/engine/LiquidacionConsorcio.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QString>
#include <vector>

class Conexion;

// What the settlement prints compute: the due-date lines of an owner's
// receipt and the collections of a consortium in a period.

// One due-date line of a receipt: its caption and the amount payable.
struct LineaVencimientoRecibo {
    QString texto;
    Importe importe;
};

// The due-date lines of a line's receipt, with the amounts the closed payment
// code carries (CalcularImportesVencimientos), so a printed receipt and its
// bar code never differ:
//  - standard receipts: "Luego del " + first due date (after the first due
//    date, when the first rate is above 0) and "Luego del " + second due
//    date (when the second due date applies with a rate above 0);
//  - bar-code receipts: "2do. vto " + the second due date (the first rate's
//    amount) and "Luego del " + the second due date (the second rate's),
//    none of them without a second due date, as the code carries none.
std::vector<LineaVencimientoRecibo> VencimientosDelRecibo(const LiquidacionConsorcio &liquidacion,
                                                          const LineaLiquidacion &linea, bool conCodigo);

// A unit's collections in a period ("Cobrado por expensas"): its payments and
// its current-account credits dated in the period.
struct CobroDeUnidad {
    int idUnidadFuncional = 0;
    int numero = 0;
    QString depto;
    QString propietario;
    QDate fecha;          // the last collection's date; invalid when none
    Importe intereses;    // the interest charged (absolute values)
    QString comprobantes; // the last five characters of each receipt number, each followed by "/"
    Importe total;
};
// Every unit of the consortium, by number, also those that paid nothing.
std::vector<CobroDeUnidad> CobrosDeConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio,
                                             const QDate &desde, const QDate &hasta);
