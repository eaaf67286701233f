/*
 * Applies the typed search to the report in m_informe; with no report set, a search does nothing.
 */
#include "FrameWork/BusquedaEnGrillaInforme.h"

#include "FrameWork/FormBaseInforme.h"
#include "FrameWork/VarGlobales_Proyecto.h"

TFBusquedaEnGrillaInforme::TFBusquedaEnGrillaInforme(QWidget *parent) : TFBusquedaEnGrilla(parent) {}

void TFBusquedaEnGrillaInforme::ABuscarExecute()
{
    if (!m_informe)
        return;
    EjecutarBusqueda([this] {
        // The column must be one of the report's own search columns.
        const CondicionSql filtro = CondicionBusqueda(CampoElegido(), Patron(), m_informe->CamposBusqueda);
        m_informe->SetPatronBusqueda(Patron());
        m_informe->SetCampoBusqueda(CampoElegido());
        m_informe->AplicarFiltro(filtro);
    });
}

void TFBusquedaEnGrillaInforme::MEPatronChange()
{
    // With buscarConClic set, typing does not search and ABuscar has to be triggered; a text set
    // through SetPatron does not search either.
    if (!ParametrosInterfaz.buscarConClic && !Cargando())
        ABuscarExecute();
}
