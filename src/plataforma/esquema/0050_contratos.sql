-- Rental reservations (a property held for a future tenant, with the
-- expenses agreed for the contract) and the rules of the contract's child
-- rows.
--
-- A reservation is open while activa is 1 (a Null activa counts as open);
-- turning it into a contract closes it and keeps the contract in idAlquiler.
-- idRecaudadora names the collecting entity that took the deposit (Null: the
-- agency itself); idEntradaSalida the cash row of that deposit, kept by the
-- cash book.
CREATE TABLE ReservasDeAlquiler (
    idReserva @PK@,
    fecha @DATE@ NOT NULL,
    idPersona INTEGER NOT NULL,
    idMartillero INTEGER,
    idInmueble INTEGER NOT NULL,
    fechaFirmaContrato @DATE@,
    montoReserva @MONEY@ NOT NULL DEFAULT 0,
    obs VARCHAR(250),
    activa @FLAG@ DEFAULT 1,
    idAlquiler INTEGER,
    incluirEnCaja @FLAG@ DEFAULT 0,
    idRecaudadora INTEGER,
    idEntradaSalida INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idPersona) REFERENCES Personas (idPersona),
    FOREIGN KEY (idMartillero) REFERENCES Personas (idPersona),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble),
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora),
    FOREIGN KEY (idEntradaSalida) REFERENCES ENTRADA_SALIDA (idEntradaSalida),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_ReservasDeAlquiler_Inmueble ON ReservasDeAlquiler (idInmueble, activa);
CREATE INDEX ix_ReservasDeAlquiler_Empresa ON ReservasDeAlquiler (idEmpresa, activa);
CREATE INDEX ix_ReservasDeAlquiler_Alquiler ON ReservasDeAlquiler (idAlquiler);
CREATE INDEX ix_ReservasDeAlquiler_Usuario ON ReservasDeAlquiler (idUsuario, idReserva);

-- The expenses agreed with a reservation, copied into the contract made from
-- it (a negative amount credits the deposit already paid).
CREATE TABLE ReservasDeAlquilerDet (
    idDetalle @PK@,
    idReserva INTEGER NOT NULL,
    descripcion VARCHAR(50) NOT NULL,
    monto @MONEY@ NOT NULL,
    fechaVto @DATE@,
    fechaPago @DATE@,
    montoPagado @MONEY@,
    cobrarEnNroPago INTEGER DEFAULT 0,
    idTipoGastoContrato INTEGER NOT NULL DEFAULT 1,
    FOREIGN KEY (idReserva) REFERENCES ReservasDeAlquiler (idReserva) ON DELETE CASCADE,
    FOREIGN KEY (idTipoGastoContrato) REFERENCES TiposDeGastoContrato (idTipoGasto)
);
CREATE INDEX ix_ReservasDeAlquilerDet_Reserva ON ReservasDeAlquilerDet (idReserva);

-- A person guarantees a contract once.
CREATE UNIQUE INDEX ux_GarantiasDeAlquiler_Garante ON GarantiasDeAlquiler (idAlquiler, idGarante);
