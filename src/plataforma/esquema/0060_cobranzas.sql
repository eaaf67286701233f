-- Tenant collections and owner payments: the tables of both that the earlier
-- scripts did not create yet, and the mark of the tenant payments generated
-- for months before the agency used the system.
--
-- Child rows owned by one parent (lines, vouchers, incomes, expenses) go with
-- it. Columns that may hold -1 for "every" (receipt messages, settlement
-- alarms) carry no foreign key. idEntradaSalida links a programmed concept to
-- the cash row it wrote; the cash book is kept by another part of the
-- program, so the column carries no foreign key.

-- ------------------------------------------------------- tenant payments

-- 1 on the payments written by the generator of past payments: they record
-- months collected before the system was used, so the cash book does not
-- count them as money received.
ALTER TABLE PagosAlquilerEnc ADD COLUMN generado @FLAG@ NOT NULL DEFAULT 0;

-- Vouchers (receipts of fixed expenses) the tenant still has to hand in,
-- listed under the payment with which they were asked for; mes is 1 to 12.
-- An owed voucher moves forward from receipt to receipt until handed in.
CREATE TABLE ComprobantesPagoAlquiler (
    idDetalle @PK@,
    idPagoAlquiler INTEGER NOT NULL,
    descripcion VARCHAR(100),
    monto @MONEY@,
    mes INTEGER,
    anio INTEGER,
    entregado @FLAG@ NOT NULL DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idPagoAlquiler) REFERENCES PagosAlquilerEnc (idPago) ON DELETE CASCADE
);
CREATE INDEX ix_ComprobantesPagoAlquiler_Pago ON ComprobantesPagoAlquiler (idPagoAlquiler);

-- Lines of a rescission (the rescission itself is RescisionesAlquilerEnc).
CREATE TABLE RescisionesAlquilerDet (
    idDetalle @PK@,
    idRescision INTEGER NOT NULL,
    descripcion VARCHAR(100),
    monto @MONEY@,
    FOREIGN KEY (idRescision) REFERENCES RescisionesAlquilerEnc (idRescision) ON DELETE CASCADE
);
CREATE INDEX ix_RescisionesAlquilerDet_Rescision ON RescisionesAlquilerDet (idRescision);

-- The cash row written when the concept was recorded with incluirEnCaja.
ALTER TABLE ConceptosProgramadosInquilinos ADD COLUMN idEntradaSalida INTEGER;

-- Texts printed on tenant and owner receipts. idInquilino, idPropietario and
-- idTipoInmueble hold one person or type, -1 for every one, or Null when the
-- message does not go on that kind of receipt.
CREATE TABLE MensajesEnRecibos (
    idMensajeRecibo @PK@,
    mensaje VARCHAR(255) NOT NULL,
    idInquilino INTEGER DEFAULT -1,
    idPropietario INTEGER DEFAULT -1,
    idTipoInmueble INTEGER DEFAULT -1,
    activo @FLAG@ NOT NULL DEFAULT 1,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_MensajesEnRecibos_Empresa ON MensajesEnRecibos (idEmpresa, activo);

-- ------------------------------------------------- owner payments and settlements

-- Amounts scheduled for one month (mes 1 to 12) of a contract and carried
-- into the owner's settlement; idPagoAplicado is the owner payment that took
-- them.
CREATE TABLE ConceptosProgramadosPropietarios (
    idConcepto @PK@,
    idAlquiler INTEGER NOT NULL,
    descripcion VARCHAR(100),
    monto @MONEY@,
    mes INTEGER,
    anio INTEGER,
    idPagoAplicado INTEGER,
    incluirEnCaja @FLAG@ DEFAULT 0,
    idRecaudadora INTEGER,
    idEntradaSalida INTEGER,
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler),
    FOREIGN KEY (idPagoAplicado) REFERENCES PagosAlquilerPropEnc (idPago),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora)
);
CREATE INDEX ix_ConceptosProgramadosPropietarios_Alquiler ON ConceptosProgramadosPropietarios (idAlquiler, anio, mes);
CREATE INDEX ix_ConceptosProgramadosPropietarios_Pago ON ConceptosProgramadosPropietarios (idPagoAplicado);

