-- Messages that the maker publishes to the agencies, and the messages an
-- agency does not receive. Both tables are written outside the program; the
-- program only reads them.

-- idEmpresa is the agency addressed, or -1 for every agency (so it carries
-- no foreign key).
CREATE TABLE MensajesParaEmpresas (
    idMensaje @PK@,
    idEmpresa INTEGER NOT NULL DEFAULT -1,
    fecha @DATETIME@,
    activa @FLAG@ NOT NULL DEFAULT 0,
    titulo VARCHAR(50),
    descripcion VARCHAR(255),
    link VARCHAR(100)
);
CREATE INDEX ix_MensajesParaEmpresas_Empresa ON MensajesParaEmpresas (idEmpresa, activa);

CREATE TABLE MensajesEmpresasExcluidos (
    idMensaje INTEGER NOT NULL,
    idEmpresa INTEGER NOT NULL,
    PRIMARY KEY (idMensaje, idEmpresa),
    FOREIGN KEY (idMensaje) REFERENCES MensajesParaEmpresas (idMensaje) ON DELETE CASCADE
);
