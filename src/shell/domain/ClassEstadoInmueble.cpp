/*
 * Reads one property state by id and copies its row into the object.
 */
#include "shell/domain/ClassEstadoInmueble.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "shell/domain/AccesoProyecto.h"

TEstadoInmueble::TEstadoInmueble(int id, Conexion *conexion)
{
    Dataset q;
    AbrirConsulta(q, ConexionDeTrabajo(conexion), "select idEstado, descripcion from Estados where idEstado = :idEstado",
                  {{"idEstado", id}});
    // A missing row is no error here: the members keep their defaults, and id 0 tells the caller
    // nothing was loaded.
    if (!q.Vacio())
        CargarDesdeQuery(q);
}

void TEstadoInmueble::CargarDesdeQuery(const Dataset &q)
{
    idEstado = LeerEntero(q, "idEstado", 0);
    descripcion = LeerTexto(q, "descripcion");
}
