-- Building consortia: functional units, suppliers, monthly settlements with
-- their lines and expense links, expenses and their split over the units,
-- payment orders, extra money movements, the unit debits and their payments.
--
-- Amounts follow one sign rule: a unit's debits are negative, payments
-- positive; a balance below zero is owed by the unit. Coefficients are
-- percent values held like money (amount x 10000). Every date column holds a
-- date without time. idCierre columns hold the consortium cash closing that
-- stamped the row (Null while open); a stamped row is frozen.
--
-- Audit columns (fechaAlta, fechaMod, idUsuario, idEmpresa, estado) hold the
-- dates of creation and last change, the user and agency of the last write
-- and the mode letter of that write.

-- ------------------------------------------------------------------- units

-- An apartment, shop or garage of a consortium with its owner and the
-- percentage of the consortium's expenses it bears. numero identifies the
-- unit inside its consortium (the payment code carries it), so it is unique
-- there. codExterno is the unit's code in an imported list.
CREATE TABLE CO_UnidadFuncional (
    idUnidadFuncional @PK@,
    idConsorcio INTEGER NOT NULL,
    numero INTEGER NOT NULL,
    ubicacion VARCHAR(50) NOT NULL,
    idPropietario INTEGER NOT NULL,
    coeficiente @MONEY@ NOT NULL DEFAULT 0,
    codExterno VARCHAR(50),
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idConsorcio) REFERENCES CO_Consorcios (idConsorcio),
    FOREIGN KEY (idPropietario) REFERENCES Personas (idPersona),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_CO_UnidadFuncional_Numero ON CO_UnidadFuncional (idConsorcio, numero);
CREATE INDEX ix_CO_UnidadFuncional_Propietario ON CO_UnidadFuncional (idPropietario);
CREATE INDEX ix_CO_UnidadFuncional_CodExterno ON CO_UnidadFuncional (idEmpresa, codExterno);

-- --------------------------------------------------------------- suppliers

