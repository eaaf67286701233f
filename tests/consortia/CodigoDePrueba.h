/*
 * Fills one fixed payment code whose figures agree: capital 1200 plus mora 34.50 gives the total
 * 1234.50, and the second due date follows the first by ten days.
 */
#pragma once
#include "consortia/engine/CodigoBarrasConsorcio.h"
#include "plataforma/ImportesDePrueba.h"

// The closed-account payment code the bar-code tests build on.
inline DatosCodigoCerrado CodigoCerradoDeEjemplo()
{
    DatosCodigoCerrado d;
    d.codEnte = "12345";
    d.convenio = "0123456789";
    d.idConsorcio = 7;
    d.numero = 12;
    d.primerVto = QDate(2025, 3, 10);
    d.segundoVto = QDate(2025, 3, 20);
    d.capital = I("1200");
    d.mora = I("34.50");
    d.total = I("1234.50");
    d.interesVto = I("3");
    d.interesVto2 = I("5");
    d.aplicaVto2 = true;
    return d;
}
