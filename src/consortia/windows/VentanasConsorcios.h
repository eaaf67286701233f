#pragma once

// Registers the windows of the building consortia under their class names:
// TFConsorciosABM, TFConsorcioABM, TFUnidadFuncionalABM,
// TFEgresosConsorciosABM, TFMovimientosUFABM, TFBuscarUnidadesFuncionales,
// TFLiquidacionConsorcioABM, TFNuevaLiquidacionConsorcio,
// TFSaldoAnteriorLiqConsorcio and TFLiquidacionesConsorcios. Safe to call
// again.
void RegistrarVentanasConsorcios();
