-- The key of a save is written at the end of its transaction, after the save
-- has locked the rows it changes (a stored payment, a cash row). A foreign
-- key to Empresa would make that insert wait for a lock on the agency's row,
-- which a cash closing holds while it waits for those same rows: two desks,
-- each waiting for the other. The table keeps the agency as a plain column:
-- every lookup of a key scopes it, and no agency is ever deleted.
CREATE TABLE GrabacionesHechasNueva (
    clave VARCHAR(36) NOT NULL PRIMARY KEY,
    idEmpresa INTEGER NOT NULL,
    tipo VARCHAR(40) NOT NULL,
    idRegistro INTEGER NOT NULL,
    fecha @DATETIME@ NOT NULL
);
INSERT INTO GrabacionesHechasNueva (clave, idEmpresa, tipo, idRegistro, fecha)
    SELECT clave, idEmpresa, tipo, idRegistro, fecha FROM GrabacionesHechas;
DROP TABLE GrabacionesHechas;
ALTER TABLE GrabacionesHechasNueva RENAME TO GrabacionesHechas;
