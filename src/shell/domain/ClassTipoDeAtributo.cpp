/*
 * Reads one row of TiposDeAtributo, by id in the constructor or from a caller's dataset. An id
 * without row is no error: the fields keep their defaults, so GetIdTipoAtributo() answers 0.
 */
#include "shell/domain/ClassTipoDeAtributo.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "shell/domain/AccesoProyecto.h"

TTipoDeAtributo::TTipoDeAtributo(int id, Conexion *conexion)
{
    Dataset q;
    AbrirConsulta(q, ConexionDeTrabajo(conexion),
                  "select idTipoAtributo, descTipoAtributo from TiposDeAtributo where idTipoAtributo = :id",
                  {{"id", id}});
    if (!q.Vacio())
        CargarDesdeQuery(q);
}

void TTipoDeAtributo::CargarDesdeQuery(const Dataset &q)
{
    idTipoAtributo = LeerEntero(q, "idTipoAtributo", 0);
    descTipoAtributo = LeerTexto(q, "descTipoAtributo");
}
