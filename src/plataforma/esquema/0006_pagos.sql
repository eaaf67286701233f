-- Tenant payments, contract expenses, programmed tenant concepts, rent
-- advances, rescissions, current-account movements and the owner payment and
-- settlement headers: the tables the contract object and the business
-- routines read.
--
-- idCierre columns hold the cash closing that stamped the row (Null while
-- open); idFacturacion / idReciboElectronico the electronic voucher;
-- idUnidadFuncional and idLiquidacionCO a consortium unit and settlement.
-- Those tables are kept by the cash, invoicing and consortium parts of the
-- program, so these columns carry no foreign key here.

-- --------------------------------------------------- owner settlements

CREATE TABLE LiquidacionesPropietarios (
    idLiquidacion @PK@,
    idPropietario INTEGER NOT NULL,
    fecha @DATE@,
    hora VARCHAR(5),
    total @MONEY@,
    mesLiquidado INTEGER,
    anioLiquidado INTEGER,
    mesLiquidadoHasta INTEGER,
    anioLiquidadoHasta INTEGER,
    idCondIVA VARCHAR(2),
    depositadoEnBanco @FLAG@ DEFAULT 0,
    porcIva @MONEY@ DEFAULT 0,
    idRecaudadora INTEGER,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idPropietario) REFERENCES Personas (idPersona),
    FOREIGN KEY (idCondIVA) REFERENCES CondicionesIva (idCondIva),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_LiquidacionesPropietarios_Propietario ON LiquidacionesPropietarios (idPropietario);
CREATE INDEX ix_LiquidacionesPropietarios_Usuario ON LiquidacionesPropietarios (idUsuario, idLiquidacion);
CREATE INDEX ix_LiquidacionesPropietarios_Cierre ON LiquidacionesPropietarios (idEmpresa, idCierre);

-- Owner payments (owner receipts). A settlement deletes its header before
-- its payments, so the link to the settlement is cleared on delete.
-- idFactura is the number of the invoice within its settlement (not a key);
-- idFacturacion holds an electronic voucher or a fee invoice.
CREATE TABLE PagosAlquilerPropEnc (
    idPago @PK@,
    fecha @DATE@,
    mesPagado INTEGER,
    anioPagado INTEGER,
    mesPagadoHasta INTEGER,
    anioPagadoHasta INTEGER,
    honorariosInmo @MONEY@,
    total @MONEY@,
    idPropietario INTEGER NOT NULL,
    idMoneda INTEGER,
    obs VARCHAR(255),
    numRecibo VARCHAR(13),
    idRecaudadora INTEGER,
    idCondIVA VARCHAR(2),
    detalleLibre @FLAG@ DEFAULT 0,
    idLiquidacion INTEGER,
    idFactura INTEGER,
    idFacturacion INTEGER,
    porcIva @MONEY@,
    ivaHonorarios @MONEY@,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idPropietario) REFERENCES Personas (idPersona),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora),
    FOREIGN KEY (idCondIVA) REFERENCES CondicionesIva (idCondIva),
    FOREIGN KEY (idLiquidacion) REFERENCES LiquidacionesPropietarios (idLiquidacion) ON DELETE SET NULL
);
CREATE INDEX ix_PagosAlquilerPropEnc_Propietario ON PagosAlquilerPropEnc (idPropietario);
CREATE INDEX ix_PagosAlquilerPropEnc_Liquidacion ON PagosAlquilerPropEnc (idLiquidacion, idFactura);
CREATE INDEX ix_PagosAlquilerPropEnc_Usuario ON PagosAlquilerPropEnc (idUsuario, idPago);

-- ------------------------------------------------------- tenant payments

-- One tenant receipt for one contract month (nroPago, 1 is the first month)
-- or a run of months (up to nroPagoHasta). pagado 0 marks a guaranteed rent
-- the agency paid to the owner and the tenant still owes. fechaProxVto is
-- the due date of the month after the last one covered.
CREATE TABLE PagosAlquilerEnc (
    idPago @PK@,
    idAlquiler INTEGER NOT NULL,
    fecha @DATE@,
    hora VARCHAR(5),
    fechaProxVto @DATE@,
    nroPago INTEGER,
    nroPagoHasta INTEGER,
    nroMesPagado INTEGER,
    nroMesPagadoHasta INTEGER,
    AnioPagado INTEGER,
    AnioPagadoHasta INTEGER,
    montoMora @MONEY@,
    total @MONEY@,
    obs VARCHAR(255),
    pagado @FLAG@,
    numRecibo VARCHAR(13),
    montoAlquiler @MONEY@,
    idMoneda INTEGER,
    porcComisionInmo @MONEY@,
    ajusteComision @MONEY@,
    porcComisionFacturable @MONEY@,
    topeFacturable @MONEY@,
    montoAlquilerConDesctos @MONEY@,
    saldoUsadoCtaCte @MONEY@,
    aCuenta @MONEY@,
    depositadoEnBanco @FLAG@,
    montoAlquilerCobrado @MONEY@,
    idFacturacion INTEGER,
    idReciboElectronico INTEGER,
    idPagoApropietario INTEGER,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idPagoApropietario) REFERENCES PagosAlquilerPropEnc (idPago)
);
CREATE INDEX ix_PagosAlquilerEnc_AlquilerNro ON PagosAlquilerEnc (idAlquiler, nroPago);
CREATE INDEX ix_PagosAlquilerEnc_AlquilerMes ON PagosAlquilerEnc (idAlquiler, AnioPagado, nroMesPagado);
CREATE INDEX ix_PagosAlquilerEnc_PagoProp ON PagosAlquilerEnc (idPagoApropietario);
CREATE INDEX ix_PagosAlquilerEnc_Usuario ON PagosAlquilerEnc (idUsuario, idPago);
CREATE INDEX ix_PagosAlquilerEnc_Cierre ON PagosAlquilerEnc (idEmpresa, idCierre);

