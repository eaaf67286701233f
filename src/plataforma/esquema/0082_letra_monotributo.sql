-- A Monotributo client ("RM") of a VAT-registered issuer gets class A
-- vouchers: the tax authority's table of receiver conditions admits
-- condition 6 (Monotributo) in class A and refuses it in class B. Databases
-- created before this kept letter B for it.
UPDATE CondicionesIva SET letraFactura = 'A' WHERE idCondIva = 'RM';
