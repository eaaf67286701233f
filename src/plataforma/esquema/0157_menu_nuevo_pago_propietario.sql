-- "Generar Nuevo Pago" (a new owner payment, the owner and the collected
-- rents chosen in it) under Alquileres › Liquidaciones. A catalogue written
-- before the entry existed gets it after its own items, and every profile
-- that sees the settlements list there ("Todas las liquidaciones") sees it
-- too, in the shared grants and in each agency's own. A database whose
-- catalogue is not written yet gets it with the rest of the menu.
INSERT INTO Menu_Items (idModuloExe, MenuItemName, idItem, Caption, idItemPadre)
SELECT P.idModuloExe, 'GenerarNuevoPago1',
       (SELECT MAX(X.idItem) + 1 FROM Menu_Items X WHERE X.idModuloExe = P.idModuloExe),
       'Generar Nuevo Pago', P.idItem
FROM Menu_Items P
WHERE LOWER(P.MenuItemName) = 'liquidaciones1'
  AND NOT EXISTS (SELECT 1 FROM Menu_Items Y
                  WHERE Y.idModuloExe = P.idModuloExe AND LOWER(Y.MenuItemName) = 'generarnuevopago1');

INSERT INTO Grupos_Menu_Items (idGrupo, idModuloExe, MenuItemName)
SELECT G.idGrupo, G.idModuloExe, 'GenerarNuevoPago1'
FROM Grupos_Menu_Items G
WHERE LOWER(G.MenuItemName) = 'liquidacionesapropietarios1'
  AND EXISTS (SELECT 1 FROM Menu_Items M
              WHERE M.idModuloExe = G.idModuloExe AND M.MenuItemName = 'GenerarNuevoPago1')
  AND NOT EXISTS (SELECT 1 FROM Grupos_Menu_Items Z
                  WHERE Z.idGrupo = G.idGrupo AND Z.idModuloExe = G.idModuloExe
                    AND Z.MenuItemName = 'GenerarNuevoPago1');

INSERT INTO GruposEmpresa_Menu_Items (idEmpresa, idGrupo, idModuloExe, MenuItemName)
SELECT G.idEmpresa, G.idGrupo, G.idModuloExe, 'GenerarNuevoPago1'
FROM GruposEmpresa_Menu_Items G
WHERE LOWER(G.MenuItemName) = 'liquidacionesapropietarios1'
  AND EXISTS (SELECT 1 FROM Menu_Items M
              WHERE M.idModuloExe = G.idModuloExe AND M.MenuItemName = 'GenerarNuevoPago1')
  AND NOT EXISTS (SELECT 1 FROM GruposEmpresa_Menu_Items Z
                  WHERE Z.idEmpresa = G.idEmpresa AND Z.idGrupo = G.idGrupo AND Z.idModuloExe = G.idModuloExe
                    AND Z.MenuItemName = 'GenerarNuevoPago1');
