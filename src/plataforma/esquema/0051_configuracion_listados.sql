-- A user's own layout of a list: the position of its grid columns and its
-- default search column. idEntidad names the list (1 the contract list, 2 the
-- property list). The program only reads these rows; a list applies them
-- when the agency's configurarColumnasEntidad / configurarBuscadorEntidad is
-- on. columna is the index of a grid column (contract list) and nombreColumna
-- its field (property list); a Null visible counts as false.
CREATE TABLE ConfiguracionColumnasEntidad (
    idConfiguracion @PK@,
    columna INTEGER,
    nombreColumna VARCHAR(50),
    nombreVisible VARCHAR(50),
    posicion INTEGER,
    idEntidad INTEGER NOT NULL,
    idUsuario INTEGER NOT NULL,
    ancho INTEGER,
    visible @FLAG@,
    idEmpresa INTEGER NOT NULL,
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario) ON DELETE CASCADE,
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_ConfiguracionColumnasEntidad_Usuario ON ConfiguracionColumnasEntidad (idUsuario, idEntidad);

-- campoDeBusqueda is the search column's expression as the list names it
-- ("Pinq.Nombre"); a list uses it only when it is one of its own search
-- columns.
CREATE TABLE ConfiguracionBuscadorEntidad (
    idConfiguracion @PK@,
    campoDeBusqueda VARCHAR(50),
    idUsuario INTEGER NOT NULL,
    idEntidad INTEGER NOT NULL,
    idEmpresa INTEGER NOT NULL,
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario) ON DELETE CASCADE,
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_ConfiguracionBuscadorEntidad_Usuario ON ConfiguracionBuscadorEntidad (idUsuario, idEntidad);
