-- Access tickets of the tax authority's authentication service, shared by
-- every desk of the installation. One ticket per issuer CUIT, service,
-- environment (production or testing) and certificate (its SHA-256
-- fingerprint). token and sign are bearer credentials: stored sealed under
-- the installation key, never in the clear. expiracion (UTC) is when the
-- ticket stops being valid; ultimoPedido (UTC) when a ticket was last asked
-- for, so that a ticket issued but lost can be told to expire at most 12
-- hours later.
CREATE TABLE TicketsAccesoAFIP (
    idTicket @PK@,
    cuit VARCHAR(11) NOT NULL,
    servicio VARCHAR(20) NOT NULL,
    produccion @FLAG@ NOT NULL,
    certificado VARCHAR(64) NOT NULL,
    token TEXT,
    sign TEXT,
    expiracion @DATETIME@,
    ultimoPedido @DATETIME@
);
CREATE UNIQUE INDEX ux_TicketsAccesoAFIP ON TicketsAccesoAFIP (cuit, servicio, produccion, certificado);
