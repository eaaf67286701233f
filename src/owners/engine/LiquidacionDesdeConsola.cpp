#include "owners/engine/LiquidacionDesdeConsola.h"

#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Errores.h"

#include <algorithm>

int LiquidarPagoAlPropietario(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler, int idPago,
                              const TPeriodoMeses &periodo, const QDate &fecha, GrabacionUnica &grabacion)
{
    // One invoice over the payment's period, composed as it stands when the
    // keyed save writes it: a repeat of an attempt that was recorded
    // composes nothing (the payment is taken by now), and a change of one
    // recorded with other data (the payment's date or months changed since)
    // composes it once that attempt's settlement has given it back.
    return GrabarLiquidacionPropietario(c, ctx, grabacion, [&](const GrabacionUnica::Destino &destino) {
        TLiquidacionPropietario liq(ctx, &c);
        liq.Rentas().AgregarPagosElegidos({idPago});
        if (liq.Alquileres().isEmpty())
            throw ErrorVardelia(QStringLiteral("El pago ya fue liquidado al propietario."));
        const TPersona &duenio = alquiler.Inmueble.Propietario;
        TLiquidacionPropietario::DatosGeneracion d;
        d.pagosPorFactura = 9999;
        d.idPropietario = duenio.idPersona;
        d.idCondIVA = duenio.idCondIVA;
        // A collecting entity issues its own receipts: no VAT of the agency.
        if (alquiler.idRecaudadora <= 0 && ctx.empresa.facturaIva)
            d.porcIva = ctx.empresa.porcIva;
        d.periodo = periodo;
        d.fecha = fecha;
        liq.Generar(d);
        TLiquidacionPropietario::DatosAsiento a;
        a.fecha = fecha;
        a.idRecaudadora = std::max(0, alquiler.idRecaudadora);
        return liq.Escribir(a, destino);
    });
}
