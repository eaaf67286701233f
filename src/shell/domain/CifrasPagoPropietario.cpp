#include "shell/domain/CifrasPagoPropietario.h"

CifrasPagoPropietario CifrasDeFacturaDeLiquidacion(const Importe &facturado, const Importe &items,
                                                  const Importe &retenidos, bool detalleLibre)
{
    CifrasPagoPropietario c;
    c.total = detalleLibre ? facturado : facturado + items;
    c.honorarios = retenidos;
    c.pagar = c.total - c.honorarios;
    return c;
}

CifrasPagoPropietario CifrasPagoPropietarioGuardado(const Importe &total, const Importe &retenidos,
                                                   const Importe &items, int idLiquidacion, bool detalleLibre)
{
    if (idLiquidacion > 0)
        return CifrasDeFacturaDeLiquidacion(total, items, retenidos, detalleLibre);
    // The editor stores what the owner was handed, the fees withheld apart.
    return {total + retenidos, retenidos, total};
}

QString SqlHonorariosRetenidos(const QString &alias)
{
    return QStringLiteral("COALESCE(%1.honorariosRetenidos, %1.honorariosInmo, 0)").arg(alias);
}

QString SqlTotalPagoPropietario(const QString &alias)
{
    return QStringLiteral("(CASE WHEN COALESCE(%1.idLiquidacion, 0) <= 0"
                          " THEN COALESCE(%1.total, 0) + %2"
                          " WHEN COALESCE(%1.detalleLibre, 0) = 1 THEN COALESCE(%1.total, 0)"
                          " ELSE COALESCE(%1.total, 0) + COALESCE((SELECT CAST(SUM(DPP.monto) AS BIGINT)"
                          " FROM PagosAlquilerPropDet DPP WHERE DPP.idPagoAlquilerProp = %1.idPago), 0) END)")
        .arg(alias, SqlHonorariosRetenidos(alias));
}

QString SqlEntregadoPagoPropietario(const QString &alias)
{
    return QStringLiteral("(%1 - %2)").arg(SqlTotalPagoPropietario(alias), SqlHonorariosRetenidos(alias));
}
