#include "FrameWork/windows/BusquedaEnGrillaInforme.h"

#include "FrameWork/windows/FormBaseInforme.h"

TFBusquedaEnGrillaInforme::TFBusquedaEnGrillaInforme(QWidget *parent) : TFBusquedaEnGrilla(parent) {}

void TFBusquedaEnGrillaInforme::ABuscarExecute()
{
    if (!m_informe)
        return;
    // The column must be one of the report's own search columns (checked there).
    EjecutarBusqueda([this] { m_informe->AplicarBusqueda(CampoElegido(), Patron()); });
}

void TFBusquedaEnGrillaInforme::MEPatronChange()
{
    BuscarMientrasEscribe();
}
