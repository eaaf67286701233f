-- Re-entries of properties into the available portfolio: one row each time a
-- sold, rented or archived property is brought back, with the date given and
-- the remarks typed. A property with re-entries cannot be deleted (the rows
-- keep its history).
CREATE TABLE ReingresosDeInmuebles (
    idReingreso @PK@,
    idInmueble INTEGER NOT NULL,
    fecha @DATETIME@ NOT NULL,
    obs TEXT,
    eliminoOperaciones @FLAG@ DEFAULT 0,
    fechaAlta @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_ReingresosDeInmuebles_Inmueble ON ReingresosDeInmuebles (idInmueble);
