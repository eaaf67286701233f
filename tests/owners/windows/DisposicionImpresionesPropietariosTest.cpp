/*
 * Fills three owners' reports with oversized sample values, each in its own lambda that returns
 * the laid-out result, and passes the titled lambdas to one Revisar call. The history report takes
 * its rows directly, while the other two are built on a Dataset and go through ConFilas.
 */
#include "apoyo/ValoresLargos.h"

#include "owners/windows/AgendaLiquidaciones.h"
#include "owners/windows/FacturacionPropietarios.h"
#include "owners/windows/HistorialLiquidaciones.h"

// The owners' lists (settlement history, fee invoices, settlement agenda),
// with the longest values their rows hold, print no text into another,
// across a line or out of its box.

using namespace ValoresLargos;

TEST(DisposicionImpresionesPropietarios, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    Revisar({
        {"Historial de liquidaciones",
         [&] {
             TFImpresionHistorialLiquidaciones r;
             r.SetRangoFechas(kFecha, kFecha);
             r.SetDatos(kNombre, kMontoTexto);
             // Values here go by position, date, period, amount, with no column names to match
             // them.
             const QVariantList fila{kFecha, QStringLiteral("Septiembre de 2024 a Diciembre de 2024"), Monto()};
             // The same row twice puts two full-length rows in one layout.
             r.SetFilas({fila, fila});
             return r.Maquetar();
         }},
        {"Liquidación de honorarios",
         [&] {
             // Declared before the report built on it, so it is destroyed after it.
             Dataset ds;
             TFFacturacionPropietariosImp r(ds);
             r.SetRangoFechas(kFecha, kFecha);
             // The code and type prefix makes this text longer than kDireccion alone.
             return ConFilas(r, ds,
                             {{"fecha", kFecha}, {"Propietario", kNombre},
                              {"Inmueble", "(DE1234) Departamento En " + kDireccion}, {"totalFactura", Monto()},
                              {"Moneda", kMoneda}});
         }},
        {"Liquidaciones por Propietario",
         [&] {
             Dataset ds;
             TFImpresionAgendaLiquidaciones r(ds);
             r.SetRangoFechas(kFecha, kFecha);
             // AlquileresActivos is a number, four digits wide here.
             return ConFilas(r, ds,
                             {{"UltimaFecha", kFecha}, {"Propietario", kNombre},
                              {"UltimaLiquidacion", "Septiembre de 2024"},
                              {"DescLiquidacion", "Liquidado hasta Septiembre 2024"}, {"AlquileresActivos", 9999}});
         }},
    });
}
