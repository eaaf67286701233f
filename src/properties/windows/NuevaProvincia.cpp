/*
 * Sets up the same TFAltaGeografia dialog for provinces, with idPais as the parent key and the
 * countries, sorted by name, as the choices for it.
 */
#include "properties/windows/NuevaProvincia.h"

TFNuevaProvincia::TFNuevaProvincia(QWidget *parent)
    : TFAltaGeografia({QStringLiteral("Nueva Provincia"), QStringLiteral("Provincias"), QStringLiteral("idProvincia"),
                       QStringLiteral("idPais"), QStringLiteral("País:"),
                       QStringLiteral("Select idPais, Nombre From Paises Order by Nombre"),
                       QStringLiteral("Debe ingresar el nombre de la nueva provincia.")},
                      parent)
{
    setObjectName(QStringLiteral("FNuevaProvincia"));
}
