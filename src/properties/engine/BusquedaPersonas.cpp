/*
 * Loads one person of the work context's agency from the table or view that matches the requested
 * kind. An empty result ends the search; otherwise the row found fills the person.
 */
#include "properties/engine/BusquedaPersonas.h"

#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ContextoDeTrabajo.h"

std::optional<TPersona> BuscarPersonaPorId(Conexion &c, const ContextoDeTrabajo &contexto, int idPersona,
                                           const QString &tipo)
{
    // The source by kind: the persons, the owners' or the tenants' view.
    const QString clase = tipo.trimmed().toUpper();
    // The kind only selects among three fixed names, so the caller's text never enters the SQL. It
    // is trimmed and upper-cased first: " prop " reads V_Propietarios, while an empty kind falls
    // to V_Inquilinos.
    const QString tabla = clase == QLatin1String("ALL")    ? QStringLiteral("Personas")
                          : clase == QLatin1String("PROP") ? QStringLiteral("V_Propietarios")
                                                           : QStringLiteral("V_Inquilinos");
    Dataset q;
    q.SetSQL(QStringLiteral("Select * From %1 Where (idPersona = :idPersona) and (idEmpresa = :idEmpresa)").arg(tabla));
    q.SetParametro(QStringLiteral("idPersona"), idPersona);
    q.SetParametro(QStringLiteral("idEmpresa"), contexto.idEmpresa);
    q.Abrir(c);
    if (q.Vacio())
        return std::nullopt;
    TPersona persona(&c, contexto.idEmpresa);
    persona.CargarDesdeQuery(q);
    return persona;
}
