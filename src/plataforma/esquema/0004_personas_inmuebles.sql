-- Persons, properties and the small catalogues they use: property types,
-- operations, generic fixed-expense kinds, dynamic attributes, generic alarm
-- texts and the log of sent mails.
--
-- Audit columns (fechaAlta, fechaMod, idUsuario, idEmpresa, estado) hold the
-- dates of creation and last change, the user and agency of the last write
-- and the mode letter of that write ("A", "M", ...).
-- Columns that may hold the sentinels -1 or -2 ("none", "undefined") carry no
-- foreign key.

-- ----------------------------------------------------------- property types

-- Property types of each agency. Sigla (upper case) prefixes the property
-- codes and indice is the last running number used in them. The due days
-- are proposed to new contracts; diaVtoImpresion is the due day printed on
-- coupons. idGrupoInmuebles groups the features shown for the type (1 houses,
-- 2 flats, 3 plots, 4 fields, 5 garages, -1 undefined) and idTipoWeb names the
-- type on the web (-1 none): neither is a key of a table here.
CREATE TABLE TiposDeInmuebles (
    idTipo @PK@,
    Nombre VARCHAR(50) NOT NULL,
    Sigla VARCHAR(2) NOT NULL,
    indice INTEGER DEFAULT 0,
    diaVto INTEGER DEFAULT 10,
    diaVtoProp INTEGER DEFAULT 10,
    diaVtoImpresion INTEGER DEFAULT 5,
    diaInicialCalculoMora INTEGER DEFAULT 1,
    aplicaTopeFacturableAlq @FLAG@ DEFAULT 0,
    idGrupoInmuebles INTEGER DEFAULT -1,
    idTipoWeb INTEGER DEFAULT -1,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_TiposDeInmuebles_Sigla ON TiposDeInmuebles (idEmpresa, Sigla);

-- Operations a property can be offered for (fixed codes). Operation 1 is
-- named exactly "Alquiler": lists recognise the rent by that name.
CREATE TABLE Operaciones (
    idOperacion INTEGER NOT NULL PRIMARY KEY,
    Operacion VARCHAR(20) NOT NULL
);

-- Generic kinds of fixed expense, shared by every agency and read only for
-- the program. The code gives a kind its meaning in the payment sums: "F"
-- proportional discount (key 6, the automatic one), "H" difference caused by
-- a price adjustment, "B" building expenses, "A" expense marked "(*)" on
-- owner receipts, "MO" late fee handed over to the owner (key 8, never
-- prorated). A Null visible counts as visible.
CREATE TABLE GastosFijosGenericos (
    idGastoFijoGenerico INTEGER NOT NULL PRIMARY KEY,
    descripcion VARCHAR(50) NOT NULL,
    codigo VARCHAR(50) NOT NULL,
    orden INTEGER,
    visible @FLAG@,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1)
);
CREATE UNIQUE INDEX ux_GastosFijosGenericos_Codigo ON GastosFijosGenericos (codigo);

-- ------------------------------------------------------------------ persons

