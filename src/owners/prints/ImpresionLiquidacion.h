#pragma once
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Informe.h"

#include <QList>
#include <QString>

class QWidget;

// The summary of a settlement on A4: the owner and "Liquidación" with the
// period, the incomes and the expenses each under its heading with its
// total (both headings print also without rows), "Total a Cobrar" and the
// signature line.
class TFImpresionLiquidacion
{
public:
    TFImpresionLiquidacion();

    void SetEncabezado(const QString &propietario, const TPeriodoMeses &periodo);
    // The rows and the three totals, in cents as the editor shows them
    // (LiquidacionEnCentavosDe).
    void SetFilas(const QList<IngresoLiquidacion> &ingresos, const QList<EgresoLiquidacion> &egresos);

    PaginasInforme Maquetar() const { return m_informe.Maquetar(); }
    bool VistaPrevia(QWidget *padre = nullptr) const;

    Informe m_informe;

private:
    struct Fila {
        QString grupo;
        QString descripcion;
        QVariant monto; // null: the empty row that keeps a group's heading
    };
    QList<Fila> m_filas;
};
