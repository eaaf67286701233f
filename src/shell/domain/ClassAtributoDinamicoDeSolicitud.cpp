/*
 * Binds the shared value loader to the idSolicitud owner column.
 */
#include "shell/domain/ClassAtributoDinamicoDeSolicitud.h"

void TAtributoDinamicoDeSolicitud::CargarDesdeQuery(const Dataset &q, Conexion *conexion)
{
    cargarDesdeQuery(q, "idSolicitud", idSolicitud, conexion);
}
