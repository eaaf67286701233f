/*
 * Sends change announcements through one process-wide object, so that the announcing windows and
 * the listening lists need not know each other.
 */
#include "shell/kit/AvisosDeCambios.h"

AvisosDeCambios &AvisosDeCambios::Instancia()
{
    static AvisosDeCambios avisos;
    return avisos;
}

void AvisosDeCambios::InmueblesCambiados(const QList<int> &idsInmuebles)
{
    emit Instancia().Inmuebles(idsInmuebles);
}

void AvisosDeCambios::PagosDeAlquileresCambiados(const QList<int> &idsAlquileres)
{
    emit Instancia().PagosDeAlquileres(idsAlquileres);
}
