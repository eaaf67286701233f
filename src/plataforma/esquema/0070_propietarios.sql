-- Owner payments: what each rent handed over came to, and the two ways the
-- agency's fees on an owner payment are invoiced.
--
-- PagosAlquilerPropEnc.total is the money the owner payment hands to the
-- owner: the rents handed over plus its item lines less honorariosInmo (the
-- agency's fees, VAT included when porcIva is above 0; the VAT itself in
-- ivaHonorarios). idFacturacion holds the electronic voucher that billed the
-- fees; idFacturaPropietario the agency's own fee invoice to the owner. The
-- fees are invoiced when either is set.
ALTER TABLE PagosAlquilerPropEnc ADD COLUMN idFacturaPropietario INTEGER
    REFERENCES FacturasPropietariosEnc (idFactura);
CREATE INDEX ix_PagosAlquilerPropEnc_FacturaPropietario ON PagosAlquilerPropEnc (idFacturaPropietario);

-- One row per tenant payment an owner payment handed over, with the figures
-- of the moment it was posted (receipts of stored payments print these):
-- entregado = facturado + complemento is what the owner got for it;
-- comision and comisionFacturable the agency's commission and its billable
-- part; gastosTrasladados the expenses of a prorated month that go to the
-- invoice apart. A tenant payment is handed over once.
CREATE TABLE RentasPagoPropietario (
    idRenta @PK@,
    idPagoAlquilerProp INTEGER NOT NULL,
    idPagoAlquiler INTEGER NOT NULL,
    orden INTEGER NOT NULL DEFAULT 0,
    entregado @MONEY@ NOT NULL DEFAULT 0,
    facturado @MONEY@ NOT NULL DEFAULT 0,
    complemento @MONEY@ NOT NULL DEFAULT 0,
    comision @MONEY@ NOT NULL DEFAULT 0,
    comisionFacturable @MONEY@ NOT NULL DEFAULT 0,
    gastosTrasladados @MONEY@ NOT NULL DEFAULT 0,
    periodo VARCHAR(100),
    FOREIGN KEY (idPagoAlquilerProp) REFERENCES PagosAlquilerPropEnc (idPago) ON DELETE CASCADE,
    FOREIGN KEY (idPagoAlquiler) REFERENCES PagosAlquilerEnc (idPago)
);
CREATE UNIQUE INDEX ux_RentasPagoPropietario_PagoAlquiler ON RentasPagoPropietario (idPagoAlquiler);
CREATE INDEX ix_RentasPagoPropietario_PagoProp ON RentasPagoPropietario (idPagoAlquilerProp, orden);