-- Expenses of a contract (fees, stamp duty, deposits...). cobrarEnNroPago is
-- the contract month whose payment charges it (0: outside the monthly
-- payments); idPagoCobrado the payment that charged it. A Null
-- retieneInmobiliaria counts as true (the agency keeps the deposit).
CREATE TABLE GastosNuevoAlquiler (
    idGasto @PK@,
    idAlquiler INTEGER NOT NULL,
    idTipoGastoContrato INTEGER NOT NULL DEFAULT 1,
    descripcion VARCHAR(50) NOT NULL,
    monto @MONEY@ NOT NULL,
    fechaVto @DATE@,
    fechaPago @DATE@,
    montoPagado @MONEY@,
    cobrarEnNroPago INTEGER DEFAULT 0,
    idPagoCobrado INTEGER,
    retieneInmobiliaria @FLAG@,
    numRecibo VARCHAR(13),
    idFacturacion INTEGER,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler),
    FOREIGN KEY (idTipoGastoContrato) REFERENCES TiposDeGastoContrato (idTipoGasto),
    FOREIGN KEY (idPagoCobrado) REFERENCES PagosAlquilerEnc (idPago),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_GastosNuevoAlquiler_Alquiler ON GastosNuevoAlquiler (idAlquiler, cobrarEnNroPago);
CREATE INDEX ix_GastosNuevoAlquiler_Pago ON GastosNuevoAlquiler (idPagoCobrado);
CREATE INDEX ix_GastosNuevoAlquiler_Cierre ON GastosNuevoAlquiler (idEmpresa, idCierre);

-- Charges scheduled for one month (mes 1 to 12) of a contract, paid with
-- that month's rent; idPagoAplicado is the payment that charged it.
CREATE TABLE ConceptosProgramadosInquilinos (
    idConcepto @PK@,
    idAlquiler INTEGER NOT NULL,
    descripcion VARCHAR(100),
    monto @MONEY@,
    mes INTEGER,
    anio INTEGER,
    idPagoAplicado INTEGER,
    incluirEnCaja @FLAG@ DEFAULT 0,
    idRecaudadora INTEGER,
    entregaPagoAlProp @FLAG@ DEFAULT 0,
    trasladaMontoAFactura @FLAG@ DEFAULT 0,
    incluirEnComision @FLAG@ DEFAULT 0,
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler),
    FOREIGN KEY (idPagoAplicado) REFERENCES PagosAlquilerEnc (idPago),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora)
);
CREATE INDEX ix_ConceptosProgramadosInquilinos_Alquiler ON ConceptosProgramadosInquilinos (idAlquiler, anio, mes);

-- Rent received in advance for a month (mes 1 to 12); idPagoAplicado is the
-- payment that applied it. Advances go with their contract.
CREATE TABLE AdelantosAlquiler (
    idAdelanto @PK@,
    fecha @DATE@,
    idAlquiler INTEGER NOT NULL,
    descripcion VARCHAR(50),
    monto @MONEY@,
    mes INTEGER,
    anio INTEGER,
    idPagoAplicado INTEGER,
    idMovimientoES INTEGER,
    depositadoEnBanco @FLAG@ DEFAULT 0,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler) ON DELETE CASCADE,
    FOREIGN KEY (idPagoAplicado) REFERENCES PagosAlquilerEnc (idPago) ON DELETE SET NULL
);
CREATE INDEX ix_AdelantosAlquiler_Alquiler ON AdelantosAlquiler (idAlquiler, anio, mes);
CREATE INDEX ix_AdelantosAlquiler_Cierre ON AdelantosAlquiler (idEmpresa, idCierre);

