/*
 * Builds the list prints of properties, persons, property types and professions, each filled with
 * very long values, and hands them to Revisar, which checks their layout. An entry pairs a name
 * with a function that creates the print and fills it through ConFilas, so each print starts from
 * its own data.
 */
#include "apoyo/ValoresLargos.h"

#include "properties/prints/ImpresionPersonasABM.h"
#include "properties/prints/ImpresionesInmuebles.h"
#include "properties/windows/ProfesionesABM.h"
#include "properties/windows/TiposInmueblesABM.h"

// Every list print of persons and properties, filled with the longest
// values its rows hold, prints no text into another, across a line or out
// of its box.

using namespace ValoresLargos;

TEST(DisposicionImpresionesInmuebles, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    const QVariant precio = QVariant::fromValue(Importe::DesdeTexto(QStringLiteral("12345678.90")));
    // Field names and values shared by the three property prints. The description joins two long
    // texts with a line break, so it tests wrapping as well as width.
    const QList<QPair<QString, QVariant>> inmueble{
        {"codigo", "DE12345"},
        {"Estado", "Reservado para alquiler"},
        {"TipoInmueble", "Departamento de pasillo"},
        {"precio", precio},
        {"Localidad", kLocalidad},
        {"dir", kDireccion},
        {"moneda", kMoneda},
        {"operacion", "Alquiler temporario"},
        {"cantDormitorios", 99},
        {"AptoBanco", 1},
        {"Vendedor", kNombre},
        {"Exclusividad", "Si"},
        {"SituacionExc", "Vencida"},
        {"titulo", "Departamento de tres ambientes con balcón al frente y cochera"},
        {"descripcion", kDescripcion + "\n" + kDescripcion},
    };
    Revisar({
        {"Listado de Inmuebles",
         [&] {
             // Declared before the print that refers to it, so it is destroyed after it.
             Dataset ds;
             TFInmueblesABMImp r(ds);
             return ConFilas(r, ds, inmueble);
         }},
        {"Listado de Inmuebles, formato 2",
         [&] {
             Dataset ds;
             TFInmueblesABMImpF2 r(ds);
             return ConFilas(r, ds, inmueble);
         }},
        {"Listado de Inmuebles con sus descripciones",
         [&] {
             TFListaInmueblesInmToPDF r;
             // This print brings its own dataset, so the rows go into that one and not into a
             // separate Dataset.
             return ConFilas(r, r.QInmuebles, inmueble);
         }},
        {"Personas",
         [&] {
             Dataset ds;
             TFImpresionPersonasABM r(ds);
             // A text that does not come from the rows, so it has to be set apart.
             r.SetViendo(QStringLiteral("SOLO COMPRADORES"));
             return ConFilas(r, ds,
                             {{"NombrePersona", kNombre}, {"Direccion", kDireccion}, {"Localidad", kLocalidad},
                              {"celular", kTelefonos}, {"telefonos", kTelefonos}});
         }},
        {"Tipos de Inmuebles",
         [&] {
             Dataset ds;
             TFImpresionTiposInmuebleABM r(ds);
             return ConFilas(r, ds,
                             {{"idTipo", 99999}, {"Nombre", "Local comercial con vivienda en planta alta"},
                              {"Sigla", "LCV"}, {"indice", 99999}});
         }},
        {"Profesiones",
         [&] {
             Dataset ds;
             TFImpresionProfesionesABM r(ds);
             return ConFilas(r, ds, {{"idProfesion", 99999}, {"descripcion", "Licenciada en Administración de Empresas"}});
         }},
    });
}
