#pragma once
#include "FrameWork/windows/BusquedaEnGrilla.h"

#include <QPointer>

class TFFormBaseInforme;

// The grid search of a report window: each search stores the pattern and the
// column in the report and applies the condition through its AplicarFiltro
// (the date range and the report's own values stay bound).
class TFBusquedaEnGrillaInforme : public TFBusquedaEnGrilla
{
    Q_OBJECT
public:
    explicit TFBusquedaEnGrillaInforme(QWidget *parent = nullptr);

    void SetInforme(TFFormBaseInforme *informe) { m_informe = informe; }
    TFFormBaseInforme *Informe() const { return m_informe; }

public slots:
    void ABuscarExecute() override;
    void MEPatronChange() override;

private:
    QPointer<TFFormBaseInforme> m_informe;
};
