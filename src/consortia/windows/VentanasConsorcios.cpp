/*
 * Ties the window classes of the consortia module to the text names under which RegistroVentanas
 * knows them. All the work is in one function that makes a run of independent registrations, with
 * no state kept here and no result returned. Some names come from the Ventanas constants and the
 * rest are written as literals beside the class.
 */
#include "consortia/windows/VentanasConsorcios.h"

#include "consortia/windows/CajaConsorcios.h"
#include "consortia/windows/ConsorcioABM.h"
#include "consortia/windows/DetalleGastosConsorcios.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "consortia/windows/OrdenesDePagoABM.h"
#include "consortia/windows/ProveedoresABM.h"
#include "consortia/windows/ConsorciosABM.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "consortia/windows/InformesConsorcios.h"
#include "consortia/windows/MovimientosUFABM.h"
#include "consortia/windows/PagosMovimiento.h"
#include "consortia/windows/UnidadFuncionalABM.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/VentanasRegistradas.h"
#include "consortia/interface/RegistroConsorcios.h"

// Each class is a template argument, so its header is included above; a new window needs both its
// include and its own line here. The order of the lines carries no data from one to the next.
void RegistrarVentanasConsorcios()
{
    // Where a Ventanas constant exists it is used in place of a literal, so code that opens the
    // window by that constant cannot differ in spelling. The conversion reads the constant as
    // Latin-1.
    RegistroVentanas::RegistrarClase<TFConsorciosABM>(QString::fromLatin1(Ventanas::TFConsorciosABM));
    RegistroVentanas::RegistrarClase<TFLiquidacionesConsorcios>(QString::fromLatin1(Ventanas::TFLiquidacionesConsorcios));
    RegistroVentanas::RegistrarClase<TFBuscarUnidadesFuncionales>(
        QString::fromLatin1(Ventanas::TFBuscarUnidadesFuncionales));
    // The compiler does not compare the literal with the class beside it. Renaming a class leaves
    // its text as it was, and a name paired with the wrong class still builds, so both halves of
    // such a line must be checked by hand.
    RegistroVentanas::RegistrarClase<TFConsorcioABM>(QStringLiteral("TFConsorcioABM"));
    RegistroVentanas::RegistrarClase<TFUnidadFuncionalABM>(QStringLiteral("TFUnidadFuncionalABM"));
    RegistroVentanas::RegistrarClase<TFEgresosConsorciosABM>(QStringLiteral("TFEgresosConsorciosABM"));
    RegistroVentanas::RegistrarClase<TFMovimientosUFABM>(QStringLiteral("TFMovimientosUFABM"));
    RegistroVentanas::RegistrarClase<TFLiquidacionConsorcioABM>(QStringLiteral("TFLiquidacionConsorcioABM"));
    RegistroVentanas::RegistrarClase<TFNuevaLiquidacionConsorcio>(QStringLiteral("TFNuevaLiquidacionConsorcio"));
    RegistroVentanas::RegistrarClase<TFSaldoAnteriorLiqConsorcio>(QStringLiteral("TFSaldoAnteriorLiqConsorcio"));
    RegistroVentanas::RegistrarClase<TFProveedoresABM>(QString::fromLatin1(Ventanas::TFProveedoresABM));
    RegistroVentanas::RegistrarClase<TFOrdenesDePagoABM>(QString::fromLatin1(Ventanas::TFOrdenesDePagoABM));
    RegistroVentanas::RegistrarClase<TFOrdenDePagoABM>(QStringLiteral("TFOrdenDePagoABM"));
    RegistroVentanas::RegistrarClase<TFCajaConsorcios>(QString::fromLatin1(Ventanas::TFCajaConsorcios));
    RegistroVentanas::RegistrarClase<TFCierreCajaConsorcios>(QStringLiteral("TFCierreCajaConsorcios"));
    RegistroVentanas::RegistrarClase<TFDetalleGastosConsorcios>(QString::fromLatin1(Ventanas::TFDetalleGastosConsorcios));
    RegistroVentanas::RegistrarClase<TFGastosExtrasConsorciosABM>(QStringLiteral("TFGastosExtrasConsorciosABM"));
    RegistroVentanas::RegistrarClase<TFSaldoConsorcio>(QStringLiteral("TFSaldoConsorcio"));
    // The two payment windows share one header but are separate classes, so each needs its own
    // entry.
    RegistroVentanas::RegistrarClase<TFPagosMovimiento>(QStringLiteral("TFPagosMovimiento"));
    RegistroVentanas::RegistrarClase<TFPagoUnidadFuncional>(QStringLiteral("TFPagoUnidadFuncional"));
    RegistroVentanas::RegistrarClase<TFDeudasDeConsorcios>(QString::fromLatin1(Ventanas::TFDeudasDeConsorcios));
    RegistroVentanas::RegistrarClase<TFDetallePagosConsorcios>(QString::fromLatin1(Ventanas::TFDetallePagosConsorcios));
    RegistroVentanas::RegistrarClase<TFPagosDeLiquidacionCO>(QStringLiteral("TFPagosDeLiquidacionCO"));
}
