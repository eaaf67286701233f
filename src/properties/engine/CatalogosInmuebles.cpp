/*
 * Gives a dataset the table, key and columns its writes need for two catalogues, one through the
 * shared helper and one by filling SentenciasActualizacion directly.
 */
#include "properties/engine/CatalogosInmuebles.h"

#include "plataforma/Dataset.h"
#include "shell/engine/CatalogosGenerales.h"

namespace CatalogosInmuebles {

void DefinirEscrituraProfesiones(Dataset &q)
{
    CatalogosGenerales::DefinirEscrituraDescripcionesConClave(q, QStringLiteral("Profesiones"),
                                                              QStringLiteral("idProfesion"));
}

void DefinirEscrituraTiposDeInmuebles(Dataset &q)
{
    SentenciasActualizacion s;
    s.tabla = QStringLiteral("TiposDeInmuebles");
    s.campoClave = QStringLiteral("idTipo");
    // The key idTipo is named only as campoClave, not in this list, because the database assigns
    // it.
    s.columnas = {"Nombre",     "Sigla",    "indice",    "diaVto",    "diaVtoProp", "diaVtoImpresion",
                  "diaInicialCalculoMora",  "aplicaTopeFacturableAlq", "idGrupoInmuebles", "idTipoWeb",
                  "fechaAlta",  "fechaMod", "idUsuario", "idEmpresa", "estado"};
    q.SetSentencias(s);
}

}
