#pragma once

// Registers, under their class names, the windows of properties: the
// property editor TFInmuebleABM, the property list TFInmueblesABM, and the
// fixed-expense and dynamic-attribute dialogs. Runs when the program starts;
// safe to call again (tests do, after replacing a window).
void RegistrarVentanasPropiedades();
