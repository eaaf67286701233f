#include "owners/engine/LiquidacionDesdeConsola.h"

#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

#include <algorithm>

int LiquidarPagoAlPropietario(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler, int idPago,
                              const TPeriodoMeses &periodo, const QDate &fecha, GrabacionUnica &grabacion)
{
    // One invoice over the payment's period, composed as it stands.
    const auto liquidar = [&] {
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
        return liq.Asentar(a, grabacion);
    };
    // Composed and posted in the transaction that reads what the key finds
    // of the earlier attempts (the posting joins it and finds the same).
    Transaccion t(c);
    const GrabacionUnica::Previo previo = GrabacionUnica::Previa(c, ctx.idEmpresa, grabacion);
    // A repeat of an attempt that was recorded: the payment is taken by now,
    // so it is not composed again.
    if (previo == GrabacionUnica::Previo::Hecho) {
        t.Confirmar();
        return int(grabacion.IdPrevio());
    }
    // One recorded with other data (the payment's date or months changed
    // since): the settlement written then holds the payment. Its hand-over
    // is undone here, so that the payment is composed again with the change,
    // and the posting writes it over that settlement.
    if (previo == GrabacionUnica::Previo::Cambio)
        DevolverLiquidacionPropietario(c, ctx, int(grabacion.IdPrevio()));
    const int idLiquidacion = liquidar();
    t.Confirmar();
    return idLiquidacion;
}
