#include "properties/engine/CatalogosInmuebles.h"

#include "plataforma/Dataset.h"

namespace CatalogosInmuebles {

void DefinirEscrituraProfesiones(Dataset &q)
{
    SentenciasActualizacion s;
    s.insertar = QStringLiteral("INSERT INTO Profesiones (idProfesion, descripcion, fechaAlta, fechaMod, idUsuario,"
                                " idEmpresa, estado) VALUES (:idProfesion, :descripcion, :fechaAlta, :fechaMod,"
                                " :idUsuario, :idEmpresa, :estado)");
    s.tabla = QStringLiteral("Profesiones");
    s.campoClave = QStringLiteral("idProfesion");
    s.columnas = QStringList{QStringLiteral("descripcion"), QStringLiteral("fechaAlta"), QStringLiteral("fechaMod"),
                             QStringLiteral("idUsuario"), QStringLiteral("estado")};
    q.SetSentencias(s);
}

void DefinirEscrituraTiposDeInmuebles(Dataset &q)
{
    SentenciasActualizacion s;
    s.tabla = QStringLiteral("TiposDeInmuebles");
    s.campoClave = QStringLiteral("idTipo");
    s.columnas = {"Nombre",     "Sigla",    "indice",    "diaVto",    "diaVtoProp", "diaVtoImpresion",
                  "diaInicialCalculoMora",  "aplicaTopeFacturableAlq", "idGrupoInmuebles", "idTipoWeb",
                  "fechaAlta",  "fechaMod", "idUsuario", "idEmpresa", "estado"};
    q.SetSentencias(s);
}

}