-- A person of the agency in any role (owner, tenant, guarantor, buyer,
-- client). Professions hold -2 for "not specified" and carry no foreign key.
-- codExterno is the code of the person in an imported list (unique within
-- the agency). enteFiscal marks the tax agency.
CREATE TABLE Personas (
    idPersona @PK@,
    Nombre VARCHAR(50) NOT NULL,
    idPais INTEGER NOT NULL,
    idProvincia INTEGER,
    idLocalidad INTEGER,
    Direccion VARCHAR(100),
    Telefonos VARCHAR(100),
    celular VARCHAR(100),
    email VARCHAR(50),
    CUIT VARCHAR(13),
    DNI VARCHAR(50),
    idCondIva VARCHAR(2) NOT NULL DEFAULT 'CF',
    idProfesion1 INTEGER DEFAULT -2,
    idprofesion2 INTEGER DEFAULT -2,
    Obs VARCHAR(250),
    enteFiscal @FLAG@ DEFAULT 0,
    ctaBancaria VARCHAR(50),
    cbu VARCHAR(50),
    codExterno VARCHAR(50),
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    Estado VARCHAR(1),
    FOREIGN KEY (idPais) REFERENCES Paises (idPais),
    FOREIGN KEY (idProvincia) REFERENCES Provincias (idProvincia),
    FOREIGN KEY (idLocalidad) REFERENCES Localidades (idLocalidad),
    FOREIGN KEY (idCondIva) REFERENCES CondicionesIva (idCondIva),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Personas_EmpresaNombre ON Personas (idEmpresa, Nombre);
CREATE INDEX ix_Personas_Usuario ON Personas (idUsuario, idPersona);
CREATE UNIQUE INDEX ux_Personas_CodExterno ON Personas (idEmpresa, codExterno);

-- --------------------------------------------------------------- properties

-- A property of the agency. codigo is the type's Sigla and a running number,
-- unique within the agency. idBarrio may hold -1 (none) or -2 (undefined)
-- and idTomador / idTasador -1 ("Sin definir"): none of them carries a
-- foreign key. A Null archivado counts as not archived. The amenity flags and
-- coded choices describe the property (codes of the fixed lists of the main
-- data module).
CREATE TABLE Inmuebles (
    idInmueble @PK@,
    fechaIngreso @DATE@ NOT NULL,
    codigo VARCHAR(6) NOT NULL,
    idTipoInmueble INTEGER NOT NULL,
    idPais INTEGER NOT NULL,
    idProvincia INTEGER NOT NULL,
    idLocalidad INTEGER NOT NULL,
    idBarrio INTEGER,
    direccion VARCHAR(50) NOT NULL,
    calle VARCHAR(50),
    numero VARCHAR(10),
    piso VARCHAR(5),
    dpto VARCHAR(5),
    codPostal VARCHAR(50),
    entreCalles VARCHAR(50),
    latitud @FLOAT@,
    longitud @FLOAT@,
    idEstado INTEGER NOT NULL DEFAULT 1,
    archivado @FLAG@ DEFAULT 0,
    idPropietario INTEGER NOT NULL,
    idCoPropietario1 INTEGER,
    idCoPropietario2 INTEGER,
    idDerivador INTEGER,
    idColega INTEGER,
    idSolicitanteTasacion INTEGER,
    idTomador INTEGER DEFAULT -1,
    idTasador INTEGER,
    cantBanios INTEGER,
    cantDormitorios INTEGER,
    cantSuite INTEGER,
    cantDormitoriosSuite INTEGER,
    cantBaniosSuite INTEGER,
    cantToilette INTEGER,
    antiguedad INTEGER,
    cantPisosEdificio INTEGER,
    pisosEdificio INTEGER,
    horasPorteria INTEGER,
    potreros INTEGER,
    aguadas INTEGER,
    molinos INTEGER,
    supPropia @FLOAT@,
    supCubierta @FLOAT@,
    supDesc @FLOAT@,
    supTerreno @FLOAT@,
    cocina @FLAG@ DEFAULT 0,
    lavadero @FLAG@ DEFAULT 0,
    comedor @FLAG@ DEFAULT 0,
    terraza @FLAG@ DEFAULT 0,
    jardin @FLAG@ DEFAULT 0,
    garaje @FLAG@ DEFAULT 0,
    armario @FLAG@ DEFAULT 0,
    calefaccion @FLAG@ DEFAULT 0,
    muebles @FLAG@ DEFAULT 0,
    luz @FLAG@ DEFAULT 0,
    agua @FLAG@ DEFAULT 0,
    gas @FLAG@ DEFAULT 0,
    aire @FLAG@ DEFAULT 0,
    telefono @FLAG@ DEFAULT 0,
    cable @FLAG@ DEFAULT 0,
    asfalto @FLAG@ DEFAULT 0,
    cloaca @FLAG@ DEFAULT 0,
    cochera @FLAG@ DEFAULT 0,
    esquina @FLAG@ DEFAULT 0,
    patio @FLAG@ DEFAULT 0,
    pileta @FLAG@ DEFAULT 0,
    alarma @FLAG@ DEFAULT 0,
    patioInterno @FLAG@ DEFAULT 0,
    alumbradoPublico @FLAG@ DEFAULT 0,
    perforacionAgua @FLAG@ DEFAULT 0,
    cercado @FLAG@ DEFAULT 0,
    forestado @FLAG@ DEFAULT 0,
    riegoAspersion @FLAG@ DEFAULT 0,
    barrioCerrado @FLAG@ DEFAULT 0,
    galeria @FLAG@ DEFAULT 0,
    balcon @FLAG@ DEFAULT 0,
    deposito @FLAG@ DEFAULT 0,
    salaEstar @FLAG@ DEFAULT 0,
    sumDepto @FLAG@ DEFAULT 0,
    baulera @FLAG@ DEFAULT 0,
    ascensor @FLAG@ DEFAULT 0,
    laundry @FLAG@ DEFAULT 0,
    patioComun @FLAG@ DEFAULT 0,
    expensas @FLAG@ DEFAULT 0,
    portero @FLAG@ DEFAULT 0,
    tipoEstacionamiento INTEGER,
    tipoQuincho INTEGER,
    tipoAgua INTEGER,
    tipoCalefaccion INTEGER,
    tipoSistFrio INTEGER,
    tipoPosicion INTEGER,
    tipoAptitud INTEGER,
    tipoCocina INTEGER,
    tipoLiving INTEGER,
    tipoEstado INTEGER,
    tipoNegocio INTEGER DEFAULT 1,
    tipoVendedor INTEGER,
    dimensionLote VARCHAR(50),
    medidaTerrenoFrente VARCHAR(50),
    medidaTerrenoFondo VARCHAR(50),
    nombreEdificio VARCHAR(50),
    nombreLoteo VARCHAR(50),
    hectareasTotales VARCHAR(50),
    hectareasMonte VARCHAR(50),
    partida VARCHAR(50),
    nomenclatura VARCHAR(100),
    titulo VARCHAR(50),
    aviso VARCHAR(100),
    ObsPrivadas VARCHAR(255),
    descripcion TEXT,
    fechaNegocio @DATE@,
    fechaVtoNegocio @DATE@,
    valorExpensas @MONEY@,
    publicarEnWeb @FLAG@ DEFAULT 1,
    destacado @FLAG@ DEFAULT 0,
    forzarPublicacion @FLAG@ DEFAULT 0,
    oportunidad @FLAG@ DEFAULT 0,
    publicarEnDiario @FLAG@ DEFAULT 0,
    cartel @FLAG@ DEFAULT 0,
    idMonedaTasacion INTEGER,
    valorTasacion @MONEY@,
    valorRapidoTasacion @MONEY@,
    fechaTasacion @DATE@,
    obsTasacion TEXT,
    rutaUbicacionTasacion VARCHAR(255),
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idTipoInmueble) REFERENCES TiposDeInmuebles (idTipo),
    FOREIGN KEY (idPais) REFERENCES Paises (idPais),
    FOREIGN KEY (idProvincia) REFERENCES Provincias (idProvincia),
    FOREIGN KEY (idLocalidad) REFERENCES Localidades (idLocalidad),
    FOREIGN KEY (idEstado) REFERENCES Estados (idEstado),
    FOREIGN KEY (idPropietario) REFERENCES Personas (idPersona),
    FOREIGN KEY (idCoPropietario1) REFERENCES Personas (idPersona),
    FOREIGN KEY (idCoPropietario2) REFERENCES Personas (idPersona),
    FOREIGN KEY (idDerivador) REFERENCES Personas (idPersona),
    FOREIGN KEY (idColega) REFERENCES Personas (idPersona),
    FOREIGN KEY (idSolicitanteTasacion) REFERENCES Personas (idPersona),
    FOREIGN KEY (idMonedaTasacion) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_Inmuebles_Codigo ON Inmuebles (idEmpresa, codigo);
CREATE INDEX ix_Inmuebles_Propietario ON Inmuebles (idPropietario);
CREATE INDEX ix_Inmuebles_Tipo ON Inmuebles (idTipoInmueble);
CREATE INDEX ix_Inmuebles_Usuario ON Inmuebles (idUsuario, idInmueble);

-- Operations a property is offered for, at most one row per operation.
-- porcentajes are percent values; topeFacturable 0 means no cap.
CREATE TABLE OperacionesDeInmueble (
    idInmueble INTEGER NOT NULL,
    idOperacion INTEGER NOT NULL,
    precio @MONEY@ NOT NULL,
    precioCierre @MONEY@,
    idMoneda INTEGER NOT NULL,
    porcComisionInmo @MONEY@ DEFAULT 0,
    porcComComprador @MONEY@ DEFAULT 0,
    porcComisionFacturable @MONEY@ DEFAULT 0,
    topeFacturable @MONEY@ DEFAULT 0,
    ajuste @MONEY@ DEFAULT 0,
    obs VARCHAR(200),
    obs2 VARCHAR(200),
    precioAConsultarEnWeb @FLAG@ DEFAULT 0,
    aptoBanco @FLAG@ DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    PRIMARY KEY (idInmueble, idOperacion),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble) ON DELETE CASCADE,
    FOREIGN KEY (idOperacion) REFERENCES Operaciones (idOperacion),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda)
);

