/*
 * Applies the typed search to the list in m_lista, as the user types or only on request, depending
 * on buscarConClic.
 */
#include "FrameWork/BusquedaEnGrillaABM.h"

#include "FrameWork/FormBaseABM.h"
#include "FrameWork/VarGlobales_Proyecto.h"

TFBusquedaEnGrillaABM::TFBusquedaEnGrillaABM(QWidget *parent) : TFBusquedaEnGrilla(parent) {}

void TFBusquedaEnGrillaABM::ABuscarExecute()
{
    if (!m_lista)
        return;
    EjecutarBusqueda([this] {
        // The column must be one of the list's own search columns.
        const CondicionSql filtro = CondicionBusqueda(CampoElegido(), Patron(), m_lista->CamposBusqueda);
        // Reached only once the filter is built, so an error thrown while building it leaves the
        // list's pattern and column unchanged.
        m_lista->SetPatronBusqueda(Patron());
        m_lista->SetCampoBusqueda(CampoElegido());
        m_lista->AplicarFiltro(filtro);
    });
}

void TFBusquedaEnGrillaABM::MEPatronChange()
{
    if (!ParametrosInterfaz.buscarConClic && !Cargando())
        ABuscarExecute();
}
