-- Follow-up notes of persons and properties, the agency's professions, the
-- views of owners and tenants read by the person search and lists, and the
-- encryption mode of the SMTP accounts.
--
-- Audit columns (fechaAlta, fechaMod, idUsuario, idEmpresa, estado) hold the
-- dates of creation and last change, the user and agency of the last write
-- and the mode letter of that write ("A", "M", ...).

-- -------------------------------------------------------------- professions

-- The agency's professions. Keys are chosen by the program (one more than
-- the largest key of the whole table). Persons hold -2 for "not specified",
-- which is not a row here.
CREATE TABLE Profesiones (
    idProfesion INTEGER NOT NULL PRIMARY KEY,
    descripcion VARCHAR(50) NOT NULL,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Profesiones_Empresa ON Profesiones (idEmpresa, descripcion);

-- ---------------------------------------------------------- follow-up notes

-- Notes about the agency's dealings with a person. idEstado: 1 "Activo",
-- 2 "Finalizado", 3 "Archivado". The notes go with the person.
CREATE TABLE SeguimientosDePersona (
    idSeguimientoPersona @PK@,
    idPersona INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    detalle VARCHAR(255) NOT NULL,
    idEstado INTEGER NOT NULL DEFAULT 1,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    CHECK (idEstado IN (1, 2, 3)),
    FOREIGN KEY (idPersona) REFERENCES Personas (idPersona) ON DELETE CASCADE,
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_SeguimientosDePersona_Persona ON SeguimientosDePersona (idPersona, fecha);
CREATE INDEX ix_SeguimientosDePersona_Empresa ON SeguimientosDePersona (idEmpresa, fecha);

-- Notes about a property (repairs, inventories, claims), same states.
CREATE TABLE SeguimientosDeInmueble (
    idSeguimientoInmueble @PK@,
    idInmueble INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    detalle VARCHAR(255) NOT NULL,
    idEstado INTEGER NOT NULL DEFAULT 1,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    CHECK (idEstado IN (1, 2, 3)),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble) ON DELETE CASCADE,
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_SeguimientosDeInmueble_Inmueble ON SeguimientosDeInmueble (idInmueble, fecha);
CREATE INDEX ix_SeguimientosDeInmueble_Empresa ON SeguimientosDeInmueble (idEmpresa, fecha);

-- ------------------------------------------------------------------- views

-- Persons who own a property of their agency: one row per person, with every
-- column of the person under its own name and the key again as idPropietario.
CREATE VIEW V_Propietarios AS
SELECT P.idPersona AS idPropietario, P.*
FROM Personas P
WHERE EXISTS (SELECT 1 FROM Inmuebles I
              WHERE I.idPropietario = P.idPersona AND I.idEmpresa = P.idEmpresa);

-- Persons who are the tenant of a rental contract of their agency: one row
-- per person, with every column of the person and the key again as
-- idInquilino.
CREATE VIEW V_Inquilinos AS
SELECT P.idPersona AS idInquilino, P.*
FROM Personas P
WHERE EXISTS (SELECT 1 FROM Alquileres A
              WHERE A.idInquilino = P.idPersona AND A.idEmpresa = P.idEmpresa);

-- --------------------------------------------------------- SMTP encryption

-- Mail accounts travel encrypted: TLS from the start on port 465, STARTTLS
-- required on any other port. smtpSinTLS = 1 lets an account send without
-- encryption when its server offers none (STARTTLS is still used when it is
-- offered).
ALTER TABLE Parametros ADD COLUMN smtpSinTLS @FLAG@ NOT NULL DEFAULT 0;
ALTER TABLE ParametrosSistema ADD COLUMN smtpSinTLS @FLAG@ NOT NULL DEFAULT 0;
