-- Collecting entities, consortia (with their receipt counters) and rental
-- contracts with the child rows the contract object reads.
--
-- Receipt counters hold the last number used; a Null branch or counter of a
-- collecting entity means its series is not set up (read as -1). They are
-- advanced in place inside the transaction that writes the receipt.

-- ------------------------------------------------------ collecting entities

-- Cash boxes and accounts of the agency. enteFiscal entities group rentals
-- and issue receipts with their own letterhead and series; an entity with
-- exclusivoConsorcios belongs to the consortium cash only.
CREATE TABLE EntidadesRecaudadoras (
    idRecaudadora @PK@,
    Nombre VARCHAR(100) NOT NULL,
    sumaComoEntrada @FLAG@ DEFAULT 0,
    restaComoSalida @FLAG@ DEFAULT 0,
    divideGanancias @FLAG@ DEFAULT 0,
    porcentajeGanancias @MONEY@ NOT NULL DEFAULT 0,
    enteFiscal @FLAG@ DEFAULT 0,
    exclusivoConsorcios @FLAG@ DEFAULT 0,
    imprimeHonorarios @FLAG@ DEFAULT 0,
    razonSocial VARCHAR(100),
    direccion VARCHAR(100),
    telefonos VARCHAR(100),
    horarios VARCHAR(100),
    dias VARCHAR(100),
    rutaLogo VARCHAR(255),
    cuit VARCHAR(50),
    ingBrutos VARCHAR(50),
    inicioActividad VARCHAR(50),
    codPostal VARCHAR(50),
    idPais INTEGER,
    idProvincia INTEGER,
    idLocalidad INTEGER,
    idCondIva VARCHAR(2),
    NumSucursalInq INTEGER,
    NumReciboInq INTEGER,
    NumSucursalProp INTEGER,
    NumReciboProp INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idPais) REFERENCES Paises (idPais),
    FOREIGN KEY (idProvincia) REFERENCES Provincias (idProvincia),
    FOREIGN KEY (idLocalidad) REFERENCES Localidades (idLocalidad),
    FOREIGN KEY (idCondIva) REFERENCES CondicionesIva (idCondIva),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_EntidadesRecaudadoras_Empresa ON EntidadesRecaudadoras (idEmpresa);

-- ----------------------------------------------------------------- consortia

-- Building consortia administered by the agency. NroSucursal (Null read as
-- 1) and NroRecibo (Null read as 0) are the consortium's receipt series,
-- NroOrden (Null read as 0) the last payment-order number. Interest rates
-- are percent values.
CREATE TABLE CO_Consorcios (
    idConsorcio @PK@,
    nombre VARCHAR(100) NOT NULL,
    direccion VARCHAR(100) NOT NULL,
    idPais INTEGER NOT NULL,
    idProvincia INTEGER NOT NULL,
    idLocalidad INTEGER NOT NULL,
    telefonos VARCHAR(100),
    cuit VARCHAR(50),
    ingresosBrutos VARCHAR(50),
    inicioActividades VARCHAR(50),
    IdCondIva VARCHAR(2) DEFAULT 'RI',
    imprimirRazonSocial @FLAG@ DEFAULT 0,
    interesVto @MONEY@ NOT NULL DEFAULT 30000,
    primerVto INTEGER NOT NULL DEFAULT 10,
    aplicaVto2 @FLAG@ DEFAULT 0,
    interesVto2 @MONEY@ DEFAULT 50000,
    segundoVto INTEGER DEFAULT 15,
    calcularInteresPorDia @FLAG@ DEFAULT 0,
    decimalesCoef INTEGER DEFAULT 2,
    margenSupImpCobros INTEGER,
    plantillaNotas TEXT,
    NroSucursal INTEGER,
    NroRecibo INTEGER,
    NroOrden INTEGER,
    rutaLogo VARCHAR(250),
    rutaLogoWeb VARCHAR(250),
    dadoDeBaja @FLAG@ DEFAULT 0,
    ordenGastos INTEGER,
    generarCodBarra @FLAG@,
    fontNameNotas VARCHAR(50),
    fontSizeNotas INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idPais) REFERENCES Paises (idPais),
    FOREIGN KEY (idProvincia) REFERENCES Provincias (idProvincia),
    FOREIGN KEY (idLocalidad) REFERENCES Localidades (idLocalidad),
    FOREIGN KEY (IdCondIva) REFERENCES CondicionesIva (idCondIva),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_CO_Consorcios_Empresa ON CO_Consorcios (idEmpresa);
CREATE INDEX ix_CO_Consorcios_Usuario ON CO_Consorcios (idUsuario, idConsorcio);

-- ------------------------------------------------------------------ contracts

-- Kinds of contract expense, read only for the program: 1 is proposed for a
-- new expense, 6 is the reservation deposit, 7 the security deposit.
CREATE TABLE TiposDeGastoContrato (
    idTipoGasto @PK@,
    descripcion VARCHAR(50) NOT NULL
);