-- Lines of a tenant payment. A Null flag counts as false; a Null
-- idGastoFijoGenerico is a line without generic kind. imprimible 1 leaves
-- the line out of the receipt's itemised lines.
CREATE TABLE PagosAlquilerDet (
    idDetalle @PK@,
    idPagoAlquiler INTEGER NOT NULL,
    descripcion VARCHAR(100),
    monto @MONEY@,
    idGastoFijoGenerico INTEGER,
    entregaPagoAlProp @FLAG@,
    trasladaMontoAFactura @FLAG@,
    incluirEnComision @FLAG@,
    idGastoContrato INTEGER,
    idConceptoProgramado INTEGER,
    imprimible @FLAG@,
    idAdelanto INTEGER,
    FOREIGN KEY (idPagoAlquiler) REFERENCES PagosAlquilerEnc (idPago) ON DELETE CASCADE,
    FOREIGN KEY (idGastoFijoGenerico) REFERENCES GastosFijosGenericos (idGastoFijoGenerico),
    FOREIGN KEY (idGastoContrato) REFERENCES GastosNuevoAlquiler (idGasto),
    FOREIGN KEY (idConceptoProgramado) REFERENCES ConceptosProgramadosInquilinos (idConcepto),
    FOREIGN KEY (idAdelanto) REFERENCES AdelantosAlquiler (idAdelanto)
);
CREATE INDEX ix_PagosAlquilerDet_Pago ON PagosAlquilerDet (idPagoAlquiler);

-- Partial payments of the balance of one tenant payment.
CREATE TABLE PagosACuentaDePagoAlquiler (
    idDetalle @PK@,
    idPagoAlquiler INTEGER NOT NULL,
    fecha @DATE@,
    hora VARCHAR(5),
    saldoAlaFecha @MONEY@,
    moraAlaFecha @MONEY@,
    aCuenta @MONEY@,
    saldoUnificado @MONEY@,
    nroRecibo VARCHAR(50),
    depositadoEnBanco @FLAG@ DEFAULT 0,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idPagoAlquiler) REFERENCES PagosAlquilerEnc (idPago) ON DELETE CASCADE
);
CREATE INDEX ix_PagosACuentaDePagoAlquiler_Pago ON PagosACuentaDePagoAlquiler (idPagoAlquiler);
CREATE INDEX ix_PagosACuentaDePagoAlquiler_Cierre ON PagosACuentaDePagoAlquiler (idEmpresa, idCierre);

-- The programmed early end of a contract (at most one per contract):
-- nroPago is the payment in which it takes effect, mes (0 = January) and
-- anio the month it corresponds to.
CREATE TABLE RescisionesAlquilerEnc (
    idRescision @PK@,
    idAlquiler INTEGER NOT NULL,
    fecha @DATE@,
    motivo VARCHAR(100),
    nroPago INTEGER,
    mes INTEGER,
    anio INTEGER,
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler)
);
CREATE UNIQUE INDEX ux_RescisionesAlquilerEnc_Alquiler ON RescisionesAlquilerEnc (idAlquiler);

-- --------------------------------------------------------- current accounts

-- Movements of a person's current account: tipo "E" is in the person's
-- favour and adds, any other tipo subtracts; monto is always positive.
-- idAlquiler holds -1 on the rows the program writes (no foreign key).
-- Consortium movements carry the consortium and its unit.
CREATE TABLE MovimientosCtaCte (
    idMovimiento @PK@,
    tipo VARCHAR(1) NOT NULL DEFAULT 'E',
    idPersona INTEGER NOT NULL,
    idAlquiler INTEGER DEFAULT -1,
    idConsorcio INTEGER,
    idUnidadFuncional INTEGER,
    nroRecibo VARCHAR(50),
    fecha @DATE@,
    hora VARCHAR(5),
    depositadoEnBanco @FLAG@ DEFAULT 0,
    codTransBanco VARCHAR(50),
    concepto VARCHAR(255),
    monto @MONEY@ NOT NULL,
    idPagoAlquiler INTEGER,
    idMoneda INTEGER DEFAULT 1,
    idLiquidacionCO INTEGER,
    excluirDeCaja @FLAG@,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idPersona) REFERENCES Personas (idPersona),
    FOREIGN KEY (idConsorcio) REFERENCES CO_Consorcios (idConsorcio),
    FOREIGN KEY (idPagoAlquiler) REFERENCES PagosAlquilerEnc (idPago),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_MovimientosCtaCte_Persona ON MovimientosCtaCte (idPersona, idAlquiler);
CREATE INDEX ix_MovimientosCtaCte_Unidad ON MovimientosCtaCte (idUnidadFuncional);
CREATE INDEX ix_MovimientosCtaCte_Consorcio ON MovimientosCtaCte (idConsorcio, idUnidadFuncional);
CREATE INDEX ix_MovimientosCtaCte_Pago ON MovimientosCtaCte (idPagoAlquiler);
CREATE INDEX ix_MovimientosCtaCte_Usuario ON MovimientosCtaCte (idUsuario, idMovimiento);
CREATE INDEX ix_MovimientosCtaCte_Cierre ON MovimientosCtaCte (idEmpresa, idCierre);
