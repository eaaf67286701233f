-- A settlement is made in one currency; its owner payments carry the same.
ALTER TABLE LiquidacionesPropietarios ADD COLUMN idMoneda INTEGER;
