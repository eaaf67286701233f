-- Electronic invoicing: points of sale with their voucher counters, the
-- vouchers (invoices, credit and debit notes, receipts) with their lines, and
-- the agency's settings per VAT condition.

-- ------------------------------------------------------------ points of sale

-- A point of sale numbers the agency's vouchers for the tax authority. One
-- counter per voucher kind and letter holds the next number to use;
-- ProxNroPresup serves any letter other than A, B and C. Certificado and
-- clavePriv are bare file names of the files kept in the installation's
-- protected certificate folder, never paths. CUITSuc is written
-- "XX-XXXXXXXX-X".
CREATE TABLE Sucursales (
    idSucursal @PK@,
    NroPuntoVenta INTEGER NOT NULL,
    Descripcion VARCHAR(50) NOT NULL,
    ProxNroFacA INTEGER NOT NULL DEFAULT 1,
    ProxNroFacB INTEGER NOT NULL DEFAULT 1,
    ProxNroFacC INTEGER NOT NULL DEFAULT 1,
    ProxNroNCA INTEGER NOT NULL DEFAULT 1,
    ProxNroNCB INTEGER NOT NULL DEFAULT 1,
    ProxNroNCC INTEGER NOT NULL DEFAULT 1,
    ProxNroNDA INTEGER NOT NULL DEFAULT 1,
    ProxNroNDB INTEGER NOT NULL DEFAULT 1,
    ProxNroNDC INTEGER NOT NULL DEFAULT 1,
    ProxNroRecA INTEGER DEFAULT 1,
    ProxNroRecB INTEGER DEFAULT 1,
    ProxNroRecC INTEGER DEFAULT 1,
    ProxNroPresup INTEGER DEFAULT 1,
    FacturaE @FLAG@ NOT NULL DEFAULT 1,
    Certificado VARCHAR(50),
    clavePriv VARCHAR(50),
    CUITSuc VARCHAR(13),
    InicioAct VARCHAR(20),
    IIBB VARCHAR(15),
    DomicilioFiscal VARCHAR(200),
    mostrarLogo @FLAG@ DEFAULT 1,
    fechaVtoCert @DATE@,
    EnProduccion @FLAG@ NOT NULL DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Sucursales_Empresa ON Sucursales (idEmpresa, NroPuntoVenta);

-- ------------------------------------------------------------------ vouchers

-- One voucher. tipo is FA invoice, NC credit note, ND debit note, RC
-- receipt; nro is letter, "-", point of sale in 4 digits, "-", number in 8
-- digits (B-0003-00000127). idCliente is the client person, 0 for a final
-- consumer (so it carries no foreign key). Amounts are each rounded to cents
-- and total is the sum of exento, neto, iva, neto2 and iva2.
--
-- Authorisation by the tax authority: estadoAFIP is 'P' pending (stored,
-- being or to be sent, outcome not known yet), 'A' authorised (CAE, vencCae
-- and codBarra set), 'R' refused; Null for a voucher of a point of sale that
-- does not authorise electronically. fechaEnvioAFIP is when the voucher was
-- last sent; pedidoAFIP and respuestaAFIP keep the last request and reply
-- without credentials, for support.
--
-- A number is used once per point of sale, service (production or testing)
-- and kind.
CREATE TABLE FacturasEnc (
    idFactura @PK@,
    tipo VARCHAR(2) NOT NULL,
    nro VARCHAR(15) NOT NULL,
    fecha @DATE@ NOT NULL,
    idCliente INTEGER NOT NULL DEFAULT 0,
    NombreCliente VARCHAR(100),
    DomicilioCliente VARCHAR(100),
    TelefonoCliente VARCHAR(50),
    idCondIvaCliente VARCHAR(2),
    CUITCliente VARCHAR(13),
    DNICliente VARCHAR(10),
    idPais INTEGER,
    idProvincia INTEGER,
    idLocalidad INTEGER,
    neto @MONEY@ NOT NULL DEFAULT 0,
    iva @MONEY@ NOT NULL DEFAULT 0,
    neto2 @MONEY@ NOT NULL DEFAULT 0,
    iva2 @MONEY@ NOT NULL DEFAULT 0,
    exento @MONEY@ NOT NULL DEFAULT 0,
    porcDesc @MONEY@ NOT NULL DEFAULT 0,
    total @MONEY@ NOT NULL DEFAULT 0,
    formaDePago VARCHAR(2) DEFAULT 'CE',
    Obs VARCHAR(255),
    anul @FLAG@ NOT NULL DEFAULT 0,
    idCierre INTEGER,
    nroCompAsoc VARCHAR(15),
    CAE VARCHAR(20),
    codBarra VARCHAR(50),
    vencCae @DATE@,
    Pagos @MONEY@ NOT NULL DEFAULT 0,
    EnProduccion @FLAG@ NOT NULL DEFAULT 0,
    terceros @FLAG@ DEFAULT 0,
    CUITTercero VARCHAR(13),
    NombreTercero VARCHAR(50),
    idSucursal INTEGER NOT NULL,
    estadoAFIP VARCHAR(1),
    fechaEnvioAFIP @DATETIME@,
    pedidoAFIP TEXT,
    respuestaAFIP TEXT,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    CHECK (tipo IN ('FA', 'NC', 'ND', 'RC')),
    CHECK (estadoAFIP IS NULL OR estadoAFIP IN ('P', 'A', 'R')),
    FOREIGN KEY (idSucursal) REFERENCES Sucursales (idSucursal),
    FOREIGN KEY (idCondIvaCliente) REFERENCES CondicionesIva (idCondIva),
    FOREIGN KEY (idPais) REFERENCES Paises (idPais),
    FOREIGN KEY (idProvincia) REFERENCES Provincias (idProvincia),
    FOREIGN KEY (idLocalidad) REFERENCES Localidades (idLocalidad),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE UNIQUE INDEX ux_FacturasEnc_Numero ON FacturasEnc (idSucursal, EnProduccion, tipo, nro);
CREATE INDEX ix_FacturasEnc_EmpresaFecha ON FacturasEnc (idEmpresa, fecha);
CREATE INDEX ix_FacturasEnc_Pendientes ON FacturasEnc (idEmpresa, estadoAFIP);

-- The lines of a voucher, deleted with it. importe is cantidad × netoUnit;
-- PcioUnit is the price printed (the net one for letter A, the one with VAT
-- otherwise); porcIva is 0, 10.5 or 21.
CREATE TABLE FacturasDet (
    idDetalle @PK@,
    idFactura INTEGER NOT NULL,
    codigo VARCHAR(4),
    descripcion VARCHAR(100) NOT NULL,
    cantidad INTEGER NOT NULL DEFAULT 1,
    netoUnit @MONEY@ NOT NULL DEFAULT 0,
    porcIva @MONEY@ NOT NULL DEFAULT 0,
    PcioUnit @MONEY@ NOT NULL DEFAULT 0,
    PcioConIVA @MONEY@ NOT NULL DEFAULT 0,
    importe @MONEY@ NOT NULL DEFAULT 0,
    FOREIGN KEY (idFactura) REFERENCES FacturasEnc (idFactura) ON DELETE CASCADE
);
CREATE INDEX ix_FacturasDet_Factura ON FacturasDet (idFactura);

-- ------------------------------------------------------- agency settings

-- The agency's settings per VAT condition of its clients and owners.
-- imprimeHonorarios: owner receipts print the fee lines for owners of that
-- condition (no row, or Null, counts as true).
CREATE TABLE ConfiguracionIVA (
    idEmpresa INTEGER NOT NULL,
    idCondIva VARCHAR(2) NOT NULL,
    facturacionElectronica @FLAG@ DEFAULT 0,
    imprimeHonorarios @FLAG@,
    PRIMARY KEY (idEmpresa, idCondIva),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa),
    FOREIGN KEY (idCondIva) REFERENCES CondicionesIva (idCondIva)
);
