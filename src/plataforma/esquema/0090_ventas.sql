-- Property sales: reservations with their planned instalments, sales with
-- their instalments, payments on account of an instalment, price
-- adjustments and deeds; and the balances of an instalment and of a sale.

-- The deed of a sale. idVenta carries no enforced key: the deed row outlives
-- a deleted sale.
CREATE TABLE EscriturizacionesVentas (
    idEscriturizacion @PK@,
    idVenta INTEGER NOT NULL,
    fecha @DATE@,
    multaComprador @MONEY@ DEFAULT 0,
    multaVendedor @MONEY@ DEFAULT 0,
    obs VARCHAR(200)
);
CREATE INDEX ix_EscriturizacionesVentas_Venta ON EscriturizacionesVentas (idVenta);

-- One sale of a property. idPropietarioAnterior and idEstadoAnterior keep the
-- owner and the state the property had before the sale, so that deleting or
-- cancelling the sale gives the property back as it was.
CREATE TABLE Ventas (
    idVenta @PK@,
    fecha @DATE@ NOT NULL,
    idComprador INTEGER NOT NULL,
    idConyugueVendedor INTEGER,
    idMartillero INTEGER NOT NULL,
    idEscribano INTEGER,
    idInmueble INTEGER NOT NULL,
    descripcionInternaInmueble VARCHAR(100),
    propietarioAlaFecha VARCHAR(50),
    idPropietarioAnterior INTEGER,
    idEstadoAnterior INTEGER,
    seniaReserva @MONEY@,
    idMonedaSenia INTEGER,
    montoTotalVenta @MONEY@ NOT NULL CHECK (montoTotalVenta > 0),
    idMoneda INTEGER NOT NULL,
    porcComisionInmo @MONEY@ DEFAULT 0,
    ajusteComision @MONEY@,
    obsOperacion VARCHAR(255),
    plazoEscriturizacionDesde INTEGER,
    plazoEscriturizacionHasta INTEGER,
    multaDiariaEscriturizacion @MONEY@,
    idEscriturizacion INTEGER,
    obsVenta VARCHAR(255),
    idRecaudadora INTEGER,
    idAsesorVenta INTEGER,
    porcComisionAsesor @MONEY@,
    porcComComprador @MONEY@ DEFAULT 0,
    cancelado @FLAG@ DEFAULT 0,
    fechaCancelacion @DATE@,
    motivoCancelacion VARCHAR(255),
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idComprador) REFERENCES Personas (idPersona),
    FOREIGN KEY (idConyugueVendedor) REFERENCES Personas (idPersona),
    FOREIGN KEY (idMartillero) REFERENCES Personas (idPersona),
    FOREIGN KEY (idEscribano) REFERENCES Personas (idPersona),
    FOREIGN KEY (idAsesorVenta) REFERENCES Personas (idPersona),
    FOREIGN KEY (idPropietarioAnterior) REFERENCES Personas (idPersona),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idMonedaSenia) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora),
    FOREIGN KEY (idEscriturizacion) REFERENCES EscriturizacionesVentas (idEscriturizacion),
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_Ventas_Empresa ON Ventas (idEmpresa, fecha);
CREATE INDEX ix_Ventas_Inmueble ON Ventas (idInmueble);
CREATE INDEX ix_Ventas_Comprador ON Ventas (idComprador);

