#pragma once

// Registers, under their class names, the windows of the cash books:
// TFCajaGeneral, TFEntradaSalida, TFEntradaSalidaABM,
// TFEntidadesRecaudadorasABM, TFDetallesCierre (the closing detail of both
// cash books) and TFImpresionesCaja (their movement prints). Runs when the program starts; safe to call
// again.
void RegistrarVentanasCaja();
