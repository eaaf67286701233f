-- Client requests: what a person (the applicant) is looking for, the dynamic
-- attributes the applicant wants and the follow-ups of the agency's contacts
-- with that person.
--
-- The look-up columns of a request keep their "any" values: -1 for any type,
-- country, province, town, operation and currency, -2 for no alternative type
-- and -2 in idOperacion for any kind of sale. They carry no foreign key.
-- rangoDePrecios says whether precioDesde and precioHasta are a wanted price
-- range; cantDormitorios empty or 0 means any number of bedrooms. idUsuario is
-- the user who last saved the request, shown as the attending user.

-- Follow-up states, a fixed catalogue shared by every agency; 1 is the state
-- of a new follow-up.
CREATE TABLE SL_EstadosSeguimiento (
    idEstadoSeguimiento INTEGER NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50) NOT NULL
);
INSERT INTO SL_EstadosSeguimiento (idEstadoSeguimiento, Descripcion) VALUES (1, 'Pendiente');
INSERT INTO SL_EstadosSeguimiento (idEstadoSeguimiento, Descripcion) VALUES (2, 'En curso');
INSERT INTO SL_EstadosSeguimiento (idEstadoSeguimiento, Descripcion) VALUES (3, 'Finalizado');
INSERT INTO SL_EstadosSeguimiento (idEstadoSeguimiento, Descripcion) VALUES (4, 'Cancelado');

CREATE TABLE SL_Solicitudes (
    idSolicitud @PK@,
    fecha @DATE@ NOT NULL,
    idSolicitante INTEGER NOT NULL,
    obs TEXT,
    idTipoInmueble INTEGER NOT NULL DEFAULT -1,
    idTipoInmueble2 INTEGER NOT NULL DEFAULT -2,
    idTipoInmueble3 INTEGER NOT NULL DEFAULT -2,
    idPais INTEGER NOT NULL DEFAULT -1,
    idProvincia INTEGER NOT NULL DEFAULT -1,
    idLocalidad INTEGER NOT NULL DEFAULT -1,
    idOperacion INTEGER NOT NULL DEFAULT -1,
    idMoneda INTEGER NOT NULL DEFAULT -1,
    cocina @FLAG@ NOT NULL DEFAULT 0,
    lavadero @FLAG@ NOT NULL DEFAULT 0,
    comedor @FLAG@ NOT NULL DEFAULT 0,
    terraza @FLAG@ NOT NULL DEFAULT 0,
    jardin @FLAG@ NOT NULL DEFAULT 0,
    garaje @FLAG@ NOT NULL DEFAULT 0,
    armario @FLAG@ NOT NULL DEFAULT 0,
    calefaccion @FLAG@ NOT NULL DEFAULT 0,
    muebles @FLAG@ NOT NULL DEFAULT 0,
    luz @FLAG@ NOT NULL DEFAULT 0,
    agua @FLAG@ NOT NULL DEFAULT 0,
    gas @FLAG@ NOT NULL DEFAULT 0,
    aire @FLAG@ NOT NULL DEFAULT 0,
    telefono @FLAG@ NOT NULL DEFAULT 0,
    cable @FLAG@ NOT NULL DEFAULT 0,
    asfalto @FLAG@ NOT NULL DEFAULT 0,
    cloaca @FLAG@ NOT NULL DEFAULT 0,
    activa @FLAG@ NOT NULL DEFAULT 1,
    rangoDePrecios @FLAG@ DEFAULT 0,
    precioDesde @MONEY@,
    precioHasta @MONEY@,
    cantDormitorios INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idSolicitante) REFERENCES Personas (idPersona),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_SL_Solicitudes_Fecha ON SL_Solicitudes (idEmpresa, fecha);
CREATE INDEX ix_SL_Solicitudes_Solicitante ON SL_Solicitudes (idSolicitante);

-- The value a request wants for a dynamic attribute: only the columns of the
-- attribute's kind matter (1 text, 2 whole number, 3 amount, 4 yes/no,
-- 5 number range, 6 amount range). Owned by its request.
CREATE TABLE SL_AtributosDinamicosDeSolicitud (
    idDetalle @PK@,
    idSolicitud INTEGER NOT NULL,
    idAtributoDinamico INTEGER NOT NULL,
    descValor VARCHAR(50),
    valorTexto VARCHAR(50),
    valorNumerico INTEGER,
    valorImporte @MONEY@,
    valorBoolean @FLAG@,
    valorNumericoRangoDesde INTEGER,
    valorNumericoRangoHasta INTEGER,
    valorImporteRangoDesde @MONEY@,
    valorImporteRangoHasta @MONEY@,
    FOREIGN KEY (idSolicitud) REFERENCES SL_Solicitudes (idSolicitud) ON DELETE CASCADE,
    FOREIGN KEY (idAtributoDinamico) REFERENCES AtributosDinamicos (idAtributoDinamico)
);
CREATE INDEX ix_SL_AtributosDinamicosDeSolicitud_Solicitud ON SL_AtributosDinamicosDeSolicitud (idSolicitud);

-- A contact with the applicant, optionally about a property (idInmueble,
-- Null when none; no foreign key, like the agenda's events) and with a
-- reminder every diasRecordatorio days (0: none), shown to the attending user
-- idUsuario. Owned by its request.
CREATE TABLE SL_SeguimientosDeSolicitud (
    idSeguimiento @PK@,
    idSolicitud INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    detalle VARCHAR(255) NOT NULL,
    idInmueble INTEGER,
    idUsuario INTEGER NOT NULL,
    idEstado INTEGER NOT NULL DEFAULT 1,
    respuesta VARCHAR(255),
    diasRecordatorio INTEGER NOT NULL DEFAULT 0 CHECK (diasRecordatorio >= 0),
    FOREIGN KEY (idSolicitud) REFERENCES SL_Solicitudes (idSolicitud) ON DELETE CASCADE,
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario),
    FOREIGN KEY (idEstado) REFERENCES SL_EstadosSeguimiento (idEstadoSeguimiento)
);
CREATE INDEX ix_SL_SeguimientosDeSolicitud_Solicitud ON SL_SeguimientosDeSolicitud (idSolicitud);
CREATE INDEX ix_SL_SeguimientosDeSolicitud_Recordatorio ON SL_SeguimientosDeSolicitud (idUsuario, diasRecordatorio);
CREATE INDEX ix_SL_SeguimientosDeSolicitud_Inmueble ON SL_SeguimientosDeSolicitud (idInmueble);
