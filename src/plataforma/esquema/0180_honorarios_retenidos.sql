-- The fees an owner payment withheld from the owner, beside the fees the
-- agency bills (honorariosInmo, which its fee invoices and electronic
-- vouchers take). What the payment handed to the owner is its rents and
-- items less honorariosRetenidos. The owner payment editor withholds what it
-- bills (nothing when the fees are billed electronically apart); a
-- settlement withholds its fee rows ("Honorarios": the commission on the
-- whole rent with the VAT of the billable fees), shared among its owner
-- payments in proportion to each invoice's commission, while honorariosInmo
-- keeps each invoice's billable fees. A row written without it (Null) reads
-- as honorariosInmo.
ALTER TABLE PagosAlquilerPropEnc ADD COLUMN honorariosRetenidos @MONEY@;

-- Payments stored before: what they read as until now.
UPDATE PagosAlquilerPropEnc SET honorariosRetenidos = honorariosInmo
WHERE honorariosRetenidos IS NULL;

-- A settlement of one invoice withheld its fee rows.
UPDATE PagosAlquilerPropEnc SET honorariosRetenidos = COALESCE((
    SELECT SUM(E.monto) FROM EgresosLiquidacion E
    WHERE E.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion AND RTRIM(E.descripcion) = 'Honorarios'), 0)
WHERE idLiquidacion IS NOT NULL
  AND (SELECT COUNT(*) FROM PagosAlquilerPropEnc P
       WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion) = 1;

-- A settlement of several invoices shared its fee rows among its invoices as
-- the posting shares them, in proportion to each invoice's commission (its
-- rents' stored commissions plus its VAT) by largest remainder, a fee row
-- changed by hand included and none left withholding nothing: the step in
-- C++ of this script (Migraciones::LlenarHonorariosRetenidosDeVariasFacturas)
-- fills those. One whose payments are a free detail, or do not all keep
-- their rents while it has fee rows, keeps the billable fees above.
