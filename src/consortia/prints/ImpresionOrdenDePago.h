#pragma once
#include "FrameWork/windows/BaseImp.h"

#include <QString>

// The printed payment order (A4): a framed block with "Consorcio:" and its
// name, the agency's name with its address and phones, "Empresa:" and the
// supplier, "Factura N°:", a box "ORDEN DE PAGO" with "N°" and the number,
// "Fecha:", "Concepto:" with the text, "$" and the total, and a signature
// line over "revisado". The print base's heading labels are not shown.
class TFImpresionOrdenDePago : public TQBaseImp
{
public:
    TFImpresionOrdenDePago();
    // The texts as the editor shows them (the total already formatted).
    void SetDatos(const QString &consorcio, const QString &proveedor, const QString &nroFactura,
                  const QString &nroOrden, const QString &fecha, const QString &concepto, const QString &total);
};
