#include "apoyo/ValoresLargos.h"

#include "collections/prints/ImpresionPagosAlq.h"
#include "collections/windows/PagosACuenta.h"

// The lists of a contract's payments and of a payment's partial payments,
// with the longest values their rows hold, print no text into another,
// across a line or out of its box.

using namespace ValoresLargos;

TEST(DisposicionImpresionesCobranzas, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    Revisar({
        {"Pagos del Alquiler",
         [&] {
             TFImpresionPagosAlq r;
             r.SetEncabezado(kFechaTexto, QStringLiteral("Sin límite"), "(DE1234) Departamento En " + kDireccion,
                             kNombre, kNombre, QStringLiteral("Sin límite"));
             r.QuickRep1.SetDataset(r.qPagos);
             return ConFilas(r, r.qPagos,
                             {{"idPago", 1}, {"fecha", kFecha}, {"nroPago", 120}, {"duracionContrato", 120},
                              // "Septiembre 2024 a Diciembre 2025"
                              {"nroPagoHasta", 135}, {"nroMesPagado", 9}, {"nroMesPagadoHasta", 12},
                              {"AnioPagadoHasta", 2025}, {"Moneda", kMoneda}, {"AnioPagado", 2024},
                              {"cobrado", Monto()}, {"fechaPagoProp", kFecha}});
         }},
        {"Detalle de pagos a cuenta",
         [&] {
             TFImpresionPagosACuenta r;
             r.SetDatos("(DE1234) Departamento En " + kDireccion, kNombre,
                        QStringLiteral("Pago inicial: 12.345.678,90 el 28/12/2024"), kMontoTexto, kMontoTexto,
                        kMontoTexto, kFechaTexto);
             return ConFilas(r, r.qPagosACuenta,
                             {{"fecha", kFecha}, {"saldoAlaFecha", Monto()}, {"moraAlaFecha", Monto()},
                              {"aCuenta", Monto()}, {"saldoUnificado", Monto()}, {"depositadoEnBanco", 1}});
         }},
    });
}