-- The instalments of a sale. fechaPago set means the instalment has payments
-- imputed; the payment columns (pagado, nroRecibo, liquidado, nroReciboProp,
-- idAsesorVenta) are written by the payment tracking.
CREATE TABLE FormasDePagoVentas (
    idFormaDePago @PK@,
    idVenta INTEGER NOT NULL,
    descripcion VARCHAR(100) NOT NULL,
    fechaVto @DATE@,
    fechaPago @DATE@,
    interesMoraDiario @MONEY@ DEFAULT 0,
    tipoInteres INTEGER DEFAULT 0,
    monto @MONEY@ NOT NULL,
    pagado @MONEY@ DEFAULT 0,
    idMoneda INTEGER NOT NULL,
    honorariosInmo @MONEY@ DEFAULT 0,
    depositadoEnbanco @FLAG@ DEFAULT 0,
    nroRecibo VARCHAR(50) DEFAULT '',
    hora VARCHAR(5),
    liquidado @FLAG@ DEFAULT 0,
    nroReciboProp VARCHAR(50) DEFAULT '',
    idAsesorVenta INTEGER,
    porcComisionAsesor @MONEY@,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idVenta) REFERENCES Ventas (idVenta),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idAsesorVenta) REFERENCES Personas (idPersona)
);
CREATE INDEX ix_FormasDePagoVentas_Venta ON FormasDePagoVentas (idVenta);
CREATE INDEX ix_FormasDePagoVentas_Vto ON FormasDePagoVentas (idEmpresa, fechaVto);

-- Payments on account of one sale instalment; the largest key of an
-- instalment is its last payment.
CREATE TABLE PagosACuentaDePagoVenta (
    idDetalle @PK@,
    idPagoVenta INTEGER NOT NULL,
    fecha @DATE@,
    hora VARCHAR(5),
    saldoAlafecha @MONEY@ DEFAULT 0,
    moraAlafecha @MONEY@ DEFAULT 0,
    aCuenta @MONEY@ NOT NULL,
    saldoUnificado @MONEY@ DEFAULT 0,
    nroRecibo VARCHAR(50),
    depositadoEnBanco @FLAG@ DEFAULT 0,
    idAsesorVenta INTEGER,
    porcComisionAsesor @MONEY@,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idPagoVenta) REFERENCES FormasDePagoVentas (idFormaDePago),
    FOREIGN KEY (idAsesorVenta) REFERENCES Personas (idPersona)
);
CREATE INDEX ix_PagosACuentaDePagoVenta_Pago ON PagosACuentaDePagoVenta (idPagoVenta);

-- Confirmed price adjustments of a sale and their steps.
CREATE TABLE AjustesPrecioVenta (
    idAjuste @PK@,
    idVenta INTEGER NOT NULL,
    fecha @DATE@,
    saldoAlaFecha @MONEY@,
    idMonedaRef INTEGER DEFAULT 2,
    cotizacionRef @MONEY@,
    saldoGenerado @MONEY@,
    obs VARCHAR(255),
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idVenta) REFERENCES Ventas (idVenta),
    FOREIGN KEY (idMonedaRef) REFERENCES Monedas (idMoneda)
);
CREATE INDEX ix_AjustesPrecioVenta_Venta ON AjustesPrecioVenta (idVenta);

CREATE TABLE AjustesPrecioVentaDet (
    idDetalle @PK@,
    idAjuste INTEGER NOT NULL,
    descripcion VARCHAR(200),
    valorBase @MONEY@ DEFAULT 0,
    ajuste @MONEY@ DEFAULT 0,
    valorFinal @MONEY@ DEFAULT 0,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER,
    estado VARCHAR(1),
    FOREIGN KEY (idAjuste) REFERENCES AjustesPrecioVenta (idAjuste)
);
CREATE INDEX ix_AjustesPrecioVentaDet_Ajuste ON AjustesPrecioVentaDet (idAjuste);

