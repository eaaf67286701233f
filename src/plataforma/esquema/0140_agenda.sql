-- The agenda: dated events of each user of an agency, and the tasks one user
-- delegates to others with the thread of their answers.
--
-- Audit columns (fechaAlta, fechaMod, idEmpresa, estado) hold the dates of
-- creation and last change, the agency and the mode letter of the last write.

-- ------------------------------------------------------------------ events

-- One entry of a user's agenda. idUsuario is the user whose agenda holds it
-- (the assignee), not the author of the last write. hora is "HH:MM", Null for
-- an all-day event. idEstado: 1 pending, 2 finished, 3 cancelled, 4 delegated
-- to other users. The program never stores 0 in idInmueble (it reads a 0 as
-- no property), so the column carries no foreign key. idAlquiler is kept as
-- read: no agenda window sets it.
CREATE TABLE Eventos (
    idEvento @PK@,
    fecha @DATE@ NOT NULL,
    hora VARCHAR(5),
    descripcion VARCHAR(100) NOT NULL,
    idPersona INTEGER,
    idInmueble INTEGER,
    idAlquiler INTEGER,
    idEstado INTEGER NOT NULL DEFAULT 1,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER NOT NULL,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    detalle TEXT,
    idPersona2 INTEGER,
    idPersona3 INTEGER,
    idPersona4 INTEGER,
    FOREIGN KEY (idPersona) REFERENCES Personas (idPersona),
    FOREIGN KEY (idPersona2) REFERENCES Personas (idPersona),
    FOREIGN KEY (idPersona3) REFERENCES Personas (idPersona),
    FOREIGN KEY (idPersona4) REFERENCES Personas (idPersona),
    FOREIGN KEY (idAlquiler) REFERENCES Alquileres (idAlquiler),
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
-- The counts of the main window and the month grid: a user's pending events by day.
CREATE INDEX ix_Eventos_UsuarioEstadoFecha ON Eventos (idEmpresa, idUsuario, idEstado, fecha);
CREATE INDEX ix_Eventos_Fecha ON Eventos (idEmpresa, fecha);
CREATE INDEX ix_Eventos_Inmueble ON Eventos (idInmueble);

-- ------------------------------------------------------------- delegations

-- An event handed by its user (idUsuario) to another user (idResponsable),
-- one row per user it was handed to. The responsible sees the task from
-- fecha on. idEstado: 1 pending, 2 finished, 5 returned. fechaRta and
-- respuesta repeat the last answer. recibirRta: the answer text is required
-- when the responsible returns the task.
CREATE TABLE DerivacionesEventos (
    idDerivacion @PK@,
    idEvento INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    idResponsable INTEGER NOT NULL,
    idEstado INTEGER NOT NULL DEFAULT 1,
    recibirRta @FLAG@,
    fechaRta @DATE@,
    respuesta TEXT,
    idEmpresa INTEGER NOT NULL,
    idUsuario INTEGER NOT NULL,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    estado VARCHAR(1),
    FOREIGN KEY (idEvento) REFERENCES Eventos (idEvento),
    FOREIGN KEY (idResponsable) REFERENCES Usuarios (idUsuario),
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_DerivacionesEventos_Evento ON DerivacionesEventos (idEvento);
CREATE INDEX ix_DerivacionesEventos_Usuario ON DerivacionesEventos (idEmpresa, idUsuario, fecha);
CREATE INDEX ix_DerivacionesEventos_Responsable ON DerivacionesEventos (idEmpresa, idResponsable, fecha);

-- Every answer to a delegation (a return or a reopening), with the state the
-- delegation took with it. Answers belong to their delegation and go with it.
CREATE TABLE DerivacionesEventosDet (
    idDerivacionDet @PK@,
    idDerivacion INTEGER NOT NULL,
    fecha @DATE@ NOT NULL,
    mensaje TEXT,
    idEstado INTEGER NOT NULL,
    idEmpresa INTEGER NOT NULL,
    idUsuario INTEGER NOT NULL,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    estado VARCHAR(1),
    FOREIGN KEY (idDerivacion) REFERENCES DerivacionesEventos (idDerivacion) ON DELETE CASCADE,
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_DerivacionesEventosDet_Derivacion ON DerivacionesEventosDet (idDerivacion, fecha);
