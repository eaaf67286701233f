#pragma once
#include "FrameWork/windows/BaseImp.h"

#include <QString>

class Dataset;

// "Liquidación de alquileres temporales": the print of one short-stay owner
// settlement. It reads the lines and extras of the settlement window's data
// and prints the totals as the window shows them.
class TFImpresionLiquidacionAlqTmpGenerica : public TQBaseImp
{
public:
    // `lineas`: idInmueble's codigo, Direccion, concepto, fechaInicio,
    // fechaFin, importe, honorarios, aLiquidar; `extras`: concepto, importe.
    // Both must outlive the print.
    TFImpresionLiquidacionAlqTmpGenerica(const Dataset &lineas, const Dataset &extras);

    void SetEncabezado(const QString &fecha, const QString &propietario);
    // The group "Conceptos extras" is printed only when asked for.
    void MostrarExtras(bool mostrar);
    void SetTotales(const QString &ingresos, const QString &honorarios, const QString &extras, const QString &total,
                    bool depositado);

    ElementoInforme *QRLFecha = nullptr;
    ElementoInforme *QRLPropietario = nullptr;
    ElementoInforme *QRLIngresos = nullptr;
    ElementoInforme *QRLHonorarios = nullptr;
    ElementoInforme *QRLExtras = nullptr;
    ElementoInforme *QRLTotal = nullptr;
    ElementoInforme *QRLDepositado = nullptr;

private:
    void armarFuente();

    const Dataset &m_lineas;
    const Dataset &m_extras;
    bool m_mostrarExtras = false;
};
