-- Rows every installation starts with: geography, currencies, VAT
-- conditions, fixed code sets, print layouts, user groups, this program's
-- row, the installation settings row and the template agency.
-- No user account is created here: accounts are made by the program.

-- ---------------------------------------------------------------- countries

INSERT INTO Paises (idPais, Nombre) VALUES (1, 'Argentina');
INSERT INTO Paises (idPais, Nombre) VALUES (2, 'Bolivia');
INSERT INTO Paises (idPais, Nombre) VALUES (3, 'Brasil');
INSERT INTO Paises (idPais, Nombre) VALUES (4, 'Chile');
INSERT INTO Paises (idPais, Nombre) VALUES (5, 'Paraguay');
INSERT INTO Paises (idPais, Nombre) VALUES (6, 'Uruguay');

-- ---------------------------------------------------------------- provinces
-- Keys 1 to 25 carry the names the program also knows by heart: Buenos Aires
-- is split into the province and Greater Buenos Aires, and the autonomous
-- city appears as Capital Federal.

INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (1, 'Buenos Aires', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (2, 'Buenos Aires-GBA', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (3, 'Capital Federal', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (4, 'Catamarca', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (5, 'Chaco', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (6, 'Chubut', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (7, 'Córdoba', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (8, 'Corrientes', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (9, 'Entre Ríos', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (10, 'Formosa', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (11, 'Jujuy', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (12, 'La Pampa', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (13, 'La Rioja', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (14, 'Mendoza', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (15, 'Misiones', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (16, 'Neuquén', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (17, 'Río Negro', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (18, 'Salta', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (19, 'San Juan', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (20, 'San Luis', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (21, 'Santa Cruz', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (22, 'Santa Fe', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (23, 'Santiago del Estero', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (24, 'Tierra del Fuego', 1);
INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (25, 'Tucumán', 1);

-- --------------------------------------------------------------- localities
-- The capital of each province and a few large towns. Locality 73 (La Plata,
-- province 1) is the one proposed when a new account is created.

-- Greater Buenos Aires
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (1, 'Avellaneda', 2);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (2, 'Lanús', 2);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (3, 'Lomas de Zamora', 2);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (4, 'Quilmes', 2);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (5, 'San Justo', 2);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (6, 'Morón', 2);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (7, 'San Isidro', 2);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (8, 'Tigre', 2);
-- Capital Federal
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (9, 'Ciudad Autónoma de Buenos Aires', 3);
-- capitals and large towns of the other provinces
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (10, 'San Fernando del Valle de Catamarca', 4);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (11, 'Resistencia', 5);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (12, 'Rawson', 6);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (13, 'Comodoro Rivadavia', 6);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (14, 'Trelew', 6);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (15, 'Puerto Madryn', 6);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (16, 'Córdoba', 7);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (17, 'Río Cuarto', 7);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (18, 'Villa María', 7);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (19, 'Villa Carlos Paz', 7);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (20, 'Corrientes', 8);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (21, 'Paraná', 9);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (22, 'Concordia', 9);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (23, 'Gualeguaychú', 9);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (24, 'Formosa', 10);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (25, 'San Salvador de Jujuy', 11);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (26, 'Santa Rosa', 12);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (27, 'La Rioja', 13);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (28, 'Mendoza', 14);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (29, 'San Rafael', 14);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (30, 'Posadas', 15);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (31, 'Neuquén', 16);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (32, 'Viedma', 17);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (33, 'San Carlos de Bariloche', 17);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (34, 'General Roca', 17);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (35, 'Salta', 18);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (36, 'San Juan', 19);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (37, 'San Luis', 20);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (38, 'Río Gallegos', 21);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (39, 'Santa Fe', 22);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (40, 'Rosario', 22);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (41, 'Rafaela', 22);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (42, 'Venado Tuerto', 22);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (43, 'Santiago del Estero', 23);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (44, 'Ushuaia', 24);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (45, 'Río Grande', 24);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (46, 'San Miguel de Tucumán', 25);
-- province of Buenos Aires
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (73, 'La Plata', 1);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (74, 'Mar del Plata', 1);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (75, 'Bahía Blanca', 1);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (76, 'Tandil', 1);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (77, 'Olavarría', 1);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (78, 'Junín', 1);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (79, 'Pergamino', 1);
INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (80, 'Necochea', 1);

-- --------------------------------------------------------------- currencies

INSERT INTO Monedas (idMoneda, Nombre) VALUES (1, 'Pesos');
INSERT INTO Monedas (idMoneda, Nombre) VALUES (2, 'Dólares');

-- ----------------------------------------------------------- VAT conditions
-- Voucher letter A for registered VAT payers and Monotributo taxpayers (the
-- tax authority's table of receiver conditions admits both in class A), B
-- for the others. Electronic invoicing is off for every condition until the
-- installation turns it on.

INSERT INTO CondicionesIva (idCondIva, Descripcion, FacturacionElectronica, letraFactura) VALUES ('CF', 'Consumidor Final', 0, 'B');
INSERT INTO CondicionesIva (idCondIva, Descripcion, FacturacionElectronica, letraFactura) VALUES ('EX', 'Exento', 0, 'B');
INSERT INTO CondicionesIva (idCondIva, Descripcion, FacturacionElectronica, letraFactura) VALUES ('NC', 'No Categorizado', 0, 'B');
INSERT INTO CondicionesIva (idCondIva, Descripcion, FacturacionElectronica, letraFactura) VALUES ('RI', 'IVA Responsable Inscripto', 0, 'A');
INSERT INTO CondicionesIva (idCondIva, Descripcion, FacturacionElectronica, letraFactura) VALUES ('RM', 'Responsable Monotributo', 0, 'A');

-- ---------------------------------------------------------- property states

INSERT INTO Estados (idEstado, descripcion) VALUES (1, 'Disponible');
INSERT INTO Estados (idEstado, descripcion) VALUES (2, 'Vendido');
INSERT INTO Estados (idEstado, descripcion) VALUES (3, 'Alquilado');
INSERT INTO Estados (idEstado, descripcion) VALUES (4, 'Reservado para venta');
INSERT INTO Estados (idEstado, descripcion) VALUES (5, 'Reservado para alquiler');
INSERT INTO Estados (idEstado, descripcion) VALUES (6, 'Archivado');
INSERT INTO Estados (idEstado, descripcion) VALUES (7, 'Alquilado sin contrato');

-- --------------------------------------------------------------- mail kinds

INSERT INTO TiposDeEnvioMail (idTipoEnvio, descripcion) VALUES (1, 'General');
INSERT INTO TiposDeEnvioMail (idTipoEnvio, descripcion) VALUES (2, 'Recibo de inquilino');
INSERT INTO TiposDeEnvioMail (idTipoEnvio, descripcion) VALUES (3, 'Liquidación a propietario');
INSERT INTO TiposDeEnvioMail (idTipoEnvio, descripcion) VALUES (4, 'Ficha de inmueble');
INSERT INTO TiposDeEnvioMail (idTipoEnvio, descripcion) VALUES (5, 'Factura');
INSERT INTO TiposDeEnvioMail (idTipoEnvio, descripcion) VALUES (6, 'Cupón de pago de inquilino');
INSERT INTO TiposDeEnvioMail (idTipoEnvio, descripcion) VALUES (7, 'Aviso de deuda');
INSERT INTO TiposDeEnvioMail (idTipoEnvio, descripcion) VALUES (8, 'Aviso de vencimiento de contrato');

-- ---------------------------------------------------------- attribute kinds

INSERT INTO TiposDeAtributo (idTipoAtributo, descTipoAtributo) VALUES (1, 'Texto');
INSERT INTO TiposDeAtributo (idTipoAtributo, descTipoAtributo) VALUES (2, 'Número entero');
INSERT INTO TiposDeAtributo (idTipoAtributo, descTipoAtributo) VALUES (3, 'Importe');
INSERT INTO TiposDeAtributo (idTipoAtributo, descTipoAtributo) VALUES (4, 'Sí / No');
INSERT INTO TiposDeAtributo (idTipoAtributo, descTipoAtributo) VALUES (5, 'Rango de números');
INSERT INTO TiposDeAtributo (idTipoAtributo, descTipoAtributo) VALUES (6, 'Rango de importes');

-- ------------------------------------------------------------ print layouts
-- Layouts made for one agency (FF, FG, FA, FD) are not offered to the rest.

INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (1, 'Recibo genérico', 1);
INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (4, 'Recibo FD', 0);
INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (6, 'Recibo genérico con detalle', 1);
INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (7, 'Recibo FF', 0);
INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (8, 'Recibo FG', 0);
INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (9, 'Recibo genérico A5', 1);
INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (10, 'Recibo genérico doble (original y duplicado)', 1);
INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (11, 'Recibo doble FA', 0);
INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (12, 'Recibo genérico compacto', 1);
INSERT INTO FormatosImpresionPagosInq (idFormato, descripcion, generico) VALUES (13, 'Recibo doble tamaño oficio', 1);

INSERT INTO FormatosImpresionPagosProp (idFormato, descripcion, generico) VALUES (1, 'Recibo genérico', 1);
INSERT INTO FormatosImpresionPagosProp (idFormato, descripcion, generico) VALUES (6, 'Recibo genérico doble', 1);
INSERT INTO FormatosImpresionPagosProp (idFormato, descripcion, generico) VALUES (7, 'Recibo FF', 0);
INSERT INTO FormatosImpresionPagosProp (idFormato, descripcion, generico) VALUES (8, 'Recibo FG', 0);
INSERT INTO FormatosImpresionPagosProp (idFormato, descripcion, generico) VALUES (10, 'Recibo genérico doble unificado', 1);
INSERT INTO FormatosImpresionPagosProp (idFormato, descripcion, generico) VALUES (11, 'Recibo doble FA', 0);
INSERT INTO FormatosImpresionPagosProp (idFormato, descripcion, generico) VALUES (12, 'Recibo genérico compacto', 1);

INSERT INTO FormatosImpresionGenerica (idFormato, descripcion, generico) VALUES (1, 'Comprobante simple', 1);
INSERT INTO FormatosImpresionGenerica (idFormato, descripcion, generico) VALUES (2, 'Talones oficina e inquilino FG', 0);
INSERT INTO FormatosImpresionGenerica (idFormato, descripcion, generico) VALUES (5, 'Comprobante doble (original y duplicado)', 1);
INSERT INTO FormatosImpresionGenerica (idFormato, descripcion, generico) VALUES (6, 'Comprobante doble, segundo diseño', 1);
INSERT INTO FormatosImpresionGenerica (idFormato, descripcion, generico) VALUES (7, 'Comprobante original solamente', 1);

-- ------------------------------------------------------------- user groups
-- 1 sees every menu entry and holds every right. 8 may add cash records.

INSERT INTO Grupos (idGrupo, Grupo, permiteAlta, permiteModificacion, permiteBaja, supervisorConsorcios, verBalanceCaja, verBalanceUnidadesDeNegocio, vistaCajaRestringida) VALUES (1, 'Administrador', 1, 1, 1, 1, 1, 1, 0);
INSERT INTO Grupos (idGrupo, Grupo, permiteAlta, permiteModificacion, permiteBaja, supervisorConsorcios, verBalanceCaja, verBalanceUnidadesDeNegocio, vistaCajaRestringida) VALUES (8, 'Operador de caja', 1, 1, 0, 0, 0, 0, 0);

-- ---------------------------------------------------------------- programs

INSERT INTO Modulos_Exe (idModuloExe, ExeName) VALUES (1, 'vardelia');

-- ------------------------------------------------------ installation settings

INSERT INTO ParametrosSistema (idParametroSistema, serverDefault, serverReadOnly, conectToDefault, descripcion, modoOffline, modoSoloLectura, smtpServer, smtpUser, smtpPort, smtpPassword) VALUES (1, '', '', 1, 'Instalación', 0, 0, '', '', 25, '');

-- ---------------------------------------------------------- template agency
-- New agencies copy their settings from this one. Its key is assigned by
-- the database (1 on a new database), and its settings row takes every
-- column default.

INSERT INTO Empresa (Nombre, Direccion, idPais, idProvincia, idLocalidad, CodPostal, Telefonos, FAX, EMail, CUIT, IdCondIva, RutaLogo, facturaIva, porcIva, mostrarBienvenida, verOrientacionConsumidor) VALUES ('Inmobiliaria modelo', '', 1, 1, 73, '', '', '', '', '', 'RM', '', 0, 210000, 0, 0);

INSERT INTO Parametros (idEmpresa) SELECT MIN(idEmpresa) FROM Empresa;
