#pragma once
#include "FrameWork/windows/BusquedaEnGrilla.h"

#include <QPointer>

class TFFormBaseABM;

// The grid search of a list window: each search stores the pattern and the
// column in the list and applies the condition through its AplicarFiltro.
// The search window stays open.
class TFBusquedaEnGrillaABM : public TFBusquedaEnGrilla
{
    Q_OBJECT
public:
    explicit TFBusquedaEnGrillaABM(QWidget *parent = nullptr);

    void SetLista(TFFormBaseABM *lista) { m_lista = lista; }
    TFFormBaseABM *Lista() const { return m_lista; }

public slots:
    void ABuscarExecute() override;
    // Searches as the user types, unless the agency searches on click.
    void MEPatronChange() override;

private:
    QPointer<TFFormBaseABM> m_lista;
};
