/*
 * Works out the amounts of an owner payment twice over, from values already read and as SQL text
 * for list queries. Both forms take the same branches, a payment without settlement first and then
 * one with or without a free detail, so a rule changed in one must change in the other. The SQL
 * builders nest: the handed-over amount is made from the total, which joins the invoiced amount
 * and the complement. Rounding to cents is a separate last step, applied to figures that already
 * add up.
 */
#include "shell/domain/CifrasPagoPropietario.h"

CifrasPagoPropietario CifrasEnCentavos(const CifrasPagoPropietario &cifras)
{
    const auto enCentavos = [](const Importe &i) { return i.Redondear(2, ModoRedondeo::MitadLejosDeCero); };
    CifrasPagoPropietario c = cifras;
    // Fees already shown in cents (an edit field's) leave less than a cent
    // between the total less them and what was paid.
    const bool retenidos =
        (cifras.total - cifras.honorarios - cifras.pagar).Abs() < Importe::DesdeTexto(QStringLiteral("0.01"));
    c.total = enCentavos(cifras.total);
    c.pagar = enCentavos(cifras.pagar);
    // Subtracting the rounded figures keeps the three adding up. Total 1000.005, fees 100.003 and
    // paid 900.002 become 1000.01, 900.00 and 100.01; rounded alone, the fees would be 100.00 and
    // the sum a cent short.
    c.honorarios = retenidos ? c.total - c.pagar : enCentavos(cifras.honorarios);
    return c;
}

Importe HonorariosFacturadosEnCentavos(const Importe &total, const Importe &retenidos, const Importe &facturados)
{
    // Paid is passed as exactly total less fees, so CifrasEnCentavos takes its withheld branch:
    // total 1000.005 with fees 100.003 gives 100.01.
    if (facturados == retenidos)
        return CifrasEnCentavos({total, retenidos, total - retenidos, Importe()}).honorarios;
    return facturados.Redondear(2, ModoRedondeo::MitadLejosDeCero);
}

CifrasPagoPropietario CifrasDeFacturaDeLiquidacion(const Importe &facturado, const Importe &items,
                                                  const Importe &retenidos, const Importe &complemento,
                                                  bool detalleLibre)
{
    CifrasPagoPropietario c;
    c.complemento = complemento;
    // With 900 invoiced, items of -50 and a complement of 200 the total is 1050; with a free
    // detail the items are skipped and it is 1100.
    c.total = (detalleLibre ? facturado : facturado + items) + complemento;
    c.honorarios = retenidos;
    c.pagar = c.total - c.honorarios;
    return c;
}

CifrasPagoPropietario CifrasPagoPropietarioGuardado(const Importe &total, const Importe &retenidos,
                                                   const Importe &complemento, const Importe &items,
                                                   int idLiquidacion, bool detalleLibre)
{
    // For an editor payment `items` and `complemento` are ignored: 900 stored with 100 withheld
    // gives total 1000, fees 100, paid 900.
    if (idLiquidacion > 0)
        return CifrasDeFacturaDeLiquidacion(total, items, retenidos, complemento, detalleLibre);
    // The editor stores what the owner was handed, the fees withheld apart
    // (the rent above a cap is in it: it pays no complement apart).
    return {total + retenidos, retenidos, total, Importe()};
}

QString SqlHonorariosRetenidos(const QString &alias)
{
    // Only a null falls through to the next column; a stored 0 in honorariosRetenidos stands as no
    // fees.
    return QStringLiteral("COALESCE(%1.honorariosRetenidos, %1.honorariosInmo, 0)").arg(alias);
}

QString SqlComplementoPagoPropietario(const QString &alias)
{
    return QStringLiteral("(CASE WHEN COALESCE(%1.idLiquidacion, 0) <= 0 THEN 0 ELSE COALESCE(%1.complemento, 0) END)")
        .arg(alias);
}

QString SqlTotalFacturadoPagoPropietario(const QString &alias)
{
    // A null idLiquidacion counts as an editor payment. The sum over no item lines is null, and
    // without the COALESCE around it the whole amount would be null.
    return QStringLiteral("(CASE WHEN COALESCE(%1.idLiquidacion, 0) <= 0"
                          " THEN COALESCE(%1.total, 0) + %2"
                          " WHEN COALESCE(%1.detalleLibre, 0) = 1 THEN COALESCE(%1.total, 0)"
                          " ELSE COALESCE(%1.total, 0) + COALESCE((SELECT CAST(SUM(DPP.monto) AS BIGINT)"
                          " FROM PagosAlquilerPropDet DPP WHERE DPP.idPagoAlquilerProp = %1.idPago), 0) END)")
        .arg(alias, SqlHonorariosRetenidos(alias));
}

QString SqlTotalPagoPropietario(const QString &alias)
{
    return QStringLiteral("(%1 + %2)").arg(SqlTotalFacturadoPagoPropietario(alias), SqlComplementoPagoPropietario(alias));
}

QString SqlGastosTrasladadosDeLiquidacion(const QString &alias)
{
    // The inner alias is built from the outer one (P gives PGT), so the two names differ inside
    // the subquery.
    const QString r = alias + QStringLiteral("GT");
    return QStringLiteral("(CASE WHEN COALESCE(%1.idLiquidacion, 0) <= 0 THEN 0 ELSE"
                          " COALESCE((SELECT CAST(SUM(%2.gastosTrasladados) AS BIGINT) FROM RentasPagoPropietario %2"
                          " WHERE %2.idPagoAlquilerProp = %1.idPago), 0) END)")
        .arg(alias, r);
}

QString SqlEntregadoPagoPropietario(const QString &alias)
{
    // A total of 1000 with 100 withheld and 30 transferred apart gives 930.
    return QStringLiteral("(%1 - %2 + %3)")
        .arg(SqlTotalPagoPropietario(alias), SqlHonorariosRetenidos(alias), SqlGastosTrasladadosDeLiquidacion(alias));
}

QString SqlHonorariosFacturados(const QString &alias)
{
    return QStringLiteral("(%1.idFacturaPropietario IS NOT NULL OR %1.idFacturacion IS NOT NULL)").arg(alias);
}

QString SqlFacturaElectronicaDeHonorarios(const QString &alias)
{
    // The CASE has no ELSE, so a payment listed under that key yields null.
    return QStringLiteral("(CASE WHEN NOT EXISTS (SELECT 1 FROM FacturasPropietariosDet %1FD WHERE"
                          " %1FD.idPagoAPropietario = %1.idPago AND %1FD.idFactura = %1.idFacturacion)"
                          " THEN %1.idFacturacion END)")
        .arg(alias);
}
