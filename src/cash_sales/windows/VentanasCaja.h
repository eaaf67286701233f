#pragma once

// Registers, under their class names, the windows of the cash books:
// TFCajaGeneral, TFEntradaSalida, TFEntradaSalidaABM and
// TFEntidadesRecaudadorasABM. Runs when the program starts; safe to call
// again.
void RegistrarVentanasCaja();