CREATE TABLE Proveedores (
    idProveedor @PK@,
    nombre VARCHAR(100) NOT NULL,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Proveedores_Empresa ON Proveedores (idEmpresa, nombre);

-- ------------------------------------------------------------- settlements

-- One monthly settlement of a consortium: the month it corresponds to, the
-- expense period it settled (both ends included), the due dates and rates
-- copied from the consortium, the balance carried from the previous month
-- and the notes printed under its summary. segundoVto is Null when the
-- consortium has no second due date. One settlement per consortium and month.
CREATE TABLE CO_Liquidaciones (
    idLiquidacion @PK@,
    fecha @DATE@ NOT NULL,
    mes INTEGER NOT NULL,
    anio INTEGER NOT NULL,
    fecInicioGastos @DATE@ NOT NULL,
    fecFinGastos @DATE@ NOT NULL,
    primerVto @DATE@ NOT NULL,
    segundoVto @DATE@,
    interesVto @MONEY@ NOT NULL DEFAULT 0,
    interesVto2 @MONEY@ NOT NULL DEFAULT 0,
    aplicaVto2 @FLAG@ NOT NULL DEFAULT 0,
    saldoAnterior @MONEY@,
    idConsorcio INTEGER NOT NULL,
    notas TEXT,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    CHECK (mes BETWEEN 1 AND 12),
    FOREIGN KEY (idConsorcio) REFERENCES CO_Consorcios (idConsorcio),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_CO_Liquidaciones_Mes ON CO_Liquidaciones (idConsorcio, anio, mes);
CREATE INDEX ix_CO_Liquidaciones_Empresa ON CO_Liquidaciones (idEmpresa, anio, mes);

-- One line per unit of a settlement: the unit's share of each expense kind,
-- the unpaid capital and the interest carried from its account, the credit of
-- its current account used against the month (saldoUsado, positive) and the
-- amount to pay: total = comunes + extra + fondo + otros + deuda + mora -
-- saldoUsado. A line read from a spreadsheet may carry only its total and
-- -1 as unit and owner when the sheet named none, so those two columns carry
-- no foreign key. codBarra is the 56-digit payment code.
CREATE TABLE CO_DetalleLiquidacion (
    idDetalleLiquidacion @PK@,
    idLiquidacion INTEGER NOT NULL,
    idUnidadFuncional INTEGER,
    numero INTEGER,
    ubicacion VARCHAR(50),
    idPropietario INTEGER,
    coeficiente @MONEY@,
    montoComunes @MONEY@,
    montoExtra @MONEY@,
    montoFondo @MONEY@,
    montoOtros @MONEY@,
    montoDeuda @MONEY@,
    montoMora @MONEY@,
    saldoUsado @MONEY@ NOT NULL DEFAULT 0,
    total @MONEY@ NOT NULL DEFAULT 0,
    codBarra VARCHAR(56),
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idLiquidacion) REFERENCES CO_Liquidaciones (idLiquidacion),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_CO_DetalleLiquidacion_Liquidacion ON CO_DetalleLiquidacion (idLiquidacion, numero);
CREATE INDEX ix_CO_DetalleLiquidacion_Unidad ON CO_DetalleLiquidacion (idUnidadFuncional);

-- ---------------------------------------------------------- payment orders

-- A payment to a supplier on behalf of a consortium, numbered within it.
-- idTipoGasto: 0 Comunes, 1 Extraordinarias, 2 Fondo, 3 Otros. idEstado:
-- 1 Pendiente, 2 Aprobada, 3 Anulada.
CREATE TABLE CO_OrdenesDePago (
    idOrden @PK@,
    nroOrden INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    hora VARCHAR(5),
    idConsorcio INTEGER NOT NULL,
    idProveedor INTEGER,
    nrofactura VARCHAR(50),
    idTipoGasto INTEGER NOT NULL DEFAULT 0,
    concepto VARCHAR(255) NOT NULL,
    total @MONEY@ NOT NULL DEFAULT 0,
    idEstado INTEGER NOT NULL DEFAULT 1,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    CHECK (idTipoGasto BETWEEN 0 AND 3),
    CHECK (idEstado IN (1, 2, 3)),
    FOREIGN KEY (idConsorcio) REFERENCES CO_Consorcios (idConsorcio),
    FOREIGN KEY (idProveedor) REFERENCES Proveedores (idProveedor),
    FOREIGN KEY (idCierre) REFERENCES CierresDeCajaConsorcios (idCierre),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_CO_OrdenesDePago_Nro ON CO_OrdenesDePago (idConsorcio, nroOrden);
CREATE INDEX ix_CO_OrdenesDePago_Empresa ON CO_OrdenesDePago (idEmpresa, fecha);
CREATE INDEX ix_CO_OrdenesDePago_Cierre ON CO_OrdenesDePago (idEmpresa, idCierre);

-- ---------------------------------------------------------------- expenses

-- One expense of a consortium in the four kinds of the subsystem (amounts
-- may be negative). excluido: linked to the settlement but charged to
-- nobody; especificaUFs: charged by its own split over the units
-- (CO_Egresos_UnidadFuncional). idLiquidacion is the settlement that used it,
-- idOrdenDePago the payment order it comes from (at most one expense per
-- order; deleting an order leaves its expense, so no foreign key).
CREATE TABLE CO_Egresos (
    idEgreso @PK@,
    idConsorcio INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    hora VARCHAR(5),
    concepto VARCHAR(255) NOT NULL,
    montoComunes @MONEY@,
    montoExtra @MONEY@,
    montoFondo @MONEY@,
    montoOtros @MONEY@,
    excluido @FLAG@ DEFAULT 0,
    especificaUFs @FLAG@ DEFAULT 0,
    idLiquidacion INTEGER,
    idOrdenDePago INTEGER,
    idCierre INTEGER,
    excluirDeCaja @FLAG@,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idConsorcio) REFERENCES CO_Consorcios (idConsorcio),
    FOREIGN KEY (idLiquidacion) REFERENCES CO_Liquidaciones (idLiquidacion),
    FOREIGN KEY (idCierre) REFERENCES CierresDeCajaConsorcios (idCierre),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_CO_Egresos_Consorcio ON CO_Egresos (idConsorcio, idLiquidacion, fecha);
CREATE UNIQUE INDEX ux_CO_Egresos_Orden ON CO_Egresos (idOrdenDePago);
CREATE INDEX ix_CO_Egresos_Cierre ON CO_Egresos (idEmpresa, idCierre);

-- The split of one expense over the consortium's units: the unit's
-- percentage of the expense and its share of each kind.
CREATE TABLE CO_Egresos_UnidadFuncional (
    idEgresoUF @PK@,
    idEgreso INTEGER NOT NULL,
    idUnidadFuncional INTEGER NOT NULL,
    coeficiente @MONEY@ NOT NULL DEFAULT 0,
    montoComunes @MONEY@,
    montoExtra @MONEY@,
    montoFondo @MONEY@,
    montoOtros @MONEY@,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idEgreso) REFERENCES CO_Egresos (idEgreso) ON DELETE CASCADE,
    FOREIGN KEY (idUnidadFuncional) REFERENCES CO_UnidadFuncional (idUnidadFuncional),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_CO_Egresos_UnidadFuncional ON CO_Egresos_UnidadFuncional (idEgreso, idUnidadFuncional);
CREATE INDEX ix_CO_Egresos_UnidadFuncional_Unidad ON CO_Egresos_UnidadFuncional (idUnidadFuncional);

-- The expenses a settlement included.
CREATE TABLE CO_EgresosLiquidacion (
    idEgresoLiquidacion @PK@,
    idLiquidacion INTEGER NOT NULL,
    idEgreso INTEGER NOT NULL,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idLiquidacion) REFERENCES CO_Liquidaciones (idLiquidacion),
    FOREIGN KEY (idEgreso) REFERENCES CO_Egresos (idEgreso),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_CO_EgresosLiquidacion ON CO_EgresosLiquidacion (idLiquidacion, idEgreso);
CREATE INDEX ix_CO_EgresosLiquidacion_Egreso ON CO_EgresosLiquidacion (idEgreso);

-- Extra money movements of a consortium: positive adds to its balance,
-- negative takes from it.
CREATE TABLE CO_GastosExtrasConsorcio (
    idGastoExtra @PK@,
    idConsorcio INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    hora VARCHAR(5),
    descripcion VARCHAR(200) NOT NULL,
    monto @MONEY@,
    idCierre INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idConsorcio) REFERENCES CO_Consorcios (idConsorcio),
    FOREIGN KEY (idCierre) REFERENCES CierresDeCajaConsorcios (idCierre),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_CO_GastosExtrasConsorcio_Consorcio ON CO_GastosExtrasConsorcio (idConsorcio, fecha);
CREATE INDEX ix_CO_GastosExtrasConsorcio_Cierre ON CO_GastosExtrasConsorcio (idEmpresa, idCierre);

-- ------------------------------------------------------ unit debits

-- The debit a settlement leaves in a unit's account (idMovimiento gives the
-- chronological order of a unit's debits). monto is the whole amount to pay,
-- montoSinMora the same without the carried interest, montoCalculoInteres the
-- month's own capital on which interest runs after the due dates. A debit
-- with calculaIntereses 0 runs at rate 0 under the same rule (it still
-- carries its debt forward and can be paid). saldado: settled by a total
-- payment.
CREATE TABLE CO_Movimientos (
    idMovimiento @PK@,
    idUnidadFuncional INTEGER NOT NULL,
    idLiquidacion INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    concepto VARCHAR(100),
    monto @MONEY@ NOT NULL DEFAULT 0,
    montoSinMora @MONEY@ NOT NULL DEFAULT 0,
    montoCalculoInteres @MONEY@,
    calculaIntereses @FLAG@ NOT NULL DEFAULT 1,
    primerVto @DATE@ NOT NULL,
    segundoVto @DATE@,
    interes @MONEY@ NOT NULL DEFAULT 0,
    interesVto2 @MONEY@ NOT NULL DEFAULT 0,
    aplicaVto2 @FLAG@ NOT NULL DEFAULT 0,
    saldado @FLAG@ NOT NULL DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idUnidadFuncional) REFERENCES CO_UnidadFuncional (idUnidadFuncional),
    FOREIGN KEY (idLiquidacion) REFERENCES CO_Liquidaciones (idLiquidacion),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_CO_Movimientos_Liquidacion ON CO_Movimientos (idLiquidacion, idUnidadFuncional);
CREATE INDEX ix_CO_Movimientos_Unidad ON CO_Movimientos (idUnidadFuncional, idMovimiento);

-- Payments of a unit debit (idPagoMovimiento gives their order). monto is
-- the debt at the payment date with interest (negative), intereses the
-- interest charged and total the amount paid (both positive), saldo what is
-- left (negative, 0 after a total payment) and baseCalInteres the capital on
-- which later interest runs.
CREATE TABLE CO_PagosMovimiento (
    idPagoMovimiento @PK@,
    idMovimiento INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    hora VARCHAR(5),
    monto @MONEY@ NOT NULL DEFAULT 0,
    intereses @MONEY@ NOT NULL DEFAULT 0,
    total @MONEY@ NOT NULL DEFAULT 0,
    baseCalInteres @MONEY@,
    saldo @MONEY@ NOT NULL DEFAULT 0,
    nroRecibo VARCHAR(50),
    depositadoEnBanco @FLAG@ DEFAULT 0,
    codTransBanco VARCHAR(50),
    idCierre INTEGER,
    excluirDeCaja @FLAG@ DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idMovimiento) REFERENCES CO_Movimientos (idMovimiento),
    FOREIGN KEY (idCierre) REFERENCES CierresDeCajaConsorcios (idCierre),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_CO_PagosMovimiento_Movimiento ON CO_PagosMovimiento (idMovimiento, idPagoMovimiento);
CREATE INDEX ix_CO_PagosMovimiento_Fecha ON CO_PagosMovimiento (idEmpresa, fecha);
CREATE INDEX ix_CO_PagosMovimiento_Cierre ON CO_PagosMovimiento (idEmpresa, idCierre);

-- Current-account movements of a consortium settlement go with it.
CREATE INDEX ix_MovimientosCtaCte_LiquidacionCO ON MovimientosCtaCte (idLiquidacionCO);