-- Fixed monthly expenses of a property, paid by the tenant with the rent.
-- A Null idGastoFijoGenerico is an expense without generic kind (read as
-- -1). porcentaje is kept only while calculaPorcentaje is on.
CREATE TABLE GastosFijosDeInmueble (
    idGastoFijo @PK@,
    idInmueble INTEGER NOT NULL,
    descripcion VARCHAR(50) NOT NULL,
    monto @MONEY@ NOT NULL,
    idGastoFijoGenerico INTEGER,
    entregaPagoAlProp @FLAG@ NOT NULL DEFAULT 0,
    trasladaMontoAFactura @FLAG@ NOT NULL DEFAULT 0,
    incluirEnComision @FLAG@,
    calculaPorcentaje @FLAG@,
    porcentaje @MONEY@,
    solicitarComprobante @FLAG@,
    aplicaEnero @FLAG@ DEFAULT 0,
    aplicaFebrero @FLAG@ DEFAULT 0,
    aplicaMarzo @FLAG@ DEFAULT 0,
    aplicaAbril @FLAG@ DEFAULT 0,
    aplicaMayo @FLAG@ DEFAULT 0,
    aplicaJunio @FLAG@ DEFAULT 0,
    aplicaJulio @FLAG@ DEFAULT 0,
    aplicaAgosto @FLAG@ DEFAULT 0,
    aplicaSeptiembre @FLAG@ DEFAULT 0,
    aplicaOctubre @FLAG@ DEFAULT 0,
    aplicaNoviembre @FLAG@ DEFAULT 0,
    aplicaDiciembre @FLAG@ DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble) ON DELETE CASCADE,
    FOREIGN KEY (idGastoFijoGenerico) REFERENCES GastosFijosGenericos (idGastoFijoGenerico)
);
CREATE INDEX ix_GastosFijosDeInmueble_Inmueble ON GastosFijosDeInmueble (idInmueble);