-- Item lines of an owner payment (extra items, invoice deductions); monto is
-- added to the owner's total, charges are negative.
CREATE TABLE PagosAlquilerPropDet (
    idDetalle @PK@,
    idPagoAlquilerProp INTEGER NOT NULL,
    descripcion VARCHAR(250),
    monto @MONEY@,
    FOREIGN KEY (idPagoAlquilerProp) REFERENCES PagosAlquilerPropEnc (idPago) ON DELETE CASCADE
);
CREATE INDEX ix_PagosAlquilerPropDet_Pago ON PagosAlquilerPropDet (idPagoAlquilerProp);

-- A settlement writes one owner payment per invoice: idFactura is the number
-- of that invoice within the settlement.
CREATE UNIQUE INDEX ux_PagosAlquilerPropEnc_LiquidacionFactura ON PagosAlquilerPropEnc (idLiquidacion, idFactura);

-- Income rows of a settlement; idFactura (not a key) pairs an invoice row
-- with the owner payment of the same number.
CREATE TABLE IngresosLiquidacion (
    idIngresoLiquidacion @PK@,
    idLiquidacion INTEGER NOT NULL,
    descripcion VARCHAR(150),
    monto @MONEY@,
    idFactura INTEGER,
    FOREIGN KEY (idLiquidacion) REFERENCES LiquidacionesPropietarios (idLiquidacion) ON DELETE CASCADE
);
CREATE INDEX ix_IngresosLiquidacion_Liquidacion ON IngresosLiquidacion (idLiquidacion);

-- Expense rows of a settlement; the agency's fee row reads "Honorarios".
CREATE TABLE EgresosLiquidacion (
    idEgresoLiquidacion @PK@,
    idLiquidacion INTEGER NOT NULL,
    descripcion VARCHAR(50),
    monto @MONEY@,
    FOREIGN KEY (idLiquidacion) REFERENCES LiquidacionesPropietarios (idLiquidacion) ON DELETE CASCADE
);
CREATE INDEX ix_EgresosLiquidacion_Liquidacion ON EgresosLiquidacion (idLiquidacion);

-- Reminders shown when an owner is settled: from (anioInicial, mesInicial)
-- every month when repetir, else only that month. idAlquiler is one contract
-- of the owner or -1 for all of them.
CREATE TABLE AlarmasDeLiquidacion (
    idAlarmaLiquidacion @PK@,
    idAlarma INTEGER NOT NULL,
    descripcion VARCHAR(255),
    idPropietario INTEGER NOT NULL,
    idAlquiler INTEGER NOT NULL DEFAULT -1,
    mesInicial INTEGER,
    anioInicial INTEGER,
    repetir @FLAG@ NOT NULL DEFAULT 0,
    activa @FLAG@ NOT NULL DEFAULT 1,
    FOREIGN KEY (idAlarma) REFERENCES Alarmas (idAlarma),
    FOREIGN KEY (idPropietario) REFERENCES Personas (idPersona)
);
CREATE INDEX ix_AlarmasDeLiquidacion_Propietario ON AlarmasDeLiquidacion (idPropietario, activa);
CREATE INDEX ix_AlarmasDeLiquidacion_Alquiler ON AlarmasDeLiquidacion (idAlquiler);

-- The agency's own fee invoice to an owner for one property, and the owner
-- payments whose fees it covers.
CREATE TABLE FacturasPropietariosEnc (
    idFactura @PK@,
    fecha @DATE@,
    idPropietario INTEGER NOT NULL,
    idInmueble INTEGER NOT NULL,
    idMoneda INTEGER DEFAULT 1,
    total @MONEY@,
    nroSucursal INTEGER DEFAULT 1,
    nroComprobante INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idPropietario) REFERENCES Personas (idPersona),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_FacturasPropietariosEnc_Empresa ON FacturasPropietariosEnc (idEmpresa, nroComprobante);
CREATE INDEX ix_FacturasPropietariosEnc_Propietario ON FacturasPropietariosEnc (idPropietario);
CREATE INDEX ix_FacturasPropietariosEnc_Usuario ON FacturasPropietariosEnc (idUsuario, idFactura);

CREATE TABLE FacturasPropietariosDet (
    idFactura INTEGER NOT NULL,
    idPagoAPropietario INTEGER NOT NULL,
    PRIMARY KEY (idFactura, idPagoAPropietario),
    FOREIGN KEY (idFactura) REFERENCES FacturasPropietariosEnc (idFactura) ON DELETE CASCADE,
    FOREIGN KEY (idPagoAPropietario) REFERENCES PagosAlquilerPropEnc (idPago)
);
CREATE INDEX ix_FacturasPropietariosDet_Pago ON FacturasPropietariosDet (idPagoAPropietario);
