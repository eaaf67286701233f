-- A sale keeps in seniaReserva the deposit of the reservation it came from,
-- 0 included, and nothing (Null) when it was made without a reservation.
-- Sales stored before kept 0 in both cases: those that no reservation names
-- and that have no deposit currency had none.
UPDATE Ventas SET seniaReserva = NULL
WHERE seniaReserva = 0
  AND idMonedaSenia IS NULL
  AND NOT EXISTS (SELECT 1 FROM ReservasDeVenta R WHERE R.idVenta = Ventas.idVenta);
