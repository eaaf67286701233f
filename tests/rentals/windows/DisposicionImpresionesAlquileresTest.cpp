/*
 * Builds a table of named cases and hands it to Revisar, each case a lambda that fills one print
 * and returns its layout. Record data reach a print through its constructor or SetDatos, as plain
 * structs or as Datasets; headings, optional blocks and totals go in through setters. Everything
 * is set before Maquetar is called, since its return value is what the case delivers. The values
 * come from the shared ValoresLargos set, with a few literals for what that set does not supply,
 * such as counters, month names and codes.
 */
#include "apoyo/ValoresLargos.h"

#include "collections/engine/DeudaAlquiler.h"
#include "rentals/prints/ImpresionAlquileres.h"
#include "rentals/prints/ImpresionContratoAlquiler.h"
#include "rentals/prints/ImpresionLiquidacionAlqTmp.h"
#include "rentals/windows/DeudaPorAlquiler.h"
#include "rentals/windows/DetalleDeudaAlquiler.h"
#include "rentals/windows/InformesAlquileres.h"
#include "rentals/windows/Pagares.h"

// Every print of the rentals, filled with the longest values its rows and
// totals hold, prints no text into another, across a line or out of its box.

using namespace ValoresLargos;

namespace {
// The gutter between the columns of a list print: "100.000,00" ending 1 mm
// before "Dueño Walk" reads as one phrase.
constexpr double kGuiaColumnas = 2.5;
}

