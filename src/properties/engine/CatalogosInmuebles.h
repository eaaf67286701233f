#pragma once

class Dataset;

// How the small catalogue lists of the properties subsystem write their rows.
// The list windows save through their dataset's cached updates (one
// transaction per save or delete, the rights asked again by the list base);
// these set the statements the dataset writes with: a change writes only the
// columns that changed, with their original values in the condition, and a
// change or delete must touch exactly one row.
namespace CatalogosInmuebles {

// Professions (Profesiones): the list chooses the key (its code), so the
// insert names it.
void DefinirEscrituraProfesiones(Dataset &q);
// Property types (TiposDeInmuebles): the database assigns the key.
void DefinirEscrituraTiposDeInmuebles(Dataset &q);

}
