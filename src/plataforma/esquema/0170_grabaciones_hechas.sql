-- The saves a desk recorded under the key it made before sending them: one
-- row per key, written in the save's own transaction, so that it exists
-- exactly when the save was committed. A desk whose session ended while the
-- server confirmed a save sends it again under the same key, and the save
-- then writes nothing and answers the row it wrote the first time
-- (idRegistro, 0 when the save has no single row to name).
CREATE TABLE GrabacionesHechas (
    clave VARCHAR(36) NOT NULL PRIMARY KEY,
    idEmpresa INTEGER NOT NULL,
    tipo VARCHAR(40) NOT NULL,
    idRegistro INTEGER NOT NULL,
    fecha @DATETIME@ NOT NULL,
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
