-- A consortium closing's detail is looked up by its closing, the kind of
-- movement and the movement's id (the approval adds the closing's approved
-- payment orders that its detail does not list yet): one index serves that
-- look-up and every read by closing alone, which the former index on the
-- closing served.
CREATE INDEX ix_CierresDeCajaConsorciosDet_Movimiento
    ON CierresDeCajaConsorciosDet (idCierre, tipoMovimiento, idMovimiento);
DROP INDEX ix_CierresDeCajaConsorciosDet_Cierre;
