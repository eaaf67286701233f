-- The rent above the billable cap that a settlement paid with an owner
-- payment's invoice, outside it. A settlement of a property type that does
-- not apply the cap to the commission invoices each rent up to the month's
-- cap and pays the rest as a "Complemento" income of the settlement (no
-- idFactura); each complement comes from one rent, so from one invoice.
-- What the owner payment handed to the owner is then its invoice and items,
-- plus complemento, less honorariosRetenidos. 0 for every other payment
-- (the owner payment editor's total already holds the whole rent).
ALTER TABLE PagosAlquilerPropEnc ADD COLUMN complemento @MONEY@ NOT NULL DEFAULT 0;

-- Payments stored before, where the settlement tells it exactly.

-- A settlement of one invoice paid its complement incomes with it.
UPDATE PagosAlquilerPropEnc SET complemento = COALESCE((
    SELECT SUM(I.monto) FROM IngresosLiquidacion I
    WHERE I.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion AND I.idFactura IS NULL
      AND SUBSTR(I.descripcion, 1, 12) = 'Complemento '), 0)
WHERE idLiquidacion IS NOT NULL
  AND (SELECT COUNT(*) FROM PagosAlquilerPropEnc P
       WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion) = 1;

-- A settlement of several invoices whose complement incomes add up to the
-- complements its rents stored: each invoice paid those of its own rents.
-- Any other (a complement taken out before posting, a rent without its
-- stored figures) keeps 0: which invoice paid what cannot be told.
UPDATE PagosAlquilerPropEnc SET complemento = (
    SELECT COALESCE(SUM(R.complemento), 0) FROM RentasPagoPropietario R
    WHERE R.idPagoAlquilerProp = PagosAlquilerPropEnc.idPago)
WHERE idLiquidacion IS NOT NULL
  AND (SELECT COUNT(*) FROM PagosAlquilerPropEnc P
       WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion) > 1
  AND NOT EXISTS (SELECT 1 FROM PagosAlquilerPropEnc P
                  WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion
                    AND NOT EXISTS (SELECT 1 FROM RentasPagoPropietario R WHERE R.idPagoAlquilerProp = P.idPago))
  AND (SELECT COALESCE(SUM(R.complemento), 0) FROM RentasPagoPropietario R
       INNER JOIN PagosAlquilerPropEnc P ON (P.idPago = R.idPagoAlquilerProp)
       WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion)
    = (SELECT COALESCE(SUM(I.monto), 0) FROM IngresosLiquidacion I
       WHERE I.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion AND I.idFactura IS NULL
         AND SUBSTR(I.descripcion, 1, 12) = 'Complemento ');