TEST(DisposicionImpresionesAlquileres, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    // The struct fields below take an Importe, while the Dataset rows take the QVariant that
    // Monto() gives; unwrapping it once keeps the same amount in both kinds of case.
    const Importe monto = Monto().value<Importe>();
    Revisar({
        {"Listado de Alquileres con sus pagos",
         [&] {
             ContratoImpreso c;
             c.datos = {{"fecha", kFecha},
                        {"DescripcionInterna", "(DE1234) Departamento En " + kDireccion},
                        {"Inquilino", kNombre},
                        {"Propietario", kNombre},
                        {"DisplayFechaFinContrato", "Sin límite"},
                        {"ProxVto", kFecha},
                        {"duracionContrato", 120},
                        {"numCarpeta", 99999},
                        {"codigo", "DE12345"}};
             // A payment that covers a span of months has a far longer MesPagado than a single
             // month, so the span is what the column is measured with.
             QVariantHash pago{{"fecha", kFecha},        {"nroPago", 120},           {"DuracionContrato", 120},
                               {"MesPagado", "Septiembre 2024 a Diciembre 2025"}, {"AnioPagado", 2024}, {"cobrado", Monto()},
                               {"saldo", Monto()},       {"fechaPagoProp", kFecha}, {"numRecibo", kRecibo},
                               {"NroReciboProp", kRecibo}};
             // Two payments in each contract and two contracts in the list, so a payment line has
             // another below it and a whole contract block is followed by the next one.
             c.pagos = {pago, pago};
             TFAlquileresImp r({c, c});
             r.SetPie();
             // The payment rows given above belong to this optional detail, which is switched on
             // before the layout.
             r.MostrarDetallePagos(true);
             r.SetTitulo(QStringLiteral(" ALQUILERES QUE FINALIZAN EN LOS PROXIMOS 12 MESES."));
             return r.Maquetar();
         }},
        {"Detalles del contrato",
         [&] {
             // The print is constructed on these two Datasets, so they are declared before it and
             // outlive it: locals are destroyed in reverse order, after Maquetar has returned.
             Dataset ajustes, gastos;
             Llenar(ajustes, {{"NroMesDesde", 120}, {"NroMesHasta", 120}, {"monto", Monto()}, {"totalAlq", Monto()}});
             Llenar(gastos, {{"descripcion", kDescripcion}, {"monto", Monto()}, {"montoPagado", Monto()}});
             TFImpresionContratoAlquiler r(ajustes, gastos);
             r.SetDatos(kFechaTexto, kFechaTexto, QStringLiteral("120 meses"), "(DE1234) Departamento En " + kDireccion,
                        kNombre, kNombre, kMontoTexto + " " + kMoneda, kMontoTexto, kMontoTexto, kMontoTexto);
             r.MostrarAjustes(true);
             r.MostrarGastos(true);
             return r.Maquetar();
         }},
        {"Liquidación de alquileres temporales",
         [&] {
             Dataset lineas, extras;
             Llenar(lineas, {{"codigo", "DE12345"}, {"Direccion", kDireccion}, {"concepto", kDescripcion},
                             {"fechaInicio", kFecha}, {"fechaFin", kFecha}, {"importe", Monto()},
                             {"honorarios", Monto()}, {"aLiquidar", Monto()}});
             // The extras take the text of several lines where the settlement lines above take
             // kDescripcion, so a row that grows in height is laid out too.
             Llenar(extras, {{"concepto", kVariasLineas}, {"importe", Monto()}});
             TFImpresionLiquidacionAlqTmpGenerica r(lineas, extras);
             r.SetEncabezado(kFechaTexto, kNombre);
             r.MostrarExtras(true);
             r.SetTotales(kMontoTexto, kMontoTexto, kMontoTexto, kMontoTexto, true);
             return r.Maquetar();
         }},
        {"Detalle de deuda del inquilino",
         [&] {
             // Static storage makes the debt outlive both the lambda and the print built on it.
             // The initialiser of a static runs once, so the assignment of an empty value is what
             // gives each call a clean start.
             static DeudaDeAlquiler d;
             d = {};
             MesAdeudado m;
             m.fechaVto = kFecha;
             m.nroPago = 120;
             m.mes = 9;
             m.anio = 2024;
             m.nombreMes = QStringLiteral("Septiembre");
             // The chain gives the five amounts the same full width, so neighbouring amount
             // columns are tight at the same time.
             m.alquilerSinGastos = m.alquilerConGastos = m.montoAlquiler = m.saldoCtaCte = m.saldoAlquiler = monto;
             m.diasMora = 9999;
             m.montoMora = m.conceptosProgramados = m.total = monto;
             d.meses = {m, m};
             MesConSaldo s;
             s.fecha = kFecha;
             s.nroPago = 120;
             s.nombreMes = QStringLiteral("Septiembre");
             s.cobrado = s.saldoSinMora = s.mora = s.saldo = monto;
             s.diasMora = 9999;
             d.mesesConSaldo = {s, s};
             TFImpresionDeudaAlquiler r(d);
             r.SetEncabezado(kFechaTexto, kNombre, kNombre, "(DE1234) Departamento En " + kDireccion, kMontoTexto);
             r.MostrarMesesConSaldo(true);
             r.SetTotales(kMontoTexto, kMontoTexto, kMontoTexto, kMontoTexto, kMontoTexto);
             return r.Maquetar();
         }},
        {"Detalle de deuda por alquiler",
         [&] {
             // This case alone passes kGuiaColumnas, as its last value after an empty one, so its
             // columns are held to the 2.5 mm gutter.
             FilaDeudaPorAlquiler f;
             f.inicio = f.fin = kFechaTexto;
             f.propietario = f.inquilino = kNombre;
             f.descripcionInterna = "(DE1234) Departamento En " + kDireccion;
             f.deudaInquilino = f.deudaPropietario = monto;
             f.proxMontoAlquiler = f.montoComision = f.gastosFijos = monto;
             f.porcComision = Importe::DesdeTexto(QStringLiteral("100"));
             f.topeFacturable = monto;
             f.sigNroPago = 120;
             f.duracion = QStringLiteral("120 meses");
             TFImpresionDeudasXAlquiler r({f, f});
             r.SetDeudaTotal(kMontoTexto);
             return r.Maquetar();
         },
         {},
         kGuiaColumnas},
        {"Inquilinos por Propietario",
         [&] {
             // The print is built on a Dataset that is still empty; ConFilas then receives the
             // print, the Dataset and the row to show.
             Dataset ds;
             TFImpresionInquilinosPorPropietario r(ds);
             r.MostrarSoloActivos(true);
             // The tenants' cell is built by the window's own ListaNumerada with three long names,
             // so its numbering and line breaks are the ones used outside the test.
             return ConFilas(r, ds,
                             {{"Nombre", kNombre},
                              {"Telefonos", kTelefonos},
                              {"ListaInquilinos", InformesAlquileres::ListaNumerada({kNombre, kNombre, kNombre})}});
         }},
        {"Pagarés",
         [&] {
             TDatosPagare d;
             d.fecha = d.fechaVto = kFecha;
             d.sellado = QStringLiteral("Sellado provincial de Buenos Aires");
             d.deudor = d.acreedor = d.firmante = kNombre;
             d.moneda = kMoneda;
             d.pagadero = d.localidad = kLocalidad;
             d.direccion = kDireccion;
             d.lugar = kLocalidad;
             d.monto = Importe::DesdeTexto(QStringLiteral("12345678.90"));
             // The note numbers go from 99 to 100, so both a number of two digits and one of three
             // are given.
             d.nroDesde = 99;
             d.nroHasta = 100;
             TFImpresionPagares r;
             r.SetDatos(d);
             return r.Maquetar();
         }},
    });
}
