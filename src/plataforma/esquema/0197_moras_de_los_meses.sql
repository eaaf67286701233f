-- The late fee of each month of a tenant payment of several months, as a
-- payment of that month alone would carry it, stored by the posting with the
-- payment while its late fee is theirs (a late fee typed by hand is the
-- payment's whole and stores none). The payment's rows in cents are the sums
-- of its months' rows, its late fee the sum of these each in cents. A
-- payment stored before has none and is read as it was. nroPago is the
-- month's payment number.
CREATE TABLE PagosAlquilerMoraMes (
    idPagoAlquiler INTEGER NOT NULL,
    nroPago INTEGER NOT NULL,
    montoMora @MONEY@ NOT NULL,
    PRIMARY KEY (idPagoAlquiler, nroPago),
    FOREIGN KEY (idPagoAlquiler) REFERENCES PagosAlquilerEnc (idPago) ON DELETE CASCADE
);
