-- The property types the agency's web site knows, shared by every agency. A
-- property type points at one of them (TiposDeInmuebles.idTipoWeb, -1 when
-- none, so that column carries no foreign key). Written from outside the
-- program; it starts with the usual types.
CREATE TABLE tiposdeinmueblesweb (
    idTipoWeb INTEGER NOT NULL PRIMARY KEY,
    descripcion VARCHAR(100) NOT NULL
);
INSERT INTO tiposdeinmueblesweb (idTipoWeb, descripcion) VALUES (1, 'Casa');
INSERT INTO tiposdeinmueblesweb (idTipoWeb, descripcion) VALUES (2, 'Departamento');
INSERT INTO tiposdeinmueblesweb (idTipoWeb, descripcion) VALUES (3, 'PH');
INSERT INTO tiposdeinmueblesweb (idTipoWeb, descripcion) VALUES (4, 'Local');
INSERT INTO tiposdeinmueblesweb (idTipoWeb, descripcion) VALUES (5, 'Oficina');
INSERT INTO tiposdeinmueblesweb (idTipoWeb, descripcion) VALUES (6, 'Terreno');
INSERT INTO tiposdeinmueblesweb (idTipoWeb, descripcion) VALUES (7, 'Campo');
INSERT INTO tiposdeinmueblesweb (idTipoWeb, descripcion) VALUES (8, 'Cochera');
INSERT INTO tiposdeinmueblesweb (idTipoWeb, descripcion) VALUES (9, 'Galpón');
