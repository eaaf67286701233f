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

// The check of a CUIT where it is typed (the person editor, the voucher's
// client): ValidarCUIT on the text as shown, eleven digits typed without
// dashes read as "XX-XXXXXXXX-X"; every refusal shown to the user (the
// thrown one as a warning). True when it is a valid CUIT.
bool ComprobarCUITEscrito(const QString &cuit);
