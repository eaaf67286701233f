-- Base structure: agencies, users, groups and menu rights, settings of the
-- agency and of the installation, geography, currencies and the small shared
-- catalogues the whole program reads.
--
-- Type words (@PK@, @MONEY@, @FLAG@, @DATE@, @DATETIME@) are replaced per
-- engine by the migration runner. Money, rates and percentages are stored as
-- the amount times 10000. Flags hold 0 or 1.
-- Catalogue keys that the program uses as fixed codes are plain integers
-- written explicitly. Keys assigned by the database use @PK@.

-- ---------------------------------------------------------------- geography

-- Countries: fixed list, never added from the program.
CREATE TABLE Paises (
    idPais INTEGER NOT NULL PRIMARY KEY,
    Nombre VARCHAR(50) NOT NULL
);

-- Provinces: new keys are the largest key plus one, chosen by the program.
-- Keys 1 to 25 have fixed names known to the program.
CREATE TABLE Provincias (
    idProvincia INTEGER NOT NULL PRIMARY KEY,
    Nombre VARCHAR(50) NOT NULL,
    idPais INTEGER NOT NULL,
    FOREIGN KEY (idPais) REFERENCES Paises (idPais)
);
CREATE INDEX ix_Provincias_Pais ON Provincias (idPais);

-- Localities: shared by every agency, keys chosen by the program (max + 1).
CREATE TABLE Localidades (
    idLocalidad INTEGER NOT NULL PRIMARY KEY,
    Nombre VARCHAR(50) NOT NULL,
    idProvincia INTEGER NOT NULL,
    FOREIGN KEY (idProvincia) REFERENCES Provincias (idProvincia)
);
CREATE INDEX ix_Localidades_Provincia ON Localidades (idProvincia);

-- -------------------------------------------------------- shared catalogues

CREATE TABLE Monedas (
    idMoneda INTEGER NOT NULL PRIMARY KEY,
    Nombre VARCHAR(50) NOT NULL
);

-- VAT conditions, keyed by their two-letter code.
-- letraFactura is the letter of the vouchers issued to a client of that
-- condition, FacturacionElectronica says the condition is invoiced
-- electronically.
CREATE TABLE CondicionesIva (
    idCondIva VARCHAR(2) NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50) NOT NULL,
    FacturacionElectronica @FLAG@,
    letraFactura VARCHAR(1)
);

-- Property states (fixed codes 1 to 7).
CREATE TABLE Estados (
    idEstado INTEGER NOT NULL PRIMARY KEY,
    descripcion VARCHAR(50) NOT NULL
);

-- Kinds of mail logged when a mail is sent (fixed codes 1 to 8).
CREATE TABLE TiposDeEnvioMail (
    idTipoEnvio INTEGER NOT NULL PRIMARY KEY,
    descripcion VARCHAR(50) NOT NULL
);

-- Kinds of dynamic attribute (fixed codes 1 to 6).
CREATE TABLE TiposDeAtributo (
    idTipoAtributo INTEGER NOT NULL PRIMARY KEY,
    descTipoAtributo VARCHAR(50) NOT NULL
);

-- Print layouts. A layout with generico = 1 is offered to every agency, any
-- other only to the agency whose settings already name it. The settings keep
-- the layout number without a foreign key: a number that has no row here
-- prints the generic layout.
CREATE TABLE FormatosImpresionPagosInq (
    idFormato INTEGER NOT NULL PRIMARY KEY,
    descripcion VARCHAR(50) NOT NULL,
    generico @FLAG@
);

CREATE TABLE FormatosImpresionPagosProp (
    idFormato INTEGER NOT NULL PRIMARY KEY,
    descripcion VARCHAR(50) NOT NULL,
    generico @FLAG@
);

CREATE TABLE FormatosImpresionGenerica (
    idFormato INTEGER NOT NULL PRIMARY KEY,
    descripcion VARCHAR(50) NOT NULL,
    generico @FLAG@
);

