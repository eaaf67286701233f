/*
 * Builds the prints of the cash books and the quotes with very long values and hands them to
 * Revisar as named cases, each a title and a function that returns the laid-out print. Prints with
 * rows go through ConFilas with a dataset and one row of values, while the balance over two
 * datasets and the quotes call Maquetar themselves. Header data and totals are set on the print
 * before its layout is asked for. The cash prints go in a first Revisar call and the quotes in a
 * second, where three cases share one data record.
 */
#include "apoyo/ValoresLargos.h"

#include "cash_sales/prints/ImpresionPresupuesto.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "plataforma/Dataset.h"

// Every print of the cash books and quotes, filled with the longest values
// its rows and totals hold, prints no text into another, across a line or
// out of its box: free texts wrap and their row grows, amounts and dates fit
// their columns, and a detail of several lines prints all of them.

using namespace ValoresLargos;

TEST(DisposicionImpresionesCaja, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    // Two currencies, so that the totals are laid out with more than one entry. The cases below
    // capture this list by reference, so it has to stay in scope until Revisar returns.
    const QList<QVariantList> totalesPorMoneda{{kMoneda, Monto()}, {QStringLiteral("Pesos"), Monto()}};
    Revisar({
        {"Movimientos de Caja",
         [&] {
             // Declared before the print built on it, so that it is destroyed after the print.
             // Both are local to the case, and only the result of ConFilas leaves it.
             Dataset ds;
             TFImpresionAllMovimientosCaja r(ds);
             r.SetRangoFechas(kFecha, kFecha);
             r.SetTotal(kMontoTexto);
             return ConFilas(r, ds,
                             {{"Fecha", kFecha}, {"Hora", "23:59"}, {"Movimiento", "Cobro de presupuesto"},
                              {"Detalle", kVariasLineas}, {"Total", Monto()}});
         }},
        {"Movimientos de Caja, ingresos y egresos",
         [&] {
             Dataset ds;
             TFImpresionAllMovsCajaVistaIngresosEgresos r(ds);
             r.SetRangoFechas(kFecha, kFecha);
             r.SetTotales(kMontoTexto, kMontoTexto, kMontoTexto);
             return ConFilas(r, ds,
                             {{"Detalle", kVariasLineas}, {"Total", Monto()}, {"DetalleS", kDescripcion},
                              {"TotalS", Monto()}});
         }},
        {"Movimientos del cierre",
         [&] {
             Dataset ds;
             TFImpresionAllMovsCierreCaja r(ds);
             r.SetDatos(kFechaHoraTexto, kFechaHoraTexto, kMontoTexto, kMontoTexto, kMontoTexto, kMontoTexto,
                        QStringLiteral("99999"));
             return ConFilas(r, ds,
                             {{"Detalle", kDescripcion}, {"Total", Monto()}, {"DetalleS", kVariasLineas},
                              {"TotalS", Monto()}});
         }},
        {"Detalle de un concepto del balance",
         [&] {
             Dataset ds;
             TFImpresionDetalleBalance r;
             r.SetRangoFechas(kFecha, kFecha);
             // This print is constructed without a dataset and receives it here, so SetDatos has
             // to come before ConFilas.
             r.SetDatos(QStringLiteral("Honorarios por administración de alquileres"), kMontoTexto, ds);
             return ConFilas(r, ds, {{"fecha", kFecha}, {"concepto", kDescripcion}, {"total", Monto()}});
         }},
        {"Balance de caja",
         [&] {
             // Incomes and expenses are read through the print's own rows.
             Dataset entradas, salidas;
             // ConFilas takes a single dataset. With two of them the rows are put in by hand, and
             // Maquetar is called directly at the end.
             Llenar(entradas, {{"concepto", kDescripcion}, {"total", Monto()}});
             Llenar(salidas, {{"concepto", kDescripcion}, {"total", Monto()}});
             TFImpresionBalanceCajaAlq r(entradas, salidas);
             r.SetDatos(QStringLiteral("28/12/2024 al 28/12/2024"), kMontoTexto, kMontoTexto, kMontoTexto, true);
             return r.Maquetar();
         }},
        {"Balance de caja por unidad de negocio",
         [&] {
             Dataset ds;
             TFImpresionBalanceCajaUN r(ds);
             // The flag comes third here, between the first total and the other two; in
             // TFImpresionBalanceCajaAlq it comes last.
             r.SetDatos(QStringLiteral("28/12/2024 al 28/12/2024"), kMontoTexto, true, kMontoTexto, kMontoTexto);
             return ConFilas(r, ds,
                             {{"UnidadNegocio", "Administración de Consorcios"}, {"TotalIngresos", Monto()},
                              {"TotalEgresos", Monto()}, {"Margen", Monto()}});
         }},
        {"Detalle de movimientos por unidad de negocio",
         [&] {
             Dataset ds;
             TFImpresionAllMovimientosUN r(ds);
             r.SetRangoFechas(kFecha, kFecha);
             return ConFilas(r, ds,
                             {{"Fecha", kFecha}, {"concepto", kDescripcion},
                              {"UnidadNegocio", "Administración de Consorcios"}, {"importe", Monto()}});
         }},
        {"Resumen mensual por unidad de negocio",
         [&] {
             Dataset ds;
             TFImpresionResumenMensualUN r(ds);
             r.SetTotales(kMontoTexto, kMontoTexto, kMontoTexto);
             return ConFilas(r, ds,
                             {{"mes", "Septiembre"}, {"anio", "2024"}, {"totalIngresos", Monto()},
                              {"totalEgresos", Monto()}, {"margen", Monto()}});
         }},
        {"Resumen de Caja Ventas",
         [&] {
             Dataset ds;
             TFImpresionCajaVentas r(ds);
             r.SetRangoFechas(kFecha, kFecha);
             r.SetRecaudadora(QStringLiteral("Cobranzas del Sur Sociedad Anónima"));
             r.SetTotales(totalesPorMoneda);
             return ConFilas(r, ds,
                             {{"fechaPago", kFecha}, {"descripcion", "Cuota 120 de 120 de la venta"},
                              {"descripcionInternaInmueble", kDireccion + " - Departamento de tres ambientes"},
                              {"monto", Monto()}, {"Moneda", kMoneda}, {"Honorarios", Monto()}});
         }},
        {"Resumen de Caja Alquileres",
         [&] {
             Dataset ds;
             TFImpresionCajaAlquileres r(ds);
             r.SetRangoFechas(kFecha, kFecha);
             r.SetRecaudadora(QStringLiteral("Cobranzas del Sur Sociedad Anónima"));
             // Two headings with two currencies each, so the summary holds four amounts.
             r.SetResumen({{QStringLiteral("Cobros de inquilinos"), totalesPorMoneda},
                           {QStringLiteral("Pagos a propietarios"), totalesPorMoneda}});
             return ConFilas(r, ds,
                             {{"fecha", kFecha}, {"descripcion", "Alquiler de septiembre de 2024 y expensas"},
                              {"Inmueble", kDireccion}, {"Inquilino", kNombre}, {"ACuenta", Monto()},
                              {"Moneda", kMoneda}});
         }},
        {"Detalle de entradas y salidas de caja",
         [&] {
             TFImpresionEntradasYSalidas r;
             r.SetRangoFechas(kFecha, kFecha);
             r.SetRecaudadora(QStringLiteral("Cobranzas del Sur Sociedad Anónima"));
             r.SetTotales(kMontoTexto, kMontoTexto, kMontoTexto);
             // The rows go into the print's own dataset, qMovimientos, so this case declares none.
             return ConFilas(r, r.qMovimientos,
                             {{"Fecha", kFecha}, {"Hora", "23:59"}, {"Concepto", kVariasLineas},
                              {"recaudadora", "Cobranzas del Sur Sociedad Anónima"}, {"Movimiento", "S"},
                              {"Monto", Monto()}});
         }},
    });

    // The quotes, in both layouts, counted in cash or not.
    DatosImpresionPresupuesto d;
    d.nombre = kNombre;
    d.direccion = kDireccion;
    d.localidad = kLocalidad;
    d.cuit = kCuit;
    d.condicionIva = QStringLiteral("IVA Responsable Inscripto");
    d.fecha = kFecha;
    d.detalle = kVariasLineas;
    // The line break makes two lines of amounts, the case in which the amounts column has to grow
    // along with the detail.
    d.detalleImportes = QStringLiteral("Materiales: 12.345.678,90\nMano de obra: 12.345.678,90");
    // Written as a plain number with a decimal point, unlike the display form 12.345.678,90 used
    // in the texts above.
    d.total = Importe::DesdeTexto(QStringLiteral("12345678.90"));
    QList<CasoImpresion> presupuestos;
    for (const bool enCaja : {false, true}) {
        // Both values are captured by copy, because the function runs later, inside Revisar, when
        // this turn's enCaja no longer exists.
        presupuestos << CasoImpresion{enCaja ? "Presupuesto genérico en caja" : "Presupuesto genérico", [d, enCaja] {
                                          TFImpresionPresupuestoGenerico r;
                                          // The captured d is const inside a lambda that is not
                                          // mutable, so the flag is set on a copy. The shared
                                          // record keeps its own value for the other cases.
                                          DatosImpresionPresupuesto x = d;
                                          x.incluirEnCaja = enCaja;
                                          r.SetDatos(x);
                                          return r.Maquetar();
                                      }};
    }
    // Takes d as filled above, with incluirEnCaja left at its initial value, so this layout is
    // tried once and not per flag.
    presupuestos << CasoImpresion{"Presupuesto FD", [d] {
                                      TFImpresionPresupuestoFD r;
                                      r.SetDatos(d);
                                      return r.Maquetar();
                                  }};
    Revisar(presupuestos);
}
