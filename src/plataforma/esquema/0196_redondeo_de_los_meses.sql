-- What a tenant payment of several months charges besides the sum of its
-- figures so that it charges, in cents, what its months paid one at a time
-- charge: each month's amount rounded to the cent on its own, less their
-- sum rounded once (a whole number of cents, of either sign). Its total
-- holds it; the owner's figures and the rent collected read the payment
-- without it. NULL for a payment of one month and for every payment stored
-- before: read as 0, as they were charged.
ALTER TABLE PagosAlquilerEnc ADD COLUMN redondeoMeses @MONEY@;