-- Help pages by code. Read only for the program.
CREATE TABLE Ayuda (
    idAyuda @PK@,
    codigo VARCHAR(10) NOT NULL,
    Descripcion VARCHAR(100),
    link VARCHAR(255)
);
CREATE UNIQUE INDEX ux_Ayuda_Codigo ON Ayuda (codigo);

-- ----------------------------------------------------------------- agencies

CREATE TABLE Empresa (
    idEmpresa @PK@,
    Nombre VARCHAR(50) NOT NULL,
    Direccion VARCHAR(40),
    idPais INTEGER,
    idProvincia INTEGER,
    idLocalidad INTEGER,
    CodPostal VARCHAR(10),
    Telefonos VARCHAR(30),
    FAX VARCHAR(50),
    EMail VARCHAR(50),
    CUIT VARCHAR(13),
    IdCondIva VARCHAR(2),
    -- file name of the logo in the agency's data folder
    RutaLogo VARCHAR(100),
    dias VARCHAR(50),
    horarios VARCHAR(50),
    web VARCHAR(100),
    -- start of activities, kept as the text the agency typed
    inicioActividad VARCHAR(50),
    facturaIva @FLAG@ NOT NULL DEFAULT 0,
    porcIva @MONEY@ DEFAULT 0,
    IngBrutos VARCHAR(50),
    legajoMunicipal VARCHAR(50),
    mostrarBienvenida @FLAG@ NOT NULL DEFAULT 0,
    verOrientacionConsumidor @FLAG@ NOT NULL DEFAULT 0,
    FOREIGN KEY (idPais) REFERENCES Paises (idPais),
    FOREIGN KEY (idProvincia) REFERENCES Provincias (idProvincia),
    FOREIGN KEY (idLocalidad) REFERENCES Localidades (idLocalidad),
    FOREIGN KEY (IdCondIva) REFERENCES CondicionesIva (idCondIva)
);

-- Neighbourhoods belong to one agency. Properties may also hold -1 (none)
-- and -2 (undefined), which are not rows of this table.
CREATE TABLE Barrios (
    idBarrio @PK@,
    nombre VARCHAR(50) NOT NULL,
    idLocalidad INTEGER NOT NULL,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idLocalidad) REFERENCES Localidades (idLocalidad),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Barrios_EmpresaLocalidad ON Barrios (idEmpresa, idLocalidad);
CREATE INDEX ix_Barrios_Usuario ON Barrios (idUsuario, idBarrio);

-- Computers allowed to log in to an agency (network-adapter addresses).
-- An agency without rows may log in from any computer.
CREATE TABLE ControlAccesosEmpresa (
    idMacPermitida @PK@,
    idEmpresa INTEGER NOT NULL,
    macPermitida VARCHAR(50) NOT NULL,
    descripcion VARCHAR(100),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_ControlAccesosEmpresa_Empresa ON ControlAccesosEmpresa (idEmpresa);

-- ------------------------------------------------------- groups and users

-- User groups and their rights. Group 1 sees every menu entry and may add,
-- modify and delete cash records. Group 8 may add cash records.
-- vistaCajaRestringida: the group sees the accounts menu reduced to the
-- agency's fixed expenses and the cash entries and exits.
CREATE TABLE Grupos (
    idGrupo INTEGER NOT NULL PRIMARY KEY,
    Grupo VARCHAR(50) NOT NULL,
    permiteAlta @FLAG@,
    permiteModificacion @FLAG@,
    permiteBaja @FLAG@,
    supervisorConsorcios @FLAG@ NOT NULL DEFAULT 0,
    verBalanceCaja @FLAG@ NOT NULL DEFAULT 0,
    verBalanceUnidadesDeNegocio @FLAG@ NOT NULL DEFAULT 0,
    vistaCajaRestringida @FLAG@ NOT NULL DEFAULT 0
);

-- User accounts. Alias is the login e-mail: unique over every agency and
-- every state, without regard to case. Password holds the salted slow hash
-- made by the program. estado "B" marks a removed user.
CREATE TABLE Usuarios (
    idUsuario @PK@,
    Nombre VARCHAR(50) NOT NULL,
    Alias VARCHAR(50) NOT NULL,
    Password VARCHAR(255) NOT NULL,
    idGrupo INTEGER NOT NULL,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1) NOT NULL DEFAULT 'A',
    sizeFontGrids INTEGER,
    sizeTitleGrids INTEGER,
    fontBoldGrids @FLAG@,
    fechaAlta @DATE@,
    FOREIGN KEY (idGrupo) REFERENCES Grupos (idGrupo),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_Usuarios_Alias ON Usuarios (LOWER(Alias));
CREATE INDEX ix_Usuarios_Empresa ON Usuarios (idEmpresa);

-- One row per successful login (when the installation records logins).
CREATE TABLE LoginInfo (
    idLogin @PK@,
    idEmpresa INTEGER NOT NULL,
    idUsuario INTEGER NOT NULL,
    fecha @DATETIME@,
    hora VARCHAR(10),
    mac VARCHAR(50),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa),
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario)
);
CREATE INDEX ix_LoginInfo_Usuario ON LoginInfo (idUsuario, idLogin);

