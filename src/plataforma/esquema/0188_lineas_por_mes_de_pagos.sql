-- The lines of each month of a tenant payment of several months, as a
-- payment of that month alone would carry them, stored by the posting: the
-- month's fixed expenses (which the payment's own lines sum into one line
-- per kind over its months; idGastoFijoGenerico NULL for an expense without
-- kind) and its proportional discounts. The
-- owner's figures of such a payment give each month what it alone would
-- give (in a prorated month the expenses follow the contract's days) from
-- them; a payment of several months stored before has none and is read as
-- it was. nroPago is the month's payment number.
CREATE TABLE PagosAlquilerDetMes (
    idDetalleMes @PK@,
    idPagoAlquiler INTEGER NOT NULL,
    nroPago INTEGER NOT NULL,
    monto @MONEY@ NOT NULL,
    idGastoFijoGenerico INTEGER,
    entregaPagoAlProp @FLAG@ NOT NULL DEFAULT 0,
    trasladaMontoAFactura @FLAG@ NOT NULL DEFAULT 0,
    incluirEnComision @FLAG@ NOT NULL DEFAULT 0,
    FOREIGN KEY (idPagoAlquiler) REFERENCES PagosAlquilerEnc (idPago) ON DELETE CASCADE,
    FOREIGN KEY (idGastoFijoGenerico) REFERENCES GastosFijosGenericos (idGastoFijoGenerico)
);
CREATE INDEX ix_PagosAlquilerDetMes_Pago ON PagosAlquilerDetMes (idPagoAlquiler);
