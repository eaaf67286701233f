-- "Cuenta corriente de inquilino" (a tenant chosen by code or search, then
-- his current account by contract) under Alquileres. A catalogue written
-- before the entry existed gets it after its own items, and every profile
-- that already reaches a person's current account (the persons list, or
-- the list of balances of persons' extra movements) sees it too, in the
-- shared grants and in each agency's own. A database whose catalogue is not
-- written yet gets it with the rest of the menu.
INSERT INTO Menu_Items (idModuloExe, MenuItemName, idItem, Caption, idItemPadre)
SELECT P.idModuloExe, 'CtaCteDeInquilino1',
       (SELECT MAX(X.idItem) + 1 FROM Menu_Items X WHERE X.idModuloExe = P.idModuloExe),
       'Cuenta corriente de inquilino', P.idItem
FROM Menu_Items P
WHERE LOWER(P.MenuItemName) = 'alquileres2'
  AND NOT EXISTS (SELECT 1 FROM Menu_Items Y
                  WHERE Y.idModuloExe = P.idModuloExe AND LOWER(Y.MenuItemName) = 'ctactedeinquilino1');

INSERT INTO Grupos_Menu_Items (idGrupo, idModuloExe, MenuItemName)
SELECT DISTINCT G.idGrupo, G.idModuloExe, 'CtaCteDeInquilino1'
FROM Grupos_Menu_Items G
WHERE LOWER(G.MenuItemName) IN ('altasbajasymodificaciones1', 'listadodesaldosdemovimientosextrasdepersonas1')
  AND EXISTS (SELECT 1 FROM Menu_Items M
              WHERE M.idModuloExe = G.idModuloExe AND M.MenuItemName = 'CtaCteDeInquilino1')
  AND NOT EXISTS (SELECT 1 FROM Grupos_Menu_Items Z
                  WHERE Z.idGrupo = G.idGrupo AND Z.idModuloExe = G.idModuloExe
                    AND Z.MenuItemName = 'CtaCteDeInquilino1');

INSERT INTO GruposEmpresa_Menu_Items (idEmpresa, idGrupo, idModuloExe, MenuItemName)
SELECT DISTINCT G.idEmpresa, G.idGrupo, G.idModuloExe, 'CtaCteDeInquilino1'
FROM GruposEmpresa_Menu_Items G
WHERE LOWER(G.MenuItemName) IN ('altasbajasymodificaciones1', 'listadodesaldosdemovimientosextrasdepersonas1')
  AND EXISTS (SELECT 1 FROM Menu_Items M
              WHERE M.idModuloExe = G.idModuloExe AND M.MenuItemName = 'CtaCteDeInquilino1')
  AND NOT EXISTS (SELECT 1 FROM GruposEmpresa_Menu_Items Z
                  WHERE Z.idEmpresa = G.idEmpresa AND Z.idGrupo = G.idGrupo AND Z.idModuloExe = G.idModuloExe
                    AND Z.MenuItemName = 'CtaCteDeInquilino1');