-- ------------------------------------------------------- dynamic attributes

-- Attribute definitions, shared by every agency (the agency columns only
-- record who created them). Keys are chosen by the program (max + 1).
CREATE TABLE AtributosDinamicos (
    idAtributoDinamico INTEGER NOT NULL PRIMARY KEY,
    descAtributo VARCHAR(50) NOT NULL,
    idTipoAtributo INTEGER NOT NULL,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idTipoAtributo) REFERENCES TiposDeAtributo (idTipoAtributo)
);

-- The value a property has for an attribute: only the columns of the
-- attribute's kind matter (1 text, 2 whole number, 3 amount, 4 yes/no,
-- 5 number range, 6 amount range).
CREATE TABLE AtributosDinamicosDeInmueble (
    idDetalle @PK@,
    idInmueble INTEGER NOT NULL,
    idAtributoDinamico INTEGER NOT NULL,
    descValor VARCHAR(50),
    valorTexto VARCHAR(50),
    valorNumerico INTEGER,
    valorImporte @MONEY@,
    valorBoolean @FLAG@,
    valorNumericoRangoDesde INTEGER,
    valorNumericoRangoHasta INTEGER,
    valorImporteRangoDesde @MONEY@,
    valorImporteRangoHasta @MONEY@,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble) ON DELETE CASCADE,
    FOREIGN KEY (idAtributoDinamico) REFERENCES AtributosDinamicos (idAtributoDinamico)
);
CREATE INDEX ix_AtributosDinamicosDeInmueble_Inmueble ON AtributosDinamicosDeInmueble (idInmueble);

-- ------------------------------------------------------------------- alarms

