-- A fee invoice number is used once per agency and branch.
CREATE UNIQUE INDEX ux_FacturasPropietariosEnc_Numero
    ON FacturasPropietariosEnc (idEmpresa, nroSucursal, nroComprobante);
