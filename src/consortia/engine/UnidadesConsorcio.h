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

// A unit read from a spreadsheet. Row 1 is a heading; each later row is a
// unit: A the unit's external code, B the owner's external code, C, D and E
// the parts of the location ("C - D E"), F the coefficient, G the owner's
// name (" Sin Definir " when empty). Completely empty rows are skipped.
struct UnidadImportada {
    int numero = 0;
    QString codExterno;
    QString ubicacion;
    Importe coeficiente;
    QString codExternoPropietario;
    QString nombrePropietario;
};
std::vector<UnidadImportada> UnidadesDePlanilla(const HojaPlanilla &hoja);

// The generated units: numbers 1 to n, "Dpto " + n, coefficient 100 / n with
// four decimals, no owner.
std::vector<UnidadImportada> GenerarUnidades(int cantidad);

// The context agency's person with that external code; when there is none
// (or the code is empty) a new person with the name, the agency's place, VAT
// condition "CF" and the code. Runs inside the caller's transaction.
int PropietarioPorCodigo(Conexion &c, const ContextoDeTrabajo &ctx, const QString &codExterno,
                         const QString &nombre);
