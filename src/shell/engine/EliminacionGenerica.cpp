/*
 * Runs a list's delete only after the user's right and the kind of statement are checked, both
 * before the transaction opens.
 */
#include "shell/engine/EliminacionGenerica.h"

#include "FrameWork/functions/Derechos.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace EliminacionGenerica {

bool EsBorrado(const QString &sql)
{
    // Leading blanks and letter case are ignored: "  delete from X" passes, an empty text does
    // not.
    return sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
}

void Ejecutar(Conexion &c, const ContextoDeTrabajo &ctx, int modulo, const QString &sql, const Parametros &parametros)
{
    Derechos::ExigirBaja(ctx, modulo);
    if (!EsBorrado(sql))
        throw ErrorVardelia(QStringLiteral("El listado no tiene definida la eliminación de registros."));
    Transaccion t(c);
    c.ModificarUna(sql.trimmed(), parametros);
    t.Confirmar();
}

}