-- ------------------------------------------------------------ menu rights

-- Programs of the installation. A program finds its own row by the file
-- name of its executable.
CREATE TABLE Modulos_Exe (
    idModuloExe INTEGER NOT NULL PRIMARY KEY,
    ExeName VARCHAR(100) NOT NULL
);
CREATE UNIQUE INDEX ux_Modulos_Exe_ExeName ON Modulos_Exe (ExeName);

-- Menu catalogue of each program, kept in step with the program's menu.
-- MenuItemName is the component name of the entry and the key of the
-- rights. idItem is renumbered at every synchronisation, so idItemPadre
-- carries no foreign key. The root row has idItem 0 and no parent.
CREATE TABLE Menu_Items (
    idModuloExe INTEGER NOT NULL,
    MenuItemName VARCHAR(100) NOT NULL,
    idItem INTEGER NOT NULL,
    Caption VARCHAR(100),
    idItemPadre INTEGER,
    PRIMARY KEY (idModuloExe, MenuItemName),
    FOREIGN KEY (idModuloExe) REFERENCES Modulos_Exe (idModuloExe)
);

-- Menu entries a group may see. Removing a menu entry or a group removes
-- its grants.
CREATE TABLE Grupos_Menu_Items (
    idGrupo INTEGER NOT NULL,
    idModuloExe INTEGER NOT NULL,
    MenuItemName VARCHAR(100) NOT NULL,
    PRIMARY KEY (idGrupo, idModuloExe, MenuItemName),
    FOREIGN KEY (idGrupo) REFERENCES Grupos (idGrupo) ON DELETE CASCADE,
    FOREIGN KEY (idModuloExe, MenuItemName) REFERENCES Menu_Items (idModuloExe, MenuItemName) ON DELETE CASCADE
);
CREATE INDEX ix_Grupos_Menu_Items_Item ON Grupos_Menu_Items (idModuloExe, MenuItemName);

-- ----------------------------------------------------------------- settings

-- The installation's single row: connection modes and the relay mail
-- account. smtpPassword is stored sealed, never in the clear.
CREATE TABLE ParametrosSistema (
    idParametroSistema INTEGER NOT NULL PRIMARY KEY,
    serverDefault VARCHAR(100),
    serverReadOnly VARCHAR(100),
    conectToDefault @FLAG@ NOT NULL DEFAULT 0,
    descripcion VARCHAR(100),
    modoOffline @FLAG@ NOT NULL DEFAULT 0,
    modoSoloLectura @FLAG@ NOT NULL DEFAULT 0,
    smtpServer VARCHAR(200),
    smtpUser VARCHAR(200),
    smtpPort INTEGER,
    smtpPassword VARCHAR(500),
    CHECK (idParametroSistema = 1)
);

