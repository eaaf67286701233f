#include "FrameWork/windows/BusquedaEnGrillaABM.h"

#include "FrameWork/windows/FormBaseABM.h"

TFBusquedaEnGrillaABM::TFBusquedaEnGrillaABM(QWidget *parent) : TFBusquedaEnGrilla(parent) {}

void TFBusquedaEnGrillaABM::ABuscarExecute()
{
    if (!m_lista)
        return;
    // The column must be one of the list's own search columns (checked there).
    EjecutarBusqueda([this] { m_lista->AplicarBusqueda(CampoElegido(), Patron()); });
}

void TFBusquedaEnGrillaABM::MEPatronChange()
{
    BuscarMientrasEscribe();
}