-- The agency's generic alarm texts (keys chosen by the program, max + 1).
CREATE TABLE Alarmas (
    idAlarma INTEGER NOT NULL PRIMARY KEY,
    descripcion VARCHAR(50) NOT NULL,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Alarmas_Empresa ON Alarmas (idEmpresa);

-- ------------------------------------------------------------ mails sent

-- One row per mail sent through SMTP. destinatario may list several
-- addresses separated by commas.
CREATE TABLE EnviosDeMails (
    idEnvio @PK@,
    fecha @DATE@,
    hora VARCHAR(5),
    asunto VARCHAR(150),
    remitente VARCHAR(100),
    destinatario VARCHAR(2000),
    idTipoEnvio INTEGER NOT NULL DEFAULT 1,
    enviadoDesdeApp @FLAG@ DEFAULT 0,
    idEmpresa INTEGER NOT NULL,
    idUsuario INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    estado VARCHAR(1),
    FOREIGN KEY (idTipoEnvio) REFERENCES TiposDeEnvioMail (idTipoEnvio),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_EnviosDeMails_EmpresaFecha ON EnviosDeMails (idEmpresa, fecha);

-- ===================================================================== seeds

INSERT INTO Operaciones (idOperacion, Operacion) VALUES (1, 'Alquiler');
INSERT INTO Operaciones (idOperacion, Operacion) VALUES (2, 'Venta');
INSERT INTO Operaciones (idOperacion, Operacion) VALUES (3, 'Preventa');
INSERT INTO Operaciones (idOperacion, Operacion) VALUES (5, 'Venta en pozo');
INSERT INTO Operaciones (idOperacion, Operacion) VALUES (6, 'Alquiler comercial');
INSERT INTO Operaciones (idOperacion, Operacion) VALUES (7, 'Permuta');
INSERT INTO Operaciones (idOperacion, Operacion) VALUES (8, 'Alquiler temporario');
INSERT INTO Operaciones (idOperacion, Operacion) VALUES (9, 'Venta financiada');

INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, descripcion, codigo, orden, visible, estado) VALUES (1, 'Expensas', 'B', 1, 1, 'A');
INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, descripcion, codigo, orden, visible, estado) VALUES (2, 'Diferencia por ajuste de precio', 'H', 2, 1, 'A');
INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, descripcion, codigo, orden, visible, estado) VALUES (3, 'Agua', 'A', 3, 1, 'A');
INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, descripcion, codigo, orden, visible, estado) VALUES (4, 'Impuesto inmobiliario', 'I', 4, 1, 'A');
INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, descripcion, codigo, orden, visible, estado) VALUES (5, 'Tasas municipales', 'T', 5, 1, 'A');
INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, descripcion, codigo, orden, visible, estado) VALUES (6, 'Descuento proporcional', 'F', 6, 1, 'A');
INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, descripcion, codigo, orden, visible, estado) VALUES (7, 'Servicios (luz, gas)', 'S', 7, 1, 'A');
INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, descripcion, codigo, orden, visible, estado) VALUES (8, 'Mora trasladada al propietario', 'MO', 8, 1, 'A');

-- Property types of the template agency; new agencies copy them.
INSERT INTO TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, idEmpresa, estado) SELECT 'Casa', 'CA', 0, 10, 10, 5, 1, 0, 1, -1, MIN(idEmpresa), 'A' FROM Empresa;
INSERT INTO TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, idEmpresa, estado) SELECT 'Departamento', 'DE', 0, 10, 10, 5, 1, 0, 2, -1, MIN(idEmpresa), 'A' FROM Empresa;
INSERT INTO TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, idEmpresa, estado) SELECT 'PH', 'PH', 0, 10, 10, 5, 1, 0, 2, -1, MIN(idEmpresa), 'A' FROM Empresa;
INSERT INTO TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, idEmpresa, estado) SELECT 'Local', 'LO', 0, 10, 10, 5, 1, 0, -1, -1, MIN(idEmpresa), 'A' FROM Empresa;
INSERT INTO TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, idEmpresa, estado) SELECT 'Oficina', 'OF', 0, 10, 10, 5, 1, 0, -1, -1, MIN(idEmpresa), 'A' FROM Empresa;
INSERT INTO TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, idEmpresa, estado) SELECT 'Terreno', 'TE', 0, 10, 10, 5, 1, 0, 3, -1, MIN(idEmpresa), 'A' FROM Empresa;
INSERT INTO TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, idEmpresa, estado) SELECT 'Campo', 'CP', 0, 10, 10, 5, 1, 0, 4, -1, MIN(idEmpresa), 'A' FROM Empresa;
INSERT INTO TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, idEmpresa, estado) SELECT 'Cochera', 'CO', 0, 10, 10, 5, 1, 0, 5, -1, MIN(idEmpresa), 'A' FROM Empresa;
INSERT INTO TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, idEmpresa, estado) SELECT 'Galpón', 'GA', 0, 10, 10, 5, 1, 0, -1, -1, MIN(idEmpresa), 'A' FROM Empresa;
