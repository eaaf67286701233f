#include "consortia/engine/Consorcios.h"

#include "consortia/engine/ContextoConsorcios.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

QString TextoConsorcioConRelaciones()
{
    return QStringLiteral("No se puede eliminar el consorcio ya que tiene gastos o liquidaciones relacionadas.");
}

void EliminarConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio)
{
    ExigirEscrituraConsorcios(ctx, Derechos::Accion::Baja);
    const Parametros p{{QStringLiteral("id"), idConsorcio}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    Transaccion t(c);
    // The consortium is held while its relations are counted.
    if (!c.EjecutarBloqueando(QStringLiteral("SELECT idConsorcio FROM CO_Consorcios"
                                             " WHERE idConsorcio = :id AND idEmpresa = :idEmpresa"),
                              p)
             .next())
        throw ErrorConcurrencia(QStringLiteral("El consorcio ya no existe: otro usuario lo eliminó."));
    const int relacionados =
        c.Escalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM CO_Egresos WHERE idConsorcio = :id)"
                                 " + (SELECT COUNT(*) FROM CO_Liquidaciones WHERE idConsorcio = :id)"
                                 " + (SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE idConsorcio = :id)"),
                  p)
            .toInt();
    if (relacionados > 0)
        throw ErrorVardelia(TextoConsorcioConRelaciones());
    c.Modificar(QStringLiteral("DELETE FROM CO_UnidadFuncional WHERE idConsorcio = :id AND idEmpresa = :idEmpresa"), p);
    c.ModificarUna(QStringLiteral("DELETE FROM CO_Consorcios WHERE idConsorcio = :id AND idEmpresa = :idEmpresa"), p);
    t.Confirmar();
}