-- Settings of one agency, one row per agency. A new row takes every
-- default below, and a Null read from a row counts as the same default.
-- ftpPassword and smtpPassword are stored sealed, never in the clear.
-- Receipt series: NumSucursal* = -1 means the series is not set up,
-- NumRecibo* is the last number used.
-- Entity ids (idRecaudadora*, recaudadora*) hold -1 or Null for none and
-- carry no foreign key.
CREATE TABLE Parametros (
    idParametro @PK@,
    idEmpresa INTEGER NOT NULL,
    CalculoComisionAlq VARCHAR(1) DEFAULT 'A',
    rutaInstalacion VARCHAR(200) DEFAULT '',
    rutaBackup VARCHAR(200),
    rutaBackupRemoto VARCHAR(200) DEFAULT '',
    ftpHost VARCHAR(100) DEFAULT '',
    ftpUser VARCHAR(100) DEFAULT '',
    ftpPassword VARCHAR(500) DEFAULT '',
    versionInstalada VARCHAR(50) DEFAULT 'No detectada',
    smtpServer VARCHAR(200) DEFAULT '',
    smtpUser VARCHAR(200) DEFAULT '',
    smtpPassword VARCHAR(500) DEFAULT '',
    smtpPort INTEGER DEFAULT 25,
    -- mail channel: 1 relay account, 2 Outlook, 3 default mail client,
    -- 4 the agency's own SMTP account
    opcionSMTP INTEGER DEFAULT 1,
    fechaUltBackup @DATE@,
    -- daily late fee, percent
    porcMoraDiario @MONEY@ DEFAULT 0,
    topeFacturableAlq @MONEY@ DEFAULT 0,
    -- commission percentages proposed for new rent operations
    porcComisionAlq @MONEY@ DEFAULT 0,
    porcFacturableAlq @MONEY@ DEFAULT 0,
    CantCopiasReciboInq INTEGER DEFAULT 0,
    CantCopiasReciboProp INTEGER DEFAULT 0,
    CantCopiasFactProp INTEGER DEFAULT 0,
    -- print margins in millimetres
    MargenTopImpInq INTEGER DEFAULT 10,
    MargenleftImpInq INTEGER DEFAULT 10,
    MargenTopImpProp INTEGER DEFAULT 10,
    MargenleftImpProp INTEGER DEFAULT 10,
    MargenTopFactProp INTEGER DEFAULT 10,
    MargenleftFactProp INTEGER DEFAULT 10,
    NumSucursalInq INTEGER DEFAULT -1,
    NumSucursalProp INTEGER DEFAULT -1,
    NumReciboInq INTEGER DEFAULT -1,
    NumReciboProp INTEGER DEFAULT -1,
    idFormatoImpPagoInq INTEGER DEFAULT 1,
    idFormatoImpPagoProp INTEGER DEFAULT 1,
    idFormatoImpGenerica INTEGER DEFAULT 5,
    idFormatoFichaInmueble INTEGER DEFAULT 1,
    -- backup: 1 automatic, 2 reminders, 3 none
    opcionBackup INTEGER DEFAULT 3,
    diasRecordatorioBackup INTEGER DEFAULT 0,
    MesesVistaReserva INTEGER DEFAULT 2,
    MesesVistaVenta INTEGER DEFAULT 2,
    cantMesesAvisoVtoContrato INTEGER DEFAULT 1,
    decimalesComision INTEGER DEFAULT 4,
    formatoDescInmueble INTEGER DEFAULT 0,
    compresionJPG INTEGER DEFAULT 25,
    -- switches that are on unless the agency turns them off
    verCajaAlquileres @FLAG@ NOT NULL DEFAULT 1,
    verCajaVentas @FLAG@ NOT NULL DEFAULT 1,
    verCajaGeneral @FLAG@ NOT NULL DEFAULT 1,
    verCGTotales @FLAG@ NOT NULL DEFAULT 1,
    verCGEntSal @FLAG@ NOT NULL DEFAULT 1,
    verCGAllMov @FLAG@ NOT NULL DEFAULT 1,
    verADAlquileres @FLAG@ NOT NULL DEFAULT 1,
    verADVentas @FLAG@ NOT NULL DEFAULT 1,
    verADConsorcios @FLAG@ NOT NULL DEFAULT 1,
    verADInternet @FLAG@ NOT NULL DEFAULT 1,
    verADSolicitudes @FLAG@ NOT NULL DEFAULT 1,
    verADUtiles @FLAG@ NOT NULL DEFAULT 1,
    verADCuentas @FLAG@ NOT NULL DEFAULT 1,
    permiteAltaImagenesPublicas @FLAG@ NOT NULL DEFAULT 1,
    permiteAltaImagenesPrivadas @FLAG@ NOT NULL DEFAULT 1,
    verImagenesPrivadas @FLAG@ NOT NULL DEFAULT 1,
    -- switches that are off unless the agency turns them on
    AlqGarantizados @FLAG@ NOT NULL DEFAULT 0,
    BuscarSolicitudesAltaInmueble @FLAG@ NOT NULL DEFAULT 0,
    permiteAltaZona @FLAG@ NOT NULL DEFAULT 0,
    bloquearAltaLocalidad @FLAG@ NOT NULL DEFAULT 0,
    verCGBalance @FLAG@ NOT NULL DEFAULT 0,
    imprimirResumenLiquidacion @FLAG@ NOT NULL DEFAULT 0,
    analizarComoCajaDiara @FLAG@ NOT NULL DEFAULT 0,
    verCtosProgEnPagos @FLAG@ NOT NULL DEFAULT 0,
    verAtributosDinamicos @FLAG@ NOT NULL DEFAULT 0,
    comisionFacturable @FLAG@ NOT NULL DEFAULT 0,
    verADAgenda @FLAG@ NOT NULL DEFAULT 0,
    verTituloInmueble @FLAG@ NOT NULL DEFAULT 0,
    verDatosExtrasInmueble @FLAG@ NOT NULL DEFAULT 0,
    verPropImpInquilino @FLAG@ NOT NULL DEFAULT 0,
    verTasacionInmueble @FLAG@ NOT NULL DEFAULT 0,
    permiteGastoFijoPorcetaje @FLAG@ NOT NULL DEFAULT 0,
    verTareasDerivadas @FLAG@ NOT NULL DEFAULT 0,
    verSaldoCtaCteConsorcios @FLAG@ NOT NULL DEFAULT 0,
    cambiarLetraRecibo @FLAG@ NOT NULL DEFAULT 0,
    webPropia @FLAG@ NOT NULL DEFAULT 0,
    activarCalculosAjusteDePrecios @FLAG@ NOT NULL DEFAULT 0,
    verEdicionCalculoIntereseCO @FLAG@ NOT NULL DEFAULT 0,
    permiteExcluirGastos @FLAG@ NOT NULL DEFAULT 0,
    permiteImportarConsorcios @FLAG@ NOT NULL DEFAULT 0,
    generarNroReciboConsorcios @FLAG@ NOT NULL DEFAULT 0,
    confirmarLiquidacion @FLAG@ NOT NULL DEFAULT 0,
    permitirLiquidacionNegativa @FLAG@ NOT NULL DEFAULT 0,
    generarNroReciboVentas @FLAG@ NOT NULL DEFAULT 0,
    nroReciboPorConsorcio @FLAG@ NOT NULL DEFAULT 0,
    obsLargaAlquileres @FLAG@ NOT NULL DEFAULT 0,
    permiteEspecificarUFs @FLAG@ NOT NULL DEFAULT 0,
    verSaldoAHoyCO @FLAG@ NOT NULL DEFAULT 0,
    habilitarCierreCaja @FLAG@ NOT NULL DEFAULT 0,
    habilitarCajaGeneralCO @FLAG@ NOT NULL DEFAULT 0,
    habilitarCierreCajaCO @FLAG@ NOT NULL DEFAULT 0,
    -- the agency separates formal and excluded cash movements
    verMovimientosExcluidos @FLAG@ NOT NULL DEFAULT 0,
    ventasComoProyectos @FLAG@ NOT NULL DEFAULT 0,
    incluirImagenesEnMail @FLAG@ NOT NULL DEFAULT 0,
    preguntarFacturarHonorarios @FLAG@ NOT NULL DEFAULT 0,
    -- interface switches
    buscarConClic @FLAG@ NOT NULL DEFAULT 0,
    configurarColumnasEntidad @FLAG@ NOT NULL DEFAULT 0,
    configurarBuscadorEntidad @FLAG@ NOT NULL DEFAULT 0,
    ocultarDuedaPagosAlquiler @FLAG@ NOT NULL DEFAULT 0,
    ocultarDashborad @FLAG@ NOT NULL DEFAULT 0,
    -- generic vouchers and contract-expense receipts
    idRecaudadoraGastosContrato INTEGER DEFAULT -1,
    idRecaudadoraComprobanteGenerico INTEGER DEFAULT -1,
    detalleComprobanteGenerico INTEGER DEFAULT 0,
    -- consortium interest options
    interesPagosparcialesCO @FLAG@,
    NoCapitalizarInteresesCO @FLAG@,
    -- tenant payments and tenant receipts
    ocultarFacturacionPagosInquilino @FLAG@ NOT NULL DEFAULT 0,
    excluirDepositosBancariosDeCaja @FLAG@ NOT NULL DEFAULT 0,
    idRecaudadoraDepositosBancarios INTEGER,
    reciboInqFormaDePago @FLAG@ NOT NULL DEFAULT 0,
    reciboInqLetraB @FLAG@ NOT NULL DEFAULT 0,
    reciboInqSinIdentificacion @FLAG@ NOT NULL DEFAULT 0,
    reciboInqMonedaRD @FLAG@ NOT NULL DEFAULT 0,
    reciboInqPreimpreso @FLAG@ NOT NULL DEFAULT 0,
    reciboInqOcultarPropietario @FLAG@ NOT NULL DEFAULT 0,
    reciboInqOcultarLeyendaTerceros @FLAG@ NOT NULL DEFAULT 0,
    reciboInqInquilinoDestacado @FLAG@ NOT NULL DEFAULT 0,
    reciboInqLeyendaPropietario @FLAG@ NOT NULL DEFAULT 0,
    reciboInqCuitPropietario @FLAG@ NOT NULL DEFAULT 0,
    telefonoOrientacionConsumidor VARCHAR(50) DEFAULT '',
    -- owner receipts and fee invoices
    etiquetaTotalRecibo VARCHAR(50) DEFAULT '',
    reciboSinLetra @FLAG@ NOT NULL DEFAULT 0,
    reciboPropConRecuadros @FLAG@ NOT NULL DEFAULT 0,
    reciboPropCobradoYAbonado @FLAG@ NOT NULL DEFAULT 0,
    reciboPropSinComprobantesEntregados @FLAG@ NOT NULL DEFAULT 0,
    letraReciboFija VARCHAR(1) DEFAULT '',
    -- 0 keeps the layout's own font size
    tamanioFuenteClienteRecibo INTEGER DEFAULT 0,
    reciboPreimpreso @FLAG@ NOT NULL DEFAULT 0,
    textoItemHonorarios VARCHAR(100) DEFAULT 'Honorarios por administración ',
    -- cash books and business units
    usaDivisionHonorarios @FLAG@ NOT NULL DEFAULT 0,
    balanceCajaConFiltroDepositos @FLAG@ NOT NULL DEFAULT 0,
    restringirBalanceCaja @FLAG@ NOT NULL DEFAULT 0,
    usaUnidadesDeNegocio @FLAG@ NOT NULL DEFAULT 0,
    recaudadoraMitadComisiones INTEGER,
    recaudadoraUnidadIV INTEGER,
    recaudadoraUnidadIT INTEGER,
    recaudadoraUnidadEC INTEGER,
    recaudadoraUnidadIAP INTEGER,
    recaudadoraUnidadGF INTEGER,
    recaudadoraUnidadSE INTEGER,
    -- consortia
    fuenteGrandeLiqCO @FLAG@ NOT NULL DEFAULT 0,
    rotuloSenorCO @FLAG@ NOT NULL DEFAULT 0,
    ocultarTotalConDeudaCO @FLAG@ NOT NULL DEFAULT 0,
    idRecaudadoraMovInversos INTEGER,
    -- digits only
    codEnteRecaudadorCO VARCHAR(5),
    nroConvenioRecaudacionCO VARCHAR(10),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_Parametros_Empresa ON Parametros (idEmpresa);
