-- Cash books: numbered closings of the general and of the consortium cash,
-- the extra cash entries and exits every part of the program writes, quotes
-- counted in cash, the agency's own fixed expenses and the split of expenses
-- over business units.
--
-- The closing stamp: each money-movement table read by a cash book carries
-- idCierre, Null while the movement is open. General closings
-- (CierresDeCaja) and consortium closings (CierresDeCajaConsorcios) are two
-- series of keys; the two tables that both cash books read (ENTRADA_SALIDA
-- and MovimientosCtaCte) keep the consortium stamp in a column of its own,
-- idCierreCO, so that the two series never share a column. A stamped row is
-- frozen: every writer changes or deletes a row only "... AND idCierre IS
-- NULL" (and idCierreCO where the table has it).

-- ------------------------------------------------------- general closings

-- One closing of the agency's general cash. nro is the number shown to
-- users, unique and increasing per agency (gaps allowed). Times are "hh:mm".
-- saldo is totalIngresos + totalEgresos of the rows the closing stamped
-- (the previous balance is not added); totalEgresos is 0 or negative.
CREATE TABLE CierresDeCaja (
    idCierre @PK@,
    nro INTEGER NOT NULL,
    fechaIni @DATE@,
    horaIni VARCHAR(5),
    fechaFin @DATE@,
    horaFin VARCHAR(5),
    saldoAnt @MONEY@ NOT NULL DEFAULT 0,
    totalIngresos @MONEY@ NOT NULL DEFAULT 0,
    totalEgresos @MONEY@ NOT NULL DEFAULT 0,
    saldo @MONEY@ NOT NULL DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_CierresDeCaja_Nro ON CierresDeCaja (idEmpresa, nro);

-- ----------------------------------------------------- consortium closings

-- One closing of the consortium cash; aprobado (Null: pending) turns the
-- payment orders it stamped into consortium expenses.
CREATE TABLE CierresDeCajaConsorcios (
    idCierre @PK@,
    nro INTEGER NOT NULL,
    fechaIni @DATE@,
    horaIni VARCHAR(5),
    fechaFin @DATE@,
    horaFin VARCHAR(5),
    saldoAnt @MONEY@ NOT NULL DEFAULT 0,
    totalIngresos @MONEY@ NOT NULL DEFAULT 0,
    totalEgresos @MONEY@ NOT NULL DEFAULT 0,
    saldo @MONEY@ NOT NULL DEFAULT 0,
    aprobado @FLAG@,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_CierresDeCajaConsorcios_Nro ON CierresDeCajaConsorcios (idEmpresa, nro);

-- The movements a consortium closing held, copied when it was made.
CREATE TABLE CierresDeCajaConsorciosDet (
    idDetalle @PK@,
    idCierre INTEGER NOT NULL,
    fecha @DATE@,
    hora VARCHAR(5),
    movimiento VARCHAR(100),
    detalle VARCHAR(255),
    total @MONEY@ NOT NULL DEFAULT 0,
    usuario VARCHAR(50),
    excluirDeCaja @FLAG@,
    idMovimiento INTEGER,
    tipoMovimiento INTEGER,
    FOREIGN KEY (idCierre) REFERENCES CierresDeCajaConsorcios (idCierre) ON DELETE CASCADE
);
CREATE INDEX ix_CierresDeCajaConsorciosDet_Cierre ON CierresDeCajaConsorciosDet (idCierre);

-- ---------------------------------------------- the agency's fixed expenses

-- Recurring expenses of the agency itself (rent of the office, services...).
-- periodicidad 1 monthly, 2 quarterly, 3 yearly; diaVto the due day (1-30).
-- A payment is an exit of ENTRADA_SALIDA linked by idGastoFijoEmpresa.
CREATE TABLE GastosFijosEmpresa (
    idGastoFijo @PK@,
    descripcion VARCHAR(100) NOT NULL,
    monto @MONEY@ NOT NULL DEFAULT 0,
    periodicidad INTEGER NOT NULL DEFAULT 1,
    diaVto INTEGER NOT NULL DEFAULT 10 CHECK (diaVto BETWEEN 1 AND 30),
    idRecaudadora INTEGER,
    cancelado @FLAG@ DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_GastosFijosEmpresa_Empresa ON GastosFijosEmpresa (idEmpresa);

-- ------------------------------------------------- extra entries and exits

-- One money movement of a cash book outside the collection flows, in the
-- format every writer shares. Movimiento 'E' is money in, 'S' money out;
-- Monto is always 0 or positive and takes its sign from Movimiento. The row
-- belongs to the consortium cash when its collecting entity is exclusive to
-- consortia, otherwise (also without entity) to the agency's cash; idCierre
-- is the general closing that holds it, idCierreCO the consortium closing.
-- The link columns name the source another module owns; that module writes
-- and deletes the row together with its source. idPagoCO and idEgresoCO
-- name consortium rows kept by the consortium tables (no foreign key here).
-- excluirDeCaja marks a movement kept out of the formal cash.
CREATE TABLE ENTRADA_SALIDA (
    idEntradaSalida @PK@,
    Fecha @DATE@ NOT NULL,
    Hora VARCHAR(5),
    Movimiento VARCHAR(1) NOT NULL CHECK (Movimiento IN ('E', 'S')),
    Concepto VARCHAR(255),
    Monto @MONEY@ NOT NULL DEFAULT 0 CHECK (Monto >= 0),
    idCierre INTEGER,
    idCierreCO INTEGER,
    idRecaudadora INTEGER,
    idGastoFijoEmpresa INTEGER,
    idMovCtaCte INTEGER,
    idPagoCO INTEGER,
    idEgresoCO INTEGER,
    excluirDeCaja @FLAG@,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idCierre) REFERENCES CierresDeCaja (idCierre),
    FOREIGN KEY (idCierreCO) REFERENCES CierresDeCajaConsorcios (idCierre),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora),
    FOREIGN KEY (idGastoFijoEmpresa) REFERENCES GastosFijosEmpresa (idGastoFijo),
    FOREIGN KEY (idMovCtaCte) REFERENCES MovimientosCtaCte (idMovimiento),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_ENTRADA_SALIDA_Fecha ON ENTRADA_SALIDA (idEmpresa, Fecha);
CREATE INDEX ix_ENTRADA_SALIDA_Cierre ON ENTRADA_SALIDA (idEmpresa, idCierre);
CREATE INDEX ix_ENTRADA_SALIDA_CierreCO ON ENTRADA_SALIDA (idEmpresa, idCierreCO);
CREATE INDEX ix_ENTRADA_SALIDA_Recaudadora ON ENTRADA_SALIDA (idRecaudadora);
CREATE INDEX ix_ENTRADA_SALIDA_GastoFijo ON ENTRADA_SALIDA (idGastoFijoEmpresa);
CREATE INDEX ix_ENTRADA_SALIDA_MovCtaCte ON ENTRADA_SALIDA (idMovCtaCte);
CREATE INDEX ix_ENTRADA_SALIDA_PagoCO ON ENTRADA_SALIDA (idPagoCO);
CREATE INDEX ix_ENTRADA_SALIDA_EgresoCO ON ENTRADA_SALIDA (idEgresoCO);

-- Current-account movements of consortia are stamped by consortium closings.
ALTER TABLE MovimientosCtaCte ADD COLUMN idCierreCO INTEGER REFERENCES CierresDeCajaConsorcios (idCierre);
CREATE INDEX ix_MovimientosCtaCte_CierreCO ON MovimientosCtaCte (idEmpresa, idCierreCO);

-- ------------------------------------------------------------------ quotes

-- Priced offers to a client. With incluirEnCaja the quote is a receipt of
-- money and counts as an income of the general cash under its entity.
CREATE TABLE Presupuestos (
    idPresupuesto @PK@,
    fecha @DATE@,
    idPersona INTEGER NOT NULL,
    detalle TEXT,
    detalleImportes TEXT,
    total @MONEY@ NOT NULL DEFAULT 0,
    incluirEnCaja @FLAG@ DEFAULT 0,
    idRecaudadora INTEGER,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idPersona) REFERENCES Personas (idPersona),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora),
    FOREIGN KEY (idCierre) REFERENCES CierresDeCaja (idCierre),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Presupuestos_Empresa ON Presupuestos (idEmpresa, fecha);
CREATE INDEX ix_Presupuestos_Persona ON Presupuestos (idPersona);
CREATE INDEX ix_Presupuestos_Cierre ON Presupuestos (idEmpresa, idCierre);

-- ------------------------------------------------------ business units

-- Percentages (percent values) of an expense charged to the business units
-- 1 "Administración", 2 "Locación", 3 "Compra y Venta" and 4 "Proyecto y
-- dirección de obra" for expenses dated from fechaDesde to fechaHasta.
CREATE TABLE AjustesUnidadDeNegocios (
    idAjusteUN @PK@,
    fechaDesde @DATE@,
    fechaHasta @DATE@,
    porcUN1 @MONEY@ NOT NULL DEFAULT 440000,
    porcUN2 @MONEY@ NOT NULL DEFAULT 260000,
    porcUN3 @MONEY@ NOT NULL DEFAULT 180000,
    porcUN4 @MONEY@ NOT NULL DEFAULT 120000,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idusuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_AjustesUnidadDeNegocios_Empresa ON AjustesUnidadDeNegocios (idEmpresa, fechaDesde);

-- ------------------------------------------ collecting entities, completed

-- The entities' own list sorts and searches by name within the agency.
CREATE INDEX ix_EntidadesRecaudadoras_Nombre ON EntidadesRecaudadoras (idEmpresa, Nombre);
