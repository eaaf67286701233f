/*
 * Sets up the TFAltaGeografia dialog for localities by passing its texts, target table and key,
 * plus the parent key idProvincia and the query that lists provinces by name.
 */
#include "properties/windows/NuevaLocalidad.h"

TFNuevaLocalidad::TFNuevaLocalidad(QWidget *parent)
    : TFAltaGeografia({QStringLiteral("Nueva Localidad"), QStringLiteral("Localidades"), QStringLiteral("idLocalidad"),
                       QStringLiteral("idProvincia"), QStringLiteral("Provincia:"),
                       QStringLiteral("Select idProvincia, Nombre From Provincias Order by Nombre"),
                       QStringLiteral("Debe ingresar el nombre de la nueva localidad.")},
                      parent)
{
    setObjectName(QStringLiteral("FNuevaLocalidad"));
}
