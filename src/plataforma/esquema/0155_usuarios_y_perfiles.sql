-- An agency's own setting of a user group (profile). Groups are shared by
-- every agency of the database; an agency's administrator sets, for his
-- agency only, what the group's users may do (the same rights as Grupos)
-- and which menu entries they see. While an agency has no row for a group,
-- its users keep the group's shared rights and menu entries (Grupos,
-- Grupos_Menu_Items). The administrators' group 1 is never set here: it
-- always sees and may do everything.
CREATE TABLE GruposEmpresa (
    idEmpresa INTEGER NOT NULL,
    idGrupo INTEGER NOT NULL,
    permiteAlta @FLAG@ NOT NULL DEFAULT 0,
    permiteModificacion @FLAG@ NOT NULL DEFAULT 0,
    permiteBaja @FLAG@ NOT NULL DEFAULT 0,
    supervisorConsorcios @FLAG@ NOT NULL DEFAULT 0,
    verBalanceCaja @FLAG@ NOT NULL DEFAULT 0,
    verBalanceUnidadesDeNegocio @FLAG@ NOT NULL DEFAULT 0,
    vistaCajaRestringida @FLAG@ NOT NULL DEFAULT 0,
    PRIMARY KEY (idEmpresa, idGrupo),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa),
    FOREIGN KEY (idGrupo) REFERENCES Grupos (idGrupo)
);

-- The menu entries an agency lets a group see (with a GruposEmpresa row).
CREATE TABLE GruposEmpresa_Menu_Items (
    idEmpresa INTEGER NOT NULL,
    idGrupo INTEGER NOT NULL,
    idModuloExe INTEGER NOT NULL,
    MenuItemName VARCHAR(100) NOT NULL,
    PRIMARY KEY (idEmpresa, idGrupo, idModuloExe, MenuItemName),
    FOREIGN KEY (idEmpresa, idGrupo) REFERENCES GruposEmpresa (idEmpresa, idGrupo) ON DELETE CASCADE,
    FOREIGN KEY (idModuloExe, MenuItemName) REFERENCES Menu_Items (idModuloExe, MenuItemName) ON DELETE CASCADE
);
CREATE INDEX ix_GruposEmpresa_Menu_Items_Item ON GruposEmpresa_Menu_Items (idModuloExe, MenuItemName);

-- A user whose password was made by the program (a temporary one handed over
-- by the administrator) must choose his own at the next login.
ALTER TABLE Usuarios ADD COLUMN cambiarClave @FLAG@ NOT NULL DEFAULT 0;
