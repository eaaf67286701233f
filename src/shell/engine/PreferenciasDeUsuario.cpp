/*
 * Stores preferences with single UPDATE statements keyed by the work context's ids. Each function
 * first asks for the modification right, then opens a transaction, writes with bound values and
 * confirms last, so an exception on the way leaves the stored values as they were. The functions
 * share no state and can be called in any order.
 */
#include "shell/engine/PreferenciasDeUsuario.h"

#include "FrameWork/functions/Derechos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace PreferenciasDeUsuario {

void GuardarFuenteDeGrillas(Conexion &c, const ContextoDeTrabajo &ctx, int tamanioFuente, int tamanioTitulos,
                            bool negrita)
{
    Derechos::ExigirModificacion(ctx, Derechos::ModuloPropio);
    Transaccion t(c);
    const int filas = c.Modificar("UPDATE Usuarios SET sizeFontGrids = :sizeFontGrids, "
                                  "sizeTitleGrids = :sizeTitleGrids, fontBoldGrids = :fontBoldGrids "
                                  "WHERE idUsuario = :idUsuario AND idEmpresa = :idEmpresa",
                                  {{"sizeFontGrids", tamanioFuente},
                                   {"sizeTitleGrids", tamanioTitulos},
                                   {"fontBoldGrids", negrita ? 1 : 0},
                                   {"idUsuario", ctx.usuario.idUsuario},
                                   {"idEmpresa", ctx.idEmpresa}});
    // Thrown before Confirmar, so a count other than one leaves nothing written.
    if (filas != 1)
        throw ErrorVardelia("No se encontró el usuario actual para guardar sus preferencias.");
    t.Confirmar();
}

void GuardarMostrarBienvenida(Conexion &c, const ContextoDeTrabajo &ctx, bool mostrar)
{
    Derechos::ExigirModificacion(ctx, Derechos::ModuloPropio);
    Transaccion t(c);
    // The flag sits on the agency's row, so one user's choice holds for all users of that agency.
    c.Modificar(QStringLiteral("Update Empresa set mostrarBienvenida = :mostrar where idEmpresa = :idEmpresa"),
                {{"mostrar", mostrar ? 1 : 0}, {"idEmpresa", ctx.idEmpresa}});
    t.Confirmar();
}

void GuardarFechaUltimaCopia(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha)
{
    Derechos::ExigirModificacion(ctx, Derechos::ModuloPropio);
    Transaccion t(c);
    // The date bound to :hoy is the caller's; the clock is not read here.
    c.Modificar("update Parametros set fechaUltBackup = :hoy where idEmpresa = :idEmpresa",
                {{"hoy", fecha}, {"idEmpresa", ctx.idEmpresa}});
    t.Confirmar();
}

}
