#pragma once
#include "plataforma/Importe.h"

#include <QString>
#include <QStringList>
#include <vector>

class Conexion;
class HojaPlanilla;
struct ContextoDeTrabajo;

// The functional units of a consortium as the consortium editor builds them
// (typed, generated or imported from a spreadsheet) before they are saved
// with the consortium.

// A unit read from a spreadsheet (or generated).
struct UnidadImportada {
    int numero = 0;
    QString codExterno;
    QString ubicacion;
    Importe coeficiente;
    QString codExternoPropietario;
    QString nombrePropietario;
};

// The units of a spreadsheet, checked whole before any is taken. Row 1 is a
// heading; each later row is a unit: A the unit's external code, B the
// owner's external code, C, D and E the parts of the location ("C - D E",
// the parts given), F the coefficient (a percentage), G the owner's name.
// Completely empty rows are skipped; the units are numbered 1, 2 ... in
// order. `errores` lists, one "- " line each by row and column, whatever the
// import cannot take as written, and then no unit is taken: a sheet without
// units; a missing column of the location, the coefficient or the name
// (once); a row without location or coefficient; a coefficient that is not
// a number, negative or above 999.999.999; a row without the owner's name
// whose owner code names no person of the agency (with one, the person's
// name is shown, as the consortium is saved with that person); a text longer
// than its column holds (50 characters); a unit code repeated in the sheet
// (once, with its rows).
struct ImportacionUnidades {
    std::vector<UnidadImportada> unidades;
    QStringList errores;
    Importe totalCoeficientes;
};
ImportacionUnidades ImportarUnidadesDePlanilla(Conexion &c, const ContextoDeTrabajo &ctx, const HojaPlanilla &hoja);

// The generated units: numbers 1 to n, "Dpto " + n, coefficient 100 / n with
// four decimals, no owner.
std::vector<UnidadImportada> GenerarUnidades(int cantidad);

// The context agency's person with that external code; when there is none
// (or the code is empty) a new person with the name, the agency's place, VAT
// condition "CF" and the code (ErrorVardelia when the name is empty or
// longer than 50 characters). Runs inside the caller's transaction.
int PropietarioPorCodigo(Conexion &c, const ContextoDeTrabajo &ctx, const QString &codExterno,
                         const QString &nombre);
