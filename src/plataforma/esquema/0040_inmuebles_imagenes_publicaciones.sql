-- The remaining sub-records of a property: its pictures, the ads that publish
-- it on web portals and the comparable properties of its appraisal; and the
-- view of properties with the name of their type.
--
-- Audit columns (fechaAlta, fechaMod, idUsuario, idEmpresa, estado) hold the
-- dates of creation and last change, the user and agency of the last write
-- and the mode letter of that write ("A", "M", ...). The rows belong to their
-- property and go with it.

-- Pictures of a property. ruta is the name of the file kept in the
-- property's picture folder; rutaOrigen the file the user picked.
-- fotoPrincipal marks the main photo, mapa the location map, publicarEnWeb a
-- public picture (otherwise private); sincronizada is set once the file has
-- been uploaded to the web space (a Null counts as not uploaded).
CREATE TABLE Imagenes (
    idImagen @PK@,
    idInmueble INTEGER NOT NULL,
    titulo VARCHAR(50),
    rutaOrigen VARCHAR(100),
    ruta VARCHAR(100),
    fotoPrincipal @FLAG@ DEFAULT 0,
    publicarEnWeb @FLAG@ DEFAULT 1,
    mapa @FLAG@ DEFAULT 0,
    sincronizada @FLAG@ DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble) ON DELETE CASCADE,
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Imagenes_Inmueble ON Imagenes (idInmueble);
CREATE INDEX ix_Imagenes_EmpresaSincronizada ON Imagenes (idEmpresa, sincronizada);

-- Ads of a property on web portals: the portal's name and the ad's address.
CREATE TABLE PublicacionesDeInmueble (
    idPublicacion @PK@,
    idInmueble INTEGER NOT NULL,
    portal VARCHAR(50) NOT NULL,
    link VARCHAR(255) NOT NULL,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble) ON DELETE CASCADE,
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_PublicacionesDeInmueble_Inmueble ON PublicacionesDeInmueble (idInmueble);

-- Properties compared with one under appraisal: where they are, their
-- measures and value, where the information came from and a picture file.
CREATE TABLE InmueblesComparables (
    idInmuebleComparable @PK@,
    idInmueble INTEGER NOT NULL,
    idPais INTEGER,
    idProvincia INTEGER,
    idLocalidad INTEGER NOT NULL,
    direccion VARCHAR(200) NOT NULL,
    piso VARCHAR(50),
    depto VARCHAR(50),
    medidas VARCHAR(100),
    superficie VARCHAR(100),
    valor @MONEY@ NOT NULL DEFAULT 0,
    descripcion TEXT,
    nombreFuente VARCHAR(100),
    telefonoFuente VARCHAR(100),
    linkFuente VARCHAR(100),
    rutaImagen VARCHAR(200),
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble) ON DELETE CASCADE,
    FOREIGN KEY (idPais) REFERENCES Paises (idPais),
    FOREIGN KEY (idProvincia) REFERENCES Provincias (idProvincia),
    FOREIGN KEY (idLocalidad) REFERENCES Localidades (idLocalidad),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_InmueblesComparables_Inmueble ON InmueblesComparables (idInmueble);

-- Properties with the name of their type (TipoInmueble), for the lists of
-- other subsystems.
CREATE VIEW V_Inmuebles AS
SELECT I.*, TI.Nombre AS TipoInmueble
FROM Inmuebles I
INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble);
