#pragma once

// Registers the windows of the building consortia under their class names:
// TFConsorciosABM, TFConsorcioABM, TFUnidadFuncionalABM,
// TFEgresosConsorciosABM, TFMovimientosUFABM, TFBuscarUnidadesFuncionales,
// TFLiquidacionConsorcioABM, TFNuevaLiquidacionConsorcio,
// TFSaldoAnteriorLiqConsorcio, TFLiquidacionesConsorcios, TFProveedoresABM,
// TFOrdenesDePagoABM, TFOrdenDePagoABM, TFCajaConsorcios,
// TFCierreCajaConsorcios, TFDetalleGastosConsorcios,
// TFGastosExtrasConsorciosABM and TFSaldoConsorcio. Safe to call again.
void RegistrarVentanasConsorcios();
