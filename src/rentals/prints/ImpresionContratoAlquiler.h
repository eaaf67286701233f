#pragma once
#include "FrameWork/windows/BaseImp.h"

#include <QList>
#include <QString>

class Dataset;

// "Detalles del contrato ": one contract as its editor shows it in mode "D":
// the heading data, the rent steps and the contract expenses with their
// totals. It reads the steps and expenses from the editor's own datasets
// (qAjustes, qGastos), which must outlive it.
class TFImpresionContratoAlquiler : public TQBaseImp
{
public:
    TFImpresionContratoAlquiler(const Dataset &ajustes, const Dataset &gastos);

    // The ten texts of the heading and of the expense totals, as shown.
    void SetDatos(const QString &fechaInicio, const QString &fechaFin, const QString &duracion,
                  const QString &inmueble, const QString &propietario, const QString &inquilino,
                  const QString &precioInicial, const QString &totalGastos, const QString &totalPagado,
                  const QString &deuda);
    // The rent steps print only when asked.
    void MostrarAjustes(bool mostrar);
    // The expenses and their totals print only when asked.
    void MostrarGastos(bool mostrar);

private:
    void armar();
    const Dataset &m_ajustes;
    const Dataset &m_gastos;
    bool m_ajustesVisibles = false;
    bool m_gastosVisibles = false;
};
