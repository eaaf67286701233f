#include "shell/domain/CifrasPagoPropietario.h"

CifrasPagoPropietario CifrasDeFacturaDeLiquidacion(const Importe &facturado, const Importe &items,
                                                  const Importe &honorarios, bool detalleLibre)
{
    CifrasPagoPropietario c;
    c.total = detalleLibre ? facturado : facturado + items;
    c.honorarios = honorarios;
    c.pagar = c.total - c.honorarios;
    return c;
}

CifrasPagoPropietario CifrasPagoPropietarioGuardado(const Importe &total, const Importe &honorarios,
                                                   const Importe &items, int idLiquidacion, bool detalleLibre)
{
    if (idLiquidacion > 0)
        return CifrasDeFacturaDeLiquidacion(total, items, honorarios, detalleLibre);
    // The editor stores what the owner was handed, the fees withheld apart.
    return {total + honorarios, honorarios, total};
}

QString SqlTotalPagoPropietario(const QString &alias)
{
    return QStringLiteral("(CASE WHEN COALESCE(%1.idLiquidacion, 0) <= 0"
                          " THEN COALESCE(%1.total, 0) + COALESCE(%1.honorariosInmo, 0)"
                          " WHEN COALESCE(%1.detalleLibre, 0) = 1 THEN COALESCE(%1.total, 0)"
                          " ELSE COALESCE(%1.total, 0) + COALESCE((SELECT CAST(SUM(DPP.monto) AS BIGINT)"
                          " FROM PagosAlquilerPropDet DPP WHERE DPP.idPagoAlquilerProp = %1.idPago), 0) END)")
        .arg(alias);
}

QString SqlEntregadoPagoPropietario(const QString &alias)
{
    return QStringLiteral("(%1 - COALESCE(%2.honorariosInmo, 0))").arg(SqlTotalPagoPropietario(alias), alias);
}
