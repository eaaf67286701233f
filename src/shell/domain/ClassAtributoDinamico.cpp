/*
 * Reads an attribute definition by id and fills the object from the row found; filling it also
 * loads the attribute's kind through the connection argument it was given.
 */
#include "shell/domain/ClassAtributoDinamico.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"

TAtributoDinamico::TAtributoDinamico(int id, Conexion *conexion)
{
    Dataset q;
    AbrirConsulta(q, ConexionDeTrabajo(conexion),
                  "select idAtributoDinamico, descAtributo, idTipoAtributo from AtributosDinamicos "
                  "where idAtributoDinamico = :id",
                  {{"id", id}});
    if (q.Vacio())
        throw ErrorVardelia(QString("No se encontró el atributo dinámico %1.").arg(id));
    CargarDesdeQuery(q, conexion);
}

void TAtributoDinamico::CargarDesdeQuery(const Dataset &q, Conexion *conexion)
{
    idAtributoDinamico = LeerEntero(q, "idAtributoDinamico", 0);
    descAtributo = LeerTexto(q, "descAtributo");
    // The kind is replaced whole, so nothing of an earlier one remains when an object is refilled.
    TipoDeAtributo = TTipoDeAtributo(LeerEnteroRequerido(q, "idTipoAtributo"), conexion);
}
