/*
 * Makes the consortium windows available by class name, so that other units can open them without
 * including their headers. RegistrarVentanasConsorcios has to run before the first of these names
 * is requested.
 */
#include "consortia/VentanasConsorcios.h"

#include "consortia/ConsorcioABM.h"
#include "consortia/ConsorciosABM.h"
#include "consortia/EgresosConsorciosABM.h"
#include "consortia/LiquidacionConsorcioABM.h"
#include "consortia/MovimientosUFABM.h"
#include "consortia/UnidadFuncionalABM.h"
#include "plataforma/ServiciosUI.h"
#include "shell/VentanasRegistradas.h"

void RegistrarVentanasConsorcios()
{
    // The Ventanas constants are converted with fromLatin1 because QStringLiteral accepts only a
    // literal written in place. The names given as literals further down have no constant here, so
    // a request must spell them exactly the same.
    RegistroVentanas::RegistrarClase<TFConsorciosABM>(QString::fromLatin1(Ventanas::TFConsorciosABM));
    RegistroVentanas::RegistrarClase<TFLiquidacionesConsorcios>(QString::fromLatin1(Ventanas::TFLiquidacionesConsorcios));
    RegistroVentanas::RegistrarClase<TFBuscarUnidadesFuncionales>(
        QString::fromLatin1(Ventanas::TFBuscarUnidadesFuncionales));
    RegistroVentanas::RegistrarClase<TFConsorcioABM>(QStringLiteral("TFConsorcioABM"));
    RegistroVentanas::RegistrarClase<TFUnidadFuncionalABM>(QStringLiteral("TFUnidadFuncionalABM"));
    RegistroVentanas::RegistrarClase<TFEgresosConsorciosABM>(QStringLiteral("TFEgresosConsorciosABM"));
    RegistroVentanas::RegistrarClase<TFMovimientosUFABM>(QStringLiteral("TFMovimientosUFABM"));
    RegistroVentanas::RegistrarClase<TFLiquidacionConsorcioABM>(QStringLiteral("TFLiquidacionConsorcioABM"));
    RegistroVentanas::RegistrarClase<TFNuevaLiquidacionConsorcio>(QStringLiteral("TFNuevaLiquidacionConsorcio"));
    RegistroVentanas::RegistrarClase<TFSaldoAnteriorLiqConsorcio>(QStringLiteral("TFSaldoAnteriorLiqConsorcio"));
}
