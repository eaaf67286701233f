#pragma once
#include <QString>

// Checks of typed data that tell the user what is wrong.

// Checks a CUIT typed with dashes and tells the user what is wrong:
//  - not 13 characters: "La longitud del CUIT es incorrecta. Debe ser de 13
//    caracteres." (information), false;
//  - not exactly 11 digits: throws ErrorVardelia("Error en el número de
//    C.U.I.T. !!!") for the caller to show;
//  - wrong check digit: "Error en el número de CUIT. El digito verificador
//    deberia ser: " and the right digit (warning), false.
bool ValidarCUIT(const QString &cuit);
