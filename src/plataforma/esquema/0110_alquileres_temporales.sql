-- Short-stay rentals: stays of a client in a property rented by the night,
-- their payment lines and additional services, and the settlements that hand
-- the collected money over to the owners.
--
-- A stay's nights run from fechaInicio to the night before fechaFin: it ends
-- the morning of fechaFin, so another stay of the property may start that
-- day. idEstado: 1 Reservado, 2 Ocupado, 3 Finalizado, 4 Cancelado.
-- idPropietario is the owner of the property when the stay was taken; the
-- stay is settled with that owner even when the property changes hands.

-- ------------------------------------------------------------ settlements

-- One settlement of an owner's short-stay collections. total = incomes -
-- fees + extras (it may be negative). idCierre is stamped by the cash book's
-- closing; a stamped settlement is neither changed nor deleted.
CREATE TABLE LiquidacionAlqTmpEnc (
    idLiquidacionTmp @PK@,
    fecha @DATE@ NOT NULL,
    hora VARCHAR(5),
    idPropietario INTEGER NOT NULL,
    depositadoEnBanco @FLAG@ DEFAULT 0,
    obs VARCHAR(255),
    numRecibo VARCHAR(13),
    total @MONEY@ NOT NULL DEFAULT 0,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idPropietario) REFERENCES Personas (idPersona),
    FOREIGN KEY (idCierre) REFERENCES CierresDeCaja (idCierre),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_LiquidacionAlqTmpEnc_Fecha ON LiquidacionAlqTmpEnc (idEmpresa, fecha);
CREATE INDEX ix_LiquidacionAlqTmpEnc_Propietario ON LiquidacionAlqTmpEnc (idEmpresa, idPropietario);
CREATE INDEX ix_LiquidacionAlqTmpEnc_Cierre ON LiquidacionAlqTmpEnc (idEmpresa, idCierre);

-- ------------------------------------------------------------ stays

CREATE TABLE AlquilerTemporalEnc (
    idAlquiler @PK@,
    idInmueble INTEGER NOT NULL,
    idInquilino INTEGER NOT NULL,
    idPropietario INTEGER NOT NULL,
    idEstado INTEGER NOT NULL DEFAULT 1 CHECK (idEstado IN (1, 2, 3, 4)),
    fechaUltimoEstado @DATE@,
    fechaReserva @DATE@,
    fechaInicio @DATE@ NOT NULL,
    fechaFin @DATE@ NOT NULL,
    horaInicio VARCHAR(5),
    horaFin VARCHAR(5),
    precioDia @MONEY@ NOT NULL DEFAULT 0,
    idMoneda INTEGER,
    cantOcupantes INTEGER,
    cantMayores INTEGER,
    cantMenores INTEGER,
    porcComisionInmo @MONEY@ NOT NULL DEFAULT 0,
    obs TEXT,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    CHECK (fechaFin > fechaInicio),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble),
    FOREIGN KEY (idInquilino) REFERENCES Personas (idPersona),
    FOREIGN KEY (idPropietario) REFERENCES Personas (idPersona),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_AlquilerTemporalEnc_Inmueble ON AlquilerTemporalEnc (idEmpresa, idInmueble, fechaInicio);
CREATE INDEX ix_AlquilerTemporalEnc_Inicio ON AlquilerTemporalEnc (idEmpresa, fechaInicio);
CREATE INDEX ix_AlquilerTemporalEnc_Propietario ON AlquilerTemporalEnc (idEmpresa, idPropietario);

-- Money received for a stay; each line is also an income of the cash book.
-- comision is the percent of monto the agency keeps: the stay's commission
-- when the line is handed over and included in the commission, 0 when handed
-- over without commission, 100 when not handed over. idLiquidacion is the
-- settlement that handed the line over; idCierre the cash closing that holds
-- it. A line with either stamp is neither changed nor deleted.
CREATE TABLE AlquilerTemporalDet (
    idDetalle @PK@,
    idAlquilerTmp INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    hora VARCHAR(5),
    descripcion VARCHAR(100) NOT NULL,
    monto @MONEY@ NOT NULL DEFAULT 0,
    liquidar @FLAG@ NOT NULL DEFAULT 1,
    idLiquidacion INTEGER,
    comision @MONEY@ NOT NULL DEFAULT 0,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idAlquilerTmp) REFERENCES AlquilerTemporalEnc (idAlquiler),
    FOREIGN KEY (idLiquidacion) REFERENCES LiquidacionAlqTmpEnc (idLiquidacionTmp),
    FOREIGN KEY (idCierre) REFERENCES CierresDeCaja (idCierre),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_AlquilerTemporalDet_Alquiler ON AlquilerTemporalDet (idAlquilerTmp);
CREATE INDEX ix_AlquilerTemporalDet_Liquidacion ON AlquilerTemporalDet (idLiquidacion);
CREATE INDEX ix_AlquilerTemporalDet_Cierre ON AlquilerTemporalDet (idEmpresa, idCierre);

-- Additional services charged on top of the nights.
CREATE TABLE AlquilerTemporalExtras (
    idDetalle @PK@,
    idAlquilerTmp INTEGER NOT NULL,
    descripcion VARCHAR(100) NOT NULL,
    monto @MONEY@ NOT NULL DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idAlquilerTmp) REFERENCES AlquilerTemporalEnc (idAlquiler),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_AlquilerTemporalExtras_Alquiler ON AlquilerTemporalExtras (idAlquilerTmp);

-- ------------------------------------------------------------ settlement lines

-- One settled payment line: honorarios = importe x comision / 100, aLiquidar
-- = importe - honorarios. idDetalleAlqTmp is the payment line it settled.
CREATE TABLE LiquidacionAlqTmpDet (
    idDetalle @PK@,
    idLiquidacionTmp INTEGER NOT NULL,
    idDetalleAlqTmp INTEGER,
    idAlquilerTmp INTEGER NOT NULL,
    idInmueble INTEGER NOT NULL,
    fechaInicio @DATE@,
    fechaFin @DATE@,
    concepto VARCHAR(250),
    importe @MONEY@ NOT NULL DEFAULT 0,
    honorarios @MONEY@ NOT NULL DEFAULT 0,
    aLiquidar @MONEY@ NOT NULL DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idLiquidacionTmp) REFERENCES LiquidacionAlqTmpEnc (idLiquidacionTmp) ON DELETE CASCADE,
    FOREIGN KEY (idDetalleAlqTmp) REFERENCES AlquilerTemporalDet (idDetalle),
    FOREIGN KEY (idAlquilerTmp) REFERENCES AlquilerTemporalEnc (idAlquiler),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_LiquidacionAlqTmpDet_Liquidacion ON LiquidacionAlqTmpDet (idLiquidacionTmp);
CREATE INDEX ix_LiquidacionAlqTmpDet_Pago ON LiquidacionAlqTmpDet (idDetalleAlqTmp);
CREATE INDEX ix_LiquidacionAlqTmpDet_Alquiler ON LiquidacionAlqTmpDet (idAlquilerTmp);

-- Extra concepts of a settlement (a negative amount lowers the total).
CREATE TABLE LiquidacionAlqTmpExtras (
    idDetalle @PK@,
    idLiquidacionTmp INTEGER NOT NULL,
    concepto VARCHAR(250) NOT NULL,
    importe @MONEY@ NOT NULL DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idLiquidacionTmp) REFERENCES LiquidacionAlqTmpEnc (idLiquidacionTmp) ON DELETE CASCADE,
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_LiquidacionAlqTmpExtras_Liquidacion ON LiquidacionAlqTmpExtras (idLiquidacionTmp);
