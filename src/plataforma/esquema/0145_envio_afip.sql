-- What a voucher was last sent to the tax authority with: the certificate
-- and private key (bare file names in the certificate folder) and the
-- issuer CUIT (11 digits). A voucher whose outcome is not known is checked
-- with these, whatever its point of sale holds now.
ALTER TABLE FacturasEnc ADD COLUMN certificadoAFIP VARCHAR(50);
ALTER TABLE FacturasEnc ADD COLUMN clavePrivAFIP VARCHAR(50);
ALTER TABLE FacturasEnc ADD COLUMN cuitAFIP VARCHAR(11);