-- Rental contracts. idRecaudadora names the collecting entity that issues
-- the tenant receipts; Null, -1 or 0 mean the agency itself, so it carries no
-- foreign key. duracionContrato is in months (0: no fixed length). The
-- commission percentages, the late-fee percentage and the caps are percent
-- values and amounts. descInternaInmueble and NombrePropietario freeze the
-- property text and the owner's name when the contract ends. A Null archivado
-- or cancelado counts as 0.
CREATE TABLE Alquileres (
    idAlquiler @PK@,
    idInmueble INTEGER NOT NULL,
    idInquilino INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    cantMesesDeposito INTEGER NOT NULL DEFAULT 0,
    duracionContrato INTEGER,
    fechaPrimerVto @DATE@,
    activo @FLAG@ NOT NULL DEFAULT 1,
    porcMoraDiario @MONEY@ DEFAULT 0,
    tipoMora INTEGER DEFAULT 0,
    importeMoraDiario @MONEY@ DEFAULT 0,
    AlquilerGarantizado @FLAG@ DEFAULT 0,
    numCarpeta INTEGER,
    idRecaudadora INTEGER,
    montoAlquiler @MONEY@,
    idMoneda INTEGER,
    porcComisionInmo @MONEY@,
    ajusteComision @MONEY@ DEFAULT 0,
    obsOperacion VARCHAR(200),
    FacturacionElectronica @FLAG@ DEFAULT 0,
    FacturacionElectronicaInq @FLAG@ DEFAULT 0,
    obsAlquiler VARCHAR(255),
    sinLimite @FLAG@ DEFAULT 0,
    descInternaInmueble VARCHAR(255),
    NombrePropietario VARCHAR(100),
    dadoDeBaja @FLAG@ DEFAULT 0,
    porcComisionFacturable @MONEY@ DEFAULT 0,
    topeFacturable @MONEY@ DEFAULT 0,
    diaVto INTEGER,
    cancelado @FLAG@ DEFAULT 0,
    fechaCancelacion @DATE@,
    motivoCancelacion VARCHAR(255),
    diaVtoPropietario INTEGER,
    diaInicialCalculoMora INTEGER DEFAULT 1,
    notas TEXT,
    ordenLiquidacion INTEGER,
    archivado @FLAG@ DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble),
    FOREIGN KEY (idInquilino) REFERENCES Personas (idPersona),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Alquileres_Inmueble ON Alquileres (idInmueble, activo);
CREATE INDEX ix_Alquileres_Inquilino ON Alquileres (idInquilino);
CREATE INDEX ix_Alquileres_Empresa ON Alquileres (idEmpresa, activo);
CREATE INDEX ix_Alquileres_Usuario ON Alquileres (idUsuario, idAlquiler);

-- Rent steps: in the contract months NroMesDesde to NroMesHasta (payment
-- numbers, both included) the rent is the base rent plus monto, and
-- topeFacturable is the billable cap. totalAlq is the resulting rent.
CREATE TABLE AjustesDeAlquiler (
    idAjuste @PK@,
    idAlquiler INTEGER NOT NULL,
    NroMesDesde INTEGER NOT NULL,
    NroMesHasta INTEGER NOT NULL,
    monto @MONEY@ NOT NULL,
    topeFacturable @MONEY@ NOT NULL DEFAULT 0,
    totalAlq @MONEY@ NOT NULL,
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler) ON DELETE CASCADE
);
CREATE INDEX ix_AjustesDeAlquiler_Alquiler ON AjustesDeAlquiler (idAlquiler, idAjuste);

-- Guarantors of a contract.
CREATE TABLE GarantiasDeAlquiler (
    idGarantia @PK@,
    idAlquiler INTEGER NOT NULL,
    idGarante INTEGER NOT NULL,
    Obs VARCHAR(100),
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler) ON DELETE CASCADE,
    FOREIGN KEY (idGarante) REFERENCES Personas (idPersona)
);
CREATE INDEX ix_GarantiasDeAlquiler_Alquiler ON GarantiasDeAlquiler (idAlquiler);
CREATE INDEX ix_GarantiasDeAlquiler_Garante ON GarantiasDeAlquiler (idGarante);

-- Economic terms a renegotiation replaced (fecha is the date of the
-- negotiation that ended them).
CREATE TABLE HistorialRenegociaciones (
    idRenegociacion @PK@,
    idAlquiler INTEGER NOT NULL,
    fecha @DATE@,
    precio @MONEY@,
    idMoneda INTEGER,
    porcComisionInmo @MONEY@,
    ajuste @MONEY@,
    obs VARCHAR(200),
    porcComisionFacturable @MONEY@,
    topeFacturable @MONEY@,
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler) ON DELETE CASCADE,
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda)
);
CREATE INDEX ix_HistorialRenegociaciones_Alquiler ON HistorialRenegociaciones (idAlquiler);

-- Alarms of a contract, each of a generic alarm kind of the agency.
CREATE TABLE AlarmasDeAlquiler (
    idAlarma @PK@,
    idAlquiler INTEGER NOT NULL,
    idAlarmaGenerica INTEGER NOT NULL,
    descripcion VARCHAR(255),
    activa @FLAG@ DEFAULT 1,
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler) ON DELETE CASCADE,
    FOREIGN KEY (idAlarmaGenerica) REFERENCES Alarmas (idAlarma)
);
CREATE INDEX ix_AlarmasDeAlquiler_Alquiler ON AlarmasDeAlquiler (idAlquiler);

-- ===================================================================== seeds

INSERT INTO TiposDeGastoContrato (idTipoGasto, descripcion) VALUES (1, 'Honorarios');
INSERT INTO TiposDeGastoContrato (idTipoGasto, descripcion) VALUES (2, 'Sellado');
INSERT INTO TiposDeGastoContrato (idTipoGasto, descripcion) VALUES (3, 'Informes y certificaciones');
INSERT INTO TiposDeGastoContrato (idTipoGasto, descripcion) VALUES (4, 'Gastos administrativos');
INSERT INTO TiposDeGastoContrato (idTipoGasto, descripcion) VALUES (5, 'Otros gastos');
INSERT INTO TiposDeGastoContrato (idTipoGasto, descripcion) VALUES (6, 'Reserva');
INSERT INTO TiposDeGastoContrato (idTipoGasto, descripcion) VALUES (7, 'Depósito en garantía');