-- A buyer's offer on a property before the sale; idVenta set once the
-- reservation became a sale.
CREATE TABLE ReservasDeVenta (
    idReserva @PK@,
    fecha @DATE@ NOT NULL,
    idComprador INTEGER NOT NULL,
    idMartillero INTEGER NOT NULL,
    idEscribano INTEGER,
    idInmueble INTEGER NOT NULL,
    descripcionInternaInmueble VARCHAR(100),
    propietarioAlaFecha VARCHAR(50),
    senia @MONEY@ DEFAULT 0,
    idMonedaSenia INTEGER,
    honorariosInmo @MONEY@ DEFAULT 0,
    porcComComprador @MONEY@ DEFAULT 0,
    montoTotalVenta @MONEY@ NOT NULL CHECK (montoTotalVenta > 0),
    idMoneda INTEGER NOT NULL,
    porcComisionInmo @MONEY@ DEFAULT 0,
    ajusteComision @MONEY@,
    obsOperacion VARCHAR(255),
    fechaFirmaBoleto @DATE@,
    horaFirmaBoleto VARCHAR(5),
    lugarFirmaBoleto VARCHAR(100),
    plazoEscriturizacionDesde INTEGER,
    plazoEscriturizacionHasta INTEGER,
    plazoAceptacionOferta INTEGER,
    idVenta INTEGER,
    obsReserva VARCHAR(255),
    idRecaudadora INTEGER,
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1),
    FOREIGN KEY (idComprador) REFERENCES Personas (idPersona),
    FOREIGN KEY (idMartillero) REFERENCES Personas (idPersona),
    FOREIGN KEY (idEscribano) REFERENCES Personas (idPersona),
    FOREIGN KEY (idInmueble) REFERENCES Inmuebles (idInmueble),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idMonedaSenia) REFERENCES Monedas (idMoneda),
    FOREIGN KEY (idRecaudadora) REFERENCES EntidadesRecaudadoras (idRecaudadora),
    FOREIGN KEY (idVenta) REFERENCES Ventas (idVenta),
    FOREIGN KEY (idUsuario) REFERENCES Usuarios (idUsuario),
    FOREIGN KEY (idEmpresa) REFERENCES Empresa (idEmpresa)
);
CREATE INDEX ix_ReservasDeVenta_Empresa ON ReservasDeVenta (idEmpresa, fecha);
CREATE INDEX ix_ReservasDeVenta_Inmueble ON ReservasDeVenta (idInmueble);
CREATE INDEX ix_ReservasDeVenta_Venta ON ReservasDeVenta (idVenta);

-- The planned instalments of a reservation (they take no payments).
CREATE TABLE FormasDePagoReservasVenta (
    idFormaDePago @PK@,
    idReserva INTEGER NOT NULL,
    descripcion VARCHAR(100) NOT NULL,
    fechaVto @DATE@,
    fechaPago @DATE@,
    interesMoraDiario @MONEY@ DEFAULT 0,
    monto @MONEY@ NOT NULL,
    idMoneda INTEGER NOT NULL,
    honorariosInmo @MONEY@ DEFAULT 0,
    tipoInteres INTEGER DEFAULT 0,
    FOREIGN KEY (idReserva) REFERENCES ReservasDeVenta (idReserva),
    FOREIGN KEY (idMoneda) REFERENCES Monedas (idMoneda)
);
CREATE INDEX ix_FormasDePagoReservasVenta_Reserva ON FormasDePagoReservasVenta (idReserva);

-- What is still owed on each sale instalment: the amount less its initial
-- payment, plus the late charges added by its payments on account, less
-- what they paid; never below zero. Every sales window joins this view
-- instead of asking instalment by instalment.
CREATE VIEW V_SaldosPagosVenta AS
SELECT F.idFormaDePago, F.idVenta, F.idEmpresa,
       CASE WHEN F.monto - COALESCE(F.pagado, 0) + COALESCE(P.mora, 0) - COALESCE(P.pagos, 0) > 0
            THEN F.monto - COALESCE(F.pagado, 0) + COALESCE(P.mora, 0) - COALESCE(P.pagos, 0)
            ELSE 0 END AS saldo
FROM FormasDePagoVentas F
LEFT JOIN (SELECT idPagoVenta, CAST(SUM(moraAlafecha) AS BIGINT) AS mora,
                  CAST(SUM(aCuenta) AS BIGINT) AS pagos
           FROM PagosACuentaDePagoVenta GROUP BY idPagoVenta) P ON P.idPagoVenta = F.idFormaDePago;

-- What is still owed on a whole sale: the sum of its instalments' balances
-- (the reservation deposit is not part of it). A sale without instalments
-- has no row: read it as 0.
CREATE VIEW V_SaldosVentas AS
SELECT idVenta, CAST(SUM(saldo) AS BIGINT) AS saldo
FROM V_SaldosPagosVenta
GROUP BY idVenta;
